#pragma once
// One day of weather for the calibrator's crop submodel: the day's elements
// read from the weather database with their quality codes, missing humidity
// elements derived through the parameter network, a missing wind speed
// estimated, the sky, wind and snow pack of the day, and the per-time-step
// temperature and humidity estimators. Values the day derived or changed
// are written back to the database (held in memory, never in the file) when
// the day is left.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "programs/Tollimer/engine/weather/snow_pack.h"
#include "programs/Tollimer/engine/weather/sun_sky.h"
#include "programs/Tollimer/engine/weather/time_step_estimators.h"
#include "programs/Tollimer/engine/weather/weather_database.h"
#include "programs/Tollimer/engine/weather/weather_interface.h"
#include "programs/Tollimer/engine/weather/weather_parameters.h"
#include "programs/Tollimer/engine/weather/wind.h"

namespace Tollimer {

class Weather_base : public Sky, public Wind, public Weather_interface {
public:
  // An estimator of one time-step code, with one value slot per step.
  class Time_step_variable_estimator {
  public:
    Time_step_variable_estimator(uint32_t time_step_code, std::unique_ptr<Min_max_to_timestep_estimator> estimator);
    uint32_t get_time_step_code() const { return time_step_code; }
    // The day's steps, filled from the estimator when first read after it
    // moved to a new day.
    const std::vector<float> &day_values();

    uint32_t time_step_code;
    std::vector<float> values;  // one per step, all 0
    std::unique_ptr<Min_max_to_timestep_estimator> estimator;
    bool filled = false;  // values hold the estimator's current day
  };

  static constexpr uint32_t hour_time_step = 0x1800;
  static constexpr uint8_t energy_based_snow_pack = 2;

  // database: not owned, may be null (every read then gives 0, not valid).
  // measured_override: every valid loaded element counts as measured.
  // snow_pack_selector 2: the energy-based snow pack (with slope %, aspect °
  // and canopy), else the temperature-based one.
  Weather_base(Weather_ZEB_database *database, bool measured_override, bool unused_flag, uint8_t snow_pack_selector,
               double slope_percent, double aspect_degrees, bool canopy, bool unused_flag_2);
  ~Weather_base() override;

  // ---- date (Sun and Sky) --------------------------------------------------
  int32_t get_date_value() const override { return Sky::get_date_value(); }
  bool start_day() override;
  void reset_day() override;
  void commit_day(int32_t date) override;
  // Moves to the date unless it is the current one; answers the date.
  int32_t set_date(int32_t date) override;

  // ---- the day's elements --------------------------------------------------
  uint8_t get_season_quarter() override;
  double get_precipitation_m() const override { return precipitation; }
  double get_air_temperature_max() override { return air_temperature_max.get(); }
  double get_air_temperature_min() override { return air_temperature_min.get(); }
  double get_solar_radiation() override { return solar_radiation; }
  double get_dew_point_temperature_max(int32_t &quality) { return dew_point_temperature_max.get(quality); }
  double get_dew_point_temperature_min(int32_t &quality) { return dew_point_temperature_min.get(quality); }
  double get_relative_humidity_max(int32_t &quality) { return relative_humidity_max.get(quality); }
  double get_relative_humidity_min(int32_t &quality) { return relative_humidity_min.get(quality); }
  double get_wind_speed_m_per_day() const override { return wind_speed; }
  double get_wind_speed_m_per_s() const { return wind_speed / 86400.0; }
  double get_air_temperature_avg() override;
  double get_snow_pack_outflow() const { return snow_pack_outflow; }
  double get_extraterrestrial_radiation() override { return get_extraterrestrial_radiation_today(); }
  // The step's temperature of the day (°C); 0 outside the day's steps or for
  // a time-step code of 0 minutes.
  double get_time_step_temperature(uint32_t time_step_code, int32_t index);
  void fill_time_step_temperatures(uint32_t time_step_code, std::vector<float> &values);
  // The day's temperatures of the time step as filled when the day started
  // (the estimator made if there was none); null for a step of no minutes.
  const std::vector<float> *time_step_temperatures(uint32_t time_step_code);
  bool is_available() const override { return true; }
  double get_hourly_temperature(int32_t index) override { return get_time_step_temperature(hour_time_step, index); }
  double get_preset_value() const override { return preset_value; }
  double get_aerodynamic_resistance() const { return Wind::get_aerodynamic_resistance(); }
  double get_additional_depth_m() const { return additional_depth; }
  double get_vapor_pressure_deficit_max(int32_t &quality) override { return vapor_pressure_deficit_max.get(quality); }
  double get_vapor_pressure_max(int32_t &quality) { return vapor_pressure_max.get(quality); }
  double get_vapor_pressure_min(int32_t &quality) { return vapor_pressure_min.get(quality); }

