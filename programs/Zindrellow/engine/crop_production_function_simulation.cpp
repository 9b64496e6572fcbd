#include "programs/Zindrellow/engine/crop_production_function_simulation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "Verdano/source/management_events.h"
#include "Verdano/source/management_parameters_4_14.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/scenario_forms.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/application/suite_directory.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/parameter_document.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Zindrellow/engine/irrigation_adjustment.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/record_type_distinguisher.h"
#include "zeb/library/time_query.h"
#include "zeb/library/zeb_date_time.h"

namespace Zindrellow {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t millimetre = ORVEX::units_code::mm;
constexpr int level_count = 16;
using Verdano::least_irrigation_mm;

// Reads the scenario; false, with the cause when asked, when it or a file it
// inherits cannot be read (the model options of a run may lie in that file).
bool read_scenario(version4_14::Verdano_scenario &scenario, const std::string &file, std::string *cause = nullptr) {
  ORVEX::VV_File reader(file.c_str());
  // The reader's own messages are said once, as the cause.
  std::ostringstream said;
  reader.set_errors(said);
  if (!reader.get(scenario)) {
    if (cause) *cause = "the file cannot be read as a scenario (parameter) file";
    return false;
  }
  if (!reader.inherited_not_read().empty()) {
    if (cause) {
      const std::string &name = reader.inherited_not_read().front();
      const ORVEX::VV_Data_source::Inherit_failure &failure = reader.inherited_failures().front();
      if (ORVEX::ascii::trimmed(name, " \t").empty()) {
        *cause = "an inherit line names no file";
      } else {
        *cause = "the file it inherits, " + name;
        if (!failure.resolved.empty()) *cause += " (" + failure.resolved + ")";
        *cause += ", " + (failure.cause.empty() ? std::string("cannot be read") : failure.cause);
      }
    }
    return false;
  }
  return true;
}

// Makes the relative file and folder names of the scenario's own lines full
// from its folder, except the options' placeholders for no report format and
// no output options ("no_format.fmt", "no_options.vd_output_options"): a
// name that still holds its default, as the base wrote it or because the
// base lacks the entry, names no file and stays as written. A name the
// scenario takes from a file it inherits is a name in that file's folder: it
// stays as read, so that the variant leaves it to that file.
void make_names_full_but_placeholders(version4_14::Verdano_scenario &scenario, const std::string &folder) {
  using Name = ORVEX::OS::Directory_entry_name_concrete;
  const version4_14::Verdano_scenario defaults;
  const std::pair<Name *, const Name *> placeholders[] = {{&scenario.report_format, &defaults.report_format},
                                                          {&scenario.output_options, &defaults.output_options}};
  std::vector<std::pair<Name *, const Name *>> kept;
  for (const auto &[name, default_name] : placeholders)
    if (std::string_view(name->c_str()) == default_name->c_str()) kept.emplace_back(name, default_name);
  const auto &inherited = scenario.ref_inherited_values();
  const std::vector<std::pair<std::string, std::string>> made_full = ORVEX::make_file_names_full(scenario, folder);
  for (const auto &[name, default_name] : kept) name->set_cstr(default_name->c_str());
  std::map<std::string, std::string> from_inherited_files;  // place, text as read
  for (const auto &[place, before] : made_full)
    if (inherited.contains(place)) from_inherited_files.emplace(place, before);
  if (from_inherited_files.empty()) return;
  scenario.expect_structure(true);
  std::string key;
  ORVEX::for_each_item(scenario.get_sections(), [&](ORVEX::Item *section_item) {
    auto *section = static_cast<ORVEX::VV_Section *>(section_item);
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      auto *entry = static_cast<ORVEX::VV_abstract_entry *>(item);
      key.clear();
      entry->get_key(key);
      const std::string place = section->get_name() + '\n' + key;
      if (const auto found = from_inherited_files.find(place);
          found != from_inherited_files.end() && ORVEX::names_a_file(*entry))
        entry->set_str(found->second.c_str());
    });
  });
  scenario.delete_structure();
}

// The scenario's text without its [inherit] block (the variant names the
// inherited files itself).
std::string without_inherit_block(const std::string &text) {
  std::istringstream in(text);
  std::string line, kept;
  bool inherit = false;
  while (std::getline(in, line)) {
    std::string_view header = line;
    while (!header.empty() && (header.back() == '\r' || header.back() == ' ')) header.remove_suffix(1);
    if (header.starts_with('[')) inherit = header == "[inherit]";
    if (!inherit) kept += line + "\n";
  }
  return kept;
}

