/*
 * Exercises the STATSGO lookup from end to end: text to state index and map unit number, then
 * keyed reads of component and layer records from dBase files in a temporary folder. A fixture
 * supplies a filled Washington folder, and the last two tests set up their own missing or
 * truncated tables. The tables are indexed on first use and report to the log stream, so tests
 * that check messages first make a read and then look at the log.
 */
#include "USDA/NRCS/statsgo_database.h"

#include <gtest/gtest.h>

#include <sstream>

#include "USDA/NRCS/statsgo_test_support.h"

namespace {

using STATSGO::Database;

// Index 0 doubles as the not-found answer and as a real entry of the table, so a caller cannot
// tell the two apart by the index. The 79 entries make 78 ("VI") the last valid index.
TEST(STATSGO_Database, StateIndexFindsAbbreviationsAndNamesIgnoringCase) {
  EXPECT_EQ(STATSGO::state_index("wa"), 53);
  EXPECT_EQ(STATSGO::state_index("Washington"), 53);
  EXPECT_EQ(STATSGO::state_index("AK"), 2);
  EXPECT_EQ(STATSGO::state_index("XX"), 0);
  EXPECT_EQ(STATSGO::state_index("VI"), 78);
  EXPECT_EQ(STATSGO::state_table().size(), 79u);
}

TEST(STATSGO_Database, MUIDsAreComposedZeroPaddedAndParsedFromTheThirdCharacter) {
  EXPECT_EQ(STATSGO::compose_MUID("WA", 7), "WA007");
  EXPECT_EQ(STATSGO::compose_MUID("WA", 123), "WA123");
  // The two parts are parsed independently: "XX005" still gives 5 although its state is unknown,
  // and "WAx1" keeps state 53 although its number fails. "WA1000" parses as 1000; the limit on map
  // unit numbers belongs to the index, not to the parser.
  struct Case {
    const char *MUID;
    uint8_t state;
    int32_t number;
  } cases[] = {{"WA7", 53, 7}, {"WA001", 53, 1}, {"WA1000", 53, 1000}, {"W", 0, -1},
               {"WA", 53, -1}, {"WAx1", 53, -1}, {"WA-3", 53, -1},     {"XX005", 0, 5}};
  for (const Case &c : cases) {
    const STATSGO::MUID_parts parts = STATSGO::parse_MUID(c.MUID);
    EXPECT_EQ(parts.state_index, c.state) << c.MUID;
    EXPECT_EQ(parts.number, c.number) << c.MUID;
  }
}

// Member order matters here: the files must exist and the log must be constructed before the
// database that refers to both, and WA refers to an object owned by the database. Destruction runs
// in reverse, so the log outlives the database.
class STATSGO_Database_tables : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string STATSGO = statsgo_test::make_STATSGO_folder(folder);
  std::ostringstream log;
  Database database{STATSGO, log};
  Database::State_tables &WA = database.state_tables(53);
};

TEST_F(STATSGO_Database_tables, AComponentIsReadByMapUnitAndSequenceWithItsDerivedValues) {
  STATSGO::COMP_data_record record;
  ASSERT_TRUE(WA.read_COMP("WA001", 2, record));
  EXPECT_EQ(record.compname, "BETA");
  EXPECT_EQ(record.comppct, 30);
  EXPECT_EQ(record.muidseqnum, "WA00102");
  EXPECT_EQ(record.COMPKIND.get(), 1);  // Series
  EXPECT_EQ(record.hydgrp.get(), 2);    // C
  EXPECT_EQ(record.clnirr.get(), 4);
  EXPECT_EQ(record.clirr.get(), 6);
  // The digit and the letter of one capability text end up in separate fields: "6w" gives class 6
  // in clirr and W here.
  EXPECT_EQ(record.subclass_irrigated.get(), 2);  // W, the last character of "6w"
  ASSERT_TRUE(WA.read_COMP("WA001", 1, record));
  EXPECT_EQ(record.surftex, "GR-SIL");
  std::string labels;
  record.surface_texture_1.append_label_to(labels);
  // The separator is appended before the call receives the string, so "GR|SIL" proves both the
  // split of "GR-SIL" at the hyphen and the order of its parts.
  record.surface_texture_2.append_label_to(labels += "|");
  EXPECT_EQ(labels, "GR|SIL");
  EXPECT_FALSE(WA.read_COMP("WA001", 4, record));
  EXPECT_FALSE(WA.read_COMP("WA999", 1, record));
}

