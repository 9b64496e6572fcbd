/*
 * Takes an export from its command words to finished files. start_export answers help, reads the
 * words, opens the database and lists the days, and an exit status still set on return means stop.
 * Daily_reader then fetches values day by day and tells Missing_days which were there, so gaps are
 * reported as spans and not day by day. Missing_days needs finish() at the end for spans still
 * open. write_outputs prepares the texts in working files before it touches a target.
 */
#include "convert/legacy/export_period.h"

#include "orvex/chronometry/calendar.h"
#include "platform/os/command_word.h"
#include "platform/os/file_system.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>

namespace legacy::ZEB::Export {

// Takes whole months off the day number until the rest fits: day 60 of 2001 leaves 29 after
// January and 1 after February, so it is 1 March. The day number must lie within the year, as
// export_days ensures.
Day day_of(std::int16_t year, std::uint16_t day_of_year) {
  Day day;
  day.year = year;
  day.day_of_year = day_of_year;
  std::uint16_t left = day_of_year;
  std::uint8_t month = 1;
  while (month < 12 && left > ::ORVEX::date_days_in_month(year, month))
    left -= ::ORVEX::date_days_in_month(year, month++);
  day.month = month;
  day.day = static_cast<std::uint8_t>(left);
  return day;
}

namespace {

// The whole word must be the number: "2001x" stops early and "+5" does not parse, while "-5"
// parses and fails the range.
std::optional<int> read_year(const std::string &word) {
  int year = 0;
  const char *end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, year);
  if (word.empty() || error != std::errc() || stop != end || year < 0 || year > 9999) return std::nullopt;
  return year;
}

}  // namespace

// An empty result means no help was asked for and the run goes on; a number is the exit status.
// Help wins anywhere among the words, even behind a wrong command. The flush brings out a failed
// write in time to return 1.
std::optional<int> answer_help(const std::vector<std::string> &words, const std::string &usage, std::ostream &out) {
  for (const std::string &word : words)
    if (word == "--help" || word == "-h") {
      out << usage;
      return out.flush() ? 0 : 1;
    }
  return std::nullopt;
}

std::optional<Command_line> read_command_line(const std::vector<std::string> &words, bool years_optional,
                                              const std::string &usage, std::ostream &errors) {
  // The command and the database, plus both years unless they are optional. With three words just
  // the first year is set and the last keeps its default.
  const std::size_t least = years_optional ? 2 : 4;
  if (words.size() < least || words.size() > 4 || words[0] != "export") {
    if (!words.empty() && words[0] != "export")
      errors << "error: the command \"" << words[0] << "\" is not known; only export is supported\n";
    else if (words.size() > 4)
      errors << "error: a word too many: " << platform::os::said_word(words[4]) << '\n';
    errors << usage;
    return std::nullopt;
  }
  Command_line line;
  line.database = words[1];
  for (std::size_t i = 2; i < words.size(); ++i) {
    const std::optional<int> year = read_year(words[i]);
    if (!year) {
      errors << "error: \"" << words[i] << "\" is no year (0 to 9999)\n" << usage;
      return std::nullopt;
    }
    (i == 2 ? line.first_year : line.last_year) = *year;
  }
  // Equal years pass and mean a single year.
  if (line.first_year > line.last_year) {
    errors << "error: the first year " << line.first_year << " comes after the last year " << line.last_year << '\n';
    return std::nullopt;
  }
  return line;
}

// Opens the file just to learn whether it can be read; the probe closes on return. The failure is
// read straight after the open, before another call can replace it.
std::optional<std::string> database_file_problem(const std::string &name) {
  std::ifstream probe;
  if (platform::os::open_regular(name, probe)) return std::nullopt;
  if (platform::os::last_failure().code == ENOENT) return "no such database file";
  return platform::os::last_failure().text;
}

// Checks the file before the database, so a missing file and a file of another kind get different
// messages. On null the error has already been written.
std::unique_ptr<ZEB_indexed_database> open_for_export(const std::string &name, std::ostream &errors) {
  if (const std::optional<std::string> problem = database_file_problem(name)) {
    errors << "error: " << name << ": " << *problem << '\n';
    return nullptr;
  }
  auto database = std::make_unique<ZEB_indexed_database>(name.c_str(), ::ZEB::Read_only(true));
  if (!database->initialize()) {
    errors << "error: " << name << ": is not a readable ZEB database\n";
    return nullptr;
  }
  return database;
}

