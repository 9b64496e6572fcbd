#pragma once
// Inspectors of a day-stepped run: simulated float64 values sampled day by
// day, gathered in one set per level (0 daily, 1 annual) that registers as an
// emanator for output.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "common/simulation/simulation_element.h"
#include "orvex/container/item.h"
#include "orvex/statistics/sample.h"
#include "orvex/validate/parameter_abstract.h"

namespace VD {

class Emanator;

class Inspector : public ORVEX::Item {
public:
  // variable: the simulated value, described by properties (name, short
  // name, caption, units); both outlive the inspector. context: the emanator
  // of the object that emits the value (not owned; may be null). With
  // keep_dataset the sample keeps every value, otherwise only its sums.
  Inspector(double &variable, const ORVEX::Parameter_properties_literal &properties, const Emanator *context,
            uint8_t level, bool keep_dataset);
  ~Inspector() override;

  // The context's qualified name (its chain of descriptions joined by "."),
  // ".", and the variable's name; built on the first call and kept.
  const std::string &get_label() const;
  const char *label_string(std::string &buffer) const override;
  // Writes the label.
  bool write(std::ostream &out) const override;

  // Whether the emitting object is being inspected (no context, or a
  // context whose state is not 3).
  bool is_context_active() const;
  // The daily step: today's value joins the sample.
  bool take_daily_sample();
  // The yearly step: the sample starts afresh for the new year.
  bool start_year_sample();

  uint8_t get_level() const { return level; }
  const ORVEX::statistical::Sample &ref_sample() const { return *sample; }
  const ORVEX::Parameter_properties_literal &ref_properties() const { return properties; }

private:
  const ORVEX::Parameter_properties_literal &properties;
  const Emanator *context;
  uint8_t level;
  std::unique_ptr<ORVEX::statistical::Sample> sample;
  mutable std::string label;
};

// The inspectors of one level. The set is a simulation element so that it
// can announce itself to the emanator registry.
class Inspectors : public Simulation_element_abstract {
public:
  static constexpr uint16_t all_statistics = 63;

  Inspectors(const int32_t &today, uint8_t level, uint16_t statistic_mask = all_statistics);
  ~Inspectors() override;

  // The set owns the inspector; answers it.
  Inspector &add(std::unique_ptr<Inspector> inspector);
  // Registers the set as an emanator under the description; none when the
  // run keeps no examination (nothing would record the output).
  Emanator *register_emanator(const std::string &description);
  std::string get_emanation_name() const override { return "inspectors"; }

  // Every inspector whose context is active takes its daily step.
  bool take_daily_samples();
  // Every inspector takes its yearly step.
  bool start_year_samples();

  uint8_t get_level() const { return level; }
  uint16_t get_statistic_mask() const { return statistic_mask; }
  const std::vector<std::unique_ptr<Inspector>> &get_inspectors() const { return inspectors; }

private:
  uint8_t level;
  uint16_t statistic_mask;
  std::vector<std::unique_ptr<Inspector>> inspectors;
};

}  // namespace VD
