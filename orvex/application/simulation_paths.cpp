#include "orvex/application/simulation_paths.h"

#include <optional>
#include <sstream>

#include "orvex/application/profile_strings.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_checked_entry.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

Simulation_paths::Master_simulation_parameters::Master_simulation_parameters(
    ORVEX::Version_number version, const std::string &settings_name_, const std::string &default_master_simulation_dir)
    : Versioned_parameters_data_record(settings_name_, version),
      settings_name(settings_name_),
      master_simulation_dir(default_master_simulation_dir) {}

bool Simulation_paths::Master_simulation_parameters::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  const bool result = Versioned_parameters_data_record::setup_parameters(record, for_write);
  ORVEX::expect_bounded_string(record, "master_simulation_directory", master_simulation_dir.text_reference(), 255);
  return result;
}

Simulation_paths::Simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &settings_name,
                                   const std::string &default_master_simulation_dir)
    : application_ini_filename(settings_name),
      master_simulation_parameters(ORVEX::Version_number{major, release, minor}, settings_name,
                                   default_master_simulation_dir) {
  compose_projects_dir();
  application_ini_filename.set_extension("ini");
}

void Simulation_paths::compose_projects_dir() {
  std::string composed = get_simulation_dir().text();
  if (!composed.empty() && composed.back() != '\\' && composed.back() != '/') composed += '/';
  projects_dir.set(composed + "Projects");
}

void Simulation_paths::set_simulation_root(const std::string &text) {
  ORVEX::Smart_directory_name &master = master_simulation_parameters.master_simulation_dir;
  master.set(text);
  if (!master.exists()) find_and_correct_simulation_directories();
  compose_projects_dir();
  projects_dir.create();
}

void Simulation_paths::find_and_correct_simulation_directories() {
  ORVEX::Smart_directory_name &master = master_simulation_parameters.master_simulation_dir;
  // A folder in this platform's own form (/…) names no drive to try.
  if (master.text().starts_with('/')) return;
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    // Only drives this platform maps to a folder: C: (the home folder) and
    // those named by VD_DRIVE_<letter>.
    if (drive != 'C' && !platform::os::environment_variable(std::string("VD_DRIVE_") + drive)) continue;
    master.set_drive(std::string(1, drive));
    if (master.exists()) return;
  }
  master.set_drive("C");
}

void setup_simulation_paths(uint8_t major, uint8_t release, uint8_t minor, const std::string &settings_name,
                            const std::string &default_master_simulation_dir) {
  setup_simulation_paths(new Simulation_paths(major, release, minor, settings_name, default_master_simulation_dir),
                         settings_name);
}

void setup_simulation_paths(Simulation_paths *object, const std::string &settings_name) {
  if (object != simulation_paths) delete simulation_paths;
  simulation_paths = object;
  ORVEX::Smart_directory_name settings_folder;
  settings_folder.set_special_folder(0x1C);
  ORVEX::Smart_directory_name own_folder(settings_name);
  settings_folder.compose_into(settings_name, own_folder, true);
  std::string failed;
  if (!platform::os::make_directories(own_folder.text(), &failed))
    simulation_paths->settings_folder_failure =
        "cannot make the folder " + failed + ": " + platform::os::last_failure().text;
  simulation_paths->application_ini_filename.set_path(own_folder);
  const std::string file = simulation_paths->application_ini_filename.text();
  simulation_paths->master_named_in_settings =
      platform::os::is_regular_file(file) &&
      ORVEX::OS_FS::read_profile_string(file, settings_name, "master_simulation_directory").has_value();
  ORVEX::VV_File(file.c_str()).get(simulation_paths->master_simulation_parameters);
  std::string root = simulation_paths->get_simulation_dir().text();
  // A relative name is a name in the settings file's folder (as
  // master_simulation_folder takes it), never one of the working folder.
  const std::string native = platform::os::native_path(root);
  const bool relative = simulation_paths->master_named_in_settings && !native.empty() && native.front() != '/';
  if (relative) {
    simulation_paths->master_as_written = root;
    root = platform::os::native_path(own_folder.text()) + "/" + native;
  }
  simulation_paths->set_simulation_root(root);
  if (relative) simulation_paths->master_resolved = simulation_paths->get_simulation_dir().text();
}

bool setdown_simulation_paths(std::ostream &errors) {
  if (!simulation_paths) return false;
  const std::string file = simulation_paths->application_ini_filename.text();
  // A folder the user named is written as named (a Windows form included);
  // the default in force is written as the folder this platform uses.
  ORVEX::Smart_directory_name &master = simulation_paths->master_simulation_parameters.master_simulation_dir;
  if (!simulation_paths->master_named_in_settings) master.set(platform::os::native_path(master.text()));
  // A relative name the file gave stays as written while it is the folder in force.
  if (!simulation_paths->master_as_written.empty() && master.text() == simulation_paths->master_resolved)
    master.set(simulation_paths->master_as_written);
  // The file is the suite's: the sections and keys of the other programs stay.
  simulation_paths->master_simulation_parameters.set_preserve_unexpected_entries(true);
  // Written as the program ends, after its window closed: a wait for another
  // program's lock freezes no window, and says what it waits for.
  ORVEX::VV_File settings_file(file.c_str());
  ORVEX::Document_save door(
      platform::os::Run_inputs::none("the suite's paths are saved from the values the program holds"),
      ORVEX::Document_save::Waiting::with_line);
  const bool written = door.save(settings_file, simulation_paths->master_simulation_parameters);
  if (!written) {
    std::string cause = simulation_paths->settings_folder_failure;
    if (cause.empty()) {
      // The write's own cause, unless the file's place tells a plainer one.
      cause = platform::os::last_failure().text;
      if (const std::optional<std::string> refused = platform::os::probe_output(file)) cause = *refused;
    }
    errors << "error: could not write " << file << ": " << cause << '\n';
  }
  delete simulation_paths;
  simulation_paths = nullptr;
  return written;
}

bool setdown_simulation_paths() {
  std::ostream *errors = simulation_paths ? simulation_paths->errors : nullptr;
  if (errors) return setdown_simulation_paths(*errors);
  std::ostringstream unheard;
  return setdown_simulation_paths(unheard);
}

std::string master_simulation_folder() {
  constexpr const char *suite_settings = "VD_suite";
  std::string master;
  if (simulation_paths && simulation_paths->master_simulation_parameters.settings_name == suite_settings) {
    master = simulation_paths->get_simulation_dir().text();
  } else {
    Simulation_paths::Master_simulation_parameters settings(ORVEX::Version_number{}, suite_settings,
                                                            Simulation_paths::default_root);
    const std::string file = platform::os::data_home() + "/" + suite_settings + "/" + suite_settings + ".ini";
    if (platform::os::is_regular_file(file)) ORVEX::VV_File(file.c_str()).get(settings);
    master = settings.master_simulation_dir.text();
  }
  if (master.empty()) master = Simulation_paths::default_root;
  std::string native = platform::os::native_path(master);
  // A relative name is a name in the settings file's folder, never one of
  // the working folder (scripts/install reads it so too).
  if (!native.empty() && native.front() != '/')
    native = platform::os::data_home() + "/" + suite_settings + "/" + native;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return native;
}

std::string in_master_simulation_folder(const std::string &relative) {
  return master_simulation_folder() + "/" + relative;
}
