/*
 * Checks the older generation's records mostly through the bytes they write and read back, using
 * temporary files, and through the value and quality each call returns. Expected sizes are spelled
 * out as sums of field widths, so a change of layout shows which field moved. Most series tests
 * start from a small daily set of 2001 whose values count up from 10. The location tests also pass
 * a record of the current library through the older reader to show that the parts it drops do not
 * disturb the rest.
 */
#include "zeb/library/legacy_data_record.h"

#include <gtest/gtest.h>

#include "orvex/format/binary_file_fstream.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace legacy::ZEB;
using Bytes = std::vector<unsigned char>;

// The record's bytes as written (header included).
Bytes bytes_of(::ZEB::Record_base &record) {
  zeb_test::Temp_path path("record.bin");
  {
    // The inner scope closes the file and destroys it before the bytes are read back, so nothing
    // is left in a buffer.
    ORVEX::Binary_file_fstream file(path.str(), false, ORVEX::binary_mode_read_write);
    record.write(file, true);
    file.close();
  }
  return zeb_test::file_bytes(path.path);
}

// Reads a record of the type from the bytes; false when it did not load.
template <typename Record>
bool read_from(const Bytes &bytes, Record &record) {
  zeb_test::Temp_path path("record.bin");
  zeb_test::write_bytes(path.path, bytes);
  ORVEX::Binary_file_fstream file(path.str(), false, ORVEX::binary_mode_read);
  file.seek(0);
  record.read(file, true);
  // Success is judged by whether the record ended up in memory, not by a result of the read call.
  return record.in_memory();
}

// A daily set of 2001 stamped on 1 January, of the given qualities.
ZEB_data_record daily_2001(std::initializer_list<std::uint8_t> qualities) {
  // The stamp step of 0 leaves the series without preset values; it grows by one with each set_at.
  // Three qualities give the values 10, 11 and 12 for days 1 to 3.
  ZEB_data_record record(ZEB_data_record_creation_layout(ZEB_data_set_year_var_units, ZEB_STD_VC_max_temperature, 0x100,
                                                         ::ZEB::UT_day, 0, 0),
                         2001001.0, false);
  std::int32_t day = 0;
  // The loop variable is a copy because set_at takes the quality by reference and may write to it.
  for (std::uint8_t quality : qualities) {
    record.set_at(day, 10.0f + static_cast<float>(day), quality, false);
    ++day;
  }
  return record;
}

TEST(ZEB_data_record, QualitiesAreConsolidatedOnWriting) {
  ZEB_data_record record = daily_2001({0, 0, 0});
  Bytes bytes = bytes_of(record);
  // Header 6, count 2, year 2, step 4, variable 4, units 4, attribute, 3 values.
  ASSERT_EQ(bytes.size(), 6u + 16 + 1 + 12);
  // Equal qualities collapse into the single attribute byte, so no quality bytes follow the
  // values.
  EXPECT_EQ(bytes[6 + 16], 0);
  std::uint8_t missing = ZEB_missing;
  // The override is needed: missing is worse than the stored quality 0, and the value would
  // otherwise be refused.
  record.set_at(1, 0.0f, missing, true);
  record.set_modified(true);
  bytes = bytes_of(record);
  ASSERT_EQ(bytes.size(), 6u + 16 + 1 + 12 + 3);
  // One differing quality adds a byte for each of the three values, and the attribute becomes the
  // marker 64 instead of a quality.
  EXPECT_EQ(bytes[6 + 16], 64);
  EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), (Bytes{0, 130, 0}));
}

