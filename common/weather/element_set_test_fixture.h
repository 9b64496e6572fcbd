/*
 * Builds one location's weather elements as members of a single object, each calculator given
 * pointers to the siblings it derives from, and runs a day through them. run_day forgets the
 * previous day if asked, stores the given values with their quality codes, and then updates the
 * elements in list order. Some calculators refer to each other in circles, for example maximum dew
 * point and minimum relative humidity, so an update works from what its inputs hold at that moment
 * and the order of the list matters. The wiring relies on the object staying at its address.
 */
#pragma once
// For tests: the weather elements of one location wired to each other as the
// weather provider wires them, with a day step that stores a day's database
// values the way the daily weather database does.

#include "common/weather/air_temperature.h"
#include "common/weather/atmospheric_pressure.h"
#include "common/weather/dew_point_temperature.h"
#include "common/weather/humidity_specific.h"
#include "common/weather/latent_heat_vaporization.h"
#include "common/weather/precipitation.h"
#include "common/weather/psychrometric_constant.h"
#include "common/weather/relative_humidity.h"
#include "common/weather/season.h"
#include "common/weather/vapor_pressure.h"
#include "common/weather/vapor_pressure_calculators.h"
#include "common/weather/vapor_pressure_saturation_slope.h"
#include "common/weather/wind_speed.h"

#include <optional>
#include <sstream>
#include <vector>

namespace weather_test {

// A stored daily value and its quality code; none when the database lacks it.
struct Stored {
  double value;
  // Quality 0 makes a value given without a code count as real, so dew_point_temperature_max, for
  // example, keeps it unless the value is 0.
  int32_t quality = 0;
};
using Maybe = std::optional<Stored>;

// A field left out is an empty Maybe, which run_day stores as missing (0 with quality 130), so a
// test names only the values its day has. Elements without a field here, such as precipitation and
// wind speed, are not stored by run_day.
struct Day_values {
  Maybe air_temperature_max, air_temperature_min, air_temperature_avg;
  Maybe dew_point_temperature_max, dew_point_temperature_min, dew_point_temperature_avg;
  Maybe relative_humidity_max, relative_humidity_min;
  Maybe vapor_pressure_deficit_max, vapor_pressure_deficit_fullday, vapor_pressure_deficit_daytime;
};

// Members are constructed in the order written: messages comes first because the dew point
// calculators bind a reference to it, and it is destroyed after them for the same reason.
struct Element_set {
  // What the dew-point calculators say of values they cannot derive.
  std::ostringstream messages;
  Season season = winter;
  // Declared ahead of vapor_pressure_deficit_max, which is handed its address in the constructor,
  // so that it is destroyed after that calculator.
  Vapor_pressure_deficit_max_calculator::Parameters deficit_parameters;

  Precipitation precipitation;
  Air_temperature_maximum air_temperature_max;
  Air_temperature_minimum air_temperature_min;
  Air_temperature_average_calculator air_temperature_avg{&air_temperature_max, &air_temperature_min};
  // Several of the addresses passed here, such as that of relative_humidity_min, belong to members
  // constructed later. A calculator's constructor may therefore only keep its pointers; reading
  // through them has to wait for update.
  Dew_point_temperature_maximum_calculator dew_point_temperature_max{
      &relative_humidity_min, &air_temperature_max, &vapor_pressure_deficit_max, &dew_point_temperature_avg, messages};
  // When it estimates, it uses vapor_pressure_nighttime, which comes later in the list and so is
  // not yet updated for the day: after a reset it holds what forget left, without one the previous
  // day's result.
  Dew_point_temperature_minimum_calculator dew_point_temperature_min{&relative_humidity_max,
                                                                     &air_temperature_min,
                                                                     &dew_point_temperature_max,
                                                                     nullptr,
                                                                     &season,
                                                                     &vapor_pressure_nighttime,
                                                                     &dew_point_temperature_avg,
                                                                     messages};
  Dew_point_temperature_average_calculator dew_point_temperature_avg{&air_temperature_avg, &relative_humidity_avg,
                                                                     messages};
  Relative_humidity_maximum_calculator relative_humidity_max{&air_temperature_max,       &air_temperature_min,
                                                             &dew_point_temperature_min, &vapor_pressure_deficit_max,
                                                             &dew_point_temperature_avg, &vapor_pressure_nighttime};
  Relative_humidity_minimum_calculator relative_humidity_min{&air_temperature_max, &dew_point_temperature_max,
                                                             &vapor_pressure_deficit_max, &dew_point_temperature_avg};
  // Has no inputs, and run_day neither stores, updates nor forgets it, so a test that wants
  // dew_point_temperature_avg estimated from humidity has to set it itself.
  Relative_humidity_calculator relative_humidity_avg{nullptr, nullptr, nullptr};
  Wind_speed wind_speed{10.0f};
  Atmospheric_pressure atmospheric_pressure{100.0};
  Vapor_pressure_deficit_fullday_calculator vapor_pressure_deficit_fullday{
      &vapor_pressure_actual, &vapor_pressure_deficit_max, &dew_point_temperature_max,
      &relative_humidity_min, &air_temperature_max,        &air_temperature_min};
  Vapor_pressure_deficit_daytime_calculator vapor_pressure_deficit_daytime{&vapor_pressure_deficit_max};
  Vapor_pressure_deficit_max_calculator vapor_pressure_deficit_max{&dew_point_temperature_max, &relative_humidity_min,
                                                                   &air_temperature_max, &air_temperature_min};
  Vapor_pressure_daytime_calculator vapor_pressure_daytime{&dew_point_temperature_max, &relative_humidity_min,
                                                           &air_temperature_max};
  Vapor_pressure_nighttime_calculator vapor_pressure_nighttime{&dew_point_temperature_min, &dew_point_temperature_max,
                                                               &air_temperature_min, &vapor_pressure_daytime,
                                                               &relative_humidity_max};
  Vapor_pressure_actual_calculator vapor_pressure_actual{&dew_point_temperature_max,
                                                         &relative_humidity_min,
                                                         &air_temperature_max,
                                                         &air_temperature_min,
                                                         &dew_point_temperature_min,
                                                         &relative_humidity_max,
                                                         &vapor_pressure_deficit_fullday,
                                                         &dew_point_temperature_avg};
  Latent_heat_vaporization_calculator latent_heat_vaporization{&air_temperature_avg};
  Vapor_pressure_saturation_slope_calculator vapor_pressure_saturation_slope{&air_temperature_avg};
  Psychrometric_constant_calculator psychrometric_constant{&latent_heat_vaporization, &atmospheric_pressure, 0.001013};
  Humidity_specific_calculator humidity_specific;

