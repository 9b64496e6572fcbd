#pragma once
// The console convertor framework: one convertor object per program run
// reads the response file named by the first argument, applies further
// command-line words to it, runs the derived convertor's import step when
// the operation is "import" and its export step when it is "export" (any
// other operation is refused), optionally waits for a key, and writes the
// response file back. For delimited text with one
// line per date it also supplies the line machinery: identified columns,
// the fields of each line and the storing of each element value as a daily
// value in the target ZEB database.
//
// Variation points for derived convertors: import / export_ (the steps),
// identify_columns, import_element_value, accept_line (whether a parsed line
// is stored), get_record_date_time, provide_weather_validator, the
// application version and description, find_station_geolocation.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/weather/common_weather_creators.h"
#include "convert/convert_response_data_record.h"
#include "convert/convert_response_file.h"
#include "convert/nimbrel_settings.h"
#include "convert/stations/all_known_weather_stations.h"
#include "convert/stations/weather_validator.h"
#include "orvex/application/library_build_layout.h"
#include "orvex/quality/quality.h"
#include "orvex/validate/parameter_cowl_t.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"

namespace ZEB {

class Convertor;

// How a daily value stored meets the one a day holds: it replaces a value
// of the same or a worse quality, and any value replaces a missing one (a
// new record's days read as missing, which is better than a warning grade:
// a graded value would otherwise never be stored); or it always replaces;
// or it replaces only a value of the same or a worse quality.
enum class Day_value_rule { better_or_missing, always, better };

// Stores a daily value in the database by the rule; the day's value as the
// store answers it.
float store_day_value(Database_file_indexed &database, float value, const Time_query &query, std::uint32_t units,
                      ORVEX::Quality &quality, const Data_record_creation_layout &layout, Day_value_rule rule);

// One element's daily values into one database, each stored as
// store_day_value stores it (and counted in values_stored once stored), the consecutive days of one record kept and
// stored into the record at once. The record of a run is located (or made) when its first day comes, so records are
// made in the order the values come. The values kept are stored by flush, which the caller calls before anything else
// stores this element into the database or reads it, and before the
// database is finished.
class Daily_value_run {
public:
  Daily_value_run(std::uint64_t &values_stored, Database_file_indexed &database,
                  const Data_record_creation_layout &layout, Day_value_rule rule);
  Daily_value_run(const Daily_value_run &) = delete;
  Daily_value_run &operator=(const Daily_value_run &) = delete;

  // As store_day_value at the date (a day), in the units, of a quality of the code.
  void store(double date, float value, std::uint32_t units, std::int32_t quality_code) {
    if (!(date == next_date && units == run_units && static_cast<std::uint32_t>(quality_code) <= 0xFF &&
          keep(date, value, quality_code)))
      start(date, value, units, quality_code);
  }
  // Whether store would keep a value of the date in those units for the
  // run's record, as it is or converted to the record's units (converts).
  bool takes(double date, std::uint32_t units) const { return date == next_date && units == run_units; }
  bool converts() const { return run_units != record_units; }
  // How many days from that date on the run can still keep (where takes):
  // at most as many as store would keep of them one by one.
  std::size_t room(double date) const { return static_cast<std::size_t>(run_end - date); }
  // The values in the record's units, as store converts them (where takes
  // and converts), up to the first that cannot be: how many could.
  std::size_t convert_values(std::span<const float> from, float *to) {
    for (std::size_t i = 0; i < from.size(); ++i)
      if (!convert(from[i], to[i])) return i;
    return from.size();
  }
  // Keeps the values of the days from the date on (at most room(date) of
  // them, where takes; in the record's units), as store would keep them one
  // by one; with missing_left_out, a day of the quality missing is one that
  // store is not given (a hole: the record keeps what it holds there).
  void keep_as_is(double date, std::span<const float> day_values, std::span<const std::uint8_t> day_qualities,
                  bool missing_left_out = false) {
    std::memcpy(values.data() + kept, day_values.data(), day_values.size() * sizeof(float));
    std::memcpy(qualities.data() + kept, day_qualities.data(), day_qualities.size());
    if (missing_left_out)
      for (std::size_t i = 0; i < day_qualities.size(); ++i)
        if (day_qualities[i] == ORVEX::quality_missing) {
          holes_at[kept + i] = true;
          ++holes;
        }
    kept += day_values.size();
    const double next = date + static_cast<double>(day_values.size());
    next_date = next < run_end ? next : no_date;
  }
  // Stores the values kept, and ends the run.
  void flush();
  const Database_file_indexed &get_database() const { return database; }

private:
  // Starts a run at the date, or stores the value the usual way.
  void start(double date, float value, std::uint32_t units, std::int32_t quality_code);
  // Keeps the value for the next index of the run's record; false when it
  // cannot be converted to the record's units.
  bool keep(double date, float value, std::int32_t quality_code);
  // The value in the record's units, as the database converts it; false
  // when it cannot be (nothing is stored then). The last values converted
  // are kept: an importer's values repeat.
  bool convert(float value, float &converted);

