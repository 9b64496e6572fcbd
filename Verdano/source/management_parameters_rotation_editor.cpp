#include "Verdano/source/management_parameters_rotation_editor.h"

#include <memory>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace rotation_editor {

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

template <class Section>
void declare_list(ORVEX::Data_record &record, const char *label, Common_event_list &events) {
  record.expect_enumerated_section(std::make_unique<Section>(label, events));
}

}  // namespace

void adopt(Common_event &event) {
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
  set_current_section("management");
  expect_enum("land_treatment", land_treatment);
  expect_bool("crop_management", crop_management, true_false);
  expect_bool("automatic_nitrogen", automatic_nitrogen_enabled, true_false);
  set_current_section("carbon_footprint");
  expect_float32("seasonal", seasonal_carbon_footprint);
  expect_float32("seasonal_irrigation", seasonal_irrigation_carbon_footprint);
  expect_float32("irrigation_application", irrigation_application_carbon_footprint);
  set_current_section("management");
  declare_list<tillage_operation_section_VV>(*this, "tillage", tillage_events);
  declare_list<residue_operation_section_VV>(*this, "residue", residue_events);
  declare_list<harvest_or_clipping_operation_section_VV>(*this, "harvest", harvest_events);
  declare_list<irrigation_operation_section_VV>(*this, "irrigation", irrigation_events);
  declare_list<inorganic_nitrogen_operation_section_VV>(*this, "fertilization", fertilization_events);
  declare_list<biomatter_application_operation_section_VV>(*this, "biomatter_application",
                                                           biomatter_application_events);
  declare_list<chemical_operation_section_VV>(*this, "chemical", chemical_events);
  declare_list<auto_clip_biomass_section_VV>(*this, "auto_clip_biomass", automatic_clip_biomass_events);
  declare_list<auto_irrigation_section_VV>(*this, "automatic_irrigation", automatic_irrigation_events);
  N_application_soil_observation_mode_event &sampling = *soil_N_sampling;
  set_current_section("automatic_nitrogen");
  expect_enum("automatic_N_mode", sampling.automatic_N_mode);
  expect_bool("split_N_applications", sampling.split_applications, true_false);
  if (!for_write) expect_bool("split_auto_N_applications", sampling.split_applications, true_false);
  set_current_section("soil_N_sampling");
  sampling.synchronization.setup_structure(*this, for_write, "");
  declare_list<auto_N_appl_section_VV>(*this, "auto_N_application", automatic_N_application_events);
  set_current_section("Pelorin");
  expect_bool("Pelorin_support", Pelorin_support, true_false);
  set_current_section("management");
  expect_valid_float32(soil_conservation_factor_parameter);
  set_current_section("automatic_nitrogen");
  for (const char *key : {"target_yield_N_uptake", "critical_soil_N_for_no_response", "fertilizer_use_efficiency"})
    sampling.parameters().declare(*this, key);
  set_current_section("soil_N_sampling");
  sampling.parameters().declare(*this, "sampling_depth");
  // The build declares the residue list a second time, here; the list has
  // its numbered sections once, so that each makes one event.
  set_current_section("management");
  if (!find_enumerated_section("residue")) declare_list<residue_operation_section_VV>(*this, "residue", residue_events);
  set_has_structure(true);
  return result;
}

bool Management::convert_version_3_retained_GAI() {
  ORVEX::for_each_item(harvest_events, [](ORVEX::Item *item) {
    auto *event = dynamic_cast<::Harvest_or_clipping_event *>(item);
    if (!event) return;
    Verdano::Harvest_or_clipping_operation &harvest = event->operation;
    if (harvest.harvest_amount_mode.is(Harvest_amount_mode_cowl::retain_GAI) && harvest.retain_GAI != 0)
      harvest.min_retain_GAI = harvest.retain_GAI;
  });
  return true;
}

}  // namespace rotation_editor
