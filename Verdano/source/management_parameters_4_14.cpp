/*
 * Declares the management file in this namespace's own layout and turns the contents of files
 * below major version 4 into events of the present lists. While reading, expect_structure also
 * declares the older entries on separate holder events, which do not yet belong to the lists to be
 * converted. Once reading ends, get_end converts the holders that carry data, hands them to the
 * lists and deletes the rest. Events made outside the list sections must pass through adopt, so
 * that they use the run controller's keys and labels like the others.
 */
#include "Verdano/source/management_parameters_4_14.h"

#include <cmath>
#include <string>

#include "Verdano/source/field_operation.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace version4_14 {

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;
using M = Synchronization_mode_clad;

std::string label_of(const Enum_abstract &value) {
  std::string label;
  value.append_label_to(label);
  return label;
}

// Carries both stages across by label, because the same code may stand for another stage in the
// new label tables. The labels are copied before the switch; read afterwards, they would already
// come from the new tables. If "maturity" were code 4 before and 5 after, keeping the number would
// change the stage.
void adopt_synchronization(Synchronization &synchronization) {
  const std::string crop_stage = label_of(synchronization.normal_crop_stage);
  const std::string fruit_stage = label_of(synchronization.fruit_tree_stage);
  synchronization.use_run_controller_generation();
  synchronization.normal_crop_stage.set_label(crop_stage.c_str());
  synchronization.fruit_tree_stage.set_label(fruit_stage.c_str());
}

template <class Event, typename F>
void for_each_event(Common_event_list &events, F &&f) {
  ORVEX::for_each_item(events, [&](ORVEX::Item *item) {
    if (auto *event = dynamic_cast<Event *>(item)) f(*event);
  });
}

// Converts the synchronization of every event and gives each the description.
void convert_list(Common_event_list &events, const char *description) {
  // A null description leaves the operations' own descriptions as they are.
  for_each_event<Common_event>(events, [&](Common_event &event) {
    event.synchronization.convert_from_V3();
    if (Common_operation *operation = event.get_operation(); operation && description)
      operation->description = description;
  });
}

}  // namespace

void adopt(Common_event &event) {
  // The keys tell whether the event was adopted before, so this must be read before the next line
  // overwrites them. A second call then leaves the synchronizations alone and only repeats the
  // switch of the operation.
  const bool adopted = event.keys == &Common_event::run_controller_keys;
  event.keys = &Common_event::run_controller_keys;
  if (!adopted) {
    adopt_synchronization(event.synchronization);
    if (event.period) adopt_synchronization(event.period->end_synchronization);
  }
  if (auto *operation = dynamic_cast<Verdano::Operation *>(event.get_operation())) operation->use_version4_14();
}

bool Version3_automatic_irrigation_mode::setup_structure(ORVEX::Data_record &record, bool for_write) {
  if (for_write) return Automatic_irrigation_mode_event::setup_structure(record, for_write);
  // The event's own entries alone, in the current section.
  std::unique_ptr<Period> held_period = std::move(period);
  set_operation(nullptr, false);
  const bool result = Common_event::setup_structure(record, for_write);
  set_operation(&operation, false);
  period = std::move(held_period);
  record.set_current_section("automatic_irrigation_period_1");
  operation.setup_parameters(record, for_write);
  if (period) period->setup_structure(record, for_write, *keys);
  return result;
}

// Turns the older fate label and its two trim percentages into shares of the biomass. With t = 60,
// s = 50 and the label "residue", live gets 40, residue 30 and dispose 30. The label "harvest"
// uses neither percentage.
void convert_V3_clipping_fate(Verdano::Harvest_or_clipping_operation &clipping) {
  const int16_t t = clipping.trim_biomass_removed;
  const int16_t s = clipping.trim_removed_to_surface;
  Verdano::Biomass_fate_percents &fate = clipping.biomass_fate_percents;
  fate.use = fate.graze = fate.residue = fate.dispose = fate.dead = fate.live = 0;
  const std::string V3_fate = label_of(clipping.clipping_fate);
  if (V3_fate == "harvest") {
    clipping.harvest_fate_mode.set(Harvest_fate_mode_cowl::harvest_once);
    fate.residue = 100;
    return;
  }
  // What trimming leaves stays alive. The shares make sense only for t from 0 to 100; a larger t
  // would make live negative.
  fate.live = static_cast<int16_t>(100 - t);
  if (V3_fate == "graze") {
    clipping.harvest_fate_mode.set(Harvest_fate_mode_cowl::grazing);
    fate.graze = t;
    return;
  }
  clipping.harvest_fate_mode.set(Harvest_fate_mode_cowl::clipping);
  if (V3_fate == "residue") {
    // Integer division rounds the residue down and dispose takes the remainder, so the total stays
    // 100: t = 55 and s = 33 give residue 18, dispose 37 and live 45.
    fate.residue = static_cast<int16_t>(t * s / 100);
    fate.dispose = static_cast<int16_t>(t - fate.residue);
  } else {
    fate.dispose = t;
  }
}

