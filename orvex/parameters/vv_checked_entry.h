#pragma once
// Entries that read a value only when its text is one the entry can hold:
// a text longer than the entry's maximum, a hexadecimal word with other
// characters, or a label the enumeration does not know leaves the variable
// as it was (its default, before a file is read). Written as the plain
// entries write them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/parameters/vv_entry.h"

class Enum_abstract;

namespace legacy::ORVEX {
class File_name;
}

namespace ORVEX {

class Data_record;
namespace OS {
class Directory_entry_name;
}

// Each declares the entry in the record's current section and returns it;
// a key the section already holds returns that entry unchanged.
VV_abstract_entry *expect_bounded_string(Data_record &record, std::string_view key, std::string &variable,
                                         uint16_t max_length);
VV_abstract_entry *expect_bounded_directory_entry_name(Data_record &record, std::string_view key,
                                                       OS::Directory_entry_name &path, uint16_t max_length);
VV_abstract_entry *expect_bounded_filename(Data_record &record, std::string_view key,
                                           legacy::ORVEX::File_name &file_name, uint16_t max_length);
// Written in lower-case hexadecimal without prefix; read from one to eight
// hexadecimal digits (blanks around them allowed).
VV_abstract_entry *expect_hexadecimal_word(Data_record &record, std::string_view key, uint32_t &variable);
// Written and read by label (exactly, else ignoring letter case).
VV_abstract_entry *expect_known_label(Data_record &record, std::string_view key, Enum_abstract &enumeration);
// The unsigned 32-bit words of an array as hexadecimal words: the entries
// "first" to "last" (decimal indexes, words[first] to words[last]) of the
// section named name, which is left current.
void expect_hexadecimal_word_array(Data_record &record, std::string_view name, uint32_t *words, uint16_t first,
                                   uint16_t last);

}  // namespace ORVEX
