#pragma once
// The parameter-file reader in the build of the map page export's argument
// record: a line without "=" inside a section is kept as the section's
// key-less entry (the last such line, or the first one when entries keep
// their values).

#include <string_view>

#include "orvex/parameters/vv_file.h"

namespace map_tool {

class VV_File : public ORVEX::VV_File {
public:
  using ORVEX::VV_File::VV_File;
  int parse_line(ORVEX::Data_record &record, std::string_view line, bool keep_existing) override;
};

}  // namespace map_tool
