#include "Verdano/source/project_directory.h"

#include "platform/os/file_system.h"

namespace VD {

bool make_folders(const std::filesystem::path &folder) {
  std::filesystem::path made;
  for (const std::filesystem::path &part : folder) {
    made /= part;
    if (platform::os::entry_type(made.string()) == 0) platform::os::make_directory(made.string());
  }
  return platform::os::entry_type(folder.string()) == 4;
}

}  // namespace VD

namespace ORVEX::OS_FS {

Project_directory::Project_directory(const ORVEX::OS::Directory_entry_name &folder, bool create)
    : Parameters_directory(folder, ORVEX::OS::entry_type_directory, create) {}

}  // namespace ORVEX::OS_FS

Common_simulation_project_directory::~Common_simulation_project_directory() = default;

const ORVEX::OS::Directory_entry_name &Common_simulation_project_directory::Scenarios() const {
  if (!scenarios)
    scenarios = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(*this, std::wstring(L"Scenarios"),
                                                                           ORVEX::OS::entry_type_directory);
  return *scenarios;
}

namespace Verdano {

Project_directory::~Project_directory() = default;

const VD::Database_directory &Project_directory::Database(bool create) const {
  const bool first = !database;
  if (first) database = std::make_unique<VD::Database_directory>(path() / "Database");
  if (first || create) VD::make_folders(database->get_directory());
  return *database;
}

}  // namespace Verdano
