#pragma once
// The crop parameter file: one crop (or generalized crop class) for the crop
// model. The same declarations read and write the file; reading finishes
// with the conversion of older key names and the model-dependent
// normalisations, writing starts by stamping the format version.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/event.h"
#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/residue_decomposition_parameters.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/parameters/versioned_parameters.h"
#include "orvex/validate/valid_number.h"

namespace Verdano {

// Labelled enumerations stored by label in crop files.
class Crop_model_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { crop, fruit, cropgro, nwheats };
  explicit Crop_model_labeled(int32_t initial = crop);
};
class Harvested_part_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { seed, root, tuber, bulb, leaf, fruit, canopy, complete, unknown, unset };
  explicit Harvested_part_labeled(int32_t initial = unset);
};
class Photosynthetic_pathway_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { C3, C4, CAM };
  explicit Photosynthetic_pathway_labeled(int32_t initial = C3);
};
class Life_cycle_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { indeterminate, annual, biennial, perennial, perennial_herbaceous, perennial_woody };
  explicit Life_cycle_labeled(int32_t initial = annual);
};
class Land_use_labeled : public Labeled_enum_clad {
public:
  enum : int32_t {
    FALLOW,
    ROW_CROPS,
    SMALL_GRAIN,
    CLOSE_SEED_LEGUMES,
    PASTURE,
    MEADOW,
    FOREST,
    FARMSTEAD,
    DIRT_ROAD,
    PAVED_ROAD
  };
  explicit Land_use_labeled(int32_t initial = ROW_CROPS);
};
class Abscission_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { none, deciduous, semi_deciduous, marcescent, semi_evergreen, evergreen };
  explicit Abscission_labeled(int32_t initial = none);
};
class Season_dormancy_mode_labeled : public Labeled_enum_clad {
public:
  explicit Season_dormancy_mode_labeled(int32_t initial = 0);
};
// The rotation editor's build keys the season dormancy mode as the crop's
// continuation ("continuation_mode"), with the same codes and labels.
using Continuation_clad = Season_dormancy_mode_labeled;
class Senesced_biomass_fate_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { endure, shed, linger, decompose };
  explicit Senesced_biomass_fate_labeled(int32_t initial = shed);
};
// The enumerations held in the value sections, by their label tables.
class Thermal_response_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { nonlinear, linear };
  explicit Thermal_response_labeled(int32_t initial = linear);
};
class Resolution_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { hourly, daily };
  explicit Resolution_labeled(int32_t initial = daily);
};
// An enumeration of labels given at construction (the sections' own).
class Simple_labeled : public Labeled_enum_clad {
public:
  Simple_labeled(const char *const *labels, int32_t initial) : Labeled_enum_clad(labels, initial) {}
};

// A change of one crop parameter at a scheduled event.
class Adjustment_event : public Common_event {
public:
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  std::string parameter;  // the key of the crop parameter to change
  std::string value;      // its new value
};

// A period of grain sensitivity to cold and heat.
class Grain_stress_sensitivity_period : public Common_event {
public:
  bool setup_structure(ORVEX::Data_record &record, bool for_write) override;
  struct Sensitivity {
    float no_stress_threshold_temperature;
    float max_stress_threshold_temperature;
    float sensitivity = 1;
    float exposure_damaging_hours = 4;
    int16_t exposure_initial_hour;
  };
  Sensitivity cold{-0.5f, -2.0f, 1, 4, 0};
  Sensitivity heat{31.0f, 44.0f, 1, 4, 99};
};

class Crop_parameters_class : public Common_parameters_data_record {
public:
  static constexpr uint32_t format_version = (4u << 16) | (19u << 8) | 10u;  // 4.19.10

