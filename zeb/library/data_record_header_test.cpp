#include "zeb/library/data_record_header.h"

#include "orvex/chronometry/date_clad_32.h"
#include "zeb/library/binary_data_record.h"

#include <gtest/gtest.h>

namespace {

using namespace ZEB;

// A series record of the time step, stamp and count.
Binary_data_record_clad series(std::uint32_t step, double stamp, std::uint16_t count, std::uint16_t code = 0x20) {
  Binary_data_record_clad record(code);
  record.time_step = step;
  record.time_stamp = stamp;
  record.variable_code = 1;
  ORVEX::Quality_clad quality(0);
  for (std::uint16_t i = 0; i < count; ++i) record.set_at(i, 1.0f, quality, false);
  return record;
}

double at(double date, int hour, int minute, int second = 0) {
  return date + (hour * 3600 + minute * 60 + second) / 86400.0;
}

TEST(Data_record_header, IndexesAndDateTimesFollowTheTimeStep) {
  // date_for_index: what get_date_time_for_index gives back for the index (0: not checked).
  struct Case {
    std::uint32_t step;
    double stamp;
    double t;
    std::int32_t index;
    double date_for_index;
  };
  const std::vector<Case> cases = {
      {UT_month, 2020001.0, 2021046.0, 13, 2021032.0},  // 15 -> 1 February 2021
      {0x140F, 2021001.0, at(2021001.0, 15, 45), 63, at(2021001.0, 15, 45)},
      {0x140A, 2021001.0, at(2021001.0, 10, 7), 61, at(2021001.0, 10, 10)},  // 60.7 rounds up
      {UT_day, 2021001.0, 2021365.0, 364, 2021365.0},
      {UT_day, 2020001.0, 2020366.0, 365, 2020366.0},
      {UT_year, 2000001.0, 2005100.0, 5, 2005001.0},
      {UT_week, 2021001.0, 2021008.0, 1, 2021008.0},
      {UT_quarter, 2021001.0, 2021200.0, 2, 2021182.0},
      {UT_biannum, 2021001.0, 2021200.0, 1, 2021182.0},
      {UT_hour, 2021001.0, at(2021001.0, 13, 0), 13, at(2021001.0, 13, 0)},
      {0x1518, 2021001.0, 2021011.0, 10, 2021011.0},                      // 24-hour steps count whole days
      {0x1501, 2021001.0, at(2021002.0, 1, 0), 25, at(2021002.0, 1, 0)},  // past midnight
      {UT_second, at(2021001.0, 10, 0), at(2021001.0, 10, 0, 42), 42, at(2021001.0, 10, 0, 42)},
      {UT_fortnight, 2021001.0, 2021020.0, no_index, 0},
      {0x1400, 2021001.0, 2021001.5, no_index, 0},
      // The cases of the walk as the ACE translator's records use it.
      {UT_day, 2013001.0, 2013001.0, 0, 2013001.0},
      {UT_day, 2013001.0, 2013060.0, 59, 2013060.0},
      {UT_day, 2013001.0, 2014001.0, 365, 2014001.0},
      {UT_month, 2013001.0, 2014045.0, 13, 2014032.0},  // any date of February 2014
      {UT_hour, 2013100.0, 2013100.25, 6, 2013100.25},
      {0x1406, 2013100.0, at(2013100.0, 0, 30), 5, at(2013100.0, 0, 30)},
      {0x1402, 2013100.0, at(2013100.0, 0, 45), 23, at(2013100.0, 0, 46)},  // 22.5 rounds up
      {0x1402, 2013100.0, at(2013100.0, 1, 30), 45, at(2013100.0, 1, 30)},
      {0x1301, 2013100.0, at(2013100.0, 0, 0, 10), 10, at(2013100.0, 0, 0, 10)},
      {0x1503, 2013100.0, at(2013100.0, 7, 30), 2, 2013100.25},  // 7 / 3 truncated
      // A date belongs to the week the walk starts on or before it (day 190
      // is where position 27 starts; a day-of-year formula would say 26).
      {UT_week, 2013001.0, 2013190.0, 27, 2013190.0},
      {UT_week, 2013001.0, 2014001.0, 52, 2013365.0},
      {0x1140, 2013001.0, 2013020.0, no_index, 0},
  };
  for (const auto &c : cases) {
    const auto record = series(c.step, c.stamp, 1);
    EXPECT_EQ(record.time_step_index(c.t), c.index) << std::hex << c.step;
    if (c.date_for_index != 0) {
      EXPECT_NEAR(record.get_date_time_for_index(static_cast<std::uint16_t>(c.index)), c.date_for_index, 1e-6)
          << std::hex << c.step;
    }
  }
  // A weekly record holds positions up to 4681 (32767 days); a step without a
  // rule does not move.
  ORVEX::Date_clad_32 last_week(2013001);
  last_week.inc_day(32767);
  EXPECT_DOUBLE_EQ(series(UT_week, 2013001.0, 1).get_date_time_for_index(4681), last_week.get_date32());
  EXPECT_DOUBLE_EQ(series(0x1140, 2013001.0, 1).get_date_time_for_index(9), 2013001.0);
}

TEST(Data_record_header, HeaderPartFollowsTheCodeBits) {
  struct Case {
    std::uint16_t code;
    std::uint32_t size;
  };
  for (const Case c : {Case{0x20, 12}, Case{0x2C, 18}, Case{0x24, 14}, Case{0x28, 14}, Case{0x02, 2}, Case{0x00, 6}}) {
    Data_record_header header(c.code);
    header.identify_IO();
    EXPECT_EQ(header.compute_record_body_size(), c.size) << std::hex << c.code;
  }
}

TEST(Data_record_header, ContainsTheVariableWithinItsSpan) {
  const auto daily = series(UT_day, 2021001.0, 365);
  EXPECT_TRUE(daily.contains_time_step(1, 2021200.0));
  EXPECT_FALSE(daily.contains_time_step(2, 2021200.0));
  EXPECT_FALSE(daily.contains_time_step(1, 2022001.0));
  EXPECT_EQ(daily.get_final_time_series_date(), 2021365.0);

  const auto yearly = series(UT_year, 2000001.0, 1);
  EXPECT_TRUE(yearly.contains_time_step(1, 2150001.0));
  EXPECT_FALSE(yearly.contains_time_step(1, 1999365.0));

  const auto dated = series(UT_day, 2021010.0, 5, 0x28);
  EXPECT_TRUE(dated.contains_time_step(1, 2021200.0));  // daily records span the stamp's year
  EXPECT_FALSE(dated.contains_time_step(1, 2021009.0));

  const auto hourly = series(0x1501, 2021010.0, 24, 0x2C);
  EXPECT_TRUE(hourly.contains_time_step(1, at(2021010.0, 23, 0)));
  EXPECT_FALSE(hourly.contains_time_step(1, at(2021011.0, 1, 0)));
  EXPECT_FALSE(hourly.contains_time_step(1, 2021011.0));  // the next day's first hour
  // A day of hours from 05:00 runs past midnight to 04:00.
  const auto from_five = series(UT_hour, at(2021010.0, 5, 0), 24, 0x2C);
  EXPECT_TRUE(from_five.contains_time_step(1, at(2021011.0, 4, 0)));
  EXPECT_FALSE(from_five.contains_time_step(1, at(2021011.0, 6, 0)));

  const auto vector = series(UT_day, 2021001.0, 3, 0x10);
  EXPECT_EQ(vector.get_final_time_series_date(), 2021001.0);
}

TEST(Data_record_header, LayoutNormalisesTheFirstDateTime) {
  struct Case {
    std::uint32_t step;
    std::uint32_t span;
    double given;
    double stamp;
  };
  const std::vector<Case> cases = {
      {UT_day, UT_year, at(2021074.0, 13, 0), 2021001.0},
      {UT_hour, UT_day, at(2021074.0, 13, 0), 2021074.0},
      {0x140F, UT_day, at(2021074.0, 13, 0), 2021074.0},
      {0x140F, UT_hour, at(2021074.0, 13, 0), at(2021074.0, 13, 0)},
      {UT_second, UT_minute, at(2021074.0, 13, 0), at(2021074.0, 13, 0)},
      {UT_day, 0, at(2021074.0, 13, 0), at(2021074.0, 13, 0)},
  };
  for (const auto &c : cases) {
    const Data_record_creation_layout layout(0x20, 1, 0, c.step, c.span, 0);
    EXPECT_EQ(layout.get_code(), 0x20);
    EXPECT_EQ(layout.record_type.get(), 0x20);
    EXPECT_NEAR(Data_record_header(layout, c.given).get_time_stamp(), c.stamp, 1e-9) << std::hex << c.step;
  }
}

}  // namespace

