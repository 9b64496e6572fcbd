// The buttons of the main job as calls, for scripts/example and the journey
// test: the project wizard's "New project", "New scenario" and "Run", the
// project editor's "<- New" and "Run" of a ".vdn" scenario, and the scenario
// editor's save of the weather database and the period a scenario names. It runs on the
// installed suite its search finds (from the build: the default suite folder,
// or the one JOURNEY_SUITE names).
//   journey_driver project <name>                          the project folder
//   journey_driver scenario <project folder> <name> <weather database> <first day> <last day>
//   journey_driver run <scenario folder>
//   journey_driver vdn-scenario <project.vdp> <name> <weather database> <first day> <last day>
//   journey_driver vdn-run <project.vdp> <scenario.vdn>
//   journey_driver report-format <file.FMT>               the report format and its descriptions
//   journey_driver soil <ICASA soil file> <folder>         the soil files
//   journey_driver handovers <main job output folder>      each handover compared
// (the project editor's project "<name>.vdp" has the folder "<name>/").
// Each prints what it made; a failure names what and why, status 1.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "VD_suite/explorer/project_creation.h"
#include "VD_suite/explorer/vd_explorer_engine.h"
#include "Verdano/source/project_directory.h"
#include "Verdano/source/report_formats_parameters.h"
#include "Verdano/source/scenario.h"
#include "examples/journey/handover.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/container/unidirectional_list.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Brambolet/engine/icasa_soil_import.h"
#include "programs/Kestrane/engine/command_line.h"
#include "programs/Kestrane/engine/new_scenarios_and_model_runs.h"
#include "programs/Sorrivane/engine/report_format_TDF_set.h"

