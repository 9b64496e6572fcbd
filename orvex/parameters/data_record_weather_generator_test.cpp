#include "orvex/parameters/data_record_weather_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_temporal.h"
#include "orvex/validate/valid_number.h"

namespace {

using legacy::ORVEX::Date_time_64;
using weather_generator::ORVEX::Data_record;

// A record of files whose years are written with two digits.
class Twentieth_century_record : public Data_record {
public:
  using Data_record::Data_record;
  int16_t get_two_digit_year_offset() const override { return 1900; }
};

TEST(weather_generator_Data_record, DateTimesTakeTheRecordsTwoDigitYearOffset) {
  Date_time_64 offset_value(0.0, legacy::weather_generator_rules);
  Date_time_64 plain_value(0.0, legacy::weather_generator_rules);
  Twentieth_century_record twentieth("station");
  Data_record plain("station");
  twentieth.expect_structure(false);
  plain.expect_structure(false);
  ORVEX::VV_abstract_entry *offset_entry = twentieth.expect_datetime64("date", offset_value, false);
  ORVEX::VV_abstract_entry *plain_entry = plain.expect_datetime64("date", plain_value, false);
  ASSERT_NE(offset_entry, nullptr);
  EXPECT_EQ(offset_entry->get_type(), ORVEX::VV_type::date);
  EXPECT_EQ(offset_entry->get_max_strlen(), 30);

  offset_entry->set_str("5001");
  plain_entry->set_str("5001");
  EXPECT_DOUBLE_EQ(offset_value.get_datetime64(), 1905001.0);
  EXPECT_DOUBLE_EQ(plain_value.get_datetime64(), 5001.0);
  // The day of year and the time of day stay.
  offset_entry->set_str("97032.25");
  EXPECT_DOUBLE_EQ(offset_value.get_datetime64(), 1997032.25);

  // A second declaration of the key keeps the first binding.
  Date_time_64 other(0.0, legacy::weather_generator_rules);
  EXPECT_EQ(twentieth.expect_datetime64("date", other, true), offset_entry);
}

TEST(weather_generator_Data_record, DatesTakeTheRecordsTwoDigitYearOffset) {
  struct Case {
    const char *text;
    int32_t with_offset;
    int32_t without;
  } cases[] = {
      {"5001", 1905001, 5001},           // year 5 day 1
      {"97032", 1997032, 97032},         // a two-digit year
      {"2004060", 1904060, 2004060},     // the century is replaced, as for date-times
      {"1997-02-01", 1997032, 1997032},  // a date text: the century stays
  };
  for (const Case &c : cases) {
    ORVEX::Date_clad_32 offset_date(0);
    ORVEX::Date_clad_32 plain_date(0);
    Twentieth_century_record twentieth("station");
    Data_record plain("station");
    twentieth.expect_structure(false);
    plain.expect_structure(false);
    ORVEX::VV_abstract_entry *offset_entry = twentieth.expect_date("start", offset_date);
    ORVEX::VV_abstract_entry *plain_entry = plain.expect_date("start", plain_date);
    ASSERT_NE(offset_entry, nullptr);
    EXPECT_EQ(offset_entry->get_type(), ORVEX::VV_type::date);
    offset_entry->set_str(c.text);
    plain_entry->set_str(c.text);
    EXPECT_EQ(offset_date.get_date32(), c.with_offset) << c.text;
    EXPECT_EQ(plain_date.get_date32(), c.without) << c.text;

    // A second declaration of the key keeps the first binding.
    ORVEX::Date_clad_32 other(0);
    EXPECT_EQ(twentieth.expect_date("start", other), offset_entry);
  }
}

TEST(weather_generator_VV_datetime64_entry, WritesTheNumberWith30DecimalsAndTheText) {
  Date_time_64 value(2004001.5, legacy::weather_generator_rules);
  weather_generator::ORVEX::VV_datetime64_entry entry("date", value, false, 0);
  std::string text;
  entry.append_to_string(text);
  std::string own;
  value.append_to_string(own);
  EXPECT_EQ(text, "2004001.500000000000000000000000000000 (" + own + ")");
  EXPECT_EQ(own, "2004/1/1 12:00:00");
  // Text form writes the same.
  weather_generator::ORVEX::VV_datetime64_entry text_entry("date", value, true, 0);
  std::string same;
  text_entry.append_to_string(same);
  EXPECT_EQ(same, text);
}

TEST(weather_generator_VV_datetime64_entry, ReadsByItsFormAndSetsTheBoundStatus) {
  struct Case {
    bool text_form;
    const char *text;
    double value;
    int32_t status;
  } cases[] = {
      {false, "2001032.5", 2001032.5, ORVEX::good_status},
      {false, "2001032 noon", 2001032.0, ORVEX::good_status},       // a blank after a digit ends the test
      {false, "noon", 0.0, ORVEX::missing_status},                  // no leading number reads as 0
      {false, "1e3", 1000.0, ORVEX::missing_status},                // a letter fails the test
      {true, "2001/2/1 06:00:00", 2001032.25, ORVEX::good_status},  // no letter: passes the test
  };
  for (const Case &c : cases) {
    Date_time_64 value(1999001.0, legacy::weather_generator_rules);
    weather_generator::ORVEX::VV_datetime64_entry entry("date", value, c.text_form, 0);
    int32_t status = -1;
    entry.bind_to_validation_status(status);
    EXPECT_TRUE(entry.set_str(c.text));
    EXPECT_DOUBLE_EQ(value.get_datetime64(), c.value) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
}

}  // namespace
