#pragma once
// The project folder of a simulation project: its "Scenarios" folder and its
// "Database" folder with the soil, weather and management subfolders. Names
// are only names; a folder comes into being when it is asked to exist.

#include <filesystem>
#include <memory>
#include <string>

#include "Verdano/databases/databases.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/parameters_directory.h"

namespace VD {

// Makes the folder exist with its missing ancestors, outermost first; whether
// it is a folder afterwards.
bool make_folders(const std::filesystem::path &folder);

}  // namespace VD

namespace ORVEX::OS_FS {

class Project_directory : public Parameters_directory {
public:
  // The folder itself (not its parent); with create set it is made on disk
  // when missing, parents first.
  Project_directory(const ORVEX::OS::Directory_entry_name &folder, bool create);
  std::wstring parameters_extension() const override { return L"project"; }
};

}  // namespace ORVEX::OS_FS

class Common_simulation_project_directory : public ORVEX::OS_FS::Project_directory {
public:
  using ORVEX::OS_FS::Project_directory::Project_directory;
  ~Common_simulation_project_directory() override;
  // The name of "Scenarios" in the project folder, made on the first call;
  // not created on disk.
  const ORVEX::OS::Directory_entry_name &Scenarios() const;

private:
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> scenarios;
};

namespace Verdano {

class Project_directory : public Common_simulation_project_directory {
public:
  using Common_simulation_project_directory::Common_simulation_project_directory;
  ~Project_directory() override;
  std::wstring parameters_extension() const override { return L".VD_project"; }
  // The project's "Database" folder, made on the first call; it is made to
  // exist then, and at every call with create set.
  const VD::Database_directory &Database(bool create) const;
  // The folder's path as the platform layer takes it.
  std::filesystem::path path() const { return std::filesystem::path(c_str()); }

private:
  mutable std::unique_ptr<VD::Database_directory> database;
};

}  // namespace Verdano
