#pragma once
// The crop submodel that the calibrator simulates day by day: growth stages
// and what moves the crop between them, the daily order of its steps (thermal
// time, canopy, growth, water uptake), freezing, dormancy, harvest and the
// fate of removed biomass, and an optional event log.
//
// The crop never writes into the crop parameters it is given: the thresholds
// that a season may move (hydrothermal emergence, a clipping during
// flowering) live in the crop's own copy of the phenology, taken afresh by
// each `initialize`.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/statistics/statistical_running_tally.h"
#include "programs/Tollimer/engine/crop/canopy_growth_lai_based.h"
#include "programs/Tollimer/engine/crop/crop_thermal_time.h"
#include "programs/Tollimer/engine/crop/soil_interface.h"
#include "programs/Tollimer/engine/crop_mass_fate.h"
#include "programs/Tollimer/engine/crop_parameters.h"
#include "programs/Tollimer/engine/weather/time_step_estimators.h"
#include "programs/Tollimer/engine/weather/weather_interface.h"

namespace Verdano {
class Harvest_or_clipping_operation;
struct Biomass_fate_percents;
}  // namespace Verdano

namespace Tollimer {

class Crop_transpiration_abstract;
class Crop_root_interface;
class Crop_root_vital;
class Crop_emergence_hydrothermal_time;
class Inactive_period_start_requirement;
class Inactive_period_end_requirement;

// The hourly temperature estimator whose day rises to the stress-adjusted
// maximum (a canopy-temperature proxy); the morning hours still run from
// yesterday's actual maximum.
class Stress_adjusted_temperature_estimator : public Temperature_estimator {
public:
  Stress_adjusted_temperature_estimator() : Temperature_estimator(60) {}
  double get_max_today() const override { return stress_adjusted_max; }
  double interpolate(double fraction, bool morning, bool afternoon) const override;
  void set_stress_adjusted_max(double value) { stress_adjusted_max = value; }
  void fill_hours(std::vector<float> &hours) const { fill(hours); }

private:
  double stress_adjusted_max = 0;
};

// Parameters, transpiration of the day and the water stress index.
class Crop_common {
public:
  // With `owns_parameters` the crop deletes the parameters with itself.
  // `transpiration_model` 1 selects the single-conductance uptake, any other
  // value the root and shoot conductance one.
  Crop_common(const Crop_parameters *parameters, bool owns_parameters, int32_t transpiration_model);
  virtual ~Crop_common();
  Crop_common(const Crop_common &) = delete;
  Crop_common &operator=(const Crop_common &) = delete;

  double get_reference_ET() const { return reference_ET; }
  double get_potential_transpiration() const { return potential_transpiration; }
  double get_actual_transpiration() const { return actual_transpiration; }
  double get_water_uptake() const { return water_uptake; }
  // 1 - the latest actual / potential transpiration.
  double get_water_stress_index() const { return transpiration_ratio.get_index(); }

protected:
  const Crop_parameters *parameters;  // never null
  std::unique_ptr<const Crop_parameters> owned_parameters;
  double reference_ET = 0;
  double potential_transpiration = 0;
  double actual_transpiration = 0;
  double water_uptake = 0;
  std::unique_ptr<Crop_transpiration_abstract> transpiration;
  ORVEX::Statistical_running_index transpiration_ratio;
};

class Crop_Verdano : public Crop_common {
public:
  // The weather, seeding parameters and soil are not owned; without a soil
  // there are no roots and the crop transpires what it may.
  Crop_Verdano(const Crop_parameters *parameters, bool owns_parameters, int32_t transpiration_model,
               Weather_for_crop_interface &weather, const Seeding_parameters *seeding = nullptr,
               Soil_interface *soil = nullptr);
  ~Crop_Verdano() override;

