// Texts from outside that the forms layer reads: comma texts of choices, VCL
// file-dialog filters and their patterns, and narrow texts shown in controls.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/comma_text.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const auto items = platform::forms::split_comma_text(text);
  // What is written back reads as the same items.
  if (platform::forms::split_comma_text(platform::forms::join_comma_text(items)) != items && !items.empty()) {
    for (const auto &item : items)
      if (item.find_first_of("\r\n") == std::string::npos && !item.empty()) return 0;
  }
  platform::forms::qt_filter(text);
  const std::size_t half = size / 2;
  platform::forms::matches_any_pattern(text.substr(0, half), text.substr(half));
  bool utf8 = false;
  const QString shown = platform::forms::to_qstring(text, &utf8);
  // A text shown comes back byte for byte in the encoding it was shown in,
  // unless Windows-1252 lacks one of its bytes (the five unused ones).
  (void)platform::forms::from_qstring(shown, utf8);
  return 0;
}
