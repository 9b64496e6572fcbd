#pragma once
// What the legacy exporters share: their command line (the command, a ZEB
// database and the years), the database opened read-only with its index,
// the days of the years asked that the database covers, and the warning for
// a day that holds no valid value.

#include "platform/os/run_inputs.h"
#include "zeb/library/legacy_database.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace legacy::ZEB::Export {

// A calendar day and its date number YYYYDDD.
struct Day {
  std::int16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint16_t day_of_year = 0;
  double date() const { return year * 1000.0 + day_of_year; }
};

// The day of the date number YYYYDDD (its month and day of month).
Day day_of(std::int16_t year, std::uint16_t day_of_year);

// The command line of an exporter: "export", the database and the years.
struct Command_line {
  std::string database;
  int first_year = 0;
  int last_year = 9999;
};

// "--help" or "-h" among the words after the program's name: the usage on
// out, and 0 (1 when it cannot be written). None when the run goes on.
std::optional<int> answer_help(const std::vector<std::string> &words, const std::string &usage, std::ostream &out);

// Reads the words after the program's name; the years are required unless
// years_optional (then 0 and 9999). None after a message on errors.
std::optional<Command_line> read_command_line(const std::vector<std::string> &words, bool years_optional,
                                              const std::string &usage, std::ostream &errors);

// The database opened read-only with its index built; none after a message
// naming the file when it is no readable database.
std::unique_ptr<ZEB_indexed_database> open_for_export(const std::string &name, std::ostream &errors);

// The whole years from the first to the last asked that the database's data
// records cover, as days; empty when the database holds no data in them.
std::vector<Day> export_days(ZEB_indexed_database &database, int first_year, int last_year);

// The start of an export run: the help answered, or the command line read,
// the database opened and the days it holds in the years asked found.
struct Export_start {
  std::optional<int> exit_status;  // set when the run ends here (after the help or a message)
  Command_line line;
  std::unique_ptr<ZEB_indexed_database> database;
  std::vector<Day> days;  // not empty unless the run ends here
};
Export_start start_export(const std::vector<std::string> &words, bool years_optional, const std::string &usage,
                          std::ostream &out, std::ostream &errors);

// Why a database named for an export cannot be read: "no such database
// file", or the cause when it is there but cannot be read ("not a regular
// file: a FIFO", "Permission denied"); none when it is a readable regular file.
std::optional<std::string> database_file_problem(const std::string &name);
// The database's name with its extension replaced (".met", ".brk").
std::string file_beside(const std::string &database, const std::string &extension);
// An output of an export: its file and its text.
struct Output {
  std::string name;
  std::string text;
};
// Writes every output or none: each text goes to a working file beside its
// file, and all are put in place only when every one is whole; an output
// that is one of the run's inputs (the database, by any name) and a target
// that is there but no regular file are refused before any is made. Says on
// errors which existing files it replaces; false when one cannot be written
// (named with its cause on errors).
bool write_outputs(const std::vector<Output> &outputs, const platform::os::Run_inputs &inputs, std::ostream &errors);
// One output, as write_outputs.
bool write_output(const std::string &name, const std::string &text, const platform::os::Run_inputs &inputs,
                  std::ostream &errors);

// The value truncated toward zero to a whole number, except that a value
// lying within float32 precision below a whole number is that number (4.2
// m/s is 4.19999981 in float32: 420 cm/s, not 419).
long long whole_toward_zero(double value);

// The mean of a day's two values (maximum and minimum); without both it is
// as missing as the one that is not there, so 0, as the formats write a
// missing value.
float mean_of_both(std::optional<float> first, std::optional<float> second);

// The runs of days without a valid value, per element, named as warnings:
// "<file>: <element> is missing on <first> [to <last>], <how written>".
// A run ends at the element's next valid day, at a gap in the days noted,
// and at finish.
class Missing_days {
  std::string output_name, how_written;
  std::ostream &errors;
  std::size_t missing_count = 0;
  std::map<std::string, std::pair<Day, Day>> runs;
  void report(const std::string &element, const Day &first, const Day &last);

public:
  Missing_days(std::string output_name_, std::string how_written_, std::ostream &errors_)
      : output_name(std::move(output_name_)), how_written(std::move(how_written_)), errors(errors_) {}
  ~Missing_days() { finish(); }
  Missing_days(const Missing_days &) = delete;
  Missing_days &operator=(const Missing_days &) = delete;
  void missing(const std::string &element, const Day &day);
  void valid(const std::string &element);
  void finish();
  std::size_t count() const { return missing_count; }
};

// A daily value of the database, in the units asked. A day without a valid
// value answers none, and a warning naming the file, the element and the
// date goes to errors (one line for a run of days; finish ends the runs
// going on). A value whose units do not convert answers none and is refused
// once with a message.
class Daily_reader {
  ZEB_indexed_database &database;
  std::string output_name;
  std::ostream &errors;
  Missing_days missing_days;
  bool units_refused = false;

public:
  // how_written ends the warning of a missing day ("written as 0").
  Daily_reader(ZEB_indexed_database &database_, std::string output_name_, std::ostream &errors_,
               std::string how_written = "written as 0")
      : database(database_),
        output_name(output_name_),
        errors(errors_),
        missing_days(std::move(output_name_), std::move(how_written), errors_) {}
  std::optional<float> read(const Day &day, std::uint32_t variable_code, std::uint32_t units, const char *element);
  // The value read, 0 for none (the format has no marker for it).
  float value(const Day &day, std::uint32_t variable_code, std::uint32_t units, const char *element) {
    return read(day, variable_code, units, element).value_or(0.0f);
  }
  void finish() { missing_days.finish(); }
  std::size_t missing() const { return missing_days.count(); }
  // True once a stored value could not be converted to the units asked (a
  // message was written); the export must then fail.
  bool refused_units() const { return units_refused; }
};

}  // namespace legacy::ZEB::Export
