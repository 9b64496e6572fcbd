#pragma once
// The rotation (cropping system) record as far as the management translation
// fills it: its years and its sowing events, each carrying the sowing
// operation with the crop and management files.

#include <cstdint>

#include "Verdano/source/event.h"
#include "Verdano/source/operation.h"
#include "Verdano/source/versioned_parameters.h"
#include "orvex/OS/directory_entry_name.h"

class Sowing_date_mode_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { fixed_date, min_temp_req, days_to_emerge };
  explicit Sowing_date_mode_labeled(int32_t initial = fixed_date);
};

namespace Verdano {

class Sowing_operation : public Operation {
public:
  Sowing_operation();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;

  Sowing_date_mode_labeled mode;
  ORVEX::OS::Directory_entry_name_concrete crop{"noname.crp"};
  ORVEX::OS::Directory_entry_name_concrete management{"noname.mgt"};
};

class Sowing_event : public Common_event {
public:
  Sowing_event();
  // Makes the sowing operation first, so that its entries are declared.
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  // Made on the first request; owned by the event.
  Sowing_operation &sowing_operation();

private:
  Sowing_operation *sowing = nullptr;
};

class Rotation_parameters : public Versioned_parameters_data_record {
public:
  Rotation_parameters();
  bool expect_structure(bool for_write) override;
  std::string get_primary_section_name() const override { return "rotation"; }

  int16_t end_year = 0;
  int16_t years = 0;
  Common_event_list sowing_events;
};

}  // namespace Verdano
