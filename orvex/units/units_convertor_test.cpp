/*
 * Checks Units_convertor against tables of unit codes with known answers, looking at both the
 * returned bool and the output variable, because a refused conversion has to leave that output
 * alone. The earlier tests share one helper that runs a table through a library-build convertor;
 * later ones cover normalization, the overloads for other widths and code types, time steps, a
 * file of reference factors, and the tool builds. In a code the low 16 bits are the primary
 * component and the high 16 bits a secondary one, where bit 0x80 means "per". Tests share no
 * mutable state of their own, so they can run in any order.
 */
#include "orvex/units/units_convertor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ORVEX::Units_clad;
using ORVEX::Units_code;
using ORVEX::Units_convertor;

// Sentinel put into outputs before a call that may fail. It is exactly representable as a float
// and no case expects it, so an exact comparison tells an unwritten output from a written one.
constexpr float untouched = -12345.0f;

// Rows are brace-initialized in this order, source code first. build_has_direct_rule takes its
// codes the other way round, target first.
struct Conversion_case {
  Units_code from;
  Units_code to;
  float value;
  std::optional<double> expected;  // none: no rule
};

// Runs each row through a library-build convertor. The checks are EXPECT, so one bad row does not
// hide the rows after it.
void expect_conversions(const std::vector<Conversion_case> &cases) {
  const Units_convertor convertor;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.from << " to 0x" << c.to << std::dec << " of " << c.value);
    // Set anew for each row; a value left by an earlier row would otherwise make the check of a
    // failed conversion meaningless.
    float result = untouched;
    const bool converted = convertor.convert(c.value, c.from, result, c.to);
    EXPECT_EQ(converted, c.expected.has_value());
    // The tolerance is one part in a million plus a small absolute term: an expected 101325 may be
    // off by about 0.1, which leaves room for float rounding.
    if (c.expected)
      EXPECT_NEAR(result, *c.expected, std::fabs(*c.expected) * 1e-6 + 1e-9);
    else
      EXPECT_EQ(result, untouched);  // a failed conversion leaves the output
  }
}

TEST(Units_convertor, ConvertsByRulesAndFactors) {
  // The low bits of a component hold a power of ten, with 0x40 for a negative one. In 0x28 and
  // 0x30 codes it applies to the length before squaring or cubing, so 0x2803 is 10^6 of 0x2800 and
  // 0x3043 is 10^-9 of 0x3000; in 0x2A codes it is a plain factor, so 0x2A02 is 100 of 0x2A00. A
  // secondary with 0x80 divides: 10000 per 0x2A02 is 10000 / 10000 = 1 per 0x2800.
  expect_conversions({
      {0x12345678, 0x12345678, 7.5f, 7.5},  // equal codes, named or not
      {0x0014, 0x0003, 0.25f, 25.0},        // special pairs
      {0x0003, 0x0018, 40.0f, 0.4},
      {0x0014, 0x0015, 0.25f, 0.75},
      {0x0200, 0x0100, 300.0f, 26.85},
      {0x2A02, 0x2800, 1.0f, 10000.0},
      {0x4C00, 0x4E00, 86400.0f, 1.0},
      {0x28805500, 0x28804C06, 1.0f, 0.0864},  // daily mean flux to daily total
      {0x28804C00, 0x28804C06, 1000000.0f, 1.0},
      {0x28800603, 0x2A820606, 1.0f, 10.0},
      {0x2003, 0x2000, 1.5f, 1500.0},  // metric exponents
      {0x2803, 0x2800, 1.0f, 1000000.0},
      {0x3043, 0x3000, 1000000000.0f, 1.0},
      {0x2800, 0x2A00, 100.0f, 1.0},
      {0x2803, 0x2A02, 1.0f, 100.0},
      {0x1900, 0x1800, 1.0f, 24.0},  // time measures
      {0x1980, 0x1880, 24.0f, 1.0},
      {0x1A00, 0x1A01, 20.0f, 2.0},   // years and decades
      {0x204A, 0x2000, 1.0f, 1e-10},  // angstrom
      {0x2A820603, 0x28800603, 10000.0f, 1.0},
      {0x2A820603, 0x2A820606, 1000.0f, 1.0},
      {0xA00B, 0x2003, 1.0f, 1.609344},  // customary units
      {0x2000, 0xA005, 1.0f, 3.28083989501312},
      {0xA005, 0xA001, 1.0f, 12.0},
      {0xAA01, 0x2A00, 1.0f, 10.117141056},
      {0xB408, 0x3400, 1.0f, 3.785412},
      {0xB448, 0x3400, 1.0f, 4.54609},
      {0xDA00, 0x5800, 1.0f, 101325.0},
      {0x0100, 0x8100, 100.0f, 212.0},
      {0x8100, 0x0100, 212.0f, 100.0},
      {0x2A80A005, 0x2A802000, 1.0f, 0.3048},        // a customary primary in a compound
      {0xA0850603, 0x20800603, 1.0f, 1.0 / 0.3048},  // per foot
      {0x20800603, 0xA0850603, 1.0f, 0.3048},        // per metre to per foot
  });
}

