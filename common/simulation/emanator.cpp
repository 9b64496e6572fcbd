/*
 * Keeps one process-wide list of emanators keyed by element address and ties the life of an
 * emanator to the examination. emanate() creates the emanator with a level 0 period and has the
 * examination open inspections on it; destroying the emanator concludes its inspections and
 * releases its associates. The examination has to exist before emanate() is called, or nothing is
 * registered.
 */
#include "common/simulation/emanator.h"

#include "common/simulation/examination.h"

#include <iostream>
#include <memory>
#include <vector>

namespace VD {

Emanator::Emanator(const std::string &description_, const std::string &name_, int32_t level_,
                   Simulation_element_abstract *element_, Emanator *context_)
    : description(description_), name(name_), level(level_), element(element_), context(context_) {}

Emanator::~Emanator() {
  // find() stays silent when there is no examination, whereas get() would write an error.
  // conclude() must come before release_emanator(), because it recognises the inspections by the
  // emanator pointer that the release clears.
  if (Examination *examination = Examination::find()) {
    examination->conclude(0, *this, take_last_sample);
    examination->release_emanator(*this);
  }
}

int32_t Emanator::compare(const ORVEX::Item &other) const {
  const auto *emanator = dynamic_cast<const Emanator *>(&other);
  if (emanator == nullptr) return -1;
  if (emanator->element == element) return 0;
  return element < emanator->element ? -1 : 1;
}

void Emanator::append_path(ORVEX::Text_list &path) const {
  // The context links run from inner to outer, so they are collected first and then read
  // backwards.
  std::vector<const Emanator *> chain;
  for (const Emanator *at = this; at != nullptr; at = at->context) chain.push_back(at);
  for (auto at = chain.rbegin(); at != chain.rend(); ++at)
    if (!(*at)->description.empty()) path.add_string((*at)->description);
}

namespace {

std::unique_ptr<Emanators> &registry() {
  static std::unique_ptr<Emanators> the_registry;
  return the_registry;
}

}  // namespace

Emanators::Emanators(const int32_t &today_) : ORVEX::Enumeration_list(true, true), today(&today_) {}

Emanators::~Emanators() = default;

Emanators &Emanators::instance(const int32_t &today) {
  if (!registry()) registry().reset(new Emanators(today));
  return *registry();
}

Emanators *Emanators::get() { return registry().get(); }

Emanator *Emanators::emanate(Simulation_element_abstract *element, const std::string &description,
                             const std::string &name, int32_t level, Emanator *context,
                             const ORVEX::Date_const_abstract &date) {
  Examination *examination = Examination::get();
  if (examination == nullptr) return nullptr;
  auto *emanator = new Emanator(description, name, level, element, context);
  auto *period = examination->add_period(new Inspection::Period(date.get_datetime64(), 0, "", context));
  if (append(emanator) == nullptr) {
    std::cout << "error: duplicate emanator" << std::endl;
    return nullptr;
  }
  // Set once the emanator has been admitted; conclude() completes periods by this pointer.
  period->owner = emanator;
  examination->associate(*period, 0x1900, *emanator, 0x183F);
  return emanator;
}

Emanator *Emanators::find_emanator(const Simulation_element_abstract *element) const {
  auto walk = iterator();
  for (ORVEX::Item *item = walk->first(); item != nullptr; item = walk->next()) {
    auto *emanator = dynamic_cast<Emanator *>(item);
    if (emanator != nullptr && emanator->is_key(element)) return emanator;
  }
  return nullptr;
}

bool Emanators::withdraw(const Simulation_element_abstract *element) {
  Emanator *emanator = find_emanator(element);
  if (emanator == nullptr) return false;
  // Detached first, so the list no longer holds the emanator when it is deleted; the flag must be
  // cleared before the delete, since the destructor reads it.
  detach(emanator);
  emanator->take_last_sample = false;
  delete emanator;
  return true;
}

}  // namespace VD
