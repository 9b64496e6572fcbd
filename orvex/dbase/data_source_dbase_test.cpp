/*
 * Exercises the dBase table source from both ends: tables it writes are checked byte by byte or
 * read back with python3-dbfread, and tables made elsewhere are read into declared and generic
 * records. Data goes from a record's entries, bound by key in expect_structure, through set or
 * append into a file in a temporary folder, and back through get or get_next. The fixture fixes
 * the clock, because the header carries the date of writing. Many tests keep the source in an
 * inner block: its record count reaches the file by the time the source ends, so the bytes are
 * examined after that block. The later tests feed damaged headers and counts, and expect refusal
 * with the file left unchanged.
 */
#include "orvex/dbase/data_source_dbase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/local_clock.h"
#include "orvex/command/record_walk.h"
#include "orvex/dbase/data_record_console.h"
#include "orvex/dbase/generic_data_record.h"
#include "orvex/dbase/testdata/counted_table.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace console = ORVEX::console;
using ORVEX::Date_clad_32;
using ORVEX::Generic_data_record;
using ORVEX::Local_clock_reading;
using ORVEX::VV_bool_entry;

// TESTDATA_DIR has to be defined by the build as a path. Tests that change a table from this
// folder work on a copy in the temporary folder, so the originals stay the same for the other
// tests.
const fs::path testdata = TESTDATA_DIR;