// Pairs that have no rule fail instead of passing the value unchanged or
// with a meaningless factor.
TEST(Units_convertor, FailsWithoutARule) {
  // Rules belong to an ordered pair and do not chain. 0x0014 to 0x0003 and 0x0003 to 0x0018 both
  // convert in the test above, yet 0x0018 to 0x0014 has to fail here.
  expect_conversions({
      {0x8606, 0x0603, 1.0f, std::nullopt},  // pound: no rule for customary mass
      {0x2000, 0xA000, 1.0f, std::nullopt},  // no such customary length
      {0xA000, 0x2000, 1.0f, std::nullopt},
      {0x2000, 0xAA01, 1.0f, std::nullopt},   // metres are no land area
      {0x2000, 0x0603, 1.0f, std::nullopt},   // different measures
      {0x8100, 0x0200, 50.0f, std::nullopt},  // Fahrenheit to kelvin
      {0x0100, 0x8200, 50.0f, std::nullopt},  // Celsius to Rankine
      {0x0103, 0x0200, 1.0f, std::nullopt},
      {0x4D00, 0x4C00, 1.0f, std::nullopt},  // watt hours to joules
      {0x1100, 0x1900, 1.0f, std::nullopt},  // weeks are counted, not metric
      {0x1100, 0x1140, 1.0f, std::nullopt},
      {0x0018, 0x0014, 1.0f, std::nullopt},  // counts: fraction, decimal percent
      {0x0003, 0x0000, 1.0f, std::nullopt},
      {0x4001, 0x4000, 1.0f, std::nullopt},      // degrees and radians
      {0x1201, 0x1202, 1.0f, std::nullopt},      // January and February
      {0x2A820603, 0x0603, 1.0f, std::nullopt},  // a per unit against none
      {0xCC00, 0x4C00, 1.0f, std::nullopt},      // calorie: only the langley pair
  });
}

// Temperatures inside a compound code are differences: degree days and rates
// per degree scale without the zero-point offset.
TEST(Units_convertor, ConvertsTemperatureDifferencesInCompounds) {
  // 180 Fahrenheit degree days are 180 x 5/9 = 100 Celsius ones; subtracting 32 first would give
  // about 82.2. With the degree in the divisor the factor inverts, so 1 percent per Fahrenheit
  // degree is 1.8 percent per Celsius degree.
  expect_conversions({
      {0x19008100, 0x19000100, 180.0f, 100.0},
      {0x19000100, 0x19008100, 100.0f, 180.0},
      {0x18808100, 0x18800100, 9.0f, 5.0},  // degrees per hour
      {0x81800003, 0x01800003, 1.0f, 1.8},  // percent per degree
      {0x01800003, 0x81800003, 1.8f, 1.0},
  });
  const Units_convertor convertor;
  float value = 2.0f;
  Smart_units_component component(0x8180);
  EXPECT_TRUE(convertor.normalize_customary_units_to_metric(value, component));
  // The 0x80 bit of a lone component is enough to make it a difference: 2 x 1.8 = 3.6, with no
  // offset of 32. The bit has to survive in the resulting 0x0180.
  EXPECT_FLOAT_EQ(value, 3.6f);
  EXPECT_EQ(component.subcode, 0x0180);
}

