/*
 * Keeps a crop's leaf area and biomass as a list of dated portions and derives from them the leaf
 * area index and the fraction of light intercepted. New growth goes through place() into the
 * pending portion or the current accumulation, and a transfer moves the current portions on to the
 * previous one. Ageing turns green area into senesced area, and detach_senesced() later hands
 * fallen biomass to the residue receiver. Sums over portions are cached in each accumulation, so
 * code that changes a portion must invalidate them before the next read. total_LAI is separate
 * state: update_LAI_for_maturity() sets it, and update() then computes interception from it.
 */
#include "programs/Tollimer/engine/crop/canopy_growth_lai_based.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tollimer {

namespace {

using Common_accumulation = Canopy_growth_common::Canopy_accumulation;
using Common_portion = Common_accumulation::Portion;
using LAI_portion = Canopy_growth_leaf_area_index_based::Portion;

// Only shed and linger make process_senesced() drop a portion; with the other two values it stays
// in its list.
enum Senesced_biomass_fate : uint8_t { endure = 0, shed = 1, linger = 2, decompose = 3 };

// The portions of a list, head (oldest) first.
std::vector<Common_portion *> portions_of(const ORVEX::Bidirectional_list &list) {
  // A snapshot of pointers, so callers can delete portions from the list while they loop over the
  // result.
  std::vector<Common_portion *> portions;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    portions.push_back(static_cast<Common_portion *>(item));
  return portions;
}

// The detached item is destroyed when `owned` goes out of scope, so the caller's pointer is dead
// afterwards.
void delete_portion(ORVEX::Bidirectional_list &list, Common_portion *portion) {
  std::unique_ptr<ORVEX::Item> owned(list.detach(portion));
}

}  // namespace

//--- portions

double Common_portion::clear() {
  const double biomass = current_biomass;
  initial_biomass = current_biomass = 0;
  days_since_senescence = 0;
  return biomass;
}

// For an age of 100, another portion of age 50 gives 1 and one of age 150 gives -1.
int32_t LAI_portion::compare(const Item &other) const {
  const double other_age = static_cast<const LAI_portion &>(other).age;
  if (std::fabs(other_age - age) < 1e-7) return 0;
  return other_age <= age ? 1 : -1;
}

void LAI_portion::senesce() {
  senesced_area = green_area;
  green_area = 0;
}

double LAI_portion::clear() {
  const double biomass = Common_portion::clear();
  age = green_area = senesced_area = partition_biomass = 0;
  return biomass;
}

// Age and days since senescence are left alone, so a pending portion that absorbs another keeps
// its own age.
void LAI_portion::add(const LAI_portion &other) {
  initial_biomass += other.initial_biomass;
  current_biomass += other.current_biomass;
  green_area += other.green_area;
  senesced_area += other.senesced_area;
  partition_biomass += other.partition_biomass;
}

//--- accumulations

void Common_accumulation::process_senesced() {
  for (Common_portion *portion : portions_of(*this)) {
    if (!portion->is_senesced()) continue;
    // Counted before the test below, so with linger_days 3 a portion survives three calls and
    // drops on the fourth; with 0 it drops on the first. Shedding has no such wait but applies
    // only where sheds_immediately is set, which is the previous accumulation.
    ++portion->days_since_senescence;
    const bool drop =
        (senesced_biomass_fate == shed && sheds_immediately) ||
        (senesced_biomass_fate == linger && portion->days_since_senescence > static_cast<int32_t>(linger_days));
    if (!drop) continue;
    detached_biomass += portion->get_current_biomass();
    delete_portion(*this, portion);
    invalidate_totals();
  }
}

// Resetting the store keeps the same biomass from being delivered twice.
double Common_accumulation::take_detached() {
  const double detached = detached_biomass;
  detached_biomass = 0;
  return detached;
}

