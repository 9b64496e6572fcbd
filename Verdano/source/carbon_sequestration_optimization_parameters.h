#pragma once
// The grazing regimens a project explores for carbon sequestration: a
// pasture divided into equal plots grazed in turn by a herd, over ranges of
// herd size, plot count and grazing duration, with the grazing and manure
// assumptions. One section of the project file.

#include <cstdint>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/validate/valid_number.h"

namespace ORVEX {
class Data_record;
}

// What a scenario does when the pasture cannot feed the herd.
class Contingency_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { none, postpone, not_viable, abort };
  explicit Contingency_labeled(int32_t initial = not_viable);
};

class Carbon_sequestration_optimization_parameters {
public:
  Carbon_sequestration_optimization_parameters();
  virtual ~Carbon_sequestration_optimization_parameters() = default;
  Carbon_sequestration_optimization_parameters(const Carbon_sequestration_optimization_parameters &) = delete;
  Carbon_sequestration_optimization_parameters &operator=(const Carbon_sequestration_optimization_parameters &) =
      delete;

  // The section "carbon_sequestration_and_grazing_regimens", left current.
  virtual void setup_structure(ORVEX::Data_record &record);
  // The scenarios the ranges produce: for each herd size, each plot count p
  // and each grazing duration d (one day only for a single plot) with
  // (p - 1) * d within the recovery days, p scenarios. A step below 1 counts
  // as 1; counted without wrapping (computed, not enumerated), at most
  // INT32_MAX.
  int32_t count_scenarios() const;

  float pasture_size = 500;
  int16_t max_plots = 10;
  int16_t step_plots = 1;
  int16_t min_stocking_rate = 100;
  int16_t max_stocking_rate = 500;
  int16_t step_stocking_rate = 10;  // declared default 100
  int16_t begin_grazing = 30;
  int16_t max_duration = 14;
  int16_t step_duration = 1;
  int16_t grazing_season_duration = 250;  // declared default 1
  int16_t max_recovery_days = 21;
  float dry_matter_requirements = 6.25f;
  float reserve_biomass = 200;
  int16_t biomass_return_to_field = 80;
  int16_t percent_N_as_OM = 50;
  int16_t percent_N_as_NH3 = 50;
  Contingency_labeled contingency;
  // "Incorporate residues by trampling while animals are present."; not
  // stored, true after every load.
  bool trampling = true;

  ORVEX::Valid_float32 pasture_size_v;
  ORVEX::Valid_int16 max_plots_v;
  ORVEX::Valid_int16 step_plots_v;
  ORVEX::Valid_int16 min_stocking_rate_v;
  ORVEX::Valid_int16 max_stocking_rate_v;
  ORVEX::Valid_int16 step_stocking_rate_v;
  ORVEX::Valid_int16 begin_grazing_v;
  ORVEX::Valid_int16 max_duration_v;
  ORVEX::Valid_int16 step_duration_v;
  ORVEX::Valid_int16 grazing_season_duration_v;
  ORVEX::Valid_int16 max_recovery_days_v;
  ORVEX::Valid_float32 dry_matter_requirements_v;
  ORVEX::Valid_float32 reserve_biomass_v;
  ORVEX::Valid_int16 biomass_return_to_field_v;
  ORVEX::Valid_int16 percent_N_as_OM_v;
  ORVEX::Valid_int16 percent_N_as_NH3_v;
};
