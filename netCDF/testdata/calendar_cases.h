#pragma once
// Test helper: daily grids on each CF calendar the reader takes, written by
// python3-netCDF4 (calendar_grid.py beside this file), with the Gregorian
// dates cftime gives their time steps. Each case crosses the end of
// February of a leap year or of a common year.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"

namespace netCDF_test {

struct Calendar_case {
  const char *calendar;  // the time variable's calendar attribute; "" none
  const char *first;     // the first step's date in that calendar
};

inline const std::vector<Calendar_case> &calendar_cases() {
  static const std::vector<Calendar_case> cases = [] {
    std::vector<Calendar_case> all;
    for (const char *calendar : {"", "standard", "gregorian", "proleptic_gregorian", "noleap", "365_day", "all_leap",
                                 "366_day", "360_day", "julian"})
      for (const char *first : {"2004-02-27", "2003-02-27"}) all.push_back({calendar, first});
    return all;
  }();
  return cases;
}

// The steps of a grid: time value and the Gregorian date cftime gives it
// (YYYYDDD, and as YYYYMMDD), 0 and "" when the Gregorian calendar has no
// such date.
struct Step {
  double time = 0;
  std::int32_t date = 0;
  std::string digits;
};

// A grid file to write: its name, variable, units and the value of step 0
// (step n holds base + n in every cell).
struct Grid_output {
  std::string file;
  std::string variable;
  std::string units;
  double base = 0;
};

// A time axis: its units, and the day after the first that it lacks (its
// time steps two days once), -1 for none.
struct Time_axis {
  const char *units;
  int lacking = -1;
};

// The units a grid's time axis is written in as CF tools write them, the
// origin with and without a time of day, each axis whole and lacking a day.
inline const std::vector<Time_axis> &time_axis_cases() {
  static const std::vector<Time_axis> cases = [] {
    std::vector<Time_axis> all;
    for (const char *units :
         {"days since 1900-01-01 00:00:00", "hours since 1900-01-01 00:00:00", "hours since 1900-01-01 12:00:00",
          "minutes since 1970-01-01", "seconds since 1900-01-01T00:00:00Z"})
      for (const int lacking : {-1, 2}) all.push_back({units, lacking});
    return all;
  }();
  return cases;
}

// Writes the grids of the case (format a python3-netCDF4 format name) with
// `steps` daily steps; the steps cftime dates. The time axis in the units
// of `axis` (by default days), and with units written in place of those
// when `written_units` is given.
inline std::vector<Step> write_calendar_grids(const std::string &script, const std::string &format,
                                              const Calendar_case &c, int steps, const std::string &latitude_name,
                                              const std::string &longitude_name,
                                              const std::vector<Grid_output> &outputs,
                                              const Time_axis &axis = {nullptr}, const char *written_units = nullptr) {
  std::vector<std::string> argv{"/usr/bin/python3", "-B", script};
  if (axis.units) argv.push_back(std::string("--units=") + axis.units);
  if (axis.lacking >= 0) argv.push_back("--lacking=" + std::to_string(axis.lacking));
  if (written_units) argv.push_back(std::string("--written-units=") + written_units);
  argv.insert(argv.end(), {format, c.calendar, c.first, std::to_string(steps), latitude_name, longitude_name});
  for (const Grid_output &output : outputs) {
    std::ostringstream base;
    base << output.base;
    argv.insert(argv.end(), {output.file, output.variable, output.units, base.str()});
  }
  const test_support::Program_output made = test_support::run_program(argv);
  EXPECT_EQ(made.status, 0) << "calendar_grid.py (packages python3-netcdf4, python3-cftime) on calendar \""
                            << c.calendar << "\"";
  std::vector<Step> result;
  std::istringstream lines(made.output);
  int n = 0;
  std::string time, date, digits;
  while (lines >> n >> time >> date >> digits)
    result.push_back({std::stod(time), date == "-" ? 0 : std::stoi(date), digits == "-" ? "" : digits});
  EXPECT_EQ(result.size(), static_cast<std::size_t>(steps)) << made.output;
  return result;
}

}  // namespace netCDF_test
