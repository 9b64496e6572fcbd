/*
 * Keeps the settings of one crop in a record that starts from the defaults given here, takes over
 * the values of a file and gives them back when saved. Sections that a crop may lack sit behind
 * unique_ptr members, where null means that the section does not exist. Reading, set_fallow and
 * even writing can leave such a pointer null, so it has to be tested again after each of them. The
 * hardiness and harvest index accessors make that test themselves and answer 0, while the paired
 * growth values are chosen through pick. Seeding_parameters stands apart and adds its own numbers
 * to the section that is current in a record.
 */
#pragma once
// The crop parameter file as the calibrator reads and writes it: the older
// header ([version] major, release, minor; "details_URL"), this build's
// sections and keys over the model's crop parameter property classes, the
// conversion of superseded keys after reading, and the normalisations for
// the crop model and the harvested part.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Verdano/source/crop_parameters.h"
#include "orvex/parameters/versioned_parameters.h"
#include "orvex/validate/valid_number.h"

namespace Tollimer {

using Labeled = Verdano::Simple_labeled;

// This build's label tables (value 0 first).
namespace crop_labels {
// The unscoped enumerators of all these tables share one namespace, so a word can be used only
// once. Here fruit is taken, and the harvested part has to be called fruit_part, although a file
// spells both as fruit.
enum Crop_model : int32_t { crop, fruit, cropgro };
enum Harvested_part : int32_t { seed, root, tuber, leaf, fruit_part, canopy, complete, unknown, undetermined };
enum Land_use : int32_t { FALLOW, ROW_CROPS, SMALL_GRAIN, CLOSE_SEED_LEGUMES, PASTURE };
// The order matters, because is_perennial tests for a value above 2: annual is 1, biennial 2 and
// perennial 3. A label added at the end would count as perennial too.
enum Life_cycle : int32_t { indeterminate, annual, biennial, perennial };
enum Stem_type : int32_t { herbaceous, woody };
enum Max_RUE_mode : int32_t { total_radiation, photosynthetically_active_radiation, unspecified };
}  // namespace crop_labels

// A record can be neither copied nor moved: the unique_ptr members rule out a copy, and the
// declared destructor keeps the compiler from adding a move. The validated numbers are looked up
// by the address of a field, so those addresses have to stay the same for the life of the record.
class Crop_parameters : public ORVEX::Versioned_parameters_data_record {
public:
  using Thermal_time = Verdano::Crop_parameters_class::Thermal_time;
  using Inactive_period = Verdano::Crop_parameters_class::Inactive_period;
  using Salinity = Verdano::Crop_parameters_class::Salinity;
  using Canopy_characteristics_hedge_row = Verdano::Crop_parameters_class::Canopy_characteristics_hedge_row;
  using Layout = Verdano::Crop_parameters_class::Layout;