// Binary mode keeps the bytes as stored, which the offset checks below depend on. A file that
// cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file; the stream is closed on return, so a table source can open the path
// straight afterwards.
void write_file(const fs::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What python3-dbfread reads from a table (see testdata/dump_table.py).
std::string dump_with_dbfread(const fs::path &table) {
  return test_support::run_program({"/usr/bin/python3", (testdata / "dump_table.py").string(), table.string()},
                                   {true, {}})
      .output;
}

// A record of declared entries, written and read by key.
class Station_record : public console::Data_record {
public:
  // The order of the expect calls is the order of the fields in a table created from this record:
  // the first test finds NAME, LAT, ELEV, ACTIVE, SINCE. Each call ties a key to a member, so
  // reading by key fills the member directly. The base class is called first and the structure
  // flag is set last.
  Station_record() : console::Data_record("station") {}
  bool expect_structure(bool for_write) override {
    console::Data_record::expect_structure(for_write);
    expect_string("NAME", name, 20);
    expect_float32("LAT", latitude);
    expect_int32("ELEV", elevation);
    // The entry's own form is a digit, yet the table keeps a logical field: dbfread gives True and
    // False for it, not 1 and 0.
    expect_bool("ACTIVE", active, VV_bool_entry::form_digit);
    expect_date("SINCE", since);
    set_has_structure(true);
    return true;
  }
  std::string name;
  float latitude = 0;
  std::int32_t elevation = 0;
  bool active = false;
  Date_clad_32 since{0};
};

// Two entries only: LAT (N 10.5) and NAME (C 20).
class Point_record : public console::Data_record {
public:
  // LAT comes before NAME here, so a new table has LAT at offset 1 of a record (after the deletion
  // flag) and NAME at offset 11. The byte offsets in the tests below rely on this order and on the
  // widths 10 and 20.
  Point_record() : console::Data_record("point") {}
  bool expect_structure(bool for_write) override {
    console::Data_record::expect_structure(for_write);
    expect_float32("LAT", latitude);
    expect_string("NAME", name, 20);
    set_has_structure(true);
    return true;
  }
  float latitude = 0;
  std::string name;
};

// The date shows up as "date 2026-12-18" in the dumps and as bytes 1 to 3 of the header; changing
// it means changing those expectations too.
Local_clock_reading fixed_clock() { return {2026, 12, 18, 10, 0, 0}; }

class Data_source_dBase_test : public ::testing::Test {
protected:
  // The clock source is global to the process, so TearDown takes it back; otherwise the fixed time
  // would reach tests that run later in the same program.
  void SetUp() override { ORVEX::set_local_clock_source(&fixed_clock); }
  void TearDown() override { ORVEX::set_local_clock_source(nullptr); }

  // Must stay declared before folder: members are initialized in declaration order, and folder
  // takes its path from this object.
  test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path();
};

// Writes rows of points (name, latitude) into a new table.
void write_points(const fs::path &path, const std::vector<std::pair<std::string, float>> &rows) {
  // In this file, 3 is passed where a test writes and 1 where it just reads.
  ORVEX::Data_source_dBase table(path.string(), 3);
  for (const auto &[name, latitude] : rows) {
    // A fresh record for each row has no position yet, so set adds it at the end; reusing one
    // record would write over the row it was given before.
    Point_record record;
    record.name = name;
    record.latitude = latitude;
    // A failing ASSERT leaves this helper but not the test that called it, so the caller goes on
    // with a shorter table.
    ASSERT_TRUE(table.set(record, false));
  }
}

// The fixture bears the same name as the class under test. Within the tests the plain name means
// this fixture, which is why the source is written ORVEX::Data_source_dBase throughout.
class Data_source_dBase : public Data_source_dBase_test {};

TEST_F(Data_source_dBase, TableWeWriteReadsBackWithDbfread) {
  const fs::path path = folder / "stations.dbf";
  {
    // The inner block ends the source before dbfread opens the file, so the count in the header is
    // up to date by then.
    ORVEX::Data_source_dBase table(path.string(), 3);
    struct Row {
      const char *name;
      float latitude;
      std::int32_t elevation;
      bool active;
      std::int16_t year;
      std::uint8_t month, day;
    };
    // The second row covers the edges: its 23-character name is cut to the field's 20 ("Tromso
    // with a long n"), its elevation is negative, and its date is a leap day.
    for (const Row &row : {Row{"Pullman", 46.73f, 766, true, 1998, 4, 15},
                           Row{"Tromso with a long name", 69.65f, -12, false, 2024, 2, 29}}) {
      Station_record record;
      record.name = row.name;
      record.latitude = row.latitude;
      record.elevation = row.elevation;
      record.active = row.active;
      record.since.set_YMD(row.year, row.month, row.day);
      ASSERT_TRUE(table.set(record, false));
    }
  }
  EXPECT_EQ(dump_with_dbfread(path),
            "NAME,LAT,ELEV,ACTIVE,SINCE\n"
            "Pullman|46.7300|766|True|1998-04-15\n"
            "Tromso with a long n|69.6500|-12|False|2024-02-29\n"
            "deleted 0\n"
            "date 2026-12-18\n");
}

TEST_F(Data_source_dBase, OutsideTableReadsIntoDeclaredEntries) {
  ORVEX::Data_source_dBase table((testdata / "stations.dbf").string(), 1);
  // No initialize call is needed first: asking for the count opens the table.
  ASSERT_EQ(table.get_record_count(), 3);
  Station_record record;
  ASSERT_TRUE(table.get_next(record));
  EXPECT_EQ(record.name, "Pullman");
  EXPECT_FLOAT_EQ(record.latitude, 46.73f);
  EXPECT_EQ(record.elevation, 766);
  EXPECT_TRUE(record.active);
  // Date32 is year times 1000 plus the day of the year: 15 April 1998 is day 31 + 28 + 31 + 15 =
  // 105, giving 1998105.
  EXPECT_EQ(record.since.get_date32(), 1998105);
  EXPECT_EQ(record.get_position(), 1);
  // Record 2 is marked as deleted, but get_next still stops at it, since deleted records are shown
  // unless hidden.
  ASSERT_TRUE(table.get_next(record));
  EXPECT_TRUE(table.is_current_record_deleted());
  ASSERT_TRUE(table.get_next(record));
  EXPECT_EQ(record.name, "Tromso");
  EXPECT_FALSE(record.active);
  EXPECT_EQ(record.since.get_date32(), 2024060);
  EXPECT_FALSE(table.get_next(record));
  // Running off the end leaves no record current, which is told as 0 because records are numbered
  // from 1.
  EXPECT_EQ(table.get_current_record(), 0);
}

TEST_F(Data_source_dBase, OutsideTableReadsIntoAGenericRecord) {
  ORVEX::Data_source_dBase table((testdata / "stations.dbf").string(), 1);
  // With deleted records hidden, the loop below meets records 1 and 3 and passes over record 2.
  table.set_show_deleted(false);
  // The record's structure comes from the table's own fields, sorted into arrays by kind. Within
  // an array the order is that of the fields, so floats[0] is LAT and floats[1] is LON,
  // integers[0] is ELEV and integers[1] is SINCE.
  const std::unique_ptr<Generic_data_record> record = table.render_generic_record();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->has_structure());
  EXPECT_EQ(record->string_count, 1);
  EXPECT_EQ(record->float_count, 2);    // LAT and the field read as "LON"
  EXPECT_EQ(record->integer_count, 2);  // ELEV and SINCE
  EXPECT_EQ(record->flag_count, 1);
  std::vector<std::string> names;
  std::vector<float> longitudes;
  while (table.get_next(*record)) {
    names.push_back(record->strings[0]);
    longitudes.push_back(record->floats[1]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Pullman", "Tromso"}));
  EXPECT_EQ(longitudes, (std::vector<float>{-117.18f, 18.96f}));
  // The get_next that fails at the end of the table leaves the last row's values in the record, so
  // this is still Tromso. A generic date is the number YYYYMMDD, 20240229, unlike the 2024060 of a
  // declared date entry.
  EXPECT_EQ(record->integers[1], 20240229);
  EXPECT_FALSE(record->flags[0]);
  EXPECT_EQ(table.get_field_type("LON"), 7u);
  // The name stored in the file is "LON,X", as dbfread shows it in a later test; here the field is
  // known as "LON", and the full name gives 0, the answer for no such field.
  EXPECT_EQ(table.get_field_type("LON,X"), 0u);
  EXPECT_EQ(table.get_field_type("NAME"), 14u);
  EXPECT_EQ(table.get_field_type("ELEV"), 6u);
  EXPECT_EQ(table.get_field_type("SINCE"), 9u);
  EXPECT_EQ(table.get_field_type("ACTIVE"), 12u);
}

// A blank number is no value: its entry, read into one record row after
// row, is marked as given nothing by the table (keeping what it held) and is
// marked as given again by the next row that holds a number; python3-dbfread
// reads the same table with no value there.
TEST_F(Data_source_dBase, ABlankNumberIsMarkedAsNoValue) {
  // A header built by hand: 32 bytes, two descriptors of 32 and one terminator make 97, and a
  // record is the deletion flag plus 4 plus 6 bytes, 11. Both lengths fit in one byte, so their
  // high bytes stay zero.
  std::string bytes(32, '\0');
  bytes[0] = 3;
  bytes[4] = 3;                // records
  bytes[8] = 32 + 2 * 32 + 1;  // header length
  bytes[10] = 1 + 4 + 6;       // record length
  // Fills one 32-byte field descriptor: the name from offset 0, padded with zeros, then type,
  // length and decimals at 11, 16 and 17.
  const auto field = [](const char *name, char type, char length, char decimals) {
    std::string descriptor(32, '\0');
    descriptor.replace(0, std::strlen(name), name);
    descriptor[11] = type;
    descriptor[16] = length;
    descriptor[17] = decimals;
    return descriptor;
  };
  bytes += field("NAME", 'C', 4, 0) + field("LAT", 'N', 6, 2) + "\r";
  // Each piece is exactly 11 bytes: flag, 4 of NAME, 6 of LAT. Row b has six spaces for its
  // number, while row c holds a real zero, so the two must be told apart. The last byte marks the
  // end of the file.
  bytes += std::string(" a    10.50") + " b         " + " c     0.00" + "\x1a";
  const fs::path path = folder / "blank.dbf";
  write_file(path, bytes);
  const std::string dump = dump_with_dbfread(path);
  // The comparison stops before the "deleted" line, so the date line after it, which comes from
  // zero header bytes, plays no part.
  EXPECT_EQ(dump.substr(0, dump.find("deleted")), "NAME,LAT\na|10.5000\nb|None\nc|0.0000\n");
  ORVEX::Data_source_dBase table(path.string(), 1);
  const std::unique_ptr<Generic_data_record> record = table.render_generic_record();
  ASSERT_TRUE(record);
  std::vector<std::pair<bool, float>> latitudes;
  while (table.get_next(*record)) {
    const ORVEX::VV_abstract_entry *latitude = nullptr;
    // The lambda answers true while LAT has not been found, so the walk goes on to the next
    // section just as long as it is needed.
    ORVEX::for_each_section(*record, [&](const ORVEX::VV_Section &section) {
      latitude = section.find_entry("LAT");
      return latitude == nullptr;
    });
    ASSERT_NE(latitude, nullptr);
    latitudes.emplace_back(latitude->is_encountered(), record->floats[0]);
  }
  // Row b gives {false, 10.5}: the flag says no value came from the table, and the number is what
  // row a left in the record. Code that looks at the value alone would take it for a reading.
  EXPECT_EQ(latitudes, (std::vector<std::pair<bool, float>>{{true, 10.5f}, {false, 10.5f}, {true, 0.0f}}));
}

TEST_F(Data_source_dBase, LayoutOfANewTable) {
  const fs::path path = folder / "points.dbf";
  write_points(path, {{"first", 10.5f}, {"second", -3.25f}});
  const std::string bytes = read_file(path);
  // The header is 32 + 2 * 32 + 1 = 97 bytes and a record is 1 + 10 + 20 = 31. The sum leaves no
  // room for an end-of-file byte after the last record.
  ASSERT_EQ(bytes.size(), 97u + 2 * 31);
  EXPECT_EQ(bytes[0], 3);
  // The year is stored as years since 1900, so 2026 gives 126.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 126);  // 2026
  EXPECT_EQ(bytes[2], 12);
  EXPECT_EQ(bytes[3], 18);
  // The count and both lengths are little-endian. The explicit size is needed because the literals
  // contain zero bytes, at which a plain C string would end.
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x61\0\x1f\0", 4));  // 97, 31
  // The first descriptor starts at 32, so its type is at 43, its length at 48 and its decimals at
  // 49; the second lies 32 bytes further on.
  EXPECT_EQ(bytes.substr(32, 12), std::string("LAT\0\0\0\0\0\0\0\0N", 12));
  EXPECT_EQ(bytes[48], 10);
  EXPECT_EQ(bytes[49], 5);
  EXPECT_EQ(bytes[52], 1);  // work area
  EXPECT_EQ(bytes.substr(64, 12), std::string("NAME\0\0\0\0\0\0\0C", 12));
  EXPECT_EQ(bytes[80], 20);
  EXPECT_EQ(bytes[96], '\x0d');
  // The second record starts at 97 + 31 = 128: a space for "not deleted", ten characters of number
  // with as many decimals as fit the width, and the text padded to 20.
  EXPECT_EQ(bytes.substr(128, 31), " -3.2500000second              ");
}

TEST_F(Data_source_dBase, FieldLookupByConvertedName) {
  const fs::path path = folder / "names.dbf";
  {
    class Record : public console::Data_record {
    public:
      Record() : console::Data_record("r") {}
      bool expect_structure(bool for_write) override {
        console::Data_record::expect_structure(for_write);
        // Ten characters is the longest name the fields get here, so this key fits exactly, while
        // the next one needs its space replaced before it can be a field name.
        expect_string("LONGNAME10", a, 4);
        expect_string("two words", b, 4);
        set_has_structure(true);
        return true;
      }
      std::string a = "a", b = "b";
    } record;
    ORVEX::Data_source_dBase table(path.string(), 3);
    ASSERT_TRUE(table.set(record, false));
  }
  ORVEX::Data_source_dBase table(path.string(), 1);
  ASSERT_TRUE(table.initialize());
  struct Case {
    const char *key;
    const char *field;  // null: none
  };
  // Keys are converted in the same way before they are compared: "LONGNAME10XY" is cut to ten
  // characters and the space in "two words" becomes an underscore. Case is not converted under
  // this rule, so "longname10" finds nothing.
  for (const Case &c : {Case{"LONGNAME10XY", "LONGNAME10"}, Case{"two words", "two_words"},
                        Case{"two_words", "two_words"}, Case{"longname10", nullptr}, Case{"TWO WORDS", nullptr}}) {
    const auto *field = table.lookup_field(c.key);
    if (c.field) {
      ASSERT_NE(field, nullptr) << c.key;
      EXPECT_EQ(field->name, c.field);
    } else {
      EXPECT_EQ(field, nullptr) << c.key;
    }
  }
}

TEST_F(Data_source_dBase, PositioningOutsideTheTableLeavesNoRecordCurrent) {
  ORVEX::Data_source_dBase table((testdata / "stations.dbf").string(), 1);
  ASSERT_TRUE(table.goto_record(2));
  EXPECT_TRUE(table.is_current_record_deleted());
  // A failed move does not stay on the old record: after going to 0, or to 4 in a table of three,
  // no record is current.
  EXPECT_FALSE(table.goto_record(0));
  EXPECT_EQ(table.get_current_record(), 0);
  ASSERT_TRUE(table.goto_last());
  EXPECT_EQ(table.get_current_record(), 3);
  EXPECT_FALSE(table.goto_record(4));
  EXPECT_EQ(table.get_current_record(), 0);
  // Deleted records are shown by default and skipped when hidden.
  ASSERT_TRUE(table.goto_first());
  ASSERT_TRUE(table.goto_next());
  EXPECT_EQ(table.get_current_record(), 2);
  // Hiding takes effect on an open table at once. From record 1 the next is now 3, and from 3 the
  // previous is 1.
  table.set_show_deleted(false);
  ASSERT_TRUE(table.goto_first());
  ASSERT_TRUE(table.goto_next());
  EXPECT_EQ(table.get_current_record(), 3);
  ASSERT_TRUE(table.goto_prev());
  EXPECT_EQ(table.get_current_record(), 1);
}

TEST_F(Data_source_dBase, AddedRecordIsCountedInTheFileWhenTheSourceEnds) {
  const fs::path path = folder / "five.dbf";
  write_points(path, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    Point_record record;
    record.name = "f";
    ASSERT_TRUE(table.set(record, false));
    // The new record counts at once in the header held in memory, while byte 4 of the file, the
    // low byte of its count, still says 5. write_record_count brings the file up to date without
    // ending the source.
    EXPECT_EQ(table.get_header().record_count, 6);
    EXPECT_EQ(record.get_position(), 6);
    EXPECT_EQ(read_file(path)[4], 5);
    ASSERT_TRUE(table.write_record_count());
    EXPECT_EQ(read_file(path)[4], 6);
    // append adds a blank record and writes into it.
    record.name = "g";
    // The record already has position 6 from the set above, yet append makes record 7 instead of
    // writing over 6, and returns the new number.
    EXPECT_EQ(table.append(record), 7);
  }
  // No explicit write came after the append, so the 7 was put there when the source ended.
  EXPECT_EQ(read_file(path)[4], 7);
  const std::string dump = dump_with_dbfread(path);
  EXPECT_NE(dump.find("1.0000|a\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("0.0000|g\ndeleted 0"), std::string::npos) << dump;
}

TEST_F(Data_source_dBase, RecordWithAPositionIsWrittenInPlace) {
  const fs::path path = folder / "update.dbf";
  write_points(path, {{"a", 1}, {"b", 2}, {"c", 3}});
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    Point_record record;
    ASSERT_TRUE(table.goto_record(2));
    // Reading gives the record its position, 2. The set below goes by that position and not by the
    // table's current record, which is 3 by then.
    ASSERT_TRUE(table.get(record));
    ASSERT_TRUE(table.goto_record(3));  // another record is current
    record.name = "changed";
    ASSERT_TRUE(table.set(record, false));
    EXPECT_EQ(table.get_record_count(), 3);
  }
  EXPECT_EQ(dump_with_dbfread(path), "LAT,NAME\n1.0000|a\n2.0000|changed\n3.0000|c\ndeleted 0\ndate 2026-12-18\n");
}

TEST_F(Data_source_dBase, DeletedRecordIsMarkedInTheFile) {
  const fs::path path = folder / "delete.dbf";
  write_points(path, {{"a", 1}, {"b", 2}});
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    // delete_record acts on the current record, so the table has to be positioned first.
    ASSERT_TRUE(table.goto_record(1));
    EXPECT_EQ(table.delete_record(), 1);
  }
  // Offset 97 is the first byte after the header, the deletion flag of record 1. The data stays in
  // place and the count is not lowered; dbfread skips the row and reports it as deleted.
  EXPECT_EQ(read_file(path)[97], '*');
  EXPECT_EQ(dump_with_dbfread(path), "LAT,NAME\n2.0000|b\ndeleted 1\ndate 2026-12-18\n");
}

TEST_F(Data_source_dBase, FieldTextsAreTrimmedOnReadingAndFittedOnWriting) {
  const fs::path path = folder / "texts.dbf";
  // LAT N 10.5 holds "   12.50" and spaces; NAME C 20.
  write_points(path, {{"x", 0}});
  std::string bytes = read_file(path);
  // Offset 98 is 97 bytes of header plus the deletion flag. The replacement is exactly ten
  // characters, so the fields after it do not shift.
  bytes.replace(98, 10, "     12.50");
  write_file(path, bytes);
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    Point_record record;
    // With no move before it, get reads the first record. It also gives the record position 1, so
    // the set below replaces this row.
    ASSERT_TRUE(table.get(record));
    EXPECT_FLOAT_EQ(record.latitude, 12.5f);
    EXPECT_EQ(record.name, "x");
    // A whole part that does not fit is marked, never cut; a text is cut.
    record.latitude = 123456789012.0f;
    record.name = "a name longer than twenty characters";
    ASSERT_TRUE(table.set(record, false));
  }
  // 123456789012 has twelve digits and the field ten places, so all ten are filled with asterisks.
  // A shortened number would look like a valid one; the shortened name is still its first 20
  // characters.
  EXPECT_EQ(read_file(path).substr(97, 31), " **********a name longer than t");
}

TEST_F(Data_source_dBase, LogicalFieldsHoldLettersAndReadEveryForm) {
  const fs::path path = folder / "flags.dbf";
  {
    ORVEX::Data_source_dBase table((testdata / "stations.dbf").string(), 1);
    // A generic record writes its flags as t/f.
    auto record = table.render_generic_record();
    ASSERT_TRUE(table.get_next(*record));
    ORVEX::Data_source_dBase copy(path.string(), 3);
    // get_next gave the record its position in the outside table. Setting it to 0 makes the copy
    // add a new record instead of writing at that number.
    record->set_position(0);
    ASSERT_TRUE(copy.set(*record, false));
    // Two steps, because record 2 is deleted but still shown; the second one reaches Tromso.
    ASSERT_TRUE(table.get_next(*record) && table.get_next(*record));
    record->set_position(0);
    ASSERT_TRUE(copy.set(*record, false));
  }
  const std::string bytes = read_file(path);
  // Fields made from the generic entries: C 12, N 10.5, N 11, L 1, N 11, N 10.5.
  const std::size_t active = 225 + 1 + 12 + 10 + 11, record_length = 56;
  EXPECT_EQ(bytes[active], 't');
  EXPECT_EQ(bytes[active + record_length], 'f');
  EXPECT_NE(dump_with_dbfread(path).find("Tromso|69.6500|100|False|20240229|18.9600\n"), std::string::npos)
      << dump_with_dbfread(path);

  // Reading: T, t, F, f and numbers.
  std::string table_bytes = read_file(testdata / "stations.dbf");
  // The outside table has narrower numbers, 8 and 5, so its first flag lies at 225 + 1 + 12 + 8 +
  // 5 = 251.
  const std::size_t flag_at = 225 + 1 + 12 + 8 + 5;
  for (const auto &[letter, expected] : std::vector<std::pair<char, bool>>{
           {'T', true}, {'t', true}, {'F', false}, {'f', false}, {'1', true}, {'0', false}}) {
    table_bytes[flag_at] = letter;
    write_file(path, table_bytes);
    ORVEX::Data_source_dBase table(path.string(), 1);
    Station_record record;
    // Starts from the opposite value, so a flag that the table did not fill would fail the check.
    record.active = !expected;
    ASSERT_TRUE(table.get(record));
    EXPECT_EQ(record.active, expected) << letter;
  }
}

TEST_F(Data_source_dBase, ExistingTableKeepsItsFieldsWhenRecordsAreAdded) {
  const fs::path path = folder / "copy.dbf";
  // The set below changes the file, so it works on a copy.
  fs::copy_file(testdata / "stations.dbf", path);
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    Station_record record;
    record.name = "Added";
    record.latitude = -33.5f;
    record.active = true;
    record.since.set_YMD(2001, 12, 31);
    // The record knows nothing of the field "LON,X". The table's structure is left alone and that
    // field stays blank in the new row, which dbfread reads as None. ELEV was never given a value
    // here and is written as its default 0.
    ASSERT_TRUE(table.set(record, false));
    EXPECT_EQ(record.get_position(), 4);
  }
  const std::string dump = dump_with_dbfread(path);
  EXPECT_EQ(dump.substr(0, dump.find('\n')), "NAME,LAT,ELEV,ACTIVE,SINCE,LON,X");
  EXPECT_NE(dump.find("Added|-33.5000|0|True|2001-12-31|None\ndeleted 1"), std::string::npos) << dump;
}

