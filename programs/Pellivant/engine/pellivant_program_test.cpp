// The converter as its users run it: fixtures checked with xmllint, the
// databases read back through ZEB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "orvex/command/testdata/entry_cases.h"
#include "orvex/format/binary_file_interface.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Pellivant/engine/salus_import_engine.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace fs = std::filesystem;

namespace {

// Two stations: the first one's attributes run over three lines and its name
// holds "Lat" before the "Lat" attribute; the second one's data end without a
// line end before "</Weather>".
const char *const two_stations = R"(<?xml version="1.0" encoding="UTF-8"?>
<WDB>
  <Stations Station_Name="Latrobe Valley  " StationID="LTV1"
            Elev="52.5" Wmht="0"
            Lat="-38.21" Long="146.47">
    <Weather Columns="year,doy,Rs,Tmax,Tmin,prec,Tdew,wind">
2001,32,15.2,8.5,-1.0,0.0,-3.2,2.1
2001,33,16.0,9.5,-2.0,1.5,-3.0,2.5
    </Weather>
  </Stations>
  <Stations StationID="KS02" Station_Name="Salina" Lat="38.81" Long="-97.65" Elev="386" Wmht="10">
    <Weather>
2000,366,20.5,30.1,12.4,4.2,10.0,3.3</Weather>
  </Stations>
</WDB>
)";

struct Stored {
  float value;
  int32_t quality;
};

// Opens the database anew for reading and asks for one day's value, the date being year × 1000 +
// day of year: 2001032 is day 32 of 2001. A database that does not open and a day without a valid
// value both give nullopt, so a test that expects no value should also show, by another query or a
// check of the file, that the database can be read.
std::optional<Stored> stored(const fs::path &database, uint32_t variable, uint32_t units, int32_t date) {
  ZEB::Database_file_indexed file(database.string().c_str(), ORVEX::binary_mode_read, false);
  if (!file.initialize()) return std::nullopt;
  ORVEX::Quality_clad quality(130);
  uint32_t asked = units;
  const float value = file.get_value(0x20, variable, ZEB::Time_query_single_date(date, 0x1900, 0), asked, quality);
  if (!quality.is_valid()) return std::nullopt;
  return Stored{value, quality.get_code()};
}

// The geolocation is returned as a copy, because the file object the record was asked from ends
// with this function. As with stored, a database that does not open and one without the record
// look the same to the caller.
std::optional<Geolocation> geolocation_of(const fs::path &database) {
  ZEB::Database_file_indexed file(database.string().c_str(), ORVEX::binary_mode_read, false);
  if (!file.initialize()) return std::nullopt;
  const ZEB::Geolocation_record *record = file.get_geolocation_record();
  if (!record) return std::nullopt;
  return record->geolocation;
}