  virtual uint32_t get_growth_stage() const { return stage_code; }
  virtual double get_GAI() const;
  virtual double get_LAI() const;
  virtual double get_canopy_LAI(bool recompute) const { return canopy->get_LAI(recompute); }
  // The vital root's fraction by layer, or none.
  virtual const Layer_values *get_root_fractions() const;
  virtual double get_interception_fraction() const { return canopy->get_interception_green(); }
  virtual double get_crop_coefficient() const;
  virtual double compute_potential_transpiration();
  virtual void set_reference_ET(double value) { reference_ET = value; }
  virtual void initialize();
  virtual void start_day();
  virtual bool is_leaf_growth_suppressed() const { return false; }
  const Crop_parameters &get_parameters() const { return *parameters; }
  virtual void reinitialize() { initialize(); }
  virtual void sow();
  virtual void set_event_stream(std::ostream *stream) { event_stream = stream; }
  virtual void set_residue_receiver(Residue_receiver *receiver);
  virtual void start_new_season();
  virtual void report_biomass_fate(const ORVEX::Date_const &date);
  virtual std::unique_ptr<Crop_mass_fate_biomass_and_nitrogen> distribute_biomass(
      uint8_t cause, int32_t mode, double amount, double reserve_GAI, const Verdano::Biomass_fate_percents &fates,
      bool terminate, double yield);
  virtual double adjust_growth(double growth) const { return growth; }
  virtual double harvestable_yield();
  virtual void set_tag(int32_t value) { tag = value; }
  virtual void senesce_for_dormancy();
  virtual void end_dormancy(const ORVEX::Date_const &date);
  virtual void check_inactive_period(const ORVEX::Date_const &date, double temperature_1, double temperature_2);
  virtual void await_inactive_period_end(uint16_t day_of_year);
  virtual void start_active_growth(double biomass, double GAI, bool adjust, bool restart);
  // Points where a derived crop may add behaviour; this crop adds none.
  virtual void extension_hook_a() {}
  virtual void extension_hook_b() {}
  virtual void extension_hook_c() {}
  virtual double extension_value_a() const { return 0; }
  virtual double extra_emergence_thermal_time(const ORVEX::Date_const &, uint32_t) const { return 0; }
  virtual double attainable_growth(double mean_temperature, double solar_radiation);
  virtual double water_limited_growth(double &growth_for_expansion);
  virtual void update_phenology(const ORVEX::Date_const &date);
  virtual void emerge(const ORVEX::Date_const &date);
  // The operation may be null (a default harvest with every fate standing dead).
  virtual double harvest_or_clip(const ORVEX::Date_const &date, double amount,
                                 const Verdano::Harvest_or_clipping_operation *operation);
  virtual bool check_natural_expiration(const ORVEX::Date_const &date);
  virtual void reset_after_removal(const ORVEX::Date_const &date);
  virtual double get_transpiration_ratio() const { return transpiration_ratio.get_latest(); }
  virtual double get_biomass_transpiration_coef(bool after_change) const;
  virtual double get_light_to_biomass(bool) const { return parameters->light_to_biomass; }
  virtual void plant(const ORVEX::Date_const &date);
  virtual void process_day(const ORVEX::Date_const &date);
  virtual double harvest_by_index(int32_t mode, double amount, double reserve_GAI,
                                  const Verdano::Biomass_fate_percents &fates, bool terminate);
  virtual void grow(const ORVEX::Date_const &date, double mean_temperature, double min_temperature);
  virtual void count_down_labels();
  virtual bool damage_fruit(double) { return true; }
  virtual double extension_value_b() const { return 0.00081; }
  virtual bool is_terminated() const { return terminated; }
  virtual void terminate() { terminated = true; }

  // The crop's water uptake step: returns the day's uptake (m).
  double take_up_water(double potential, Soil_interface *soil_now);
  double get_RUE() const { return parameters->RUE_max; }

  // What the driver reads after a day.
  uint32_t get_todays_events() const { return todays_events; }
  // "Harvest", "Sowing", ... or the stage's name.
  std::string get_stage_description() const;
  double get_accumulated_thermal_time(bool phenological = false) const {
    return thermal_time.get_accumulated(phenological);
  }
  const Crop_thermal_time &get_thermal_time() const { return thermal_time; }
  const Crop_root_interface *get_root() const { return root.get(); }
  const Canopy_growth_leaf_area_index_based &get_canopy() const { return *canopy; }
  double get_canopy_biomass() const { return canopy_biomass; }
  double get_green_area_index() const { return green_area_index; }
  double get_root_biomass() const { return root_biomass; }
  double get_attainable_growth() const { return attainable; }
  double get_water_stress_factor() const { return water_stress_factor; }
  double get_temperature_limitation() const { return temperature_limitation; }
  double get_intercepted_radiation() const { return intercepted_radiation; }
  double get_biomass_produced() const { return biomass_produced; }
  double get_heat_stress() const { return heat_stress; }
  double get_heat_stress_factor() const { return heat_stress_factor; }
  double get_filling_fraction() const { return filling_fraction; }
  double get_canopy_height() const { return canopy_height; }
  int16_t get_season_number() const { return season_number; }
  const Crop_parameters::Phenology &get_phenology() const { return phenology; }
  const Crop_mass_fate *get_fate_today() const { return fate_today.get(); }
  const Crop_mass_fate *get_fate_season() const { return fate_season.get(); }
  const std::vector<float> &get_hourly_temperatures() const { return hourly_temperatures; }
  const ORVEX::Date_clad_32 &get_emergence_date() const { return emergence_date; }
  const ORVEX::Date_clad_32 &get_flowering_date() const { return flowering_date; }
  const ORVEX::Date_clad_32 &get_filling_date() const { return filling_date; }
  const ORVEX::Date_clad_32 &get_maturity_date() const { return maturity_date; }
  const ORVEX::Date_clad_32 &get_freezing_death_date() const { return freezing_death_date; }
  const ORVEX::Date_clad_32 &get_inactive_start_date() const { return inactive_start_date; }
  const ORVEX::Date_clad_32 &get_inactive_end_date() const { return inactive_end_date; }

