// The collator as its users run it, on scenario trees made by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvex/command/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Mollrane/engine/collate_engine.h"
#include "programs/Mollrane/engine/collator_test_support.h"

namespace {

namespace fs = std::filesystem;
using collator_test::csv_rows;
using collator_test::make_database;
using collator_test::run_collator;
using Rows = std::vector<std::vector<std::string>>;

// The detail rows whose first field begins with the date.
Rows rows_of_day(const Rows &rows, const std::string &date) {
  Rows found;
  for (const auto &row : rows)
    if (!row.empty() && row[0].starts_with(date)) found.push_back(row);
  return found;
}

class Mollrane_tree : public ::testing::Test {
protected:
  void SetUp() override {
    // Three scenarios, one below an Output folder that adds no level; a
    // comparison run that is skipped; a folder the run excludes.
    make_database(start / "zone1" / "rotation2" / "weather3" / "Output" / "daily.ZEB", {{1.5f, 20.f}, {0.f, 21.f}});
    make_database(start / "zone1" / "rotation2" / "weather4" / "Output" / "daily.ZEB", {{2.5f, 22.f}});
    make_database(start / "zone2" / "rotation1" / "weather3" / "daily.ZEB", {{3.5f, 23.f}});
    make_database(start / "zone1" / "Comparision" / "weather3" / "Output" / "daily.ZEB", {{9.f, 99.f}});
    make_database(start / "zone3" / "Comparison" / "weather3" / "Output" / "daily.ZEB", {{4.5f, 24.f}});
    make_database(start / "scratch" / "rotation1" / "weather3" / "daily.ZEB", {{8.f, 88.f}});
  }
  test_support::Temporary_folder folder;
  fs::path start = folder.path() / "start";
};

TEST_F(Mollrane_tree, CollatesEachDatabasesValuesAndLevelsIntoOneTable) {
  const collator_test::Run run =
      run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone", "rotation", "weather"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const Rows rows = csv_rows(folder.path(), run.output);
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string> header{"YYYY-MM-DD(DOY)",
                                        "precipitation",
                                        "temperature max",
                                        "temperature min",
                                        "humidity relative max",
                                        "humidity relative min",
                                        "irradiance solar",
                                        "windspeed",
                                        "zone",
                                        "rotation",
                                        "weather"};
  EXPECT_EQ(rows[0], header);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), header), 1);  // one table: the headers once

  struct Expected {
    std::string day, precipitation, tmax, zone, rotation, weather;
  };
  const std::vector<Expected> expected{
      {"2001-01-01", "1.500000", "20.000000", "zone1", "rotation2", "weather3"},
      {"2001-01-02", "0.000000", "21.000000", "zone1", "rotation2", "weather3"},
      {"2001-01-01", "2.500000", "22.000000", "zone1", "rotation2", "weather4"},
      {"2001-01-01", "3.500000", "23.000000", "zone2", "rotation1", "weather3"},
      {"2001-01-01", "4.500000", "24.000000", "zone3", "Comparison", "weather3"},
  };
  for (const Expected &e : expected) {
    SCOPED_TRACE(e.zone + "/" + e.rotation + "/" + e.weather + " " + e.day);
    const Rows day = rows_of_day(rows, e.day);
    const auto row = std::find_if(day.begin(), day.end(), [&](const auto &r) {
      return r.size() == header.size() && r[8] == e.zone && r[9] == e.rotation && r[10] == e.weather;
    });
    ASSERT_NE(row, day.end());
    EXPECT_EQ((*row)[0], e.day + "(" + e.day.substr(8).insert(0, "0") + ")");
    EXPECT_EQ((*row)[1], e.precipitation);
    EXPECT_EQ((*row)[2], e.tmax);
    EXPECT_EQ((*row)[3], "");  // a variable the database does not hold
  }
  // Four databases, each of a whole year; nothing of the comparison run or
  // of the excluded folder.
  EXPECT_EQ(rows.size(), 1u + 4 * 365);
  for (const auto &row : rows) {
    ASSERT_EQ(row.size(), header.size());
    EXPECT_NE(row[8], "scratch");
    EXPECT_NE(row[9], "Comparision");
  }

  // The default description, as the outside reader of such files sees it.
  const test_support::Program_output parsed =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "p = configparser.ConfigParser(interpolation=None, delimiters=('=',))\n"
                                 "p.read(sys.argv[1], encoding='latin-1')\n"
                                 "print(p['format']['column:count'])\n"
                                 "for k in range(1, int(p['format']['column:count']) + 1):\n"
                                 "    c = p['column:%d' % k]\n"
                                 "    print(c['caption'] + '|' + c['data_type'] + '|' + c.get('variable_code', '-') + "
                                 "'|' + c.get('record_date', '-'))\n",
                                 (start / "daily.TDF").string()});
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  EXPECT_EQ(parsed.output,
            "11\n"
            "YYYY-MM-DD(DOY)|date|0|true\n"
            "precipitation|float32|5820001|-\n"
            "temperature max|float32|2870001|-\n"
            "temperature min|float32|3870001|-\n"
            "humidity relative max|float32|2830001|-\n"
            "humidity relative min|float32|3830001|-\n"
            "irradiance solar|float32|5860201|-\n"
            "windspeed|float32|1A20001|-\n"
            "zone|string|0|-\n"
            "rotation|string|0|-\n"
            "weather|string|0|-\n");
}

