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

#include <gtest/gtest.h>

#include "orvex/command/command_options_data_source.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "zeb/convert/falvenor_convertor.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace tdf_test {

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
