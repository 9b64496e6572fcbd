// The dates, times and date-times of the weather-generator converter's build
// of the phenology generation: its rules and its two constructors.

#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/legacy_date.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_time.h"

namespace {

using legacy::weather_generator_rules;
using legacy::ORVEX::Date;
using legacy::ORVEX::Date_time_64;
using legacy::ORVEX::Time;

// Works for dates, times and date-times alike, since each value writes itself with its own format
// and rules.
template <typename Value>
std::string text_of(const Value &value) {
  std::string text;
  value.append_to_string(text);
  return text;
}

// 12:35:09 is 43200 + 2100 + 9 = 45309 seconds. 75 minutes are not rejected: 25200 + 4500 = 29700.
// An hour of 257 keeps its low 8 bits, 1, hence 3600.
TEST(weather_generator_Time, IsBuiltFromHoursMinutesAndSeconds) {
  const Time noon(12, 35, 9);
  EXPECT_EQ(noon.get_seconds_after_midnight(), 45309u);
  EXPECT_EQ(noon.get_hours_after_midnight(), 12u);
  EXPECT_EQ(text_of(noon), "12:35:09");
  EXPECT_EQ(Time(7, 75, 0).get_seconds_after_midnight(), 29700u);
  EXPECT_EQ(Time(256 + 1, 0, 0).get_seconds_after_midnight(), 3600u) << "low 8 bits of each";
}

// 2009064 is day 64 of 2009, 5 March (31 + 28 + 5). The ordering 83 + 256 has 83 in its low 8
// bits, so it would write a date if the code were cut to 8 bits. The day-of-year indicator is
// written even when the ordering gives no text.
TEST(weather_generator_Date, WritesNothingForAnUnknownOrderingAndReadsTheWhole16Bits) {
  struct Case {
    uint16_t ordering;
    bool DOY_indicator;
    const char *text;
  } cases[] = {
      {83, false, "2009/3/5"},
      {4, false, ""},
      {4, true, "(064)"},
      {83 + 256, false, ""},  // no ordering of the table in 16 bits
  };
  for (const Case &c : cases)
    EXPECT_EQ(text_of(Date(2009064, c.ordering, Date::default_styles, '/', c.DOY_indicator, weather_generator_rules)),
              c.text)
        << c.ordering;
  // The phenology build writes the unknown ordering as year, month, day.
  EXPECT_EQ(text_of(Date(2009064, 4, Date::default_styles, '/', false)), "2009/3/5");
}

// The same text and ordering as in the writing test must lead back to the same day number.
TEST(weather_generator_Date, IsBuiltFromATextInTheGivenCodes) {
  EXPECT_EQ(Date("2009/3/5", 83, Date::default_styles, '/', false, weather_generator_rules).get_date32(), 2009064);
}

// The copy is taken after both formats change, so its text proves that they travel with the value;
// 0.375 of a day is 9:00. From day 360 of 2001 to day 5 of 2002 is 5 + 5 = 10 days, and the true
// flag makes it 11. Adding 6 hours to 18:00 on the last day of 2001 must carry into the next year.
TEST(weather_generator_Date_time_64, TextAlwaysCarriesTheTimeAndCopiesKeepTheirFormats) {
  EXPECT_EQ(text_of(Date_time_64(2001001.0, weather_generator_rules)), "2001/1/1 0:00:00");
  Date_time_64 changed(2001032.375, weather_generator_rules);
  changed.date_format.separator = '-';
  changed.time_format.hour_style = 2;
  const Date_time_64 copy(changed);
  EXPECT_EQ(text_of(copy), "2001-2-1 09:00:00");
  const Date_time_64 from(2001360, weather_generator_rules), to(2002005, weather_generator_rules);
  EXPECT_EQ(from.days_between(to, false), 10);
  EXPECT_EQ(from.days_between(to, true), 11);
  Date_time_64 evening(2001365.75, weather_generator_rules);
  EXPECT_DOUBLE_EQ(evening.inc_hour(6), 2002001.0);
}

}  // namespace
