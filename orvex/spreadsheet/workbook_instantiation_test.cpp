// The writer chosen by format and interface name, and the column headers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "orvex/spreadsheet/textual_workbook.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"
#include "orvex/spreadsheet/workbook_instantiation.h"
#include "orvex/tabular/common_tabular_file_format.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

using namespace ORVEX;

// The cases pin how the two names choose a writer. A format name other than "Excel", even an empty
// one, gives the text writer whatever the interface name. For "Excel", "BIFF5" gives version 5,
// while "BIFF9" and a bare "BIFF" both end at version 8. The interface name is case-sensitive, so
// "biff5" gives no writer, and neither does "Marlo" without a target.
TEST(Workbook_instantiation, TheWriterFollowsTheFormatAndInterfaceNames) {
  struct Case {
    const char *format, *interface_name;
    bool target;
    const char *kind;
    int version;
  } cases[] = {
      {"text", "", false, "text", 0},       {"text", "Marlo", true, "text", 0},  {"", "", false, "text", 0},
      {"Excel", "BIFF5", true, "BIFF", 5},  {"Excel", "BIFF9", true, "BIFF", 8}, {"Excel", "BIFF", true, "BIFF", 8},
      {"Excel", "Marlo", true, "Marlo", 0}, {"Excel", "COM", true, "none", 0},   {"Excel", "biff5", true, "none", 0},
      {"Excel", "Marlo", false, "none", 0},
  };
  for (const Case &c : cases) {
    Workbook_instantiation::Arguments arguments;
    if (c.target) arguments.target = "/dev/null";
    arguments.format_name = c.format;
    arguments.interface_name = c.interface_name;
    // Declared outside the block because the instantiation keeps a reference to it; the text is
    // read only after the destructor has run.
    std::ostringstream stream;
    {
      Workbook_instantiation instantiation(arguments, 2, stream);
      Workbook *book = instantiation.workbook();
      // The null test comes first so that a missing writer reads "none"; the casts alone would
      // turn it into "?", which stands for a writer of an unexpected type.
      const std::string kind = !book                                        ? "none"
                               : dynamic_cast<textual::Workbook *>(book)    ? "text"
                               : dynamic_cast<Marlo::Workbook *>(book)      ? "Marlo"
                               : dynamic_cast<Excel_BIFF::Workbook *>(book) ? "BIFF"
                                                                            : "?";
      EXPECT_EQ(kind, c.kind) << c.format << " " << c.interface_name;
      // The version column counts only for BIFF rows; the 0 in the other rows is never compared.
      if (auto *biff = dynamic_cast<Excel_BIFF::Workbook *>(book)) {
        EXPECT_EQ(biff->version(), c.version);
      }
      if (book) book->provide_sheet(std::string());  // every writer saves a sheet
    }
    const std::string errors = stream.str();
    // Only the COM row has its message checked; what the other rows report is left open.
    if (std::string(c.interface_name) == "COM" && std::string(c.format) == "Excel") {
      EXPECT_EQ(errors, "Excel COM interface currently disabled\n");
    }
  }
}

// Each row from the bottom takes one word and the top row takes all that remain. With "A B C" in 2
// rows, C goes to the bottom and "A B" to the top; in 4 rows the top one stays empty. The single
// word "x" therefore always lands in the bottom row.
TEST(Workbook_instantiation, CaptionWordsFillTheCaptionRowsFromTheBottom) {
  for (const auto &[rows, expected] : std::vector<std::pair<int, std::string>>{
           {1, "A B C,x\n"}, {2, "A B,\nC,x\n"}, {3, "A,\nB,\nC,x\n"}, {4, ",\nA,\nB,\nC,x\n"}}) {
    Workbook_instantiation::Arguments arguments;
    arguments.format_name = "text";
    std::ostringstream captured;
    // Without a target the text writer uses std::cout, so its buffer is swapped for the test. It
    // goes back only after the inner block, when the destructor has finished the table.
    auto *old = std::cout.rdbuf(captured.rdbuf());
    {
      Workbook_instantiation instantiation(arguments, 2, std::cerr);
      // Must come before the settings below, since it resets the format to its defaults.
      instantiation.initialize(false);
      Tabular_format &format = instantiation.format();
      for (const char *caption : {"A B C", "x"}) {
        auto *column = new Table_definition::Column;
        column->caption = caption;
        format.columns.append(column);
      }
      format.detail_lines.separation.delimiter = ",";
      format.detail_lines.separation.quotation = "";
      format.column_headers.extent.rows = static_cast<std::uint16_t>(rows);
      format.column_headers.extent.offset = 0;
      // Without units rows the count returned is that of the caption rows alone, and no units line
      // appears in the expected text.
      format.column_headers.units_rows = 0;
      EXPECT_EQ(instantiation.write_column_headers(), rows);
      // The second call answers 0 and writes nothing, so the captured text holds the captions
      // once.
      EXPECT_EQ(instantiation.write_column_headers(), 0);
    }
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), expected) << rows;
  }
}

