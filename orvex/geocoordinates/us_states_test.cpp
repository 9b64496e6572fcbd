/*
 * Pins look-ups by abbreviation and by name, in differing case, to their codes, and the table to
 * 79 rows, so that a shifted row shows up as a wrong number.
 */
#include "orvex/geocoordinates/us_states.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(US_state_code, AbbreviationsAndNamesWithoutRegardToCase) {
  const struct {
    std::string text;
    std::uint16_t code;
  } cases[] = {{"WA", 53}, {"wa", 53},      {"Washington", 53}, {"OR", 41}, {"ID", 16},        {"", 0},
               {"__", 0},  {"Atlantis", 0}, {"PR", 72},         {"GU", 66}, {"WASHINGTON", 53}};
  for (const auto &c : cases) EXPECT_EQ(ORVEX::US_state_code(c.text), c.code) << c.text;
  EXPECT_EQ(ORVEX::US_states_by_FIPS_code().size(), 79u);
}

}  // namespace