TEST(ZEB_data_record, AValueReplacesOnlyOneOfTheSameOrWorseQualityUnlessOverridden) {
  struct Case {
    std::uint8_t stored, offered;
    bool override_safety;
    float expected_value;
    std::uint8_t expected_quality;
  };
  const Case cases[] = {
      {ZEB_measured, ZEB_estimated, false, 10.0f, ZEB_measured},  // estimated over measured: refused
      {ZEB_estimated, ZEB_measured, false, 99.0f, ZEB_measured},
      {ZEB_measured, ZEB_estimated, true, 99.0f, ZEB_estimated},
      {ZEB_estimated, ZEB_measured, true, 99.0f, ZEB_measured},
      {ZEB_forecasted, ZEB_forecasted, false, 99.0f, ZEB_forecasted},
      {ZEB_missing, ZEB_generated, false, 99.0f, ZEB_generated},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.stored) << " <- " << int(c.offered) << " " << c.override_safety);
    // A fresh record for each case keeps one case's stored quality out of the next.
    ZEB_data_record record = daily_2001({c.stored});
    std::uint8_t quality = c.offered;
    // The stored value is 10, so a refused offer returns 10 and an accepted one returns 99. The
    // quality argument comes back as whatever the record now holds, and the read that follows
    // confirms that the record agrees.
    EXPECT_EQ(record.set_value(99.0f, quality, 2001001.0, c.override_safety), c.expected_value);
    EXPECT_EQ(quality, c.expected_quality);
    std::uint8_t read = 0;
    EXPECT_EQ(record.get_value(read, 2001001.0), c.expected_value);
    EXPECT_EQ(read, c.expected_quality);
  }
}

TEST(ZEB_data_record, ADateTimeOutsideTheSeriesIsNotValidAndStoresNothing) {
  ZEB_data_record record = daily_2001({0, 0});
  std::uint8_t quality = 0;
  // 2000 is a leap year, so 2000366 is the day just before the stamp.
  EXPECT_EQ(record.get_value(quality, 2000366.0), 0.0f);  // before the stamp
  EXPECT_EQ(quality, ZEB_not_valid);
  quality = 0;
  // Day 200 has index 199 while only two values are held, so the upper bound check answers.
  EXPECT_EQ(record.get_value(quality, 2001200.0), 0.0f);  // past the values held
  EXPECT_EQ(quality, ZEB_not_valid);
  quality = ZEB_measured;
  // Even the override does not store a value before the stamp; the unchanged count of two proves
  // it.
  EXPECT_EQ(record.set_value(5.0f, quality, 2000300.0, true), 0.0f);
  EXPECT_EQ(record.get_values().size(), 2u);
  // The vendor importer's build answers the record's quality there.
  record.outside_answer = Outside_series_answer::record_quality;
  // Both qualities are 0, so consolidating leaves one record quality and no per-value ones. The
  // answer is then that quality, 0, rather than missing.
  record.consolodate_attributes();
  EXPECT_EQ(record.get_value(quality, 2001200.0), 0.0f);
  EXPECT_EQ(quality, 0);
  // One-value records hold their stamp's date only.
  ZEB_data_record single(ZEB_data_record_creation_layout(ZEB_data_value_date_var_units, ZEB_STD_VC_precipitation,
                                                         0x2043, ::ZEB::UT_day, 0, 0),
                         2001032.0, false);
  quality = ZEB_measured;
  single.set_value(3.5f, quality, 2001032.0, false);
  EXPECT_EQ(single.get_value(quality, 2001032.0), 3.5f);
  EXPECT_EQ(quality, ZEB_measured);
  // 2001033 is one day after the stamp, and a single-value record does not stretch to it.
  EXPECT_EQ(single.get_value(quality, 2001033.0), 0.0f);
  EXPECT_EQ(quality, ZEB_not_valid);
}

TEST(ZEB_data_record, DeprecatedUnitsAreReplacedOnReadingAndWrittenBackReplaced) {
  ZEB_data_record record = daily_2001({0, 0});
  // The old code is set directly on the field, so the file holds 0x2305 and the replacement can
  // only come from read_body.
  record.units_code = 0x2305;
  Bytes bytes = bytes_of(record);
  ZEB_data_record read(ZEB_data_set_year_var_units);
  ASSERT_TRUE(read_from(bytes, read));
  EXPECT_EQ(read.get_units_code(), 0x2005u);
  read.set_modified(true);
  bytes = bytes_of(read);
  // The units code follows count, year, step and variable.
  EXPECT_EQ(Bytes(bytes.begin() + 6 + 12, bytes.begin() + 6 + 16), (Bytes{0x05, 0x20, 0, 0}));
}