bool is_absolute_name(const std::string &name) {
  return name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':') ||
         name.starts_with('<');
}

// The name from the working folder made full and without "." and ".."
// components (taken lexically, as the parameter reader takes them), so that
// names resolved against the scenario's folder stay right from every
// variant's folder and read back.
std::string full_name(const std::string &name) {
  if (name.empty()) return name;
  std::error_code error;
  const fs::path path = fs::absolute(fs::path(platform::os::native_path(name)), error);
  return error ? name : path.lexically_normal().string();
}

// The entries of the folder that bear the file's name in any letter case.
std::vector<fs::path> entries_named(const fs::path &file) {
  std::vector<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end; entry.increment(error))
    if (ORVEX::ascii::equal_ignoring_case(entry->path().filename().string(), file.filename().string()))
      found.push_back(entry->path());
  return found;
}

// What an earlier run left as the base run's daily output: moved aside while
// the base run writes its own, so that only what that run writes is read,
// and put back when it writes none.
class Earlier_output {
public:
  explicit Earlier_output(const fs::path &file) {
    for (const fs::path &entry : entries_named(file)) moved.emplace_back(entry, entry.string() + ".earlier_run");
  }
  ~Earlier_output() { put_back(); }
  Earlier_output(const Earlier_output &) = delete;
  Earlier_output &operator=(const Earlier_output &) = delete;
  // False, with the file in why, when one cannot be moved aside.
  bool set_aside(std::string &why) {
    for (auto it = moved.begin(); it != moved.end(); ++it)
      if (!platform::os::rename_entry(it->first.string(), it->second.string())) {
        why = it->first.string() +
              ": the daily output of an earlier run cannot be moved aside: " + platform::os::last_failure().text;
        moved.erase(it, moved.end());
        put_back();
        return false;
      }
    return true;
  }
  void put_back() {
    for (const auto &[original, aside] : moved) platform::os::rename_entry(aside.string(), original.string());
    moved.clear();
  }
  void discard() {
    for (const auto &[original, aside] : moved) platform::os::remove_file(aside.string());
    moved.clear();
  }

private:
  std::vector<std::pair<fs::path, fs::path>> moved;  // original, aside
};

}  // namespace

CPF_Irrigation_event::CPF_Irrigation_event(int32_t date_key, float amount_mm) : amount(amount_mm) {
  date.set_date32(date_key);
  synchronization.set_actual_date(ORVEX::Date_clad_32(date_key));
}

const char *CPF_Irrigation_event::label_string(std::string &buffer) const {
  buffer.clear();
  return buffer.c_str();
}

std::string variant_tag(int level, bool fixed) { return fixed ? "fixed_adj" : std::to_string(level); }

bool is_scenario_argument(const std::string &argument) {
  // A folder scenario's file is named by its extension alone.
  const std::string name = ::ORVEX::ascii::to_lower(argument);
  return name.ends_with(".vdn") || name.ends_with(".verdano_scenario");
}

std::unique_ptr<legacy::Verdano::Verdano_scenario_directory> scenario_directory_of(const std::string &scenario_file) {
  // The folder class takes its folder from a file name without its extension.
  const fs::path folder = Verdano::scenario_folder_of(scenario_file).lexically_normal();
  return std::make_unique<legacy::Verdano::Verdano_scenario_directory>(
      (folder.has_filename() ? folder : folder.parent_path()).string() + ".vdn");
}

std::string scenario_argument(const std::vector<std::string> &arguments) {
  std::string scenario;
  for (const std::string &argument : arguments)
    if (is_scenario_argument(argument)) scenario = argument;
  return scenario;
}

std::optional<std::string> scenario_fault(const std::string &scenario_file) {
  if (scenario_file.empty()) return "no scenario file was given";
  if (!platform::os::exists(scenario_file)) return "the scenario file does not exist";
  if (const std::optional<std::string> cause = platform::os::probe_input(scenario_file))
    return "the scenario cannot be read: " + *cause;
  version4_14::Verdano_scenario scenario;
  if (const auto reason = ORVEX::foreign_document_reason(scenario_file, scenario.get_primary_section_name()))
    return "the file cannot be read as a scenario (parameter) file: " + *reason;
  std::string cause;
  if (!read_scenario(scenario, scenario_file, &cause)) return cause;
  return std::nullopt;
}

std::string model_not_installed(const VD::Suite_Directory &suite) {
  return std::string(suite.Verdano().c_str()) + ": the model program (Verdano_5 or Verdano_4) is not installed there" +
         (suite.is_valid() ? "" : "; no suite is installed (scripts/install installs one)");
}