// Takes whole portions until one can cover the rest, then cuts that one in proportion. With areas
// 1.0 and 0.5, biomass 100 and 40, a reserve of 0.5 and 60 asked newest first, the newest goes
// whole (40), leaving area 1.0. The older one is then skipped, because losing it would leave 0, so
// the result is 40. Callers must use the returned amount, which can be less than they asked for.
double Common_accumulation::remove_biomass(double green_area, double amount, double reserve_GAI, bool newest_first) {
  if (std::fabs(amount) < 1e-7) return 0;
  std::vector<Common_portion *> portions = portions_of(*this);
  if (newest_first) std::reverse(portions.begin(), portions.end());
  double remaining = amount, removed = 0;
  for (Common_portion *portion : portions) {
    if (remaining <= 0) break;
    const double biomass = portion->get_current_biomass();
    const double area = portion->get_green_area();
    // The test assumes the loss of the whole portion even if only part would be cut. It continues
    // instead of stopping, since a smaller portion further on may still fit. The previous
    // accumulation sheds immediately and so ignores the reserve.
    if (!sheds_immediately && green_area - area < reserve_GAI) continue;  // protected, stays in its place
    if (remaining > biomass) {
      remaining -= biomass;
      removed += biomass;
      green_area -= area;
      delete_portion(*this, portion);
    } else {
      // Area leaves in proportion to biomass: taking 20 of 80 from a portion of area 1.0 removes
      // 0.25.
      const double share = biomass > 0 ? static_cast<float>(area * remaining / biomass) : 0.0;
      portion->remove_green_area(share);
      green_area -= share;
      portion->remove_biomass(remaining);
      removed += remaining;
      remaining = 0;
    }
  }
  invalidate_totals();
  return removed;
}

bool Canopy_growth_leaf_area_index_based::Canopy_accumulation::update_totals() {
  // Starts from an empty portion each time, so repeated calls do not add up. Senesced portions
  // still in the list count towards the biomass sums.
  totals = std::make_unique<Portion>(0, 0, 0, 0, 0);
  for (Common_portion *portion : portions_of(*this)) totals->add(static_cast<const Portion &>(*portion));
  return true;
}

const LAI_portion &Canopy_growth_leaf_area_index_based::Canopy_accumulation::get_totals() const {
  // The cache is filled from a const method, so even a read can write. The returned reference is
  // valid only until the totals are next invalidated or rebuilt.
  if (!totals) const_cast<Canopy_accumulation *>(this)->update_totals();
  return *totals;
}

//--- common canopy

void Canopy_growth_common::invalidate_totals() {
  get_current_accumulation().invalidate_totals();
  get_previous_accumulation().invalidate_totals();
}

void Canopy_growth_common::detach_senesced() {
  for (Canopy_accumulation *accumulation : {&get_current_accumulation(), &get_previous_accumulation()}) {
    accumulation->process_senesced();
    // Taken out before the receiver is checked, so without a receiver or residue parameters the
    // biomass leaves the canopy and is not kept for a later call.
    const double detached = accumulation->take_detached();
    if (detached > 0 && residue_receiver && parameters.residue)
      residue_receiver->add_residue(accumulation->senesced_biomass_fate == linger ? 1 : 2, detached,
                                    *parameters.residue);
  }
}

void Canopy_growth_common::transfer_to_previous(bool clear_partition) {
  Canopy_accumulation &from = get_current_accumulation();
  Canopy_accumulation &to = get_previous_accumulation();
  // Popping the head and appending at the tail keeps the portions in order. The pending portion is
  // not moved.
  while (ORVEX::Item *item = from.pop_first()) {
    // Cleared partition biomass no longer counts in the sum that grow() divides by, so later
    // growth yields more leaf area per unit of biomass.
    if (clear_partition) static_cast<Canopy_accumulation::Portion *>(item)->clear_partition_biomass();
    to.append(item);
  }
  invalidate_totals();
}

void Canopy_growth_common::senesce_fraction(double fraction) {
  // Whole portions are taken, previous accumulation first and head first, so the result can exceed
  // the quota. With green areas 0.5, 0.5 and 1.0 and a fraction of 0.3, the quota is 0.6 and the
  // first two portions go, 1.0 in all.
  double quota = get_green_area(canopy_which::both) * fraction;
  for (Canopy_accumulation *accumulation : {&get_previous_accumulation(), &get_current_accumulation()}) {
    for (Canopy_accumulation::Portion *portion : portions_of(*accumulation)) {
      if (quota <= 0) break;
      const double area = portion->get_green_area();
      portion->senesce();
      quota -= area;
    }
  }
  invalidate_totals();
}

