#pragma once
// The fixed irrigation adjustment file: triples of year, day of year and
// factor (1 the optimal amount of that day, 0.5 half of it) separated by any
// white space, usually one triple a line.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "orvex/container/dynamic_array.h"

namespace Zindrellow {

struct Irrigation_adjustments {
  // Date keys year x 1000 + day of year and their factors, in file order;
  // room for 20000 at first, growing by 366, 0 where nothing was read.
  ORVEX::Dynamic_array<uint32_t> date_keys{20000, 366, 0};
  ORVEX::Dynamic_array<float> factors{20000, 366, 0.0f};
  // How many triples were read.
  uint32_t count = 0;
  // Reading stops at the first triple that cannot be read whole: its line
  // (counted from 1) and why; 0 when the text was read to its end.
  std::size_t unreadable_line = 0;
  std::string unreadable_reason;

  // The factor of a date key: that of its first occurrence, 1 when the file
  // does not list it.
  float factor_of(uint32_t date_key) const;
};

// The calendar years a triple can name.
inline constexpr int32_t first_adjustment_year = 1;
inline constexpr int32_t last_adjustment_year = 9999;

// Reads the triples of a text (a UTF-8 byte-order mark first is skipped,
// CRLF lines are read as LF lines). Whole numbers for the year (a calendar
// year, first_adjustment_year to last_adjustment_year) and the day (a day of
// that year), a decimal number for the factor, whose product with the
// largest amount it applies to (mm, the base run's largest irrigation) is a
// finite float; any other word ends the reading.
Irrigation_adjustments read_irrigation_adjustments(std::istream &in, float largest_amount);

}  // namespace Zindrellow
