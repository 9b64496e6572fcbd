#pragma once
// Conversion of numbers to text and back, narrow/wide text conversion and
// trimming. Numbers are always written and read with "." as the decimal
// point, whatever the locale. Narrow text is bytes; widening takes each byte
// as the character of the same value, narrowing keeps the low 8 bits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- Integers to text -------------------------------------------------------
// Digits 10 to 35 are written "A" to "Z"; radix 2 to 36 (a radix outside that
// range is taken as 10). When width is not 0 and fill is not the character 0,
// the text is right-aligned in the width with the fill character; with the
// fill "0" a minus sign stays in front of the zeros ("-005").
std::string ORVEX_int8_to_str(int8_t value, uint8_t radix = 10, uint16_t width = 0, char fill = 0);
std::string ORVEX_int16_to_str(int16_t value, uint8_t radix = 10, uint16_t width = 0, char fill = 0);
std::string ORVEX_uint16_to_str(uint16_t value, uint8_t radix = 10, uint16_t width = 0, char fill = 0);
std::string ORVEX_int32_to_str(int32_t value, uint8_t radix = 10, uint16_t width = 0, char fill = 0);
std::string ORVEX_uint32_to_str(uint32_t value, uint8_t radix = 10, uint16_t width = 0, char fill = 0);

// Integers appended to a string; each returns the string.
std::string &ORVEX_append_int8_to_string(int8_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                         char fill = 0);
std::string &ORVEX_append_uint8_to_string(uint8_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                          char fill = 0);
std::string &ORVEX_append_int16_to_string(int16_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                          char fill = 0);
std::string &ORVEX_append_uint16_to_string(uint16_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                           char fill = 0);
std::string &ORVEX_append_int32_to_string(int32_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                          char fill = 0);
std::string &ORVEX_append_uint32_to_string(uint32_t value, std::string &target, uint8_t radix = 10, uint16_t width = 0,
                                           char fill = 0);

// ---- Floating point to text -------------------------------------------------
// Fixed notation ("%.*f" with "."), never an exponent; 0 decimals give no
// decimal point. NaN and infinities are written "nan", "-nan", "inf", "-inf".
std::string ORVEX_float32_to_str(float value, int decimals);
std::string ORVEX_float64_to_str(double value, int decimals);

// Right-aligned in width with blanks; free_format writes six decimals.
// Every "." of the text is then replaced by decimal_mark.
std::string ORVEX_float32_to_str_padded(float value, uint8_t width, uint8_t decimals, char decimal_mark = '.',
                                        bool free_format = false);
std::string ORVEX_float64_to_str_padded(double value, uint8_t width, uint8_t decimals, char decimal_mark = '.',
                                        bool free_format = false);

// Appends width minus the text's length copies of fill (none when the text
// is longer), then the text of ORVEX_floatNN_to_str; returns the string.
// With the fill "0" a minus sign stays in front of the zeros.
std::string &ORVEX_append_float32_to_string(float value, uint8_t decimals, std::string &target, uint16_t width = 0,
                                            char fill = ' ');
std::string &ORVEX_append_float64_to_string(double value, uint8_t decimals, std::string &target, uint16_t width = 0,
                                            char fill = ' ');

// The text of ORVEX_float64_to_str (decimals 0 or more) written into a
// buffer of at least decimals + 330 characters, which may be written beyond
// the text; its length. For writers that compose their output in place.
std::size_t ORVEX_write_fixed(double value, int decimals, char *buffer);

// ---- Text to numbers --------------------------------------------------------
// Radix 0 takes the radix from the text: "0o"/"0O" 8, "0x"/"0X" 16, "0b"/"0B"
// 2 (digits follow the prefix), "0" followed by anything else 10; a text that
// does not begin with "0" keeps 0 (the C rule for base 0: after blanks and a
// sign, "0x" is 16, a leading "0" is 8, else 10). Any other radix is returned.
uint8_t ORVEX_str_radix(const char *text, uint8_t radix);
uint8_t ORVEX_wstr_radix(const wchar_t *text, uint8_t radix);

// Leading white space and a sign are accepted; reading stops at the first
// character that is not a digit of the radix. No digits give 0; a value out
// of range gives the type's limit. A null text gives 0.
uint32_t ORVEX_str_to_uint32(const char *text, uint8_t radix = 10);
uint16_t ORVEX_str_to_uint16(const char *text, uint8_t radix = 10);
int32_t ORVEX_str_to_int32(const char *text, uint8_t radix = 10);
int32_t ORVEX_wstr_to_int32(const wchar_t *text, uint8_t radix = 10);

// Leading white space, sign, digits with ".", optional exponent; reading
// stops at the first unusable character; no number gives 0.0.
double ORVEX_str_to_float64(const char *text);
double ORVEX_wstr_to_float64(const wchar_t *text);

// True when the text reads as a number (see the scan in the implementation):
// the empty text, "12", "-3", "12 kg", "1.5" are numbers; "1e5", "5-", "abc"
// are not.
bool is_number(const char *text, char decimal_mark = '.');
// The same test on the low byte of each wide character.
bool is_number(const wchar_t *text, wchar_t decimal_mark = L'.');
// The test of a library build: the newest (above), or the station importers'
// older one, where a blank after a digit passes at once and otherwise only a
// letter fails the text ("1-2" passes, "2.5E-4" and "1e3" fail); or the rotation
// editor's and the console build's, which is the newest without the decimal
// mark: it scans on past the mark, so letters and minus signs after it still
// fail the text ("1.5e3" fails, "1.5 mm" passes); or the agency weather
// importer's, which is the last one except that a letter or a minus sign after
// a digit fails the text at once, before a later blank could pass it ("1-2 3"
// and "M 12 " fail, "12 M" passes).
enum class Number_test : uint8_t { newest, station_importers, decimal_mark_ignored, first_fault_decides };
bool is_number(const char *text, Number_test test);

namespace ORVEX {

double string_to_float64(const std::string &text);

// The number a field of a table or report holds: its whole text, blanks and
// the zero characters of padding around it aside, read as a finite decimal
// number ("12.5", " -3 ", "+4", "1e2"). None for an empty or blank field and
// for any other text ("n/a", "12 mm", "nan"): such a field holds no value.
std::optional<double> number_in_field(std::string_view text);

// ---- Narrow and wide text (each returns the target) --------------------------
std::string &wcstr_to_string(const wchar_t *source, std::string &target);
std::string &wstring_to_string(const std::wstring &source, std::string &target);
std::string &append_wstring_to_string(const std::wstring &source, std::string &target);
std::wstring &cstr_to_wstring(const char *source, std::wstring &target);
std::wstring &string_to_wstring(const std::string &source, std::wstring &target);
std::wstring &append_cstr_to_wstring(const char *source, std::wstring &target);
std::wstring &append_string_to_wstring(const std::string &source, std::wstring &target);

// ---- Trimming (in place; each returns the string) ----------------------------
// Mode 0 strips the character from the start, 1 from the end (the first
// character is never removed by this step), 2 from both ends; any other mode
// leaves the string unchanged.
std::string &strip_string(std::string &text, uint8_t mode, char character);
std::wstring &strip_wstring(std::wstring &text, uint8_t mode, wchar_t character);

}  // namespace ORVEX