// Lists whole years, not the exact span of the data. Data from 1999120 to 2001030 with the years
// 2000 to 2005 gives 2000 and 2001, 366 + 365 = 731 days, and days beyond the data are later read
// as missing.
std::vector<Day> export_days(ZEB_indexed_database &database, int first_year, int last_year) {
  std::vector<Day> days;
  const double earliest = database.get_earliest_date_time(0, 0);
  const double latest = database.get_latest_date_time(0, 0);
  // Written as a negation so that dates that do not compare, such as NaN, also give no days.
  if (!(earliest <= latest)) return days;
  const int from = std::max(static_cast<int>(earliest / 1000.0), first_year);
  const int to = std::min(static_cast<int>(latest / 1000.0), last_year);
  for (int year = from; year <= to; ++year) {
    const auto y = static_cast<std::int16_t>(year);
    for (std::uint16_t doy = 1; doy <= ::ORVEX::date_days_in_year(y); ++doy) days.push_back(day_of(y, doy));
  }
  return days;
}

Export_start start_export(const std::vector<std::string> &words, bool years_optional, const std::string &usage,
                          std::ostream &out, std::ostream &errors) {
  Export_start start;
  // The test is whether the optional holds a number, so a status of 0 after printed help ends the
  // start as well.
  if ((start.exit_status = answer_help(words, usage, out))) return start;
  // Preset to failure for the returns below; it is cleared once there are days to export.
  start.exit_status = 1;
  std::optional<Command_line> line = read_command_line(words, years_optional, usage, errors);
  if (!line) return start;
  start.line = *line;
  start.database = open_for_export(start.line.database, errors);
  if (!start.database) return start;
  start.days = export_days(*start.database, start.line.first_year, start.line.last_year);
  if (start.days.empty()) {
    errors << "error: " << start.line.database << ": holds no data in the years " << start.line.first_year << " to "
           << start.line.last_year << "; nothing written\n";
    return start;
  }
  start.exit_status.reset();
  return start;
}

// "data/x.ZEB" with ".csv" gives "data/x.csv"; a name without an extension gets it added.
std::string file_beside(const std::string &database, const std::string &extension) {
  return std::filesystem::path(database).replace_extension(extension).string();
}

