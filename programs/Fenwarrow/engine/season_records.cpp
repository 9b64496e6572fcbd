/*
 * Turns the records of a season database into a list of seasons with their results.
 * collect_seasons has to run first, because assign_season_values only fills seasons already in the
 * list and passes over data dated outside them. Both rewind the database and read it through once.
 * The pointers handed back point into the list, so they hold only until it grows.
 */
#include "programs/Fenwarrow/engine/season_records.h"

#include <cmath>

#include "orvex/quality/quality.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file.h"

namespace AgMIP {

namespace {

using ORVEX::units_code::kg_per_ha;
using ORVEX::units_code::m2_per_m2;
using ORVEX::units_code::mm;

// Drops the time of day: 2003120.75 becomes 2003120.
int32_t whole_date(double date_time) { return static_cast<int32_t>(std::trunc(date_time)); }

}  // namespace

bool Scenario_season_record::contains(int32_t date) const {
  // Both ends are cut to whole dates, so a season ending at 2003120.5 still takes in all of day
  // 2003120.
  return whole_date(period.start_date_time) <= date && date <= whole_date(period.end_date_time);
}

Scenario_season_record *find_season(Season_list &seasons, int32_t date) {
  // Where seasons overlap, the earlier one in the list gets the date.
  for (Scenario_season_record &season : seasons)
    if (season.contains(date)) return &season;
  return nullptr;
}

void collect_seasons(ZEB::Database_file &database, Season_list &seasons) {
  database.goto_BOF();
  for (ZEB::Record_base *record = database.goto_next(); record; record = database.goto_next()) {
    const auto *period = dynamic_cast<const ZEB::Period_record *>(record);
    if (period && period->application_code == 0 && period->enumeration == 0) seasons.emplace_back(*period);
  }
}

Scenario_season_record *assign_season_values(ZEB::Database_file &database, Season_list &seasons) {
  Scenario_season_record *last = nullptr;
  database.goto_BOF();
  while (ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) {
    const int32_t date = whole_date(record->time_stamp);
    // Overwritten for each record, so a final record outside the seasons makes the result null.
    last = find_season(seasons, date);
    if (!last) continue;
    ORVEX::Quality_clad quality(191);
    const float value = record->get_value(quality, record->time_stamp);
    // Missing and not valid values are results of no kind.
    if (!quality.is_valid()) continue;
    // A failed conversion leaves the target as it was; a later record of the same variable
    // replaces an earlier value.
    auto convert = [&](std::optional<float> &target, ORVEX::Units_code units) {
      float converted = 0;
      if (database.convert(value, record->get_units_code(), converted, units)) target = converted;
    };
    switch (record->variable_code) {
      case 0x8D250001:
        // The harvest date is the record's own date, while adat and mdat are carried in the value.
        last->hadat = date;
        convert(last->hwah, kg_per_ha);
        break;
      case 0x8D250021:
        convert(last->cwah, kg_per_ha);
        break;
      case 0x80210022:
        // A seven-digit YYYYDDD lies below 2^24, so a float holds it exactly.
        last->adat = static_cast<int32_t>(std::trunc(value));
        break;
      case 0x80210025:
        last->mdat = static_cast<int32_t>(std::trunc(value));
        break;
      case 0x82210031:
        convert(last->laix, m2_per_m2);
        break;
      case 0x8D000001:
        convert(last->prcp, mm);
        break;
      case 0x8D020002:
        convert(last->etcp, mm);
        break;
      case 0x86230007:
        convert(last->nucm, kg_per_ha);
        break;
      case 0x8D130001:
        convert(last->nlcm, kg_per_ha);
        break;
      case 0x8D21000C:
        convert(last->epcp, mm);
        break;
      case 0x8D110005:
        convert(last->escp, mm);
        break;
      default:
        break;
    }
  }
  return last;
}

}  // namespace AgMIP
