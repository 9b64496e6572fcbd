#pragma once
// The management operations that bring something to the field: irrigation
// and the automatic irrigation mode, inorganic nitrogen with the automatic
// nitrogen mode (soil N sampling and split applications), organic nitrogen,
// biomatter (manure) application and chemicals.

#include <cstdint>
#include <memory>
#include <string>

#include "Verdano/source/biomass_decomposition_parameters.h"
#include "Verdano/source/operation.h"
#include "orvex/OS/directory_entry_name.h"

class Irrigation_application_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { fixed_amount, soil_requirements };
  explicit Irrigation_application_mode_cowl(int32_t initial = fixed_amount);
};
class Irrigation_consideration_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { soil_water_depletion, leaf_water_potential };
  explicit Irrigation_consideration_mode_cowl(int32_t initial = soil_water_depletion);
};
class Depletion_observation_depth_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { constant_fixed_depth, fraction_of_root_depth, soil_profile_depth };
  explicit Depletion_observation_depth_mode_cowl(int32_t initial = constant_fixed_depth);
};
class Ammonium_source_cowl : public Labeled_enum_clad {
public:
  enum : int32_t {
    urea,
    urea_ammonium_nitrate,
    ammonium_sulfate,
    ammonium_nitrate,
    anhydrous_ammonia,
    ammonium_nitrosulfate
  };
  explicit Ammonium_source_cowl(int32_t initial = urea);
};
class NH4_Appl_method_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { surface_broadcast, surface_dribble, incorporate, inject };
  explicit NH4_Appl_method_cowl(int32_t initial = surface_broadcast);
};
class Automatic_N_mode_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { disabled, balance_based, local_calibration };
  explicit Automatic_N_mode_cowl(int32_t initial = disabled);
};
class Organic_matter_source_cowl : public Labeled_enum_clad {
public:
  enum : int32_t {
    plant_residue,
    poultry_layers_manure,
    poultry_fresh_broilers_turkeys_manure,
    poultry_aged_broilers_turkeys_manure,
    swine_manure,
    dairy_fresh_manure,
    dairy_tank_storage_manure,
    dairy_anaerobic_lagoon_storage_manure,
    beef_fresh_manure,
    beef_aged_2_5_manure,
    beef_aged_1_5_manure,
    beef_aged_1_0_manure,
    municiple_waste_compost,
    sewage_sludges,
    corn_stover,
    sorghum_stover,
    wheat_straw,
    oat_straw,
    soybean_residue
  };
  explicit Organic_matter_source_cowl(int32_t initial = swine_manure);
};
class Org_N_appl_method_cowl : public Labeled_enum_clad {
public:
  enum : int32_t { surface_broadcast_no_incorporation, sprinkler, surface_broadcast_incorporation, knifed };
  explicit Org_N_appl_method_cowl(int32_t initial = surface_broadcast_no_incorporation);
};
class Solid_liquid_form_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { solid, solid_semisolid, semisolid, semisolid_slurry, slurry, liquid_slurry, liquid };
  explicit Solid_liquid_form_labeled(int32_t initial = solid);
};

