#pragma once
// The calibrator's build of the suite layout: from the running program's
// path, the suite folder, its sub-folders and the full name of every program
// and document of the suite that the calibrator refers to; and the standard
// sub-folders of a simulation database folder. Names are only composed;
// nothing here tests whether a file or folder exists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tollimer {

class VD_suite_paths {
public:
  enum class Folder : uint8_t {
    suite,
    suite_manual,
    common,
    common_weather,
    common_manual,
    common_parameter_pages,
    event_pages,
    common_whatnow_pages,
    TDF_pages,
    model,
    templates,
    model_manual,
    model_whatnow_pages,
    editor_pages,
    parameter_pages,
    crop_parameter_pages,
    project_pages,
    calibrator,
    database_editor_pages,
    GIS,
    GIS_manual,
    suite_icons,
    model_icons,
    operation_icons,
    small_operation_icons,
    weather_generator,
    weather_generator_manual,
    weather_generator_validation_pages,
    weather_generator_instructions,
    weather_generator_whatnow_pages,
    watershed,
    watershed_manual,
    watershed_whatnow_pages,
    database_tools,
    convertors,
    convertor_formats,
    count
  };

  // The suite folder is the program path up to the end of the path
  // component that holds "Suite" (else "SUITE", else "suite"); without any,
  // the path up to its first separator (the root or the drive).
  explicit VD_suite_paths(const std::string &program_path);
  static std::string find_suite_folder(const std::string &program_path);

  const std::string &folder(Folder which) const { return folders[static_cast<std::size_t>(which)]; }
  // The full name of a file of the suite by its name as listed ("Brunnick.exe",
  // "instructions.htm"); empty for a name the suite does not list.
  std::string file(std::string_view name) const;

  std::string Quorvane_program() const { return file("Quorvane.exe"); }
  std::string Glimmerholt_program() const { return file("Glimmerholt.exe"); }
  std::string simulation_directory_creator() const { return file("Yambrothel.exe"); }
  std::string calibrator_instructions_page() const { return in(Folder::calibrator, "manual.htm"); }
  std::string Carnwell_program() const { return file("Carnwell.exe"); }
  std::string Carnwell_manual_page() const { return in(Folder::database_editor_pages, "manual.htm"); }

  // The page of the parameter pages folder as a file:// URL; an "#anchor"
  // of the page reference is kept. Valid until the next call.
  const std::string &parameter_help_reference(std::string_view page);

  // The suite's web site.
  static constexpr const char *web_site = "https://vd-suite.org/";

private:
  std::string in(Folder which, std::string_view name) const;

  std::vector<std::string> folders;
  std::string help_reference;  // the last composed help reference
};

// The standard sub-folders of the simulation database "Database" of a
// parent folder.
class Database_directory_paths {
public:
  explicit Database_directory_paths(const std::string &parent_folder) { place(parent_folder); }
  // Moves every folder below another parent.
  void place(const std::string &parent_folder);

  std::string database, crop, output, soil, weather, management, biomatter, rotation, format, recalibration,
      water_table, initialization, initialization_H2O, initialization_NO3, initialization_NH4, initialization_OM,
      STATSGO_data;
};

// The one suite paths object of the run: null before create_suite_paths and
// after delete_suite_paths.
inline VD_suite_paths *suite_paths = nullptr;
VD_suite_paths &create_suite_paths(const std::string &program_path);
void delete_suite_paths();

// Joins a folder and a name with "/" (the root "" gives "/name").
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace Tollimer
