// Two imports at once into the same point databases (their ZEB folders are
// one): each run's element is in every point's database afterwards and the
// databases read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace {

namespace fs = std::filesystem;

TEST(Two_writers, ImportsOfTwoElementsAtOnceIntoOnePointsDatabasesKeepBoth) {
  test_support::Temporary_folder folder;
  const fs::path shared = folder.path() / "shared_ZEB";
  fs::create_directories(shared);
  // One run imports the maximum temperature grid, the other the precipitation
  // grid, each in a folder of its own whose ZEB folder is the shared one.
  const char *const grids[] = {"Tmax_19800101_19800105", "prec_19800101_19800105"};
  std::vector<fs::path> works;
  for (const char *grid : grids) {
    const fs::path work = folder.path() / grid;
    fs::create_directories(work);
    ASSERT_EQ(test_support::run_program({"ncgen", "-3", "-o", (work / (std::string(grid) + ".nc")).string(),
                                         std::string(TESTDATA_DIR) + "/" + grid + ".cdl"})
                  .status,
              0)
        << "ncgen (package netcdf-bin)";
    std::ofstream(work / "points.txt") << "ID,lat,lon\n1,-15.26,-47.74\n2,-15.24,-47.76\n3,-15.6,-45.2\n";
    fs::create_directory_symlink(shared, work / "ZEB");
    works.push_back(work);
  }
  // Each point's first day: its maximum temperature and precipitation (stored
  // as tenths of a millimetre in the grid, a 16-bit float in the database).
  const struct {
    const char *label;
    float tmax, prec;
  } points[] = {{"-15.26-047.74", 30.11f, 0.4f}, {"-15.24-047.76", 30.11f, 0.4f}, {"-15.60-045.20", 30.31f, 1.7f}};
  for (int trial = 0; trial < 30; ++trial) {
    for (const auto &entry : fs::directory_iterator(shared)) fs::remove(entry.path());
    std::vector<test_support::Program_output> ran(works.size());
    std::vector<std::thread> runs;
    for (std::size_t w = 0; w < works.size(); ++w)
      runs.emplace_back([&, w] {
        ran[w] = test_support::run_program({"/usr/bin/env", "-C", works[w].string(), SARVELIN_PROGRAM, "points.txt"},
                                           {true, {}});
      });
    for (std::thread &run : runs) run.join();
    for (std::size_t w = 0; w < works.size(); ++w) ASSERT_EQ(ran[w].status, 0) << grids[w] << ": " << ran[w].output;
    for (const auto &point : points) {
      const std::string database = (shared / (std::string(point.label) + ".ZEB")).string();
      ASSERT_EQ(ZEB::database_fault(database).value_or("whole"), "whole") << point.label << ", trial " << trial;
      ZEB::Database_file_indexed file(database.c_str(), ORVEX::binary_mode_read, false);
      ASSERT_TRUE(file.initialize()) << database;
      const struct {
        std::uint32_t variable, units;
        float value;
      } elements[] = {{0x02870001, 0x100, point.tmax}, {0x05820001, 0x2043, point.prec}};
      for (const auto &element : elements) {
        ORVEX::Quality_clad quality(0);
        std::uint32_t units = element.units;
        const float value =
            file.get_value(0x20, element.variable, ZEB::Time_query_single_date(1980001, 0x1900, 0), units, quality);
        ASSERT_TRUE(quality.is_valid()) << "trial " << trial << ": " << point.label << " lost the element " << std::hex
                                        << element.variable;
        EXPECT_NEAR(value, element.value, 0.01);
      }
    }
    // No working copy or lock file is left in the folder.
    for (const auto &entry : fs::directory_iterator(shared))
      ASSERT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

}  // namespace