namespace {

// Takes the whole file as it stands, line ends included; a file that cannot be opened reads as an
// empty string.
std::string read_text(const std::filesystem::path &file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Call it after initialize, which would reset the delimiter set here.
void add_columns(Tabular_format &format, std::initializer_list<const char *> captions) {
  for (const char *caption : captions) {
    auto *column = new Table_definition::Column;
    column->caption = caption;
    format.columns.append(column);
  }
  format.detail_lines.separation.delimiter = ",";
}

}  // namespace

TEST(Workbook_instantiation, HeaderAndFooterLinesAreWrittenOnceAroundTheRows) {
  test_support::Temporary_folder folder;
  const std::filesystem::path target = folder.path() / "table.txt";
  Workbook_instantiation::Arguments arguments;
  arguments.format_name = "text";
  arguments.target = target.string();
  {
    Workbook_instantiation instantiation(arguments, 2, std::cerr);
    instantiation.initialize(false);
    Tabular_format &format = instantiation.format();
    add_columns(format, {"a", "b"});
    // Even a call that finds no text uses up the one chance, which is why the text set next is not
    // written.
    EXPECT_EQ(instantiation.write_header(), 0) << "no header text";
    format.page_header_footer.header_text = "header";
    EXPECT_EQ(instantiation.write_header(), 0) << "marked written by the first call";
    format.page_header_footer.footer_text = "footer";
    Workbook::Sheet *sheet = instantiation.workbook()->provide_sheet(std::string());
    // The arguments are column, then row: "x" goes to the second column of row 1 and "y" to the
    // first column of row 2.
    sheet->set_text(1, 1, "x");
    sheet->set_text(0, 2, "y");
    // Row 2 is the last one written, so the footer lands in row 3.
    EXPECT_EQ(instantiation.write_footer(), 1);
    EXPECT_EQ(instantiation.write_footer(), 0);
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing in place before the table is complete";
  }
  // The untouched row 0 comes out as a bare line end, while rows with a cell are filled up to both
  // columns, as in "y," and "footer,".
  EXPECT_EQ(read_text(target), "\n,x\ny,\nfooter,\n");

  Workbook_instantiation::Arguments to_stdout;
  to_stdout.format_name = "text";
  std::ostringstream captured;
  auto *old = std::cout.rdbuf(captured.rdbuf());
  {
    Workbook_instantiation instantiation(to_stdout, 2, std::cerr);
    instantiation.initialize(false);
    add_columns(instantiation.format(), {"a"});
    instantiation.format().page_header_footer.header_text = "top";
    // Moves the header to row 1, so an empty line for row 0 precedes "top".
    instantiation.format().page_header_footer.extent.offset = 1;
    EXPECT_EQ(instantiation.write_header(), 1);
    EXPECT_EQ(instantiation.write_header(), 0);
  }
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(), "\ntop\n");
}

