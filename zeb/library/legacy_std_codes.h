#pragma once
// The older library generation's numbering of qualities, standard variables
// and units, as the legacy import and export tools store them in ZEB files.
// Its qualities 1, 2 and 3 are estimated, forecasted and generated (the
// current library's 4, 5, 6), and a few units have other codes; nothing in
// the file says which numbering it holds, so the tables stay apart and
// translation happens only where the older tools meet the current library.

#include "zeb/library/variable_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace legacy::ZEB {

// The builds of the older generation: the Canadian importer's (the oldest)
// and the later one of the other legacy tools.
enum class Build : std::uint8_t { oldest, later };

// Qualities as this generation numbers them: below 128 a value, from 128 on
// not valid. Lower is better.
enum ZEB_quality_attribute : std::uint8_t {
  ZEB_measured = 0,
  ZEB_estimated = 1,
  ZEB_forecasted = 2,
  ZEB_generated = 3,
  ZEB_not_valid = 128,
  ZEB_out_of_range_depricated = 129,
  ZEB_out_of_range = 129,  // the oldest build's name
  ZEB_missing = 130,
  ZEB_out_of_range_warning = 131,
  ZEB_out_of_range_low_warning = 132,
  ZEB_out_of_range_high_warning = 133,
  ZEB_out_of_range_pot_error = 134,
  ZEB_out_of_range_error = 134,
  ZEB_out_of_range_pot_low_error = 135,
  ZEB_out_of_range_low_error = 135,
  ZEB_out_of_range_pot_high_error = 136,
  ZEB_out_of_range_high_error = 136,
  ZEB_unknown_quality = 191,
};

// A quality derived from base: its kind (1 estimated, 2 forecasted, 3
// generated) in bits 0-1 and the base's low six bits in bits 2-7; base
// itself when it is not valid.
std::uint8_t ZEB_XXX_from_quality(std::uint8_t base, std::uint8_t kind);
// The derived quality, or the quality given when the derived one would not
// be valid (1 -> 5, but 40 -> 40).
std::uint8_t ZEB_calculated_from(std::uint8_t quality);
std::uint8_t ZEB_estimated_from(std::uint8_t quality);
std::uint8_t ZEB_forecasted_from(std::uint8_t quality);
std::uint8_t ZEB_generated_from(std::uint8_t quality);
// Sets the not-valid bit (7) of the quality and returns it.
std::uint8_t ZEB_invalidate(std::uint8_t &quality);

// Validation statuses as the older validator reports them.
enum Validation_status : std::uint8_t {
  unavailable_status = 0,
  missing_status = 1,
  error_low_status = 2,
  error_status = 3,
  error_high_status = 4,
  pot_error_low_status = 5,
  pot_error_status = 6,
  pot_error_high_status = 7,
  warning_low_status = 8,
  warning_status = 9,
  warning_high_status = 10,
  ready_status = 11,
  good_status = 12,
  disabled_status = 13,
};
// The quality a validation status stands for (0 for those that mark no fault).
std::uint8_t validation_status_to_ZEB_quality_attribute(std::uint8_t status);

// Standard units codes of this generation.
constexpr std::uint32_t ZEB_STD_UC_meters_per_sec = 0x16002000;
constexpr std::uint32_t ZEB_STD_UC_depth_meters = 0xA000;
constexpr std::uint32_t ZEB_STD_UC_depth_millimeters = 0xA043;

// Standard variable codes of this generation (solar radiation and the vapour
// pressure deficits differ from the current table).
constexpr std::uint32_t ZEB_STD_VC_date = 0x00000001;
constexpr std::uint32_t ZEB_STD_VC_precipitation = 0x05820001;
constexpr std::uint32_t ZEB_STD_VC_max_temperature = 0x02870001;
constexpr std::uint32_t ZEB_STD_VC_min_temperature = 0x03870001;
constexpr std::uint32_t ZEB_STD_VC_avg_temperature = 0x01870001;
constexpr std::uint32_t ZEB_STD_VC_obs_temperature = 0x00870001;
constexpr std::uint32_t ZEB_STD_VC_max_dew_point_temperature = 0x02870002;
constexpr std::uint32_t ZEB_STD_VC_min_dew_point_temperature = 0x03870002;
constexpr std::uint32_t ZEB_STD_VC_max_relative_humidity = 0x02830001;
constexpr std::uint32_t ZEB_STD_VC_min_relative_humidity = 0x03830001;
constexpr std::uint32_t ZEB_STD_VC_avg_relative_humidity = 0x01830001;
constexpr std::uint32_t ZEB_STD_VC_solar_radiation = 0x01860201;
constexpr std::uint32_t ZEB_STD_VC_wind_speed = 0x01A20001;
constexpr std::uint32_t ZEB_STD_VC_wind_direction = 0x01A20002;
constexpr std::uint32_t ZEB_STD_VC_pot_evapotranspiration = 0x05830003;
constexpr std::uint32_t ZEB_STD_VC_act_evapotranspiration = 0x05830002;
constexpr std::uint32_t ZEB_STD_VC_pan_evaporation = 0x05830402;
constexpr std::uint32_t ZEB_STD_VC_ref_ET_penman_monteith = 0x05830004;
constexpr std::uint32_t ZEB_STD_VC_ref_ET_priestly_taylor = 0x05830005;
constexpr std::uint32_t ZEB_STD_VC_ref_ET_hargraves = 0x05830006;
constexpr std::uint32_t ZEB_STD_VC_avg_daytime_vapor_pressure_deficit = 0x01830601;
constexpr std::uint32_t ZEB_STD_VC_avg_fullday_vapor_pressure_deficit = 0x01830601;  // the daytime code
constexpr std::uint32_t ZEB_STD_VC_max_vapor_pressure_deficit = 0x02830601;
constexpr std::uint32_t ZEB_STD_VC_cloud_cover = 0x01830010;
constexpr std::uint32_t ZEB_STD_VC_snow_fall = 0x05820002;
constexpr std::uint32_t ZEB_STD_VC_snow_depth = 0x00820003;

