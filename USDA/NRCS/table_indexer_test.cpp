/*
 * Checks the record layouts and line splitting, then the key index alone and through Database, and
 * last how the database arguments settle on a tabular folder. The fixture gives each of its tests
 * a fresh temporary folder with generated tables. Several tests index the same table more than
 * once and tell a build from a load by was_loaded or by words in the log, so the order of their
 * steps matters.
 */
#include "USDA/NRCS/table_indexer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "USDA/NRCS/survey_database.h"
#include "USDA/NRCS/survey_records.h"
#include "USDA/NRCS/survey_test_support.h"
#include "orvex/OS/seclusion.h"
#include "orvex/string/text_line.h"

namespace {

namespace fs = std::filesystem;
using USDA_NRCS::STATSGO2_SSURGO::Database;
using Index = USDA_NRCS::STATSGO2_SSURGO::Table_indexer;

// Pins the column counts, because fields are assigned by position and a lost or added column would
// shift all that follow.
TEST(Survey_records, LayoutsHoldTheTablesColumnsAndLinesSplitOutsideQuotes) {
  EXPECT_EQ(USDA_NRCS::Mapunit_record::layout().size(), 24u);
  EXPECT_EQ(USDA_NRCS::Component_record::layout().size(), 109u);
  EXPECT_EQ(USDA_NRCS::CHorizon_record::layout().size(), 171u);
  EXPECT_EQ(USDA_NRCS::CHtexturegrp_record::layout().size(), 6u);
  USDA_NRCS::CHtexturegrp_record record;
  // The fourth field shows both quoting rules: its "|" does not split, and each doubled quote
  // becomes one, giving a | b "c". A seventh field goes beyond the 6 columns and is ignored.
  record.assign_line("\"GR-SIL\"|\"\"|\"Yes\"|\"a | b \"\"c\"\"\"|\"H3\"|\"T3\"|extra\r");
  EXPECT_EQ(record.texture(), "GR-SIL");
  EXPECT_EQ(record.text("texdesc"), "a | b \"c\"");
  EXPECT_EQ(record.chkey(), "H3");
  record.assign_line("\"L\"|x");  // too few fields: the rest stays
  EXPECT_EQ(record.texture(), "L");
  EXPECT_EQ(record.chkey(), "H3");
}

// The fixture has the name of the class under test, which is why that class is called Index here.
class Table_indexer : public testing::Test {
protected:
  // Runs before each test, so rows appended by one test are not seen by another.
  void SetUp() override { tabular = survey_test::make_tabular_folder(folder); }
  Database::Arguments options() { return Database::Arguments(tabular, folder / "index"); }
  test_support::Temporary_folder folder;
  std::string tabular;
};

// The first database writes the index files in its own block; the later ones use the same folder
// with other selections.
TEST_F(Table_indexer, SecondRunLoadsAndSelectionAppliesWhenLoading) {
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  Database::Arguments arguments = options();
  {
    std::ostringstream log;
    Database database(arguments, all, log, std::cerr);
    EXPECT_EQ(database.provide_texture_group_index().count(), 3u);
    EXPECT_EQ(database.provide_horizon_index().count(), 5u);
    EXPECT_NE(log.str().find("Indexing"), std::string::npos);
    // Asking twice must give the same object, not a second index.
    EXPECT_EQ(&database.provide_mapunit_index(), &database.provide_mapunit_index());
  }
  // Only map unit 200 now: the old files still hold every row.
  ORVEX::Seclusion one(false);
  one.include_pattern_cstr("200");
  std::ostringstream log;
  Database database(arguments, one, log, std::cerr);
  // The narrower selection passes down the tables: one map unit, its one component, and that
  // component's 2 of the 5 horizons.
  EXPECT_EQ(database.provide_mapunit_index().count(), 1u);
  EXPECT_EQ(database.provide_component_index().count(), 1u);
  EXPECT_EQ(database.provide_horizon_index().count(), 2u);
  EXPECT_TRUE(database.provide_horizon_index().was_loaded());
  // No table was read again, although the selection differs from the one the files were written
  // under.
  EXPECT_EQ(log.str().find("Indexing"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("Loading"), std::string::npos);
  USDA_NRCS::Component_record component;
  EXPECT_TRUE(database.get_component("C3", component));
  EXPECT_EQ(component.text("compname"), "Gamma");
  // C1 is not under the selected map unit. The failed call must also leave the record alone, so it
  // still holds Gamma from C3.
  EXPECT_FALSE(database.get_component("C1", component));
  EXPECT_EQ(component.text("compname"), "Gamma");

  // And back to all of them: nothing was hidden by the narrower run.
  std::ostringstream again_log;
  Database again(arguments, all, again_log, std::cerr);
  EXPECT_EQ(again.provide_horizon_index().count(), 5u);
}

// The pattern matches no key, so the map unit index is empty and no row below it finds its parent.
TEST_F(Table_indexer, NoSelectedMapUnitLeavesEveryIndexEmpty) {
  ORVEX::Seclusion none(false);
  none.include_pattern_cstr("nothing");
  Database::Arguments arguments = options();
  std::ostringstream log;
  Database database(arguments, none, log, std::cerr);
  EXPECT_EQ(database.provide_texture_group_index().count(), 0u);
  EXPECT_EQ(database.provide_component_index().count(), 0u);
}

// Runs through one index's life: built, loaded, rebuilt after the table grew, and rebuilt again
// after its file was cut.
TEST_F(Table_indexer, ChangedTableOrDamagedIndexIsRebuilt) {
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  const std::string table = tabular + "/chtexgrp.txt";
  const auto build = [&](std::ostringstream &log) {
    // Key and parent key are columns 5 and 4 of the table. No column count is passed, so short
    // rows would not be reported here.
    return Index(table, "chtexturegrp", "chtgkey", 5, 4, folder / "index", nullptr, &all, log, std::cerr);
  };
  std::ostringstream first, second, third, fourth;
  EXPECT_EQ(build(first).count(), 3u);
  EXPECT_TRUE(build(second).was_loaded());
  // The added row changes the table's size and with it the stamp, so the third build must not
  // load.
  std::ofstream(table, std::ios::app) << "\"S\"|\"\"|\"Yes\"|\"\"|\"H9\"|\"T9\"\r\n";
  // A row of 2 fields where 109 are needed: it must be named with its line number and left out, so
  // the count stays at 3.
  std::ofstream(tabular + "/comp.txt", std::ios::app) << "60|\"short\"\r\n";
  {
    Database::Arguments arguments = options();
    std::ostringstream log, errors;
    Database database(arguments, all, log, errors);
    EXPECT_EQ(database.provide_component_index().count(), 3u);
    EXPECT_NE(errors.str().find("comp.txt line 4 has 2 fields, fewer than the table's 109"), std::string::npos);
  }
  const Index grown = build(third);
  EXPECT_FALSE(grown.was_loaded());
  EXPECT_EQ(grown.count(), 4u);
  ASSERT_NE(grown.find("T9"), nullptr);
  // The table and its stamp are untouched, so load gets past the stamp and has to notice the
  // damage in the line itself, which has no second tab and no line end.
  std::ofstream(grown.get_index_file(), std::ios::trunc) << "12\tT1";  // cut short
  const Index repaired = build(fourth);
  EXPECT_FALSE(repaired.was_loaded());
  EXPECT_NE(fourth.str().find("damaged index file"), std::string::npos) << fourth.str();
  EXPECT_EQ(repaired.count(), 4u);
}

TEST_F(Table_indexer, UnsortedKeysAreMarkedAndSortedAndMissingTableGivesNoEntries) {
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  // Each row is 8 bytes with its line feed, so "b" starts at 0, "a" at 8 and "c" at 16. Only "a"
  // is lower than the key before it.
  const std::string table = folder.write("t.txt", "\"b\"|\"p\"\n\"a\"|\"p\"\n\"c\"|\"p\"\n");
  std::ostringstream built, loaded;
  // This object is dropped at once; it is made for the index file it leaves. The "unsorted" mark
  // is written only when loading, so a second index is needed to see it.
  Index(table, "t", "k", 0, 1, folder / "index", nullptr, &all, built, std::cerr);
  const Index index(table, "t", "k", 0, 1, folder / "index", nullptr, &all, loaded, std::cerr);
  EXPECT_NE(loaded.str().find("unsorted"), std::string::npos) << loaded.str();
  ASSERT_EQ(index.count(), 3u);
  EXPECT_EQ(index.entries()[0].key, "a");
  // Sorting changes the order of the entries but not their positions.
  EXPECT_EQ(index.find("a")->position, 8u);
  std::ostringstream log, errors;
  // A missing table does not throw: the cause goes to the errors stream and the index is empty.
  const Index missing(folder / "none.txt", "t", "k", 0, 1, std::nullopt, nullptr, &all, log, errors);
  EXPECT_NE(errors.str().find("unable to read survey table " + (folder / "none.txt") + ": No such file or directory"),
            std::string::npos);
  EXPECT_EQ(missing.count(), 0u);
}

// A table with its lines ended LF, CR LF or CR CR LF (a CR LF file converted
// once more) gives the same entries, and its rows the same last fields.
TEST_F(Table_indexer, EveryFormOfLineEndGivesTheSameEntriesAndRows) {
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  for (const std::string e : {"\n", "\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(e));
    const std::string table = folder.write(
        "chtexgrp.txt", "\"S\"|\"\"|\"Yes\"|\"\"|\"H1\"|\"T1\"" + e + "\"L\"|\"\"|\"Yes\"|\"\"|\"H2\"|\"T2\"" + e);
    // No index folder is given, so each pass reads the table itself.
    std::ostringstream log, errors;
    const Index index(table, "chtexturegrp", "chtgkey", 5, 4, std::nullopt, nullptr, &all, log, errors);
    EXPECT_EQ(errors.str(), "");
    ASSERT_EQ(index.count(), 2u);
    EXPECT_EQ(index.entries()[1].key, "T2");
    EXPECT_EQ(index.entries()[1].parent_key, "H2");
    USDA_NRCS::STATSGO2_SSURGO::Survey_table rows(table);
    USDA_NRCS::CHtexturegrp_record record;
    // The first row has 25 bytes without its line end, so the second starts at 26, 27 or 28.
    // Reading there shows that the offset counts every byte of the line end.
    ASSERT_TRUE(rows.read_row_at(index.find("T2")->position, record));
    EXPECT_EQ(record.texture(), "L");
    EXPECT_EQ(record.text("chtgkey"), "T2");
  }
}

TEST_F(Table_indexer, ATableThatIsNoRegularFileOrHasNoLineEndsIsRefusedWithItsCause) {
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  // The first row is good and is visited before the second is refused, so a count of 0 proves that
  // rows already gathered are dropped.
  const std::string long_line = "\"a\"|\"p\"\n\"b\"|" + std::string(ORVEX::longest_text_line + 1, 'x') + "\n";
  struct Case {
    std::string table, cause;
  } cases[] = {
      {"/dev/zero", "not a regular file: a device"},
      {folder.make_folder("folder.txt"), "Is a directory"},
      {folder.write("long.txt", long_line), "line 2 is longer than 1048576 bytes"},
  };
  for (const Case &c : cases) {
    std::ostringstream log, stream;
    const Index index(c.table, "t", "k", 0, 1, folder / "index", nullptr, &all, log, stream);
    const std::string errors = stream.str();
    EXPECT_NE(errors.find("unable to read survey table " + c.table + ": " + c.cause), std::string::npos) << errors;
    EXPECT_EQ(index.count(), 0u) << c.table;
    // All cases share the index name t_k.index, and none may leave a file that a later run would
    // load.
    EXPECT_FALSE(fs::exists(folder / "index/t_k.index")) << c.table;
  }
}

}  // namespace

namespace {

// get_end may replace tabular_folder, so the test sets it again before each further call. The
// steps share one folder, and the shortcut written midway stays there for the rest.
TEST(Survey_database_arguments, AMissingTabularFolderIsTakenFromTheShortcutElseTheDefault) {
  test_support::Temporary_folder folder;
  Database::Arguments arguments(folder / "missing", folder / "index");
  // No shortcut exists yet, so the default is taken.
  EXPECT_TRUE(arguments.get_end(folder.path().string()));
  EXPECT_EQ(arguments.tabular_folder, Database::default_tabular_folder);
  folder.write("STATSGO2-tabular.url",
               "[InternetShortcut]\r\nURL=file:///data/tabular\r\nWorkingDirectory=/data/tabular\r\n");
  arguments.tabular_folder = folder / "missing";
  EXPECT_TRUE(arguments.get_end(folder.path().string()));
  EXPECT_EQ(arguments.tabular_folder, "/data/tabular");
  // The shortcut is still present here, and an existing folder must win over it.
  arguments.tabular_folder = folder.path().string();  // an existing folder stays
  EXPECT_TRUE(arguments.get_end(folder.path().string()));
  EXPECT_EQ(arguments.tabular_folder, folder.path().string());
  arguments.tabular_folder = "nosuch";  // a folder typed is kept as typed, to be named
  EXPECT_TRUE(arguments.get_end(folder.path().string()));
  EXPECT_EQ(arguments.tabular_folder, "nosuch");
}

}  // namespace
