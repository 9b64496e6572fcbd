/*
 * Turns an AgMIP data set, as its JSON is read, into the project's soil files, weather databases,
 * management files and scenario folders. The map hands out an element object for each soil,
 * station, regimen or experiment; reading fills its members, and its commit() checks names and
 * values and writes the result. Numbers go through entries that also record whether a value was
 * given, so that a default or a kept value is not overwritten by a zero. Layers and daily records
 * commit into the soil or station that owns them, which is written afterwards. Each commit() here
 * returns true even when its item was refused; the failure shows in the shared Report.
 */
#include "programs/Oskavell/engine/verdano_agmip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <typeinfo>

#include "common/weather/common_weather_creators.h"
#include "convert/stations/station_key.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/geocoordinates/given_position.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "orvex/string/short_decimal.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"
#include "programs/Oskavell/translation/experiment_translation.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/time_query.h"

namespace Verdano_AgMIP {

namespace {

constexpr std::uint8_t quality_other_real = 3;

// Marks of the layer properties given by the data set (the soil record's
// user values).
namespace given_mark {
// One bit for each property, combined with the user_set marks in a layer's user_value; a new mark
// needs a bit that neither group uses.
constexpr std::int16_t thickness = 0x0001;
constexpr std::int16_t sand = 0x0200;
constexpr std::int16_t clay = 0x0400;
constexpr std::int16_t silt = 0x0800;
}  // namespace given_mark

std::string failure_text() { return platform::os::last_failure().text; }

}  // namespace

// ---- Report ----------------------------------------------------------------------

void Report::error(const std::string &text) {
  // Only errors are counted in errors_reported; a warning is written to the same stream and leaves
  // the count alone.
  errors << "error: " << ace_file << ": " << text << std::endl;
  ++errors_reported;
}

void Report::warning(const std::string &text) { errors << "warning: " << ace_file << ": " << text << std::endl; }

// Makes a name from the data set fit for a one-line message: a line feed becomes \x0a, while bytes
// from 0x80 up pass unchanged, so UTF-8 names stay readable. Quotes and backslashes are not
// escaped, so the result is for display and cannot be parsed back.
std::string quoted_name(const std::string &name) {
  std::string text = "\"";
  for (const char c : name) {
    // Without the cast, a char from 0x80 up could be negative and would be taken for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    } else
      text += c;
  }
  return text + "\"";
}

// Goes by the entry's encountered mark and not by its value, so a member given as 0 or as empty
// text counts as given. An object without a current section, or a key not declared, counts as not
// given.
bool is_given(ORVEX::JSON::Object &object, const char *key) {
  const ORVEX::VV_Section *section = object.get_current_section();
  const ORVEX::VV_abstract_entry *entry = section ? section->find_entry(key) : nullptr;
  return entry && entry->is_encountered();
}

// These names become file and folder names below the project, so a separator or ".." would lead
// out of the intended folder. A refused name is reported here, and the caller only has to stop.
std::optional<std::string> plain_name(Report &report, const std::string &what, const char *key,
                                      const std::string &value) {
  if (ZEB::is_plain_file_name(value)) return value;
  report.error(what + ": \"" + key + "\" " + quoted_name(value) +
               " is not a plain name (empty, a folder separator, \"..\" or a control character); not translated");
  return std::nullopt;
}

// A number of the data set that counts only when given as a number: a value
// that does not read as one leaves it not given.
class Given_number_entry final : public ORVEX::VV_base_entry {
public:
  // Keeps references to the number and its flag; both must outlive the entry.
  Given_number_entry(std::string_view key, float &value, bool &given)
      : VV_base_entry(key, 16, {}, {}), value(value), given(given) {}
  const char *append_to_string(std::string &buffer) const override {
    if (given) buffer += std::to_string(value);
    return buffer.c_str();
  }
  // A text that is no number is still accepted with true: it only leaves the value not given. A
  // null pointer counts as empty text.
  bool set_str(const char *text) override {
    take(text ? text : "");
    return true;
  }
  // As set_str takes the text up to its first null character.
  [[gnu::flatten]] void take(std::string_view text) {
    // The usual text is the number alone: nothing to trim.
    std::optional<double> number = ORVEX::short_decimal(text);
    // The slower reading runs only when the plain one fails, for instance for " +12.5 " or a
    // number with an exponent that the plain one does not take.
    if (!number) number = trimmed_number(text);
    // A number beyond float's range would be stored as an infinity: not given.
    if (number && std::fabs(*number) > std::numeric_limits<float>::max()) number.reset();
    // The last text decides: one that is no number also wipes an earlier value, back to 0 and not
    // given.
    given = number.has_value();
    value = given ? static_cast<float>(*number) : 0.0f;
  }
  uint32_t get_type() const override { return ORVEX::VV_type::float32; }

private:
  // The number of the text without its blanks around and a leading "+";
  // none when it is no finite number.
  [[gnu::noinline]] static std::optional<double> trimmed_number(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // Text after a null character is ignored, which keeps take() in line with set_str(), whose C
    // string ends there.
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars does not accept a leading "+", so it is removed first.
    if (!text.empty() && text.front() == '+') {
      text.remove_prefix(1);
      // One sign only: "+-5" is no number.
      if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    // With blanks and sign gone, the quick reading gets a second chance before the general one.
    if (const std::optional<double> plain = ORVEX::short_decimal(text)) return plain;
    double number = 0;
    // from_chars is independent of the locale and stops at the first character that does not fit,
    // so the end must be checked: "12 mm" stops after 12 and is refused. It also reads "inf" and
    // "nan", which the test for a finite number turns away.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
      return std::nullopt;
    return number;
  }
  float &value;
  bool &given;
};

// Reads YYYYMMDD into a day number, or gives 0 for anything that is no calendar date;
// Daily::commit() counts such a day as undated. For "20240229", January gives 31 days before the
// month, February 2024 has 29 days, and the day of the year is 31 + 29 = 60.
std::int32_t Compact_dates::number_of(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), ORVEX::ascii::is_digit)) return 0;
  const auto digits = [&](std::size_t at, std::size_t count) {
    int number = 0;
    for (std::size_t i = at; i < at + count; ++i) number = number * 10 + (text[i] - '0');
    return number;
  };
  const int year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
  if (month < 1 || month > 12) return 0;
  // Daily records tend to come in runs of one month, so the days before the month and its length
  // are worked out only when year or month changes. The four cached fields belong together and
  // must be set together.
  if (year != month_year || month != month_read) {
    month_year = year;
    month_read = month;
    days_before = 0;
    for (int m = 1; m < month; ++m)
      days_before += ORVEX::date_days_in_month(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(m));
    month_days = ORVEX::date_days_in_month(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month));
  }
  // Can only be checked here, after month_days has been brought to the month just read.
  if (day < 1 || day > month_days) return 0;
  return ORVEX::date_number_of(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(days_before + day));
}