  // An offset is not stopped at zero. A fallow maturity of 1 shifted by -5 becomes -4, so code
  // that divides by a requirement or compares with it must allow for zero and negative values.
  struct Phenology {
    // As int16_t these requirements can hold at most 32767 and no fractions; maturity is a float
    // and can take 1650.5 from a file.
    int16_t emergence = 100, tuber_init = 1000, peak_LAI = 1040, max_root_depth = 1040, flowering = 1000,
            filling = 1020;
    float maturity = 1500;
    // set_fallow clears this and sets maturity to 1, so the maturity figure alone does not tell
    // whether it counts.
    bool maturity_significant = true;
    float rapid_fruit_growth = 1300, WUE_change = 1000, water_stress_sensitivity = 1;
    bool clipping_resets = false;
    // Adds a thermal-time offset to every requirement.
    void offset_thermal_time(int16_t offset);
  };
  struct Vernalization {
    float low_temp = 3, high_temp = 10, start = 10, end = 50, min_factor = 0;
    // Reading switches this off when end is 0, even if the file says enabled=true.
    bool enabled = false;
  };
  struct Photoperiod {
    float start = 0, end = 0;
    // Reading switches this off when start and end are both 0, whatever the file says.
    bool enabled = false;
  };
  struct Emergence {
    Labeled model;
    float a = 22.35f, b = 129.66f, seedling_leaf_area = 2, germination_base_temperature = -1,
          mean_base_soil_water_pot = -1000, stdev_base_soil_water_pot = 100;
    Emergence();
  };
  struct Canopy_growth_LAI_based {
    float initial_GAI = 0.011f, regrowth_GAI = 0.011f, max_LAI = 5, specific_leaf_area = 22, fract_LAI_mature = 0.8f,
          stem_leaf_partition = 3, duration = 800, duration_stress_sensitivity = 1;
    bool clip_newest = true;
  };
  struct Canopy_growth_cover_based {
    float CC_initial = 0.01f, CC_maximum = 0.9f, CC_mature_green = 0.1f, CC_mature_total = 0.1f,
          rel_TT_at_half_CC_max = 0.45f, senescence = 1080;
  };
  struct Root {
    float max_root_depth = 1.5f, surface_root_density = 3, root_density_distribution_curvature = 0.1f,
          root_length_per_unit_mass = 90, root_sensitivity_water_stress = 0, root_length_at_emergence = 2;
  };
  struct Hardiness {
    // For a fruit crop, fruit_damage_cold_temp is read from and written to
    // [canopy_characteristics], although the value is kept here with the other cold limits.
    float damage_cold_temp = -5, lethal_cold_temp = -10, fruit_damage_cold_temp = -5, fruit_lethal_cold_temp = -10;
    int16_t salvageable_days_before_maturity = 0;
    float tuber_crit_temperature = 17;
    bool enabled = false;
  };
  struct Dormancy {
    bool flag = false;  // not part of the file
    float chill_requirement = 400, deg_day_bud_break_chill_req_sat = 100, deg_day_bud_break_chill_req_not_sat = 150,
          senesce = 100;
  };
  struct Residue {
    Labeled RUSLE2_type;
    int16_t decomposition_time = 30, decomposition_time_50 = 40;
    // Each set of three default fractions adds up to 1: 0.5 + 0.4 + 0.1 for the top and 0.5 + 0.3
    // + 0.2 for the root. Keep that sum when changing one of them.
    float fast_cycling_top_fraction = 0.5f, slow_cycling_top_fraction = 0.4f, lignified_top_fraction = 0.1f,
          fast_cycling_root_fraction = 0.5f, slow_cycling_root_fraction = 0.3f, lignified_root_fraction = 0.2f,
          fast_cycling_decomposition_time_50 = 3, slow_cycling_decomposition_time_50 = 6,
          lignified_decomposition_time_50 = 30, nonmicrobial_decomposition_time_50 = 720, carbon_fraction = 0.46f,
          stubble_area_covered_to_mass_ratio = 2, area_covered_to_mass_ratio = 4, max_decomposition_rate = 0.1f;
    Residue();
  };
  struct Harvest_index {
    float unstressed = 0.5f, flowering_sensitivity = 0;
    int16_t filling_duration = 30;
    float growth_sensitivity = 0, temperature_stress_sensitivity = 0, tuber_init_sensitivity = 0,
          tuber_growth_sensitivity = 0;
  };
  struct Fruit {
    bool grape = false;
    float fract_total_solids = 0.35f, max_fruit_load = 20000, initial_fruit_mass = 0.02f,
          initial_reserves_release_rate = 0.02f;
    int16_t clusters_per_vine = 30, berries_per_cluster = 25, fruits_per_tree = 250;
    Labeled harvest_condition;
    float harvest_temperature = 15;
    int16_t harvest_temperature_days = 5, earliest_harvest = 258, latest_harvest = 275;
    float initial_growth_fraction_to_fruit = 0.9f, rapid_growth_fraction_to_fruit = 0.65f;
    Fruit();
  };
  struct Nitrogen {
    bool fixation = false;
    float legume_fraction = 1, max_uptake_daily_rate = 5, residual_N_not_available_for_uptake = 1,
          soil_N_conc_where_N_uptake_decreases = 5, PAW_where_N_uptake_rate_decreases = 0.5f, demand_adjust = 1,
          stubble_max_conc = 0.007f, root_conc = 0.007f;
    Labeled nitrogen_leaf_stress_mode;
    Nitrogen();
  };
  struct CO2_response {
    float growth_ratio_elevated_to_baseline_ppm = 1.25f, elevated_reference_conc = 660, baseline_reference_conc = 350;
  };
  struct CropGro {
    std::string model_input = "filename.INP";
  };

