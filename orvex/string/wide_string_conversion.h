#pragma once
// Number tests and number texts on wide text.

#include <cstdint>
#include <string>

// The decision of the narrow is_number, made on the low byte of each
// character: false once a letter, or a minus after a digit, was seen; true at
// the first white space after a digit, or as soon as a digit and the decimal
// mark were both seen; otherwise true at the end of the text. Letters, digits
// and white space are those of the C locale; bytes above 0x7F are none of
// them. A null text is a number.
bool ORVEX_is_number(const wchar_t *text, wchar_t decimal_mark = L'.');

// Appends the text of ORVEX_uint32_to_str, widened; returns the target.
std::wstring &ORVEX_append_uint32_to_wstring(uint32_t value, std::wstring &target, uint8_t radix = 10,
                                             uint16_t width = 0, char fill = 0);
