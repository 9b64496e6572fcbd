// The weather model of the calibration runs and the day-by-day view of it
// that the calibrators read.
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/update_lock.h"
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
//
// Most runs read only each day's temperatures and day length, which the
// view reads from the database itself; the model is then moved on to the
// current day only when something else is asked (or could be seen through
// the model or its database), by the same calls in the same order as the
// calibrator made them, so that it holds what it would have held had it
// moved with every call: its snow pack, estimators, values derived and
// written back, all follow from those calls and the database alone.
class Weather_calibration_view : public Calibration_weather {
public:
  explicit Weather_calibration_view(Weather &weather_)
      : weather(weather_),
        ET(weather_, 2, 1.26),
        // Without a database every element is not valid: the model answers.
        deferring(weather_.database != nullptr),
        date_time(weather_.get_date_time()) {}

  void change_date_to(const ORVEX::Date_const &date) override {
    const int32_t wanted = date.get_date32();
    if (!deferring || wanted < today()) {
      // Backwards the model's own days (and those written back) come again.
      bring_model_to_today();
      weather.change_date(wanted);
      model_moved();
      return;
    }
    if (wanted == today()) return;  // the model stays on its day
    steps.push_back({false, wanted});
    date_time = static_cast<double>(wanted) + 0.5;
    read_today();
  }
  void advance_time_step() override {
    const double next = weather.date_time_after_step(date_time);
    if (!deferring || static_cast<int32_t>(next) <= today()) {
      bring_model_to_today();
      weather.advance_time_step();
      model_moved();
      return;
    }
    steps.push_back({true, 0});
    date_time = next;
    read_today();
  }
  int32_t get_date_value() const override { return today(); }
  double get_air_temperature_max() override {
    return steps.empty() ? weather.get_air_temperature_max() : temperatures.maximum;
  }
  double get_air_temperature_min() override {
    return steps.empty() ? weather.get_air_temperature_min() : temperatures.minimum;
  }
  bool is_air_temperature_max_valid() override {
    return (steps.empty() ? weather.get_air_temperature_max_quality() : temperatures.maximum_quality) < 128;
  }
  bool is_air_temperature_min_valid() override {
    return (steps.empty() ? weather.get_air_temperature_min_quality() : temperatures.minimum_quality) < 128;
  }
  double get_air_temperature_avg() override {
    // As the model works it out from its temperatures.
    return steps.empty() ? weather.get_air_temperature_avg() : (temperatures.maximum + temperatures.minimum) * 0.5;
  }
  void fill_time_step_temperatures(uint16_t time_step_code, std::vector<float> &values) override {
    bring_model_to_today();
    weather.fill_time_step_temperatures(time_step_code, values);
  }
  double get_day_length() override {
    const auto day = static_cast<uint16_t>(today() % 1000);
    if (steps.empty() || day == 0) {
      bring_model_to_today();
      return weather.get_day_length(0);
    }
    return weather.get_day_length(day);
  }
  double get_air_temperature_max_of(const ORVEX::Date_const &date) override {
    return weather.get_air_temperature_max_of(date_read(date.get_date32()));
  }
  double get_air_temperature_min_of(const ORVEX::Date_const &date) override {
    return weather.get_air_temperature_min_of(date_read(date.get_date32()));
  }
  Weather_for_crop_interface &get_crop_weather() override {
    // Whoever holds the model reads it as it stands: it moves with every
    // call from now on.
    bring_model_to_today();
    deferring = false;
    return weather;
  }
  double update_reference_ET_m() override {
    bring_model_to_today();
    ET.update();
    return ET.ET_m;
  }
  // Moves the model on to the view's day, and keeps it moving with every
  // call (for those that read the model or its database themselves).
  void follow_every_call() {
    bring_model_to_today();
    deferring = false;
  }

private:
  int32_t today() const { return static_cast<int32_t>(date_time); }
  // The date a read of the database asks for (0: the current day). A day
  // the model has not left yet, though the calibrator has, may hold other
  // values once the model has left it (it writes values back): the model is
  // brought to today first.
  int32_t date_read(int32_t date) {
    if (date == 0) date = today();
    if (!steps.empty() && date >= model_date && date < today()) bring_model_to_today();
    return date;
  }
  // The current day's temperatures as the model's start of the day reads
  // them: from the database with their codes, both not determined when the
  // minimum exceeds the maximum, valid ones counting as measured with the
  // model's override.
  void read_today() {
    const int32_t date = today();
    int32_t maximum_quality = weather_quality::missing;
    int32_t minimum_quality = weather_quality::missing;
    temperatures.maximum =
        weather.database->get(Weather_ZEB_database::Element::air_temperature_max, maximum_quality, date);
    temperatures.minimum =
        weather.database->get(Weather_ZEB_database::Element::air_temperature_min, minimum_quality, date);
    if (weather_quality::is_valid(maximum_quality) && weather_quality::is_valid(minimum_quality) &&
        temperatures.minimum > temperatures.maximum) {
      maximum_quality = weather_quality::undetermined;
      minimum_quality = weather_quality::undetermined;
    }
    if (weather.measured_override) {
      if (weather_quality::is_valid(maximum_quality)) maximum_quality = weather_quality::measured;
      if (weather_quality::is_valid(minimum_quality)) minimum_quality = weather_quality::measured;
    }
    temperatures.maximum_quality = maximum_quality;
    temperatures.minimum_quality = minimum_quality;
  }
  void bring_model_to_today() {
    for (const Step &step : steps) {
      if (step.advance)
        weather.advance_time_step();
      else
        weather.change_date(step.date);
    }
    steps.clear();
    model_moved();
  }
  void model_moved() {
    date_time = weather.get_date_time();
    model_date = weather.get_date_value();
  }