namespace {

namespace fs = std::filesystem;

// What the driver prints into: the paths it made, and its failures.
struct Streams {
  std::ostream &out;
  std::ostream &errors;
};

int fail(const Streams &streams, const std::string &message) {
  streams.errors << "journey_driver: " << message << "\n";
  return 1;
}

// The project wizard's "New project": a copy of the master folder's skeleton.
int new_project(const Streams &streams, const std::string &name) {
  const std::string projects = VD_suite::default_projects_folder();
  if (const auto refused = VD_suite::create_project(projects, name, ""))
    return fail(streams, refused->caption + ": " + refused->text);
  streams.out << VD_suite::project_folder_path(projects, name) << "\n";
  return 0;
}

// The first and last day of a run (YYYYDDD), as the scenario editor's
// period page sets them.
struct Period {
  std::int32_t start = 0, stop = 0;
};

// The period of two words YYYYDDD, the first not after the last; none otherwise.
std::optional<Period> period_of(const std::string &first, const std::string &last) {
  const auto day = [](const std::string &word) -> std::optional<std::int32_t> {
    if (word.size() != 7 || !std::all_of(word.begin(), word.end(), [](char c) { return ORVEX::ascii::is_digit(c); }))
      return std::nullopt;
    const std::int32_t value = std::stoi(word);
    if (value % 1000 < 1 || value % 1000 > 366) return std::nullopt;
    return value;
  };
  const std::optional<std::int32_t> start = day(first), stop = day(last);
  if (!start || !stop || *start > *stop) return std::nullopt;
  return Period{*start, *stop};
}

// The scenario editor's save of a scenario naming the weather database, by
// a name relative to the scenario file's folder, and the period: a new
// scenario's own (today, or 2000001 to 2001001) is no period of the weather.
int name_weather(const Streams &streams, const std::string &file, const std::string &weather, const Period &period) {
  Verdano::Scenario scenario;
  ORVEX::VV_File scenario_file(file.c_str());
  scenario_file.set_errors(streams.errors);
  if (!scenario_file.get(scenario)) return fail(streams, "cannot read the new scenario " + file);
  const fs::path relative = fs::path(weather).lexically_relative(fs::path(file).parent_path());
  scenario.weather_database.set_string(relative.empty() ? weather : relative.string());
  scenario.start_date = period.start;
  scenario.stop_date = period.stop;
  // The weather database is read by the runs of this scenario: never replaced by it.
  ORVEX::Document_save door(platform::os::Run_inputs{weather}, ORVEX::Document_save::Waiting::with_line);
  if (!door.save(scenario_file, scenario))
    return fail(streams, platform::os::failure_message("write the scenario", file));
  streams.out << file << "\n";
  return 0;
}

// The wizard's "New scenario" (the scenario editor it opens is not started
// here), then the editor's save of the scenario naming the weather database.
int new_scenario(const Streams &streams, VD::Suite_Directory &suite, const std::string &project,
                 const std::string &name, const std::string &weather, const Period &period) {
  VD_suite::VD_Explorer_engine engine(suite);
  std::vector<std::string> editor;
  engine.start = [&](const std::vector<std::string> &argv, const std::string &) {
    editor = argv;
    return true;
  };
  engine.set_current_folder(project + "/Scenarios");
  if (!engine.create_scenario(ORVEX::OS::widened(name.c_str()), L".Verdano_scenario",
                              suite.Verdano().Ambrovel_executable()))
    return fail(streams, "the scenario " + name + " could not be made in " + project + "/Scenarios" +
                             (engine.creation_refusal().empty() ? std::string() : ": " + engine.creation_refusal()));
  if (const int status = name_weather(streams, project + "/Scenarios/" + name + "/.Verdano_scenario", weather, period))
    return status;
  if (!editor.empty())
    streams.out << "scenario editor: " << platform::os::find_executable(editor.front()).value_or(editor.front())
                << "\n";
  return 0;
}

// The project editor's project document and its scenarios folder.
std::string project_document(const std::string &project) { return Kestrane::project_document(project); }
std::string scenarios_folder(const std::string &project) {
  legacy::Verdano_project_directory folder(project_document(project), 0);
  return platform::os::native_path(folder.Scenarios(true).text());
}

// The project editor's "<- New" (without copying the active scenario), then
// the scenario editor's save naming the weather database.
int new_vdn_scenario(const Streams &streams, const std::string &project, const std::string &name,
                     const std::string &weather, const Period &period) {
  const Kestrane::New_scenario made = Kestrane::new_vdn_scenario(scenarios_folder(project), name, "");
  if (!made.refusal.empty()) return fail(streams, "New scenario: " + made.refusal);
  return name_weather(streams, made.file, weather, period);
}

// The project editor's "Run" of one scenario: the suite's model on the
// project file and the scenario file, in the scenario's folder, waited for.
int run_vdn(const Streams &streams, VD::Suite_Directory &suite, const std::string &project,
            const std::string &scenario) {
  std::string failure;
  const std::string model = suite.Verdano().Verdano_executable().c_str();
  const std::optional<Kestrane::Model_run> run =
      Kestrane::prepare_model_run(project_document(project), model, scenario, {}, failure);
  if (!run) return fail(streams, failure);
  const std::optional<int> status = platform::os::run_process_in({model, run->project, run->scenario}, run->folder);
  if (!status) return fail(streams, "the model " + model + " could not be started");
  if (*status != 0) return fail(streams, "the model ended with status " + std::to_string(*status));
  streams.out << run->folder << "/Output\n";
  return 0;
}

// The wizard's "Run" on one scenario folder: the suite's model, waited for.
int run(const Streams &streams, VD::Suite_Directory &suite, const std::string &scenario_folder) {
  VD_suite::VD_Explorer_engine engine(suite);
  std::optional<int> status;
  // Waited for here, so that the driver can say how the run ended.
  engine.start = [&](const std::vector<std::string> &argv, const std::string &folder) {
    status = platform::os::run_process_in(argv, folder);
    return status.has_value();
  };
  engine.wait_for = [&](const std::vector<std::string> &argv, const std::string &folder) {
    return status = platform::os::run_process_in(argv, folder);
  };
  engine.set_current_folder(scenario_folder);
  ORVEX::Unidirectional_list folders;
  folders.append(new ORVEX::OS::Directory_entry_name_concrete(scenario_folder, ORVEX::OS::entry_type_directory));
  if (engine.run_scenarios(folders, false) != 1) return fail(streams, "no scenario to run in " + scenario_folder);
  if (!status)
    return fail(streams,
                "the model " + std::string(suite.Verdano().Verdano_executable().c_str()) + " could not be started");
  if (*status != 0) return fail(streams, "the model ended with status " + std::to_string(*status));
  streams.out << scenario_folder << "/Output\n";
  return 0;
}

// The report format editor's save of a report format with the main job's
// daily and season reports, then its "Create TDF" (text tables).
int report_format(const Streams &streams, const std::string &file) {
  Verdano::Report_formats_parameters record;
  const auto fill = [](Verdano::Report_options &report, const std::vector<std::uint32_t> &codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) report.codes[i + 1] = codes[i];
    report.count = static_cast<std::int16_t>(codes.size());
  };
  fill(record.daily, journey::daily_report_codes);
  fill(record.growing_season, journey::season_report_codes);
  ORVEX::VV_File format_file(file.c_str());
  format_file.set_errors(streams.errors);
  ORVEX::Document_save door(platform::os::Run_inputs::none("the report format is made from the journey's report codes"),
                            ORVEX::Document_save::Waiting::with_line);
  if (!door.save(format_file, record))
    return fail(streams, platform::os::failure_message("write the report format", file));
  Sorrivane::Report_format_TDF_set set = Sorrivane::build(record, Sorrivane::Format_file_type::text);
  const std::vector<std::string> failures = Sorrivane::write(set, file, ORVEX::Document_save::Waiting::with_line);
  for (const std::string &failure : failures) streams.errors << "journey_driver: " << failure << "\n";
  if (!failures.empty()) return 1;
  streams.out << Sorrivane::TDF_folder(file) << "\n";
  return 0;
}

