#pragma once
// The weather object of the calibration runs: the daily provider with the
// element queries of any date (`Weather_daily`), the solar radiation
// estimated where the database has none (`Weather_with_solar_rad_estimation`),
// the day's atmospheric pressure and daytime deficit (`Weather_day`), and in
// `Weather` the hourly view: 24 hourly temperatures and humidities and the
// hourly course of extraterrestrial and global radiation.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvex/units/units_codes.h"
#include "programs/Tollimer/engine/weather/weather_base.h"

namespace Tollimer {

class Weather_daily : public Weather_base {
public:
  static constexpr double not_available = 9999999.9;

  Weather_daily(Weather_ZEB_database *database, bool measured_override, bool unused_flag, uint8_t snow_pack_selector,
                double slope_percent, double aspect_degrees, bool canopy, bool unused_flag_2)
      : Weather_base(database, measured_override, unused_flag, snow_pack_selector, slope_percent, aspect_degrees,
                     canopy, unused_flag_2) {}

  // Each of a date YYYYDDD (0: the current date), read from the database.
  double get_air_temperature_max_of(int32_t date) override;
  double get_air_temperature_min_of(int32_t date) override;
  double get_dew_point_temperature_max_of(int32_t date);
  double get_dew_point_temperature_min_of(int32_t date);
  double get_dew_point_temperature_avg_of(int32_t date);
  double get_relative_humidity_max_of(int32_t date);
  double get_relative_humidity_min_of(int32_t date);
  double get_empty_element() const { return 0.0; }
  double get_solar_radiation_of(int32_t date);  // estimated where missing
  double get_precipitation_of(int32_t date) override;
  double get_wind_speed_of(int32_t date);  // m per day
  double get_air_temperature_avg_of(int32_t date);
  double get_air_temperature_min_tomorrow() override;
  double get_relative_humidity_min_tomorrow() override;
  double get_relative_humidity_max_tomorrow() override;
  double get_cloudiness_factor(double clear_sky_radiation) override;
  double get_vapor_pressure_actual() override { return not_available; }
  double get_atmospheric_pressure() override { return not_available; }
  double get_vapor_pressure_deficit_daytime() override { return not_available; }
  double get_vapor_pressure_deficit_fullday(int32_t &quality) override {
    return vapor_pressure_deficit_fullday.get(quality);
  }

protected:
  int32_t date_or_today(int32_t date) const { return date == 0 ? get_date_value() : date; }
  int32_t tomorrow() const;
};

class Weather_with_solar_rad_estimation : public Weather_daily {
public:
  using Weather_daily::Weather_daily;

  // The database's radiation; where it is missing and the day's
  // temperatures are valid, the estimate, written back with its code.
  double read_solar_radiation(int32_t &quality, int32_t date) override;
  void select_day_in_database(int32_t date) override;
  bool store_storm_vector(int32_t date, const std::vector<float> &values_mm, int32_t quality);
  bool store_daily_vector(Weather_ZEB_database::Element element, int32_t date, const std::vector<float> &values,
                          int32_t quality);

  // The radiation (MJ/m² per day) of a date from its temperatures: the
  // fitted form when the location has a fitted coefficient, else the
  // latitude form.
  double estimate_solar_radiation(int32_t date);
};

class Weather_day : public Weather_with_solar_rad_estimation {
public:
  Weather_day(Weather_ZEB_database *database, bool measured_override, bool unused_flag, uint8_t snow_pack_selector,
              double slope_percent, double aspect_degrees, bool canopy, bool unused_flag_2);

  void reset_day() override;
  double get_vapor_pressure_actual() override { return vapor_pressure_actual.get(); }
  double get_atmospheric_pressure() override { return atmospheric_pressure.get(); }
  double get_vapor_pressure_deficit_daytime() override { return vapor_pressure_deficit_daytime.get(); }

  Atmospheric_pressure_parameter atmospheric_pressure;
  Vapor_pressure_deficit_daytime_parameter vapor_pressure_deficit_daytime;
};

// Solar geometry of each day of year 1 ... 366 (index 0 unused).
class Sun_days {
public:
  // Longitudes in degrees east: the time zone's reference, then the site's.
  Sun_days(double reference_longitude, double site_longitude);
  double sin_declination(uint16_t day) const { return table[0][day]; }
  double declination(uint16_t day) const { return table[1][day]; }
  double distance_factor(uint16_t day) const { return table[2][day]; }
  double solar_noon(uint16_t day) const { return table[3][day]; }  // hours

  std::array<std::array<double, 367>, 4> table{};
};

// Solar zenith angle (rad) of each day and hour index (hour e ends at e + 1
// o'clock); π/2 with the sun below the horizon.
class Sun_hours {
public:
  Sun_hours(const Sun_days &days, double latitude_degrees);
  // Over a table made for the sun days.
  struct Table;
  Sun_hours(const Sun_days &days, std::shared_ptr<const Table> table);
  double zenith(uint16_t day, int32_t hour_index) const { return table->zenith_angle[day][hour_index]; }

  // The extraterrestrial radiation of each hour of a day: W/m², the shares
  // of the day's sum, and the day's total (MJ/m² per day).
  struct Day_hours {
    std::array<double, 24> irradiance;
    std::array<double, 24> fraction;
    double daily_total;
  };
  // Those of a day of year at a distance factor from the zenith angles.
  Day_hours extraterrestrial_hours(uint16_t day, double distance_factor) const;
  // The day's hours as computed with the sun days' distance factors when
  // the zenith angles were; null for another distance factor.
  const Day_hours *known_extraterrestrial_hours(uint16_t day, double distance_factor) const;

  const Sun_days &sun_days;  // not owned