namespace {

// What a record holds, from its header: a stepped series its count of steps,
// never the first step of the record after it.
TEST(Record_span, CoversTheStepsOfTheRecordAndNotTheNextRecordsFirst) {
  struct Case {
    std::uint16_t code;
    std::uint32_t step;
    double stamp;
    std::uint32_t count;
    double t;
    bool covered;
  };
  const std::vector<Case> cases = {
      {0x2C, UT_hour, 2020366.0, 24, at(2020366.0, 23, 0), true},
      {0x2C, UT_hour, 2020366.0, 24, at(2020366.0, 23, 59), true},
      {0x2C, UT_hour, 2020366.0, 24, 2021001.0, false},  // the next day's 00:00
      {0x2C, UT_hour, 2020366.0, 24, at(2020365.0, 23, 0), false},
      {0x2C, UT_15_minutes, 2021001.0, 96, at(2021001.0, 23, 45), true},
      {0x2C, UT_15_minutes, 2021001.0, 96, at(2021001.0, 23, 53), false},  // rounds to the next day's first
      {0x20, UT_month, 2021001.0, 12, 2021365.0, true},
      {0x20, UT_month, 2021001.0, 12, 2022001.0, false},  // the next year's January
      {0x20, UT_week, 2021001.0, 52, 2021364.0, true},
      {0x20, UT_week, 2021001.0, 53, 2022001.0, false},  // a year stamp holds only its year
      {0x20, UT_day, 2021001.0, 3, 2021365.5, true},     // daily series span their year
      {0x20, UT_day, 2021001.0, 365, 2022001.0, false},
      {0x20, UT_day, 2020001.0, 366, 2020366.5, true},  // a leap year's last day
      {0x20, UT_day, 2020001.0, 366, 2021001.0, false},
      {0x20, UT_day, 2021032.0, 365, 2022031.5, true},  // a stamp after 1 January: a year of days on
      {0x20, UT_day, 2021032.0, 365, 2022032.0, false},
      {0x20, UT_day, at(2021001.0, 6, 0), 365, 2021365.5, true},  // a time of day
      {0x20, UT_day, at(2021001.0, 6, 0), 365, 2022001.0, false},
      {0x20, UT_year, 2000001.0, 5, 2004200.0, true},
      {0x20, UT_year, 2000001.0, 5, 2005001.0, false},
      {0x00, 0, 2021010.0, 1, 2021010.5, true},  // a single value: the day of its stamp
      {0x00, 0, 2021010.0, 1, 2021011.0, false},
      // A stamp that is no YYYYDDD date-time holds nothing, not even itself.
      {0x2C, UT_hour, 1e300, 1, 1e300, false},
      {0x2C, UT_hour, 4.29e9, 1, 4.29e9, false},
      {0x20, UT_day, 1.6e35, 365, 1.6e35, false},
      {0x20, UT_month, -1e300, 12, -1e300, false},
      {0x00, 0, 4.29e9, 1, 4.29e9, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Record_span(c.code, c.step, c.stamp, c.count).covers(c.t), c.covered)
        << std::hex << c.code << " " << c.step << std::dec << " " << c.count << " " << c.t;
}

}  // namespace
