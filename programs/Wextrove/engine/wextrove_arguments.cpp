/*
 * Reads the converter's own options on top of the base export options and turns them into values
 * the run can use. expect_structure ties each key to a field; get_end, once the words are read,
 * checks those texts and derives the cluster radius, the elevation file, the scenario index and
 * the two folders. A wrong word does not end get_end: it writes a message, clears complete and
 * goes on, so one run can name several faults. The free functions hold the rules for single texts
 * and keep no state.
 */
#include "programs/Wextrove/engine/wextrove_arguments.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "orvex/string/ascii.h"

namespace Quentrel::Database {

namespace fs = std::filesystem;

bool cluster_radius_of(const std::string &text, float &kilometres) {
  const bool km = text.find("km") != std::string::npos;
  // Finding "km" anywhere picks the two-letter unit, and the suffix test below then wants it at
  // the end: "2km5" gives the unit "m5" and is refused.
  const std::size_t unit_length = km ? 2 : 1;
  if (text.size() <= unit_length) return false;
  const std::string number = text.substr(0, text.size() - unit_length);
  const std::string unit = text.substr(text.size() - unit_length);
  if (unit != (km ? "km" : "m")) return false;
  char *end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // The negated comparison also refuses a NaN, which strtod reads from "nan". The limit is 20100
  // km in both units, so 20100000m is the largest distance in metres. On refusal kilometres keeps
  // its old value.
  if (end == number.c_str() || *end != '\0' || !(value >= 0.0) || value > 20100.0 * (km ? 1.0 : 1000.0)) return false;
  kilometres = static_cast<float>(km ? value : value * 0.001);
  return true;
}

uint8_t scenario_index_of(const std::string &text) {
  uint8_t index = 0;
  if (text.find("45") != std::string::npos || text.find("4.5") != std::string::npos) index = 1;
  // The later test wins: a text holding both "45" and "85" gives 2.
  if (text.find("85") != std::string::npos || text.find("8.5") != std::string::npos) index = 2;
  return index;
}

// No slash passes, so the name stays one folder below the scenario's folder when get_end joins it
// to the target path.
bool is_plain_name(const std::string &text) {
  if (text.empty() || text == "." || text == "..") return false;
  for (const char c : text)
    if (!(ORVEX::ascii::is_alnum(c) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

netCDF_Arguments_export::netCDF_Arguments_export(std::ostream &log_, std::ostream &errors_)
    : log(log_), errors(errors_) {
  set_errors(errors_);
}
netCDF_Arguments_export::~netCDF_Arguments_export() = default;

bool netCDF_Arguments_export::expect_structure(bool for_write) {
  const bool declared = netCDF::Arguments_export::expect_structure(for_write);
  expect_string("--elevation", elevation_file_name, 128, "Elevation grid", "netCDF file");
  expect_string("--GCM", GCM, 255, "Climate model", "omitted: observed historical grids");
  // Three spellings fill the one scenario_text, so get_end has a single field to look at.
  for (const char *key : {"--CO2", "--RCP", "--rcp"})
    expect_string(key, scenario_text, 255, "Scenario", "rcp45 or rcp85");
  expect_string("--cluster", cluster_text, 255, "Cluster radius", "for example 25km");
  expect_bool("--download", download, ORVEX::VV_bool_entry::form_true_false, "Download",
              "false: export cached files only");
  return declared;
}

bool netCDF_Arguments_export::write_help(std::ostream &out) {
  static const char *const lines[] = {
      "All arguments are optional and there is not fixed order.",
      "",
      "geocoordinates DBF is required (if not specified on the command will be searched or prompted).",
      "(Not yet implemented-> or delimited text file)",
      "Dates are specified as integer YYYYDDD (year * 1000 + day of year).",
      "The first  date encountered (if any) is assumed to be the FROM date.",
      "The second date encountered (if any) is assumed to be the TO date.",
      "Specified dates should be before today.",
      "If a date is omitted, the default is today.",
      "Normally one would specify at least the FROM date (and usually the TO date)",
      "",
      ("Directory names may be either fully qualified or unqualified as a subdirectory of the current working "
       "directory."),
      "(Linux/Unix of course will of course resolve relative paths).",
      "A specified directory will be create if it don't exist.",
      "The first directory name encountered (if any) is assumed to be the source directory name.",
      "The second directory name encountered (if any) is assumed to be the target directory name.",
      "The source and target can be the same directory.",
      "Where a directory name is omitted, the current working directory is assumed.",
      "",
  };
  for (const char *line : lines) out << line << '\n';
  return netCDF::Arguments_export::write_help(out);
}

namespace {

// A date YYYYDDD with a day of year that its year has.
bool is_date_number(int32_t date) {
  // 2010031 splits into year 2010 and day 31. 2012366 passes because 2012 is a leap year, while
  // 2010366 and 2010400 fail.
  const int32_t year = date / 1000;
  const int32_t day = date % 1000;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return year >= 1000 && year <= 9999 && day >= 1 && day <= (leap ? 366 : 365);
}

// The nearest entry of that name in the folder or one of its parents.
std::string find_upward(const fs::path &start, const std::string &name, bool folder) {
  // The error code keeps these calls from throwing; a folder that cannot be examined counts as no
  // match and the climb goes on.
  std::error_code failed;
  for (fs::path at = fs::absolute(start, failed); !at.empty(); at = at.parent_path()) {
    const fs::path candidate = at / name;
    if (folder ? fs::is_directory(candidate, failed) : fs::is_regular_file(candidate, failed))
      return candidate.string();
    // The root is its own parent, so without this test the loop would not end.
    if (at == at.parent_path()) break;
  }
  return {};
}

}  // namespace

bool netCDF_Arguments_export::get_end() {
  const bool ended = netCDF::Arguments_export::get_end();
  if (!options_known) complete = false;
  if (!cluster_text.empty() && !cluster_radius_of(cluster_text, cluster_radius_km)) {
    errors << "error: --cluster=" << cluster_text << " is not a distance such as 25km or 2500m" << std::endl;
    complete = false;
  }
  const fs::path start(start_directory.c_str());
  if (elevation_file_name.empty()) {
    elevation_file_name = find_upward(start, "elevation.nc", false);
    if (elevation_file_name.empty()) {
      const std::string database = find_upward(start, "Database", true);
      // A Database folder settles the path even when it holds no elevation.nc yet; with neither
      // found, the bare name means the current folder.
      elevation_file_name = database.empty() ? "elevation.nc" : (fs::path(database) / "elevation.nc").string();
    }
  }
  std::error_code failed;
  if (fs::exists(elevation_file_name, failed))
    log << "info: Specified elevation file already exists and will be used." << std::endl;
  else
    log << "info: Specified elevation file not found (elevation file will be downloaded as needed )." << std::endl;
  scenario_index = scenario_text.empty() ? 0 : scenario_index_of(scenario_text);
  if (!GCM.empty() && !is_plain_name(GCM)) {
    errors << "error: --GCM=" << GCM << " is not a plain climate-model name (letters, digits, '.', '_', '-')"
           << std::endl;
    complete = false;
  }
  static const char *const scenario_folders[] = {"historical", "RCP4.5", "RCP8.5"};
  // Without a model the scenario has no effect and the target is "historical". With CanESM2 and
  // rcp85 it becomes RCP8.5/CanESM2, and with CanESM2 alone historical/CanESM2.
  fs::path target = start / scenario_folders[GCM.empty() ? 0 : scenario_index];
  if (!GCM.empty() && is_plain_name(GCM)) target /= GCM;
  target_path = target.string();
  // This compares addresses, not texts: only when the source folder is the start_directory object
  // itself are the grids looked for in the target folder.
  source_path = &get_source_folder() == &start_directory ? target_path : std::string(get_source_folder().c_str());
  // The dates are examined only when both were given. YYYYDDD numbers then compare as plain
  // integers, because the year fills the higher digits.
  if (!start_given || !end_given) {
    help = true;
    log << "error: The period of weather (from and to dates command line argument) to download/export is "
           "required."
        << std::endl;
    complete = false;
  } else if (!is_date_number(start_date.get_date32()) || !is_date_number(end_date.get_date32()) ||
             start_date.get_date32() > end_date.get_date32()) {
    errors << "error: the period " << start_date.get_date32() << " to " << end_date.get_date32()
           << " is not two dates YYYYDDD, the first not after the second" << std::endl;
    complete = false;
  }
  return ended && complete;
}

}  // namespace Quentrel::Database
