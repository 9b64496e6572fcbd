// Two runs at once into one target database: each run's values are there
// afterwards, the database reads whole, and no working file is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"
#include "zeb/library/database_file_check.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

constexpr std::uint32_t tmin = 0x03870001;

// Two stations of ten years of daily precipitation, maximum and minimum
// temperature, so that a run takes long enough for others to overlap.
void write_stations(const fs::path &folder) {
  fs::create_directories(folder);
  for (const int km : {10, 20}) {
    std::vector<Day_value> days;
    for (int year = 1991; year <= 2000; ++year)
      for (int day = 1; day <= 365; ++day) {
        days.push_back({year * 1000 + day, tmax, float(km + day % 7)});
        days.push_back({year * 1000 + day, precip, float(km + day % 5)});
        days.push_back({year * 1000 + day, tmin, float(km + day % 3)});
      }
    const Geolocation location = north_of_target(km);
    write_database(folder / ("s" + std::to_string(km) + ".ZEB"), &location, days);
  }
}

std::string response(const fs::path &root, const char *mode, const char *elements, const std::string &target) {
  return std::string("[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=50\n") +
         "selected_elements=" + elements + "\ntarget_mode=" + mode +
         "\nsource_mode=0\nsource_directory=" + (root / "st").string() + "\ntarget_ZEB_filename=" + target +
         "\n[geolocation]\nstation_name=Point\nlatitude=10\nlongitude=20\nelevation=100\n";
}

// Two and three runs at once, each of one element: every run's values are
// there afterwards.
TEST(Tarquillan, TwoAndThreeRunsAtOnceIntoOneTargetKeepEveryRunsValues) {
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  write_stations(root / "st");
  const std::string target = (root / "t.ZEB").string();
  struct Run {
    const char *element;  // the selected element's bit
    std::uint32_t variable;
    float expected;  // on 1995003: station 10 km away weighs four times station 20 km away
  };
  const Run runs[] = {
      {"2", precip, (4 * 13 + 23) / 5.0f}, {"4", tmax, (4 * 13 + 23) / 5.0f}, {"8", tmin, (4 * 10 + 20) / 5.0f}};
  // An update of an existing target, and new databases for a point (the
  // later runs then update what the first made).
  for (const char *mode : {"0", "1"}) {
    std::vector<std::string> responses;
    for (const Run &run : runs)
      responses.push_back(
          temporary.write(std::string("r") + run.element + ".rsp", response(root, mode, run.element, target)));
    for (const std::size_t writers : {2u, 3u}) {
      for (int trial = 0; trial < 50; ++trial) {
        fs::remove(target);
        if (mode[0] == '0') {
          const Geolocation point = target_point();
          write_database(target, &point, {});
        }
        std::vector<int> status(writers, -1);
        std::vector<std::string> outputs(writers);
        std::vector<std::thread> started;
        for (std::size_t w = 0; w < writers; ++w)
          started.emplace_back([&, w] {
            const auto ran = test_support::run_program({TARQUILLAN_PROGRAM, responses[w]}, {true, {}});
            status[w] = ran.status;
            outputs[w] = ran.output;
          });
        for (std::thread &run : started) run.join();
        for (std::size_t w = 0; w < writers; ++w)
          ASSERT_EQ(status[w], 0) << "target mode " << mode << ", " << writers << " runs, trial " << trial << "\n"
                                  << outputs[w];
        ASSERT_EQ(ZEB::database_fault(target).value_or("whole"), "whole") << "target mode " << mode;
        for (std::size_t w = 0; w < writers; ++w)
          EXPECT_NEAR(read_back(target, runs[w].variable, 1995003).value, runs[w].expected, 1e-2)
              << "target mode " << mode << ", " << writers << " runs, trial " << trial << ": the run of element "
              << runs[w].element << " lost its values";
        if (HasFailure()) return;
        for (const auto &entry : fs::directory_iterator(root))
          ASSERT_NE(entry.path().filename().string().rfind(".t.ZEB", 0), 0u) << entry.path();
      }
    }
  }
}

}  // namespace
