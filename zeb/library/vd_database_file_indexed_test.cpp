#include "zeb/library/vd_database_file_indexed.h"

#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t tmax = 0x02870001;

// Daily values 1990 to 1999; value = year + day / 1000.
void write_decade(const Temp_path &path) {
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  zeb_test::Written_database writing(path.c_str());
  VD_ZEB::Database_file_indexed file(writing.access(), false);
  file.initialize();
  for (double date = 1990001.0; date < 2000001.0; date = add_days(date, 1)) {
    ORVEX::Quality_clad quality(0);
    bool created = false;
    const float value = static_cast<float>(year_of(date)) + day_of_year_of(date) / 1000.0f;
    file.set_value(value, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, quality, layout, created,
                   false);
  }
}

float read(VD_ZEB::Database_file_indexed &file, double date, int &quality_code) {
  std::uint32_t units = 0;
  ORVEX::Quality_clad quality(191);
  const float value = file.get_value(0x20, tmax, Time_query_single_date(date, UT_day, Time_query::at), units, quality);
  quality_code = quality.get_code();
  return value;
}

TEST(VD_ZEB_Database_file_indexed, ReadsLikeItsBaseWhenNothingIsSwitchedOn) {
  Temp_path path("vd_plain");
  write_decade(path);
  VD_ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  int quality = 0;
  EXPECT_FLOAT_EQ(read(file, 1995100.0, quality), 1995.1f);
  EXPECT_EQ(quality, 0);
  EXPECT_EQ(read(file, 1985100.0, quality), 0.0f);
  EXPECT_EQ(quality, quality_missing);
}

TEST(VD_ZEB_Database_file_indexed, CutOffHidesLaterData) {
  Temp_path path("vd_cut_off");
  write_decade(path);
  VD_ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.set_cut_off(1999001.0);
  int quality = 0;
  read(file, 1999001.0, quality);
  EXPECT_EQ(quality, quality_missing);
  EXPECT_FLOAT_EQ(read(file, 1998365.0, quality), 1998.365f);
  EXPECT_EQ(file.get_latest_date_time(0x20, tmax), 1999001.0);
}

// The cut-off holds within the record a value was just read from, whether
// the file is asked as itself or as the base class.
TEST(VD_ZEB_Database_file_indexed, CutOffHidesLaterDataOfTheRecordJustRead) {
  Temp_path path("vd_cut_off_within");
  write_decade(path);
  VD_ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.set_cut_off(1998200.0);
  ZEB::Database_file_indexed &base = file;
  for (int round = 0; round < 2; ++round) {
    int quality = 0;
    EXPECT_FLOAT_EQ(read(file, 1998100.0, quality), 1998.1f);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(read(file, 1998300.0, quality), 0.0f);
    EXPECT_EQ(quality, quality_missing);
    std::uint32_t units = 0;
    ORVEX::Quality_clad as_base(0);
    EXPECT_EQ(base.get_value(0x20, tmax, Time_query_single_date(1998250.0, UT_day, Time_query::at), units, as_base),
              0.0f);
    EXPECT_EQ(as_base.get_code(), quality_missing) << "asked as the base class";
  }
}

TEST(VD_ZEB_Database_file_indexed, SubstitutesYearsOutsideTheData) {
  Temp_path path("vd_substitute");
  write_decade(path);
  VD_ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.enable_substitution(0, 0);
  int quality = 0;
  EXPECT_FLOAT_EQ(read(file, 1985100.0, quality), 1994.1f);  // cycled by the span
  EXPECT_EQ(quality, ZEB_XXX_from_quality(0, 4));
  EXPECT_FLOAT_EQ(read(file, 1995100.0, quality), 1995.1f);
  EXPECT_EQ(quality, 0);
  // Day 366 of a leap year read from a year of 365 days.
  EXPECT_FLOAT_EQ(read(file, 1988366.0, quality), 1997.365f);
  // A year after the data is cycled back into them.
  read(file, 2005100.0, quality);
  EXPECT_LT(quality, 128);
}

// A cycle of no years (span plus step below 1) cannot move a year into the
// data: the day reads missing instead of the search running forever.
TEST(VD_ZEB_Database_file_indexed, YearsThatCannotBeCycledReadMissing) {
  Temp_path path("vd_no_cycle");
  write_decade(path);  // span 9 years
  for (const std::int8_t step : {std::int8_t{-9}, std::int8_t{-10}, std::int8_t{-100}}) {
    VD_ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    file.enable_substitution(0, step);
    int quality = 0;
    EXPECT_EQ(read(file, 1985100.0, quality), 0.0f) << int{step};
    EXPECT_EQ(quality, quality_missing) << int{step};
    EXPECT_FLOAT_EQ(read(file, 1995100.0, quality), 1995.1f) << int{step};
  }
}

}  // namespace
