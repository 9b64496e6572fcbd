#pragma once
// The switches and method choices with which the model runs a scenario; they
// are stored in the scenario file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/scenario_records.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"

class Infiltration_model_clad : public Labeled_enum_clad {
public:
  enum : int32_t { no_infiltration, cascade, cascade_hourly, finite_diff, no_limitation };
  explicit Infiltration_model_clad(int32_t initial = cascade);
};
class Runoff_model_clad : public Labeled_enum_clad {
public:
  enum : int32_t { none, curve_number, numerical };
  explicit Runoff_model_clad(int32_t initial = curve_number);
};
class Snow_pack_model_clad : public Labeled_enum_clad {
public:
  explicit Snow_pack_model_clad(int32_t initial = 1);
};
class Rain_event_distribution_clad : public Labeled_enum_clad {
public:
  explicit Rain_event_distribution_clad(int32_t initial = 0);
};
class Organic_matter_and_residue_model_clad : public Labeled_enum_clad {
public:
  enum : int32_t { none, single_SOM_multiple_residues, multiple_SOM_multiple_residues, V4_1, V4_4, V4_9, V4_2, V4_3 };
  explicit Organic_matter_and_residue_model_clad(int32_t initial = multiple_SOM_multiple_residues);
};
class Orchard_solid_interception_model_clad : public Labeled_enum_clad {
public:
  explicit Orchard_solid_interception_model_clad(int32_t initial = 2);
};
class Leaching_observation_depth_mode_clad : public Labeled_enum_clad {
public:
  enum : int32_t { bottom, specified };
  explicit Leaching_observation_depth_mode_clad(int32_t initial = bottom);
};
class LOC_ET_Model_clad : public Labeled_enum_clad {
public:
  explicit LOC_ET_Model_clad(int32_t initial = 2);
};

class Transpiration_model_clad : public Labeled_enum_clad {
public:
  explicit Transpiration_model_clad(int32_t initial = 0);
};

// The crop production function's irrigation adjustment file name that
// names no file (an optional file not selected).
inline constexpr const char *CPF_no_irrigation_adjustment = "<Optional (Currently not_selected)>.rcl";

class Verdano_Model_options {
public:
  // Which build's sections, keys, labels and initial values the options
  // have: the scenario files of the suite, or those the ACE translator
  // writes (simulation dates in the options, crop production function,
  // no biometeorology, weather substitution, observation and soil sections),
  // or those the irrigation-level run controller reads and writes (the
  // translator's sections with the simulation dates of its own, the
  // constant_organic_matter switch, no hourly switch set, its older labels
  // of the organic matter model).
  enum class Profile { newest, translator, run_controller };
  explicit Verdano_Model_options(Profile profile = Profile::newest);
  virtual ~Verdano_Model_options();
  Verdano_Model_options(const Verdano_Model_options &) = delete;
  Verdano_Model_options &operator=(const Verdano_Model_options &) = delete;

  // Declares the options' sections into the record (the scenario).
  virtual bool setup_structure(ORVEX::Data_record &record, bool for_write);
  // The sections of the translator's build.
  bool setup_translator_structure(ORVEX::Data_record &record, bool for_write);
  // The "output" keys and the "submodels" switches and models every build
  // declares first (in the named sections).
  void declare_output(ORVEX::Data_record &record, std::string_view section = "output");
  void declare_submodels(ORVEX::Data_record &record, std::string_view section = "submodels");
  // All "output" and "submodels" entries of the translator's and the run
  // controller's builds.
  void declare_translator_output_and_submodels(ORVEX::Data_record &record, std::string_view output_section,
                                               std::string_view submodels_section);
  // Updates the derived biometeorology values; true when both groups did.
  virtual bool update_parameters();
  virtual void copy_from(const Verdano_Model_options &other);

  // "simulation"
  bool extend_available_weather = false;
  std::string equilibration;
  // "weather_substitution"
  int8_t year_offset = 0;
  int16_t year_base = 0;
  int32_t preclude = 0;
  // "output"
  bool run_time_graph = true;
  bool display_profile = false;
  ORVEX::OS::Directory_entry_name_concrete report_format{"no_format.fmt"};
  ORVEX::OS::Directory_entry_name_concrete output_options{""};
  uint16_t AWDOY = 0;
  bool minimize_output_window = false;  // not stored
  // "submodels"
  uint32_t hourly = 7;
  bool run_chemical = false;
  bool run_nitrogen = false;
  bool run_erosion = false;
  bool run_freezing = false;
  bool erode_soil = false;
  bool subdivide_horizons = true;
  bool salinity = false;
  bool constant_organic_matter = false;  // of the run controller's build
  Infiltration_model_clad infiltration_model;
  Snow_pack_model_clad snow_pack_model;
  Organic_matter_and_residue_model_clad organic_matter_and_residue_model;
  Runoff_model_clad runoff_model;
  Rain_event_distribution_clad rain_event_distribution;
  int16_t precipitation_duration = 1440;
  LOC_ET_Model_clad evapotranspiration_model;
  Orchard_solid_interception_model_clad orchard_interception_model;
  // "biometeorology"
  Vapor_pressure_deficit_max_calculator::Parameters vapor_pressure_deficit;
  VD::Priestley_Taylor_Parameters Priestley_Taylor{vapor_pressure_deficit.VPDavg_seasonal_fullday_observed};
  // "CO2"
  bool CO2_enable = false;
  float initial_CO2_conc = 350;
  float annual_CO2_change = 0;
  // "leaching_observation"
  Leaching_observation_depth_mode_clad leaching_observation_mode;
  float leaching_observation_depth = 0;
  // "observation"
  float H2O_depth = 0;
  float N_depth = 0;
  // "optimization_output"
  bool total_grazed_biomass = false;
  bool carbon_sequestered = false;
  // "soil"
  float profile_depth_limit = 0;

  // A flag that no file stores, set by the scenario's constructor argument.
  bool unstored_flag = false;

  ORVEX::Parameter_number precipitation_duration_parameter;
  ORVEX::Parameter_number profile_depth_limit_parameter;
  ORVEX::Parameter_number initial_CO2_conc_parameter;
  std::unique_ptr<ORVEX::Parameter_number> leaching_observation_depth_parameter;  // made on first declaration

  // Of the translator's build: the simulation period (the record's start
  // and stop dates, bound by the scenario), the crop production function.
  Profile profile;
  int32_t *starting_date = nullptr;
  int32_t *ending_date = nullptr;
  // The run controller's build holds its simulation dates itself.
  static constexpr int32_t own_starting_date_default = 2000001;
  static constexpr int32_t own_ending_date_default = 2001001;
  int32_t own_starting_date = own_starting_date_default;
  int32_t own_ending_date = own_ending_date_default;
  bool rainfall_intensity = false;
  bool CPF_irrigation_disable = false;
  Transpiration_model_clad transpiration_model;
  bool CPF_water = false;
  uint32_t CPF_water_percents = 0x7FF;
  // The text of water_percents when it is no base-16 mask (the mask is then 0).
  std::string CPF_water_percents_unread;
  // No adjustment file until one is named (CPF_no_irrigation_adjustment).
  ORVEX::OS::Directory_entry_name_concrete CPF_irrigation_adjustment{CPF_no_irrigation_adjustment};
  std::unique_ptr<ORVEX::Valid_float32> PT_constant_parameter;     // made on first declaration
  std::unique_ptr<ORVEX::Valid_float32> leaching_depth_parameter;  // made on first declaration
  ORVEX::Valid_int16 precipitaton_duration_parameter;
};
