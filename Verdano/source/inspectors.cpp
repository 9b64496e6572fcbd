/*
 * Samples simulated values day by day and gathers the samplers in a set. The set passes the daily
 * step to inspectors with an active context and the yearly reset to the whole set. No value is
 * passed along: a sample is tied to its variable at construction and reads it on the daily step,
 * so the variable must hold the day's value by then.
 */
#include "Verdano/source/inspectors.h"

#include <ostream>

#include "common/simulation/emanator.h"
#include "common/simulation/examination.h"
#include "orvex/container/text_list.h"
#include "orvex/statistics/sample_dataset.h"

namespace VD {

namespace {

// Emanators whose state is 3 are not inspected.
constexpr int32_t emanator_not_inspected = 3;

}  // namespace

Inspector::Inspector(double &variable, const ORVEX::Parameter_properties_literal &properties_, const Emanator *context_,
                     uint8_t level_, bool keep_dataset)
    : properties(properties_), context(context_), level(level_) {
  if (keep_dataset)
    sample = std::make_unique<ORVEX::statistical::Sample_dataset_clad<double, float, float>>(variable);
  else
    sample = std::make_unique<ORVEX::statistical::Sample_cumulative<double, float>>(variable);
}

Inspector::~Inspector() = default;

const std::string &Inspector::get_label() const {
  // A context chain of field and crop with the name yield gives "field.crop.yield". Later changes
  // of a description do not reach a label already built.
  if (label.empty()) {
    if (context) {
      ORVEX::Text_list path;
      context->append_path(path);
      if (path.append_to_string(label, '.') > 0) label += '.';
    }
    label += properties.name ? properties.name : "";
  }
  return label;
}

const char *Inspector::label_string(std::string &buffer) const {
  buffer += get_label();
  return buffer.c_str();
}

bool Inspector::write(std::ostream &out) const {
  out << get_label();
  return out.good();
}

bool Inspector::is_context_active() const { return !context || context->state != emanator_not_inspected; }

bool Inspector::take_daily_sample() {
  sample->append_current();
  return true;
}

bool Inspector::start_year_sample() {
  sample->reset();
  return true;
}

Inspectors::Inspectors(const int32_t &today, uint8_t level_, uint16_t statistic_mask_)
    : Simulation_element_abstract(today), level(level_), statistic_mask(statistic_mask_) {}

Inspectors::~Inspectors() = default;

Inspector &Inspectors::add(std::unique_ptr<Inspector> inspector) {
  inspectors.push_back(std::move(inspector));
  // The inspector lives on the heap, so this reference survives growth of the vector.
  return *inspectors.back();
}

Emanator *Inspectors::register_emanator(const std::string &description) {
  if (!Examination::find()) return nullptr;
  return emanate({}, nullptr, description);
}

bool Inspectors::take_daily_samples() {
  bool taken = true;
  // The call stands before && so that one failure does not keep later inspectors from sampling.
  for (auto &inspector : inspectors)
    if (inspector->is_context_active()) taken = inspector->take_daily_sample() && taken;
  return taken;
}

bool Inspectors::start_year_samples() {
  bool started = true;
  // Inactive inspectors are reset too, or an earlier year's values would remain when their context
  // becomes active again.
  for (auto &inspector : inspectors) started = inspector->start_year_sample() && started;
  return started;
}

}  // namespace VD