TEST_F(Data_source_dBase, RecordWithoutMatchingEntriesIsNoSuccess) {
  class Other : public console::Data_record {
  public:
    Other() : console::Data_record("other") {}
    bool expect_structure(bool for_write) override {
      console::Data_record::expect_structure(for_write);
      expect_int32("MISSING", value);
      set_has_structure(true);
      return true;
    }
    std::int32_t value = 42;
  } record;
  ORVEX::Data_source_dBase table((testdata / "stations.dbf").string(), 1);
  // get succeeds when some of the entries match, as Station_record shows without a LON entry, but
  // fails when none does; the member then keeps its value.
  EXPECT_FALSE(table.get(record));
  EXPECT_EQ(record.value, 42);
}

TEST_F(Data_source_dBase, EmptyOrMissingFileCannotBeInitialized) {
  const fs::path path = folder / "empty.dbf";
  write_file(path, "");
  // An empty file and a missing one behave alike: no initialization, a count of 0, and get fails
  // without a call to initialize being needed first.
  for (const fs::path &name : {path, folder / "missing.dbf"}) {
    ORVEX::Data_source_dBase table(name.string(), 1);
    EXPECT_FALSE(table.initialize());
    EXPECT_EQ(table.get_record_count(), 0);
    Point_record record;
    EXPECT_FALSE(table.get(record));
  }
}

