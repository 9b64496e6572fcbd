#include "convert/console_convertor.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <optional>
#include <utility>
#include <vector>

#include "orvex/quality/quality.h"
#include "orvex/string/text_line.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/time_query.h"

namespace ZEB::console {

Convertor::Convertor(Convertor_arguments &arguments_, std::ostream &errors_, std::ostream &log_)
    : arguments(arguments_), errors(errors_), log(log_) {}

Convertor::~Convertor() {
  if (target_database) finish_target_database();
}

void Convertor::report(const std::string &message) {
  errors << message << std::endl;
  error = true;
}

void pause_at_terminal() {
  if (!platform::os::standard_input_is_terminal()) return;
  std::cout << "Press [Return] key or click [X] close button." << std::endl;
  platform::os::wait_for_key_press();
}

namespace {

// The files the run reads: the format description and the response file,
// the source file of an import, the source databases of an export.
platform::os::Run_inputs inputs_of(const Convertor_arguments &arguments) {
  platform::os::Run_inputs inputs{arguments.format_file().value_or(std::string()), arguments.response_file_name};
  if (arguments.is_import())
    inputs.add(arguments.target_file.value_or(std::string()));
  else
    for (const std::string &source : arguments.ZEB_files) inputs.add(source);
  return inputs;
}

// Why the files named cannot serve the run, or none: an output never
// replaces an input (the same device and inode), and an existing target of an
// export is a regular file.
std::optional<std::string> files_problem(const Convertor_arguments &arguments) {
  const std::string *database = arguments.primary_ZEB_file();
  const std::optional<std::string> &target = arguments.target_file;
  // The import writes the database and reads the target file and the format.
  const std::string *output = arguments.is_import() ? database : (target ? &*target : nullptr);
  if (!output) return std::nullopt;
  if (const std::optional<std::string> input = inputs_of(arguments).refusal(*output))
    return "error: cannot write " + *output + ": " + *input;
  if (arguments.is_import()) return std::nullopt;
  if (platform::os::exists(*output) && !platform::os::is_regular_file(*output))
    return "error: cannot write " + *output + ": " + platform::os::last_failure().text;
  const std::string native = platform::os::native_path(*output);
  const std::size_t slash = native.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  if (platform::os::entry_type(folder) != 4) return "error: cannot write " + *output + ": its folder does not exist";
  return std::nullopt;
}

}  // namespace

int Convertor::convert() {
  int result = 1;
  if (!arguments.problem.empty())
    report("error: " + arguments.problem);
  else if (const std::optional<std::string> problem = files_problem(arguments)) {
    report(*problem);
    refused = true;
  } else
    result = arguments.is_import() ? perform_import() : perform_export();
  if (error) pause_at_terminal();
  return result;
}

std::uint32_t Convertor::import_stream(std::istream &stream) {
  std::uint32_t imported = 0;
  std::string line;
  while (std::getline(stream, line)) {
    ORVEX::remove_line_end(line);
    if (!import_line(line)) break;
    ++imported;
  }
  return imported;
}

bool Convertor::import_line(const std::string &line) {
  if (line.empty()) return false;
  const char separator = comma_separated ? ',' : '\t';
  std::vector<std::string> texts;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(separator, start);
    texts.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  bool imported = true;
  std::size_t next = 0;
  for (Column_element &column : column_elements)
    if (next < texts.size()) imported = import_element_value(column, texts[next++]) && imported;
  for (Column_element &column : column_elements) imported = store_element_value(column) && imported;
  return imported;
}

bool Convertor::import_element_value(Column_element &column, const std::string &text) {
  column.value = static_cast<float>(std::strtod(text.c_str(), nullptr));
  return true;
}

bool Convertor::store_element_value(Column_element &column) {
  Database_file_indexed *database = provide_database();
  if (!database) return false;
  const Data_record_creation_layout layout(0x20, column.variable_code, column.units, 0x1900, 0x1A00, 0);
  const Time_query_single_date query(get_current_date_time(), 0x1900, Time_query::at);
  ORVEX::Quality_clad measured(ORVEX::quality_measured);
  bool created = false;
  database->set_value(column.value, query, column.units, measured, layout, created, false);
  return true;
}

const Data_record_creation_layout *Convertor::creation_layout_for(std::uint32_t) { return nullptr; }

Database_file_indexed *Convertor::provide_database() {
  if (target_database) return target_database.get();
  const std::string *name = arguments.primary_ZEB_file();
  if (!name) return nullptr;
  // A database that could not be opened is reported once, not for every row.
  if (*name == unavailable_database) return nullptr;
  Database_file_indexed *database = open_database(*name);
  if (!database) unavailable_database = *name;
  return database;
}

Database_file_indexed *Convertor::open_database(const std::string &file) {
  const std::string *name = &file;
  if (!arguments.is_import()) {
    auto database = std::make_unique<Database_file_indexed>(name->c_str(), Read_mode(ORVEX::binary_mode_read), false);
    if (!platform::os::exists(*name) || !database->initialize()) {
      database.reset();
      const std::optional<std::string> fault = database_fault(*name);
      report("Unable to open ZEB file:" + *name + ": " + fault.value_or("it cannot be read"));
      return nullptr;
    }
    // Records that do not follow a beginning-of-file record are no database.
    if (const std::optional<std::string> fault = beginning_fault(*database)) {
      report("Unable to open ZEB file:" + *name + ": " + *fault);
      return nullptr;
    }
    target_database = std::move(database);
    return target_database.get();
  }
  // An import holds the database's writer's lock until it is finished, and
  // writes a working copy of what is in place under the lock: a second
  // import waits and then works on what the first left. The database keeps
  // its old contents until the copy is finished.
  std::string cause;
  std::optional<ZEB::Database_update> update =
      ZEB::Database_update::begin(*name, station_written(), inputs_of(arguments), cause, {.waiting = &errors});
  if (!update) {
    report("error: cannot write the ZEB database " + *name + ": " + cause);
    return nullptr;
  }
  auto database = std::make_unique<Database_file_indexed>(update->access(), arguments.allow_16bit_floats);
  if (!database->initialize()) {
    report("error: cannot write the ZEB database " + *name);
    return nullptr;
  }
  target_update = std::move(update);
  target_name = *name;
  target_database = std::move(database);
  return target_database.get();
}

bool Convertor::finish_target_database(bool keep) {
  if (!target_database) return true;
  const bool written = keep && target_database->finish();
  target_database.reset();
  if (!target_update) return written;
  const std::string name = target_name;
  target_name.clear();
  // The lock is let go only once the database is in place (or left as it was).
  std::optional<ZEB::Database_update> update = std::move(target_update);
  target_update.reset();
  if (!keep) return false;
  if (!written) {
    report("error: cannot write the ZEB database " + name);
    return false;
  }
  std::string cause;
  if (!update->put_in_place(cause)) {
    report("error: cannot write the ZEB database " + name + ": " + cause);
    return false;
  }
  return true;
}

bool Convertor::admit_target_station(const Geolocation &station) {
  if (!target_database || !target_update) return false;
  const std::optional<std::string> other = target_update->admit_station(*target_database, station);
  if (!other) return true;
  report("error: cannot write the ZEB database " + target_name + ": " + *other);
  // Not opened again for the rest of the run.
  unavailable_database = target_name;
  finish_target_database(false);
  return false;
}

Station_written Convertor::station_written() const {
  return Station_written::none("the table names no station: the user named the database");
}

Geolocation_record *Convertor::get_geolocation_record() {
  return target_database ? target_database->get_geolocation_record() : nullptr;
}

}  // namespace ZEB::console
