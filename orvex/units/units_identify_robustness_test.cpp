#include "orvex/units/units_identify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "orvex/string/ascii.h"
#include "orvex/units/smart_units_component.h"
#include "orvex/units/units_clad.h"
#include "orvex/units/units_code_from_label.h"
#include "platform/os/testdata/damaged_input.h"

namespace {

constexpr uint16_t unrecognised = 0xFFFF;

bool has_unrecognised_half(ORVEX::Units_code code) {
  return (code & 0xFFFF) == unrecognised || (code >> 16) == unrecognised;
}

// Each component of a code with both halves known, when it can be
// described, reads back from its own abbreviation (the denominator flag
// aside). A label of hexadecimal digits may read as the bare number.
void expect_reads_back(ORVEX::Units_code code, const std::string &text) {
  if (code == 0 || has_unrecognised_half(code)) return;
  if (std::all_of(text.begin(), text.end(), ORVEX::ascii::is_hex_digit)) return;
  for (const uint16_t component : {static_cast<uint16_t>(code & 0xFFFF), static_cast<uint16_t>(code >> 16)}) {
    const uint16_t subcode = component & 0xFF7F;
    if (subcode == 0) continue;
    std::string description, abbreviation;
    if (!Smart_units_component(subcode).compose_description(description, abbreviation)) continue;
    EXPECT_EQ(U_identify_units_subcode(abbreviation), subcode)
        << "label \"" << text << "\" read as 0x" << std::hex << code << ", component 0x" << subcode << " abbreviated \""
        << abbreviation << "\"";
  }
}

// Labels as they come from files and command lines, damaged: each reads as
// a code, or marks the component it cannot read as 0xFFFF; the same label
// always reads the same, and a code read reads back from its abbreviation.
TEST(U_identify_units_code, DamagedLabelsGiveACodeOrMarkTheUnreadComponent) {
  const std::string labels[] = {"mm",
                                "kg/ha",
                                "\xB0"
                                "C",
                                "m/s",
                                "MJ/m\xB2/day",
                                "mm/d",
                                "W m-2",
                                "kg ha-1",
                                "%",
                                "ppm",
                                "YYYY-MM-DD",
                                "hh:mm:ss",
                                "0x2043",
                                "2043",
                                "g/cm\xB3",
                                "\xBA"
                                "F",
                                "m\xB3/m\xB3",
                                "",
                                "mol m-2 s-1"};
  test_support::Damaged_input damage(1219);
  for (const std::string &label : labels) {
    for (const std::string &text : damage.variants(label, 40)) {
      const ORVEX::Units_code code = U_identify_units_code(text);
      EXPECT_EQ(U_identify_units_code(text), code) << text;
      expect_reads_back(code, text);
      const uint16_t subcode = U_identify_units_subcode(text);
      EXPECT_EQ(U_identify_units_subcode(text), subcode) << text;
      const ORVEX::Units_code console_code = console::ORVEX::units_code_from_label(text);
      EXPECT_EQ(console::ORVEX::units_code_from_label(text), console_code) << text;
    }
  }
}

// Labels damaged at a known place: the component that cannot be read, and
// only that one, is marked.
TEST(U_identify_units_code, ALabelDamagedAtAKnownPlaceMarksThatComponent) {
  struct Case {
    std::string label;
    ORVEX::Units_code code;
  };
  const Case cases[] = {
      {"kg/h\x01", 0xFFFF0603},  // the divisor damaged
      {"k\x01/ha", 0x2A82FFFF},  // the numerator damaged
      {"kg/", 0xFFFF0603},       // the divisor missing
      {"/ha", 0x2A82FFFF},       // the numerator missing
      {"m\x01", 0xFFFF},         // a single unit damaged
  };
  for (const Case &c : cases) {
    EXPECT_EQ(U_identify_units_code(c.label), c.code) << c.label;
  }
  EXPECT_EQ(U_identify_units_subcode("k\x01"), unrecognised);
}

}  // namespace
