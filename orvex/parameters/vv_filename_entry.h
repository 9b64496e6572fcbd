#pragma once
// The file-name entry of the older library generation: a key bound to an
// older path name (orvex/OS/smart_file_name.h), written as its text.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/parameters/vv_entry.h"

namespace legacy::ORVEX {
class File_name;
}

namespace ORVEX {

namespace VV_type {
constexpr uint32_t filename = 16;
}

class VV_filename_entry final : public VV_base_entry {
public:
  VV_filename_entry(std::string_view key, legacy::ORVEX::File_name &file_name, uint16_t max_length,
                    std::string_view caption = {}, std::string_view hint = {});
  // The name's path text.
  const char *append_to_string(std::string &buffer) const override;
  // The text (its annotations removed) becomes the name; true.
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return VV_type::filename; }
  legacy::ORVEX::File_name &get_file_name() const { return file_name; }

private:
  legacy::ORVEX::File_name &file_name;
};

}  // namespace ORVEX
