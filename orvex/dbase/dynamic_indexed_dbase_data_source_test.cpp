/*
 * Checks the key searches and selections on small fixture tables whose records are known by
 * number. The record classes declare the fields to read, and a test usually searches, compares the
 * current record number, then reads the record to confirm its content. Several tests depend on the
 * order of their calls, because a source remembers its index, its last hit and its selection. Only
 * the append test writes, and it works on a copy.
 */
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "platform/os/testdata/temporary_folder.h"

// The tables are made by testdata/make_indexed_tables.py.

namespace ORVEX {
namespace {

const std::string testdata = TESTDATA_DIR;
constexpr int32_t read_only = 1;

// Declares the two key fields and a name; the name tells apart records that share a pair of keys.
class Component_record : public Data_record {
public:
  Component_record() : Data_record("component") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_int32("POLY_ID", polygon);
    expect_int32("CMP", component);
    expect_string("NAME", name, 8);
    set_has_structure(true);
    return true;
  }
  int32_t polygon = 0;
  int32_t component = 0;
  std::string name;
};

class Layer_record : public Data_record {
public:
  Layer_record() : Data_record("layer") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("SOIL_ID", soil, 8);
    expect_int32("LAYER", layer);
    expect_float32("DEPTH", depth);
    set_has_structure(true);
    return true;
  }
  std::string soil;
  int32_t layer = 0;
  float depth = 0.0f;
};

// CODE serves as the index field in the tests, while GROUP identifies the record and stands for a
// field without an index.
class Sample_record : public Data_record {
public:
  Sample_record() : Data_record("sample") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_int32("CODE", code);
    expect_int32("GROUP", group);
    set_has_structure(true);
    return true;
  }
  int32_t code = 0;
  int32_t group = 0;
};

TEST(Dynamic_indexed_dBase_data_source, TableWithoutRecordsOrFileFindsNothing) {
  test_support::Temporary_folder folder;
  // A file that does not exist must behave like a table without records: construction succeeds and
  // the searches return false.
  for (const std::string &file : {testdata + "/empty.dbf", folder / "missing.dbf"}) {
    Dynamic_int32_indexed_dBase_data_source one(file, "CODE", read_only);
    EXPECT_FALSE(one.find_record(7, true)) << file;
    EXPECT_TRUE(one.is_index_built()) << "an empty index counts as built";
    Dynamic_int32_int32_indexed_dBase_data_source two(file, "CODE", "GROUP", read_only);
    EXPECT_FALSE(two.find_record(7, 20, true)) << file;
    Dynamic_string_int32_indexed_dBase_data_source text(file, "CODE", "GROUP", read_only);
    EXPECT_FALSE(text.find_record("7", 20, true)) << file;
    // Record numbers start at 1, so 0 means that no record is current.
    EXPECT_EQ(text.get_current_record(), 0);
  }
}

TEST(Dynamic_int32_int32_indexed_dBase_data_source, FindsExactlyTheComponentsOfAPolygon) {
  Dynamic_int32_int32_indexed_dBase_data_source table(testdata + "/components.dbf", "POLY_ID", "CMP", read_only);
  std::vector<int32_t> found;
  std::set<std::string> names;
  // Follows the record of the last success, which a failed search must leave in place.
  int32_t current = 0;  // no record current after the index is built
  // Runs well past the highest component present, so gaps and the end of the list are both tried.
  for (int32_t component = 1; component <= 30; ++component) {
    if (table.find_record(10, component, true)) {
      Component_record record;
      ASSERT_TRUE(table.get(record));
      EXPECT_EQ(record.polygon, 10);
      EXPECT_EQ(record.component, component);
      found.push_back(component);
      names.insert(record.name);
      current = table.get_current_record();
    } else {
      EXPECT_EQ(table.get_current_record(), current) << "a failed search leaves the record " << component;
    }
  }
  // The exact list shows that component 3 is missing and that nothing beyond 4 is found.
  EXPECT_EQ(found, (std::vector<int32_t>{1, 2, 4}));
  // Records 2 and 6 share the pair (10, 2): one of them is found.
  EXPECT_TRUE(names.count("b") + names.count("dup") == 1u) << *names.rbegin();
  // Negative keys are ordered and found like the others, and the false has no effect on this
  // search.
  EXPECT_TRUE(table.find_record(-5, 1, false));
  EXPECT_EQ(table.get_current_record(), 7);
  // Polygon 11 exists with component 3, and component 2 exists in polygon 10, but a search needs
  // both values in one record.
  EXPECT_FALSE(table.find_record(11, 2, true));
}

