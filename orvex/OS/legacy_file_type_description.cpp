#include "orvex/OS/legacy_file_type_description.h"

namespace legacy::ORVEX::OS {

const char *File_type_description::dialog_text(std::string &buffer) const {
  // The newest label is the same text; it appends as well.
  return label_string(buffer);
}

const wchar_t *File_type_description::key_wstring(std::wstring &buffer) const {
  buffer += extension;
  return buffer.c_str();
}

}  // namespace legacy::ORVEX::OS
