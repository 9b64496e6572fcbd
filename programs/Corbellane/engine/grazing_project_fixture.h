#pragma once
// A project of the tests: project.vdp beside its folder project/, whose
// Carbon_sequestration_optimization folder holds the scenarios, each with
// its output/grazing_regimen.dat and output/daily_grazing.txt, written as the
// model writes them (CRLF line ends, captions after numbers).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Corbellane::test_support {

struct Fixture_scenario {
  std::string name;  // with its extension
  std::int16_t field_number = 0;
  float field_size = 0;
  // grazing_regimen.dat; empty: none written.
  std::string results;
  // daily_grazing.txt; empty: none written.
  std::string daily;
  std::int32_t starting_date = 2003001, ending_date = 2003010;
};

// A results file: exit code, days not viable, carbon, and the grazed,
// ungrazed and required blocks (mean, sum, seasons from 0).
inline std::string results_file(const std::string &exit_code, int days_not_viable, float carbon_profile,
                                float carbon_30cm, float grazing_mean, float grazing_sum, float ungrazed_mean,
                                float requirement_mean, float requirement_sum,
                                const std::vector<float> &grazing_seasons = {},
                                const std::vector<float> &requirement_seasons = {}) {
  std::ostringstream text;
  text << "[version]\r\nmajor=4\r\nrelease=14\r\nminor=4\r\n\r\n[scenario]\r\nexit_code=" << exit_code
       << "\r\ndays_not_viable=" << days_not_viable
       << "\r\n\r\n[optimization]\r\ncarbon_sequestration_profile=" << carbon_profile
       << " kg C/ha\r\ncarbon_sequestration_30cm=" << carbon_30cm << "\r\n";
  const auto block = [&](const char *section, float mean, float sum, const std::vector<float> &values) {
    text << "\r\n[" << section << "]\r\nmean=" << mean << "\r\nsum=" << sum << "\r\nunits=kg/ha\r\n";
    for (std::size_t j = 0; j < values.size(); ++j) text << j << "=" << values[j] << "\r\n";
  };
  block("seasonal_grazing", grazing_mean, grazing_sum, grazing_seasons);
  block("seasonal_ungrazed", ungrazed_mean, 0, {});
  block("seasonal_biomass_production", grazing_mean + ungrazed_mean, 0, {});
  block("seasonal_grazing_requirements", requirement_mean, requirement_sum, requirement_seasons);
  return text.str();
}

// A daily file: the heading, then one line a day with the biomass (kg/m²).
inline std::string daily_file(const std::vector<double> &biomass) {
  std::ostringstream text;
  text << "day\tbiomass\trequirement\tavailable\tgrazed\r\n";
  for (std::size_t d = 0; d < biomass.size(); ++d) text << d + 1 << "\t" << biomass[d] << "\t6.25\t0.5\t0.25\r\n";
  return text.str();
}

// Writes project.vdp (with the grazing settings) and the scenarios; the
// project file's path.
// A file (with its folders) under the root; its path.
inline std::string write_file(const std::filesystem::path &root, const std::string &relative,
                              const std::string &contents) {
  const std::filesystem::path file = root / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
  return file.string();
}

inline std::string write_project(const std::filesystem::path &folder, const std::vector<Fixture_scenario> &scenarios,
                                 int begin_grazing = 30, int season = 250, float dry_matter = 6.25f) {
  std::ostringstream project;
  project << "[version]\r\nmajor=4\r\nrelease=14\r\nminor=4\r\n\r\n[project]\r\ntype=Verdano\r\n\r\n"
          << "[carbon_sequestration_and_grazing_regimens]\r\nbegin_grazing=" << begin_grazing
          << "\r\ngrazing_season_duration=" << season << "\r\ndry_matter_requirements=" << dry_matter << "\r\n";
  const std::string file = write_file(folder, "project.vdp", project.str());
  std::filesystem::create_directories(folder / "project/Carbon_sequestration_optimization");
  for (const Fixture_scenario &s : scenarios) {
    std::ostringstream scenario;
    scenario << "[version]\r\nmajor=4\r\nrelease=14\r\nminor=4\r\n\r\n[scenario]\r\ndescription=" << s.name
             << "\r\n\r\n[simulation]\r\nstarting_date=" << s.starting_date << "\r\nending_date=" << s.ending_date
             << "\r\n\r\n[field]\r\nnumber=" << s.field_number << "\r\nsize=" << s.field_size << " ha\r\n";
    const std::string base = "project/Carbon_sequestration_optimization/";
    write_file(folder, base + s.name, scenario.str());
    const std::string stem = std::filesystem::path(s.name).stem().string();
    if (!s.results.empty()) write_file(folder, base + stem + "/output/grazing_regimen.dat", s.results);
    if (!s.daily.empty()) write_file(folder, base + stem + "/output/daily_grazing.txt", s.daily);
  }
  return file;
}

}  // namespace Corbellane::test_support
