/*
 * Samples the variables of simulation elements over periods and gathers their statistics.
 * associate() opens an inspection for each matching inspector, inspect_all() adds a sample to the
 * active ones, and conclude() tallies an emanator's inspections into stores and moves them to a
 * concluded list. Inspections refer to their inspector and period by reference, so both must
 * outlive their use. An emanator has to be concluded before it is released.
 */
#include "common/simulation/examination.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace VD {

namespace {

using ORVEX::statistical::Sample_cumulative;

// The next serial number of an inspection; the first is 1.
int32_t next_inspection_id() {
  static int32_t last_id = 0;
  return ++last_id;
}

// A cumulative sample of the element type of the variable; none for an
// unknown type code.
std::unique_ptr<ORVEX::statistical::Sample> sample_for(const Associate_scalar::Number &number) {
  // Number's constructor sets the address and the type code from the same variable, so the cast in
  // the chosen case gives back its real type.
  void *address = number.get_address();
  switch (number.get_value_type()) {
    case ORVEX::Number_keyed::uint8_type:
      return std::make_unique<Sample_cumulative<uint8_t, float>>(*static_cast<uint8_t *>(address));
    case ORVEX::Number_keyed::uint16_type:
      return std::make_unique<Sample_cumulative<uint16_t, float>>(*static_cast<uint16_t *>(address));
    case ORVEX::Number_keyed::uint32_type:
      return std::make_unique<Sample_cumulative<uint32_t, float>>(*static_cast<uint32_t *>(address));
    case ORVEX::Number_keyed::int8_type:
      return std::make_unique<Sample_cumulative<int8_t, float>>(*static_cast<int8_t *>(address));
    case ORVEX::Number_keyed::int16_type:
      return std::make_unique<Sample_cumulative<int16_t, float>>(*static_cast<int16_t *>(address));
    case ORVEX::Number_keyed::int32_type:
      return std::make_unique<Sample_cumulative<int32_t, float>>(*static_cast<int32_t *>(address));
    case ORVEX::Number_keyed::float32_type:
      return std::make_unique<Sample_cumulative<float, float>>(*static_cast<float *>(address));
    case ORVEX::Number_keyed::float64_type:
      return std::make_unique<Sample_cumulative<double, float>>(*static_cast<double *>(address));
    default:
      // The inspection then stays without a sample: inspecting it does nothing and its statistics
      // read NaN.
      return nullptr;
  }
}

// Calls visit on every item of the list that is a T, from the first, until
// the first item of another type; visit may detach the item it is given
// through the iterator.
template <typename T, typename Visit>
void walk_while(ORVEX::Container &list, Visit visit) {
  auto walk = list.iterator();
  ORVEX::Item *item = walk->first();
  while (item != nullptr) {
    T *typed = dynamic_cast<T *>(item);
    if (typed == nullptr) return;
    // After a detach the iterator stands before the following item.
    visit(*typed, *walk);
    item = walk->next();
  }
}

std::unique_ptr<Examination> &the_examination() {
  static std::unique_ptr<Examination> examination;
  return examination;
}

}  // namespace

// Associates

Associate::Associate(Emanator &emanator_, const std::string &name_, ORVEX::Units_code units_, int32_t statistic_)
    : units(units_), emanator(&emanator_), name(name_), statistic(statistic_) {}

const std::string &Associate::get_qualified_label(char separator) const {
  // A kept label is returned as it is, so the separator of the first call stays in it and a later
  // change of name or separator has no effect.
  if (!qualified_label) {
    ORVEX::Text_list path;
    if (emanator != nullptr) emanator->append_path(path);
    path.add_string(name);
    // The bounds keep the index inside the label table; a value outside them adds nothing to the
    // label.
    if (statistic > 0 && statistic <= ORVEX::statistical::final_statistic)
      path.add_string(ORVEX::statistical::statistic_labels[statistic]);
    std::string joined;
    path.append_to_string(joined, separator);
    // Runs over the joined text, so a '/' within a description or name is replaced too, as is a
    // '/' given as separator.
    for (char &c : joined)
      if (c == '/') c = '.';
    qualified_label = joined;
  }
  return *qualified_label;
}