  // Which optional sections exist (the calibrator passes true for all).
  Crop_parameters(bool nitrogen = true, bool salinity = true, bool residue = true, bool CO2 = true);
  ~Crop_parameters() override;

  bool expect_structure(bool for_write) override;
  // Declares "description" (an empty one written as "-").
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  bool get_end() override;
  bool set_start() override;
  // The span does not own its entries, so the table behind it has to outlive every use of the
  // result.
  std::span<const ORVEX::Section_entry_change> get_section_entry_changes() const override;
  virtual bool is_crop_parameters() const { return true; }
  const char *get_type_label() const { return "Verdano crop"; }
  virtual void finish_reading() {}
  // Leaves hardiness, harvest_index and vernalization null but keeps nitrogen, so code that uses
  // those pointers directly must test them afterwards.
  void set_fallow();

  // Predicates of the crop submodel.
  bool is_perennial() const { return life_cycle.get() > 2; }
  bool is_annual() const { return life_cycle.get() == crop_labels::annual; }
  // One of the three conditions is enough, so an annual crop has senescence even when both flags
  // are false.
  bool has_senescence() const { return deciduous || senesces || is_annual(); }
  bool harvests_yield() const;

  // Accessors (units of the submodel).
  float get_base_temperature() const { return thermal_time.base_temp; }
  float get_cutoff_temperature() const { return thermal_time.cutoff_temp; }
  float get_optimal_temperature() const { return thermal_time.optimal_temp; }
  float get_maximum_temperature() const { return thermal_time.maximum_temp; }
  float get_max_root_depth() const { return root.max_root_depth; }
  float get_max_canopy_height() const { return max_canopy_height; }
  // Divides the stored figure by 1000: the default of 10 comes back as 0.01.
  double get_max_water_uptake_m() const { return max_water_uptake * 0.001; }
  int32_t get_end_vegetative_thermal_time() const;
  float get_ET_crop_coef() const { return ET_crop_coef; }
  float get_TUE_at_1pKa_VPD(bool after_change) const { return pick(TUE_at_1pKa_VPD, after_change); }
  float get_water_productivity(bool after_change) const { return pick(water_productivity, after_change); }
  float get_biomass_transpiration_coef(bool after_change) const {
    return pick(biomass_transpiration_coef, after_change);
  }
  double get_RUE_max() const { return RUE_max; }
  float get_light_to_biomass() const { return light_to_biomass; }
  // Goes from kg/MJ to g/MJ, so the default 0.003 gives about 3; the field itself stays in kg/MJ.
  float get_light_to_biomass_g_per_MJ() const { return light_to_biomass * 1000; }
  float get_at_pt_root_limit() const { return at_pt_root_limit; }
  float get_early_growth_limit_temperature() const { return early_growth_limit_temp; }
  // The 0 for a missing section cannot be told from a limit that was set to 0, and the enabled
  // flag is not looked at. A caller for whom either matters has to check hardiness itself.
  float get_damage_cold_temperature() const { return hardiness ? hardiness->damage_cold_temp : 0; }
  float get_lethal_cold_temperature() const { return hardiness ? hardiness->lethal_cold_temp : 0; }
  float get_fruit_damage_cold_temperature() const { return hardiness ? hardiness->fruit_damage_cold_temp : 0; }
  float get_fruit_lethal_cold_temperature() const { return hardiness ? hardiness->fruit_lethal_cold_temp : 0; }
  float get_inducement_temperature() const { return inactive_period.inducement_temperature; }
  float get_stomatal_closure_leaf_water_potential() const { return stomatal_closure_leaf_water_pot; }
  float get_wilt_leaf_water_potential() const { return wilt_leaf_water_pot; }
  float get_kc() const { return kc; }
  // Without the section, as after set_fallow, the answer is 0 and not the default 0.5.
  float get_unstressed_harvest_index() const { return harvest_index ? harvest_index->unstressed : 0; }
  float get_flowering_sensitivity() const { return harvest_index ? harvest_index->flowering_sensitivity : 0; }
  float get_growth_sensitivity() const { return harvest_index ? harvest_index->growth_sensitivity : 0; }
  float get_tuber_init_sensitivity() const { return harvest_index ? harvest_index->tuber_init_sensitivity : 0; }
  float get_tuber_growth_sensitivity() const { return harvest_index ? harvest_index->tuber_growth_sensitivity : 0; }
  int32_t get_land_use() const { return land_use.get(); }

