#include "Verdano/source/rotation_parameters.h"

#include "Verdano/source/management_events.h"
#include "orvex/parameters/data_record.h"

namespace {
const char *const sowing_date_mode_labels[] = {"fixed_date", "min_temp_req", "days_to_emerge", nullptr};
}  // namespace

Sowing_date_mode_labeled::Sowing_date_mode_labeled(int32_t initial)
    : Labeled_enum_clad(sowing_date_mode_labels, initial) {}

namespace Verdano {

Sowing_operation::Sowing_operation() : Operation(Verdano_Op_labeled::SOWING) {}

bool Sowing_operation::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Operation::setup_parameters(record, for_write);
  record.expect_enum("mode", mode);
  record.expect_directory_entry_name("crop", crop, 255);
  record.expect_directory_entry_name("management", management, 255);
  return true;
}

Sowing_event::Sowing_event() {
  keys = &translator_keys;
  synchronization.reads_V3_keys = true;
  ID = default_event_ID_now();
}

bool Sowing_event::setup_structure(ORVEX::Data_record &record, bool for_write) {
  sowing_operation();
  return Common_event::setup_structure(record, for_write);
}

Sowing_operation &Sowing_event::sowing_operation() {
  if (!sowing) {
    sowing = new Sowing_operation();
    set_operation(sowing, true);
  }
  return *sowing;
}

Rotation_parameters::Rotation_parameters() : Versioned_parameters_data_record("rotation", {4, 17, 4}) {}

bool Rotation_parameters::expect_structure(bool for_write) {
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);
  set_current_section("rotation");
  expect_int16("end_year", end_year);
  expect_int16("years", years);
  expect_enumerated_section(std::make_unique<Operation_event_section_VV<Sowing_event>>("sowing", sowing_events));
  set_has_structure(true);
  return result;
}

}  // namespace Verdano
