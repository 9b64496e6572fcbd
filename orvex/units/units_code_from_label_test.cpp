/*
 * Checks the label reader through the console, weather-generator and older-generation entry
 * points, then the older generation's descriptions. Expected codes are either literals or joined
 * from what U_identify_units_subcode returns for the parts. The joined ones therefore test the
 * splitting and combining, and stay right if the simple reader's own codes change.
 */
#include "orvex/units/units_code_from_label.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/units/units_identify.h"

namespace {

using console::ORVEX::units_code_from_label;

// The rows cover each reading step: special labels, date and time patterns, quotients, and the
// hexadecimal fallback with the empty label.
TEST(units_code_from_label, ReadsSpecialLabelsPatternsCompoundsAndHexadecimal) {
  struct Case {
    std::string label;
    uint32_t code;
  };
  const Case cases[] = {
      {"Langley", 0x28C2CC00},
      {"langley", 0x28C2CC00},
      {"mbar", 0x5842},
      {"\xB0"
       "Cd",
       0x19000100},
      {"\xBA"
       "Cd",
       0x19000100},  // the masculine ordinal reads as the degree sign
      {"m\xC2\xB2", 0x2800},
      {"YYYY-MM-DD", 0x1001},
      {"yyyyddd", 0x1001},
      {"HH:MM", 0x1000},
      {"1A2B", 0x1A2B},
      {"", 0},
      {"m/sec", 0x16802000},
      {"m\xF7sec", 0x16802000},
  };
  for (const Case &c : cases) EXPECT_EQ(units_code_from_label(c.label), c.code) << c.label;
}

TEST(units_code_from_label, PartsAreReadByTheSimpleLabelReader) {
  // The parts are read separately so that the product can be rebuilt by hand: the second in the
  // high half, with no divide bit.
  const uint32_t metre = U_identify_units_subcode("m");
  const uint32_t second = U_identify_units_subcode("sec");
  EXPECT_EQ(units_code_from_label("m*sec"), (second << 16) | metre);
  EXPECT_EQ(units_code_from_label("m\xD7sec"), (second << 16) | metre);
  // Everything after the first separator is the second part.
  EXPECT_EQ(units_code_from_label("m/s/s"), ((U_identify_units_subcode("s/s") | 0x80u) << 16) | metre);
  // The degree sign replacement also reaches labels that are not special. The literals are broken
  // after the escape because C is a hexadecimal digit and would be taken into it.
  EXPECT_EQ(units_code_from_label("\xBA"
                                  "C"),
            units_code_from_label("\xB0"
                                  "C"));
}

TEST(units_code_from_label, CapitalisedSpecialWordIsNotSpecial) {
  EXPECT_NE(units_code_from_label("LANGLEY"), 0x28C2CC00u);
  EXPECT_NE(units_code_from_label("m\xB2"), 0u);  // the one-byte form is no special label
}

TEST(units_code_from_label, LongLabelsAreReadWhole) {
  const std::string label(300, 'q');
  // The letter q is no hexadecimal digit, so the fallback cannot turn the two lengths into
  // different numbers.
  EXPECT_EQ(units_code_from_label(label), units_code_from_label(std::string(301, 'q')));
  // 0x00800000 is the divide bit of the second component, so this shows that a slash at position
  // 150 is still found.
  EXPECT_EQ(units_code_from_label(std::string(150, 'm') + "/" + std::string(150, 's')) & 0x00800000u, 0x00800000u);
}

}  // namespace