  std::uint64_t &values_stored;
  Database_file_indexed &database;
  const Data_record_creation_layout &layout;
  Day_value_rule rule;
  // No date a run takes.
  static constexpr double no_date = -1;
  // The record of the run (null: none), the units of the values kept and
  // the record's, the index of the first day kept and its date, the date
  // the next value must have (no_date without a record, or when the run is
  // full), and the first date the run cannot hold.
  Binary_data_record_cowl *record = nullptr;
  std::uint32_t run_units = 0;
  std::uint32_t record_units = 0;
  std::int32_t first = 0;
  double first_date = 0;
  double next_date = no_date;
  double run_end = 0;
  // The values kept (a run holds at most a year's days) and their qualities.
  static constexpr std::size_t longest_run = 366;
  std::array<float, longest_run> values;
  std::array<std::uint8_t, longest_run> qualities;
  std::size_t kept = 0;
  // The days kept that are holes (nothing stored there), and how many.
  std::array<bool, longest_run> holes_at{};
  std::size_t holes = 0;
  struct Converted {
    std::uint32_t from_bits = 0;
    float to = 0;
    bool kept = false;
  };
  std::array<Converted, 64> conversions{};
  // The units pair the conversions kept are of.
  std::uint32_t conversions_from = 0, conversions_to = 0;
};

// The identified columns of the current file, in header order.
class Column_elements {
public:
  class Element;
  // A column of non-numeric data (identifiers, dates) that the derived
  // convertor interprets itself; its key is its name.
  class Column {
  public:
    explicit Column(std::string name) : name(std::move(name)) {}
    virtual ~Column() = default;
    // This column as an element column, or null (asked for every field).
    virtual Element *as_element() { return nullptr; }
    const std::string &get_key() const { return name; }
    std::string name;
  };
  // A column whose numbers are amounts of a weather element (in the
  // element's units), stored through a daily creation layout.
  class Element : public Column {
  public:
    Element(std::string name, const Data_record_creation_layout &layout, VD::Parameter_float64 &element)
        : Column(std::move(name)), layout(layout), element(element) {}
    Element *as_element() final { return this; }
    const Data_record_creation_layout &layout;  // not owned
    VD::Parameter_float64 &element;             // not owned
    // The current line gave this element a readable number.
    bool has_value = false;
    // Units whose values were found to convert to the layout's.
    std::optional<std::uint32_t> convertible_units;
    // The screening of the column's values in the units of grading_units,
    // and the run of days they are stored in (while lines are imported).
    std::optional<Weather_validator::Variable_grading> grading;
    std::uint32_t grading_units = 0;
    std::unique_ptr<Daily_value_run> run;
  };

