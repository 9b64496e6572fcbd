/*
 * Tests the adjustor's command line at two levels. One fixture calls run() inside the test process
 * and reads the log from a string; the other starts the built program and takes its exit status,
 * its standard error and a snapshot of the temporary folder before and after. The tests write
 * small adjustment texts and, where needed, a generated station database, run, and then check
 * messages, files or the records read back from the target. Many messages are compared whole, so a
 * change of wording in the engine or in the help shows up here.
 */
#include "programs/Tindrel/engine/tindrel_program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/folder_snapshot.h"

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
  // Both streams are emptied first, so in a test with several runs the log holds the lines of the
  // last run alone.
  int run(const std::vector<std::string> &words) {
    out.str("");
    log.str("");
    return Tindrel::run(words, out, log);
  }
  std::ostringstream out, log;
};

TEST_F(Tindrel_run, HelpHasItsTwentyFiveLines) {
  const std::string help = help_text();
  EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 25);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the checks
  // of messages below use the same form.
  EXPECT_EQ(help.rfind("Command arguments:\nEither source and target file name\n"
                       "or     source and target directory name\n",
                       0),
            0u);
  EXPECT_NE(help.find("\nInterpolation type  step or linear (specified anywhere on the command line)\n"),
            std::string::npos);
  EXPECT_TRUE(help.ends_with("\n(The default is step)\n"));
}