TEST(Units_convertor, NormalizesCustomaryUnitsToMetric) {
  const Units_convertor convertor;
  struct Case {
    uint16_t component;
    float value;
    std::optional<double> expected;
    // The component code expected after the call; in rows without a rule it repeats the input
    // code, as nothing may change.
    uint16_t metric;
  };
  // Some rows cross-check each other's units: 27 of 0xB005 make one cubic yard, and 8 of 0xB445
  // make the 4.54609 litres of an imperial gallon.
  const std::vector<Case> cases = {
      {0x8100, 212.0f, 100.0, 0x0100},
      {0xA006, 1.0f, 0.9144, 0x2000},
      {0xAA00, 1.0f, 40.468564224, 0x2A00},
      {0xAA80, 1.0f, 1.0 / 40.468564224, 0x2A80},  // per acre stays per
      {0xB005, 27.0f, 0.764554857984, 0x3000},
      {0xB508, 1.0f, 4.40488377086, 0x3400},  // the US dry gallon
      {0xB445, 8.0f, 4.54609, 0x3400},        // imperial pints
      {0xDA01, 1.0f, 0.0334213428695565 * 0.101325, 0x5806},
      {0xDA81, 1.0f, 1.0 / (0.0334213428695565 * 0.101325), 0x5886},
      {0x8606, 1.0f, std::nullopt, 0x8606},
      {0xA00D, 1.0f, std::nullopt, 0xA00D},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "component 0x" << c.component);
    float value = c.value;
    Smart_units_component component(c.component);
    EXPECT_EQ(convertor.normalize_customary_units_to_metric(value, component), c.expected.has_value());
    EXPECT_EQ(component.subcode, c.metric);
    // Without an expected value the input stands in for it, so this line also checks that a
    // refused value is unchanged.
    EXPECT_NEAR(value, c.expected.value_or(c.value), c.expected.value_or(c.value) * 1e-6);
  }
}

TEST(Units_convertor, WideFormsConvertThroughSinglePrecision) {
  const Units_convertor convertor;
  double wide = 0.0;
  EXPECT_TRUE(convertor.convert(1.5, 0x2003, wide, 0x2000));
  EXPECT_EQ(wide, 1500.0);
  float narrow = 0.0f;
  EXPECT_TRUE(convertor.convert(2.0, 0x2A02, narrow, 0x2800));
  EXPECT_EQ(narrow, 20000.0f);
  // Equal codes pass the value through, and 0.1f widened to double is not 0.1, so the expected
  // value is the widened float.
  EXPECT_TRUE(convertor.convert(0.1f, 0x0003, wide, 0x0003));
  EXPECT_EQ(wide, static_cast<double>(0.1f));

  // A failed conversion leaves a 64-bit output exactly as it was.
  wide = 0.1;
  // 0.1 has no exact float form. A wide overload that copied its output through a float and back
  // on failure would change it, and the exact comparison below would catch that.
  EXPECT_FALSE(convertor.convert(1.0, 0x8606, wide, 0x0603));
  EXPECT_EQ(wide, 0.1);
  EXPECT_FALSE(convertor.convert(1.0f, 0x8606, wide, 0x0603));
  EXPECT_EQ(wide, 0.1);

  EXPECT_TRUE(convertor.convert(3.0f, Units_clad(0x1900), narrow, Units_clad(0x1800)));
  EXPECT_EQ(narrow, 72.0f);
  EXPECT_TRUE(convertor.convert(3.0, Units_clad(0x1900), wide, Units_clad(0x1800)));
  EXPECT_EQ(wide, 72.0);
}

TEST(Units_convertor, CountsSecondsInTimeSteps) {
  const Units_convertor convertor;
  // In 0x13, 0x14 and 0x15 codes the low byte is a count: 0x1405 is 5 x 60 = 300 seconds. A zero
  // count (0x1300) or one past the unit's limit (0x143D is 61 minutes, 0x1519 is 25 hours) gives
  // 0. A year, 0x1A00, is 365 days.
  const std::vector<std::pair<Units_code, uint32_t>> steps = {
      {0x1600, 1},       {0x1700, 60},       {0x1800, 3600}, {0x1900, 86400}, {0x1100, 604800},
      {0x1140, 1209600}, {0x1A00, 31536000}, {0x1301, 1},    {0x133C, 60},    {0x1405, 300},
      {0x143C, 3600},    {0x1518, 86400},    {0x1519, 0},    {0x1300, 0},     {0x143D, 0},
      {0x1200, 0},       {0x1210, 0},        {0x1001, 0},    {0x0000, 0},
  };
  for (const auto &[step, seconds] : steps)
    EXPECT_EQ(convertor.get_seconds_in(step), seconds) << std::hex << "step 0x" << step;
}

