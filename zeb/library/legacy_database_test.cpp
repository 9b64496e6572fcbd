/*
 * Writes and reads ZEB files through the older generation's shim, then checks the results by raw
 * bytes, by record counts, through the current library and through a separate script reader. A
 * writing test usually makes a Written_database over a temporary path, hands its access() to a
 * ZEB_indexed_database, and lets both go out of scope before the file is examined. Quality and
 * units are passed by reference and are both question and answer, so their starting values are
 * part of many checks. The small helpers fix one common case, a daily temperature series with one
 * record per year.
 */
#include "zeb/library/legacy_database.h"

#include <gtest/gtest.h>

#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_test_support.h"

#include <algorithm>
#include <sstream>

namespace {

using namespace legacy::ZEB;
using ::ZEB::Time_query;
using Bytes = std::vector<unsigned char>;

constexpr std::uint32_t TMAX = ZEB_STD_VC_max_temperature;
constexpr std::uint32_t TMIN = ZEB_STD_VC_min_temperature;
constexpr std::uint32_t PRECIP = ZEB_STD_VC_precipitation;

// Daily float32 series of a year, stamped on 1 January.
ZEB_data_record_creation_layout daily_layout(std::uint32_t variable, std::uint32_t units) {
  // The last field is the quality of days that have no value yet: after storing day 100 alone, day
  // 101 of the same record reads as 0 with ZEB_missing.
  return {ZEB_data_set_year_var_units, variable, units, ::ZEB::UT_day, ::ZEB::UT_year, ZEB_missing};
}

// Dates are numbers of the form year * 1000 + day of the year, so 2021032 is 1 February 2021 and
// 2021365 is the last day of that year.
ZEB_time_query_single_date day(double date) { return {date, ::ZEB::UT_day, Time_query::at}; }

// The layout is fixed to units 0x100 whatever the units argument says, so passing other units
// makes set_value convert or refuse. Quality is taken by value: the code that set_value writes
// back is dropped here, and a test that needs it must call set_value itself.
float store(ZEB_indexed_database &db, double date, float value, std::uint8_t quality, std::uint32_t units = 0x100,
            bool *created = nullptr, std::uint32_t variable = TMAX) {
  bool made = false;
  const float answer = db.set_value(value, day(date), units, quality, daily_layout(variable, 0x100), made, false);
  if (created) *created = made;
  return answer;
}

// Walks the raw file without the library, so that the shim's own reading cannot hide a writing
// error. Each record is a 2-byte code and a 4-byte length, both low byte first, then that many
// bytes of data. The bytes 40 00 02 00 00 00 00 01 give code 0x40 and length 2, so the next record
// starts at 8.
std::size_t count_records(const std::filesystem::path &path, std::uint16_t code) {
  const Bytes bytes = zeb_test::file_bytes(path);
  std::size_t count = 0;
  for (std::size_t at = 0; at + 6 <= bytes.size();) {
    const std::uint16_t found = static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted
    // by 24 as an int would reach the sign bit.
    const std::uint32_t length =
        bytes[at + 2] | (bytes[at + 3] << 8) | (bytes[at + 4] << 16) | (std::uint32_t(bytes[at + 5]) << 24);
    if (found == code) ++count;
    // The length does not include the 6 header bytes. A record cut short by the end of the file is
    // still counted, since its header was whole, and then ends the loop.
    at += 6 + length;
  }
  return count;
}

TEST(ZEB_indexed_database, ANewFileGetsOneBeginningOfFileMarkerOfVersion256) {
  zeb_test::Temp_path path("new.ZEB");
  // The second opening finds the marker already in the file and must not add another.
  for (int opening = 0; opening < 2; ++opening) {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    db.initialize();
    db.finish();
  }
  // Code 0x40, length 2, then the version as 00 01, low byte first: 0x0100 is 256.
  EXPECT_EQ(zeb_test::file_bytes(path.path), (Bytes{0x40, 0, 2, 0, 0, 0, 0, 1}));
}

TEST(ZEB_indexed_database, HeaderRecordsAreAppendedOnEveryCall) {
  zeb_test::Temp_path path("headers.ZEB");
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    db.write_generating_application(3, "Hevrillon");
    db.write_generating_application(3, "Hevrillon");
    db.write_general_comment("imported");
    // finish() is not called in this block, so the counts below also show that these records reach
    // the file without it.
    db.write_end_definitions_marker();
  }
  EXPECT_EQ(count_records(path.path, 0x5A), 2u);
  EXPECT_EQ(count_records(path.path, 0x58), 1u);
  EXPECT_EQ(count_records(path.path, 0x42), 1u);
}

