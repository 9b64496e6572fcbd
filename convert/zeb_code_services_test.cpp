/*
 * Checks the units texts, the time-step ranking, the status mapping and the replacement of values
 * on small cases. The units test writes a temporary database and opens it again for reading, so
 * describe_units runs both where it may append a definition and where it may not.
 */
#include "convert/zeb_code_services.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/quality/quality.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/variable_format.h"

namespace ZEB {
namespace {

// Counts from the start of the database to the end of its definitions. It can alternate with
// describe_units because both begin their scan anew.
std::size_t units_definitions(Database_file &database) {
  std::size_t count = 0;
  database.read_record(0);
  while (database.read_record(code_units_definition_format_0, 1)) ++count;
  return count;
}

TEST(describe_units, AddsADefinitionOnlyToADatabaseOpenForWriting) {
  test_support::Temporary_folder folder;
  const std::string name = (folder.path() / "units.ZEB").string();
  {
    // The enclosing block ends the writer and its database before the same file is opened for
    // reading.
    zeb_test::Written_database writing(name.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed database(writing.access(), false);
    ASSERT_TRUE(database.initialize());
    // The new database has no definition yet, so this call composes "mm" and appends the one
    // record counted next.
    EXPECT_EQ(describe_units(database, 0x2043, true), "mm");
    EXPECT_EQ(units_definitions(database), 1u);
    EXPECT_EQ(describe_units(database, 0x2043, true), "mm");  // found, not added again
    EXPECT_EQ(units_definitions(database), 1u);
    ASSERT_TRUE(database.finish());
  }
  Database_file_indexed source(name.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(source.initialize());
  // 0x2000 is not on file: its text is composed for this call alone, and the one definition
  // counted below is still that of 0x2043.
  EXPECT_EQ(describe_units(source, 0x2000, true), "m");
  EXPECT_EQ(units_definitions(source), 1u);  // a source database stays as it was
  // Neither defined nor standard.
  EXPECT_EQ(describe_units(source, 5, true), "?");
  EXPECT_EQ(describe_units(source, 5, false), "Undefined ZEB units, binary:101");
}

TEST(compare_time_steps, RanksByTheTable) {
  EXPECT_EQ(compare_time_steps(0x1800, 0x1900), -1);
  EXPECT_EQ(compare_time_steps(0x1900, 0x1800), 1);
  EXPECT_EQ(compare_time_steps(0x1900, 0x1900), 0);
  EXPECT_EQ(compare_time_steps(0x7777, 0), 0);  // outside the table: as code 0
  // Rank 34 against 30 in the table.
  EXPECT_EQ(compare_time_steps(0x1A00, 0x1200), 1);
}

TEST(quality_for_status, MapsTheTenStatusCodes) {
  // The index is the status; the zeros at both ends stand for 0 and 11, just outside the mapped
  // range.
  const std::uint8_t expected[] = {0, 130, 138, 137, 139, 135, 134, 136, 132, 131, 133, 0};
  for (std::uint32_t status = 0; status < 12; ++status) EXPECT_EQ(quality_for_status(status), expected[status]);
}

TEST(replace_missing_values, ReplacesMissingAndNotValidOnly) {
  std::vector<float> values;
  const Data_record_creation_layout layout(0x20, 0x05820001, 0x2043, 0x1900, 0x1A00, 0);
  Binary_data_record_cowl record(values, layout, 2001001.0, false);
  const std::uint8_t qualities[] = {ORVEX::quality_missing, ORVEX::quality_not_valid, ORVEX::quality_out_of_range,
                                    ORVEX::quality_measured};
  for (std::int32_t at = 0; at < 4; ++at) {
    ORVEX::Quality_clad quality(qualities[at]);
    // Places 0 to 3 hold the values 1 to 4, so an untouched place can be told from a replaced one.
    record.set_at(at, float(at + 1), quality, true);
  }
  // Two of the four places set above are replaced, and so is every place never set, which the
  // count expects to start out as missing or not valid.
  EXPECT_EQ(replace_missing_values(record, 0.0f, ORVEX::quality_measured), 2u + (record.get_num_values() - 4));
  EXPECT_EQ(record.quality_at(0), ORVEX::quality_measured);
  EXPECT_EQ(record.value_at(1), 0.0f);
  EXPECT_EQ(record.quality_at(2), ORVEX::quality_out_of_range);  // out of range stays
  EXPECT_EQ(record.value_at(2), 3.0f);
  EXPECT_EQ(record.value_at(3), 4.0f);
}

}  // namespace
}  // namespace ZEB
