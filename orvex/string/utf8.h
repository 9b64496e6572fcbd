#pragma once
// UTF-8 text from the library's 8-bit texts: the units labels and other
// stored texts hold single bytes (0xB0 the degree sign, 0xB2 the superscript
// two), which readers of UTF-8 files cannot read.

#include <string>
#include <string_view>

namespace ORVEX {

// The text in UTF-8: its valid UTF-8 sequences as they are, every other byte
// as the Latin-1 character of its value ("m\xB2" becomes "m\xC2\xB2").
std::string as_utf8(std::string_view text);

}  // namespace ORVEX
