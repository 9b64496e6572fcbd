#include "Verdano/source/scenario_forms.h"

#include "orvex/string/ascii.h"

namespace Verdano {

bool is_vdn_scenario_name(const std::filesystem::path &name) {
  return !name.stem().empty() && ORVEX::ascii::equal_ignoring_case(name.extension().string(), ".vdn");
}

std::filesystem::path scenario_folder_of(const std::filesystem::path &scenario_file) {
  const std::filesystem::path parent = scenario_file.parent_path().empty() ? "." : scenario_file.parent_path();
  if (is_vdn_scenario_name(scenario_file.filename())) return parent / scenario_file.stem();
  return parent;
}

}  // namespace Verdano