bool trash_below(const std::string &base_folder, const std::string &folder, std::string &why) {
  std::error_code error;
  const fs::path base = fs::absolute(fs::path(base_folder), error).lexically_normal();
  const fs::path target = fs::absolute(fs::path(folder), error).lexically_normal();
  const fs::path relative = target.lexically_relative(base);
  if (relative.empty() || relative == "." || *relative.begin() == "..") {
    why = "the folder does not lie below the scenario's folder " + base.string();
    return false;
  }
  fs::path step = base;
  for (const fs::path &component : relative) {
    step /= component;
    const fs::file_status status = fs::symlink_status(step, error);
    if (!fs::exists(status)) return true;  // nothing to move
    if (fs::is_symlink(status)) {
      why = step.string() + " is a link: nothing is moved through it";
      return false;
    }
  }
  if (!legacy::Verdano::delete_through_shell(legacy::Verdano::Smart_directory_name(target.string()), false)) {
    why = "it could not be moved to the trash: " + platform::os::last_failure().text;
    return false;
  }
  return true;
}

Crop_production_function_simulation::Crop_production_function_simulation(const std::string &scenario_file,
                                                                         const VD::Suite_Directory &suite,
                                                                         std::ostream &log)
    : legacy::ORVEX::Smart_file_name(full_name(scenario_file)), suite(suite), log(log) {
  run_program = [](const std::vector<std::string> &argv, const std::string &working_folder) {
    return platform::os::run_process_in(argv, working_folder);
  };
}

Crop_production_function_simulation::~Crop_production_function_simulation() = default;

void Crop_production_function_simulation::report(const std::string &message) {
  failed = true;
  notify(message);
}

void Crop_production_function_simulation::notify(const std::string &message) {
  log << "Zindrellow: " << message << std::endl;
  if (on_message) on_message(message);
}

std::string Crop_production_function_simulation::resolved_against_scenario(const std::string &name) const {
  const std::string native =
      platform::os::native_path(is_absolute_name(name) ? name : (fs::path(text()).parent_path() / name).string());
  // Without "." and "..": the parameter reader takes an absolute name that
  // holds them for a relative one.
  return native.starts_with('/') ? fs::path(native).lexically_normal().string() : native;
}

std::string Crop_production_function_simulation::with_full_newest_names(const std::string &base_text) const {
  // Identifiers such as LBF_ID are no names.
  version4_14::Verdano_scenario this_build;
  this_build.expect_structure(false);
  Verdano::Scenario newest;
  newest.expect_structure(false);
  std::set<std::string> only_newest = ORVEX::file_name_entry_places(newest);
  for (const std::string &place : ORVEX::file_name_entry_places(this_build)) only_newest.erase(place);
  return ORVEX::with_full_names(base_text, only_newest, fs::path(text()).parent_path().string());
}

bool Crop_production_function_simulation::find_model() {
  if (model.empty()) model = Verdano::model_program(suite, Verdano::Model_choice::version_5_first);
  return !model.empty();
}

bool Crop_production_function_simulation::run_model(const std::string &scenario_file) {
  if (!find_model()) {
    report(model_not_installed(suite));
    return false;
  }
  // The scenario by its full path; the word NOGRAPH asks for no run-time graph.
  std::string failure;
  const std::optional<Verdano::Model_run> run = Verdano::model_run(model, scenario_file, {"NOGRAPH"}, failure);
  if (!run) {
    report(failure);
    return false;
  }
  const std::string &scenario = run->scenario;
  const fs::path folder = run->folder;
  std::vector<std::string> argv{run->program, scenario};
  argv.insert(argv.end(), run->arguments.begin(), run->arguments.end());
  const std::optional<int> status = run_program(argv, run->folder);
  if (!status && stop_requested && *stop_requested) {
    report(scenario + ": the model run was stopped before it ended: what it wrote in " + (folder / "Output").string() +
           " is not finished");
    return false;
  }
  if (!status) {
    report(model + ": the model could not be started, or did not end normally, on " + scenario);
    return false;
  }
  if (*status != 0) {
    report(model + ": the model ended with status " + std::to_string(*status) + " on " + scenario);
    return false;
  }
  return true;
}

