#pragma once
// What the model leaves for each grazing-regimen scenario of a project's
// carbon sequestration optimisation: the scenario file (its plot number and
// size, its simulation period), "grazing_regimen.dat" (the run's exit state,
// the soil carbon stored and the seasonal grazing figures) and
// "daily_grazing.txt" (one line per simulated day). The viewer only reads
// them.
//
// A scenario {folder}/{name}.vdn keeps its outputs in {folder}/{name}/output.

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "Verdano/source/labeled_enum_clad.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/parameters/data_record.h"

namespace Corbellane {

// How a model run ended; files store the label.
class Simulation_run_result_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { success, failure, terminate, bad_parameter, abort, error, not_viable, pending };
  explicit Simulation_run_result_labeled(int32_t initial = pending);
};

// One seasonal figure: the yearly mean, the sum over the run and one value
// per season (kg biomass/ha).
struct Grazing_result_block {
  static constexpr int seasons = 300;
  float mean = 0;
  float sum = 0;
  std::array<float, seasons> values{};
};

// The results of one scenario as the viewer's grids show them.
class Scenario_results_data_record : public ORVEX::Data_record {
public:
  Scenario_results_data_record(const std::string &name, int32_t initial_exit_code);
  // [scenario] exit_code (a label) and days_not_viable.
  bool expect_structure(bool for_write) override;
  virtual int16_t get_days_not_viable() const { return days_not_viable; }
  // One of the displayed figures; 0 for an index without one.
  virtual float get_result_value(unsigned index) const = 0;
  std::string exit_code_label() const;

  std::string name;
  Simulation_run_result_labeled exit_code;
  int16_t days_not_viable = 0;
};

class Carbon_sequestration_scenario_results_data_record : public Scenario_results_data_record {
public:
  static constexpr unsigned result_count = 14;
  Carbon_sequestration_scenario_results_data_record(const std::string &name, int32_t initial_exit_code,
                                                    float field_size);
  // The base's entries, [optimization] with the two carbon figures, then for
  // each block its section with mean, sum, units and the seasons 0 to 299.
  bool expect_structure(bool for_write) override;
  // 0 grazed sum, 1 required sum, 2 carbon in the profile, 3 carbon in the
  // top 30 cm, 4 grazed mean, 5 required mean, 6 ungrazed mean (per
  // hectare); 7 to 13 the same seven for the whole field.
  float get_result_value(unsigned index) const override;

  float carbon_sequestration_profile = 0;
  float carbon_sequestration_30cm = 0;
  Grazing_result_block seasonal_grazing;
  Grazing_result_block seasonal_ungrazed;
  Grazing_result_block seasonal_biomass_production;
  Grazing_result_block seasonal_grazing_requirements;
  float field_size = 0;
};

// The scenario file as the viewer reads it: the run controller's scenario
// with the plot's [field] number and size.
class Grazing_scenario : public version4_14::Verdano_scenario {
public:
  bool expect_structure(bool for_write) override;
  int16_t field_number = 0;
  float field_size = 0;
};

// A scenario file and the folders of its outputs.
struct Scenario_files {
  explicit Scenario_files(const std::filesystem::path &scenario_file) : scenario(scenario_file) {}
  std::filesystem::path output_folder() const;
  std::filesystem::path grazing_regimen() const { return output_folder() / "grazing_regimen.dat"; }
  std::filesystem::path daily_grazing() const { return output_folder() / "daily_grazing.txt"; }
  std::filesystem::path scenario;
};

// Reads the scenario file; a missing or unreadable file leaves the defaults
// (plot 0, 0 ha, the default period).
void read_scenario(const std::filesystem::path &file, Grazing_scenario &scenario);
// Reads "grazing_regimen.dat" into the record; a missing or unreadable file
// leaves it as constructed.
void read_results(const std::filesystem::path &file, Scenario_results_data_record &record);

// The number of days from the starting to the ending date inclusive (date
// numbers year x 1000 + day of year); 0 when the end is before the start or
// a date is not a date.
std::int32_t days_in_period(std::int32_t starting_date, std::int32_t ending_date);

// The crop biomass of each day of "daily_grazing.txt", in kg/ha: the heading
// line skipped, then five numbers a day (an integer, four reals) of which the
// first real (kg/m²) is the biomass. Reads at most `days` days; a file that
// ends early or holds a word that is not a number gives only the days read
// whole before it.
std::vector<float> read_daily_biomass(std::istream &text, std::int32_t days);
// A converted biomass below this is no crop on the field.
inline constexpr float no_crop_biomass = 1e-7f;

}  // namespace Corbellane
