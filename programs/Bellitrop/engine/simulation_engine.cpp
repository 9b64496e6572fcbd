/*
 * Runs a set of elements day by day from the start to the stop date and samples their values. The
 * composite hands each step to its elements in the order they were appended and joins their
 * results; the engine adds the calendar, the inspector sets and the exit code. Elements can read
 * the current date through a reference to the engine's today_date, which run() moves on after each
 * day.
 */
#include "programs/Bellitrop/engine/simulation_engine.h"

#include <cstdlib>
#include <ostream>

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/legacy_date.h"

namespace VD {

Simulation_element_composite::Simulation_element_composite(const int32_t &today, std::ostream &log)
    : Simulation_element_stepped(today), log(log) {}

Simulation_element_composite::~Simulation_element_composite() = default;

Simulation_element_stepped *Simulation_element_composite::append(std::unique_ptr<Simulation_element_stepped> element) {
  // The vector holds pointers, so the returned address stays valid as more elements are appended.
  // A null element must not be passed, since the steps dereference it.
  elements.push_back(std::move(element));
  return elements.back().get();
}

bool Simulation_element_composite::initialize() {
  bool result = Simulation_element_stepped::initialize();
  if (!result) log << "Simulation_element_composite::initialize() Simulation_element_abstract::initialize failed \n";
  for (auto &element : elements) {
    // The call stands left of && so that an element is initialized even after an earlier one
    // failed.
    result = element->initialize() && result;
    if (!result) log << "Simulation_element_composite::initialize() sub_element->initialize failed \n";
  }
  return result;
}

namespace {
// Runs the step of every element, also after a failure; the conjunction.
template <typename Step>
bool all_of(std::vector<std::unique_ptr<Simulation_element_stepped>> &elements, Step step) {
  bool result = true;
  for (auto &element : elements) result = step(*element) && result;
  return result;
}
}  // namespace

bool Simulation_element_composite::start() {
  const bool base = Simulation_element_stepped::start();
  return all_of(elements, [](Simulation_element_stepped &e) { return e.start(); }) && base;
}
bool Simulation_element_composite::start_year() {
  const bool base = Simulation_element_stepped::start_year();
  return all_of(elements, [](Simulation_element_stepped &e) { return e.start_year(); }) && base;
}
bool Simulation_element_composite::start_day() {
  const bool base = Simulation_element_stepped::start_day();
  return all_of(elements, [](Simulation_element_stepped &e) { return e.start_day(); }) && base;
}
bool Simulation_element_composite::process_day() {
  const bool base = Simulation_element_stepped::process_day();
  return all_of(elements, [](Simulation_element_stepped &e) { return e.process_day(); }) && base;
}
bool Simulation_element_composite::end_day() {
  const bool result = all_of(elements, [](Simulation_element_stepped &e) { return e.end_day(); });
  Simulation_element_stepped::end_day();
  return result;
}
bool Simulation_element_composite::end_year() {
  const bool result = all_of(elements, [](Simulation_element_stepped &e) { return e.end_year(); });
  return Simulation_element_stepped::end_year() && result;
}
bool Simulation_element_composite::stop() {
  const bool base = Simulation_element_stepped::stop();
  return all_of(elements, [](Simulation_element_stepped &e) { return e.stop(); }) && base;
}

// The base is built before today_date is initialized. It only binds the reference, and no base
// constructor may read the date through it.
Simulation_engine::Simulation_engine(std::ostream &log) : Simulation_element_composite(today_date, log) {}

Simulation_engine::~Simulation_engine() = default;

bool Simulation_engine::initialize() {
  // Level 0 tests bit 0x01 and level 1 bit 0x02. The sets are made before the elements are
  // initialized, so an element can add inspectors in its own initialize().
  for (uint8_t level = 0; level < 2; ++level)
    if ((inspection & (1u << level)) && !inspectors[level])
      inspectors[level] = std::make_unique<Inspectors>(today_date, level);
  return Simulation_element_composite::initialize();
}

bool Simulation_engine::start() {
  today_date = start_date;
  bool result = Simulation_element_composite::start();
  // A run that begins on day 1 gets its start_year() from the loop in run(); calling it here too
  // would start that year twice. From 2000364 to 2001004 it runs here and again on 2001001.
  if (day_of_year(start_date) != 1) result = start_year() && result;
  for (auto &set : inspectors)
    if (set) set->register_emanator(description);
  return result;
}

bool Simulation_engine::start_year() {
  const bool result = Simulation_element_composite::start_year();
  // Only the annual set starts afresh. run() calls this before the day's steps, so the sample of
  // day 1 falls in the new year.
  if (inspectors[1]) inspectors[1]->start_year_samples();
  return result;
}

bool Simulation_engine::end_day() {
  const bool result = Simulation_element_composite::end_day();
  for (auto &set : inspectors)
    if (set) set->take_daily_samples();
  return result;
}

Inspectors *Simulation_engine::get_inspectors(uint8_t level) const {
  return level < 2 ? inspectors[level].get() : nullptr;
}

Inspector *Simulation_engine::add_inspector(std::unique_ptr<Inspector> inspector) {
  // The level is read before the inspector is moved. An inspector without a set is destroyed with
  // the argument.
  Inspectors *set = inspector ? get_inspectors(inspector->get_level()) : nullptr;
  return set ? &set->add(std::move(inspector)) : nullptr;
}

int Simulation_engine::run() {
  if (!is_ready()) return 1;
  today_date = start_date;
  if (!initialize() || !start()) return 1;
  today_date = start_date;
  bool day_failed = false;
  while (today_date <= stop_date && !day_failed) {
    log << run_date_text(today_date);
    bool day = true;
    if (day_of_year(today_date) == 1) day = start_year() && day;
    // Separate variables keep a failed step from skipping the rest of the day.
    const bool started = start_day();
    const bool processed = process_day();
    const bool ended = end_day();
    day = day && started && processed && ended;
    // A run that stops within a year gets no end_year() for it.
    if (is_last_day_of_year(today_date)) end_year();
    log << '\r';
    if (!day) day_failed = true;
    today_date = next_day(today_date);
  }
  // stop() runs after a failed day too, but the failed day then decides the exit code.
  const bool stopped = stop();
  if (day_failed) return 2;
  return stopped && today_date >= start_date ? 0 : 1;
}

std::string run_date_text(int32_t date) {
  // Year, month, day unpadded, "-" between them, the day of year after them.
  return legacy::ORVEX::Date(date, 83, 132, '-', true).as_string();
}

// The remainder takes the sign of the date, so abs is needed for negative ones: -1120 % 1000 is
// -120, which gives day 120.
uint16_t day_of_year(int32_t date) { return static_cast<uint16_t>(std::abs(date % 1000)); }

int32_t next_day(int32_t date) {
  const int32_t year = date / 1000;
  const uint16_t day = day_of_year(date);
  // 2000 has 366 days, so 2000365 leads to 2000366, and 2000366 to 2001001.
  if (day >= ORVEX::date_days_in_year(static_cast<int16_t>(year))) return (year + 1) * 1000 + 1;
  return date + 1;
}

bool is_last_day_of_year(int32_t date) {
  return day_of_year(date) == ORVEX::date_days_in_year(static_cast<int16_t>(date / 1000));
}

}  // namespace VD