// The soil convertor's import of an ICASA soil file into the folder.
int soil(const Streams &streams, const std::string &soil_file, const std::string &folder) {
  const Brambolet::Import_result imported =
      Brambolet::import_ICASA_soils(soil_file, folder, streams.errors, ORVEX::Document_save::Waiting::with_line);
  if (!imported.file_read || imported.written == 0) return fail(streams, "no soil file written from " + soil_file);
  streams.out << imported.written << " soil files in " << folder << "\n";
  return 0;
}

// Each handover of a main job's output compared: the count of values each
// compares, and what differs.
int compare_handovers(const Streams &streams, const std::string &output) {
  int status = 0;
  for (const journey::Handover &row : journey::handovers()) {
    const journey::Handover_result result = row.compare(output);
    streams.out << row.what << ": " << result.compared << " values compared"
                << "\n";
    const std::size_t shown = std::min<std::size_t>(result.mismatches.size(), 200);
    for (std::size_t i = 0; i < shown; ++i) streams.errors << "  differs: " << result.mismatches[i] << "\n";
    if (shown < result.mismatches.size()) streams.errors << "  and " << result.mismatches.size() - shown << " more\n";
    if (!result.mismatches.empty() || result.compared == 0) status = 1;
  }
  if (status != 0) return fail(streams, "a handover of " + output + " lost or changed values");
  return 0;
}

// The driver on its words (without the program's name).
int run_driver(const std::vector<std::string> &words, const Streams &streams) {
  // Run from the build, the driver belongs to no suite: it uses the installed
  // one, the default folder unless JOURNEY_SUITE names another.
  if (const auto suite_folder = platform::os::environment_variable("JOURNEY_SUITE");
      suite_folder && !suite_folder->empty())
    ORVEX::OS_FS::Suite_directory::set_fallback_installation_folder(
        ORVEX::OS::Directory_entry_name_concrete(*suite_folder, ORVEX::OS::entry_type_directory).w_str());
  if (words.size() == 2 && words[0] == "project") return new_project(streams, words[1]);
  if (words.size() == 2 && words[0] == "report-format") return report_format(streams, words[1]);
  if (words.size() == 3 && words[0] == "soil") return soil(streams, words[1], words[2]);
  if (words.size() == 2 && words[0] == "handovers") return compare_handovers(streams, words[1]);
  ORVEX::OS_FS::Program_and_suite located = VD::locate_program_and_suite(
      ORVEX::OS::Directory_entry_name_concrete(platform::os::started_path(), ORVEX::OS::entry_type_file));
  VD::Suite_Directory *suite = VD::suite_of(located);
  if (!suite || !suite->is_valid())
    return fail(streams, "no suite is installed (scripts/install installs one) in " +
                             std::string(located.suite ? located.suite->c_str() : ""));
  std::optional<Period> period;
  if (words.size() == 6) period = period_of(words[4], words[5]);
  if (period && words[0] == "scenario") return new_scenario(streams, *suite, words[1], words[2], words[3], *period);
  if (words.size() == 2 && words[0] == "run") return run(streams, *suite, words[1]);
  if (period && words[0] == "vdn-scenario") return new_vdn_scenario(streams, words[1], words[2], words[3], *period);
  if (words.size() == 3 && words[0] == "vdn-run") return run_vdn(streams, *suite, words[1], words[2]);
  return fail(streams,
              "usage: journey_driver project <name> | scenario <project> <name> <weather database> <first day> <last "
              "day> | run <scenario folder> | vdn-scenario <project.vdp> <name> <weather database> <first day> <last "
              "day> | vdn-run <project.vdp> <scenario.vdn> | "
              "report-format <file.FMT> | soil <ICASA soil file> <folder> | handovers <main job output>");
}

}  // namespace

int main(int argc, char **argv) {
  return run_driver(std::vector<std::string>(argv + 1, argv + argc), Streams{std::cout, std::cerr});
}