// Damaged copies of the outside table: each gives errors, never a read
// outside the file's data (run under the sanitizers).
TEST_F(Data_source_dBase, DamagedFilesGiveErrors) {
  const std::string good = read_file(testdata / "stations.dbf");
  struct Case {
    const char *what;
    std::string bytes;
    bool initializes;
    int records_read;
    bool damage_told = false;  // the data does not hold the records the header counts
  };
  // Replaces bytes in a copy without changing the file's size. The cases with zero bytes build
  // their string with an explicit size, since a plain literal would end at the first zero.
  auto patched = [&](std::size_t at, std::string with) {
    std::string bytes = good;
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  // Offsets 4, 8 and 10 hold the count, the header length and the record length; 0x50 is the
  // length byte of the second descriptor, 64 + 16. "\xe8\x03" makes the count 1000 while three
  // records are held. A cut at 0x150 = 336 bytes leaves 111 after the 225 of the header, enough
  // for two whole records but not for three.
  const std::vector<Case> cases = {
      {"intact", good, true, 3},
      {"cut inside the header", good.substr(0, 10), false, 0},
      {"cut inside the descriptors", good.substr(0, 100), false, 0},
      {"field longer than the record", patched(0x50, "\xc8"), false, 0},
      {"record length too short", patched(10, std::string("\x05\0", 2)), false, 0},
      {"record length zero", patched(10, std::string("\0\0", 2)), false, 0},
      {"header length beyond the file", patched(8, "\xff\xff"), true, 0, true},
      {"header length below one descriptor", patched(8, std::string("\x21\0", 2)), true, 0},
      {"more records counted than held", patched(4, "\xe8\x03"), true, 3, true},
      {"negative record count", patched(4, "\xff\xff\xff\xff"), true, 0, true},
      {"cut inside the last record", good.substr(0, 0x150), true, 2, true},
      {"version 0", patched(0, std::string("\0", 1)), true, 0},
  };
  for (const Case &c : cases) {
    const fs::path path = folder / "damaged.dbf";
    write_file(path, c.bytes);
    ORVEX::Data_source_dBase table(path.string(), 1);
    EXPECT_EQ(table.initialize(), c.initializes) << c.what;
    if (c.initializes) {
      EXPECT_EQ(!table.damage().empty(), c.damage_told) << c.what << ": " << table.damage();
    }
    // A record comes back even when the table could not be initialized; it then gets no rows.
    auto record = table.render_generic_record();
    ASSERT_TRUE(record) << c.what;
    int read = 0;
    // The limit of 5 is above the three records held, so a row too many would show, and a source
    // that never ended would not hang the test.
    for (int i = 0; i < 5 && table.get_next(*record); ++i) ++read;
    EXPECT_EQ(read, c.records_read) << c.what;
    // A record the header counts beyond the file's end is none.
    if (c.records_read > 0) {
      EXPECT_FALSE(table.goto_record(c.records_read + 1)) << c.what;
    }
    // The results are ignored on purpose, as they differ by case; these calls just have to stay
    // within the file's data.
    Station_record declared;
    table.goto_record(1);
    table.get(declared);
  }
  // A file that is not a table is not overwritten by writing a record.
  for (const Case &c : cases) {
    if (c.initializes) continue;
    const fs::path path = folder / "not_a_table.dbf";
    write_file(path, c.bytes);
    {
      ORVEX::Data_source_dBase table(path.string(), 3);
      Point_record record;
      EXPECT_FALSE(table.set(record, false)) << c.what;
    }
    // Compared after the source has ended, as its end can also write to the file. EXPECT_TRUE on
    // the comparison keeps the binary contents out of the failure message.
    EXPECT_TRUE(read_file(path) == c.bytes) << c.what;
  }
}

// A damaged header that counts the most records a count holds takes no
// more: adding is refused and the count stays as it was.
TEST_F(Data_source_dBase, AFullCountTakesNoMoreRecords) {
  std::string bytes = read_file(testdata / "stations.dbf");
  // Little-endian 0x7fffffff, the largest value of a signed 32-bit count; one more would overflow
  // it.
  bytes.replace(4, 4, "\xff\xff\xff\x7f");
  const fs::path path = folder / "full.dbf";
  write_file(path, bytes);
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    // Its NAME and LAT both exist in this table, so the refusal below comes from the count and not
    // from a lack of matching entries.
    Point_record record;
    record.name = "more";
    EXPECT_FALSE(table.set(record, false));
    EXPECT_EQ(table.append(record), 0);
    EXPECT_EQ(table.get_record_count(), 0x7fffffff);
  }
  EXPECT_EQ(read_file(path).substr(4, 4), "\xff\xff\xff\x7f");
}

