/*
 * Builds both texts completely in memory and hands them to one write step, so a refusal on the way
 * leaves no file behind. The command's start step yields the open database and the days to export,
 * and the location record supplies the header shared by the two texts. The storm text comes from a
 * scan through the database's records, whatever years were asked for, while the daily text looks
 * up each requested day through a reader that reports gaps and refused units. Number formats are
 * switched on only after the header, which relies on the stream's defaults.
 */
#include "programs/Wendrassil/engine/wendrassil_exporter.h"

#include <cmath>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "orvex/units/units_codes.h"

namespace Wendrassil {

using legacy::ZEB::Export::Day;

namespace {

// These codes tell the daily reader which unit a column is to be in. They must agree with the
// units named in the column notes of the daily text.
constexpr std::uint32_t degrees_celsius = 0x100;
constexpr std::uint32_t kilometres_per_day = 0x19802003;
constexpr std::uint32_t percent = 0x3;
// One divided by 25.4: a storm of 4 mm is written as 0.1575.
constexpr double inches_per_millimetre = 0.03937007874015748;

const char usage[] = "usage: Wendrassil export <database.ZEB> <first year> <last year>\n";

const std::string rule(80, '=');

// Month and day are not padded with zeros, so 5 January 1998 gives 1998/1/5.
std::string date_text(const Day &day) {
  return std::to_string(day.year) + '/' + std::to_string(day.month) + '/' + std::to_string(day.day);
}

}  // namespace

// Needs a location with a place, which run checks beforehand. The numbers use the stream's current
// format, so call it on a fresh stream, before a precision is set.
void output_Wendrassil_location_header(std::ostream &file, const legacy::ZEB::ZEB_location_record &location, int years,
                                       int first_year, int years_simulated, const std::string &description) {
  const ::Geolocation &where = location.get_geolocation();
  file << "=   Station:  " << where.station_name << ' ' << where.state << "         NIMBREL VERSION 4.2.0 "
       << description << '\n';
  file << "= Latitude Longitude Elevation(m)  Obs. Years   Beginning year  Years simulated\n";
  file << "=    " << where.latitude << "       " << where.longitude << "        " << where.elevation << "          "
       << years << "        " << first_year << "               " << years_simulated << '\n';
}

// Turns a storm record into a line with date and total, then a line of depth and time pairs. When
// no record qualifies, the text ends after the heading and the calendar code 1.
std::string ZEB_to_breakpoint(legacy::ZEB::ZEB_indexed_database &database,
                              const legacy::ZEB::ZEB_location_record &location, int years, int first_year) {
  std::ostringstream file;
  output_Wendrassil_location_header(file, location, years, first_year, 1, "Break Point Rainfall");
  file << "=\n"
          "= Rec 1: calendar code: =1 - date counted as Julian days\n"
          "= Rec 2: control info for a breakpoint event:\n"
          "=        year, date, no. breakpoints, midnight (day spanning)\n"
          "=        code, total storm depth [in]\n"
          "= Rec 3: pairs of cum storm dep [in] & clock time [min]\n"
          "=\n"
          "= REPEAT Records 2 & 3 for subsequent events\n"
          "= [Nimbrel note: This file may be empty if storm events generation was not enabled.]\n"
       << rule << "\n1\n";
  // Without a fixed format this means four significant digits, not four decimals: 1 mm becomes
  // 0.03937 and 3.5 mm becomes 0.1378. Set before the header, it would shorten a longitude of
  // -104.75 as well.
  file << std::setprecision(4);
  // Earlier reads may have left the database at another position; the scan has to begin at the
  // first record.
  database.goto_BOF();
  for (auto *record = database.goto_next_data_record(); record; record = database.goto_next_data_record()) {
    if (record->get_code() != legacy::ZEB::ZEB_data_set_date_time_var_units ||
        record->get_variable_code() != legacy::ZEB::ZEB_STD_VC_precipitation)
      continue;
    const std::uint32_t step = record->get_time_step();
    // Accepts steps of 1 to 255 minutes, coded as the base plus the minutes. The base alone would
    // mean intervals of no length; records with other steps are left out without a message.
    if (step <= ::ZEB::UT_minutes_base || step > ::ZEB::UT_minutes_base + 0xFF) continue;
    const std::uint32_t interval = step - ::ZEB::UT_minutes_base;
    const double stamp = record->get_time_stamp();
    // The whole part of the stamp is year * 1000 + day of the year, the fraction the time of day.
    // 1998005.0625 gives the date 1998005 and 0.0625 * 1440 = 90 minutes after midnight.
    const int date = static_cast<int>(std::floor(stamp));
    // Rounded, not cut off, because most minutes have no exact binary fraction and a tiny
    // shortfall would lose a whole minute.
    const long start = std::lround((stamp - date) * 1440.0);
    const std::vector<float> &values = record->get_values();
    // The total stands on the line before the pairs, so the values are summed once ahead of the
    // loop that writes them.
    double total = 0;
    for (float value : values) total += value;
    // There is one breakpoint more than there are values, for the zero depth at the start: three
    // intervals give 4.
    file << ' ' << date / 1000 << "  " << date % 1000 << ' ' << values.size() + 1 << " 0 " << std::setw(7)
         << total * inches_per_millimetre << '\n';
    file << "        0.0" << std::setw(7) << start;
    double cumulative = 0;
    // A depth belongs to the end of its interval, hence i + 1. Values of 1, 2.5 and 0.5 mm from
    // minute 90 in steps of 15 give 1, 3.5 and 4 mm at minutes 105, 120 and 135, converted to
    // inches as they are written.
    for (std::size_t i = 0; i < values.size(); ++i) {
      cumulative += values[i];
      file << "   " << cumulative * inches_per_millimetre << std::setw(5)
           << start + static_cast<long>((i + 1) * interval);
    }
    file << '\n';
  }
  return file.str();
}

// The days must not be empty, since the first and last give the period. The text is returned even
// when a unit was refused, so the caller has to look at units_refused before using it.
std::string ZEB_to_meterology(legacy::ZEB::ZEB_indexed_database &database,
                              const legacy::ZEB::ZEB_location_record &location, int years, const std::vector<Day> &days,
                              const std::string &output_name, std::ostream &errors, bool &units_refused) {
  std::ostringstream file;
  output_Wendrassil_location_header(file, location, years, days.front().year, 1, "Daily Meteorology");
  file << "=\n"
          "=  Earliest Date     Latest Date\n"
          "=  yyyy/mm/dd        yyyy/mm/dd\n"
       << rule << '\n'
       << "   " << date_text(days.front()) << "        " << date_text(days.back()) << '\n'
       << rule << '\n'
       << "=  Daily Data\n"
          "=\n"
          "= each record contains:\n"
          "=  Julian day counted from Jan 1st, year, Tmin [C], Tmax [C],\n"
          "=  wind run [km/day], sw rad [MJ/m2/day], pan evap [cm H2O/day],\n"
          "=   relative humidity [0..100]\n"
          "=\n"
          "= ...repeat record for each day\n"
          "=\n"
          "= Day   Year    Tmin    Tmax     U      Rad   E-pan  rel hum\n"
       << rule << '\n';
  legacy::ZEB::Export::Daily_reader reader(database, output_name, errors);
  // These settings stay on the stream for the lines that follow, which is why they come after the
  // header with its coordinates.
  file << std::fixed << std::showpoint;
  for (const Day &day : days) {
    const float tmax =
        reader.value(day, legacy::ZEB::ZEB_STD_VC_max_temperature, degrees_celsius, "maximum temperature");
    const float tmin =
        reader.value(day, legacy::ZEB::ZEB_STD_VC_min_temperature, degrees_celsius, "minimum temperature");
    const float wind = reader.value(day, legacy::ZEB::ZEB_STD_VC_wind_speed, kilometres_per_day, "wind run");
    const float radiation =
        reader.value(day, legacy::ZEB::ZEB_STD_VC_solar_radiation, ORVEX::units_code::MJ_per_m2, "solar radiation");
    // Humidity is read as an optional so that a missing value can still be told from a real 0 when
    // the two are averaged.
    const std::optional<float> rh_max =
        reader.read(day, legacy::ZEB::ZEB_STD_VC_max_relative_humidity, percent, "maximum relative humidity");
    const std::optional<float> rh_min =
        reader.read(day, legacy::ZEB::ZEB_STD_VC_min_relative_humidity, percent, "minimum relative humidity");
    // The minimum goes before the maximum, as in the column heading, though they are read the
    // other way round. A width holds for one field, a precision until the next change. Pan
    // evaporation is a constant 0.0, and with showpoint a humidity of 68 keeps its point: "68.".
    file << std::setw(3) << day.day_of_year << std::setw(7) << day.year << std::setprecision(1) << std::setw(7) << tmin
         << std::setw(7) << tmax << std::setw(7) << wind << std::setprecision(2) << std::setw(7) << radiation
         << std::setprecision(1) << std::setw(5) << 0.0 << std::setprecision(0) << std::setw(6)
         << legacy::ZEB::Export::mean_of_both(rh_max, rh_min) << '\n';
  }
  // Called once after the last day, before the reader is asked whether it refused units.
  reader.finish();
  units_refused = reader.refused_units();
  return file.str();
}

// Checks first, builds both texts next and writes last; a return of 1 before the write step leaves
// both output names untouched.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors) {
  const legacy::ZEB::Export::Export_start start = legacy::ZEB::Export::start_export(words, false, usage, out, errors);
  // A set exit status means the start step has already settled the outcome, so the database and
  // days below are used only without one.
  if (start.exit_status) return *start.exit_status;
  const legacy::ZEB::Export::Command_line &line = start.line;
  legacy::ZEB::ZEB_indexed_database &database = *start.database;
  const std::vector<Day> &days = start.days;
  // The header gives the station's place: a location record that holds
  // only an identifier is as good as none.
  const legacy::ZEB::ZEB_location_record *found = database.get_location_record();
  // The presence bit decides, not the coordinates: a record with just a station identifier has
  // none set and would otherwise yield a header with a meaningless position.
  if (!found || !(found->get_geolocation().presence & ::Geolocation::geocoordinate_present)) {
    errors << "error: " << line.database << ": holds no location record with a place; nothing written\n";
    return 1;
  }
  // A copy, so the header does not depend on a pointer into the database while the scans below
  // move through it.
  const legacy::ZEB::ZEB_location_record location(*found);
  // Both end years count: 1998 to 1998 is 1 year.
  const int years = days.back().year - days.front().year + 1;
  const std::string breakpoint_name = legacy::ZEB::Export::file_beside(line.database, ".brk");
  const std::string meteorology_name = legacy::ZEB::Export::file_beside(line.database, ".met");
  const std::string breakpoints = ZEB_to_breakpoint(database, location, years, days.front().year);
  bool units_refused = false;
  const std::string meteorology =
      ZEB_to_meterology(database, location, years, days, meteorology_name, errors, units_refused);
  // Stops before the write step, so a unit refused for the daily file also keeps the storm file
  // from being written.
  if (units_refused) {
    errors << "error: " << meteorology_name << ": not written\n";
    return 1;
  }
  // Both outputs or neither.
  if (!legacy::ZEB::Export::write_outputs({{breakpoint_name, breakpoints}, {meteorology_name, meteorology}},
                                          {line.database}, errors))
    return 1;
  // Reached only when both files are in place, so a failed export prints nothing on out from here.
  for (const std::string &name : {breakpoint_name, meteorology_name}) out << "written: " << name << '\n';
  return 0;
}

}  // namespace Wendrassil
