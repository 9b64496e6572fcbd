#include "Verdano/source/scenario_forms.h"

#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace Verdano {

bool is_vdn_scenario_name(const std::filesystem::path &name) {
  return !name.stem().empty() && ORVEX::ascii::equal_ignoring_case(name.extension().string(), ".vdn");
}

std::filesystem::path scenario_folder_of(const std::filesystem::path &scenario_file) {
  const std::filesystem::path parent = scenario_file.parent_path().empty() ? "." : scenario_file.parent_path();
  if (is_vdn_scenario_name(scenario_file.filename())) return parent / scenario_file.stem();
  return parent;
}

std::string scenario_name_of(const std::filesystem::path &scenario_file) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(scenario_folder_of(scenario_file), ec).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  return folder.filename().string();
}

std::filesystem::path scenario_holding_name(const std::filesystem::path &folder, const std::string &name,
                                            Scenario_form new_form) {
  if (name.empty()) return {};
  const std::filesystem::path other =
      new_form == Scenario_form::vdn_file ? folder / name / scenario_file_name : folder / (name + ".vdn");
  const std::string found = platform::os::native_path(other.string());
  if (platform::os::entry_type(found) != 8) return {};
  return found;
}

}  // namespace Verdano
