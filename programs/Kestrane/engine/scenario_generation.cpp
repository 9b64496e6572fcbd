#include "programs/Kestrane/engine/scenario_generation.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <optional>

#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/file_system.h"
#include "programs/Kestrane/engine/scenario_files.h"

namespace Kestrane {

namespace fs = std::filesystem;

std::string generated_scenario_name(std::uint32_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return digits + ".vdn";
}

namespace {

enum Element : std::size_t { soil, weather, rotation, recalibration, water_table, element_count };

struct Element_folder {
  const char *folder;
  const char *extension;
};
constexpr std::array<Element_folder, element_count> element_folders{{
    {"Soil", "sil"},
    {"Weather", "ZEB"},
    {"Rotation", "rot"},
    {"recalibration", "rcl"},
    {"water_table", "wtb"},
}};

std::string element_of(const Verdano_scenario &scenario, Element element) {
  switch (element) {
    case soil:
      return scenario.soil.c_str();
    case weather:
      return scenario.weather_database.c_str();
    case rotation:
      return scenario.rotation.c_str();
    case recalibration:
      return scenario.recalibration.c_str();
    default:
      return scenario.water_table.c_str();
  }
}

void set_element(Verdano_scenario &scenario, Element element, const std::string &file) {
  switch (element) {
    case soil:
      scenario.soil.set_cstr(file.c_str());
      break;
    case weather:
      scenario.weather_database.set_cstr(file.c_str());
      break;
    case rotation:
      scenario.rotation.set_cstr(file.c_str());
      break;
    case recalibration:
      scenario.recalibration.set_cstr(file.c_str());
      break;
    default:
      scenario.water_table.set_cstr(file.c_str());
      break;
  }
}

// The path's full name, without "." and ".." and without a separator at its end.
std::string full_path(const std::string &path) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec).lexically_normal();
  if (!full.has_filename()) full = full.parent_path();
  return full.string();
}
// The full name of the folder that holds the file; empty for no file.
std::string folder_of(const std::string &file) {
  return file.empty() ? std::string() : fs::path(full_path(file)).parent_path().string();
}

