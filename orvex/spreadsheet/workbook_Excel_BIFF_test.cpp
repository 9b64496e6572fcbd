// The BIFF record-stream writer: its records, and every version read back by
// xlrd and LibreOffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace fs = std::filesystem;
using namespace ORVEX;

namespace {

const fs::path testdata = TESTDATA_DIR;

// Each byte becomes two digits and a space, so an exact comparison needs the trailing space in the
// expected text. A range running past the end is cut short.
std::string hex(const std::vector<std::uint8_t> &bytes, std::size_t from, std::size_t count) {
  std::string s;
  // Room for two digits, the space and the terminator.
  char buffer[4];
  for (std::size_t i = from; i < from + count && i < bytes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%02X ", bytes[i]);
    s += buffer;
  }
  return s;
}

// The records of a stream as "code:length" words.
std::string record_list(const std::vector<std::uint8_t> &bytes) {
  std::string s;
  // Steps from header to header by the stored length, so a wrong length in any record throws off
  // the whole list after it. Fewer than four remaining bytes end the walk.
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const unsigned code = bytes[at] | bytes[at + 1] << 8, length = bytes[at + 2] | bytes[at + 3] << 8;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04X:%u ", code, length);
    s += buffer;
    at += 4 + length;
  }
  return s;
}