// Adds the entry before the data model declares the same key, so that a look-up finds this one,
// which knows whether a value was given. A key that already has an entry is left alone, which
// makes a repeated call harmless.
void Given_numbers::expect(ORVEX::Data_record &record, const char *key, float &value) {
  ORVEX::VV_Section *section = record.get_current_section();
  if (!section || section->find_entry(key)) return;
  // Each flag is allocated on its own because the entry holds a reference to it: its address must
  // not move when the vector grows.
  flags.push_back(std::make_unique<Given_flag>(Given_flag{&value, false}));
  section->append_entry(std::make_unique<Given_number_entry>(key, value, flags.back()->given));
}

// Prepares a record for reuse: value and flag go back together, so that nothing of the previous
// day passes for a value of the next.
void Given_numbers::clear() {
  for (const auto &flag : flags) {
    *flag->value = 0;
    flag->given = false;
  }
}

// A member never registered with expect() counts as not given.
bool Given_numbers::given(const float &value) const {
  const bool *flag = given_flag(value);
  return flag && *flag;
}

// Finds the flag by the address of the member and not by its value. The caller must pass the
// registered member itself: a copy of it, even an equal one, gives null.
const bool *Given_numbers::given_flag(const float &value) const {
  for (const auto &flag : flags)
    if (flag->value == &value) return &flag->given;
  return nullptr;
}

// ---- Map ---------------------------------------------------------------------------

AgMIP::Map::Experiments *Map::provide_experiments() { return keep(std::make_unique<Experiments>(*this, context)); }
AgMIP::Map::Soils *Map::provide_soils() { return keep(std::make_unique<Soils>(context)); }
AgMIP::Map::Weathers *Map::provide_weathers() { return keep(std::make_unique<Weathers>(context)); }
AgMIP::Map::Management_regimens *Map::provide_management_regimens() {
  return keep(std::make_unique<Management_regimens>(context));
}

// ---- Soils -------------------------------------------------------------------------

std::unique_ptr<ORVEX::JSON::Object> Map::Soils::provide_element() {
  return std::make_unique<Soil>(context, context.project.Database(true).Soil());
}

Soil::Soil(Context context, std::filesystem::path folder) : context(context), folder(std::move(folder)) {}
Soil::~Soil() = default;

// The layer count and the previous bottom live in the soil and not in this reader, so replacing
// the reader does not restart the numbering.
AgMIP::Soil::SoilLayer *Soil::provide_soil_layer() {
  layers = std::make_unique<SoilLayer>(*this);
  return layers.get();
}

std::unique_ptr<ORVEX::JSON::Object> Soil::SoilLayer::provide_element() {
  // Layers are numbered from 1, since the count is raised before it is handed out, and max_layers
  // is itself a valid index. Further layers are only counted, for the message in Soil::commit().
  if (soil.parameters.number_layers >= max_layers) {
    ++soil.layers_refused;  // read and dropped; the soil is refused
    return nullptr;
  }
  ++soil.parameters.number_layers;
  return std::make_unique<Soil::Layer_properties>(soil, soil.parameters.number_layers);
}

