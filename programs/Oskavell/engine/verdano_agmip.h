#pragma once
// The ACE data classes of the translator: each completed object writes its
// translation at once and is not kept. Soils become soil parameter files,
// weather stations ZEB databases; management regimens and experiments are
// handed to the management and scenario translation.

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VD_suite/AgMIP/ace_records.h"
#include "Verdano/source/project_directory.h"
#include "Verdano/source/scenario_directory.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "platform/os/run_inputs.h"
#include "programs/Oskavell/engine/yearly_values.h"
#include "programs/Oskavell/translation/management_translation.h"
#include "zeb/library/database_update.h"

namespace Verdano_AgMIP {

// What a run reports: the refused objects and the files that could not be
// written, each on a line of its own naming the ACE file.
class Report {
public:
  Report(std::ostream &errors, std::string ace_file) : errors(errors), ace_file(std::move(ace_file)) {}
  // "error: <ACE file>: <text>"
  void error(const std::string &text);
  // "warning: <ACE file>: <text>" (not counted as an error)
  void warning(const std::string &text);
  std::uint32_t get_errors() const { return errors_reported; }
  const std::string &get_ace_file() const { return ace_file; }

private:
  std::ostream &errors;
  std::string ace_file;
  std::uint32_t errors_reported = 0;
};

// The text of a name for a message: quoted, control characters escaped.
std::string quoted_name(const std::string &name);
// Compact date texts (YYYYMMDD) read as the data model's compact date entry
// reads them. The month read last is kept: dates come in order.
class Compact_dates {
public:
  // The text's date number; 0 for a text of no such date.
  std::int32_t number_of(std::string_view text);

private:
  int month_year = -1, month_read = 0;  // the month kept (none at first)
  int days_before = 0, month_days = 0;  // of its year before it, and its own
};
// Whether the member was given in the object (its entry met while reading).
bool is_given(ORVEX::JSON::Object &object, const char *key);
// The object's value of a name key when it can name one file or folder;
// otherwise the refusal is reported (what is refused, the key, the value)
// and none is returned.
std::optional<std::string> plain_name(Report &report, const std::string &what, const char *key,
                                      const std::string &value);

// A number of the data set that counts only when given as a number.
class Given_number_entry;

// Numbers of an object that count only when given as numbers: entries
// declared ahead of the data model's own, which then stay unused.
class Given_numbers {
public:
  // Declares the entry of the key in the record's current section.
  void expect(ORVEX::Data_record &record, const char *key, float &value);
  // Whether the member declared so was given.
  bool given(const float &value) const;
  // Where whether the member declared so was given is kept; null for a
  // member not declared so.
  const bool *given_flag(const float &value) const;
  // Every member not given (and 0).
  void clear();

private:
  struct Given_flag {
    float *value;
    bool given;
  };
  std::vector<std::unique_ptr<Given_flag>> flags;
};

// What the translated objects share: the project folder, the report and
// the stream of the management translation's warnings.
struct Context {
  Verdano::Project_directory &project;
  Report &report;
  std::ostream &messages;
  // The files the run reads: no database or file written replaces one.
  const platform::os::Run_inputs &inputs;
};

class Map : public AgMIP::Map {
public:
  class Soils;
  class Weathers;
  class Management_regimens;
  class Experiments;
  explicit Map(Context context) : context(context) {}
  AgMIP::Map::Experiments *provide_experiments() override;
  AgMIP::Map::Soils *provide_soils() override;
  AgMIP::Map::Weathers *provide_weathers() override;
  AgMIP::Map::Management_regimens *provide_management_regimens() override;

  Context context;
};

// ---- Soils -------------------------------------------------------------------

class Soil : public AgMIP::Soil {
public:
  class SoilLayer;
  class Layer_properties;
  static constexpr std::uint8_t max_layers = 20;
  Soil(Context context, std::filesystem::path folder);
  ~Soil() override;
  AgMIP::Soil::SoilLayer *provide_soil_layer() override;
  // Writes the soil file; true (the soil is not kept).
  bool commit() override;

