/*
 * Checks how a Convertor runs the step that its arguments name and passes on that step's result. A
 * small subclass stands in for a real conversion: its import feeds fixed text to import_stream and
 * finishes the database, its export merely records the call. The tests run convert and then look
 * at the result, the error flag and stream, and the values read back from the database.
 */
#include "convert/console_convertor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ZEB::console {
namespace {

// Imports two tab-separated element columns of one day's lines.
class Line_convertor : public Convertor {
public:
  using Convertor::Convertor;
  int perform_import() override {
    column_elements = {{0x05820001, 0x2043, 0}, {0x02870001, 0x0100, 0}};
    current_date_time.set_datetime64(2020010.0);
    // The empty line sits between two data lines, so a count of 1 shows that reading stopped there
    // and left out "3\t4".
    std::istringstream lines("1.5\t-2.5" + line_end + line_end + "3\t4" + line_end);
    imported = import_stream(lines);
    return finish_target_database() ? 0 : 1;
  }
  int perform_export() override {
    exported = true;
    return 7;
  }
  std::unique_ptr<Geolocation> provide_geolocation() override { return nullptr; }
  std::string line_end = "\n";
  std::uint32_t imported = 0;
  bool exported = false;
};

// Lines ended LF, CR LF or CR CR LF (a CR LF text converted once more) alike.
TEST(Convertor, RunsTheStepOfTheOperationAndStoresLinesUpToAnEmptyOne) {
  test_support::Temporary_folder folder;
  for (const std::string line_end : {"\n", "\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    // The length of the ending makes the name unique: lines1.ZEB, lines2.ZEB and lines3.ZEB, so no
    // pass reads values stored by another.
    const std::string database = (folder.path() / ("lines" + std::to_string(line_end.size()) + ".ZEB")).string();
    Convertor_arguments arguments;
    arguments.operation = "import";
    arguments.ZEB_files = {database};
    std::ostringstream errors, log;
    Line_convertor convertor(arguments, errors, log);
    convertor.line_end = line_end;
    EXPECT_EQ(convertor.convert(), 0);
    EXPECT_EQ(convertor.imported, 1u);
    EXPECT_FALSE(convertor.error) << errors.str();
    EXPECT_FLOAT_EQ(tdf_test::stored_value(database, 0x05820001, 2020010).value, 1.5f);
    EXPECT_FLOAT_EQ(tdf_test::stored_value(database, 0x02870001, 2020010).value, -2.5f);
  }
}

TEST(Convertor, RefusesArgumentsThatCannotRun) {
  Convertor_arguments arguments;
  // A filled problem is enough to make convert answer 1.
  arguments.problem = "unknown operation \"convert\" (the operation is import or export)";
  std::ostringstream errors, log;
  Line_convertor convertor(arguments, errors, log);
  EXPECT_EQ(convertor.convert(), 1);
  EXPECT_FALSE(convertor.exported);
  EXPECT_TRUE(convertor.error);
  EXPECT_NE(errors.str().find("unknown operation"), std::string::npos);

  Convertor_arguments exporting;
  exporting.operation = "export";
  Line_convertor exporter(exporting, errors, log);
  EXPECT_EQ(exporter.convert(), 7);  // the step's answer, without a pause
  EXPECT_TRUE(exporter.exported);
}

}  // namespace
}  // namespace ZEB::console
