// Fuzz target: units labels read by the older library generation's reader,
// and the codes described by its composer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/units/units_code_from_label.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view label = fuzz_support::text_of(data, size);
  const ORVEX::Units_code code = legacy::ORVEX::units_code_from_label(label);
  std::string description, abbreviation;
  legacy::ORVEX::compose_standard_description(code, description, abbreviation);
  return 0;
}
