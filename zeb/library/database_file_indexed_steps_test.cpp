// Sub-daily, weekly and mixed 16/32-bit series against the independent
// Python writer and reader (testdata/zeb_struct.py steps / values).

#include "zeb/library/database_file_indexed.h"

#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_date_time.h"
#include "zeb/library/zeb_test_support.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

// The steps file of the Python writer must hold both variables: hourly is looked up there under
// code 0x2C, and mixed must have daily values in 2020, 2021 and 2022.
constexpr std::uint32_t hourly = 0x00870001, mixed = 0x03870003;

// One value as the Python side prints it.
struct Value_line {
  std::uint32_t variable = 0, step = 0;
  std::int32_t date = 0;
  // Seconds count from midnight of date, so 43200 with date 2020001 gives a date_time() of
  // 2020001.5. The value is kept as its 32-bit pattern so that comparisons are exact.
  std::uint32_t seconds = 0, bits = 0;
  // An int, because parse streams a decimal number into it; a character type would take one
  // character instead.
  int quality = 0;
  // The date-time a caller computes for it, as YYYYDDD + seconds / 86400.
  double date_time() const { return date + seconds / 86400.0; }
  // Sub-daily series carry a date-time stamp, the others a year stamp.
  std::uint16_t record_code() const { return step == UT_day || step == UT_week ? 0x20 : 0x2C; }
  // Must branch on the same steps as record_code(): the two together form the creation layout, and
  // a year stamp goes with a record of a year, a date-time stamp with a record of a day.
  std::uint32_t record_span() const { return step == UT_day || step == UT_week ? UT_year : UT_day; }
};

// Extraction stops at the first field that does not fit, without reporting it, so malformed output
// gives a short list. Callers that depend on the lines check how many came back.
std::vector<Value_line> parse(const std::string &text) {
  std::istringstream in(text);
  std::vector<Value_line> lines;
  // These three are hexadecimal in the text, so they are read as words and converted with base 16
  // below; the other fields are decimal and stream straight into the line.
  std::string variable, step, bits;
  Value_line line;
  while (in >> variable >> step >> line.date >> line.seconds >> bits >> line.quality) {
    line.variable = static_cast<std::uint32_t>(std::stoul(variable, nullptr, 16));
    line.step = static_cast<std::uint32_t>(std::stoul(step, nullptr, 16));
    // An unsigned conversion is needed because negative values set the top bit: -2.5 is c0200000,
    // beyond what a signed 32-bit integer holds.
    line.bits = static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16));
    lines.push_back(line);
  }
  return lines;
}

// Copying the bytes is the defined way to reinterpret them; reading through a cast pointer would
// break the aliasing rules. 0x3F800000 becomes 1.0.
float from_bits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Comparing the patterns instead of the floats tells 0.0 from -0.0 and lets a NaN match itself.
std::uint32_t to_bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::string describe(const Value_line &line) {
  std::ostringstream text;
  // std::hex stays in force on the stream until changed, so std::dec must come before the date and
  // seconds. The hourly variable shows as 870001, without prefix or leading zeros.
  text << std::hex << line.variable << " step " << line.step << std::dec << " " << line.date << " +" << line.seconds
       << "s";
  return text.str();
}

// Every value through a time query of its own date-time and time step.
void expect_reads_every_value(Database_file_indexed &file, const std::vector<Value_line> &lines) {
  for (const auto &line : lines) {
    // With units of 0 the value comes back in the record's own units, so its bits can be compared
    // with those stored.
    std::uint32_t units = 0;
    // Starting from 191 makes a lookup that leaves the quality untouched fail on a value of
    // quality 0.
    ORVEX::Quality_clad quality(191);
    // Most times of day have no exact binary fraction (01:00 is 3600 / 86400), and doubles of this
    // size lie about 20 microseconds apart, so the lookup has to find the value in spite of
    // rounding.
    const Time_query_single_date query(line.date_time(), line.step, Time_query::at);
    const float value = file.get_value(line.record_code(), line.variable, query, units, quality);
    EXPECT_EQ(to_bits(value), line.bits) << describe(line);
    EXPECT_EQ(quality.get_code(), line.quality) << describe(line);
  }
}

// Has two results: the script writes the file at path and prints the values it wrote, which come
// back as the expected lines.
std::vector<Value_line> python_steps(const Temp_path &path) {
  return parse(zeb_test::run_struct_script({"steps", path.str()}));
}