TEST(Units_convertor, ConvertsAmountsOfTime) {
  const Units_convertor convertor;
  float result = untouched;
  EXPECT_TRUE(convertor.convert_time(2.0f, 0x1900, result, 0x1800));
  EXPECT_EQ(result, 48.0f);
  // A target step of 0 is a special case meaning seconds, although get_seconds_in(0) itself
  // answers 0.
  EXPECT_TRUE(convertor.convert_time(2.0f, 0x1900, result, 0));
  EXPECT_EQ(result, 172800.0f);
  // Six steps of 15 minutes are 5400 seconds, or 1.5 hours.
  EXPECT_TRUE(convertor.convert_time(6.0f, 0x140F, result, Units_clad(0x1800).get()));
  EXPECT_EQ(result, 1.5f);

  result = untouched;
  EXPECT_FALSE(convertor.convert_time(2.0f, 0x1200, result, 0x1900));  // months have no fixed length
  EXPECT_FALSE(convertor.convert_time(2.0f, 0x1900, result, 0x1200));
  EXPECT_EQ(result, untouched);

  EXPECT_TRUE(convertor.convert_with_time_step(0x1900, 5.0f, 0x2043, 0x1800, result, 0x2043));
  EXPECT_EQ(result, 120.0f);
  // Both conversions act here: 5 of 0x2042 are 50 of 0x2043, and 24 hours to the day make that
  // 1200.
  EXPECT_TRUE(convertor.convert_with_time_step(Units_clad(0x1900), 5.0f, Units_clad(0x2042), Units_clad(0x1800), result,
                                               Units_clad(0x2043)));
  EXPECT_EQ(result, 1200.0f);
  result = untouched;
  EXPECT_FALSE(convertor.convert_with_time_step(0x1900, 5.0f, 0x8606, 0x1800, result, 0x0603));
  // Here the units convert and only the step fails, so an intermediate result must not reach the
  // output.
  EXPECT_FALSE(convertor.convert_with_time_step(0x1200, 5.0f, 0x2043, 0x1800, result, 0x2043));
  EXPECT_EQ(result, untouched);
}

// Splits on bare commas with no quoting. An empty field in the middle is kept, but one after a
// trailing comma is dropped, so a row's last column must not be empty to pass the count of 7.
std::vector<std::string> split_csv_line(const std::string &line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

// Expected values computed by GNU units (testdata/make_gnu_units_factors.py).
TEST(Units_convertor, AgreesWithGnuUnits) {
  std::ifstream table(TESTDATA_DIR "/gnu_units_factors.csv");
  // Stops the test at once, since an unopened stream would yield no rows to compare.
  ASSERT_TRUE(table) << "missing " TESTDATA_DIR "/gnu_units_factors.csv";
  std::string line;
  std::getline(table, line);  // header
  const Units_convertor convertor;
  int rows = 0;
  while (std::getline(table, line)) {
    const auto fields = split_csv_line(line);
    ASSERT_EQ(fields.size(), 7u) << line;
    const auto from = static_cast<Units_code>(std::stoul(fields[0], nullptr, 16));
    const auto to = static_cast<Units_code>(std::stoul(fields[1], nullptr, 16));
    std::istringstream value_text(fields[2]), expected_text(fields[3]), tolerance_text(fields[4]);
    // New streams take the global locale, under which a decimal comma could cut "0.5" short; the
    // classic locale reads the point the same everywhere.
    value_text.imbue(std::locale::classic());
    expected_text.imbue(std::locale::classic());
    tolerance_text.imbue(std::locale::classic());
    double value = 0, expected = 0, tolerance = 0;
    value_text >> value;
    expected_text >> expected;
    tolerance_text >> tolerance;
    float result = untouched;
    EXPECT_TRUE(convertor.convert(static_cast<float>(value), from, result, to)) << line;
    EXPECT_NEAR(result, expected, std::fabs(expected) * tolerance + 1e-9) << line;
    ++rows;
  }
  // Keeps a truncated or header-only table from passing with little or nothing compared.
  EXPECT_GT(rows, 40);
}

TEST(Units_convertor, TheProgramHasOneConvertor) {
  // Compares addresses: both calls must return the same object, or a build chosen for the program
  // would not hold for later callers.
  EXPECT_EQ(&ORVEX::units_convertor(), &ORVEX::units_convertor());
  float result = 0.0f;
  EXPECT_TRUE(ORVEX::units_convertor().convert(1.0f, 0x2003, result, 0x2043));
  EXPECT_EQ(result, 1000000.0f);
}

}  // namespace

