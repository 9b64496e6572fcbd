/*
 * Declares the sections and entries of a management file on the members that hold them, and
 * completes the events once a file has been read. The base class declares the settings and event
 * lists; the derived class then reopens some of those sections to add its own entries and two more
 * lists. After reading, get_end converts older harvest settings and may add default harvests.
 * Owner changes and nitrogen scaling walk the same lists, with the derived class adding the list
 * that only it has.
 */
#include "Verdano/source/management_parameters.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
// Listed in the order of the enum's codes, so CONTOUR stands at position 2; a new treatment needs
// its place in both.
const char *const land_treatment_labels[] = {"NO_TREATMENT", "STRAIGHT", "CONTOUR", "TERRACE", nullptr};

constexpr uint32_t version_4_0_0 = Verdano::Version_number{4, 0, 0}.code();
// Each row pairs one section and key with another: "automatic_N_mode" in "automatic_nitrogen" goes
// with "mode" in "auto_N_1".
const Verdano::Section_entry_change management_changes[] = {
    {version_4_0_0, "automatic_nitrogen", "automatic_N_mode", "auto_N_1", "mode"},
    {version_4_0_0, "automatic_nitrogen", "target_yield_N_uptake", "auto_N_1", "target_yield_N_uptake"},
    {version_4_0_0, "automatic_nitrogen", "critical_soil_N_for_no_response", "auto_N_1",
     "critical_soil_N_for_no_response"},
    {version_4_0_0, "automatic_nitrogen", "sampling_depth", "auto_N_1", "sampling_depth"}};

// Calls f on every event of the list as the type given.
template <class Event, typename F>
uint32_t for_each_event(Common_event_list &events, F &&f) {
  // Items of another type are passed over. A matching item is visited, but counts only if f
  // answers true.
  uint32_t count = 0;
  ORVEX::for_each_item(events, [&](ORVEX::Item *item) {
    if (auto *event = dynamic_cast<Event *>(item)) count += f(*event) ? 1u : 0u;
  });
  return count;
}

// The organic amounts of a list's events scaled; how many.
uint32_t scale_organic(Common_event_list &events, float factor) {
  // An event without an operation, or with one of another kind, yields a null pointer here and is
  // neither scaled nor counted.
  return for_each_event<Common_event>(events, [&](Common_event &event) {
    auto *operation = dynamic_cast<Verdano::Organic_nitrogen_operation_abstract_class *>(event.get_operation());
    return operation && operation->scale_amounts(factor);
  });
}

}  // namespace

Land_treatment_labeled::Land_treatment_labeled(int32_t initial) : Labeled_enum_clad(land_treatment_labels, initial) {}