TEST(ZEB_indexed_database, WhatTheShimWritesReadsThroughTheCurrentLibraryWithRawOlderQualities) {
  zeb_test::Temp_path path("written.ZEB");
  const struct {
    double date;
    float value;
    std::uint8_t quality;
  } days[] = {{2021001, 1.5f, ZEB_measured},
              {2021002, 2.5f, ZEB_estimated},
              {2021003, 3.5f, ZEB_generated},
              {2022365, -4.25f, ZEB_forecasted}};
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    // The first three days share the record of 2021, and the last one needs a second record for
    // 2022.
    for (const auto &d : days) store(db, d.date, d.value, d.quality);
    ASSERT_TRUE(db.finish());
  }
  ::ZEB::Database_file_indexed current(path.str().c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(current.initialize());
  for (const auto &d : days) {
    ORVEX::Quality_clad quality(191);
    std::uint32_t units = 0;
    EXPECT_EQ(current.get_value(ZEB_data_set_year_var_units, TMAX, day(d.date), units, quality), d.value) << d.date;
    EXPECT_EQ(quality.get_code(), d.quality) << d.date;  // the older numbering, as stored
    EXPECT_EQ(units, 0x100u);
  }
  // The independent reader agrees on the second day.
  const std::string dump = zeb_test::run_struct_script({"dump", path.str()});
  // 40200000 is the bit pattern of the float 2.5: an exponent of 1 and a fraction of 1.25, so 1.25
  // * 2.
  EXPECT_NE(dump.find("1 40200000 1\n"), std::string::npos) << dump;
}

TEST(ZEB_indexed_database, AnIndependentlyWrittenFileReadsWithoutItsSixteenBitSeries) {
  zeb_test::Temp_path path("python.ZEB");
  zeb_test::run_struct_script({"year", path.str()});
  const std::string before = zeb_test::run_struct_script({"dump", path.str()});
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    std::uint32_t units = 0;
    std::uint8_t quality = 0;
    // tmax(10) of the writer: 12 + 15 sin((10 - 100) 2 pi / 365) to 2 decimals, quality 4 every tenth day.
    EXPECT_NEAR(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021010), units, quality), -3.0f, 1e-6f);
    // Day 10 gives sin(-1.549) = -0.9998, so 12 - 14.997 rounds to -3.00. Being a tenth day, it
    // also carries quality 4.
    EXPECT_EQ(quality, 4);
    // Units went in as 0, which asks for no conversion, and come back as the record's own.
    EXPECT_EQ(units, 0x100u);
    EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMIN, day(2021011), units, quality),
              db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021011), units, quality) - 10.0f);
    // Day 11 is not a tenth day, so the 4 left from the earlier read must have been overwritten.
    EXPECT_EQ(quality, 0);
    // The 2022 precipitation is a 16-bit float series: never found.
    EXPECT_EQ(db.get_no_create(0x30, PRECIP, day(2022005), units, quality), 0.0f);
    EXPECT_EQ(quality, ZEB_missing);
    EXPECT_EQ(db.get_no_create(0, PRECIP, day(2022005), units, quality), 0.0f);
    // With nothing matching, the earliest answer is larger than the latest, a pair that no real
    // series gives.
    EXPECT_EQ(db.get_earliest_date_time(0, PRECIP), 9999365.0);
    EXPECT_EQ(db.get_latest_date_time(0, PRECIP), 0.0);
    EXPECT_EQ(db.get_earliest_date_time(0, TMAX), 2021001.0);
    EXPECT_EQ(db.get_latest_date_time(0, TMAX), 2021365.0);
    // By physical property: both temperatures.
    EXPECT_EQ(db.get_latest_date_time(0, 0x870001), 2021365.0);
    // A change elsewhere in the file leaves the unknown record as it was.
    store(db, 2021020, 30.0f, ZEB_measured);
    ASSERT_TRUE(db.finish());
  }
  const std::string after = zeb_test::run_struct_script({"dump", path.str()});
  // Cuts the dump from the first mention of the precipitation variable to its end, which leaves
  // out the temperature record changed above. substr throws if find gives npos, so the text from
  // before the change is checked first.
  const auto precip_part = [](const std::string &text) { return text.substr(text.find("variable=0x5820001")); };
  ASSERT_NE(before.find("variable=0x5820001"), std::string::npos);
  EXPECT_EQ(precip_part(after), precip_part(before));
  // Without this check, the equality above would also pass if the store had changed nothing at
  // all.
  EXPECT_NE(after, before);
}

