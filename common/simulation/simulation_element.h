#pragma once
// Simulation elements: objects with a fixed life cycle (run and day steps)
// that the owner of a run calls in order, bound to the run's current date.

#include "orvex/chronometry/date_cowl_const.h"
#include "orvex/container/item.h"

#include <cstdint>
#include <string>

namespace VD {

class Emanator;

class Simulation_element : public virtual ORVEX::Item {
public:
  ~Simulation_element() override = default;
  virtual bool initialize() { return true; }
  virtual bool is_finished() const { return false; }
  virtual bool is_ready() const = 0;
  virtual bool start() = 0;
  virtual bool end() = 0;
  virtual int32_t start_day() = 0;
  virtual int32_t process_day() = 0;
  virtual bool end_day() = 0;
  virtual bool begin() = 0;
  virtual bool process() = 0;
  virtual bool clear_status() { return true; }
  virtual bool is_valid() const { return true; }
  // Announces the element to the emanator registry; the first text is not
  // used. Answers the new emanator, or none.
  virtual Emanator *emanate(const std::string &unused, Emanator *context, const std::string &description) = 0;
  virtual std::string get_emanation_name() const { return {}; }
  virtual int32_t get_code() const { return 0; }
  virtual int32_t get_code_default() const { return get_code(); }
};

class Simulation_element_abstract : public virtual Simulation_element {
public:
  static constexpr uint8_t begun = 0x01;
  static constexpr uint8_t finished = 0x02;

protected:
  const int32_t *today;  // the run's current date (YYYYDDD), not owned
  ORVEX::Date_cowl_const_32 simulation_date;
  Simulation_element *delegate = nullptr;  // not owned
  uint8_t status = 0;

public:
  explicit Simulation_element_abstract(const int32_t &today);
  // Withdraws the element's emanator from the registry, if it announced
  // itself, so that no emanator outlives its element.
  ~Simulation_element_abstract() override;

  bool initialize() override { return true; }
  bool is_finished() const override { return (status & finished) != 0; }
  bool is_ready() const override { return true; }
  bool start() override;
  bool end() override;
  int32_t start_day() override;
  int32_t process_day() override;
  bool end_day() override;
  bool begin() override;
  // Begins the element first when nothing is set in its status.
  bool process() override;
  virtual int32_t notify(int32_t message);
  virtual const ORVEX::Date_const_abstract &get_simulation_date_item() const { return simulation_date; }
  // Keeps only the finished bit; answers the former finished bit.
  bool clear_status() override;
  Emanator *emanate(const std::string &unused, Emanator *context, const std::string &description) override;

  void set_delegate(Simulation_element *element) { delegate = element; }
  Simulation_element *get_delegate() const { return delegate; }
  uint8_t get_status() const { return status; }
};

}  // namespace VD