int16_t decomposition_time_50_from_V3(int16_t decomposition_time) {
  // A time of 1 would take the logarithm of 0, and a time of 0 would divide by zero.
  if (decomposition_time <= 1) return 0;
  // If 1/T of the material is lost per unit of time, 1 - 1/T remains, and half is left after ln 2
  // / -ln(1 - 1/T). For T = 10 that is 0.693 / 0.105 = 6.58, cut to 6.
  const double half_time = std::log(2.0) / -std::log(1.0 - 1.0 / decomposition_time);
  return static_cast<int16_t>(std::trunc(half_time));
}

Management_parameters::Management_parameters() : Verdano::Management_parameters(management_version) {
  // The base constructor makes the sampling event itself, not through a list section, so it is
  // adopted here.
  adopt(*soil_N_sampling);
}

// Entries are declared on the holder events and other members of this class, so the structure goes
// before they do.
Management_parameters::~Management_parameters() { delete_structure(); }

void Management_parameters::expect_event_lists(bool reading) {
  expect_events<Tillage_event>("tillage", tillage_events);
  expect_events<Harvest_or_clipping_event>("harvest", harvest_events);
  expect_events<Irrigation_event>("irrigation", irrigation_events);
  expect_events<Inorganic_nitrogen_event>("fertilization", fertilization_events);
  expect_events<Residue_event>("residue", residue_events);
  expect_events<Organic_nitrogen_event>("organic_fertilization", organic_fertilization_events);
  expect_events<Biomatter_application_event>("biomatter_application", biomatter_application_events);
  expect_events<Chemical_event>("chemical", chemical_events);
  expect_events<Automatic_clip_biomass_mode_event>("auto_clip_biomass", automatic_clip_biomass_events);
  expect_events<Automatic_irrigation_mode_event>("automatic_irrigation", automatic_irrigation_events);
  // Older clippings have a list only while reading; get_end turns them into harvest events, which
  // are written as such.
  if (reading) expect_events<V3_clipping_event>("clipping", V3_clipping_events);
}