// The folder carries the test's name, so tests do not share files, and whatever an earlier run
// left there is removed first.
fs::path fresh_folder() {
  const fs::path folder = test_support::path_removed_at_exit(
      std::string("biff_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(Workbook_Excel_BIFF, RecordsOfTheVersions) {
  {
    Excel_BIFF::Workbook book("unused", 2, 7, std::cerr);
    book.provide_sheet(std::string("Sheet 1"))->set_text(1, 2, std::string("abc"));
    const auto bytes = book.bytes();
    // The globals: BOF, WINDOW1, 22 XF, 6 STYLE, BOUNDSHEET of 14 bytes, EOF.
    EXPECT_EQ(record_list(bytes).substr(0, 29), "0809:8 0042:2 003D:18 00E0:16");
    // The lengths follow from the texts: the BOUNDSHEET has 7 fixed bytes and the 7 characters of
    // the name, the LABEL 8 fixed bytes and the 3 of \"abc\".
    EXPECT_NE(record_list(bytes).find("0293:4 0085:14 000A:0 0809:8 0200:10 0208:16 0204:11 023E:10 000A:0"),
              std::string::npos)
        << record_list(bytes);
    const std::string all = hex(bytes, 0, bytes.size());
    // The LABEL in full: code 0x0204, length 11, row 2, column 1, XF 0, 3 characters, then the
    // text. The row comes before the column, the reverse of the argument order of set_text.
    EXPECT_NE(all.find("04 02 0B 00 02 00 01 00 00 00 03 00 61 62 63"), std::string::npos);
    EXPECT_EQ(hex(bytes, 4, 2), "00 05 ");  // BIFF7 writes the version word 0x0500
    // Marks the book as written, so its destructor does not create a file called \"unused\".
    book.save_as(L"/dev/null");
  }
  {
    Excel_BIFF::Workbook book("unused", 2, 4, std::cerr);
    // An empty name asks for the default sheet.
    Workbook::Sheet *sheet = book.provide_sheet(std::string());
    sheet->set_number(2, 3, 1.5, 0);
    sheet->set_number(0, 7, 2, 0);
    const auto bytes = book.bytes();
    // One substream: BOF 0x0409 first, EOF last; DIMENSIONS 3, 8, 0, 3, 0.
    EXPECT_EQ(record_list(bytes).substr(0, 29), "0409:6 0042:2 0200:10 0208:16") << record_list(bytes);
    // The payload starts at byte 20: 10 bytes of BOF record, 6 of code page, then the 4 header
    // bytes of DIMENSIONS.
    EXPECT_EQ(hex(bytes, 20, 10), "03 00 08 00 00 00 03 00 00 00 ");
    EXPECT_EQ(hex(bytes, bytes.size() - 4, 4), "0A 00 00 00 ");
    EXPECT_EQ(sheet->get_first_row(), 3u);
    EXPECT_EQ(sheet->get_last_row(), 7u);
    book.save_as(L"/dev/null");
  }
  {
    Excel_BIFF::Workbook book("unused", 2, 0, std::cerr);  // written as version 2
    EXPECT_EQ(book.version(), 2);
    book.provide_sheet(std::string())->set_number(0, 0, 1.5, 0);
    const auto bytes = book.bytes();
    // The NUMBER record of version 2 has three single attribute bytes where later versions have
    // one word, which makes 15 bytes with row, column and the double 1.5.
    EXPECT_NE(hex(bytes, 0, bytes.size()).find("03 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F8 3F"),
              std::string::npos);
    book.save_as(L"/dev/null");
  }
  {
    Excel_BIFF::Workbook book("unused", 2, 8, std::cerr);
    Workbook::Sheet *sheet = book.provide_sheet(std::string("A"));
    sheet->freeze_panes(1, 1);
    const auto bytes = book.bytes();
    const std::string records = record_list(bytes);
    // The PANE record has to stand between the window options and the end of the sheet.
    EXPECT_NE(records.find("023E:18 0041:10 000A:0"), std::string::npos) << records;
    // 1E 07 is the option word 0x0616 with the freeze bits 0x0108 added.
    EXPECT_NE(hex(bytes, 0, bytes.size()).find("3E 02 12 00 1E 07"), std::string::npos);
    EXPECT_NE(hex(bytes, 0, bytes.size()).find("41 00 0A 00 01 00 01 00 01 00 01 00 00 00"), std::string::npos);
    EXPECT_EQ(Excel_BIFF::Workbook("unused", 2, 9, std::cerr).version(), 8);
    EXPECT_EQ(Excel_BIFF::Workbook("unused", 2, 6, std::cerr).version(), 7);
    book.save_as(L"/dev/null");
  }
}

TEST(Workbook_Excel_BIFF, CellsKeepTheirKindAndTheirOrder) {
  Excel_BIFF::Workbook book("unused", 2, 8, std::cerr);
  Workbook::Sheet *sheet = book.provide_sheet(std::string("S"));
  // Asking again for the same name returns the same sheet and does not add a second one.
  EXPECT_EQ(book.provide_sheet(std::string("S")), sheet);
  sheet->set_text(0, 0, std::string("t"));
  EXPECT_EQ(sheet->set_number(0, 0, 5, 0), 0.0);  // the cell holds text
  EXPECT_EQ(sheet->get_number(0, 0), 0.0);
  sheet->set_integer(1, 0, 3);
  sheet->set_integer(1, 0, 4);  // replaced, one cell
  EXPECT_EQ(sheet->get_integer(1, 0), 4);
  EXPECT_TRUE(sheet->get_boolean(1, 0));
  // Row 9 now exists without cells; the last check of this test looks for it in the stream.
  EXPECT_EQ(sheet->get_number(5, 9), 0.0);        // adds an empty row
  EXPECT_EQ(sheet->set_integer(0, 65536, 1), 0);  // beyond the rows a record can hold
  // This writer does not override set_boolean, so the base fallback answers false and the text
  // cell stays as it is.
  EXPECT_FALSE(sheet->set_boolean(0, 0, true));
  // Day 32 of the year comes back packed behind the year.
  EXPECT_EQ(sheet->set_date(2, 0, Date_clad_32(2001, std::uint16_t{32})), 2001032);
  const std::string records = record_list(book.bytes());
  // One ROW followed by the text, a single number and the date label: the second set_integer
  // replaced the value and added no cell. The label's length is left open.
  EXPECT_NE(records.find("0208:16 0204:10 0203:14 0204:"), std::string::npos) << records;
  // A ROW directly before the window options is the empty row 9, written last because it was
  // touched last.
  EXPECT_NE(records.find("0208:16 023E:18"), std::string::npos) << records;
  book.save_as(L"/dev/null");
}

TEST(Workbook_Excel_BIFF, EveryVersionReadsAlikeInXlrdAndLibreOffice) {
  const fs::path folder = fresh_folder();
  // Includes 0, 1 and 6, which are written as versions 2, 2 and 7.
  for (int version = 0; version <= 8; ++version) {
    const fs::path file = folder / ("v" + std::to_string(version) + ".xls");
    {
      Excel_BIFF::Workbook book(file.string(), 2, version, std::cerr);
      Workbook::Sheet *sheet = book.provide_sheet(std::string("Daily"));
      sheet->set_text(0, 0, std::string("day"));
      sheet->set_text(1, 0, std::string("Tmax"));
      for (std::uint32_t r = 1; r <= 3; ++r) {
        sheet->set_integer(0, r, static_cast<std::int32_t>(r));
        // The values -0.75, 0.5 and 1.75 are exact in binary, so the readers' output can be
        // compared as text without rounding.
        sheet->set_number(1, r, r * 1.25 - 2, 2);
      }
      // A second sheet can be read only if the offsets in the sheet directory are right, so it
      // also tests those.
      if (version >= 5) book.provide_sheet(std::string("Second"))->set_text(0, 0, std::string("Zürich"));
      ASSERT_TRUE(book.save(false)) << book.failure();
    }
    const auto xlrd = test_support::run_program(
        {"/usr/bin/python3", (fs::path(SUITE_SOURCE_DIR) / "platform/xls/testdata/dump_xls.py").string(),
         file.string()});
    ASSERT_EQ(xlrd.status, 0) << version;
    std::string expected =
        "datemode 0\nsheet Daily\n0,0 T day\n0,1 T Tmax\n1,0 N 1\n1,1 N -0.75\n2,0 N 2\n2,1 N 0.5\n3,0 N 3\n3,1 N "
        "1.75\n";
    if (version >= 5) expected += "sheet Second\n0,0 T Zürich\n";
    // Sheets of versions 2 to 4 have no name in the file.
    std::string got = xlrd.output;
    // Replaces whatever stands between \"sheet \" and the end of that line with the expected name,
    // so one expected text serves every version.
    if (version < 5)
      got.replace(got.find("sheet ") + 6, got.find('\n', got.find("sheet ")) - got.find("sheet ") - 6, "Daily");
    EXPECT_EQ(got, expected) << "version " << version;

    // A user profile inside the test's folder keeps the run apart from any LibreOffice profile
    // already on the machine.
    const auto calc = test_support::run_program(
        {"libreoffice", "-env:UserInstallation=file://" + (folder / "profile").string(), "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", folder.string(), file.string()},
        {true, {}});
    ASSERT_EQ(calc.status, 0) << calc.output;
    std::ifstream csv(folder / ("v" + std::to_string(version) + ".csv"));
    const std::string text{std::istreambuf_iterator<char>(csv), std::istreambuf_iterator<char>()};
    // The CSV holds the first sheet only, so the expected text is the same with and without the
    // second one.
    EXPECT_EQ(text, "day,Tmax\n1,-0.75\n2,0.5\n3,1.75\n") << "version " << version;
  }
}

TEST(Workbook_Excel_BIFF, SaveReportsAnUnwritableTargetAndWritesOnce) {
  const fs::path folder = fresh_folder();
  // The folder \"none\" is never created, so the write has nowhere to put its file.
  Excel_BIFF::Workbook bad((folder / "none" / "x.xls").string(), 2, 8, std::cerr);
  bad.provide_sheet(std::string("A"));
  EXPECT_FALSE(bad.save(false));
  EXPECT_FALSE(bad.failure().empty());
  {
    Excel_BIFF::Workbook book((folder / "once.xls").string(), 2, 8, std::cerr);
    book.provide_sheet(std::string("A"))->set_integer(0, 0, 1);
    EXPECT_TRUE(book.save(false));
    // Removing the file makes a second write visible: if the destructor wrote again, the file
    // would be back after the block.
    fs::remove(folder / "once.xls");
  }
  EXPECT_FALSE(fs::exists(folder / "once.xls"));  // the destructor does not write again
}

// BIFF2 to 4 hold one worksheet; a workbook of several is not written as one.
TEST(Workbook_Excel_BIFF, OneSheetVersionsRefuseSeveralSheets) {
  const fs::path folder = fresh_folder();
  // Runs up to 5, the first version that accepts two sheets, to check both sides of the limit.
  for (int version = 2; version <= 5; ++version) {
    SCOPED_TRACE(version);
    const fs::path file = folder / ("two" + std::to_string(version) + ".xls");
    Excel_BIFF::Workbook book(file.string(), 2, version, std::cerr);
    book.provide_sheet(std::string("A"))->set_integer(0, 0, 1);
    book.provide_sheet(std::string("B"))->set_integer(0, 0, 2);
    if (version < 5) {
      EXPECT_FALSE(book.save(false));
      EXPECT_NE(book.failure().find("holds one worksheet"), std::string::npos) << book.failure();
      // The refusal comes before any bytes are built, so no file appears.
      EXPECT_FALSE(fs::exists(file));
    } else {
      EXPECT_TRUE(book.save(false)) << book.failure();
    }
  }
}
