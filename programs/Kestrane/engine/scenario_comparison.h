#pragma once
// Comparing the outputs of two scenarios: the comparison tool is run once
// per output database both scenarios have, writing the differences into a
// comparison folder "<active> vs <other>" of the project.

#include <functional>
#include <string>
#include <vector>

namespace Kestrane {

// Starts a program with its arguments; with wait set it returns once the
// program ended. False when the program could not be started.
using Program_starter =
    std::function<bool(const std::string &program, const std::vector<std::string> &arguments, bool wait)>;

// The output databases compared, in this order.
inline constexpr const char *compared_databases[] = {"daily.zeb", "season.zeb", "annual.zeb", "harvest.zeb"};

// "<active> vs <other>": each scenario's name (its folder's name).
std::string comparison_name(const std::string &active_scenario, const std::string &other_scenario);
// A scenario's "Output" folder, in its scenario folder.
std::string output_folder(const std::string &scenario_file);
bool has_outputs(const std::string &scenario_file);

struct Comparison_outcome {
  bool compared = false;
  std::string folder;                  // the comparison folder
  std::vector<std::string> databases;  // those compared
  // Programs that could not be started, by name.
  std::vector<std::string> failures;
};

// Compares the active scenario (which has outputs) with another scenario
// in the comparison folder under comparisons_root. Nothing is done when
// the other scenario has no "Output" folder or is the active one.
Comparison_outcome compare_scenario_outputs(const std::string &active_scenario, const std::string &other_scenario,
                                            const std::string &comparisons_root, const std::string &compare_program,
                                            const Program_starter &start);

// The comparisons of a project: the names of the sub-folders of the root.
std::vector<std::string> list_comparisons(const std::string &comparisons_root);

}  // namespace Kestrane