bool Crop_production_function_simulation::read_optimal_irrigation(const std::string &daily_database) {
  irrigation_events.delete_all_items();
  std::error_code error;
  if (!fs::exists(fs::symlink_status(daily_database, error))) {
    report(daily_database + ": the base run wrote no daily output");
    return false;
  }
  if (const std::optional<std::string> fault = ZEB::database_fault(daily_database)) {
    report(daily_database + ": " + *fault);
    return false;
  }
  ZEB::Database_file_indexed database(daily_database.c_str(), ORVEX::binary_mode_read, false);
  database.set_index_policy(ZEB::run_controller_index_policy);
  if (!database.initialize()) {
    // The file read whole a moment ago: what changed in it, or why it cannot be opened now.
    report(daily_database + ": the daily output database cannot be read: " +
           ZEB::database_fault(daily_database).value_or(platform::os::last_failure().text));
    return false;
  }
  // Without the model's irrigation series every level would repeat the
  // unirrigated run; a series of zeros is a base run without irrigation.
  const ZEB::Variable_index_list &index = database.get_variable_index();
  if (!index.contains({daily_series_record, irrigation_variable})) {
    std::ostringstream message;
    message << daily_database << ": the daily output database holds no irrigation series of the model (variable 0x"
            << std::hex << irrigation_variable << " at record 0x" << daily_series_record << ")";
    const uint16_t float16_record = daily_series_record | ZEB::record_code_float16_set;
    if (index.contains({float16_record, irrigation_variable}))
      message << "; its series of 16-bit values (record 0x" << float16_record << ") is not read";
    report(message.str() + ": no variant is run");
    database.finish();
    return false;
  }
  const double earliest = database.get_earliest_date_time(0, 0);
  const double latest = database.get_latest_date_time(0, 0);
  if (earliest > latest) {
    report(daily_database + ": the daily output database holds no daily values");
    database.finish();
    return false;
  }
  for (double day = ZEB::date_part(earliest); day <= latest; day = ZEB::add_days(day, 1)) {
    const ZEB::Time_query_single_date query(day, ORVEX::units_code::day, ZEB::Time_query::at);
    uint32_t units = millimetre;
    ORVEX::Quality_clad quality(0);
    const float amount = database.get_value(daily_series_record, irrigation_variable, query, units, quality);
    // A missing or invalid value is no irrigation.
    if (quality.get_code() >= ORVEX::quality_not_valid) continue;
    if (std::fabs(amount) >= least_irrigation_mm)
      irrigation_events.append(new CPF_Irrigation_event(ZEB::date_part(day), amount));
  }
  database.finish();
  return true;
}