  // The provider's list, in its order (without the elements of other
  // calculators: solar radiation and reference evapotranspiration).
  std::vector<VD::Parameter_float64 *> elements{&precipitation,
                                                &air_temperature_max,
                                                &air_temperature_min,
                                                &air_temperature_avg,
                                                &relative_humidity_max,
                                                &relative_humidity_min,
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
                                                &psychrometric_constant};

  Element_set() { vapor_pressure_deficit_max.set_parameters(&deficit_parameters); }
  // A copy would hold pointers into the original, both in its calculators and in elements.
  Element_set(const Element_set &) = delete;
  Element_set &operator=(const Element_set &) = delete;

  // The value as the daily database stores it: quality 130 first, then the
  // stored code, as a qualified update; 0 with quality 130 when missing.
  static void store(VD::Parameter_float64 &element, const Maybe &stored) {
    // The element carries the new code before the value arrives, so a better code kept from an
    // earlier day is not what update_qualified meets. Stored{12.5} arrives as 12.5 with code 0, an
    // empty Maybe as 0.0 with code 130.
    element.set_code(130);
    if (stored) element.set_code(stored->quality);
    element.update_qualified(stored ? stored->value : 0.0, element.get_code(), false);
  }

  // Starts the day (forgetting everything held from the day before when
  // reset is set), stores the day's values and updates the list in order.
  void run_day(const Day_values &day, bool reset = true) {
    if (reset)
      for (VD::Parameter_float64 *element : elements) element->forget();
    store(air_temperature_max, day.air_temperature_max);
    store(air_temperature_min, day.air_temperature_min);
    store(air_temperature_avg, day.air_temperature_avg);
    store(dew_point_temperature_max, day.dew_point_temperature_max);
    store(dew_point_temperature_min, day.dew_point_temperature_min);
    store(relative_humidity_max, day.relative_humidity_max);
    store(relative_humidity_min, day.relative_humidity_min);
    store(dew_point_temperature_avg, day.dew_point_temperature_avg);
    store(vapor_pressure_deficit_max, day.vapor_pressure_deficit_max);
    store(vapor_pressure_deficit_fullday, day.vapor_pressure_deficit_fullday);
    store(vapor_pressure_deficit_daytime, day.vapor_pressure_deficit_daytime);
    // The stored values have to be in place before the first update, since an early element such
    // as relative_humidity_max takes inputs that are updated after it, such as
    // dew_point_temperature_min. Later entries build on earlier ones: latent_heat_vaporization
    // needs the average temperature, and psychrometric_constant takes the latent heat.
    for (VD::Parameter_float64 *element : elements) element->update();
    // Not in the list, so it is updated on its own, after the air_temperature_avg it is given; the
    // reset does not forget it either.
    vapor_pressure_saturation_slope.update();
  }
};

}  // namespace weather_test
