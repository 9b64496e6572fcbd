/*
 * Pins how pattern texts turn into Date_format and Time_format fields, what rejected, null and
 * empty patterns leave behind, and what the shared default formats hold. The two table tests parse
 * each pattern into a fresh object and compare its fields, while the others follow one object
 * through several calls to show which state is kept.
 */
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/time_format.h"

#include <gtest/gtest.h>

namespace {

using ORVEX::Date_format;
using ORVEX::Time_format;

TEST(Date_format, PatternsGiveOrderingStylesAndSeparator) {
  struct Case {
    const char *pattern;
    uint16_t ordering;
    uint16_t styles;
    char separator;
    bool DOY_indicator;
  };
  // Orderings read as octal digits: 153 is 2 * 64 + 3 * 8 + 1, month, day, year; 209 is 3 * 64 + 2
  // * 8 + 1, day, month, year; 12 is 1 * 8 + 4, year and day of year. In the last row 0x388 is
  // 0x88 plus relative (0x100) for the 0 and one_based (0x200) for the 1. Blanks are not recorded
  // as separators, which leaves 0.
  const Case cases[] = {
      {"YYYY-MM-DD", 83, 0x88, '-', false},    {"YYYY/MM/DD", 83, 0x88, '/', false},
      {"YYYY/Mmm/DD", 83, 0x28, '/', false},   {"YYYY.DDD", 12, 0x0C, '.', false},
      {"YYYYDDD", 12, 0x0C, 0, false},         {"YYYY-MM-DD(DOY)", 83, 0x88, '-', true},
      {"MM/DD/YYYY", 153, 0x88, '/', false},   {"Mmm DD YYYY", 153, 0x28, 0, false},
      {"D Mmmm YYYY", 209, 0x50, 0, false},    {"YYYY", 1, 0x04, 0, false},
      {"YY-MM-DD", 83, 0x89, '-', false},      {"D/M/YYYY", 209, 0x04, '/', false},
      {"D M YYYY", 209, 0x10, 0, false},       {"YYYY.MM-DD", 83, 0x88, '-', false},  // the last separator wins
      {"0YYYY-MM-DD1", 83, 0x388, '-', false},
  };
  for (const Case &c : cases) {
    // The starting ordering, styles and separator match no expected row, so a field the parser
    // failed to write would show up.
    Date_format format(0, 0, '?', false);
    ASSERT_TRUE(format.set_format_string(c.pattern)) << c.pattern;
    EXPECT_EQ(format.ordering, c.ordering) << c.pattern;
    EXPECT_EQ(format.styles, c.styles) << c.pattern;
    EXPECT_EQ(format.separator, c.separator) << c.pattern;
    EXPECT_EQ(format.DOY_indicator, c.DOY_indicator) << c.pattern;
  }
}

TEST(Date_format, DayOfYearIndicatorNeedsTheWholeMarker) {
  Date_format format(0, 0, 0, true);
  // An unclosed marker still counts as a "(", so it turns the indicator off instead of leaving it
  // true.
  ASSERT_TRUE(format.set_format_string("YYYY-MM-DD(DOY"));
  EXPECT_FALSE(format.DOY_indicator);
  ASSERT_TRUE(format.set_format_string("YYYY-MM-DD"));
  EXPECT_FALSE(format.DOY_indicator) << "kept when the pattern has no (";
  format.DOY_indicator = true;
  ASSERT_TRUE(format.set_format_string(std::string("YYYY")));
  EXPECT_TRUE(format.DOY_indicator);
}

TEST(Date_format, RejectsNullAndTimePatterns) {
  Date_format format(83, 0x88, '-', false);
  EXPECT_FALSE(format.set_format_string(static_cast<const char *>(nullptr)));
  // A null pattern returns before any field is touched.
  EXPECT_EQ(format.separator, '-');
  // "H MM SS" has no colon; it is recognised by the S three places after the first M.
  for (const char *time_pattern : {"HH:MM", "HH:MM:SS", "H MM SS"}) {
    Date_format f(83, 0x88, '-', false);
    EXPECT_FALSE(f.set_format_string(time_pattern)) << time_pattern;
    EXPECT_EQ(f.ordering, 83) << time_pattern;
    EXPECT_EQ(f.styles, 0x88) << time_pattern;
    // The separator is cleared before the scan, the ordering and styles are stored after it, so a
    // rejected pattern changes the separator alone.
    EXPECT_EQ(f.separator, 0) << time_pattern;
  }
}

TEST(Date_format, RelativeFlagFlipsAndOneBasedIsTested) {
  Date_format format(83, 0x88, '-', false);
  EXPECT_FALSE(format.is_relative());
  // The calls flip the bit on, flip it off, then change nothing, which brings styles back to 0x88.
  EXPECT_TRUE(format.set_relative(true));
  EXPECT_FALSE(format.set_relative(true));
  EXPECT_FALSE(format.set_relative(false));
  EXPECT_EQ(format.styles, 0x88);
  format.styles |= Date_format::one_based;
  EXPECT_TRUE(format.is_1_based());
}

TEST(Date_format, GlobalDefaults) {
  EXPECT_EQ(ORVEX::default_date_format.ordering, 83);
  EXPECT_EQ(ORVEX::default_date_format.styles, 0x88);
  EXPECT_EQ(ORVEX::default_date_format.separator, '-');
  EXPECT_FALSE(ORVEX::default_date_format.DOY_indicator);
  EXPECT_TRUE(ORVEX::default_date_format_with_DOY.DOY_indicator);
  EXPECT_EQ(ORVEX::year_only_date_format.ordering, 1);
  EXPECT_EQ(ORVEX::year_only_date_format.styles, 0);
  EXPECT_EQ(ORVEX::default_time_format.ordering, 1);
  EXPECT_EQ(ORVEX::default_time_format.styles, 0);
  EXPECT_EQ(ORVEX::default_time_format.separator, ':');
}

TEST(Time_format, PatternsGiveOrderingAndSeparator) {
  struct Case {
    const char *pattern;
    uint8_t ordering;
    char separator;
  };
  // The separator matters to the reading: "HH:MM" gives 2, but "HHMM" gives 4, the same as "HH"
  // alone. "MM" alone and a text with no known letters give 0.
  const Case cases[] = {
      {"HH:MM:SS", 1, ':'}, {"HH:MM", 2, ':'}, {"MM:SS", 3, ':'}, {"HH", 4, 0}, {"SS", 6, 0},      {"HH.MM.SS", 1, '.'},
      {"HHMM", 4, 0},       {"H:MM", 2, ':'},  {"HHMMSS", 1, 0},  {"MM", 0, 0}, {"HH:SS", 4, ':'}, {"xyz", 0, 0},
  };
  for (const Case &c : cases) {
    // Ordering 9, styles 0 and '?' differ from every expected result, so each field must have been
    // written.
    Time_format format(9, 0, '?');
    ASSERT_TRUE(format.set_format_string(c.pattern)) << c.pattern;
    EXPECT_EQ(format.ordering, c.ordering) << c.pattern;
    EXPECT_EQ(format.styles, 2) << c.pattern;
    EXPECT_EQ(format.separator, c.separator) << c.pattern;
  }
}

TEST(Time_format, EmptyNullAndClear) {
  Time_format format(1, 0, ':');
  // Null is refused and keeps the ordering, whereas the empty string below is accepted and resets
  // it to 0.
  EXPECT_FALSE(format.set_format_string(static_cast<const char *>(nullptr)));
  EXPECT_EQ(format.ordering, 1);
  EXPECT_TRUE(format.set_format_string(std::string()));
  EXPECT_EQ(format.ordering, 0);
  EXPECT_EQ(format.separator, ':') << "an empty pattern only clears the ordering";
  EXPECT_TRUE(format.clear());
  EXPECT_EQ(format.separator, 0);
}

}  // namespace
