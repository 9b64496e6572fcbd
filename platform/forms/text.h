#pragma once
// Narrow texts at the boundary with the widgets: a text is shown decoded as
// UTF-8 when it is valid UTF-8, else as Windows-1252, and typed text comes back
// in the encoding it was shown in (UTF-8 for new text).

#include <QString>
#include <string>
#include <string_view>

namespace platform::forms {

bool is_valid_utf8(std::string_view text);
// The shown text; utf8 (when given) receives whether it was read as UTF-8.
QString to_qstring(std::string_view narrow, bool *utf8 = nullptr);
// The narrow text in UTF-8, or in Windows-1252 when utf8 is false (characters
// that code page lacks become '?').
std::string from_qstring(const QString &text, bool utf8 = true);

}  // namespace platform::forms