// A generated tree's links to the project's databases at its root are no
// scenarios; another link to a folder of scenarios is walked.
TEST_F(Mollrane_tree, TheTreesLinksToTheDatabasesAreNotCollated) {
  make_database(folder.path() / "project/Database/Output/daily.ZEB", {{7.f, 77.f}});
  make_database(folder.path() / "project/Database_archive/Output/daily.ZEB", {{6.f, 66.f}});
  make_database(folder.path() / "elsewhere/weather9/Output/daily.ZEB", {{5.f, 55.f}});
  fs::create_directory_symlink(folder.path() / "project/Database", start / "Database");
  fs::create_directory_symlink(folder.path() / "project/Database", start / "Database_2");
  fs::create_directory_symlink(folder.path() / "project/Database_archive", start / "Database_old");
  fs::create_directory_symlink(folder.path() / "elsewhere", start / "linked");
  const collator_test::Run run = run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone"});
  ASSERT_EQ(run.status, 0) << run.errors;
  std::map<std::string, int> rows_by_zone;
  for (const auto &row : csv_rows(folder.path(), run.output)) ++rows_by_zone[row.back()];
  const std::map<std::string, int> expected{{"zone", 1},    {"zone1", 2 * 365},    {"zone2", 365},
                                            {"zone3", 365}, {"Database_old", 365}, {"linked", 365}};
  EXPECT_EQ(rows_by_zone, expected);
}

TEST_F(Mollrane_tree, ReadsAFoundOrNamedDescriptionAndNeverOverwritesIt) {
  // A first run writes the default; the user shortens it to the date, the
  // rain and the zone.
  ASSERT_EQ(run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone"}).status, 0);
  const std::string custom =
      "[format]\ncolumn:count=3\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
      "[column:1]\ncaption=date\ndata_type=date\nunits=YYYYDDD\nunits_caption=YYYY-MM-DD\nrecord_date=true\n"
      "[column:2]\ncaption=rain\ndata_type=float32\nprecision=1\nvariable_code=5820001\n"
      "[column:3]\ncaption=zone\ndata_type=string\n";
  tdf_test::write_text(start / "daily.TDF", custom);

  collator_test::Run run = run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(tdf_test::read_text(start / "daily.TDF"), custom);
  Rows rows = csv_rows(folder.path(), run.output);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "rain", "zone"}));
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::vector<std::string>{"2001-01-01", "3.5", "zone2"}), rows.end());

  // A description named on the command line serves every name; none is written.
  fs::rename(start / "daily.TDF", start / "mine.TDF");
  run = run_collator(start, {"-q", "daily.ZEB", "mine.TDF", "--exclude=scratch", "--captions:", "zone"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(fs::exists(start / "daily.TDF"));
  EXPECT_EQ(tdf_test::read_text(start / "mine.TDF"), custom);
  rows = csv_rows(folder.path(), run.output);
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::vector<std::string>{"2001-01-01", "1.5", "zone1"}), rows.end());
}

