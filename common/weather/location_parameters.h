#pragma once
// The location file of the weather generator: the coefficients fitted for a
// station, its geolocation and the region database they came from.

#include <cstdint>
#include <memory>
#include <string>

#include "common/weather/vapor_pressure_deficit_max_calculator.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/common_parameters.h"
#include "orvex/quality/enum_abstract.h"

class Wind_speed_classification_clad : public Enum_abstract {
public:
  enum Value : uint32_t { very_low, low, medium, medium_high, high, very_high, specified };

  explicit Wind_speed_classification_clad(uint32_t value_ = medium);

  uint32_t get() const { return value; }
  uint32_t set(uint32_t value_) { return value = value_; }
  int32_t get_int32() const override { return static_cast<int32_t>(value); }
  int32_t set_int32(int32_t value_) override;

private:
  uint32_t value;
};

class Location_parameters : public Common_parameters_data_record {
public:
  struct Solar_radiation {
    float fitted_B;
    float Tnc;
    float clear_sky_transmission_coef;
  };
  struct Vapor_pressure_nighttime {
    float slope;
    float intercept;
    float random_range_slope;
  };
  struct Range {
    float low;
    float high;
  };
  enum Extreme { minimum = 0, maximum = 1 };
  // Index 0 of the seasons has no keys.
  enum Season { summer = 1, winter = 2, spring_fall = 3 };

  // A geolocation of its own only when asked for. Starts with fitted_B 0.3,
  // Tnc 15, clear-sky transmission 0.75 and aridity factor 0.03.
  explicit Location_parameters(bool create_geolocation);
  ~Location_parameters() override;

  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // After reading: a screening height within 0.1 of 0 becomes 2 m.
  bool get_end() override;
  // Before writing: an empty description becomes "-".
  bool set_start() override;
  virtual const char *get_type_label() const { return "Verdano/Nimbrel location"; }
  // The coefficients' defaults; the rainfall, the wind class and the region
  // database are kept.
  virtual void set_defaults();

  // The keys of the file: the current set, or version 4.3.0's, which the
  // legacy import tools write (with the older header: sections "version"
  // and "GUI", "description" "NONE" when empty, and the two enumerations
  // as 32-bit numbers).
  enum class Key_profile : uint8_t { current, version_4_3_0 };
  void use_version_4_3_0_keys();
  Key_profile get_key_profile() const { return key_profile; }

  // The values only version 4.3.0 has keys for; seasons by Season (index 0
  // unused).
  struct Version_4_3_0 {
    enum ET_model_code : int32_t { PRIESTLEY_TAYLOR = 0, PENMAN_MONTEITH = 1 };
    Version_4_3_0();
    int32_t ET_model = PRIESTLEY_TAYLOR;
    int32_t LOC_ID = 0;
    std::string station_name, country, state, county;
    // A ZEB database or a daily weather file of real ("dat") or generated
    // ("gen") data.
    legacy::ORVEX::Filtered_file_name database;
    double latitude = 0, longitude = 0, elevation = 0;
    float wind_measurement_height = 2.0f;
    int32_t wind_speed_classification = Wind_speed_classification_clad::medium;
    float wind_speed_spring_summer = 0, wind_speed_fall_winter = 0;
    float PT_constant = 1.26f;
    float aspect = 0;
    float aridity_factor[4] = {0, 0.03f, 0.03f, 0.03f};
    float VPD_slope[4] = {}, VPD_intercept[4] = {};
    float dew_pt_slope[4] = {}, dew_pt_intercept[4] = {};
  };
  Version_4_3_0 version_4_3_0;
  // The season's aridity factor of version 4.3.0; one within 0.00001 of
  // 0.03 gives way to the model's own factor when that is not 0.03.
  float get_aridity_factor(Season season) const;
  // A relative "database" entry made absolute against the folder.
  void make_database_absolute(const std::string &folder);

  std::unique_ptr<Geolocation> geolocation;  // may be null
  Vapor_pressure_deficit_max_calculator::Parameters VPD_parameters;
  float hargreaves_slope = 1.0f;
  float hargreaves_intercept = 0.0f;
  float undeclared[2] = {0.0f, 0.0f};  // in no section of the file
  Wind_speed_classification_clad wind_speed_classification;
  float mean_peak_rainfall[13] = {};  // mm, indexes 1 to 12 the months
  Solar_radiation solar_radiation{0.3f, 15.0f, 0.75f};
  Vapor_pressure_nighttime vapor_pressure_nighttime{1.0f, 0.0f, 1.0f};
  Range relative_humidity[2][4];
  std::string parameterized_from;  // region database

private:
  bool setup_version_4_3_0(ORVEX::Data_record &record);
  Key_profile key_profile = Key_profile::current;
};
