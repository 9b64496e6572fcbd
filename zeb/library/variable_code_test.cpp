/*
 * Checks how a 32-bit variable code is put together, taken apart and labelled, and how the
 * variable definitions built on such codes behave. Some tests run a table of worked codes through
 * the class and the free functions; others build definitions or read the standard ones. On failure
 * the loops print the code in hex, as the tables write it.
 */
#include "zeb/library/variable_code.h"

#include "zeb/library/std_codes.h"
#include "zeb/library/variable_format.h"

#include <gtest/gtest.h>

namespace {

using namespace ZEB;

TEST(Variable_code_clad, LabelsCodesFromTheOntologyAndQualifications) {
  struct Case {
    std::uint32_t code;
    const char *label;
  };
  // The non-standard bit shows only when the property has no row: 0x80000000 is labelled like 0,
  // while 0x80123456 gets its own text. Qualification 0x0F is 15, the first number past the 15
  // descriptions.
  const std::vector<Case> cases = {
      {0x00000000, "No variable:at_time_step"},
      {0x80000000, "No variable:at_time_step"},
      {0x01000000, "No variable:time_step_avg"},
      {0x02870001, "meteorology/temperature/air:time_step_max"},
      {0x03870001, "meteorology/temperature/air:time_step_min "},
      {0x0F820001, "meteorology/precipitation/liquid:Unknown qualification code"},
      {0x00123456, "Unidentified standard ZEB variable"},
      {0x80123456, "Non-standard ZEB_variable"},
  };
  for (const auto &c : cases) {
    std::string label = "previous";
    EXPECT_EQ(Variable_code_clad(c.code).label_string(label), c.label) << std::hex << c.code;
  }
}

TEST(Variable_code_clad, ComposesAndSplitsCodes) {
  EXPECT_EQ(Variable_code_clad(0x870001, 2, 0).get(), 0x02870001u);
  EXPECT_EQ(Variable_code_clad(0x870001, 2, 1).get(), 0x82870001u);
  // Bit 30 is set, so the property is the code shifted right by 8 and cut to 16 bits, which drops
  // both the layer 0x56 and the top byte.
  EXPECT_EQ(Variable_code_clad(0x40123456).get_property(), 0x1234u);
  EXPECT_EQ(Variable_code_clad(0x02870001).get_property(), 0x0001u);
  EXPECT_EQ(Variable_code_clad(0x02123456).get_property(), 0x123456u);
  // The top byte is 0x82; the six-bit mask drops the non-standard bit and leaves 2.
  EXPECT_EQ(Variable_code_clad(0x82870001).get_qualification(), 2);
  EXPECT_FALSE(Variable_code_clad(0x82870001).is_standard());
}

TEST(Variable_format_0, SizesOrdersAndLabels) {
  const Variable_format_0 temp(0x02870001, 0x0100, -50, 50, -100, 100, "temp", nullptr);
  const Variable_format_0 temperature(0x02870001, 0x0100, -50, 50, -100, 100, "temperature", "T");
  // Two codes and four limits of 4 bytes each make 24; temp and its closing zero add 5.
  EXPECT_EQ(temp.compute_variable_format_size(), 29u);
  EXPECT_LT(temp.compare(temperature), 0);
  EXPECT_GT(temperature.compare(temp), 0);
  EXPECT_TRUE(temp.is_key_nat32(0x02870001));
  EXPECT_FALSE(temp.is_key_nat32(0x03870001));
  EXPECT_TRUE(temp.abbreviation.empty());
  const Variable_format_0 unnamed(0x02870001, 0x0100, -50, 50, -100, 100, nullptr, nullptr);
  std::string label;
  unnamed.label_string(label);
  // With position 0, rfind can match only at the start, so this is a prefix test; the units text
  // after the limits is left open. With no description, the code's own label stands in.
  EXPECT_EQ(label.rfind("meteorology/temperature/air:time_step_max [time_step_max] (-50.00-50.00 ", 0), 0u) << label;
  Variable_format_ontological ontological;
  // Two 4-byte codes and the closing zero of an empty ontology.
  EXPECT_EQ(ontological.compute_variable_format_size(), 9u);
}

TEST(Variable_format_0, StandardDefinitionsHoldTheirTable) {
  EXPECT_EQ(ZEB_STD_VD_date.get_variable_code(), 0x00000001u);
  EXPECT_EQ(ZEB_STD_VD_date.get_preferred_units_code(), 0x1001u);
  EXPECT_EQ(ZEB_STD_VD_date.max_error, 9999999.0f);
  EXPECT_EQ(ZEB_STD_VD_wind_direction.max_warning, 360.0f);
  EXPECT_EQ(ZEB_STD_VD_wind_direction.max_error, 361.0f);
  EXPECT_EQ(ZEB_STD_VD_max_relative_humidity.max_warning, 105.0f);
  EXPECT_EQ(ZEB_STD_VD_max_relative_humidity.max_error, 110.0f);
  // The limits are stored as float, so the literal needs its f: the double 0.01 is a different
  // number and would not compare equal.
  EXPECT_EQ(ZEB_STD_VD_min_relative_humidity.min_error, 0.01f);
  EXPECT_EQ(ZEB_STD_VD_specific_humidity.min_warning, 0.5f);
  EXPECT_EQ(ZEB_STD_VD_specific_humidity.max_error, 1.0f);
  EXPECT_EQ(ZEB_STD_VD_solar_radiation_sum.get_variable_code(), 0x05860201u);
  EXPECT_EQ(ZEB_STD_VD_solar_radiation.get_variable_code(), 0x01860201u);
  EXPECT_EQ(ZEB_STD_VD_solar_radiation.abbreviation, ZEB_STD_VD_solar_radiation_sum.abbreviation);
  EXPECT_EQ(ZEB_STD_VC_snow_depth.get(), 0x00820003u);
  EXPECT_EQ(ZEB_STD_VC_01830700.get(), 0x01830700u);
  EXPECT_EQ(ZEB_STD_UC_meters_per_sec.get(), 0x16002000u);
  const auto &table = standard_variable_definitions();
  EXPECT_EQ(table.front(), &ZEB_STD_VD_date);
  EXPECT_EQ(table.back(), &ZEB_STD_VD_snow_depth);
  for (const Variable_format_0 *definition : table) EXPECT_NE(definition->get_variable_code(), 0x01830604u);
}

}  // namespace