bool is_file(const std::string &path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

class Generator {
public:
  Generator(const Generation_request &request, const Generation_progress &progress, Generation_outcome &outcome,
            const std::string &working)
      : request(request),
        progress(progress),
        outcome(outcome),
        working(working),
        generated_folder(full_path(request.generated_folder)),
        inputs{request.template_scenario} {}

  void run();

private:
  // The next scenario's full name in the generated folder, announced.
  std::string next_scenario() {
    const std::string name = generated_scenario_name(++outcome.written);
    if (progress.written) progress.written(name, outcome.written);
    return (fs::path(request.generated_folder) / name).string();
  }
  // Writes the scenario, made from lines_of (none: from the defaults), whose
  // comment lines, lines without "=" and line ends it takes.
  bool write(Verdano_scenario &scenario, const std::string &file, const std::string &lines_of) {
    ORVEX::VV_File writer(file.c_str());
    // A generated scenario: a link at its name is replaced, not written
    // through, and a file of its name in other letter case stays. It never
    // replaces a file the generation reads (the template it was read from
    // included: it is a new document, not the template saved back), and the
    // window's command never waits for another program's lock.
    writer.set_new_output(true);
    if (!lines_of.empty()) writer.keep_unexpected_entries_of(lines_of);
    scenario.ref_state_as_read() = {};
    ORVEX::Document_save door(inputs, ORVEX::Document_save::Waiting::never);
    if (door.save(writer, scenario)) return true;
    const std::string why = door.held_by_another_program() ? std::string("another program is reading or saving it")
                            : door.failure().empty()       ? platform::os::last_failure().text
                                                           : door.failure();
    outcome.problems.push_back(file + ": cannot be written (" + why + ")");
    return false;
  }
  void apply_initialization_sets(const std::string &base, std::vector<std::string> sets);
  // Re-bases to the generated folder the file and folder names that the
  // lines of the file last read reached (the record holds its structure
  // for reading), from the folder of that file.
  void rebase_names_read(Verdano_scenario &scenario, const std::string &from_folder) const {
    ORVEX::for_each_item(scenario.get_sections(), [&](ORVEX::Item *section) {
      ORVEX::for_each_item(static_cast<ORVEX::VV_Section *>(section)->get_entries(), [&](ORVEX::Item *item) {
        auto *entry = static_cast<ORVEX::VV_abstract_entry *>(item);
        if (!entry->is_encountered() || !ORVEX::names_a_file(*entry)) return;
        std::string text;
        entry->append_to_string(text);
        entry->set_string(ORVEX::rebased_name(text, from_folder, generated_folder, {}, '\\'));
      });
    });
  }

  const Generation_request &request;
  const Generation_progress &progress;
  Generation_outcome &outcome;
  const std::string &working;
  const std::string generated_folder;  // full
  // The files the generation reads: the template, the element files, the
  // initialization files.
  platform::os::Run_inputs inputs;
  std::uint32_t intermediate_count = 0;
};

void Generator::apply_initialization_sets(const std::string &base, std::vector<std::string> sets) {
  if (sets.empty()) return;
  const std::string set = sets.front();
  sets.erase(sets.begin());
  const std::vector<std::string> files = list_files(set, "VD_init");
  if (files.empty()) {
    if (std::find(outcome.empty_sets.begin(), outcome.empty_sets.end(), set) == outcome.empty_sets.end())
      outcome.empty_sets.push_back(set);
    return;
  }
  for (const std::string &initialization : files) {
    Verdano_scenario scenario;
    ORVEX::VV_File base_reader(base.c_str());
    // Read with its structure kept: the entries its own lines reach are
    // those it set.
    ORVEX::VV_File initialization_reader(initialization.c_str(), true);
    const std::string problem = parameter_file_fault(initialization);
    if (!problem.empty()) {
      const std::string report = initialization + ": " + problem + ", skipped";
      if (std::find(outcome.problems.begin(), outcome.problems.end(), report) == outcome.problems.end())
        outcome.problems.push_back(report);
      continue;
    }
    base_reader.get(scenario);
    initialization_reader.get(scenario);
    // The names the initialization file gave are relative to its folder; the
    // base's reach from the generated folder already.
    rebase_names_read(scenario, folder_of(initialization));
    scenario.delete_structure();
    scenario.description += " " + file_name_of(initialization);
    if (!sets.empty()) {
      const std::string intermediate =
          (fs::path(working) / ("level_" + std::to_string(++intermediate_count) + ".vdn")).string();
      if (write(scenario, intermediate, base)) apply_initialization_sets(intermediate, sets);
      platform::os::remove_file(intermediate);
    } else {
      if (progress.described) progress.described(scenario.description);
      write(scenario, next_scenario(), base);
    }
  }
}

void Generator::run() {
  Verdano_scenario template_record;
  bool template_usable = false;
  if (!request.template_scenario.empty()) {
    const std::string problem = parameter_file_fault(request.template_scenario);
    template_usable = problem.empty() && ORVEX::VV_File(request.template_scenario.c_str()).get(template_record);
    if (!template_usable)
      outcome.problems.push_back(request.template_scenario + ": the template scenario " +
                                 (problem.empty() ? std::string("cannot be read") : problem) + "; defaults used");
  }
  std::array<std::vector<std::string>, element_count> elements;
  for (std::size_t element = 0; element < element_count; ++element) {
    elements[element] = list_files((fs::path(request.database_folder) / element_folders[element].folder).string(),
                                   element_folders[element].extension);
    if (elements[element].empty()) elements[element].push_back(element_of(template_record, Element(element)));
    for (const std::string &file : elements[element]) inputs.add(file);
  }
  const std::vector<std::string> sets = list_folders((fs::path(request.database_folder) / "initialization").string());
  for (const std::string &set : sets)
    for (const std::string &initialization : list_files(set, "VD_init")) inputs.add(initialization);
  const std::string template_stem = request.template_scenario.empty() ? "default" : stem_of(request.template_scenario);
  const std::string template_folder = folder_of(request.template_scenario);
  // The scenarios take the template's own lines and line ends.
  const std::string lines_of = template_usable ? request.template_scenario : std::string();
  std::array<std::size_t, element_count> at{};
  while (true) {
    Verdano_scenario scenario;
    std::deque<ORVEX::OS::Directory_entry_name_concrete> model_names;  // bound to the scenario's entries
    // The template's keys no entry declares go along.
    scenario.set_preserve_unexpected_entries(template_usable);
    if (template_usable) ORVEX::VV_File(request.template_scenario.c_str()).get(scenario);
    std::string description = scenario.description;
    std::string name = template_stem;
    for (std::size_t element = 0; element < element_count; ++element) {
      const std::string &file = elements[element][at[element]];
      if (is_file(file)) {
        description += " " + file_name_of(file);
        name += "_" + stem_of(file);
      }
      set_element(scenario, Element(element), file);
    }
    scenario.description = description + " ";
    // The template's relative names, and those of its files taken for an
    // element, reach the same files from the generated scenarios' folder.
    if (template_usable) {
      ORVEX::rebase_file_names(scenario, template_folder, generated_folder);
      scenario.expect_structure(true);
      declare_names_only_the_model_declares(scenario, request.template_scenario, template_folder, generated_folder,
                                            model_names);
    }
    if (!sets.empty()) {
      const std::string base = (fs::path(working) / (name + ".vdn")).string();
      if (write(scenario, base, lines_of)) apply_initialization_sets(base, sets);
      platform::os::remove_file(base);
    } else {
      write(scenario, next_scenario(), lines_of);
    }
    // The next combination: water table innermost, soil outermost.
    std::size_t element = element_count;
    while (element > 0) {
      --element;
      if (++at[element] < elements[element].size()) break;
      at[element] = 0;
      if (element == 0) return;
    }
  }
}

}  // namespace

Generation_outcome generate_combinatorial_scenarios(const Generation_request &request,
                                                    const Generation_progress &progress) {
  Generation_outcome outcome;
  if (!VD::make_folders(request.generated_folder)) {
    outcome.problems.push_back(request.generated_folder +
                               ": the folder cannot be made: " + platform::os::last_failure().text);
    return outcome;
  }
  const std::optional<std::string> working = platform::os::make_private_directory();
  if (!working) {
    outcome.problems.push_back("no working folder could be made");
    return outcome;
  }
  Generator(request, progress, outcome, *working).run();
  platform::os::remove_tree(*working);
  return outcome;
}

std::string generation_message(const Generation_outcome &outcome) {
  std::string text;
  if (outcome.written == 0) {
    text = "No scenario was generated";
    if (!outcome.empty_sets.empty()) {
      text += ": the initialization set";
      for (const std::string &set : outcome.empty_sets) text += " \"" + file_name_of(set) + "\"";
      text += " holds no .VD_init file";
    }
    text += ".";
  } else {
    text = std::to_string(outcome.written) + (outcome.written == 1 ? " scenario was" : " scenarios were") +
           " generated. The generated scenarios are found under /Simulation scenarios\\ [Generated scenarios]";
  }
  for (const std::string &problem : outcome.problems) text += "\n" + problem;
  return text;
}

}  // namespace Kestrane