// Both generations over one independently written file (temperatures of
// 2021 and a 16-bit float precipitation series of 2022): each index answers
// the first and last date-times, its empty answers and its look-ups by its
// own rules. The older one also matches date-times by the standard number,
// answers 0 as the latest of no data and knows no 16-bit float series; the
// newest matches by the full code and finds the 16-bit form of a series.
TEST(ZEB_indexed_database, BothGenerationsAnswerTheSameFileByTheirOwnIndexRules) {
  zeb_test::Temp_path path("both.ZEB");
  zeb_test::run_struct_script({"year", path.str()});
  // The two generations share the earliest answer for no data but differ in the latest, so a
  // caller that tests for an empty series must know which library answered.
  constexpr double none_earliest = 9999365.0, newest_none_latest = -9999001.0, older_none_latest = 0.0;
  constexpr std::uint32_t temperature_number = 0x870001;  // the standard number of both temperatures
  // Each row asks both libraries the same question and holds both sets of answers. Two rows show
  // the split best. By standard number, the older index gives date-times but locates no record, so
  // its looser match does not extend to look-ups. For any variable of a code, the newest reaches
  // 2022365 through the precipitation series, while the older stops at 2021365 because it does not
  // see that series.
  const struct Case {
    const char *what;
    std::uint16_t record_code;  // 0: any
    std::uint32_t variable;     // 0: any
    double date;                // a record look-up's date-time
    double newest_earliest, newest_latest;
    bool newest_finds;
    double older_earliest, older_latest;
    bool older_finds;
  } cases[] = {
      {"a series by its codes", ZEB_data_set_year_var_units, TMAX, 2021010, 2021001, 2021365, true, 2021001, 2021365,
       true},
      {"a series of any record code", 0, TMAX, 2021010, 2021001, 2021365, true, 2021001, 2021365, true},
      {"a date outside the series", 0, TMIN, 2020010, 2021001, 2021365, false, 2021001, 2021365, false},
      {"by standard number", 0, temperature_number, 2021010, none_earliest, newest_none_latest, false, 2021001, 2021365,
       false},
      {"a 16-bit float series", ZEB_data_set_year_var_units, PRECIP, 2022005, 2022001, 2022365, true, none_earliest,
       older_none_latest, false},
      {"a 16-bit float series of any code", 0, PRECIP, 2022005, 2022001, 2022365, true, none_earliest,
       older_none_latest, false},
      {"another record code", ZEB_data_set_date_var_units, TMAX, 2021010, none_earliest, newest_none_latest, false,
       none_earliest, older_none_latest, false},
      {"any variable of a code", ZEB_data_set_year_var_units, 0, 2021010, 2021001, 2022365, true, 2021001, 2021365,
       true},
      {"anything", 0, 0, 2021010, 2021001, 2022365, true, 2021001, 2021365, true},
  };
  ::ZEB::Database_file_indexed newest(path.str().c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(newest.initialize());
  // Unlike the newest database, this one gets no initialize() call, and its answers must be right
  // all the same.
  ZEB_indexed_database older(path.str().c_str(), true);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(newest.get_earliest_date_time(c.record_code, c.variable), c.newest_earliest);
    EXPECT_EQ(newest.get_latest_date_time(c.record_code, c.variable), c.newest_latest);
    EXPECT_EQ(older.get_earliest_date_time(c.record_code, c.variable), c.older_earliest);
    EXPECT_EQ(older.get_latest_date_time(c.record_code, c.variable), c.older_latest);
    EXPECT_EQ(newest.locate_data_record(c.record_code, c.variable, day(c.date)) != nullptr, c.newest_finds);
    EXPECT_EQ(older.locate_data_record(c.record_code, c.variable, day(c.date)) != nullptr, c.older_finds);
  }
}