  int32_t &get_precipitation_quality() { return precipitation_quality; }
  int32_t &get_air_temperature_max_quality() { return air_temperature_max.get_quality(); }
  int32_t &get_air_temperature_min_quality() { return air_temperature_min.get_quality(); }
  int32_t &get_solar_radiation_quality() { return solar_radiation_quality; }
  int32_t &get_dew_point_temperature_max_quality() { return dew_point_temperature_max.get_quality(); }
  int32_t &get_dew_point_temperature_min_quality() { return dew_point_temperature_min.get_quality(); }
  int32_t &get_dew_point_temperature_avg_quality() { return dew_point_temperature_avg.get_quality(); }
  int32_t &get_relative_humidity_max_quality() { return relative_humidity_max.get_quality(); }
  int32_t &get_relative_humidity_min_quality() { return relative_humidity_min.get_quality(); }
  int32_t &get_wind_speed_quality() { return wind_speed_quality; }
  int32_t &get_additional_depth_quality() { return additional_depth_quality; }
  int32_t &get_vapor_pressure_deficit_fullday_quality() { return vapor_pressure_deficit_fullday.get_quality(); }
  int32_t &get_vapor_pressure_max_quality() { return vapor_pressure_max.get_quality(); }
  int32_t &get_vapor_pressure_min_quality() { return vapor_pressure_min.get_quality(); }
  // Any of precipitation, temperatures, solar radiation, dew point and
  // humidity extremes valid.
  bool has_valid_data() const;
  double get_air_temperature_daytime() override;
  double get_snow_storage() const override { return snow_pack->get_stored_water(); }
  const Snow_pack_base &get_snow_pack() const { return *snow_pack; }

  // ---- loading from the database -------------------------------------------
  void load_air_temperature_max(Weather_parameter &parameter, int32_t date);
  void load_air_temperature_min(Weather_parameter &parameter, int32_t date);
  void load_relative_humidity_max(Weather_parameter &parameter, int32_t date);
  void load_relative_humidity_min(Weather_parameter &parameter, int32_t date);
  void load_dew_point_temperature_max(Weather_parameter &parameter, int32_t date);
  void load_dew_point_temperature_min(Weather_parameter &parameter, int32_t date);
  void load_dew_point_temperature_avg(Weather_parameter &parameter, int32_t date);
  void load_vapor_pressure_deficit_fullday(Weather_parameter &parameter, int32_t date);
  virtual double read_precipitation_m(int32_t &quality, int32_t date);
  virtual double read_solar_radiation(int32_t &quality, int32_t date);
  virtual double read_wind_speed_m_per_day(int32_t &quality, int32_t date);
  double invalidate_cloud_cover(int32_t &quality);
  double invalidate_additional_depth(int32_t &quality);
  virtual double write_solar_radiation(int32_t date, double value, int32_t quality);
  void load_precipitation();
  void load_air_temperature_max_of_day() { load_air_temperature_max(air_temperature_max, get_date_value()); }
  void load_air_temperature_min_of_day() { load_air_temperature_min(air_temperature_min, get_date_value()); }
  void load_solar_radiation();
  void load_relative_humidity_max_of_day() { load_relative_humidity_max(relative_humidity_max, get_date_value()); }
  void load_relative_humidity_min_of_day() { load_relative_humidity_min(relative_humidity_min, get_date_value()); }
  void load_dew_point_temperature_max_of_day() {
    load_dew_point_temperature_max(dew_point_temperature_max, get_date_value());
  }
  void load_dew_point_temperature_min_of_day() {
    load_dew_point_temperature_min(dew_point_temperature_min, get_date_value());
  }
  void load_dew_point_temperature_avg_of_day() {
    load_dew_point_temperature_avg(dew_point_temperature_avg, get_date_value());
  }
  void load_wind_speed();
  double clear_cloud_cover();
  double clear_additional_depth();
  void load_vapor_pressure_deficit_fullday_of_day() {
    load_vapor_pressure_deficit_fullday(vapor_pressure_deficit_fullday, get_date_value());
  }