// The numbers are registered before the data model declares its members, so that their keys lead
// to the entries with a given flag, on which commit() depends.
bool Soil::Layer_properties::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  for (auto [key, value] : {std::pair<const char *, float *>{"sllt", &sllt},
                            {"sllb", &sllb},
                            {"slbdm", &slbdm},
                            {"slll", &slll},
                            {"sldul", &sldul},
                            {"slwp", &slwp},
                            {"slfc1", &slfc1},
                            {"slcly", &slcly},
                            {"slsil", &slsil},
                            {"sksat", &sksat},
                            {"slsat", &slsat},
                            {"slphw", &slphw}})
    numbers.expect(*this, key, *value);
  // The other members as the data model declares them.
  return AgMIP::Soil::SoilLayer::Layer_properties::expect_structure(for_write);
}

// Copies what the layer gives into the soil's arrays at its own number, and gathers a mark for
// most of the properties set. A property not given keeps its present value and gets no mark.
bool Soil::Layer_properties::commit() {
  Smart_soil_parameters &p = soil.parameters;
  const std::uint8_t n = number;
  std::int16_t marks = 0;
  // Besides being given, a value must exceed a small threshold: a zero or a negative missing-value
  // marker leaves the property unset.
  const auto given_above = [&](const float &value, float threshold) {
    return numbers.given(value) && value > threshold;
  };
  // A layer without its top starts where the layer above ended.
  const float top = numbers.given(sllt) ? sllt : soil.previous_bottom;
  // Depths come in cm and thickness is kept in m: a top of 5 and a bottom of 15 give 0.1.
  // previous_bottom moves only with a given bottom, so layers must be committed from the surface
  // down.
  if (numbers.given(sllb)) {
    p.thickness[n] = (sllb - top) * 0.01f;
    marks |= given_mark::thickness;
    soil.previous_bottom = sllb;
  }
  if (given_above(slbdm, 0.00001f)) {
    p.bulk_density[n] = slbdm;
    marks |= user_set::bulk_density;
  }
  if (given_above(slll, 0.00001f)) {
    p.perm_wilt_point[n] = slll;
    marks |= user_set::wilting_point;
  }
  if (given_above(sldul, 0.00001f)) {
    p.field_capacity[n] = sldul;
    marks |= user_set::field_capacity;
  }
  // Comes after slll and writes the same field, so slwp wins when a layer gives both; slfc1 wins
  // over sldul in the same way.
  if (given_above(slwp, 0.0001f)) {
    p.perm_wilt_point[n] = slwp;
    marks |= user_set::wilting_point;
  }
  if (given_above(slfc1, 0.0001f)) {
    p.field_capacity[n] = slfc1;
    marks |= user_set::field_capacity;
  }
  // Clay and silt wait for the whole profile: it tells percent from fractions.
  if (numbers.given(slcly) && slcly >= 0) soil.textures[n].clay = slcly;
  if (numbers.given(slsil) && slsil >= 0) soil.textures[n].silt = slsil;
  if (given_above(sksat, 0.000001f)) {
    // For example 0.5 cm/h becomes 0.5 * 0.01 * 24 = 0.12 m/day.
    p.sat_hydraul_cond[n] = sksat * 0.01f * 24;  // cm/h to m/day
    marks |= user_set::sat_hydraul_cond;
  }
  if (given_above(slsat, 0.00001f)) {
    p.saturation[n] = slsat;
    marks |= user_set::saturation;
  }
  // The pH is stored without a mark in user_value.
  if (given_above(slphw, 0)) p.pH[n] = slphw;
  // Combined with the marks already there and not assigned; store_textures() later adds those of
  // clay, silt and sand in the same way.
  p.user_value[n] = static_cast<std::int16_t>(p.user_value[n] | marks);
  return true;
}

// Runs once all layers are in, because the unit is decided for the profile as a whole. Returns
// false, with the error reported, as soon as one layer's texture exceeds 100 %.
bool Soil::store_textures() {
  // The ACE dictionary gives percent; some data sets hold fractions, and a
  // profile with no clay or silt value above 1 is read as fractions.
  bool percent = false;
  // One value above 1 in any layer makes the whole profile percent, so a clay of 0.8 beside a silt
  // of 40 stays 0.8 %.
  for (const Texture &texture : textures)
    percent = percent || texture.clay.value_or(0) > 1 || texture.silt.value_or(0) > 1;
  // With fractions, clay 0.2 and silt 0.3 become 20 % and 30 %, which leaves 50 % sand.
  const float scale = percent ? 1.0f : 100.0f;
  for (std::uint8_t n = 1; n <= parameters.number_layers && n <= max_layers; ++n) {
    const Texture &texture = textures[n];
    // Sand is what clay and silt leave; with one of them given, the other is
    // none (not the default), so that the texture adds up to 100 %.
    const bool any = texture.clay || texture.silt;
    // A layer with neither value keeps the texture it has and gets no texture marks.
    if (!any) continue;
    const float clay = texture.clay.value_or(0) * scale, silt = texture.silt.value_or(0) * scale;
    const float sand = 100 - clay - silt;
    // The small tolerance lets through a sum that passes 100 only by float rounding; the slightly
    // negative sand that results is raised to 0 when stored.
    if (clay > 100 || silt > 100 || sand < -0.001f) {
      char text[160];
      std::snprintf(text, sizeof text, "layer %u has clay %g %% and silt %g %%, more than 100 %%", unsigned{n},
                    static_cast<double>(clay), static_cast<double>(silt));
      context.report.error("soil " + quoted_name(soil_id) + " " + text + "; not translated");
      return false;
    }
    // Only shares above 0.001 % are marked. A layer with clay 30 and no silt stores 30, 0 and 70,
    // and is marked for clay and sand but not for silt.
    std::int16_t marks = 0;
    parameters.clay[n] = clay;
    parameters.silt[n] = silt;
    parameters.sand[n] = std::max(0.0f, sand);
    if (clay > 0.001f) marks |= given_mark::clay;
    if (silt > 0.001f) marks |= given_mark::silt;
    if (sand > 0.001f) marks |= given_mark::sand;
    parameters.user_value[n] = static_cast<std::int16_t>(parameters.user_value[n] | marks);
  }
  return true;
}

