#pragma once
// The daily weather elements of the calibrator as parameters: a value with a
// quality code, loaded from the weather database or derived on demand from
// the elements it is linked to. Each class tries its derivations in a fixed
// order; a later result replaces an earlier one only with the same or a
// better code. Pressures kPa, temperatures °C, relative humidity %.

#include <bit>
#include <cstdint>

#include "programs/Tollimer/engine/weather/weather_quality.h"

class Geolocation;

namespace Tollimer {

class Weather_location_parameters;

// Saturation vapour pressure over water (kPa) at T (°C).
double saturation_vapor_pressure(double temperature);
// Slope of the saturation vapour pressure curve (kPa/°C) at T.
double saturation_vapor_pressure_slope(double temperature);
// Dew point (°C) of a vapour pressure (taken as at least 0.001 kPa).
double dew_point_of_vapor_pressure(double vapor_pressure);
// Dew point of a relative humidity (%) at a temperature.
double dew_point_of_relative_humidity(double relative_humidity, double temperature);

// The draws of the vapour pressure minimum estimate: 0 ... 32767, the same
// sequence on every run (a fixed seed).
class Fixed_seed_generator {
public:
  int32_t draw();

private:
  uint32_t state = 1;
};

class Weather_parameter {
public:
  virtual ~Weather_parameter() = default;

  // Stores value and code when nothing was set since the last reset, when
  // the code is the same or better than the stored one, or by force;
  // answers the stored value.
  virtual double set(double value, int32_t quality_code, bool force = false);
  // While a calculation of this parameter runs: the stored value with code
  // 191 (breaks cycles between linked parameters). Otherwise a value that
  // is not valid is calculated first.
  virtual double get(int32_t &quality_out);
  double get() {
    int32_t ignored = 0;
    return get(ignored);
  }
  bool is_measured() const { return quality == weather_quality::measured; }
  bool is_valid() const { return weather_quality::is_valid(quality); }
  bool is_changed() const { return changed; }
  void reset() { assign(0.0, weather_quality::not_valid, false); }
  void invalidate() { assign(0.0, weather_quality::undetermined, changed); }
  int32_t &get_quality() { return quality; }
  void set_quality_code(int32_t code) { assign(value, code, true); }
  void clear_changed() { assign(value, quality, false); }
  // Gives the parameter a state it had or would have (value, code and
  // changed flag), for several parameters at once: true when the state
  // changed, and then note_network_change is owed before any calculation.
  bool restore_quietly(double new_value, int32_t new_quality, bool new_changed) {
    if (std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(new_value) && quality == new_quality &&
        changed == new_changed)
      return false;
    value = new_value;
    quality = new_quality;
    changed = new_changed;
    return true;
  }
  // Runs the derivations unless one is running already (or, for the dew
  // points and humidities, the value is measured); answers the code.
  virtual int32_t calculate();

  double value = 0.0;
  int32_t quality = weather_quality::undetermined;
  bool busy = false;
  bool changed = false;

protected:
  virtual void derive() {}
  virtual bool skips_measured() const { return false; }
  // Every change of a parameter's value, code or changed flag goes through
  // here, so that a calculation is known to have changed nothing.
  void assign(double new_value, int32_t new_quality, bool new_changed);

public:
  // The parameter's place (0 ... 63) among those of its network, given by
  // the network's owner; without one no calculation reading it is reused.
  void set_network_bit(int8_t bit) { network_bit = bit; }

private:
  // Records in the running calculation whether this parameter was running.
  void observe() const;

  int8_t network_bit = -1;
  // The last calculation, when it changed nothing: the network's generation
  // then, and the parameters it found running and not running. Run again
  // at the same generation with the same of them running, it would again
  // change nothing.
  bool settled = false;
  uint64_t settled_generation = 0;
  uint64_t settled_running = 0;
  uint64_t settled_not_running = 0;
};

// How many changes the parameters (and the generators) had so far: the
// same count means none changed since.
uint64_t network_changes();
// Counts a change (of parameters restored quietly).
void note_network_change();

// While one is alive, the calculations run in turn reuse each other's
// results as those run within one calculation do: its owner changes
// nothing of the parameters, their locations or their day meanwhile.
class Calculation_session {
public:
  Calculation_session();
  ~Calculation_session();
  Calculation_session(const Calculation_session &) = delete;
  Calculation_session &operator=(const Calculation_session &) = delete;
};

// A linked parameter's value and code; code 130 when the link is missing.
struct Linked_value {
  double value;
  int32_t quality;
};
inline Linked_value read_link(Weather_parameter *link) {
  if (link == nullptr) return {0.0, weather_quality::missing};
  int32_t quality = weather_quality::missing;
  const double value = link->get(quality);
  return {value, quality};
}

class Air_temperature_maximum_parameter : public Weather_parameter {};
class Air_temperature_minimum_parameter : public Weather_parameter {};

class Dew_point_temperature_parameter : public Weather_parameter {
protected:
  bool skips_measured() const override { return true; }
};
class Dew_point_temperature_average_parameter : public Dew_point_temperature_parameter {};

class Relative_humidity_parameter : public Weather_parameter {
public:
  // A value that is not valid is not stored (0 is answered); above 100 or
  // below 1 it is limited, its code becoming kind 2 derived from the given.
  double set(double value, int32_t quality_code, bool force = false) override;

protected:
  bool skips_measured() const override { return true; }
};

class Dew_point_temperature_maximum_parameter : public Dew_point_temperature_parameter {
public:
  double from_relative_humidity(int32_t &quality_out);
  double from_deficit(int32_t &quality_out);