TEST(ZEB_indexed_database, ATruncatedFileIsReadUpToTheDamageAndTheDamagedTailKept) {
  zeb_test::Temp_path path("truncated.ZEB");
  zeb_test::run_struct_script({"year", path.str()});
  Bytes bytes = zeb_test::file_bytes(path.path);
  // Cut inside the second series (TMIN): BOF 8, description 20, TMAX 6 + 17 + 365 * 5.
  const std::size_t tmin_at = 8 + 6 + 14 + 6 + 17 + 365 * 5;
  bytes.resize(tmin_at + 100);
  zeb_test::write_bytes(path.path, bytes);
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    // A false result here does not make the database useless: the records before the cut are still
    // indexed, read and changed below.
    EXPECT_FALSE(db.initialize());
    std::uint32_t units = 0;
    std::uint8_t quality = 0;
    EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMIN, day(2021011), units, quality), 0.0f);
    // The damaged series answers as one that is not there, even though day 11 was asked of a
    // record whose header survives.
    EXPECT_EQ(quality, ZEB_missing);
    EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021011), units, quality) != 0.0f, true);
    // This changes the intact series that lies before the damaged one, so the write has to leave
    // the tail at its offset.
    store(db, 2021012, 99.0f, ZEB_measured, 0x100, nullptr, TMAX);
    db.finish();
  }
  const Bytes after = zeb_test::file_bytes(path.path);
  // This must come first: std::equal takes no end for its second range and would read past a
  // shorter file.
  ASSERT_GE(after.size(), bytes.size());
  // Everything from the damaged record on is as it was.
  EXPECT_TRUE(std::equal(bytes.begin() + tmin_at, bytes.end(), after.begin() + tmin_at));
}

TEST(ZEB_indexed_database, OntologicalDefinitionsAreLeftInPlaceAndNeverReturned) {
  zeb_test::Temp_path path("ontological.ZEB");
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("variable_ontological"));
  const Bytes before = zeb_test::file_bytes(path.path);
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    // The file does hold a definition record, but the shim neither returns it here nor stops at it
    // in the walk below.
    EXPECT_EQ(db.get_variable_definition(TMAX), nullptr);
    std::size_t seen = 0;
    for (auto *record = db.goto_BOF(); record; record = db.goto_next()) ++seen;
    EXPECT_EQ(seen, 1u);  // the marker alone
    // Since the record in the file is not taken for a definition of this variable, an ordinary one
    // is added behind it.
    db.include_var_code_def(ZEB_STD_VD_max_temperature);
  }
  const Bytes after = zeb_test::file_bytes(path.path);
  // The growth shows that a definition was really added; the old bytes must then be an unchanged
  // start of the new file.
  ASSERT_GT(after.size(), before.size());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  ZEB_indexed_database db(path.str().c_str(), true);
  ASSERT_NE(db.get_variable_definition(TMAX), nullptr);
  EXPECT_EQ(db.get_variable_description(TMAX), "max. air temperature");
  // The text for an unknown variable spells its code in binary, and 5 is 101.
  EXPECT_EQ(db.get_variable_description(5), "Undefined ZEB variable, binary:101");
}

