/*
 * Pins the package's units to fixed codes and texts: composing a code, reading a label and
 * converting a value are each tested against a table of cases. The codes are literals, so
 * renumbering a unit used here shows up as a failure. The composing cases mix the package's own
 * rows with components that the library names, which exercises both paths and the renaming of
 * measures between them.
 */
#include "orvex/units/units_package.h"

#include <gtest/gtest.h>

#include <string>

namespace package::ORVEX {
namespace {

// Joins both texts with a bar so that one comparison covers them; known is written only when a
// pointer is given.
std::string description_of(Units_code code, bool *known = nullptr) {
  std::string description, abbreviation;
  const bool composed = compose_description(code, description, abbreviation);
  if (known) *known = composed;
  return description + " | " + abbreviation;
}

TEST(Package_units, ComposesWithThePackagesOwnRows) {
  struct Case {
    Units_code code;
    const char *text;
  } cases[] = {
      {0x2003, "kilometer (length) | km"},
      {0x19802003, "kilometer (length) per day (day) | km/day"},
      {0x8100,
       "Farenheit | \xB0"
       "F"},
      {0x0001, "unit | 1"},
      {0x0004, "decimal percent | decprcnt"},
      {0x1010, "day of year | DOY"},
      {0x1200, "Month | mon"},
      {0x1A01, "decade | dec"},
      {0x8300,
       "Farenheit degree days | \xB0"
       "F-days"},
      {0x8605, "pound | lb"},
      {0x8609, "stone | stn"},
      {0xA00B, "statute mile | st.mile"},
      {0xA00C, "nautical mile (modern) | knot"},
      {0xCC00, "calorie | cal"},
      {0x0603, "kilogram (mass) | kg"},
      {0x2800, "square meter (area) | m\xB2"},
      {0x0017, "ratio | ratio"},
  };
  for (const Case &c : cases) EXPECT_EQ(description_of(c.code), c.text) << std::hex << c.code;
  bool known = true;
  // 0xFE00 has no row among the package's own or the customary units; its text is ignored and only
  // the flag counts.
  description_of(0xFE00, &known);
  EXPECT_FALSE(known);
}

TEST(Package_units, ReadsLabels) {
  struct Case {
    const char *label;
    Units_code code;
  } cases[] = {
      {"hectare", 0x2A02},      {"km/day", 0x2003 | 0x1980u << 16},
      {"15 minutes", 0x140F},   {"1A00", 0x1A00},
      {"kph", 0x18802003},      {"Langley", 0x28C2CC00},
      {"unit", 0x0001},         {"index", 0x0005},
      {"mon", 0x1200},          {"clausius", 0xCC00},
      {"st.mile", 0xA00B},      {"kg", 0x0603},
      {"lb/acre", 0xAA808605},  // the package's own pound, per acre
      {"no such unit", 0xFFFF},
  };
  // In the km/day case the shift binds tighter than the or, giving 0x19802003; kph differs from it
  // only in having the hour, 0x1880, as divisor.
  for (const Case &c : cases) EXPECT_EQ(units_code_from_label(c.label), c.code) << c.label;
}

TEST(Package_units, ConvertsAsTheLibraryUnitsTheyStandFor) {
  // The joule case is 2 / 3600 = 0.000556 watt hours.
  struct Case {
    float value;
    Units_code from, to;
    float expected;
  } cases[] = {
      {212, 0x8100, 0x0100, 100},           {100, 0x0100, 0x8100, 212}, {1, 0xA00B, 0x2003, 1.609344f},
      {2, 0x4C00, 0x4D00, 0.000555555556f}, {50, 0x0003, 0x0004, 0.5f},  // percent to the package's decimal percent
      {1, 0xAA00, 0x2A00, 40.468564f},                                   // acre to are
      {1, 0x2A02, 0x2800, 10000},
  };
  for (const Case &c : cases) {
    float converted = -1;
    ASSERT_TRUE(convert(c.value, c.from, converted, c.to)) << std::hex << c.from << " " << c.to;
    // The tolerance scales with the expected value, about 1 for 10000; an expected 0 would demand
    // an exact result.
    EXPECT_NEAR(converted, c.expected, std::abs(c.expected) * 1e-4) << std::hex << c.from << " " << c.to;
  }
  // Unrelated quantities have no conversion: a length is no mass.
  float untouched = -1;
  // The -1 shows whether a failed conversion wrote to its output.
  EXPECT_FALSE(convert(5, 0x2000, untouched, 0x0600));
  EXPECT_EQ(untouched, -1);
  // Metric masses into customary ones have no rule.
  EXPECT_FALSE(convert(1, 0x0603, untouched, 0x8605));
  // A temperature becomes no customary unit but a temperature.
  EXPECT_FALSE(convert(20, 0x0100, untouched, 0x8605));
  EXPECT_EQ(untouched, -1);
}

}  // namespace
}  // namespace package::ORVEX
