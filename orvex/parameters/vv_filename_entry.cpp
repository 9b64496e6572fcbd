/*
 * Binds a parameter key to a path name owned elsewhere: writing appends its text to the buffer,
 * reading replaces it with the value stripped of its annotations.
 */
#include "orvex/parameters/vv_filename_entry.h"

#include "orvex/OS/smart_file_name.h"

namespace ORVEX {

VV_filename_entry::VV_filename_entry(std::string_view key, legacy::ORVEX::File_name &file_name_, uint16_t max_length,
                                     std::string_view caption, std::string_view hint)
    : VV_base_entry(key, max_length, caption, hint), file_name(file_name_) {}

const char *VV_filename_entry::append_to_string(std::string &buffer) const {
  return (buffer += file_name.text()).c_str();
}

bool VV_filename_entry::set_str(const char *text) {
  // Null is read as empty text.
  file_name.assign(std::string(value_without_annotations(text ? text : "")));
  return true;
}

}  // namespace ORVEX