// Gives each test a temporary folder of its own and runs the real program as a child process with
// the folder "work" as its working folder, where sources are laid and databases are expected.
// Tests reach the program through its words, its exit status and its output, and look at the
// results by opening the databases afterwards.
class Pellivant_program : public ::testing::Test {
protected:
  // The working folder has to exist before the first run, since the program is started in it.
  void SetUp() override { fs::create_directories(work); }
  // Writes a weather file and checks that it is well-formed XML.
  void write_weather(const std::string &relative, const std::string &text) {
    // The ASSERT below leaves this helper and not the test that called it, so a rejected fixture
    // is recorded as a failure while the test goes on. Fixtures that are damaged on purpose are
    // written with folder.write instead, as this check would refuse them.
    const std::string path = folder.write("work/" + relative, text);
    const test_support::Program_output checked = test_support::run_program({"xmllint", "--noout", path}, {true, {}});
    ASSERT_EQ(checked.status, 0) << "xmllint (package libxml2-utils) rejects the fixture: " << checked.output;
  }
  // Puts the program's path ahead of the words and returns the exit status. The text of the run
  // replaces that of the run before in output, so a test has to look at output before it calls run
  // again.
  int run(std::vector<std::string> words) {
    std::vector<std::string> argv = {PELLIVANT_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    const test_support::Program_output ran = test_support::run_program(argv, {true, {}}, work.string());
    output = ran.output;
    return ran.status;
  }
  test_support::Temporary_folder folder;
  // Made from folder, so it has to stay declared after it: members are initialized in the order of
  // their declaration.
  const fs::path work = folder.path() / "work";
  std::string output;
};

TEST_F(Pellivant_program, WritesOneDatabasePerStationWithValuesQualitiesAndGeolocation) {
  write_weather("sources/network.wdb.xml", two_stations);
  ASSERT_EQ(run({"--verbosity=2"}), 0) << output;
  const fs::path first = work / "LTV1.ZEB";
  const fs::path second = work / "KS02.ZEB";
  ASSERT_TRUE(fs::is_regular_file(first)) << output;
  ASSERT_TRUE(fs::is_regular_file(second)) << output;
  // The source lies one folder down, in "sources", while the databases are expected in the folder
  // the program was started in.
  EXPECT_FALSE(fs::exists(work / "sources" / "LTV1.ZEB")) << "targets go to the working folder";
  EXPECT_NE(output.find("LTV1\n"), std::string::npos) << output;

  struct Expected {
    uint32_t variable, units;
    int32_t date;
    float value;
  };
  // The units are the ones the emitter hands over for each field. The variable codes are the
  // emitter's too, except for Rs: it is handed over as 0x01860201 and has to be found under
  // 0x05860201, and a query further down makes sure that nothing is stored under the first code.
  const Expected first_values[] = {
      {0x05860201, 0x28804C06, 2001032, 15.2f}, {0x02870001, 0x0100, 2001032, 8.5f},
      {0x03870001, 0x0100, 2001032, -1.0f},     {0x05820001, 0x2043, 2001032, 0.0f},
      {0x01870002, 0x0100, 2001032, -3.2f},     {0x01A20001, 0x16802000, 2001032, 2.1f},
      {0x05860201, 0x28804C06, 2001033, 16.0f}, {0x01A20001, 0x16802000, 2001033, 2.5f},
  };
  for (const Expected &e : first_values) {
    SCOPED_TRACE(std::to_string(e.variable) + " on " + std::to_string(e.date));
    const std::optional<Stored> got = stored(first, e.variable, e.units, e.date);
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->value, e.value, 1e-5);
    EXPECT_EQ(got->quality, 0) << "measured";
  }
  EXPECT_FALSE(stored(first, 0x01860201, 0x28804C06, 2001032).has_value()) << "Rs is kept as the day's sum";
  // The fixture's last day for this station is 2001033, so the day after it must give no value,
  // neither the last one carried on nor a zero.
  EXPECT_FALSE(stored(first, 0x02870001, 0x0100, 2001034).has_value());
  // Day 366 exists in the leap year 2000. Its line is also the one followed directly by
  // "</Weather>", so the value shows both that the day is accepted and that the line is not lost.
  const std::optional<Stored> leap = stored(second, 0x02870001, 0x0100, 2000366);
  ASSERT_TRUE(leap.has_value()) << "the unended last line is read";
  EXPECT_NEAR(leap->value, 30.1f, 1e-5);

  const std::optional<Geolocation> location = geolocation_of(first);
  ASSERT_TRUE(location.has_value());
  EXPECT_NEAR(location->latitude, -38.21, 1e-4) << "not read from the name holding \"Lat\"";
  EXPECT_NEAR(location->longitude, 146.47, 1e-4);
  EXPECT_NEAR(location->elevation, 52.5, 1e-4);
  EXPECT_EQ(location->station_ID, "LTV1");
  // The fixture's name ends in two blanks, which must not reach the database.
  EXPECT_EQ(location->station_name, "Latrobe Valley");
  EXPECT_FLOAT_EQ(location->screening_height, 2.0f) << "a screening height of 0 becomes 2";
  const std::optional<Geolocation> other = geolocation_of(second);
  ASSERT_TRUE(other.has_value());
  EXPECT_FLOAT_EQ(other->screening_height, 10.0f);
}

