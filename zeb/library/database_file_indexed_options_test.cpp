// The options of the indexed file that the phenology generation of the
// library reads with.
#include "zeb/library/database_file_indexed.h"

#include <gtest/gtest.h>

#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

// One file object serves both halves: the match mode changes after initialize() with no reload, so
// the lookups must consult it when they are called.
TEST(Database_file_indexed, MatchingByStandardNumberFindsEveryQualification) {
  Temp_path path("standard_number");
  zeb_test::run_struct_script({"year", path.str()});
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  const Time_query_single_date query(2021100.0, UT_day, Time_query::at);
  // 0x870001 has a zero top byte, while the stored codes carry a qualification there, as in
  // 0x02870001, so comparing full codes finds nothing.
  EXPECT_EQ(file.locate_data_record(0x20, 0x870001, query), nullptr);  // full codes only
  EXPECT_EQ(file.get_earliest_date_time(0, 0x870001), no_earliest_date_time);
  file.set_variable_match(Variable_match::standard_number_or_full_code);
  Binary_data_record_cowl *found = file.locate_data_record(0x20, 0x870001, query);
  // ASSERT rather than EXPECT, because the next check dereferences the pointer.
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->get_variable_code(), 0x02870001u);  // the first of the qualifications
  EXPECT_EQ(file.get_earliest_date_time(0, 0x870001), 2021001.0);
  // A full code still finds only itself.
  Binary_data_record_cowl *minimum = file.locate_data_record(0x20, 0x03870001, query);
  // With the top byte 0x03 given, the looser mode must not fall back to 0x02870001, which shares
  // the standard number 0x870001.
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(minimum->get_variable_code(), 0x03870001u);
}

TEST(Database_file_indexed, WithoutOntologicalDefinitionsSuchRecordsAreNotMade) {
  Temp_path path("ontological");
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("variable_ontological"));
  Database_file_indexed newest(path.c_str(), ORVEX::binary_mode_read, false);
  // The setter is not called here, so this covers the default; instanciate_record() is used before
  // initialize().
  EXPECT_NE(newest.instanciate_record(0x63), nullptr);
  Database_file_indexed older(path.c_str(), ORVEX::binary_mode_read, false);
  older.set_ontological_definitions_known(false);
  EXPECT_EQ(older.instanciate_record(0x63), nullptr);
  // Record type 0x63 being refused must not make loading fail; the file opens but yields no
  // earliest date.
  ASSERT_TRUE(older.initialize());
  EXPECT_EQ(older.get_earliest_date_time(0, 0), no_earliest_date_time);
}

}  // namespace