// The checks come before any folder is made, so a refused soil leaves nothing on disk. Refused
// layers are tested first: a profile cut off at max_layers must not be written as if it were
// complete.
bool Soil::commit() {
  Report &report = context.report;
  const std::string what = "soil " + quoted_name(soil_id);
  if (layers_refused > 0) {
    report.error(what + " has " + std::to_string(max_layers + layers_refused) + " layers, more than the " +
                 std::to_string(max_layers) + " of a soil file; not translated");
    return true;
  }
  if (!store_textures()) return true;
  const std::optional<std::string> name = plain_name(report, "soil", "soil_id", soil_id);
  if (!name) return true;
  parameters.description = soil_name + " |  | " + soil_site + " | ";
  // Albedo and curve number replace the defaults only when the data set has them. The wet albedo
  // is derived as 40 % of the dry one: 0.2 dry gives 0.08 wet.
  if (is_given(*this, "salb")) {
    parameters.albedo_dry = salb;
    parameters.albedo_wet = salb * 0.4f;
  }
  // Rounded to the nearest whole number, where a cast alone would cut 74.6 down to 74.
  if (is_given(*this, "slro")) parameters.override_curve_number = static_cast<std::int16_t>(std::lround(slro));
  parameters.compute_surface_storage = true;
  if (!VD::make_folders(folder)) {
    report.error("cannot make the folder " + folder.string() + ": " + failure_text());
    return true;
  }
  const std::string file = (folder / (*name + ".VD_soil")).string();
  ORVEX::VV_File writer(file.c_str());
  writer.set_new_output(true);
  ORVEX::Document_save door(context.inputs, ORVEX::Document_save::Waiting::with_line);
  if (!door.save(writer, parameters)) report.error("cannot write the soil file " + file + ": " + failure_text());
  return true;
}

// ---- Weather stations ----------------------------------------------------------------

std::unique_ptr<ORVEX::JSON::Object> Map::Weathers::provide_element() {
  return std::make_unique<Weather>(context, context.project.Database(true).Weather(), date_range);
}

Weather::Weather(Context context, std::filesystem::path folder, AgMIP::Date_range &date_range)
    : AgMIP::Weather(date_range), context(context), folder(std::move(folder)) {}

// A station that goes away without a completed commit() drops its open database and update here.
Weather::~Weather() { discard(); }

// The position is registered first so that commit() can tell a coordinate of 0 from one not given.
bool Weather::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  numbers.expect(*this, "wst_lat", wst_lat);
  numbers.expect(*this, "wst_long", wst_long);
  numbers.expect(*this, "wst_elev", wst_elev);
  return AgMIP::Weather::expect_structure(for_write);
}

// The order matters: the yearly values refer to the database, and the database works on the file
// access of the update, so each goes before what it uses.
void Weather::discard() {
  by_year.reset();
  database.reset();
  update.reset();
}

// Opens the database before the first day is read, which settles whether days are gathered by
// year. The reader is handed out even when the station is refused; its days are then dropped in
// Daily::commit().
AgMIP::Weather::DailyWeather *Weather::provide_daily_weather() {
  open_database();
  daily_weather = std::make_unique<DailyWeather>(*this);
  return daily_weather.get();
}

ZEB::Database_file_indexed *Weather::open_database() {
  // Called for every day and again in commit(), so the outcome is remembered both ways: an open
  // database is reused, and a refusal is not tried or reported again.
  if (database || refused) return database.get();
  Report &report = context.report;
  // Before its identifier the station's database is made under a name of
  // its own and takes the identifier's name when complete.
  const bool identified = is_given(*this, "wst_id");
  std::string name = "station";
  if (identified) {
    const std::optional<std::string> plain = plain_name(report, "weather station", "wst_id", wst_id);
    if (!plain) {
      refused = true;
      return nullptr;
    }
    name = *plain;
  }
  if (!VD::make_folders(folder)) {
    report.error("cannot make the folder " + folder.string() + ": " + failure_text());
    refused = true;
    return nullptr;
  }
  const std::string target = (folder / (name + ".zeb")).string();
  // The station's database of an earlier run keeps its records; one made
  // before the identifier is known starts empty.
  std::string cause;
  // The station's place and name come with its records: it is admitted
  // before the database is put in place.
  update = ZEB::Database_update::begin(target, ZEB::Station_written::at_first_record(), context.inputs, cause,
                                       {.start_empty = !identified});
  if (!update) {
    report.error("cannot write the weather database " + target + ": " + cause);
    refused = true;
    return nullptr;
  }
  // True only when the station was known by name and its database already existed, so that the
  // records in it have to be kept.
  const bool copied = identified && update->existed();
  // commit() compares this name with the final one to learn whether the database has to move to
  // another file.
  name_opened = name;
  database = std::make_unique<ZEB::Database_file_indexed>(update->access(), false);
  if (!database->initialize()) {
    report.error("the weather database " + target + " cannot be read: " + database->get_index_error());
    refused = true;
    // Also empties the database pointer, without which the next call would hand out the unreadable
    // database.
    discard();
    return nullptr;
  }
  // Only a database that starts empty is filled by whole years; one with earlier records takes
  // each value at its own date. The list has an entry for every element, even one without a
  // layout, because values are handed over by their index in elements().
  if (!copied) {
    std::vector<Yearly_values::Element> stored;
    for (std::size_t i = 0; i < Daily::elements().size(); ++i)
      stored.push_back({Daily::elements()[i].units, Daily::layouts()[i]});
    by_year = std::make_unique<Yearly_values>(*database, std::move(stored));
  }
  return database.get();
}

