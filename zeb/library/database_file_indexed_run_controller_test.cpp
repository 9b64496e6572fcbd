// The index rules and standard definitions of the irrigation-level run
// controller's build of the library.
#include "zeb/library/database_file_indexed.h"

#include <gtest/gtest.h>

#include "zeb/library/std_codes_run_controller.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t irrigation = 0x85510001;
constexpr std::uint32_t mm = 0x2043;

// Daily irrigation of 2001 (day d holds d / 10 mm) in one year-stamped
// series whose first three and last five days are missing.
void write_year_with_missing_ends(const std::string &path) {
  zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
  Database_file_indexed database(writing.access(), false);
  ASSERT_TRUE(database.initialize());
  const Data_record_creation_layout layout(0x20, irrigation, mm, UT_day, UT_year, 0);
  for (int day = 1; day <= 365; ++day) {
    ORVEX::Quality_clad quality(day <= 3 || day > 360 ? ORVEX::quality_missing : 0);
    bool created = false;
    const Time_query_single_date query(2001000.0 + day, UT_day, Time_query::at);
    database.set_value(day / 10.0f, query, mm, quality, layout, created, false);
  }
  ASSERT_TRUE(database.finish());
}

struct Opened {
  explicit Opened(const std::string &path, const Index_policy &policy)
      : file(path.c_str(), ORVEX::binary_mode_read, false) {
    file.set_index_policy(policy);
    EXPECT_TRUE(file.initialize());
  }
  float value(double date, std::uint32_t time_step, ORVEX::Quality_clad &quality) {
    std::uint32_t units = mm;
    return file.get_value(0x20, irrigation, Time_query_single_date(date, time_step, Time_query::at), units, quality);
  }
  Database_file_indexed file;
};

TEST(Database_file_indexed, RunControllerPolicyFindsADayOfASeriesWithMissingEnds) {
  Temp_path path("run_controller_days");
  write_year_with_missing_ends(path.str());
  Opened opened(path.str(), run_controller_index_policy);
  ORVEX::Quality_clad quality(0);
  EXPECT_FLOAT_EQ(opened.value(2001200.0, UT_day, quality), 20.0f);
  EXPECT_LT(quality.get_code(), ORVEX::quality_not_valid);
  // A query at another time step finds no record: missing, 0.
  ORVEX::Quality_clad other(0);
  EXPECT_EQ(opened.value(2001200.0, UT_year, other), 0.0f);
  EXPECT_EQ(other.get_code(), ORVEX::quality_missing);
  // A day of another year: missing.
  ORVEX::Quality_clad outside(0);
  EXPECT_EQ(opened.value(2002200.0, UT_day, outside), 0.0f);
  EXPECT_EQ(outside.get_code(), ORVEX::quality_missing);
}

TEST(Database_file_indexed, RunControllerPolicyEndsTheLatestBeforeTrailingMissingDays) {
  Temp_path path("run_controller_extent");
  write_year_with_missing_ends(path.str());
  {
    Opened opened(path.str(), run_controller_index_policy);
    // The leading missing days still count; the trailing ones end at the first.
    EXPECT_EQ(opened.file.get_earliest_date_time(0, 0), 2001001.0);
    EXPECT_EQ(opened.file.get_latest_date_time(0, 0), 2001361.0);
    EXPECT_EQ(opened.file.get_latest_date_time(0x20, irrigation), 2001361.0);
    // Nothing of another variable: the earliest lies above the latest.
    EXPECT_GT(opened.file.get_earliest_date_time(0x20, 0x05820001), opened.file.get_latest_date_time(0x20, 0x05820001));
  }
  Opened newest(path.str(), newest_index_policy);
  EXPECT_EQ(newest.file.get_latest_date_time(0, 0), 2001365.0);
}

TEST(Database_file_indexed, RunControllerPolicyLooksUpExactRecordCodes) {
  // A series of 16-bit floats (code 0x30) of maximum temperatures, 2021 days 1 to 3.
  Temp_path path("run_controller_float16");
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3_float16"));
  constexpr std::uint32_t tmax = 0x02870001;
  const Time_query_single_date query(2021002.0, UT_day, Time_query::at);
  for (const bool exact : {false, true}) {
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.set_index_policy(exact ? run_controller_index_policy : newest_index_policy);
    ASSERT_TRUE(file.initialize());
    std::uint32_t units = 0x0100;
    ORVEX::Quality_clad quality(0);
    EXPECT_EQ(file.get_value(0x20, tmax, query, units, quality), exact ? 0.0f : 2.0f) << exact;
    EXPECT_EQ(quality.get_code() == ORVEX::quality_missing, exact);
    ORVEX::Quality_clad own(0);
    EXPECT_EQ(file.get_value(0x30, tmax, query, units, own), 2.0f);
  }
}

TEST(Database_file_indexed, RunControllerStandardDefinitions) {
  const auto &table = run_controller::standard_variable_definitions();
  ASSERT_EQ(table.size(), 33u);
  const Variable_format_0 &maximum = table[2];
  EXPECT_EQ(maximum.abbreviation, "Tmax");
  EXPECT_EQ(maximum.get_variable_code(), 0x02870001u);
  std::string units;
  ORVEX::Units_clad(256).label_string(units);
  EXPECT_FALSE(units.empty());
  EXPECT_EQ(run_controller::definition_text(maximum),
            "max. air temperature [time_step_max] (-50.00-50.00 " + units + ")");
  EXPECT_EQ(table[10].description, "min. relative_humidity");
  EXPECT_EQ(table[11].description, "avg. relative_humidity");
  // The daytime and full-day deficits share one code.
  EXPECT_EQ(table[27].abbreviation, "VPDdaytime");
  EXPECT_EQ(table[28].abbreviation, "VPDfullday");
  EXPECT_EQ(table[27].get_variable_code(), table[28].get_variable_code());
  EXPECT_STREQ(run_controller::qualification_label(3), "time_step_min ");
  EXPECT_STREQ(run_controller::qualification_label(14), "Unknown qualification code");
  // The record body of a definition: its description and 25 bytes.
  EXPECT_EQ(maximum.compute_variable_format_size(), std::string("max. air temperature").size() + 25);
}

}  // namespace