TEST(Dynamic_int32_int32_indexed_dBase_data_source, RecordsAddedAfterTheFirstSearchAreNotIndexed) {
  test_support::Temporary_folder folder;
  const std::string copy = folder / "components.dbf";
  std::filesystem::copy_file(testdata + "/components.dbf", copy);
  {
    // Not opened with read_only, because this source has to append a record.
    Dynamic_int32_int32_indexed_dBase_data_source table(copy, "POLY_ID", "CMP", 3);
    // This search must come before the append: it builds the index, and a later build would
    // include the new record.
    ASSERT_TRUE(table.find_record(11, 3, true));
    Component_record added;
    added.polygon = 12;
    added.component = 1;
    added.name = "new";
    // The table starts with seven records, so the new one makes eight.
    ASSERT_EQ(table.append(added), 8);
    // The record is in the file by now, but the search sees the index built before it.
    EXPECT_FALSE(table.find_record(12, 1, true));
  }
  // A new source builds its own index, which now covers record 8. The first source has been
  // destroyed by the end of the block above.
  Dynamic_int32_int32_indexed_dBase_data_source reopened(copy, "POLY_ID", "CMP", read_only);
  ASSERT_TRUE(reopened.find_record(12, 1, true)) << "the record was written";
  EXPECT_EQ(reopened.get_current_record(), 8);
}

TEST(Dynamic_string_int32_indexed_dBase_data_source, FindsTheLayersOfASoilByExactText) {
  Dynamic_string_int32_indexed_dBase_data_source table(testdata + "/layers.dbf", "SOIL_ID", "LAYER", read_only);
  const float depths[] = {10.0f, 20.0f, 40.0f};
  int32_t layer = 1;
  // The loop ends at the first layer that is not found. Its third argument is true for layer 1
  // only, yet this search ignores it.
  for (; table.find_record("ABC", layer, layer == 1); ++layer) {
    Layer_record record;
    ASSERT_TRUE(table.get(record));
    EXPECT_EQ(record.soil, "ABC");
    EXPECT_EQ(record.layer, layer);
    EXPECT_FLOAT_EQ(record.depth, depths[layer - 1]);
  }
  EXPECT_EQ(layer, 4) << "layers 1 to 3";

  // Record 0 marks a key that must not be found.
  struct Case {
    const char *soil;
    int32_t record;
  };
  // The literal for record 6 is split because B is a hexadecimal digit: written together, the
  // escape would take it in as well. The absent keys differ from a stored one in case, by an extra
  // letter or by a missing one.
  const Case cases[] = {{"abc", 3},
                        {"AB", 5},
                        {"\xC4"
                         "B",
                         6},
                        {"Abc", 0},
                        {"ABCD", 0},
                        {"A", 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(table.find_record(c.soil, 1, true), c.record != 0) << c.soil;
    if (c.record) {
      EXPECT_EQ(table.get_current_record(), c.record) << c.soil;
    }
  }
}

TEST(Dynamic_string_int32_indexed_dBase_data_source, KeysSortByUnsignedBytesThenNumber) {
  using Key = Dynamic_string_int32_indexed_dBase_data_source::Index_item;
  // The text decides before the numbers do, although 9 is greater than 1.
  EXPECT_LT(Key("AB", 9, 0).compare(Key("ABC", 1, 0)), 0) << "a prefix first";
  // 0xC4 is 196 and z is 122. As signed characters 0xC4 would be -60 and sort first.
  EXPECT_GT(Key("\xC4", 0, 0).compare(Key("z", 0, 0)), 0) << "bytes above 0x7F after letters";
  EXPECT_LT(Key("ABC", 0, 0).compare(Key("abc", 0, 0)), 0);
  // With equal texts the number decides, and as a signed value: -2 comes before 1.
  EXPECT_LT(Key("A", -2, 0).compare(Key("A", 1, 0)), 0);
  EXPECT_EQ(Key("A", 1, 5).compare(Key("A", 1, 9)), 0) << "the record number plays no part";
}

TEST(Dynamic_int32_indexed_dBase_data_source, SelectionOnTheIndexFieldWalksItsRecords) {
  Dynamic_int32_indexed_dBase_data_source table(testdata + "/samples.dbf", "CODE", read_only);
  // Builds the index and goes to the first match in one call; the build must not end the selection
  // just made.
  table.where_long("CODE", 7);
  EXPECT_EQ(table.get_current_record(), 2);
  Sample_record record;
  ASSERT_TRUE(table.get(record));
  EXPECT_EQ(record.group, 20);
  // Passes over records 3 and 4, whose codes are 3 and 4.
  ASSERT_TRUE(table.get_next(record));
  EXPECT_EQ(table.get_current_record(), 5);
  EXPECT_EQ(record.group, 40);
  EXPECT_FALSE(table.get_next(record));

  Dynamic_int32_indexed_dBase_data_source texts(testdata + "/samples.dbf", "CODE", read_only);
  texts.where_cstr("CODE", "7 samples");
  EXPECT_EQ(texts.get_current_record(), 2);
  // Does nothing for a field other than the index field, so the record selected by the call before
  // stays current.
  texts.where_cstr("GROUP", "30");
  EXPECT_EQ(texts.get_current_record(), 2) << "only the index field";
}

TEST(Dynamic_int32_indexed_dBase_data_source, SearchesInRecordOrder) {
  Dynamic_int32_indexed_dBase_data_source table(testdata + "/samples.dbf", "CODE", read_only);
  // Before the index exists, a search that continues starts at the first record.
  ASSERT_TRUE(table.find_record(7, false));
  EXPECT_EQ(table.get_current_record(), 2);
  // Goes on after record 2, the last hit, and so reaches record 5.
  ASSERT_TRUE(table.find_record(7, false));
  EXPECT_EQ(table.get_current_record(), 5);
  EXPECT_FALSE(table.find_record(7, false));
  EXPECT_EQ(table.get_current_record(), 5);
  // Starting over works after a failed search, and it also moves the resume point back to record
  // 2.
  ASSERT_TRUE(table.find_record(7, true));
  EXPECT_EQ(table.get_current_record(), 2);
  ASSERT_TRUE(table.find_record(1, true));
  EXPECT_EQ(table.get_current_record(), 1);
}

TEST(Dynamic_int32_indexed_dBase_data_source, SelectionOnAnotherFieldStandsOnItsFirstRecord) {
  Dynamic_int32_indexed_dBase_data_source table(testdata + "/samples.dbf", "CODE", read_only);
  // GROUP has no index, so this scans from record 1 and leaves no selection for get_next to
  // follow.
  table.where_long("GROUP", 20);
  EXPECT_EQ(table.get_current_record(), 2);
  // Then the following records, whatever their values.
  Sample_record record;
  std::vector<int32_t> groups;
  while (table.get_next(record)) groups.push_back(record.group);
  // These are records 3 to 5. The first 20 is there because record 3 comes next, not because it
  // matches.
  EXPECT_EQ(groups, (std::vector<int32_t>{20, 30, 40}));

  // The scan passes the last record without a match and so ends with none current.
  table.where_long("GROUP", 99);
  EXPECT_EQ(table.get_current_record(), 0) << "no record has it";
}

TEST(Dynamic_int32_indexed_dBase_data_source, GotoBofEndsTheSelection) {
  Dynamic_int32_indexed_dBase_data_source table(testdata + "/samples.dbf", "CODE", read_only);
  table.where_long("CODE", 7);
  // Without this call the loop below would visit only the records whose code is 7.
  ASSERT_TRUE(table.goto_BOF());
  EXPECT_EQ(table.get_current_record(), 1);
  Sample_record record;
  std::vector<int32_t> codes;
  while (table.get_next(record)) codes.push_back(record.code);
  // Records 2 to 5: get_next moves before it reads, so record 1, already current, is not among
  // them.
  EXPECT_EQ(codes, (std::vector<int32_t>{7, 3, 4, 7}));
}

class Identifier_record : public Data_record {
public:
  Identifier_record() : Data_record("-") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("STATIONID", identifier, 7);
    expect_string("NAME", name, 8);
    set_has_structure(true);
    return true;
  }
  std::string identifier;
  std::string name;
};