// A folder word, relative or absolute, is the uppermost scenario level: the
// tree is collated as from inside it.
TEST_F(Mollrane_tree, AFolderWordIsCollatedAsFromInsideIt) {
  const std::vector<std::string> words{"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone", "rotation"};
  const collator_test::Run inside = run_collator(start, words);
  ASSERT_EQ(inside.status, 0) << inside.errors;
  fs::remove(start / "daily.TDF");
  for (const std::string &word : {std::string("start"), start.string()}) {
    SCOPED_TRACE(word);
    std::vector<std::string> with_folder{word};
    with_folder.insert(with_folder.end(), words.begin(), words.end());
    const collator_test::Run outside = run_collator(folder.path(), with_folder);
    EXPECT_EQ(outside.status, 0) << outside.errors;
    EXPECT_EQ(outside.output, inside.output);
    EXPECT_TRUE(fs::exists(start / "daily.TDF"));
    EXPECT_FALSE(fs::exists(folder.path() / "daily.TDF"));
    fs::remove(start / "daily.TDF");
  }
}

TEST_F(Mollrane_tree, ReportsBadInputsAndWritesNothing) {
  struct Case {
    std::string title;
    std::vector<std::string> words;
    std::string message;
  };
  const std::vector<Case> cases{
      {"a tree without databases of the names",
       {"-q", "annual.ZEB", "harvest.ZEB"},
       "error: no database named annual.ZEB harvest.ZEB was found below " + start.string()},
      {"a named description that does not exist",
       {"-q", "daily.ZEB", "none.TDF"},
       "error: cannot read the format description " + (start / "none.TDF").string() + ": it does not exist"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    const collator_test::Run run = run_collator(start, c.words);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_FALSE(fs::exists(start / "annual.TDF"));
    EXPECT_FALSE(fs::exists(start / "harvest.TDF"));
    EXPECT_FALSE(fs::exists(start / "daily.TDF"));
  }
}

// The words of a response file are words of the command line, however its
// lines hold them: the same table, the same description. A run that refuses
// its response file writes nothing.
TEST_F(Mollrane_tree, AResponseFileOfWordsGivesWhatItsWordsGiveOnTheCommandLine) {
  const std::vector<std::string> words{"-q", "daily.ZEB", "--captions:", "zone", "rotation", "weather"};
  const collator_test::Run command_line = run_collator(start, words);
  ASSERT_EQ(command_line.status, 0) << command_line.errors;
  ASSERT_FALSE(command_line.output.empty());
  const std::string description = tdf_test::read_text(start / "daily.TDF");
  const struct {
    const char *form;
    std::string text;
  } cases[] = {
      {"a word a line", "-q\ndaily.ZEB\n--captions:\nzone\nrotation\nweather\n"},
      {"one line", "-q daily.ZEB --captions: zone rotation weather\n"},
      {"tabs, CR LF", "-q\tdaily.ZEB\r\n--captions:\tzone\trotation\tweather\t\r\n"},
  };
  const fs::path response = folder.path() / "words.rsp";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.form);
    tdf_test::write_text(response, c.text);
    fs::remove(start / "daily.TDF");
    const collator_test::Run run = run_collator(start, {"--response=" + response.string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, command_line.output);
    EXPECT_EQ(tdf_test::read_text(start / "daily.TDF"), description);
  }

  // A line of a parameter file that nothing takes refuses the file, and the run.
  tdf_test::write_text(response, "[arguments]\n--exclude=scratch\nnothing_here\n");
  fs::remove(start / "daily.TDF");
  const collator_test::Run refused =
      run_collator(start, {"-q", "--response=" + response.string(), "daily.ZEB", "--captions:", "zone"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("\"nothing_here\" is nothing this program takes"), std::string::npos) << refused.errors;
  EXPECT_EQ(refused.output, "");
  EXPECT_FALSE(fs::exists(start / "daily.TDF"));
}

// A format description that cannot be read, named or of a database's name,
// stops the run at once with one line naming it and its cause; a FIFO never
// blocks (each run is timed).
TEST_F(Mollrane_tree, AnUnreadableFormatDescriptionIsNamedWithItsCause) {
  const struct {
    std::string kind;
    std::function<void(const fs::path &)> make;
    std::string cause;
  } cases[] = {
      {"FIFO", [](const fs::path &file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file: a FIFO"},
      {"device", [](const fs::path &file) { fs::create_symlink("/dev/zero", file); }, "not a regular file: a device"},
      {"folder", [](const fs::path &file) { fs::create_directory(file); }, "Is a directory"},
      {"missing", [](const fs::path &) {}, "it does not exist"},
  };
  const fs::path errors_file = folder.path() / "errors.txt";
  for (const auto &c : cases)
    for (const bool named : {true, false}) {
      if (!named && c.kind == "missing") continue;  // the default description is made
      SCOPED_TRACE(c.kind + (named ? ", named" : ", of the database's name"));
      const fs::path description = start / (named ? "custom.TDF" : "daily.TDF");
      c.make(description);
      std::vector<std::string> words{"timeout", "20", MOLLRANE_PROGRAM, "-q", "daily.ZEB"};
      if (named) words.push_back("custom.TDF");
      words.insert(words.end(), {"--captions:", "zone"});
      const test_support::Program_output ran =
          test_support::run_program(words, {false, errors_file.string()}, start.string());
      EXPECT_EQ(ran.status, 1);
      EXPECT_TRUE(ran.output.empty()) << ran.output.substr(0, 200);
      EXPECT_EQ(tdf_test::read_text(errors_file),
                "error: cannot read the format description " + description.string() + ": " + c.cause + "\n");
      fs::remove(description);
    }
}

// A database of the name that cannot be read is named with its cause and
// fails the run; so does a scenario folder that is not there.
TEST_F(Mollrane_tree, AnUnreadableDatabaseOrAMissingFolderIsNamed) {
  const fs::path unread = start / "zone9" / "Output" / "daily.ZEB";
  fs::create_directories(unread.parent_path());
  const struct {
    std::string kind;
    std::function<void()> make;
    std::string cause;
  } cases[] = {
      {"empty file", [&] { folder.write("start/zone9/Output/daily.ZEB", ""); }, "it is empty"},
      {"folder", [&] { fs::create_directories(unread / "x" / "Output"); }, "Is a directory"},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(unread.c_str(), 0600), 0); }, "not a regular file: a FIFO"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind);
    c.make();
    const collator_test::Run run = run_collator(start, {"-q", "daily.ZEB", "--captions:", "zone"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(unread.string() + ": " + c.cause), std::string::npos) << run.errors;
    fs::remove_all(unread);
  }
  fs::remove(start / "daily.TDF");
  const collator_test::Run run = run_collator(start, {"-q", "nosuch", "daily.ZEB", "--captions:", "zone"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("the scenario folder nosuch does not exist"), std::string::npos) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_FALSE(fs::exists(start / "daily.TDF"));
}

// The records of a database without its beginning-of-file record are no
// database: the file is named with the cause and skipped, as a damaged one is.
TEST_F(Mollrane_tree, ADatabaseWithoutItsBeginningIsNamedAndSkipped) {
  const fs::path database = start / "zone2" / "rotation1" / "weather3" / "daily.ZEB";
  const std::string whole = tdf_test::read_text(database);
  ASSERT_GT(whole.size(), 8u);
  // The beginning-of-file record is the first 8 bytes: its header and its version.
  tdf_test::write_text(database, whole.substr(8));
  const collator_test::Run run =
      run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone", "rotation", "weather"});
  EXPECT_NE(run.errors.find(database.string() + ": it is not a ZEB database (it does not begin with the "
                                                "beginning-of-file record); it is not collated"),
            std::string::npos)
      << run.errors;
  const Rows rows = csv_rows(folder.path(), run.output);
  // The first day of each scenario collated: zone2's is not among them.
  std::vector<std::string> first_days;
  for (const auto &row : rows_of_day(rows, "2001-01-01")) first_days.push_back(row.at(1) + " " + row.back());
  std::sort(first_days.begin(), first_days.end());
  EXPECT_EQ(first_days, (std::vector<std::string>{"1.500000 weather3", "2.500000 weather4", "4.500000 weather3"}));
}

// A description none of whose columns matches a value of the databases
// collates header lines alone: the run says so and fails.
TEST_F(Mollrane_tree, ATableOfHeaderLinesAloneFailsTheRun) {
  folder.write("start/daily.TDF",
               "[format]\ncolumn:count=2\n[column:1]\nname=date\ndata_type=date\nrecord_date=true\n"
               "[column:2]\nname=biomass\ndata_type=float32\nvariable_code=80250021\n");
  const collator_test::Run run = run_collator(start, {"-q", "daily.ZEB", "--exclude=scratch", "--captions:", "zone"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("error: no value of the databases named daily.ZEB matches a column of the format "
                            "description " +
                            (start / "daily.TDF").string()),
            std::string::npos)
      << run.errors;
}

TEST_F(Mollrane_tree, AWorkingFolderThatTakesNoFilesIsNamedBeforeAnythingIsWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "access rights do not bind the super-user";
  fs::permissions(start, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const collator_test::Run run = run_collator(start, {"-q", "daily.ZEB"});
  fs::permissions(start, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("error: cannot write the format description " + (start / "daily.TDF").string()),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.output, "");
}

TEST_F(Mollrane_tree, AStandardOutputThatTakesNothingFailsTheRun) {
  const test_support::Program_output ran = test_support::run_program(
      {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full 2>&1 </dev/null", MOLLRANE_PROGRAM, "-q", "daily.ZEB"}, {},
      start.string());
  EXPECT_EQ(ran.status, 1);
}

TEST_F(Mollrane_tree, WithoutArgumentsShowsTheHelpAndCollatesTheDefaultNames) {
  if (::isatty(STDIN_FILENO)) GTEST_SKIP() << "the run would ask its question on this terminal";
  make_database(start / "zone1" / "rotation2" / "weather3" / "Output" / "annual.ZEB", {{5.f, 25.f}});
  const collator_test::Run run = run_collator(start, {});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("The collation is written to standard output.\n\n"), std::string::npos);
  EXPECT_NE(run.errors.find("Scenario level captions should be specified on the command line"), std::string::npos);
  // No terminal to answer on: no question is asked.
  EXPECT_EQ(run.errors.find("Enter response file name:"), std::string::npos);
  // annual first, then daily: two tables, two descriptions.
  const std::size_t annual = run.output.find("year\t");
  const std::size_t daily = run.output.find("YYYY-MM-DD(DOY)\t");
  ASSERT_NE(annual, std::string::npos);
  ASSERT_NE(daily, std::string::npos);
  EXPECT_LT(annual, daily);
  EXPECT_NE(run.output.find("\n2001\t5.000000\t25.000000\t"), std::string::npos);
  EXPECT_TRUE(fs::exists(start / "annual.TDF"));
  EXPECT_TRUE(fs::exists(start / "daily.TDF"));
  for (const char *unused : {"season.TDF", "seasonal.TDF", "harvest.TDF", "journal.TDF"})
    EXPECT_FALSE(fs::exists(start / unused)) << unused;
}

// The entry hands its words to the run and its streams to what the run says.
TEST(Mollrane_entry, TakesTheWordsWithoutTheProgramsNameAndSpeaksOnItsErrorStream) {
  test_support::expect_entry_cases(Mollrane::run,
                                   {
                                       {{"-q", "nothere"}, 1, "error: the scenario folder nothere does not exist"},
                                       {{"-q", "--captions:", "zone"}, 1, "error: no database named annual season"},
                                       {{"-q"}, 1, "Scenario level captions should be specified on the command line"},
                                   });
}

}  // namespace
