/*
 * Moves a day's weather between a provider's elements and the daily records of a ZEB file,
 * converting units on the way and carrying a quality code with each value. A constructor leaves
 * one database pointer behind, to a file opened for reading, a file held for writing or an
 * editor's database, and the other methods work through it. What a writer stores stays in the
 * session until the destructor commits the change. Stores of daily values share a replacement
 * switch that decides whether a worse quality may overwrite a better one; reading a day, the cloud
 * cover or the net radiation turns it off again.
 */
#include "common/weather/weather_zeb_database.h"

#include "common/weather/daily_weather_access.h"
#include "common/weather/weather_provider.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/units/units_codes.h"
#include "zeb/library/time_query.h"

namespace {

using namespace daily_weather::units;

// A quality object holding a copy of an element's code, for the database's
// in/out quality argument.
ORVEX::Quality_clad quality_of(const VD::Parameter_float64 &element) { return ORVEX::Quality_clad(element.get_code()); }

}  // namespace

// Leaves database null on each path where the file can't be opened, which is what is_open reports.
// The location file is then not read either, because the early returns skip it.
Weather_ZEB_database::Weather_ZEB_database(const char *file_name, int32_t open_mode, uint8_t initial_quality,
                                           const char *location_file_name, bool ontological_definitions_known)
    : creators(initial_quality) {
  // Modes 2 and 3 both carry the write bit and come here; mode 1 goes to the read branch.
  if (open_mode & ORVEX::binary_mode_write) {
    // Written in place: held through the editors' door for this object's life.
    ZEB::Database_edit::Refused refused;
    std::optional<ZEB::Database_edit> edit = ZEB::Database_edit::open(file_name, refused);
    if (!edit) return;
    own_edit = std::make_unique<ZEB::Database_edit>(std::move(*edit));
    // The change is opened now and kept, so that everything stored during this object's life is
    // committed together by the destructor.
    own_change = own_edit->change(refused);
    if (!own_change) {
      // Without a change nothing could be committed, so the edit is dropped as well. That lets go
      // of the file and leaves the object not open.
      own_edit.reset();
      return;
    }
    database = &own_edit->database();
  } else {
    // The read mode is checked where it is written: make_unique cannot pass it on.
    std::unique_ptr<VD_ZEB::Database_file_indexed> file(
        new VD_ZEB::Database_file_indexed(file_name, ORVEX::binary_mode_read, false));
    // Set ahead of initialize, so that the choice is in place when the file is read in.
    file->set_ontological_definitions_known(ontological_definitions_known);
    // On failure the local pointer still owns the file object and destroys it. Only an initialized
    // file reaches read_file and database.
    if (!file->initialize()) return;
    read_file = std::move(file);
    database = read_file.get();
  }
  // Comes after both branches because load_location dereferences database.
  load_location(location_file_name);
}

// Borrows the editor's database. own_edit, own_change and read_file stay empty, so the destructor
// neither commits nor finishes anything, and there are no location parameters.
Weather_ZEB_database::Weather_ZEB_database(ZEB::Database_edit &edit, uint8_t initial_quality)
    : creators(initial_quality), database(&edit.database()) {}

// At most one of the two steps applies: a writer has own_change, a reader has read_file, and an
// object over an editor's database or one that did not open has neither. The commit must run here,
// while own_edit, to which the change belongs, is still alive.
Weather_ZEB_database::~Weather_ZEB_database() {
  std::string cause;
  if (own_change) own_change->commit(cause);
  if (read_file) read_file->finish();
}

// Needs an open database. A null or empty name, or a file that does not exist, leaves
// location_parameters null, and the database is still usable.
void Weather_ZEB_database::load_location(const char *location_file_name) {
  const bool has_geolocation_record = database->get_geolocation_record() != nullptr;
  if (location_file_name == nullptr || *location_file_name == 0) return;
  ORVEX::VV_File file(location_file_name);
  if (!file.exists()) return;
  // The parameters are told whether the ZEB file lacks a geolocation record. They have a
  // geolocation of their own to offer when it does, and get_geolocation prefers the file's record
  // over theirs.
  location_parameters = std::make_unique<Location_parameters>(!has_geolocation_record);
  file.get(*location_parameters);
  location_loaded = true;
}

// The value comes back in the units asked for. The quality says whether it means anything, so
// callers look at it before using the number.
float Weather_ZEB_database::read(uint32_t variable_code, const ORVEX::Date_const_abstract &date, uint32_t units,
                                 ORVEX::Quality &quality) {
  return daily_weather::read_value(*database, variable_code, date.get_datetime64(), units, quality);
}