namespace {

TEST(Variable_code_cowl, AnswersUnderTheNamesOfTheLaterInterfaces) {
  struct Case {
    std::uint32_t code;
    bool layered, short_property;
    std::uint32_t physical_property;
    std::uint8_t qualifier;
  };
  // In 0xBF000000 bit 31 and bits 24 to 29 are set and bit 30 is clear: the widest qualifier,
  // 0x3F, must not be taken for a layered code.
  const Case cases[] = {
      {0x41123456, true, false, 0x1234, 0x01},
      {0x05820001, false, true, 0x0001, 0x05},
      {0x05120001, false, false, 0x120001, 0x05},
      {0xBF000000, false, false, 0, 0x3F},
  };
  for (const Case &c : cases) {
    const ZEB::Variable_code_clad code(c.code);
    EXPECT_EQ(code.is_layered(), c.layered) << std::hex << c.code;
    EXPECT_EQ(code.is_short_property(), c.short_property) << std::hex << c.code;
    EXPECT_EQ(code.get_physical_property(), c.physical_property) << std::hex << c.code;
    EXPECT_EQ(code.get_physical_property(), code.get_property());
    EXPECT_EQ(code.get_qualifier(), c.qualifier) << std::hex << c.code;
  }
  const ZEB::Variable_format_0 format(0x05820001, 0x2043, 0, 0, 0, 0, "precipitation", "mm");
  EXPECT_TRUE(format.is_variable(0x05820001));
  EXPECT_FALSE(format.is_variable(0x01820001));  // the qualifier counts
}

}  // namespace

// The newest rule reads the property of a code with bit 23 set from bits
// 0-15; the older generation's keeps bits 0-23. Bit 30 puts the property in
// bits 8-23 under both rules.
TEST(variable_code_property, NewestAndOlderRulesDifferOnlyForShortPropertiesWithoutLayer) {
  struct Case {
    std::uint32_t code;
    bool layered, short_property;
    std::uint32_t newest, older;
  };
  // With both bits set, bit 30 wins: 0x40923456 gives 0x9234 under either rule, since bit 23 is
  // then just the top bit of the 16-bit property.
  const std::vector<Case> cases = {
      {0x02123456, false, false, 0x123456, 0x123456},                                               // neither
      {0x80000001, false, false, 0x000001, 0x000001}, {0x02870001, false, true, 0x0001, 0x870001},  // bit 23
      {0x05A20001, false, true, 0x0001, 0xA20001},    {0x40123456, true, false, 0x1234, 0x1234},    // bit 30
      {0x4012340A, true, false, 0x1234, 0x1234},      {0x40923456, true, true, 0x9234, 0x9234},     // both
      {0xC0FFFFFF, true, true, 0xFFFF, 0xFFFF},
  };
  for (const Case &c : cases) {
    // The cowl keeps a reference to the code, so it needs a variable that is not const and lives
    // as long as the cowl.
    std::uint32_t code = c.code;
    const Variable_code_cowl cowl(code);
    EXPECT_EQ(cowl.is_layered(), c.layered) << std::hex << c.code;
    EXPECT_EQ(cowl.is_short_property(), c.short_property) << std::hex << c.code;
    EXPECT_EQ(variable_code_property(c.code), c.newest) << std::hex << c.code;
    EXPECT_EQ(cowl.get_property(), c.newest) << std::hex << c.code;
    EXPECT_EQ(variable_code_property_older(c.code), c.older) << std::hex << c.code;
  }
}
