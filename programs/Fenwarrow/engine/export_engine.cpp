#include "programs/Fenwarrow/engine/export_engine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_extension.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/chronometry/local_clock.h"
#include "platform/os/file_system.h"
#include "platform/os/named_entry.h"

namespace Verdano {

namespace fs = std::filesystem;

namespace {

// Whether the name has the extension (whatever its case) by this program's
// split rule: a slash separates before a later backslash, and a dot that
// begins the name or follows another dot starts no extension.
bool has_extension(const std::string &name, const std::string &wanted) {
  return ORVEX::OS::has_extension(name, wanted, {.leading_dot_in_name = true, .doubled_dot_in_name = true});
}

// The ".Verdano_scenario" of the nearest folder above the folder that holds
// one, as the model finds its scenario from a folder without one; none. Here
// and below every name is the system's: one that a folder listing gave or
// that exists as written, so it is handed to the system as it stands (a
// backslash in it is part of a name).
std::optional<fs::path> scenario_above(const fs::path &folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error).lexically_normal();
  if (error) return std::nullopt;
  for (fs::path at = absolute.parent_path(); !at.empty(); at = at.parent_path()) {
    if (platform::os::named_entry_type((at / scenario_file_name).string()) == 8) return at / scenario_file_name;
    if (at == at.parent_path()) break;
  }
  return std::nullopt;
}

// A folder without a scenario file of its own that holds season results:
// the run of the scenario, its path taken below the scenario's folder.
Scenario_run inherited_run(const fs::path &scenario, const fs::path &folder) {
  std::error_code error;
  const fs::path top = fs::absolute(Scenario_export_engine::scenario_folder(scenario), error).lexically_normal();
  fs::path at = fs::absolute(folder, error).lexically_normal();
  if (at.filename().empty()) at = at.parent_path();  // named with a separator at its end
  return {scenario, folder, at.lexically_relative(top), {}};
}

// Where the search is: the folder's path below the searched folder, whether
// the folder is or lies in the folder of a scenario found, and whether it is
// the folder of a ".vdn" beside it.
struct Search_place {
  fs::path below_search;
  bool in_scenario_folder = false;
  bool of_vdn = false;
};

// A scenario file found in a scenario's folder: its run, named by its
// folder's path below the searched folder, since the runs of several
// scenarios (a run controller's variants) share their own names.
Scenario_run nested_run(const fs::path &scenario_file, const fs::path &below_search) {
  Scenario_run run = run_of_scenario(scenario_file);
  run.below_search = below_search;
  return run;
}

// Every run below the folder: a scenario file of either form, the folder's
// own first, then its ".vdn" files, then its subfolders' depth first
// (folders whose names begin with "." are not entered). A folder with season
// results and no scenario file of its own is a run of the nearest
// ".Verdano_scenario" above it (inherited), unless a ".vdn" beside it names
// it as its own folder; that scenario's own run, when it has no results, is
// left out once runs below it are found.
void find_runs(const fs::path &folder, std::vector<Scenario_run> &found, const std::optional<fs::path> &inherited,
               const Search_place &place = {}) {
  const fs::path own = folder / scenario_file_name;
  const bool has_own = platform::os::named_entry_type(own.string()) == 8;
  const std::size_t own_at = found.size();
  if (has_own && place.in_scenario_folder)
    found.push_back(nested_run(own, place.below_search));
  else if (has_own)
    found.push_back(run_of_scenario(own));
  else if (inherited && !place.of_vdn && season_output_of(folder))
    found.push_back(inherited_run(*inherited, folder));
  const auto entries = platform::os::list_named_directory(folder.string(), false);
  if (!entries) return;
  std::vector<std::string> subfolders, vdn_files;
  for (const platform::os::Directory_entry &entry : *entries) {
    if (entry.name.empty() || entry.name.front() == '.') continue;
    if (entry.is_directory && !entry.is_link)
      subfolders.push_back(entry.name);
    else if (!entry.is_directory && Scenario_export_engine::is_vdn_file(folder / entry.name))
      vdn_files.push_back(entry.name);
  }
  // The same order on every file system.
  std::sort(vdn_files.begin(), vdn_files.end());
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string &name : vdn_files)
    if (place.in_scenario_folder || has_own)
      found.push_back(nested_run(
          folder / name, place.below_search / Scenario_export_engine::scenario_folder(name).lexically_normal()));
    else
      found.push_back(run_of_scenario(folder / name));
  const std::size_t below_at = found.size();
  for (const std::string &name : subfolders) {
    // A subfolder is a scenario's folder when a ".vdn" of its name lies
    // beside it (any case of the extension).
    const bool of_vdn = std::any_of(vdn_files.begin(), vdn_files.end(), [&name](const std::string &vdn) {
      return vdn.size() == name.size() + 4 && vdn.compare(0, name.size(), name) == 0;
    });
    find_runs(folder / name, found, has_own ? std::optional<fs::path>(own) : inherited,
              {place.below_search / name, place.in_scenario_folder || has_own || of_vdn, of_vdn});
  }
  const bool inherited_below = std::any_of(found.begin() + static_cast<std::ptrdiff_t>(below_at), found.end(),
                                           [&own](const Scenario_run &run) { return run.scenario == own; });
  if (has_own && inherited_below && !season_output_of(folder))
    found.erase(found.begin() + static_cast<std::ptrdiff_t>(own_at));
}

