#pragma once
// Reading one day's value of a weather variable from the daily records of a
// ZEB file.

#include <cstdint>

#include "orvex/quality/quality.h"
#include "orvex/units/units_codes.h"
#include "orvex/validate/parameter_cowl_t.h"
#include "zeb/library/database_file_indexed.h"

namespace daily_weather {

constexpr uint16_t record_code = 32;  // a float32 value set stamped by year

// Units codes of the daily weather variables.
namespace units {
constexpr uint32_t celsius = ORVEX::units_code::celsius;
constexpr uint32_t percent = ORVEX::units_code::percent;
constexpr uint32_t metre = ORVEX::units_code::m;
constexpr uint32_t millimetre = ORVEX::units_code::mm;
constexpr uint32_t megajoule_per_square_metre = ORVEX::units_code::MJ_per_m2;
constexpr uint32_t kilogram_per_kilogram = ORVEX::units_code::kg_per_kg;
constexpr uint32_t metre_per_second = ORVEX::units_code::m_per_s;
constexpr uint32_t kilopascal = ORVEX::units_code::kPa;
}  // namespace units

// The value in the requested units (the stored ones when they cannot be
// converted); the quality becomes the stored code, or 130 when the file has
// no value for the day.
float read_value(ZEB::Database_file_indexed &database, uint32_t variable_code, double date_time, uint32_t units,
                 ORVEX::Quality &quality);
// Stores the day's value, units and quality into the parameter; when the
// file lacks it the parameter is invalidated by force (0, quality 128).
// True when the file holds the value.
bool read_parameter(ZEB::Database_file_indexed &database, VD::Parameter_float64 &parameter, uint32_t variable_code,
                    double date_time);

}  // namespace daily_weather