double Canopy_growth_common::remove_all_biomass(Biomass_receiver &receiver) {
  // The large amount and area with a reserve of 0 act as "no limit", so nothing is protected. The
  // pending portion belongs to neither accumulation and remains.
  const double removed = get_previous_accumulation().remove_biomass(999999, 999999, 0, true) +
                         get_current_accumulation().remove_biomass(999999, 999999, 0, true);
  receiver.add_biomass(Crop_biomass(removed, 0));
  invalidate_totals();
  return removed;
}

double Canopy_growth_common::get_biomass(uint32_t which) const {
  double sum = 0;
  // `which` is a bit mask: 1 covers current and pending, 2 previous, 3 both. Senesced portions
  // count until they are detached.
  if (which & canopy_which::current) {
    sum += get_current_accumulation().get_current_biomass();
    if (const auto *pending = get_pending_portion()) sum += pending->get_current_biomass();
  }
  if (which & canopy_which::previous) sum += get_previous_accumulation().get_current_biomass();
  return sum;
}

double Canopy_growth_common::get_initial_biomass(uint32_t which) const {
  double sum = 0;
  if (which & canopy_which::current) {
    sum += get_current_accumulation().get_initial_biomass();
    if (const auto *pending = get_pending_portion()) sum += pending->get_initial_biomass();
  }
  if (which & canopy_which::previous) sum += get_previous_accumulation().get_initial_biomass();
  return sum;
}

double Canopy_growth_common::get_green_area(uint32_t which) const {
  double sum = 0;
  if (which & canopy_which::current) {
    sum += get_current_accumulation().get_green_area();
    if (const auto *pending = get_pending_portion()) sum += pending->get_green_area();
  }
  if (which & canopy_which::previous) sum += get_previous_accumulation().get_green_area();
  return sum;
}

double Canopy_growth_common::get_green_biomass(bool current, bool previous) const {
  double sum = 0;
  // The cached totals mix green and senesced biomass, so the portions are walked one by one here.
  auto add_green = [&sum](const Canopy_accumulation &accumulation) {
    for (const Canopy_accumulation::Portion *portion : portions_of(accumulation))
      if (!portion->is_senesced()) sum += portion->get_current_biomass();
  };
  if (current) {
    add_green(get_current_accumulation());
    if (const auto *pending = get_pending_portion()) sum += pending->get_current_biomass();
  }
  if (previous) add_green(get_previous_accumulation());
  return sum;
}

bool Canopy_growth_common::has_totals() const {
  return get_current_accumulation().has_totals() || get_previous_accumulation().has_totals() ||
         get_pending_portion() != nullptr;
}

//--- the leaf-area-index based canopy

Canopy_growth_leaf_area_index_based::Canopy_growth_leaf_area_index_based(
    const Crop_parameters &parameters, const Crop_parameters::Phenology &phenology,
    const Crop_thermal_time_interface_immutable &thermal_time, Residue_receiver *residue_receiver,
    double *peak_leaf_area, bool leaf_regrowth)
    : Canopy_growth_common(parameters, thermal_time),
      LAI_parameters(parameters.canopy_growth_LAI_based),
      phenology(phenology),
      current(false, static_cast<uint8_t>(parameters.senesced_biomass_fate.get()),
              static_cast<uint32_t>(std::max<int16_t>(parameters.linger, 0))),
      previous(true, static_cast<uint8_t>(parameters.senesced_biomass_fate.get()),
               static_cast<uint32_t>(std::max<int16_t>(parameters.linger, 0))),
      leaf_regrowth(leaf_regrowth),
      peak_leaf_area(peak_leaf_area) {
  this->residue_receiver = residue_receiver;
}

Canopy_growth_leaf_area_index_based::~Canopy_growth_leaf_area_index_based() = default;