  Column &append(std::unique_ptr<Column> column);
  void clear() { columns.clear(); }
  std::size_t count() const { return columns.size(); }
  Column *find(std::string_view key) const;
  const std::vector<std::unique_ptr<Column>> &items() const { return columns; }

private:
  std::vector<std::unique_ptr<Column>> columns;
};

// An open ZEB database of one station, keyed by the station key. The run
// updates it as one writer: the file is locked for the whole run (a second
// run importing into it waits), its records are read under the lock and the
// run works on a copy beside it, which replaces the file only when finished
// whole. A file that is not there is a new database; one that is there
// must read whole as a database.
class Station_database {
public:
  // Locks and opens the database at file_name; a writer that holds it is
  // waited for, with a line on log naming the file. fault() tells why it
  // could not be opened (then nothing is written to it).
  // before_waiting: called before the run waits for another program's lock
  // (the run puts the other databases it holds in place first).
  // The station written and the run's inputs are the door's: another
  // station's database, or one that is an input of the run, is refused.
  Station_database(std::string key, const std::string &file_name, const Station_written &station,
                   const platform::os::Run_inputs &inputs, std::ostream *log = nullptr,
                   const std::function<void()> &before_waiting = {});
  ~Station_database();
  Station_database(const Station_database &) = delete;
  Station_database &operator=(const Station_database &) = delete;
  const std::string &get_key() const { return key; }
  const std::string &database_file_name() const { return file_name; }
  // Why the database cannot be updated (it could not be locked or copied, it
  // is no ZEB database, or it is damaged); none when it is open.
  const std::optional<std::string> &fault() const { return problem; }
  Database_file_indexed &database() { return *file; }
  // Writes what is pending and puts the database in place, unless it was
  // discarded or finished before; false when it could not be written whole
  // (fault() then says why, and the file stays as it was).
  bool finish();
  // Finished or discarded: a later value of its station opens it again.
  bool closed() const { return done; }
  // Checks, before any value goes in, that the database is this station's
  // (Database_update::admit_station); false when it holds another, with fault() naming both
  // and the update discarded: the file stays byte for byte as it was.
  bool admit(const Geolocation &station);
  // Lets the database go without writing: where no file was there before,
  // none is left; one that was there stays as it was. Nothing is written to
  // it afterwards.
  void discard_when_new();
  // The station's validator, made on the first request.
  Weather_validator &provide_validator(const Weather_validator::Profile &profile);

private:
  std::string key;
  std::string file_name;
  std::optional<Database_update> update;
  bool made = false;  // the file was not there before
  bool done = false;  // finished or discarded
  std::optional<std::string> problem;
  std::unique_ptr<Database_file_indexed> file;
  std::unique_ptr<Weather_validator> validator;
};

class Convertor {
public:
  // Keeps the arguments (not owned, they must outlive the convertor); reads
  // nothing. Progress goes to out, problems to errors.
  Convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors);
  virtual ~Convertor();
  Convertor(const Convertor &) = delete;
  Convertor &operator=(const Convertor &) = delete;

  // The run: the response file and the words, the step, the pause, the
  // write-back. Answers the step's result: negative for a failure (an
  // operation other than import or export, an import that stored nothing).
  virtual int convert();
  // The derived convertor's steps; import answers the number of data lines
  // imported. ("export" is a keyword of the language.)
  virtual int import() = 0;
  virtual int export_() = 0;
  virtual std::uint16_t get_application_version() const { return 0; }
  virtual std::string get_application_description() const { return "ZEB import utility"; }
  // The station's geolocation from the catalogue, or an empty one.
  virtual std::unique_ptr<Geolocation> find_station_geolocation(const std::string &station_identifier);
  virtual std::string default_extension() const { return "dat"; }

  // ---- Line machinery --------------------------------------------------------
  virtual bool identify_columns(const std::vector<std::string> &header_texts);
  // Imports lines up to the first empty line or the end; the number
  // imported. Every value is in the database when it returns.
  virtual int import_data_lines(std::istream &stream);
  // Parses one line into the columns and stores its element values (in the
  // database once import_data_lines returns); false for an empty line
  // (which ends the import).
  virtual bool import_data_line(const std::string &line);
  // Takes one field; the base reads a number into an element column. False
  // when the field is not readable (nothing is stored for it then).
  virtual bool import_element_value(Column_elements::Column &column, const std::string &field);
  // Whether the line just parsed is stored; when not, the reason is
  // reported and the line is skipped. Base: true.
  virtual bool accept_line(std::string &reason);
  virtual bool store_element_value(Column_elements::Column &column);
  virtual double get_record_date_time() const { return record_date_time; }
  // A validator for one value, or none (no validation).
  virtual std::unique_ptr<Weather_validator> provide_weather_validator() const { return nullptr; }
  // The files the run reads: its source and its response file.
  platform::os::Run_inputs run_inputs() const;

