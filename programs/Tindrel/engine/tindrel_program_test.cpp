#include "programs/Tindrel/engine/tindrel_program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "programs/Tindrel/engine/tindrel_test_support.h"

namespace {

namespace fs = std::filesystem;
using tindrel_test::read_records;

std::string help_text() {
  std::ostringstream help;
  Tindrel::write_help(help);
  return help.str();
}

class Tindrel_run : public tindrel_test::Temp_folder {
protected:
  int run(const std::vector<std::string> &words) {
    log.str("");
    return Tindrel::run(words, log);
  }
  std::ostringstream log;
};

TEST_F(Tindrel_run, HelpHasItsTwentyFiveLines) {
  const std::string help = help_text();
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 25);
  EXPECT_EQ(help.rfind("Command arguments:\nEither source and target file name\n"
                       "or     source and target directory name\n",
                       0),
            0u);
  EXPECT_NE(help.find("\nInterpolation type  step or linear (specified anywhere on the command line)\n"),
            std::string::npos);
  EXPECT_TRUE(help.ends_with("\n(The default is step)\n"));
}

TEST_F(Tindrel_run, NoWordsGiveTheMessageAndTheHelp) {
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(log.str(), "No adjustment file specified\n" + help_text());
}

TEST_F(Tindrel_run, ADatabasePairWithoutAdjustmentIsCopiedUnchangedThenHelped) {
  write_station("src.ZEB");
  EXPECT_EQ(run({path("src.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_EQ(read_records(path("dst.ZEB"))[0].values, read_records(path("src.ZEB"))[0].values);
  EXPECT_EQ(log.str().rfind("No adjustment file specified\nadjusting: source=", 0), 0u);
  EXPECT_TRUE(log.str().ends_with(help_text()));
}

TEST_F(Tindrel_run, ModeWordsApplyToTheFilesAfterThem) {
  write_station("src.ZEB");
  // Linear maximum temperature, step relative humidity (a scale).
  write_text("a_tmax.delta", "2021001 0.0\n2021011 10.0\n");
  write_text("b_rhmax.scale", "2021001 1.0\n2021002 2.0\n");
  EXPECT_EQ(run({"linear", path("a_tmax.delta"), "step", path("b_rhmax.scale"), path("src.ZEB"), path("dst.zeb")}), 0);
  const auto records = read_records(path("dst.zeb"));
  EXPECT_EQ(records[0].values[1], 2.0f + 1.0f);                      // day 2: 2 + 10 * 1 / 10
  EXPECT_EQ(records[3].values, (std::vector<float>{10.0f, 20.0f}));  // day 2 still takes 1.0
}

TEST_F(Tindrel_run, LaterDatabaseNamesReplaceTheTargetAndFilesAreReadFirst) {
  write_station("a.ZEB");
  write_text("x_tmax.delta", "2021001 1.0\n");
  EXPECT_EQ(run({path("a.ZEB"), path("b.ZEB"), path("c.ZEB"), path("x_tmax.delta")}), 0);
  EXPECT_FALSE(fs::exists(root / "b.ZEB"));
  EXPECT_EQ(read_records(path("c.ZEB"))[0].values[0], 2.0f);
}

TEST_F(Tindrel_run, MisspeltWordsAreFolderNames) {
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  // LINEAR, Step and notes.txt are folder names: one source database and two
  // folders give the folder form, which finds no database.
  EXPECT_EQ(run({"LINEAR", path("tmax.delta"), path("src.ZEB"), path("notes.txt")}), 1);
  EXPECT_TRUE(fs::is_directory(root / "notes.txt"));
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(run({path("tmax.delta"), path("src.ZEB"), "Step"}), 1);
  EXPECT_EQ(log.str(), help_text());
}

TEST_F(Tindrel_run, FolderFormSucceedsWhenADatabaseWasAdjusted) {
  write_station("in/a.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  EXPECT_EQ(run({path("tmax.delta"), path("in"), path("out")}), 0);
  EXPECT_TRUE(fs::is_regular_file(root / "out/a.ZEB"));
  fs::create_directories(root / "none");
  EXPECT_EQ(run({path("tmax.delta"), path("none"), path("out2")}), 1);
}

TEST_F(Tindrel_run, AFaultyAdjustmentFileStopsTheRunBeforeAnyCopy) {
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n2021010 oops\n");
  EXPECT_EQ(run({path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_FALSE(fs::exists(root / "dst.ZEB"));
  EXPECT_EQ(log.str(), "Adjustment file " + path("tmax.delta") + " line 2: expected a value, found \"oops\"\n");
  EXPECT_EQ(run({path("missing_tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_FALSE(fs::exists(root / "dst.ZEB"));
}

TEST_F(Tindrel_run, AFailedCopyFailsTheRun) {
  write_text("tmax.delta", "2021001 1.0\n");
  EXPECT_EQ(run({path("tmax.delta"), path("missing.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_EQ(log.str(), "Cannot copy " + path("missing.ZEB") + " to " + path("dst.ZEB") + "\n");
}

}  // namespace
