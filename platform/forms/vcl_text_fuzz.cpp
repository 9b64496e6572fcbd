// Texts from outside that the forms layer reads: comma texts of choices, VCL
// file-dialog filters and their patterns, and narrow texts shown in controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/forms/comma_text.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  platform::forms::join_comma_text(platform::forms::split_comma_text(text));
  platform::forms::qt_filter(text);
  const std::size_t half = size / 2;
  platform::forms::matches_any_pattern(text.substr(0, half), text.substr(half));
  bool utf8 = false;
  const QString shown = platform::forms::to_qstring(text, &utf8);
  // A narrow text comes back byte for byte in the encoding it was shown in.
  if (platform::forms::from_qstring(shown, utf8) != text) std::abort();
  return 0;
}
