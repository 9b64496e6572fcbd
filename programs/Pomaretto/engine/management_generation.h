#pragma once
// The combinatorial generation of management files: one file for every
// combination of a template, the operation files chosen on five pages and
// the irrigation and fertilization multipliers, written into the generation
// folder (a folder named after the generation identifier in the management
// folder). Nothing here shows a window: the form hands in what its controls
// hold and shows what comes back.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/run_inputs.h"

namespace Pomaretto {

// A multiplier row of a grid: its label (named in the file names) and the
// factor of the amounts.
struct Multiplier_association {
  std::string label;
  float multiplier = 0;
};

// The pages whose ticked files take part, in the order of the combinations.
enum Page : uint8_t { irrigation_page, fertilization_page, harvest_page, tillage_page, residue_page, page_count };

// The text of the template edit that names no template.
inline constexpr const char *no_template = "{optional}";
// The text of the identifier edit before one is typed.
inline constexpr const char *identifier_placeholder = "{required}";
// The name of an empty list's one entry: it names no file and no label.
inline constexpr const char *placeholder = "@";

// Why an identifier cannot name the generation folder; none when it can.
// It must be one plain folder name: not empty, not the placeholder, not "."
// or "..", without a separator.
struct Identifier_problem {
  std::string caption;
  std::string text;
};
std::optional<Identifier_problem> check_identifier(const std::string &identifier);

// The generation folder of an identifier in the management folder.
// What is said of a management folder that is not there, or is no folder
// (a file, a FIFO, a device in its place).
std::string management_folder_missing(const std::string &folder);
std::string generation_folder(const std::string &management_folder, const std::string &identifier);

// The rows of a grid (multiplier text, label text) below its header: rows
// without a label are left out. The first labelled row that cannot take
// part is named in the problem: a multiplier that is no finite number of 0
// or more (within a float's range), a label that holds "/" or "\", a label
// that an earlier row has. None labelled gives the placeholder.
struct Gathered_multipliers {
  std::vector<Multiplier_association> rows;
  std::string problem;  // empty when every labelled row can take part
  std::string caption;  // what kind of problem, for a message box
};
Gathered_multipliers gather_multipliers(const std::vector<std::pair<std::string, std::string>> &rows,
                                        const std::string &grid_name);

// What keeps a generation from starting, for a message box.
struct Refusal {
  std::string caption;
  std::string text;
};

// Why the template edit's text cannot be used; none when it names an
// existing file or no template (empty or the "{optional}" text).
std::optional<std::string> check_template(const std::string &template_name);

struct Generation_request {
  std::string management_folder;
  std::string identifier;
  std::string template_name;  // as typed: not placed in the management folder
  // The ticked files of each page, bare names as listed.
  std::array<std::vector<std::string>, page_count> files;
  std::vector<Multiplier_association> irrigation_multipliers;
  std::vector<Multiplier_association> fertilization_multipliers;
};

// A multiplier row that would make an amount of a ticked file of its page
// (irrigation amounts; nitrate, ammonium, organic N and ammonia) larger than
// a float holds, named with the file; none when every product is finite.
// Files that do not exist or cannot be read are left to the generation.
std::optional<Refusal> check_multiplier_products(const Generation_request &request);

struct Generation_result {
  int16_t generated_count = 0;
  std::vector<std::string> written;   // the names of the files written, in order
  std::vector<std::string> problems;  // "<file>: <cause>", one per file not read or written
};

// One combination's inputs (full paths; the placeholder's path names no file).
struct Combination {
  std::string template_file;
  std::string irrigation;
  Multiplier_association irrigation_multiplier;
  std::string fertilization;
  Multiplier_association fertilization_multiplier;
  std::string harvest;
  std::string tillage;
  std::string residue;
};

// Called after each combination with the count so far, so that a window
// stays alive during long generations.
using Generation_progress = std::function<void(int16_t generated_count)>;

// Every combination, outermost first: irrigation files, irrigation
// multipliers, fertilization files, fertilization multipliers, harvest,
// tillage and residue files. The identifier must be valid (check_identifier),
// the template usable (check_template), every multiplier's products finite
// (check_multiplier_products) and the management folder must exist;
// otherwise nothing is written. The generation folder is made when missing. A combination whose existing inputs all
// read and whose file was written is counted. A generated file that would
// replace the template or a ticked file (the same file, also through a link
// or a hard link) is refused by name, and nothing is written over it.
Generation_result generate_management_files(const Generation_request &request, const Generation_progress &progress);

// One combination into the generation folder; the name written, or none
// with the problem added. The output is never one of the run's inputs.
std::optional<std::string> generate_management_file(const std::string &folder, const std::string &identifier,
                                                    const Combination &combination,
                                                    const platform::os::Run_inputs &inputs,
                                                    std::vector<std::string> &problems);

// Deletes every file in the generation folder and its subfolders, keeping
// the folders; a link is deleted itself, never followed, and a generation
// folder that is a link is left alone. The files left afterwards, by their
// paths below the folder.
struct Clear_result {
  bool folder_is_link = false;
  std::vector<std::string> left;
};
Clear_result clear_generation(const std::string &folder);

}  // namespace Pomaretto