  // What a latitude and the sun days' declinations, solar noons and
  // distance factors give, made once for each and shared, never changed.
  struct Table {
    double latitude_degrees;
    std::array<double, 367> declination;
    std::array<double, 367> solar_noon;
    std::array<double, 367> distance_factor;
    std::array<std::array<double, 24>, 367> zenith_angle;  // 367 days
    std::array<Day_hours, 367> extraterrestrial;
  };
  std::shared_ptr<const Table> table;
};

class Extraterrestrial_solar_irradiance_hour {
public:
  Extraterrestrial_solar_irradiance_hour(const Sun_days &days, const Sun_hours &hours)
      : sun_days(days), sun_hours(hours) {}
  virtual ~Extraterrestrial_solar_irradiance_hour() = default;
  // A polar night (no sun in any hour) leaves every fraction and the total 0.
  virtual void update(uint16_t day_of_year);
  virtual double get_daily_total() const { return daily_total; }
  virtual double get_fraction(int32_t hour_index) const { return fraction[hour_index]; }

  static constexpr uint32_t units_code = ORVEX::units_code::MJ_per_m2;
  static constexpr int32_t time_step_seconds = 3600;
  const Sun_days &sun_days;
  const Sun_hours &sun_hours;
  std::array<double, 24> irradiance{};  // W/m²
  std::array<double, 24> fraction{};
  double daily_total = 0.0;  // MJ/m² per day

private:
  // The hours of each day of year as computed the first time (they depend on
  // the day alone), when the sun hours' table has them not.
  struct Day_hours_computed {
    Sun_hours::Day_hours hours;
    bool computed = false;
  };
  std::vector<Day_hours_computed> days_computed;
};

class Solar_irradiance_hour {
public:
  // One of the hourly series, brought to the day when read.
  class Hours {
  public:
    explicit Hours(const Solar_irradiance_hour &owner) : owner(owner) {}
    double operator[](size_t hour_index) const {
      owner.compute_pending();
      return values[hour_index];
    }
    const std::array<double, 24> &get() const {
      owner.compute_pending();
      return values;
    }

  private:
    friend class Solar_irradiance_hour;
    const Solar_irradiance_hour &owner;
    mutable std::array<double, 24> values{};
  };

  Solar_irradiance_hour(Weather_interface &weather, const Extraterrestrial_solar_irradiance_hour &extraterrestrial)
      : weather(weather), extraterrestrial(extraterrestrial) {}
  Solar_irradiance_hour(const Solar_irradiance_hour &) = delete;
  Solar_irradiance_hour &operator=(const Solar_irradiance_hour &) = delete;
  virtual ~Solar_irradiance_hour() = default;
  // The hours of the weather's current radiation, computed now.
  virtual void update();
  // The same, computed when an hour is first read (the radiation is taken
  // now, the extraterrestrial hours as they then stand).
  void update_when_read();

  Weather_interface &weather;  // not owned
  const Extraterrestrial_solar_irradiance_hour &extraterrestrial;
  Hours diffuse{*this};  // MJ/m² in the hour
  Hours direct{*this};
  Hours global{*this};

private:
  void compute(double radiation) const;
  void compute_pending() const {
    if (pending) compute(pending_radiation);
  }
  mutable bool pending = false;
  double pending_radiation = 0.0;
};

// The day's 24 hourly values of an estimator, filled when first read after
// the estimator moved to a new day.
class Hourly_values {
public:
  Hourly_values() : values(24, 0.0f) {}
  // The estimator (not owned) of the day; null keeps the values.
  void refill_from(const Min_max_to_timestep_estimator *estimator) {
    if (estimator) source = estimator;
  }
  const std::vector<float> &get() const {
    if (source) {
      source->fill(values);
      source = nullptr;
    }
    return values;
  }
  std::vector<float>::const_iterator begin() const { return get().begin(); }
  std::vector<float>::const_iterator end() const { return get().end(); }
  size_t size() const { return get().size(); }
  // A step read before the day's are filled is worked out alone.
  float operator[](size_t index) const {
    float value = 0.0f;
    if (source && index < values.size() && source->step_value(static_cast<int32_t>(index) + 1, value)) return value;
    return get()[index];
  }

private:
  mutable const Min_max_to_timestep_estimator *source = nullptr;
  mutable std::vector<float> values;
};

class Weather_hours {
public:
  Weather_hours(Weather_base &weather, const Sun_days &days);
  void update(uint16_t day_of_year);
  double get_daily_extraterrestrial() const { return extraterrestrial.get_daily_total(); }
  // Hour index 0 ... 23; 0 outside.
  double get_hourly_temperature(int32_t hour_index) const;

  Sun_hours sun_hours;
  Weather_base &weather;  // not owned
  Extraterrestrial_solar_irradiance_hour extraterrestrial;
  Solar_irradiance_hour global;
  Hourly_values temperatures;
  Hourly_values relative_humidities;
};

class Weather : public Weather_day {
public:
  // sun_days: deleted with the weather when owns_sun_days; create_hours:
  // the hourly weather exists from the start. Then the provider's arguments.
  Weather(Weather_ZEB_database *database, Sun_days *sun_days, bool owns_sun_days, bool create_hours,
          bool measured_override, bool unused_flag = false, uint8_t snow_pack_selector = 1, double slope_percent = 0.0,
          double aspect_degrees = 0.0, bool canopy = false, bool unused_flag_2 = false);
  ~Weather() override;

  bool start_day() override;
  int32_t set_date(int32_t date) override;
  double get_extraterrestrial_radiation() override;
  // Created and brought to the current day on first request.
  Weather_hours *get_weather_hours();

  Sun_days *sun_days;
  bool owns_sun_days;
  std::unique_ptr<Weather_hours> hours;
};

}  // namespace Tollimer