  // ---- setters (written to the database, then kept for the day) ------------
  double set_precipitation_mm(double value, int32_t quality);
  double set_air_temperature_max(double value, int32_t quality, bool force = false);
  double set_air_temperature_min(double value, int32_t quality, bool force = false);
  double set_solar_radiation(double value, int32_t quality);
  double set_relative_humidity_max(double value, int32_t quality, bool force = false);
  double set_relative_humidity_min(double value, int32_t quality, bool force = false);
  double set_dew_point_temperature_max(double value, int32_t quality, bool force = false);
  double set_dew_point_temperature_min(double value, int32_t quality, bool force = false);
  double set_dew_point_temperature_avg(double value, int32_t quality, bool force = false);
  double set_wind_speed(double value, int32_t quality);
  double set_cloud_percent(double value, int32_t quality);
  double set_additional_depth_mm(double value, int32_t quality);
  double set_vapor_pressure_deficit_fullday(double value, int32_t quality, bool force = false);
  double set_precipitation_m(double value, int32_t quality) { return set_precipitation_mm(value * 1000.0, quality); }
  double set_additional_depth_m(double value, int32_t quality) {
    return set_additional_depth_mm(value * 1000.0, quality);
  }
  void set_preset_value(double value, int32_t quality) {
    preset_value = value;
    preset_value_quality = quality;
  }

  void load_day();
  Weather_location_parameters *get_location_parameters() const {
    return database ? database->get_location_parameters() : nullptr;
  }
  const Geolocation *get_geolocation() const { return database ? database->get_geolocation() : nullptr; }
  const Geolocation *get_place() const { return database ? database->get_place() : nullptr; }
  double get_latitude_deg() const { return site.latitude; }
  double get_latitude_rad() const { return site.latitude * 0.017453293; }
  double get_longitude_deg() const { return site.longitude; }
  double get_longitude_rad() const { return site.longitude * 0.017453293; }
  // The site's elevation; one that is no finite number is not given (0, as without a place).
  double get_elevation_m() const override;
  const char *get_description(std::string &text) override;
  double get_day_length(uint16_t day_of_year) override { return Sky::get_day_length(day_of_year); }
  double get_cloud_cover() const override { return Sky::get_cloud_cover(); }
  double get_net_shortwave_radiation(double albedo_) override { return (1.0 - albedo_) * solar_radiation; }
  virtual void select_day_in_database(int32_t date);
  Min_max_to_timestep_estimator *temperature_estimator(uint32_t time_step_code);
  Min_max_to_timestep_estimator *humidity_estimator(uint32_t time_step_code);
  // The wind speed (m per day) of the location's class for a day of year (0:
  // the current one).
  double classified_wind_speed(uint16_t day_of_year) const;

