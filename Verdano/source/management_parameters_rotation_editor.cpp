/*
 * Declares the management record as the rotation editor lays it out: it calls the versioned
 * record's declarations directly, passing over those of Verdano::Management_parameters, and then
 * adds this build's lists and entries. Events and the sampling mode get their declarations through
 * adopt. Within a section, entries are written in the order they are declared here.
 */
#include "Verdano/source/management_parameters_rotation_editor.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace rotation_editor {

void adopt(Common_event &event) {
  // An event without an operation, or with one of another class, is left as it is.
  if (auto *operation = dynamic_cast<Verdano::Operation *>(event.get_operation()))
    operation->use_rotation_editor_build();
}

Automatic_clip_biomass_mode_event::Automatic_clip_biomass_mode_event()
    : Event_of_build(Verdano_Op_labeled::AUTO_CLIP_BIOMASS) {}

Management::Management() {
  adopt(*soil_N_sampling);
  set_number_test(Number_test::decimal_mark_ignored);
}

Management::~Management() { delete_structure(); }

bool Management::expect_structure(bool for_write) {
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);
  // The sampling depth is left out here and declared further down, so that it follows
  // auto_N_application:count.
  expect_lists<List_sections>(for_write, {.with_residue_list = true, .with_sampling_depth = false});
  set_current_section("management");
  expect_valid_float32(soil_conservation_factor_parameter);
  N_application_soil_observation_mode_event &sampling = *soil_N_sampling;
  set_current_section("automatic_nitrogen");
  for (const char *key : {"target_yield_N_uptake", "critical_soil_N_for_no_response", "fertilizer_use_efficiency"})
    sampling.parameters().declare(*this, key);
  set_current_section("soil_N_sampling");
  sampling.parameters().declare(*this, "sampling_depth");
  // The build declares the residue list a second time, here; the list has
  // its numbered sections once, so that each makes one event.
  set_current_section("management");
  if (!find_enumerated_section("residue")) expect_list<List_sections::residue>("residue", residue_events);
  set_has_structure(true);
  return result;
}

}  // namespace rotation_editor
