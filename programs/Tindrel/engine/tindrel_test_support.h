#pragma once
// Helpers of the adjustor tests: a temporary folder, small files, the fixture
// database written by the independent Python writer, and records read back.

#include <gtest/gtest.h>
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/format/binary_record_file.h"
#include "zeb/library/database_file_indexed.h"

namespace tindrel_test {

namespace fs = std::filesystem;

inline const char *python = "/usr/bin/python3";

class Temp_folder : public ::testing::Test {
protected:
  std::string path(const std::string &relative) const { return (root / relative).string(); }

  void write_text(const std::string &relative, const std::string &text) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }

  // The fixture station database (make_adjustor_fixture.py), with a record
  // of daily solar radiation under the code `radiation` (hexadecimal) when given.
  void write_station(const std::string &relative, const std::string &radiation = {}) const {
    ASSERT_TRUE(fs::exists(python)) << "these tests need " << python << " (package python3)";
    fs::create_directories((root / relative).parent_path());
    std::vector<std::string> argv{python, "-B", std::string(TESTDATA_DIR) + "/make_adjustor_fixture.py",
                                  path(relative)};
    if (!radiation.empty()) argv.push_back(radiation);
    const test_support::Program_output made = test_support::run_program(argv);
    ASSERT_EQ(made.status, 0) << "make_adjustor_fixture.py " << relative;
  }

  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
};

struct Record_values {
  std::uint32_t variable;
  double first_date_time;
  std::vector<float> values;
  std::vector<int> qualities;
};

// Every data record of the database, in file order.
inline std::vector<Record_values> read_records(const std::string &file) {
  std::vector<Record_values> records;
  ZEB::Database_file_indexed database(file.c_str(), ORVEX::binary_mode_read, false);
  database.goto_BOF();
  while (ZEB::Binary_data_record_cowl *record = database.goto_next_data_record()) {
    Record_values read{record->get_variable_code(), record->get_date_time_for_index(0), {}, {}};
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(record->get_values().size()); ++i) {
      read.values.push_back(record->value_at(i));
      read.qualities.push_back(record->quality_at(i));
    }
    records.push_back(read);
  }
  return records;
}

}  // namespace tindrel_test
