// The weather model of the calibration runs and the day-by-day view of it
// that the calibrators read.
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "programs/Tollimer/engine/calibration/calibrator.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"
#include "programs/Tollimer/engine/weather/verdano_et.h"
#include "programs/Tollimer/engine/weather/weather.h"
#include "programs/Tollimer/engine/weather/weather_database.h"

namespace Tollimer {

namespace {

constexpr uint8_t temperature_based_snow_pack = 1;

// The calibrators' view of the weather model, with the reference
// evapotranspiration of each day (Penman-Monteith, else
// Priestley-Taylor with alpha 1.26).
class Weather_calibration_view : public Calibration_weather {
public:
  explicit Weather_calibration_view(Weather &weather_) : weather(weather_), ET(weather_, 2, 1.26) {}

  void change_date_to(const ORVEX::Date_const &date) override { weather.change_date(date.get_date32()); }
  void advance_time_step() override { weather.advance_time_step(); }
  int32_t get_date_value() const override { return weather.get_date_value(); }
  double get_air_temperature_max() override { return weather.get_air_temperature_max(); }
  double get_air_temperature_min() override { return weather.get_air_temperature_min(); }
  bool is_air_temperature_max_valid() override { return weather.get_air_temperature_max_quality() < 128; }
  bool is_air_temperature_min_valid() override { return weather.get_air_temperature_min_quality() < 128; }
  double get_air_temperature_avg() override { return weather.get_air_temperature_avg(); }
  void fill_time_step_temperatures(uint16_t time_step_code, std::vector<float> &temperatures) override {
    weather.fill_time_step_temperatures(time_step_code, temperatures);
  }
  double get_day_length() override { return weather.get_day_length(0); }
  double get_air_temperature_max_of(const ORVEX::Date_const &date) override {
    return weather.get_air_temperature_max_of(date.get_date32());
  }
  double get_air_temperature_min_of(const ORVEX::Date_const &date) override {
    return weather.get_air_temperature_min_of(date.get_date32());
  }
  Weather_for_crop_interface &get_crop_weather() override { return weather; }
  double update_reference_ET_m() override {
    ET.update();
    return ET.ET_m;
  }

private:
  Weather &weather;  // not owned
  Verdano_ET ET;
};

}  // namespace

Crop_calibration::Crop_calibration(Parameters &parameters_) : parameters(&parameters_), log("calibration.log") {}

Crop_calibration::~Crop_calibration() = default;

Weather *Crop_calibration::get_weather() {
  if (weather) return weather.get();
  const std::string path = parameters->ZEB_path();
  if (!platform::os::is_regular_file(path)) return nullptr;
  auto database = std::make_unique<Weather_ZEB_database>(path, 1, 0);
  // A file that is no ZEB database gives no weather either.
  if (!database->is_open()) return nullptr;
  const Geolocation *geolocation = database->get_geolocation();
  const double longitude = geolocation ? geolocation->longitude : 0.0;
  // The qualities of the database are kept as they are (no measured
  // override), and nothing is written into the file.
  weather = std::make_unique<Weather>(database.get(), new Sun_days(longitude, longitude), true, true, false, false,
                                      temperature_based_snow_pack);
  weather_database = std::move(database);
  return weather.get();
}

void Crop_calibration::forget_weather() {
  // The views first, then the model, then the database under it.
  daily_weather.reset();
  weather.reset();
  weather_database.reset();
}

std::string Crop_calibration::weather_entry_problem() const {
  const std::string path = parameters->ZEB_path();
  if (path.empty() || !platform::os::exists(path) || platform::os::is_regular_file(path)) return {};
  const platform::os::Failure_cause cause = platform::os::last_failure();
  const std::string named = "The weather file " + path;
  if (cause.code == EISDIR) return named + " is a folder, not a file.";
  return named + " cannot be read: it is " + cause.text + ".";
}

std::string Crop_calibration::weather_problem() {
  if (daily_weather) return {};
  const std::string path = parameters->ZEB_path();
  const std::string named = "The weather file " + path;
  if (path.empty()) return "No weather file is named.";
  if (!platform::os::exists(path)) return named + " does not exist.";
  if (const std::string problem = weather_entry_problem(); !problem.empty()) return problem;
  if (!platform::os::can_access(path, false)) return named + " cannot be read (permission denied).";
  if (!get_daily_weather())
    return named + " is not a ZEB database that reads whole: it is cut short, damaged or of another kind.";
  return {};
}

Calibration_weather *Crop_calibration::get_daily_weather() {
  if (daily_weather) return daily_weather.get();
  Weather *model = get_weather();
  if (!model) return nullptr;
  daily_weather = std::make_unique<Weather_calibration_view>(*model);
  return daily_weather.get();
}

}  // namespace Tollimer
