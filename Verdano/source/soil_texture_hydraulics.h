#pragma once
// Hydraulic properties of one soil layer estimated from its texture, with the
// status of each property so that a given value is not replaced by an
// estimate and a better estimate not by a worse one; and the soil record
// that answers estimates where the user gave no value.

#include <array>
#include <cstdint>
#include <memory>

#include "Verdano/source/soil_parameters.h"

// Status of a property's value.
namespace estimate_status {
inline constexpr int32_t undetermined = 0;
inline constexpr int32_t estimated = 1;
inline constexpr int32_t derived = 2;
inline constexpr int32_t fixed = 3;
}  // namespace estimate_status

class Soil_texture_hydraulics {
public:
  // The values are the layer's, held by the soil record; a given property
  // starts fixed.
  Soil_texture_hydraulics(float &sand, float &clay, float &silt, float &saturation, bool saturation_given,
                          float &wilting_point, bool wilting_point_given, float &field_capacity,
                          bool field_capacity_given, float &sat_hydraul_cond, bool sat_hydraul_cond_given,
                          float &bulk_density, bool bulk_density_given, float &Campbell_b, bool Campbell_b_given,
                          float &air_entry_potential, bool air_entry_potential_given);
  virtual ~Soil_texture_hydraulics() = default;

  // Re-estimates every property not given; false (nothing changed) when the
  // texture fractions do not add up to 100 +- 1.
  virtual bool recompute();
  virtual float estimate_bulk_density();
  virtual float bulk_density_from_saturation();
  virtual float get_bulk_density();
  // The texture regression's water content at a potential (kPa, negative).
  virtual float water_content_at_potential(float potential);
  virtual float water_content_at(float potential, float current, int32_t &status, bool force);
  virtual float get_wilting_point(bool force);
  virtual float get_field_capacity(bool force);
  virtual float estimate_saturation();
  virtual float get_saturation();
  virtual float get_saturated_conductivity_cm_per_hour();
  // m/day.
  virtual float get_saturated_conductivity();
  virtual float get_air_entry_potential();
  virtual float get_Campbell_b();

  float get_retention_coefficient();
  float get_retention_exponent();
  static float Campbell_water_content(float potential, float air_entry_potential, float b, float saturation);
  static float Campbell_b_from_water_contents(float field_capacity, float wilting_point);
  static float air_entry_potential_at_field_capacity(float field_capacity, float saturation, float b);
  void reset_estimates();
  // Each stores the value and status when the status is at least the
  // property's current one; answers the stored value.
  float set_wilting_point(float value, int32_t status);
  float set_field_capacity(float value, int32_t status);
  float set_saturated_conductivity(float value, int32_t status);
  float set_air_entry_potential(float value, int32_t status);

  int32_t saturation_status;
  int32_t wilting_point_status;
  int32_t field_capacity_status;
  int32_t sat_hydraul_cond_status;
  int32_t bulk_density_status;
  int32_t Campbell_b_status;
  int32_t air_entry_potential_status;
  // Kept for the soil editor, which sets them: where the texture and the
  // field-capacity potential came from.
  int32_t texture_status = estimate_status::undetermined;
  int32_t water_pot_at_FC_status = estimate_status::undetermined;

private:
  float &sand;
  float &clay;
  float &silt;
  int32_t coefficient_a_status = 0;
  float coefficient_a = 0;
  int32_t exponent_b_status = 0;
  float exponent_b = 0;
  float &saturation;
  float &wilting_point;
  float &field_capacity;
  float &sat_hydraul_cond;
  float &bulk_density;
  float &Campbell_b;
  float &air_entry_potential;
};

class Smart_soil_parameters : public Soil_parameters {
public:
  Smart_soil_parameters();
  ~Smart_soil_parameters() override;

  // After reading: one texture hydraulics object per layer, from the marks.
  bool get_end() override;
  bool set_start() override;
  bool copy_layer(uint8_t from, uint8_t to) override;
  bool delete_layer(uint8_t layer) override;
  bool insert_layer(uint8_t layer) override;
  float get_bulk_density(uint8_t layer) const override;
  float get_sat_hydraul_cond(uint8_t layer) const override;
  float get_saturation(uint8_t layer) const override;
  float get_air_entry_potential(uint8_t layer) const override;
  float get_Campbell_b(uint8_t layer) const override;

  virtual int32_t set_bulk_density_user_set(uint8_t layer, bool on);
  virtual int32_t set_wilting_point_user_set(uint8_t layer, bool on);
  virtual int32_t set_field_capacity_user_set(uint8_t layer, bool on);
  virtual int32_t set_reserved_mark(uint8_t layer, bool on);
  virtual int32_t set_sat_hydraul_cond_user_set(uint8_t layer, bool on);
  virtual int32_t set_saturation_user_set(uint8_t layer, bool on);
  // The soil editor's mark setters; the last two also set the estimator's
  // status (3 on, 0 off), the first only the mark.
  virtual int32_t set_water_pot_at_FC_user_set(uint8_t layer, bool on);
  virtual int32_t set_air_entry_potential_user_set(uint8_t layer, bool on);
  virtual int32_t set_Campbell_b_user_set(uint8_t layer, bool on);
  virtual double get_profile_depth() const;
  virtual double get_water_holding_capacity_to_depth(double depth) const;
  virtual double get_profile_water_holding_capacity() const;
  virtual double get_mean_organic_matter_to_depth(double depth) const;

  // The layer's texture hydraulics (layers 1..20); none before the record
  // has been read or its layers changed.
  Soil_texture_hydraulics *texture_hydraulics(uint8_t layer) const;
  // Rebuilds the objects of layers 1..20 from the arrays and marks.
  void rebuild_texture_hydraulics();
  // The layer's texture hydraulics (layers 1..20), made from the arrays and
  // marks when the layer has none; a layer outside 1..20 answers none.
  Soil_texture_hydraulics *provide_texture_hydraulics(uint8_t layer);

private:
  int32_t set_mark(uint8_t layer, int16_t mark, bool on);
  std::array<std::unique_ptr<Soil_texture_hydraulics>, 21> hydraulics;
};
