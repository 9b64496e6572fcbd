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

// Two stations of ten years of daily precipitation and maximum temperature,
// so that a run takes long enough for two to overlap.
void write_stations(const fs::path &folder) {
  fs::create_directories(folder);
  for (const int km : {10, 20}) {
    std::vector<Day_value> days;
    for (int year = 1991; year <= 2000; ++year)
      for (int day = 1; day <= 365; ++day) {
        days.push_back({year * 1000 + day, tmax, float(km + day % 7)});
        days.push_back({year * 1000 + day, precip, float(km + day % 5)});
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

TEST(Tarquillan, TwoRunsAtOnceIntoOneTargetKeepBothRunsValues) {
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  write_stations(root / "st");
  const std::string target = (root / "t.ZEB").string();
  // An update of an existing target, and new databases for a point (the
  // second run then updates what the first made).
  for (const char *mode : {"0", "1"}) {
    const std::string precipitation = temporary.write("p.rsp", response(root, mode, "2", target));
    const std::string temperature = temporary.write("t.rsp", response(root, mode, "4", target));
    for (int trial = 0; trial < 50; ++trial) {
      fs::remove(target);
      if (mode[0] == '0') {
        const Geolocation point = target_point();
        write_database(target, &point, {});
      }
      int status[2] = {-1, -1};
      std::thread first([&] {
        status[0] = test_support::run_program({TARQUILLAN_PROGRAM, precipitation}, {true, {}}).status;
      });
      std::thread second([&] {
        status[1] = test_support::run_program({TARQUILLAN_PROGRAM, temperature}, {true, {}}).status;
      });
      first.join();
      second.join();
      ASSERT_EQ(status[0], 0) << "target mode " << mode << ", trial " << trial;
      ASSERT_EQ(status[1], 0) << "target mode " << mode << ", trial " << trial;
      ASSERT_EQ(ZEB::database_fault(target).value_or("whole"), "whole") << "target mode " << mode;
      // Station 10 km away weighs four times station 20 km away.
      EXPECT_NEAR(read_back(target, precip, 1995003).value, (4 * 13 + 23) / 5.0f, 1e-2)
          << "target mode " << mode << ", trial " << trial << ": the precipitation run's values are lost";
      EXPECT_NEAR(read_back(target, tmax, 1995003).value, (4 * 13 + 23) / 5.0f, 1e-2)
          << "target mode " << mode << ", trial " << trial << ": the temperature run's values are lost";
      if (HasFailure()) return;
      for (const auto &entry : fs::directory_iterator(root))
        ASSERT_NE(entry.path().filename().string().rfind(".t.ZEB", 0), 0u) << entry.path();
    }
  }
}

}  // namespace
