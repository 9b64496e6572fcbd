#pragma once
// The soils the state survey conversions build: the model's soil parameters
// with the map unit and component they come from (section "STATSGO" of the
// soil file), loaded from a survey component and its layers; and the survey
// soil that adds sieve and chemistry values per layer, shrink-swell classes,
// the surface texture and the wind erodibility group.

#include <array>
#include <cstdint>
#include <string>

#include "USDA/NRCS/statsgo_database.h"
#include "Verdano/source/soil_texture_hydraulics.h"

class Smart_soil_parameters_with_STATSGO : public Smart_soil_parameters {
public:
  // The survey folder starts as the working directory.
  Smart_soil_parameters_with_STATSGO();
  ~Smart_soil_parameters_with_STATSGO() override;

  // The soil class's keys, then "STATSGO_path", "MUID", "SEQNUM" and "COMPPCT"
  // in section "STATSGO".
  bool expect_structure(bool for_write) override;
  // Removing a layer also clears the last layer's entries (the layer below
  // the removed one moves up; nothing stays behind twice).
  bool delete_layer(uint8_t layer) override;

  // The component and its layers (layer 1 split at the threshold, metres,
  // into a thin top layer and the rest, both with the same properties);
  // whether the component was found.
  bool load_STATSGO_component(STATSGO::Database::State_tables &tables, const std::string &MUID, uint16_t sequence,
                              uint8_t component_percentage, float split_threshold);
  // false, with only pH, cation exchange capacity and organic matter set,
  // when the layer's first texture is bedrock.
  virtual bool set_layer_from_STATSGO(uint8_t index, const STATSGO::LAYER_data_record &record);

  // Clears every per-layer value of the layer (thickness included).
  virtual void clear_layer(uint8_t layer);

  std::string STATSGO_path;
  std::string MUID;
  int16_t SEQNUM = 0;
  int16_t COMPPCT = 0;
};

namespace STATSGO {

using Layer_values = std::array<float, 21>;

class Smart_soil_parameters : public Smart_soil_parameters_with_STATSGO {
public:
  Smart_soil_parameters();
  ~Smart_soil_parameters() override;

  // The base layer, then the sieves, calcium carbonate, plasticity index,
  // shrink-swell class and (layer 1) the wind erodibility group; true.
  bool set_layer_from_STATSGO(uint8_t index, const LAYER_data_record &record) override;
  bool copy_layer(uint8_t from, uint8_t to) override;
  // Every per-layer value 0, every layer count of the arrays kept.
  void clear_layers();

  USDA_texture::Texture_code_labeled surface_texture;
  int16_t WEG = 0;
  Layer_values INCH10{}, INCH3{}, NO4{}, NO10{}, NO40{}, NO200{}, CACO3{}, PI{};
  std::array<Shrinksw_code_labeled, 21> shrink_swell;

  // The eight sieve and chemistry arrays.
  std::array<Layer_values *, 8> survey_arrays();
  void clear_layer(uint8_t layer) override;

protected:
  void shift_layers_down(uint8_t layer) override;
  void shift_layers_up(uint8_t layer) override;
};

// The survey soil as one record of a table (an aggregated soil per row): the
// same storage with the table's own keys, only the used layers written.
class Smart_soil_parameter_tabular_data_record : public Smart_soil_parameters {
public:
  Smart_soil_parameter_tabular_data_record();
  // Section "soil": "MUID", "steepness", "HYDRGRP", "HYDRCOND"; section
  // "profile": "layers", then per layer (N = the number of layers when only
  // the used layers are written, else 10) "thick_1" ... "SAT_N", "SURFTEX",
  // "WEG", the sieve and chemistry arrays and "SHRINKSW_1" to "SHRINKSW_10".
  bool expect_structure(bool for_write) override;
};

}  // namespace STATSGO
