#pragma once
// The scenario file as the irrigation-level run controller reads and writes
// it: the description, the fixed management file and the model options of
// the run controller's build. Every other entry of the file is carried along
// as the file holds it, so a scenario written back differs from the one read
// only in what the program changed.

#include "Verdano/source/model_options.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"

#include <string>

namespace version4_14 {

class Verdano_scenario : public ORVEX::Data_record, public Verdano_Model_options {
public:
  Verdano_scenario();
  ~Verdano_scenario() override;

  bool expect_structure(bool for_write) override;

  // "description" of "scenario".
  std::string description;
  // The keys "management" and "fixed_management" of "parameter_filenames":
  // one file name.
  ORVEX::OS::Directory_entry_name_concrete fixed_management{""};
};

}  // namespace version4_14