bool Management_parameters::expect_structure(bool for_write) {
  // Calls the record's base directly and passes over both management classes, whose layout
  // differs. An entry added there does not appear here unless it is declared here too.
  const bool result = Versioned_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);
  const bool reading = !for_write;
  set_current_section("management");
  expect_enum("land_treatment", land_treatment);
  expect_bool("crop_management", crop_management, true_false);
  expect_bool("automatic_nitrogen", automatic_nitrogen_enabled, true_false);
  if (reading) {
    expect_bool("automatic_irrigation", V3_automatic_irrigation, true_false);
    // The automatic irrigation of version-3 files: its parameters and period
    // in a section of their own.
    V3_automatic_irrigation_event.reset(new_event<Version3_automatic_irrigation_mode>(event_adoption));
    V3_automatic_irrigation_event->setup_structure(*this, false);
    // The irrigation event has left its own period section current, so "management" must be
    // selected again before the next entries.
    set_current_section("management");
    // The entries below are declared on this holder's fields, so it has to exist before them and
    // last until reading is done.
    V3_automatic_clipping_event.reset(new_event<Automatic_clip_biomass_mode_event>(event_adoption));
    Verdano::Auto_clip_biomass_mode &clipping = V3_automatic_clipping_event->operation;
    expect_enum("automatic_clipping", clipping.automatic_clipping_mode);
    expect_enum("clipping_fate", V3_automatic_clipping_fate);
    expect_float32("adj_rel_growth", clipping.adj_relative_growth_rate);
    expect_float32("min_biomass", clipping.min_biomass);
    expect_float32("reserve_biomass", clipping.reserve_biomass);
    expect_float32("max_LAI", clipping.max_LAI);
    expect_float32("max_biomass", clipping.max_biomass);
    expect_int16("after_flowering", clipping.days_after_flowering);
    expect_int16("trim_biomass_removed", V3_automatic_clipping_trim);
  }
  expect_valid_float32(soil_conservation_factor_parameter);
  expect_date("latest_date_to_harvest", latest_date_to_harvest, 0);
  if (reading) {
    // Holds the timing from the file's single "harvest" section, apart from the numbered harvest
    // list. get_end decides from its values whether the file gave a timing at all.
    V3_harvest_event.reset(new_event<Harvest_or_clipping_event>(event_adoption));
    Synchronization &timing = V3_harvest_event->synchronization;
    set_current_section("harvest");
    expect_enum("phen_sync", timing.V3_synchronization);
    expect_int16("offset", timing.offset);
    expect_int16("thermal_time", timing.thermal_time);
    expect_int32("date", V3_harvest_date);
    set_current_section("management");
  }
  expect_event_lists(reading);
  N_application_soil_observation_mode_event &sampling = *soil_N_sampling;
  set_current_section("automatic_nitrogen");
  // The NO3 keys of this layout fill the same fields that the N keys fill in the other one.
  expect_enum("automatic_NO3_mode", sampling.automatic_N_mode);
  sampling.parameters().declare(*this, "target_yield_N_uptake");
  expect_float32("critical_soil_NO3_for_no_response", sampling.critical_soil_N_for_no_response);
  sampling.parameters().declare(*this, "fertilizer_use_efficiency");
  expect_bool("split_N_applications", sampling.split_applications, true_false);
  if (reading) expect_bool("split_auto_NO3_applications", sampling.split_applications, true_false);
  set_current_section("soil_N_sampling");
  expect_enum("sync", sampling.synchronization.V3_synchronization);
  expect_int16("offset", sampling.synchronization.offset);
  expect_date("date", sampling.date, 0);
  sampling.parameters().declare(*this, "sampling_depth");
  set_current_section("management");
  // Declared here rather than in expect_event_lists, which keeps this list behind the sampling
  // entries.
  expect_events<Automatic_N_event>("auto_NO3_application", automatic_N_application_events);
  set_current_section("Pelorin");
  expect_bool("Pelorin_support", Pelorin_support, true_false);
  set_current_section("management");
  set_has_structure(true);
  return result;
}