  Weather_ZEB_database *database;  // not owned
  bool measured_override;
  // Days whose calculations are known ahead take shortcuts: on a dry day
  // (see network_is_dry) the network's calculations of the start of the
  // day and of its write-back are run once for each state of codes and
  // changed flags they start from, and their outcome is reused; a day of
  // measured humidity extremes (see has_measured_extremes_only) makes its
  // derivations' stores in their order. False: every day runs the network
  // (the tests compare both).
  bool network_shortcuts = true;
  std::vector<std::unique_ptr<Time_step_variable_estimator>> temperature_estimators;
  std::vector<std::unique_ptr<Time_step_variable_estimator>> humidity_estimators;
  uint8_t season_quarter = 0;
  std::unique_ptr<Snow_pack_base> snow_pack;
  double air_temperature_avg = 0.0;
  double snow_pack_outflow = 0.0;
  double precipitation = 0.0;  // m
  int32_t precipitation_quality = 128;
  Vapor_pressure_deficit_max_parameter vapor_pressure_deficit_max;
  Vapor_pressure_maximum_parameter vapor_pressure_max;
  Vapor_pressure_minimum_parameter vapor_pressure_min;
  Air_temperature_maximum_parameter air_temperature_max;
  Air_temperature_minimum_parameter air_temperature_min;
  double solar_radiation = 0.0;
  int32_t solar_radiation_quality = 128;
  Dew_point_temperature_maximum_parameter dew_point_temperature_max;
  Dew_point_temperature_average_parameter dew_point_temperature_avg;
  Relative_humidity_maximum_parameter relative_humidity_max;
  Relative_humidity_minimum_parameter relative_humidity_min;
  double wind_speed = 0.0;  // m per day
  int32_t wind_speed_quality = 128;
  double preset_value = 350.0;
  int32_t preset_value_quality = 4;
  double additional_depth = 0.0;  // m per day
  int32_t additional_depth_quality = 128;
  Dew_point_temperature_minimum_parameter dew_point_temperature_min;
  Vapor_pressure_actual_parameter vapor_pressure_actual;
  Vapor_pressure_deficit_fullday_parameter vapor_pressure_deficit_fullday;

protected:
  using Element = Weather_ZEB_database::Element;
  // The database's value of the element on the date, its code in quality;
  // without a database 0, and quality marked not valid.
  double read(Element element, int32_t &quality, int32_t date) {
    if (database == nullptr) {
      quality |= weather_quality::not_valid;
      return 0.0;
    }
    return database->get(element, quality, date);
  }
  // The database's value of the date as it holds it (0 when it has none).
  double stored_value(Element element, int32_t date) {
    int32_t quality = weather_quality::missing;
    return read(element, quality, date);
  }

