#pragma once
// Test helpers of the state soil survey readers: the fixture tables made by
// testdata/make_statsgo.py (Python's struct).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace statsgo_test {

inline std::string script() { return std::string(SUITE_SOURCE_DIR) + "/USDA/NRCS/testdata/make_statsgo.py"; }

// Runs the fixture script with the arguments; whether it succeeded.
inline bool make_fixture(const std::vector<std::string> &arguments) {
  std::vector<std::string> argv{"/usr/bin/python3", "-B", script()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const auto made = test_support::run_program(argv);
  EXPECT_EQ(made.status, 0) << "make_statsgo.py needs /usr/bin/python3 (package python3)";
  return made.status == 0;
}

// Writes WA/SPATIAL/COMP.dbf and LAYER.dbf into the folder; the folder.
inline std::string make_STATSGO_folder(const test_support::Temporary_folder &folder) {
  const std::string STATSGO = folder / "STATSGO";
  make_fixture({"statsgo", STATSGO});
  return STATSGO;
}

}  // namespace statsgo_test