TEST_F(Pellivant_program, ExistingTargetIsKeptUnlessForced) {
  write_weather("a.wdb.xml", two_stations);
  ASSERT_EQ(run({}), 0) << output;
  // The second source names the same stations with other values.
  std::string changed = two_stations;
  // The first "8.5" in the text is Tmax of 2001032 at LTV1, the value queried below. A value of
  // the same length takes its place, so the two sources differ in that one number.
  changed.replace(changed.find("8.5"), 3, "7.5");
  write_weather("a.wdb.xml", changed);
  // Taken between the two runs: an unchanged write time shows that the file was left alone, which
  // its old value by itself would not, as a rewrite could store the same number.
  const auto before = fs::last_write_time(work / "LTV1.ZEB");
  // Both stations have a database from the first run, so both are refused. With verbosity 0 the
  // error must still be printed.
  EXPECT_EQ(run({"--verbosity=0"}), 1) << "no station converted a line";
  EXPECT_NE(output.find("error: target exists (try using --force) option"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(work / "LTV1.ZEB"), before);
  EXPECT_NEAR(stored(work / "LTV1.ZEB", 0x02870001, 0x0100, 2001032)->value, 8.5f, 1e-5);
  // One station written beside one that exists: the run still fails.
  fs::remove(work / "KS02.ZEB");
  EXPECT_EQ(run({"--verbosity=0"}), 1) << output;
  EXPECT_NE(output.find("option: " + (work / "LTV1.ZEB").string()), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(work / "KS02.ZEB")) << output;

  ASSERT_EQ(run({"--force"}), 0) << output;
  // With --force the changed source replaces the value: 7.5 where 8.5 was kept before.
  EXPECT_NEAR(stored(work / "LTV1.ZEB", 0x02870001, 0x0100, 2001032)->value, 7.5f, 1e-5);
  EXPECT_FALSE(fs::exists(work / "LTV1.ZEB.partial"));
}

// A target that cannot be made is said once, with its cause, and fails the
// run; it is not taken for a station without data.
TEST_F(Pellivant_program, ATargetThatCannotBeMadeIsSaidOnceAndFailsTheRun) {
  write_weather("a.wdb.xml", two_stations);
  // A folder where the new database's lock file goes.
  fs::create_directories(work / ".LTV1.ZEB.lock/kept");
  // One station fails on its lock and the other converts, and the status is still 1: a single
  // failed target is enough to fail the run.
  EXPECT_EQ(run({}), 1) << output;
  const std::string cause = "error: target " + (work / "LTV1").string() +
                            ".ZEB: it cannot be locked for writing: its lock file " +
                            (work / ".LTV1.ZEB.lock").string() + " is a folder\n";
  EXPECT_NE(output.find(cause), std::string::npos) << output;
  // The second search starts one character after the first hit, so finding nothing there means the
  // message was printed once.
  EXPECT_EQ(output.find(cause, output.find(cause) + 1), std::string::npos) << output;
  EXPECT_EQ(output.find("has no data line"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(work / "KS02.ZEB"));
  // The folder in the lock file's place and what it holds are not the program's, so a failed run
  // must leave them as they were.
  EXPECT_TRUE(fs::exists(work / ".LTV1.ZEB.lock/kept"));
}

// The shell gives the program an empty standard input and replaces itself with it; "$0" is the
// word after the command text, here the program's path. If the program waited for something,
// timeout would end it after 20 seconds with status 124, and the check for 0 would fail instead of
// the test hanging. The sources are converted although no word was given, as the two databases in
// the listing show.
TEST_F(Pellivant_program, WithoutWordsAndInputHelpsWritesNothingAndNeverWaits) {
  write_weather("a.wdb.xml", two_stations);
  const test_support::Program_output ran = test_support::run_program(
      {"/usr/bin/timeout", "20", "/bin/sh", "-c", "exec \"$0\" < /dev/null", PELLIVANT_PROGRAM}, {true, {}},
      work.string());
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_NE(ran.output.find("--help"), std::string::npos) << "the help: " << ran.output;
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are compared
  // with the whole expected list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"KS02.ZEB", "LTV1.ZEB", "a.wdb.xml"})) << "no response file";
}

TEST_F(Pellivant_program, AnOptionNothingDeclaresIsRefusedByNameBeforeAnythingIsConverted) {
  write_weather("a.wdb.xml", two_stations);
  // The folder is not emptied between the words, so a database made by an earlier word would also
  // be seen by the later checks.
  for (const char *word : {"--bogus", "-x", "--forse"}) {
    EXPECT_EQ(run({word}), 1) << word << ": " << output;
    EXPECT_NE(output.find(std::string("error: ") + word + " is no option of this program"), std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(work / "LTV1.ZEB")) << word;
  }
}

TEST_F(Pellivant_program, OutputFileThatCannotBeMadeFailsTheRun) {
  write_weather("a.wdb.xml", two_stations);
  // The folder "missing" does not exist, so the output file cannot be created in it. The run has
  // to stop there, before it converts the good source beside it.
  EXPECT_EQ(run({"-o=" + (folder.path() / "missing" / "out.txt").string()}), 1) << output;
  EXPECT_NE(output.find("missing/out.txt"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(work / "LTV1.ZEB")) << "nothing is converted";
}

// A station named twice in one run: the second part adds to the database the
// first part wrote, it never empties it.
TEST_F(Pellivant_program, StationNamedTwiceKeepsBothParts) {
  const std::string station = R"(<Stations StationID="TWICE" Station_Name="t" Lat="1" Long="2" Elev="3" Wmht="2">)";
  write_weather("t.wdb.xml", "<WDB>\n" + station + "<Weather>\n2001,1,1,2,3,4,5,6\n</Weather></Stations>\n" + station +
                                 "<Weather>\n2001,2,1,7,3,4,5,6\n</Weather></Stations>\n</WDB>\n");
  // Run with --force on purpose: the option permits replacing a target, and the second part must
  // still not count the first part's database as one to replace. Day 1 has Tmax 2 and day 2 has
  // Tmax 7, so each part can be told by its own value.
  ASSERT_EQ(run({"--force"}), 0) << output;
  // The value -99 stands in when a day is missing, so the comparison fails with a number instead
  // of reading an empty optional.
  EXPECT_NEAR(stored(work / "TWICE.ZEB", 0x02870001, 0x0100, 2001001).value_or(Stored{-99, 0}).value, 2.0f, 1e-6);
  EXPECT_NEAR(stored(work / "TWICE.ZEB", 0x02870001, 0x0100, 2001002).value_or(Stored{-99, 0}).value, 7.0f, 1e-6);
}

TEST_F(Pellivant_program, NoSourceConvertsNothingAndSucceeds) {
  // The name ends in ".xml" but not in ".wdb.xml", so the file is not taken as a source. An empty
  // set of sources counts as success, with status 0.
  folder.write("work/notes.xml", "<WDB/>");
  EXPECT_EQ(run({"--verbosity=2"}), 0) << output;
  EXPECT_NE(output.find("source count:0"), std::string::npos) << output;
}

// Damaged or foreign files: an error naming the file and line, exit 1, and no
// database of a station that was not read whole.
TEST_F(Pellivant_program, BadInputIsReportedAndLeavesNoCutOffStation) {
  // The text stops just before the second station's data line, inside its open "<Weather>", so the
  // end tags are missing too. LTV1 is complete by then and keeps its database, while KS02 must
  // leave none.
  const std::string cut = std::string(two_stations).substr(0, std::string(two_stations).find("2000,366"));
  // written lists the files expected beside the source after the run. A station read to its end
  // before the damage keeps its database, and a case without such a station expects nothing.
  struct Case {
    const char *name;
    std::string text;
    const char *message;
    std::vector<std::string> written;
  } cases[] = {
      {"cut off in the second station", cut, "bad.wdb.xml:", {"LTV1.ZEB"}},
      {"a damaged element right after a whole station",
       "<WDB>\n<Stations StationID=\"W1\" Station_Name=\"w\" Lat=\"1\" Long=\"2\" Elev=\"3\" Wmht=\"2\"><Weather>\n"
       "2001,1,1,2,3,4,5,6\n</Weather></Stations>\n<Stations StationID=\"X1\"></Weather>\n</WDB>\n",
       "bad.wdb.xml:5:",
       {"W1.ZEB"}},
      {"mismatched end tag", "<WDB>\n<Stations StationID=\"X1\"></Weather>\n</WDB>\n", "bad.wdb.xml:2:", {}},
      {"empty file", "", "bad.wdb.xml:", {}},
      {"another root", "<Weather>\n</Weather>\n", "not \"WDB\"", {}},
      {"an external entity",
       "<!DOCTYPE WDB [<!ENTITY x SYSTEM \"/etc/passwd\">]>\n<WDB>&x;</WDB>\n",
       "bad.wdb.xml:",
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an emptied folder, because a database left by the case before would be
    // taken for one this case wrote.
    for (const auto &entry : fs::directory_iterator(work)) fs::remove_all(entry.path());
    // Written without the xmllint check, which would refuse most of these texts.
    folder.write("work/bad.wdb.xml", c.text);
    EXPECT_EQ(run({}), 1) << output;
    EXPECT_NE(output.find("error: "), std::string::npos) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    std::vector<std::string> written;
    for (const auto &entry : fs::directory_iterator(work))
      if (entry.path().filename() != "bad.wdb.xml") written.push_back(entry.path().filename().string());
    // Any other name in the folder is collected, so a leftover lock or partial file fails the
    // comparison as well. No case expects more than one file, which makes the order of the listing
    // irrelevant.
    EXPECT_EQ(written, c.written) << output;
  }
}

TEST_F(Pellivant_program, StationsThatCannotBeReadSafelyAreSkippedWithTheirLine) {
  write_weather("s.wdb.xml", R"(<WDB>
  <Stations StationID="../escape" Station_Name="a" Lat="1" Long="2" Elev="3" Wmht="2"><Weather>
2001,1,1,2,3,4,5,6
</Weather></Stations>
  <Stations StationID="c:d" Station_Name="b" Lat="1" Long="2" Elev="3" Wmht="2"><Weather>
2001,1,1,2,3,4,5,6
</Weather></Stations>
  <Stations StationID="NOLAT" Station_Name="Lat=&quot;5&quot;" Long="2" Elev="3" Wmht="2"><Weather>
2001,1,1,2,3,4,5,6
</Weather></Stations>
  <Stations StationID="GOOD" Station_Name="c" Lat="1" Long="2" Elev="3" Wmht="2"><Weather>
2001,1,1,2,3,4,5,6
</Weather></Stations>
</WDB>
)");
  EXPECT_EQ(run({}), 1) << output;
  EXPECT_NE(output.find("s.wdb.xml:2: the station identifier \"../escape\""), std::string::npos) << output;
  EXPECT_NE(output.find("s.wdb.xml:5: the station identifier \"c:d\""), std::string::npos) << output;
  EXPECT_NE(output.find("s.wdb.xml:8: the station has no attribute \"Lat\""), std::string::npos) << output;
  // Joined to the working folder unchecked, the identifier "../escape" would put a database here,
  // one folder up.
  EXPECT_FALSE(fs::exists(folder.path() / "escape.ZEB"));
  EXPECT_FALSE(fs::exists(work / "NOLAT.ZEB"));
  EXPECT_TRUE(fs::exists(work / "GOOD.ZEB"));
}

// Lines far into a long file are named as they are numbered there.
TEST_F(Pellivant_program, StationsAndLinesFarIntoTheFileAreNamedWithTheirLines) {
  const std::string attributes = R"( Station_Name="a" Lat="1" Long="2" Elev="3" Wmht="2">)";
  std::string text = "<WDB>\n<Stations StationID=\"LONG\"" + attributes + "<Weather>\n";
  for (int day = 0; day < 70000; ++day) text += "2001,1,1,2,3,4,5,6\n";
  text += "</Weather></Stations>\n";
  const int no_latitude = 70004;  // the lines before: 3, then the data lines
  text += R"(<Stations StationID="NOLAT" Station_Name="b" Long="2" Elev="3" Wmht="2"><Weather>
2001,1,1,2,3,4,5,6
</Weather></Stations>
<Stations StationID="LATE")" +
          attributes + "\n<Weather>\n2001,1,1,2,3\n2001,2,1,2,3,4,5,6\n</Weather></Stations>\n</WDB>\n";
  write_weather("long.wdb.xml", text);
  // The output shown on a failure is cut to 2000 characters, as a fault here could print a message
  // for each of the many lines.
  EXPECT_EQ(run({}), 1) << output.substr(0, 2000);
  EXPECT_NE(output.find("long.wdb.xml:" + std::to_string(no_latitude) + ": the station has no attribute \"Lat\""),
            std::string::npos)
      << output.substr(0, 2000);
  EXPECT_NE(output.find("warning: " + (work / "long.wdb.xml").string() + ":" + std::to_string(no_latitude + 5) +
                        ": fewer than eight fields"),
            std::string::npos)
      << output.substr(0, 2000);
  EXPECT_TRUE(fs::exists(work / "LATE.ZEB"));
}

TEST_F(Pellivant_program, UnwritableTargetIsNamed) {
  write_weather("a.wdb.xml", two_stations);
  // A folder stands where the database would go.
  folder.write("work/LTV1.ZEB/kept.txt", "kept");
  // The option --force covers databases, not a folder of that name: the file inside it must
  // survive, and no partial file may stay behind.
  EXPECT_EQ(run({"--force"}), 1) << output;
  EXPECT_NE(output.find("error: target "), std::string::npos) << output;
  EXPECT_NE(output.find("LTV1.ZEB"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_regular_file(work / "LTV1.ZEB" / "kept.txt"));
  EXPECT_FALSE(fs::exists(work / "LTV1.ZEB.partial"));
  EXPECT_TRUE(fs::is_regular_file(work / "KS02.ZEB")) << "the other station is converted";
}

TEST_F(Pellivant_program, AWorkingFolderThatCannotBeWrittenIsNamedWithTheCause) {
  write_weather("a.wdb.xml", two_stations);
  // The superuser writes anywhere: as root, a copy of the program runs as an
  // unprivileged user.
  const fs::path program = folder.path() / "Pellivant";
  fs::copy_file(PELLIVANT_PROGRAM, program);
  // The outer folder is opened for reading and passing through, since another user has to reach
  // both the copied program and the working folder below it.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  // No write permission for anybody, the owner included, so a run as an ordinary user meets the
  // same refusal as one that gives up root.
  fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // The words that switch the user come first and the program's path follows them, so the program
  // is what gets started under that user.
  std::vector<std::string> argv = test_support::as_unprivileged_user();
  argv.push_back(program.string());
  const test_support::Program_output ran = test_support::run_program(argv, {true, {}}, work.string());
  EXPECT_EQ(ran.status, 1) << ran.output;
  const std::string cause =
      "it cannot be locked for writing: cannot write in the folder " + work.string() + ": Permission denied";
  // Both stations have to be named, each with the full cause: the failure of the first must not
  // end the run before the second is tried.
  for (const char *station : {"LTV1", "KS02"})
    EXPECT_NE(ran.output.find("error: target " + (work / station).string() + ".ZEB: " + cause), std::string::npos)
        << ran.output;
  // The lock is refused before anything is written, so a message about the later step of naming
  // the database would show that the run had gone on without it.
  EXPECT_EQ(ran.output.find("cannot be given its name"), std::string::npos) << ran.output;
  std::vector<std::string> left;
  for (const auto &entry : fs::directory_iterator(work)) left.push_back(entry.path().filename().string());
  // The source is all that may be left: no database, lock file or partial file.
  EXPECT_EQ(left, std::vector<std::string>{"a.wdb.xml"});
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Pellivant_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  test_support::expect_entry_cases(Pellivant::run,
                                   {
                                       {{}, 1, "general options:"},
                                       {{"-q"}, 1, "a.wdb.xml:2: the root element is \"Root\", not \"WDB\""},
                                       {{"--help"}, 0, ""},
                                   },
                                   [](const test_support::Temporary_folder &folder) {
                                     folder.write("a.wdb.xml", "<?xml version=\"1.0\"?>\n<Root></Root>\n");
                                   });
}

}  // namespace
