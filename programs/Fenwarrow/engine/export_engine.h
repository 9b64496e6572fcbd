#pragma once
// The scenario export engine: finds the scenario files of a tree (or takes
// them from the command line), names the target table and writes it through
// a per-scenario export step; and the ACMO engine that writes the AgMIP ACMO
// table, a row per scenario.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/scenario_forms.h"

namespace Verdano {

// A run whose results are exported: the scenario file it runs and the folder
// of its Output/. A folder of a generated tree holds no scenario file of its
// own: its run is that of the nearest ".Verdano_scenario" above it, as the
// model finds it, and below is its path under that scenario's folder
// ("loam", "28.00S031.00E/maize/loam"); empty for the scenario's own run.
// A scenario file found in another scenario's folder (a run controller's
// variant, "rainfed/CPF/water/10.vdn") has below_search, its folder's path
// below the searched folder ("rainfed/CPF/water/10"); empty for any other.
struct Scenario_run {
  std::filesystem::path scenario;
  std::filesystem::path folder;
  std::filesystem::path below;
  std::filesystem::path below_search;
};
// The scenario's own run, in its folder.
Scenario_run run_of_scenario(const std::filesystem::path &scenario_file);
// The season results of a run in the folder (named as the system names it):
// "Output/season.ZEB" when it is a regular file, else none.
std::optional<std::filesystem::path> season_output_of(const std::filesystem::path &folder);

class Scenario_export_engine {
public:
  class Arguments {
  public:
    // Classifies every word; fault names the first word refused.
    Arguments(const std::vector<std::string> &words, std::string target_extension, std::ostream &log);
    std::optional<std::filesystem::path> source_directory;
    std::optional<std::filesystem::path> target_file;
    std::vector<Scenario_run> runs;
    std::string target_extension;
    std::string fault;  // why the command line cannot be run; empty when it can

  private:
    // Passed-over entries are named on log.
    void take(const std::string &word, std::ostream &log);
    void resolve_source_directory(std::ostream &log);
  };

  Scenario_export_engine(const Arguments &arguments, std::ostream &log);
  virtual ~Scenario_export_engine();
  Scenario_export_engine(const Scenario_export_engine &) = delete;
  Scenario_export_engine &operator=(const Scenario_export_engine &) = delete;

  // Checks that the target can be written; false (reported) when not.
  virtual bool initialize();
  // Exports every scenario; the number of rows written. The target is
  // replaced only when the table is complete and holds a row; write_failed
  // tells a failed write.
  virtual uint16_t process();
  virtual bool export_scenario(const Scenario_run &run) = 0;
  virtual std::string get_target_stem() const = 0;
  virtual std::string get_target_extension() const = 0;
  virtual std::optional<std::filesystem::path> find_season_database(const std::filesystem::path &folder) const = 0;
  virtual std::filesystem::path get_target_file_name() const;

  const std::vector<Scenario_run> &get_runs() const { return runs; }
  bool is_write_failed() const { return write_failed; }

  // A scenario's folder and name as this program splits the names (the
  // slash before a later backslash; a dot that begins the name or follows
  // another starts no extension): "<folder>/<name>.vdn" has its folder
  // "<folder>/<name>", a ".Verdano_scenario" file the folder it lies in.
  static std::filesystem::path scenario_folder(const std::filesystem::path &scenario_file);
  static std::string scenario_name(const std::filesystem::path &scenario_file);
  // Whether the entry, named as the system names it (a name a folder listing
  // gave), is a scenario file of the ".vdn" form by that split: a regular
  // file (or a link to one) whose extension is "vdn" in any case.
  static bool is_vdn_file(const std::filesystem::path &entry);

protected:
  std::vector<Scenario_run> runs;
  // Folders that a ".vdn" file and a ".Verdano_scenario" both claim: exported
  // for neither.
  std::vector<std::filesystem::path> claimed_twice;
  std::ostringstream target;  // the table, written to the target once complete
  const Arguments &arguments;
  std::ostream &log;

private:
  std::filesystem::path target_path;
  bool write_failed = false;
};

}  // namespace Verdano

namespace AgMIP {

class Verdano_ACMO_Export_engine : public Verdano::Scenario_export_engine {
public:
  static const char *const units_line;
  static const char *const header_line;

  Verdano_ACMO_Export_engine(const Arguments &arguments, std::ostream &log);
  uint16_t process() override;
  bool export_scenario(const Verdano::Scenario_run &run) override;
  std::string get_target_stem() const override { return "ACMO"; }
  std::string get_target_extension() const override { return "csv"; }
  std::optional<std::filesystem::path> find_season_database(const std::filesystem::path &folder) const override;

private:
  std::ostream &table;
};

}  // namespace AgMIP

namespace Fenwarrow {

// The program: the exit status of a run on the words of its command line.
// Every message, the help too, goes to err; nothing is written to out.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace Fenwarrow
