/*
 * Adds a cut-off date and year substitution to the base database's reads. A read first asks
 * locate_data_record, which applies the cut-off; if a record is found the base answers the query
 * unchanged, otherwise a copy of the query moved into the data's years is read and its quality
 * recoded. A variable's year range and step are fixed when its substituter is first made and kept
 * in a map, so the cut-off and the substitution settings belong before the first read.
 */
#include "zeb/library/vd_database_file_indexed.h"

#include "zeb/library/zeb_date_time.h"

namespace VD_ZEB {

Date_substituter::Date_substituter(std::uint32_t variable_, std::int16_t first_year_, std::int16_t reference_year_,
                                   std::int16_t last_year_, std::int8_t year_step_)
    : variable(variable_),
      first_year(first_year_),
      reference_year(reference_year_),
      last_year(last_year_),
      year_step(year_step_),
      span(static_cast<std::int16_t>(last_year_ - first_year_)) {}

std::unique_ptr<ZEB::Time_query> Date_substituter::substitute(const ZEB::Time_query &query) const {
  const std::int16_t cycle = static_cast<std::int16_t>(year_step + span);
  // With a cycle below 1 the climbing loop below would never reach first_year: span 9 with step -9
  // gives 0.
  if (cycle < 1) return nullptr;  // the years cannot be cycled
  const std::int16_t y0 = ZEB::year_of(query.get_datetime64());
  // Early years climb by whole cycles: with data from 1990 to 1999 and step 0, 1985 + 9 = 1994.
  std::int16_t y = y0;
  while (y < first_year) y = static_cast<std::int16_t>(y + cycle);
  // last_year itself counts as outside. With reference year and step 0, 2005 becomes 2005 + 1990 =
  // 3995, and 222 cycles of 9 bring it down to 1997.
  if (y >= last_year) {
    y = static_cast<std::int16_t>(y0 - reference_year + year_step + first_year);
    // A year the formula puts outside the data is cycled back into them.
    while (y >= last_year) y = static_cast<std::int16_t>(y - cycle);
    // A cycle longer than the range can jump over it: with step 5 and reference year 1990, 2008
    // gives 2013, then 1999, then 1985, which lies before 1990.
    if (y < first_year) return nullptr;
  }
  std::unique_ptr<ZEB::Time_query> moved = query.clone();
  moved->shift_years(static_cast<std::int16_t>(y - y0));
  const double target = moved->get_datetime64();
  // Shifting years keeps the day number, so 1988366 turns into 1997366, a day that 1997 does not
  // have, and one day less gives 1997365.
  if (ZEB::day_of_year_of(target) > ZEB::days_in_year_of(ZEB::year_of(target) * 1000.0 + 1))
    moved->set_datetime64(target - 1.0);  // day 366 in a year that has 365
  return moved;
}

Database_file_indexed::Database_file_indexed(const char *file_name, ZEB::Read_mode mode_, bool allow_float16_)
    : ZEB::Database_file_indexed(file_name, mode_, allow_float16_) {
  // The cut-off and the substitution decide every value first.
  inline_reads = false;
}

Database_file_indexed::Database_file_indexed(const ZEB::Write_access &access, bool allow_float16_)
    : ZEB::Database_file_indexed(access, allow_float16_) {
  inline_reads = false;
}

void Database_file_indexed::enable_substitution(std::int16_t reference_year_, std::int8_t year_step_) {
  reference_year = reference_year_;
  year_step = year_step_;
  if (!substituters) substituters = std::make_unique<std::map<std::uint32_t, Date_substituter>>();
}

ZEB::Binary_data_record_cowl *Database_file_indexed::locate_data_record(std::uint16_t record_code,
                                                                        std::uint32_t variable_code,
                                                                        const ZEB::Time_query &query) {
  // Null here looks the same as a day without a record, so a read past the cut-off also goes on to
  // substitution.
  if (cut_off != 0 && query.get_datetime64() >= cut_off) return nullptr;
  return ZEB::Database_file_indexed::locate_data_record(record_code, variable_code, query);
}

double Database_file_indexed::get_latest_date_time(std::uint16_t record_code, std::uint32_t variable_code) {
  const double latest = ZEB::Database_file_indexed::get_latest_date_time(record_code, variable_code);
  // A cut-off of 1999001 with later data on file gives 1999001, so the last year derived from it
  // is 1999 and substituted years stay below that.
  return cut_off != 0 && cut_off < latest ? cut_off : latest;
}

std::unique_ptr<ZEB::Time_query> Database_file_indexed::substituted_query(std::uint16_t record_code,
                                                                          std::uint32_t variable_code,
                                                                          const ZEB::Time_query &query) {
  if (!substituters) return nullptr;
  auto found = substituters->find(variable_code);
  if (found == substituters->end()) {
    const double earliest = get_earliest_date_time(record_code, variable_code);
    if (first_year == 0 && earliest != ZEB::no_earliest_date_time) {
      first_year = ZEB::year_of(earliest);
      // Data starting after day 1 leave their first year incomplete, so the next one is taken:
      // 1990032 gives 1991.
      if (ZEB::day_of_year_of(earliest) != 1) ++first_year;
    }
    const double latest = get_latest_date_time(record_code, variable_code);
    const std::int16_t last_year = ZEB::year_of(latest);
    if (earliest == ZEB::no_earliest_date_time || last_year == -9999) return nullptr;
    found =
        substituters
            ->emplace(variable_code, Date_substituter(variable_code, first_year, reference_year, last_year, year_step))
            .first;
  }
  return found->second.substitute(query);
}

float Database_file_indexed::get_value_otherwise(std::uint16_t record_code, std::uint32_t variable_code,
                                                 const ZEB::Time_query &query, std::uint32_t &units,
                                                 ORVEX::Quality &quality) {
  // Set first so that the return without a substitute reports missing beside its 0.
  quality.set_code(ZEB::quality_missing);
  if (locate_data_record(record_code, variable_code, query))
    return ZEB::Database_file_indexed::get_value_otherwise(record_code, variable_code, query, units, quality);
  std::unique_ptr<ZEB::Time_query> substitute = substituted_query(record_code, variable_code, query);
  if (!substitute) return 0.0f;
  const float value =
      ZEB::Database_file_indexed::get_value_otherwise(record_code, variable_code, *substitute, units, quality);
  // The recoded quality lets a caller tell a substituted value from one read at its own date.
  quality.set_code(ZEB_XXX_from_quality(quality.get_code(), 4));
  return value;
}

bool Database_file_indexed::get_measure(VD::Parameter &measure, std::uint32_t variable_code,
                                        const ZEB::Time_query &query, std::uint16_t record_code) {
  if (locate_data_record(record_code, variable_code, query))
    return ZEB::Database_file_indexed::get_measure(measure, variable_code, query, record_code);
  // Same path as get_value_otherwise, but here the failure is the false result, and measure is
  // left untouched when there is no substitute.
  std::unique_ptr<ZEB::Time_query> substitute = substituted_query(record_code, variable_code, query);
  if (!substitute) return false;
  const bool result = ZEB::Database_file_indexed::get_measure(measure, variable_code, *substitute, record_code);
  ORVEX::Quality &quality = measure.ref_quality();
  quality.set_code(ZEB_XXX_from_quality(quality.get_code(), 4));
  return result;
}

}  // namespace VD_ZEB