// Works in stages: refuse, make the working files, put them in place. A failure before the last
// stage leaves the targets as they were; one during it leaves the outputs already placed.
bool write_outputs(const std::vector<Output> &outputs, const platform::os::Run_inputs &inputs, std::ostream &errors) {
  // An output that is an input of the run is named, each one, and none is made.
  bool replaces_input = false;
  for (const Output &output : outputs)
    if (const std::optional<std::string> refusal = inputs.refusal(output.name)) {
      errors << "error: " << output.name << ": cannot be written: " << *refusal << "; it is left as it was\n";
      replaces_input = true;
    }
  if (replaces_input) return false;
  // Names the output and the cause of its failure (taken before any cleanup).
  auto refuse = [&](const std::string &name) {
    errors << "error: " << name << ": cannot be written: " << platform::os::last_failure().text << '\n';
    return false;
  };
  // A target that is there but no regular file (a folder, FIFO, device) is
  // refused before any output is made.
  for (const Output &output : outputs)
    if (platform::os::output_taken(output.name) &&
        !platform::os::is_regular_file(platform::os::output_path(output.name)))
      return refuse(output.name);
  // Filled in the order of outputs, so working[i] holds the text of outputs[i].
  std::vector<std::string> working;
  auto discard = [&](std::size_t from) {
    for (std::size_t i = from; i < working.size(); ++i) platform::os::remove_file(working[i]);
  };
  for (const Output &output : outputs) {
    const std::optional<std::string> made = platform::os::make_file_beside(output.name);
    if (made) working.push_back(*made);
    if (!made || !platform::os::write_file(*made, output.text)) {
      const bool refused = refuse(output.name);
      discard(0);
      return refused;
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Asked before the move, since afterwards the name is taken whether or not a file was
    // replaced.
    const bool existed = platform::os::output_taken(outputs[i].name);
    if (!platform::os::put_in_place(working[i], outputs[i].name)) {
      const bool refused = refuse(outputs[i].name);
      discard(i + 1);
      return refused;
    }
    if (existed) errors << "replaced: " << outputs[i].name << '\n';
  }
  return true;
}

bool write_output(const std::string &name, const std::string &text, const platform::os::Run_inputs &inputs,
                  std::ostream &errors) {
  return write_outputs({{name, text}}, inputs, errors);
}

// Lets 2.9999998 count as 3: the tolerance there is about 0.000003, while 2.99 still gives 2. The
// sign is respected, so -2.9999998 gives -3. The value must be finite and fit a long long.
long long whole_toward_zero(double value) {
  // Eight float32 steps of the value's own size: the rounding of a
  // conversion, never a real fraction of a unit at the magnitudes written.
  const double tolerance = std::fabs(value) * 8 * std::numeric_limits<float>::epsilon();
  return static_cast<long long>(std::trunc(value < 0 ? value - tolerance : value + tolerance));
}

// With one of the two absent the result is 0, not the other value.
float mean_of_both(std::optional<float> first, std::optional<float> second) {
  return first && second ? (*first + *second) / 2.0f : 0.0f;
}

// The call may change units to those the value came in, so the request is kept in asked for
// comparison. Quality is judged first: a missing day is counted as missing and not as a units
// failure.
std::optional<float> Daily_reader::read(const Day &day, std::uint32_t variable_code, std::uint32_t units,
                                        const char *element) {
  std::uint8_t quality = ZEB_missing;
  const std::uint32_t asked = units;
  const ZEB_time_query_single_date query(day.date(), ::ZEB::UT_day, ::ZEB::Time_query::at);
  const float found = database.get_no_create(ZEB_data_set_year_var_units, variable_code, query, units, quality);
  if (quality >= ZEB_not_valid) {
    missing_days.missing(element, day);
    return std::nullopt;
  }
  missing_days.valid(element);
  if (units == asked) return found;
  // The message is written once for a reader, while the flag stays set for the caller and later
  // values are still refused.
  if (!units_refused) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%X", unsigned(asked));
    errors << "error: " << output_name << ": " << element << " cannot be converted to the units " << code << '\n';
  }
  units_refused = true;
  return std::nullopt;
}

namespace {

std::string iso_date(const Day &day) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", day.year, unsigned(day.month), unsigned(day.day));
  return date;
}

// Also joins days across a year's end: day 365 of 1999 is followed by day 1 of 2000, but 2000
// itself must reach day 366.
bool follows(const Day &last, const Day &day) {
  if (day.year == last.year) return day.day_of_year == last.day_of_year + 1;
  return day.year == last.year + 1 && day.day_of_year == 1 && last.day_of_year == ::ORVEX::date_days_in_year(last.year);
}

}  // namespace

// Holds one open span per element as its first and last day. Days 3, 4, 5 and then 8 missing
// report 3 to 5 when 8 arrives, and 8 starts the next span.
void Missing_days::missing(const std::string &element, const Day &day) {
  ++missing_count;
  const auto [run, started] = runs.try_emplace(element, day, day);
  if (started) return;
  if (!follows(run->second.second, day)) {
    report(element, run->second.first, run->second.second);
    run->second.first = day;
  }
  run->second.second = day;
}

// A valid value closes the element's span; without one there is nothing to report.
void Missing_days::valid(const std::string &element) {
  if (const auto run = runs.find(element); run != runs.end()) {
    report(element, run->second.first, run->second.second);
    runs.erase(run);
  }
}

void Missing_days::report(const std::string &element, const Day &first, const Day &last) {
  errors << "warning: " << output_name << ": " << element << " is missing on " << iso_date(first);
  if (last.date() != first.date()) errors << " to " << iso_date(last);
  errors << ", " << how_written << "\n";
}

// Reports the spans that no valid value closed, then clears them so a second call repeats nothing.
void Missing_days::finish() {
  for (const auto &[element, run] : runs) report(element, run.first, run.second);
  runs.clear();
}

}  // namespace legacy::ZEB::Export