TEST(ZEB_indexed_database, ASecondYearsRecordIsFoundAndTheFirstYearsRecordReused) {
  zeb_test::Temp_path path("years.ZEB");
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    bool created = false;
    store(db, 2020100, 1.0f, ZEB_measured, 0x100, &created);
    EXPECT_TRUE(created);
    store(db, 2021100, 2.0f, ZEB_measured, 0x100, &created);
    EXPECT_TRUE(created);
    // Day 200 of 2020 falls in the first record although the one for 2021 was made later, so the
    // search must go by the date's year and not simply take the latest record.
    store(db, 2020200, 3.0f, ZEB_measured, 0x100, &created);
    EXPECT_FALSE(created);
    // Estimated over measured is refused: the stored value and quality come back.
    std::uint8_t quality = ZEB_estimated;
    bool made = false;
    // The answer is what the file holds after the call, not what was offered: 2.0 instead of 9.0,
    // with quality changed from estimated to measured. A caller can detect a refusal only by
    // comparing these.
    EXPECT_EQ(db.set_value(9.0f, day(2021100), 0x100, quality, daily_layout(TMAX, 0x100), made, false), 2.0f);
    EXPECT_EQ(quality, ZEB_measured);
    ASSERT_TRUE(db.finish());
  }
  // Three accepted stores made two records, one for each year.
  EXPECT_EQ(count_records(path.path, ZEB_data_set_year_var_units), 2u);
  ZEB_indexed_database db(path.str().c_str(), true);
  std::uint32_t units = 0;
  std::uint8_t quality = 0;
  EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2020200), units, quality), 3.0f);
  EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021100), units, quality), 2.0f);
  EXPECT_EQ(quality, ZEB_measured);
  // A day without a value in a year's record is missing; a year without a record too.
  EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021101), units, quality), 0.0f);
  EXPECT_EQ(quality, ZEB_missing);
  EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2019101), units, quality), 0.0f);
  EXPECT_EQ(quality, ZEB_missing);
  // These are the bounds of the records, not of the stored days: only days 100 and 200 of 2020
  // have values, yet the series starts at 2020001 and ends at 2021365.
  EXPECT_EQ(db.get_earliest_date_time(ZEB_data_set_year_var_units, TMAX), 2020001.0);
  EXPECT_EQ(db.get_latest_date_time(ZEB_data_set_year_var_units, TMAX), 2021365.0);
  EXPECT_EQ(db.get_earliest_date_time(ZEB_data_set_date_var_units, TMAX), 9999365.0);
}

TEST(ZEB_indexed_database, UnitsAreConvertedInTheOlderNumberingAndRefusedWhenTheyCannotBe) {
  zeb_test::Temp_path path("units.ZEB");
  zeb_test::Written_database writing(path.str().c_str());
  ZEB_indexed_database db(writing.access());
  // Fahrenheit into a Celsius series.
  store(db, 2021001, 50.0f, ZEB_measured, 0x8100);
  std::uint32_t units = 0;
  std::uint8_t quality = 0;
  // (50 - 32) * 5 / 9 = 10. The value is converted once when it is stored, and units of 0 then
  // return it as it stands in the record.
  EXPECT_NEAR(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021001), units, quality), 10.0f, 1e-5);
  EXPECT_EQ(units, 0x100u);
  // Units that are not 0 ask for the answer in those units, so the stored 10 comes back as 50.
  units = 0x8100;
  EXPECT_NEAR(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021001), units, quality), 50.0f, 1e-4);
  EXPECT_EQ(units, 0x8100u);
  // A units code that does not convert: nothing stored, and reading answers the record's units.
  EXPECT_EQ(store(db, 2021002, 7.0f, ZEB_measured, 0x2043), 0.0f);
  units = 0x2043;
  EXPECT_EQ(db.get_no_create(ZEB_data_set_year_var_units, TMAX, day(2021002), units, quality), 0.0f);
  EXPECT_EQ(quality, ZEB_missing);
  // The requested 0x2043 has been replaced by the record's 0x100. A caller must therefore read the
  // units after the call and not assume that the request was met.
  EXPECT_EQ(units, 0x100u);
  // Decimal percent (older 0x0004) into a percent series: the current convertor's 0x0014.
  bool made = false;
  quality = ZEB_measured;
  const ZEB_data_record_creation_layout humidity = daily_layout(ZEB_STD_VC_max_relative_humidity, 0x3);
  // The answer is in the layout's units, not the caller's: 0.5 as a decimal fraction comes back as
  // 50 percent.
  EXPECT_NEAR(db.set_value(0.5f, day(2021001), 0x0004, quality, humidity, made, false), 50.0f, 1e-4);
}

