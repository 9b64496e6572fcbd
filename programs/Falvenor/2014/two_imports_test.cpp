// Imports run at once into one ZEB database: each run's values are there
// afterwards, the database reads whole, and no working copy or lock file is
// left beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_file_check.h"

namespace {

constexpr std::uint32_t max_temperature = 0x02870001;

// Run w imports a year of its own, 2001 + w, every day of it.
float tmax_of(std::size_t run, int day) { return 10.0f + static_cast<float>(run) + static_cast<float>(day) / 1000.0f; }

// The response files of three imports into one database, each of a year of its own.
std::vector<std::string> write_imports(const test_support::Temporary_folder &folder, const std::string &database) {
  tdf_test::write_text(folder / "daily.TDF", tdf_test::daily_TDF);
  std::vector<std::string> responses;
  for (std::size_t run = 0; run < 3; ++run) {
    std::string rows = "year\tdoy\tprecip\ttmax\n";
    for (int day = 1; day <= 365; ++day)
      rows += std::to_string(2001 + run) + "\t" + std::to_string(day) + "\t1.5\t" + std::to_string(tmax_of(run, day)) +
              "\n";
    folder.make_folder("r" + std::to_string(run));
    const std::string table = folder / ("r" + std::to_string(run) + "/daily.txt");
    tdf_test::write_text(table, rows);
    responses.push_back(folder / ("r" + std::to_string(run) + ".rsp"));
    tdf_test::write_text(responses.back(), "[convert]\noperation=import\nZEB_filename=" + database +
                                               "\ntarget_filename=" + table +
                                               "\nformat_filename=" + (folder / "daily.TDF") + "\n");
  }
  return responses;
}

TEST(Two_imports, RunsIntoOneDatabaseAtOnceKeepEveryRunsValuesAndTheDatabaseWhole) {
  test_support::Temporary_folder folder;
  // The 2014 build names a table's database after the table: each run's
  // table has the same name, in a folder of its own.
  const std::string database = folder / "daily.ZEB";
  const std::vector<std::string> responses = write_imports(folder, database);
  for (const std::size_t writers : {2u, 3u}) {
    for (int trial = 0; trial < 40; ++trial) {
      std::filesystem::remove(database);
      std::vector<test_support::Program_output> ran(writers);
      std::vector<std::thread> runs;
      for (std::size_t w = 0; w < writers; ++w)
        runs.emplace_back([&, w] { ran[w] = test_support::run_program({FALVENOR_PROGRAM, responses[w]}, {true, {}}); });
      for (std::thread &run : runs) run.join();
      for (std::size_t w = 0; w < writers; ++w) ASSERT_EQ(ran[w].status, 0) << "writer " << w << ": " << ran[w].output;
      ASSERT_EQ(ZEB::database_fault(database).value_or("whole"), "whole") << writers << " writers, trial " << trial;
      for (std::size_t w = 0; w < writers; ++w)
        for (const int day : {1, 180, 365}) {
          const tdf_test::Stored stored = tdf_test::stored_value(database, max_temperature, (2001 + w) * 1000 + day);
          ASSERT_LT(stored.quality, 128) << writers << " writers, trial " << trial << ": writer " << w << "'s day "
                                         << day << " is lost";
          ASSERT_NEAR(stored.value, tmax_of(w, day), 1e-3);
        }
      for (const auto &entry : std::filesystem::directory_iterator(folder.path()))
        ASSERT_NE(entry.path().filename().string().rfind(".daily.ZEB", 0), 0u) << entry.path();
    }
  }
}

// An import waits while another program holds the database, saying which
// file it waits for, and then adds its values to what the other left.
TEST(Two_imports, AnImportWaitsForTheDatabaseAndNamesIt) {
  test_support::Temporary_folder folder;
  const std::string database = folder / "daily.ZEB";
  const std::vector<std::string> responses = write_imports(folder, database);
  ASSERT_EQ(test_support::run_program({FALVENOR_PROGRAM, responses[0]}, {true, {}}).status, 0);
  std::optional<platform::os::Update_lock> held = platform::os::lock_for_update(database);
  ASSERT_TRUE(held && held->held());
  const std::string output = folder / "output.txt", messages = folder / "messages.txt";
  const auto said_so_far = [&] {
    return test_support::read_file(output).value_or("") + test_support::read_file(messages).value_or("");
  };
  int status = -1;
  std::thread run([&] {
    status = test_support::run_program({FALVENOR_PROGRAM, responses[1]}, {false, messages}, {}, {}, output).status;
  });
  const std::string waiting = "Waiting for " + database + ": another program is reading or writing it";
  const bool said = test_support::wait_until([&] { return said_so_far().find(waiting) != std::string::npos; });
  EXPECT_TRUE(said) << said_so_far();
  EXPECT_GE(tdf_test::stored_value(database, max_temperature, 2002001).quality, 128) << "it wrote while it waited";
  held.reset();
  run.join();
  ASSERT_EQ(status, 0) << said_so_far();
  for (std::size_t w = 0; w < 2; ++w)
    EXPECT_NEAR(tdf_test::stored_value(database, max_temperature, (2001 + w) * 1000 + 1).value, tmax_of(w, 1), 1e-3);
}

}  // namespace