bool Management_parameters::get_end() {
  // The flag read from the file decides whether the event is kept. It joins the list before the
  // conversions below, so in an older file it is converted with the rest; without the flag, the
  // reset deletes it.
  if (V3_automatic_irrigation && V3_automatic_irrigation_event)
    automatic_irrigation_events.append(V3_automatic_irrigation_event.release());
  V3_automatic_irrigation_event.reset();
  // Applies the rule of convert_version_3_retained_GAI here, since this override does not call the
  // base's get_end.
  for_each_event<Harvest_or_clipping_event>(harvest_events, [](Harvest_or_clipping_event &event) {
    Verdano::Harvest_or_clipping_operation &harvest = event.operation;
    if (harvest.harvest_amount_mode.is(Harvest_amount_mode_cowl::retain_GAI) && harvest.retain_GAI != 0)
      harvest.min_retain_GAI = harvest.retain_GAI;
  });
  const bool older = file_version.major < 4;
  if (older) {
    for (Common_event_list *list : {&tillage_events, &residue_events})
      for_each_event<Common_event>(*list, [](Common_event &event) {
        event.synchronization.convert_from_V3();
        // Tillage and residue events are described by their SCS code, whereas the other lists get
        // one fixed text each.
        if (Common_operation *operation = event.get_operation())
          operation->description = Verdano::field_operation_description(operation->get_SCS_code());
      });
    // Each clipping leaves its list and passes to harvest_events, so it has one owner at a time.
    // The cast gives null on an empty list, which ends the loop.
    while (auto *clipping = dynamic_cast<V3_clipping_event *>(V3_clipping_events.pop_first())) {
      clipping->synchronization.convert_from_V3();
      Verdano::Harvest_or_clipping_operation &operation = clipping->operation;
      operation.terminate_crop = false;
      operation.min_LAI = operation.min_biomass = operation.reserve_biomass = 0;
      convert_V3_clipping_fate(operation);
      operation.description = "Clipping (no terminate)";
      harvest_events.append(clipping);
    }
    const bool biomass_clipping = V3_automatic_clipping_event &&
                                  label_of(V3_automatic_clipping_event->operation.automatic_clipping_mode) == "biomass";
    // A harvest timing of the file's own (its "harvest" section).
    const bool V3_harvest_read =
        V3_harvest_event && (V3_harvest_event->synchronization.V3_synchronization.get() != 0 ||
                             V3_harvest_event->synchronization.offset != 0 ||
                             V3_harvest_event->synchronization.thermal_time != 0 || V3_harvest_date != 0);
    // One nonzero value is enough to count as a timing, for example an offset of 5 with the rest
    // 0. Biomass clipping takes precedence and keeps this harvest out.
    if (V3_harvest_read && !biomass_clipping) {
      // The date was read into a separate number and must be stored before the conversion, which
      // could not take it into account afterwards.
      V3_harvest_event->synchronization.set_stored_date(V3_harvest_date);
      V3_harvest_event->synchronization.convert_from_V3();
      V3_harvest_event->operation.description = "Harvest (and terminate)";
      V3_harvest_event->operation.terminate_crop = true;
      harvest_events.append(V3_harvest_event.release());
    }
    convert_list(irrigation_events, "Irrigation");
    convert_list(fertilization_events, "Inorganic fertilization");
    convert_list(organic_fertilization_events, "Organic fertilization");
    for_each_event<Organic_nitrogen_event>(organic_fertilization_events, [](Organic_nitrogen_event &event) {
      Verdano::Organic_nitrogen_operation &organic = event.operation;
      // Fills only a missing half time: a decomposition_time of 10 gives 6, while a value already
      // read is kept.
      if (organic.decomposition_time_50 == 0 && organic.decomposition_time > 0)
        organic.decomposition_time_50 = decomposition_time_50_from_V3(organic.decomposition_time);
    });
    convert_list(chemical_events, "Chemical application");
    convert_list(automatic_clip_biomass_events, "Automatic clipping enabled");
    for_each_event<Automatic_clip_biomass_mode_event>(
        automatic_clip_biomass_events,
        [](Automatic_clip_biomass_mode_event &event) { event.operation.set_criteria_from_values(); });
    convert_list(automatic_irrigation_events, "Automatic irrigation enabled");
    if (biomass_clipping) {
      // This event joins after convert_list has passed over the list, so it is converted here.
      // Added earlier, it would be converted twice and lose its own description.
      Automatic_clip_biomass_mode_event *event = V3_automatic_clipping_event.release();
      Verdano::Auto_clip_biomass_mode &clipping = event->operation;
      clipping.harvest_fate_mode.set(Harvest_fate_mode_cowl::clipping);
      Verdano::Biomass_fate_percents &fate = clipping.biomass_fate_percents;
      fate.use = fate.graze = fate.residue = fate.dead = 0;
      // A trim of 70 gives dispose 70 and live 30.
      fate.dispose = V3_automatic_clipping_trim;
      fate.live = static_cast<int16_t>(100 - V3_automatic_clipping_trim);
      clipping.description = "Automatic biomass based clipping";
      clipping.set_criteria_from_values();
      event->synchronization.convert_from_V3();
      automatic_clip_biomass_events.append(event);
    }
    // Comes after the steps that can fill the harvest and clipping lists, because defaults are
    // added only when both are empty. On success the harvest list holds nothing but the defaults,
    // which were made with the translator keys and so need adopting.
    if (add_default_harvest_events(3))
      for_each_event<Common_event>(harvest_events, [](Common_event &event) { adopt(event); });
  }
  // Holders already released are null by now, so these calls delete only what no list has taken
  // over.
  V3_automatic_clipping_event.reset();
  V3_harvest_event.reset();
  V3_clipping_events.delete_all_items();
  return true;
}

}  // namespace version4_14
