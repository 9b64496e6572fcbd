/*
 * Wires the weather elements of one location together and takes them through a day. The
 * constructor gives the calculators the addresses of the elements they estimate from, so during
 * update values pass directly from element to element. Some of these links form loops, as between
 * the maximum dew point and the maximum vapour pressure deficit, which each receive the other. For
 * a new day, forget_day comes first, then the day's values are stored, and then update sets the
 * season and works through the list of elements.
 */
#include "common/weather/weather_provider.h"

namespace {

// Must stay in MJ, because the psychrometric constant divides by a latent heat in MJ kg-1:
// 0.001013 * 101.3 / (2.45 * 0.622) gives about 0.0673 kPa °C-1.
constexpr double specific_heat_of_air = 0.001013;       // MJ kg-1 °C-1
constexpr double temperature_measurement_height = 2.0;  // metres

// The coefficients a provider uses when it is given none.
std::unique_ptr<Location_parameters> default_location_parameters() {
  return std::make_unique<Location_parameters>(true);
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. The owned
// parameters must therefore stay declared before location_parameters, and that before the two
// pointers into it. Several calculators receive the address of an element built later, so their
// constructors may keep such a pointer but must not read through it.
Weather_provider::Weather_provider(const ORVEX::Date_const_abstract &today_, const Geocoordinate &geocoordinate_,
                                   double wind_measurement_height,
                                   const VD::Solar_radiation_extraterrestrial &extraterrestrial_radiation_,
                                   Location_parameters *given_location_parameters, std::ostream &errors)
    : today(today_),
      geocoordinate(geocoordinate_),
      owned_location_parameters(given_location_parameters ? nullptr : default_location_parameters()),
      location_parameters(given_location_parameters ? given_location_parameters : owned_location_parameters.get()),
      vapor_pressure_deficit_parameters(&location_parameters->VPD_parameters),
      solar_radiation_parameters(&location_parameters->solar_radiation),
      extraterrestrial_radiation(extraterrestrial_radiation_),
      air_temperature_avg(&air_temperature_max, &air_temperature_min),
      solar_radiation(*solar_radiation_parameters, extraterrestrial_radiation, air_temperature_max, air_temperature_min,
                      air_temperature_avg),
      dew_point_temperature_max(&relative_humidity_min, &air_temperature_max, &vapor_pressure_deficit_max,
                                &dew_point_temperature_avg, errors),
      dew_point_temperature_min(&relative_humidity_max, &air_temperature_min, &dew_point_temperature_max,
                                location_parameters, &season, &vapor_pressure_nighttime, &dew_point_temperature_avg,
                                errors),
      dew_point_temperature_avg(&air_temperature_avg, &relative_humidity_avg, errors),
      relative_humidity_max(&air_temperature_max, &air_temperature_min, &dew_point_temperature_min,
                            &vapor_pressure_deficit_max, &dew_point_temperature_avg, &vapor_pressure_nighttime),
      relative_humidity_min(&air_temperature_max, &dew_point_temperature_max, &vapor_pressure_deficit_max,
                            &dew_point_temperature_avg),
      relative_humidity_avg(nullptr, nullptr, nullptr),
      wind_speed(static_cast<float>(wind_measurement_height)),
      atmospheric_pressure(geocoordinate_.elevation),
      vapor_pressure_deficit_fullday(&vapor_pressure_actual, &vapor_pressure_deficit_max, &dew_point_temperature_max,
                                     &relative_humidity_min, &air_temperature_max, &air_temperature_min),
      vapor_pressure_deficit_daytime(&vapor_pressure_deficit_max),
      vapor_pressure_deficit_max(&dew_point_temperature_max, &relative_humidity_min, &air_temperature_max,
                                 &air_temperature_min),
      vapor_pressure_daytime(&dew_point_temperature_max, &relative_humidity_min, &air_temperature_max),
      vapor_pressure_nighttime(&dew_point_temperature_min, &dew_point_temperature_max, &air_temperature_min,
                               &vapor_pressure_daytime, &relative_humidity_max),
      vapor_pressure_actual(&dew_point_temperature_max, &relative_humidity_min, &air_temperature_max,
                            &air_temperature_min, &dew_point_temperature_min, &relative_humidity_max,
                            &vapor_pressure_deficit_fullday, &dew_point_temperature_avg),
      latent_heat_vaporization(&air_temperature_avg),
      vapor_pressure_saturation_slope(&air_temperature_avg),
      psychrometric_constant(&latent_heat_vaporization, &atmospheric_pressure, specific_heat_of_air),
      aerodynamics(wind_speed, temperature_measurement_height),
      elements{&precipitation,
               &air_temperature_max,
               &air_temperature_min,
               &air_temperature_avg,
               &relative_humidity_max,
               &relative_humidity_min,
               &solar_radiation,
               &dew_point_temperature_max,
               &dew_point_temperature_min,
               &dew_point_temperature_avg,
               &wind_speed,
               &vapor_pressure_deficit_max,
               &vapor_pressure_daytime,
               &vapor_pressure_nighttime,
               &vapor_pressure_actual,
               &vapor_pressure_deficit_fullday,
               &vapor_pressure_deficit_daytime,
               &atmospheric_pressure,
               &latent_heat_vaporization,
               &psychrometric_constant,
               &ET_reference} {
  // The coefficients lie inside location_parameters, whether those were given or created here, so
  // a given object has to outlive the provider.
  vapor_pressure_deficit_max.set_parameters(vapor_pressure_deficit_parameters);
}

// Frees the location parameters only if the provider created them. They are declared before the
// elements and so are destroyed after them.
Weather_provider::~Weather_provider() = default;

// The bounds are inclusive, and the southern ones are not the northern ones shifted by half a
// year. Day 200 is summer at latitude 45 and winter at -30.
Season Weather_provider::season_of(uint16_t day, double latitude) {
  if (latitude >= 0.0) {
    if (day >= 174 && day <= 264) return summer;
    // Winter runs across the turn of the year, so the two ends are joined with "or"; no day could
    // be both at most 59 and at least 335. Day 366 falls in it too.
    if (day <= 59 || day >= 335) return winter;
    return spring_fall;
  }
  // Here it is summer that spans the new year, from day 358 to day 80.
  if (day <= 80 || day >= 358) return summer;
  if (day >= 152 && day <= 243) return winter;
  return spring_fall;
}

// Reaches only the listed elements, and leaves those it invalidates with code 128 and amount 0,
// whereas forget_day leaves 191. The result is true in every case.
bool Weather_provider::invalidate_all(bool absolutely) {
  for (VD::Parameter_float64 *element : elements) element->invalidate(absolutely);
  return true;
}

// Without this step a good value of the day before would win over a weaker estimate of the new
// day: a vapour pressure of code 1, derived from a measured dew point, would stay when only
// temperatures follow.
void Weather_provider::forget_day() {
  for (VD::Parameter_float64 *element : elements) element->forget();
  // These members are not in the elements list and have to be cleared by name. A new member left
  // out of both would keep its value into the next day.
  relative_humidity_avg.forget();
  vapor_pressure_saturation_slope.forget();
  humidity_specific.forget();
  aerodynamics.invalidate(true);
}

bool Weather_provider::update() {
  // Has to come before the elements are updated, because the minimum dew point holds a pointer to
  // season.
  season = season_of(today.get_DOY(), geocoordinate.latitude);
  uint8_t valid = 0;
  // Lower codes are better, and those below quality_not_valid count as valid. A failing element
  // does not stop the loop.
  for (VD::Parameter_float64 *element : elements)
    if (element->update() < ORVEX::quality_not_valid) ++valid;
  // The slope and the aerodynamics are updated before the results are combined; inside the "and"
  // below, a false term would skip the updates after it. The slope takes over a not valid code
  // from the average air temperature, so without that temperature the result is false even if
  // other elements are valid.
  const bool slope_valid = vapor_pressure_saturation_slope.update() < ORVEX::quality_not_valid;
  const bool aerodynamics_updated = aerodynamics.update();
  return valid != 0 && slope_valid && aerodynamics_updated;
}