TEST(ZEB_indexed_database, TheOldestBuildConvertsNoPercentsAndHoldsAYearlySeriesToItsYear) {
  zeb_test::Temp_path path("oldest.ZEB");
  const ZEB_data_record_creation_layout yearly(ZEB_data_set_year_var_units, PRECIP, 0x2043, ::ZEB::UT_year, 0,
                                               ZEB_missing);
  for (const Database_profile *profile : {&later_database_profile, &oldest_database_profile}) {
    const bool oldest = profile == &oldest_database_profile;
    SCOPED_TRACE(oldest ? "oldest" : "later");
    // Each profile must start with no file, or the second would find the records of the first. The
    // databases are local to the loop body, so they are gone before the next removal.
    std::filesystem::remove(path.path);
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access(), *profile);
    std::uint8_t quality = ZEB_measured;
    bool made = false;
    const ZEB_data_record_creation_layout humidity = daily_layout(ZEB_STD_VC_max_relative_humidity, 0x3);
    // An answer of 0 is how a refused conversion shows: the oldest profile does not turn 0.5 into
    // 50.
    EXPECT_NEAR(db.set_value(0.5f, day(2021001), 0x0004, quality, humidity, made, false), oldest ? 0.0f : 50.0f, 1e-4);
  }
  // A yearly series of two values from 2001: the second year is the record's in the later build only.
  for (const Database_profile *profile : {&later_database_profile, &oldest_database_profile}) {
    const bool oldest = profile == &oldest_database_profile;
    SCOPED_TRACE(oldest ? "oldest" : "later");
    std::filesystem::remove(path.path);
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_database db(writing.access(), *profile);
    bool made = false;
    // Both values go into one record stamped 2001, so 400 belongs to 2001 and 500 to 2002.
    ASSERT_TRUE(db.set_vector({400.0f, 500.0f}, 2001001, 0x2043, ZEB_measured, yearly, made));
    std::uint32_t units = 0;
    // Quality starts as measured, so the not-valid code expected from the oldest profile must have
    // been written by the failed read.
    std::uint8_t quality = ZEB_measured;
    const ZEB_time_query_single_date second_year(2002001, ::ZEB::UT_year, Time_query::at);
    EXPECT_EQ(db.get_value(PRECIP, second_year, units, quality), oldest ? 0.0f : 500.0f);
    EXPECT_EQ(quality, oldest ? ZEB_not_valid : ZEB_measured);
  }
}

TEST(ZEB_indexed_database, UnitsDefinitionsAreComposedOnceAndDefinitionsIncludedOnce) {
  zeb_test::Temp_path path("definitions.ZEB");
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    // On a writable database, a definition that is missing is composed and added to the file. The
    // second call finds that one, which is why the count below does not grow.
    ZEB_units_definition_format_0_record *made = db.get_units_definition(0x2043);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->definition.description.empty());
    ASSERT_NE(db.get_units_definition(0x2043), nullptr);
    EXPECT_TRUE(db.include_var_code_def(ZEB_STD_VD_precipitation));
    EXPECT_FALSE(db.include_var_code_def(ZEB_STD_VD_precipitation));
    ::ZEB::Units_definition units;
    units.units_code.set(0x100);
    units.description = "degrees Celsius";
    EXPECT_TRUE(db.include_units_code_def(units));
    EXPECT_FALSE(db.include_units_code_def(units));
  }
  // One record was composed for 0x2043 and one included for 0x100; the refused repeat added
  // nothing.
  EXPECT_EQ(count_records(path.path, 0x64), 2u);
  EXPECT_EQ(count_records(path.path, 0x60), 1u);
  const Bytes before = zeb_test::file_bytes(path.path);
  {
    ZEB_indexed_database read_only(path.str().c_str(), true);
    EXPECT_FALSE(read_only.include_var_code_def(ZEB_STD_VD_snow_depth));
    // Nothing may be composed on a read-only database, so units without a record answer null,
    // while 0x100 is found in the file.
    EXPECT_EQ(read_only.get_units_definition(0x2000), nullptr);
    ASSERT_NE(read_only.get_units_definition(0x100), nullptr);
  }
  EXPECT_EQ(zeb_test::file_bytes(path.path), before);
}