  // The linked parameters of the day, each given its network bit in turn.
  std::vector<Weather_parameter *> network_parameters() {
    return {&vapor_pressure_deficit_max, &vapor_pressure_max,    &vapor_pressure_min,
            &air_temperature_max,        &air_temperature_min,   &dew_point_temperature_max,
            &dew_point_temperature_avg,  &relative_humidity_max, &relative_humidity_min,
            &dew_point_temperature_min,  &vapor_pressure_actual, &vapor_pressure_deficit_fullday};
  }

private:
  // The parameters a dry day's calculations read: the humidity elements,
  // then the two air temperatures.
  static constexpr size_t humidity_count = 8;
  static constexpr size_t dry_count = humidity_count + 2;
  std::array<Weather_parameter *, dry_count> dry_parameters() {
    return {&vapor_pressure_deficit_max, &vapor_pressure_max,    &vapor_pressure_min,    &dew_point_temperature_max,
            &dew_point_temperature_avg,  &relative_humidity_max, &relative_humidity_min, &dew_point_temperature_min,
            &air_temperature_max,        &air_temperature_min};
  }
  // The codes and changed flags of the parameters, each code in a byte.
  struct Dry_state {
    uint64_t low = 0;   // the codes of the parameters 0 to 7, a byte each
    uint64_t high = 0;  // those of 8 and 9, then from bit 16 a changed bit per parameter
    uint8_t quality(size_t place) const {
      return static_cast<uint8_t>(place < 8 ? low >> (8 * place) : high >> (8 * (place - 8)));
    }
    bool changed(size_t place) const { return (high >> (16 + place) & 1u) != 0; }
    // Adds the parameter at the place (in order from 0).
    void take(size_t place, uint8_t code, bool is_changed) {
      if (place < 8)
        low |= static_cast<uint64_t>(code) << (8 * place);
      else
        high |= static_cast<uint64_t>(code) << (8 * (place - 8));
      high |= static_cast<uint64_t>(is_changed) << (16 + place);
    }
    bool operator==(const Dry_state &) const = default;
  };
  // The parameters' state; false when a code does not fit a byte.
  bool take_state(Dry_state &state);
  // A day none of whose humidity elements is valid (each holding 0), whose
  // maximum vapour pressure deficit cannot be estimated from the location
  // and on which no calculation runs. Every derivation of those elements
  // needs a valid one, so none becomes valid: the calculations store 0 or
  // nothing, and what they do follows from the codes and changed flags
  // alone, the temperatures' values playing no part. The state is taken
  // when the day is dry.
  bool network_is_dry(Dry_state &state);
  enum class Dry_step : uint8_t { start, humidity_min, write_back };
  // A value the write-back holds: the parameter's place, its code, and the
  // database's element.
  struct Dry_write {
    uint8_t place;
    int32_t quality;
    Weather_ZEB_database::Element element;
  };
  struct Dry_outcome {
    Dry_step step;
    bool geolocation;  // the location had one (the vapour pressure estimate reads it)
    Dry_state before;
    Dry_state after;
    // The parameters whose code or changed flag the step changes, with
    // their new ones.
    struct Change {
      uint8_t place;
      uint8_t quality;
      bool changed;
    };
    std::array<Change, dry_count> changes;
    uint8_t change_count;
    // The write-back's values, in order.
    std::vector<Dry_write> written;
  };
  // The outcome of the step from the current state, when known; null
  // otherwise, or on a day that is not dry.
  const Dry_outcome *find_dry_outcome(Dry_step step, Dry_state &before, bool &dry);
  // Keeps the outcome of a step the network ran on a dry day from before
  // (the temperatures then holding their values), when it is as a dry
  // day's must be: every humidity element still 0, the temperatures
  // untouched.
  void keep_dry_outcome(Dry_step step, const Dry_state &before, const std::array<double, 2> &temperatures,
                        std::vector<Dry_write> written);
  void apply_dry_outcome(const Dry_outcome &outcome);
  bool has_location_geolocation() const {
    return vapor_pressure_min.location != nullptr && vapor_pressure_min.location->get_geolocation() != nullptr;
  }
  // Measured humidity extremes and valid temperatures, no dew point, no
  // minimum vapour pressure yet and no location: the start of the day's
  // calculations then derive the dew points from the extremes and the
  // minimum vapour pressure from the maximum humidity, nothing else.
  bool has_measured_extremes_only() const;
  // The stores those calculations make, in their order.
  void derive_from_measured_extremes();
  // The day's start calculations and the minimum humidity the estimators
  // read (through the network, or a dry day's outcome).
  void calculate_day();
  double humidity_min_of_day();
  std::vector<Dry_outcome> dry_outcomes;
  // The outcome the network's state was left in last (its place, or -1),
  // and the count of changes then: while no parameter changed since, the
  // state is that outcome's.
  int32_t last_dry_outcome = -1;
  std::array<int32_t, 3> last_found_dry_outcome = {-1, -1, -1};  // by step
  uint64_t changes_after_dry_outcome = 0;
  void leave_dry_outcome(size_t place) {
    last_dry_outcome = static_cast<int32_t>(place);
    changes_after_dry_outcome = network_changes();
  }
  // Whether the location lets the maximum vapour pressure deficit be
  // estimated from the day's temperatures.
  bool location_estimates_deficit();

  void load(Element element, Weather_parameter &parameter, int32_t date);
  Min_max_to_timestep_estimator *estimator(std::vector<std::unique_ptr<Time_step_variable_estimator>> &list,
                                           uint32_t time_step_code, bool temperature);
  void link_parameters();
};

}  // namespace Tollimer
