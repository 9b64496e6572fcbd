#pragma once
// The soil parameter file: surface properties, up to 20 layers with their
// texture, water retention, conductivity, chemistry and organic matter, the
// ammonium sorption parameters and soil-survey attributes.

#include <array>
#include <cstdint>
#include <string>

#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/scenario_records.h"
#include "orvex/container/dynamic_array.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/validate/valid_number.h"

namespace USDA_NRCS {
class Hydrologic_group_clad : public Labeled_enum_clad {
public:
  explicit Hydrologic_group_clad(int32_t initial = 0);
};
}  // namespace USDA_NRCS

class Hydrologic_condition_clad : public Labeled_enum_clad {
public:
  enum : int32_t { POOR, FAIR, GOOD };
  explicit Hydrologic_condition_clad(int32_t initial = GOOD);
};

// Ammonium sorption by layer (index n is layer n).
class Langmuir {
public:
  Langmuir() : K(20, 5, 2000.0f), Q(20, 5, 0.003f) {}
  ORVEX::Dynamic_array<float> K;
  ORVEX::Dynamic_array<float> Q;
};

// Marks of the layer properties that the user gave.
namespace user_set {
inline constexpr int16_t field_capacity = 0x0002;
inline constexpr int16_t wilting_point = 0x0004;
inline constexpr int16_t bulk_density = 0x0008;
inline constexpr int16_t reserved = 0x0010;
inline constexpr int16_t water_pot_at_FC = reserved;  // the field-capacity potential
inline constexpr int16_t sat_hydraul_cond = 0x0040;
inline constexpr int16_t air_entry_potential = 0x0080;
inline constexpr int16_t Campbell_b = 0x0100;
inline constexpr int16_t saturation = 0x1000;
// The texture fractions the soil editor counts as entered.
inline constexpr int16_t sand = 0x0200;
inline constexpr int16_t clay = 0x0400;
inline constexpr int16_t silt = 0x0800;
inline constexpr int16_t texture = sand | clay | silt;
}  // namespace user_set

class Soil_parameters_class_common : public Common_parameters_data_record {
public:
  Soil_parameters_class_common();
  ~Soil_parameters_class_common() override;

  std::string get_primary_section_name() const override { return "soil"; }
  bool expect_structure(bool for_write) override;

  virtual bool copy_layer(uint8_t from, uint8_t to) = 0;
  virtual const char *get_type_label() const { return "Verdano soil"; }
  virtual float get_steepness() const { return steepness; }
  virtual float get_slope_length() const { return slope_length; }
  virtual bool delete_layer(uint8_t layer);
  virtual bool insert_layer(uint8_t layer);
  virtual uint8_t get_layer_at_depth(double depth) const;
  virtual double get_layer_center_depth(uint8_t layer) const;
  virtual double get_depth_to_layer_bottom(uint8_t layer) const;
  virtual float get_surface_storage() const { return surface_storage; }
  virtual float set_layer_thickness(uint8_t layer, float thickness) = 0;
  virtual void set_layer_thicknesses(const float *values) = 0;
  virtual float get_cation_exchange_capacity(uint8_t layer) const = 0;
  virtual float get_pH(uint8_t layer) const = 0;
  virtual float get_sand(uint8_t layer) const = 0;
  virtual float get_clay(uint8_t layer) const = 0;
  virtual float get_silt(uint8_t layer) const = 0;
  virtual float get_organic_matter(uint8_t layer) const = 0;
  virtual float get_thickness(uint8_t layer) const = 0;
  virtual float get_bulk_density(uint8_t layer) const = 0;
  virtual float get_bulk_density_kg_m3(uint8_t layer) const = 0;
  virtual float get_permanent_wilting_point(uint8_t layer) const = 0;
  virtual float get_field_capacity(uint8_t layer) const = 0;
  virtual float get_water_pot_at_FC(uint8_t layer) const = 0;
  virtual float get_bypass_coefficient(uint8_t layer) const = 0;
  virtual float get_sat_hydraul_cond(uint8_t layer) const = 0;
  virtual float get_saturation(uint8_t layer) const = 0;
  virtual float get_air_entry_potential(uint8_t layer) const = 0;
  virtual float get_Campbell_b(uint8_t layer) const = 0;

