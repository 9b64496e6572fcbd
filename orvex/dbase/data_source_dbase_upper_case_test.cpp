// dBase tables under the older library's name rule (the legacy tools'
// station catalogues): field names in upper case, matched from the
// variables' names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/dbase/data_record_console.h"
#include "orvex/dbase/data_source_dbase.h"
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
const fs::path testdata = TESTDATA_DIR;

// A station catalogue row, its keys as the program names its variables.
class Catalogue_row : public ORVEX::console::Data_record {
public:
  // The keys hold spaces, lower case and more letters than a field name can take, so the table has
  // to convert them: "station id" becomes STATION_ID, and "elevation_in_metres" becomes
  // ELEVATION_I, cut at eleven characters where the default rule in the other tests cuts at ten.
  Catalogue_row() : ORVEX::console::Data_record("station") {}
  bool expect_structure(bool for_write) override {
    ORVEX::console::Data_record::expect_structure(for_write);
    expect_string("station id", station_id, 7);
    expect_string("name", name, 20);
    expect_float64("latdd", latitude);
    expect_int32("elevation_in_metres", elevation);
    expect_nat8("zone", zone, 10);
    expect_date("first day", first_day);
    set_has_structure(true);
    return true;
  }
  std::string station_id, name;
  double latitude = 0;
  std::int32_t elevation = 0;
  std::uint8_t zone = 0;
  ORVEX::Date_clad_32 first_day{0};
};

