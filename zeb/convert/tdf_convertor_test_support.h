#pragma once
// Test helpers of the tabular convertor: files in a folder, a run of the
// convertor on command-line words, and values read back through the ZEB
// library.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/command_options_data_source.h"
#include "orvex/quality/quality.h"
#include "zeb/convert/falvenor_convertor.h"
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

struct Run {
  int result = -1;
  bool error = false;
  std::string errors;
};

// Runs the convertor on the words (the program name is added).
inline Run run_convertor(const std::vector<std::string> &words) {
  std::vector<const char *> argv{"Falvenor"};
  for (const std::string &word : words) argv.push_back(word.c_str());
  ZEB::Convertor_arguments arguments;
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(arguments);
  std::ostringstream errors, log;
  Run run;
  {
    Falvenor_convertor convertor(arguments, errors, log);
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

// The daily value of a variable at a date (YYYYDDD) in a database.
inline Stored stored_value(const std::string &database_name, std::uint32_t variable, double date_time,
                           std::uint16_t record_code = 0x20) {
  ZEB::Database_file_indexed database(database_name.c_str(), ORVEX::binary_mode_read, false);
  Stored stored;
  if (!database.initialize()) return stored;
  const ZEB::Time_query_single_date query(date_time, 0x1900, ZEB::Time_query::at);
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(ORVEX::quality_missing);
  stored.found = database.locate_data_record(record_code, variable, query) != nullptr;
  stored.value = database.get_value(record_code, variable, query, units, quality);
  stored.quality = static_cast<std::uint8_t>(quality.get_int32());
  return stored;
}

}  // namespace tdf_test