TEST(Dynamic_string_indexed_dBase_data_source, FindsTheRecordNumberOfAKeyText) {
  Dynamic_string_indexed_dBase_data_source table(testdata + "/identifiers.dbf", "STATIONID", read_only);
  // Construction alone must not read the keys.
  EXPECT_FALSE(table.is_index_built());
  // Record 0 stands for a key that is not found; its name is unused, since the row read is then
  // record 3, "lower".
  const struct {
    const char *key;
    uint32_t record;
    const char *name;
  } cases[] = {
      {"5010480", 1, "brandon"}, {"A", 2, "first"},  // a repeated key: its first record
      {"a", 3, "lower"},         {"", 5, "blank"},   // case-sensitive; a blank field is the empty key
      {"12", 6, "twelve"},       {"501048", 0, ""},  // a prefix is not the key
      {"50104800", 0, ""},       {" 12", 0, ""},     // nor a longer text or one with blanks
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(table.goto_record(3)) << "a record current before the search";
    // With one argument this is the search that returns the record number, not the one that can be
    // continued.
    EXPECT_EQ(table.find_record(c.key), c.record) << '"' << c.key << '"';
    Identifier_record row;
    ASSERT_TRUE(table.get(row));
    EXPECT_EQ(row.name, c.record ? c.name : "lower") << "not found keeps the current record: " << c.key;
  }
  EXPECT_TRUE(table.is_index_built());
}