TEST(ZEB_indexed_database, LocationIsReplacedInPlaceOfTheOldOneAndPeriodsMatchByTheirOptions) {
  zeb_test::Temp_path path("location.ZEB");
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    EXPECT_EQ(db.get_location_record(), nullptr);
    auto first = std::make_unique<ZEB_location_record>();
    first->set_station_ID_code("S1");
    // The database takes over the record, so the moved-from pointer is empty afterwards and any
    // further use must go through the pointer returned.
    ASSERT_NE(db.take_location_record(std::move(first)), nullptr);
    auto second = std::make_unique<ZEB_location_record>();
    second->set_station_ID_code("S2 longer");
    ASSERT_NE(db.take_location_record(std::move(second)), nullptr);
    db.set_period(ZEB_period_record("growing", 0x1F, 2021100, 2021250, 7));
    // This period has the same options and dates as "growing" and takes its place, although its
    // text and code differ. Three calls therefore leave two records.
    db.set_period(ZEB_period_record("season", 0x1F, 2021100, 2021250, 8));
    db.set_period(ZEB_period_record("other", 0x10, 0, 0, 9));
    ASSERT_TRUE(db.finish());
  }
  EXPECT_EQ(count_records(path.path, 0x5C), 1u);
  EXPECT_EQ(count_records(path.path, 0x5B), 2u);
  ZEB_indexed_database db(path.str().c_str(), true);
  ASSERT_NE(db.get_location_record(), nullptr);
  EXPECT_EQ(db.get_location_record()->get_geolocation().station_ID, "S2 longer");
  // The asked options 0x0F need not equal the stored 0x1F. Day 200 lies between 100 and 250 and
  // matches, while day 300 below does not.
  ZEB_period_record *found = db.get_period(0x0F, 2021200, 0, 0, 0, 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->text, "season");
  EXPECT_EQ(found->application_code, 8u);
  EXPECT_EQ(db.get_period(0x0F, 2021300, 0, 0, 0, 0), nullptr);
  // The periods with options 0x1F contain the bit 0x10 too; the 9 is what singles out "other".
  ASSERT_NE(db.get_period(0x10, 0, 9, 0, 0, 0), nullptr);
  EXPECT_EQ(db.get_period(0x10, 0, 9, 0, 0, 0)->text, "other");
  zeb_test::Temp_path copy_path("copy.ZEB");
  zeb_test::Written_database writing(copy_path.str().c_str());
  ZEB_indexed_database target(writing.access());
  db.copy_periods_to_database(target);
  EXPECT_NE(target.get_period(0x10, 0, 9, 0, 0, 0), nullptr);
  // The oldest build has no location or period operations.
  ZEB_indexed_database oldest(path.str().c_str(), true, oldest_database_profile);
  // The file does hold these records, as the look-ups above showed, so the null answers come from
  // the profile alone.
  EXPECT_EQ(oldest.get_location_record(), nullptr);
  EXPECT_EQ(oldest.get_period(0x10, 0, 9, 0, 0, 0), nullptr);
}

