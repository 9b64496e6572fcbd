/*
 * Checks the fault list of a tabular format description by varying one sound text. The shared text
 * is a complete three-column description; a helper swaps a single line of it, and each case states
 * the line number and the exact cause expected, or 0 when the variant is still sound. The text
 * goes to a file in a temporary folder, since the check takes a file name. A second test runs the
 * check on another thread, so that a read that blocks on a FIFO ends in a failed test and not in a
 * hung one.
 */
#include "convert/tabular/format_description_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Year, day of year and minimum temperature of a comma-separated table.
const std::string sound =
    "# made by hand\n"
    "[format]\ndescription=daily minimum\ncolumn:count=3\n[data_markers]\nmissing=-99\n"
    "[column_headers]\nrows=1\ndelimiter_comma=true\ndelimiter_tab=false\n"
    "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\n"
    "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=tmin\ndata_type=float32\nunits=\xB0"
    "C\nprecision=1\nvariable_code=3870001\nmissing=-99\n";

// The sound description with one line replaced.
std::string with(const std::string &line, const std::string &replacement) {
  std::string text = sound;
  const std::size_t at = text.find(line + "\n");
  // A line that is not in the text fails the test without leaving the function: the sound text is
  // then returned unchanged.
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), replacement);
  return text;
}

TEST(format_description_problems, NamesTheLineAndTheCauseOfEachFault) {
  // The degree-sign literals are split after \xB0 because C is itself a hex digit and would be
  // read as part of the escape.
  const struct {
    const char *what;
    std::string text;
    unsigned line;  // 0: sound
    const char *cause;
  } cases[] = {
      {"sound", sound, 0, ""},
      {"a UTF-8 degree sign",
       with("units=\xB0"
            "C",
            "units=\xC2\xB0"
            "C"),
       0, ""},
      {"an ASCII temperature label",
       with("units=\xB0"
            "C",
            "units=degC"),
       0, ""},
      {"an empty value keeps the default", with("precision=1", "precision="), 0, ""},
      {"CRLF line ends",
       [] {
         std::string crlf;
         for (const char c : sound) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return crlf;
       }(),
       0, ""},
      {"a data type that is none", with("data_type=float32", "data_type=flaot32"), 27,
       "\"data_type=flaot32\": the value is not one of the key's labels"},
      {"a code that is no number", with("variable_code=3870001", "variable_code=38x70001"), 30,
       "\"variable_code=38x70001\": the value is no number"},
      {"a count that is no number", with("column:count=3", "column:count=three"), 4,
       "\"column:count=three\": the value is no number"},
      {"a key misspelt",
       with("units=\xB0"
            "C",
            "unitz=\xB0"
            "C"),
       28, "unknown key \"unitz\" in [column:3]"},
      {"a units label that names no units",
       with("units=\xB0"
            "C",
            "units=furlongs"),
       28, "\"units=furlongs\": the units label names no units"},
      {"a section misspelt", with("[detail_lines]", "[detail_line]"), 11, "unknown section [detail_line]"},
      {"a bare line", with("precision=1", "precision 1"), 29,
       "\"precision 1\" is neither a [section] header nor a key=value line"},
      {"bytes of a binary file", with("precision=1", std::string("\x01\x02\x03\x7F", 4)), 29,
       "the line holds control bytes: this is no text description"},
  };
  test_support::Temporary_folder folder;
  for (const auto &c : cases) {
    const std::string file = folder / "d.TDF";
    tdf_test::write_text(file, c.text);
    const std::vector<ZEB::Format_description_problem> problems =
        ZEB::tabular_format_description_problems(file, &ORVEX::Tabular_column::newest_keys);
    if (c.line == 0) {
      // The message calls front(), which is evaluated only when the expectation fails, that is
      // when the list has an element.
      EXPECT_TRUE(problems.empty()) << c.what << ": line " << problems.front().line << ": " << problems.front().cause;
      continue;
    }
    // A count that is no number also leaves the sections of the family unknown.
    ASSERT_FALSE(problems.empty()) << c.what;
    EXPECT_EQ(problems.size(), std::string(c.what) == "a count that is no number" ? 4u : 1u) << c.what;
    EXPECT_EQ(problems.front().line, c.line) << c.what;
    EXPECT_EQ(problems.front().cause, c.cause) << c.what;
  }
}

// A description that is a folder or a FIFO is not waited on: no fault is
// found in it here, and the reader that follows names it.
TEST(format_description_problems, AFolderOrAFifoIsNotWaitedOn) {
  test_support::Temporary_folder folder;
  const std::string fifo = folder / "fifo.TDF";
  const std::string directory = folder / "folder.TDF";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(std::filesystem::create_directory(directory));
  for (const std::string &file : {fifo, directory}) {
    auto checked = std::async(std::launch::async, [&] {
      return ZEB::tabular_format_description_problems(file, &ORVEX::Tabular_column::newest_keys);
    });
    // Opening a FIFO for reading blocks until it is opened for writing, which nothing does here,
    // so a check that opened it would still be waiting after five seconds.
    if (checked.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Release the reader that waits for a writer, then fail.
      std::ofstream(fifo).close();
      // FAIL returns from the test, and the destructor of a future made by std::async waits for
      // its thread; a reader still blocked would hang the test here.
      FAIL() << file << ": the check waits on it";
    }
    EXPECT_TRUE(checked.get().empty()) << file;
  }
}

}  // namespace
