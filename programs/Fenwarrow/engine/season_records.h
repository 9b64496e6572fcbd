#pragma once
// The season results of a scenario's season database: the growing seasons
// that its period records delimit and the simulated results of each season,
// in the units of the ACMO table.

#include <cstdint>
#include <optional>
#include <vector>

#include "zeb/library/record_base.h"

namespace ZEB {
class Database_file;
}

namespace AgMIP {

class Scenario_season_record {
public:
  explicit Scenario_season_record(const ZEB::Period_record &period) : period(period) {}
  // Whether the whole date (YYYYDDD) lies within the season's start and stop
  // dates, both included.
  bool contains(int32_t date) const;

  ZEB::Period_record period;
  // A result no valid value was found for is empty.
  std::optional<float> hwah, cwah, laix, prcp, etcp, nucm, nlcm, epcp, escp;
  int32_t adat = 0, mdat = 0, hadat = 0;  // YYYYDDD, 0 when none
};

using Season_list = std::vector<Scenario_season_record>;

// The first season of the list that contains the date, or none.
Scenario_season_record *find_season(Season_list &seasons, int32_t date);
// Appends a season for each period record of application 0 and enumeration 0.
void collect_seasons(ZEB::Database_file &database, Season_list &seasons);
// Assigns each data record's value to the season containing its date; the
// season of the last data record, or none.
Scenario_season_record *assign_season_values(ZEB::Database_file &database, Season_list &seasons);

}  // namespace AgMIP
