#pragma once
// The model's report variables that a GIS project can tally over its polygon
// runs: the growing-season table (90 rows, one value per crop season) and
// the annual table (42 rows). The project file keeps the tally choices by
// row index, so rows keep their order and a label that occurs twice keeps
// each of its indexes.

#include <cstdint>
#include <span>

namespace Verdano {

struct Tally_variable {
  const char *units_text;  // units label, or the date format of a date row
  uint32_t units_code;     // 0 for a row without a numeric value
  const char *label;       // English, as the model's phrase table gives it
};

inline constexpr int growing_season_tally_count = 90;
inline constexpr int annual_tally_count = 42;

std::span<const Tally_variable, growing_season_tally_count> growing_season_tally_variables();
std::span<const Tally_variable, annual_tally_count> annual_tally_variables();

// A row with a units code and, in the growing-season table, not a date in
// the text form "YYYY/Mmm/DD".
bool is_talliable(const Tally_variable &row, bool growing_season);
// What a tally list shows at a position: the row's label, or
// "<This variable is not talliable>"; the same for a position beyond the table.
const char *tally_list_text(std::span<const Tally_variable> table, bool growing_season, int position);

}  // namespace Verdano