// Reuses the record of the previous day when there is one, so that its structure need not be
// declared and its key table built again for each day.
std::unique_ptr<ORVEX::JSON::Object> Weather::DailyWeather::provide_element() {
  if (!spare) return std::make_unique<Weather::Daily>(station);
  static_cast<Weather::Daily &>(*spare).clear();
  return std::move(spare);
}

// The exact type is tested because provide_element() casts the spare without a check; an element
// of another type is simply destroyed.
void Weather::DailyWeather::release(std::unique_ptr<ORVEX::JSON::Object> element) {
  // The elements handed out are daily records (a class test per day: a cheap one).
  const ORVEX::JSON::Object *held = element.get();
  if (held && typeid(*held) == typeid(Weather::Daily)) spare = std::move(element);
}

void Weather::Daily::clear() {
  // A day without "w_date" must end up undated and not be stored under the date of the day before.
  w_date.set_date32(0);
  numbers.clear();
}

// Builds two tables for the many days that follow: the elements that can be stored, and the bound
// keys with a quick index. They hold pointers to entries, members and flags, so they are built
// after all declarations and rebuilt whenever the structure is.
bool Weather::Daily::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  for (const Element &element : elements()) numbers.expect(*this, element.key, this->*element.member);
  const bool declared = AgMIP::Weather::DailyWeather::Daily::expect_structure(for_write);
  bind_declared_members();
  stored.clear();
  for (std::size_t i = 0; i < elements().size(); ++i) {
    const float &value = this->*elements()[i].member;
    // An element without a flag or a creation layout is left out here, so commit() can use both
    // without testing them again.
    if (const bool *flag = numbers.given_flag(value); flag && layouts()[i]) stored.push_back({i, &value, flag});
  }
  // The members bound: each key with the entry a look-up of it finds.
  members.clear();
  ORVEX::VV_Section *section = get_current_section();
  if (section && !get_primary_section_name().empty())
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      std::string key;
      static_cast<const ORVEX::VV_abstract_entry *>(item)->get_key(key);
      ORVEX::VV_abstract_entry *entry = section->find_entry(key);
      if (entry != item) return;  // a key declared again: its first entry serves
      const bool date = key == "w_date" && dynamic_cast<AgMIP::Compact_date_entry *>(entry);
      // The data model's float entries of the members not stored, which store into the fields of their keys.
      float *plain_float = nullptr;
      if (dynamic_cast<ORVEX::VV_float32_entry *>(entry)) {
        if (key == "pard") plain_float = &pard;
        if (key == "vprsd") plain_float = &vprsd;
      }
      // Computed before the push, because the key is moved into the table there.
      const std::uint64_t word = key_word(key);
      members.push_back({std::move(key), word, entry, dynamic_cast<Given_number_entry *>(entry), date, plain_float});
    });
  // A slot holds the member's index plus one, and 0 means empty. As a slot is one byte, only the
  // first 255 members can have one; the others, and those whose slot is taken, are found by the
  // search in member_of().
  first_of.fill(0);
  for (std::size_t i = 0; i < members.size() && i < 255; ++i) {
    std::uint8_t &slot = first_of[slot_of(members[i].word, members[i].key.size())];
    if (slot == 0) slot = static_cast<std::uint8_t>(i + 1);
  }
  return declared;
}

// Packs a key of up to eight characters into one number, so that two keys of the same length are
// equal exactly when their words are. "rhumd" is packed as "rhum" and "humd". Longer keys and the
// empty one give 0, which means that the text itself must be compared.
std::uint64_t Weather::Daily::key_word(std::string_view key) {
  const std::size_t size = key.size();
  const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(key[i])}; };
  if (size > 8) return 0;
  if (size >= 4) {
    // The first four characters and the last four, which overlap below 8.
    std::uint32_t head = 0, tail = 0;
    std::memcpy(&head, key.data(), 4);
    std::memcpy(&tail, key.data() + size - 4, 4);
    return std::uint64_t{head} | std::uint64_t{tail} << 32;
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < size; ++i) word |= byte(i) << (8 * i);
  return word;
}

