// Runs at once into the same point databases, each of a year of its own
// from the folder's cached grids: every run's days are in every point's
// database afterwards, the databases read whole and no working copy or lock
// file is left beside them.
#include <gtest/gtest.h>

#include <filesystem>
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

constexpr std::uint32_t precipitation = 0x05820001, millimetres = 0x2043;

TEST(Two_writers, RunsOfThreeYearsAtOnceKeepEveryYearInEveryPointsDatabase) {
  test_support::Temporary_folder folder;
  // The example's cache of days 1 to 31 of 2010, and the same grids again
  // as days 1 to 31 of 2011 and of 2012.
  const std::string sample = SUITE_SOURCE_DIR "/examples/gridded_sample.py";
  const int years[] = {2010, 2011, 2012};
  const int first_days[] = {40177, 40542, 40907};  // 1 January, in days since 1 January 1900
  for (std::size_t y = 0; y < 3; ++y)
    ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-B", "-c",
                                         "import sys\nsource = open(sys.argv[1]).read()\nsys.argv = sys.argv[1:]\n"
                                         "exec(source.replace('first_day = 40177', 'first_day = ' + sys.argv[2])"
                                         ".replace('\"2010\"', '\"' + sys.argv[3] + '\"'))\n",
                                         sample, folder / "", std::to_string(first_days[y]), std::to_string(years[y])})
                  .status,
              0)
        << "python3 on " << sample;
  const std::string points[] = {folder / "historical/46.73N117.17W.ZEB", folder / "historical/46.80N117.00W.ZEB"};
  for (const std::size_t writers : {2u, 3u}) {
    for (int trial = 0; trial < 25; ++trial) {
      for (const std::string &point : points) fs::remove(point);
      std::vector<test_support::Program_output> ran(writers);
      std::vector<std::thread> runs;
      for (std::size_t w = 0; w < writers; ++w)
        runs.emplace_back([&, w] {
          const std::string year = std::to_string(years[w]);
          ran[w] = test_support::run_program({"/usr/bin/env", "-C", folder / "", WEXTROVE_PROGRAM, year + "001",
                                              year + "031", "--cluster=25km", "points.csv", "--download=false"},
                                             {true, {}});
        });
      for (std::thread &run : runs) run.join();
      for (std::size_t w = 0; w < writers; ++w) ASSERT_EQ(ran[w].status, 0) << years[w] << ": " << ran[w].output;
      for (const std::string &point : points) {
        ASSERT_EQ(ZEB::database_fault(point).value_or("whole"), "whole") << point << ", trial " << trial;
        ZEB::Database_file_indexed database(point.c_str(), ORVEX::binary_mode_read, false);
        ASSERT_TRUE(database.initialize()) << point;
        // Each year's days hold the same values.
        for (const int day : {1, 16, 31}) {
          float first_year_value = 0;
          for (std::size_t w = 0; w < writers; ++w) {
            ORVEX::Quality_clad quality(0);
            std::uint32_t units = millimetres;
            const float value = database.get_value(
                0x20, precipitation, ZEB::Time_query_single_date(years[w] * 1000 + day, 0x1900, 0), units, quality);
            ASSERT_TRUE(quality.is_valid())
                << writers << " writers, trial " << trial << ": " << point << " lost day " << day << " of " << years[w];
            if (w == 0) first_year_value = value;
            EXPECT_NEAR(value, first_year_value, 0.01) << point << " day " << day << " of " << years[w];
          }
        }
      }
      for (const auto &entry : fs::directory_iterator(folder / "historical"))
        ASSERT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
  }
}

}  // namespace