  Weather &weather;  // not owned
  Verdano_ET ET;
  bool deferring;
  double date_time;  // the calibrator's (the model's once it is brought to it)
  // The model's day while steps are held (the calibrator's days since then
  // are later ones).
  int32_t model_date = weather.get_date_value();
  // The calls the model has not had yet, in order: a time step, or a move
  // to a date.
  struct Step {
    bool advance;
    int32_t date;
  };
  std::vector<Step> steps;
  struct {
    double maximum = 0.0;
    double minimum = 0.0;
    int32_t maximum_quality = weather_quality::missing;
    int32_t minimum_quality = weather_quality::missing;
  } temperatures;  // of the current day while steps are held
};

}  // namespace

Crop_calibration::Crop_calibration(Parameters &parameters_) : parameters(&parameters_), log("calibration.log") {}

Crop_calibration::~Crop_calibration() = default;

Weather *Crop_calibration::get_weather() {
  if (weather) {
    // The caller reads the model itself: the view keeps it on its day.
    if (daily_weather) static_cast<Weather_calibration_view &>(*daily_weather).follow_every_call();
    return weather.get();
  }
  const std::string path = parameters->ZEB_path();
  if (!platform::os::is_regular_file(path)) return nullptr;
  // Taken before the read: a file replaced while it is read then differs
  // from it at the next check, and is read again.
  std::optional<platform::os::File_state> state = platform::os::file_state(path);
  if (!state) return nullptr;
  auto database = std::make_unique<Weather_ZEB_database>(path, 1, 0);
  // A file that is no ZEB database gives no weather either.
  if (!database->is_open()) return nullptr;
  const Geolocation *geolocation = database->get_place();
  const double longitude = geolocation ? geolocation->longitude : 0.0;
  // The qualities of the database are kept as they are (no measured
  // override), and nothing is written into the file.
  weather = std::make_unique<Weather>(database.get(), new Sun_days(longitude, longitude), true, true, false, false,
                                      temperature_based_snow_pack);
  weather_database = std::move(database);
  weather_read_path = path;
  weather_read_state = state;
  return weather.get();
}

void Crop_calibration::forget_weather() {
  // The views first, then the model, then the database under it.
  daily_weather.reset();
  weather.reset();
  weather_database.reset();
  weather_read_path.clear();
  weather_read_state.reset();
}

void Crop_calibration::forget_weather_if_replaced() {
  if (!weather_read_state) return;
  const std::string path = parameters->ZEB_path();
  if (path == weather_read_path && platform::os::file_state(path) == weather_read_state) return;
  forget_weather();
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
  forget_weather_if_replaced();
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