bool Canopy_growth_leaf_area_index_based::update() {
  // Interception comes last because it reads the green area from the rebuilt totals. total_LAI is
  // used as it stands, so it must be brought up to date before this call.
  invalidate_totals();
  current.update_totals();
  previous.update_totals();
  update_interception();
  return true;
}

bool Canopy_growth_leaf_area_index_based::restart() {
  senesced_today = false;
  return true;
}

bool Canopy_growth_leaf_area_index_based::place(std::unique_ptr<Portion> portion, bool as_pending) {
  invalidate_totals();
  if (!portion->is_valid()) return false;
  if (pending) {
    // With a regrowth area of 0.5 and 0.4 already pending, the room is 0.1: a portion of 0.05
    // joins the pending one, while one of 0.1 or more goes to the current accumulation.
    const double room = LAI_parameters.regrowth_GAI - pending->get_green_area();
    // A second initial portion joins the pending one rather than replacing it.
    if (as_pending || (room > 0 && portion->get_green_area() < room)) {
      pending->add(*portion);
      return true;
    }
  } else if (as_pending) {
    pending = std::move(portion);
    return true;
  }
  // release() hands the portion to the list; an invalid one was destroyed on the early return
  // above.
  current.append(portion.release());
  return true;
}

void Canopy_growth_leaf_area_index_based::emerge(double biomass, double GAI, bool adjust) {
  total_LAI = GAI;
  // Only the shortfall is added: with a GAI of 0.02 present and 0.05 asked, the new portion gets
  // 0.03. If the biomass shortfall is below 1e-8, place() rejects the portion and its area is not
  // added either.
  const double new_biomass = std::max(biomass - get_biomass(canopy_which::both), 0.0);
  const double new_area = std::max(GAI - get_GAI(canopy_which::both), 0.0);
  place(std::make_unique<Portion>(new_biomass, 0, new_area, 0, new_biomass), true);
  const double factor = adjust ? 0.75 + (1 - std::exp(-0.35 * GAI)) * 0.25 : 1.0;
  interception_total = interception_green = 1 - std::exp(-parameters.kc * GAI * factor);
  update();
}

void Canopy_growth_leaf_area_index_based::set_initial_portion(double GAI, double biomass) {
  place(std::make_unique<Portion>(biomass, 0, GAI, 0, biomass), true);
}

void Canopy_growth_leaf_area_index_based::reset_peak() {
  senesced_today = false;
  peak_GAI = 0;
  if (peak_leaf_area) *peak_leaf_area = 0;
}

void Canopy_growth_leaf_area_index_based::commit_pending() {
  // Before the peak, update_LAI_for_maturity() keeps the larger of total_LAI and the green area,
  // so an old value left here would persist.
  total_LAI = 0;
  if (pending) current.append(pending.release());
  invalidate_totals();
}

double Canopy_growth_leaf_area_index_based::remove_biomass(double amount, double reserve_GAI, bool newest_first,
                                                           Biomass_receiver &receiver) {
  // Both areas are read before anything is cut. The current one includes the pending portion,
  // which therefore counts towards the reserve although no biomass is taken from it.
  const double green_current = get_green_area(canopy_which::current);
  const double green_previous = get_green_area(canopy_which::previous);
  const double removed_previous = previous.remove_biomass(green_previous, amount, reserve_GAI, newest_first);
  // The previous accumulation is used up first, whatever newest_first says; that flag orders
  // portions only within each accumulation.
  amount -= removed_previous;
  const double removed_current = current.remove_biomass(green_current, amount, reserve_GAI, newest_first);
  const double removed = removed_previous + removed_current;
  receiver.add_biomass(Crop_biomass(removed, 0));
  // Interception still has its old value after this, until update() or update_interception() runs.
  total_LAI = get_GAI(canopy_which::both);
  return removed;
}

double Canopy_growth_leaf_area_index_based::get_relative_green_area(bool for_annuals) const {
  if (parameters.is_perennial() || !for_annuals) return 1;
  // Without a recorded peak the result is 1, whereas get_green_area_relative_to_peak() gives 0.
  if (peak_GAI > 0) {
    const double relative = get_green_area(canopy_which::current) / peak_GAI;
    if (relative < 1) return relative;
  }
  return 1;
}

