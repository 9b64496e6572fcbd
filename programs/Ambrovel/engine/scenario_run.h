#pragma once
// The model's run of a scenario as the scenario editor starts it.

#include <optional>
#include <string>

#include "Verdano/source/scenario_forms.h"

namespace Ambrovel {

// The model on the scenario file with one more word: the scenario's report
// format file by its full name (a relative name taken from the scenario
// file's folder), or an empty word when the scenario names none, since the
// model runs in another folder than the one the scenario's names are in. The
// run's folder is the scenario's, made with its parents when missing. None
// when that folder cannot be made; failure then names it and the cause.
std::optional<Verdano::Model_run> scenario_model_run(const std::string &model, const std::string &scenario_file,
                                                     const std::string &report_format, std::string &failure);

}  // namespace Ambrovel