TEST(Dynamic_string_indexed_dBase_data_source, TheOlderSearchWalksARepeatedKeyInRecordOrder) {
  Dynamic_string_indexed_dBase_data_source table(testdata + "/identifiers.dbf", "STATIONID", read_only);
  Identifier_record row;
  // Returns "-" when nothing is found and "?" when a record is found but cannot be read, so the
  // two failures look different in a message.
  const auto found = [&](const char *key, bool from_first) -> std::string {
    if (!table.find_record(key, from_first)) return "-";
    // Emptied first, so a name left from the search before cannot pass for a new result.
    row.name.clear();
    return table.get(row) ? row.name : "?";
  };
  EXPECT_EQ(found("A", true), "first");
  EXPECT_EQ(found("A", false), "second") << "resumes after the record found last";
  EXPECT_EQ(found("A", false), "-") << "no third record";
  ASSERT_TRUE(table.get(row));
  EXPECT_EQ(row.name, "second") << "not found keeps the current record";
  EXPECT_EQ(found("A", true), "first") << "from the first record again";
  // The last hit was record 2 at position 1, so the scan begins at position 2, which is record 3.
  EXPECT_EQ(found("a", false), "lower") << "case-sensitive, and record 3 lies after record 2";
  EXPECT_EQ(found("12", false), "twelve");
  // A continued search does not wrap round to the start of the table.
  EXPECT_EQ(found("5010480", false), "-") << "record 1 lies before the last found";
  EXPECT_EQ(found("5010480", true), "brandon");
}

TEST(Dynamic_string_indexed_dBase_data_source, SelectionReadsTheSelectedRecordOnce) {
  Dynamic_string_indexed_dBase_data_source table(testdata + "/identifiers.dbf", "STATIONID", read_only);
  Identifier_record row;
  ASSERT_TRUE(table.where_cstr("STATIONID", "A"));
  EXPECT_TRUE(table.is_positioned_by_key());
  // The first get_next reads the selected record itself instead of moving past it.
  ASSERT_TRUE(table.get_next(row));
  EXPECT_EQ(row.name, "first");
  EXPECT_FALSE(table.get_next(row)) << "a reading loop ends after the selected record";

  // A new selection replaces the used one, so get_next has a record to read again.
  EXPECT_TRUE(table.where_long("STATIONID", 12)) << "the number in decimal";
  ASSERT_TRUE(table.get_next(row));
  EXPECT_EQ(row.name, "twelve");

  // After a selection that found a record, one that finds none reads nothing.
  for (const auto &[field, key] : std::vector<std::pair<std::string, std::string>>{
           {"STATIONID", "A"}, {"NAME", "first"}, {"STATIONI", "A"}, {"STATIONID ", "A"}}) {
    // A selection that succeeds comes first each time, so anything a failed one left in place
    // would show as the name "brandon".
    table.where_cstr("STATIONID", "5010480");
    const bool found = table.where_cstr(field, key.c_str());
    // Field names are compared exactly: a shortened name or one with a trailing blank is another
    // field.
    EXPECT_EQ(found, field == "STATIONID") << field;
    row.name.clear();
    EXPECT_EQ(table.get_next(row), found) << field;
    EXPECT_EQ(row.name, found ? "first" : "") << field;
  }
  EXPECT_FALSE(table.where_cstr("STATIONID", "Z"));
  EXPECT_FALSE(table.get_next(row));

  // Ending the selection walks the table again.
  ASSERT_TRUE(table.goto_BOF());
  // Once the flag is cleared, get_next steps through the table again.
  EXPECT_FALSE(table.is_positioned_by_key());
  ASSERT_TRUE(table.get_next(row));
  EXPECT_EQ(row.name, "first") << "the record after record 1";
}

TEST(Dynamic_string_indexed_dBase_data_source, TableWithoutRecordsOrFileFindsNothing) {
  test_support::Temporary_folder folder;
  for (const std::string &file : {testdata + "/empty.dbf", folder / "missing.dbf"}) {
    Dynamic_string_indexed_dBase_data_source table(file, "CODE", read_only);
    EXPECT_EQ(table.find_record(""), 0u) << file;
    EXPECT_EQ(table.find_record("7"), 0u) << file;
    EXPECT_FALSE(table.where_cstr("CODE", "7")) << file;
    Sample_record row;
    // The failed selection before it already makes get_next return false, without an attempt to
    // move.
    EXPECT_FALSE(table.get_next(row)) << file;
  }
}

}  // namespace
}  // namespace ORVEX
