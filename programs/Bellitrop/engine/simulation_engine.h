#pragma once
// The day-by-day frame of the phenology tool: elements with a fixed protocol
// of run, year and day steps, a composite that passes each step on to its
// elements, and the engine that runs them from the start to the stop date.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Verdano/source/inspectors.h"

namespace VD {

// The protocol of the tool's day-stepped objects; each step answers whether
// it succeeded.
class Simulation_element_stepped {
public:
  // today: the run's current date (YYYYDDD), which must outlive the element.
  explicit Simulation_element_stepped(const int32_t &today) : today(today) {}
  virtual ~Simulation_element_stepped() = default;
  virtual bool is_ready() const { return true; }
  virtual bool initialize() { return true; }
  virtual bool start() { return true; }
  virtual bool start_year() { return true; }
  virtual bool start_day() { return true; }
  virtual bool process_day() { return true; }
  virtual bool end_day() { return true; }
  virtual bool end_year() { return true; }
  virtual bool stop() { return true; }

protected:
  const int32_t &today;
};

class Simulation_element_composite : public Simulation_element_stepped {
public:
  Simulation_element_composite(const int32_t &today, std::ostream &log);
  ~Simulation_element_composite() override;

  bool initialize() override;
  bool start() override;
  bool start_year() override;
  bool start_day() override;
  bool process_day() override;
  bool end_day() override;
  bool end_year() override;
  bool stop() override;

  // The composite owns the element; answers it.
  Simulation_element_stepped *append(std::unique_ptr<Simulation_element_stepped> element);

protected:
  std::ostream &log;
  std::vector<std::unique_ptr<Simulation_element_stepped>> elements;
};

class Simulation_engine : public Simulation_element_composite {
public:
  // Bits of the control's inspection: the sets of daily (level 0) and
  // annual (level 1) inspectors.
  static constexpr uint32_t inspect_daily = 0x01;
  static constexpr uint32_t inspect_annually = 0x02;

  // log receives the daily progress and the messages.
  explicit Simulation_engine(std::ostream &log);
  ~Simulation_engine() override;

  // The whole run; the exit code: 0 success, 1 failed initialization, start
  // or final step, 2 a failed day.
  virtual int run();
  // Creates the inspector set of each level whose inspection bit is set
  // (once: a set made earlier keeps its inspectors), then initializes the
  // elements.
  bool initialize() override;
  // Also registers the inspector sets as emanators under the description.
  bool start() override;
  // Then the annual inspectors start the year's samples.
  bool start_year() override;
  // Then every inspector whose context is active takes the day's sample.
  bool end_day() override;

  // The inspector set of the level (0 or 1), when inspection created it.
  Inspectors *get_inspectors(uint8_t level) const;
  // Adds an inspector to the set of its level; none (and nothing added)
  // when that set does not exist.
  Inspector *add_inspector(std::unique_ptr<Inspector> inspector);

  // The run's current date, for the elements.
  const int32_t &ref_today() const { return today_date; }

  int32_t start_date = 0;
  int32_t stop_date = 0;
  uint32_t inspection = 0;
  std::string description;

protected:
  int32_t today_date = 0;
  std::unique_ptr<Inspectors> inspectors[2];
};

// The text of a date of the run: year-month-day and the day of year.
std::string run_date_text(int32_t date);
// The date after date by the calendar; year 0 is a leap year, so that a
// season counted from year 0 runs over its end as the crop's day counter does.
int32_t next_day(int32_t date);
uint16_t day_of_year(int32_t date);
bool is_last_day_of_year(int32_t date);

}  // namespace VD
