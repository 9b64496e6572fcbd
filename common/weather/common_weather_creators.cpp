/*
 * Builds the table of layouts for daily weather records and finds the layout for a variable code.
 * All entries go through daily, which fixes the record code, the daily step and the yearly record,
 * so they differ only in variable and units.
 */
#include "common/weather/common_weather_creators.h"

#include "orvex/units/units_codes.h"

namespace {

constexpr std::uint16_t value_set_by_year = 32;

ZEB::Data_record_creation_layout daily(std::uint32_t variable, std::uint32_t units, std::uint8_t quality) {
  return ZEB::Data_record_creation_layout(value_set_by_year, variable, units, ORVEX::units_code::day,
                                          ORVEX::units_code::year, quality);
}

}  // namespace

// The order must match the Layout enumeration, because its values index this array; an entry
// inserted in the middle shifts all those after it.
Common_weather_creators::Common_weather_creators(std::uint8_t q)
    : layouts{daily(0x02870001, 0x0100, q),     daily(0x03870001, 0x0100, q),
              daily(0x01870001, 0x0100, q),     daily(0x00870001, 0x0100, q),
              daily(0x05860201, 0x28804C06, q), daily(0x01860202, 0x28804C06, q),
              daily(0x01860203, 0x28804C06, q), daily(0x02830001, 0x0003, q),
              daily(0x03830001, 0x0003, q),     daily(0x01830001, 0x0003, q),
              daily(0x05820001, 0x2043, q),     daily(0x02870002, 0x0100, q),
              daily(0x03870002, 0x0100, q),     daily(0x01870002, 0x0100, q),
              daily(0x01A20001, 0x16802000, q), daily(0x01A20002, 0x4006, q),
              daily(0x01830010, 0x0003, q),     daily(0x05830003, 0x2043, q),
              daily(0x05830004, 0x2043, q),     daily(0x01830607, 0x5803, q),
              daily(0x01830605, 0x5803, q),     daily(0, 0x5803, q),
              daily(0x00820003, 0x2043, q),     daily(0x05820002, 0x2043, q),
              daily(0x01830011, 0x06830603, q)} {}

const ZEB::Data_record_creation_layout *Common_weather_creators::find_creation_layout(std::uint32_t code) const {
  // This code is in no entry, so the search below would miss it; it is sent to the entry stored
  // under 0x05860201.
  if (code == 0x01860201) return &layouts[solar_radiation];
  for (std::size_t i = 0; i < count; ++i) {
    // The second vapour-pressure deficit and the specific humidity are
    // never chosen by code.
    if (i == fullday_vapor_pressure_deficit || i == humidity_specific) continue;
    if (layouts[i].variable_code == code && code != 0x05860201) return &layouts[i];
  }
  // Callers must be ready for null when no entry fits.
  return nullptr;
}

const Common_weather_creators &common_weather_creators() {
  // Initialised once, on the first call, even when several threads arrive together.
  static const Common_weather_creators table(1);
  return table;
}