namespace {

// The using declaration inside the test hides the console one above, so unqualified calls reach
// the weather-generator reader.
TEST(units_code_from_label, TheWeatherGeneratorBuildReadsLabelsWithTheOlderSpecials) {
  using weather_generator::ORVEX::units_code_from_label;
  const uint32_t mm = U_identify_units_subcode("mm");
  const uint32_t day = U_identify_units_subcode("day");
  struct Case {
    std::string label;
    uint32_t code;
  };
  // 4097 is 0x1001 and 4096 is 0x1000. The row holding both a date and a time shows that the date
  // pattern wins.
  const Case cases[] = {
      {"\xB0"
       "Cd",
       0x19000100},
      {"\xBA"
       "Cd",
       0x19000100},
      {"mbar", 0x5802},
      {"langley", 0x28C2CC00},
      {"Wday/m\xB2", 0x28804E00},
      {"mm/day", ((day | 0x80u) << 16) | mm},
      {"mm day", U_identify_units_subcode("mm day") & 0xFFFFu},  // a blank does not split
      {"YYYY-MM-DD hh:mm", 4097},
      {"hh:mm", 4096},
      {"1A00", 0x1A00},
  };
  for (const Case &c : cases) EXPECT_EQ(units_code_from_label(c.label), c.code) << c.label;
  // Labels only the console build's table holds are parsed, not looked up.
  for (const std::string label : {"t", "cfs", "m\xC2\xB2"})
    EXPECT_EQ(units_code_from_label(label), console::ORVEX::units_code_from_label(label, {})) << label;
  // The console table has this label and the shorter one does not, so equal codes would mean the
  // wrong table was passed.
  EXPECT_NE(units_code_from_label("cfs"), console::ORVEX::units_code_from_label("cfs"));
}

}  // namespace

namespace {

TEST(units_code_from_label, TheOlderGenerationReadsThirteenSpecialLabels) {
  using legacy::ORVEX::units_code_from_label;
  const uint32_t kg = U_identify_units_subcode("kg");
  const uint32_t ha = U_identify_units_subcode("ha");
  struct Case {
    std::string label;
    uint32_t code;
  };
  // The quotient rows carry 0x80 in the second part and the product row does not; otherwise they
  // are built from the same two subcodes.
  const Case cases[] = {
      {"kg/ha", ((ha | 0x80u) << 16) | kg},
      {"kg\xF7ha", ((ha | 0x80u) << 16) | kg},
      {"kg*ha", (ha << 16) | kg},
      // Not split at a blank: the whole text goes to the simple reader.
      {"kg m-2", U_identify_units_subcode("kg m-2") & 0xFFFFu},
      {"mbar", 0x00005802},
      {"kph", 0x18802003},
      {"knot", 0x1880A00C},
      {"Langley", 0x28C2CC00},
      {"Whr/m\xB2", 0x28804D00},
      {"YYYY-MM-DD", 4097},
      {"HH:MM", 4096},
      {"7C02", 0x7C02},
      {"", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(units_code_from_label(c.label), c.code) << c.label;
  // The newest specials beyond the thirteen are not special here.
  EXPECT_NE(units_code_from_label("cfs"), 0x1680B005u);
  // This label is the fourteenth row of the weather generator's table, the one the older
  // generation's copy stops short of.
  EXPECT_NE(units_code_from_label("\xB0"
                                  "Cd"),
            0x19000100u);
}

TEST(units_code_from_label, TheOlderGenerationNamesTheExponentFourWithAQuestionMark) {
  struct Case {
    uint32_t code;
    std::string description, abbreviation;
    bool described;
  };
  // 0x20842003 has 0x2003 as its first component and 0x2084 as its second, which is 0x2004 with
  // the divide bit. Its mark must follow the second "10^4", past the " per ". 0x8100 is customary
  // and gives no text.
  const Case cases[] = {
      {0x00002004, "10^4?meter (linear)", "?m", true},
      {0x00002003, "kilometer (linear)", "km", true},
      {0x20842003, "kilometer (linear) per 10^4?meter (linear)", "km/?m", true},
      {0x00008100, "", "", false},
  };
  for (const Case &c : cases) {
    // Filled beforehand so that the 0x8100 row proves both texts are emptied even when the call
    // returns false.
    std::string description = "old", abbreviation = "old";
    EXPECT_EQ(legacy::ORVEX::compose_standard_description(c.code, description, abbreviation), c.described)
        << std::hex << c.code;
    EXPECT_EQ(description, c.description) << std::hex << c.code;
    EXPECT_EQ(abbreviation, c.abbreviation) << std::hex << c.code;
  }
}

}  // namespace