// A name split by this program's rule (a slash separates before a later
// backslash): the folder part ("" when none, "/" for the root) and the last
// component.
struct Split_name {
  std::string folder;
  std::string last;
};
Split_name split_name(const std::string &given) {
  std::string text = given;
  // A folder named with a slash at its end is the folder itself (a backslash
  // there may end a name that holds it).
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  ORVEX::OS::Directory_entry_name_concrete entry(text);
  entry.set_split_rule(ORVEX::OS::Directory_entry_name_abstract::Split_rule::slash_first);
  const std::wstring &full = entry.full_name();
  const std::wstring::size_type separator = entry.find_last_separator();
  if (separator == std::wstring::npos) return {"", ORVEX::OS::narrowed(full)};
  return {ORVEX::OS::narrowed(separator == 0 ? full.substr(0, 1) : full.substr(0, separator)),
          ORVEX::OS::narrowed(full.substr(separator + 1))};
}

// The entry "<folder>.vdn" (any case of the extension) beside the folder
// whose scenario file it would be, or none.
std::optional<fs::path> vdn_of_folder(const std::string &folder) {
  const Split_name name = split_name(folder);
  if (name.last.empty() || name.last == "." || name.last == "..") return std::nullopt;
  const std::string parent = name.folder.empty() ? "." : name.folder;
  const auto entries = platform::os::list_named_directory(parent, false);
  if (!entries) return std::nullopt;
  for (const platform::os::Directory_entry &entry : *entries) {
    const std::string &candidate = entry.name;
    if (candidate.size() == name.last.size() + 4 && candidate.compare(0, name.last.size(), name.last) == 0 &&
        has_extension(candidate, "vdn"))
      return name.folder.empty() ? fs::path(candidate) : fs::path(name.folder) / candidate;
  }
  return std::nullopt;
}

}  // namespace

// ---- Scenario names ------------------------------------------------------------

fs::path Scenario_export_engine::scenario_folder(const fs::path &scenario_file) {
  const Split_name name = split_name(scenario_file.string());
  const fs::path folder = name.folder.empty() ? fs::path(".") : fs::path(name.folder);
  if (!has_extension(name.last, "vdn")) return folder;
  return folder / name.last.substr(0, name.last.rfind('.'));
}

std::string Scenario_export_engine::scenario_name(const fs::path &scenario_file) {
  std::error_code ec;
  fs::path folder = fs::absolute(scenario_folder(scenario_file), ec).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.filename().string();
}

bool Scenario_export_engine::is_vdn_file(const fs::path &entry) {
  return has_extension(split_name(entry.string()).last, "vdn") && platform::os::named_entry_type(entry.string()) == 8;
}

Scenario_run run_of_scenario(const fs::path &scenario_file) {
  return {scenario_file, Scenario_export_engine::scenario_folder(scenario_file), {}, {}};
}

std::optional<fs::path> season_output_of(const fs::path &folder) {
  fs::path season = folder / "Output" / "season.ZEB";
  if (platform::os::named_entry_type(season.string()) == 8) return season;
  return std::nullopt;
}

// ---- Arguments -----------------------------------------------------------------

Scenario_export_engine::Arguments::Arguments(const std::vector<std::string> &words, std::string target_extension,
                                             std::ostream &log)
    : target_extension(std::move(target_extension)) {
  for (const std::string &word : words) take(word, log);
  if (fault.empty()) resolve_source_directory(log);
}

