#pragma once
// Test fixture of the station importers: a temporary folder with a data home
// of its own, and a convertor run on a response file as its program runs it,
// the suite's shared objects released after each run.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convertor.h"
#include "platform/os/testdata/temporary_folder.h"

namespace zeb_test {

// A value an import is expected to have stored: a row of a test's table.
struct Expected_value {
  const char *what;
  std::uint32_t variable;
  double date;
  float value;
  std::int32_t quality;
};

class Import_fixture : public ::testing::Test {
protected:
  void SetUp() override { environment.set("XDG_DATA_HOME", folder / "data_home"); }

  // "convert.rsp": section "[convert]" with the operation, the target, the
  // database and the extra lines.
  std::string write_response(const std::string &operation, const std::string &target, const std::string &database,
                             const std::string &extra = "") {
    return folder.write("convert.rsp", "[convert]\noperation=" + operation + "\ntarget_filename=" + target +
                                           "\nZEB_filename=" + database + "\n" + extra);
  }

  // Runs Convertor(argc, argv, out, errors) on the words after the program
  // name; a convertor with a station catalogue reads its lists from
  // station_lists when that is given.
  template <class Convertor>
  int run_convertor(const char *program, const std::vector<std::string> &words, const std::string &station_lists = {}) {
    std::vector<const char *> argv = {program};
    for (const std::string &word : words) argv.push_back(word.c_str());
    out.str("");
    errors.str("");
    Convertor convertor(static_cast<int>(argv.size()), argv.data(), out, errors);
    if constexpr (requires { convertor.stations; }) {
      if (!station_lists.empty()) convertor.stations.set_station_list_folder(station_lists);
    }
    const int result = convertor.convert();
    ZEB::release_suite_globals();
    return result;
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::ostringstream out, errors;
};

}  // namespace zeb_test
