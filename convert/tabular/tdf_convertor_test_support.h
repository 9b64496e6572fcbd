#pragma once
// Test helpers of the tabular convertor: files in a folder, a run of the
// convertor on command-line words, and values read back through the ZEB
// library.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/tabular/falvenor_convertor.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace tdf_test {

// A daily table: year and day of year, precipitation and maximum
// temperature, tab-separated after one header line; -99 marks a missing value.
inline const char *const daily_TDF =
    "[format]\n"
    "description=daily weather\n"
    "column:count=4\n"
    "[data_markers]\n"
    "missing=-99\n"
    "[column_headers]\n"
    "rows=1\n"
    "[detail_lines]\n"
    "time_step_units=d\n"
    "[column:1]\n"
    "name=year\n"
    "data_type=int16\n"
    "units=year\n"
    "record_date=true\n"
    "[column:2]\n"
    "name=doy\n"
    "data_type=int16\n"
    "units=DOY\n"
    "record_date=true\n"
    "[column:3]\n"
    "name=precip\n"
    "caption=Precipitation\n"
    "data_type=float32\n"
    "units=mm\n"
    "precision=1\n"
    "variable_code=5820001\n"
    "[column:4]\n"
    "name=tmax\n"
    "caption=Maximum temperature\n"
    "data_type=float32\n"
    "units=\xB0"
    "C\n"
    "precision=1\n"
    "variable_code=2870001\n";

inline void write_text(const std::filesystem::path &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of a delimited table as Python's csv module reads them, one line
// per row with the fields (blanks trimmed) joined by "|".
inline std::string rows_by_python_csv(const std::string &file, char delimiter = '\t') {
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import csv, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                 "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                                 "        print('|'.join(field.strip() for field in row))\n",
                                 file, std::string(1, delimiter)});
  EXPECT_EQ(read.status, 0) << "python3 could not read " << file;
  return read.output;
}

// The convertor with hooks that look at each line: every line goes through
// its fields' entries, none is read as plain numbers.
class Convertor_seeing_each_line : public Falvenor_convertor {
public:
  using Falvenor_convertor::Falvenor_convertor;
  bool hooks_see_each_line() const override { return true; }
};

struct Run {
  int result = -1;
  bool error = false;
  std::string errors;
};

// Runs the convertor on the words (the program name is added); adjust, when
// given, changes the arguments read from them.
template <typename Convertor = Falvenor_convertor>
Run run_convertor(const std::vector<std::string> &words,
                  const std::function<void(ZEB::Convertor_arguments &)> &adjust = {}) {
  std::vector<const char *> argv{"Falvenor"};
  for (const std::string &word : words) argv.push_back(word.c_str());
  ZEB::Convertor_arguments arguments;
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(arguments);
  if (adjust) adjust(arguments);
  std::ostringstream errors, log;
  Run run;
  {
    Convertor convertor(arguments, errors, log);
    run.result = convertor.convert();
    run.error = convertor.error;
  }
  run.errors = errors.str();
  return run;
}

struct Stored {
  float value = 0;
  std::uint8_t quality = 255;
  bool found = false;
};

// The value of a variable at a date-time (YYYYDDD and the fraction of the
// day) in a database, of the day or of another time step.
inline Stored stored_value(const std::string &database_name, std::uint32_t variable, double date_time,
                           std::uint16_t record_code = 0x20, std::uint32_t time_step = 0x1900) {
  ZEB::Database_file_indexed database(database_name.c_str(), ORVEX::binary_mode_read, false);
  Stored stored;
  if (!database.initialize()) return stored;
  const ZEB::Time_query_single_date query(date_time, time_step, ZEB::Time_query::at);
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(ORVEX::quality_missing);
  stored.found = database.locate_data_record(record_code, variable, query) != nullptr;
  stored.value = database.get_value(record_code, variable, query, units, quality);
  stored.quality = static_cast<std::uint8_t>(quality.get_int32());
  return stored;
}