  struct Thermal_time {
    Thermal_response_labeled thermal_response;
    float base_temp = 3, cutoff_temp = 22, optimal_temp = 22, maximum_temp = 35;
    Resolution_labeled resolution;
    bool is_hourly() const { return resolution.get() == Resolution_labeled::hourly; }
  };
  struct Transpiration {
    float ET_crop_coef = 1, wilt_leaf_water_pot = -1600, stomatal_closure_leaf_water_pot = -700, max_water_uptake = 10,
          a1 = 0, a2 = 0;
  };
  struct Biomass_production {
    bool WUE_changes = false;
    Simple_labeled TUE_equation;
    Simple_labeled RUE_basis;
    float season_adj[4] = {1, 1, 1, 1};  // seasons 2, 3, 4, 5 and later
    float TUE_at_1pKa_VPD = 5, TUE_at_1pKa_VPD_veg = 5, TUE_scaling_coef = 0.45f, TUE_scaling_coef_veg = 0.45f,
          water_productivity = 20, water_productivity_veg = 20, biomass_transpiration_coef = 5,
          biomass_transpiration_coef_veg = 5, RUE_global = 4, RUE_PAR = 3, early_growth_limit_temp = 0,
          min_tolerable_temp = 3, max_tolerable_temp = 45, low_threshold_limit_temp = 10,
          high_threshold_limit_temp = 25;
    Biomass_production();
  };
  struct Vernalization {
    float low_temp = 3, high_temp = 10, start = 10, end = 50, min_factor = 0;
    bool enabled = false;
  };
  struct Phenology {
    float emergence = 100, tuber_init = 1000, flowering = 1000, filling = 1020, maturity = 1500, senescence = 1080,
          peak_LAI = 1040, max_root_depth = 1040, rapid_fruit_growth = 1300, full_senescence = 1501;
    bool maturity_significant = true;
    float water_stress_sensitivity = 1;
    bool clipping_resets = false;
    float WUE_change = 1000;
    // Filled by the phenology adjustment from observed stages 9 and 10; not
    // part of the file.
    float veraison_observed = 0, rapid_fruit_development_observed = 0;
    // Of the rotation editor's build: the thermal time at which accrescence
    // begins (not in the file; the emergence when 0) and the durations of the
    // phenologic periods ("duration.accrescence" ...).
    float accrescence_start = 0;
    float accrescence_duration = 0, culminescence_duration = 0, senescence_duration = 0, root_elongation_duration = 0;
  };
  struct Photoperiod {
    Simple_labeled photoperiodism;
    float stop = 0, unconstrain = 0;
    Photoperiod();
  };
  struct Inactive_period {
    ORVEX::Date_clad_32 start_valid_date{365}, end_valid_date{365};
    float inducement_temperature = 10;
    int16_t consider_inactive_days = 7;
  };
  struct Dormancy {
    float chill_requirement = 400, deg_day_bud_break_chill_req_sat = 100, deg_day_bud_break_chill_req_not_sat = 150,
          senesce = 100;
  };
  struct Root {
    float max_root_depth = 1.5f, surface_root_density = 3, root_density_distribution_curvature = 0.1f,
          root_length_per_unit_mass = 90, root_shoot_emergence_ratio = 2, root_shoot_full_ratio = 0.1f,
          root_sensitivity_water_stress = 0, root_length_at_emergence = 2, initial_depth = 0.2f;
  };
  struct Morphology {
    Simple_labeled canopy_growth;
    float max_canopy_height = 1.5f, LWP_reduces_canopy_expansion = -800, LWP_stops_canopy_expansion = -1200, kc = 0.5f;
    Morphology();
  };
  struct Canopy_growth_cover_based {
    float CC_initial = 0.01f, CC_maximum = 0.9f, CC_mature_total = 0.1f, rel_TT_at_half_CC_max = 0.5f;
    // The derived cover of a relative value (1 gives CC_maximum).
    double derived_cover(double relative) const;
  };
  struct Canopy_growth_LAI_based {
    float initial_GAI = 0.011f, regrowth_GAI = 0.011f, max_LAI = 5, specific_leaf_area = 22, fract_LAI_mature = 0.8f,
          stem_leaf_partition = 3, duration = 800, duration_stress_sensitivity = 1;
    bool clip_newest = true;
  };
  struct Harvest {
    float unstressed = 0.5f;
    bool adjust_HI = true, heat_extreme = false;
    float growth_sensitivity = 0, tuber_init_sensitivity = 0, tuber_growth_sensitivity = 0, translocation_max = 0.4f;
    float flowering_sensitivity = 0, filling_sensitivity = 0, temperature_stress_sensitivity = 0;
    int16_t filling_duration = 1;
    Common_event_list grain_stress_periods;
  };
  struct Fruit {
    bool grape = false;
    float fract_total_solids = 0.35f, max_fruit_load = 20000, initial_fruit_mass = 0.02f,
          initial_reserves_release_rate = 0.02f;
    int16_t clusters_per_vine = 30, berries_per_cluster = 25, fruits_per_tree = 250;
    Simple_labeled harvest_condition;
    float harvest_temperature = 15;
    int16_t harvest_temperature_days = 5, earliest_harvest = 258, latest_harvest = 275;
    float initial_growth_fraction_to_fruit = 0.9f, rapid_growth_fraction_to_fruit = 0.65f,
          max_water_uptake_before_fruiting = 10, max_water_uptake_during_initial_fruit = 10,
          max_water_uptake_during_radid_fruit = 10, max_water_uptake_during_veraison = 10,
          max_water_uptake_after_maturity = 10;
    Fruit();
  };
  struct Salinity {
    float osmotic_pot_50 = -1e-07f, tolerance_P = 1e-07f;
  };
  struct CO2_Response {
    float TUE_reference_conc = 350, RUE_reference_conc = 350, alpha = 0.005f, theta = 0.8f,
          growth_ratio_asymptotic = 1.7f;
  };
  struct Canopy_characteristics_hedge_row {
    float initial_width = 1, final_width = 1, initial_breadth = 2, final_breadth = 2, initial_height = 1.2f,
          final_height = 1.2f, branch_insertion_height = 0.5f;
  };
  struct Layout {
    float row_spacing = 2.7f, row_azimuth = 0, col_spacing = 2.5f;
  };
  // The sections below are part of the model; only the rotation editor's
  // build declares them in the file structure (otherwise their lines stay
  // unexpected entries and are written back).
  struct Emergence_hydro_thermal {
    Simple_labeled model;  // "thermal_time", "hydrothermal_time"
    float a = 22.35f, b = 129.66f, seedling_leaf_area = 2, germination_base_temperature = -1,
          mean_base_soil_water_pot = -1000, stdev_base_soil_water_pot = 100;
    Emergence_hydro_thermal();
  };
  struct Nitrogen {
    bool fixation = false;
    float legume_fraction = 1, max_uptake_daily_rate = 5, residual_N_not_available_for_uptake = 1,
          soil_N_conc_where_N_uptake_decreases = 5, PAW_where_N_uptake_rate_decreases = 0.5f, stubble_max_conc = 0.007f,
          root_conc = 0.007f, N_mature_max_conc = 0.0235f, dilution_curve_slope = 0.45f, demand_adjust = 1,
          biomass_to_start_dilution_max_N_conc = 1.5f;
    bool dilution_curve_based_on_max_conc = false;
    float emergence_max_conc = 0.007f, emergence_crit_conc = 0.007f, biomass_to_start_dilution_crit_N_conc = 1.5f;
    int16_t end_dilution_curve = 0;
    Simple_labeled nitrogen_leaf_stress_mode;  // "none", "minimum_to_critical_conc", "straddle_critical_conc"
    float TUE_stress_sensitivity = 0.5f;
    Nitrogen();
  };
  struct Tolerance {
    bool enabled = false;
    float fruit_damage_cold_temp = -5, fruit_lethal_cold_temp = -10, damage_cold_temp = -5, lethal_cold_temp = -10,
          salvageable_deg_day = 1200, tuber_crit_temperature = 17;
  };

