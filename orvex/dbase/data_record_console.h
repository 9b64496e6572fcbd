#pragma once
// The data record as the console tools use it (command-line arguments, table
// rows, point records): the same record, except that declaring the structure
// keeps the section that is current.

#include <string_view>

#include "orvex/parameters/data_record.h"

namespace ORVEX::console {

class Data_record : public ORVEX::Data_record {
public:
  using ORVEX::Data_record::Data_record;

  // Clears has-structure; makes the primary section current only when the
  // record holds no section, otherwise the current section stays. True.
  bool expect_structure(bool for_write) override;
  // Makes the primary section current, then declares the structure for
  // reading when there is none; the current section is then whatever the
  // declarations left current. True.
  bool get_start() override;
};

}  // namespace ORVEX::console
