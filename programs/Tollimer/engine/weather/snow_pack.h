#pragma once
// The snow pack of the weather model: whether the day's precipitation falls
// as snow, the water stored as ice and liquid, and the water leaving the
// pack each day (melt plus rain). Depths in m of water, temperatures °C,
// energies kJ/m² per time step.

namespace Tollimer {

class Weather_base;

class Snow_pack_base {
public:
  // weather: the weather object that owns the pack; not owned, never null.
  explicit Snow_pack_base(Weather_base &weather) : weather(weather) {}
  virtual ~Snow_pack_base() = default;

  // The day's step; answers the water leaving the pack.
  virtual double process_day();
  virtual double get_snow_threshold_temperature() const { return -1.5; }
  // The threshold lies strictly above the temperature.
  virtual bool is_snowfall(double air_temperature) const { return get_snow_threshold_temperature() > air_temperature; }
  virtual double melt(double air_temperature, double rain) = 0;
  virtual double get_snow_depth() const { return 5.0 * ice_water_equivalent; }
  virtual double get_outflow() const { return outflow; }
  virtual double get_stored_water() const { return liquid_water + ice_water_equivalent; }
  bool has_snowed_today() const { return snowed_today; }

  double liquid_water = 0.0;
  double ice_water_equivalent = 0.0;
  bool snowed_today = false;
  double outflow = 0.0;  // the day's degree-day melt, without rain

protected:
  Weather_base &weather;
};

class Snow_pack_temperature_based : public Snow_pack_base {
public:
  using Snow_pack_base::Snow_pack_base;
  // Degree-day melt: 0.0025 m per day and degree above 1 °C.
  double melt(double air_temperature, double rain) override;
};

class Snow_pack_energy_based : public Snow_pack_base {
public:
  // slope in per cent, aspect in degrees.
  Snow_pack_energy_based(Weather_base &weather, double slope, double aspect, bool under_canopy)
      : Snow_pack_base(weather), aspect(aspect), slope(slope), under_canopy(under_canopy) {}
  double get_snow_threshold_temperature() const override { return 1.0; }
  // Energy balance of the pack; the air-temperature argument is not used.
  double melt(double air_temperature, double rain) override;

  // The weather of one step, as the weather object gives it.
  struct Step_weather {
    double air_temperature;  // mean, °C
    double solar_radiation;  // MJ/m² per day
    double dew_point;        // °C
    double resistance;       // aerodynamic, s/m
    double time_step;        // s
    double solar_elevation;  // rad
    double albedo;
    double sky_emissivity;
  };
  // The step for given weather (melt uses the weather object's).
  double melt_with(const Step_weather &w, double rain);

  double aspect;
  double slope;
  bool under_canopy;
  double snow_temperature = 0.0;  // carried from the previous step
  // The terms of the last step (kJ/m²), kept for inspection.
  double Qs = 0, Ql = 0, Qe = 0, Qh = 0, Qg = 0, Qr = 0;
};

}  // namespace Tollimer
