#pragma once
// The scenario parameter file that the model runs: period and events, model
// options, parameter file names, cropping system, initial soil state,
// organic matter, weather statistics and irrigation adjustments.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Verdano/source/model_options.h"
#include "Verdano/source/scenario_records.h"
#include "Verdano/source/simulation_control.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"

namespace Verdano {

class Scenario : public VD::Simulation_control, public Verdano_Model_options {
public:
  explicit Scenario(bool flag = false) : Scenario(Profile::newest, flag) {}
  // The options of the build given.
  Scenario(Profile options_profile, bool flag);
  ~Scenario() override;

  bool expect_structure(bool for_write) override;
  // Before reading: also forgets the irrigation adjustments of a previous read.
  bool get_start() override;
  // The processing after reading.
  bool get_end() override;
  bool update_parameters() override;
  virtual const char *get_type_label() const { return "Verdano scenario"; }

  // File names.
  SIL_filename soil{""};
  std::string location;
  ORVEX::OS::Directory_entry_name_concrete weather_database{""};
  ORVEX::OS::Directory_entry_name_concrete rotation{""};
  ORVEX::OS::Directory_entry_name_concrete organic_matter{""};
  ORVEX::OS::Directory_entry_name_concrete recalibration{""};
  MGT_filename fixed_management{""};
  WTB_filename water_table{""};
  // Cropping system.
  Cropping_system_mode_clad cropping_mode;
  Single_cropping_system single_cropping_system;
  // Irrigation.
  uint8_t irrigation_vegetative = 100;
  uint8_t irrigation_flowering = 100;
  uint8_t irrigation_filling = 100;
  ORVEX::Bidirectional_list irrigation_adjustments;  // of CPF_Adjustment
  // Field.
  int16_t field_number = 0;
  float field_size = 0;
  // Nitrogen transformation.
  float adjust_mineralize = 0.8f;
  float adjust_nitrify = 0.8f;
  float max_transform_depth = 0.5f;
  float adjust_denitrify = 0.1f;
  float denitrification_scale = 0;
  float denitrification_rate_max = 1;
  float denitrification_alpha = 1;
  // Transpiration.
  float dry_soil_root_activity_coef = 8.0f;
  float saturated_soil_root_activity_coef = 8.0f;
  // Organic matter.
  Layer_array organic_matter_percent{};
  ORVEX::Date_clad_32 recalibration_date_OM{0};
  bool get_OM_from_soil_DS = false;
  Organic_matter_initialization_parameters organic_matter_initialization;
  Organic_matter_decomposition_parameters organic_matter_decomposition;
  // Residue and manure.
  bool reset_residue = false;
  ORVEX::Date_clad_32 recalibration_date_residue{0};
  float water_hold = 0;
  float residue_stubble_biomass = 0;
  float residue_surface_biomass = 0;
  float residue_N_conc = 0;
  Layer_array incorporated_residue{};
  CRP_filename previous_crop{"<unknown or no previous crop residue>.crp"};
  float manure_surface_biomass = 0;
  float manure_incorporated_biomass = 0;
  float manure_N_conc = 0;
  // Soil water, nitrate, ammonium, salinity.
  Moisture_characterization_clad moisture;
  ORVEX::Date_clad_32 recalibration_date_water{0};
  Layer_array water_content{};
  ORVEX::Date_clad_32 recalibration_date_NO3{0};
  ORVEX::Date_clad_32 recalibration_date_NH4{0};
  Layer_array NO3{};
  Layer_array NH4{};
  float water_table_NO3_N = 0;
  float water_table_NH4_N = 0;
  float water_table_salinity = 0;
  float ECe_to_TDS = 0.64f;
  float ECw_to_TDS = 0.64f;
  Layer_array salinity_by_layer{};
  // Topography and weather.
  double aspect = 180.0;
  float temperature_avg = 0;
  float temperature_amplitude_avg = 0;
  int16_t temperature_phase = 0;
  std::array<float, 13> mean_peak_rainfall{};

  // The numbered irrigation adjustment entries as read ("2005150", "150" ...)
  // with their value texts; written back unchanged.
  std::vector<std::pair<std::string, std::string>> dated_irrigation_entries;

protected:
  // "%OM", the organic matter pools, history and decomposition, and
  // "topography": the same in every build of the scenario file.
  void expect_organic_matter_and_topography();

private:
  void read_irrigation_adjustments();

  // Descriptions of the values, in the order of the scenario's table of
  // parameter descriptions (scenario.cpp).
  std::vector<std::unique_ptr<ORVEX::Parameter_number>> parameters;
  std::vector<std::unique_ptr<ORVEX::Valid_float32>> validated;
  std::array<std::unique_ptr<ORVEX::Valid_float32>, 21> salinity_descriptions;

public:
  ORVEX::Parameter_number &parameter(std::size_t index) const { return *parameters[index]; }
  ORVEX::Valid_float32 &validated_number(std::size_t index) const { return *validated[index]; }
  ORVEX::Valid_float32 &salinity_description(std::size_t layer) const { return *salinity_descriptions[layer]; }
};

}  // namespace Verdano