  Crop_parameters_class();
  ~Crop_parameters_class() override;

  std::string get_primary_section_name() const override { return "crop"; }

  std::string details_URL;
  std::string feed_name_immature, feed_name_midmature, feed_name_mature;
  Crop_model_labeled model;
  Harvested_part_labeled harvested_part;
  Land_use_labeled land_use;
  Photosynthetic_pathway_labeled photosynthetic_pathway;
  Life_cycle_labeled life_cycle;
  bool senesces = true;
  Abscission_labeled abscission;
  Season_dormancy_mode_labeled season_dormancy_mode;
  int16_t linger_days = 90;
  std::string RUSLE2_name, RUSLE2_description;
  Common_event_list adjustments;
  bool locked = false;  // keeps the finishing step from normalising model-dependent values
};

// The fallow crop, as the model and the calibrator set it: a crop that
// neither grows nor takes up water.
struct Fallow_crop {
  const char *description = "Fallow";
  float base_temp = 0;
  float upper_temps = 40;  // the cutoff, optimal and maximum temperatures
  bool maturity_significant = false;
  // Emergence, tuber initiation, flowering, maturity and rapid fruit growth.
  int16_t early_stages = 1;
  // Peak LAI, the deepest roots and the begin of filling.
  int16_t late_stages = 1000;
  float water_stress_sensitivity = 1;
  float max_water_uptake = 0, ET_crop_coef = 1, stomatal_closure_leaf_water_pot = -1000, wilt_leaf_water_pot = -1500;
  float max_LAI = 0.011f;
  float GAI = 0.5f;  // initial and at regrowth
  float fract_LAI_mature = 0.8f, specific_leaf_area = 1, stem_leaf_partition = 0.5f, leaf_duration = 1000,
        leaf_duration_stress_sensitivity = 1;
  float kc = 0;
  float LWP_canopy_expansion = 0.8f;  // that reduces and that stops it
  float season_adjustment = 1;
  // Before and after the change of water use efficiency.
  float TUE_at_1pKa_VPD = 5, water_productivity = 5, biomass_transpiration_coef = 5;
  float RUE = 3;  // radiation use efficiency (of PAR in the model)

