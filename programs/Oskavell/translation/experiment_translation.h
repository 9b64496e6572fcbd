#pragma once
// The translation of an ACE experiment into the scenario file of its
// scenario folder: the soil file and weather database it refers to, its
// description, field size and simulation period, and the translator's model
// options.

#include <string>

#include "VD_suite/AgMIP/experiment.h"
#include "Verdano/source/verdano_scenario.h"
#include "orvex/parameters/document_save.h"

namespace Verdano_AgMIP {

class Experiment_translation {
public:
  Experiment_translation();
  ~Experiment_translation();

  // Fills the scenario from the completed experiment (whose names the caller
  // has found plain).
  void fill(const AgMIP::Experiment &experiment);
  // fill, then writes ".Verdano_scenario" in the scenario folder; the file
  // replaces one of its name only once complete, through the run's door.
  // False when it cannot be written; failure then tells the file and why.
  bool write(ORVEX::Document_save &door, const AgMIP::Experiment &experiment, const std::string &scenario_folder,
             std::string &failure);

  Verdano_scenario scenario;
};

}  // namespace Verdano_AgMIP