  Context context;
  const std::filesystem::path folder;
  Smart_soil_parameters parameters;
  // Layers beyond the record's places: the soil is then refused.
  std::uint32_t layers_refused = 0;
  float previous_bottom = 0;  // cm, of the last layer stored
  // Clay and silt of each layer as the data set gives them (none: not
  // given): percent, or fractions when no value of the profile is above 1.
  // Stored when the soil is written.
  struct Texture {
    std::optional<float> clay, silt;
  };
  std::array<Texture, max_layers + 1> textures{};

private:
  // Stores the layers' clay, silt and sand in percent; false (reported)
  // for a texture above 100 % or a negative sand.
  bool store_textures();
  std::unique_ptr<SoilLayer> layers;
};

class Soil::SoilLayer : public AgMIP::Soil::SoilLayer {
public:
  explicit SoilLayer(Soil &soil) : soil(soil) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  Soil &soil;
};

class Soil::Layer_properties : public AgMIP::Soil::SoilLayer::Layer_properties {
public:
  // number: 1 .. max_layers
  Layer_properties(Soil &soil, std::uint8_t number) : soil(soil), number(number) {}
  bool expect_structure(bool for_write) override;
  // Stores the layer into the soil's parameters; true.
  bool commit() override;
  Soil &soil;
  const std::uint8_t number;
  Given_numbers numbers;
};

class Map::Soils : public AgMIP::Map::Soils {
public:
  explicit Soils(Context context) : context(context) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  Context context;
};

// ---- Weather stations -----------------------------------------------------------

class Weather : public AgMIP::Weather {
public:
  class DailyWeather;
  class Daily;
  Weather(Context context, std::filesystem::path folder, AgMIP::Date_range &date_range);
  // A database left open (the station was cut short) is removed.
  ~Weather() override;
  // The station's position numbers count only when given as numbers.
  bool expect_structure(bool for_write) override;
  // Opens the station's database as its daily records begin.
  AgMIP::Weather::DailyWeather *provide_daily_weather() override;
  // Stores the geolocation and completes the database under the station's
  // identifier; true (the station is not kept).
  bool commit() override;

  // The database that the daily records go to; none when the station is
  // refused or its database could not be made.
  ZEB::Database_file_indexed *open_database();
  // Where the daily values are gathered a year at a time: a database of this
  // run's own records (none for one copied from an earlier run, which takes
  // each value as it is read).
  Yearly_values *yearly_values() { return by_year.get(); }

  Context context;
  const std::filesystem::path folder;
  std::uint32_t days_stored = 0;
  std::uint32_t days_undated = 0;

private:
  // Drops the database and its file, which is not yet the station's.
  void discard();
  bool refused = false;
  std::unique_ptr<ZEB::Database_file_indexed> database;
  std::unique_ptr<Yearly_values> by_year;
  // The update of the station's database: held from its copy to the new
  // one in place, so that another program updating it meanwhile waits.
  std::optional<ZEB::Database_update> update;
  std::string name_opened;  // the database's name when it was opened
  std::unique_ptr<DailyWeather> daily_weather;
  Given_numbers numbers;  // of the position
};

class Weather::DailyWeather : public AgMIP::Weather::DailyWeather {
public:
  explicit DailyWeather(Weather &station) : AgMIP::Weather::DailyWeather(station.date_range), station(station) {}
  // Reads the daily records, then stores the year gathered last.
  bool read_nested(ORVEX::JSON::Reading &reading) override;
  // A daily record for the next element: the one released before, emptied,
  // or a new one.
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  void release(std::unique_ptr<ORVEX::JSON::Object> element) override;
  Weather &station;

private:
  std::unique_ptr<ORVEX::JSON::Object> spare;
};

class Weather::Daily : public AgMIP::Weather::DailyWeather::Daily {
public:
  // A daily element stored: its key and member, the variable code of its
  // records and the units of the member.
  struct Element {
    const char *key;
    float Daily::*member;
    std::uint32_t variable_code;
    std::uint32_t units;
  };
  explicit Daily(Weather &station) : station(station) {}
  bool expect_structure(bool for_write) override;
  // Stores the day's values in the station's database; true.
  bool commit() override;
  // The elements stored, in the order stored ("pard" and "vprsd" are not).
  static const std::vector<Element> &elements();
  // The creation layout of each element's records (none: not stored).
  static const std::vector<const ZEB::Data_record_creation_layout *> &layouts();
  // -99 and -9999 or less: the data set's marks of a missing value.
  static bool is_missing_marker(float value);
  // Back to no date and no value given, for the next record.
  void clear();