  // Harvest amount modes.
  enum Amount_mode : int32_t { crop_param, remove_biomass, percent_biomass, retain_GAI, other };

  // The temperature responses of a tuber crop and the stress response of the
  // harvest index.
  static double tuber_initiation_factor(double temperature, double critical_temperature);
  static double tuber_bulking_factor(double temperature);
  static double stress_response(double ratio, double sensitivity);

protected:
  void create_canopy();
  void core_steps(const ORVEX::Date_const &date, double Tx, double Tn, double Ta, double Tx_adjusted, double Dd,
                  double R, double day_length);
  void check_freezing(const ORVEX::Date_const &date, double Tn);
  void enter_dormancy(bool dormancy_mode);
  double estimated_root_biomass() const;
  void log_event(const ORVEX::Date_const &date, const char *message);
  void accumulate_biomass_fate(const Crop_mass_fate &event);
  bool reached(double threshold, bool phenological) const;
  bool senesces() const { return parameters->has_senescence(); }
  bool is_fruit_model() const { return parameters->model.get() == crop_labels::fruit; }
  bool has_inactive_periods() const;
  double carbon_fraction() const;

  Weather_for_crop_interface &weather;   // not owned
  Soil_interface *soil;                  // not owned, may be null
  const Seeding_parameters *seeding;     // not owned, may be null
  Crop_parameters::Phenology phenology;  // this season's thresholds
  Crop_thermal_time thermal_time;
  std::unique_ptr<Canopy_growth_leaf_area_index_based> canopy;
  std::unique_ptr<Crop_root_interface> root;  // only with a soil
  Crop_root_vital *vital_root = nullptr;      // the same root while it lives
  std::unique_ptr<Inactive_period_start_requirement> inactive_start;
  std::unique_ptr<Inactive_period_end_requirement> inactive_end;
  std::unique_ptr<Crop_emergence_hydrothermal_time> hydrothermal_emergence;
  Stress_adjusted_temperature_estimator estimator;
  std::vector<float> hourly_temperatures;
  uint32_t stage_code = 1;
  uint32_t previous_stage = 1;
  bool emerged = false;
  bool terminated = false;
  bool post_fruit_harvest = false;
  int16_t season_number = 1;
  int32_t sowing_label = 0, tuber_label = 0, harvest_label = 0;
  uint32_t todays_events = 0;
  double end_of_vegetative_growth = 0;
  double yesterday_thermal_time[2] = {0, 0};
  double vapor_pressure_deficit_daytime = 0;
  double intercepted_radiation = 0;
  double intercepted_radiation_sum[2] = {0, 0};
  double temperature_limitation = 0;
  double attainable = 0;
  double canopy_expansion_factor = 1;
  double water_stress_factor = 0;
  double canopy_height = 0;
  double peak_GAI = 0;
  ORVEX::Date_clad_32 peak_GAI_date{0};
  double peak_leaf_area = 0;
  double total_LAI = 1e-5;
  double green_area_index = 0, canopy_biomass = 0;
  double biomass_at_filling = 0, biomass_since_filling = 0;
  double root_biomass = 0;
  double carbon_of_growth = 0, carbon_of_roots = 0;
  double biomass_produced = 0;
  double heat_stress = 0;
  double days_of_filling = 0;
  double filling_fraction = 0;
  double heat_stress_factor = 0;
  ORVEX::Statistical_running_index daytime_deficit_statistic, temperature_limitation_statistic;
  ORVEX::Statistical_running_tally flowering_ratio_tally;
  ORVEX::Statistical_running_index flowering_ratio_index, tuber_initiation_index, tuber_bulking_index;
  ORVEX::Statistical_running_tally tea_ratio_tally, season_ratio_tally;
  ORVEX::Date_clad_32 planting_date{0}, restart_date{0}, emergence_date{0}, tuber_initiation_date{0}, flowering_date{0},
      filling_date{0}, maturity_date{0}, last_harvest_date{0}, freezing_death_date{0}, inactive_start_date{0},
      inactive_end_date{0};
  std::unique_ptr<Crop_mass_fate> fate_today, fate_season;
  std::ostream *event_stream = nullptr;          // not owned, may be null
  Residue_receiver *residue_receiver = nullptr;  // not owned, may be null
  int32_t tag = 0;
};

}  // namespace Tollimer
