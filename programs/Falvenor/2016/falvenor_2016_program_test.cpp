// The 2016 build as its users run it: a response file, a table, a format
// description; the database checked through the ZEB library, the exports
// read back by outside readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/command/testdata/entry_cases.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Falvenor/engine/falvenor_run.h"

namespace {

using tdf_test::read_text;
using tdf_test::stored_value;
using tdf_test::write_text;

// The same code as variable_code=5820001 in the description below, where it is written in
// hexadecimal without a prefix. The two must agree, or stored_value would look for another
// variable than the import wrote.
constexpr std::uint32_t precipitation = 0x05820001;

// Serves both directions, so what the import reads the export writes in the same layout. The
// caption holds the delimiter itself, which is why the quote mode matters. Year and doy have no
// caption, so their heading cells come out empty.
const char *const comma_TDF =
    "[format]\ncolumn:count=3\n[data_markers]\nmissing=-99\n"
    "[column_headers]\nrows=1\ndelimiter_comma=true\ndelimiter_tab=false\ntext_quote_mode=double\n"
    "[detail_lines]\ntime_step_units=d\ndelimiter_comma=true\ndelimiter_tab=false\ntext_quote_mode=double\n"
    "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
    "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
    "[column:3]\nname=rain\ncaption=Rain, daily\ndata_type=float32\nunits=mm\nprecision=1\nvariable_code=5820001\n";

// GoogleTest builds a new fixture for each test, so a database made by one test is not there for
// the next.
class Falvenor_debug_2016_program : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  // Starts the built program as a process of its own, with its path as the first word, and returns
  // its exit status and output.
  test_support::Program_output falvenor(const std::vector<std::string> &words) const {
    std::vector<std::string> command{FALVENOR_DEBUG_2016_PROGRAM};
    command.insert(command.end(), words.begin(), words.end());
    return test_support::run_program(command, {true, {}});
  }
  // Replaces convert.rsp on every call, while the database and the description keep their names;
  // an export thus reads what the import before it stored. The operation is written unchecked, so
  // a test can pass a wrong one. rain.TDF must be written separately.
  void write_response(const std::string &operation, const std::string &target) const {
    write_text(path("convert.rsp"), "[convert]\noperation=" + operation + "\nZEB_filename=" + path("s.ZEB") +
                                        "\ntarget_filename=" + target + "\nformat_filename=" + path("rain.TDF") + "\n");
  }
  test_support::Temporary_folder folder;
};

TEST_F(Falvenor_debug_2016_program, ImportsAndExportsThroughItsResponseFile) {
  write_text(path("rain.TDF"), comma_TDF);
  write_text(path("s.txt"), "year,doy,rain\n2016,1,0.5\n2016,2,-99\n2016,3,0\n");  // no line end after the last row
  write_response("import", path("s.txt"));
  test_support::Program_output run = falvenor({path("convert.rsp")});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FLOAT_EQ(stored_value(path("s.ZEB"), precipitation, 2016001).value, 0.5f);
  // The -99 in the table is the description's missing marker, so day 2 is marked by its quality.
  // The 0 of day 3 is a real measurement of a dry day and must not be taken for a gap.
  EXPECT_EQ(stored_value(path("s.ZEB"), precipitation, 2016002).quality, ORVEX::quality_missing);
  const tdf_test::Stored dry = stored_value(path("s.ZEB"), precipitation, 2016003);
  EXPECT_EQ(dry.value, 0.0f);
  EXPECT_EQ(dry.quality, ORVEX::quality_measured);

  // The export to a workbook, read by xlrd.
  write_response("export", path("s.xls"));
  run = falvenor({path("convert.rsp")});
  ASSERT_EQ(run.status, 0) << run.output;
  // Prints at most four rows, the heading and the three imported days, with the cells joined by
  // bars.
  const test_support::Program_output cells =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, xlrd\n"
                                 "sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Sheet 1')\n"
                                 "for r in range(min(sheet.nrows, 4)):\n"
                                 "    print('|'.join(str(sheet.cell_value(r, c)) for c in range(sheet.ncols)))\n",
                                 path("s.xls")});
  ASSERT_EQ(cells.status, 0) << "python3-xlrd could not read the workbook";
  // xlrd gives numeric cells as floats, hence 2016.0 and 1.0. The missing day shows -99 and not
  // -99.0, so that cell holds text.
  EXPECT_EQ(cells.output, "||Rain, daily\n2016.0|1.0|0.5\n2016.0|2.0|-99\n2016.0|3.0|0.0\n");

  // The export to a comma-separated table, read by Python's csv module.
  write_response("export", path("out.csv"));
  run = falvenor({path("convert.rsp")});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string rows = tdf_test::rows_by_python_csv(path("out.csv"), ',');
  // The heading takes 14 characters and each of the two rows 11, which makes 36. The heading stays
  // one cell only if the export quoted its comma.
  EXPECT_EQ(rows.substr(0, 36), "||Rain, daily\n2016|1|0.5\n2016|2|-99\n");
  // The export fills the whole year: 2016 is a leap year, so 366 rows come out although three days
  // were imported.
  EXPECT_NE(run.output.find("366 rows written"), std::string::npos) << run.output;
}

TEST_F(Falvenor_debug_2016_program, FailsWithStatus1OnABadOperationOrAMissingDatabase) {
  write_text(path("rain.TDF"), comma_TDF);
  // Operation names are case-sensitive, so the capital letter alone makes this one invalid.
  write_response("Import", path("s.txt"));
  test_support::Program_output run = falvenor({path("convert.rsp")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("neither import nor export"), std::string::npos) << run.output;
  write_response("export", path("s.txt"));
  run = falvenor({path("convert.rsp")});
  EXPECT_EQ(run.status, 1);
  // No import has succeeded in this test, so s.ZEB does not exist.
  EXPECT_NE(run.output.find("Unable to find ZEB file to export from:" + path("s.ZEB")), std::string::npos);
  // A failed export must not leave an empty or partial table behind.
  EXPECT_FALSE(std::filesystem::exists(path("s.txt")));
}

// The entry hands its words to the run and its streams to what the run says;
// the help goes to the output.
TEST(Falvenor_debug_2016_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsStreams) {
  // Calls the entry function directly, without starting the program. A response file that cannot
  // be used must end in status 1 with its name in the message.
  test_support::expect_entry_cases(Falvenor::run_2016,
                                   {
                                       {{"--help"}, 0, "usage: Falvenor_debug_2016 <response file>", true},
                                       {{"bogus.rsp"}, 1, "bogus.rsp"},
                                   });
}

}  // namespace
