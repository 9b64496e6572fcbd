// The date-times of the station importers' build: the text carries the time
// of day also at midnight; otherwise as the phenology build.

#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/legacy_date_time_64.h"

using legacy::ORVEX::Date_time_64;
using legacy::ORVEX::Time;

TEST(station_importers_Date_time_64, TextCarriesTheTimeOfDayAlsoAtMidnight) {
  // The two midnight rows differ in their rules alone: text_always_carries_time decides whether
  // 0:00:00 is written. Day 32 is 1 February.
  struct Case {
    double value;
    const legacy::Temporal_rules &rules;
    const char *text;
  } cases[] = {
      {2001032.5, legacy::station_importers_rules, "2001/2/1 12:00:00"},
      {2001032.0, legacy::station_importers_rules, "2001/2/1 0:00:00"},
      {2001032.0, legacy::phenology_rules, "2001/2/1"},
  };
  for (const Case &c : cases) {
    std::string text;
    EXPECT_EQ(Date_time_64(c.value, c.rules).append_to_string(text), c.text) << c.value;
  }
}

TEST(station_importers_Date_time_64, TimeTextPadsTheHourOnlyInClockModeTwo) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
  Time time(3725.0 / 86400.0);
  std::string text;
  EXPECT_EQ(time.append_to_string(text), "1:02:05");
  time.hour_style = 2;
  // append_to_string adds to what is there, so the text is emptied before each further call.
  text.clear();
  EXPECT_EQ(time.append_to_string(text), "01:02:05");
  time.type = 0;
  text.clear();
  EXPECT_EQ(time.append_to_string(text), "");
}

TEST(station_importers_Date_time_64, DaysBetweenInEitherOrder) {
  // The result counts calendar days, positive here in either order, and is not the difference of
  // the date numbers: 2000366 to 2001001 is 1, and 1999365 to 2001001 is 1 + 366 = 367.
  struct Case {
    double a, b;
    bool inclusive;
    int days;
  } cases[] = {{2000366, 2001001, false, 1},
               {2000366, 2001001, true, 2},
               {2001010, 2001001, false, 9},
               {2001001, 2001010, false, 9},
               {1999365, 2001001, false, 367}};
  for (const Case &c : cases) {
    const Date_time_64 a(c.a, legacy::station_importers_rules), b(c.b, legacy::station_importers_rules);
    EXPECT_EQ(a.days_between(b, c.inclusive), c.days) << c.a << " " << c.b;
  }
}