// An hourly table of two stations, told apart by their coordinates: two
// days each, across the end of a year, 24 hours a day, comma-separated after
// one header line. Each hour has a value of its own; one is missing (-99).
namespace hourly {

constexpr std::uint32_t temperature = 0x01870001;
constexpr double days[] = {2011365, 2012001};
struct Station {
  const char *latitude;
  const char *longitude;
  const char *database;  // the name the import gives it
};
constexpr Station stations[] = {{"46.7312", "-117.1796", "46.7312N117.1796W.ZEB"},
                                {"-8.1", "30.25", "8.1000S30.2500E.ZEB"}};

inline const char *const description =
    "[format]\n"
    "description=hourly air temperature\n"
    "column:count=6\n"
    "[data_markers]\n"
    "missing=-99\n"
    "[column_headers]\n"
    "rows=1\n"
    "delimit_mode=character\n"
    "delimiter_comma=true\n"
    "delimiter_tab=false\n"
    "[detail_lines]\n"
    "time_step_units=hr\n"
    "delimit_mode=character\n"
    "delimiter_comma=true\n"
    "delimiter_tab=false\n"
    "[column:1]\nname=lat\ndata_type=float32\nunits=\xB0latitude\n"
    "[column:2]\nname=lon\ndata_type=float32\nunits=\xB0longitude\n"
    "[column:3]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:4]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:5]\nname=hour\ndata_type=int16\nunits=hr\nrecord_date=true\n"
    "[column:6]\nname=temperature\ncaption=Air temperature\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=1870001\n";

inline bool is_missing(std::size_t station, std::size_t day, int hour) { return station == 1 && day == 0 && hour == 5; }

inline float value(std::size_t station, std::size_t day, int hour) {
  return static_cast<float>(station * 100 + day * 30 + static_cast<std::size_t>(hour)) + 0.5f;
}

inline std::string table() {
  std::string text = "lat,lon,year,doy,hour,temperature\n";
  for (std::size_t s = 0; s < std::size(stations); ++s)
    for (std::size_t d = 0; d < std::size(days); ++d)
      for (int h = 0; h < 24; ++h) {
        const int date = static_cast<int>(days[d]);
        char value_text[32];
        std::snprintf(value_text, sizeof value_text, "%.1f", value(s, d, h));
        text += std::string(stations[s].latitude) + "," + stations[s].longitude + "," + std::to_string(date / 1000) +
                "," + std::to_string(date % 1000) + "," + std::to_string(h) + "," +
                (is_missing(s, d, h) ? "-99" : value_text) + "\n";
      }
  return text;
}

// The date-time of an hour.
inline double date_time(std::size_t day, int hour) { return days[day] + hour / 24.0; }

// Every hour of the table read back through the ZEB library from the
// databases in the folder: a line for each that is not as imported (the
// value and its quality, or missing); empty when all are.
inline std::string mismatches(const std::filesystem::path &folder) {
  constexpr std::uint32_t hour_step = 0x1800;
  std::ostringstream text;
  for (std::size_t s = 0; s < std::size(stations); ++s)
    for (std::size_t d = 0; d < std::size(days); ++d)
      for (int h = 0; h < 24; ++h) {
        const Stored stored =
            stored_value((folder / stations[s].database).string(), temperature, date_time(d, h), 0x20, hour_step);
        const bool missing = is_missing(s, d, h);
        if (missing ? stored.quality == ORVEX::quality_missing
                    : stored.value == value(s, d, h) && stored.quality == ORVEX::quality_measured)
          continue;
        text << stations[s].database << " on " << static_cast<long>(days[d]) << " hour " << h << ": " << stored.value
             << " quality " << int(stored.quality) << ", expected "
             << (missing ? "missing" : std::to_string(value(s, d, h))) << "\n";
      }
  return text.str();
}

}  // namespace hourly

}  // namespace tdf_test