// In steps a later value applies from the day after its date, as the help says.
TEST_F(Tindrel_run, TheHelpSaysOnWhichDayAStepTakesEffect) {
  EXPECT_NE(help_text().find("\nIn steps, a value applies from the day after its date (on its date the value before "
                             "it still applies).\n"),
            std::string::npos);
  write_station("src.ZEB");
  // Day 5 holds 5.0 and still takes the first value, giving 6.0; day 6 holds 6.0 and takes the
  // second, giving 8.0. Were the step to act on its own date, day 5 would give 7.0.
  write_text("tmax.delta", "2021001 1.0\n2021005 2.0\n");
  ASSERT_EQ(run({path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 0) << log.str();
  const std::vector<tindrel_test::Record_values> records = read_records(path("dst.ZEB"));
  ASSERT_FALSE(records.empty());
  // Day d holds d % 20 in the source.
  EXPECT_EQ(records[0].values[4], 5.0f + 1.0f);  // day 5, the later value's date
  EXPECT_EQ(records[0].values[5], 6.0f + 2.0f);  // day 6
}

// Daily solar radiation, stored under either code, is what "srad" and the
// comma form adjust; the hexadecimal name reaches its own code. A file whose
// element the database lacks is named with it, and nothing is written.
TEST_F(Tindrel_run, RadiationUnderEitherCodeIsAdjustedAndAnElementTheDatabaseLacksFailsTheRun) {
  // Pairs an adjustment file with the code under which the source stores radiation. "srad" and the
  // comma form appear with both codes, the hexadecimal names only with the code they spell.
  struct Case {
    const char *file;
    const char *text;
    const char *code;  // of the database's radiation record
  } cases[] = {
      {"srad.scale", "2021001 0.5\n", "1860201"},
      {"srad.scale", "2021001 0.5\n", "5860201"},
      {"r.csv", "date,value\n\"2021001\",0.5\n", "1860201"},
      {"r.csv", "date,value\n\"2021001\",0.5\n", "5860201"},
      {"1860201.scale", "2021001 0.5\n", "1860201"},
      {"5860201.scale", "2021001 0.5\n", "5860201"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " over " << c.code);
    write_station("src.ZEB", c.code);
    write_text(c.file, c.text);
    // The target of the case before must go, or its records could be read as the result of this
    // one.
    fs::remove(root / "dst.ZEB");
    ASSERT_EQ(run({path(c.file), path("src.ZEB"), path("dst.ZEB")}), 0) << log.str();
    EXPECT_NE(log.str().find("variable code:" + std::string(c.code) + "\t"), std::string::npos) << log.str();
    // Without this flag a target that lost its radiation record would pass, as the loop would
    // compare nothing. The code is parsed as hexadecimal, the form the file names use.
    bool seen = false;
    for (const tindrel_test::Record_values &record : read_records(path("dst.ZEB")))
      if (record.variable == std::stoul(c.code, nullptr, 16)) {
        EXPECT_EQ(record.values, (std::vector<float>{5.0f, 10.0f, 15.0f}));
        seen = true;
      }
    EXPECT_TRUE(seen);
  }
  // Elements the database lacks: radiation, wind speed, a code of its own.
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  // The source was written again without a radiation code, so none of these elements is in it.
  // tmax.delta goes along in each run to show that one element that can be adjusted does not save
  // a run in which another is lacking.
  for (const char *file : {"srad.scale", "ws.delta", "1860201.scale"}) {
    SCOPED_TRACE(file);
    write_text(file, "2021001 0.5\n");
    fs::remove(root / "dst.ZEB");
    EXPECT_EQ(run({path(file), path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 1);
    EXPECT_NE(log.str().find("Cannot adjust " + path("src.ZEB") + ": it holds no record of the element "),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find(" that " + path(file) + " adjusts\n"), std::string::npos) << log.str();
    EXPECT_FALSE(fs::exists(root / "dst.ZEB"));
  }
}

TEST_F(Tindrel_run, NoWordsGiveTheMessageAndTheHelp) {
  // An empty line passes the check of names, since there is nothing to refuse, and ends at the
  // count of adjustment files, which is zero.
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(log.str(), "No adjustment file specified\n" + help_text());
}

TEST_F(Tindrel_run, ModeWordsApplyToTheFilesAfterThem) {
  write_station("src.ZEB");
  // Linear maximum temperature, step relative humidity (a scale).
  write_text("a_tmax.delta", "2021001 0.0\n2021011 10.0\n");
  // On day 2 the linear file is one tenth of the way from 0.0 to 10.0 and adds 1.0; as a step it
  // would add 0.0 and leave 2.0. The scale is the reverse case: read as linear it would already be
  // 2.0 on day 2 and double the second humidity value.
  write_text("b_rhmax.scale", "2021001 1.0\n2021002 2.0\n");
  // The target's extension is in lower case here and must still count as a database, or the run
  // would be refused for mixing a database with a folder.
  EXPECT_EQ(run({"linear", path("a_tmax.delta"), "step", path("b_rhmax.scale"), path("src.ZEB"), path("dst.zeb")}), 0);
  const auto records = read_records(path("dst.zeb"));
  EXPECT_EQ(records[0].values[1], 2.0f + 1.0f);                      // day 2: 2 + 10 * 1 / 10
  EXPECT_EQ(records[3].values, (std::vector<float>{10.0f, 20.0f}));  // day 2 still takes 1.0
}

TEST_F(Tindrel_run, StrayWordsAndExtraNamesAreRefusedBeforeAnythingIsWritten) {
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // Mode words are matched by exact case, so "LINEAR" counts as a folder name. The message then
  // names src.ZEB, the first database after it, and not the word itself. "lineer" stands after two
  // databases and is therefore the name refused.
  const Case cases[] = {
      {{path("src.ZEB"), path("b.ZEB"), path("c.ZEB"), path("tmax.delta")}, "Unexpected name " + path("c.ZEB")},
      {{"LINEAR", path("tmax.delta"), path("src.ZEB"), path("notes.txt")}, "Unexpected name " + path("src.ZEB")},
      {{path("tmax.delta"), path("src.ZEB"), path("b.ZEB"), "lineer"}, "Unexpected name lineer"},
      {{"--bogus", path("tmax.delta"), path("src.ZEB"), path("b.ZEB")}, "Unknown option --bogus"},
  };
  for (const Case &c : cases) {
    log.str("");
    EXPECT_EQ(run(c.words), 1) << c.message;
    EXPECT_EQ(log.str().rfind(c.message, 0), 0u) << log.str();
    EXPECT_FALSE(fs::exists(root / "b.ZEB"));
    EXPECT_FALSE(fs::exists(root / "c.ZEB"));
    EXPECT_FALSE(fs::exists(root / "notes.txt"));
  }
  // Help asked for: the help alone, nothing read or written.
  for (const std::string help : {"--help", "-h"}) {
    log.str("");
    // The word for help stands last, after a complete command line that would otherwise write
    // b.ZEB.
    EXPECT_EQ(run({path("tmax.delta"), path("src.ZEB"), path("b.ZEB"), help}), 0);
    EXPECT_EQ(log.str(), help_text());
    EXPECT_FALSE(fs::exists(root / "b.ZEB"));
  }
}

TEST_F(Tindrel_run, FolderFormSucceedsWhenADatabaseWasAdjusted) {
  write_station("in/a.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  EXPECT_EQ(run({path("tmax.delta"), path("in"), path("out")}), 0);
  EXPECT_TRUE(fs::is_regular_file(root / "out/a.ZEB"));
  fs::create_directories(root / "none");
  // The folder exists but holds no database: nothing fails, yet nothing is adjusted, and that
  // gives status 1.
  EXPECT_EQ(run({path("tmax.delta"), path("none"), path("out2")}), 1);
}

TEST_F(Tindrel_run, AFaultyAdjustmentFileStopsTheRunBeforeAnyCopy) {
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n2021010 oops\n");
  EXPECT_EQ(run({path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_FALSE(fs::exists(root / "dst.ZEB"));
  // The whole log is compared, which also shows that the help is not printed after a fault in a
  // file. The good first line of the file does not let the run go on.
  EXPECT_EQ(log.str(), "Adjustment file " + path("tmax.delta") + " line 2: expected a value, found \"oops\"\n");
  EXPECT_EQ(run({path("missing_tmax.delta"), path("src.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_FALSE(fs::exists(root / "dst.ZEB"));
}

TEST_F(Tindrel_run, AFailedCopyFailsTheRun) {
  write_text("tmax.delta", "2021001 1.0\n");
  // The command line itself is complete and the adjustment file good, so the missing source comes
  // to light only in the engine, and its message stands without the help.
  EXPECT_EQ(run({path("tmax.delta"), path("missing.ZEB"), path("dst.ZEB")}), 1);
  EXPECT_EQ(log.str(), "Cannot adjust " + path("missing.ZEB") + ": No such file or directory\n");
}

// The program as a user runs it: exit status, standard error, and the files
// of the folder before and after.
class Tindrel_program : public tindrel_test::Temp_folder {
protected:
  // The two maps go from a name relative to the test folder, such as "out/station.ZEB", to a sum
  // of the content. Folders are listed too, so a folder left behind shows as a new name.
  struct Outcome {
    int status;
    std::string errors;
    std::map<std::string, std::uint64_t> before;
    std::map<std::string, std::uint64_t> after;
  };
  Outcome run_program(const std::vector<std::string> &words, const std::string &working_folder = {}) {
    std::vector<std::string> argv{TINDREL_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    // Standard error is caught in a folder of its own; inside root the file would appear in the
    // second snapshot and make every comparison of before and after fail.
    const fs::path errors = errors_folder.path() / "stderr";
    Outcome outcome;
    // Taken after the test has written its sources, so the two snapshots differ by the program's
    // work alone.
    outcome.before = test_support::folder_snapshot(root);
    const test_support::Program_output ran = test_support::run_program(argv, {false, errors.string()}, working_folder);
    outcome.status = ran.status;
    EXPECT_EQ(ran.output, "") << "standard output stays empty";
    outcome.errors = test_support::read_file(errors.string()).value_or("");
    outcome.after = test_support::folder_snapshot(root);
    return outcome;
  }
  // Databases: a station, a text, an empty file, a station cut to 2000 bytes.
  void write_sources() {
    // The folder "in" gets one good and two bad databases, which the folder test counts as 1
    // adjusted and 2 failed. cut.ZEB stays outside it so as not to change that count.
    write_station("in/station.ZEB");
    write_text("in/text.ZEB", "maximum temperature 21.5\n");
    write_text("in/empty.ZEB", "");
    write_station("cut.ZEB");
    // The cut falls inside the record that begins at byte 1985: 15 bytes of it remain, 6 before
    // the body and 9 of the 29 body bytes announced. The expected message below rests on these
    // numbers, so a change in the generated station would move them.
    fs::resize_file(root / "cut.ZEB", 2000);
    write_text("tmax.delta", "2021001 1.0\n2021100 2.0\n");
  }
  test_support::Temporary_folder errors_folder;
};

TEST_F(Tindrel_program, RefusesWrongInputBeforeWritingAnything) {
  write_sources();
  write_station("keep.ZEB");
  // A folder that carries the extension of an adjustment file passes the check of names and fails
  // only when it is read.
  fs::create_directories(root / "x.delta");
  write_text("temperature.delta", "2021001 1.0\n");
  write_text("nothing_tmax.delta", "\n");
  fs::create_directories(root / "folder.ZEB");
  // Opening a pipe for writing alone waits for a reader, and there is none here, so the target has
  // to be refused by its kind rather than by trying to write.
  ASSERT_EQ(::mkfifo(path("pipe.ZEB").c_str(), 0600), 0);
  const std::string help = help_text();
  struct Case {
    std::vector<std::string> words;
    std::string errors;
  };
  // Each text is the complete standard error of its run. keep.ZEB exists beforehand and must keep
  // its content, new.ZEB does not and must not appear. Refused runs change nothing, so one set of
  // sources serves all the cases.
  const Case cases[] = {
      {{path("x.delta"), path("in/station.ZEB"), path("keep.ZEB")},
       "Cannot read adjustment file " + path("x.delta") + ": Is a directory\n"},
      {{path("in/station.ZEB"), path("keep.ZEB")}, "No adjustment file specified\n" + help},
      {{path("tmax.delta"), path("in/station.ZEB")}, help},
      {{path("temperature.delta"), path("in/station.ZEB"), path("keep.ZEB")},
       "Adjustment file " + path("temperature.delta") +
           ": its name names no element (tmax, tmin, srad, precip, rhmax, rhmin, dpmax, dpmin, ws or a hexadecimal "
           "variable code)\n"},
      {{path("nothing_tmax.delta"), path("in/station.ZEB"), path("keep.ZEB")},
       "Adjustment file " + path("nothing_tmax.delta") + " holds no date and value\n"},
      {{path("tmax.delta"), path("in/text.ZEB"), path("keep.ZEB")},
       "Cannot adjust " + path("in/text.ZEB") +
           ": it is not a ZEB database (it does not begin with the beginning-of-file record)\n"},
      {{path("tmax.delta"), path("in/empty.ZEB"), path("new.ZEB")},
       "Cannot adjust " + path("in/empty.ZEB") + ": the file is empty\n"},
      {{path("tmax.delta"), path("cut.ZEB"), path("keep.ZEB")},
       "Cannot adjust " + path("cut.ZEB") +
           ": it is damaged: the record at byte 1985 (code 0x0020) announces 29 body bytes, more than the 9 left in "
           "the "
           "file\n"},
      {{path("tmax.delta"), path("in/station.ZEB"), path("folder.ZEB")},
       "Cannot copy " + path("in/station.ZEB") + " to " + path("folder.ZEB") + ": Is a directory\n"},
      {{path("tmax.delta"), path("in/station.ZEB"), path("pipe.ZEB")},
       "Cannot copy " + path("in/station.ZEB") + " to " + path("pipe.ZEB") + ": not a regular file\n"},
      {{path("tmax.delta"), path("in/station.ZEB"), path("in/station.ZEB")},
       "Cannot copy " + path("in/station.ZEB") + " to " + path("in/station.ZEB") + ": it is the run's input " +
           path("in/station.ZEB") + " (they are the same file)\n"},
      {{path("tmax.delta"), path("missing"), path("out")},
       "The source folder " + path("missing") +
           " cannot be read: No such file or directory\n0 databases adjusted, 1 failed\n"},
  };
  for (const Case &c : cases) {
    const Outcome outcome = run_program(c.words);
    EXPECT_EQ(outcome.status, 1) << c.words[0];
    EXPECT_EQ(outcome.errors, c.errors);
    // Equal maps rule out changed content as well as extra names, such as a partial copy or a
    // folder made too early.
    EXPECT_EQ(outcome.after, outcome.before) << "a refused run leaves every file as it was: " << c.errors;
  }
}

TEST_F(Tindrel_program, FolderFormFailsWhenADatabaseFailsAndCountsBoth) {
  write_sources();
  const Outcome outcome = run_program({"linear", path("tmax.delta"), path("in"), path("out")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("Cannot adjust " + path("in/text.ZEB") + ": it is not a ZEB database"),
            std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("Cannot adjust " + path("in/empty.ZEB") + ": the file is empty\n"), std::string::npos);
  // The good database is adjusted although two others fail, but the failures still decide the
  // status. The count of one takes the singular "database".
  EXPECT_TRUE(outcome.errors.ends_with("\n1 database adjusted, 2 failed\n")) << outcome.errors;
  // Only the adjusted database is written; no partial copy is left behind.
  std::vector<std::string> made;
  for (const auto &[name, sum] : outcome.after)
    if (!outcome.before.count(name)) made.push_back(name);
  // The map is sorted by name, so the folder comes before the file inside it and the order of this
  // list is fixed.
  EXPECT_EQ(made, (std::vector<std::string>{"out", "out/station.ZEB"}));
  const auto records = read_records(path("out/station.ZEB"));
  EXPECT_EQ(records[0].values[0], 2.0f);
  EXPECT_EQ(records[0].qualities[0], 5);
}

TEST_F(Tindrel_program, ABareNewTargetFolderIsMadeInTheWorkingFolder) {
  write_station("stations/a.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  // The names are relative and root is the working folder. "adjusted" holds no slash and does not
  // exist yet, so it reaches the engine as "./adjusted", whose parent is there to make it in.
  const Outcome outcome = run_program({"linear", "tmax.delta", "stations", "adjusted"}, root.string());
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(outcome.errors.ends_with("\n1 database adjusted, 0 failed\n")) << outcome.errors;
  EXPECT_EQ(read_records(path("adjusted/a.ZEB"))[0].values[0], 2.0f);
}

TEST_F(Tindrel_program, AFolderThatCannotBeMadeIsReportedWithItsCause) {
  write_station("stations/a.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  write_text("plain", "a file where a folder should be");
  // "plain" is a file, so no folder can be made below it. The failure is reported twice, once for
  // the folder and once for the database that was to go into it.
  const Outcome outcome = run_program({path("tmax.delta"), path("stations"), path("plain/out")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("Cannot create the folder " + path("plain/out") + ": Not a directory\n"),
            std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find("Cannot copy " + path("stations/a.ZEB") + " to " + path("plain/out/a.ZEB") +
                                ": it cannot be locked for writing: Not a directory\n"),
            std::string::npos)
      << outcome.errors;
  EXPECT_EQ(outcome.after, outcome.before);
}

TEST_F(Tindrel_program, AnAdjustedCopyReplacesTheTargetOnlyWhenWhole) {
  write_station("src.ZEB");
  write_text("tmax.delta", "2021001 1.0\n");
  write_text("dst.ZEB", "an older target");
  const Outcome outcome = run_program({path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")});
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors.rfind("adjusting: source=" + path("src.ZEB") + " target=" + path("dst.ZEB") + "\n", 0), 0u);
  EXPECT_NE(outcome.after.at("dst.ZEB"), outcome.before.at("dst.ZEB"));
  // The same number of names before and after means that dst.ZEB was replaced in place and that no
  // helper file stayed beside it.
  EXPECT_EQ(outcome.after.size(), outcome.before.size());
  EXPECT_EQ(read_records(path("dst.ZEB"))[0].values[0], 2.0f);
}

}  // namespace
