#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_deprecated.h"
#include "orvex/chronometry/time_format.h"
#include "platform/os/testdata/damaged_input.h"

namespace {

// A date read answers the date it holds, a date number of its year and day
// of year.
void expect_date_read(ORVEX::Date_clad_32 &date, double answer, const std::string &text) {
  EXPECT_EQ(answer, static_cast<double>(date.get_date32())) << text;
  const int32_t number = date.get_date32();
  if (number >= 0 && number < 32767000) {
    EXPECT_EQ(date.get_year(), number / 1000) << text;
    EXPECT_EQ(date.get_DOY(), number % 1000) << text;
  }
}

// A time read answers the time it holds, in days, never negative.
void expect_time_read(const ORVEX::Time_deprecated &time, double answer, const std::string &text) {
  EXPECT_EQ(answer, time.get_datetime64()) << text;
  EXPECT_GE(answer, 0.0) << text;
}

// Date, time and date-time texts, damaged, read through formats of every
// ordering and style, and through patterns: each reading answers the value
// it holds, which is the date, time or date-time the text gives or, for the
// fields that cannot be read, 0.
TEST(Date_clad_32, DamagedDateTextsReadAsTheDateTheyHold) {
  const std::string texts[] = {"2022-07-11",  "07/11/2022",   "11.07.22",     "'05-02-04",
                               "2022-Jul-11", "2022-July-11", "2022192",      "2022-07-11T09:05:07",
                               "1:30 PM",     "13:45:10.25",  "2024-04-09T6", "99999999999"};
  const char *patterns[] = {"YYYY-MM-DD", "DD/MM/YY", "YYYY-DDD", "Mmm DD, YYYY", "hh:mm:ss", "", "YYYYYYYYYYYY",
                            "MMMMMMMMM",  "D",        "%"};
  test_support::Damaged_input damage(20261219);
  for (const std::string &valid : texts) {
    for (const std::string &text : damage.variants(valid, 60)) {
      const uint16_t ordering = static_cast<uint16_t>(damage.below(01000));
      const uint16_t styles = static_cast<uint16_t>(damage.below(0x400));
      const ORVEX::Date_format format(ordering, styles, "-/. :"[damage.below(5)], damage.below(2) == 1);
      ORVEX::Date_clad_32 date(1);
      expect_date_read(date, date.set_c_str(text.c_str(), &format), text);
      expect_date_read(date, date.set_c_str(text.c_str()), text);
      ORVEX::Date_format pattern(83, 0x88, '-', false);
      const std::string damaged_pattern = damage.damage(patterns[damage.below(std::size(patterns))]);
      pattern.set_format_string(damaged_pattern);
      expect_date_read(date, date.set_c_str(text.c_str(), &pattern), text);

      const ORVEX::Time_format time_format(static_cast<uint8_t>(damage.below(256)),
                                           static_cast<uint8_t>(damage.below(256)), ":. "[damage.below(3)]);
      ORVEX::Time_deprecated time;
      expect_time_read(time, time.set_c_str(text.c_str(), &time_format), text);
      expect_time_read(time, time.set_c_str(text.c_str()), text);
      const ORVEX::Time_format time_pattern(damaged_pattern.c_str());
      expect_time_read(time, time.set_c_str(text.c_str(), &time_pattern), text);

      double value = 0.0;
      ORVEX::Date_time_cowl_64 date_time(value);
      double answer = date_time.set_c_str(text.c_str(), &format, &time_format);
      EXPECT_EQ(answer, value) << text;
      answer = date_time.set_c_str(text.c_str());
      EXPECT_EQ(answer, value) << text;
    }
  }
}

// Texts damaged at a known place, read in the format YYYY-MM-DD: the field
// cut or missing reads as 0, the fields before it are kept.
TEST(Date_clad_32, ADateDamagedAtAKnownPlaceReadsThatFieldAsZero) {
  struct Case {
    const char *text;
    int32_t expected;
  };
  const Case cases[] = {
      {"2022-07-1", 2022182},   // cut inside the day: the day read is 1
      {"2022-07-", 2022181},    // the day missing: day 0 of July, 30 June
      {"2022-07", 2022181},     // cut before the second separator
      {"2022-", 2022000},       // month and day missing
      {"2022+07-11", 2022000},  // a wrong first separator ends the reading
      {"/07/11", 0},            // the year missing: nothing read
  };
  const ORVEX::Date_format format(83, 0x88, '-', false);
  for (const Case &c : cases) {
    ORVEX::Date_clad_32 date(1);
    EXPECT_EQ(date.set_c_str(c.text, &format), c.expected) << c.text;
  }
}

}  // namespace