std::string read_file(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_rows(const fs::path &path) {
  ORVEX::Data_source_dBase table(path.string(), 3);
  // Has to be set before the first set call, because that call creates the fields and their names.
  table.field_names_upper_case = true;
  struct Row {
    const char *id, *name;
    double latitude;
    std::int32_t elevation;
    std::uint8_t zone;
    std::int32_t first_day;
  };
  // The last number is year times 1000 plus day of the year: 2024060 is day 31 + 29 = 60, 29
  // February 2024.
  for (const Row &row : {Row{"3033880", "LETHBRIDGE CDA", 49.7, 910, 7, 1998105},
                         Row{"3031093", "CALGARY INT'L A", 51.11, 1084, 12, 2024060}}) {
    Catalogue_row record;
    record.station_id = row.id;
    record.name = row.name;
    record.latitude = row.latitude;
    record.elevation = row.elevation;
    record.zone = row.zone;
    record.first_day.set_date32(row.first_day);
    ASSERT_TRUE(table.set(record, false));
  }
}

class Data_source_dBase_upper_case : public ::testing::Test {
protected:
  // Declared before path, which is built from it during initialization.
  test_support::Temporary_folder temporary;
  const fs::path path = temporary.path() / "StationCat.dbf";
};

TEST_F(Data_source_dBase_upper_case, TableWeWriteReadsInDbfreadWithUpperCaseNames) {
  write_rows(path);
  const auto dump =
      test_support::run_program({"/usr/bin/python3", (testdata / "dump_table.py").string(), path.string()}, {true, {}});
  ASSERT_EQ(dump.status, 0) << "this test needs /usr/bin/python3 with dbfread (package python3-dbfread)";
  EXPECT_EQ(dump.output.substr(0, dump.output.find("date ")),
            "STATION_ID,NAME,LATDD,ELEVATION_I,ZONE,FIRST_DAY\n"
            "3033880|LETHBRIDGE CDA|49.7000|910|7|1998-04-15\n"
            "3031093|CALGARY INT'L A|51.1100|1084|12|2024-02-29\n"
            "deleted 0\n");
  // The field kinds: a byte is text, numbers right-aligned, text left-aligned.
  ORVEX::Data_source_dBase table(path.string(), 1);
  ASSERT_TRUE(table.initialize());
  std::string kinds;
  for (const auto &field : table.get_fields()) kinds += field->type;
  // One letter per field in table order: the two texts, latitude and elevation as numbers, zone as
  // text, the first day as a date.
  EXPECT_EQ(kinds, "CCNNCD");
  const std::string bytes = read_file(path);
  // The header length is also the offset of the first record.
  const std::size_t first = table.get_header().header_length;
  const auto text_of = [&](const char *name) {
    const auto *field = table.lookup_field(name);
    // A field's position is counted from after the deletion flag, hence the extra 1.
    return field ? bytes.substr(first + 1 + field->position, field->length) : std::string("none");
  };
  EXPECT_EQ(bytes[first], ' ');
  EXPECT_EQ(text_of("STATION_ID"), "3033880");
  EXPECT_EQ(text_of("NAME"), "LETHBRIDGE CDA      ");
  EXPECT_EQ(text_of("FIRST_DAY"), "19980415");
  const std::string elevation = text_of("ELEVATION_I"), latitude = text_of("LATDD");
  EXPECT_EQ(elevation.substr(elevation.find_first_not_of(' ')), "910") << elevation;
  // The last character is the 0 of 910, so no blanks follow the number.
  EXPECT_EQ(elevation.back(), '0') << elevation;
  EXPECT_EQ(latitude.front(), ' ') << latitude;
  EXPECT_EQ(std::stod(latitude), 49.7) << latitude;
  EXPECT_EQ(bytes.size(), first + 2u * table.get_header().record_length);  // no end-of-file byte
}

TEST_F(Data_source_dBase_upper_case, VariablesFindTheirUpperCaseFields) {
  write_rows(path);
  for (const bool upper : {true, false}) {
    ORVEX::Data_source_dBase table(path.string(), 1);
    table.field_names_upper_case = upper;
    Catalogue_row row;
    // The same file read under both rules: without the upper-case rule not one key matches a
    // field, even "name" against NAME, so get fails.
    ASSERT_EQ(table.get(row), upper);
    if (!upper) continue;
    EXPECT_EQ(row.station_id, "3033880");
    EXPECT_EQ(row.name, "LETHBRIDGE CDA");
    EXPECT_DOUBLE_EQ(row.latitude, 49.7);
    EXPECT_EQ(row.elevation, 910);
    EXPECT_EQ(row.zone, 7);
    EXPECT_EQ(row.first_day.get_date32(), 1998105);
    EXPECT_NE(table.lookup_field("Station Id"), nullptr);
    // "station identifier" agrees with STATION_ID in its first ten characters and finds it.
    // "station" is shorter than the field's name and is no match, so a mere beginning does not
    // count.
    EXPECT_EQ(table.lookup_field("station identifier"), table.lookup_field("station id"));
    EXPECT_EQ(table.lookup_field("station"), nullptr);
  }
}

TEST_F(Data_source_dBase_upper_case, StationsAreFoundByTheirIdentifier) {
  write_rows(path);
  ORVEX::Dynamic_string_indexed_dBase_data_source by_id(path.string(), "STATION_ID", 1);
  // Set before the first search, since the key field is stored under its upper-case name.
  by_id.field_names_upper_case = true;
  // The result is the record number, counted from 1, which leaves 0 free to mean not found. The
  // search also makes the record current: the get below reads Calgary without any further move.
  EXPECT_EQ(by_id.find_record("3031093"), 2u);
  Catalogue_row row;
  ASSERT_TRUE(by_id.get(row));
  EXPECT_EQ(row.name, "CALGARY INT'L A");
  EXPECT_EQ(by_id.find_record("9999999"), 0u);
}

TEST_F(Data_source_dBase_upper_case, DeletedRecordsAndAnEmptyTable) {
  write_rows(path);
  {
    ORVEX::Data_source_dBase table(path.string(), 3);
    table.field_names_upper_case = true;
    ASSERT_TRUE(table.goto_record(2));
    table.delete_record();
  }
  ORVEX::Data_source_dBase table(path.string(), 3);
  table.field_names_upper_case = true;
  table.set_show_deleted(false);
  // Hiding affects stepping, not direct access: goto_record still reaches the deleted record and
  // get reads it, while goto_next from record 1 passes over it and fails at the end of the table.
  ASSERT_TRUE(table.goto_record(2));
  Catalogue_row row;
  ASSERT_TRUE(table.get(row));
  EXPECT_TRUE(table.is_current_record_deleted());
  ASSERT_TRUE(table.goto_record(1));
  EXPECT_FALSE(table.goto_next(1)) << "the deleted record is passed, the table ends";
  table.set_show_deleted(true);
  ASSERT_TRUE(table.goto_record(1));
  EXPECT_TRUE(table.goto_next(1));
  // Writing the deleted record clears its mark.
  ASSERT_TRUE(table.goto_record(2));
  ASSERT_TRUE(table.get(row));
  // The get before it gave the row position 2, so this writes over the deleted record instead of
  // adding a third.
  ASSERT_TRUE(table.set(row, false));
  // The record is read again before its mark is asked for, so the answer comes from what was
  // written.
  ASSERT_TRUE(table.goto_record(2));
  table.get(row);
  EXPECT_FALSE(table.is_current_record_deleted());
  table.set_show_deleted(false);
  ASSERT_TRUE(table.goto_record(1));
  // With deleted records hidden again, reaching record 2 from record 1 shows that the mark is gone
  // for stepping too.
  EXPECT_TRUE(table.goto_next(1));

  const fs::path empty_path = temporary.path() / "empty.dbf";
  {
    ORVEX::Data_source_dBase created(empty_path.string(), 3);
    created.field_names_upper_case = true;
    Catalogue_row structure;
    // create takes the fields from the record's entries, so the structure is declared first. No
    // record is written, which leaves a table with a header and no rows.
    structure.expect_structure(true);
    ASSERT_TRUE(created.create(structure));
  }
  ORVEX::Data_source_dBase empty(empty_path.string(), 1);
  empty.field_names_upper_case = true;
  EXPECT_FALSE(empty.goto_BOF());
  Catalogue_row untouched;
  untouched.name = "kept";
  // An empty table has no first record: get fails and leaves the members as they were.
  EXPECT_FALSE(empty.get(untouched));
  EXPECT_EQ(untouched.name, "kept");
}

}  // namespace
