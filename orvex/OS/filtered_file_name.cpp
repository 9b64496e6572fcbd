/*
 * Builds a file name that falls back to a default extension and carries a list of file-type
 * descriptions for a dialog. The constructor settles the extension first and then derives the
 * first description from it; add_file_type appends further ones. The default getters read the
 * front of that list, so the order of adding decides what they return.
 */
#include "orvex/OS/filtered_file_name.h"

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

namespace OS {

Extension::Extension(const char *text) : std::wstring(widened(text)) {}

Extension::Extension(const wchar_t *text) : std::wstring(text ? text : L"") {}

File_type_description::File_type_description(const char *extension_, const char *caption_, const char *filter_)
    : extension(widened(extension_)), caption(widened(caption_)), filter(widened(filter_)) {}

// Text already in buffer stays in front of the label, and the returned pointer lasts only until
// buffer changes.
const char *File_type_description::label_string(std::string &buffer) const {
  append_wstring_to_string(caption + L"(*." + extension + L")|" + filter, buffer);
  return buffer.c_str();
}

bool File_type_description::is_key_wstring(const std::wstring &key) const { return key == extension; }

}  // namespace OS

Filtered_file_name::Filtered_file_name(const char *name_, const char *default_extension, const char *caption,
                                       const char *filter)
    : OS::Directory_entry_name_concrete(name_ ? name_ : ""), file_types(false, true) {
  std::wstring fallback;
  // Without a default the name's own extension serves, so "report.fmt" gives "fmt".
  if (default_extension)
    fallback = OS::widened(default_extension);
  else
    fallback = get_extension();
  if (!has_extension_component(false) && !fallback.empty()) extension = fallback;
  const std::wstring default_filter = L"*." + fallback;
  // A missing "other.txt" with default "sil" takes "sil" here, while an existing "field.txt" keeps
  // "txt".
  if (!OS::file_system_engine->exists(*this)) extension = fallback;
  // With neither caption nor filter the list stays empty and the getters return their
  // placeholders.
  if (caption || filter) {
    std::string narrow_extension, narrow_filter;
    wstring_to_string(fallback, narrow_extension);
    wstring_to_string(default_filter, narrow_filter);
    add_file_type(narrow_extension.c_str(), caption ? caption : "", filter ? filter : narrow_filter.c_str());
  }
}

Filtered_file_name::~Filtered_file_name() = default;

void Filtered_file_name::add_file_type(const char *extension_, const char *caption, const char *filter) {
  file_types.append(new OS::File_type_description(extension_, caption, filter));
}

std::string &Filtered_file_name::get_default_extension(std::string &buffer) const {
  const auto *first = dynamic_cast<const OS::File_type_description *>(file_types.get_at(0));
  if (first)
    wstring_to_string(first->extension, buffer);
  else
    buffer = "***";
  return buffer;
}

std::string &Filtered_file_name::get_default_caption(std::string &buffer) const {
  const auto *first = dynamic_cast<const OS::File_type_description *>(file_types.get_at(0));
  if (!first) return buffer = "*";
  return wstring_to_string(first->caption, buffer);
}

}  // namespace ORVEX
