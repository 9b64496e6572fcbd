/*
 * Checks how a weather station's site text is read and composed and how its series text becomes
 * dated values, with the inputs held in strings. read_site turns a text into a Site_description,
 * and read_series builds on it: its labels pass through the same [FORMAT] reading, and the
 * resulting columns tell the series reader what each number means. The series tests that use it
 * therefore depend on the label reading too. The last test goes one level lower and compares
 * single numbers with std::from_chars.
 */
#include "programs/Dremmick/engine/dremmick_site_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <sstream>
#include <vector>

#include "orvex/string/testdata/short_decimal_texts.h"

namespace {

using dremmick::Site_description;

// A mismatch is reported with the reader's own problem text but does not stop the test, so the
// caller gets whatever was filled in. A caller that indexes the columns should assert column_count
// first.
Site_description read_site(const std::string &text, bool expect_read = true) {
  std::istringstream in(text);
  Site_description site;
  std::string problem;
  EXPECT_EQ(dremmick::read_site_text(in, site, problem), expect_read) << problem;
  return site;
}

TEST(Dremmick_site_file, ReadsTheSectionsInAnyOrderWithCarriageReturns) {
  // [FORMAT] comes first and [SITE] last before [END], so the reader cannot count on the usual
  // order. The label line mixes a comma with blanks as separators.
  const std::string lines[] = {
      "[FORMAT]",      "YEAR,JDAY RAD MIN MAX RAIN", "[WEATHER FILES]", "C:\\data\\farm.sr", "[LAT, LON and ALT]",
      "-33.75 151.25", "  42.5 rest of line",        "[SITE]",          "  Farm station   ", "[END]"};
  // Lines ended CR LF, and CR CR LF (a CR LF file converted once more).
  for (const std::string line_end : {"\r\n", "\r\r\n"}) {
    // PrintToString shows the line end as escapes; raw carriage returns would garble the failure
    // message.
    SCOPED_TRACE(testing::PrintToString(line_end));
    std::string text;
    for (const std::string &line : lines) text += line + line_end;
    const Site_description site = read_site(text);
    EXPECT_EQ(site.location.station_name, "  Farm station");  // trailing blanks removed, leading kept
    EXPECT_TRUE(site.location.presence & Geolocation::station_name_present);
    EXPECT_FLOAT_EQ(site.location.latitude, -33.75f);
    EXPECT_FLOAT_EQ(site.location.longitude, 151.25f);
    EXPECT_FLOAT_EQ(site.location.elevation, 42.5f);
    EXPECT_TRUE(site.location.presence & Geolocation::geocoordinate_present);
    ASSERT_TRUE(site.series_file);
    EXPECT_EQ(*site.series_file, "C:\\data\\farm.sr");
    ASSERT_EQ(site.column_count, 6);
    // In label order: YEAR and JDAY share variable code 1 and differ only in their units, while
    // MIN and MAX share units 0x0100 and differ only in the variable. It takes both arrays to
    // notice swapped columns.
    const std::uint32_t units[] = {0x1A00, 0x1040, 0x28804C06, 0x0100, 0x0100, 0x2043};
    const std::uint32_t variables[] = {1, 1, 0x01860201, 0x03870001, 0x02870001, 0x05820001};
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(site.columns[i].units_code, units[i]) << i;
      EXPECT_EQ(site.columns[i].variable_code, variables[i]) << i;
    }
  }
}

TEST(Dremmick_site_file, LabelsAndSectionsThatGiveNothing) {
  // Two blanks make the next label start with one: it is none of the six.
  Site_description site = read_site("[FORMAT]\nYEAR JDAY  MIN max\n[SITE]\n\n");
  // An unknown label still takes up a column, with variable code 0, so the labels after it keep
  // their places in the row.
  ASSERT_EQ(site.column_count, 4);
  EXPECT_EQ(site.columns[2].variable_code, 0u);
  EXPECT_EQ(site.columns[3].variable_code, 0u);  // labels are case-sensitive
  EXPECT_FALSE(site.location.presence & Geolocation::station_name_present);
  // All zero coordinates are no position; a section given twice takes the later value.
  site = read_site("[LAT, LON and ALT]\n0 0 0\n[WEATHER FILES]\na.sr\n[WEATHER FILES]\nb.sr\n");
  EXPECT_FALSE(site.location.presence & Geolocation::geocoordinate_present);
  EXPECT_EQ(site.series_file.value_or(""), "b.sr");
  // A text without a [FORMAT] section is still read successfully and leaves the layout empty.
  EXPECT_EQ(site.column_count, 0);
}