  Weather_parameter *relative_humidity_min = nullptr;
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *vapor_pressure_deficit_max = nullptr;
  Weather_parameter *dew_point_temperature_avg = nullptr;

protected:
  void derive() override;
};

class Dew_point_temperature_minimum_parameter : public Dew_point_temperature_parameter {
public:
  double from_relative_humidity(int32_t &quality_out);
  double from_vapor_pressure(int32_t &quality_out);

  Weather_parameter *relative_humidity_max = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  Weather_parameter *dew_point_temperature_avg = nullptr;
  Weather_parameter *vapor_pressure_min = nullptr;

protected:
  void derive() override;
};

class Relative_humidity_maximum_parameter : public Relative_humidity_parameter {
public:
  double from_dew_point_min(int32_t &quality_out);
  double from_dew_point_avg(int32_t &quality_out);

  Weather_parameter *dew_point_temperature_avg = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  Weather_parameter *dew_point_temperature_min = nullptr;
  Weather_parameter *vapor_pressure_min = nullptr;

protected:
  void derive() override;
};

class Relative_humidity_minimum_parameter : public Relative_humidity_parameter {
public:
  double from_deficit_vapor_pressure(int32_t &quality_out);
  double from_dew_point_avg(int32_t &quality_out);
  double from_deficit(int32_t &quality_out);
  double from_dew_point_max(int32_t &quality_out);

  Weather_parameter *dew_point_temperature_avg = nullptr;
  Weather_parameter *vapor_pressure_deficit_max = nullptr;
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *dew_point_temperature_max = nullptr;

protected:
  void derive() override;
};

class Vapor_pressure_base : public Weather_parameter {};

class Vapor_pressure_maximum_parameter : public Vapor_pressure_base {
public:
  Weather_parameter *dew_point_temperature_max = nullptr;
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *relative_humidity_min = nullptr;

protected:
  void derive() override;
};

class Vapor_pressure_minimum_parameter : public Vapor_pressure_base {
public:
  Weather_parameter *dew_point_temperature_min = nullptr;
  Weather_parameter *dew_point_temperature_max = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  const Weather_location_parameters *location = nullptr;
  Weather_parameter *vapor_pressure_max = nullptr;
  uint16_t day_of_year = 0;  // set daily by the weather provider
  Weather_parameter *relative_humidity_max = nullptr;
  Fixed_seed_generator generator;

protected:
  void derive() override;
};

class Vapor_pressure_parameter : public Vapor_pressure_base {};

class Vapor_pressure_actual_parameter : public Vapor_pressure_parameter {
public:
  Weather_parameter *dew_point_temperature_max = nullptr;
  Weather_parameter *relative_humidity_min = nullptr;
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  Weather_parameter *vapor_pressure_deficit_max = nullptr;
  Weather_parameter *dew_point_temperature_min = nullptr;
  Weather_parameter *relative_humidity_max = nullptr;
  Weather_parameter *vapor_pressure_deficit_fullday = nullptr;

protected:
  void derive() override;
};

class Vapor_pressure_deficit_parameter : public Vapor_pressure_parameter {};

class Vapor_pressure_deficit_max_parameter : public Vapor_pressure_deficit_parameter {
public:
  Weather_parameter *dew_point_temperature_max = nullptr;
  Weather_parameter *relative_humidity_min = nullptr;
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  const Weather_location_parameters *location = nullptr;

protected:
  void derive() override;
};

class Vapor_pressure_deficit_fullday_parameter : public Vapor_pressure_deficit_parameter {
public:
  Weather_parameter *air_temperature_max = nullptr;
  Weather_parameter *air_temperature_min = nullptr;
  Weather_parameter *vapor_pressure_deficit_max = nullptr;
  Weather_parameter *vapor_pressure_actual = nullptr;

protected:
  void derive() override;
};

class Vapor_pressure_deficit_daytime_parameter : public Weather_parameter {
public:
  Weather_parameter *vapor_pressure_deficit_max = nullptr;
  Weather_parameter *vapor_pressure_deficit_fullday = nullptr;

protected:
  void derive() override;
};

class Atmospheric_pressure_parameter : public Weather_parameter {
public:
  const Geolocation *geolocation = nullptr;  // 200 m elevation without one

protected:
  void derive() override;
};

}  // namespace Tollimer
