#pragma once
// The runs of a crop production function over water: the model on a base
// scenario, then on variants of it whose only irrigation is a share of each
// day's irrigation of the base run, by irrigation level (0 % to 150 %,
// chosen by the scenario's level mask) or by the factors of a fixed
// irrigation adjustment file.
//
// Every failure (a model that cannot be found or started or ends with a
// status other than 0, a base run without daily output or without the
// model's irrigation series in it, a variant that cannot be written, an
// adjustment file read only in part) is said on the log stream and through
// on_message, naming the file; without the base run's irrigation no variant
// is run, as all would repeat the unirrigated run. A daily output an earlier
// run left is never taken for the base run's. A named adjustment file that
// is not found is said, and the levels are run; one whose factor makes a
// day's irrigation no finite amount is read only up to it. Variants name the
// files they inherit, the names of the scenario's own lines and their
// management file by full names, whatever form the scenario's name has; a
// name taken from an inherited file is left to that file. Folders are moved
// to the trash only below the scenario's own folder and never through a link.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Verdano/source/event.h"
#include "Verdano/source/older_scenario_directory.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/dynamic_array.h"

namespace Zindrellow {

// The irrigation of one day of the base run; in memory only.
class CPF_Irrigation_event : public Common_event {
public:
  CPF_Irrigation_event(int32_t date_key, float amount_mm);
  const char *label_string(std::string &buffer) const override;
  float amount;  // mm
};

// The progress of the runs (the form's progress bar).
class Progress {
public:
  virtual ~Progress() = default;
  virtual void set_maximum(int maximum) = 0;
  virtual void step() = 0;
};

// What the model's daily output database holds of the base run's irrigation.
inline constexpr uint32_t irrigation_variable = 0x85510001;
inline constexpr uint16_t daily_series_record = 0x20;

// The tag of a level (10 x index percent) or of the fixed-adjustment variant.
std::string variant_tag(int level, bool fixed);
// Why a file cannot be the base scenario (it does not exist, is no regular
// file or reads as no parameter file); none when it can.
std::optional<std::string> scenario_fault(const std::string &scenario_file);
// Whether the argument names a scenario file: the extension "vdn" or
// ".Verdano_scenario", in any letter case.
bool is_scenario_argument(const std::string &argument);
// The scenario of a command line's arguments: the last scenario argument;
// empty when there is none.
std::string scenario_argument(const std::vector<std::string> &arguments);
// The folders of the scenario, from its folder as the model runs it
// (Verdano::scenario_folder_of): "<name>/" beside "<name>.vdn", the folder
// holding a ".Verdano_scenario".
std::unique_ptr<legacy::Verdano::Verdano_scenario_directory> scenario_directory_of(const std::string &scenario_file);
// What is said when the suite holds no model program.
std::string model_not_installed(const VD::Suite_Directory &suite);
// Moves the folder to the trash when it lies below the base folder, with no
// link on the way from the base folder to it (the folder included); true
// when it went or did not exist. Otherwise the reason in why.
bool trash_below(const std::string &base_folder, const std::string &folder, std::string &why);

class Crop_production_function_simulation : public legacy::ORVEX::Smart_file_name {
public:
  // Starts the program in the working folder and waits for it.
  using Program_runner =
      std::function<std::optional<int>(const std::vector<std::string> &argv, const std::string &working_folder)>;

  Crop_production_function_simulation(const std::string &scenario_file, const VD::Suite_Directory &suite,
                                      std::ostream &log);
  ~Crop_production_function_simulation() override;

  // Why nothing can be run, before anything is made: the scenario (or a
  // file it inherits) cannot be read, the model is not installed, or,
  // without a fixed adjustment file, the level mask cannot be read or
  // selects no level. None when the runs can start.
  std::optional<std::string> refusal();
  // The base run, then the variants; false when anything failed.
  bool run(bool &abort_requested, Progress &progress);
  // Fills irrigation_events from the daily output database; false, with a
  // message, when it is missing, damaged, holds no data records or no
  // irrigation series of the model (variable irrigation_variable in record
  // daily_series_record; a 16-bit series of it is named as not read).
  bool read_optimal_irrigation(const std::string &daily_database);
  struct Variant {
    std::string scenario_file;
    std::string database_folder;
    bool written = false;
  };
  // Writes the variant of the level, or with both arrays the fixed-adjustment
  // variant (the level is then not used).
  Variant write_variant(int level, const ORVEX::Dynamic_array<float> *factors,
                        const ORVEX::Dynamic_array<uint32_t> *date_keys);
  // Runs the model on the scenario file, in the scenario's folder (made when
  // missing), and waits for it; false, with a message, when it could not be
  // found or started or did not end with 0.
  bool run_model(const std::string &scenario_file);

  // The days of the base run with irrigation, in date order.
  ORVEX::Bidirectional_list irrigation_events;
  // Starts a program and waits for it: its exit status, none when it could
  // not be started (the form keeps its windows painted meanwhile).
  Program_runner run_program;
  // Called between levels (the application processes its pending events).
  std::function<void()> process_messages;
  // Every message, also shown by the form.
  std::function<void(const std::string &)> on_message;

private:
  // A failure: said, and the run fails.
  void report(const std::string &message);
  // Said only.
  void notify(const std::string &message);
  bool run_variant(const Variant &variant);
  std::string resolved_against_scenario(const std::string &name) const;
  // The base's text with the relative names of the entries that only the
  // newest scenario class declares as file or folder names made full from
  // the base's folder (this build's record makes its own full): the variant
  // lies in another folder, and names in a file are names in that file's
  // folder.
  std::string with_full_newest_names(const std::string &base_text) const;
  // Whether the scenario names an adjustment file, and whether that file is
  // there to be used in place of the levels.
  bool is_adjustment_named(const version4_14::Verdano_scenario &scenario) const;
  bool uses_adjustment_file(const version4_14::Verdano_scenario &scenario) const;

  const VD::Suite_Directory &suite;  // not owned
  std::ostream &log;
  std::unique_ptr<legacy::Verdano::Verdano_scenario_directory> scenario_directory;
  // The model: version 5 first (Verdano::Model_choice::version_5_first),
  // fixed on first use; empty until one is found.
  std::string model;
  // Finds the model unless it is known; false when the suite holds none.
  bool find_model();
  // The run's abort flag while it runs (not owned): a model run that ends
  // without a status then was stopped, and its output is named unfinished.
  const bool *stop_requested = nullptr;
  bool failed = false;
};

}  // namespace Zindrellow
