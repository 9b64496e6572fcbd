#pragma once
// What the graph viewer reads of a run's daily output database, over the
// indexed ZEB database: a variable's definition, the series record of a
// variable and date, and the date-times the data cover. Nothing is written.

#include <cstdint>
#include <optional>
#include <vector>

#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"
#include "zeb/library/variable_format.h"

namespace Skellimar {

// Record codes the viewer reads: float32 series stamped with a year, and
// vectors stamped with a date or a year.
constexpr std::uint16_t series_year_record = 0x20;
constexpr std::uint16_t vector_date_record = 0x18;
constexpr std::uint16_t vector_year_record = 0x10;

// The definition of the first variable definition record (format 0) in file
// order whose code equals the code in all 32 bits; none when there is none.
std::optional<ZEB::Variable_format_0> find_variable_definition(ZEB::Database_file_indexed &database,
                                                               std::uint32_t variable_code);

// The values of the series record (float32, year stamp) of the variable that
// covers the query's date, with their qualities copied into qualities (one
// per value); null, qualities untouched, when no record covers it. The
// values belong to the database and live until its next lookup.
const std::vector<float> *find_series_record(ZEB::Database_file_indexed &database, std::uint32_t variable_code,
                                             const ZEB::Time_query &query, std::vector<std::uint8_t> &qualities);

// The earliest and latest date-times of the database's data records. A
// series whose values end in missing ones (quality 128 or more) ends at the
// first of them; without per-value qualities it ends at its last value.
// Without data records: ZEB::no_earliest_date_time and ZEB::no_latest_date_time.
double get_earliest_date_time(ZEB::Database_file_indexed &database);
double get_latest_date_time(ZEB::Database_file_indexed &database);

}  // namespace Skellimar