void Scenario_export_engine::Arguments::take(const std::string &word, std::ostream &log) {
  if (word.empty()) return;
  if (has_extension(word, target_extension)) {
    target_file = fs::path(word);
    return;
  }
  // A name that exists as written is that entry, a backslash in it part of a
  // name; any other is found as the system finds it (both separators, any
  // letter case). From here on the name is the system's.
  const std::string system = platform::os::named_entry_type(word) != 0 ? word : platform::os::native_path(word);
  const fs::path name(system);
  const int kind = platform::os::named_entry_type(system);
  if (kind == 4) {
    const fs::path scenario = name / scenario_file_name;
    std::optional<fs::path> vdn = vdn_of_folder(system);
    // A ".vdn" entry that is no regular file (a FIFO, a device, a dangling
    // link) is passed over, as the search passes it over.
    if (vdn && !Scenario_export_engine::is_vdn_file(*vdn)) {
      platform::os::is_named_regular_file(vdn->string());
      log << "warn: " << vdn->string() << ": skipped, " << platform::os::last_failure().text << std::endl;
      vdn.reset();
    }
    const bool folder_form = platform::os::named_entry_type(scenario.string()) == 8;
    if (folder_form) {
      // The scenario's own run and the runs of a generated tree below it;
      // other scenarios below are not named.
      std::vector<Scenario_run> found;
      find_runs(name, found, std::nullopt);
      for (Scenario_run &run : found)
        if (run.scenario == scenario) runs.push_back(std::move(run));
    }
    if (vdn) runs.push_back(run_of_scenario(*vdn));
    if (folder_form || vdn) return;
    const std::optional<fs::path> above = scenario_above(name);
    if (above && season_output_of(name))
      runs.push_back(inherited_run(*above, name));
    else
      source_directory = name;
  } else if (kind == 8 && has_extension(system, "vdn")) {
    runs.push_back(run_of_scenario(name));
  } else if (kind != 0 && has_extension(system, "vdn") && fault.empty()) {
    platform::os::is_named_regular_file(system);
    fault = word + ": " + platform::os::last_failure().text;
  } else if (kind != 0 && fault.empty()) {
    // Only a table is ever replaced: another file named by mistake stays.
    fault = word + ": not a ." + target_extension + " table, refusing to replace it";
  } else if (kind == 0 && fault.empty()) {
    fault = word + ": no such file or folder";
  }
}

void Scenario_export_engine::Arguments::resolve_source_directory(std::ostream &log) {
  if (source_directory && platform::os::named_entry_type(source_directory->string()) == 4) return;
  source_directory.reset();
  // Named scenarios are exported alone: no folder is searched.
  if (!runs.empty()) return;
  const std::optional<std::string> working = platform::os::current_directory();
  source_directory = fs::path(working ? *working : ".");
  log << "source directory defaults to CWD:" << source_directory->string() << '\n';
}

// ---- Scenario_export_engine ----------------------------------------------------

Scenario_export_engine::Scenario_export_engine(const Arguments &arguments, std::ostream &log)
    : runs(arguments.runs), arguments(arguments), log(log) {
  if (runs.empty() && arguments.source_directory)
    find_runs(*arguments.source_directory, runs, scenario_above(*arguments.source_directory));
  // A folder that both forms claim holds the output of either run: neither is exported.
  std::vector<fs::path> folders;
  for (const Scenario_run &run : runs) folders.push_back(run.folder.lexically_normal());
  for (std::size_t i = 0; i < folders.size(); ++i)
    for (std::size_t j = i + 1; j < folders.size(); ++j)
      if (folders[i] == folders[j] &&
          std::find(claimed_twice.begin(), claimed_twice.end(), folders[i]) == claimed_twice.end()) {
        log << "warn: " << folders[i].string() << ": skipped, the scenarios " << runs[i].scenario.string() << " and "
            << runs[j].scenario.string() << " both write their output there" << std::endl;
        claimed_twice.push_back(folders[i]);
      }
}

Scenario_export_engine::~Scenario_export_engine() = default;

fs::path Scenario_export_engine::get_target_file_name() const {
  if (arguments.target_file) return *arguments.target_file;
  const ORVEX::Local_clock_reading now = ORVEX::read_local_clock();
  char stamp[64];
  if (now.hour == 0 && now.minute == 0 && now.second == 0)
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d", now.year, now.month, now.day);
  else
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%d-%02d-%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
  const fs::path folder = arguments.source_directory ? *arguments.source_directory : fs::path(".");
  return folder / (get_target_stem() + "_" + stamp + "." + get_target_extension());
}

bool Scenario_export_engine::initialize() {
  target_path = get_target_file_name();
  const int kind = platform::os::entry_type(target_path.string());
  // The folder as the writer takes the name apart ("x\\a.csv" is written in "x").
  std::string folder = split_name(platform::os::native_path(target_path.string())).folder;
  if (folder.empty()) folder = ".";
  std::string why;
  if (kind != 0 && kind != 8)
    why = "it is not a regular file";
  else if (platform::os::entry_type(folder) != 4)
    why = "its folder does not exist";
  if (why.empty()) return true;
  log << "error: cannot write " << target_path.string() << ": " << why << std::endl;
  write_failed = true;
  return false;
}

uint16_t Scenario_export_engine::process() {
  uint16_t count = 0;
  for (const Scenario_run &run : runs) {
    const fs::path folder = run.folder.lexically_normal();
    if (std::find(claimed_twice.begin(), claimed_twice.end(), folder) != claimed_twice.end()) continue;
    if (export_scenario(run) && count < UINT16_MAX) ++count;
  }
  // A run that exports nothing leaves the old table as it was.
  if (write_failed || count == 0) return 0;
  if (!platform::os::replace_file(target_path.string(), target.str())) {
    log << "error: cannot write " << target_path.string() << ": " << platform::os::last_failure().text << std::endl;
    write_failed = true;
    return 0;
  }
  return count;
}

}  // namespace Verdano