// Fills the element in its own units: a stored 4.25 mm becomes 0.00425 in an element that holds
// metres. Unlike get_day, this leaves the replacement switch as it is.
bool Weather_ZEB_database::get_parameter_on(VD::Parameter_float64 &value, uint32_t variable_code,
                                            const ORVEX::Date_const_abstract &date) {
  return daily_weather::read_parameter(*database, value, variable_code, date.get_datetime64());
}

// Reads the day named by day.today. The elements are cleared first, so nothing of a day read
// earlier survives where the file has no value. A caller that wants to replace values must enable
// replacement after this call, not before it.
bool Weather_ZEB_database::get_day(Weather_provider &day) {
  replace_any_quality = false;
  const ORVEX::Date_const_abstract &date = day.today;
  day.forget_day();
  // Hands a read value with the quality the file holds to an element.
  const auto hand = [](VD::Parameter_float64 &element, double value, const ORVEX::Quality &quality) {
    element.update_qualified(value, quality, false);
  };
  // Code 130 marks a missing value, so each quality starts out as missing until a read says
  // otherwise.
  ORVEX::Quality_clad q_precipitation(130), q_max(130), q_min(130), q_avg(130);
  // Asked for in metres, the unit the provider holds, although the record is in millimetres: 12.5
  // in the file arrives as 0.0125.
  const float precipitation = read(0x05820001, date, metre, q_precipitation);
  const float maximum = read(0x02870001, date, celsius, q_max);
  const float minimum = read(0x03870001, date, celsius, q_min);
  const float average = read(0x01870001, date, celsius, q_avg);
  hand(day.precipitation, precipitation, q_precipitation);
  hand(day.air_temperature_max, maximum, q_max);
  hand(day.air_temperature_min, minimum, q_min);
  hand(day.air_temperature_avg, average, q_avg);
  bool any_valid = q_precipitation.is_valid() || q_max.is_valid() || q_min.is_valid() || q_avg.is_valid();

  struct Element_read {
    VD::Parameter_float64 &element;
    uint32_t variable;
    uint32_t units;
    // Whether a valid value of this element is enough to make the day count as having data.
    bool tested;
  };
  // The three vapor pressure deficits are read but not tested: a day that holds nothing else
  // answers false.
  const Element_read reads[] = {
      {day.solar_radiation, 0x05860201, megajoule_per_square_metre, true},
      {day.dew_point_temperature_max, 0x02870002, celsius, true},
      {day.dew_point_temperature_min, 0x03870002, celsius, true},
      {day.relative_humidity_max, 0x02830001, percent, true},
      {day.relative_humidity_min, 0x03830001, percent, true},
      {day.wind_speed, 0x01A20001, metre_per_second, true},
      {day.dew_point_temperature_avg, 0x01870002, celsius, true},
      {day.vapor_pressure_deficit_max, 0x02830604, kilopascal, false},
      {day.vapor_pressure_deficit_fullday, 0x01830605, kilopascal, false},
      {day.vapor_pressure_deficit_daytime, 0x01830607, kilopascal, false},
  };
  for (const Element_read &r : reads) {
    ORVEX::Quality_clad quality(130);
    float value = read(r.variable, date, r.units, quality);
    // The element's address picks out the solar radiation row. The second read overwrites both
    // value and quality, so if the average is missing too, the element ends up missing.
    if (&r.element == &day.solar_radiation && !quality.is_valid())  // only the daily average is stored
      value = read(0x01860201, date, r.units, quality);
    // Invalid values are handed over as well, with their code; the code, not the amount, tells a
    // missing value from a real zero.
    hand(r.element, value, quality);
    any_valid = any_valid || (r.tested && quality.is_valid());
  }
  // Read into a variable before the return, because inside the || a day that is already valid
  // would skip the read and leave ET_reference empty.
  const bool reference_ET = get_parameter_on(day.ET_reference, 0x05830004, date);
  return any_valid || reference_ET;
}

// The units describe the value passed in, and the layout describes the record it belongs to. The
// answer is what the record holds afterwards, which need not be the value offered: with 62.5 of
// code 0 stored, offering 10.0 of code 4 answers 62.5, or 10.0 when replacement is on.
float Weather_ZEB_database::store(const ORVEX::Date_const_abstract &date, double value,
                                  Common_weather_creators::Layout layout, uint32_t units, ORVEX::Quality &quality) {
  const ZEB::Time_query_single_date query(date.get_datetime64(), ORVEX::units_code::day, ZEB::Time_query::at);
  bool record_created = false;
  return database->set_value(static_cast<float>(value), query, units, quality, creators[layout], record_created,
                             replace_any_quality);
}

