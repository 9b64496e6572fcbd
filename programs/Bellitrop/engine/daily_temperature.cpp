/*
 * Computes the day's average temperature once; further calls change nothing until invalidate() has
 * cleared the value.
 */
#include "programs/Bellitrop/engine/daily_temperature.h"

#include <algorithm>

namespace VD {

bool Air_temperature_average_calculator::update() {
  if (is_valid() || busy) return true;
  busy = true;
  if (maximum && minimum)
    set((maximum->get() + minimum->get()) * 0.5, std::max(maximum->get_quality(), minimum->get_quality()));
  busy = false;
  return true;
}

}  // namespace VD