TEST_F(STATSGO_Database_tables, ALayerIsReadByMapUnitSequenceAndLayerNumber) {
  STATSGO::LAYER_data_record record;
  ASSERT_TRUE(WA.read_LAYER("WA001", 2, 2, record));
  EXPECT_EQ(record.TEXTURE1, "CL");
  EXPECT_EQ(record.LAYDEPL, 10);
  EXPECT_EQ(record.LAYDEPH, 40);
  EXPECT_FLOAT_EQ(record.BDH, 1.5f);
  EXPECT_EQ(record.CLAYH, 36);
  EXPECT_EQ(record.SHRINKSW.get(), 1);  // HIGH
  EXPECT_FALSE(WA.read_LAYER("WA001", 2, 3, record));
}

TEST_F(STATSGO_Database_tables, RepeatedOverflowingAndShortKeysAreReportedAndLeftOut) {
  STATSGO::COMP_data_record comp;
  STATSGO::LAYER_data_record layer;
  ASSERT_TRUE(WA.read_COMP("WA005", 1, comp));
  EXPECT_EQ(comp.compname, "ETA");  // the first of the two records
  // Layer numbers must stay below layer_limit (20), so 20 is the first one refused. Layer 1 of the
  // same component is still found, so a refused row does not affect its neighbours.
  EXPECT_FALSE(WA.read_LAYER("WA004", 1, 20, layer));
  EXPECT_TRUE(WA.read_LAYER("WA004", 1, 1, layer));
  // The text is taken after a read of each table, because indexing is what writes these messages.
  const std::string messages = log.str();
  EXPECT_NE(messages.find("record already indexed:10\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("MUID exceeded record:11\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("MUID refused (short or not a map unit number) record:12\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("LAYERNUM exceeded record:10\n"), std::string::npos) << messages;
}

TEST_F(STATSGO_Database_tables, ComponentsAreCountedUpToTheFirstMissingSequenceNumber) {
  // This agrees with the component test, where sequence 4 of WA001 is not found.
  EXPECT_EQ(WA.count_components("WA001"), 3);
  EXPECT_EQ(WA.count_components("WA002"), 2);
  EXPECT_EQ(WA.count_components("WA999"), 0);
}

TEST(STATSGO_Database, AMissingStateFolderFindsNothingAndNamesTheTableOnce) {
  test_support::Temporary_folder folder;
  std::ostringstream log;
  Database database(folder / "STATSGO", log);
  Database::State_tables &OR = database.state_tables(STATSGO::state_index("OR"));
  STATSGO::COMP_data_record record;
  EXPECT_FALSE(OR.read_COMP("OR001", 1, record));
  EXPECT_EQ(OR.count_components("OR001"), 0);
  EXPECT_EQ(OR.count_components("OR002"), 0);
  EXPECT_EQ(database.state_tables(0).abbreviation, "__");
  // Comparing the whole log proves that three lookups give one message, and that neither the
  // untouched layer table nor the creation of state 0 adds another.
  EXPECT_EQ(log.str(), "error: the STATSGO table " + (folder / "STATSGO/OR/SPATIAL/COMP.dbf") +
                           " does not exist; no map unit of it is found\n");
}

TEST(STATSGO_Database, ADamagedTableIndexesNothingAndNeverReadsOutsideTheFile) {
  test_support::Temporary_folder folder;
  const std::string STATSGO = statsgo_test::make_STATSGO_folder(folder);
  const std::string path = STATSGO + "/WA/SPATIAL/COMP.dbf";
  // The complete table is kept in memory before the loop, since each pass overwrites the file with
  // a shorter prefix.
  const std::string whole = *test_support::read_file(path);
  for (const std::size_t size : {std::size_t{0}, std::size_t{20}, std::size_t{100}, whole.size() / 2}) {
    folder.write("STATSGO/WA/SPATIAL/COMP.dbf", whole.substr(0, size));
    std::ostringstream log;
    // A new database is needed for each size because an existing one keeps the index it has
    // already built.
    Database database(STATSGO, log);
    STATSGO::COMP_data_record record;
    EXPECT_FALSE(database.state_tables(53).read_COMP("WA005", 1, record)) << size;
    // Sizes 0 and 20 end inside the 32-byte dBase file header. For the longer cuts only the failed
    // lookup is checked.
    if (size < 100) {
      EXPECT_NE(log.str().find("COMP.dbf is not a readable dBase table"), std::string::npos) << size;
    }
  }
}

}  // namespace
