#pragma once
// The ICASA importer: every station group of the WEATHER units of an
// ICASA/DSSAT file (a ".WTH" weather file or an ICASA file with "$WEATHER"
// units) goes into the ZEB database of its station, with the station's
// geolocation and its daily solar radiation, temperatures, precipitation,
// wind speed, dew point, relative humidity and vapour pressure.

#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "ICASA/weather_unit.h"
#include "convert/zeb_convertor.h"
#include "orvex/geocoordinates/given_position.h"

class ICASA_Convertor : public ZEB_convertor {
public:
  ICASA_Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

  // Imports the file named by "target_filename"; the number of daily
  // records imported, -1 when the file cannot be read or a database written.
  int import() override;
  // There is no export: nothing is done.
  int export_() override { return 0; }
  std::uint16_t get_application_version() const override { return 0; }
  std::string get_application_description() const override;

  // The daily records of the unit's station groups imported.
  int import_weather_unit(ICASA::Weather_unit &unit);
  // Daily records without a valid date (blank lines, day 0 ...), not imported.
  int records_undated = 0;

private:
  // Warns when the station line gives the position without its place or its
  // elevation, naming what is stored instead.
  void warn_of_position(const ICASA::Weather_unit::Group::Geolocation_info &info, const Position_taken &taken,
                        const Geolocation &stored);
  std::set<std::string> position_warnings;  // those given
  // The database a file of one station goes into: the file ZEB_filename
  // names (empty: each station's own, named after it).
  std::string single_database;
  // The file holds more than one station.
  bool several_stations = false;
};

namespace Perrindal {

// The program: the words after its name given to the convertor framework's
// entry (usage, help, the response file's check, the run); its exit status.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Perrindal
