#include "orvex/units/units_identify.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/units/units_code_from_label.h"
#include "platform/os/testdata/damaged_input.h"

namespace {

// Labels as they come from files and command lines, damaged.
TEST(U_identify_units_code, DamagedLabelsAreReadWithoutFault) {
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
      U_identify_units_code(text);
      U_identify_units_subcode(text);
      console::ORVEX::units_code_from_label(text);
    }
  }
}

}  // namespace