// Sends each listed element through store without testing its validity; its quality code goes with
// it. The result is true even where the record kept a better value, so a caller that needs to know
// must read the value back.
bool Weather_ZEB_database::set_day(const Weather_provider &day) {
  using L = Common_weather_creators;
  struct Element_store {
    const VD::Parameter_float64 &element;
    // Turns the provider's unit into that of the units column. Precipitation and reference ET are
    // held in metres and stored in millimetres, so 0.0125 becomes 12.5; the others need no change.
    double factor;
    L::Layout layout;
    uint32_t units;
  };
  const Element_store stores[] = {
      {day.precipitation, 1000.0, L::precipitation, millimetre},
      {day.air_temperature_max, 1.0, L::max_air_temperature, celsius},
      {day.air_temperature_min, 1.0, L::min_air_temperature, celsius},
      {day.air_temperature_avg, 1.0, L::avg_air_temperature, celsius},
      {day.solar_radiation, 1.0, L::solar_radiation, megajoule_per_square_metre},
      {day.relative_humidity_max, 1.0, L::max_relative_humidity, percent},
      {day.relative_humidity_min, 1.0, L::min_relative_humidity, percent},
      {day.wind_speed, 1.0, L::wind_speed, metre_per_second},
      {day.dew_point_temperature_max, 1.0, L::max_dew_point_temperature, celsius},
      {day.dew_point_temperature_min, 1.0, L::min_dew_point_temperature, celsius},
      {day.dew_point_temperature_avg, 1.0, L::avg_dew_point_temperature, celsius},
      {day.vapor_pressure_deficit_fullday, 1.0, L::fullday_vapor_pressure_deficit, kilopascal},
      {day.vapor_pressure_deficit_daytime, 1.0, L::daytime_vapor_pressure_deficit, kilopascal},
      {day.ET_reference, 1000.0, L::ref_ET_penman_monteith, millimetre},
  };
  for (const Element_store &s : stores) {
    // A copy, since the element is const and the database may write to the quality it is given.
    ORVEX::Quality_clad quality = quality_of(s.element);
    store(day.today, s.element.get_amount() * s.factor, s.layout, s.units, quality);
  }
  return true;
}

// Like get_day, this turns the replacement switch off.
float Weather_ZEB_database::get_cloud_cover(ORVEX::Quality &quality, const ORVEX::Date_const_abstract &date) {
  replace_any_quality = false;
  return read(0x01830010, date, percent, quality);
}

// Tries the average first and falls back on the sum only when that is not valid. When neither is
// there, the number returned means nothing and the quality is invalid. The replacement switch is
// turned off here too.
float Weather_ZEB_database::get_net_radiation(ORVEX::Quality &quality, const ORVEX::Date_const_abstract &date) {
  replace_any_quality = false;
  uint32_t units = 0;
  const ZEB::Time_query_single_date query(date.get_datetime64(), ORVEX::units_code::day, ZEB::Time_query::at);
  // Stored as the daily average (what set_net_radiation writes); files written
  // by older builds hold it as the daily sum.
  const float average = database->get_value(daily_weather::record_code, 0x01860203, query, units, quality);
  if (quality.is_valid()) return average;
  // Put back to zero so that the second query starts from the same units argument as the first.
  units = 0;
  return database->get_value(daily_weather::record_code, 0x05860203, query, units, quality);
}

float Weather_ZEB_database::set_cloud_cover(const ORVEX::Date_const_abstract &date, double value,
                                            ORVEX::Quality &quality) {
  return store(date, value, Common_weather_creators::cloud_cover, percent, quality);
}

float Weather_ZEB_database::set_net_radiation(const ORVEX::Date_const_abstract &date, double value,
                                              ORVEX::Quality &quality) {
  return store(date, value, Common_weather_creators::net_radiation, megajoule_per_square_metre, quality);
}

// Takes millimetres and applies no factor, unlike set_day, which converts from the provider's
// metres. Passing an element's amount here unconverted would store a value 1000 times too small.
float Weather_ZEB_database::set_reference_ET(const ORVEX::Date_const_abstract &date, double value,
                                             ORVEX::Quality &quality) {
  return store(date, value, Common_weather_creators::ref_ET_penman_monteith, millimetre, quality);
}

// Writes the same full-day series as set_day does, not the daytime one.
float Weather_ZEB_database::set_vapor_pressure_deficit(const ORVEX::Date_const_abstract &date, double value,
                                                       ORVEX::Quality &quality) {
  return store(date, value, Common_weather_creators::fullday_vapor_pressure_deficit, kilopascal, quality);
}

