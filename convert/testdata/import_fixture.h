#pragma once
// Test fixture of the station importers: a temporary folder with a data home
// of its own, and a convertor run on a response file as its program runs it,
// the suite's shared objects released after each run.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/convertor.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/daily_value.h"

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

  // The text with each line ended by line_end ("\n", "\r\n", "\r\r\n"),
  // whatever ended it before; for texts without carriage returns inside
  // their lines.
  static std::string with_line_ends(std::string_view text, std::string_view line_end) {
    std::string result;
    for (const char c : text)
      if (c == '\n')
        result += line_end;
      else if (c != '\r')
        result += c;
    return result;
  }

  // Each day's value, quality and units of the variables in a database, from
  // the date first (YYYYDDD) on, one line a day: what two runs that should
  // store the same are compared by.
  static std::string stored_days(const std::string &database, const std::vector<std::uint32_t> &variables, double first,
                                 int days) {
    ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
    if (!file.initialize()) return "no database " + database;
    std::ostringstream text;
    text.precision(9);
    for (const std::uint32_t variable : variables)
      for (int day = 0; day < days; ++day) {
        const Daily_value stored = daily_value(file, variable, first + day);
        text << std::hex << variable << std::dec << ' ' << first + day << ' ' << stored.value << ' ' << stored.quality
             << ' ' << stored.units << '\n';
      }
    return text.str();
  }

  // Imports the text with its lines ended LF, CR LF and CR CR LF (a CR LF
  // text converted once more), each form by import(text) into the database,
  // removed before: every form stores the days of the variables from first
  // on that LF stores, and says what LF says.
  template <typename Import>
  void expect_every_line_end_alike(std::string_view text, const std::string &database,
                                   const std::vector<std::uint32_t> &variables, double first, int days,
                                   Import &&import) {
    using Form = std::pair<const char *, const char *>;
    std::string LF_values, LF_errors;
    for (const auto &[form, line_end] : {Form{"LF", "\n"}, Form{"CR LF", "\r\n"}, Form{"CR CR LF", "\r\r\n"}}) {
      SCOPED_TRACE(form);
      std::filesystem::remove(database);
      import(with_line_ends(text, line_end));
      const std::string values = stored_days(database, variables, first, days);
      if (LF_values.empty()) {
        LF_values = values;
        LF_errors = errors.str();
        continue;
      }
      EXPECT_EQ(values, LF_values);
      EXPECT_EQ(errors.str(), LF_errors);
    }
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::ostringstream out, errors;
};

}  // namespace zeb_test