TEST(Dremmick_site_file, CoordinatesInDegreesMinutesOrDecimalsOrNoLocation) {
  // Degrees and minutes combine as 45 + 30/60 = 45.5, and S or W makes the result negative. The
  // literals are split after a degree sign because a hex escape takes in every hex digit that
  // follows, so the 30 would become part of the escape.
  struct Case {
    const char *values;  // after "[LAT, LON and ALT]"
    bool located;
    float latitude, longitude, elevation;
  } cases[] = {
      {"45\xC2\xB0"
       "30'S 30.5 100",
       true, -45.5f, 30.5f, 100},  // UTF-8 degree sign
      {"45\xB0"
       "30'S 30\xB0"
       "30'E 100",
       true, -45.5f, 30.5f, 100},  // Latin-1
      {"-45.5 30.5\n100 rest of line", true, -45.5f, 30.5f, 100},
      {"12.5N 45W +20", true, 12.5f, -45.0f, 20},
      {"45\xC2\xB0"
       "30'X 30.5 100",
       false, 0, 0, 0},  // no hemisphere letter
      {"45 thirty 100", false, 0, 0, 0},
      {"45 30.5 100m", false, 0, 0, 0},
      {"95 30.5 100", false, 0, 0, 0},  // no latitude
      {"45 30.5", false, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.values);
    // The section after the coordinates must be found even when the numbers run onto a second
    // line, are too few or cannot be read.
    const Site_description site =
        read_site(std::string("[LAT, LON and ALT]\n") + c.values + "\n[WEATHER FILES]\nts.sr\n");
    EXPECT_EQ(site.series_file.value_or(""), "ts.sr");
    EXPECT_EQ(static_cast<bool>(site.location.presence & Geolocation::geocoordinate_present), c.located);
    // A bad location does not fail the read; it is told through location_problem, which in these
    // cases is filled exactly when no position was taken.
    EXPECT_EQ(site.location_problem.empty(), c.located) << site.location_problem;
    if (!c.located) continue;
    EXPECT_NEAR(site.location.latitude, c.latitude, 1e-5);
    EXPECT_NEAR(site.location.longitude, c.longitude, 1e-5);
    EXPECT_NEAR(site.location.elevation, c.elevation, 1e-5);
  }
}

TEST(Dremmick_site_file, RefusesMoreColumnLabelsThanTheLayoutHolds) {
  std::istringstream in("[FORMAT]\nYEAR JDAY MIN MAX RAIN RAD A B C D E\n");
  Site_description site;
  std::string problem;
  EXPECT_FALSE(dremmick::read_site_text(in, site, problem));
  EXPECT_NE(problem.find("11 column labels"), std::string::npos) << problem;
  // Ten labels still fit, and the unknown A to D count like the six known ones.
  EXPECT_EQ(read_site("[FORMAT]\nYEAR JDAY MIN MAX RAIN RAD A B C D\n").column_count, 10);
}

TEST(Dremmick_site_file, WritesNineLinesWithTheCoordinatesInGeneralNotation) {
  Geolocation where;
  where.station_name = "Farm";
  where.presence |= Geolocation::station_name_present;
  where.latitude = 12.2531f;
  where.longitude = -45.5f;
  where.elevation = 100.0f;
  // Coordinates carry no padding: 100.0 becomes 100, and 12.2531f is not written out to the
  // float's further decimals.
  EXPECT_EQ(dremmick::compose_site_text(where, "out/farm.sr"),
            "[SITE]\r\nFarm\r\n[LAT, LON and ALT]\r\n12.2531 -45.5 100\r\n[WEATHER FILES]\r\nout/farm.sr\r\n"
            "[FORMAT]\r\nYEAR JDAY MIN MAX RAIN RAD\r\n[END]\r\n");
}

// One value as the reader hands it over. The date is year * 1000 + day of the year, so 2001001 is
// day 1 of 2001. The column counts from 0 over all labels, YEAR and JDAY included.
struct Stored {
  std::int32_t date;
  std::size_t column;
  float value;
  std::uint8_t quality;
};

// Collects the values in the order in which the reader calls back; incomplete is handed straight
// on to it.
std::vector<Stored> read_series(const std::string &text, const std::string &labels, std::size_t &incomplete) {
  const Site_description site = read_site("[FORMAT]\n" + labels + "\n");
  std::vector<Stored> stored;
  dremmick::read_series_text(
      text, site,
      [&](std::int32_t date, const dremmick::Series_value &value) {
        stored.push_back({date, value.column, value.value, value.quality});
      },
      incomplete);
  return stored;
}

