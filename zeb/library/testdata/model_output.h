#pragma once
// Test helpers over the tests' independent ZEB writer and reader
// (zeb_struct.py, beside this file) and the suite's stand-in model
// (examples/model/Verdano_5): a run's daily output made the way the main job
// makes it, and what a database holds, read without the ZEB library. For the
// tests of a component, which define SUITE_SOURCE_DIR.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/os/testdata/run_program.h"

namespace model_output {

inline const char *const zeb_struct = SUITE_SOURCE_DIR "/zeb/library/testdata/zeb_struct.py";

// Runs the stand-in model on a year of weather (2021, from zeb_struct.py)
// in the folder scenario root/P/Scenarios/base; its daily output database.
inline std::filesystem::path run_stand_in_model(const std::filesystem::path &root) {
  const std::filesystem::path scenario = root / "P" / "Scenarios" / "base";
  std::filesystem::create_directories(scenario);
  EXPECT_EQ(test_support::run_program({"/usr/bin/python3", zeb_struct, "year", (root / "P" / "w.ZEB").string()}).status,
            0);
  std::ofstream(scenario / ".Verdano_scenario") << "[parameter_filenames]\nweather_database=../../w.ZEB\n";
  EXPECT_EQ(test_support::run_program({"/usr/bin/python3", SUITE_SOURCE_DIR "/examples/model/Verdano_5"}, {},
                                      scenario.string())
                .status,
            0);
  return scenario / "Output" / "daily.ZEB";
}

// {variable: {date (YYYYDDD): value}} of the valid daily values of a database.
inline std::map<std::uint32_t, std::map<int, float>> valid_daily_values(const std::filesystem::path &database) {
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", zeb_struct, "values", database.string()});
  EXPECT_EQ(read.status, 0);
  std::map<std::uint32_t, std::map<int, float>> values;
  std::istringstream lines(read.output);
  std::string variable, step, bits;
  int date = 0, seconds = 0, quality = 0;
  while (lines >> variable >> step >> date >> seconds >> bits >> quality) {
    if (quality >= 128 || step != "1900") continue;
    const std::uint32_t word = std::uint32_t(std::stoul(bits, nullptr, 16));
    float value = 0;
    std::memcpy(&value, &word, sizeof value);
    values[std::uint32_t(std::stoul(variable, nullptr, 16))][date] = value;
  }
  return values;
}

}  // namespace model_output