TEST(ZEB_data_record, CreationLayoutsAndStamps) {
  const ZEB_data_record_creation_layout empty;
  EXPECT_EQ(empty.get_code(), 0);
  EXPECT_EQ(empty.time_stamp_step_units_code, 0x1A00u);
  EXPECT_EQ(empty.variable_code, 0u);
  // A year's record of a daily layout is presized and stamped on 1 January.
  ZEB_data_record year(ZEB_data_record_creation_layout(ZEB_data_set_year_var_units, ZEB_STD_VC_precipitation, 0x2043,
                                                       ::ZEB::UT_day, ::ZEB::UT_year, 0),
                       2004100.0, false);
  EXPECT_EQ(year.get_values().size(), 366u);
  EXPECT_EQ(year.get_time_stamp(), 2004001.0);
  std::uint8_t quality = 0;
  // Day 366 has index 365, inside the preset values, so the answer is missing and not the
  // not-valid quality of a date outside the series.
  EXPECT_EQ(year.get_value(quality, 2004366.0), 0.0f);
  EXPECT_EQ(quality, ZEB_missing);
  ZEB_data_record_creation_layout copied;
  year.get_creation_layout(copied);
  // The record was created with a year step, but the layout filled from it carries 0.
  EXPECT_EQ(copied.time_stamp_step_units_code, 0u);
  EXPECT_EQ(copied.variable_code, ZEB_STD_VC_precipitation);
  // The oldest build's flag.
  EXPECT_EQ(ZEB_data_record_creation_layout::with_arbitrary_time_stamp(0x20, 1, 1, ::ZEB::UT_day, false, 0)
                .time_stamp_step_units_code,
            0x1A00u);
  // An hourly step would give a day's stamp step, but the flag is on and yields 0.
  EXPECT_EQ(ZEB_data_record_creation_layout::with_arbitrary_time_stamp(0x20, 1, 1, ::ZEB::UT_hour, true, 0)
                .time_stamp_step_units_code,
            0u);

  double stamp = 0;
  // Bits 2-3 of the code decide: 0x28 has a date stamp and goes to 1 January, while 0x07 below has
  // a time stamp and keeps the date-time unchanged.
  EXPECT_TRUE(ZEB_smart_record_code(ZEB_data_set_date_var_units).get_timestamp(2004123.5, stamp));
  EXPECT_EQ(stamp, 2004001.0);
  EXPECT_FALSE(ZEB_smart_record_code(ZEB_data_value_time).get_timestamp(2004123.5, stamp));
  EXPECT_EQ(stamp, 2004123.5);
  EXPECT_EQ(ZEB_data_set_date_var_units, 0x28);
  EXPECT_EQ(ZEB_data_vector_date_time, 0x1F);
}

TEST(ZEB_data_record, StepMultiplesHaveNoIndexInTheOldestBuild) {
  ZEB_data_record record(ZEB_data_record_creation_layout(ZEB_data_set_date_time_var_units, 1, 0x100, 0x140F, 0, 0),
                         2004001.0, false);
  // Half a day is 720 minutes, and 720 / 15 = 48.
  EXPECT_EQ(record.older_time_step_index(2004001.5), 48);  // 15-minute steps
  record.step_multiples_indexed = false;
  // The date-time lies after the stamp, so the refusal comes from the step alone.
  EXPECT_EQ(record.older_time_step_index(2004001.5), -1);
}

TEST(ZEB_vector_data_record, SetMarksTheRecordModifiedAndKeepsItsQuality) {
  ZEB_vector_data_record vector(ZEB_data_vector_date_var_units);
  vector.attribute = ZEB_estimated;
  // Cleared first, so that the flag seen below can only come from set.
  vector.set_modified(false);
  vector.set(3, 7.0f);
  EXPECT_TRUE(vector.is_modified());
  // Setting index 3 extends the vector to four values.
  EXPECT_EQ(vector.get_values().size(), 4u);
  EXPECT_EQ(vector.value_at(3), 7.0f);
  EXPECT_EQ(vector.attribute, ZEB_estimated);
}