using ZEB_variable_format_0 = ::ZEB::Variable_format_0;

extern const ZEB_variable_format_0 ZEB_STD_VD_date;
extern const ZEB_variable_format_0 ZEB_STD_VD_precipitation;
extern const ZEB_variable_format_0 ZEB_STD_VD_max_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_min_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_avg_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_obs_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_max_dew_point_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_min_dew_point_temperature;
extern const ZEB_variable_format_0 ZEB_STD_VD_max_relative_humidity;
extern const ZEB_variable_format_0 ZEB_STD_VD_min_relative_humidity;
extern const ZEB_variable_format_0 ZEB_STD_VD_avg_relative_humidity;
extern const ZEB_variable_format_0 ZEB_STD_VD_solar_radiation;
extern const ZEB_variable_format_0 ZEB_STD_VD_wind_speed;
extern const ZEB_variable_format_0 ZEB_STD_VD_wind_direction;
extern const ZEB_variable_format_0 ZEB_STD_VD_pot_evapotranspiration;
extern const ZEB_variable_format_0 ZEB_STD_VD_act_evapotranspiration;
extern const ZEB_variable_format_0 ZEB_STD_VD_pan_evaporation;
extern const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_penman_monteith;
extern const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_priestly_taylor;
extern const ZEB_variable_format_0 ZEB_STD_VD_ref_ET_hargraves;
extern const ZEB_variable_format_0 ZEB_STD_VD_avg_daytime_vapor_pressure_deficit;
extern const ZEB_variable_format_0 ZEB_STD_VD_avg_fullday_vapor_pressure_deficit;
extern const ZEB_variable_format_0 ZEB_STD_VD_max_vapor_pressure_deficit;
extern const ZEB_variable_format_0 ZEB_STD_VD_cloud_cover;
extern const ZEB_variable_format_0 ZEB_STD_VD_snow_fall;
extern const ZEB_variable_format_0 ZEB_STD_VD_snow_depth;

// A build's standard definitions in table order: 26 rows, the oldest build's
// 24 (without average relative humidity and wind direction).
std::span<const ZEB_variable_format_0 *const> standard_variable_definitions(Build build = Build::later);

// The standard variable code a label names (compared without regard to case,
// at most 255 characters), or 0.
std::uint32_t ZEB_identify_variable_code(std::string_view label, Build build = Build::later);
// Copies the abbreviation of the code's last standard definition in table
// order into the buffer (left as it was for a code without one); returns it.
std::string &ZEB_variable_abbreviation(std::uint32_t variable_code, std::string &buffer, Build build = Build::later);

// The units code a data record read holds: a deprecated code's replacement,
// any other code unchanged.
std::uint32_t convert_depricated_units(std::uint32_t units_code);

// The units components this generation numbers otherwise than the current
// library: older code, current code.
struct Renumbered_unit {
  std::uint16_t older;
  std::uint16_t current;
};
extern const std::array<Renumbered_unit, 7> renumbered_units;
// A units code of this generation in the current numbering, and back; each
// 16-bit component is translated on its own (the "per" mark kept).
std::uint32_t current_units_code(std::uint32_t older_code);
std::uint32_t older_units_code(std::uint32_t current_code);

// Time-step codes from finest to coarsest.
extern const std::array<std::uint32_t, 38> U_time_step_order;
// -1 when the first step comes before the second in U_time_step_order, 1
// after, 0 at the same place (a code not in it counts as at the first place).
int compare_timestep_units(std::uint32_t time_step_1, std::uint32_t time_step_2);

// A units definition composed from the code as this generation describes
// units; none when the code has no composable description.
std::optional<::ZEB::Units_definition> compose_units_definition(std::uint32_t units_code);

// The variable definition record (0x60) of this generation: the bytes of the
// current one; reading keeps at most 1000 characters of the description.
class ZEB_variable_definition_format_0_record : public ::ZEB::Variable_definition_format_0_record {
public:
  static constexpr std::size_t max_description_length = 1000;

  ZEB_variable_definition_format_0_record();
  ZEB_variable_definition_format_0_record(std::uint32_t variable_code, const ::ZEB::Units_definition &units,
                                          float warning_low, float warning_high, float error_low, float error_high,
                                          const char *description, const char *abbreviation);
  explicit ZEB_variable_definition_format_0_record(const ZEB_variable_format_0 &format);
  bool read_body(::ORVEX::Binary_file_interface &file) override;
  std::unique_ptr<::ZEB::Record_base> clone() const override {
    return std::make_unique<ZEB_variable_definition_format_0_record>(*this);
  }
};

// The units definition record (0x64): the bytes of the current one.
class ZEB_units_definition_format_0_record : public ::ZEB::Units_definition_format_0_record {
public:
  ZEB_units_definition_format_0_record() = default;
  ZEB_units_definition_format_0_record(std::uint32_t units_code, const char *description, const char *abbreviation);
  explicit ZEB_units_definition_format_0_record(const ::ZEB::Units_definition &units);
  std::unique_ptr<::ZEB::Record_base> clone() const override {
    return std::make_unique<ZEB_units_definition_format_0_record>(*this);
  }
};

}  // namespace legacy::ZEB
