/*
 * Checks writing a date number as text and reading text back, across orderings, styles and
 * separators. Tables fix the exact output and the exact number read, including texts that stop
 * early or hold unknown names. A last test writes dates in a large grid of formats and reads each
 * text back with the same format, so writer and reader must agree with each other.
 */
#include "orvex/chronometry/date_clad_32.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ORVEX::Date_clad_32;
using ORVEX::Date_format;

// Writes the number with an explicit format into an empty string, so the result is the date text
// alone.
std::string text_of(int32_t number, const Date_format &format) {
  std::string text;
  Date_clad_32(number).append_to_string(text, &format);
  return text;
}

TEST(Date_clad_32, WithoutTheDayOfYearOrdering) {
  const uint16_t without = Date_format::without_day_of_year_ordering;
  // The bit makes ordering 4, normally the bare day of year, come out as year, month and day. Day
  // 284 of 2019 is 273 days through September plus 11, so 11 October.
  EXPECT_EQ(text_of(2019284, Date_format(4, without, '-', false)), "2019-10-11");
  // An ordering other than 4 keeps its own part order with the bit set.
  EXPECT_EQ(text_of(2019284, Date_format(209, without, '/', false)), "11/10/2019");
  EXPECT_NE(text_of(2019284, Date_format(4, 0, '-', false)), "2019-10-11");
}

