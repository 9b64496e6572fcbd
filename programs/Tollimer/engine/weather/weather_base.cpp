/*
 * Holds the weather of one day and works out what was not read. A day goes through start_day: its
 * values are loaded, missing humidity values are calculated from one another through a network of
 * linked parameters, and the results go on to the sky, the wind, the snow pack and the time step
 * estimators. commit_day then writes changed values to the database, and reset_day clears the day.
 * Because calculating the network is repetitive on days without humidity data, the outcomes of
 * such "dry" days are remembered and replayed when the same state comes back. A null database is
 * allowed: setters then keep the value they are given.
 */
#include "programs/Tollimer/engine/weather/weather_base.h"

#include <bit>
#include <cmath>

#include "orvex/chronometry/date_clad_32.h"

namespace Tollimer {

namespace wq = weather_quality;

namespace {

// Null when there is no database, so callers test one pointer for both cases.
const Geolocation *geolocation_of(Weather_ZEB_database *database) {
  return database != nullptr ? database->get_geolocation() : nullptr;
}

const Geolocation *place_of(Weather_ZEB_database *database) {
  return database != nullptr ? database->get_place() : nullptr;
}

// The height of the wind measurement; one that is not a height above the
// roughness of the surface (the logarithmic profile needs more than 0.1 m)
// counts as the standard 2 m.
double screening_height_of(Weather_ZEB_database *database) {
  const Geolocation *geolocation = geolocation_of(database);
  const double height = geolocation != nullptr ? geolocation->screening_height : 2.0;
  // Both bounds are exclusive, and a height that is not a number fails the comparisons too. So 10
  // stays 10, while 0.05, 1000 and NaN all become 2.
  return height > 0.1 && height < 1000.0 ? height : 2.0;
}

// Takes a signed count of days: the estimators ask for the day before with -1, which becomes
// dec_day(1). A count of 0 gives the date back through the same conversion.
int32_t day_after(int32_t date, int32_t days) {
  ORVEX::Date_clad_32 day(date);
  if (days > 0)
    day.inc_day(days);
  else if (days < 0)
    day.dec_day(-days);
  return day.get_date32();
}

}  // namespace

// The slots are sized from the estimator before it is moved from the argument. Members are
// initialised in the order of their declaration, so values must stay declared ahead of estimator
// in the class, or the size would be read through an emptied pointer.
Weather_base::Time_step_variable_estimator::Time_step_variable_estimator(
    uint32_t time_step_code_, std::unique_ptr<Min_max_to_timestep_estimator> estimator_)
    : time_step_code(time_step_code_),
      values(static_cast<size_t>(estimator_->intervals), 0.0f),
      estimator(std::move(estimator_)) {}

// Filled on the first read and then reused until start_day clears filled for a new day. The
// reference leads to the entry's own vector, so its contents change with a later day's fill; copy
// them to keep them.
const std::vector<float> &Weather_base::Time_step_variable_estimator::day_values() {
  if (!filled) {
    estimator->fill(values);
    filled = true;
  }
  return values;
}

// The base classes are built before the members, which is why they take the argument database_ and
// not the member. The snow pack receives this object before link_parameters has run, so its
// constructor cannot rely on the links between the parameters. The two unnamed flags have no
// effect.
Weather_base::Weather_base(Weather_ZEB_database *database_, bool measured_override_, bool, uint8_t snow_pack_selector,
                           double slope_percent, double aspect_degrees, bool canopy, bool)
    : Sky(0x28804C06, place_of(database_)),
      Wind(screening_height_of(database_), 2.0),
      database(database_),
      measured_override(measured_override_) {
  // Any selector other than the energy based one gives the temperature based snow pack, which
  // needs neither slope, aspect nor canopy.
  if (snow_pack_selector == energy_based_snow_pack)
    snow_pack = std::make_unique<Snow_pack_energy_based>(*this, slope_percent, aspect_degrees, canopy);
  else
    snow_pack = std::make_unique<Snow_pack_temperature_based>(*this);
  link_parameters();
}

Weather_base::~Weather_base() = default;

// Gives each humidity parameter the pointers to the siblings it may be calculated from. They point
// at members of this same object, so a copied or moved object would still refer to the old one
// unless it were linked again. The links run in circles, for example between dew point and
// relative humidity.
void Weather_base::link_parameters() {
  const Weather_location_parameters *location = get_location_parameters();
  int8_t bit = 0;
  // The bit is the parameter's place in network_parameters, counted from 0, so each gets a
  // different one; reordering that list renumbers them.
  for (Weather_parameter *parameter : network_parameters()) parameter->set_network_bit(bit++);
  dew_point_temperature_max.relative_humidity_min = &relative_humidity_min;
  dew_point_temperature_max.air_temperature_max = &air_temperature_max;
  dew_point_temperature_max.vapor_pressure_deficit_max = &vapor_pressure_deficit_max;
  dew_point_temperature_max.dew_point_temperature_avg = &dew_point_temperature_avg;
  dew_point_temperature_min.relative_humidity_max = &relative_humidity_max;
  dew_point_temperature_min.air_temperature_min = &air_temperature_min;
  dew_point_temperature_min.dew_point_temperature_avg = &dew_point_temperature_avg;
  dew_point_temperature_min.vapor_pressure_min = &vapor_pressure_min;
  relative_humidity_max.dew_point_temperature_avg = &dew_point_temperature_avg;
  relative_humidity_max.air_temperature_min = &air_temperature_min;
  relative_humidity_max.dew_point_temperature_min = &dew_point_temperature_min;
  relative_humidity_max.vapor_pressure_min = &vapor_pressure_min;
  relative_humidity_min.dew_point_temperature_avg = &dew_point_temperature_avg;
  relative_humidity_min.vapor_pressure_deficit_max = &vapor_pressure_deficit_max;
  relative_humidity_min.air_temperature_max = &air_temperature_max;
  relative_humidity_min.dew_point_temperature_max = &dew_point_temperature_max;
  vapor_pressure_max.dew_point_temperature_max = &dew_point_temperature_max;
  vapor_pressure_max.air_temperature_max = &air_temperature_max;
  vapor_pressure_max.relative_humidity_min = &relative_humidity_min;
  vapor_pressure_min.dew_point_temperature_min = &dew_point_temperature_min;
  vapor_pressure_min.dew_point_temperature_max = &dew_point_temperature_max;
  vapor_pressure_min.air_temperature_min = &air_temperature_min;
  // May be null; location_estimates_deficit and has_measured_extremes_only test for that before
  // they choose a shortcut.
  vapor_pressure_min.location = location;
  vapor_pressure_min.vapor_pressure_max = &vapor_pressure_max;
  vapor_pressure_min.relative_humidity_max = &relative_humidity_max;
  vapor_pressure_actual.dew_point_temperature_max = &dew_point_temperature_max;
  vapor_pressure_actual.relative_humidity_min = &relative_humidity_min;
  vapor_pressure_actual.air_temperature_max = &air_temperature_max;
  vapor_pressure_actual.air_temperature_min = &air_temperature_min;
  vapor_pressure_actual.vapor_pressure_deficit_max = &vapor_pressure_deficit_max;
  vapor_pressure_actual.dew_point_temperature_min = &dew_point_temperature_min;
  vapor_pressure_actual.relative_humidity_max = &relative_humidity_max;
  vapor_pressure_actual.vapor_pressure_deficit_fullday = &vapor_pressure_deficit_fullday;
  vapor_pressure_deficit_max.dew_point_temperature_max = &dew_point_temperature_max;
  vapor_pressure_deficit_max.relative_humidity_min = &relative_humidity_min;
  vapor_pressure_deficit_max.air_temperature_max = &air_temperature_max;
  vapor_pressure_deficit_max.air_temperature_min = &air_temperature_min;
  vapor_pressure_deficit_max.location = location;
  vapor_pressure_deficit_fullday.air_temperature_max = &air_temperature_max;
  vapor_pressure_deficit_fullday.air_temperature_min = &air_temperature_min;
  vapor_pressure_deficit_fullday.vapor_pressure_deficit_max = &vapor_pressure_deficit_max;
  vapor_pressure_deficit_fullday.vapor_pressure_actual = &vapor_pressure_actual;
}

// Returns the date as it was passed in, whatever change_date makes of it.
int32_t Weather_base::set_date(int32_t date) {
  change_date(date);
  return date;
}

// ---- loading ------------------------------------------------------------------

void Weather_base::load(Element element, Weather_parameter &parameter, int32_t date) {
  // Starts as missing, so a read that leaves the code alone does not make its value look like
  // data.
  int32_t quality = wq::missing;
  const double value = read(element, quality, date);
  parameter.set(value, quality);
}

// The parameter and the date both come from the caller, so these loaders can fill a parameter
// other than the member, for a day other than the current one.
void Weather_base::load_air_temperature_max(Weather_parameter &p, int32_t date) {
  load(Element::air_temperature_max, p, date);
}
void Weather_base::load_air_temperature_min(Weather_parameter &p, int32_t date) {
  load(Element::air_temperature_min, p, date);
}
void Weather_base::load_relative_humidity_max(Weather_parameter &p, int32_t date) {
  load(Element::relative_humidity_max, p, date);
}
void Weather_base::load_relative_humidity_min(Weather_parameter &p, int32_t date) {
  load(Element::relative_humidity_min, p, date);
}
void Weather_base::load_dew_point_temperature_max(Weather_parameter &p, int32_t date) {
  load(Element::dew_point_temperature_max, p, date);
}
void Weather_base::load_dew_point_temperature_min(Weather_parameter &p, int32_t date) {
  load(Element::dew_point_temperature_min, p, date);
}
void Weather_base::load_dew_point_temperature_avg(Weather_parameter &p, int32_t date) {
  load(Element::dew_point_temperature_avg, p, date);
}
void Weather_base::load_vapor_pressure_deficit_fullday(Weather_parameter &p, int32_t date) {
  load(Element::vapor_pressure_deficit_fullday, p, date);
}

double Weather_base::read_precipitation_m(int32_t &quality, int32_t date) {
  return read(Element::precipitation, quality, date);
}

double Weather_base::read_solar_radiation(int32_t &quality, int32_t date) {
  return read(Element::solar_radiation, quality, date);
}

double Weather_base::read_wind_speed_m_per_day(int32_t &quality, int32_t date) {
  return read(Element::wind_speed, quality, date);
}

// Marks both the stored code and the caller's as not valid; the returned 0 is only a filler. The
// stored cloud cover itself is left as it was.
double Weather_base::invalidate_cloud_cover(int32_t &quality) {
  cloud_cover_quality = wq::not_valid;
  quality = wq::not_valid;
  return 0.0;
}

double Weather_base::invalidate_additional_depth(int32_t &quality) {
  quality = wq::not_valid;
  additional_depth_quality = wq::not_valid;
  return 0.0;
}

// Returns what the database reports back, which becomes the value kept by set_solar_radiation;
// without a database the value passes through.
double Weather_base::write_solar_radiation(int32_t date, double value, int32_t quality) {
  return database != nullptr ? database->set_solar_radiation(date, value, quality) : value;
}

void Weather_base::load_precipitation() {
  // Unlike the network parameters, which start as missing, this code starts as measured: a read
  // that does not touch it leaves the value counted as measured. Solar radiation and wind speed
  // are loaded the same way.
  precipitation_quality = wq::measured;
  precipitation = read_precipitation_m(precipitation_quality, get_date_value());
}

void Weather_base::load_solar_radiation() {
  solar_radiation_quality = wq::measured;
  solar_radiation = read_solar_radiation(solar_radiation_quality, get_date_value());
}

double Weather_base::classified_wind_speed(uint16_t day_of_year) const {
  const Weather_location_parameters *location = get_location_parameters();
  // Without a location the class is 2, so class 6 below is reached only with a location and may
  // read from it unchecked.
  const uint32_t wind_class = location != nullptr ? location->wind_speed_classification.get() : 2;
  switch (wind_class) {
    case 0:
      return 86400.0;
    case 1:
      return 172800.0;
    case 2:
      return 259200.0;
    case 3:
      return 345600.0;
    case 4:
      return 518400.0;
    case 5:
      return 691200.0;
    case 6: {
      // Day 0 stands for the current day.
      if (day_of_year == 0) day_of_year = get_day_of_year();
      // The warm half of the year depends on the hemisphere: day 180 is warm at latitude 45 and
      // cold at latitude -35. The equator counts as northern.
      const bool warm =
          site.latitude >= 0.0f ? (day_of_year >= 91 && day_of_year <= 269) : (day_of_year >= 271 || day_of_year <= 89);
      const double m_per_s = warm ? location->wind_speed_spring_summer : location->wind_speed_fall_winter;
      // A seasonal speed of 2.5 m/s gives 216000 m per day; the lower limit keeps a speed of 0
      // from coming out as no wind at all.
      return std::max(m_per_s * 86400.0, 0.0001);
    }
    default:
      return 0.0001;
  }
}

void Weather_base::load_wind_speed() {
  wind_speed_quality = wq::measured;
  wind_speed = read_wind_speed_m_per_day(wind_speed_quality, get_date_value());
  // A speed within 0.00001 of zero is treated like a missing one and replaced by the class's
  // speed, with a code that shows it is not a measurement.
  if (!wq::is_valid(wind_speed_quality) || (wind_speed > -0.00001 && wind_speed < 0.00001)) {
    wind_speed = classified_wind_speed(0);
    wind_speed_quality = wq::derived(wq::forecasted, wq::estimated);
  }
  // Applies to speeds read as well as estimated, so a negative reading also ends up as 0.0001.
  if (wind_speed < 0.0001) wind_speed = 0.0001;
}

double Weather_base::clear_cloud_cover() {
  cloud_cover_quality = wq::not_valid;
  return 0.0;
}

double Weather_base::clear_additional_depth() {
  additional_depth_quality = wq::not_valid;
  return 0.0;
}

// Reads the day's values without calculating missing ones; calculate_day does that afterwards and
// depends on the codes and changed flags left here.
void Weather_base::load_day() {
  // The day's date for its elements' loads.
  const int32_t date = get_date_value();
  load_precipitation();
  load(Element::air_temperature_max, air_temperature_max, date);
  load(Element::air_temperature_min, air_temperature_min, date);
  load_solar_radiation();
  load(Element::dew_point_temperature_max, dew_point_temperature_max, date);
  // What has just been read is not a change. Without this, commit_day, which writes changed values
  // only, could write the database's own values back to it. The other dew points and humidities
  // are treated alike.
  dew_point_temperature_max.clear_changed();
  load(Element::dew_point_temperature_min, dew_point_temperature_min, date);
  dew_point_temperature_min.clear_changed();
  load(Element::dew_point_temperature_avg, dew_point_temperature_avg, date);
  dew_point_temperature_avg.clear_changed();
  load(Element::relative_humidity_max, relative_humidity_max, date);
  relative_humidity_max.clear_changed();
  load(Element::relative_humidity_min, relative_humidity_min, date);
  relative_humidity_min.clear_changed();
  load_wind_speed();
  additional_depth = 0.0;
  additional_depth_quality = wq::not_valid;
  vapor_pressure_actual.reset();
  load(Element::vapor_pressure_deficit_fullday, vapor_pressure_deficit_fullday, date);
  const double maximum = air_temperature_max.value;
  const double minimum = air_temperature_min.value;
  // With a maximum of 10 and a minimum of 12, neither can be trusted, so both lose their codes.
  // The values stay as read, and the average below is still taken from them, here 11.
  if (wq::is_valid(air_temperature_max.quality) && wq::is_valid(air_temperature_min.quality) && minimum > maximum) {
    air_temperature_max.set_quality_code(wq::undetermined);
    air_temperature_min.set_quality_code(wq::undetermined);
  }
  air_temperature_avg = (maximum + minimum) * 0.5;
  // Raises codes that are already valid to measured and never makes a missing value valid. It
  // comes last so that it sees the codes after the wind speed was replaced and the extremes were
  // compared.
  if (measured_override) {
    for (int32_t *quality :
         {&precipitation_quality, &solar_radiation_quality, &wind_speed_quality, &preset_value_quality})
      if (wq::is_valid(*quality)) *quality = wq::measured;
    for (Weather_parameter *parameter : std::initializer_list<Weather_parameter *>{
             &air_temperature_max, &air_temperature_min, &dew_point_temperature_max, &dew_point_temperature_min,
             &dew_point_temperature_avg, &relative_humidity_max, &relative_humidity_min})
      if (parameter->is_valid()) parameter->set_quality_code(wq::measured);
  }
}

// ---- dry days ---------------------------------------------------------------

namespace {

// Limit on the outcomes remembered. Once it is reached, new states are simply calculated each
// time, while those already kept stay in use.
constexpr size_t most_dry_outcomes = 64;

// Stricter than ==: 0.0 and -0.0 differ, and a NaN equals itself when its bits agree. A replayed
// outcome therefore matches a calculated one to the last bit.
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

}  // namespace

// Packs the code and changed flag of each parameter, by its place in dry_parameters. A code is
// kept in one byte; if one does not fit, the result is false and the state is only partly filled
// and must not be used.
bool Weather_base::take_state(Dry_state &state) {
  const auto parameters = dry_parameters();
  state = Dry_state{};
  for (size_t i = 0; i < dry_count; ++i) {
    const int32_t quality = parameters[i]->quality;
    if (quality < 0 || quality > 0xFF) return false;
    state.take(i, static_cast<uint8_t>(quality), parameters[i]->changed);
  }
  return true;
}

// True when the location's aridity factor and VPD slope, with both air temperatures, are all
// valid. The deficit can then be estimated from the temperatures, so the result would depend on
// their values and not only on codes, and a remembered outcome could not stand for it.
bool Weather_base::location_estimates_deficit() {
  const Weather_location_parameters *location = vapor_pressure_deficit_max.location;
  return location != nullptr && air_temperature_max.is_valid() && air_temperature_min.is_valid() &&
         wq::is_valid(location->get_aridity_factor_quality()) && wq::is_valid(location->get_VPD_slope_quality());
}

// A dry day has no valid humidity value, each of them being exactly 0, and no parameter in
// calculation. Codes and changed flags then describe the network well enough to look up an
// outcome. The state is written only when the answer is true.
bool Weather_base::network_is_dry(Dry_state &state) {
  if (location_estimates_deficit()) return false;
  // Every parameter taken, then the day judged (few branches: most days
  // are alike).
  Dry_state taken;
  bool dry = true;
  size_t place = 0;
  const auto take = [&](const Weather_parameter &parameter, bool humidity) {
    const int32_t quality = parameter.quality;
    // The cast turns a negative code into a huge number, so one comparison covers both ends: -1
    // becomes 4294967295 and fails, 255 passes.
    dry &= !parameter.busy & (static_cast<uint32_t>(quality) <= 0xFFu);
    if (humidity) dry &= !wq::is_valid(quality) && same_bits(parameter.value, 0.0);
    taken.take(place++, static_cast<uint8_t>(quality), parameter.changed);
  };
  // In the order of dry_parameters.
  take(vapor_pressure_deficit_max, true);
  take(vapor_pressure_max, true);
  take(vapor_pressure_min, true);
  take(dew_point_temperature_max, true);
  take(dew_point_temperature_avg, true);
  take(relative_humidity_max, true);
  take(relative_humidity_min, true);
  take(dew_point_temperature_min, true);
  // The air temperatures come last, at places 8 and 9, after the eight humidity places. They may
  // be valid on a dry day, since only their code range and busy flag matter here.
  take(air_temperature_max, false);
  take(air_temperature_min, false);
  if (!dry) return false;
  state = taken;
  return true;
}

// Answers in three ways. A pointer means the outcome is known and can be applied. Null with dry
// set means the caller must calculate and may then offer the result to keep_dry_outcome, with
// before as its key. Null without dry means calculate and keep nothing. The pointer leads into
// dry_outcomes, so it must be used before another outcome is added.
const Weather_base::Dry_outcome *Weather_base::find_dry_outcome(Dry_step step, Dry_state &before, bool &dry) {
  dry = false;
  if (!network_shortcuts) return nullptr;
  // Left as a dry outcome left it, nothing changed since: a dry state (no
  // calculation can have run without a change counted), the location's
  // part asked again.
  if (last_dry_outcome >= 0 && changes_after_dry_outcome == network_changes() && !location_estimates_deficit())
    before = dry_outcomes[static_cast<size_t>(last_dry_outcome)].after;
  else if (!network_is_dry(before))
    return nullptr;
  dry = true;
  const bool geolocation = has_location_geolocation();
  const auto matches = [&](const Dry_outcome &outcome) {
    return outcome.step == step && outcome.before == before && outcome.geolocation == geolocation;
  };
  // The step's outcome found last first: days repeat their states.
  int32_t &last = last_found_dry_outcome[static_cast<size_t>(step)];
  // A negative index means that nothing has been found for this step yet.
  if (last >= 0 && matches(dry_outcomes[static_cast<size_t>(last)])) return &dry_outcomes[static_cast<size_t>(last)];
  for (size_t place = 0; place < dry_outcomes.size(); ++place)
    if (matches(dry_outcomes[place])) {
      last = static_cast<int32_t>(place);
      return &dry_outcomes[place];
    }
  return nullptr;
}

// Called after a full calculation, with the state and temperatures from before it. It keeps the
// outcome only if the calculation changed nothing but codes and changed flags of humidity
// parameters, as that is all a replay restores.
void Weather_base::keep_dry_outcome(Dry_step step, const Dry_state &before, const std::array<double, 2> &temperatures,
                                    std::vector<Dry_write> written) {
  if (dry_outcomes.size() >= most_dry_outcomes) return;
  const auto parameters = dry_parameters();
  // If a humidity became valid or moved away from 0, a value was calculated, and no replay could
  // reproduce it.
  for (size_t i = 0; i < humidity_count; ++i)
    if (parameters[i]->is_valid() || !same_bits(parameters[i]->value, 0.0)) return;
  Dry_state after;
  if (!take_state(after)) return;
  std::array<Dry_outcome::Change, dry_count> changes{};
  uint8_t change_count = 0;
  for (size_t i = 0; i < dry_count; ++i) {
    const bool differs = after.quality(i) != before.quality(i) || after.changed(i) != before.changed(i);
    // From humidity_count on come the air temperatures; place 8 is compared with temperatures[0]
    // and place 9 with temperatures[1]. Any difference in value, code or flag rules the outcome
    // out.
    if (i >= humidity_count && (differs || !same_bits(parameters[i]->value, temperatures[i - humidity_count]))) return;
    if (differs) changes[change_count++] = {static_cast<uint8_t>(i), after.quality(i), after.changed(i)};
  }
  dry_outcomes.push_back({step, has_location_geolocation(), before, after, changes, change_count, std::move(written)});
  // The network now stands in this outcome's after state, so the next lookup can start from it
  // without reading every parameter.
  leave_dry_outcome(dry_outcomes.size() - 1);
}

// Replays an outcome by replacing codes and changed flags, while each parameter keeps its present
// value.
void Weather_base::apply_dry_outcome(const Dry_outcome &outcome) {
  const auto parameters = dry_parameters();
  bool changed = false;
  for (size_t i = 0; i < outcome.change_count; ++i) {
    const Dry_outcome::Change &change = outcome.changes[i];
    Weather_parameter &parameter = *parameters[change.place];
    changed |= parameter.restore_quietly(parameter.value, change.quality, change.changed);
  }
  // The quiet restores count no change themselves, so one is noted for all of them. This has to
  // come before leave_dry_outcome, as find_dry_outcome compares the change count with the one
  // remembered there.
  if (changed) note_network_change();
  // The index comes from the distance between addresses, so the outcome must be the element inside
  // dry_outcomes and not a copy of it.
  leave_dry_outcome(static_cast<size_t>(&outcome - dry_outcomes.data()));
}

// Recognises the common day with both humidities measured, both temperatures valid, and no dew
// point or minimum vapour pressure. Such a day always takes the same path through the network,
// which derive_from_measured_extremes follows directly. A location would open other paths, and a
// busy parameter would mean a calculation is already running.
bool Weather_base::has_measured_extremes_only() const {
  if (!network_shortcuts || vapor_pressure_min.location != nullptr || vapor_pressure_deficit_max.location != nullptr)
    return false;
  for (const Weather_parameter *parameter : std::initializer_list<const Weather_parameter *>{
           &relative_humidity_max, &relative_humidity_min, &air_temperature_max, &air_temperature_min,
           &dew_point_temperature_max, &dew_point_temperature_min, &dew_point_temperature_avg, &vapor_pressure_min})
    if (parameter->busy) return false;
  return relative_humidity_max.is_measured() && relative_humidity_min.is_measured() && air_temperature_max.is_valid() &&
         air_temperature_min.is_valid() && !dew_point_temperature_max.is_valid() &&
         !dew_point_temperature_min.is_valid() && !dew_point_temperature_avg.is_valid() &&
         !vapor_pressure_min.is_valid();
}

void Weather_base::derive_from_measured_extremes() {
  // As the calculations run: the minimum humidity is measured (nothing to
  // do); the maximum dew point from it and the maximum temperature (the
  // average dew point is no real value); the maximum humidity is measured;
  // the minimum dew point from it and the minimum temperature, then from
  // the minimum vapour pressure, which comes from the maximum humidity
  // and the minimum temperature (the minimum dew point being in
  // calculation, and no location to estimate it from).
  const auto from_humidity = [](Weather_parameter &dew_point, const Weather_parameter &humidity,
                                const Weather_parameter &temperature) {
    // The result's code starts from the worse of its two inputs, so a dew point never looks better
    // than the temperature or humidity behind it.
    const int32_t quality = wq::derived(wq::calculated, wq::worse(humidity.quality, temperature.quality));
    dew_point.set(dew_point_of_relative_humidity(humidity.value, temperature.value), quality);
  };
  from_humidity(dew_point_temperature_max, relative_humidity_min, air_temperature_max);
  from_humidity(dew_point_temperature_min, relative_humidity_max, air_temperature_min);
  const int32_t pressure_quality =
      wq::derived(wq::calculated, wq::worse(relative_humidity_max.quality, air_temperature_min.quality));
  // Relative humidity is in percent, hence the 0.01: 80 gives 0.8 of the saturation pressure at
  // the minimum temperature. This must be set before the step below, which reads both its value
  // and its code.
  vapor_pressure_min.set(saturation_vapor_pressure(air_temperature_min.value) * relative_humidity_max.value * 0.01,
                         pressure_quality);
  const int32_t quality = wq::derived(wq::calculated, vapor_pressure_min.quality);
  const double from_pressure =
      dew_point_temperature_min.set(dew_point_of_vapor_pressure(vapor_pressure_min.value), quality);
  // The dew point from the vapour pressure is the one that remains, in place of the one set from
  // the humidity above.
  dew_point_temperature_min.set(from_pressure, quality);
}

// Tries the cheapest way first: the direct path for measured extremes, then a remembered dry
// outcome, and only then the full calculation.
void Weather_base::calculate_day() {
  if (has_measured_extremes_only()) {
    derive_from_measured_extremes();
    return;
  }
  Dry_state before;
  bool dry = false;
  if (const Dry_outcome *known = find_dry_outcome(Dry_step::start, before, dry)) {
    apply_dry_outcome(*known);
    return;
  }
  // Copied before calculating, so that keep_dry_outcome can tell whether a temperature was
  // altered.
  const std::array<double, 2> temperatures = {air_temperature_max.value, air_temperature_min.value};
  {
    // The session covers just these four calculations and has ended before the resulting state is
    // taken for keeping.
    const Calculation_session session;
    relative_humidity_min.calculate();
    dew_point_temperature_max.calculate();
    relative_humidity_max.calculate();
    dew_point_temperature_min.calculate();
  }
  if (dry) keep_dry_outcome(Dry_step::start, before, temperatures, {});
}

// Asking for the minimum humidity may set off a calculation, so this step has dry outcomes of its
// own, kept apart from those of calculate_day.
double Weather_base::humidity_min_of_day() {
  Dry_state before;
  bool dry = false;
  if (const Dry_outcome *known = find_dry_outcome(Dry_step::humidity_min, before, dry)) {
    apply_dry_outcome(*known);
    // This is 0 after a replay, as only outcomes that leave each humidity at 0 are kept.
    return relative_humidity_min.value;
  }
  const std::array<double, 2> temperatures = {air_temperature_max.value, air_temperature_min.value};
  const double humidity = relative_humidity_min.get();
  if (dry) keep_dry_outcome(Dry_step::humidity_min, before, temperatures, {});
  return humidity;
}

// The order matters: values are loaded, then completed, and only then used by the sky, the wind,
// the snow pack and the estimators.
bool Weather_base::start_day() {
  const uint16_t day = get_day_of_year();
  load_day();
  // Set ahead of calculate_day, in which the minimum vapour pressure can be calculated.
  vapor_pressure_min.day_of_year = day;
  calculate_day();
  season_quarter = get_season_quarter();
  // The sky asks about snowfall before process_day has run for this day, so moving the snow pack
  // up could change the answer.
  update_sky(get_air_temperature_avg(), Solar_irradiance_day::get_extraterrestrial_radiation(day), solar_radiation,
             snow_pack->has_snowed_today());
  // From metres per day to metres per second: 259200 becomes 3.
  Wind::update(wind_speed / 86400.0);
  snow_pack_outflow = snow_pack->process_day();
  // Tomorrow's minimum is fetched only if someone has asked for time step temperatures.
  if (!temperature_estimators.empty()) {
    const double maximum_today = air_temperature_max.get();
    const double minimum_tomorrow = get_air_temperature_min_tomorrow();
    for (auto &entry : temperature_estimators) {
      // The unchecked cast holds because temperature_estimators is filled only by
      // temperature_estimator, which makes this type. The humidity list below relies on the same
      // rule.
      static_cast<Temperature_estimator &>(*entry->estimator).shift(maximum_today, minimum_tomorrow);
      entry->filled = false;  // the steps are filled when read
    }
  }
  if (!humidity_estimators.empty()) {
    const double humidity_min_today = humidity_min_of_day();
    const double humidity_max_tomorrow = get_relative_humidity_max_tomorrow();
    for (auto &entry : humidity_estimators)
      static_cast<Relative_humidity_estimator &>(*entry->estimator).shift(humidity_min_today, humidity_max_tomorrow);
  }
  return true;
}

void Weather_base::reset_day() {
  Sky::reset_day();
  precipitation_quality = wq::not_valid;
  solar_radiation_quality = wq::not_valid;
  // Reset, then made undetermined: 0, code 191, not changed.
  bool changed = false;
  for (Weather_parameter *parameter : std::initializer_list<Weather_parameter *>{
           &air_temperature_max, &air_temperature_min, &dew_point_temperature_max, &dew_point_temperature_min,
           &relative_humidity_max, &relative_humidity_min, &vapor_pressure_deficit_max})
    changed |= parameter->restore_quietly(0.0, wq::undetermined, false);
  // These keep their own changed flag, while the group above has it cleared.
  for (Weather_parameter *parameter :
       std::initializer_list<Weather_parameter *>{&vapor_pressure_max, &vapor_pressure_min, &dew_point_temperature_avg,
                                                  &vapor_pressure_actual, &vapor_pressure_deficit_fullday})
    changed |= parameter->restore_quietly(0.0, wq::undetermined, parameter->changed);
  // One change is noted for the whole reset, and none if everything already was as wanted, so a
  // remembered dry state is not dropped without need.
  if (changed) note_network_change();
  wind_speed_quality = wq::undetermined;
  additional_depth_quality = wq::undetermined;
}

// Does nothing without a database or for date 0. Only changed parameters are written, and getting
// a value may calculate it first. The date decides where the values go; the values are those now
// held.
void Weather_base::commit_day(int32_t date) {
  if (database == nullptr || date == 0) return;
  // By place among the dry day's parameters, in the order written.
  const std::pair<uint8_t, Element> written[] = {
      {8, Element::air_temperature_max},       {9, Element::air_temperature_min},
      {5, Element::relative_humidity_max},     {6, Element::relative_humidity_min},
      {3, Element::dew_point_temperature_max}, {7, Element::dew_point_temperature_min},
  };
  const auto parameters = dry_parameters();
  Dry_state before;
  bool dry = false;
  if (const Dry_outcome *known = find_dry_outcome(Dry_step::write_back, before, dry)) {
    // A replay writes the value each parameter holds now with the remembered code. That is right
    // because outcomes are kept only when the calculation wrote exactly the values held before.
    for (const auto &[place, quality, element] : known->written)
      database->set(element, date, parameters[place]->value, quality);
    apply_dry_outcome(*known);
    return;
  }
  const std::array<double, 2> temperatures = {air_temperature_max.value, air_temperature_min.value};
  std::vector<Dry_write> values_written;
  bool as_before = true;  // each value written is the one its parameter held before
  {
    // The database holds the values, changing no parameter.
    const Calculation_session session;
    for (const auto &[place, element] : written) {
      Weather_parameter *parameter = parameters[place];
      // Tested at its turn and not beforehand, as getting an earlier value in the list can
      // calculate and so change a later one.
      if (!parameter->is_changed()) continue;
      int32_t quality = wq::undetermined;
      const double value = parameter->get(quality);
      database->set(element, date, value, quality);
      if (dry) {
        // On a dry day each humidity held 0 before; the temperatures come from the copy, place 8
        // being temperatures[0] and place 9 temperatures[1].
        const double held = place < humidity_count ? 0.0 : temperatures[place - humidity_count];
        as_before = as_before && same_bits(value, held);
        values_written.push_back({place, quality, element});
      }
    }
  }
  // A value that differs from the one held could not be replayed from the parameters, so the
  // outcome is not kept.
  if (dry && as_before) keep_dry_outcome(Dry_step::write_back, before, temperatures, std::move(values_written));
}

// Numbers the quarters for the northern hemisphere from day 61: 61 to 151 is 1, 152 to 244 is 2,
// 245 to 334 is 3, and the days around the turn of the year are 4. The result is also stored in
// season_quarter.
uint8_t Weather_base::get_season_quarter() {
  const uint16_t d = get_day_of_year();
  uint8_t north = 4;
  if (d >= 61 && d <= 151)
    north = 1;
  else if (d >= 152 && d <= 244)
    north = 2;
  else if (d >= 245 && d <= 334)
    north = 3;
  // Shifts by half a year, indexed by the northern quarter, with place 0 unused. Day 200 is
  // quarter 2 in the north and southern[2], which is 4, in the south.
  static constexpr uint8_t southern[] = {0, 3, 4, 1, 2};
  season_quarter = site.latitude >= 0.0f ? north : southern[north];
  return season_quarter;
}

// Goes through get, unlike the average in load_day, which uses the loaded values directly. The
// stored average is renewed on each call.
double Weather_base::get_air_temperature_avg() {
  air_temperature_avg = (air_temperature_max.get() + air_temperature_min.get()) * 0.5;
  return air_temperature_avg;
}

// Halfway between the maximum and the average: 20 and 10 have the average 15 and give 17.5.
double Weather_base::get_air_temperature_daytime() {
  return (air_temperature_max.get() + get_air_temperature_avg()) / 2.0;
}

// An elevation that is NaN or infinite counts as sea level, which keeps it out of later
// arithmetic.
double Weather_base::get_elevation_m() const { return std::isfinite(site.elevation) ? site.elevation : 0.0; }

// One valid code is enough. Wind speed is not asked, since load_wind_speed fills it in even when
// nothing was read.
bool Weather_base::has_valid_data() const {
  for (const int32_t quality :
       {precipitation_quality, air_temperature_max.quality, air_temperature_min.quality, solar_radiation_quality,
        dew_point_temperature_max.quality, dew_point_temperature_min.quality, relative_humidity_max.quality,
        relative_humidity_min.quality})
    if (wq::is_valid(quality)) return true;
  return false;
}

double Weather_base::get_time_step_temperature(uint32_t time_step_code, int32_t index) {
  // The call also makes the estimator on first use, so the search below finds an entry. A code
  // without a usable length gives 0, as does an index outside the day's steps.
  if (temperature_estimator(time_step_code) == nullptr) return 0.0;
  for (const auto &entry : temperature_estimators)
    if (entry->time_step_code == time_step_code) {
      const std::vector<float> &values = entry->day_values();
      return index >= 0 && static_cast<size_t>(index) < values.size() ? values[index] : 0.0;
    }
  return 0.0;
}

// Null for a code without a usable length. The vector belongs to the entry, which sits on the
// heap, so the pointer survives new entries; its contents are replaced when a later day is read.
const std::vector<float> *Weather_base::time_step_temperatures(uint32_t time_step_code) {
  if (temperature_estimator(time_step_code) == nullptr) return nullptr;
  for (const auto &entry : temperature_estimators)
    if (entry->time_step_code == time_step_code) return &entry->day_values();
  return nullptr;
}

// Fills the caller's vector directly and leaves the day's stored steps alone. If no estimator can
// be made, the vector is not touched.
void Weather_base::fill_time_step_temperatures(uint32_t time_step_code, std::vector<float> &values) {
  if (Min_max_to_timestep_estimator *found = temperature_estimator(time_step_code)) found->fill(values);
}

// ---- setters ------------------------------------------------------------------

double Weather_base::set_precipitation_mm(double value, int32_t quality) {
  // The database's answer is what counts, not the value passed in. It is returned in millimetres
  // but kept in metres: 12.5 is stored as 0.0125.
  const double stored = database ? database->set_precipitation_mm(get_date_value(), value, quality) : value;
  precipitation = stored * 0.001;
  precipitation_quality = quality;
  return stored;
}

double Weather_base::set_air_temperature_max(double value, int32_t quality, bool force) {
  // The database is written first and its answer goes into the parameter, so the two agree. The
  // other network setters follow the same order and hand force on to the parameter.
  const double stored = database ? database->set_air_temperature_max(get_date_value(), value, quality) : value;
  return air_temperature_max.set(stored, quality, force);
}

double Weather_base::set_air_temperature_min(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_air_temperature_min(get_date_value(), value, quality) : value;
  return air_temperature_min.set(stored, quality, force);
}

double Weather_base::set_solar_radiation(double value, int32_t quality) {
  solar_radiation = write_solar_radiation(get_date_value(), value, quality);
  solar_radiation_quality = quality;
  return solar_radiation;
}

double Weather_base::set_relative_humidity_max(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_relative_humidity_max(get_date_value(), value, quality) : value;
  return relative_humidity_max.set(stored, quality, force);
}

double Weather_base::set_relative_humidity_min(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_relative_humidity_min(get_date_value(), value, quality) : value;
  return relative_humidity_min.set(stored, quality, force);
}

double Weather_base::set_dew_point_temperature_max(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_dew_point_temperature_max(get_date_value(), value, quality) : value;
  return dew_point_temperature_max.set(stored, quality, force);
}

double Weather_base::set_dew_point_temperature_min(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_dew_point_temperature_min(get_date_value(), value, quality) : value;
  return dew_point_temperature_min.set(stored, quality, force);
}

double Weather_base::set_dew_point_temperature_avg(double value, int32_t quality, bool force) {
  const double stored = database ? database->set_dew_point_temperature_avg(get_date_value(), value, quality) : value;
  return dew_point_temperature_avg.set(stored, quality, force);
}

double Weather_base::set_wind_speed(double value, int32_t quality) {
  // Without a database the value is kept unscaled, and start_day reads this member as metres per
  // day.
  wind_speed = database ? database->set_wind_speed(get_date_value(), value, quality) : value;
  wind_speed_quality = quality;
  return wind_speed;
}

double Weather_base::set_cloud_percent(double value, int32_t quality) {
  const double stored = database ? database->set_cloud_percent(get_date_value(), value, quality) : value;
  // Kept as a fraction but returned in percent: 40 is stored as 0.4.
  cloud_cover = stored * 0.01;
  cloud_cover_quality = quality;
  return stored;
}

double Weather_base::set_additional_depth_mm(double value, int32_t quality) {
  const double stored = database ? database->set_additional_depth_mm(get_date_value(), value, quality) : value;
  // Millimetres in and out, metres inside, as for precipitation.
  additional_depth = stored * 0.001;
  additional_depth_quality = quality;
  return stored;
}

double Weather_base::set_vapor_pressure_deficit_fullday(double value, int32_t quality, bool force) {
  const double stored =
      database ? database->set_vapor_pressure_deficit_fullday(get_date_value(), value, quality) : value;
  return vapor_pressure_deficit_fullday.set(stored, quality, force);
}

const char *Weather_base::get_description(std::string &text) {
  if (database == nullptr) {
    // The pointer returned leads into the caller's string, so it lasts only as long as that string
    // is unchanged.
    text.clear();
    return text.c_str();
  }
  return database->get_description(text);
}

void Weather_base::select_day_in_database(int32_t date) {
  if (database != nullptr) database->select_day(date);
}

// ---- estimators ---------------------------------------------------------------

Min_max_to_timestep_estimator *Weather_base::estimator(std::vector<std::unique_ptr<Time_step_variable_estimator>> &list,
                                                       uint32_t time_step_code, bool temperature) {
  // Each time step length has one estimator per list; it is made at the first request and found
  // again later.
  for (auto &entry : list)
    if (entry->time_step_code == time_step_code) return entry->estimator.get();
  const int32_t minutes = minutes_per_time_step(time_step_code);
  if (minutes <= 0) return nullptr;  // a count of 0 minutes has no steps
  std::unique_ptr<Min_max_to_timestep_estimator> made;
  if (temperature) {
    auto estimator_made = std::make_unique<Temperature_estimator>(minutes);
    // Takes today's and yesterday's maximum, then today's and tomorrow's minimum. An estimator
    // made in the middle of a run is thus ready for the current day, and start_day moves it on
    // from there.
    estimator_made->initialize(air_temperature_max.get(), get_air_temperature_max_of(day_after(get_date_value(), -1)),
                               air_temperature_min.get(), get_air_temperature_min_tomorrow());
    made = std::move(estimator_made);
  } else {
    auto estimator_made = std::make_unique<Relative_humidity_estimator>(minutes);
    const double maximum = relative_humidity_max.get();
    const double minimum = relative_humidity_min.get();
    // No neighbouring day is read here: today's maximum and minimum each fill both places until
    // start_day shifts in tomorrow's maximum.
    estimator_made->initialize(maximum, maximum, minimum, minimum);
    made = std::move(estimator_made);
  }
  // The list holds pointers to entries, so an estimator handed out earlier stays in place when the
  // list grows.
  list.push_back(std::make_unique<Time_step_variable_estimator>(time_step_code, std::move(made)));
  // The value slots hold the day's steps, filled when first read each day.
  return list.back()->estimator.get();
}

Min_max_to_timestep_estimator *Weather_base::temperature_estimator(uint32_t time_step_code) {
  return estimator(temperature_estimators, time_step_code, true);
}

// The false selects Relative_humidity_estimator, the type start_day casts the entries of this list
// to.
Min_max_to_timestep_estimator *Weather_base::humidity_estimator(uint32_t time_step_code) {
  return estimator(humidity_estimators, time_step_code, false);
}

}  // namespace Tollimer