double Canopy_growth_leaf_area_index_based::interception_fraction(double LAI, bool for_PAR, bool adjust) const {
  // The PAR coefficient is 1.4 times kc, capped at 0.9: a kc of 0.5 gives 0.7, and 0.7 gives 0.9
  // instead of 0.98.
  const double k = for_PAR ? std::min(1.4 * parameters.kc, 0.9) : parameters.kc;
  const double c = for_PAR ? 0.25 : 0.35;
  // The factor rises from 0.75 for a sparse canopy towards 1 for a dense one. With kc 0.5, LAI 3
  // and for_PAR off it is about 0.91, so interception is 0.75, against 0.78 without adjustment.
  const double factor = adjust ? 0.75 + (1 - std::exp(-c * LAI)) * 0.25 : 1.0;
  return LAI > 1e-5 ? 1 - std::exp(-k * LAI * factor) : 0.0;
}

void Canopy_growth_leaf_area_index_based::update_interception() {
  interception_total = interception_fraction(total_LAI, false, true);
  interception_green = interception_fraction(get_GAI(canopy_which::both), false, true);
}

double Canopy_growth_leaf_area_index_based::get_green_area_relative_to_peak() const {
  return std::fabs(peak_GAI) < 1e-5 ? 0.0 : get_GAI(canopy_which::both) / peak_GAI;
}

double Canopy_growth_leaf_area_index_based::get_ET_crop_coefficient() const {
  const double K = parameters.ET_crop_coef;
  // The coefficient climbs linearly from 1 to K as LAI goes from 0 to 3: K 1.2 at LAI 1.5 gives
  // 1.1. A K of 1 or less is used unchanged.
  return K > 1 && total_LAI < 3 ? 1 + (K - 1) * total_LAI / 3 : K;
}

double Canopy_growth_leaf_area_index_based::get_relative_LAI() const {
  // A max_LAI of 0 or less means no limit, hence 1.
  return LAI_parameters.max_LAI > 0 ? std::min(1.0, total_LAI / LAI_parameters.max_LAI) : 1.0;
}

double Canopy_growth_leaf_area_index_based::limit_by_relative_LAI(double value, double floor, double exponent) const {
  const double f = get_relative_LAI();
  // With f 0.5 and exponent 0.5 the factors are 0.575 and 0.707, so a value of 10 becomes 5.75. At
  // f 1 the power term gives 1 and the value is unchanged. The floor wins even when it is above
  // the value passed in.
  return std::max(floor, value * std::min(1.15 * f, std::pow(f, exponent)));
}

double Canopy_growth_leaf_area_index_based::get_GAI(uint32_t which) const {
  double sum = 0;
  if (which & canopy_which::current) {
    sum += current.get_green_area();
    // The pending portion counts with its senesced area here, unlike in get_green_area().
    if (pending) sum += pending->get_area_including_senesced();
  }
  if (which & canopy_which::previous) sum += previous.get_green_area();
  return sum;
}

double Canopy_growth_leaf_area_index_based::get_LAI_including_senesced() const {
  double sum =
      current.get_green_area() + current.get_senesced_area() + previous.get_green_area() + previous.get_senesced_area();
  if (pending) sum += pending->get_area_including_senesced();
  return sum;
}

double Canopy_growth_leaf_area_index_based::get_LAI(bool recompute) const {
  // The stored total_LAI can follow the decline towards maturity, so it may differ from the sum
  // over the portions.
  return recompute ? get_LAI_including_senesced() : total_LAI;
}