// False means that the series was not stored, for instance because it starts inside a series
// already there. The replacement switch plays no part in this.
bool Weather_ZEB_database::set_precipitation_intervals(const ORVEX::Date_const_abstract &date, uint32_t time_of_day,
                                                       const std::vector<float> &values, uint16_t interval_minutes,
                                                       const ORVEX::Quality &quality) {
  ORVEX::Quality_clad series_quality(quality.get_code());
  // The time step code is 0x1400 plus the minutes, so 30-minute values give 0x141E.
  const ZEB::Data_record_creation_layout layout(44, 0x05820001, millimetre, 0x1400u + interval_minutes, 0,
                                                static_cast<uint8_t>(quality.get_code()));
  // Dates are numbers of the form year and day of year, with the time as a fraction of a day:
  // 06:00 is 21600 / 86400 = 0.25, so day 2023187 starts its series at 2023187.25. The remainder
  // keeps the fraction below 1, which keeps the start within the date given.
  const double start = date.get_datetime64() + static_cast<double>(time_of_day % 86400) / 86400.0;
  bool record_created = false;
  return database->set_vector(values, start, millimetre, series_quality, layout, record_created);
}

// Works as the precipitation series does, but the first value belongs to midnight, so the date
// itself is the start.
bool Weather_ZEB_database::set_temperature_intervals(const ORVEX::Date_const_abstract &date,
                                                     const std::vector<float> &values, uint16_t interval_minutes,
                                                     const ORVEX::Quality &quality) {
  ORVEX::Quality_clad series_quality(quality.get_code());
  const ZEB::Data_record_creation_layout layout(44, 0x00870001, celsius, 0x1400u + interval_minutes, 0,
                                                static_cast<uint8_t>(quality.get_code()));
  bool record_created = false;
  return database->set_vector(values, date.get_datetime64(), celsius, series_quality, layout, record_created);
}

// Ownership passes to the database. The pointer returned is not the caller's to delete.
ZEB::Geolocation_record *Weather_ZEB_database::take_geolocation_record(std::unique_ptr<ZEB::Geolocation_record> record,
                                                                       bool elevation_counts) {
  return database->take_geolocation_record(std::move(record), elevation_counts);
}

// May be called on an object that is not open, and answers null then. The result points into the
// file's record or the location parameters, so it must not outlive them.
const Geolocation *Weather_ZEB_database::get_geolocation() {
  if (database)
    if (const ZEB::Geolocation_record *record = database->get_geolocation_record()) return &record->get_geolocation();
  if (location_loaded && location_parameters) return location_parameters->geolocation.get();
  return nullptr;
}

// The description of the location file comes first, then the station ID of the geolocation, then
// an empty string; never null. The pointer returned points into the caller's text and holds only
// while that string is left unchanged.
const char *Weather_ZEB_database::get_description(std::string &text) {
  text = location_parameters ? location_parameters->get_description() : std::string();
  if (text.empty())
    if (const Geolocation *geolocation = get_geolocation()) text = geolocation->station_ID;
  return text.c_str();
}

// An exact comparison with the name the file was opened under, so another spelling of the same
// path does not match. The cast to unsigned char matters for bytes above 0x7F: 0xE9 must become
// character 0xE9, not a negative number extended by its sign.
bool Weather_ZEB_database::is_file_named(const std::wstring &name) const {
  if (!database) return false;
  std::wstring wide;  // each byte widened to the character of the same value
  for (const char *c = database->get_file_name(); c != nullptr && *c != 0; ++c)
    wide.push_back(static_cast<unsigned char>(*c));
  return wide == name;
}

double Weather_ZEB_database::get_earliest_date_time(uint16_t record_code, uint32_t variable_code) {
  return database->get_earliest_date_time(record_code, variable_code);
}

double Weather_ZEB_database::get_latest_date_time(uint16_t record_code, uint32_t variable_code) {
  return database->get_latest_date_time(record_code, variable_code);
}

// The cast drops the time of day. The date is where the earliest record starts, not the first day
// with a value: a single value on day 150 of 2022 can give 2022001.
int32_t Weather_ZEB_database::get_earliest_date() { return static_cast<int32_t>(get_earliest_date_time(0, 0)); }

// Records that start before the date leave this session, so later reads of those days find
// nothing, though the file keeps them and a new open sees them again.
bool Weather_ZEB_database::release_data_before(const ORVEX::Date_const_abstract &date) {
  database->release_records_before(date.get_datetime64());
  return true;
}