  Convert_response_data_record response;
  bool pause = false;
  std::vector<std::unique_ptr<Station_database>> station_databases;
  All_known_weather_stations stations;
  bool geolocation_in_response = false;
  Database_file_indexed *target_database = nullptr;  // owned by the step that set it
  Column_elements columns;
  bool comma_delimited = false;
  double record_date_time = 0;
  std::string extension = "dat";
  // The response file, when it existed at the start.
  std::optional<std::string> response_file_name;
  // Where a "#" starts a comment in the response file.
  Convert_response_file::Comments response_comments = Convert_response_file::Comments::after_blank;
  // The line rules of the program's build of the response file, where it
  // has its own.
  std::optional<ORVEX::VV_Data_source::Line_rules> response_line_rules;
  // Lines imported, skipped and values that could not be read or stored, for
  // the summary.
  int lines_skipped = 0;
  int fields_unreadable = 0;
  int values_not_stored = 0;
  // Values stored by an import: one that stores none, or refuses a station,
  // has failed.
  std::uint64_t values_stored = 0;
  bool station_refused = false;
  // Where the suite root is searched and the settings file kept (the
  // library build the program carries).
  ORVEX::OS_FS::Library_build_layout library_layout = ORVEX::OS_FS::newest_layout;

protected:
  // Reads the response file into the record (when it exists) and chooses
  // the catalogue's network from "format_filename".
  void load_response_file(const char *response_file);
  // Opens the data file named by "target_filename" for the import: only an
  // existing, non-empty regular file is read (a folder, FIFO or device is
  // never waited on), of at most 1 GiB and without a line longer than 1 MiB
  // (no line is gathered without end). Otherwise the file, the key and the
  // cause go to errors.
  bool open_source(std::ifstream &stream, const std::string &description);
  // The reader and writer of the response file, by the program's rules.
  std::unique_ptr<Convert_response_file> make_response_reader(const std::string &file_name) const;
  // The fields of a line split at "," or tab, empty fields kept.
  std::vector<std::string> split_fields(std::string_view line) const;
  // The same into the first strings of fields (more are added as needed);
  // the number of fields.
  std::size_t split_fields(std::string_view line, std::vector<std::string> &fields) const;

  int argc;
  const char *const *argv;  // not owned
  std::ostream &out;
  std::ostream &errors;
  int line_number = 0;  // of the data line being imported, from 1
private:
  // The fields of the line being imported (their strings reused).
  std::vector<std::string> line_fields;
  // provide_weather_validator's answer, asked once.
  std::unique_ptr<Weather_validator> line_validator;
  bool line_validator_asked = false;
  // The response file as read, written back through the same object.
  std::unique_ptr<Convert_response_file> response_reader;
  bool response_refused = false;
};

inline bool Daily_value_run::keep(double date, float value, std::int32_t quality_code) {
  float converted = value;
  if (run_units != record_units && !convert(value, converted)) return false;
  values[kept] = converted;
  qualities[kept] = static_cast<std::uint8_t>(quality_code);
  ++kept;
  next_date = date + 1 < run_end ? date + 1 : no_date;
  return true;
}

// The process-wide objects of a console convertor: the per-user
// application data folder and the weather generator settings loaded from
// it. setup is done once; release saves the settings section "position".
void setup_suite_globals(const char *program_path,
                         const ORVEX::OS_FS::Library_build_layout &layout = ORVEX::OS_FS::newest_layout);
void release_suite_globals();
Nimbrel_Settings *suite_settings();
// Where the station lists live: below the suite's ZEB folder (empty
// without a suite folder).
std::string station_list_folder();

// The daily creation layouts of the weather elements whose records hold
// measured values (default quality 0).
const Common_weather_creators &measured_weather_creators();
// The daily creation layout of solar radiation as the day's average
// (variable 0x01860201), beside the daily sum of the common layouts.
const Data_record_creation_layout &solar_radiation_average_layout();

// The program entry of a convertor built on argc and argv: without a
// response file argument the usage on errors and 1, for a response file that
// does not exist a message and 1; otherwise the run and
// the release of the process-wide objects. A run answers a negative result
// for a failure (exit code 1, its message already given); any other result
// exits 0 (a count does not fit the 8 bits of an exit status).
int run_convertor(Convertor &convertor, int argc, const char *const *argv, std::ostream &out, std::ostream &errors);

// The command line of a response-file convertor before anything is read:
// "--help" or "-h" among the words writes the usage to out and answers 0; a
// first word that begins with "-" and names no file is refused by name on
// errors (1). None when the run goes on.
std::optional<int> answer_help_or_option_word(int argc, const char *const *argv, std::ostream &out,
                                              std::ostream &errors);

}  // namespace ZEB
