#pragma once
// One record of an NCDC summary-of-the-day file: a line of exactly 402
// characters holding one element of one station for one calendar month,
// 30 header characters followed by 31 day groups of 12.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::size_t summary_of_the_day_record_length = 402;

struct Gravossin_element_record {
  // Decodes a line (a shorter one reads as padded with blanks).
  explicit Gravossin_element_record(std::string_view line);

  std::string station_ID;      // columns 4-9, blanks included
  std::string station_suffix;  // columns 10-11
  std::uint8_t element = 0;    // NCDC element code, 0 NONE
  std::string units_label;     // columns 16-17
  bool units_known = false;    // the label is in the units table
  std::uint32_t units_code = 0;
  std::int16_t year = 0;
  std::uint8_t month = 0;
  // Indexed by day group 1 to 31.
  std::array<std::uint8_t, 32> day_number{};
  std::array<float, 32> value{};
  std::array<std::uint8_t, 32> quality{};
};