TEST(Database_file_indexed, ReadsEveryTimeStepOfTheIndependentWriter) {
  const Temp_path path("steps");
  const auto lines = python_steps(path);
  // Without this, an empty or cut-off listing would let the loop over the lines pass with little
  // or nothing compared.
  ASSERT_GT(lines.size(), 3000u);
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(file.initialize());
  expect_reads_every_value(file, lines);
  // The hourly days follow each other: each is a record of its own.
  EXPECT_EQ(file.get_variable_index().at({0x2C, hourly}).records.size(), 4u);
  // The mixed variable spans its 16- and its 32-bit years.
  EXPECT_EQ(file.get_earliest_date_time(0x20, mixed), 2020001.0);
  EXPECT_EQ(file.get_latest_date_time(0x20, mixed), 2022365.0);
}

// The Python lines are both the input to set_value and the expected result of two readings of our
// file: one by the script's values command, one by a reopened database.
TEST(Database_file_indexed, WritesEveryTimeStepAsTheIndependentReaderReads) {
  const Temp_path python_file("steps_python");
  const auto lines = python_steps(python_file);
  const Temp_path path("steps_ours");
  {
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    for (const auto &line : lines) {
      // Each line brings its own variable, step, code and span, so the layout is rebuilt for each
      // value.
      const Data_record_creation_layout layout(line.record_code(), line.variable, 0x0100, line.step, line.record_span(),
                                               0);
      ORVEX::Quality_clad quality(line.quality);
      bool created = false;
      const Time_query_single_date query(line.date_time(), line.step, Time_query::at);
      file.set_value(from_bits(line.bits), query, 0x0100, quality, layout, created, false);
      EXPECT_EQ(quality.get_code(), line.quality) << describe(line);
    }
    ASSERT_TRUE(file.finish());
  }
  // Runs after the block above has destroyed the database and its writing access, so the script
  // reads what was left on disk.
  auto read_back = parse(zeb_test::run_struct_script({"values", path.str()}));
  // Takes in all six fields, with the value as bits: ordering by float would break the sort if a
  // NaN were among them.
  const auto key = [](const Value_line &a) {
    return std::tuple(a.variable, a.step, a.date, a.seconds, a.bits, a.quality);
  };
  auto expected = lines;
  const auto order = [&](const Value_line &a, const Value_line &b) { return key(a) < key(b); };
  // The script may list the records in another order than the lines were stored in, so both sides
  // are sorted before they are compared pair by pair.
  std::sort(expected.begin(), expected.end(), order);
  std::sort(read_back.begin(), read_back.end(), order);
  // Must stop the test on a mismatch, since the loop indexes read_back by the size of expected.
  ASSERT_EQ(read_back.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(key(read_back[i]), key(expected[i])) << describe(expected[i]);

  Database_file_indexed reopened(path.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(reopened.initialize());
  expect_reads_every_value(reopened, lines);
}

// A variable stored with some years in 16 bits and some in 32 takes a value
// for either kind of year into the record that holds that year.
TEST(Database_file_indexed, StoresIntoTheRecordOfEitherStorageThatHoldsTheYear) {
  const Temp_path path("mixed");
  // The returned lines are not needed here, just the file that the script leaves at path.
  python_steps(path);
  // Opened without Start::empty, so the records that Python wrote are kept.
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  const std::size_t records = file.record_count();
  const Data_record_creation_layout layout(0x20, mixed, 0x0100, UT_day, UT_year, 0);
  for (const double date : {2020100.0, 2021100.0, 2022100.0}) {
    ORVEX::Quality_clad quality(0);
    // Starts as true so that the check below also proves that set_value writes the flag.
    bool created = true;
    // 7.5 is exact in 16 bits as well as in 32, so it can be compared with == whichever storage
    // holds the year.
    file.set_value(7.5f, Time_query_single_date(date, UT_day, Time_query::at), 0x0100, quality, layout, created, false);
    EXPECT_FALSE(created) << date;
    std::uint32_t units = 0;
    ORVEX::Quality_clad read(191);
    EXPECT_EQ(file.get_value(0x20, mixed, Time_query_single_date(date, UT_day, Time_query::at), units, read), 7.5f);
    EXPECT_EQ(read.get_code(), 0) << date;
  }
  EXPECT_EQ(file.record_count(), records);
}

// Hourly values on days back to back, written value by value and read after
// reopening: records of a day stamped by date-time, one each day, and
// records of a year stamped by year, one each year from 1 January.
TEST(Database_file_indexed, HourlyDaysAcrossAYearEndEachGetTheirRecord) {
  std::vector<double> days;
  // add_days carries over the year end, 2020 being a leap year: 2020360 to 2020366 are 7 days and
  // 2021001 to 2021005 are 5, 12 in all. The dates are whole numbers, so != ends the loop
  // reliably.
  for (double day = 2020360.0; day != 2021006.0; day = add_days(day, 1)) days.push_back(day);
  struct Case {
    std::uint16_t code;
    std::uint32_t span;
    std::size_t records;
  };
  // The same 288 hourly values should make 12 records with the day span and 2 with the year span.
  for (const Case c : {Case{0x2C, UT_day, days.size()}, Case{0x20, UT_year, 2}}) {
    SCOPED_TRACE(testing::Message() << "record code " << std::hex << c.code);
    const Temp_path path("hourly");
    const Data_record_creation_layout layout(c.code, hourly, 0x0100, UT_hour, c.span, 0);
    {
      zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
      Database_file_indexed file(writing.access(), false);
      ASSERT_TRUE(file.initialize());
      std::size_t created_count = 0;
      for (const double day : days) {
        for (int hour = 0; hour < 24; ++hour) {
          ORVEX::Quality_clad quality(0);
          bool created = false;
          file.set_value(static_cast<float>(hour), Time_query_single_date(day + hour / 24.0, UT_hour, Time_query::at),
                         0x0100, quality, layout, created, false);
          // Adds 1 for each call that reports a new record.
          created_count += created;
        }
      }
      EXPECT_EQ(created_count, c.records);
    }
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    EXPECT_EQ(file.get_variable_index().at({c.code, hourly}).records.size(), c.records);
    for (const double day : days) {
      for (int hour = 0; hour < 24; ++hour) {
        std::uint32_t units = 0;
        ORVEX::Quality_clad quality(191);
        const float value = file.get_value(
            c.code, hourly, Time_query_single_date(day + hour / 24.0, UT_hour, Time_query::at), units, quality);
        EXPECT_EQ(value, static_cast<float>(hour)) << day << " " << hour;
        // Needed beside the value check: a missing value reads as 0, which is also what hour 0
        // stores.
        EXPECT_EQ(quality.get_code(), 0) << day << " " << hour;
      }
    }
    // A record of a year can reach past the last hour written, so the last hour is checked for the
    // records of a day alone.
    if (c.span == UT_day) {
      EXPECT_NEAR(file.get_latest_date_time(c.code, hourly), days.back() + 23 / 24.0, 1e-9);
    }
  }
}

// Records one after another in the file, of one code and stamp but of other
// counts of hours, each keep their own span once reopened.
TEST(Database_file_indexed, RecordsSideBySideOfOneStampKeepTheirOwnSpans) {
  constexpr std::uint32_t other = 0x00870002;
  const double day = 2021100.0;
  // The longer record comes first, then the shorter, then two of equal length, so a span carried
  // over from the neighbour shows in either direction.
  for (const auto &[first_hours, second_hours] : {std::pair{24, 12}, std::pair{12, 24}, std::pair{6, 6}}) {
    SCOPED_TRACE(testing::Message() << first_hours << " and " << second_hours << " hours");
    const Temp_path path("side_by_side");
    {
      zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
      Database_file_indexed file(writing.access(), false);
      ASSERT_TRUE(file.initialize());
      for (int hour = 0; hour < 24; ++hour) {
        const Time_query_single_date query(day + hour / 24.0, UT_hour, Time_query::at);
        // Storing both variables at each hour makes the two records grow in turn. The layout's
        // span of 0 lets each end at its own last hour.
        for (const auto &[variable, hours] : {std::pair{hourly, first_hours}, std::pair{other, second_hours}}) {
          if (hour >= hours) continue;
          ORVEX::Quality_clad quality(0);
          bool created = false;
          file.set_value(static_cast<float>(hour), query, 0x0100, quality,
                         Data_record_creation_layout(0x2C, variable, 0x0100, UT_hour, 0, 0), created, false);
        }
      }
    }
    // The block above ends without calling finish(), so its closing alone must have put the values
    // on file.
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    for (const auto &[variable, hours] : {std::pair{hourly, first_hours}, std::pair{other, second_hours}}) {
      // The last hour is one less than the count: 12 hours from midnight end at 11/24 of the day.
      // The tolerance of 1e-9 days allows for rounding and is far below one hour.
      EXPECT_NEAR(file.get_latest_date_time(0x2C, variable), day + (hours - 1) / 24.0, 1e-9) << std::hex << variable;
      for (int hour = 0; hour < 24; ++hour) {
        std::uint32_t units = 0;
        ORVEX::Quality_clad quality(0);
        const float value = file.get_value(
            0x2C, variable, Time_query_single_date(day + hour / 24.0, UT_hour, Time_query::at), units, quality);
        // With 24 and 12 hours, hour 12 exists in the first record but must be missing from the
        // second. The quality starts at 0, so a lookup that did not set it would fail here.
        if (hour < hours)
          EXPECT_EQ(value, static_cast<float>(hour)) << std::hex << variable << std::dec << " " << hour;
        else
          EXPECT_EQ(quality.get_code(), ORVEX::quality_missing) << std::hex << variable << std::dec << " " << hour;
      }
    }
  }
}

// A float64 time stamp that is no date-time leaves its record out, unread.
TEST(Database_file_indexed, LeavesOutRecordsStampedWithNoDateTime) {
  const Temp_path path("stamp");
  {
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    const Data_record_creation_layout layout(0x2C, hourly, 0x0100, UT_hour, UT_day, 0);
    ORVEX::Quality_clad quality(0);
    bool created = false;
    file.set_value(1.0f, Time_query_single_date(2021001.0, UT_hour, Time_query::at), 0x0100, quality, layout, created,
                   false);
  }
  const auto bytes = zeb_test::file_bytes(path.path);
  // The beginning-of-file marker (8 bytes), the record header (6), the value count (2), then the stamp.
  constexpr std::size_t stamp_at = 16;
  // Keeps the eight bytes overwritten below inside the buffer.
  ASSERT_GT(bytes.size(), stamp_at + 8);
  // None of these fits a 32-bit integer, where converting would be undefined: 4294967296 is 2 to
  // the power 32, one more than the largest unsigned value.
  for (const double stamp : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 4294967296.0}) {
    auto damaged = bytes;
    std::memcpy(damaged.data() + stamp_at, &stamp, sizeof stamp);
    const Temp_path damaged_path("stamp_damaged");
    zeb_test::write_bytes(damaged_path.path, damaged);
    Database_file_indexed file(damaged_path.c_str(), ORVEX::binary_mode_read, false);
    // The stamp does not alter the record's length, so the file still opens as whole; the record
    // is just left out of the index.
    EXPECT_TRUE(file.initialize()) << stamp;
    EXPECT_TRUE(file.get_variable_index().empty()) << stamp;
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    file.get_value(0x2C, hourly, Time_query_single_date(2021001.0, UT_hour, Time_query::at), units, quality);
    EXPECT_EQ(quality.get_code(), quality_missing) << stamp;
    // Visits the record by its place in the file instead of through the index. Nothing is
    // compared: the walk has to reach its end.
    for (Record_base *record = file.goto_BOF(); record; record = file.goto_next()) {}
  }
}

// A layout without a span grows its record by the step after the last value;
// a record from such a layout, stamped off midnight, and a day's record made
// beside it later each take their own values, and no record is made twice.
TEST(Database_file_indexed, RecordsOffTheLayoutBoundariesGrowAndAreNotMadeTwice) {
  const Temp_path path("off_boundary");
  const double day = 2021010.0;
  // Hours past 23 run into the next day: hour 29 is 05:00 on 2021011.
  const auto hour = [](double date, int h) { return add_seconds(date, h * 3600); };
  const auto store = [](Database_file_indexed &file, const Data_record_creation_layout &layout, double t, float value) {
    ORVEX::Quality_clad quality(0);
    bool created = false;
    file.set_value(value, Time_query_single_date(t, UT_hour, Time_query::at), 0x0100, quality, layout, created, false);
    return created;
  };
  const auto read = [](Database_file_indexed &file, double t) {
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(191);
    return file.get_value(0x2C, hourly, Time_query_single_date(t, UT_hour, Time_query::at), units, quality);
  };
  {
    zeb_test::Written_database writing(path.c_str(), zeb_test::Written_database::Start::empty);
    Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    const Data_record_creation_layout unspanned(0x2C, hourly, 0x0100, UT_hour, 0, 0);
    int created = 0;
    // 24 values from 05:00 to 04:00 the next day, all in one record that crosses midnight.
    for (int h = 5; h < 29; ++h) created += store(file, unspanned, hour(day, h), static_cast<float>(h));
    EXPECT_EQ(created, 1);
  }
  zeb_test::Written_database writing(path.c_str());
  Database_file_indexed file(writing.access(), false);
  ASSERT_TRUE(file.initialize());
  for (int h = 5; h < 29; ++h) EXPECT_EQ(read(file, hour(day, h)), static_cast<float>(h)) << h;
  const Data_record_creation_layout daily_span(0x2C, hourly, 0x0100, UT_hour, UT_day, 0);
  int created = 0;
  // Hours 29 to 47 are 05:00 to 23:00 of 2021011, whose first hours (24 to 28) already lie in the
  // first record. The added 100 shows which record a value came from: hour 29 reads 129.
  for (int h = 29; h < 48; ++h) created += store(file, daily_span, hour(day, h), 100.0f + static_cast<float>(h));
  // The first of the 19 calls makes the record and the rest must find it.
  EXPECT_EQ(created, 1);
  // Read again because the new record belongs to a day that the first one partly covers: hours 24
  // to 28 must still come from the first.
  for (int h = 5; h < 29; ++h) EXPECT_EQ(read(file, hour(day, h)), static_cast<float>(h)) << h;
  for (int h = 29; h < 48; ++h) EXPECT_EQ(read(file, hour(day, h)), 100.0f + static_cast<float>(h)) << h;
}

}  // namespace
