#include "programs/Oskavell/translation/experiment_translation.h"

#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/vv_file.h"

namespace Verdano_AgMIP {
namespace {

std::string joined(const std::string &folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path += name;
}

bool provide_folder(const std::string &path) {
  const ORVEX::OS::Directory_entry_name_concrete name(path.c_str(), ORVEX::OS::entry_type_directory);
  return ORVEX::OS::file_system_engine->provide_directory(name) != ORVEX::OS::provide_failed;
}

// The scenario's description: each label with its text, " | " between.
std::string description_of(const AgMIP::Experiment &experiment) {
  const std::pair<const char *, const std::string *> parts[] = {
      {"local_name:", &experiment.local_name}, {" | site:", &experiment.site},
      {" | tr_name:", &experiment.trt_name},   {" | people:", &experiment.people},
      {" | in:", &experiment.in},              {" | institution:", &experiment.institution},
      {" | data_source:", &experiment.data_source}, {" | id_field:", &experiment.id_field},
      {" | fl_name:", &experiment.fl_name}};
  std::string text;
  for (const auto &[label, value] : parts) (text += label) += *value;
  return text;
}

}  // namespace

bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

Experiment_translation::Experiment_translation(std::string scenarios_folder, std::ostream &messages,
                                               std::ostream &errors)
    : messages(messages), errors(errors), scenarios_folder(std::move(scenarios_folder)) {}

Experiment_translation::~Experiment_translation() = default;

bool Experiment_translation::names_are_plain(const AgMIP::Experiment &experiment) {
  if (refused) return false;
  const auto refuse = [&](const char *key, const std::string &value) {
    errors << "error: experiment \"" << experiment.exname << "\": its " << key << " \"" << value
           << "\" is not a plain file name (empty, or with a separator, \"..\" or a control character); the "
              "experiment is not translated.\n";
    refused = true;
    return false;
  };
  if (!is_plain_name(experiment.exname)) return refuse("exname", experiment.exname);
  if (!experiment.soil_id.empty() && !is_plain_name(experiment.soil_id)) return refuse("soil_id", experiment.soil_id);
  if (!experiment.wst_id.empty() && !is_plain_name(experiment.wst_id)) return refuse("wst_id", experiment.wst_id);
  return true;
}

const std::string &Experiment_translation::scenario_folder(const AgMIP::Experiment &experiment) {
  if (!folder.empty() || experiment.exname.empty() || !names_are_plain(experiment)) return folder;
  const std::string path = joined(scenarios_folder, experiment.exname);
  if (!provide_folder(path)) {
    errors << "error: " << path << "\n the scenario folder could not be made: " << experiment.exname
           << " is not translated.\n";
    refused = true;
    return folder;
  }
  folder = path;
  return folder;
}

std::string Experiment_translation::management_folder(const AgMIP::Experiment &experiment) {
  const std::string &scenario = scenario_folder(experiment);
  if (scenario.empty()) return {};
  return joined(joined(scenario, "Database"), "Management");
}

bool Experiment_translation::complete(const AgMIP::Experiment &experiment) {
  if (scenario_folder(experiment).empty()) {
    if (!refused) names_are_plain(experiment);
    return false;
  }
  Verdano_scenario &s = scenario;
  s.field_size = experiment.farea * 0.0001f;
  s.description = description_of(experiment);
  s.soil.set_string("..\\..\\Database\\Soil\\" + experiment.soil_id + ".VD_soil");
  // The weather writer names its databases with the extension "zeb".
  s.weather_database.set_string("..\\..\\Database\\Weather\\" + experiment.wst_id + ".zeb");
  s.run_nitrogen = true;
  s.run_chemical = s.salinity = s.run_erosion = s.run_freezing = s.erode_soil = false;
  s.hourly = 110;
  s.CO2_enable = true;
  s.carbon_sequestered = true;

  AgMIP::Date_range range = experiment.date_range;
  const int32_t start = experiment.sdat.get_date32();
  const int32_t end = experiment.enda.get_date32();
  range.include(start);
  if (end != 0) range.include(end);
  // The same month and day exp_dur years later (29 February: the 28th).
  ORVEX::Date_clad_32 last(start);
  if (start != 0 && experiment.exp_dur != 0) {
    const ORVEX::Date_clad_32 first(start);
    const int16_t year = static_cast<int16_t>(first.get_year() + experiment.exp_dur);
    uint8_t day = first.get_DOM();
    if (first.get_month() == 2 && day == 29 && !ORVEX::date_leap_year(year)) day = 28;
    last.set_YMD(year, first.get_month(), day);
  }
  range.include(last.get_date32());
  if (end != 0) range.latest.set_date32(end);
  s.start_date = range.earliest.get_date32();
  s.stop_date = range.latest.get_date32();

  const std::string path = joined(folder, ".Verdano_scenario");
  ORVEX::VV_File file(path.c_str());
  if (!file.set(s, false)) {
    errors << "error: " << path << "\n the scenario file could not be written.\n";
    return false;
  }
  return true;
}

Experiment::Experiment(AgMIP::Map &map, std::string scenarios_folder, std::ostream &messages, std::ostream &errors)
    : AgMIP::Experiment(map), translation(std::move(scenarios_folder), messages, errors) {}

Experiment::~Experiment() = default;

AgMIP::Management *Experiment::provide_management() {
  own_management = std::make_unique<Management>(translation.management_folder(*this), translation.names,
                                                translation.messages, translation.errors);
  management = own_management.get();
  return own_management.get();
}

bool Experiment::commit() {
  const bool written = translation.complete(*this);
  if (own_management && own_management->is_waiting_for_folder()) {
    const std::string folder = translation.management_folder(*this);
    if (written && !folder.empty()) own_management->write_in(folder);
  }
  return true;
}

}  // namespace Verdano_AgMIP
