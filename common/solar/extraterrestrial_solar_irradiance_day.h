#pragma once
// The solar radiation reaching the top of the atmosphere above one
// geocoordinate on each day of the year (MJ m-2 day-1), so that measured
// daily solar radiation can be checked against what the sun could deliver.
// The table is filled on the first query, from the latitude the
// geocoordinate holds then, and never recomputed.

#include <array>
#include <cstdint>

#include "common/solar/sun.h"
#include "orvex/geocoordinates/geocoordinate.h"

// The units and time step of the irradiance values.
class Extraterrestrial_solar_irradiance {
public:
  Extraterrestrial_solar_irradiance(std::uint32_t units_code, std::uint32_t time_step_seconds)
      : units_code(units_code), time_step_seconds(time_step_seconds) {}
  virtual ~Extraterrestrial_solar_irradiance() = default;

  const std::uint32_t units_code;
  const std::uint32_t time_step_seconds;
};

class Extraterrestrial_solar_irradiance_day : public Sun_date_owning, public Extraterrestrial_solar_irradiance {
public:
  // units_code: that of daily solar radiation (ORVEX::units_code::MJ_per_m2,
  // MJ m-2 day-1), the only units the values are given in.
  // geocoordinate: borrowed, it must outlive the object.
  Extraterrestrial_solar_irradiance_day(std::uint32_t units_code, const Geocoordinate &geocoordinate);

  // The irradiance of a day of year (1 to 366); 0 for any other day.
  double irradiance(std::uint16_t day_of_year);
  // Whether the geocoordinate is set; the table is meant only for one that is.
  bool is_geocoordinate_valid() const { return geocoordinate.is_valid(); }
  bool is_computed() const { return computed; }

private:
  bool computed = false;
  std::array<double, 367> table{};  // by day of year; entry 0 is never filled
};
