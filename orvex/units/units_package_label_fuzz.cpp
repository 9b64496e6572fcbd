// Fuzz target: units labels of the bound-control package read back to codes,
// the codes labelled again and a value converted between them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/units/units_package.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text = fuzz_support::text_of(data, size);
  const std::size_t half = text.size() / 2;
  const auto from = package::ORVEX::units_code_from_label(text.substr(0, half));
  const auto to = package::ORVEX::units_code_from_label(text.substr(half));
  std::string description, abbreviation;
  package::ORVEX::compose_description(from, description, abbreviation);
  float converted = 0;
  package::ORVEX::convert(1.5f, from, converted, to);
  return 0;
}