  uint8_t number_layers = 0;
  float evaporative_layer_thickness_cascade = 0.05f;
  float evaporative_layer_thickness_finite_diff = 0.02f;
  std::array<int16_t, 21> user_value{};
  USDA_NRCS::Hydrologic_group_clad hydrologic_group;
  Hydrologic_condition_clad hydrologic_condition;
  int16_t override_curve_number = 0;
  int16_t fallow_curve_number = 0;
  bool compute_surface_storage = true;
  float surface_storage = 0;
  float steepness = 0.01f;
  float slope_length = 10;
  float albedo_dry = 0.155f;
  float albedo_wet = 0.09f;
  float water_vapor_conductance_atmosphere_adj = 1;
  float SLPF = 1;
  std::string component;
  float capability_class_irrigated = 0;
  float capability_class_dryland = 0;
  bool agricultural_dryland = true;
  bool agricultural_irrigated = true;
  float water_holding_capacity_to_1m = 0;
  float aggregated_water_holding_capacity_to_1m = 0;
  bool impermeable = false;
  bool write_used_layers_only = false;
  // The soil database convertor's file: no "component", "impermeable" as
  // "bound_by_bedrock", no single cation exchange capacity, its own order of
  // the soil section's parameters, layers up to the highest one held.
  bool soil_database_convertor_layout = false;
  Langmuir NH4_Langmuir;
  // What a soil survey generator knows of the soil besides its parameters;
  // held in memory only (no file entry).
  struct STATSGO_support {
    int16_t component_percentage = 0;  // of the map unit, 0 when not set
  };
  STATSGO_support survey_support;

protected:
  // The last layer key declared: 20, or the layer count when writing used
  // layers only.
  uint8_t declared_layers(bool for_write) const;
  // Moves every per-layer quantity of the derived class down from (delete)
  // or up to (insert) the layer.
  virtual void shift_layers_down(uint8_t layer) = 0;
  virtual void shift_layers_up(uint8_t layer) = 0;
};

namespace version4 {

class Soil_parameters_class : public Soil_parameters_class_common {
public:
  Soil_parameters_class();
  ~Soil_parameters_class() override;

  bool expect_structure(bool for_write) override;
  bool copy_layer(uint8_t from, uint8_t to) override;
  float set_layer_thickness(uint8_t layer, float value) override { return thickness[layer] = value; }
  void set_layer_thicknesses(const float *values) override;
  float get_cation_exchange_capacity(uint8_t layer) const override { return cation_exchange_capacity[layer]; }
  float get_pH(uint8_t layer) const override { return pH[layer]; }
  float get_sand(uint8_t layer) const override { return sand[layer]; }
  float get_clay(uint8_t layer) const override { return clay[layer]; }
  float get_silt(uint8_t layer) const override { return silt[layer]; }
  float get_organic_matter(uint8_t layer) const override { return organic_matter[layer]; }
  float get_thickness(uint8_t layer) const override { return thickness[layer]; }
  float get_bulk_density(uint8_t layer) const override { return bulk_density[layer]; }
  float get_bulk_density_kg_m3(uint8_t layer) const override { return bulk_density[layer] * 1000.0f; }
  float get_permanent_wilting_point(uint8_t layer) const override { return perm_wilt_point[layer]; }
  float get_field_capacity(uint8_t layer) const override { return field_capacity[layer]; }
  float get_water_pot_at_FC(uint8_t layer) const override { return water_pot_at_FC[layer]; }
  float get_bypass_coefficient(uint8_t layer) const override { return bypass_coef[layer]; }
  float get_sat_hydraul_cond(uint8_t layer) const override { return sat_hydraul_cond[layer]; }
  float get_saturation(uint8_t layer) const override { return saturation[layer]; }
  float get_air_entry_potential(uint8_t layer) const override { return air_entry_pot[layer]; }
  float get_Campbell_b(uint8_t layer) const override { return b[layer]; }
  // Every array 0, pH 7 and cation exchange capacity 20 (elements 0..20).
  virtual void set_layer_defaults();

  Layer_array bulk_density{};
  Layer_array perm_wilt_point{};
  Layer_array field_capacity{};
  Layer_array water_pot_at_FC{};
  Layer_array sand{};
  Layer_array clay{};
  Layer_array silt{};
  Layer_array sat_hydraul_cond{};
  Layer_array saturation{};
  Layer_array air_entry_pot{};
  Layer_array b{};
  Layer_array pH{};
  Layer_array cation_exchange_capacity{};
  Layer_array organic_matter{};
  Layer_array organic_matter_low{};
  Layer_array organic_matter_high{};
  Layer_array thickness{};
  Layer_array bypass_coef{};

protected:
  void shift_layers_down(uint8_t layer) override;
  void shift_layers_up(uint8_t layer) override;
  std::array<Layer_array *, 18> layer_arrays();
};

}  // namespace version4

class Soil_parameters : public version4::Soil_parameters_class {
public:
  Soil_parameters();
  ~Soil_parameters() override;

  bool expect_structure(bool for_write) override;
  // Moves the single profile pH and cation exchange capacity of older files
  // into the layers.
  bool get_end() override;
  // An empty description becomes "-".
  bool set_start() override;

  float profile_pH = 0;
  float profile_cation_exchange_capacity = 0;

  ORVEX::Valid_int16 v_override_curve_number;
  ORVEX::Valid_int16 v_fallow_curve_number;
  ORVEX::Valid_float32 v_surface_storage;
  ORVEX::Valid_float32 v_steepness;
  ORVEX::Valid_float32 v_slope_length;
  ORVEX::Valid_float32 v_albedo_dry;
  ORVEX::Valid_float32 v_albedo_wet;
  ORVEX::Valid_float32 v_water_vapor_conductance_atmosphere_adj;
  ORVEX::Valid_float32 v_SLPF;
};