namespace Verdano {

struct Irrigation_operation_struct {
  Irrigation_application_mode_cowl application_mode;
  Irrigation_consideration_mode_cowl consideration_mode;
  Depletion_observation_depth_mode_cowl depletion_observation_depth_mode;
  float amount_mm = 0;
  float salinity = 0;
  float ECw_to_TDS = 0.64f;
  float NO3_N_concentration = 0;
  float NH4_N_concentration = 0;
  float net_irrigation_mult = 1;
  float refill_point = 1;
  float max_allowable_depletion = 0.5f;
  float depletion_observe_depth_m = 1;
  float depletion_observe_root_zone_fract = 1;
  float min_application_mm = 0;
  float max_application_mm = 200;
  float leaf_water_potential = -1000;
  float surface_evaporation_area_fraction = 1;  // the rotation editor's "wetting_surface"
  float profile_volume_fraction = 1;
  std::string chemical;
  float concentration = 0;  // of the chemical, kg/m³ water (4.9.2 files)
  // Of the rotation editor's build.
  float depletion_observe_depth_min_m = 0.3f;
  uint16_t irrigation_type = 0;
};

// An irrigation amount below this (mm) is no amount: the operation then
// refills the plant available water.
inline constexpr float least_irrigation_mm = 0.00001f;

class Irrigation_operation_class : public Field_operation_V4, public Irrigation_operation_struct {
public:
  explicit Irrigation_operation_class(int32_t type_code);
  // The field operation entries, "chemical", the three modes and the two
  // wetting fractions.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;

protected:
  // The validated numbers of the irrigation and its automatic mode.
  void add_irrigation_parameters();
  // The class entries, then "amount" ... "profile_volume".
  void declare_irrigation_parameters(ORVEX::Data_record &record, bool for_write);
};

class Irrigation_operation : public Irrigation_operation_class {
public:
  Irrigation_operation();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool log_parameters(std::ostream &out) const override;
};

class Automatic_irrigation_mode_class : public Irrigation_operation_class {
public:
  Automatic_irrigation_mode_class() : Irrigation_operation_class(Verdano_Op_labeled::AUTO_IRRIGATION) {}
  bool is_automatic_mode() const override { return true; }
  std::string &describe(std::string &buffer) const override;
};

class Automatic_irrigation_mode : public Automatic_irrigation_mode_class {
public:
  Automatic_irrigation_mode();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool log_parameters(std::ostream &out) const override;
};

struct Inorganic_nitrogen_operation_struct {
  Ammonium_source_cowl ammonium_source;
  NH4_Appl_method_cowl NH4_application_method;
  float NO3_N = 0;  // kg/ha
  float NH4_N = 0;  // kg/ha
  bool NH4_volatilization_calculated = true;
  float NH4_volatilization = 0;  // %
  // Of the rotation editor's build.
  float injection_depth = 10;
  float N_soil_critical = 0;
  float sampling_depth = 0;
};

class Inorganic_nitrogen_operation_class : public Field_operation_V4, public Inorganic_nitrogen_operation_struct {
public:
  explicit Inorganic_nitrogen_operation_class(int32_t type_code = Verdano_Op_labeled::INORGANIC_NITROGEN);
  // The field operation entries, "ammonium_source", "NH4_appl_method",
  // "NH4_volatilization_calculated", "NO3_N", "NH4_N", "NH4_volatilization".
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  // Multiplies the nitrate and ammonium amounts.
  void scale_amounts(float factor);
  // The 4.14 build's ammonium sources (no "ammonium_nitrosulfate").
  void use_version4_14() override;
  // That build starts with 100 kg/ha of ammonium N.
  void use_rotation_editor_build() override;
};

class Inorganic_nitrogen_operation : public Inorganic_nitrogen_operation_class {
public:
  Inorganic_nitrogen_operation();
  // The class entries, then "NO3_amount" and "NH4_amount" (the same values).
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool log_parameters(std::ostream &out) const override;
};

struct N_application_soil_observation_mode_struct {
  Automatic_N_mode_cowl automatic_N_mode;
  float target_yield_N_uptake = 0;      // kg/ha
  float estimated_mineralization = 30;  // kg/ha
  float critical_soil_N_for_no_response = 0;
  float fertilizer_use_efficiency = 100;  // %
  float sampling_depth = 1;               // m
  bool split_applications = false;
  float total_N_application = 0;  // kg/m²
};

class N_application_soil_observation_mode_class : public Field_operation_V4,
                                                  public N_application_soil_observation_mode_struct {
public:
  class Split_application;
  N_application_soil_observation_mode_class();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // The 4.14 build stores the split application's kind and answers the
  // kind of its mode: 13 balance based, 14 local calibration, else 11.
  int32_t get_type() const override;
  void use_version4_14() override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
};

// One application of the seasonal total.
class N_application_soil_observation_mode_class::Split_application : public Inorganic_nitrogen_operation_class {
public:
  explicit Split_application(float percent_of_total);
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  int16_t get_SCS_code() const override { return 111; }