std::size_t Weather::Daily::slot_of(std::uint64_t word, std::size_t size) {
  // The shift keeps the top eight bits of the product, a slot from 0 to 255; first_of needs a
  // place for each. The length is mixed in as well, since keys of different lengths can share a
  // word.
  return static_cast<std::size_t>(((word ^ size) * 0x9E3779B97F4A7C15u) >> 56);
}

// Gives the index of the member in the table, or members.size() for a key that is not bound.
inline std::size_t Weather::Daily::member_of(std::string_view key) {
  const std::uint64_t word = key_word(key);
  const std::size_t first = first_of[slot_of(word, key.size())];
  if (first != 0) {
    const Member &member = members[first - 1];
    // Equal length and equal word prove the key equal unless the word is 0; only then are the
    // characters compared.
    if (member.key.size() == key.size() && member.word == word && (word != 0 || member.key == key)) return first - 1;
  }
  // A key sharing its slot with another, a longer one, or none declared.
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].key == key) return i;
  return members.size();
}

void Weather::Daily::store(std::string_view member_key, std::string_view value) { store_member(member_key, value); }

void Weather::Daily::store_members(std::span<const ORVEX::JSON::Flat_member> members_read) {
  for (const ORVEX::JSON::Flat_member &member : members_read) store_member(member.key, member.value);
}

// The common path of store() and store_members(). A key outside the table goes to the general
// store of the base object.
inline void Weather::Daily::store_member(std::string_view member_key, std::string_view value) {
  const std::size_t at = member_of(member_key);
  if (at == members.size()) {
    Object::store(member_key, value);
    return;
  }
  const Member &member = members[at];
  if (member.number)
    member.number->take(value);
  else
    store_other(member, value);
  // take() and the direct writes of store_other() bypass the entry's own bookkeeping, so the mark
  // that is_given() looks at is set here.
  member.entry->set_encountered(true);
}

// Takes short cuts for the date and for plain decimals; any other text goes through the entry
// itself. An unreadable date is stored as 0, which makes the day undated.
void Weather::Daily::store_other(const Member &member, std::string_view value) {
  if (member.date)
    w_date.set_date32(dates.number_of(value));
  else if (const std::optional<double> number = member.plain_float ? ORVEX::short_decimal(value) : std::nullopt)
    *member.plain_float = static_cast<float>(*number);  // as the entry reads a plain decimal
  else
    member.entry->set_string(std::string(value));
}

// The position of a row is the element's index in layouts(), in the stored list and in the yearly
// values, so these must all follow the order of this table.
const std::vector<Weather::Daily::Element> &Weather::Daily::elements() {
  using D = Daily;
  static const std::vector<Element> table = {
      {"rain", &D::rain, 0x05820001, 0x2043},     {"tmax", &D::tmax, 0x02870001, 0x0100},
      {"tmin", &D::tmin, 0x03870001, 0x0100},     {"srad", &D::srad, 0x01860201, 0x28804C06},
      {"wind", &D::wind, 0x01A20001, 0x19802003}, {"tdew", &D::tdew, 0x01870002, 0x0100},
      {"rhumd", &D::rhumd, 0x01830001, 0x0003},   {"rhmnd", &D::rhmnd, 0x03830001, 0x0003},
      {"rhmxd", &D::rhmxd, 0x02830001, 0x0003},   {"etO", &D::etO, 0x05830004, 0x2043},
      {"tavd", &D::tavd, 0x01870001, 0x0100}};
  return table;
}

// Looked up once for the whole run, in the order of elements(). A layout can be null, which is why
// expect_structure() tests it.
const std::vector<const ZEB::Data_record_creation_layout *> &Weather::Daily::layouts() {
  static const std::vector<const ZEB::Data_record_creation_layout *> table = [] {
    std::vector<const ZEB::Data_record_creation_layout *> found;
    for (const Element &element : elements())
      found.push_back(common_weather_creators().find_creation_layout(element.variable_code));
    return found;
  }();
  return table;
}

// Everything from -9999 down counts as missing, but of the values around -99 only exactly that
// one: -98.5 and -100 are taken as data.
bool Weather::Daily::is_missing_marker(float value) { return value <= -9999.0f || value == -99.0f; }

bool Weather::Daily::commit() {
  ZEB::Database_file_indexed *database = station.open_database();
  // The reason was reported when the station was refused, so its days are dropped without a
  // message of their own.
  if (!database) return true;
  if (w_date.get_date32() <= 0) {
    // Counted and not reported one by one: Weather::commit() gives a single error with the total.
    ++station.days_undated;
    return true;
  }
  const std::int32_t date = w_date.get_date32();
  if (Yearly_values *yearly = station.yearly_values()) {
    // The date comes first, as the values that follow belong to it.
    yearly->take_date(date);
    // Only values given count; the data set's missing markers store nothing.
    for (const Stored &element : stored)
      if (*element.given && !is_missing_marker(*element.value)) yearly->take_value(element.element, *element.value);
  } else {
    // For a database that already holds records: each value is set at its own date, with one query
    // serving all elements of the day.
    const ZEB::Time_query_single_date query(static_cast<double>(date), ORVEX::units_code::day, ZEB::Time_query::at);
    for (const Stored &element : stored) {
      if (!*element.given || is_missing_marker(*element.value)) continue;
      ORVEX::Quality_clad quality(quality_other_real);
      bool created = false;
      database->set_value(*element.value, query, elements()[element.element].units, quality,
                          *layouts()[element.element], created, true);
    }
  }
  // A dated day counts even when none of its values was given.
  ++station.days_stored;
  return true;
}