TEST(Workbook_instantiation, ATextTargetReplacesAnOldFileOnlyWhenComplete) {
  test_support::Temporary_folder folder;
  const std::filesystem::path target = folder.path() / "table.txt";
  { std::ofstream(target) << "old table\n"; }
  // Mode 0640 differs from the 0644 a new file gets under a umask of 022, so kept permissions can
  // be told from fresh ones.
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
  Workbook_instantiation::Arguments arguments;
  arguments.format_name = "text";
  arguments.target = target.string();
  {
    Workbook_instantiation instantiation(arguments, 2, std::cerr);
    instantiation.initialize(false);
    add_columns(instantiation.format(), {"a"});
    instantiation.workbook()->provide_sheet(std::string())->set_text(0, 0, "new");
    EXPECT_EQ(read_text(target), "old table\n") << "the old file stays while the table is written";
    EXPECT_TRUE(instantiation.finish());
    // A repeated call returns the stored answer; the destructor after it has nothing left to do.
    EXPECT_TRUE(instantiation.finish());
  }
  EXPECT_EQ(read_text(target), "new\n");
  EXPECT_EQ(
      std::filesystem::status(target).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read)
      << "the replaced file keeps its permissions";
  // Counts what the folder holds: one entry means the file used during writing has gone and only
  // the target remains.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no file left beside it";
  {
    // A new target gets the permissions of a new file, not those of the
    // private file it was written in.
    const std::filesystem::path fresh = folder.path() / "fresh.txt";
    // The instantiation refers to these arguments rather than copying them, so they are changed
    // only once the previous one is destroyed.
    arguments.target = fresh.string();
    Workbook_instantiation instantiation(arguments, 2, std::cerr);
    instantiation.initialize(false);
    add_columns(instantiation.format(), {"a"});
    instantiation.workbook()->provide_sheet(std::string())->set_text(0, 0, "new");
    EXPECT_TRUE(instantiation.finish());
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the mode expected below is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all),
              0666u & ~mask);
    std::filesystem::remove(fresh);
  }

  // A folder that does not exist: reported, nothing written, a false finish.
  arguments.target = (folder.path() / "missing" / "table.txt").string();
  std::ostringstream stream;
  {
    Workbook_instantiation instantiation(arguments, 2, stream);
    instantiation.initialize(false);
    add_columns(instantiation.format(), {"a"});
    // A writer is still there when the file could not be made, so callers can fill the table as
    // usual and learn of the failure from finish.
    instantiation.workbook()->provide_sheet(std::string())->set_text(0, 0, "lost");
    EXPECT_FALSE(instantiation.finish());
  }
  const std::string errors = stream.str();
  // Only the start of the message is compared, because the reason after the colon comes from the
  // system.
  EXPECT_NE(errors.find("error: cannot write \"" + *arguments.target + "\": "), std::string::npos) << errors;
}

TEST(Workbook_instantiation, ADescriptionOfTheOlderKeySetLaysOutTheTextTable) {
  test_support::Temporary_folder folder;
  Workbook_instantiation::Arguments arguments;
  arguments.format_name = "text";
  arguments.target = (folder.path() / "flows.csv").string();
  arguments.format_file =
      folder.write("flows.tdf",
                   "[format]\ncolumn:count=2\n[detail_lines]\ndelimiter_comma=true\n"
                   "text_quote_mode=double\n[column:1]\ncaption=Site\n[column:2]\ncaption=Mean flow\n");
  {
    // The instantiation takes ownership of the format handed over here and uses it in place of its
    // default one.
    Workbook_instantiation instantiation(arguments, 2, std::cerr, std::make_unique<Common_tabular_file_format>());
    // An assertion that ends the test, since everything below depends on the description having
    // been read.
    ASSERT_TRUE(instantiation.initialize(false));
    // The reference cast throws if the instantiation holds a format of another type.
    auto &format = dynamic_cast<Common_tabular_file_format &>(instantiation.format());
    EXPECT_TRUE(format.format_file_type.is(Format_file_type_clad::text)) << "initialized before reading";
    EXPECT_TRUE(format.detail_lines_layout.delimiter_tab) << "a key the file leaves out keeps its value";
    // "Mean flow" has two words but stays whole, because the description leaves a single caption
    // row.
    EXPECT_EQ(instantiation.write_column_headers(), 1);
    // Row 1, below the caption in row 0. The comma inside the text forces quotes around the cell,
    // or it would be read back as two.
    instantiation.workbook()->provide_sheet(std::string())->set_text(0, 1, "Aare, Bern");
    instantiation.workbook()->provide_sheet(std::string())->set_number(1, 1, 12.5, 1);
  }
  // The caption row is written with the detail lines' delimiter and quotes.
  const auto python = test_support::run_program(
      {"/usr/bin/python3", "-c", "import csv,sys; print(list(csv.reader(open(sys.argv[1]))))", *arguments.target});
  // Python's csv reader splits at commas, honours double quotes and returns text only, hence
  // '12.5' as a string.
  EXPECT_EQ(python.output, "[['Site', 'Mean flow'], ['Aare, Bern', '12.5']]\n") << read_text(*arguments.target);
}
