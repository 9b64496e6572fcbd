#pragma once
// The rotation (cropping system) file: its years and its sowing events, each
// carrying the sowing operation with the crop and management files, the
// conditions that delay a computed sowing and the seeding values.

#include <cstdint>
#include <string>

#include "Verdano/source/event.h"
#include "Verdano/source/management_events.h"
#include "Verdano/source/operation.h"
#include "Verdano/source/versioned_parameters.h"
#include "orvex/OS/directory_entry_name.h"

class Sowing_date_mode_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { fixed_date, min_temp_req, days_to_emerge };
  explicit Sowing_date_mode_labeled(int32_t initial = fixed_date);
};

namespace Verdano {

using Sowing_date_mode_clad = Sowing_date_mode_labeled;

// Used when the crop emerges by hydrothermal time; written always.
struct Seeding_parameters {
  float rate = 300;            // seeds/m²
  float emergence_rate = 100;  // percent
  float sowing_depth = 5;      // cm
};

class Sowing_operation : public Field_operation {
public:
  Sowing_operation();
  // A copy keeps files, IDs, mode, delay conditions and seeding; its name and
  // description are empty and it has no attached crop or management.
  Sowing_operation(const Sowing_operation &other);
  std::string get_primary_section_name() const override { return "sowing"; }
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // "Sowing:", "Crop:" and the crop name text, "(crop file)",
  // " Management:(management file)".
  std::string &describe(std::string &buffer) const override;
  // The validated number of a delay condition or seeding key, null when none.
  ORVEX::Valid_number *parameter(const char *key) const { return validated.find(key); }

  int32_t LAND_USE_ID = 0;
  int32_t MGT_ID = 0;
  ORVEX::OS::Directory_entry_name_concrete crop{"noname.crp"};
  ORVEX::OS::Directory_entry_name_concrete management{"noname.mgt"};
  int32_t plant_by = 0;
  Sowing_date_mode_labeled mode;
  int16_t delay_after_precip = 0;
  int16_t expected_days_to_emerge = 0;
  float avg_temp = 0;
  float min_PAW = 0.5f;
  float max_PAW = 1.0f;
  float appreciable_precip = 0;
  Seeding_parameters seeding;
  std::string crop_name;

private:
  void add_parameters();
};

class Sowing_event : public Common_event {
public:
  Sowing_event();
  // The event's entries, its sowing operation's, then "date" (the
  // synchronization's date as YYYYDDD).
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  // The event's text, a blank, the operation's description.
  const char *label_string(std::string &buffer) const override;
  // The same text widened (what list controls show).
  const wchar_t *label_wstring(std::wstring &buffer) const override;
  // Remembers a sowing operation, then gives it to the event.
  void set_operation(Common_operation *operation, bool owned) override;
  // Made on the first request; owned by the event.
  Sowing_operation &sowing_operation();
  Sowing_operation &provide_operation() { return sowing_operation(); }

private:
  Sowing_operation *sowing = nullptr;
};

using sowing_operation_section_VV = Operation_event_section_VV<Sowing_event>;

class Rotation_parameters : public Versioned_parameters_data_record {
public:
  // The end year is the current year, one year in rotation, no sowings.
  Rotation_parameters();
  bool expect_structure(bool for_write) override;
  std::string get_primary_section_name() const override { return "rotation"; }
  // Drops the sowings that the count announced but no section holds.
  bool get_end() override;
  static const char *type_label() { return "Verdano rotation"; }

  int16_t end_year = 0;
  int16_t years = 1;
  Common_event_list sowing_events;
};

}  // namespace Verdano