  // The leaf values, into the leaf-area-based canopy growth of either build.
  template <class Canopy_growth>
  void set_leaf(Canopy_growth &l) const {
    l.max_LAI = max_LAI;
    l.initial_GAI = l.regrowth_GAI = GAI;
    l.fract_LAI_mature = fract_LAI_mature;
    l.specific_leaf_area = specific_leaf_area;
    l.stem_leaf_partition = stem_leaf_partition;
    l.duration = leaf_duration;
    l.duration_stress_sensitivity = leaf_duration_stress_sensitivity;
  }
};
inline constexpr Fallow_crop fallow_crop{};

// A period of the crop's development in thermal time, built after a crop file
// of the rotation editor's build is read: its name (a path such as
// "phenology/accrescence"), the event or period it starts from, its start and
// duration, and what the development responds to.
struct Phenologic_period {
  struct Initiation {
    std::string name;     // the event or period it starts from
    uint32_t anchor = 0;  // 1: from the initiation's begin, 2: from its end
  };
  std::string name;
  Initiation initiation;
  float start = 0;
  float duration = 0;
  uint8_t always_one = 1;
  // Bit 0 vernalization, bit 1 photoperiod, bit 2 maturity significant.
  uint8_t response_flags = 0;
  const Crop_parameters_class::Thermal_time *thermal_time = nullptr;  // the crop's
  uint32_t variable_code = 0;
  bool is_key_string(const std::string &text) const { return name == text; }
};

class Crop_parameters : public Crop_parameters_class {
public:
  Crop_parameters();
  ~Crop_parameters() override;

  bool expect_structure(bool for_write) override;
  // After reading: older key names, then the normalisations.
  bool get_end() override;
  // Before writing: description "-" when empty, the format version stamped,
  // read-only keys removed.
  bool set_start() override;
  bool set_end() override;
  // Undeclared lines are held while reading; a write does not re-read the
  // old file for them (its read-only keys would come back), it writes what
  // the record holds.
  bool preserve_unexpected_entries() const override {
    return !writing && Crop_parameters_class::preserve_unexpected_entries();
  }

