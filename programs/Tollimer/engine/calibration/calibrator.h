#pragma once
// The daily run loop that every calibration run uses, and the thermal-time
// and phenology calibrators: the crop's thermal time accumulated from each
// season's planting date over the daily weather, read on the observed stage
// dates.

#include <cstdint>
#include <memory>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"

namespace Tollimer {

class Crop_thermal_time;
class Weather_for_crop_interface;

// The day-by-day weather the calibration runs read: one current day, moved
// to a date and advanced a day at a time.
class Calibration_weather {
public:
  virtual ~Calibration_weather() = default;
  virtual void change_date_to(const ORVEX::Date_const &date) = 0;
  virtual void advance_time_step() = 0;
  // The current day as YYYYDDD.
  virtual int32_t get_date_value() const = 0;
  // The current day's values (degrees C), and whether each is a valid one.
  virtual double get_air_temperature_max() = 0;
  virtual double get_air_temperature_min() = 0;
  virtual bool is_air_temperature_max_valid() = 0;
  virtual bool is_air_temperature_min_valid() = 0;
  virtual double get_air_temperature_avg() = 0;
  // The sub-daily temperatures of the current day for a time-step code
  // (0x1501: hourly, 24 values).
  virtual void fill_time_step_temperatures(uint16_t time_step_code, std::vector<float> &temperatures) = 0;
  // Hours.
  virtual double get_day_length() = 0;
  virtual double get_air_temperature_max_of(const ORVEX::Date_const &date) = 0;
  virtual double get_air_temperature_min_of(const ORVEX::Date_const &date) = 0;
  // The crop model's view of the current day.
  virtual Weather_for_crop_interface &get_crop_weather() = 0;
  // Computes the current day's reference evapotranspiration, in m.
  virtual double update_reference_ET_m() = 0;
};

// The stages the phenology calibration handles, in this order.
struct Calibration_stage {
  ORVEX::Date_clad_32 Crop_calibration::Season_phenology::*date;
  uint8_t thermal_time_set;
  uint8_t simulated_DOY_set;
  uint8_t DOY_error_set;
  uint8_t DOY_error_position;
  int16_t Phenology_parameters::*int16_requirement;  // null for a float32 one
  float Phenology_parameters::*float32_requirement;
};
extern const Calibration_stage calibration_stages[7];
inline constexpr std::size_t maturity_stage = 6;  // its position in calibration_stages

// The requirement of a stage in a phenology record, and the value stored
// into it (int16 requirements truncated toward zero, within their range).
double get_requirement(const Phenology_parameters &phenology, const Calibration_stage &stage);
void set_requirement(Phenology_parameters &phenology, const Calibration_stage &stage, double value);

// Adds a day without a valid maximum or minimum temperature to a gap.
void note_weather_gap(Crop_calibration::Season_phenology::Weather_gap &gap, int32_t day, bool max_valid,
                      bool min_valid);

class Calibrator {
public:
  Calibrator(Crop_calibration &calibration, Calibration_weather &weather, const ORVEX::Date_clad_32 &start_date,
             const ORVEX::Date_clad_32 &end_date);
  virtual ~Calibrator() = default;
  Calibrator(const Calibrator &) = delete;
  Calibrator &operator=(const Calibrator &) = delete;

  // False ends the season.
  virtual bool process_day(const ORVEX::Date_clad_32 &date) = 0;
  virtual void start_season(const ORVEX::Date_clad_32 &date) = 0;
  // The season planted on the date, if any (base: the record's, by the
  // observed-data mode).
  virtual Crop_calibration::Season_phenology *season_starting_on(const ORVEX::Date_clad_32 &date);
  // Marks the running season not valid and forgets it.
  virtual void abandon_season();
  // Runs from the start date through the day after the end date.
  void run();

  Crop_calibration *calibration;
  ORVEX::Date_clad_32 start_date;
  ORVEX::Date_clad_32 end_date;
  Crop_calibration::Season_phenology *season = nullptr;
  Calibration_weather *weather;
  bool terminated = false;
  Crop_calibration::Season_results *results = nullptr;
};

class Thermal_time_calibrator : public Calibrator {
public:
  using Calibrator::Calibrator;
  ~Thermal_time_calibrator() override;

  bool process_day(const ORVEX::Date_clad_32 &date) override;
  void start_season(const ORVEX::Date_clad_32 &date) override;
  void abandon_season() override;
  virtual bool check_stage_dates(const ORVEX::Date_clad_32 &date, float thermal_time,
                                 Crop_calibration::Season_phenology &season) = 0;

  std::unique_ptr<Crop_thermal_time> thermal_time;
};

class Phenology_calibrator : public Thermal_time_calibrator {
public:
  using Thermal_time_calibrator::Thermal_time_calibrator;
  bool check_stage_dates(const ORVEX::Date_clad_32 &date, float thermal_time,
                         Crop_calibration::Season_phenology &season) override;
};

// A new thermal time over the crop's parameters, as a crop that is not a
// fruit crop, without vernalization and photoperiod.
std::unique_ptr<Crop_thermal_time> new_calibration_thermal_time(const Crop_parameters &crop);

// Advances the thermal time by the weather's current day (maximum and
// minimum as given; the hourly temperatures when it is hourly); the
// accumulation since the last clearing.
double advance_thermal_time(Crop_thermal_time &thermal_time, Calibration_weather &weather, double max_temperature,
                            double min_temperature, bool thermal_time_is_hourly);

}  // namespace Tollimer
