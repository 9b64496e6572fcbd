// The value screening of the ICASA importer's build: its own definition
// table, and solar radiation screened under the code it is stored with.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "convert/stations/weather_validator.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "orvex/quality/quality.h"
#include "zeb/library/std_codes_station_importers.h"

namespace {

// The time step handed over with each value graded here; the last test checks that every row of
// the element table carries the same one.
constexpr std::uint32_t day = 0x1900;

// Starts from a quality of 0, so the code returned is what the validator made of it: 0 is a value
// that drew no mark. The default day 100 serves the cases without a site; the test of the site's
// limit passes days of its own.
std::int32_t grade(const Weather_validator &validator, float value, std::uint32_t variable, std::uint32_t units,
                   std::uint16_t day_of_year = 100) {
  ORVEX::Quality_clad quality(0);
  validator.grade(day_of_year, value, variable, units, day, 0, 0, quality);
  return quality.get_code();
}

}  // namespace

TEST(ICASA_importer_screening, RangesOfTheImportersTable) {
  struct Case {
    const char *name;
    std::uint32_t variable, units;
    float value;
    std::int32_t quality;
  };
  // The expected codes come in pairs: 132 and 133 are the warnings below and above the range, 138
  // and 139 the errors below and above it. 191 is the answer for a variable that the table does
  // not hold.
  const Case cases[] = {
      {"humidity below the error low 0.01", 0x02830001, 0x0003, 0.005f, 138},
      {"humidity below the warning low 1", 0x02830001, 0x0003, 0.5f, 132},
      {"wind direction 360 is inside both ranges", 0x01A20002, 0x4006, 360, 0},
      {"wind direction 360.5 is above the warning high", 0x01A20002, 0x4006, 360.5f, 133},
      {"wind direction 361.5: the error mark is set last", 0x01A20002, 0x4006, 361.5f, 139},
      {"snow depth of 100 m is inside both ranges", 0x00820003, 0x2043, 100000, 0},
      {"the full-day deficit shares the daytime code", 0x01830607, 0x5803, 5.5f, 133},
      {"the NCDC importer's deficit code is unknown here", 0x01830601, 0x5803, 9, 191},
      {"the maximum deficit of this table", 0x02830604, 0x5803, 9, 133},
      {"solar radiation stored as the day's average is screened", 0x01860201, 0x28804C06, 55, 139},
  };
  const Weather_validator validator(Weather_validator::ICASA_importer_profile());
  for (const Case &c : cases) EXPECT_EQ(grade(validator, c.value, c.variable, c.units), c.quality) << c.name;
}

TEST(ICASA_importer_screening, SolarRadiationTakesTheSitesLimit) {
  Weather_validator validator(Weather_validator::ICASA_importer_profile());
  Geocoordinate site;
  site.set_latitude_dec_deg(60.0f);
  site.set_longitude_dec_deg(10.0f);
  // The latitude and longitude are set before this call, since the limit is worked out from the
  // site.
  validator.provide_solar_irradiance(site);
  // Midwinter at 60 degrees north: some 3 MJ/m² at the top of the atmosphere.
  EXPECT_EQ(grade(validator, 12, 0x01860201, 0x28804C06, 355), 139);
  EXPECT_EQ(grade(validator, 1, 0x01860201, 0x28804C06, 355), 0);
  // The 12 that is an error on day 355 passes on day 172, so the limit must follow the day of the
  // year and not the site alone.
  EXPECT_EQ(grade(validator, 12, 0x01860201, 0x28804C06, 172), 0);
}

TEST(ICASA_importer_screening, TheElementTableRefersToRowsOfTheImportersTable) {
  const auto &rows = ZEB::station_importers::ICASA_importer_definitions();
  // Row numbers of the 26 screened variables, in the element table's order.
  const int referred[26] = {2,  5,  6,  3,  4,  7,  8,  9,  10, 11, 12, 13, 17,
                            18, 21, 19, 20, 22, 23, 24, 27, 28, 29, 30, 31, 32};
  const auto &table = Weather_validator::ICASA_importer_profile().table;
  // Stops the test on another size, because the loop uses the same index for the 26 numbers above.
  ASSERT_EQ(table.size(), 26u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].time_step, day);
    // This entry is compared field by field and leaves the loop before the address check: its
    // variable code is tested on its own, while abbreviation and error limit must still be those
    // of row 13.
    if (referred[i] == 13) {
      // The one row screened under the code the importer stores with.
      EXPECT_EQ(table[i].definition.get_variable_code(), 0x01860201u);
      EXPECT_EQ(table[i].definition.abbreviation, rows[12]->abbreviation);
      EXPECT_EQ(table[i].definition.max_error, rows[12]->max_error);
      continue;
    }
    // Compares addresses, so an equal copy of a row would fail here.
    EXPECT_EQ(&table[i].definition, rows[referred[i] - 1]) << "entry " << i;
  }
}