bool Canopy_growth_leaf_area_index_based::age_portions(double thermal_time_today, double water_stress) {
  if (!ages_and_declines()) return true;
  // Stress speeds up ageing: 20 units of thermal time with sensitivity 0.5 and stress 0.4 count as
  // 24. The pending portion does not age here.
  const double effective = thermal_time_today * (1 + LAI_parameters.duration_stress_sensitivity * water_stress);
  for (Canopy_accumulation *accumulation : {&current, &previous}) {
    for (Common_portion *common : portions_of(*accumulation)) {
      auto *portion = static_cast<Portion *>(common);
      portion->age += effective;
      // The check for senesced portions matters because senesce() overwrites the senesced area
      // with the green area, which is 0 by then; a second call would lose it.
      if (portion->age > LAI_parameters.duration && !portion->is_senesced()) {
        portion->senesce();
        if (accumulation == &current) senesced_today = true;
      }
    }
  }
  invalidate_totals();
  // Runs at most once per canopy object, as nothing sets the count back to 0. The totals were
  // dropped just above and are not read in between, so the cleared values reach the next sum.
  if (senesced_today && partition_reset_count == 0 && leaf_regrowth) {
    for (Common_portion *portion : portions_of(current)) portion->clear_partition_biomass();
    partition_reset_count = 1;
    senesced_today = false;
  }
  return true;
}

bool Canopy_growth_leaf_area_index_based::grow(bool make_leaf_area, double biomass, double partition_biomass,
                                               double age) {
  double new_area = 0;
  if (make_leaf_area) {
    double partition_sum = current.get_partition_biomass() + previous.get_partition_biomass();
    if (pending) partition_sum += pending->get_partition_biomass();
    // The more partition biomass the canopy already holds, the less area new biomass makes. With a
    // stem_leaf_partition of 0.001, 900 present and 100 new, the divisor is 2 and the area is a
    // quarter of 100 * specific_leaf_area.
    const double divisor = 1 + LAI_parameters.stem_leaf_partition * (partition_sum + partition_biomass);
    new_area = partition_biomass * LAI_parameters.specific_leaf_area / (divisor * divisor);
  }
  return place(std::make_unique<Portion>(biomass, age, new_area, 0, partition_biomass), false);
}

// The argument is compared with the phenology thresholds, so it must be on their scale, unlike the
// amount age_portions() adds to each age.
double Canopy_growth_leaf_area_index_based::update_LAI_for_maturity(double thermal_time_today) {
  const double green = get_GAI(canopy_which::both);
  const bool declines = ages_and_declines() && parameters.harvested_part.get() != crop_labels::fruit_part &&
                        phenology.maturity_significant;
  if (declines) {
    const double peak_at = phenology.peak_LAI, maturity = phenology.maturity;
    const double fraction = LAI_parameters.fract_LAI_mature;
    if (peak_at >= thermal_time_today) {
      // Until the peak, total_LAI can only rise, and peak_GAI follows it as the starting point for
      // the decline.
      total_LAI = std::max(green, total_LAI);
      peak_GAI = total_LAI;
      if (peak_leaf_area) *peak_leaf_area = total_LAI;
    } else if (thermal_time_today >= maturity) {
      total_LAI = peak_GAI * fraction;
    } else {
      // A straight line from the peak to the mature fraction: with peak_GAI 6, fraction 0.5, peak
      // at 1000 and maturity at 1800, time 1400 gives 4.5. The divisor is positive, since this
      // branch needs a time after the peak and before maturity.
      total_LAI = peak_GAI - (peak_GAI - peak_GAI * fraction) * (thermal_time_today - peak_at) / (maturity - peak_at);
    }
  } else {
    total_LAI = green;
    if (peak_leaf_area && total_LAI > *peak_leaf_area) *peak_leaf_area = total_LAI;
  }
  if (total_LAI < 0) total_LAI = 0;
  // Keeps the total from falling below the green area, so total interception is not less than
  // green interception at the next update.
  total_LAI = std::max(total_LAI, green);
  return total_LAI;
}

void Canopy_growth_leaf_area_index_based::merge_into_pending(const Portion &portion) {
  // Copies from the argument, which stays with the caller. Unlike place(), this checks neither
  // validity nor the regrowth area. With nothing pending, the copy also brings its age along.
  if (pending)
    pending->add(portion);
  else
    pending = std::make_unique<Portion>(portion);
  invalidate_totals();
}

}  // namespace Tollimer
