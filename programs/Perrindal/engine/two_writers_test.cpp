// Two importers run at once into one ZEB database: each run's data is there
// afterwards and the database reads whole.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/testdata/daily_value.h"

namespace {

constexpr std::uint32_t Tmax = 0x02870001;

struct Writer {
  const char *program;
  std::string response;
  // A day the run stores and its maximum temperature.
  double date;
  float tmax;
};

std::string perrindal_response(const std::string &source, int offset) {
  return "[convert]\noperation=import\ntarget_filename=" + source +
         "\nZEB_filename=a.ZEB\n[years]\noffset=" + std::to_string(offset) + "\n";
}

TEST(Two_writers, ImportsIntoOneDatabaseAtOnceKeepEveryRunsDataAndTheDatabaseWhole) {
  test_support::Temporary_folder folder;
  const std::string wth = SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH";
  const std::string csv = SUITE_SOURCE_DIR "/examples/import/hobrenna_export.csv";
  const std::string hobrenna = "[convert]\noperation=import\ntarget_filename=" + csv + "\nZEB_filename=a.ZEB\n";
  const struct {
    const char *what;
    std::vector<Writer> writers;
  } pairs[] = {
      {"two Perrindal runs of two year offsets",
       {{PERRINDAL_PROGRAM, perrindal_response(wth, 1900), 1921001, 29.7f},
        {PERRINDAL_PROGRAM, perrindal_response(wth, 2000), 2021001, 29.7f}}},
      // (Perrindal's and Hobrenna's samples are two stations: one database
      // holds only one of them.)
      {"two Hobrenna runs of one export",
       {{HOBRENNA_PROGRAM, hobrenna, 2021001, 25.8f}, {HOBRENNA_PROGRAM, hobrenna, 2021001, 25.8f}}},
      {"three writers",
       {{PERRINDAL_PROGRAM, perrindal_response(wth, 1900), 1921001, 29.7f},
        {PERRINDAL_PROGRAM, perrindal_response(wth, 1800), 1821001, 29.7f},
        {PERRINDAL_PROGRAM, perrindal_response(wth, 2000), 2021001, 29.7f}}},
  };
  for (const auto &pair : pairs) {
    for (int trial = 0; trial < 50; ++trial) {
      std::filesystem::remove(folder / "a.ZEB");
      std::vector<std::string> responses;
      for (std::size_t w = 0; w < pair.writers.size(); ++w)
        responses.push_back(folder.write("w" + std::to_string(w) + ".rsp", pair.writers[w].response));
      std::vector<int> status(pair.writers.size(), -1);
      std::vector<std::thread> runs;
      for (std::size_t w = 0; w < pair.writers.size(); ++w)
        runs.emplace_back([&, w] {
          status[w] =
              test_support::run_program({pair.writers[w].program, responses[w]},
                                        {false, folder / ("e" + std::to_string(w) + ".txt")}, folder.path().string())
                  .status;
        });
      for (std::thread &run : runs) run.join();
      for (std::size_t w = 0; w < pair.writers.size(); ++w)
        ASSERT_EQ(status[w], 0) << pair.what << ", writer " << w << ": "
                                << test_support::read_file(folder / ("e" + std::to_string(w) + ".txt")).value_or("");
      ASSERT_EQ(ZEB::database_fault(folder / "a.ZEB").value_or("whole"), "whole") << pair.what << ", trial " << trial;
      for (const Writer &writer : pair.writers) {
        const zeb_test::Daily_value stored = zeb_test::daily_value(folder / "a.ZEB", Tmax, writer.date);
        ASSERT_LT(stored.quality, 128) << pair.what << ", trial " << trial << ": day " << writer.date << " is lost";
        ASSERT_NEAR(stored.value, writer.tmax, 1e-4) << pair.what << ", day " << writer.date;
      }
      // No working copy is left beside the database.
      for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        ASSERT_NE(entry.path().filename().string().rfind(".a.ZEB", 0), 0u) << entry.path();
      for (std::size_t w = 0; w < pair.writers.size(); ++w)
        std::filesystem::remove(folder / ("e" + std::to_string(w) + ".txt"));
    }
  }
}

// While a run makes a new database, a reader finds either no file or the
// whole database, never a file that holds the writer's lock; the lock file
// a run left when it was stopped is taken by the next import, which makes
// the database and leaves no lock file.
TEST(Two_writers, AReaderNeverSeesADatabaseBeingMadeAndALockFileLeftIsTakenByTheNextImport) {
  test_support::Temporary_folder folder;
  const std::string wth = SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH";
  const std::string response = folder.write("p.rsp", perrindal_response(wth, 1900));
  const auto import = [&] {
    return test_support::run_program({PERRINDAL_PROGRAM, response}, {false, folder / "e.txt"}, folder.path().string());
  };
  for (int trial = 0; trial < 10; ++trial) {
    std::filesystem::remove(folder / "a.ZEB");
    std::atomic<bool> running{true};
    int status = -1;
    std::thread run([&] {
      status = import().status;
      running = false;
    });
    bool whole = true;
    while (running && whole)
      if (std::filesystem::exists(folder / "a.ZEB"))
        whole = zeb_test::daily_value(folder / "a.ZEB", Tmax, 1921001).quality < 128;
    run.join();
    ASSERT_EQ(status, 0) << test_support::read_file(folder / "e.txt").value_or("");
    ASSERT_TRUE(whole) << "trial " << trial << ": a reader found the database before it was written";
  }
  std::filesystem::remove(folder / "a.ZEB");
  folder.write(".a.ZEB.lock", "");
  const test_support::Program_output ran = import();
  ASSERT_EQ(ran.status, 0) << test_support::read_file(folder / "e.txt").value_or("");
  EXPECT_NEAR(zeb_test::daily_value(folder / "a.ZEB", Tmax, 1921001).value, 29.7f, 1e-4);
  EXPECT_FALSE(std::filesystem::exists(folder / ".a.ZEB.lock"));
}

}  // namespace