namespace {

TEST(Units_convertor, BuildsOfTheConversionTool) {
  using ORVEX::Units_build;
  struct Case {
    Units_build build;
    Units_code from, to;
    float value, expected;
  };
  const Case cases[] = {
      // A daily mean flux in W/m2 is 0.0864 MJ/m2 per day in every build.
      {Units_build::tool_2019, 0x28805500, 0x28804C06, 100.0f, 8.64f},
      {Units_build::tool_2016, 0x28805500, 0x28804C06, 100.0f, 8.64f},
      {Units_build::tool_2014, 0x28805500, 0x28804C06, 100.0f, 8.64f},
      {Units_build::tool_2019, 0x0014, 0x0015, 0.25f, 0.75f},
      {Units_build::tool_2019, 0x28804E00, 0x28804C06, 100.0f, 8.64f},
      {Units_build::tool_2016, 0x28804E00, 0x28804C06, 100.0f, 8.64f},
  };
  for (const Case &c : cases) {
    const ORVEX::Units_convertor convertor(c.build);
    float result = 0;
    ASSERT_TRUE(convertor.convert(c.value, c.from, result, c.to)) << std::hex << c.from;
    EXPECT_NEAR(result, c.expected, 1e-4) << std::hex << c.from << " to " << c.to;
  }
  // Pairs a build has no direct rule for take the general path.
  const struct {
    Units_build build;
    // Target first, matching the parameter order of build_has_direct_rule and the reverse of Case
    // above.
    Units_code to, from;
  } general[] = {
      {Units_build::tool_2016, 0x0015, 0x0014},         {Units_build::tool_2014, 0x0015, 0x0014},
      {Units_build::tool_2014, 0x28804C06, 0x28804E00}, {Units_build::tool_2019, 0x28800606, 0x28800603},
      {Units_build::tool_2019, 0x2A820606, 0x28800603},
  };
  for (const auto &g : general) {
    // Only asks whether a direct rule exists; no value is converted in this loop.
    EXPECT_FALSE(ORVEX::Units_convertor::build_has_direct_rule(g.build, g.to, g.from)) << std::hex << g.from;
    EXPECT_TRUE(ORVEX::Units_convertor::build_has_direct_rule(Units_build::library, g.to, g.from));
  }
}

TEST(Units_convertor, OlderToolBuildsLeaveCubicVolumesAndPressuresCustomary) {
  using ORVEX::Units_build;
  for (const Units_build build : {Units_build::tool_2016, Units_build::tool_2014}) {
    const ORVEX::Units_convertor convertor(build);
    for (const std::uint16_t code : {std::uint16_t{0xB000}, std::uint16_t{0xDA01}}) {
      float value = 1.0f;
      Smart_units_component component(code);
      EXPECT_FALSE(convertor.normalize_customary_units_to_metric(value, component));
      EXPECT_EQ(value, 1.0f);
      EXPECT_EQ(component.subcode, code);
    }
    // Temperatures still normalize in these builds, with the zero point: (212 - 32) x 5/9 = 100.
    float fahrenheit = 212.0f;
    Smart_units_component degrees(0x8100);
    ASSERT_TRUE(convertor.normalize_customary_units_to_metric(fahrenheit, degrees));
    EXPECT_NEAR(fahrenheit, 100.0f, 1e-4);
    EXPECT_EQ(degrees.subcode, 0x0100);
  }
  // The 2019 build does normalize cubic volumes: one cubic yard is 0.9144 cubed, about 0.764555
  // cubic metres.
  const ORVEX::Units_convertor newest(Units_build::tool_2019);
  float cubic = 1.0f;
  Smart_units_component yards(0xB000);
  ASSERT_TRUE(newest.normalize_customary_units_to_metric(cubic, yards));
  EXPECT_NEAR(cubic, 0.764554857984f, 1e-6);
  EXPECT_EQ(yards.subcode, 0x3000);
}

}  // namespace
