#pragma once
// How a crop's residue decomposes once the crop leaves it: the [residue]
// section of the crop parameter file.

#include <cstdint>
#include <memory>
#include <vector>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"

namespace ORVEX {
class Data_record;
}

class RUSLE2_Residue_type_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { unknown, fragile, moderate, nonfragil, tough, stone };
  explicit RUSLE2_Residue_type_labeled(int32_t initial = unknown);
};

class Residue_decomposition_parameters {
public:
  Residue_decomposition_parameters();
  ~Residue_decomposition_parameters();
  Residue_decomposition_parameters(const Residue_decomposition_parameters &) = delete;
  Residue_decomposition_parameters &operator=(const Residue_decomposition_parameters &) = delete;

  // Makes [residue] current and declares its entries (the same for writing).
  // The rotation editor's build declares the four half-lives by their
  // "_halflife" keys (the older "_decomposition_time_50" keys are read only),
  // no 16-bit decomposition times, and thirteen values with units.
  bool setup_structure(ORVEX::Data_record &record, bool for_write);
  void use_rotation_editor_build() { rotation_editor = true; }

  int32_t get_RUSLE2_type() const { return RUSLE2_type.get(); }
  int32_t set_RUSLE2_type(int32_t value) { return RUSLE2_type.set(value); }

  RUSLE2_Residue_type_labeled RUSLE2_type;
  int16_t decomposition_time = 30;
  int16_t decomposition_time_50 = 40;
  float fast_cycling_top_fraction = 0.5f;
  float slow_cycling_top_fraction = 0.4f;
  float lignified_top_fraction = 0.1f;
  float fast_cycling_root_fraction = 0.5f;
  float slow_cycling_root_fraction = 0.3f;
  float lignified_root_fraction = 0.2f;
  float fast_cycling_decomposition_time_50 = 3;
  float slow_cycling_decomposition_time_50 = 6;
  float lignified_decomposition_time_50 = 30;
  float detrition_time_50 = 720;
  float unheld[3] = {50, 50, 50};  // further values the file does not hold
  float carbon_fraction = 0.46f;
  float stubble_area_covered_to_mass_ratio = 2;
  float area_covered_to_mass_ratio = 4;
  float max_decomposition_rate = 0.1f;  // described, not declared in the file

private:
  std::vector<std::unique_ptr<ORVEX::Valid_int16>> int16_numbers;
  std::vector<std::unique_ptr<ORVEX::Valid_float32>> float32_numbers;  // in declaration order
  std::unique_ptr<ORVEX::Valid_float32> max_decomposition_rate_number;
  std::vector<std::unique_ptr<ORVEX::Parameter_number>> parameters;  // of the rotation editor's build
  bool rotation_editor = false;
};
