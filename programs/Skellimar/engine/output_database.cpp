/*
 * Looks up variable definitions and yearly series in a ZEB database and finds the earliest and
 * latest date-times of its data records. The definition lookup and the date-time search step
 * through records by way of the database object, and each call starts over from the beginning. A
 * definition comes back as a copy, but a series comes back as a pointer to the values inside the
 * located record.
 */
#include "programs/Skellimar/engine/output_database.h"

#include <algorithm>

#include "zeb/library/record_type_distinguisher.h"

namespace Skellimar {

std::optional<ZEB::Variable_format_0> find_variable_definition(ZEB::Database_file_indexed &database,
                                                               std::uint32_t variable_code) {
  // The first match ends the search, so a code defined with the range 0 to 15 and again with 0 to
  // 100 yields 0 to 15.
  for (ORVEX::Binary_record *record = database.read_record(ZEB::code_variable_definition_format_0, 0); record;
       record = database.read_record(ZEB::code_variable_definition_format_0, 1)) {
    const auto *definition = dynamic_cast<const ZEB::Variable_definition_format_0_record *>(record);
    if (definition && definition->definition.get_variable_code() == variable_code) return definition->definition;
  }
  return std::nullopt;
}

const std::vector<float> *find_series_record(ZEB::Database_file_indexed &database, std::uint32_t variable_code,
                                             const ZEB::Time_query &query, std::vector<std::uint8_t> &qualities) {
  const ZEB::Binary_data_record_cowl *record = database.locate_data_record(series_year_record, variable_code, query);
  // On this path the qualities keep whatever an earlier call left in them, so test the pointer
  // before using them.
  if (!record) return nullptr;
  const std::vector<float> &values = record->get_values();
  qualities.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) qualities[i] = record->quality_at(std::int32_t(i));
  return &values;
}

namespace {

// The date-times a data record covers, as the viewer reads them: a series
// from its stamp to its last value, or to the first of its trailing missing
// values; any other record at its stamp.
std::pair<double, double> record_extent(const ZEB::Binary_data_record_cowl &record) {
  const auto [first, last] = ZEB::data_record_coverage(record);
  const std::size_t count = record.get_values().size();
  if (!record.is_data_set() || count == 0) return {first, record.is_data_set() ? last : first};
  const auto date_time_of = [&](std::size_t i) { return record.get_date_time_for_index(std::uint16_t(i)); };
  double latest = date_time_of(count - 1);
  // Walks back from the end and stops at the first valid value: with daily values missing from day
  // 200 on, the result is day 200, not 199. If no value is valid, it reaches index 0.
  if (record.has_attribute_markers())
    for (std::size_t i = count; i-- > 0 && record.quality_at(std::int32_t(i)) >= ORVEX::quality_not_valid;)
      latest = std::min(latest, date_time_of(i));
  return {std::min(first, date_time_of(0)), latest};
}

double extreme_date_time(ZEB::Database_file_indexed &database, bool latest) {
  // This start value is also the result when the database has no data records.
  double result = latest ? ZEB::no_latest_date_time : ZEB::no_earliest_date_time;
  for (ZEB::Record_base *record = database.goto_BOF(); record; record = database.goto_next()) {
    const auto *data = ZEB::as_data_record(record);
    if (!data) continue;
    const auto [first, last] = record_extent(*data);
    result = latest ? std::max(result, last) : std::min(result, first);
  }
  return result;
}

}  // namespace

double get_earliest_date_time(ZEB::Database_file_indexed &database) { return extreme_date_time(database, false); }
double get_latest_date_time(ZEB::Database_file_indexed &database) { return extreme_date_time(database, true); }

}  // namespace Skellimar
