#pragma once
// The project folder of a simulation project: its "Scenarios" folder and its
// "Database" folder with the soil, weather and management subfolders. Names
// are only names; a folder comes into being when it is asked to exist.

#include <filesystem>
#include <memory>
#include <string>

#include "Verdano/databases/databases.h"
#include "Verdano/source/older_scenario_directory.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/application/common_parameters_directory.h"
#include "orvex/application/parameters_directory.h"

namespace VD {

// Makes the folder exist with its missing ancestors, outermost first; whether
// it is a folder afterwards (when not, last_failure gives the failed step's cause).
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

// The project folders of the project editor's build, on the older path
// names: a project document (the project folder, or its file P.vdp beside
// it) names the folder P. Every name is composed when the object is made;
// folders are created only when a getter is asked to. No folder object
// changes the process's current folder; a document that does not exist yet
// still names the folder of its path without extension.
namespace legacy::ORVEX {

class Common_project_directory : public Common_parameters_directory {
public:
  // A relative document is taken against the current folder.
  explicit Common_project_directory(const std::string &document);
  ~Common_project_directory() override;
  // A file named "project" (no extension) in the project folder.
  virtual bool has_project_file() const;
  // Makes the parent folder the process's current folder, on request only;
  // whether that succeeded.
  bool enter_parent_directory() const;

  // The project folder without its last component.
  Smart_directory_name parent_directory;
};

}  // namespace legacy::ORVEX

namespace legacy {

class Common_simulation_project_directory : public ORVEX::Common_project_directory {
public:
  explicit Common_simulation_project_directory(const std::string &document);
  ~Common_simulation_project_directory() override;
  // Each with create makes the folder (with missing parents) at every call.
  const ORVEX::Smart_directory_name &Scenarios(bool create);
  const ORVEX::Smart_directory_name &Generated_scenarios(bool create);
  // Operations/<name>, made on disk with its missing parents; its text.
  virtual std::string provide_operation_directory(const std::string &name, ORVEX::Directory_entry_name &folder);

  ORVEX::Smart_directory_name operations;
  ORVEX::Smart_directory_name enterprises;
  ORVEX::Smart_directory_name scenarios;
  ORVEX::Smart_directory_name generated_scenarios;
};

class Verdano_project_directory : public Common_simulation_project_directory {
public:
  // The type chooses the folder icon (0 Verdano, 1 GIS, 2 Watershed,
  // 3 Grazing, 4 Brisquane).
  Verdano_project_directory(const std::string &document, std::uint8_t project_type);
  ~Verdano_project_directory() override;

  // Database: the project's Database folder, made on the first call and
  // kept; with create it is created at every call. The others: with create
  // created (with missing parents) at every call.
  Verdano::Database_directory &Database(bool create);
  const ORVEX::Smart_directory_name &GIS(bool create);
  const ORVEX::Smart_directory_name &aggregation(bool create);
  const ORVEX::Smart_directory_name &Carbon_sequestration_optimization(bool create);
  const ORVEX::Smart_directory_name &scenario_comparison(bool create);
  const ORVEX::Smart_file_name &selected_scenarios() const { return selected_scenarios_file; }

  // ".VD_project" in the project folder when it exists (true); else the
  // folder's own path with the extension "vdp" (whether that file exists).
  bool get_project_filename(ORVEX::File_name &file_name) const;
  // The project type's icon in the suite's icons folder, index 0:
  // "VDGIS_project_folder.ico" (GIS), "wmp.ico" (Watershed), else
  // "folder_project.ico". Its ".directory" entry is written by
  // write_folder_icon.
  ORVEX::File_name &get_folder_icon_filename(ORVEX::File_name &icon, std::int32_t &index) const override;
  bool get_parameters_filename(ORVEX::File_name &result) const override { return get_project_filename(result); }
  const char *get_type_caption() const { return "Verdano Suite project"; }

  std::uint8_t project_type;

private:
  std::unique_ptr<Verdano::Database_directory> database;
  ORVEX::Smart_directory_name GIS_folder;
  ORVEX::Smart_directory_name aggregation_folder;
  ORVEX::Smart_file_name selected_scenarios_file;
  ORVEX::Smart_directory_name carbon_sequestration_folder;
  ORVEX::Smart_directory_name scenario_comparison_folder;
};

}  // namespace legacy

namespace ORVEX {
using legacy::ORVEX::Common_project_directory;
}
using legacy::Verdano_project_directory;
