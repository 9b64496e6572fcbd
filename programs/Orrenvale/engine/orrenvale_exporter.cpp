/*
 * Turns the daily records of one ZEB database into fixed-width text, one line per day. The command
 * line is checked and the database opened first, which also gives the list of days; the whole text
 * is then built in memory, each day's values read in the units the file wants and laid out by one
 * formatter. The text reaches the disk only after the last day, and only if no units were refused,
 * so a refused export writes nothing.
 */
#include "programs/Orrenvale/engine/orrenvale_exporter.h"

#include "platform/os/file_system.h"
#include "platform/os/terminal.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace Orrenvale {

using legacy::ZEB::Export::Day;

namespace {

constexpr std::uint32_t centimetres = 0x2042;
constexpr std::uint32_t degrees_celsius = 0x100;
constexpr std::uint32_t centimetres_per_second = 0x16802042;
constexpr std::uint32_t calories_per_square_centimetre = 0x28C2CC00;

const char usage[] = "usage: Orrenvale export <database.ZEB> [<first year> [<last year>]]\n";

}  // namespace

std::string day_line(const Day &day, float precipitation_cm, float pan_evaporation, float mean_temperature,
                     float wind_speed_cm_per_s, float solar_radiation_cal_per_cm2) {
  std::ostringstream line;
  char date[16];
  // 5 January 1998 gives "  1 598" and 31 December 2004 gives " 123104": seven characters, which
  // the columns after them count on.
  std::snprintf(date, sizeof date, " %2u%2u%02d", unsigned(day.month), unsigned(day.day), day.year % 100);
  line << date << std::fixed << std::showpoint << std::setprecision(3) << std::setw(10) << precipitation_cm
       << std::setw(10) << pan_evaporation << std::setw(10) << mean_temperature;
  // Cut toward zero, not rounded: 379.5 is written as 379 and -12.9 as -12.
  line << std::setw(10) << legacy::ZEB::Export::whole_toward_zero(wind_speed_cm_per_s);
  // The fixed notation set above still holds; only the precision drops to 2. With this column of
  // 11 the line has 7 + 40 + 11 = 58 characters and its newline.
  line << std::showpoint << std::setprecision(2) << std::setw(11) << solar_radiation_cal_per_cm2 << '\n';
  return line.str();
}

std::string meteorology_text(legacy::ZEB::ZEB_indexed_database &database, const std::vector<Day> &days,
                             const std::string &output_name, std::ostream &progress, std::ostream &errors,
                             bool &units_refused) {
  legacy::ZEB::Export::Daily_reader reader(database, output_name, errors);
  std::string text;
  for (const Day &day : days) {
    const float precipitation = reader.value(day, legacy::ZEB::ZEB_STD_VC_precipitation, centimetres, "precipitation");
    // The temperatures are kept as optionals, since a plain 0 could not be told from a missing
    // value and would be averaged in as a real 0 degrees.
    const std::optional<float> tmin =
        reader.read(day, legacy::ZEB::ZEB_STD_VC_min_temperature, degrees_celsius, "minimum temperature");
    const std::optional<float> tmax =
        reader.read(day, legacy::ZEB::ZEB_STD_VC_max_temperature, degrees_celsius, "maximum temperature");
    const float wind = reader.value(day, legacy::ZEB::ZEB_STD_VC_wind_speed, centimetres_per_second, "wind speed");
    const float radiation =
        reader.value(day, legacy::ZEB::ZEB_STD_VC_solar_radiation, calories_per_square_centimetre, "solar radiation");
    text += day_line(day, precipitation, 0.0f, legacy::ZEB::Export::mean_of_both(tmax, tmin), wind, radiation);
    // The carriage return without a newline lets each date overwrite the one before it.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%04d %02u %02u\r", day.year, unsigned(day.month), unsigned(day.day));
    progress << shown;
  }
  progress << std::flush;
  reader.finish();
  units_refused = reader.refused_units();
  return text;
}

int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  const legacy::ZEB::Export::Export_start start = legacy::ZEB::Export::start_export(words, true, usage, out, errors);
  // A set exit status means there is nothing to export; the database is dereferenced only after
  // this check.
  if (start.exit_status) return *start.exit_status;
  const legacy::ZEB::Export::Command_line &line = start.line;
  legacy::ZEB::ZEB_indexed_database &database = *start.database;
  const std::vector<Day> &days = start.days;
  const std::string output = legacy::ZEB::Export::file_beside(line.database, ".met");
  out << "exporting to file:" << output << '\n';
  bool units_refused = false;
  // The day shown over itself: at a terminal only, not in a log.
  std::ostringstream unseen;
  const bool at_terminal = platform::os::standard_output_is_terminal();
  const std::string text = meteorology_text(database, days, output, at_terminal ? out : unseen, errors, units_refused);
  if (at_terminal) out << '\n';
  // Checked before the output is touched, so a file from an earlier export stays as it was.
  if (units_refused) {
    errors << "error: " << output << ": not written\n";
    return 1;
  }
  // The database is passed along as an input the output must not overwrite, as when its own name
  // ends in ".met".
  return legacy::ZEB::Export::write_output(output, text, {line.database}, errors) ? 0 : 1;
}

}  // namespace Orrenvale
