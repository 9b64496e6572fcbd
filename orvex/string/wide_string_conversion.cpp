/*
 * Forwards the number test unchanged, and builds the number's text narrow first, then widens it
 * onto the end of the target.
 */
#include "orvex/string/wide_string_conversion.h"

#include "orvex/string/string_conversion.h"

bool ORVEX_is_number(const wchar_t *text, wchar_t decimal_mark) { return is_number(text, decimal_mark); }

std::wstring &ORVEX_append_uint32_to_wstring(uint32_t value, std::wstring &target, uint8_t radix, uint16_t width,
                                             char fill) {
  return ORVEX::append_string_to_wstring(ORVEX_uint32_to_str(value, radix, width, fill), target);
}