  int16_t percent_of_application = 100;
  float NO3_amount = 0;  // kg/m²
  float NH4_amount = 0;  // kg/m²
};

class N_application_soil_observation_mode : public N_application_soil_observation_mode_class {
public:
  N_application_soil_observation_mode();
  // The 4.9.2 kind follows the automatic NO3 mode: 12 balance based, 13
  // local calibration, else 10 (optimal).
  int32_t get_type() const override;
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool log_parameters(std::ostream &out) const override;
  // The record declares these in its own sections.
  const Validated_parameters &parameters() const { return validated; }
};

struct Organic_nitrogen_operation_abstract_struct {
  Organic_matter_source_cowl organic_matter_source;
  Org_N_appl_method_cowl organic_N_application_method;
  float org_N = 0;  // kg/ha
  float NH3_N = 0;  // kg/ha
  float total_solids = 0;
  float dry_matter = 13;  // %
  float long_term_org_N_volatilization = 0;
  float water_depth = 0;         // mm
  float water_volume = 0;        // m3
  float application_depth = 10;  // of the rotation editor's build
};

class Organic_nitrogen_operation_abstract_class : public Field_operation_V4,
                                                  public Organic_nitrogen_operation_abstract_struct {
public:
  explicit Organic_nitrogen_operation_abstract_class(int32_t type_code) : Field_operation_V4(type_code) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool log_parameters(std::ostream &out) const override;
  virtual bool is_liquid() const = 0;
  // Dry matter below 20 %.
  bool is_low_dry_matter() const { return dry_matter < 20; }
  // Multiplies organic N, NH3 N, water depth and water volume.
  virtual bool scale_amounts(float factor);
};

class Organic_nitrogen_operation_abstract : public Organic_nitrogen_operation_abstract_class {
public:
  explicit Organic_nitrogen_operation_abstract(int32_t type_code);
  bool log_parameters(std::ostream &out) const override;
  // The 4.14 build's caption of "org_N".
  void use_version4_14() override;
};

class Organic_nitrogen_operation : public Organic_nitrogen_operation_abstract {
public:
  Organic_nitrogen_operation();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  bool is_liquid() const override;

  Solid_liquid_form_labeled form;
  // The organic source of the 4.14 build ("org_N_source"; 4 "swine"). A
  // label standing twice in its table reads as its first code.
  static const char *const org_N_source_labels_V4_14[];
  struct Org_N_source_labeled : Labeled_enum_clad {
    Org_N_source_labeled() : Labeled_enum_clad(org_N_source_labels_V4_14, 4) {}
    bool set_label(const char *label) override;
  } org_N_source;
  bool org_N_volatilization_calculated = true;
  bool decomposition_time_calculated = true;
  int16_t decomposition_time = 0;
  int16_t decomposition_time_50 = 0;
  float carbon_fraction = 0.5f;
};

class Biomatter_application_operation : public Organic_nitrogen_operation_abstract {
public:
  Biomatter_application_operation();
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  std::string &describe(std::string &buffer) const override;
  bool log_parameters(std::ostream &out) const override;
  bool is_liquid() const override { return is_low_dry_matter(); }

  ORVEX::OS::Directory_entry_name_concrete biomatter{"\\Simulation\\Database\\biomatter\\swine.VD_manure"};
  // Loaded from the biomatter file by a program that needs them; none at
  // first (nothing in the parameter classes loads them).
  std::unique_ptr<Biomass_decomposition_parameters> decomposition_parameters;
};

struct Chemical_operation_struct {
  std::string chemical_name;
  float concentration = 0;  // kg/m³
};

class Chemical_operation_class : public Field_operation_V4, public Chemical_operation_struct {
public:
  Chemical_operation_class() : Field_operation_V4(Verdano_Op_labeled::CHEMICAL) {}
  // The 4.14 build declares "chemical" 32 long (a longer stored name is
  // still read and written whole) and "concentration" as a plain number.
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
};

class Chemical_operation : public Chemical_operation_class {
public:
  Chemical_operation();
};

}  // namespace Verdano
