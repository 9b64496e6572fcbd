#include "orvex/units/units_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/units/units_clad.h"
#include "orvex/units/units_convertor.h"
#include "orvex/units/units_identify.h"

namespace {

namespace units_code = ORVEX::units_code;

// Each name and the unit it is named for, as the units tables describe and
// abbreviate it (Windows-1252 texts); the abbreviation reads back as the code.
struct Named_code {
  const char *name;
  ORVEX::Units_code code;
  std::string description;
  std::string abbreviation;
};

TEST(units_code, EachNameIsTheUnitItIsNamedFor) {
  const std::vector<Named_code> cases = {
      {"percent", units_code::percent, "percent", "%"},
      {"decimal_percent", units_code::decimal_percent, "decimal percent", "decprcnt"},
      {"index", units_code::index, "index", "ndx"},
      {"ratio", units_code::ratio, "ratio", "ratio"},
      {"fraction", units_code::fraction, "fraction", "fract"},
      {"date", units_code::date, "date", "YYYYDDD"},
      {"day", units_code::day, "day", "d"},
      {"year", units_code::year, "year", "yr"},
      {"degrees_from_north", units_code::degrees_from_north, "degrees from north", "\xB0N"},
      // The tables read the first of the counted hours as a prefixed ordinal
      // hour; the duration rules read it as one hour.
      {"hours", units_code::hours, "decaordinal hour (ordinal hour)", "Doh"},
      {"celsius", units_code::celsius, "celcius (temperature)",
       "\xB0"
       "C"},
      {"minute", units_code::minute, "minute (minute)", "min"},
      {"m", units_code::m, "meter (linear)", "m"},
      {"mm", units_code::mm, "millimeter (linear)", "mm"},
      {"kPa", units_code::kPa, "kilopascal (pressure)", "kP"},
      {"per_day", units_code::per_day, "1 per day (day)", "1/day"},
      {"m_per_s", units_code::m_per_s, "meter (linear) per second (second)", "m/sec"},
      {"dS_per_m", units_code::dS_per_m, "decisiemens (electric conductance) per meter (linear)", "dS/m"},
      {"m2_per_m2", units_code::m2_per_m2, "square meter (rectangular area) per square meter (rectangular area)",
       "m\xB2/m\xB2"},
      {"kg_per_m2", units_code::kg_per_m2, "kilogram (mass) per square meter (rectangular area)", "kg/m\xB2"},
      {"MJ_per_m2", units_code::MJ_per_m2, "megajoule (energy) per square meter (rectangular area)", "MJ/m\xB2"},
      {"kg_per_ha", units_code::kg_per_ha, "kilogram (mass) per hectoare (land area)", "kg/ha"},
      {"Mg_per_ha", units_code::Mg_per_ha, "megagram (mass) per hectoare (land area)", "Mg/ha"},
      {"kg_per_m3", units_code::kg_per_m3, "kilogram (mass) per cubic meter (volume)", "kg/m\xB3"},
      {"kg_per_kg", units_code::kg_per_kg, "kilogram (mass) per kilogram (mass)", "kg/kg"},
      {"mg_per_kg", units_code::mg_per_kg, "milligram (mass) per kilogram (mass)", "mg/kg"},
  };
  for (const Named_code &c : cases) {
    std::string description, abbreviation;
    EXPECT_TRUE(ORVEX::Units_clad(c.code).compose_description(description, abbreviation)) << c.name;
    EXPECT_EQ(description, c.description) << c.name;
    EXPECT_EQ(abbreviation, c.abbreviation) << c.name;
    EXPECT_EQ(U_identify_units_code(c.abbreviation), c.code) << c.name;
  }
  // As a time step "hours" is one hour, and "day" one day.
  const ORVEX::Units_convertor convertor;
  EXPECT_EQ(convertor.get_seconds_in(units_code::hours), 3600u);
  EXPECT_EQ(convertor.get_seconds_in(units_code::day), 86400u);
}

}  // namespace
