// The handovers of the main job, one row each, on the output folder of a
// main job run (MAIN_JOB_OUTPUT, which the main job's chain test fills).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "examples/journey/handover.h"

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

INSTANTIATE_TEST_SUITE_P(Main_job, Handover, ::testing::ValuesIn(journey::handovers()),
                         [](const ::testing::TestParamInfo<journey::Handover> &row) { return row.param.name; });

}  // namespace
