/*
 * Carries one crop through planting, emergence, growth, maturity, freezing and dormancy in daily
 * steps. start_day clears the daily totals and flags; process_day then works out stress-adjusted
 * temperatures, runs core_steps (dormancy, thermal time, potential growth, emergence, water
 * uptake) and hands over to grow, which adds biomass and leaf area and lets update_phenology
 * change the stage. stage_code steers nearly every branch, and thermal time drives it: a stage
 * begins when the accumulated sum crosses a threshold in the crop's own copy of the phenology
 * parameters. The canopy, roots and transpiration models are separate objects that share this
 * state.
 */
#include "programs/Tollimer/engine/crop/crop_verdano.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "Verdano/source/operations_field.h"
#include "programs/Tollimer/engine/crop/emergence_hydrothermal.h"
#include "programs/Tollimer/engine/crop/inactive_period.h"
#include "programs/Tollimer/engine/crop/roots.h"
#include "programs/Tollimer/engine/crop/soil_water_uptake.h"

namespace Tollimer {

namespace {

using namespace crop_labels;

// Shared by every crop object of the process, as the event log numbers them.
uint16_t crop_event_number = 0;

// These numbers are compared directly with the stored season_dormancy_mode parameter, so they must
// keep their values.
enum Season_dormancy_mode : int32_t { single_season = 0, multiple_seasons = 1, dormancy_mode = 2 };

ORVEX::Date_clad_32 date_of(const ORVEX::Date_const &date) { return ORVEX::Date_clad_32(date.get_date32()); }

int32_t next_day(const ORVEX::Date_const &date) {
  ORVEX::Date_clad_32 next = date_of(date);
  next.inc_day(1);
  return next.get_date32();
}

}  // namespace

// Linear blend in which fraction 1 gives the maximum and 0 the minimum. Morning hours cool down
// from yesterday's maximum and afternoon hours fall towards tomorrow's minimum. With fraction
// 0.25, maximum 30 and minimum 10 the result is 0.25 * 30 + 0.75 * 10 = 15.
double Stress_adjusted_temperature_estimator::interpolate(double fraction, bool morning, bool afternoon) const {
  const double maximum = morning ? max_yesterday : stress_adjusted_max;
  const double minimum = afternoon ? min_tomorrow : min_today;
  return fraction * maximum + (1.0 - fraction) * minimum;
}

//--- the common crop

Crop_common::Crop_common(const Crop_parameters *parameters, bool owns_parameters, int32_t transpiration_model)
    : parameters(parameters), owned_parameters(owns_parameters ? parameters : nullptr) {
  // Any value other than 1 selects the second model. The parameters are dereferenced here whether
  // or not this object owns them, so the pointer must not be null.
  if (transpiration_model == 1)
    transpiration = std::make_unique<Crop_transpiration>(*parameters);
  else
    transpiration = std::make_unique<Crop_transpiration_2>(
        parameters->max_water_uptake, parameters->stomatal_closure_leaf_water_pot, parameters->wilt_leaf_water_pot);
}

Crop_common::~Crop_common() = default;

//--- construction and the season

Crop_Verdano::Crop_Verdano(const Crop_parameters *parameters, bool owns_parameters, int32_t transpiration_model,
                           Weather_for_crop_interface &weather, const Seeding_parameters *seeding, Soil_interface *soil)
    : Crop_common(parameters, owns_parameters, transpiration_model),
      weather(weather),
      soil(soil),
      seeding(seeding),
      phenology(parameters->phenology),
      thermal_time(
          parameters->thermal_time, parameters->model.get() == fruit,
          parameters->vernalization && parameters->vernalization->enabled ? parameters->vernalization.get() : nullptr,
          parameters->photoperiod && parameters->photoperiod->enabled ? parameters->photoperiod.get() : nullptr) {
  create_canopy();
  if (soil) {
    auto vital =
        std::make_unique<Crop_root_vital>(parameters->root, phenology, thermal_time, soil->get_layers(), 0.10001);
    // vital_root is a second, non-owning pointer to the object that root owns; the move below does
    // not change its address. Without a soil neither is set here, which is why later code tests
    // them before use.
    vital_root = vital.get();
    root = std::move(vital);
  }
  const int32_t today = weather.get_date_value();
  ORVEX::Date_clad_32 yesterday(today);
  yesterday.inc_day(-1);
  // The hourly interpolation reaches across midnight on both sides, so the estimator needs
  // yesterday's maximum and tomorrow's minimum besides today's pair.
  estimator.initialize(weather.get_air_temperature_max(), weather.get_air_temperature_max_of(yesterday.get_date32()),
                       weather.get_air_temperature_min(),
                       weather.get_air_temperature_min_of(next_day(ORVEX::Date_clad_32(today))));
  if (has_inactive_periods())
    inactive_start = std::make_unique<Inactive_period_start_requirement>(parameters->inactive_period, is_fruit_model());
}

Crop_Verdano::~Crop_Verdano() = default;

bool Crop_Verdano::has_inactive_periods() const {
  const int32_t mode = parameters->season_dormancy_mode.get();
  return mode == multiple_seasons || mode == dormancy_mode;
}

// Share of biomass that is carbon, used to turn growth into carbon; 0.46 stands in when the crop
// has no residue parameters.
double Crop_Verdano::carbon_fraction() const {
  return parameters->residue ? parameters->residue->carbon_fraction : 0.46;
}

void Crop_Verdano::create_canopy() {
  const bool leaf_regrowth =
      parameters->harvested_part.get() == leaf && parameters->season_dormancy_mode.get() == multiple_seasons;
  // The canopy is given the address of peak_leaf_area, a member of this crop, so it must not
  // outlive the crop. The current residue receiver is passed as well, so a canopy rebuilt in
  // enter_dormancy keeps reporting to it.
  canopy = std::make_unique<Canopy_growth_leaf_area_index_based>(*parameters, phenology, thermal_time, residue_receiver,
                                                                 &peak_leaf_area, leaf_regrowth);
  canopy->initialize();
}

void Crop_Verdano::initialize() {
  // core_steps moves the thresholds of this working copy when emergence comes late; without the
  // fresh copy those shifts would add up from one season to the next.
  phenology = parameters->phenology;  // each season starts from the saved thresholds
  emerged = false;
  vapor_pressure_deficit_daytime = 0;
  intercepted_radiation = intercepted_radiation_sum[0] = intercepted_radiation_sum[1] = 0;
  attainable = 0;
  peak_leaf_area = 0;
  potential_transpiration = actual_transpiration = water_uptake = 0;
  canopy_height = 0;
  root_biomass = 0;
  heat_stress_factor = days_of_filling = filling_fraction = 0;
  temperature_limitation = 0;
  water_stress_factor = 0;
  biomass_at_filling = biomass_since_filling = 0;
  yesterday_thermal_time[0] = yesterday_thermal_time[1] = 0;
  peak_GAI = 0;
  biomass_produced = 0;
  ORVEX::Statistical_running_tally *statistics[] = {&daytime_deficit_statistic, &temperature_limitation_statistic,
                                                    &flowering_ratio_tally,     &flowering_ratio_index,
                                                    &tuber_initiation_index,    &tuber_bulking_index,
                                                    &tea_ratio_tally,           &season_ratio_tally,
                                                    &transpiration_ratio};
  for (ORVEX::Statistical_running_tally *statistic : statistics) statistic->reset();
  // A date of zero means that the event has not happened yet.
  for (ORVEX::Date_clad_32 *date : {&planting_date, &restart_date, &emergence_date, &tuber_initiation_date,
                                    &flowering_date, &filling_date, &maturity_date, &last_harvest_date, &peak_GAI_date})
    date->set_date32(0);
  fate_today.reset();
  fate_season.reset();
  stage_code = previous_stage = 1;
  // Must follow the copy of the phenology above, since it is read from it. estimated_root_biomass
  // uses it as the point where its falling root share reaches 0.15.
  end_of_vegetative_growth = is_fruit_model() ? phenology.rapid_fruit_growth : phenology.peak_LAI;
  terminated = post_fruit_harvest = false;
  canopy->invalidate_totals();
}

// Clearing the terminated flag matters here: process_day returns early for as long as it is set.
void Crop_Verdano::plant(const ORVEX::Date_const &date) {
  peak_GAI = 0;
  peak_GAI_date = date_of(date);
  planting_date = date_of(date);
  terminated = false;
  sow();
  temperature_limitation = 1;
}

void Crop_Verdano::sow() {
  stage_code = stage::preemergence;
  canopy_height = 0;
  // Makes get_stage_description report "Sowing" until the next grow counts the label down to zero.
  sowing_label = 1;
  todays_events |= stage::planting;
  // Hydrothermal emergence needs the seed layer of a soil; without one the
  // crop emerges by thermal time.
  if (soil && parameters->emergence.model.get() == 1)
    hydrothermal_emergence = std::make_unique<Crop_emergence_hydrothermal_time>(
        parameters->emergence, parameters->canopy_growth_LAI_based.specific_leaf_area, seeding);
}

// Common start of growth for thermal emergence, hydrothermal emergence and the end of dormancy. It
// wipes the event dates and the indices of the previous growth cycle, so a caller that wants to
// record an emergence date has to set it after this call.
void Crop_Verdano::start_active_growth(double biomass, double GAI, bool adjust, bool restart) {
  fate_today.reset();
  fate_season.reset();
  canopy->restart();
  biomass_produced = biomass;
  if (restart) todays_events |= stage::restart;
  todays_events |= stage::active_growth;
  stage_code = stage::active_growth;
  total_LAI = GAI;
  peak_leaf_area = GAI;
  canopy->emerge(biomass, GAI, adjust);
  // One means no water limitation, the starting assumption for a fresh canopy.
  water_stress_factor = 1;
  days_of_filling = heat_stress_factor = filling_fraction = 0;
  flowering_ratio_tally.reset();
  flowering_ratio_index.reset();
  tuber_initiation_index.reset();
  tuber_bulking_index.reset();
  daytime_deficit_statistic.reset();
  post_fruit_harvest = false;
  for (ORVEX::Date_clad_32 *date :
       {&emergence_date, &flowering_date, &tuber_initiation_date, &filling_date, &maturity_date, &last_harvest_date})
    date->set_date32(0);
}

void Crop_Verdano::emerge(const ORVEX::Date_const &date) {
  // Thermal-time emergence can happen once per initialize, which is where this flag is cleared.
  if (emerged) return;
  log_event(date, "Active growth");
  const auto &leaf = parameters->canopy_growth_LAI_based;
  // Leaf area divided by area per unit of biomass gives the starting biomass: an initial GAI of
  // 0.04 with a specific leaf area of 20 gives 0.002. A zero specific leaf area gives zero biomass
  // instead of a division by zero.
  const double biomass = leaf.specific_leaf_area > 0 ? leaf.initial_GAI / leaf.specific_leaf_area : 0.0;
  start_active_growth(biomass, leaf.initial_GAI, true, false);
  // Set after start_active_growth, which has just zeroed this date.
  emergence_date = date_of(date);
  todays_events |= stage::emergence | stage::active_growth;
  emerged = true;
}

void Crop_Verdano::start_new_season() {
  // In dormancy mode end_dormancy advances the season number, so counting here too would count the
  // same season twice.
  if (parameters->season_dormancy_mode.get() == dormancy_mode) return;
  ++season_number;
  todays_events |= 8192;
}

void Crop_Verdano::set_residue_receiver(Residue_receiver *receiver) {
  residue_receiver = receiver;
  canopy->set_residue_receiver(receiver);
}

//--- what the driver reads

double Crop_Verdano::get_GAI() const {
  // Zero below stage code 5, then at least 1e-5, so a crop past that point has a positive area
  // even when its canopy is bare. Takes the current canopy portion alone, unlike get_LAI.
  return stage_code < 5 ? 0.0 : std::max(canopy->get_GAI(canopy_which::current), 1e-5);
}

double Crop_Verdano::get_LAI() const {
  return stage_code < 5 ? 0.0 : std::max(canopy->get_GAI(canopy_which::both), 1e-5);
}

double Crop_Verdano::get_crop_coefficient() const {
  // A zero coefficient parameter switches the scaling off, leaving reference evapotranspiration as
  // it is. Fruit crops use the fixed parameter, while the others let the canopy derive a value.
  if (parameters->ET_crop_coef == 0) return 1;
  if (is_fruit_model()) return parameters->ET_crop_coef;
  return canopy->get_ET_crop_coefficient();
}

std::string Crop_Verdano::get_stage_description() const {
  // The order of the tests is the priority: a harvest label hides a tuber or sowing label that is
  // still counting down, and all of them hide the plain stage name.
  if (harvest_label > 0) return "Harvest";
  if (post_fruit_harvest) return "Post fruit harvest";
  if (tuber_label > 0) return "Tuber init";
  if (sowing_label > 0) return "Sowing";
  if (stage_code == stage::filling && is_fruit_model()) return "Init. fruit growth";
  return growth_stage_name(stage_code);
}

//--- the day

void Crop_Verdano::start_day() {
  canopy->end_day();
  fate_today.reset();
  todays_events = 0;
  // grow sets carbon_of_growth only between bud break and maturity, so without this reset a later
  // day would still show an old value.
  carbon_of_growth = carbon_of_roots = 0;
  if (root) root->start_day();
}

const Layer_values *Crop_Verdano::get_root_fractions() const {
  return vital_root ? vital_root->get_root_fractions() : nullptr;
}

// Stores the part that falls to the canopy but returns the whole. With a reference of 5, a
// coefficient of 1.1 and an interception of 0.6 it returns 5.5 and stores 3.3. A negative product
// counts as zero.
double Crop_Verdano::compute_potential_transpiration() {
  const double evapotranspiration = std::max(reference_ET * get_crop_coefficient(), 0.0);
  potential_transpiration = get_interception_fraction() * evapotranspiration;
  return evapotranspiration;
}

void Crop_Verdano::process_day(const ORVEX::Date_const &date) {
  if (terminated) {
    actual_transpiration = water_uptake = 0;
    return;
  }
  // The harvest stage lasts until the next processed day. Fruit crops then go back to maturity,
  // others to the stage saved in previous_stage.
  if (stage_code == stage::harvest)
    stage_code = parameters->harvested_part.get() == fruit_part ? stage::maturity : previous_stage;
  const double Tx = weather.get_air_temperature_max();
  const double Tn = weather.get_air_temperature_min();
  const double Ta = weather.get_air_temperature_avg();
  int32_t deficit_quality = 0;
  const double Dx = weather.get_vapor_pressure_deficit_max(deficit_quality);
  const double Dd = weather.get_vapor_pressure_deficit_daytime();
  const double R = weather.get_solar_radiation();
  const double day_length = weather.get_day_length(0);

  // Computed before core_steps updates the canopy, so the adjustment rests on the canopy as it
  // stood at the start of the day.
  const double Tx_adjusted =
      stress_adjusted_max_temperature(phenology.water_stress_sensitivity, Tx, canopy->get_green_area_relative_to_peak(),
                                      get_water_stress_index(), Dx, stage_code, senesces());
  // The estimator moves on to the new day first, then takes the adjusted maximum, and fills the
  // hours last so that they rest on today's values. Thermal time and the heat stress count at
  // flowering both read these hours.
  estimator.shift(Tx, weather.get_air_temperature_min_of(next_day(date)));
  estimator.set_stress_adjusted_max(Tx_adjusted);
  estimator.fill_hours(hourly_temperatures);

  core_steps(date, Tx, Tn, Ta, Tx_adjusted, Dd, R, day_length);
  grow(date, Ta, Tn);
  green_area_index = canopy->get_GAI(canopy_which::both);
  canopy_biomass = canopy->get_biomass(canopy_which::both);
}

void Crop_Verdano::core_steps(const ORVEX::Date_const &date, double Tx, double Tn, double Ta, double Tx_adjusted,
                              double Dd, double R, double day_length) {
  vapor_pressure_deficit_daytime = Dd;
  // Comes before thermal time advances, because a crop that turns dormant today must not
  // accumulate any, and one that wakes today must.
  if (has_inactive_periods()) check_inactive_period(date, Ta, Ta);
  canopy->update();
  compute_potential_transpiration();
  // Keeps the deficit strictly positive for the rest of the day's calculations.
  if (vapor_pressure_deficit_daytime <= 0) vapor_pressure_deficit_daytime = 1e-5;
  if (stage_code >= stage::preemergence) {
    if (vital_root && stage_code >= stage::active_growth) vital_root->deepen(get_transpiration_ratio());
    // Saved before advance_day so that reached can compare the two sums. Index 0 holds the plain
    // accumulation and index 1 the phenological one.
    yesterday_thermal_time[0] = thermal_time.get_accumulated(false);
    yesterday_thermal_time[1] = thermal_time.get_accumulated(true);
    if (stage_code == stage::dormant_or_inactive) {
      transpiration_ratio.reset();
      temperature_limitation_statistic.reset();
    } else {
      thermal_time.advance_day(Tx_adjusted, Tn, Ta, hourly_temperatures, day_length, stage_code);
    }
    // The status works as a one-time signal: it is moved on right after logging, so the start and
    // the completion are not logged again on the following days.
    if (thermal_time.vernalization_status == Crop_thermal_time::started) {
      log_event(date, "Vernalization starts");
      thermal_time.vernalization_status = Crop_thermal_time::in_progress;
    } else if (thermal_time.vernalization_status == Crop_thermal_time::complete) {
      log_event(date, "Vernalization complete");
      thermal_time.vernalization_status = Crop_thermal_time::none;
    }
    canopy_height = stage_code > stage::preemergence ? canopy->limit_by_relative_LAI(parameters->max_canopy_height,
                                                                                     canopy_height, water_stress_factor)
                                                     : 0.0;
    // Growth stops at maturity except for fruit crops, which go on through that stage.
    const bool grows = (stage_code > stage::preemergence && stage_code < stage::maturity) ||
                       (stage_code == stage::maturity && is_fruit_model());
    attainable = grows ? attainable_growth((Tx + Tn) / 2, R) : 0.0;
    const bool transpires = stage_code >= stage::active_growth && stage_code <= stage::harvestable && get_GAI() > 0;
    // With the demand set to zero here, take_up_water at the end of the step asks the soil for
    // nothing.
    if (!transpires)
      potential_transpiration = actual_transpiration = water_uptake = 0;
    else if (soil && vital_root)
      vital_root->update(terminated);
  }
  if (hydrothermal_emergence && soil) {
    Crop_emergence_hydrothermal_time &model = *hydrothermal_emergence;
    // Asked before the model advances and kept in a local, because the model may be destroyed
    // further down while the answer is still needed for the threshold shift.
    const bool first_today = model.is_first_cohort_today();
    model.advance_emergence(*soil);
    if (first_today) {
      log_event(date, "Emergence");
      todays_events |= stage::emergence;
      start_active_growth(model.get_biomass_today(), model.get_GAI_today(), true, false);
      emergence_date = date_of(date);
    } else if (model.get_GAI_today() > 0) {
      // Later cohorts add their leaf area and biomass to the canopy that the first cohort started.
      canopy->set_initial_portion(model.get_GAI_today(), model.get_biomass_today());
      biomass_produced += model.get_biomass_today();
    }
    if (model.is_complete()) {
      stage_code = stage::active_growth;
      todays_events |= stage::active_growth;
      // The reference taken above is invalid from here on. While the model exists,
      // update_phenology leaves thermal-time emergence switched off.
      hydrothermal_emergence.reset();
    }
    if (first_today) {
      const double reached_at = thermal_time.get_accumulated(true);
      const double requirement = phenology.emergence;
      if (requirement > reached_at) {
        if (event_stream) *event_stream << "hydrothemal time emergence occured before target thermal time.\n";
      } else if (requirement < reached_at) {
        // Emergence came later than its thermal target, so the following thresholds move back by
        // the same delay. With a target of 100, 130 reached and an extra of 4.6 the shift is 34.6
        // truncated to 34, and flowering at 800 moves to 834.
        const int32_t shift =
            static_cast<int32_t>(std::trunc(reached_at - requirement + extra_emergence_thermal_time(date, stage_code)));
        // The sum is formed in 32 bits and clamped, so a large shift stops at the 16-bit limit
        // instead of wrapping round. Maturity and rapid fruit growth are shifted as floating-point
        // values and need no clamp.
        auto grow_by = [shift](int16_t &threshold) {
          threshold = static_cast<int16_t>(std::clamp<int32_t>(threshold + shift, INT16_MIN, INT16_MAX));
        };
        for (int16_t *threshold : {&phenology.emergence, &phenology.tuber_init, &phenology.peak_LAI,
                                   &phenology.max_root_depth, &phenology.flowering, &phenology.filling})
          grow_by(*threshold);
        phenology.maturity += static_cast<float>(shift);
        phenology.rapid_fruit_growth += static_cast<float>(shift);
      }
    }
  }
  take_up_water(potential_transpiration, soil);
}

void Crop_Verdano::count_down_labels() {
  for (int32_t *label : {&sowing_label, &tuber_label, &harvest_label})
    if (*label > 0) --*label;
}

void Crop_Verdano::grow(const ORVEX::Date_const &date, double mean_temperature, double min_temperature) {
  // Counting down before any label is set lets a label given later in this call last beyond today.
  count_down_labels();
  double growth = 0, growth_for_expansion = 0;
  canopy->detach_senesced();
  if (stage_code >= stage::bud_break) {
    if (stage_code <= stage::maturity) {
      // The call also fills growth_for_expansion, which canopy->grow needs below.
      growth = water_limited_growth(growth_for_expansion);
      carbon_of_growth = growth * carbon_fraction();
    } else {
      water_stress_factor = 1;
    }
    season_ratio_tally.append(static_cast<float>(get_transpiration_ratio()));
  }
  const double ratio = get_transpiration_ratio();
  switch (stage_code) {
    case stage::bud_break:
    case stage::active_growth:
      // Compares with yesterday's sum, so this starts on the day after the threshold is crossed.
      // The label is renewed daily while the condition holds, and then shows for one more day.
      if (parameters->harvested_part.get() == tuber && phenology.tuber_init <= yesterday_thermal_time[0]) {
        tuber_label = 2;
        tuber_initiation_index.append(static_cast<float>(tuber_initiation_factor(
            mean_temperature, parameters->hardiness ? parameters->hardiness->tuber_crit_temperature : 17.0)));
      }
      if (parameters->tea) tea_ratio_tally.append(static_cast<float>(ratio));
      break;
    case stage::flowering:
      // Each hour above 31 degrees adds 60 for every degree of excess, so an hour at 33 adds 120.
      // The sum is set back to zero when flowering begins.
      if (parameters->harvested_part.get() == seed)
        for (const float hour : hourly_temperatures)
          if (hour > 31) heat_stress += (hour - 31) * 60;
      flowering_ratio_tally.append(static_cast<float>(ratio));
      flowering_ratio_index.append(static_cast<float>(ratio));
      break;
    case stage::filling:
    case stage::initial_fruit_growth:
    case stage::veraison:
    case stage::rapid_fruit_growth:
      days_of_filling += 1;
      if (parameters->harvested_part.get() == tuber)
        tuber_bulking_index.append(static_cast<float>(tuber_bulking_factor(mean_temperature)));
      break;
    default:
      break;
  }
  if (stage_code > stage::preemergence) {
    canopy->age_portions(thermal_time.get_today(), get_water_stress_index());
    if (stage_code != stage::dormant_or_inactive) {
      if (get_GAI() > peak_GAI) {
        peak_GAI = get_GAI();
        peak_GAI_date = date_of(date);
      }
      const double biomass = adjust_growth(growth);
      // Once a senescing crop is past peak leaf area, or leaf growth is suppressed, the canopy
      // still receives the biomass but forms no new leaf area from it.
      const bool make_leaf_area =
          !((thermal_time.get_accumulated(true) >= phenology.peak_LAI && senesces()) || is_leaf_growth_suppressed());
      if (canopy->grow(make_leaf_area, biomass, growth_for_expansion, thermal_time.get_today()))
        biomass_produced += growth;
    }
    if (stage_code < stage::maturity) check_freezing(date, min_temperature);
  }
  total_LAI = canopy->update_LAI_for_maturity(thermal_time.get_accumulated(true));
  // Runs after growth, so a stage entered through a thermal threshold today governs growth from
  // tomorrow on.
  update_phenology(date);
  // Repeats the root update made in core_steps because check_freezing may have terminated the crop
  // since then.
  if (vital_root) vital_root->update(terminated);
  if (soil)
    root_biomass = root ? root->get_biomass() : 0.0;
  else
    root_biomass = estimated_root_biomass();
  carbon_of_roots = (root ? root->get_biomass_growth() : 0.0) * carbon_fraction();
}

// The root share falls linearly from 0.75 at emergence to 0.15 at the end of vegetative growth.
// With E = 100, V = 1100 and T = 600 it is 0.75 - 0.5 * 0.6 = 0.45, so a canopy of 4 gives 1.8.
// Past V the share keeps falling, but the result is never less than the present root_biomass, so
// the estimate cannot shrink.
double Crop_Verdano::estimated_root_biomass() const {
  const double E = phenology.emergence, V = end_of_vegetative_growth, T = thermal_time.get_accumulated(false);
  // Equal thresholds: the share the estimate reaches at the end of vegetative growth.
  const double share = V > E ? 0.75 - (T - E) / (V - E) * 0.6 : 0.15;
  const double estimate = share * canopy->get_biomass(canopy_which::current);
  return estimate >= root_biomass ? estimate : root_biomass;
}

// True on the single day on which the sum crosses the threshold. With a threshold of 100 and a sum
// going from 95 to 108 it holds; the next day yesterday's 108 is no longer below 100.
bool Crop_Verdano::reached(double threshold, bool phenological) const {
  return yesterday_thermal_time[phenological ? 1 : 0] < threshold &&
         thermal_time.get_accumulated(phenological) >= threshold;
}

// More than one threshold may be crossed on the same day. The tests follow the order of
// development, so the latest stage reached is the one that stays.
void Crop_Verdano::update_phenology(const ORVEX::Date_const &date) {
  if (stage_code == stage::dormant_or_inactive) return;
  if (stage_code == stage::preemergence && !hydrothermal_emergence && reached(phenology.emergence, false)) emerge(date);
  if (senesces() && reached(phenology.tuber_init, false)) {
    if (parameters->harvested_part.get() == tuber) log_event(date, "Tuber initiation");
    tuber_initiation_date = date_of(date);
    tuber_initiation_index.reset();
  }
  // A zero threshold means that the crop has no flowering stage. A crop already filling keeps that
  // stage, though its flowering records start afresh.
  if (phenology.flowering != 0 && reached(phenology.flowering, true) && stage_code >= stage::active_growth) {
    if (stage_code != stage::filling) stage_code = stage::flowering;
    log_event(date, "Begin flowering");
    heat_stress = 0;
    flowering_date = date_of(date);
    flowering_ratio_tally.reset();
    flowering_ratio_index.reset();
    heat_stress_factor = 0;
    todays_events |= stage::flowering;
  }
  if (parameters->harvested_part.get() != fruit_part && phenology.filling != 0 && reached(phenology.filling, true)) {
    // Kept so that maturity can tell how much was gained since filling: 6 now and 9.5 then gives
    // 3.5.
    biomass_at_filling = canopy->get_biomass(canopy_which::current);
    stage_code = stage::filling;
    log_event(date, "Grain filling");
    filling_date = date_of(date);
    todays_events |= stage::filling;
    tuber_bulking_index.reset();
    days_of_filling = filling_fraction = 0;
  }
  if (phenology.maturity_significant && reached(phenology.maturity, true)) {
    biomass_since_filling = canopy->get_biomass(canopy_which::current) - biomass_at_filling;
    stage_code = stage::maturity;
    log_event(date, "Maturity");
    maturity_date = date_of(date);
    todays_events |= stage::maturity;
  }
}

//--- freezing and natural expiration

void Crop_Verdano::check_freezing(const ORVEX::Date_const &date, double Tn) {
  const auto *hardiness = parameters->hardiness.get();
  if (!hardiness || !hardiness->enabled) return;
  const double D = hardiness->damage_cold_temp, L = hardiness->lethal_cold_temp;
  const bool perennial = parameters->is_perennial();
  // Perennials take leaf damage at any temperature below the damage limit, while for the others a
  // lethal temperature is handled further down. With D = -2, L = -6 and Tn = -4 the relative depth
  // is 0.5, which is the damage, or 0.25 for fruit crops because it is squared.
  if (Tn < D && (perennial || Tn >= L)) {
    // A lethal temperature not below the damage one kills at once.
    const double relative = D > L ? (D - Tn) / (D - L) : 1.0;
    const double damage = std::clamp(is_fruit_model() ? std::min(1.0, relative * relative) : relative, 0.0, 1.0);
    log_event(date, "Freezing leaf damage");
    canopy->senesce_fraction(damage);
  }
  if (Tn < D && !perennial && Tn < L) {
    // Keeps the first lethal day; later ones do not overwrite it.
    if (freezing_death_date.get_date32() == 0) freezing_death_date = date_of(date);
    // A seed crop that has reached filling loses its whole canopy but is not terminated, so its
    // grain can still be harvested.
    if (parameters->harvested_part.get() != seed || stage_code < stage::filling) {
      log_event(date, "Freezing death");
      terminated = true;
      Verdano::Biomass_fate_percents fates;
      fates.live = 100;
      fates.root_dead = 100;
      distribute_biomass(13, crop_param, 0, 0, fates, true, 0);
      todays_events |= stage::terminated;
      previous_stage = stage_code;
      stage_code = stage::harvest;
    } else {
      canopy->senesce_fraction(1);
      log_event(date, "Freezing death (grain salvagable)");
    }
  }
  // Fruit has its own pair of limits, apart from those for leaves. With FD = 0, FL = -4 and Tn =
  // -1 the damage is 0.25 squared, 0.0625. Warmer days pass zero on to damage_fruit.
  if (is_fruit_model()) {
    const double FD = hardiness->fruit_damage_cold_temp, FL = hardiness->fruit_lethal_cold_temp;
    double damage = 0;
    if (Tn < FD) {
      const double relative = FD > FL ? (FD - Tn) / (FD - FL) : 1.0;
      damage = std::min(1.0, relative * relative);
    }
    damage_fruit(std::clamp(damage, 0.0, 1.0));
  }
}

bool Crop_Verdano::check_natural_expiration(const ORVEX::Date_const &date) {
  // get_LAI never falls below 1e-5 from stage code 5 on, well under this limit, so the floor does
  // not hide a dead canopy. It is exactly zero before that stage, so an annual that has not
  // emerged passes this test too; the caller must choose when to ask.
  if (!parameters->is_annual() || std::fabs(get_LAI()) >= 0.01) return false;
  log_event(date, "Natural expiration");
  terminated = true;
  Verdano::Biomass_fate_percents fates;
  fates.dead = 100;
  fates.root_dead = 100;
  distribute_biomass(15, crop_param, 0, 0, fates, true, 0);
  todays_events |= stage::terminated;
  return true;
}

//--- the inactive period

void Crop_Verdano::check_inactive_period(const ORVEX::Date_const &date, double temperature_1, double temperature_2) {
  // The two requirements take turns: whichever is satisfied is removed and the other created. Each
  // is tested before it is fed, so today's temperature can take effect tomorrow at the earliest. A
  // crop that wakes today already starts feeding its next start requirement.
  if (inactive_end) {
    if (inactive_end->is_satisfied()) {
      inactive_end.reset();
      inactive_end_date = date_of(date);
      stage_code = stage::active_growth;
      end_dormancy(date);
    } else {
      inactive_end->feed(static_cast<float>(temperature_1));
    }
  }
  if (inactive_start && stage_code >= stage::active_growth) {
    if (inactive_start->is_satisfied()) {
      const bool dormancy = parameters->season_dormancy_mode.get() == dormancy_mode;
      log_event(date, "Dormancy or inactive period begins");
      inactive_start.reset();
      // Must precede enter_dormancy, which moves the canopy to the previous portion or replaces
      // it, leaving nothing to distribute.
      if (dormancy) senesce_for_dormancy();
      enter_dormancy(dormancy);
      inactive_start_date = date_of(date);
      todays_events |= stage::dormant_or_inactive;
      await_inactive_period_end(date.get_DOY());
    } else {
      inactive_start->feed(date.get_DOY(), static_cast<float>(temperature_2));
    }
  }
}

void Crop_Verdano::await_inactive_period_end(uint16_t day_of_year) {
  inactive_end = std::make_unique<Inactive_period_end_requirement>(parameters->inactive_period, day_of_year);
}

void Crop_Verdano::enter_dormancy(bool dormancy) {
  stage_code = stage::dormant_or_inactive;
  intercepted_radiation = intercepted_radiation_sum[0] = 0;
  thermal_time.clear_accumulations();
  const double senesce = parameters->season_dormancy_mode.get() == dormancy_mode ? parameters->dormancy.senesce : 0.0;
  // A senescence of 100 percent, within a small tolerance for rounding, leaves nothing to carry
  // over, so a new canopy is built. Otherwise, including the multiple-season mode where the value
  // is 0, the present canopy becomes the previous one.
  if (senesce < 99.99999 || senesce > 100.00001)
    canopy->transfer_to_previous(dormancy);
  else
    create_canopy();
}

void Crop_Verdano::senesce_for_dormancy() {
  const double senesce = parameters->season_dormancy_mode.get() == dormancy_mode ? parameters->dormancy.senesce : 100.0;
  Verdano::Biomass_fate_percents fates;
  fates.residue = 90;
  fates.dead = 10;
  fates.root_dead = 50;
  fates.root_live = 50;
  // Partial senescence replaces the 90/10 split of residue and dead: 62.7 percent is truncated to
  // 62 dead and 38 live, so the two add up to 100. The roots stay split half and half either way.
  if (senesce < 99.99999 || senesce > 100.00001) {
    fates.dead = static_cast<int16_t>(std::clamp(senesce, 0.0, 100.0));
    fates.residue = 0;
    fates.live = static_cast<int16_t>(100 - fates.dead);
  }
  distribute_biomass(14, other, 0, 0, fates, false, 0);
}

void Crop_Verdano::end_dormancy(const ORVEX::Date_const &date) {
  // Arms the check for the next inactive period; without it the crop would go dormant only once.
  inactive_start = std::make_unique<Inactive_period_start_requirement>(parameters->inactive_period, is_fruit_model());
  intercepted_radiation_sum[1] = 0;
  ++season_number;
  restart_date = date_of(date);
  log_event(date, "Dormancy ends");
  // Regrowth starts from the leaf area still present, but from no less than 0.25. get_LAI depends
  // on the stage, which check_inactive_period has already set to active growth.
  start_active_growth(0.005, std::max(get_LAI(), 0.25), false, true);
  if (parameters->harvested_part.get() == fruit_part) {
    thermal_time.clear_accumulations();
    // Cleared together with the accumulated sums so that reached does not compare a new sum with
    // one from before the restart.
    yesterday_thermal_time[0] = yesterday_thermal_time[1] = 0;
  }
  todays_events |= stage::restart;
}

//--- the event log

void Crop_Verdano::log_event(const ORVEX::Date_const &date, const char *message) {
  // Counted even when nothing is written, so the numbers in a log can have gaps. Being 16 bits
  // wide, the counter returns to 0 after 65535.
  ++crop_event_number;
  if (!event_stream) return;
  std::string text;
  date_of(date).append_to_string(text);
  const char *model_labels[] = {"crop", "fruit", "cropgro"};
  // A model number outside the label table is logged as "crop" instead of reading past its end.
  const int32_t model = parameters->model.get();
  *event_stream << "[crop_event_" << crop_event_number << "]\n"
                << "date=" << date.get_date32() << " (" << text << ")\n"
                << "type=" << message << "\n"
                << "description=" << message << "\n"
                << "model=Verdano:" << (model >= 0 && model < 3 ? model_labels[model] : "crop") << "\n";
}

}  // namespace Tollimer