// The end of the daily list is the moment to store what the yearly values still hold, whether or
// not the reading finished.
bool Weather::DailyWeather::read_nested(ORVEX::JSON::Reading &reading) {
  const bool finished = AgMIP::Weather::DailyWeather::read_nested(reading);
  if (Yearly_values *yearly = station.yearly_values()) yearly->store();
  return finished;
}

// Completes the station in a fixed order: store the gathered values, settle name and position,
// have the station admitted, finish and close the file, and only then put it in place. Every early
// exit after the opening discards the update, so the target is not replaced by a partial database.
bool Weather::commit() {
  Report &report = context.report;
  // Opens the database now if there were no daily records, so that a station with only a position
  // is written too.
  ZEB::Database_file_indexed *open = open_database();
  if (!open) return true;
  if (by_year) by_year->store();
  if (days_undated > 0)
    report.error("weather station " + quoted_name(wst_id) + ": " + std::to_string(days_undated) +
                 " daily record(s) without a valid \"w_date\" (YYYYMMDD) not stored");
  // The identifier may have come after the daily records.
  const std::optional<std::string> name = plain_name(report, "weather station", "wst_id", wst_id);
  if (!name) {
    discard();
    return true;
  }
  // A number not given, or the data set's missing marker, is no part of the
  // place; what the database knows of it is kept.
  const auto given = [&](const float &number) {
    return numbers.given(number) && !Daily::is_missing_marker(number) ? std::optional<float>(number) : std::nullopt;
  };
  // Null when the database has no geolocation yet; then there is no earlier place to fall back on.
  const ZEB::Geolocation_record *held = open->get_geolocation_record();
  Geolocation location;
  const Position_taken taken = take_given_position(location, {given(wst_lat), given(wst_long), given(wst_elev)},
                                                   held ? &held->get_geolocation() : nullptr);
  // A station that says nothing of its position gets no warning; only members that are present but
  // unusable do.
  const bool position_written =
      is_given(*this, "wst_lat") || is_given(*this, "wst_long") || is_given(*this, "wst_elev");
  if (position_written && !taken.place)
    report.warning("weather station " + quoted_name(wst_id) +
                   ": the latitude and longitude are not given (\"wst_lat\", \"wst_long\": a missing-value marker, "
                   "no number, or a latitude beyond 90 degrees): " +
                   (taken.earlier_kept ? "the database's place is kept" : "no place is stored"));
  else if (position_written && !taken.elevation) {
    std::ostringstream kept;
    kept << location.elevation;
    report.warning("weather station " + quoted_name(wst_id) + ": the elevation is not given (\"wst_elev\"): " +
                   (taken.earlier_kept ? "the database's elevation of " + kept.str() + " m is kept"
                                       : std::string("none is stored (0 m)")));
  }
  // A reference height of 0 is taken as not given, and no height is marked as present.
  if (refht != 0) {
    location.screening_height = refht;
    location.presence |= Geolocation::screening_height_present;
  }
  std::string station_name = wst_name;
  while (!station_name.empty() && station_name.back() == ' ') station_name.pop_back();
  location.station_name = station_name;
  if (!station_name.empty()) location.presence |= Geolocation::station_name_present;
  location.station_ID = wst_id;
  if (!wst_id.empty()) location.presence |= Geolocation::station_ID_present;
  const std::string target = (folder / (*name + ".zeb")).string();
  // An earlier run's database of another station is left as it was.
  if (const std::optional<std::string> other = update->admit_station(*open, location)) {
    report.error("cannot write the weather database " + target + ": " + *other + "; it is left as it was");
    discard();
    return true;
  }
  // An elevation the data set gives replaces the database's.
  open->take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(location), taken.elevation);
  // Closing is tried only after finish() has succeeded, and both must succeed before the file may
  // replace another.
  const bool written = open->finish() && open->provide_binary_file()->close();
  // The yearly values and the database are released before the update puts the file in place, the
  // users before what they use.
  by_year.reset();
  database.reset();
  if (!written) {
    report.error("cannot write the weather database " + target + ": " + failure_text());
    discard();
    return true;
  }
  // Put in place as a file of the usual permissions; a database made before
  // its identifier was known goes to the identifier's name, under that
  // name's own update.
  std::string cause;
  std::optional<ZEB::Database_update> named = std::move(update);
  // The names differ when daily records came before "wst_id": the database was opened as
  // station.zeb and, for the identifier ABC1, goes to ABC1.zeb. The second update starts from the
  // working file of the first, which must therefore live until begin() has returned.
  if (platform::os::native_path(target) != platform::os::native_path((folder / (name_opened + ".zeb")).string())) {
    std::optional<ZEB::Database_update> renamed = ZEB::Database_update::begin(
        target, ZEB::Station_written::known(location), context.inputs, cause, {.start_from = named->working()});
    // Assigned even when begin() failed: named is then empty, and the test below reports the
    // cause.
    named = std::move(renamed);
  }
  if (!named || !named->put_in_place(cause))
    report.error("cannot replace the weather database " + target + ": " + cause);
  discard();
  return true;
}

