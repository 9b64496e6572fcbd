#pragma once
// Small text operations of the command-line framework: trimming a character
// from the ends of a text, the quoted field form of delimited text, and
// number texts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ORVEX {

class Container;

// The text of every item of a list, in order.
std::vector<std::string> texts_of(const Container &list);

// Removes every leading (mode 0), trailing (mode 1) or leading and trailing
// (mode 2) occurrence of character; any other mode changes nothing. A text
// made only of the character becomes empty. Returns text.
std::string &trim(std::string &text, uint8_t mode, char character);
std::wstring &trim_wide(std::wstring &text, uint8_t mode, wchar_t character);

// Empties target unless append is set, then appends text between double
// quotes with every double quote inside doubled. Returns target.
std::string &append_quoted(std::string &target, const std::string &text, bool append);

// Appends value in radix (digits above 9 as 'A' to 'Z'), preceded by fill up
// to width when width is not 0; a longer number is not cut. Returns text.
std::string &append_nat32(uint32_t value, std::string &text, uint8_t radix, uint16_t width, char fill);
std::string &append_int16(int16_t value, std::string &text, uint8_t radix, uint16_t width, char fill);

// The non-empty pieces of text between separators, in order.
std::vector<std::string> split_text(std::string_view text, char separator);

// The words of a line of command-line words (a response file's): the
// non-empty pieces between blanks and tabs, in order. Any other byte, a
// carriage return included, belongs to a word.
std::vector<std::string> split_words(std::string_view line);

// Offers an option word ("-name" or "--name") to take by its name; a word of
// one dash whose name is not taken is a group of option letters ("-vq"),
// each letter offered in turn even after one is refused. The letters of a
// word of two dashes are never offered, so an unknown long option sets
// nothing. Whether the name, or every letter, was taken ("-" and "--": true).
bool take_option_word(const std::string &word, const std::function<bool(const std::string &)> &take);

// The leading number of a text ("." as the decimal point); 0 when there is
// none or the text is null.
double cstr_to_float64(const char *text);

}  // namespace ORVEX