// Inspections

Inspection::Period::Period(double initiation_, uint8_t level_, const std::string &name_, Emanator *context_)
    : Period_clad(initiation_, level_, name_), context(context_) {}

Inspection::Inspection(Inspector_scalar &inspector_, Period &period_, ORVEX::Units_code time_step_,
                       uint16_t statistic_mask)
    : id(next_inspection_id()),
      inspector(inspector_),
      period(period_),
      time_step(time_step_),
      sample(sample_for(inspector_.number)) {
  if (sample) sample->set_applicable(statistic_mask);
}

Inspection::~Inspection() = default;

int32_t Inspection::compare(const ORVEX::Item &other) const {
  const auto *inspection = dynamic_cast<const Inspection *>(&other);
  if (inspection == nullptr || &inspection->inspector != &inspector) return -1;
  return period.compare(inspection->period);
}

bool Inspection::inspect() {
  // A released emanator (null) or state 3 skips the sample, and the answer is true all the same.
  if (inspector.emanator != nullptr && inspector.emanator->state != 3 && sample) sample->append_current();
  return true;
}

bool Inspection::reset() {
  if (sample) sample->reset();
  return true;
}

bool Inspection::is_statistic_selected(uint8_t index) const { return sample && sample->is_applicable(index); }

double Inspection::get_statistic(uint8_t index) const {
  if (!sample) return std::numeric_limits<double>::quiet_NaN();
  // The deviation statistics are computed on request; their stored entries
  // would be out of date.
  if (index == ORVEX::statistical::stddev_statistic) return sample->get_standard_deviation();
  if (index == ORVEX::statistical::coefvar_statistic) return sample->get_coefficient_of_variation();
  return sample->get_statistic(index);
}

// Tally stores

Examination::Inspection_tally_store::Inspection_tally_store(Inspector_scalar &inspector_, Inspection::Period &period_,
                                                            ORVEX::Units_code time_step_)
    : inspector(inspector_), time_step(time_step_), period(period_) {}

Examination::Inspection_tally_store::~Inspection_tally_store() = default;

int32_t Examination::Inspection_tally_store::compare(const ORVEX::Item &other) const {
  const auto *store = dynamic_cast<const Inspection_tally_store *>(&other);
  // The whole conjunction is the condition of the ?: operator. The time step takes no part, so a
  // store found again keeps the time step it was created with.
  return store != nullptr && &store->inspector == &inspector && period.compare(store->period) == 0 ? 0 : -1;
}

bool Examination::Inspection_tally_store::is_key_string(const std::string &key) const {
  return inspector.get_qualified_label('.') == key;
}

bool Examination::Inspection_tally_store::tally(const Inspection &inspection) {
  for (uint8_t index = 0; index < datasets.size(); ++index) {
    if (!inspection.is_statistic_selected(index)) continue;
    // Made on first use, so an unselected statistic costs no dataset.
    if (!datasets[index]) datasets[index] = std::make_unique<Dataset>(placeholder);
    datasets[index]->append(inspection.get_statistic(index));
  }
  return true;
}

const Examination::Inspection_tally_store::Dataset *Examination::Inspection_tally_store::get_dataset(
    uint8_t index) const {
  // Null for an index of 13 or more as well as for a statistic not tallied so far.
  return index < datasets.size() ? datasets[index].get() : nullptr;
}

// The examination

Examination::Examination(const int32_t &today_, uint16_t statistic_mask_)
    : today(&today_),
      statistic_mask(statistic_mask_),
      associates(false, true),
      inspections(false, true),
      concluded(false, true),
      concluded_level_1(false, true),
      tally_stores(true, true),
      periods(false, true) {}

Examination::~Examination() = default;

Examination &Examination::create(const int32_t &today, uint16_t statistic_mask) {
  // Both arguments count on the creating call alone; today is kept as a pointer, so the caller's
  // variable must outlive the examination.
  if (!the_examination()) the_examination() = std::make_unique<Examination>(today, statistic_mask);
  return *the_examination();
}

Examination *Examination::get() {
  if (!the_examination()) std::cerr << "error(programming): examination have not been instanciated." << std::endl;
  return the_examination().get();
}