// ---- Management regimens and experiments ----------------------------------------------

std::unique_ptr<ORVEX::JSON::Object> Map::Management_regimens::provide_element() {
  return std::make_unique<Management>(context, context.project.Database(true).Management(), ++regimens);
}

// The translation is given this->folder because the parameter of the same name has already been
// moved from.
Management::Management(Context context, std::filesystem::path folder, std::uint32_t position)
    : context(context), folder(std::move(folder)), translation(this->folder.string(), position, context.messages) {}

Management::~Management() = default;

// The events are not kept as such: they go straight into the translation, which write_into() later
// saves.
AgMIP::Management::Events *Management::provide_events() {
  events = std::make_unique<Translated_events>(translation);
  return events.get();
}

// An empty folder means that the experiment's names were not yet known; the file then waits for
// Experiment::commit() to supply the folder.
bool Management::commit() {
  if (!folder.empty()) write_into(folder);
  return true;
}

// Writes at most once, since both this object's commit() and the experiment's can call it. The
// mark is set before the attempt, so a failed write is reported once and not repeated.
void Management::write_into(const std::filesystem::path &into) {
  if (written) return;
  written = true;
  folder = into;
  translation.set_folder(folder.string());
  std::string failure;
  ORVEX::Document_save door(context.inputs, ORVEX::Document_save::Waiting::with_line);
  if (!translation.write(door, failure)) context.report.error(failure + ": " + failure_text());
}

std::unique_ptr<ORVEX::JSON::Object> Map::Experiments::provide_element() {
  return std::make_unique<Experiment>(map, context);
}

Experiment::Experiment(Map &map, Context context) : AgMIP::Experiment(map), context(context) {}
Experiment::~Experiment() = default;

// Stops at the first name that is not plain, so an experiment gets one such error at most.
bool Experiment::names_are_plain() {
  const std::string what = "experiment " + quoted_name(exname);
  return plain_name(context.report, "experiment", "exname", exname) &&
         plain_name(context.report, what, "soil_id", soil_id) && plain_name(context.report, what, "wst_id", wst_id);
}

// Makes the scenario folder at the first call and remembers the result, a refusal included, so
// that the error is not reported twice. The names must have been read by then, because "exname"
// becomes the folder's name.
const Verdano::Scenario_directory *Experiment::scenario_directory() {
  if (scenario || refused) return scenario.get();
  if (!names_are_plain()) {
    refused = true;
    return nullptr;
  }
  const std::filesystem::path folder = std::filesystem::path(context.project.Scenarios().c_str()) / exname;
  if (!VD::make_folders(folder)) {
    context.report.error("cannot make the folder " + folder.string() + ": " + failure_text());
    refused = true;
    return nullptr;
  }
  scenario = std::make_unique<Verdano::Scenario_directory>(
      ORVEX::OS::Directory_entry_name_concrete(folder.string(), ORVEX::OS::entry_type_directory), true);
  return scenario.get();
}

std::optional<std::filesystem::path> Experiment::management_folder() {
  const Verdano::Scenario_directory *folder = scenario_directory();
  if (!folder) return std::nullopt;
  const std::filesystem::path management_folder = std::filesystem::path(folder->c_str()) / "Database" / "Management";
  if (!VD::make_folders(management_folder)) {
    context.report.error("cannot make the folder " + management_folder.string() + ": " + failure_text());
    return std::nullopt;
  }
  return management_folder;
}

AgMIP::Management *Experiment::provide_management() {
  // Before the names of the experiment have been read, its management file
  // waits for the experiment to complete.
  const bool named = is_given(*this, "exname") && is_given(*this, "soil_id") && is_given(*this, "wst_id");
  const std::optional<std::filesystem::path> folder = named ? management_folder() : std::nullopt;
  // The position is always 1, as each experiment writes its own management into its own scenario
  // folder.
  own_management = std::make_unique<Management>(context, folder.value_or(std::filesystem::path()), 1);
  // The plain pointer only refers to the object; own_management owns it and keeps it alive until
  // the experiment commits.
  management = own_management.get();
  return own_management.get();
}

bool Experiment::commit() {
  const Verdano::Scenario_directory *folder = scenario_directory();
  if (!folder) return true;
  // Supplies the folder to a management read before the names were known; for one already written,
  // write_into() returns at once.
  if (own_management)
    if (const std::optional<std::filesystem::path> into = management_folder()) own_management->write_into(*into);
  Experiment_translation translation;
  std::string failure;
  ORVEX::Document_save door(context.inputs, ORVEX::Document_save::Waiting::with_line);
  if (!translation.write(door, *this, folder->c_str(), failure)) context.report.error(failure + ": " + failure_text());
  return true;
}

}  // namespace Verdano_AgMIP
