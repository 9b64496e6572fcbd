/*
 * Turns each day's accumulated thermal time into growth stages and records when each stage began.
 * The sequencer builds a thermal-time model from the crop parameters, and the stage record reads
 * the growing degree days from that model by reference. Each day start_day() advances the counters
 * first, then the thermal time is accumulated, then process_day() tests the totals against the
 * thresholds. Crossings that change the stage go through set_stage().
 */
#include "programs/Bellitrop/engine/phenology_sequencer.h"

#include <cmath>

namespace Verdano {

Phenology_common::Phenology_common(const Crop_parameters::Phenology &thresholds, const double &growing_degree_days,
                                   bool fruit_tree, bool perennial)
    : thresholds(thresholds), growing_degree_days(growing_degree_days), fruit_tree(fruit_tree), perennial(perennial) {
  // Zero is a valid entry, stored for a stage begun before the first start_day(), so stages not
  // yet begun need a marker of their own.
  start_day_count.fill(not_started);
}

bool Phenology_common::start_day() {
  ++day_count;
  for (int32_t s = 0; s < stage_count; ++s) {
    const bool current = s == current_stage;
    if (current) ++days_in_stage[s];
    // Sowing counts on in every stage. From active growth to harvest all stages up to the current
    // one count, even those that were skipped; in dormancy every stage counts; otherwise only
    // sowing and the current stage do.
    if (current || s == stage::sowing || current_stage == stage::dormant ||
        (current_stage >= stage::active_growth && current_stage <= stage::harvest && s <= current_stage))
      ++days_since_start[s];
  }
  return true;
}

bool Phenology_common::restart() {
  current_stage = stage::restart;
  days_since_start[stage::emergence] = 0;
  clear_stages(stage::restart, stage::terminated);
  return true;
}

// current_stage and latest_change_day keep their values; a caller that wants another stage must
// set it, as restart() does.
void Phenology_common::clear_stages(int32_t from, int32_t to) {
  for (int32_t s = from; s <= to && s < stage_count; ++s) {
    days_since_start[s] = 0;
    days_in_stage[s] = 0;
    start_day_count[s] = not_started;
    start_date[s] = 0;
  }
  day_count = 0;
}

void Phenology_common::activate(int32_t s, int32_t today) {
  days_since_start[s] = 1;
  days_in_stage[s] = 1;
  start_date[s] = today;
  start_day_count[s] = day_count;
  latest_change_day = day_count;
}

bool Phenology_common::is_canopy_growing() const {
  const double emergence = perennial ? 0.0 : double(thresholds.emergence);
  return current_stage == stage::active_growth ||
         (emergence <= growing_degree_days && growing_degree_days <= thresholds.peak_LAI);
}

bool Phenology_common::is_senescing() const {
  return thresholds.senescence <= growing_degree_days && growing_degree_days <= thresholds.full_senescence;
}

bool Phenology_common::is_tuber_initiated() const {
  return tuber_initiation_date > 0 && days_since_start[stage::filling] == 0;
}

namespace {
std::unique_ptr<Thermal_time_common> make_thermal_time(const Crop_parameters &crop, const VD::Temperature &maximum,
                                                       const VD::Temperature &minimum, const VD::Temperature &average,
                                                       const double &day_length) {
  const bool fruit = crop.model.get() == Crop_model_labeled::fruit;
  // Null stands for a switched-off effect. Otherwise the pointer leads into crop, which must
  // outlive the model.
  const Crop_parameters::Vernalization *vernalization = crop.vernalization.enabled ? &crop.vernalization : nullptr;
  const Crop_parameters::Photoperiod *photoperiod =
      crop.photoperiod.photoperiodism.get() != 0 ? &crop.photoperiod : nullptr;
  if (crop.thermal_time.thermal_response.get() == Thermal_response_labeled::linear)
    return std::make_unique<Thermal_time_daily_linear>(crop.thermal_time, maximum, minimum, average, day_length, fruit,
                                                       vernalization, photoperiod);
  return std::make_unique<Thermal_time_daily_nonlinear>(crop.thermal_time, maximum, minimum, average, day_length, fruit,
                                                        vernalization, photoperiod);
}

bool is_fruit_tree(const Crop_parameters &crop) {
  return crop.model.get() == Crop_model_labeled::fruit && crop.harvested_part.get() == Harvested_part_labeled::fruit;
}
}  // namespace

// The order of the members in the class matters: maximum and average exist before thermal_time
// takes them, and thermal_time before phenology binds to its degree-day total. Replacing the
// thermal_time object later would leave that reference dangling.
Phenology_sequencer::Phenology_sequencer(const int32_t &today, const Crop_parameters &crop,
                                         const VD::Temperature &minimum, const double &day_length)
    : thresholds(crop.phenology),
      fruit_tree(is_fruit_tree(crop)),
      minimum(minimum),
      thermal_time(make_thermal_time(crop, maximum, minimum, average, day_length)),
      phenology(crop.phenology, thermal_time->ref_growing_degree_days(), fruit_tree,
                crop.life_cycle.get() > Life_cycle_labeled::biennial),
      today(today),
      tuber_crop(crop.harvested_part.get() == Harvested_part_labeled::tuber) {}

Phenology_sequencer::~Phenology_sequencer() = default;

bool Phenology_sequencer::clear_from_restart() {
  phenology.clear_stages(stage::restart, stage::terminated);
  return true;
}

bool Phenology_sequencer::restart() { return phenology.restart(); }

bool Phenology_sequencer::activate_stage(int32_t s) {
  phenology.activate(s, today);
  return true;
}

// Entering a stage again restarts its counters at 1 and overwrites its date. The event goes out
// last, so an override of notify_event() sees the updated record.
bool Phenology_sequencer::set_stage(int32_t s) {
  phenology.current_stage = s;
  activate_stage(s);
  notify_event(stage_caption(s, phenology.perennial));
  return true;
}

bool Phenology_sequencer::reached_thermal_time(float threshold, uint8_t total) const {
  const double limit = threshold;
  // Strict below and inclusive above make a rising total fire once. With 12 a day and a threshold
  // of 24, day 2 gives 12 < 24 <= 24 and fires; day 3 has 24 < 24 and does not.
  return thermal_time->get_accumulated(total, 1) < limit && limit <= thermal_time->get_accumulated(total, 0);
}

bool Phenology_sequencer::initiate_emergence() {
  if (emergence_done) return false;
  // Both stages begin on the same day: emergence gets its date and counters, but active growth is
  // the stage that remains.
  set_stage(stage::emergence);
  set_stage(stage::active_growth);
  emergence_done = true;
  return true;
}

bool Phenology_sequencer::initiate_tuber() {
  phenology.tuber_initiation_date = today;
  return true;
}

bool Phenology_sequencer::initiate_flowering() {
  if (phenology.current_stage == stage::filling) return false;
  return set_stage(stage::flowering);
}

bool Phenology_sequencer::initiate_senescence() {
  notify_event("Begin senescence");
  return true;
}

bool Phenology_sequencer::initiate_dormancy() {
  thermal_time->reset();
  return set_stage(stage::dormant);
}

bool Phenology_sequencer::process_day() {
  // The stage at the start of the day decides the tests below, so a crop that emerges today is not
  // tested for flowering, senescence or peak_LAI today.
  const int32_t taken = phenology.current_stage;
  if (taken == stage::dormant) return true;
  constexpr uint8_t seasonal = 0;
  constexpr uint8_t degree_days = 1;
  if (taken == stage::germination && !emergence_handled_elsewhere() &&
      reached_thermal_time(thresholds.emergence, seasonal))
    initiate_emergence();
  if (may_initiate_tuber() && tuber_crop && reached_thermal_time(thresholds.tuber_init, degree_days)) initiate_tuber();
  if (taken >= stage::active_growth) {
    // Zero switches a threshold off. The order settles ties: with flowering and peak_LAI both at
    // 60, both stages are dated today, but end_canopy_growth is set later and remains.
    if (thresholds.flowering != 0 && reached_thermal_time(thresholds.flowering, degree_days)) initiate_flowering();
    if (std::fabs(thresholds.senescence) >= 0.000001f && reached_thermal_time(thresholds.senescence, degree_days))
      initiate_senescence();
    if (thresholds.peak_LAI != 0 && reached_thermal_time(thresholds.peak_LAI, degree_days))
      initiate_end_canopy_growth();
  }
  // Unlike the block above, filling and maturity are tested from every stage but dormant. Maturity
  // is switched by a flag, not by a zero threshold.
  if (!fruit_tree && thresholds.filling != 0 && reached_thermal_time(thresholds.filling, degree_days))
    initiate_filling();
  if (thresholds.maturity_significant && reached_thermal_time(thresholds.maturity, degree_days)) initiate_maturity();
  return true;
}

}  // namespace Verdano
