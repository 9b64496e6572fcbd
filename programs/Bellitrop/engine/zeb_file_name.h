#pragma once
// The name of a ZEB weather database in this tool's generation of the
// library: "noname" when none is given, of the kind "Database" (*.ZEB).

#include <string>

#include "orvex/OS/filtered_file_name.h"

namespace ZEB {

class ZEB_File_name : public ORVEX::Filtered_file_name {
public:
  explicit ZEB_File_name(const std::string &name = "noname")
      : Filtered_file_name(name.c_str(), "ZEB", "Database", "*.ZEB") {}
};

}  // namespace ZEB
