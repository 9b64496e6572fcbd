#include "common/weather/precipitation.h"

#include "common/weather/weather_element.h"

Precipitation::Precipitation() : VD::Parameter_float64(true, 0.0, metre, weather_element::not_determined_code) {}
