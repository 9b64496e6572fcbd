#pragma once
// The registry of the variables wanted per time step: for each time-step
// code, the variable codes asked for. One registry serves the program.

#include <cstdint>

#include "orvex/container/dynamic_array.h"
#include "orvex/container/item.h"
#include "orvex/container/unidirectional_list.h"

namespace VD {

class Optation_temporal : public ORVEX::Item {
public:
  explicit Optation_temporal(uint32_t time_step) : time_step(time_step) {}
  uint32_t get_key_nat32() const override { return time_step; }
  bool is_key_nat32(uint32_t key) const override { return key == time_step; }

  uint32_t time_step;
  ORVEX::Dynamic_array<unsigned long> variables;
};

class Optation : public ORVEX::Unidirectional_list {
public:
  // Registers the variable under the time step (once).
  void optate(uint32_t variable_code, uint32_t time_step);
  // The variables registered under the time step, or none.
  Optation_temporal *find_time_step(uint32_t time_step) const;
};

// The program's registry, made on first use.
Optation &optation();

}  // namespace VD
