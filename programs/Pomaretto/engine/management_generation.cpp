/*
 * Writes one management file for each combination of operation files and multipliers, into a
 * folder named by the generation ID inside the management folder. The request is checked first, so
 * a refused one makes no folder. Nested loops then fill one combination after another; each starts
 * from the template or an empty record, takes over the events of its operation files and is saved
 * under a name joined from its parts. Problems are collected as texts, and a combination that
 * fails does not stop the next. Checking the multiplier rows and emptying a generation folder are
 * separate calls.
 */
#include "programs/Pomaretto/engine/management_generation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "Verdano/source/management_parameters_4_9.h"
#include "Verdano/source/older_scenario_directory.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"

namespace Pomaretto {

namespace fs = std::filesystem;

namespace {

// The folder text, a separator unless it ends in one, and the name.
std::string place(const std::string &folder, const std::string &name) {
  // An empty folder gives the bare name, since a separator in front would turn it into a path from
  // the root. "a" and "b" give "a/b", and so do "a/" and "b".
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

// The file lookups and name extraction here go through this function, so that a path is found and
// named under the same rules.
legacy::ORVEX::Smart_file_name file_name(const std::string &path) {
  legacy::ORVEX::Smart_file_name name(path);
  name.rules = &legacy::ORVEX::management_generator_path_rules;
  return name;
}

bool exists(const std::string &path) { return !path.empty() && file_name(path).exists(); }

std::string name_without_extension(const std::string &path) {
  std::string name;
  return file_name(path).get_name(name);
}

// Why an existing file gave nothing to read: the cause that keeps it from
// being read, found by the name rules that found it, or else its contents.
std::string read_problem(const std::string &path) {
  // The probe comes first because a file that cannot be opened says nothing about its contents;
  // only when it reports nothing are the contents blamed.
  if (platform::os::probe_input(path)) return platform::os::failure_message("read", path);
  return path + ": it holds no line of a management file";
}

struct Part {
  const std::string &path;
  std::vector<const char *> lists;
};

// Reads an operation file into a temporary record; false (with the problem)
// when it exists but could not be read. A file that does not exist adds
// nothing.
bool read_operation_file(const std::string &path, std::unique_ptr<version4_9::Management_parameters> &record,
                         std::vector<std::string> &problems) {
  record.reset();
  // True with an empty record is the answer for a missing file, so a caller has to look at both
  // the result and the pointer.
  if (!exists(path)) return true;
  record = std::make_unique<version4_9::Management_parameters>();
  if (version4_9::load(*record, path, false)) return true;
  problems.push_back(read_problem(path));
  // Drops what a failed load may have filled in, so no partly read record reaches the caller.
  record.reset();
  return false;
}

// Appends a part of a name, with "_" after what is there.
void append_name(std::string &name, const std::string &part) {
  // "wet" and then "1.5" give "wet_1.5"; the first part gets no "_" in front.
  if (!name.empty()) name += '_';
  name += part;
}

// Empties the named lists of one record into the other. Each event is taken off its old list
// before it is appended, so it is never in both, and it lands behind the events already there, in
// its old order. Each label must name a list in both records.
void move_events(version4_9::Management_parameters &from, version4_9::Management_parameters &to,
                 std::initializer_list<const char *> lists) {
  for (const char *label : lists) {
    Common_event_list *source = from.list(label);
    Common_event_list *target = to.list(label);
    while (ORVEX::Item *event = source->pop_first()) target->append(event);
  }
}

// The largest amount a multiplier of the page scales in the record: the
// irrigation amounts, or the nitrate, ammonium, organic N and ammonia of the
// fertilizations.
float largest_scaled_amount(version4_9::Management_parameters &record, bool irrigation) {
  // Starting from 0, a record without such events gives 0, which no finite multiplier can make too
  // large. Negative amounts count by their size.
  float largest = 0;
  const auto take = [&largest](float amount) { largest = std::max(largest, std::fabs(amount)); };
  // Items that are not events are passed over, and each visitor casts the operation to the kind it
  // knows. A cast that does not fit gives null, so other operations in the same list add nothing.
  const auto walk = [&](Common_event_list &events, auto &&visit) {
    ORVEX::for_each_item(events, [&](ORVEX::Item *item) {
      if (auto *event = dynamic_cast<Common_event *>(item)) visit(event->get_operation());
    });
  };
  if (irrigation) {
    for (Common_event_list *events : {&record.irrigation_events, &record.automatic_irrigation_events})
      walk(*events, [&](auto *operation) {
        if (auto *water = dynamic_cast<Verdano::Irrigation_operation_class *>(operation)) take(water->amount_mm);
      });
    return largest;
  }
  walk(record.fertilization_events, [&](auto *operation) {
    if (auto *inorganic = dynamic_cast<Verdano::Inorganic_nitrogen_operation_class *>(operation)) {
      take(inorganic->NO3_N);
      take(inorganic->NH4_N);
    }
  });
  walk(record.organic_fertilization_events, [&](auto *operation) {
    if (auto *organic = dynamic_cast<Verdano::Organic_nitrogen_operation *>(operation)) {
      take(organic->org_N);
      take(organic->NH3_N);
    }
  });
  return largest;
}

}  // namespace

std::optional<Identifier_problem> check_identifier(const std::string &identifier) {
  // The placeholder text counts as nothing entered, so a field left untouched cannot become a
  // folder name.
  if (identifier.empty() || identifier == identifier_placeholder)
    return Identifier_problem{"Generation ID required",
                              "You must enter a generation ID. A folder with this name will be created in this "
                              "management database to store the generated management files"};
  // Both separators are refused because either would lead to a folder other than a direct child,
  // as "." and ".." would. A NUL is refused because a system path ends at it: the rest of the
  // identifier would be lost.
  if (identifier == "." || identifier == ".." || identifier.find_first_of("/\\") != std::string::npos ||
      identifier.find('\0') != std::string::npos)
    return Identifier_problem{"Generation ID not usable",
                              "The generation ID \"" + identifier +
                                  "\" cannot name the folder of the generated management files: it must be one "
                                  "plain folder name (not \".\" or \"..\", and without \"/\" or \"\\\")."};
  return std::nullopt;
}

std::string management_folder_missing(const std::string &folder) {
  // An entry type of 0 stands for nothing found at the path, and the generation accepts only type
  // 4 as a folder. What is neither missing nor a regular file falls through to the last message.
  if (platform::os::entry_type(folder) == 0) return "The management folder " + folder + " does not exist.";
  if (platform::os::is_regular_file(folder))
    return "The management folder " + folder + " is not a folder: it is a file.";
  return "The management folder " + folder + " is not a folder: " + platform::os::last_failure().text + ".";
}

// Joins without checking. The identifier must have passed check_identifier, or ".." would name the
// parent of the management folder.
std::string generation_folder(const std::string &management_folder, const std::string &identifier) {
  return place(management_folder, identifier);
}

// Turns the rows of text, multiplier first and label second, into numbers with labels. The result
// holds either a problem and no rows, or at least one row and no problem.
Gathered_multipliers gather_multipliers(const std::vector<std::pair<std::string, std::string>> &rows,
                                        const std::string &grid_name) {
  Gathered_multipliers gathered;
  const auto refuse = [&](const char *caption, const std::string &text) {
    // Only the first refusal is kept, so the message is about the topmost faulty row although the
    // loop goes on to the end.
    if (!gathered.problem.empty()) return;
    gathered.caption = caption;
    gathered.problem = text;
  };
  std::set<std::string> labels;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto &[multiplier_text, label] = rows[row];
    // A row without a label is left out whatever its multiplier says, and its number is not
    // checked either.
    if (label.empty()) continue;
    const std::string row_name = "the row labelled \"" + label + "\" of the " + grid_name + " multipliers";
    // The label becomes part of the generated file's name, where a separator would point into
    // another folder.
    if (label.find_first_of("/\\") != std::string::npos) {
      refuse("Multiplier label not usable", "The label of " + row_name + " holds \"" +
                                                label.substr(label.find_first_of("/\\"), 1) +
                                                "\", which cannot be part of a file name.");
      continue;
    }
    // Two rows with one label would give two combinations the same file name, and the later file
    // would replace the earlier. Labels are compared exactly, so "High" and "high" are two labels.
    if (!labels.insert(label).second) {
      refuse("Multiplier label used twice", "The label \"" + label + "\" names two rows of the " + grid_name +
                                                " multipliers; each row needs a label of its own.");
      continue;
    }
    // A decimal number that a float holds; hexadecimal, nan, infinities and
    // negative factors give no amounts.
    const std::optional<double> multiplier = ORVEX::number_in_field(multiplier_text);
    // The range is tested while the number is still a double, because converting one beyond the
    // float range is undefined. 1e39 is refused here, as a float ends near 3.4e38.
    if (!multiplier || *multiplier < 0 || *multiplier > std::numeric_limits<float>::max()) {
      refuse("Multiplier not a number",
             "The multiplier \"" + multiplier_text + "\" of " + row_name + " is not a finite number of 0 or more.");
      continue;
    }
    // "-0" is 0: no amount is written with a minus sign.
    gathered.rows.push_back({label, *multiplier == 0 ? 0.0f : static_cast<float>(*multiplier)});
  }
  // One faulty row empties the whole list, so nothing can be generated from the rows that happened
  // to be good.
  if (!gathered.problem.empty()) gathered.rows.clear();
  // With no labelled row, a single placeholder row lets the loop over multipliers run once. Its 0
  // is never applied, because the generation skips scaling for that label.
  if (gathered.rows.empty() && gathered.problem.empty()) gathered.rows.push_back({placeholder, 0});
  return gathered;
}

// Reads the ticked irrigation and fertilization files ahead of the generation and tries their
// largest amount against each multiplier. If the largest fits, the smaller ones do too. The first
// product that does not fit is returned, before any file is written.
std::optional<Refusal> check_multiplier_products(const Generation_request &request) {
  const struct {
    Page page;
    const std::vector<Multiplier_association> &rows;
    const char *grid_name;
  } pages[] = {{irrigation_page, request.irrigation_multipliers, "irrigation"},
               {fertilization_page, request.fertilization_multipliers, "fertilization"}};
  for (const auto &[page, rows, grid_name] : pages) {
    for (const std::string &listed : request.files[page]) {
      std::unique_ptr<version4_9::Management_parameters> record;
      std::vector<std::string> unread;  // said by the generation itself
      // Missing and unreadable files are passed over here, so this check refuses nothing but a
      // product that is too large.
      if (!read_operation_file(place(request.management_folder, listed), record, unread) || !record) continue;
      const float largest = largest_scaled_amount(*record, page == irrigation_page);
      for (const Multiplier_association &row : rows) {
        // These are the rows that the generation does not scale by, so their factor cannot do
        // harm.
        if (row.label.empty() || row.label == placeholder) continue;
        // Multiplied as doubles, two finite floats cannot overflow, so the comparison sees the
        // true size. An amount of 200 times 1e37 is 2e39 and is refused; times 1e36 it is 2e38 and
        // fits.
        const double product = double{largest} * double{row.multiplier};
        if (product <= FLT_MAX) continue;
        char shown[64];
        std::snprintf(shown, sizeof shown, "%g", double{row.multiplier});
        return Refusal{"Multiplier too large", "The multiplier " + std::string(shown) + " of the row labelled \"" +
                                                   row.label + "\" of the " + grid_name +
                                                   " multipliers makes an amount of " + listed +
                                                   " larger than any number a management file holds."};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> check_template(const std::string &template_name) {
  // An empty name and the no-template word both mean a generation without a template, so neither
  // is looked up as a file.
  if (template_name.empty() || template_name == no_template || exists(template_name)) return std::nullopt;
  return "The template " + template_name +
         " names no file. Choose an existing management file, or empty the template (or type " + no_template +
         ") to generate without one.";
}

// Builds and saves one combination. Returns the file's name without its folder, or nothing after
// adding the reason to the problems.
std::optional<std::string> generate_management_file(const std::string &folder, const std::string &identifier,
                                                    const Combination &combination,
                                                    const platform::os::Run_inputs &inputs,
                                                    std::vector<std::string> &problems) {
  std::string name;
  std::string description;
  version4_9::Management_parameters generated;
  // A template that is not found is treated like none at this point; generate_management_files has
  // refused such a name before it starts.
  if (combination.template_file != no_template && exists(combination.template_file)) {
    if (!version4_9::load(generated, combination.template_file, true)) {
      problems.push_back(read_problem(combination.template_file));
      return std::nullopt;
    }
    // Name and description grow side by side. Template "base", irrigation file "wet" and label
    // "1.5" give the name "base_wet_1.5", while the description joins the descriptions of the two
    // files and the label, each followed by "|".
    name = name_without_extension(combination.template_file);
    description = generated.description + "|";
  }

  // Holds one operation file at a time, shared by the calls of the lambda below.
  std::unique_ptr<version4_9::Management_parameters> part;
  // The operation file of a page with its multiplier (none for the pages
  // without one) and the lists it brings.
  const auto add = [&](const std::string &path, const Multiplier_association *multiplier, bool irrigation,
                       std::initializer_list<const char *> lists) {
    // Only a file that exists but cannot be read gives false. A missing one returns true without
    // touching the name, the description or the events.
    if (!read_operation_file(path, part, problems)) return false;
    if (!part) return true;
    append_name(name, name_without_extension(path));
    description += part->description + "|";
    if (multiplier && !multiplier->label.empty() && multiplier->label != placeholder) {
      append_name(name, multiplier->label);
      // Scaling comes before the events are moved, while the part holds nothing but its own. Done
      // afterwards on the joined record, it would also multiply the template's amounts.
      if (irrigation)
        part->scale_irrigation(multiplier->multiplier);
      else
        part->scale_fertilization(multiplier->multiplier);
      description += multiplier->label + "|";
    }
    // Only the lists of this page are taken over. If a tillage file holds harvest events as well,
    // those go away with the part.
    move_events(*part, generated, lists);
    part.reset();
    return true;
  };
  // The order of the calls sets the order of the parts in the file name and description. The first
  // false ends the chain, and the combination is given up before anything is saved.
  if (!add(combination.irrigation, &combination.irrigation_multiplier, true, {"irrigation", "automatic_irrigation"}) ||
      !add(combination.fertilization, &combination.fertilization_multiplier, false,
           {"fertilization", "organic_fertilization"}) ||
      !add(combination.harvest, nullptr, false, {"harvest"}) ||
      !add(combination.tillage, nullptr, false, {"tillage"}) || !add(combination.residue, nullptr, false, {"residue"}))
    return std::nullopt;

  // ".mgt" after the whole name (labels such as 1.5 keep their dots); the
  // identifier names a combination that gathered no name.
  const std::string output_name = (name.empty() ? identifier : name) + ".mgt";
  const std::string output = place(folder, output_name);
  generated.description = description;
  // Never one of the run's inputs (a template or a ticked file of an earlier
  // generation in this folder, or one a link names); only a regular file of
  // the name is replaced (never a link's target).
  std::optional<std::string> refused = inputs.refusal(output);
  // Each further test runs only while nothing has been refused, so the first cause found is the
  // one reported.
  if (!refused && platform::os::is_symbolic_link(output)) refused = "not a regular file: a link";
  if (!refused) refused = platform::os::probe_output(output);
  // The generation is a window's command: it never waits for another
  // program's lock on an output.
  ORVEX::Document_save door(inputs, ORVEX::Document_save::Waiting::never);
  // A refused output is not saved at all: the left side of the test already decides.
  if (refused || !version4_9::save(generated, output, door, true)) {
    // The system's last failure is used only when the save ran and no other program held the file;
    // in the other two cases it could speak of something else.
    const std::string cause = refused                          ? *refused
                              : door.held_by_another_program() ? "another program is reading or saving it"
                                                               : platform::os::last_failure().text;
    problems.push_back("cannot write " + output + ": " + cause);
    return std::nullopt;
  }
  return output_name;
}

// Returns early with a single problem when the request as a whole cannot be carried out. After
// that, each combination succeeds or fails for itself.
Generation_result generate_management_files(const Generation_request &request, const Generation_progress &progress) {
  Generation_result result;
  if (const std::optional<Identifier_problem> problem = check_identifier(request.identifier)) {
    result.problems.push_back(problem->text);
    return result;
  }
  if (const std::optional<std::string> problem = check_template(request.template_name)) {
    result.problems.push_back(*problem);
    return result;
  }
  // Comes before the check of the products, which opens the listed files inside this folder.
  if (platform::os::entry_type(request.management_folder) != 4) {
    result.problems.push_back(management_folder_missing(request.management_folder));
    return result;
  }
  if (const std::optional<Refusal> refused = check_multiplier_products(request)) {
    result.problems.push_back(refused->text);
    return result;
  }
  const std::string folder = generation_folder(request.management_folder, request.identifier);
  const bool made = platform::os::make_directory(folder);
  // The cause is copied at once, since the calls that follow may replace the last failure.
  const std::string cause = made ? std::string() : platform::os::last_failure().text;
  // Only a folder of its own (never a link to one) takes the generated files.
  const bool link = platform::os::is_symbolic_link(folder);
  // What lies at the path now decides, not whether it was made just now, so the folder of an
  // earlier generation is used again. A link is tested for separately, as files written through it
  // would land elsewhere.
  if (link || platform::os::entry_type(folder) != 4) {
    const bool taken = link || platform::os::exists(folder);
    result.problems.push_back(folder + ": the folder of the generated files could not be made" +
                              (taken ? std::string(" (something else has its name)") : ": " + cause));
    return result;
  }

  // The template and every ticked file: no generated file replaces one of them.
  platform::os::Run_inputs inputs(std::vector<std::string>{});
  if (request.template_name != no_template) inputs.add(request.template_name);
  std::array<std::vector<std::string>, page_count> files;
  // All inputs are registered before the first file is written. Otherwise an early combination
  // could replace a file that a later one still has to read.
  for (std::size_t page = 0; page < page_count; ++page) {
    for (const std::string &listed : request.files[page]) {
      files[page].push_back(place(request.management_folder, listed));
      inputs.add(files[page].back());
    }
    // A page without ticked files gets one path made from the placeholder, so its loop below runs
    // once instead of cancelling every combination. While no file has that name, it adds nothing.
    if (files[page].empty()) files[page].push_back(place(request.management_folder, placeholder));
  }
  // Does the same for a request without multiplier rows: one turn of the loop, with no scaling.
  const Multiplier_association none{placeholder, 0};
  const std::vector<Multiplier_association> irrigation_multipliers =
      request.irrigation_multipliers.empty() ? std::vector{none} : request.irrigation_multipliers;
  const std::vector<Multiplier_association> fertilization_multipliers =
      request.fertilization_multipliers.empty() ? std::vector{none} : request.fertilization_multipliers;

  Combination combination;
  combination.template_file = request.template_name;
  // The combinations are the product of all the lists, the residue files changing fastest. Two
  // irrigation files with three multipliers and one entry everywhere else make 2 x 3 = 6 files.
  for (const std::string &irrigation : files[irrigation_page])
    for (const Multiplier_association &irrigation_multiplier : irrigation_multipliers)
      for (const std::string &fertilization : files[fertilization_page])
        for (const Multiplier_association &fertilization_multiplier : fertilization_multipliers)
          for (const std::string &harvest : files[harvest_page])
            for (const std::string &tillage : files[tillage_page])
              for (const std::string &residue : files[residue_page]) {
                combination.irrigation = irrigation;
                combination.irrigation_multiplier = irrigation_multiplier;
                combination.fertilization = fertilization;
                combination.fertilization_multiplier = fertilization_multiplier;
                combination.harvest = harvest;
                combination.tillage = tillage;
                combination.residue = residue;
                if (std::optional<std::string> written =
                        generate_management_file(folder, request.identifier, combination, inputs, result.problems)) {
                  result.written.push_back(*written);
                  // The count stops at 32767, the largest 16-bit value, while the list of written
                  // names goes on growing.
                  if (result.generated_count < INT16_MAX) ++result.generated_count;
                }
                // Called after failed combinations too, so the same count can be reported twice
                // running.
                if (progress) progress(result.generated_count);
              }
  return result;
}

// Empties the folder and reports what is still in it, so an empty list with no link flag is the
// sign of success.
Clear_result clear_generation(const std::string &folder) {
  Clear_result result;
  std::error_code error;
  // The status is taken without following links. Deleting through a link would empty the folder it
  // points to.
  if (fs::is_symlink(fs::symlink_status(folder, error))) {
    result.folder_is_link = true;
    return result;
  }
  std::string failures;
  legacy::Verdano::delete_contents(legacy::Verdano::Smart_directory_name(folder), failures, true);
  // What stayed, the link-free walk of what is left.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(error);
    // Folders that remain are not listed themselves, only the other entries in them, by their path
    // below the generation folder. A link to a folder counts as such an entry.
    if (!fs::is_directory(status)) result.left.push_back(fs::relative(it->path(), folder, error).string());
  }
  return result;
}

}  // namespace Pomaretto