Crop_production_function_simulation::Variant Crop_production_function_simulation::write_variant(
    int level, const ORVEX::Dynamic_array<float> *factors, const ORVEX::Dynamic_array<uint32_t> *date_keys) {
  const bool fixed = factors && date_keys;
  const std::string tag = variant_tag(level, fixed);
  Variant variant;
  variant.scenario_file = (fs::path(scenario_directory_of(text())->CPF_water.text()) / (tag + ".vdn")).string();

  version4_14::Verdano_scenario scenario;
  if (!read_scenario(scenario, text())) {
    report(text() + ": the scenario cannot be read again for the variant " + tag);
    return variant;
  }
  legacy::Verdano::Verdano_scenario_directory variant_directory(variant.scenario_file);
  legacy::Verdano::Database_directory &database = variant_directory.database(true);
  variant.database_folder = database.text();
  const legacy::Verdano::Smart_directory_name &management_folder = database.management(true);
  if (!platform::os::make_directories(management_folder.text()) ||
      !platform::os::make_directories(variant_directory.output.text())) {
    report(management_folder.text() + ": the folders of the variant " + tag +
           " cannot be made: " + platform::os::last_failure().text);
    return variant;
  }
  const std::string management_file = (fs::path(management_folder.text()) / "irrigation.mgs").string();

  scenario.CPF_irrigation_disable = true;
  scenario.CPF_water = false;
  scenario.CPF_water_percents = 0;
  scenario.description += " crop production function " + tag + "% of optimal irrigation amounts";
  scenario.fixed_management.set_string(management_file);
  // The files the base inherits from, by their full names from the variant's folder.
  ORVEX::Text_list &inherited = scenario.ref_inherit_list();
  std::vector<std::string> names;
  ORVEX::for_each_item(inherited, [&](ORVEX::Item *item) {
    std::string name;
    item->append_to_string(name);
    names.push_back(resolved_against_scenario(name));
  });
  inherited.delete_all_items();
  for (const std::string &name : names) inherited.add_string(name);
  make_names_full_but_placeholders(scenario, fs::path(text()).parent_path().string());

  // Written over the base's own lines, so that what the record does not
  // declare, the comment lines and the line ends stay as the base has them:
  // the save takes them from a copy of those lines (the names only the
  // newest scenario declares made full) in a private working folder, and
  // writes the variant once, only where its bytes change. The variant is
  // this run's new file: a link at its path is replaced (the file it names
  // stays as it was), and a file of its name in other letter case is left
  // alone.
  const std::optional<std::string> base_text = platform::os::read_file(text());
  ORVEX::VV_File variant_writer(variant.scenario_file.c_str());
  variant_writer.set_new_output(true);
  // The base scenario and the files it inherits from are never replaced by a
  // variant's files; the run is the window's, which never waits for another
  // program's lock.
  platform::os::Run_inputs inputs(names);
  inputs.add(text());
  ORVEX::Document_save door(std::move(inputs), ORVEX::Document_save::Waiting::never);
  const std::optional<std::string> working = platform::os::make_private_directory();
  const std::string base_lines = working ? (fs::path(*working) / "base_lines.vdn").string() : std::string();
  const bool lines_ready = base_text && working &&
                           ORVEX::Document_save(platform::os::Run_inputs::none("a private copy of the base's lines"),
                                                ORVEX::Document_save::Waiting::never)
                               .put_text(base_lines, with_full_newest_names(without_inherit_block(*base_text)));
  if (lines_ready) variant_writer.keep_unexpected_entries_of(base_lines);
  const bool written = lines_ready && door.save(variant_writer, scenario);
  if (working) platform::os::remove_tree(*working);
  // The cause of a failed write, as it follows "cannot be written: ".
  const auto cause = [&door] {
    return door.failure().empty() ? platform::os::last_failure().text : door.failure_cause();
  };
  if (!written) {
    report(variant.scenario_file + ": the variant scenario cannot be written: " + cause());
    return variant;
  }

  version4_14::Management_parameters management;
  management.description = "crop production function simulation " + tag + "% of optimal irrigation amount";
  std::string overflow;  // the first day whose share is no finite amount
  if (level != 0 || fixed) {
    ORVEX::for_each_item(irrigation_events, [&](ORVEX::Item *item) {
      const auto *day = dynamic_cast<const CPF_Irrigation_event *>(item);
      if (!day) return;
      const int32_t key = day->date.get_date32();
      float factor = static_cast<float>(level * 0.01);
      if (fixed) {
        uint32_t index = 0;
        factor = date_keys->find_index(static_cast<uint32_t>(key), index) ? factors->get(index) : 1.0f;
      }
      // A day whose share is no irrigation gets no event, as at level 0.
      const float amount = day->amount * factor;
      if (!std::isfinite(amount)) {
        if (overflow.empty())
          overflow = std::to_string(key) + ": " + std::to_string(day->amount) + " mm times " + std::to_string(factor);
        return;
      }
      if (std::fabs(amount) < least_irrigation_mm) return;
      auto *event = version4_14::new_event<Irrigation_event>();
      event->date.set_date32(key);
      event->synchronization.set_actual_date(ORVEX::Date_clad_32(key));
      event->operation.amount_mm = amount;
      management.irrigation_events.append(event);
    });
  }
  if (!overflow.empty()) {
    report(management_file + ": the irrigation of the variant " + tag + " on " + overflow +
           " is no finite amount: the variant is not run");
    return variant;
  }
  database.create();
  ORVEX::VV_File management_writer(management_file.c_str());
  management_writer.set_new_output(true);
  if (!door.save(management_writer, management)) {
    report(management_file + ": the management file of the variant " + tag + " cannot be written: " + cause());
    return variant;
  }
  variant.written = true;
  return variant;
}

bool Crop_production_function_simulation::run_variant(const Variant &variant) {
  if (!variant.written) return false;
  const bool ran = run_model(variant.scenario_file);
  std::string why;
  if (!trash_below(scenario_directory->text(), variant.database_folder, why))
    report(variant.database_folder + ": " + why);
  return ran;
}

std::optional<std::string> Crop_production_function_simulation::refusal() {
  version4_14::Verdano_scenario scenario;
  if (const std::optional<std::string> fault = scenario_fault(text()))
    return text() + ": " + *fault + ": nothing is run";
  read_scenario(scenario, text());
  if (!find_model()) return model_not_installed(suite);
  if (uses_adjustment_file(scenario)) return std::nullopt;
  if (!scenario.CPF_water_percents_unread.empty())
    return text() + ": water_percents=" + scenario.CPF_water_percents_unread +
           " of [crop_production_function] is not a hexadecimal mask of levels: nothing is run";
  if ((scenario.CPF_water_percents & ((1u << level_count) - 1u)) == 0)
    return text() + ": water_percents of [crop_production_function] selects no irrigation level: nothing is run";
  return std::nullopt;
}

