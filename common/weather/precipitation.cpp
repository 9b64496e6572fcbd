/*
 * Starts a day's precipitation as an extensive 0 m, marked not determined.
 */
#include "common/weather/precipitation.h"

#include "common/weather/weather_element.h"
#include "orvex/units/units_codes.h"

Precipitation::Precipitation()
    : VD::Parameter_float64(true, 0.0, ORVEX::units_code::m, weather_element::not_determined_code) {}