// A header that counts records the file does not hold takes no new record
// (the next would lie past the file's end, below 4 GB for these counts) and
// is left as it was, at once, whatever the count.
TEST_F(Data_source_dBase, AHeaderCountingUnheldRecordsTakesNoMore) {
  using dbase_test::table_counting;
  class Key_record : public console::Data_record {
  public:
    Key_record() : console::Data_record("key") {}
    bool expect_structure(bool for_write) override {
      console::Data_record::expect_structure(for_write);
      expect_string("MUID", key, 10);
      set_has_structure(true);
      return true;
    }
    std::string key = "WA004";
  };
  // A record is 11 bytes, so even 350000000 of them end at about 3.85 billion, below 4 GB. The
  // refusal therefore has to come from the file being too short, not from an offset that
  // overflows.
  for (const std::uint32_t count : {1u, 1000000u, 100000000u, 350000000u}) {
    const fs::path path = folder / "counted.dbf";
    const std::string bytes = table_counting(count);
    write_file(path, bytes);
    const auto started = std::chrono::steady_clock::now();
    {
      ORVEX::Data_source_dBase table(path.string(), 3);
      ASSERT_TRUE(table.initialize()) << count;
      EXPECT_FALSE(table.damage().empty()) << count;
      Key_record record;
      EXPECT_FALSE(table.set(record, false)) << count;
      EXPECT_EQ(table.append(record), 0) << count;
      EXPECT_FALSE(table.goto_record(1)) << count;
    }
    // Taken after the block, so the time includes ending the source; a walk over the counted
    // records in any of these calls would count against the bound.
    EXPECT_LT(std::chrono::steady_clock::now() - started, test_support::hang_bound) << count;
    EXPECT_EQ(fs::file_size(path), bytes.size()) << count;
    EXPECT_TRUE(read_file(path) == bytes) << count;
  }
  // The same table counting no record takes its record at the file's end.
  const fs::path path = folder / "empty_table.dbf";
  write_file(path, table_counting(0));
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    Key_record record;
    EXPECT_TRUE(table.set(record, false));
  }
  // One field gives a header of 32 + 32 + 1 = 65 bytes, and the record is the flag plus 10. The
  // record starts directly after the header.
  EXPECT_EQ(fs::file_size(path), 65u + 11u);
  EXPECT_EQ(read_file(path).substr(65, 6), " WA004");
}

}  // namespace