bool Crop_production_function_simulation::uses_adjustment_file(const version4_14::Verdano_scenario &scenario) const {
  const std::string name = scenario.CPF_irrigation_adjustment.c_str();
  std::error_code error;
  return is_adjustment_named(scenario) && fs::is_regular_file(resolved_against_scenario(name), error);
}

bool Crop_production_function_simulation::is_adjustment_named(const version4_14::Verdano_scenario &scenario) const {
  const std::string name = scenario.CPF_irrigation_adjustment.c_str();
  return !name.empty() && name != version4_14::Verdano_scenario().CPF_irrigation_adjustment.c_str();
}

bool Crop_production_function_simulation::run(bool &abort_requested, Progress &progress) {
  failed = false;
  stop_requested = &abort_requested;
  // Nothing is made before the scenario, the model and what to run are known.
  if (const std::optional<std::string> refused = refusal()) {
    report(*refused);
    return false;
  }
  version4_14::Verdano_scenario scenario;
  read_scenario(scenario, text());
  const std::string adjustment_file = resolved_against_scenario(scenario.CPF_irrigation_adjustment.c_str());
  const bool adjustment_named = is_adjustment_named(scenario);
  const bool adjusted = uses_adjustment_file(scenario);
  const uint32_t mask = scenario.CPF_water_percents & ((1u << level_count) - 1u);
  std::error_code error;
  scenario_directory = scenario_directory_of(text());
  if (!platform::os::make_directories(scenario_directory->output.text())) {
    report(scenario_directory->output.text() +
           ": the scenario's Output folder cannot be made: " + platform::os::last_failure().text);
    return false;
  }
  // The daily output is found whatever the letter case the model gives its name.
  const fs::path daily_name = scenario_directory->file(legacy::Verdano::Verdano_scenario_directory::daily_zeb).text();
  Earlier_output earlier(daily_name);
  std::string why;
  if (!earlier.set_aside(why)) {
    report(why + "; nothing is run");
    return false;
  }
  const bool base_ran = run_model(text());
  const std::vector<fs::path> written = entries_named(daily_name);
  if (!base_ran || written.empty()) {
    earlier.put_back();
    if (base_ran) report(daily_name.string() + ": the base run wrote no daily output: no variant is run");
    return false;
  }
  earlier.discard();
  const fs::path daily =
      std::find(written.begin(), written.end(), daily_name) != written.end() ? daily_name : written[0];
  if (!read_optimal_irrigation(daily.string())) return false;

  if (adjustment_named && !adjusted)
    notify(adjustment_file + ": the irrigation adjustment file the scenario names " +
           (fs::exists(adjustment_file, error) ? "is no file" : "was not found") +
           "; the irrigation levels are run instead");
  if (adjusted) {
    float largest = 0;
    ORVEX::for_each_item(irrigation_events, [&](ORVEX::Item *item) {
      if (const auto *day = dynamic_cast<const CPF_Irrigation_event *>(item))
        largest = std::max(largest, std::fabs(day->amount));
    });
    std::ifstream in(adjustment_file, std::ios::binary);
    const Irrigation_adjustments adjustments = read_irrigation_adjustments(in, largest);
    if (adjustments.unreadable_line != 0)
      report(adjustment_file + ": line " + std::to_string(adjustments.unreadable_line) + ": " +
             adjustments.unreadable_reason + "; only the " + std::to_string(adjustments.count) +
             " triples before it are used");
    run_variant(write_variant(0, &adjustments.factors, &adjustments.date_keys));
    return !failed;
  }

  int selected = 0;
  for (int i = 0; i < level_count; ++i) selected += (mask >> i) & 1u;
  progress.set_maximum(selected);
  for (int i = 0; i < level_count; ++i) {
    if (abort_requested) break;
    const int level = 10 * i;
    std::string failures;
    legacy::Verdano::delete_contents(
        legacy::Verdano::subfolder(scenario_directory->CPF_water, variant_tag(level, false)), failures, true);
    if ((mask >> i) & 1u) {
      run_variant(write_variant(level, nullptr, nullptr));
      progress.step();
    }
    if (process_messages) process_messages();
  }
  return !failed;
}

}  // namespace Zindrellow
