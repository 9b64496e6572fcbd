/*
 * Binds the coefficients of a location to the keys of its file, so that largely the same
 * declarations serve reading and writing. setup_parameters declares either the current keys or
 * those of version 4.3.0, depending on key_profile, which therefore has to be chosen before the
 * record is read or written. Some coefficients are the same members under both sets of keys, while
 * values known only to the older set live in version_4_3_0. get_end completes and converts values
 * after reading, and set_start prepares them before writing.
 */
#include "common/weather/location_parameters.h"

#include <cmath>
#include <span>

namespace {

// Indexed by Wind_speed_classification_clad::Value, so the order has to follow the enumeration:
// entry 2, "medium", is the label of medium = 2. The null pointer ends the list.
const char *const wind_speed_classification_labels[] = {
    "very_low", "low", "medium", "medium_high", "high", "very_high", "specified", nullptr,
};

// Keys of the relative humidity ranges of seasons 1 to 3, low then high.
const char *const relative_humidity_keys[2][3][2] = {
    {{"min_summer_low", "min_summer_high"},
     {"min_winter_low", "min_winter_high"},
     {"min_spring_fall_low", "min_spring_fall_high"}},
    {{"max_summer_low", "max_summer_high"},
     {"max_winter_low", "max_winter_high"},
     {"max_spring_fall_low", "max_spring_fall_high"}},
};

}  // namespace

Wind_speed_classification_clad::Wind_speed_classification_clad(uint32_t value_)
    : Enum_abstract(wind_speed_classification_labels), value(value_) {}

int32_t Wind_speed_classification_clad::set_int32(int32_t value_) {
  value = static_cast<uint32_t>(value_);
  return value_;
}

Location_parameters::Location_parameters(bool create_geolocation)
    : Common_parameters_data_record(0, "location"), wind_speed_classification(Wind_speed_classification_clad::medium) {
  if (create_geolocation) geolocation = std::make_unique<Geolocation>();
  set_defaults();
  for (float &rainfall : mean_peak_rainfall) rainfall = 0.0f;
  // A new record starts with usable coefficients; set_defaults clears them.
  VPD_parameters.aridity_factor = 0.03f;
  solar_radiation = {0.3f, 15.0f, 0.75f};
}

Location_parameters::~Location_parameters() = default;

// version_4_3_0 is not touched either, so its seasonal aridity factors outlive a reset and are
// then weighed in get_aridity_factor against the model factor left by VPD_parameters.reset().
void Location_parameters::set_defaults() {
  VPD_parameters.reset();
  solar_radiation = {0.0f, 0.0f, 0.75f};
  hargreaves_slope = 1.0f;
  hargreaves_intercept = 0.0f;
  undeclared[0] = undeclared[1] = 0.0f;
  vapor_pressure_nighttime = {1.0f, 0.0f, 1.0f};
  for (auto &extreme : relative_humidity)
    for (Range &range : extreme) range = {0.0f, 100.0f};
}

Location_parameters::Version_4_3_0::Version_4_3_0() : database("", "zeb", "ZEB", "*.zeb") {
  database.add_file_type("dat", "Real daily weather data", "*.dat");
  database.add_file_type("gen", "Generated daily weather data", "*.gen");
}

// Has to precede reading or writing, since setup_parameters, get_end and set_start look at the
// profile; no method of the class switches it back.
void Location_parameters::use_version_4_3_0_keys() {
  key_profile = Key_profile::version_4_3_0;
  use_older_header(4, 3, 0);
  use_older_text_forms(true);
}

float Location_parameters::get_aridity_factor(Season season) const {
  const float factor = version_4_3_0.aridity_factor[season];
  const float own = VPD_parameters.aridity_factor;
  // A seasonal factor this close to 0.03, its initial value, counts as not set: with a model
  // factor of 0.05, a seasonal 0.03 answers 0.05, while a seasonal 0.045 answers 0.045.
  if (std::fabs(factor - 0.03f) < 0.00001f && own != 0.03f) return own;
  return factor;
}

void Location_parameters::make_database_absolute(const std::string &folder) {
  legacy::ORVEX::Filtered_file_name &database = version_4_3_0.database;
  if (database.empty() || database.is_absolute()) return;
  const legacy::ORVEX::Smart_directory_name base(folder);
  legacy::ORVEX::File_name absolute;
  base.compose_into(database.text(), absolute);
  database.set(absolute.text());
}

