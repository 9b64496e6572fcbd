#include "orvex/units/units_clad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "orvex/units/units_identify.h"
#include "orvex/units/units_tables.h"

namespace {

using ORVEX::Units_clad;
using ORVEX::Units_code;

std::string label_of(Units_code code) {
  std::string label;
  Units_clad(code).label_string(label);
  return label;
}

struct Composition_case {
  Units_code code;
  std::string description;
  std::string abbreviation;
  bool known;
};

TEST(Units_clad, ComposesDescriptionAndAbbreviation) {
  const std::vector<Composition_case> cases = {
      {0x00000000, "unitless", "-", true},
      {0x00002003, "kilometer (linear)", "km", true},
      {0x00002043, "millimeter (linear)", "mm", true},
      {0x00000100, "celcius (temperature)",
       "\xB0"
       "C",
       true},
      {0x00001980, " per day (day)", "/day", true},
      {0x00002020, "10^32meter (linear)", "m", true},
      {0x0000201E, "10^30meter (linear)", "m", true},
      {0x0000205E, "10^-30meter (linear)", "m", true},
      {0x00002004, "10^4meter (linear)", "?m", true},
      {0x00000300, " ()", "", true},   // empty measure row
      {0x00001900, "day", "d", true},  // whole unit of the standard table
      {0x00004006, "degrees from north", "\xB0N", true},
      {0x00008100, "Farenheit",
       "\xB0"
       "F",
       true},
      {0x0000A007, "rod", "rod", true},   // first of rod, pole, perch, lugg
      {0x00008180, " per ", "/", false},  // customary rows compare the whole value
      {0x0000AA03, "", "", false},
      {0x2A820603, "kilogram (mass) per hectoare (land area)", "kg/ha", true},
      {0x28804C06, "megajoule (energy) per square meter (rectangular area)", "MJ/m\xB2", true},
      {0x19000100, "celcius (temperature)day",
       "\xB0"
       "Cd",
       true},
      // A compound whose primary is unknown is not known (cubic foot has no row).
      {0x1680B005, " per second (second)", "/sec", false},
      {0x2A82AA03, " per hectoare (land area)", "/ha", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
    std::string description = "<";
    std::string abbreviation = "<";
    EXPECT_EQ(Units_clad(c.code).compose_description(description, abbreviation), c.known);
    EXPECT_EQ(description, "<" + c.description);
    EXPECT_EQ(abbreviation, "<" + c.abbreviation);
  }
}

TEST(Units_clad, BufferFormReplacesContentAndStaysInsideTheBuffer) {
  char description[105];
  char abbreviation[33];
  std::strcpy(description, "old text");
  std::strcpy(abbreviation, "old");
  EXPECT_TRUE(
      Units_clad(0x2A820603).compose_description(description, sizeof description, abbreviation, sizeof abbreviation));
  EXPECT_STREQ(description, "kilogram (mass) per hectoare (land area)");
  EXPECT_STREQ(abbreviation, "kg/ha");

  char small[6];
  std::memset(small, 'x', sizeof small);
  char tiny[2];
  EXPECT_TRUE(Units_clad(0x2A820603).compose_description(small, sizeof small, tiny, sizeof tiny));
  EXPECT_STREQ(small, "kilog");
  EXPECT_STREQ(tiny, "k");
}

TEST(Units_clad, LabelIsTheTableAbbreviationOrTheComposedOne) {
  EXPECT_EQ(label_of(0), "-");
  EXPECT_EQ(label_of(0x19000100),
            "\xB0"
            "C-days");
  EXPECT_EQ(label_of(0x0003), "%");
  EXPECT_EQ(label_of(0x2A820603), "kg/ha");
  EXPECT_EQ(label_of(0x5803), "kP");
  EXPECT_EQ(label_of(0x8180), "/");      // what the failed composition appended
  EXPECT_EQ(label_of(0x0017), "ratio");  // not "?-", the exponent 10^23 of unitless

  std::string buffer = "units: ";
  const char *text = Units_clad(0x2043).label_string(buffer);
  EXPECT_EQ(buffer, "units: mm");
  EXPECT_EQ(text, buffer.c_str());
}

TEST(Units_clad, HasDefinitionFindsTheStandardRow) {
  EXPECT_EQ(Units_clad(0).has_definition(), 0);
  EXPECT_EQ(Units_clad(0x0003).has_definition(), 3);
  EXPECT_EQ(Units_clad(0x19000100).has_definition(), 52);
  EXPECT_EQ(Units_clad(0x2003).has_definition(), -1);

  Units_clad units(0x2A820603);
  EXPECT_EQ(units.get_primary().subcode, 0x0603);
  EXPECT_EQ(units.get_secondary().subcode, 0x2A82);
  units.set(0x1900);
  EXPECT_EQ(units.get(), 0x1900u);
  EXPECT_EQ(Units_clad(units).get(), 0x1900u);
}

TEST(Smart_units_component, ReadsTheFieldsOfTheComponent) {
  const Smart_units_component kilometer(0x2003), millimeter(0x2043), per_hectare(0x2A82);
  const Smart_units_component imperial_gallon(0xB448), foot(0xA005);
  EXPECT_EQ(kilometer.get_measure_index(), 0x20);
  EXPECT_EQ(kilometer.get_metric_exponent(), 3);
  EXPECT_EQ(millimeter.get_metric_exponent(), -3);
  EXPECT_EQ(Smart_units_component(0x207F).get_metric_exponent(), -63);
  EXPECT_TRUE(per_hectare.is_denominator());
  EXPECT_EQ(per_hectare.get_metric_exponent(), 2);
  EXPECT_TRUE(kilometer.is_standard());
  EXPECT_FALSE(foot.is_standard());
  EXPECT_FALSE(foot.is_imperial());
  EXPECT_TRUE(imperial_gallon.is_imperial());
  EXPECT_EQ(imperial_gallon.get_submeasure_index(), 0x48);
  EXPECT_EQ(imperial_gallon.get_measure_index(), 0x34);

  Smart_units_component component(0xAA85);
  component.reduce_to_measure();
  EXPECT_EQ(component.subcode, 0xAA00);
  component.set_measure_index(0x20);
  EXPECT_EQ(component.subcode, 0xA000);
}

struct Label_case {
  std::string label;
  Units_code code;
};

TEST(U_identify_units_code, ReadsLabels) {
  const std::vector<Label_case> cases = {
      {"kg/ha", 0x2A820603},
      {"kg\xF7ha", 0x2A820603},
      {"mm", 0x2043},
      {"meters", 0x2000},
      {"hectare", 0x2A02},
      {"ms", 0x1643},
      {"-", 0},
      {"\xB0"
       "C",
       0x0100},
      {"\xBA"
       "C",
       0x0100},  // masculine ordinal for the degree sign
      {"W m-2", 0x28804E00},
      {"kg m-2", 0x28800603},
      {"kg\xB7m", 0x20000603},
      {"MJ/m\xB2", 0x28804C06},
      {"m\xC2\xB2", 0x2800},  // square metre written in UTF-8
      {"mbar", 0x5802},       // hectopascal
      {"hP", 0x5802},
      {"d", 0x1900},
      {"G", 0x7A44},
      {"YYYY-MM-DD", 0x1001},
      {"yyyyddd", 0x1001},
      {"HH:MM", 0x1000},
      {"mm/hh", 0x1000},
      {"15min", 0x140F},
      {"30sec", 0x131E},
      {"15 min", 0x1700FFFF},
      {"?m", 0x2004},
      {"pole", 0xA007},
      {"pch", 0xA007},
      {"0012345678", 0x12345678},
      {"ABC", 0x0ABC},
      {"XYZ", 0xFFFF},
      {"kg/XYZ", 0xFFFF0603},
      // Whole units are read whole: degree days with their full code, and
      // customary labels holding a dot or blank, also as the numerator.
      {"\xB0"
       "C-days",
       0x19000100},
      {"Celcius degree days", 0x19000100},
      {"\xB0"
       "Cd",
       0x19000100},
      {"nt.mile", 0xA00C},
      {"nt.mile/hr", 0x1880A00C},
      {"statute mile", 0xA00B},
      {"gallon(dry CU)", 0xB508},
      {"day of year", 0x1040},
      {"nl", 0x3449},  // nanolitre: prefixed metric units come before customary ones
      // A bare prefix or the empty label names no dry measure.
      {"", 0},
      {"h", 0xFFFF},
      {"k", 0xFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("label \"" + c.label + "\"");
    EXPECT_EQ(U_identify_units_code(c.label), c.code);
  }
}

TEST(U_identify_units_code, ReadsLongLabelsWhole) {
  const std::string long_label = std::string(150, 'x') + "/ha";
  EXPECT_EQ(U_identify_units_code(long_label), 0x2A82FFFFu);
  EXPECT_EQ(U_identify_units_code(std::string(200, 'F')), 0xFFFFFFFFu);  // hexadecimal, out of range
}

TEST(U_identify_units_subcode, ReadsOneComponent) {
  EXPECT_EQ(U_identify_units_subcode("\xB0"
                                     "C-days"),
            0x0100);  // the low half of the row's code
  EXPECT_EQ(U_identify_units_subcode("kg"), 0x0603);
  EXPECT_EQ(U_identify_units_subcode("kilogram"), 0x0603);
  EXPECT_EQ(U_identify_units_subcode("basemeter"), 0x2040);
  EXPECT_EQ(U_identify_units_subcode("lb"), 0x8606);
  EXPECT_EQ(U_identify_units_subcode("2hours"), 0x1502);
  EXPECT_EQ(U_identify_units_subcode("kg/ha"), 0xFFFF);
}

// Every code of the tables writes a label that reads back as the code,
// except where the tables themselves give no readable label.
TEST(Units_clad, LabelsOfTheTablesReadBack) {
  std::set<Units_code> codes;
  for (std::size_t row = 0; row < U_standard_definition_table.size(); ++row)
    codes.insert(U_standard_definition_table[row].code);
  for (const auto &row : U_customary_units_def_table) codes.insert(row.code);
  for (const auto &row : U_other_units_def_table) codes.insert(row.code);
  for (Units_code measure = 0; measure < U_generalized_measure_def_table.size(); ++measure)
    if (*U_generalized_measure_def_table[measure].abbreviation != '\0') codes.insert(measure << 8);

  const std::set<Units_code> unreadable = {
      0x4003,     0x4004,  // "°" is degrees
      0x7200,              // "C" is the coulomb of measure 0x71
      0xA002,              // "nl" is the nanolitre
      0x19008100,          // "°Fd": a product without separator ("°F-days" reads)
      0x1680B005,          // the cubic foot has no customary row: "/sec"
  };
  for (const Units_code code : codes) {
    const std::string label = label_of(code);
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << code << " label \"" << label << "\"");
    if (unreadable.count(code))
      EXPECT_NE(U_identify_units_code(label), code);
    else
      EXPECT_EQ(U_identify_units_code(label), code);
  }
}

// Prefixed metric units: the label of every prefix with every measure reads
// back as a code with the same label (some labels name several codes). The
// measures of counts, calendar units and angles number whole units instead.
TEST(Units_clad, PrefixedMetricLabelsReadBack) {
  for (uint16_t measure = 0; measure < U_generalized_measure_def_table.size(); ++measure) {
    if (*U_generalized_measure_def_table[measure].abbreviation == '\0' || measure <= 0x1E || measure == 0x40) continue;
    for (uint16_t magnitude = 0; magnitude <= 24; ++magnitude) {
      for (const uint16_t sign : {0x00, 0x40}) {
        const Units_code code = (measure << 8) | sign | magnitude;
        const std::string label = label_of(code);
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << code << " label \"" << label << "\"");
        EXPECT_EQ(label_of(U_identify_units_code(label)), label);
      }
    }
  }
}

}  // namespace
