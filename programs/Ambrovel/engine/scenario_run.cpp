/*
 * Builds the model's run: the report format is resolved against the scenario file's own folder,
 * and Verdano::model_run supplies the run or the failure text.
 */
#include "programs/Ambrovel/engine/scenario_run.h"

#include "programs/Ambrovel/engine/scenario_files.h"

namespace Ambrovel {

std::optional<Verdano::Model_run> scenario_model_run(const std::string &model, const std::string &scenario_file,
                                                     const std::string &report_format, std::string &failure) {
  // A bare "wheat.vdn" gives ".", while "field/wheat.vdn" gives "field".
  const std::size_t slash = scenario_file.find_last_of('/');
  const std::string scenario_folder = slash == std::string::npos ? std::string(".") : scenario_file.substr(0, slash);
  const std::string format = report_format.empty() ? report_format : resolve_in(scenario_folder, report_format);
  return Verdano::model_run(model, scenario_file, {format}, failure);
}

}  // namespace Ambrovel
