#pragma once
// The translation of ACE experiments: each becomes a scenario folder named
// after its "exname" in the project's "Scenarios" folder, holding the
// scenario file that refers to the experiment's soil file and weather
// database, with the experiment's own management file in the scenario's
// "Database" folder when it has one.

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "VD_suite/AgMIP/experiment.h"
#include "Verdano/source/verdano_scenario.h"
#include "programs/Oskavell/translation/management_translation.h"

namespace Verdano_AgMIP {

// Whether a name from the data set can name one file or folder: not empty,
// not "." and without "..", a separator ("/", "\") or a control character.
bool is_plain_name(std::string_view name);

class Experiment_translation {
public:
  // scenarios_folder: the project's "Scenarios" folder (made with the first
  // experiment folder).
  Experiment_translation(std::string scenarios_folder, std::ostream &messages, std::ostream &errors);
  ~Experiment_translation();

  // The experiment's folder, from the "exname" read so far, made with its
  // ancestors on the first call; later calls answer the same folder. Empty
  // while the name is empty, and when it is not a plain name (reported).
  const std::string &scenario_folder(const AgMIP::Experiment &experiment);
  // The management folder of the experiment's own "Database"; empty while
  // the scenario folder is not known.
  std::string management_folder(const AgMIP::Experiment &experiment);
  // Fills the scenario from the completed experiment and writes the
  // scenario file ".Verdano_scenario", replacing it only once complete.
  // False, reported with "error:" and the experiment's name, when the
  // experiment is refused or the file cannot be written.
  bool complete(const AgMIP::Experiment &experiment);

  Verdano_scenario scenario;
  // The experiment's own regimen writes "fixed.mgt" (an experiment of the
  // same name later replaces it, as it replaces the scenario file).
  Management_file_names names;
  std::ostream &messages;
  std::ostream &errors;

private:
  // False, reported once, when a name the experiment uses is not plain.
  bool names_are_plain(const AgMIP::Experiment &experiment);

  std::string scenarios_folder;
  std::string folder;
  bool refused = false;
};

// The experiment of the ACE classes that translates itself on completion.
class Experiment : public AgMIP::Experiment {
public:
  Experiment(AgMIP::Map &map, std::string scenarios_folder, std::ostream &messages, std::ostream &errors);
  ~Experiment() override;
  // The experiment's own regimen, written into the scenario's "Database"
  // then "Management" folder (when the "exname" comes only later, at the
  // experiment's completion).
  AgMIP::Management *provide_management() override;
  // Writes the scenario file (and a management still waiting for its
  // folder); true (the experiment need not be kept).
  bool commit() override;

  Experiment_translation translation;

private:
  std::unique_ptr<Management> own_management;
};

}  // namespace Verdano_AgMIP