TEST(Dremmick_series_file, ClassifiesMissingZeroRadiationAndMeasuredValues) {
  // Starts at 9 so that the check for 0 shows that the reader sets it.
  std::size_t incomplete = 9;
  const std::vector<Stored> stored =
      read_series("2001 1 0 -99\n2001\t2 -98.99 0\n+2001 3 -99.000001 12.5\n", "YEAR JDAY RAD MIN", incomplete);
  EXPECT_EQ(incomplete, 0u);
  ASSERT_EQ(stored.size(), 6u);
  // Floats near 99 lie about 0.0000076 apart, so -99.000001 reads as exactly -99 and is marked
  // missing with 130, while -98.99 is kept with quality 0. A zero becomes 0.01 with quality 3
  // under RAD but stays 0 under MIN.
  const Stored expected[] = {{2001001, 2, 0.01f, 3}, {2001001, 3, -99.0f, 130}, {2001002, 2, -98.99f, 0},
                             {2001002, 3, 0.0f, 0},  {2001003, 2, -99.0f, 130}, {2001003, 3, 12.5f, 0}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(stored[i].date, expected[i].date) << i;
    EXPECT_EQ(stored[i].column, expected[i].column) << i;
    EXPECT_FLOAT_EQ(stored[i].value, expected[i].value) << i;
    EXPECT_EQ(stored[i].quality, expected[i].quality) << i;
  }
}

TEST(Dremmick_series_file, StopsAtTheEndOrAWordAndTellsARowCutShort) {
  std::size_t incomplete = 0;
  // A value before the year meets year 0 and is not stored.
  std::vector<Stored> stored = read_series("5 2001 1\n6 2001 2\n", "MAX YEAR JDAY", incomplete);
  // The second row is dropped as well, so the year of the row before does not carry over.
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(incomplete, 0u);
  stored = read_series("2001 1 20\n2001 2 21\n2001 3\n", "YEAR JDAY MAX", incomplete);
  EXPECT_EQ(stored.size(), 2u);
  // The text ends after two of the three numbers of its third row, yet the two whole rows before
  // it are stored.
  EXPECT_EQ(incomplete, 3u);
  stored = read_series("2001 1 20 N/A 2001 2 21\n", "YEAR JDAY MAX", incomplete);
  EXPECT_EQ(stored.size(), 1u);
  // N/A stands where a new row would begin, so no row counts as cut short; the numbers after it
  // are not read.
  EXPECT_EQ(incomplete, 0u);
  // Huge years are no dates.
  stored = read_series("1e30 1 20\n", "YEAR JDAY MAX", incomplete);
  EXPECT_TRUE(stored.empty());
}

// A series number is the float from_chars reads, bit for bit, and the
// reading goes on where from_chars stopped: decimals of up to 8 places,
// halfway points between floats, longer ones, exponents and text after a number.
TEST(Dremmick_series_file, ReadsEachNumberAsFromCharsDoes) {
  // For example, 16777219 lies halfway between the floats 16777218 and 16777220 and rounds to
  // 16777220, the one with the even mantissa. 12.5abc must stop after 12.5 and 7-3 after 7.
  std::vector<std::string> texts = {
      "0", "-0", "-0.0", "16777217", "16777219.0", "0.1", "-99", "-99.00", "12.25", "3.40282357", "0.00000001", "5.",
      ".5", "1e5", "1.5E-3", "12.5abc", "7-3", "99999999.5", "0.0000000149011612", "123456789012345",
      // More digits than a 64-bit sum holds.
      "12345678901234567890", "-99999999999999999999.5", "1.12345678901234567890123", "1234567890.12345", "-", "nan"};
  for (std::string &text : test_support::random_short_decimal_texts(200000)) texts.push_back(std::move(text));
  for (const std::string &number : texts) {
    for (const char *after : {"", " 1", "\n", "\t\r\n"}) {
      const std::string text = number + after;
      float theirs = 0;
      const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), theirs);
      std::size_t at = 0;
      const std::optional<float> ours = dremmick::next_series_number(text, at);
      // Only invalid_argument means that there is no number; one outside the float range must
      // still be recognised, though its value and end are not compared.
      ASSERT_EQ(ours.has_value(), failure != std::errc::invalid_argument) << text;
      if (!ours || failure != std::errc()) continue;
      // Bits are compared because == would take -0 for 0 and would never match nan.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(*ours), std::bit_cast<std::uint32_t>(theirs)) << text;
      ASSERT_EQ(at, static_cast<std::size_t>(end - text.data())) << text;
    }
  }
}

}  // namespace
