/*
 * Gives access to the names inside a scenario's folder and empties its "Output" folder before new
 * results. The output folder object, the GIS name and each result file name are created on first
 * request and cached, so asking for a name does not touch the disk. Only clear_output changes the
 * disk: it removes a link or purges the folder, then makes the folder again.
 */
#include "Verdano/source/scenario_directory.h"

#include "orvex/OS/file_system_engine.h"
#include "orvex/container/container.h"
#include "platform/os/file_system.h"

namespace Verdano {
namespace {
// Indexed by Result_file, so the order must follow that enumeration exactly. A missing entry would
// leave a null pointer from which result_file builds a string.
const wchar_t *const result_file_names[Scenario_directory::Output_directory::result_file_count] = {
    L"season.ZEB",
    L"daily.ZEB",
    L"annual.ZEB",
    L"harvest.ZEB",
    L"totals.txt",
    L"harvest.htm",
    L"schedule.txt",
    L"daily.xls",
    L"annual.xls",
    L"season.xls",
    L"organic_matter_percents.dat",
    L"daily_N.xls",
    L"annual_N.xls",
    L"season_N.xls",
    L"C_balance.dat",
    L"detail.txt",
    L"SCS_runoff.dat",
    L"crop_N_fate_txt.dat"};
}  // namespace

Scenario_directory::Output_directory::Output_directory(ORVEX::OS::File_system::Directory &parent,
                                                       const std::wstring &name)
    : ORVEX::OS::File_system_logical::Directory(parent, name, false) {}

Scenario_directory::Output_directory::~Output_directory() { Output_directory::reset(); }

// A value outside the enumeration falls back to schedule.txt instead of reading past the table.
// The returned reference is valid until reset() or the end of this object.
const ORVEX::OS::Directory_entry_name &Scenario_directory::Output_directory::result_file(Result_file which) const {
  if (which >= result_file_count) which = schedule_txt;
  if (!results[which])
    results[which] = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(
        *this, std::wstring(result_file_names[which]), ORVEX::OS::entry_type_file);
  return *results[which];
}

// Drops the cached names, so references handed out by result_file end here; the next request
// builds the name again.
void Scenario_directory::Output_directory::reset() {
  for (auto &name : results) name.reset();
  ORVEX::OS::File_system_logical::Directory::reset();
}

Scenario_directory::Scenario_directory(const ORVEX::OS::Directory_entry_name &folder, bool create)
    : ORVEX::OS_FS::Parameters_directory(folder, ORVEX::OS::entry_type_directory, create) {}

// The cached objects were created with this directory as their parent, so they are released while
// it still exists.
Scenario_directory::~Scenario_directory() {
  output_directory.reset();
  GIS_directory.reset();
}

// The cast is needed because the output folder takes a modifiable parent, while this method is
// const. Later calls return the same object.
Scenario_directory::Output_directory &Scenario_directory::output_modifiable() const {
  if (!output_directory)
    output_directory = std::make_unique<Output_directory>(const_cast<Scenario_directory &>(*this), L"Output");
  return *output_directory;
}

const Scenario_directory::Output_directory &Scenario_directory::output() const { return output_modifiable(); }

const ORVEX::OS::Directory_entry_name &Scenario_directory::GIS() const {
  if (!GIS_directory)
    GIS_directory = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(*this, std::wstring(L"GIS"),
                                                                               ORVEX::OS::entry_type_directory);
  return *GIS_directory;
}

bool Scenario_directory::clear_output(ORVEX::Container *left_in_place) {
  Output_directory &folder = output_modifiable();
  bool cleared = true;
  const std::string path = platform::os::native_path(folder.c_str());
  // Tested before anything else, so that a link never reaches the purge below.
  if (platform::os::is_symbolic_link(path)) {
    // A link in the folder's place is removed; what it points to stays.
    cleared = platform::os::remove_file(path);
  } else if (ORVEX::OS::file_system_engine->exists(folder)) {
    cleared = ORVEX::OS::file_system_engine->purge_directory(folder, true, nullptr, left_in_place, nullptr,
                                                             left_in_place, nullptr, false);
    // The folder itself stayed (it still holds something).
    if (!cleared && left_in_place)
      left_in_place->append(new ORVEX::OS::Directory_entry_name_concrete(folder, ORVEX::OS::Components(255)));
  }
  // Runs in every case, even after a failed removal. For a scenario without an Output folder both
  // branches are skipped, the folder is made here and the result is true.
  folder.ensure_exists();
  return cleared && ORVEX::OS::file_system_engine->exists(folder);
}

}  // namespace Verdano
