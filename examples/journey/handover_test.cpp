// The handovers of the main job, one row each, on the output folder of a
// main job run (MAIN_JOB_OUTPUT, which the main job's chain test fills).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "examples/journey/handover.h"
#include "orvex/string/ascii.h"

namespace journey {
// A row shows as its name in the test's description.
void PrintTo(const Handover &row, std::ostream *out) { *out << row.name; }
}  // namespace journey

namespace {

class Handover : public ::testing::TestWithParam<journey::Handover> {};

TEST_P(Handover, TheReaderReadsWhatTheWriterWroteValueByValue) {
  const char *output = std::getenv("MAIN_JOB_OUTPUT");
  ASSERT_TRUE(output && *output) << "MAIN_JOB_OUTPUT names no main job output folder";
  ASSERT_TRUE(std::filesystem::is_directory(output)) << output << " is no folder: the main job did not run";
  const journey::Handover_result result = GetParam().compare(output);
  for (const std::string &mismatch : result.mismatches) ADD_FAILURE() << mismatch;
  EXPECT_GT(result.compared, 0u) << GetParam().what << ": nothing compared";
  std::cout << GetParam().what << ": " << result.compared << " values compared" << std::endl;
}

// A daily export whose month and day cells are 0 fails its row, each such
// cell named: the date cells are compared, not only the variables'.
TEST(Handover_rows, ADailyExportWithMonthAndDayZeroFailsItsRow) {
  namespace fs = std::filesystem;
  const char *output = std::getenv("MAIN_JOB_OUTPUT");
  ASSERT_TRUE(output && *output && fs::is_directory(output)) << "the main job did not run";
  const fs::path out = fs::temp_directory_path() / ("handover_dates_" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out / "report_export");
  fs::create_directory_symlink(fs::absolute(fs::path(output) / "home"), out / "home");
  for (const char *run : {"irrigated", "rainfed"}) {
    const std::string name = std::string(run) + "_daily.csv";
    std::ifstream in(fs::path(output) / "report_export" / name);
    std::ofstream copy(out / "report_export" / name);
    // Year, day of year, then month and day of the month as 0.
    for (std::string line; std::getline(in, line);) {
      std::size_t first = line.find(','), second = first == std::string::npos ? first : line.find(',', first + 1);
      const std::size_t fourth = second == std::string::npos ? second : line.find(',', line.find(',', second + 1) + 1);
      if (fourth != std::string::npos && ORVEX::ascii::is_digit(line[0]))
        line = line.substr(0, second) + ",0,0" + line.substr(fourth);
      copy << line << '\n';
    }
  }
  const auto &rows = journey::handovers();
  const auto row = std::find_if(rows.begin(), rows.end(), [](const journey::Handover &handover) {
    return std::string(handover.name) == "Daily_output_to_Falvenor_debug";
  });
  ASSERT_NE(row, rows.end());
  const journey::Handover_result result = row->compare(out);
  std::size_t months = 0, days = 0;
  for (const std::string &mismatch : result.mismatches) {
    months += mismatch.find(": its month cell is \"0\", not 1") != std::string::npos;
    days += mismatch.find(": its day of the month cell is \"0\", not ") != std::string::npos;
  }
  // Each run's January.
  EXPECT_EQ(months, 2u * 31) << (result.mismatches.empty() ? std::string() : result.mismatches.front());
  EXPECT_EQ(days, 2u * 31);
  EXPECT_EQ(result.mismatches.size(), months + days) << result.mismatches.front();
  fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Main_job, Handover, ::testing::ValuesIn(journey::handovers()),
                         [](const ::testing::TestParamInfo<journey::Handover> &row) { return row.param.name; });

}  // namespace
