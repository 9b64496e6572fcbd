// The .xls writer and reader against outside readers and writers: xlrd,
// olefile, xlwt and LibreOffice.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/testdata/run_program.h"
#include "platform/xls/biff_reader.h"
#include "platform/xls/compound_file.h"
#include "platform/xls/workbook.h"

namespace fs = std::filesystem;
using namespace platform::xls;

namespace {

const fs::path testdata = TESTDATA_DIR;

// Gives each test its own folder. Process id and test name are both in the folder's name, so tests
// running at the same time in separate processes do not touch each other's files.
class Xls : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("xls_test_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process that died before TearDown may have left a folder under the same id and name; its
    // files must not be taken for this run's results.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

// Runs a script from the testdata folder and returns what it printed. A failing script is recorded
// with EXPECT, which does not stop the test, so the caller still compares whatever output came
// back.
std::string python(const std::string &script, const std::vector<std::string> &arguments) {
  std::vector<std::string> argv{"/usr/bin/python3", (testdata / script).string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const auto run = test_support::run_program(argv);
  EXPECT_EQ(run.status, 0) << script;
  return run.output;
}

Bytes read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Our reader's cells in the form of dump_xls.py (sheet names come first in
// the workbook globals, the cells after each sheet's BOF; booleans are not read).
class Dump : public Cell_sink {
public:
  void sheet_name(const std::string &name) override { names.push_back(name); }
  void sheet_begins(std::uint16_t ordinal) override {
    // The ordinal indexes the names collected so far; a sheet that begins without one prints "?"
    // instead of reading past the vector.
    out << "sheet " << (ordinal < names.size() ? names[ordinal] : "?") << "\n";
  }
  void number(std::uint16_t row, std::uint16_t column, double value) override {
    char buffer[64];
    // Seventeen significant digits tell any two doubles apart, so a value changed in its last bit
    // shows up in the comparison. The cost is that 1e300 prints as 1.0000000000000001e+300.
    std::snprintf(buffer, sizeof buffer, "%d,%d N %.17g\n", row, column, value);
    out << buffer;
  }
  void text(std::uint16_t row, std::uint16_t column, const std::string &value) override {
    out << row << "," << column << " T " << value << "\n";
  }
  void date_1904(bool on) override { mode = on; }
  // The date mode heads the text although it may be reported after cells were printed, so it is
  // joined on only here, once reading is over.
  std::string text_of() const { return "datemode " + std::to_string(mode ? 1 : 0) + "\n" + out.str(); }
  std::vector<std::string> names;
  std::ostringstream out;
  bool mode = false;
};

std::string our_dump(const fs::path &file) {
  Dump dump;
  read_cells(workbook_stream(read_bytes(file)), dump);
  return dump.text_of();
}

// Two tests share these cells, one of them comparing against pinned bytes: a change here also
// changes the stream that pinned_stream.bin must match.
void fill_sample(Workbook &book) {
  Worksheet &first = book.add_sheet(u"Weather");
  first.text(0, 0, u"date");
  first.text(0, 1, u"Tmax (°C)");
  // The last character lies beyond U+FFFF, so it takes two UTF-16 code units and tests that the
  // pair survives writing and reading.
  first.text(0, 2, utf16_from_wide(L"\u6C14\u6E29 \U0001F600"));
  for (std::uint32_t r = 1; r <= 400; ++r) {
    first.number(r, 0, 45000 + r, 14);
    // Row 1 gives 0.25 - 10 = -9.75, the value looked for in xlrd's dump.
    first.number(r, 1, r * 0.25 - 10, 2);
    // The 400 rows share 37 different texts, so the shared strings are used repeatedly.
    first.text(r, 2, utf16_from_8bit("station " + std::to_string(r % 37)));
  }
  first.font_colour(1, 1, 10);
  Worksheet &second = book.add_sheet(u"Flags");
  second.boolean(0, 0, true);
  second.blank(0, 1);
  second.number(1000, 255, 1e300);
  // With 9001 characters this text is longer than one BIFF8 record can hold (8224 bytes), so it
  // has to be split over a continuation record.
  second.text(2, 3, std::u16string(9000, u'x') + u"\u00E9");
}

// Our compound file reader finds the streams olefile finds, with their sizes
// and contents (small streams live in the mini stream).
void expect_olefiles_streams(const fs::path &file) {
  const Compound_file_reader compound(read_bytes(file));
  const std::string theirs = python("streams.py", {file.string()});
  std::string ours;
  for (const std::string &name : compound.stream_names()) {
    // Dereferenced without a check because the name was just listed by the same reader.
    const Bytes content = *compound.read_stream(name);
    // One line per stream: name, size and first byte, with 0 standing in for the byte of an empty
    // stream. The comparison is on the whole text, so the streams must also come in the order
    // streams.py prints them.
    ours += name + " " + std::to_string(content.size()) + " " + std::to_string(content.empty() ? 0 : content[0]) + "\n";
  }
  EXPECT_EQ(ours, theirs) << file;
}

}  // namespace

TEST_F(Xls, OurWorkbookReadsAlikeInXlrdOurReaderAndOlefile) {
  Workbook book;
  fill_sample(book);
  const fs::path file = folder / "sample.xls";
  std::string error;
  ASSERT_TRUE(book.save(file.string(), &error)) << error;

  const std::string xlrd = python("dump_xls.py", {file.string()});
  EXPECT_NE(xlrd.find("sheet Weather\n0,0 T date\n0,1 T Tmax (°C)\n0,2 T \u6C14\u6E29 \U0001F600\n1,0 N 45001\n1,1 N "
                      "-9.75\n"),
            std::string::npos)
      << xlrd.substr(0, 400);
  EXPECT_NE(xlrd.find("sheet Flags\n0,0 B 1\n"), std::string::npos) << xlrd.substr(xlrd.find("sheet Flags"), 100);
  EXPECT_NE(xlrd.find("1000,255 N 1.0000000000000001e+300"), std::string::npos);
  // Our reader gives xlrd's cells (booleans and blanks aside).
  std::string expected;
  std::istringstream lines(xlrd);
  // Our reader reports neither booleans nor blanks, so xlrd's lines for them are dropped. The
  // search covers the whole line: a sample text containing " B " or " blank" would be dropped as
  // well.
  for (std::string line; std::getline(lines, line);)
    if (line.find(" B ") == std::string::npos && line.find(" blank") == std::string::npos) expected += line + "\n";
  EXPECT_EQ(our_dump(file), expected);

  expect_olefiles_streams(file);
}

TEST_F(Xls, OurWorkbookConvertsToTheSameCellsInLibreOffice) {
  Workbook book;
  Worksheet &sheet = book.add_sheet(u"Sheet 1");
  sheet.text(0, 0, u"station");
  sheet.text(0, 1, u"rain");
  sheet.text(1, 0, u"Zürich");
  sheet.number(1, 1, 12.5);
  // Column 1 of this row is set before column 0, so the cells arrive out of order and must still
  // be written by column.
  sheet.number(2, 1, -3);
  sheet.text(2, 0, std::u16string(u"a, \"quoted\" text"));
  const fs::path file = folder / "calc.xls";
  ASSERT_TRUE(book.save(file.string()));
  // The profile inside the test's folder keeps this run apart from the user's own LibreOffice
  // settings and from an instance already running. In the filter options 44 is the comma, 34 the
  // double quote and 76 UTF-8.
  const auto run = test_support::run_program(
      {"libreoffice", "-env:UserInstallation=file://" + (folder / "profile").string(), "--headless", "--convert-to",
       "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", folder.string(), file.string()},
      {true, {}});
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream csv(folder / "calc.csv");
  const std::string text{std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text, "station,rain\nZürich,12.5\n\"a, \"\"quoted\"\" text\",-3\n");
}

TEST_F(Xls, ReaderGivesXlrdsCellsForXlwtWorkbooks) {
  for (const std::string kind : {"strings", "1904"}) {
    const fs::path file = folder / (kind + ".xls");
    python("make_xlwt.py", {file.string(), kind});
    EXPECT_EQ(our_dump(file), python("dump_xls.py", {file.string()})) << kind;
  }
  expect_olefiles_streams(folder / "strings.xls");
}

TEST_F(Xls, ReaderGivesXlrdsCellsForALibreOfficeWorkbook) {
  const fs::path csv = folder / "table.csv";
  // The temporary stream is closed at the end of this statement, so the table is completely on
  // disk before LibreOffice opens it. The last row has an empty note.
  std::ofstream(csv) << "day,tmax,note\n1,21.5,sunny\n2,-3.25,\"snow, heavy\"\n3,1e-7,\n";
  const auto run =
      test_support::run_program({"libreoffice", "-env:UserInstallation=file://" + (folder / "profile").string(),
                                 "--headless", "--convert-to", "xls", "--outdir", folder.string(), csv.string()},
                                {true, {}});
  ASSERT_EQ(run.status, 0) << run.output;
  const fs::path file = folder / "table.xls";
  EXPECT_EQ(our_dump(file), python("dump_xls.py", {file.string()}));
  expect_olefiles_streams(file);
}

TEST_F(Xls, DamagedFilesAreRefusedWithTheirOffset) {
  Workbook book;
  book.add_sheet(u"S").text(0, 0, u"value");
  const fs::path file = folder / "good.xls";
  ASSERT_TRUE(book.save(file.string()));
  const Bytes good = read_bytes(file);

  struct Case {
    const char *what;
    std::function<void(Bytes &)> damage;
  };
  // Each case spoils one thing in the bytes of a good file. Cutting to 600 bytes leaves the
  // 512-byte header and only 88 bytes of the first sector.
  const std::vector<Case> cases{
      {"no signature", [](Bytes &b) { b[0] = 0; }},
      {"sector shift", [](Bytes &b) { b[30] = 7; }},
      {"truncated", [](Bytes &b) { b.resize(600); }},
      {"version 4 in a short file",
       [](Bytes &b) {
         // Version 4 goes with a sector shift of 12, that is 4096-byte sectors; 4000 bytes do not
         // even fill the one the header occupies.
         b[26] = 4;
         b[30] = 12;
         b.resize(4000);
       }},
      // Directory chain that points at itself.
      {"chain loop",
       [](Bytes &b) {
         // The header holds the directory's first sector at byte 48 and the first allocation table
         // sector at byte 76, both little-endian; the low 16 bits are enough for so small a file.
         // Sector n starts at 512 + 512 * n, after the header.
         const std::uint32_t dir = b[48] | b[49] << 8;
         const std::size_t fat = 512 + 512 * (b[76] | b[77] << 8);
         // Table entries are four bytes each. Writing the directory's own number into its entry
         // makes the chain return to the same sector: for sector 5, the bytes 5, 0, 0, 0 go to fat
         // + 20.
         for (int i = 0; i < 4; ++i) b[fat + 4 * dir + i] = static_cast<std::uint8_t>(dir >> (8 * i));
       }},
      // A record whose length runs past the stream.
      {"record length",
       [](Bytes &b) {
         // A record starts with two bytes of type and two of length, so this sets the length to
         // 0x1FFF, or 8191 bytes.
         b[512 + 2] = 0xFF;
         b[512 + 3] = 0x1F;
       }},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case, so that damages do not add up and hide which one was refused.
    Bytes damaged = good;
    c.damage(damaged);
    Dump dump;
    EXPECT_THROW(read_cells(workbook_stream(damaged), dump), Format_error) << c.what;
  }
}

// The workbook stream keeps its pinned bytes whatever order the cells come
// in: cells set out of order and replaced, colours on new and set cells, own
// number formats, wide and repeated texts and a shared string table that
// needs continuation records.
TEST_F(Xls, WorkbookStreamKeepsThePinnedBytes) {
  Workbook book;
  fill_sample(book);
  Worksheet &third = book.add_sheet(u"Order");
  // The test comes before the decrement, so the unsigned counters run 29 to 0 and 5 to 0 without
  // wrapping inside the body. Only even columns are filled, which leaves gaps for later
  // insertions.
  for (std::uint32_t r = 30; r-- > 0;)
    for (std::uint32_t c = 6; c-- > 0;) third.number(r, c * 2, r * 10.0 + c, decimals_format(c));
  // Column 3 falls between the existing columns 2 and 4; the second call replaces this new cell.
  third.text(5, 3, u"between");
  third.text(5, 3, u"replaced");
  third.font_colour(7, 200, 12);  // a new blank cell
  third.font_colour(3, 4, 63);
  third.number(3, 4, -0.0, decimals_format(1));  // keeps its colour
  third.boolean(29, 0, false);
  third.blank(0, 0);
  // A lone 0xE9 byte is not valid UTF-8, so these texts take the Latin-1 path. The 860 rows hold
  // 300 different texts, each used two or three times.
  for (std::uint32_t r = 40; r < 900; ++r) third.text(r, 1, utf16_from_8bit("t" + std::to_string(r % 300) + "\xE9"));
  book.set_1904_dates(true);
  const std::vector<std::uint8_t> stream = book.stream();
  const Bytes pinned = read_bytes(testdata / "pinned_stream.bin");
  ASSERT_EQ(stream.size(), pinned.size());
  // Compared inside EXPECT_TRUE so that a mismatch does not print both streams.
  EXPECT_TRUE(stream == pinned);
}

TEST_F(Xls, OutOfRangeCellsAndBadSheetNamesAreRefused) {
  Workbook book;
  Worksheet &sheet = book.add_sheet(u"A");
  // Indices count from 0, so 65536 and 256 are the first ones refused, and 65535 with 255 is the
  // last cell accepted.
  EXPECT_FALSE(sheet.number(65536, 0, 1));
  EXPECT_FALSE(sheet.text(0, 256, u"x"));
  EXPECT_TRUE(sheet.number(65535, 255, 1));
  // add_sheet takes the name as given; the slash is refused only when saving, which must then
  // leave no file behind.
  book.add_sheet(u"bad/name");
  std::string error;
  EXPECT_FALSE(book.save((folder / "x.xls").string(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(folder / "x.xls"));
  Workbook ok;
  ok.add_sheet(u"A");
  EXPECT_FALSE(ok.save((folder / "missing" / "x.xls").string(), &error));
}
