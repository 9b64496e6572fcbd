/*
 * Keeps one list item per time step, holding its variable codes in the order they were first asked
 * for; an item or a code is added when the search for it finds none.
 */
#include "orvex/tabular/optation.h"

namespace VD {

Optation_temporal *Optation::find_time_step(uint32_t time_step) const {
  return dynamic_cast<Optation_temporal *>(find_nat32(time_step));
}

void Optation::optate(uint32_t variable_code, uint32_t time_step) {
  Optation_temporal *temporal = find_time_step(time_step);
  if (!temporal) temporal = static_cast<Optation_temporal *>(append(new Optation_temporal(time_step)));
  const uint32_t count = temporal->variables.get_count();
  for (uint32_t i = 0; i < count; ++i)
    if (temporal->variables.get(i) == variable_code) return;
  temporal->variables.append(variable_code);
}

Optation &optation() {
  static Optation registry;
  return registry;
}

}  // namespace VD
