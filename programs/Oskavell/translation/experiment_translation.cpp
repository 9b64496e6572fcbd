/*
 * Builds a scenario in memory from one experiment and saves it as a file. write calls fill first,
 * so the public scenario member holds the values just saved and each call overwrites the fields
 * fill sets. The simulation period starts from the experiment's own date range and is widened by
 * the start date, the end date and the duration, in that order.
 */
#include "programs/Oskavell/translation/experiment_translation.h"

#include "orvex/chronometry/calendar.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace Verdano_AgMIP {
namespace {

// An empty folder gets no slash, so the name stays relative instead of landing in the root; "a/b"
// and "a/b/" both give "a/b/" plus the name.
std::string joined(const std::string &folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path += name;
}

// The scenario's description: each label with its text, " | " between.
std::string description_of(const AgMIP::Experiment &experiment) {
  const std::pair<const char *, const std::string *> parts[] = {{"local_name:", &experiment.local_name},
                                                                {" | site:", &experiment.site},
                                                                {" | tr_name:", &experiment.trt_name},
                                                                {" | people:", &experiment.people},
                                                                {" | in:", &experiment.in},
                                                                {" | institution:", &experiment.institution},
                                                                {" | data_source:", &experiment.data_source},
                                                                {" | id_field:", &experiment.id_field},
                                                                {" | fl_name:", &experiment.fl_name}};
  std::string text;
  // A label is written even when its text is empty, so the description has the same labels in the
  // same order for each experiment.
  for (const auto &[label, value] : parts) (text += label) += *value;
  return text;
}

}  // namespace

Experiment_translation::Experiment_translation() = default;
Experiment_translation::~Experiment_translation() = default;

void Experiment_translation::fill(const AgMIP::Experiment &experiment) {
  Verdano_scenario &s = scenario;
  s.field_size = experiment.farea * 0.0001f;
  s.description = description_of(experiment);
  // The path is relative: from Scenarios/EXP1, two steps up is the project folder. Soil "S1" gives
  // ..\..\Database\Soil\S1.VD_soil.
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
    // 29 February 2020 plus one year becomes 28 February 2021, but plus four years stays the 29th,
    // as 2024 is a leap year.
    if (first.get_month() == 2 && day == 29 && !ORVEX::date_leap_year(year)) day = 28;
    last.set_YMD(year, first.get_month(), day);
  }
  range.include(last.get_date32());
  // An end date is set here, not just included, so it overrides a later date from the duration or
  // the experiment's range.
  if (end != 0) range.latest.set_date32(end);
  s.start_date = range.earliest.get_date32();
  s.stop_date = range.latest.get_date32();
}

bool Experiment_translation::write(ORVEX::Document_save &door, const AgMIP::Experiment &experiment,
                                   const std::string &scenario_folder, std::string &failure) {
  fill(experiment);
  const std::string path = joined(scenario_folder, ".Verdano_scenario");
  ORVEX::VV_File file(path.c_str());
  file.set_new_output(true);
  if (!door.save(file, scenario)) {
    failure = platform::os::failure_message("write the scenario file", path);
    return false;
  }
  return true;
}

}  // namespace Verdano_AgMIP