TEST(ZEB_indexed_database, VectorsAreStoredAtTheirDateAndReadBackWhole) {
  zeb_test::Temp_path path("vector.ZEB");
  const ZEB_data_record_creation_layout layout(ZEB_data_vector_date_var_units, 0x00820010, 0x2000, ::ZEB::UT_day, 0,
                                               ZEB_measured);
  {
    zeb_test::Written_database writing(path.str().c_str());
    ZEB_indexed_database db(writing.access());
    bool created = false;
    EXPECT_TRUE(db.set_vector({0.1f, 0.2f, 0.5f}, 2021032, 0x2000, ZEB_measured, layout, created));
    EXPECT_TRUE(created);
    ASSERT_TRUE(db.finish());
  }
  ZEB_indexed_database db(path.str().c_str(), true);
  std::vector<float> values;
  std::uint32_t units = 0;
  std::uint8_t quality = 191;
  // The result is the number of values read, so 0 means that no vector was found.
  ASSERT_EQ(db.get_vector(values, ZEB_data_vector_date_var_units, 0x00820010, day(2021032), units, quality), 3);
  EXPECT_EQ(values, (std::vector<float>{0.1f, 0.2f, 0.5f}));
  EXPECT_EQ(units, 0x2000u);
  EXPECT_EQ(quality, ZEB_measured);
  // Reset so that the not-valid code below can only come from the failed read. A vector belongs to
  // its own date, and the next day finds nothing.
  quality = ZEB_measured;
  EXPECT_EQ(db.get_vector(values, ZEB_data_vector_date_var_units, 0x00820010, day(2021033), units, quality), 0);
  EXPECT_EQ(quality, ZEB_not_valid);
}

TEST(ZEB_indexed_database, BufferArrayIsOnlyForYearStampedSets) {
  zeb_test::Temp_path path("buffer.ZEB");
  zeb_test::Written_database writing(path.str().c_str());
  ZEB_indexed_database db(writing.access());
  store(db, 2021001, 1.0f, ZEB_measured);
  store(db, 2021002, 2.0f, ZEB_estimated);
  std::vector<std::uint8_t> qualities;
  const std::vector<float> *values = db.get_record_buffer_array(TMAX, day(2021001), qualities, 0);
  ASSERT_NE(values, nullptr);
  // The array covers the whole year of the record, with the day of the year less one as its index:
  // 2 January is at 1. Qualities run parallel to it, and days never stored show the layout's
  // ZEB_missing.
  ASSERT_EQ(values->size(), 365u);
  EXPECT_EQ((*values)[1], 2.0f);
  EXPECT_EQ(qualities[0], ZEB_measured);
  EXPECT_EQ(qualities[1], ZEB_estimated);
  EXPECT_EQ(qualities[2], ZEB_missing);
  EXPECT_EQ(db.get_record_buffer_array(TMAX, day(2021001), qualities, 2), nullptr);
}

TEST(ZEB_database, ValuesGoOnlyToTheCurrentRecordOfTheLayout) {
  zeb_test::Temp_path path("plain.ZEB");
  const ZEB_data_record_creation_layout layout(ZEB_data_vector_date_var_units, 0x00820010, 0x2000, ::ZEB::UT_day, 0,
                                               ZEB_measured);
  zeb_test::Written_database writing(path.str().c_str());
  ZEB_database db(writing.access());
  std::uint8_t quality = ZEB_measured;
  bool created = false;
  EXPECT_EQ(db.set_value(1.0f, day(2021032), 0x2000, quality, layout, created, false), 0.0f);  // no current record
  // Unlike set_value above, set_vector makes the record it needs, which then serves as the current
  // record for the reads below.
  EXPECT_TRUE(db.set_vector({4.0f}, 2021032, 0x2000, ZEB_estimated, layout, created));
  EXPECT_TRUE(created);
  std::uint32_t units = 0;
  std::vector<float> values;
  EXPECT_EQ(db.get_vector(values, ZEB_data_vector_date_var_units, 0x00820010, day(2021032), units, quality), 1);
  EXPECT_EQ(values, std::vector<float>{4.0f});
  EXPECT_EQ(quality, ZEB_estimated);
  // A vector's value by date is its single value, with its quality.
  EXPECT_EQ(db.get_value(0x00820010, day(2021032), units, quality), 0.0f);
  EXPECT_EQ(quality, ZEB_estimated);
  // Set back to measured so that the check below proves a write: the current record holds another
  // variable, so TMAX answers 0 and not valid.
  quality = ZEB_measured;
  EXPECT_EQ(db.get_value(TMAX, day(2021032), units, quality), 0.0f);
  EXPECT_EQ(quality, ZEB_not_valid);
}

}  // namespace
