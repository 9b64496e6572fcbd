#include "convert/console_convertor.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <istream>

#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "platform/os/terminal.h"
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

int Convertor::convert() {
  int result = 1;
  if (!arguments.problem.empty())
    report("error: " + arguments.problem);
  else
    result = arguments.is_import() ? perform_import() : perform_export();
  if (error) pause_at_terminal();
  return result;
}

std::uint32_t Convertor::import_stream(std::istream &stream) {
  std::uint32_t imported = 0;
  std::string line;
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
    auto database = std::make_unique<Database_file_indexed>(name->c_str(), ORVEX::binary_mode_read, false);
    if (!platform::os::exists(*name) || !database->initialize()) {
      report("Unable to open ZEB file:" + *name);
      return nullptr;
    }
    target_database = std::move(database);
    return target_database.get();
  }
  // An import writes a working copy; the database keeps its old contents
  // until the copy is finished.
  const std::optional<std::string> beside = platform::os::make_file_beside(*name);
  if (!beside || (platform::os::exists(*name) && !platform::os::copy_file(*name, *beside, false))) {
    if (beside) platform::os::remove_file(*beside);
    report("error: cannot write the ZEB database " + *name + ": " + platform::os::last_failure().text);
    return nullptr;
  }
  const bool existed = platform::os::exists(*name);
  auto database = std::make_unique<Database_file_indexed>(
      beside->c_str(), existed ? ORVEX::binary_mode_read_write : ORVEX::binary_mode_write,
      arguments.allow_16bit_floats);
  if (!database->initialize()) {
    platform::os::remove_file(*beside);
    report("error: cannot write the ZEB database " + *name);
    return nullptr;
  }
  working_file = *beside;
  target_name = *name;
  target_database = std::move(database);
  return target_database.get();
}

bool Convertor::finish_target_database(bool keep) {
  if (!target_database) return true;
  const bool written = keep && target_database->finish();
  target_database.reset();
  if (working_file.empty()) return written;
  const std::string working = working_file, name = target_name;
  working_file.clear();
  target_name.clear();
  if (!keep) {
    platform::os::remove_file(working);
    return false;
  }
  if (!written || !platform::os::put_in_place(working, name)) {
    platform::os::remove_file(working);
    report("error: cannot write the ZEB database " + name);
    return false;
  }
  return true;
}

Geolocation_record *Convertor::get_geolocation_record() {
  return target_database ? target_database->get_geolocation_record() : nullptr;
}

}  // namespace ZEB::console
