/*
 * Exercises the screening of single weather values under three profiles by passing them through
 * screen and checking the quality code, value, units and report that come back. Most tests go
 * through one helper that starts the quality at 191, so an expected 191 means that no grade
 * replaced the caller's code. The profiles differ in their tables and options, so the same value
 * may earn different codes from two validators. The remaining tests check definition lookup,
 * site-based solar limits and time-step classes directly.
 */
#include "convert/stations/weather_validator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvex/geocoordinates/geocoordinate.h"
#include "zeb/library/std_codes_conversion_tool.h"

namespace {

constexpr std::uint32_t day = 0x1900;
constexpr std::uint32_t celsius = 0x0100;
constexpr std::uint32_t percent = 0x0003;
constexpr std::uint32_t MJ_per_m2 = 0x28804C06;
// Srad_sum and Srad_avg are separate variables to the lookup: the newer table defines the sum and
// the station importers' table the average, so a zero is graded by one build and left alone by the
// other.
constexpr std::uint32_t Tmax = 0x02870001, Tmin = 0x03870001, RHmax = 0x02830001, Srad_sum = 0x05860201,
                        Srad_avg = 0x01860201, precip = 0x05820001, ws = 0x01A20001;

// What one screening leaves behind. The quality is read after the fallbacks were applied, while
// the report was written before them, so the two may name different grades.
struct Screened {
  float value;
  std::int32_t quality;
  std::string report;
  std::uint32_t units;
};

// A fallback of 191 counts as no fallback, so the defaults let the grade itself through. Day 100
// matters only for average solar radiation on a validator that was given a site, which no caller
// of this helper has.
Screened screen(const Weather_validator &validator, float value, std::uint32_t variable, std::uint32_t units,
                std::uint32_t fallback_1 = 191, std::uint32_t fallback_2 = 191) {
  ORVEX::Quality_clad quality(191);
  Screened result{0, 0, {}, 0};
  result.value =
      validator.screen(100, value, variable, units, day, fallback_1, fallback_2, quality, result.report, &result.units);
  result.quality = quality.get_code();
  return result;
}

TEST(Weather_validator, GradesValuesAgainstTheWarningAndErrorLimitsOfBothBuilds) {
  struct Case {
    const char *name;
    std::uint32_t variable;
    float value;
    std::uint32_t units;
    std::int32_t newer, older;
  };
  // The checks run warnings first, then errors, then missing, and the last match wins.
  // Precipitation of -1 becomes 132 and then 138; a humidity of 0 becomes 138 and, where the
  // profile lists the variable as zero-as-missing, ends as 130. The comparisons are strict, so a
  // value equal to a limit passes.
  const std::vector<Case> cases{
      {"Tmax 55 warns high", Tmax, 55, celsius, 133, 133},
      {"Tmax 51 warns high", Tmax, 51, celsius, 133, 133},
      {"Tmax 120 is an error high", Tmax, 120, celsius, 139, 139},
      {"Tmin -60 warns low", Tmin, -60, celsius, 132, 132},
      {"Tmin -150 is an error low", Tmin, -150, celsius, 138, 138},
      {"RHmax 0.5 warns low", RHmax, 0.5f, percent, 132, 132},
      {"RHmax 0.005 is an error low", RHmax, 0.005f, percent, 138, 138},
      {"RHmax 104 passes", RHmax, 104, percent, 191, 191},
      {"precipitation -1 is below both lows", precip, -1, 0x2043, 138, 138},
      {"precipitation 0 passes", precip, 0, 0x2043, 191, 191},
      {"0.5 m of precipitation is within 0 to 1 m", precip, 0.5f, 0x2000, 191, 191},
      {"a freezing day is a value, not missing", Tmax, 0.0f, celsius, 191, 191},
      {"no wind is missing in the newer build", ws, 0.0f, 0x16802000, 130, 191},
      {"no humidity is missing in the newer build", RHmax, 0.0f, percent, 130, 138},
      {"solar radiation sum 0 is an error low (newer)", Srad_sum, 0.0f, MJ_per_m2, 138, 191},
      {"solar radiation average 0 is an error low (older)", Srad_avg, 0.0f, MJ_per_m2, 191, 138},
      {"a temperature in units of length cannot be screened", Tmax, 10, 0x2000, 191, 191},
  };
  const Weather_validator newer(Weather_validator::newer_profile());
  const Weather_validator older(Weather_validator::station_importers_profile());
  for (const Case &c : cases) {
    EXPECT_EQ(screen(newer, c.value, c.variable, c.units).quality, c.newer) << c.name;
    EXPECT_EQ(screen(older, c.value, c.variable, c.units).quality, c.older) << c.name;
  }
}

TEST(Weather_validator, ReportsAGradeThatIsNotValidWithTheDescriptionLabelAndValue) {
  const Weather_validator validator;
  // The whole text is compared, including the five decimals and the space before the closing
  // bracket. At 55 only the warning limit is exceeded; at 120 both are, and the report names just
  // the error.
  EXPECT_EQ(screen(validator, 55, Tmax, celsius).report,
            "max. air temperature warning: out of range (high) (55.00000 )");
  EXPECT_EQ(screen(validator, 120, Tmax, celsius).report,
            "max. air temperature error: out of range (high) (120.00000 )");
  // The caller's 191 is reported before the fallbacks replace it.
  const Screened passed = screen(validator, 104, RHmax, percent, 0, 0);
  EXPECT_EQ(passed.quality, 0);
  EXPECT_EQ(passed.report, "max. relative humidity unknown (104.00000 )");
}

TEST(Weather_validator, AVariableWithoutDefinitionIsKeptByTheNewerBuildAndUnknownInTheOlder) {
  const Weather_validator newer(Weather_validator::newer_profile());
  const Weather_validator older(Weather_validator::station_importers_profile());
  // Starting from 4 instead of 191 makes a kept code distinguishable from one that was set.
  ORVEX::Quality_clad quality(4);
  std::string report;
  EXPECT_EQ(newer.screen(1, 7.5f, 0x01999999, celsius, day, 0, 0, quality, report), 7.5f);
  EXPECT_EQ(quality.get_code(), 4);
  EXPECT_TRUE(report.empty());
  // The quality still holds 4 from the call above, so the 191 is written here. It stays 191
  // although both fallbacks are 0: a variable without a definition does not reach the fallbacks.
  EXPECT_EQ(older.screen(1, 7.5f, 0x01999999, celsius, day, 0, 0, quality, report), 7.5f);
  EXPECT_EQ(quality.get_code(), 191);
  EXPECT_TRUE(report.empty());
}

TEST(Weather_validator, FallbackQualitiesReplaceUnknownTheSecondWinning) {
  const Weather_validator validator;
  // 20 degrees crosses no limit, so the code is still 191 and open to replacement. Fallbacks 1 and
  // 2 are applied in turn, giving 1 and then 2; a second fallback of 191 leaves the first in
  // place.
  EXPECT_EQ(screen(validator, 20, Tmax, celsius, 0, 191).quality, 0);
  EXPECT_EQ(screen(validator, 20, Tmax, celsius, 191, 4).quality, 4);
  EXPECT_EQ(screen(validator, 20, Tmax, celsius, 1, 2).quality, 2);
  // A units code that cannot be related: unknown, then the fallbacks.
  EXPECT_EQ(screen(validator, 20, Tmax, 0x2000, 0, 0).quality, 0);
}

TEST(Weather_validator, EnergyPerSquareMetreComesBackInMegajoules) {
  const Weather_validator newer(Weather_validator::newer_profile());
  // 10 MJ/m² as joules (W·s) and as watt-hours (10e6 / 3600).
  const Screened from_joules = screen(newer, 10e6f, Srad_sum, 0x28804C00);
  EXPECT_NEAR(from_joules.value, 10.0f, 1e-4f);
  EXPECT_EQ(from_joules.units, MJ_per_m2);
  EXPECT_EQ(from_joules.quality, 191);
  // 10e6 / 3600 is about 2777.8 watt-hours, which times 3600 and divided by 1e6 is 10 MJ again.
  // This conversion depends on the profile's converts_watt_hours.
  const Screened from_watt_hours = screen(newer, 10e6f / 3600.0f, Srad_sum, 0x28804D00);
  EXPECT_NEAR(from_watt_hours.value, 10.0f, 1e-3f);
  EXPECT_EQ(from_watt_hours.units, MJ_per_m2);
  // 100 MJ/m² is above the error high.
  EXPECT_EQ(screen(newer, 100e6f, Srad_sum, 0x28804C00).quality, 139);
}

TEST(Weather_validator, TheConversionToolGradesByTheRowsOfItsOwnTable) {
  constexpr std::uint32_t kPa = 0x5803, RHmin = 0x03830001, VPDdaytime = 0x01830607, VPDfullday = 0x01830605;
  const Weather_validator tool(Weather_validator::conversion_tool_profile());
  const Weather_validator importers(Weather_validator::station_importers_profile());
  struct Case {
    const char *name;
    std::uint32_t variable;
    float value;
    std::uint32_t units;
    std::int32_t tool, importers;
  };
  const std::vector<Case> cases{
      {"daytime deficit 5.5 kPa warns high", VPDdaytime, 5.5f, kPa, 133, 191},
      {"daytime deficit 7 kPa is an error high", VPDdaytime, 7, kPa, 139, 191},
      {"fullday deficit 5.5 kPa warns high", VPDfullday, 5.5f, kPa, 133, 191},
      {"solar radiation average 0 is an error low", Srad_avg, 0.0f, MJ_per_m2, 138, 138},
      {"solar radiation sum is not screened", Srad_sum, 0.0f, MJ_per_m2, 191, 191},
      {"Tmax 55 warns high", Tmax, 55, celsius, 133, 133},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(screen(tool, c.value, c.variable, c.units).quality, c.tool) << c.name;
    EXPECT_EQ(screen(importers, c.value, c.variable, c.units).quality, c.importers) << c.name;
  }
  // Every definition is a row of the tool's table, its descriptions included.
  const std::vector<ZEB::Variable_format_0> &rows = ZEB::conversion_tool_variable_definitions();
  // Entries hold references to their definitions, so the addresses are checked: an equal copy
  // elsewhere would fail. The rows must stay in place for as long as the profile is used.
  for (const Weather_validator::Entry &entry : Weather_validator::conversion_tool_profile().table)
    EXPECT_TRUE(&entry.definition >= rows.data() && &entry.definition < rows.data() + rows.size())
        << entry.definition.abbreviation;
  // The description is taken from the tool's row as spelled there, underscore included.
  EXPECT_EQ(screen(tool, 0.005f, RHmin, percent).report, "min. relative_humidity error: out of range (low) (0.00500 )");
}

TEST(Weather_validator, FindsTheLastEntryOfASharedCode) {
  const Weather_validator validator;
  // Two rows share this code and the later one is used, so reordering the table would change which
  // limits and description apply.
  const Weather_validator::Entry *entry = validator.find_definition(0x01830607);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->definition.abbreviation, "VPDfullday");
  EXPECT_EQ(validator.find_definition(Srad_avg), nullptr);
  EXPECT_EQ(Weather_validator(Weather_validator::station_importers_profile()).find_definition(Srad_sum), nullptr);
}

