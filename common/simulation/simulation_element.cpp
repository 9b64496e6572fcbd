/*
 * Gives an element its default life cycle: steps are forwarded to the delegate if there is one and
 * otherwise succeed, with 1 as the answer of the day steps. The begun bit, set by begin and
 * cleared by end, decides whether process begins the element first.
 */
#include "common/simulation/simulation_element.h"

#include "common/simulation/emanator.h"

namespace VD {

Simulation_element_abstract::Simulation_element_abstract(const int32_t &today_)
    : today(&today_), simulation_date(today_) {}

Simulation_element_abstract::~Simulation_element_abstract() {
  // The registry may be absent at this point, hence the null test.
  if (Emanators *registry = Emanators::get()) registry->withdraw(this);
}

bool Simulation_element_abstract::start() { return delegate == nullptr || delegate->start(); }

bool Simulation_element_abstract::end() {
  const bool ended = delegate == nullptr || delegate->end();
  status &= static_cast<uint8_t>(~begun);
  return ended;
}

int32_t Simulation_element_abstract::start_day() { return delegate != nullptr ? delegate->start_day() : 1; }

int32_t Simulation_element_abstract::process_day() { return delegate != nullptr ? delegate->process_day() : 1; }

bool Simulation_element_abstract::end_day() { return delegate == nullptr || delegate->end_day(); }

bool Simulation_element_abstract::begin() {
  const bool begun_ok = delegate == nullptr || delegate->begin();
  // The bit is set even when the delegate fails to begin, so process does not try again.
  status |= begun;
  return begun_ok;
}

bool Simulation_element_abstract::process() {
  bool result = true;
  // A finished element has a nonzero status and is not begun. A failed begin does not stop the
  // processing below, but it makes the result false.
  if (status == 0) result = begin();
  const bool processed = delegate == nullptr || delegate->process();
  return result && processed;
}

int32_t Simulation_element_abstract::notify(int32_t message) {
  // notify is not part of the Simulation_element interface, so a delegate of another kind, like no
  // delegate, yields 0.
  auto *abstract = dynamic_cast<Simulation_element_abstract *>(delegate);
  return abstract != nullptr ? abstract->notify(message) : 0;
}

bool Simulation_element_abstract::clear_status() {
  const bool was_finished = (status & finished) != 0;
  status &= finished;
  return was_finished;
}

Emanator *Simulation_element_abstract::emanate(const std::string &, Emanator *context, const std::string &description) {
  return Emanators::instance(*today).emanate(this, description, get_emanation_name(), 0, context,
                                             get_simulation_date_item());
}

}  // namespace VD