  // Declares, finishes and prepares writing as the rotation editor's build:
  // [version] "code" instead of the crop section's "version", no
  // "deciduous", "continuation_mode" (the older "season_dormancy_mode" read
  // into it), the phenology durations, the residue half-lives, the
  // emergence, tolerance and nitrogen sections; after
  // reading the phenologic periods are built, and no older key names, light
  // to biomass or nitrogen defaults are applied.
  void use_rotation_editor_build();
  bool is_rotation_editor_build() const { return rotation_editor; }
  // The periods built by the last finishing step of that build (null before).
  const Phenologic_period *get_phenologic_period(std::size_t index) const {
    return index < phenologic_periods.size() ? phenologic_periods[index].get() : nullptr;
  }

  bool is_deciduous() const { return abscission.get() == Abscission_labeled::deciduous; }
  const char *get_type_label() const { return "Verdano crop"; }
  const char *get_type_code() const { return "crop"; }
  void set_fallow();

  float get_thermal_time_end_of_vegetative_growth() const;
  float get_TUE_at_1kPa_VPD(bool before_WUE_change) const;
  float get_TUE_scaling_coef(bool before_WUE_change) const;
  float get_water_productivity(bool before_WUE_change) const;
  float get_biomass_transpiration_coef(bool before_WUE_change) const;
  float get_RUE_global() const { return biomass_production.RUE_global; }
  float get_RUE_PAR() const { return biomass_production.RUE_PAR; }
  // Metres per day, for a growth stage code of the fruit-tree sequence.
  double get_max_water_uptake_m(int32_t growth_stage) const;

  // A row of the old key names: entries of files below the version move to
  // their new place after reading, into declared entries only.
  using Key_change = ORVEX::Section_entry_change;
  static const Key_change *get_key_changes(uint16_t &count);

  // The format version the file gave (0 without a version entry).
  uint32_t get_file_version() const { return version_code; }
  bool max_water_uptake_adjusted() const { return max_water_uptake_by_event; }

  Thermal_time thermal_time;
  Transpiration transpiration;
  Biomass_production biomass_production;
  Vernalization vernalization;
  Phenology phenology;
  Photoperiod photoperiod;
  Inactive_period inactive_period;
  Dormancy dormancy;
  Root root;
  Morphology morphology;
  Canopy_growth_cover_based canopy_growth_cover_based;
  Canopy_growth_LAI_based canopy_growth_LAI_based;
  Harvest harvest;
  Fruit fruit;
  Salinity salinity;
  CO2_Response CO2_response;
  Canopy_characteristics_hedge_row canopy_characteristics;
  Layout layout;
  Emergence_hydro_thermal emergence;
  Nitrogen nitrogen;
  Tolerance tolerance;
  Residue_decomposition_parameters residue;
  std::string model_input;  // the input file of the cropgro model
  bool deciduous = false;
  float light_to_biomass = 0;
  Senesced_biomass_fate_labeled senesced_biomass_fate;

private:
  // The validated number of key in a section (made at construction).
  struct Number;
  void declare(std::string_view section, std::string_view key);
  void declare_all(std::string_view section);
  // The rotation editor's build: [emergence] and [hardiness] (tolerance, by
  // the harvested part), and [nitrogen].
  void expect_emergence_and_tolerance(const std::function<bool(int32_t, int32_t)> &part_is);
  void expect_nitrogen();
  bool get_end_rotation_editor();
  // Notes whether an adjustment changes "max_water_uptake".
  void note_max_water_uptake_adjustment();
  // Unless the values are fixed: a fruit crop is a perennial on fallow land
  // harvested for its fruit, another crop without a harvested part gives its
  // seed.
  void adjust_for_crop_model();
  void build_phenologic_periods();

  std::vector<std::unique_ptr<Number>> numbers;
  bool max_water_uptake_by_event = false;
  bool nitrogen_crit_conc_in_file = false;
  bool writing = false;  // between set_start and set_end
  bool rotation_editor = false;
  // Accrescence, culminescence, senescence, root elongation; owned here and
  // replaced by each finishing step.
  std::array<std::unique_ptr<Phenologic_period>, 4> phenologic_periods;
};

}  // namespace Verdano

namespace rotation_editor {

// The crop record as the rotation editor's build of the model classes
// declares and finishes it.
class Crop_parameters : public Verdano::Crop_parameters {
public:
  Crop_parameters() { use_rotation_editor_build(); }
};

}  // namespace rotation_editor