  Weather &station;
  Given_numbers numbers;

protected:
  // The date and the elements' numbers go straight to their fields, as
  // their entries would store them.
  void store(std::string_view member_key, std::string_view value) override;
  void store_members(std::span<const ORVEX::JSON::Flat_member> members) override;

private:
  // A declared member: its key, its entry and how its value is taken (the
  // element's number, the date, or else through the entry).
  struct Member {
    std::string key;
    std::uint64_t word;  // key_word of the key
    ORVEX::VV_abstract_entry *entry;
    Given_number_entry *number;
    bool date;
    float *plain_float;  // the field of a data model's float entry (none: another entry)
  };
  // The declared member of the key; members.size() for none.
  [[gnu::always_inline]] std::size_t member_of(std::string_view key);
  // What store does.
  [[gnu::always_inline]] void store_member(std::string_view member_key, std::string_view value);
  // Stores a member not of an element's number.
  [[gnu::noinline]] void store_other(const Member &member, std::string_view value);
  // A key of up to 8 characters as one word, which with its length tells
  // it from any other; 0 for a longer key.
  static std::uint64_t key_word(std::string_view key);
  // The slot of a key in first_of, from its word and its length.
  static std::size_t slot_of(std::uint64_t word, std::size_t size);
  std::vector<Member> members;
  // Each slot's member (its place plus 1; 0 for none), the first of those
  // whose keys fall in it.
  std::array<std::uint8_t, 256> first_of{};
  // The elements stored (those with a layout and a given flag), in the
  // order of elements(): the place in it, the field and where whether it
  // was given is kept.
  struct Stored {
    std::size_t element;
    const float *value;
    const bool *given;
  };
  std::vector<Stored> stored;
  Compact_dates dates;
};

class Map::Weathers : public AgMIP::Map::Weathers {
public:
  explicit Weathers(Context context) : context(context) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  Context context;
};

// ---- Management regimens and experiments -------------------------------------

class Map::Management_regimens : public AgMIP::Map::Management_regimens {
public:
  explicit Management_regimens(Context context) : context(context) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  Context context;
  std::uint32_t regimens = 0;  // completed so far
};

class Management : public AgMIP::Management {
public:
  // folder: where its management file goes (none: not known yet, see
  // write_into); position: 1 for the first regimen written into that
  // folder.
  Management(Context context, std::filesystem::path folder, std::uint32_t position);
  ~Management() override;
  // The events, each translated as it completes and not kept.
  AgMIP::Management::Events *provide_events() override;
  // Writes the management file when its folder is known; true (the regimen
  // is not kept).
  bool commit() override;
  // Writes the management file into the folder unless it was written.
  void write_into(const std::filesystem::path &folder);
  Context context;

private:
  std::filesystem::path folder;
  bool written = false;
  Management_translation translation;
  std::unique_ptr<Translated_events> events;
};

class Experiment : public AgMIP::Experiment {
public:
  Experiment(Map &map, Context context);
  ~Experiment() override;
  AgMIP::Management *provide_management() override;
  // Writes the scenario file; true (the experiment is not kept).
  bool commit() override;
  // The experiment's scenario folder, made with its ancestors on the first
  // call; none when the experiment's name is refused or the folder cannot be
  // made.
  const Verdano::Scenario_directory *scenario_directory();

  Context context;

private:
  // Whether "exname", "soil_id" and "wst_id" are plain names; the first
  // that is not is reported.
  bool names_are_plain();
  // The experiment's own management folder, made with its ancestors; none
  // when the experiment is refused.
  std::optional<std::filesystem::path> management_folder();
  bool refused = false;
  std::unique_ptr<Verdano::Scenario_directory> scenario;
  std::unique_ptr<Management> own_management;
};

class Map::Experiments : public AgMIP::Map::Experiments {
public:
  Experiments(Map &map, Context context) : AgMIP::Map::Experiments(map), map(map), context(context) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  Map &map;
  Context context;
};

}  // namespace Verdano_AgMIP
