#pragma once
// The soil convertor's build of the parameter file: the older line rules (no
// comments, no inheritance, "[inherit]" an ordinary section, a line without
// "=" the section's key-less entry, blanks at the end of a line kept), read
// and written otherwise as the newest build does.

#include "orvex/parameters/vv_file.h"

namespace legacy::ORVEX {

class VV_file : public ::ORVEX::VV_File {
public:
  explicit VV_file(const char *file_name, bool keep_structure = false) : ::ORVEX::VV_File(file_name, keep_structure) {
    set_line_rules(plain_rules());
  }
};

}  // namespace legacy::ORVEX
