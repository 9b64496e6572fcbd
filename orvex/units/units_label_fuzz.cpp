// Fuzz target: units labels as they come from files and command lines, read
// back to units codes, and the codes labelled again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/units/units_clad.h"
#include "orvex/units/units_code_from_label.h"
#include "orvex/units/units_identify.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view label = fuzz_support::text_of(data, size);
  U_identify_units_subcode(label);
  std::string buffer;
  ORVEX::Units_clad(U_identify_units_code(label)).label_string(buffer);
  ORVEX::Units_clad(console::ORVEX::units_code_from_label(label)).label_string(buffer);
  return 0;
}
