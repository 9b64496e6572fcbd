#include "orvex/units/units_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/units/units_clad.h"
#include "orvex/units/units_identify.h"

namespace {

namespace units_code = ORVEX::units_code;

// Each name, the unit it is named for as the units tables describe and
// abbreviate it (Windows-1252 texts), and whether its abbreviation reads back
// as the same code.
struct Named_code {
  const char *name;
  ORVEX::Units_code code;
  std::string description;
  std::string abbreviation;
  bool abbreviation_reads_back;
};

TEST(units_code, EachNameIsTheUnitItIsNamedFor) {
  const std::vector<Named_code> cases = {
      {"percent", units_code::percent, "percent", "%", true},
      {"decimal_percent", units_code::decimal_percent, "decimal percent", "decprcnt", true},
      {"index", units_code::index, "index", "ndx", true},
      {"ratio", units_code::ratio, "ratio", "ratio", true},
      {"fraction", units_code::fraction, "fraction", "fract", true},
      {"date", units_code::date, "date", "YYYYDDD", true},
      {"day", units_code::day, "day", "d", true},
      {"year", units_code::year, "year", "yr", true},
      {"degrees_from_north", units_code::degrees_from_north, "degrees from north", "\xB0N", true},
      // The tables read the first of the counted hours as a prefixed ordinal
      // hour; the duration rules read it as one hour.
      {"hours", units_code::hours, "decaordinal hour (ordinal hour)", "Doh", true},
      {"celsius", units_code::celsius, "celcius (temperature)",
       "\xB0"
       "C",
       true},
      {"minute", units_code::minute, "minute (minute)", "min", true},
      {"m", units_code::m, "meter (linear)", "m", true},
      {"mm", units_code::mm, "millimeter (linear)", "mm", true},
      {"kPa", units_code::kPa, "kilopascal (pressure)", "kP", true},
      {"per_day", units_code::per_day, "1 per day (day)", "1/day", true},
      {"m_per_s", units_code::m_per_s, "meter (linear) per second (second)", "m/sec", true},
      {"dS_per_m", units_code::dS_per_m, "decisiemens (electric conductance) per meter (linear)", "dS/m", true},
      {"m2_per_m2", units_code::m2_per_m2, "square meter (rectangular area) per square meter (rectangular area)",
       "m\xB2/m\xB2", true},
      {"kg_per_m2", units_code::kg_per_m2, "kilogram (mass) per square meter (rectangular area)", "kg/m\xB2", true},
      {"MJ_per_m2", units_code::MJ_per_m2, "megajoule (energy) per square meter (rectangular area)", "MJ/m\xB2", true},
      {"kg_per_ha", units_code::kg_per_ha, "kilogram (mass) per hectoare (land area)", "kg/ha", true},
      {"Mg_per_ha", units_code::Mg_per_ha, "megagram (mass) per hectoare (land area)", "Mg/ha", true},
      {"kg_per_m3", units_code::kg_per_m3, "kilogram (mass) per cubic meter (volume)", "kg/m\xB3", true},
      {"kg_per_kg", units_code::kg_per_kg, "kilogram (mass) per kilogram (mass)", "kg/kg", true},
      {"mg_per_kg", units_code::mg_per_kg, "milligram (mass) per kilogram (mass)", "mg/kg", true},
  };
  for (const Named_code &c : cases) {
    std::string description, abbreviation;
    EXPECT_TRUE(ORVEX::Units_clad(c.code).compose_description(description, abbreviation)) << c.name;
    EXPECT_EQ(description, c.description) << c.name;
    EXPECT_EQ(abbreviation, c.abbreviation) << c.name;
    if (c.abbreviation_reads_back) {
      EXPECT_EQ(U_identify_units_code(c.abbreviation), c.code) << c.name;
    }
  }
}

}  // namespace
