// The workbook writer behind the workbook interface and the .xls cell reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/spreadsheet/cell_reader_Excel_XLS.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace fs = std::filesystem;
using namespace ORVEX;

namespace {

const fs::path testdata = TESTDATA_DIR;
// The cell dumper of the outside reader, shared with the workbook writer's tests.
const fs::path dump_xls = fs::path(SUITE_SOURCE_DIR) / "platform/xls/testdata/dump_xls.py";

// Names the folder after the running test, so tests do not share files, and it works only inside a
// test, where current_test_info() is not null. Clearing it first keeps leftovers of an earlier run
// from satisfying a check.
fs::path fresh_folder() {
  const fs::path folder = test_support::path_removed_at_exit(
      std::string("spreadsheet_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Returns what the script printed for the file. A failing script is recorded as a test failure,
// yet the output is still returned and the caller goes on.
std::string python(const fs::path &script, const std::string &file) {
  const auto run = test_support::run_program({"/usr/bin/python3", script.string(), file});
  EXPECT_EQ(run.status, 0);
  return run.output;
}

// Records what the reader hands over.
class Recorder : public Cell_receiver {
public:
  // Logs "row,column=value" with the value cut to an integer, so 7.9 appears as 7. Returning false
  // tells the reader that the cell was not kept.
  bool take_number_cell(std::unique_ptr<Cell_numeric> &cell) override {
    log += std::to_string(cell->get_row()) + "," + std::to_string(cell->get_column()) + "=" +
           std::to_string(cell->get_int32()) + " ";
    return false;
  }
  bool take_text_cell(std::unique_ptr<Cell_textual> &cell) override {
    std::string text;
    log +=
        std::to_string(cell->get_row()) + "," + std::to_string(cell->get_column()) + "='" + cell->get_text(text) + "' ";
    return false;
  }
  void start_sheet(const std::string &name) override { log += "start(" + name + ") "; }
  void end_sheet(std::uint16_t ordinal) override { log += "sheet" + std::to_string(ordinal) + " "; }
  std::string log;
};

}  // namespace

// Pointers are compared because the same name must give the same sheet object, not an equal one.
// U+0141 keeps only its low byte 0x41, the letter A, so the wide name and "Ax" find one sheet.
TEST(Workbook_Marlo, SheetsAreFoundByExactNameAndTheEmptyNameIsSheet1) {
  Marlo::Workbook book("unused.xls", Marlo::Workbook::output_mode, std::cerr);
  Workbook::Sheet *unnamed = book.provide_sheet(std::string());
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->name(), "Sheet 1");
  EXPECT_EQ(book.provide_sheet(std::string("Sheet 1")), unnamed);
  EXPECT_EQ(book.provide_sheet(std::wstring(L"Sheet 1")), unnamed);
  EXPECT_NE(book.provide_sheet(std::string("sheet 1")), unnamed);
  // A wide name reaches the writer with each character reduced to 8 bits.
  EXPECT_EQ(book.provide_sheet(std::wstring(L"\u0141x")), book.provide_sheet(std::string("\x41x")));
  // False even though a sheet of this name exists.
  EXPECT_FALSE(book.close_sheet("Sheet 1"));
  EXPECT_TRUE(book.flush());
}

TEST(Workbook_Marlo, SavedCellsReadBackInXlrdWithTheirFormats) {
  const fs::path folder = fresh_folder();
  const fs::path file = folder / "out.xls";
  {
    Marlo::Workbook book(file.string(), Marlo::Workbook::output_mode, std::cerr);
    Workbook::Sheet *sheet = book.provide_sheet(std::string());
    // The setters take column then row, whereas the scripts print row first: column 0, row 1 comes
    // back as "1,0". A single uint16_t is the day of the year; two uint8_t are month and day. 1
    // March 1900 is stored as serial 61 because the 1900 system counts a 29 February in that year.
    sheet->set_date(0, 0, Date_clad_32(1900, std::uint16_t{1}));
    sheet->set_date(0, 1, Date_clad_32(2000, std::uint16_t{1}));
    sheet->set_date(0, 2, Date_clad_32(1900, std::uint8_t{3}, std::uint8_t{1}));
    // The last argument is the number of decimals: 2 gives the format 0.00 and 3 gives 0.000.
    sheet->set_number(1, 0, 2.5, 2);
    sheet->set_number(1, 1, 2.5, 3);
    sheet->set_integer(1, 2, -7);
    sheet->set_text(2, 0, std::wstring(L"\u6C14 wide"));
    sheet->set_text(2, 1, std::string("Zürich"));
    // The workbook does not give back what was put in: this cell was just set to 2.5.
    EXPECT_EQ(sheet->get_number(1, 0), 0.0);
    std::string name;
    EXPECT_EQ(book.get_name(name), file.string());
    ASSERT_TRUE(book.save(false)) << book.failure();
  }
  EXPECT_EQ(python(testdata / "formats.py", file.string()),
            "0,0 1 m/d/yy\n0,1 2.5 0.00\n1,0 36526 m/d/yy\n1,1 2.5 0.000\n2,0 61 m/d/yy\n2,1 -7 General\n");
  const std::string cells = python(dump_xls, file.string());
  EXPECT_NE(cells.find("0,2 T \u6C14 wide\n"), std::string::npos) << cells;
  EXPECT_NE(cells.find("1,2 T Zürich\n"), std::string::npos) << cells;
}

TEST(Workbook_Marlo, NothingIsWrittenUnlessSavedAndFailuresAreReported) {
  const fs::path folder = fresh_folder();
  {
    // The book goes out of scope with a cell in it but without a save, and must leave no file
    // behind.
    Marlo::Workbook book((folder / "never.xls").string(), Marlo::Workbook::output_mode, std::cerr);
    book.provide_sheet(std::string("A"))->set_integer(0, 0, 1);
  }
  EXPECT_FALSE(fs::exists(folder / "never.xls"));
  // Opened with a mode other than output_mode, the workbook gives no sheets and refuses to save.
  Marlo::Workbook reading((folder / "in.xls").string(), 1, std::cerr);
  EXPECT_EQ(reading.provide_sheet(std::string("A")), nullptr);
  EXPECT_FALSE(reading.save(false));
  EXPECT_FALSE(fs::exists(folder / "in.xls"));
  // The parent folders do not exist, so the sheet can be filled in but the save has to fail and
  // leave a reason in failure().
  Marlo::Workbook unwritable((folder / "no" / "such" / "x.xls").string(), Marlo::Workbook::output_mode, std::cerr);
  unwritable.provide_sheet(std::string("A"));
  EXPECT_FALSE(unwritable.save(false));
  EXPECT_FALSE(unwritable.failure().empty());
}

TEST(Cell_reader_Excel_XLS, SheetsThenEachSheetsCellsInFileOrder) {
  const fs::path folder = fresh_folder();
  const fs::path file = folder / "two.xls";
  {
    Marlo::Workbook book(file.string(), Marlo::Workbook::output_mode, std::cerr);
    // The number is set before the text to its left, so the expected log also shows that the file
    // order follows the cells' places and not the order of the calls.
    book.provide_sheet(std::string("first"))->set_integer(1, 0, 42);
    book.provide_sheet(std::string("first"))->set_text(0, 0, std::string("label"));
    book.provide_sheet(std::string("second"))->set_number(2, 3, 7.9, 0);
    ASSERT_TRUE(book.save(false));
  }
  Cell_reader_Excel_XLS reader(file.string(), std::cerr);
  Recorder recorder;
  const std::size_t count = reader.read_cells(recorder);
  EXPECT_GT(count, 0u);
  // Both sheet names come before any cell. Then "sheet0" and "sheet1" open the cells of each
  // sheet, since end_sheet is called at a sheet's start. Column 2, row 3 reads back as "3,2".
  EXPECT_EQ(recorder.log, "start(first) start(second) sheet0 0,0='label' 0,1=42 sheet1 3,2=7 ");
  EXPECT_FALSE(reader.date_1904());
  // A second pass reads the same cells.
  Recorder again;
  EXPECT_EQ(reader.read_cells(again), count);
}

TEST(Cell_reader_Excel_XLS, DamagedOrMissingFilesGiveNoCellsAndAMessage) {
  const fs::path folder = fresh_folder();
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the reader opens it.
  std::ofstream(folder / "text.xls") << "day,value\n1,2\n";
  // The two files take different ways to fail: text.xls can be read but is no workbook, and
  // missing.xls cannot be read at all. Both must name the file and hand over nothing.
  for (const fs::path &file : {folder / "text.xls", folder / "missing.xls"}) {
    std::ostringstream errors;
    Cell_reader_Excel_XLS reader(file.string(), errors);
    Recorder recorder;
    EXPECT_EQ(reader.read_cells(recorder), 0u);
    const std::string message = errors.str();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(recorder.log, "");
  }
}

TEST(Cell_reader_Excel_XLS, SerialDatesOfBothDateSystems) {
  struct Case {
    std::int32_t serial;
    bool date_1904;
    std::int32_t year, day;
  } cases[] = {{1, false, 1900, 1},     {59, false, 1900, 59},    {61, false, 1900, 60},
               {36526, false, 2000, 1}, {45000, false, 2023, 74}, {44927, false, 2023, 1},
               {0, true, 1904, 1},      {1, true, 1904, 2},       {43538, true, 2023, 74}};
  for (const Case &c : cases) {
    const Year_day date = date_of_serial(c.serial, c.date_1904);
    EXPECT_EQ(date.year, c.year) << c.serial;
    EXPECT_EQ(date.day_of_year, c.day) << c.serial;
  }
}

// A text longer than a cell holds is cut to the format's limit (with a
// warning); the file stays whole, so the outside readers find the next cell.
TEST(Workbook_writers, TextsLongerThanACellHoldsAreCutToTheFormatsLimit) {
  const fs::path folder = fresh_folder();
  struct Case {
    const char *name;
    // A factory for each writer, as their constructors differ; the stream passed in is where the
    // warning about the cut is expected.
    std::function<std::unique_ptr<Workbook>(const std::string &, std::ostream &)> make;
    std::size_t kept;  // characters of a 70,000-character 8-bit text
  };
  const Case cases[] = {
      {"Marlo",
       [](const std::string &f, std::ostream &errors) {
         return std::make_unique<Marlo::Workbook>(f, Marlo::Workbook::output_mode, errors);
       },
       32767},
      {"BIFF8",
       [](const std::string &f, std::ostream &errors) {
         return std::make_unique<Excel_BIFF::Workbook>(f, 2, 8, errors);
       },
       8215},
      {"BIFF7",
       [](const std::string &f, std::ostream &errors) {
         return std::make_unique<Excel_BIFF::Workbook>(f, 2, 7, errors);
       },
       2072},
      {"BIFF5",
       [](const std::string &f, std::ostream &errors) {
         return std::make_unique<Excel_BIFF::Workbook>(f, 2, 5, errors);
       },
       2072},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / (std::string(c.name) + ".xls");
    {
      // Declared before the book, so the stream outlives the workbook that writes to it. The block
      // ends before the outside programs open the file.
      std::ostringstream errors;
      std::unique_ptr<Workbook> book = c.make(file.string(), errors);
      Workbook::Sheet *sheet = book->provide_sheet(std::string("S"));
      sheet->set_text(0, 0, std::string(70000, 'x'));
      // Read before the other cells are set, so the warning has to come from set_text itself and
      // not from the save.
      const std::string warning = errors.str();
      EXPECT_NE(warning.find("warning: the text of cell 0,0 of sheet \"S\" (70000 characters) is cut to " +
                             std::to_string(c.kept)),
                std::string::npos)
          << warning;
      // These neighbours show whether the records after the cut text are still intact: "next" lies
      // to its right and 7 below it.
      sheet->set_text(1, 0, std::string("next"));
      sheet->set_integer(0, 1, 7);
      ASSERT_TRUE(book->save(false)) << book->failure();
    }
    // xlrd takes row then column, so (0, 1) is "next" and (1, 0) is the 7, which it returns as a
    // floating-point number and prints as 7.0.
    const auto read =
        test_support::run_program({"/usr/bin/python3", "-c",
                                   "import sys, xlrd\n"
                                   "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                   "print(len(s.cell_value(0, 0)), s.cell_value(0, 1), s.cell_value(1, 0))\n",
                                   file.string()});
    ASSERT_EQ(read.status, 0) << "python3-xlrd could not open the workbook";
    EXPECT_EQ(read.output, std::to_string(c.kept) + " next 7.0\n");
    // A profile inside the test's folder keeps the conversion apart from the user's own
    // LibreOffice settings and from an instance already running.
    const auto converted = test_support::run_program(
        {"libreoffice", "-env:UserInstallation=file://" + (folder / "profile").string(), "--headless", "--convert-to",
         "csv", "--outdir", (folder / "lo").string(), file.string()});
    ASSERT_EQ(converted.status, 0) << "libreoffice could not convert the workbook";
    // The converter names its result after the input file, with the extension csv.
    std::ifstream csv(folder / "lo" / (std::string(c.name) + ".csv"));
    std::string first, second;
    std::getline(csv, first);
    std::getline(csv, second);
    EXPECT_EQ(first, std::string(c.kept, 'x') + ",next");
    // The sheet is two columns wide, so the empty cell after the 7 still leaves a comma.
    EXPECT_EQ(second, "7,");
  }
}
