/*
 * Checks the lookups of the output database against files written for the purpose. One suite
 * shares a daily database that is written once by the fixture and opened read-only by each test,
 * which covers definitions, series records with qualities, and the date range. The last test
 * stands outside that suite, because it needs a database with no data records and writes its own.
 */
#include "programs/Skellimar/engine/output_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Skellimar/engine/daily_output_fixture.h"
#include "zeb/library/testdata/written_database.h"

namespace Skellimar {
namespace {

namespace fs = std::filesystem;

class Output_database : public ::testing::Test {
protected:
  // Runs once for the suite. The folder must exist before the path is formed, and the file is
  // complete before a test opens it.
  static void SetUpTestSuite() {
    folder = new test_support::Temporary_folder();
    path = new fs::path(folder->path() / "daily.ZEB");
    fixture::write_daily_output(*path);
  }
  static void TearDownTestSuite() {
    delete path;
    delete folder;
  }
  static inline test_support::Temporary_folder *folder = nullptr;
  static inline fs::path *path = nullptr;
};

TEST_F(Output_database, FindsTheFirstDefinitionOfACodeInFileOrder) {
  ZEB::Database_file_indexed file(path->c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  const auto precipitation = find_variable_definition(file, fixture::precipitation);
  ASSERT_TRUE(precipitation);
  EXPECT_EQ(precipitation->max_warning, 15.0f);
  EXPECT_EQ(precipitation->description, "Precipitation");
  // Codes that differ only in their qualification are definitions of their own.
  const auto minimum = find_variable_definition(file, fixture::temperature_min);
  const auto maximum = find_variable_definition(file, fixture::temperature_max);
  ASSERT_TRUE(minimum && maximum);
  EXPECT_EQ(minimum->min_warning, -20.0f);
  EXPECT_EQ(maximum->min_warning, -10.0f);
  // The mask clears the qualification byte, so this lookup fails unless all 32 bits are compared.
  EXPECT_FALSE(find_variable_definition(file, fixture::precipitation & 0x00FFFFFF));
  EXPECT_FALSE(find_variable_definition(file, 0x80999999));
}

TEST_F(Output_database, FindsTheSeriesRecordOfADateWithItsQualities) {
  ZEB::Database_file_indexed file(path->c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  std::vector<std::uint8_t> qualities;
  const std::uint32_t layer_code = fixture::soil_water | fixture::missing_layer;
  const auto *values = find_series_record(
      file, layer_code, ZEB::Time_query_single_date(2003001.0, ZEB::UT_day, ZEB::Time_query::at), qualities);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->size(), 365u);
  ASSERT_EQ(qualities.size(), 365u);
  // Values count from day 1 at index 0, so index 98 is day 99 and index 99 is day 100.
  EXPECT_FLOAT_EQ((*values)[0], fixture::layer_value_of(fixture::soil_water, 2, 2003001));
  EXPECT_EQ(qualities[98], 0);
  EXPECT_EQ(qualities[99], ORVEX::quality_missing);  // day 100
  // The 7 is a marker: a lookup that finds no record must leave the vector as it was.
  std::vector<std::uint8_t> untouched{7};
  EXPECT_EQ(find_series_record(file, layer_code,
                               ZEB::Time_query_single_date(2001001.0, ZEB::UT_day, ZEB::Time_query::at), untouched),
            nullptr);
  EXPECT_EQ(untouched, std::vector<std::uint8_t>{7});
}

TEST_F(Output_database, TheDataEndAtTheFirstOfTheLastYearsTrailingMissingDays) {
  ZEB::Database_file_indexed file(path->c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  EXPECT_EQ(get_earliest_date_time(file), 2002001.0);
  // Dates are year * 1000 + day. If the last day with a value were 200, the first missing one
  // would be 2004201, and that is the end expected here.
  EXPECT_EQ(get_latest_date_time(file), 2004000.0 + fixture::last_day_2004 + 1);
}

TEST(Output_database_extent, ADatabaseWithoutDataGivesTheLibrarysBounds) {
  test_support::Temporary_folder folder;
  const fs::path path = folder.path() / "daily.ZEB";
  {
    // The block ends the writing before the same path is opened again for reading below.
    zeb_test::Written_database writing(path.c_str());
    ZEB::Database_file_indexed file(writing.access(), false);
    file.initialize();
    file.finish();
  }
  {
    ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    EXPECT_EQ(get_earliest_date_time(file), ZEB::no_earliest_date_time);
    EXPECT_EQ(get_latest_date_time(file), ZEB::no_latest_date_time);
  }
}

}  // namespace
}  // namespace Skellimar