bool Location_parameters::setup_version_4_3_0(ORVEX::Data_record &record) {
  Version_4_3_0 &v = version_4_3_0;
  record.set_current_section("location");
  record.expect_int32("ET_model", v.ET_model);
  record.expect_int32("LOC_ID", v.LOC_ID);
  record.expect_string("station_name", v.station_name, 128);
  record.expect_string("country", v.country, 128);
  record.expect_string("state", v.state, 128);
  record.expect_string("county", v.county, 128);
  record.expect_filename("database", v.database, 128);
  record.add_alias("database", "weather_filename");
  record.expect_float64("latitude", v.latitude);
  record.expect_float64("longitude", v.longitude);
  record.expect_float64("elevation", v.elevation);
  // This and the next two keys fill the members that the current keys use as well ("fitted_B" in
  // section "solar_radiation"), so coefficients read from an older file reach code that knows
  // nothing of the older keys.
  record.expect_float32("fitted_B_solar_rad", solar_radiation.fitted_B);
  record.expect_float32("Tnc_solar_rad", solar_radiation.Tnc);
  record.expect_float32("clear_sky_transmission_coef", solar_radiation.clear_sky_transmission_coef);
  record.expect_float32("wind_measurement_height", v.wind_measurement_height);
  // Under "location" this key sets the model's own factor; the section "aridity_factor" further
  // down sets the seasonal ones.
  record.expect_float32("aridity_factor", VPD_parameters.aridity_factor);
  record.expect_int32("wind_speed_classification", v.wind_speed_classification);
  record.expect_float32("wind_speed_spring_summer", v.wind_speed_spring_summer);
  record.expect_float32("wind_speed_fall_winter", v.wind_speed_fall_winter);
  record.expect_float32("PT_constant", v.PT_constant);
  record.set_current_section("site");
  record.expect_float32("aspect", v.aspect);
  record.set_current_section("ET");
  record.expect_float32("hargreaves_slope", hargreaves_slope);
  record.expect_float32("hargreaves_intercept", hargreaves_intercept);
  static constexpr const char *seasons[] = {nullptr, "summer", "winter", "spring_or_fall"};
  const std::pair<const char *, float *> seasonal[] = {{"aridity_factor", v.aridity_factor},
                                                       {"VPD_slope", v.VPD_slope},
                                                       {"VPD_intercept", v.VPD_intercept},
                                                       {"dew_pt_slope", v.dew_pt_slope},
                                                       {"dew_pt_intercept", v.dew_pt_intercept}};
  // Each section holds one key per season: "winter" in "VPD_slope" goes to v.VPD_slope[2]. The
  // inner loop starts at 1 because seasons[0] is null.
  for (const auto &[section, values] : seasonal) {
    record.set_current_section(section);
    for (int season = summer; season <= spring_fall; ++season) record.expect_float32(seasons[season], values[season]);
  }
  // No section is set for the rainfall, so it is declared while the last seasonal section,
  // "dew_pt_intercept", is still current; moving this line would change that.
  record.expect_float32_array("mean_peak_rainfall", std::span<float>(mean_peak_rainfall), 1, 12, false);
  return true;
}

bool Location_parameters::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Common_parameters_data_record::setup_parameters(record, for_write);
  // The call stands to the left of && so that the older keys are declared even when the base class
  // answered false.
  if (key_profile == Key_profile::version_4_3_0) return setup_version_4_3_0(record) && result;

  record.set_current_section("solar_radiation");
  record.expect_float32("fitted_B", solar_radiation.fitted_B);
  record.expect_float32("Tnc", solar_radiation.Tnc);
  record.expect_float32("clear_sky_transmission_coef", solar_radiation.clear_sky_transmission_coef);
  record.expect_enum("wind_speed_classification", wind_speed_classification);

  record.set_current_section("ET");
  record.expect_float32("hargreaves_slope", hargreaves_slope);
  record.expect_float32("hargreaves_intercept", hargreaves_intercept);

  record.set_current_section("vapor_pressure_deficit");
  record.expect_float32("aridity_factor", VPD_parameters.aridity_factor);
  record.expect_float32("slope", VPD_parameters.VPDmax_slope);
  record.expect_float32("intercept", VPD_parameters.VPDmax_intercept);

  record.expect_float32_array_with_units_label("mean_peak_rainfall", "mm", std::span<float>(mean_peak_rainfall), 1, 12,
                                               false);

  record.set_current_section("vapor_pressure_nighttime");
  record.expect_float32("slope", vapor_pressure_nighttime.slope);
  record.expect_float32("intercept", vapor_pressure_nighttime.intercept);
  record.expect_float32("random_range_slope", vapor_pressure_nighttime.random_range_slope);

  record.set_current_section("relative_humidity");
  for (int extreme = minimum; extreme <= maximum; ++extreme)
    for (int season = summer; season <= spring_fall; ++season) {
      // The key table has no row for season 0, hence season - 1 below: maximum with spring_fall
      // takes its keys from relative_humidity_keys[1][2] ("max_spring_fall_low" and
      // "max_spring_fall_high") but fills relative_humidity[1][3].
      Range &range = relative_humidity[extreme][season];
      record.expect_float32(relative_humidity_keys[extreme][season - 1][0], range.low);
      record.expect_float32(relative_humidity_keys[extreme][season - 1][1], range.high);
    }

  // Declared for every read, so that a file's region database reaches a
  // record that has none yet; written only when there is one.
  if (!for_write || !parameterized_from.empty()) {
    record.set_current_section("region_database");
    record.expect_string("parameterized_from", parameterized_from, 255);
  }
  return result;
}

bool Location_parameters::get_end() {
  const bool result = Common_parameters_data_record::get_end();
  // The older file holds the wind class as a plain number, read into version_4_3_0; it is carried
  // over here, so that 4 becomes high in wind_speed_classification.
  if (key_profile == Key_profile::version_4_3_0)
    wind_speed_classification.set(static_cast<uint32_t>(version_4_3_0.wind_speed_classification));
  if (geolocation && std::fabs(geolocation->screening_height) <= 0.1f) {
    geolocation->screening_height = 2.0f;
    // Marks the substituted height as present, which setting the value alone would not do.
    geolocation->presence |= Geolocation::screening_height_present;
  }
  return result;
}

bool Location_parameters::set_start() {
  // The reverse of get_end: the older number is overwritten from wind_speed_classification, so
  // that is the member to change before writing. Filling in "NONE" first keeps the later test for
  // an empty description from choosing "-". Either substitute is stored in description itself, not
  // just in the output.
  if (key_profile == Key_profile::version_4_3_0) {
    if (description.empty()) description = "NONE";
    version_4_3_0.wind_speed_classification = static_cast<int32_t>(wind_speed_classification.get());
  }
  if (description.empty()) description.assign(1, '-');
  return Common_parameters_data_record::set_start();
}