TEST(Date_clad_32, WritesEveryOrderingAndStyle) {
  struct Case {
    int32_t number;
    Date_format format;
    const char *expected;
  };
  // Day 192 of 2022 is 181 days through June plus 11, so 11 July. Each octal digit of the ordering
  // names a part: 90 is 1, 3, 2 (year, day, month), 139 is 2, 1, 3 and 202 is 3, 1, 2. The comma
  // separator puts a blank before the day and a comma with a blank before the year. Blank padding
  // fills to the field's width, two for month and day and three for the day of year. Number 0
  // gives a fixed phrase instead of a date.
  const Case cases[] = {
      {2022192, {83, 0x88, '-', false}, "2022-07-11"},
      {2022192, {83, 0x88, '-', true}, "2022-07-11(192)"},
      {2022192, {153, 0x44, ',', false}, "July 11, 2022"},
      {2022192, {209, 0x28, '.', false}, "11.Jul.2022"},
      {2022192, {12, 0x0C, 0, false}, "2022192"},
      {2022192, {83, 0x89, '/', false}, "22/07/11"},
      {2022192, {1, 0, '-', false}, "2022"},
      {2022192, {4, 0x08, '-', false}, "192"},
      {2022192, {19, 0x88, '/', false}, "07/11"},
      {2022192, {26, 0x88, '/', false}, "11/07"},
      {2022192, {33, 0x08, '-', false}, "192-2022"},
      {2022192, {90, 0x88, '-', false}, "2022-11-07"},
      {2022192, {139, 0x88, '-', false}, "07-2022-11"},
      {2022192, {202, 0x88, '-', false}, "11-2022-07"},
      {2022192, {0, 0x88, '-', false}, "2022-07-11"},       // unknown orderings write year, month, day
      {2022192, {0x183, 0x188, '-', false}, "2022-07-11"},  // only the low eight bits count
      {2022192, {83, 0x88, 0, false}, "20220711"},
      {2022192, {83, 0x84, '-', false}, "2022-7-11"},
      {2022192, {209, 0x50, ' ', false}, "11 July 2022"},
      {2005035, {83, 0x89, '-', false}, "05-02-04"},
      {2005035, {83, 0x8A, '-', false}, "'05-02-04"},
      {2022188, {83, 0x90, '-', false}, "2022- 7- 7"},
      {2022005, {12, 0x10, '-', false}, "2022-  5"},
      {2022000, {12, 0x08, '-', true}, "2022-001(001)"},  // day of year 0 is written as 1
      {999001, {83, 0x88, '-', false}, "0999-01-01"},
      {0, {83, 0x88, '-', true}, "Date omitted"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(text_of(c.number, c.format), c.expected) << c.number << " ordering " << c.format.ordering;
}

TEST(Date_clad_32, WritingAppendsAndUsesItsOwnFormat) {
  Date_clad_32 date(2022192);
  // The text already in the string must survive, as writing appends to it.
  std::string text = "on ";
  EXPECT_STREQ(date.append_to_string(text), "on 2022-07-11");
  const Date_format us(153, 0x88, '/', false);
  // From here on the date's own format applies when a call passes none; a null format below brings
  // back the default one.
  date.set_format(&us);
  EXPECT_EQ(date.as_string(), "07/11/2022");
  std::wstring wide;
  EXPECT_STREQ(date.c_str(wide), L"07/11/2022");
  date.set_format(nullptr);
  EXPECT_EQ(date.as_string(), "2022-07-11");
}

TEST(Date_clad_32, ReadsTexts) {
  struct Case {
    const char *text;
    Date_format format;
    int32_t expected;
  };
  // Two-digit years land in the 1900s, so "22/07/11" gives 1922192. "07-11" has no year and reads
  // into year 0, a leap year: 182 days through June plus 11 is 193. An unknown month counts as 0
  // and adds no days, so day 11 gives 2022011. A wrong separator ends the reading with what was
  // gathered, here 2022000. Too many digits stop at the largest int32_t.
  const Case cases[] = {
      {"2022-07-11", {83, 0x88, '-', false}, 2022192},
      {"July 11, 2022", {153, 0x44, ',', false}, 2022192},
      {"July 11, 2022", {153, 0x44, '-', false}, 2022192},  // the comma in the text selects the comma separators
      {"2022192", {12, 0x0C, 0, false}, 2022192},
      {"2022-192", {12, 0x0C, '-', false}, 2022192},
      {"22/07/11", {83, 0x89, '/', false}, 1922192},
      {"jul 11 2022", {153, 0x20, ' ', false}, 2022192},
      {"Dec  8 2026", {0x99, 0x20, ' ', false}, 2026342},
      {"11.Jul.2022", {209, 0x28, '.', false}, 2022192},
      {"11 JULY 2022", {209, 0x50, ' ', false}, 2022192},
      {"07-11", {19, 0x88, '-', false}, 193},          // no year: year 0 (a leap year)
      {"2022-7-11", {83, 0x04, '-', false}, 2022192},  // an unpadded month number reads as a number
      {"'05-02-04", {83, 0x8A, '-', false}, 1905035},  // apostrophe year reads back
      {"2022-07-11T09:05:07", {83, 0x88, '-', false}, 2022192},
      {"2022-Juli-11", {83, 0x48, '-', false}, 2022011},  // unknown month name: month 0
      {"2022/07/11", {83, 0x88, '-', false}, 2022000},    // stops at the wrong separator
      {"2022", {1, 0, '-', false}, 0},                    // orderings 1 and 4 read nothing
      {"192", {4, 0x08, '-', false}, 0},
      {"2022-07-11", {0, 0x88, '-', false}, 0},
      {"", {83, 0x88, '-', false}, 0},
      {"", {12, 0x0C, 0, false}, 0},
      {"garbage", {83, 0x88, '-', false}, 0},
      {"99999999999", {12, 0x0C, 0, false}, 2147483647},
  };
  for (const Case &c : cases) {
    // Starting from 1 shows that a text that cannot be read overwrites the old date with 0.
    Date_clad_32 date(1);
    EXPECT_EQ(date.set_c_str(c.text, &c.format), c.expected) << c.text;
    EXPECT_EQ(date.get_date32(), c.expected) << c.text;
  }
  Date_clad_32 date(1);
  EXPECT_EQ(date.set_c_str(nullptr), 0.0);
  // 2024 is a leap year: 31 + 29 + 31 + 9 = 100 for 9 April.
  EXPECT_EQ(date.set_string("2024-04-09"), 2024100.0);
  EXPECT_EQ(date.set_wstr(L"2024-04-10"), 2024101.0);
}

TEST(Date_clad_32, LongMonthNamesAreReadWithoutOverflow) {
  // The name is far longer than any month, yet the reader must get past it and still find the day
  // after the second separator.
  const std::string text = "2022-" + std::string(100000, 'x') + "-11";
  Date_clad_32 date(1);
  const Date_format full_name(83, 0x48, '-', false);
  EXPECT_EQ(date.set_c_str(text.c_str(), &full_name), 2022011.0) << "month 0, day 11";
}

// Text written in a format reads back as the date it came from, for every
// ordering, year style, padding, month style and separator that keeps the
// parts apart. Two-digit years read as 19xx.
TEST(Date_clad_32, EveryOrderingAndStyleReadsBack) {
  const uint16_t orderings[] = {12, 19, 26, 33, 83, 90, 139, 153, 202, 209};
  const uint16_t year_styles[] = {0, Date_format::two_digit_year, Date_format::apostrophe_year};
  const uint16_t paddings[] = {Date_format::unpadded, Date_format::zero_padded, Date_format::blank_padded};
  const uint16_t month_styles[] = {0, Date_format::month_number, Date_format::month_abbreviated,
                                   Date_format::month_full_name};
  const char separators[] = {'-', '/', '.', ' ', ',', 0};
  // All years are 19xx, because a two-digit year can come back only there. The days cover
  // one-digit months and days (5 January), 1 March of a leap year (1960061), the last day of a
  // year (1987365) and 1 October (1910274).
  const int32_t dates[] = {1905005, 1960061, 1987365, 1999192, 1910274};
  int checked = 0;
  for (const uint16_t ordering : orderings)
    for (const uint16_t year_style : year_styles)
      for (const uint16_t padding : paddings)
        for (const uint16_t month_style : month_styles)
          for (const char separator : separators)
            for (const bool DOY_indicator : {false, true}) {
              // Without a separator only zero-padded numbers keep their width.
              if (separator == 0 && padding != Date_format::zero_padded) continue;
              // 19 is month and day, 26 is day and month; neither writes a year.
              const bool has_year = ordering != 19 && ordering != 26;
              // Month and day alone are read into year 0, whose day of year differs.
              if (!has_year && DOY_indicator) continue;
              // A run of digits alone is read as the date number itself.
              if (separator == 0 && ordering == 12 && year_style == Date_format::two_digit_year) continue;
              const Date_format format(ordering, static_cast<uint16_t>(year_style | padding | month_style), separator,
                                       DOY_indicator);
              for (const int32_t number : dates) {
                const std::string text = text_of(number, format);
                // 1 is none of the tested dates, so a read that left the old value in place would
                // fail.
                Date_clad_32 back(1);
                back.set_c_str(text.c_str(), &format);
                if (has_year) {
                  EXPECT_EQ(back.get_date32(), number)
                      << "'" << text << "' ordering " << ordering << " styles " << format.styles;
                } else {
                  // The year is lost in these texts, so the numbers cannot match: 31 December 1987
                  // is day 365 but comes back as day 366 of year 0. Writing the result again must
                  // give the same text.
                  EXPECT_EQ(text_of(back.get_date32(), format), text)
                      << "'" << text << "' ordering " << ordering << " styles " << format.styles;
                }
                ++checked;
              }
            }
  // Guards against skip conditions that swallow the grid, which would let the test pass without
  // checking much. The loops as they stand reach 17240 checks.
  EXPECT_GT(checked, 3000);
}

}  // namespace