namespace Verdano {

// Both constructors create the sampling event, because the methods below dereference it without a
// check.
Management_parameters_class::Management_parameters_class()
    : Versioned_parameters_data_record("management", management_version),
      soil_N_sampling(std::make_unique<N_application_soil_observation_mode_event>()) {}

Management_parameters_class::Management_parameters_class(Version_number version)
    : Versioned_parameters_data_record("management", version),
      soil_N_sampling(std::make_unique<N_application_soil_observation_mode_event>()) {}

Management_parameters_class::~Management_parameters_class() { delete_structure(); }

bool Management_parameters_class::expect_structure(bool for_write) {
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  // The record is marked as having no structure while the lists are added, and as complete
  // afterwards. The answer remains that of the base call.
  set_has_structure(false);
  expect_lists(for_write);
  set_has_structure(true);
  return result;
}

// Leaves "Pelorin" as the current section, so code that declares more entries afterwards must
// select its own section first.
void Management_parameters_class::expect_Pelorin() {
  set_current_section("Pelorin");
  expect_bool("Pelorin_support", Pelorin_support, true_false);
}

void Management_parameters_class::expect_field_settings() {
  set_current_section("management");
  expect_enum("land_treatment", land_treatment);
  expect_bool("crop_management", crop_management, true_false);
  expect_bool("automatic_nitrogen", automatic_nitrogen_enabled, true_false);
  set_current_section("carbon_footprint");
  expect_float32("seasonal", seasonal_carbon_footprint);
  expect_float32("seasonal_irrigation", seasonal_irrigation_carbon_footprint);
  expect_float32("irrigation_application", irrigation_application_carbon_footprint);
  set_current_section("management");
}

void Management_parameters_class::expect_automatic_nitrogen_mode(bool for_write) {
  set_current_section("automatic_nitrogen");
  N_application_soil_observation_mode_event &sampling = *soil_N_sampling;
  expect_enum("automatic_N_mode", sampling.automatic_N_mode);
  expect_bool("split_N_applications", sampling.split_applications, true_false);
  // The older key fills the same field and is declared for reading only, so a written file holds
  // just "split_N_applications".
  if (!for_write) expect_bool("split_auto_N_applications", sampling.split_applications, true_false);
  set_current_section("soil_N_sampling");
  sampling.synchronization.setup_structure(*this, for_write, "");
}

bool Management_parameters_class::set_start() {
  ref_inherit_list().delete_all_items();
  return Versioned_parameters_data_record::set_start();
}

Common_operation *Management_parameters_class::get_event_operation(const std::string &, const std::string &) const {
  return nullptr;
}

void Management_parameters_class::set_events_owner(int32_t owner) {
  // The organic fertilization list is missing here because it belongs to the derived class, whose
  // override adds it.
  for (Common_event_list *list : {&irrigation_events, &automatic_irrigation_events, &fertilization_events,
                                  &biomatter_application_events, &tillage_events, &residue_events, &chemical_events,
                                  &harvest_events, &automatic_N_application_events, &automatic_clip_biomass_events})
    list->set_owner(owner);
  // The sampling event is in none of the lists, so it gets its owner separately.
  soil_N_sampling->owner = owner;
}

uint32_t Management_parameters_class::scale_fertilization(float factor) {
  // Inorganic events count as soon as they have a matching operation, whatever scale_amounts
  // answers; organic ones count only if it answers true.
  uint32_t scaled = for_each_event<Common_event>(fertilization_events, [&](Common_event &event) {
    auto *operation = dynamic_cast<Inorganic_nitrogen_operation_class *>(event.get_operation());
    if (operation) operation->scale_amounts(factor);
    return operation != nullptr;
  });
  return scaled + scale_organic(biomatter_application_events, factor);
}

// Kinds 0 and 2 add the crop harvest, 1 the fruit harvest and 3 both, crop first. Another kind
// adds nothing but still answers true if both lists were empty.
bool Management_parameters_class::add_default_harvest_events(int kind) {
  if (!harvest_events.is_empty() || !automatic_clip_biomass_events.is_empty()) return false;
  // A single harvest 10 days after maturity, of which one fate takes all.
  const auto add = [&](const char *description, int16_t Biomass_fate_percents::*fate, int32_t mode,
                       bool terminate) -> Harvest_or_clipping_event & {
    // The event belongs to harvest_events once appended, so the reference returned below holds
    // only while the list keeps it.
    auto *event = new Harvest_or_clipping_event();
    Harvest_or_clipping_operation &harvest = event->operation;
    harvest.description = description;
    harvest.harvest_fate_mode.set(Harvest_fate_mode_cowl::harvest_once);
    harvest.biomass_fate_percents = Biomass_fate_percents{};
    // The member pointer picks the share that receives 100 percent: dead for the crop harvest,
    // live for the fruit harvest.
    harvest.biomass_fate_percents.*fate = 100;
    harvest.terminate_crop = terminate;
    Synchronization &timing = event->synchronization;
    timing.mode.set(mode);
    timing.offset = 10;
    // The stage is set by label in the enumeration that goes with the mode, so no stage code is
    // fixed here.
    if (mode == Synchronization_mode_clad::after_normal_crop_growth_stage)
      timing.normal_crop_stage.set_label("maturity");
    else
      timing.fruit_tree_stage.set_label("maturity");
    harvest_events.append(event);
    return *event;
  };
  if (kind == 0 || kind == 2 || kind == 3)
    add("Single harvest based on harvest index", &Biomass_fate_percents::dead,
        Synchronization_mode_clad::after_normal_crop_growth_stage, true)
        .operation.clipping_fate.set(0);  // harvest
  if (kind == 1 || kind == 3) {
    Harvest_or_clipping_event &fruit = add("Harvest event for fruit crop", &Biomass_fate_percents::live,
                                           Synchronization_mode_clad::after_fruit_tree_growth_stage, false);
    // The fruit harvest does not terminate the crop, so its event is set to repeat.
    fruit.period->repeat_event = true;
    fruit.period->event_repetitions = 32767;
  }
  return true;
}

// ---- Management_parameters --------------------------------------------------

Management_parameters::Management_parameters()
    : soil_conservation_factor_parameter(soil_conservation_factor, 18, "soil_conservation_factor", 3, 1, 0, 1, 0, 1,
                                         "0-1", "RUSLE soil conservation practice factor", nullptr) {}

Management_parameters::Management_parameters(Version_number version)
    : Management_parameters_class(version),
      soil_conservation_factor_parameter(soil_conservation_factor, 18, "soil_conservation_factor", 3, 1, 0, 1, 0, 1,
                                         "0-1", "RUSLE soil conservation practice factor", nullptr) {}

// The structure has entries on members of this class, so it is deleted here, before those members
// are destroyed.
Management_parameters::~Management_parameters() { delete_structure(); }

bool Management_parameters::expect_structure(bool for_write) {
  const bool result = Management_parameters_class::expect_structure(for_write);
  set_has_structure(false);
  N_application_soil_observation_mode_event &sampling = *soil_N_sampling;
  set_current_section("management");
  expect_valid_float32(soil_conservation_factor_parameter);
  set_current_section("automatic_nitrogen");
  // "sampling_depth" is not among these keys, since expect_lists has already declared it under its
  // default options.
  for (const char *key : {"target_yield_N_uptake", "estimated_mineralization", "critical_soil_N_for_no_response",
                          "fertilizer_use_efficiency"})
    sampling.parameters().declare(*this, key);
  set_current_section("soil_N_sampling");
  expect_enum("sync", sampling.synchronization.V3_synchronization);
  set_current_section("management");
  // The default options of expect_lists leave the residue list out. Turning that option on for
  // this class as well would declare the list twice.
  expect_list<residue_operation_section_VV>("residue", residue_events);
  expect_list<organic_nitrogen_operation_section_VV>("organic_fertilization", organic_fertilization_events);
  set_has_structure(true);
  return result;
}

bool Management_parameters::get_end() {
  convert_version_3_retained_GAI();
  // A file of version 3.9 without harvest or automatic clipping events gets both default harvests;
  // one of version 4.0 gets none.
  if (file_version.major < 4) add_default_harvest_events(3);
  return true;
}

bool Management_parameters::convert_version_3_retained_GAI() {
  // Runs for files of any version. A retain_GAI of 1.5 replaces whatever min_retain_GAI held,
  // while 0 leaves it alone.
  for_each_event<Harvest_or_clipping_event>(harvest_events, [](Harvest_or_clipping_event &event) {
    Harvest_or_clipping_operation &harvest = event.operation;
    if (harvest.harvest_amount_mode.is(Harvest_amount_mode_cowl::retain_GAI) && harvest.retain_GAI != 0)
      harvest.min_retain_GAI = harvest.retain_GAI;
    return true;
  });
  return true;
}

std::span<const Section_entry_change> Management_parameters::get_section_entry_changes() const {
  // Only an exact match gives the empty span, so a file of 4.17.3 gets the table as well. The
  // table is static, so the span stays valid.
  if (file_version.code() == management_version.code()) return {};
  return management_changes;
}

void Management_parameters::set_events_owner(int32_t owner) {
  Management_parameters_class::set_events_owner(owner);
  organic_fertilization_events.set_owner(owner);
}

uint32_t Management_parameters::scale_fertilization(float factor) {
  // With three inorganic, two biomatter and one organic event, each successfully scaled, the sum
  // is 6.
  return Management_parameters_class::scale_fertilization(factor) + scale_organic(organic_fertilization_events, factor);
}

}  // namespace Verdano
