#include "programs/Tollimer/engine/calibration/calibrator.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "orvex/chronometry/calendar.h"
#include "orvex/parameters/item_walk.h"
#include "programs/Tollimer/engine/crop/crop_thermal_time.h"

namespace Tollimer {

using Season = Crop_calibration::Season_phenology;

const Calibration_stage calibration_stages[7] = {
    {&Season::emergence_date, 0, 7, 14, 0, &Phenology_parameters::emergence, nullptr},
    {&Season::tuber_initiation_date, 1, 8, 15, 1, &Phenology_parameters::tuber_init, nullptr},
    {&Season::peak_LAI_date, 2, 9, 16, 2, &Phenology_parameters::peak_LAI, nullptr},
    {&Season::begin_flowering_date, 3, 10, 17, 3, &Phenology_parameters::flowering, nullptr},
    {&Season::begin_grain_filling_date, 4, 11, 18, 4, &Phenology_parameters::filling, nullptr},
    {&Season::begin_rapid_fruit_growth_date, 6, 13, 20, 5, nullptr, &Phenology_parameters::rapid_fruit_growth},
    {&Season::maturity_date, 5, 12, 19, 6, nullptr, &Phenology_parameters::maturity},
};

double get_requirement(const Phenology_parameters &phenology, const Calibration_stage &stage) {
  return stage.int16_requirement ? phenology.*stage.int16_requirement : phenology.*stage.float32_requirement;
}

void set_requirement(Phenology_parameters &phenology, const Calibration_stage &stage, double value) {
  if (!std::isfinite(value)) value = 0;
  if (stage.int16_requirement) {
    const double whole = std::trunc(value);
    phenology.*stage.int16_requirement =
        whole <= std::numeric_limits<int16_t>::min()   ? std::numeric_limits<int16_t>::min()
        : whole >= std::numeric_limits<int16_t>::max() ? std::numeric_limits<int16_t>::max()
                                                       : static_cast<int16_t>(whole);
  } else {
    phenology.*stage.float32_requirement = static_cast<float>(value);
  }
}

std::unique_ptr<Crop_thermal_time> new_calibration_thermal_time(const Crop_parameters &crop) {
  return std::make_unique<Crop_thermal_time>(crop.thermal_time, false, nullptr, nullptr);
}

double advance_thermal_time(Crop_thermal_time &thermal_time, Calibration_weather &weather, double max_temperature,
                            double min_temperature, bool thermal_time_is_hourly) {
  // The hourly temperatures count only for an hourly thermal time.
  std::vector<float> hourly;
  if (thermal_time_is_hourly) weather.fill_time_step_temperatures(0x1501, hourly);
  const double day_length = weather.get_day_length();
  const double mean = weather.get_air_temperature_avg();
  thermal_time.advance_day(max_temperature, min_temperature, mean, hourly, day_length, 0);
  return thermal_time.get_accumulated(false);
}

namespace {
// The date 365 days after the date (as stepping it a day at a time gives).
ORVEX::Date_clad_32 year_after(const ORVEX::Date_clad_32 &date) {
  const int16_t year = date.get_year();
  const int32_t day = date.get_date32() % 1000;
  ORVEX::Date_clad_32 after(date);
  if (year < 1 || day < 1 || day > ORVEX::date_days_in_year(year)) {
    after.inc_day(365);
    return after;
  }
  const int32_t length = ORVEX::date_days_in_year(year);
  if (day + 365 <= length)
    after.set_date32(date.get_date32() + 365);
  else
    after.set_YD(static_cast<int16_t>(year + 1), static_cast<uint16_t>(day + 365 - length));
  return after;
}
}  // namespace

void note_weather_gap(Season::Weather_gap &gap, int32_t day, bool max_valid, bool min_valid) {
  if (gap.first == 0) gap.first = day;
  gap.last = day;
  gap.no_maximum = gap.no_maximum || !max_valid;
  gap.no_minimum = gap.no_minimum || !min_valid;
}

// ---- Calibrator ------------------------------------------------------------------------

Calibrator::Calibrator(Crop_calibration &calibration_, Calibration_weather &weather_,
                       const ORVEX::Date_clad_32 &start_date_, const ORVEX::Date_clad_32 &end_date_)
    : calibration(&calibration_), start_date(start_date_), end_date(end_date_), weather(&weather_) {}

Season *Calibrator::season_starting_on(const ORVEX::Date_clad_32 &date) { return calibration->season_planted_on(date); }

void Calibrator::abandon_season() {
  if (season) season->valid = false;
  season = nullptr;
}

void Calibrator::run() {
  ORVEX::Statistical_data_set &plantings = calibration->statistics[24];
  plantings.clear();
  // An empty period (no enabled season) simulates no day.
  if (start_date.get_date32() > end_date.get_date32()) return;
  weather->change_date_to(start_date);
  int32_t current = start_date.get_date32();
  bool first = true;
  Season *left_out = nullptr;  // the season a run of days without temperatures ended
  while (current <= end_date.get_date32() && !terminated) {
    const int32_t today_value = weather->get_date_value();
    // A weather that stands still (or goes back) ends the run.
    if (!first && today_value <= current) break;
    first = false;
    current = today_value;
    const ORVEX::Date_clad_32 today(today_value);
    const bool max_valid = weather->is_air_temperature_max_valid();
    const bool min_valid = weather->is_air_temperature_min_valid();
    const bool valid_day = max_valid && min_valid;
    if (valid_day) {
      left_out = nullptr;
    } else if (left_out) {
      // The gap that ended the season goes on.
      note_weather_gap(left_out->calibration_gap, today_value, max_valid, min_valid);
    } else if (season) {
      left_out = season;
      left_out->calibration_gap = {};
      note_weather_gap(left_out->calibration_gap, today_value, max_valid, min_valid);
    }
    if (!valid_day) abandon_season();
    if (!season) {
      if (Season *planted = season_starting_on(today)) {
        if (valid_day) {
          plantings.append(today.get_DOY());
          season = planted;
          season->valid = true;  // until a day of this run lacks temperatures
          start_season(today);
        } else {
          // A season planted on a day without valid temperatures is not run.
          planted->valid = false;
          if (left_out != planted) {
            left_out = planted;
            left_out->calibration_gap = {};
            note_weather_gap(left_out->calibration_gap, today_value, max_valid, min_valid);
          }
        }
      }
    }
    if (season && !process_day(today)) season = nullptr;
    weather->advance_time_step();
  }
}

// ---- Thermal_time_calibrator -------------------------------------------------------------

Thermal_time_calibrator::~Thermal_time_calibrator() = default;

void Thermal_time_calibrator::start_season(const ORVEX::Date_clad_32 &) {
  thermal_time = new_calibration_thermal_time(*calibration->parameters);
}

void Thermal_time_calibrator::abandon_season() {
  thermal_time.reset();
  Calibrator::abandon_season();
}

bool Thermal_time_calibrator::process_day(const ORVEX::Date_clad_32 &date) {
  if (!thermal_time || !season) return false;
  const double max_temperature = weather->get_air_temperature_max_of(date);
  const double min_temperature = weather->get_air_temperature_min_of(date);
  const auto accumulated = static_cast<float>(advance_thermal_time(
      *thermal_time, *weather, max_temperature, min_temperature, calibration->parameters->thermal_time.is_hourly()));
  const bool result = check_stage_dates(date, accumulated, *season);
  if (!result) thermal_time.reset();
  return result;
}

bool Phenology_calibrator::check_stage_dates(const ORVEX::Date_clad_32 &date, float accumulated, Season &season) {
  const double value = accumulated + 0.5 * thermal_time->get_today();
  bool matured = false;
  for (std::size_t i = 0; i < 7; ++i) {
    const Calibration_stage &stage = calibration_stages[i];
    if (!calibration->dates_match(season.*stage.date, date)) continue;
    calibration->statistics[stage.thermal_time_set].append(static_cast<float>(value));
    set_requirement(*season.phenology, stage, value);
    if (i == maturity_stage) matured = true;
  }
  if (matured) {
    season.matured = true;
    return false;
  }
  return true;
}

// ---- Phenology operations of the calibration object -------------------------------------

Season *Crop_calibration::season_planted_on(const ORVEX::Date_const &date) {
  if (parameters->observed_data_mode.get() == Observed_data_mode_labeled::typical_season_mode)
    return dates_match(parameters->typical_season.planting_date, date) ? &parameters->typical_season : nullptr;
  Season *planted = nullptr;                 // the last such season in the list
  const int32_t wanted = date.get_date32();  // the dates of an experiment match whole
  ORVEX::for_each_item(parameters->phenology_observed, [&](ORVEX::Item *item) {
    auto *season = static_cast<Season *>(item);
    if (season->takes_part() && season->planting_date.get_date32() == wanted) planted = season;
  });
  return planted;
}

void Crop_calibration::get_calibration_period(ORVEX::Date_clad_32 &start, ORVEX::Date_clad_32 &end) const {
  start.set_date32(9999999);
  end.set_date32(0);
  if (parameters->observed_data_mode.get() == Observed_data_mode_labeled::typical_season_mode) {
    start.set_date32(parameters->typical_season.planting_date.get_date32());
    end.set_date32(parameters->typical_season.maturity_date.get_date32());
  } else {
    ORVEX::for_each_item(parameters->phenology_observed, [&](ORVEX::Item *item) {
      const auto *season = static_cast<const Season *>(item);
      if (!season->takes_part()) return;
      if (season->planting_date.get_date32() < start.get_date32()) start.set_date32(season->planting_date.get_date32());
      if (season->maturity_date.get_date32() > end.get_date32()) end.set_date32(season->maturity_date.get_date32());
    });
  }
  // The empty date stays before every date.
  if (end.get_date32() != 0) end.inc_day(1);
}

void Crop_calibration::clear_DOY_errors() {
  for (int set = 14; set <= 20; ++set) statistics[set].clear();
}

bool Crop_calibration::calibrate_phenology() {
  clear_DOY_errors();
  for (int set = 0; set <= 13; ++set) statistics[set].clear();
  parameters->typical_season.calibration_gap = {};
  ORVEX::for_each_item(parameters->phenology_observed,
                       [](ORVEX::Item *item) { static_cast<Season *>(item)->calibration_gap = {}; });
  ORVEX::Date_clad_32 start, end;
  get_calibration_period(start, end);
  forget_weather_if_replaced();
  Calibration_weather *daily = get_daily_weather();
  if (!daily) return false;
  Phenology_calibrator calibrator(*this, *daily, start, end);
  calibrator.run();
  // A stage no season reached on an observed date has nothing to take a
  // mean of: its requirement stays.
  for (const Calibration_stage &stage : calibration_stages)
    if (statistics[stage.thermal_time_set].get_count() > 0)
      set_requirement(parameters->phenology, stage, statistics[stage.thermal_time_set].get_mean());
  return true;
}

std::vector<int16_t> Crop_calibration::seasons_without_date(std::size_t stage) const {
  std::vector<int16_t> years;
  const auto lacks = [&](const Season &season) {
    if ((season.*calibration_stages[stage].date).get_date32() == 0) years.push_back(season.maturity_date.get_year());
  };
  if (parameters->observed_data_mode.get() == Observed_data_mode_labeled::typical_season_mode) {
    lacks(parameters->typical_season);
  } else {
    ORVEX::for_each_item(parameters->phenology_observed, [&](ORVEX::Item *item) {
      const auto *season = static_cast<const Season *>(item);
      if (season->takes_part()) lacks(*season);
    });
  }
  return years;
}

bool Crop_calibration::test_phenology() {
  forget_weather_if_replaced();
  Calibration_weather *daily = get_daily_weather();
  if (!daily) return false;
  ORVEX::Date_clad_32 start, end;
  get_calibration_period(start, end);
  if (start.get_date32() > end.get_date32()) return true;
  daily->change_date_to(start);
  const Phenology_parameters &requirements = parameters->phenology;
  uint32_t n = 0;  // the season number
  std::unique_ptr<Crop_thermal_time> thermal_time;
  Season *running = nullptr;
  // The running season's planting day, the last day it may run (a year
  // after its planting), and the last day each stage was still ahead.
  ORVEX::Date_clad_32 planted_on(0), last_day(0);
  int32_t simulated[7] = {0, 0, 0, 0, 0, 0, 0};
  // The enabled seasons of an experiment by planting date (the last in the
  // list for a date), found once for the run.
  const bool typical = parameters->observed_data_mode.get() == Observed_data_mode_labeled::typical_season_mode;
  std::map<int32_t, Season *> plantings;
  if (!typical)
    ORVEX::for_each_item(parameters->phenology_observed, [&](ORVEX::Item *item) {
      auto *season = static_cast<Season *>(item);
      if (season->takes_part()) plantings[season->planting_date.get_date32()] = season;
    });
  const auto end_season = [&] {
    thermal_time.reset();
    running = nullptr;
  };
  // A season is tested by this run or not at all (no errors of an earlier one).
  parameters->typical_season.tested = false;
  parameters->typical_season.test_gap = {};
  ORVEX::for_each_item(parameters->phenology_observed, [](ORVEX::Item *item) {
    static_cast<Season *>(item)->tested = false;
    static_cast<Season *>(item)->test_gap = {};
  });
  Season *left_out = nullptr;  // the season a run of days without temperatures ended
  int32_t previous = 0;
  // The period ends a day after the latest observed maturity; a season
  // still running then goes on to its own simulated maturity.
  while ((daily->get_date_value() <= end.get_date32() ||
          (thermal_time && daily->get_date_value() <= last_day.get_date32())) &&
         daily->get_date_value() > previous) {
    previous = daily->get_date_value();
    const ORVEX::Date_clad_32 today(previous);
    const float d = today.get_DOY();
    Season *planted = nullptr;
    if (typical) {
      planted = season_planted_on(today);
    } else if (const auto found = plantings.find(previous); found != plantings.end()) {
      planted = found->second;
    }
    // Each enabled season starts on its own planting date.
    if (planted) {
      thermal_time = new_calibration_thermal_time(*parameters);
      running = planted;
      planted_on = today;
      last_day = year_after(today);
      for (int32_t &day : simulated) day = 0;
    }
    // A day without valid temperatures ends the season untested.
    const bool max_valid = daily->is_air_temperature_max_valid();
    const bool min_valid = daily->is_air_temperature_min_valid();
    if (max_valid && min_valid) {
      left_out = nullptr;
    } else {
      if (thermal_time) {
        left_out = running;
        end_season();
      }
      // The days in a row that ended it.
      if (left_out) note_weather_gap(left_out->test_gap, previous, max_valid, min_valid);
    }
    if (thermal_time) {
      const double t = advance_thermal_time(*thermal_time, *daily, daily->get_air_temperature_max(),
                                            daily->get_air_temperature_min(), parameters->thermal_time.is_hourly());
      for (std::size_t i = 0; i < 7; ++i) {
        const Calibration_stage &stage = calibration_stages[i];
        if (t < get_requirement(requirements, stage)) {
          statistics[stage.simulated_DOY_set].set(n, d);
          simulated[i] = previous;
        }
      }
      if (t >= get_requirement(requirements, calibration_stages[maturity_stage])) {
        // The observed dates as of the year this run planted the season in.
        const int year_shift = planted_on.get_year() - running->planting_date.get_year();
        for (std::size_t i = 0; i < 7; ++i) {
          const Calibration_stage &stage = calibration_stages[i];
          const ORVEX::Date_clad_32 &observed = running->*stage.date;
          // A stage the season has no date for has no error.
          if (observed.get_date32() == 0) {
            running->DOY_error[stage.DOY_error_position] = 0;
            continue;
          }
          const ORVEX::Date_clad_32 observed_then(static_cast<int16_t>(observed.get_year() + year_shift),
                                                  observed.get_DOY());
          // Still ahead on no day (reached on the planting day): the day
          // before planting.
          ORVEX::Date_clad_32 simulated_day(simulated[i]);
          if (simulated[i] == 0) {
            simulated_day = planted_on;
            simulated_day.inc_day(-1);
          }
          const auto error = static_cast<float>(observed_then.days_to(simulated_day));
          running->DOY_error[stage.DOY_error_position] = error;
          statistics[stage.DOY_error_set].append(error);
        }
        running->tested = true;
        end_season();
        ++n;
      } else if (today.get_date32() >= last_day.get_date32()) {
        // No maturity within a year of planting: the season is not tested.
        end_season();
      }
    }
    daily->advance_time_step();
  }
  return true;
}

}  // namespace Tollimer