  std::string feed_name_immature, feed_name_midmature, feed_name_mature;
  Labeled model, harvested_part, land_use, C_species, life_cycle, stem_type, canopy_growth;
  // Reading settles deciduous from the crop model: it ends up false for model=crop even if the
  // file says true, and true for a fruit crop.
  bool deciduous = true, senesces = true, tea = false;
  Labeled senesced_biomass_fate;
  Inactive_period inactive_period;
  Thermal_time thermal_time;
  Phenology phenology;
  // Null after a fruit crop is read, even when the file has a [vernalization] section.
  std::unique_ptr<Vernalization> vernalization;
  std::unique_ptr<Photoperiod> photoperiod;
  Emergence emergence;
  float kc = 0.5f, ET_crop_coef = 1, max_water_uptake = 10, stomatal_closure_leaf_water_pot = -700,
        wilt_leaf_water_pot = -1600;
  Canopy_growth_LAI_based canopy_growth_LAI_based;
  Canopy_growth_cover_based canopy_growth_cover_based;
  float season_adjustment[6] = {1, 1, 1, 1, 1, 1};
  // Governs the second element of the three pairs below; while it is false that element is kept
  // but the accessors do not return it.
  bool WUE_changes = false;
  Labeled TUE_equation;
  float TUE_at_1pKa_VPD[2] = {5, 5};  // the main value, then the "_veg" one
  float TUE_scaling_coef = 0.45f;
  float water_productivity[2] = {5, 5};
  float biomass_transpiration_coef[2] = {5, 5};
  float RUE_max = 2;
  Labeled max_RUE_mode;
  float light_to_biomass = 0.003f, LWP_reduces_canopy_expansion = -800, LWP_stops_canopy_expansion = -1200,
        at_pt_root_limit = 0.5f, early_growth_limit_temp = 10, max_canopy_height = 1.5f;
  Root root;
  // A file without [hardiness] leaves this null for model=crop, and no such section is then
  // written.
  std::unique_ptr<Hardiness> hardiness;
  Labeled season_dormancy_mode;
  int16_t linger = 90;
  Dormancy dormancy;
  std::unique_ptr<Residue> residue;
  std::unique_ptr<Harvest_index> harvest_index;
  Fruit fruit;
  std::unique_ptr<Nitrogen> nitrogen;
  std::unique_ptr<Salinity> salinity;
  std::unique_ptr<Canopy_characteristics_hedge_row> canopy_characteristics;
  std::unique_ptr<Layout> layout;
  std::unique_ptr<CO2_response> CO2;
  std::unique_ptr<CropGro> cropgro;
  std::string light_to_biomass_units = "kg/MJ", light_to_biomass_units_shown = "kg/MJ";

  // The validated number bound to a variable (null for plain values).
  const ORVEX::Valid_number *find_valid_number(const void *variable) const;

private:
  // The second value needs both flags. For the pair 6 and 7.5, WUE_changes on and after_change
  // true give 7.5; with either one false the answer is 6. Taking the array by reference keeps its
  // length in the type, so an array of another size does not compile.
  float pick(const float (&pair)[2], bool after_change) const {
    return WUE_changes && after_change ? pair[1] : pair[0];
  }
  void make_valid_numbers();
  // Declares the validated number of the variable in the current section.
  void valid(float &variable);
  void valid(int16_t &variable);
  void declare_all(bool for_write);

  // Holding pointers instead of the numbers themselves lets the vector grow without moving a
  // number whose address has already been given out.
  std::vector<std::unique_ptr<ORVEX::Valid_float32>> float_numbers;
  std::vector<std::unique_ptr<ORVEX::Valid_int16>> int_numbers;
};

// The seeding parameters of a sowing event, declared in the current section.
struct Seeding_parameters {
  float seeding_rate = 300, emergence_rate = 100, sowing_depth = 5;
  void setup_structure(ORVEX::Data_record &record);
  Seeding_parameters();
  ~Seeding_parameters();
  // With copying deleted and no move declared, the object keeps one address from construction to
  // destruction.
  Seeding_parameters(const Seeding_parameters &) = delete;
  Seeding_parameters &operator=(const Seeding_parameters &) = delete;

private:
  std::vector<std::unique_ptr<ORVEX::Valid_float32>> numbers;
};

}  // namespace Tollimer
