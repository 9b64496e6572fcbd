// Stand-in for the crop model in the run controller's tests: records its
// arguments and writes Output/daily.zeb of the scenario's folder ("<name>/"
// beside "<name>.vdn", the folder holding any other scenario file) through our ZEB
// library, holding the daily irrigation (variable 0x85510001, record 0x20,
// mm) of 2005. The base run (CPF_irrigation_disable false) irrigates on a
// fixed set of days; a variant applies the irrigation events of its
// management file.
//
// Environment: ZINDRELLOW_MODEL_LOG names the file each run appends a line
// to (its arguments separated by tabs); ZINDRELLOW_MODEL_EXIT gives the exit
// status; ZINDRELLOW_MODEL_OUTPUT is "none" (nothing written), "truncated"
// (the database cut short), "zeros" (a base run without irrigation),
// "precipitation" (the series as precipitation,
// variable 0x05820001, no irrigation) or "float16" (the irrigation stored
// as 16-bit floats, record 0x30); ZINDRELLOW_MODEL_DAILY names the daily
// database (default "daily.zeb"); ZINDRELLOW_MODEL_FAIL_LEVEL fails
// (status 3) the run of the variant file of that name ("20.vdn");
// ZINDRELLOW_MODEL_HOLD_LEVEL holds the run of the scenario file of that
// name until the file ZINDRELLOW_MODEL_RELEASE exists (at most a minute),
// so that a test acts while that model runs; ZINDRELLOW_MODEL_FOLDERS names
// the file each run appends its working folder to.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "Verdano/source/management_events.h"
#include "Verdano/source/management_parameters_4_14.h"
#include "Verdano/source/scenario_forms.h"
#include "Verdano/source/verdano_scenario_4_14.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"

namespace fs = std::filesystem;

namespace {

const char *environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// The base run's irrigation: two days of 25 and 12.5 mm, a day of 0.000005
// mm (no irrigation) and one of 0.00002 mm, and 8 mm late in the season.
std::map<int, float> base_irrigation() {
  return {{2005152, 25.0f}, {2005166, 12.5f}, {2005170, 0.000005f}, {2005171, 0.00002f}, {2005200, 8.0f}};
}

std::map<int, float> management_irrigation(const std::string &file) {
  std::map<int, float> days;
  version4_14::Management_parameters management;
  ORVEX::VV_File(file.c_str()).get(management);
  ORVEX::for_each_item(management.irrigation_events, [&](ORVEX::Item *item) {
    auto *event = dynamic_cast<Irrigation_event *>(item);
    if (event) days[event->synchronization.get_date32()] += event->operation.amount_mm;
  });
  return days;
}

}  // namespace

int main(int argc, char **argv) {
  if (const char *log = std::getenv("ZINDRELLOW_MODEL_LOG")) {
    std::ofstream out(log, std::ios::app);
    for (int i = 0; i < argc; ++i) out << (i ? "\t" : "") << argv[i];
    out << "\n";
  }
  if (const char *folders = std::getenv("ZINDRELLOW_MODEL_FOLDERS"))
    std::ofstream(folders, std::ios::app) << fs::current_path().string() << "\n";
  if (argc != 3 || std::string(argv[2]) != "NOGRAPH") return 2;
  const fs::path scenario_file(argv[1]);
  if (scenario_file.filename().string() == environment("ZINDRELLOW_MODEL_FAIL_LEVEL")) return 3;
  if (scenario_file.filename().string() == environment("ZINDRELLOW_MODEL_HOLD_LEVEL"))
    for (int i = 0; i < 6000 && !fs::exists(environment("ZINDRELLOW_MODEL_RELEASE")); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  version4_14::Verdano_scenario scenario;
  if (!ORVEX::VV_File(scenario_file.c_str()).get(scenario)) return 4;
  const std::string output = environment("ZINDRELLOW_MODEL_OUTPUT");
  const fs::path folder = Verdano::scenario_output_folder_of(scenario_file);
  fs::create_directories(folder);
  const std::string daily_name = environment("ZINDRELLOW_MODEL_DAILY");
  const fs::path daily = folder / (daily_name.empty() ? "daily.zeb" : daily_name);
  if (output != "none") {
    const std::map<int, float> days = scenario.CPF_irrigation_disable
                                          ? management_irrigation(scenario.fixed_management.c_str())
                                      : output == "zeros" ? std::map<int, float>()
                                                          : base_irrigation();
    zeb_test::Written_database writing(daily.c_str(), zeb_test::Written_database::Start::empty);
    ZEB::Database_file_indexed database(writing.access(), output == "float16");
    if (!database.initialize()) return 5;
    const ZEB::Data_record_creation_layout layout(0x20, output == "precipitation" ? 0x05820001 : 0x85510001, 0x2043,
                                                  0x1900, 0x1A00, 0);
    for (int day = 1; day <= 365; ++day) {
      const auto found = days.find(2005000 + day);
      ORVEX::Quality_clad quality(0);
      bool created = false;
      database.set_value(found == days.end() ? 0.0f : found->second,
                         ZEB::Time_query_single_date(2005000.0 + day, 0x1900, ZEB::Time_query::at), 0x2043, quality,
                         layout, created, false);
    }
    if (!database.finish()) return 5;
    writing.commit();
    if (output == "truncated") fs::resize_file(daily, fs::file_size(daily) - 100);
  }
  std::ofstream(folder / "harvest.htm") << "<html><body>harvest</body></html>\n";
  std::ofstream(folder / "season.xls") << "stand-in\n";
  return std::atoi(environment("ZINDRELLOW_MODEL_EXIT"));
}
