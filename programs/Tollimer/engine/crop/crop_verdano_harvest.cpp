// Harvest, clipping and the fate of removed or killed biomass; the harvestable
// yield and the temperature responses behind it.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "Verdano/source/operations_field.h"
#include "programs/Tollimer/engine/crop/crop_verdano.h"
#include "programs/Tollimer/engine/crop/roots.h"
#include "programs/Tollimer/engine/verdano_operation.h"

namespace Tollimer {

namespace {

using namespace crop_labels;

// Takes biomass off the crop and books where it went. A harvest or clipping request goes either
// through a yield computed from the harvest index or straight to distribute_biomass, which removes
// canopy, splits it by the fate percentages, settles the roots and adds the event to the day's and
// season's totals. Afterwards the crop is either terminated or, unless it is a fruit crop, set
// back to regrow. The yield must be computed before the canopy is cut, because it is a fraction of
// the biomass still standing.
enum Cause : uint8_t {
  harvest_once = 0,
  clipping = 1,
  last_clipping = 2,
  grazing = 3,
  freezing_death = 13,
  dormancy = 14,
  natural_expiration = 15
};

}  // namespace

// Returns the drop in canopy biomass, not the yield, so fruit that is booked as yield without
// leaving the canopy does not show in the result by itself.
double Crop_Verdano::harvest_or_clip(const ORVEX::Date_const &date, double amount,
                                     const Verdano::Harvest_or_clipping_operation *operation) {
  // Declared at function scope because operation points into it until the end of the call.
  std::unique_ptr<Harvest_or_clipping_operation> default_operation;
  if (!operation) {
    default_operation = std::make_unique<Harvest_or_clipping_operation>();
    default_operation->biomass_fate_percents = Verdano::Biomass_fate_percents{};
    default_operation->biomass_fate_percents.dead = 100;
    default_operation->biomass_fate_percents.root_dead = 100;
    default_operation->harvest_amount_mode.set(crop_param);
    default_operation->min_retain_GAI = 0;
    default_operation->terminate_crop = true;
    operation = default_operation.get();
  }
  // After a harvest of fruit the flag stays set, and further requests remove nothing while it
  // does.
  if (post_fruit_harvest) return 0;
  const int32_t mode = operation->harvest_amount_mode.get();
  const double reserve_GAI = operation->min_retain_GAI;
  const bool terminate_now = operation->terminate_crop;
  const auto &fates = operation->biomass_fate_percents;
  // Grazing takes precedence over termination: a terminating operation with 1 percent or more
  // grazed is still booked as grazing, which also keeps it off the by-index path unless the mode
  // is crop_param.
  const uint8_t cause = fates.graze >= 1 ? grazing : terminate_now ? last_clipping : clipping;
  const int32_t part = parameters->harvested_part.get();
  const bool by_index =
      parameters->tea ||
      (parameters->model.get() == crop_labels::crop &&
       (part == seed || part == crop_labels::root || part == tuber || part == leaf || part == fruit_part) &&
       parameters->land_use.get() != PASTURE);
  const double before = canopy->get_biomass(canopy_which::both);
  if ((by_index && cause != grazing) || mode == crop_param)
    harvest_by_index(mode, amount, reserve_GAI, fates, terminate_now);
  else
    distribute_biomass(cause, mode, amount, reserve_GAI, fates, terminate_now, 0);
  if (terminate_now) {
    todays_events |= stage::terminated;
    terminated = true;
    total_LAI = 0;
  } else if (!is_fruit_model()) {
    reset_after_removal(date);
  }
  return before - canopy->get_biomass(canopy_which::both);
}

double Crop_Verdano::harvest_by_index(int32_t mode, double amount, double reserve_GAI,
                                      const Verdano::Biomass_fate_percents &fates, bool terminate_now) {
  harvest_label = 2;
  post_fruit_harvest = parameters->harvested_part.get() == fruit_part;
  // The stage before harvest is kept here because stage_code is overwritten next.
  previous_stage = stage_code;
  stage_code = stage::harvest;
  todays_events |= stage::harvest;
  const double yield = harvestable_yield();
  distribute_biomass(harvest_once, mode, amount, reserve_GAI, fates, terminate_now, yield);
  return yield;
}

// Books one removal event. Yield comes off first, the fate percentages apply to what is left, and
// a final removal then sweeps the remaining canopy and roots into the dead pools. The caller
// receives the event after it has been added to the totals.
std::unique_ptr<Crop_mass_fate_biomass_and_nitrogen> Crop_Verdano::distribute_biomass(
    uint8_t cause, int32_t mode, double amount, double reserve_GAI, const Verdano::Biomass_fate_percents &fates,
    bool terminate_now, double yield) {
  if (terminate_now) canopy->commit_pending();
  canopy->invalidate_totals();
  const double biomass = canopy->get_biomass(canopy_which::both);
  auto event = std::make_unique<Crop_mass_fate>(cause, biomass, root_biomass);
  Crop_biomass_receiver receiver;
  const bool clip_newest = parameters->canopy_growth_LAI_based.clip_newest;

  double removable = biomass;
  // Fruit yield is recorded in the event but not taken from the canopy; other yields are removed
  // and no longer shared out. A biomass of 10 with yield 4 leaves 6 removable.
  if (parameters->harvested_part.get() != fruit_part && yield > 1e-7) {
    removable -= yield;
    canopy->remove_biomass(yield, reserve_GAI, true, receiver);
  }
  event->primary_yield = yield;
  double dead_percent = fates.dead, live_percent = fates.live;
  // Nothing stays alive on a terminated crop, so the live share joins the dead one, capped at 100:
  // dead 70 and live 50 give 100.
  if (terminate_now) {
    dead_percent = std::min(fates.dead + fates.live, 100);
    live_percent = 0;
  }
  auto share = [](double percent, double of) { return percent * of / 100; };
  const double manure = fates.return_as_manure / 100.0;
  double removed;
  if (mode == remove_biomass) {
    removed = canopy->remove_biomass(amount, reserve_GAI, clip_newest, receiver);
  } else {
    // With 10 removable, 50 percent grazed and 20 percent returned as manure, 1 is returned and 4
    // consumed.
    event->secondary_yield = share(fates.use, removable);
    event->grazed_returned = share(fates.graze, removable) * manure;
    event->grazed_consumed = share(fates.graze, removable) * (1 - manure);
    event->loss = share(fates.dispose, removable);
    event->residue = share(fates.residue, removable);
    event->standing_dead = share(dead_percent, removable);
    event->uncut = share(live_percent, removable);
    const double to_remove = event->secondary_yield + event->grazed_returned + event->grazed_consumed + event->loss +
                             event->residue + event->standing_dead;
    removed = canopy->remove_biomass(to_remove, reserve_GAI, clip_newest, receiver);
  }
  // In these modes the amount or the retained GAI decides how much comes off, so the shares are
  // taken from what the canopy really gave up.
  if (mode == remove_biomass || mode == retain_GAI) {
    event->secondary_yield = share(fates.use, removed);
    event->grazed_returned = share(fates.graze, removed) * manure;
    event->grazed_consumed = share(fates.graze, removed) * (1 - manure);
    event->loss = share(fates.dispose, removed);
    event->residue = share(fates.residue, removed);
    event->standing_dead = share(dead_percent, removed);
    event->uncut = removable - removed;
  }
  const bool final_removal = cause == freezing_death || cause == natural_expiration || terminate_now;
  if (final_removal) {
    const double rest = canopy->remove_all_biomass(receiver);
    event->standing_dead += rest;
    event->uncut = 0;
  }
  // The roots' biomass by layer comes from the root model (all zero without one).
  Layer_values roots_by_layer{};
  // Must be read before the root is reset or replaced below, as the dead and surviving shares are
  // split from this copy.
  if (root) root->get_biomass_by_layer(&roots_by_layer);
  Layer_array by_layer{};
  std::copy(roots_by_layer.begin(), roots_by_layer.end(), by_layer.begin());
  if (final_removal) {
    copy_layers(event->roots_dead, by_layer);
    if (root) root->reset();
    event->root_biomass_copy = 0;
  } else if (fates.root_dead > 0 && vital_root && cause == dormancy) {
    // Dormancy kills part of the roots and keeps the rest: a layer with 2 and 40 percent dying
    // leaves 1.2 alive and books 0.8 as dead.
    const double dying = fates.root_dead / 100.0;
    Layer_array surviving{};
    double live = 0;
    for (size_t layer = 0; layer < by_layer.size(); ++layer) {
      surviving[layer] = by_layer[layer] * (1 - dying);
      event->roots_dead[layer] = by_layer[layer] * dying;
      live += surviving[layer];
    }
    root_biomass = live;
    const double depth = vital_root->get_effective_depth();
    // The vital root is owned by root, so its depth is read first and this pointer cleared before
    // the replacement destroys it.
    vital_root = nullptr;
    root = std::make_unique<Crop_root_dormant>(depth, live, std::span<const double>(surviving));
    copy_layers(event->roots_remaining, surviving);
    event->root_biomass_copy = live;
  } else {
    copy_layers(event->roots_remaining, by_layer);
  }
  event->canopy_biomass_copy = canopy->get_biomass(canopy_which::both);
  // Has to come before the return, which moves the event away.
  accumulate_biomass_fate(*event);
  return std::make_unique<Crop_mass_fate_biomass_and_nitrogen>(std::move(event), nullptr);
}

// The first event opens each total with its starting biomass; later ones are added to it. The
// day's total opens with that event's cause, the season's with multiple.
void Crop_Verdano::accumulate_biomass_fate(const Crop_mass_fate &event) {
  if (!fate_today) fate_today = std::make_unique<Crop_mass_fate>(event.cause, event.canopy_biomass, event.root_biomass);
  fate_today->add(event);
  if (!fate_season)
    fate_season = std::make_unique<Crop_mass_fate>(Crop_mass_fate::multiple, event.canopy_biomass, event.root_biomass);
  fate_season->add(event);
}

void Crop_Verdano::reset_after_removal(const ORVEX::Date_const &date) {
  last_harvest_date = ORVEX::Date_clad_32(date.get_date32());
  todays_events |= stage::harvest;
  // Only a crop short of maturity has its phenological clock wound back to emergence. With
  // clipping_resets it returns to active growth with its thresholds intact; otherwise a crop
  // clipped before flowering keeps its stage.
  if (stage_code < stage::maturity) {
    thermal_time.set_phenological_accumulation(phenology.emergence);
    if (phenology.clipping_resets) {
      stage_code = stage::active_growth;
      todays_events |= stage::active_growth;
    } else if (stage_code == stage::flowering || stage_code == stage::filling) {
      // These stages do not come again this season (the crop's own thresholds).
      phenology.flowering = 0;
      phenology.filling = 0;
      stage_code = stage::active_growth;
      todays_events |= stage::active_growth;
    }
  }
  canopy->reset_peak();
}

void Crop_Verdano::report_biomass_fate(const ORVEX::Date_const &date) {
  if (!fate_today) return;
  log_event(date, "biomass_fate");
  if (event_stream) fate_today->write(*event_stream);
  // Grazing, losses and residue alone do not count as a harvest here.
  if (fate_today->primary_yield + fate_today->secondary_yield > 0) {
    last_harvest_date = ORVEX::Date_clad_32(date.get_date32());
    todays_events |= stage::harvest;
  }
}

// No loss from a ratio of 0.75 upward. Below it, ratio 0.6 with sensitivity 2 gives 0.8 squared,
// or 0.64. A ratio near zero is replaced by a tiny positive one, which keeps a negative
// sensitivity from dividing by zero.
double Crop_Verdano::stress_response(double ratio, double sensitivity) {
  if (std::fabs(ratio) < 0.0001) ratio = 1e-7;
  if (std::fabs(sensitivity) >= 1e-5 && ratio < 0.75) return std::pow(ratio / 0.75, sensitivity);
  return 1;
}

// Also stores heat_stress_factor and filling_fraction for seed crops, so a call changes what their
// getters report.
double Crop_Verdano::harvestable_yield() {
  const double biomass = canopy->get_biomass(canopy_which::current);
  const double H = parameters->get_unstressed_harvest_index();
  const int32_t part = parameters->harvested_part.get();
  if (part == seed) {
    const double water = stress_response(flowering_ratio_tally.get_mean(), parameters->get_flowering_sensitivity());
    const double temperature_sensitivity =
        parameters->harvest_index ? parameters->harvest_index->temperature_stress_sensitivity : 0.0;
    heat_stress_factor = std::clamp(1 - heat_stress * 0.000174 * temperature_sensitivity, 0.0, 1.0);
    const double duration = parameters->harvest_index ? parameters->harvest_index->filling_duration : 30;
    filling_fraction = duration > 0 ? std::clamp(days_of_filling / duration, 0.0, 1.0) : 1.0;
    // Water and heat do not multiply: the worse of the two applies, then the filling share.
    // Without harvest index data heat has no effect and filling takes 30 days, so 15 days give
    // 0.5.
    return biomass * H * std::min(water, heat_stress_factor) * filling_fraction;
  }
  if (part == tuber) {
    auto power = [](double factor, double sensitivity) {
      return std::fabs(sensitivity) < 1e-5 ? 1.0 : std::pow(factor, sensitivity);
    };
    return biomass * H * power(tuber_initiation_index.get_mean(), parameters->get_tuber_init_sensitivity()) *
           power(tuber_bulking_index.get_mean(), parameters->get_tuber_growth_sensitivity());
  }
  if (part == crop_labels::canopy) return 0;
  // The cap matters for a negative sensitivity, where stress would otherwise lift the yield above
  // the unstressed one.
  return std::min(biomass * H,
                  biomass * H * stress_response(season_ratio_tally.get_mean(), parameters->get_growth_sensitivity()));
}

double Crop_Verdano::tuber_initiation_factor(double T, double critical) {
  double factor;
  if (T <= 8)
    factor = 1 - 0.05 * (T - 8) * (T - 8);
  else if (T <= critical)
    factor = 1;
  else if (T < critical + 8)
    factor = 1 - std::pow((T - critical) * 0.0156, 2);
  else
    factor = 0;
  // Cold can push the curve below zero: 4 degrees gives 0.2, but 2 degrees gives -0.8, which
  // becomes 0.
  return std::max(factor, 0.0);
}

// Rises from 2 to 15 degrees, stays at 1 up to 19 and falls to 0 at 33. Both 8.5 and 26 degrees
// give 0.5, and the pieces meet without a jump.
double Crop_Verdano::tuber_bulking_factor(double T) {
  if (T > 2 && T <= 15) return (T - 2) / 13;
  if (T > 15 && T < 19) return 1;
  if (T >= 19 && T <= 33) return 1 - (T - 19) / 14;
  return 0;
}

}  // namespace Tollimer