TEST(Weather_validator, TheStationsExtraterrestrialRadiationBoundsSolarRadiationInTheOlderBuild) {
  Weather_validator validator(Weather_validator::station_importers_profile());
  Geocoordinate site;
  site.set_latitude_dec_deg(-20.0f);
  site.set_longitude_dec_deg(30.0f);
  validator.provide_solar_irradiance(site);
  ASSERT_TRUE(validator.has_solar_irradiance());
  // FAO-56 example 8: 20 degrees south on 3 September (day 246), about 32.2 MJ/m2.
  const auto grade = [&](float value) {
    ORVEX::Quality_clad quality(191);
    std::string report;
    validator.screen(246, value, Srad_avg, MJ_per_m2, day, 191, 191, quality, report);
    return quality.get_code();
  };
  // The limit is 0.85 * 32.2 = 27.37, tried at 27.07 and 27.67; the 0.3 margin allows for the
  // radiation being approximate. Warning and error share this high limit, so a value above it gets
  // 139 and never 133.
  EXPECT_EQ(grade(0.85f * 32.2f - 0.3f), 191);
  EXPECT_EQ(grade(0.85f * 32.2f + 0.3f), 139);
  EXPECT_EQ(grade(20.0f), 191);
  // Later calls keep the first site.
  Geocoordinate north;
  north.set_latitude_dec_deg(60.0f);
  // The irradiance is made once per validator, so a station at another site needs a validator of
  // its own.
  validator.provide_solar_irradiance(north);
  EXPECT_EQ(grade(0.85f * 32.2f + 0.3f), 139);
}

TEST(Weather_validator, TimeStepClassesFollowTheLastRangeHoldingTheCode) {
  // 0 is the answer for a code that no range holds, and 0x1900 is the time step the tests above
  // screen with.
  EXPECT_EQ(Weather_validator::time_step_class(0x1900), 0);
  EXPECT_EQ(Weather_validator::time_step_class(0x1800), 0);
  EXPECT_EQ(Weather_validator::time_step_class(0x1643), 0);
  EXPECT_EQ(Weather_validator::time_step_class(0x0016), 1);
  EXPECT_EQ(Weather_validator::time_step_class(0x1310), 2);
  EXPECT_EQ(Weather_validator::time_step_class(0x1219), 13);
  EXPECT_EQ(Weather_validator::time_step_class(0x1A01), 0);
}

}  // namespace