Examination *Examination::find() { return the_examination().get(); }

void Examination::destroy() { the_examination().reset(); }

Associate *Examination::add_associate(Associate *associate) {
  return dynamic_cast<Associate *>(associates.append(associate));
}

Inspection::Period *Examination::add_period(Inspection::Period *period) {
  return dynamic_cast<Inspection::Period *>(periods.append(period));
}

bool Examination::associate(Inspection::Period &period, ORVEX::Units_code time_step, const Emanator &emanator,
                            uint16_t mask) {
  bool result = false;
  walk_while<Associate>(associates, [&](Associate &candidate, ORVEX::Container::Iterator &) {
    auto *inspector = dynamic_cast<Inspector_scalar *>(&candidate);
    // Inspectors are matched by level, not by emanator, so one period can get inspections of
    // several elements. The levels are compared in their low 8 bits: 258 matches 2.
    if (inspector != nullptr && candidate.is_inspected() && candidate.emanator != nullptr &&
        static_cast<uint8_t>(candidate.emanator->level) == static_cast<uint8_t>(emanator.level)) {
      // A statistic needs its bit in both masks: 0x183F with an examination mask of 0x0003 leaves
      // 0x0003. Inspectors added after this call get no inspection from it.
      inspections.append(new Inspection(*inspector, period, time_step, static_cast<uint16_t>(mask & statistic_mask)));
      result = true;
    }
  });
  return result;
}

bool Examination::conclude(uint8_t level, const Emanator &emanator, bool take_last_sample) {
  const double now = static_cast<double>(*today);
  walk_while<Inspection::Period>(periods, [&](Inspection::Period &period, ORVEX::Container::Iterator &) {
    // Goes by owner without looking at the level, so a period of another level is completed here
    // too.
    if (period.owner == &emanator) period.complete(now);
  });
  walk_while<Inspection>(inspections, [&](Inspection &inspection, ORVEX::Container::Iterator &walk) {
    const uint8_t period_level = inspection.period.get_level();
    // With level 0, periods of level 0 and 2 pass and those of level 1 stay active. The check is
    // on the inspector's emanator, which need not be the period's owner.
    if (inspection.inspector.emanator != &emanator || (period_level != level && period_level != 2)) return;
    // The last sample has to precede the tally, which copies the statistics as they stand.
    if (take_last_sample) inspection.inspect();
    tally(inspection);
    // The inspection leaves the active list before it joins a concluded one, so inspect_all() no
    // longer samples it; level 1 goes to a list of its own.
    walk.detach_current();
    (period_level == 1 ? concluded_level_1 : concluded).append(&inspection);
  });
  return true;
}

void Examination::release_emanator(const Emanator &emanator) {
  walk_while<Associate>(associates, [&](Associate &associate, ORVEX::Container::Iterator &) {
    if (associate.emanator == &emanator) {
      // Called for its side effect: the label must be built while the emanator's context chain can
      // still be read; afterwards it would hold just the name and statistic.
      associate.get_qualified_label('.');
      associate.emanator = nullptr;
    }
  });
}

bool Examination::tally(const Inspection &inspection) {
  return provide_tally_store(inspection, inspection.time_step.get()).tally(inspection);
}

Examination::Inspection_tally_store &Examination::provide_tally_store(const Inspection &inspection,
                                                                      ORVEX::Units_code time_step) {
  // Serves as the search key and, when no store matches, becomes the new store; otherwise it is
  // deleted. Concluding the same inspector again over an equal period therefore adds to the
  // existing datasets.
  auto *store = new Inspection_tally_store(inspection.inspector, inspection.period, time_step);
  if (auto *held = dynamic_cast<Inspection_tally_store *>(tally_stores.find_matching(store))) {
    delete store;
    return *held;
  }
  tally_stores.append(store);
  return *store;
}

// Answers true even when the list is empty or no inspection could be sampled.
bool Examination::inspect_all() {
  walk_while<Inspection>(inspections,
                         [](Inspection &inspection, ORVEX::Container::Iterator &) { inspection.inspect(); });
  return true;
}

}  // namespace VD
