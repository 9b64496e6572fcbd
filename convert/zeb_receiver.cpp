#include "convert/zeb_receiver.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <system_error>

#include "orvex/format/binary_file_interface.h"
#include "orvex/quality/quality.h"
#include "platform/os/file_system.h"
#include "zeb/library/time_query.h"

namespace ZEB {

namespace {

// The databases that targets of this process have completed: activating one
// of them again updates it.
std::set<std::string> &completed_databases() {
  static std::set<std::string> names;
  return names;
}

std::string absolute_text(const std::string &file_name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file_name, error);
  return error ? file_name : path.lexically_normal().string();
}

}  // namespace

Target::Target(const std::string &name_)
    : name(name_), file_name(name_ + ".ZEB"), partial_name(file_name + ".partial") {
  std::error_code error;
  std::filesystem::remove(partial_name, error);
  // The working file is made here, so that a folder that cannot take it is
  // named with its cause before anything is converted.
  if (std::ofstream made; !platform::os::open_for_writing(partial_name, made)) {
    problem = platform::os::last_failure().text;
    return;
  }
  std::int32_t mode = ORVEX::binary_mode_write;
  if (completed_databases().count(absolute_text(file_name)) && std::filesystem::exists(file_name, error)) {
    std::filesystem::copy_file(file_name, partial_name, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      problem = "cannot be copied for update: " + error.message();
      return;
    }
    mode = ORVEX::binary_mode_read_write;
  }
  auto opened = std::make_unique<Database_file_indexed>(partial_name.c_str(), mode, false);
  if (!opened->initialize()) {
    problem = "cannot be written (\"" + partial_name + "\" cannot be created)";
    opened.reset();
    std::filesystem::remove(partial_name, error);
    return;
  }
  database = std::move(opened);
}

Target::~Target() {
  if (!closed) commit();
}

bool Target::commit() {
  if (closed) return problem.empty();
  closed = true;
  if (!database) return false;
  const bool written = database->finish();
  database.reset();
  std::error_code error;
  if (!written) {
    problem = "cannot be written";
    std::filesystem::remove(partial_name, error);
    return false;
  }
  if (!platform::os::put_in_place(partial_name, file_name)) {
    problem = "cannot be given its name: " + platform::os::last_failure().text;
    return false;
  }
  completed_databases().insert(absolute_text(file_name));
  return true;
}

void Target::discard() {
  if (closed) return;
  closed = true;
  database.reset();
  std::error_code error;
  std::filesystem::remove(partial_name, error);
}

Receiver::Receiver(std::ostream &errors_) : errors(errors_) {}

Receiver::~Receiver() {
  current_target = nullptr;
  for (auto &target : targets)
    if (!target->is_closed() && !target->commit() && !target->get_problem().empty())
      errors << "error: target " << target->name << ".ZEB: " << target->get_problem() << std::endl;
}

std::int32_t Receiver::take_value(float value, std::uint32_t units_code, double date_time, const std::string &,
                                  std::uint32_t variable_code) {
  if (!current_target || !current_target->database) {
    errors << "No active target" << std::endl;
    ++dropped_count;
    return -1;
  }
  const Data_record_creation_layout *layout = creation_layout(variable_code);
  if (!layout) {
    ++dropped_count;
    return -1;
  }
  // The values of one day usually come one after another: one query serves them.
  if (!query || query_date_time != date_time) {
    query.emplace(date_time, UT_day, Time_query::at);
    query_date_time = date_time;
  }
  offered.set_code_fast(ORVEX::quality_measured);
  bool created = false;
  current_target->database->set_value(value, *query, units_code, offered, *layout, created, false);
  ++stored_count;
  return 0;
}

const Data_record_creation_layout *Receiver::creation_layout(std::uint32_t variable_code) {
  for (const auto &[code, layout] : layouts_by_variable)
    if (code == variable_code) return layout;
  const Data_record_creation_layout *layout = creators.find_creation_layout(variable_code);
  layouts_by_variable.emplace_back(variable_code, layout);
  return layout;
}

std::int32_t Receiver::take_values(const ORVEX::Dynamic_array<float> &, std::uint32_t, double, const std::string &,
                                   std::uint32_t) {
  return -1;
}

std::vector<std::unique_ptr<Target>>::iterator Receiver::find(const std::string &name) {
  for (auto it = targets.begin(); it != targets.end(); ++it)
    if ((*it)->is_key_string(name)) return it;
  return targets.end();
}

bool Receiver::activate_target(const std::string &name) {
  if (current_target && current_target->is_key_string(name)) return current_target->is_open();
  const auto found = find(name);
  if (found != targets.end()) {
    current_target = found->get();
    return current_target->is_open();
  }
  targets.push_back(std::make_unique<Target>(name));
  current_target = targets.back().get();
  return current_target->is_open();
}

const char *Receiver::get_target_name(std::string &name) const {
  if (current_target) name = current_target->name;
  return name.c_str();
}

bool Receiver::deactivate_target(const std::string &name) {
  const auto found = find(name);
  if (found == targets.end()) return false;
  if (current_target == found->get()) current_target = nullptr;
  if (!(*found)->is_closed() && !(*found)->commit() && !(*found)->get_problem().empty())
    errors << "error: target " << name << ".ZEB: " << (*found)->get_problem() << std::endl;
  targets.erase(found);
  return true;
}

bool Receiver::discard_target(const std::string &name) {
  const auto found = find(name);
  if (found == targets.end()) return false;
  if (current_target == found->get()) current_target = nullptr;
  (*found)->discard();
  targets.erase(found);
  return true;
}

Database_file_indexed *Receiver::get_database() const {
  return current_target ? current_target->database.get() : nullptr;
}

}  // namespace ZEB
