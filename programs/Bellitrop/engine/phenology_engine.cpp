/*
 * Feeds one day of weather at a time to a Phenology_adjustor and prints the phenology it arrives
 * at. File names and observed dates have to be set before initialize(), which checks the inputs,
 * takes the period from the weather database and builds the adjustor. The adjustor holds
 * references to this engine's temperatures, day length and current date, so start_day() hands over
 * a new day by overwriting those members. stop() lets the adjustor change the crop parameters in
 * place, writes them out as a fragment and completes the trace.
 */
#include "programs/Bellitrop/engine/phenology_engine.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "common/solar/sun.h"
#include "common/weather/daily_weather_access.h"
#include "common/weather/weather_zeb_database.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "programs/Bellitrop/engine/thermal_time.h"
#include "zeb/library/database_file_check.h"

namespace Verdano::Crop_parameter_adjustment {

namespace {
constexpr uint32_t air_temperature_max = 0x02870001;
constexpr uint32_t air_temperature_min = 0x03870001;
constexpr int32_t open_for_reading = 1;

// The day's value of a variable with its quality (130 when the file has none).
void read_temperature(Weather_ZEB_database &weather, uint32_t variable, int32_t date, VD::Temperature &into) {
  // A read that leaves the quality untouched is stored as unknown, not as a measured value.
  ORVEX::Quality_clad quality(VD::quality_code::unknown);
  const float value = daily_weather::read_value(*weather.get_database(), variable, double(date),
                                                daily_weather::units::celsius, quality);
  into.set(value, static_cast<uint8_t>(quality.get_code()));
}
}  // namespace

// The parameter has been moved from by the time discovery is built, hence this->working_directory.
// The member is declared before discovery in the class, so it already holds the path.
Phenology_engine::Phenology_engine(std::string working_directory, std::ostream &out, std::ostream &log)
    : VD::Simulation_engine(log),
      working_directory(std::move(working_directory)),
      out(out),
      discovery(this->working_directory) {}

Phenology_engine::~Phenology_engine() {
  // A run that ended before its stop still leaves its trace.
  if (trace) trace->complete();
}

// Stage labels of both the crop and the fruit tree naming lead to the same slot. Naming a variable
// twice keeps the later date, and an unknown name changes nothing and returns false. A date of 0
// counts as not observed.
bool Phenology_engine::set_observed_date(std::string_view variable, uint32_t date) {
  const auto date32 = static_cast<int32_t>(date);
  for (int32_t s = 0; s < stage_count; ++s) {
    if (variable == crop_stage_label(s) || variable == fruit_tree_stage_label(s)) {
      observed.stages[s] = date32;
      return true;
    }
    if (variable == "planting") {
      observed.planting = date32;
      return true;
    }
    if (variable == "senescence") {
      observed.senescence = date32;
      return true;
    }
    if (variable == "full_senescence") {
      observed.full_senescence = date32;
      return true;
    }
  }
  return false;
}

// The typed name is kept beside the qualified one because the fragment's inherit line repeats the
// reference as the user gave it, while the file is opened by its qualified path. A second name of
// the same kind replaces the first.
bool Phenology_engine::take_file_name(const std::string &typed) {
  const std::string qualified = VD::qualify(typed, working_directory);
  if (VD::has_extension(typed, "crp") || VD::has_extension(typed, "VD_crop")) {
    crop_file_reference = typed;
    crop_file = qualified;
    return true;
  }
  if (VD::has_extension(typed, "ZEB")) {
    weather_file = qualified;
    return true;
  }
  return false;
}

// Fills only the slots still empty, so a file named by the user wins over one lying in the folder.
// Files already named are not counted: the result is 0 when both were given.
int Phenology_engine::discover_files() {
  int found = 0;
  if (!crop_file) {
    if (auto file = discovery.find_file({}, "crp", "VD_crop")) {
      crop_file = *file;
      crop_file_reference = *file;
      ++found;
    }
  }
  if (!weather_file) {
    if (auto file = discovery.find_file({}, "ZEB")) {
      weather_file = *file;
      ++found;
    }
  }
  return found;
}

bool Phenology_engine::initialize() {
  if (!crop_file) {
    log << "abort: crop file name not specified." << std::endl;
    return false;
  }
  if (!weather_file) {
    log << "abort: weather file name not specified." << std::endl;
    return false;
  }
  const bool exists = platform::os::entry_type(*weather_file) == 8;
  log << "ZEB:" << *weather_file << '\n' << (exists ? "exists" : "missing") << std::endl;
  if (!exists) {
    platform::os::is_regular_file(*weather_file);
    log << "error: weather database " << *weather_file << " cannot be read: " << platform::os::last_failure().text
        << std::endl;
    return false;
  }
  // A file that does not read whole as a database is none to take weather from.
  if (const std::optional<std::string> fault = ZEB::database_fault(*weather_file)) {
    log << "error: " << *weather_file << ": " << *fault << std::endl;
    return false;
  }
  // This tool's generation of the library knows no ontological definitions.
  weather = std::make_unique<Weather_ZEB_database>(weather_file->c_str(), open_for_reading, 0, nullptr, false);
  if (!weather->is_open()) {
    log << "error: weather database " << *weather_file << " could not be read (not a ZEB database)" << std::endl;
    return false;
  }
  // This tool's generation of the library finds a variable also by its bare
  // standard number.
  weather->get_database()->set_variable_match(ZEB::Variable_match::standard_number_or_full_code);
  const double earliest = weather->get_earliest_date_time(0, 0);
  const double latest = weather->get_latest_date_time(0, 0);
  // Date-times of YYYYDDD in 32 bits; a damaged file can answer anything.
  const bool in_range = earliest >= 1 && latest <= 2147483647.0 && latest >= earliest;
  // Converting a double outside the range of int32_t is undefined, so the cast happens only after
  // the check. A NaN fails the comparisons too and ends in the error below.
  start_date = in_range ? static_cast<int32_t>(earliest) : 0;
  stop_date = in_range ? static_cast<int32_t>(latest) : 0;
  if (!in_range) {
    log << "error: weather database " << *weather_file << " holds no daily data" << std::endl;
    return false;
  }
  today_date = start_date;
  // Without a location sun stays null, and day_length keeps its initial 12 hours for the whole
  // run.
  if (const Geolocation *location = weather->get_geolocation()) {
    site = std::make_unique<Geolocation>(*location);
    sun_date = std::make_unique<ORVEX::Date_clad_32>(today_date);
    sun = std::make_unique<Sun>(*sun_date, *site);
  }

  crop_parameters = std::make_unique<Crop_parameters>();
  ORVEX::VV_File crop_reader(crop_file->c_str());
  crop_reader.set_errors(log);
  if (!crop_reader.get(*crop_parameters)) {
    log << "error: crop parameter file " << *crop_file << " could not be read (missing, unreadable or empty)"
        << std::endl;
    return false;
  }
  // Only the nonlinear response is held to this order of temperatures; other responses pass
  // unchecked.
  if (crop_parameters->thermal_time.thermal_response.get() == Thermal_response_labeled::nonlinear &&
      !Thermal_time_daily_nonlinear::parameters_valid(crop_parameters->thermal_time)) {
    const auto &t = crop_parameters->thermal_time;
    log << "error: crop parameter file " << *crop_file
        << ": hourly thermal time needs base_temp < optimal_temp < maximum_temp (" << t.base_temp << ", "
        << t.optimal_temp << ", " << t.maximum_temp << ")" << std::endl;
    return false;
  }
  // A FIFO, a device or a folder at the trace's name is refused, never
  // written: the trace is a file of the tool's own.
  trace = std::make_unique<ORVEX::Replacing_file>(VD::qualify("qnd_thermal_time.dat", working_directory), log,
                                                  ORVEX::Replacing_file::Other_target::refused);
  if (!trace->stream()) {
    log << "error: cannot write the thermal-time trace qnd_thermal_time.dat in " << working_directory << std::endl;
    return false;
  }
  // The adjustor keeps its own Observed_dates, so dates set after this point do not reach it.
  auto element = std::make_unique<Phenology_adjustor>(*crop_file, observed, maximum, minimum, average, day_length,
                                                      today_date, log, trace->stream());
  element->adjust = adjust;
  element->set_crop_parameters(crop_parameters.get());
  // The plain pointer is taken before the move empties element; the object itself stays where it
  // is, and stop() needs it for the report.
  adjustor = element.get();
  append(std::move(element));
  return VD::Simulation_engine::initialize();
}

// The day's values must be in place before the base class starts the day, since the adjustor reads
// them through its references.
bool Phenology_engine::start_day() {
  read_temperature(*weather, air_temperature_max, today_date, maximum);
  read_temperature(*weather, air_temperature_min, today_date, minimum);
  // A day lacking both extremes counts once, so a gap from day 130 to 139 adds 10.
  if (!maximum.is_valid() || !minimum.is_valid()) ++days_without_temperature;
  // The average follows each day's extremes.
  average.invalidate();
  average.update();
  if (sun) {
    // The date object the sun was built with moves on first, then the day length is asked for.
    sun_date->set_date32(today_date);
    day_length = sun->calc_day_length(VD::day_of_year(today_date));
  }
  return VD::Simulation_engine::start_day();
}

bool Phenology_engine::stop() {
  log << '\n';
  if (days_without_temperature > 0)
    log << "warning: " << days_without_temperature
        << " days without a maximum or minimum air temperature in the weather database (counted as 0 \xC2\xB0"
           "C)"
        << std::endl;
  // This must precede the output below: p refers to the same phenology that the call changes.
  adjustor->report_and_apply(crop_parameters->phenology);
  const Crop_parameters::Phenology &p = crop_parameters->phenology;
  // Values that were not observed are written as well, with whatever the adjustor left in them.
  // Numbers are rounded to six significant digits, so 1034.0426 appears as 1034.04.
  out << "[inherit]\n"
      << "0=" << *crop_file_reference << '\n'
      << "[phenology]\n"
      << "emergence=" << general_number(p.emergence) << '\n'
      << "flowering=" << general_number(p.flowering) << '\n'
      << "peak_LAI=" << general_number(p.peak_LAI) << '\n'
      << "filling=" << general_number(p.filling) << '\n'
      << "maturity=" << general_number(p.maturity) << '\n'
      << "senescence=" << general_number(p.senescence) << '\n'
      << "full_senescence=" << general_number(p.full_senescence) << '\n'
      << "max_root_depth=" << general_number(p.max_root_depth) << '\n';
  // Flushing first lets a failure of the buffered output show in the stream state tested at the
  // end.
  out.flush();
  // The trace is put in place once the run is over (reported when it cannot be).
  const bool traced = trace->complete();
  // The trace has been completed by now even if the output failed; success needs both.
  return static_cast<bool>(out) && traced;
}

}  // namespace Verdano::Crop_parameter_adjustment
