#pragma once
// Scenario parameter files as the project editor handles them: rendering a
// scenario record to its file text, splitting that text into sections, and
// the folder and file listings the scenario commands work on.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/verdano_scenario.h"
#include "orvex/OS/directory_entry_name.h"

namespace Kestrane {

// One "[name]" section of a parameter file, with its header line and the
// lines up to the next header.
struct Section_text {
  std::string name;
  std::string text;
};

// The sections of a parameter file's text in file order; lines before the
// first header form a section without name.
std::vector<Section_text> split_sections(std::string_view text);

// Why a parameter file cannot be used ("cannot be read: <cause>", "is not a
// parameter file": a NUL byte or no section header), or empty.
std::string parameter_file_fault(const std::string &file);

// Reads a scenario file into the record, keeping the record's sections and
// the sections the file holds beyond them; false when the file cannot be
// read, is no parameter file or holds no usable line.
bool read_scenario(const std::string &file, Verdano_scenario &record);
// The text the record writes: its sections with their values, in the order
// of its section list. Empty when it could not be rendered.
std::string render_scenario(Verdano_scenario &record, const std::string &working_folder);
// Declares in the record (its structure declared for writing) the file and
// folder names of the scenario file that only the model's own scenario
// record declares ("weather_database"), each with the file's text re-based
// from from_folder to to_folder and bound to one of names: the save writes
// them in place of the file's lines.
void declare_names_only_the_model_declares(Verdano_scenario &record, const std::string &file,
                                           const std::string &from_folder, const std::string &to_folder,
                                           std::deque<ORVEX::OS::Directory_entry_name_concrete> &names);

// The files of a folder whose extension (without dot) matches, letter case
// ignored; full names, sorted. Empty for a missing folder.
std::vector<std::string> list_files(const std::string &folder, std::string_view extension);
// The sub-folders of a folder (no links, no dot names); full names, sorted.
std::vector<std::string> list_folders(const std::string &folder);
// The scenario file a list item of the folder names (the lists show
// Verdano::list_scenarios): the scenario file of a sub-folder scenario of
// that name, else the file of that name.
std::string scenario_file_of_item(const std::string &folder, const std::string &item);
std::string file_name_of(const std::string &path);

// A private temporary folder (mode 0700) for the files a command renders on
// its way; removed with its contents at the end. No path when none could be
// made.
class Private_working_folder {
public:
  Private_working_folder();
  ~Private_working_folder();
  Private_working_folder(const Private_working_folder &) = delete;
  Private_working_folder &operator=(const Private_working_folder &) = delete;
  std::optional<std::string> path;
};
std::string stem_of(const std::string &path);

}  // namespace Kestrane
