#pragma once
// Test helpers of the survey readers: the tabular fixture folder made by
// testdata/make_tabular.py (Python's csv).

#include <gtest/gtest.h>

#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace survey_test {

// Writes the fixture tables into folder/tabular; the tabular folder.
inline std::string make_tabular_folder(const test_support::Temporary_folder &folder) {
  const std::string tabular = folder / "tabular";
  const auto made = test_support::run_program(
      {"/usr/bin/python3", "-B", std::string(SUITE_SOURCE_DIR) + "/USDA/NRCS/testdata/make_tabular.py", tabular});
  EXPECT_EQ(made.status, 0) << "make_tabular.py needs /usr/bin/python3 (package python3)";
  return tabular;
}

}  // namespace survey_test
