#pragma once
// The phenology tool's engine: what the command line gives (crop file,
// weather database, observed dates, adjustment mode), the discovery of files
// not named, the daily temperatures over the weather database's whole period,
// and the crop parameter file fragment written at the end.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Verdano/source/crop_parameters.h"
#include "orvex/spreadsheet/replacing_file.h"
#include "programs/Bellitrop/engine/daily_temperature.h"
#include "programs/Bellitrop/engine/file_discovery.h"
#include "programs/Bellitrop/engine/phenology_adjustor.h"
#include "programs/Bellitrop/engine/simulation_engine.h"

class Weather_ZEB_database;
class Geolocation;
class Sun;
namespace ORVEX {
class Date_clad_32;
}

namespace Verdano::Crop_parameter_adjustment {

class Phenology_engine : public VD::Simulation_engine {
public:
  // working_directory: absolute; out receives the fragment, log everything
  // else; the trace file is written beside its place in the working
  // directory and put there at the end of the run (of a failed one too).
  Phenology_engine(std::string working_directory, std::ostream &out, std::ostream &log);
  ~Phenology_engine() override;

  // Whether the variable is a stage label, "planting", "senescence" or
  // "full_senescence" (case-sensitive).
  bool set_observed_date(std::string_view variable, uint32_t date);
  // Keeps a crop file ("crp", "VD_crop") or a weather database ("ZEB") by
  // its extension, ignoring case; false when the name is dropped.
  bool take_file_name(const std::string &name);
  // How many of the two files were found.
  int discover_files();

  bool initialize() override;
  bool start_day() override;
  bool stop() override;

  bool adjust = false;
  const std::string name = "phenology adjustor";

  const Observed_dates &get_observed() const { return observed; }
  const std::optional<std::string> &get_crop_file() const { return crop_file; }
  const std::optional<std::string> &get_weather_file() const { return weather_file; }

private:
  std::string working_directory;
  std::ostream &out;
  VD::File_discovery discovery;
  std::optional<std::string> crop_file_reference;  // as typed or discovered
  std::optional<std::string> crop_file;            // qualified
  std::optional<std::string> weather_file;         // qualified
  Observed_dates observed;
  std::unique_ptr<Weather_ZEB_database> weather;
  std::unique_ptr<Geolocation> site;
  std::unique_ptr<ORVEX::Date_clad_32> sun_date;  // the sun's day
  std::unique_ptr<Sun> sun;
  double day_length = 12.0;
  VD::Temperature maximum;
  VD::Temperature minimum;
  VD::Air_temperature_average_calculator average{&maximum, &minimum};
  std::unique_ptr<Crop_parameters> crop_parameters;
  Phenology_adjustor *adjustor = nullptr;        // owned by the element list
  std::unique_ptr<ORVEX::Replacing_file> trace;  // qnd_thermal_time.dat
  uint32_t days_without_temperature = 0;
};

}  // namespace Verdano::Crop_parameter_adjustment
