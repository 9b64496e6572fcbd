#pragma once
// Combinatorial scenario generation: one scenario per combination of the
// project database's soil, weather, rotation, recalibration and water-table
// files, each a copy of the template scenario, with one initial-condition
// file of every initialization set applied on top. A relative name of the
// template or of an initial-condition file reaches from the generated
// folder the file it reached from that file's folder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kestrane {

// "00001.vdn": the number padded to five digits (more digits in full).
std::string generated_scenario_name(std::uint32_t number);

struct Generation_request {
  std::string template_scenario;  // may be missing: the record's defaults
  std::string database_folder;    // the project's "Database"
  std::string generated_folder;   // the project's "Generated_scenarios", made when missing
};

struct Generation_outcome {
  std::uint32_t written = 0;
  // "name: why" for files that could not be read or written.
  std::vector<std::string> problems;
  // The initialization sets without any "VD_init" file (nothing passes them).
  std::vector<std::string> empty_sets;
};

struct Generation_progress {
  // Each generated scenario's file name (no folder) and number, as it is written.
  std::function<void(const std::string &name, std::uint32_t number)> written;
  // The description of each scenario completed by the initialization sets.
  std::function<void(const std::string &description)> described;
};

Generation_outcome generate_combinatorial_scenarios(const Generation_request &request,
                                                    const Generation_progress &progress = {});

// The text the project editor shows after a generation.
std::string generation_message(const Generation_outcome &outcome);

}  // namespace Kestrane
