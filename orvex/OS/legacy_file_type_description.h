#pragma once
// The file-type description of the phenology generation of the library: keyed
// by its extension also through the wide-text key query, and writing its
// dialog text onto the end of the caller's text.

#include <string>

#include "orvex/OS/filtered_file_name.h"

namespace legacy::ORVEX::OS {

class File_type_description : public ::ORVEX::OS::File_type_description {
public:
  using ::ORVEX::OS::File_type_description::File_type_description;

  // Appends caption "(*." extension ")|" filter to buffer; returns its text.
  const char *dialog_text(std::string &buffer) const;
  // The extension appended to buffer (the narrow key stays empty).
  const wchar_t *key_wstring(std::wstring &buffer) const override;
};

}  // namespace legacy::ORVEX::OS
