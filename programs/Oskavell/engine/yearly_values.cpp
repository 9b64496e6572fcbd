#include "programs/Oskavell/engine/yearly_values.h"

#include <algorithm>
#include <bit>
#include <span>

#include "orvex/chronometry/calendar.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace Verdano_AgMIP {

namespace {

constexpr std::uint8_t quality_other_real = 3;

}  // namespace

Yearly_values::Yearly_values(ZEB::Database_file_indexed &database, std::vector<Element> elements)
    : database(database), elements(std::move(elements)), columns(this->elements.size()) {
  run_qualities.fill(quality_other_real);
}

void Yearly_values::take_date(std::int32_t next) {
  if (next / 1000 != year) {
    store();
    year = next / 1000;
  }
  date = next;
  day = static_cast<std::size_t>(next % 1000 - 1);
  ++records;
}

void Yearly_values::store() {
  if (year < 0) return;
  // The records are made in the order storing each value would make them:
  // by the daily record that gave the first value, then by element.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].first_record != 0) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return columns[a].first_record < columns[b].first_record; });
  for (const std::size_t i : order) {
    store_column(elements[i], columns[i]);
    columns[i] = Column{};
  }
  year = -1;
}

void Yearly_values::store_column(const Element &element, Column &column) {
  const ZEB::Data_record_creation_layout &layout = *element.layout;
  const auto stored_as_read = [&](float value, std::int32_t on) {
    ORVEX::Quality_clad quality(quality_other_real);
    bool created = false;
    const ZEB::Time_query_single_date query(static_cast<double>(on), ORVEX::units_code::day, ZEB::Time_query::at);
    database.set_value(value, query, element.units, quality, layout, created, true);
  };
  stored_as_read(column.first_value, column.first_date);
  const std::int32_t first_day = year * 1000 + 1;
  const auto days_in_year = static_cast<std::int32_t>(ORVEX::date_days_in_year(static_cast<std::int16_t>(year)));
  ZEB::Binary_data_record_cowl *record = database.get_current_data_record();
  // The daily record of the year, which storing each value would find for
  // every day of it, takes the values at once.
  const bool whole_year = record && record->get_time_step() == ORVEX::units_code::day &&
                          record->time_step_index(first_day) == 0 &&
                          record->time_step_index(first_day + days_in_year - 1) == days_in_year - 1 &&
                          record->get_values().size() >= static_cast<std::size_t>(days_in_year);
  if (!whole_year) {
    for (std::int32_t day = 0; day < days_in_year; ++day)
      if (column.given[static_cast<std::size_t>(day)])
        stored_as_read(column.values[static_cast<std::size_t>(day)], first_day + day);
    return;
  }
  const std::uint32_t units = record->get_units_code();
  // The values converted, by their bits: the same values recur.
  struct Converted {
    std::uint32_t from = 0;
    float to = 0;
    bool convertible = false;
    bool held = false;
  };
  std::array<Converted, 64> converted{};
  std::int32_t run = 0;  // the day of the run's first value
  std::size_t held = 0;  // values of the run
  const auto store_run = [&] {
    if (held != 0)
      record->store_values(run, std::span<const float>(run_values.data(), held),
                           std::span<const std::uint8_t>(run_qualities.data(), held), true);
    held = 0;
  };
  const bool converted_units = element.units != units;
  for (std::int32_t day = 0; day < days_in_year; ++day) {
    const auto at = static_cast<std::size_t>(day);
    if (!column.given[at]) {
      store_run();
      continue;
    }
    float value = column.values[at];
    if (converted_units) {
      const auto bits = std::bit_cast<std::uint32_t>(value);
      Converted &slot = converted[(bits * 0x9E3779B1u) >> 26];
      if (!slot.held || slot.from != bits) {
        slot.convertible = database.convert(value, element.units, slot.to, units);
        slot.from = bits;
        slot.held = true;
      }
      // A value that cannot be converted is not stored, as one by one.
      if (!slot.convertible) {
        store_run();
        continue;
      }
      value = slot.to;
    }
    if (held == 0) run = day;
    run_values[held++] = value;
  }
  store_run();
}

}  // namespace Verdano_AgMIP
