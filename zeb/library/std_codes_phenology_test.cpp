/*
 * Checks the phenology table by position, including the repeated radiation rows, and the label
 * text for matching, unknown and non-standard codes.
 */
#include "zeb/library/std_codes_phenology.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(phenology_standard_variable_definitions, ThirtySevenRowsWithTheirRepeatsAndCodes) {
  const auto &table = ZEB::phenology::standard_variable_definitions();
  ASSERT_EQ(table.size(), 37u);
  EXPECT_EQ(table[2].abbreviation, "Tmax");
  EXPECT_EQ(table[2].get_variable_code(), 0x02870001u);
  EXPECT_EQ(table[1].description, "precipitation (liquid equivelent)");
  // Rows 14 to 16 and 17 to 19 are the same group twice.
  for (int i = 13; i < 16; ++i) {
    // Compares indices 13, 14 and 15 with 16, 17 and 18, which fails if the repeated group is
    // inserted at another place.
    EXPECT_EQ(table[i].get_variable_code(), table[i + 3].get_variable_code()) << i;
    EXPECT_EQ(table[i].description, table[i + 3].description) << i;
  }
  // In the table without repeats this row has index 28; the three inserted rows move it to 31.
  EXPECT_EQ(table[31].abbreviation, "VPDdaytime");
  EXPECT_EQ(table[31].get_variable_code(), 0x01830607u);
  EXPECT_EQ(table[32].abbreviation, "VPDfullday");
  EXPECT_EQ(table[32].get_variable_code(), 0x01830605u);
  EXPECT_EQ(table[9].min_error, 0.01f);
}

TEST(phenology_standard_variable_definitions, CodeLabels) {
  struct Case {
    std::uint32_t code;
    const char *label;
  };
  // 0x0F820001 carries qualification 15, the first one without a label. In 0x40870100 the number
  // 0x870100 is not listed and bit 31 is clear, so the qualification is never looked at.
  const Case cases[] = {
      {0x02870001, "Climate air temperature:time_step_max"},
      {0x03870001, "Climate air temperature:time_step_min "},
      {0x00000000, "No variable:at_time_step"},
      {0x0F820001, "Climate Precipitation:Unknown qualification code"},
      {0x40870100, "Unidentified standard ZEB variable"},
      {0x80123456, "Non-standard ZEB_variable"},
      {0x82870001, "Climate air temperature:time_step_max"},
  };
  // Shared by all cases on purpose: each call has to replace the previous label, not append to it.
  std::string text;
  for (const Case &c : cases)
    EXPECT_EQ(ZEB::phenology::variable_code_label(c.code, text), c.label) << std::hex << c.code;
}

}  // namespace
