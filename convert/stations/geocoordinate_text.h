#pragma once
// Latitudes and longitudes written by hand in station files: degrees with
// a degree sign (byte 0xB0, its UTF-8 form, or "d"), minutes with "'",
// seconds with '"', a hemisphere letter N, S, E or W (S, W and a leading
// minus make the value negative), or a bare decimal number of degrees.

#include <optional>
#include <string_view>

namespace ZEB {

// Decimal degrees; none for a text that is not such a coordinate.
std::optional<double> read_coordinate_text(std::string_view text);

}  // namespace ZEB