TEST(ZEB_location_record, ANewRecordWritesAllSixPartsWithEmptyTexts) {
  ZEB_location_record record;
  EXPECT_EQ(record.available_data(), 63u);
  const Bytes bytes = bytes_of(record);
  // Header 6; bits 4; position 12; codes 6; three names, number, identifier, name.
  ASSERT_EQ(bytes.size(), 6u + 4 + 12 + 6 + 3 + 4 + 1 + 1);
  EXPECT_EQ(bytes[6], 63);
  // The nine zero bytes are three name terminators, the four-byte station number and the
  // terminators of the identifier and the station name.
  EXPECT_EQ(Bytes(bytes.end() - 9, bytes.end()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A location given by the caller keeps its own bits, none here, unlike the default constructor,
  // which marks all six.
  ZEB_location_record named(Geolocation{});
  EXPECT_EQ(named.available_data(), 0u);
  named.set_station_name("");
  EXPECT_EQ(named.available_data(), 0u);
  named.set_station_name("Valley plot   ");
  EXPECT_EQ(named.get_geolocation().station_name, "Valley plot");
  EXPECT_EQ(named.available_data(), 0x10u);
  named.set_station_name("");
  EXPECT_EQ(named.available_data(), 0x10u);  // the bit stays as it was
  named.set_station_ID_code("S1 ");
  named.set_county_name("North");
  // The station name contributed 0x10 earlier; the identifier and the names add 0x24. The county
  // alone is enough to raise the bit shared by the three names.
  EXPECT_EQ(named.available_data(), 0x34u);
  // 30 / 60 = 0.5 and 36 / 3600 = 0.01.
  EXPECT_DOUBLE_EQ(ZEB_location_record::DMS_to_decimal_degrees(45, 30, 36), 45.51);
}

TEST(ZEB_location_record, ScreeningHeightAndCommentOfTheCurrentLibraryShiftNothing) {
  Geolocation full;
  // All eight bits are set. The screening height lies between the position and the codes, so a
  // reader that did not step over its four bytes would take them for the codes.
  full.presence = 0xFF;
  full.latitude = 46.5f;
  full.longitude = -117.25f;
  full.elevation = 700;
  full.screening_height = 3;
  full.country_code = 840;
  // The country and county stay empty, so their lone terminators must be read for "WA" to land in
  // the state.
  full.state = "WA";
  full.station_number = 42;
  full.station_ID = "S042";
  full.station_name = "Upper field";
  full.comment = "moved in 1990";
  ::ZEB::Geolocation_record current(full);
  ZEB_location_record read;
  ASSERT_TRUE(read_from(bytes_of(current), read));
  const Geolocation &g = read.get_geolocation();
  EXPECT_EQ(g.presence, 0x3Fu);
  EXPECT_FLOAT_EQ(g.latitude, 46.5f);
  EXPECT_EQ(g.country_code, 840);
  EXPECT_EQ(g.state, "WA");
  EXPECT_EQ(g.station_number, 42u);
  EXPECT_EQ(g.station_ID, "S042");
  EXPECT_EQ(g.station_name, "Upper field");
  EXPECT_TRUE(g.comment.empty());
  // Written again, it holds only the parts this generation knows.
  read.set_modified(true);
  const Bytes again = bytes_of(read);
  EXPECT_EQ(again[6], 0x3F);
  // Compares the bytes really written with the computed size, which catches a writer and a size
  // computation that disagree.
  EXPECT_EQ(again.size(), 6u + read.compute_record_body_size());
  EXPECT_EQ(again.back(), 0);
  // With the comment gone the station name comes last: 11 characters and its terminator make up
  // the final 12 bytes.
  EXPECT_EQ(std::string(again.end() - 12, again.end() - 1), "Upper field");
}

}  // namespace
