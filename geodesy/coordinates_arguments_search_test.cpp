// The importer's form of the points options: the search for an optional
// geocoordinates file in the working folder and the folders above it, with
// its console dialogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "geodesy/coordinates_arguments.h"
#include "orvex/command/arguments.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A tree "top/work" whose searches stop at top, the working folder inside.
class Geocoordinates_search : public ::testing::Test {
protected:
  // The dialogue runs on string streams, so the tests can compare log and question texts exactly
  // and the question needs no terminal. The stop at top keeps the upward search from reaching
  // folders outside the test's own tree.
  void SetUp() override {
    fs::create_directories(work);
    arguments.searches_geocoordinates_file = true;
    arguments.search_stop = std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(top.string());
    arguments.search_log = &log;
    arguments.question_out = &questions;
    arguments.answer_in = &answers;
    ORVEX::global_arguments = &options;
  }
  // The options are a member of the fixture, so the global pointer has to be cleared before they
  // are destroyed.
  void TearDown() override { ORVEX::global_arguments = nullptr; }
  void touch(const fs::path &file) { std::ofstream(file) << "ID\n"; }
  // The search starts from the process's working folder, so the check runs while the guard object,
  // which lives until the return, has work as that folder.
  bool check() {
    const test_support::Working_folder inside(work);
    return arguments.check();
  }

  // The order of the members matters: top and work are computed from folder, and arguments keeps a
  // reference to record, so each must be declared after what it uses.
  test_support::Temporary_folder folder;
  const fs::path top = folder.path() / "top";
  const fs::path work = top / "work";
  ORVEX::Data_record record{"arguments"};
  geodesy::Coordinates::Arguments arguments{record};
  ORVEX::Arguments options;
  std::ostringstream log;
  std::ostringstream questions;
  std::istringstream answers;
};

// The search is optional, so an empty tree still passes the check. The exact log also fixes the
// order of the four attempts: the named dbf, any dbf, the named dat, any dat.
TEST_F(Geocoordinates_search, NothingInThePathIsNoFailure) {
  EXPECT_TRUE(check());
  EXPECT_EQ(log.str(),
            "info: searching for optional Geocoordinates (points) file.\n"
            "info: Geocoordinates file was not specified on the command line\n"
            "info: searching path directories for geocoordinates.dbf\n"
            "info: searching path directories for any file(s) with extension:dbf\n"
            "info: searching path directories for geocoordinates.dat\n"
            "info: searching path directories for any file(s) with extension:dat\n"
            "info: no geocoordinate DBF file found in the path.\n");
  EXPECT_EQ(arguments.geocoordinates_file, "");
}

// The dat table lies nearer, in work, yet the dbf table in top is taken, because both dbf attempts
// come before the dat ones. Its upper-case extension shows that the comparison ignores case.
TEST_F(Geocoordinates_search, TheOneFileOrTheNamedFileIsTaken) {
  touch(top / "stations.DBF");
  touch(work / "points.dat");
  EXPECT_TRUE(check());
  EXPECT_EQ(arguments.geocoordinates_file, (top / "stations.DBF").string());
  EXPECT_NE(log.str().find("info: presuming the one file found contains point geocoordinates\nfile: " +
                           (top / "stations.DBF").string() + "\n"),
            std::string::npos)
      << log.str();
  EXPECT_EQ(log.str().find("dat"), std::string::npos) << "no dat search after a dbf was found";

  // "geocoordinates.dbf" wins over other tables, the nearest over farther ones.
  touch(top / "geocoordinates.dbf");
  // Two files now carry the preferred name. The one in work must win over the one in top, and both
  // over stations.DBF.
  touch(work / "geocoordinates.dbf");
  // The name left by the first check would otherwise count as a file named by the user and lead to
  // the search by name.
  arguments.geocoordinates_file.clear();
  EXPECT_TRUE(check());
  EXPECT_EQ(arguments.geocoordinates_file, (work / "geocoordinates.dbf").string());
}

// A named file is not optional: "points.dbf" is missing in work but found in top and replaced by
// its full path, while "elsewhere.dbf" is in neither folder and fails the check.
TEST_F(Geocoordinates_search, AMissingNamedFileIsSoughtByItsNameAbove) {
  touch(top / "points.dbf");
  arguments.geocoordinates_file = "points.dbf";
  options.verbosity = 1;
  EXPECT_TRUE(check());
  EXPECT_EQ(arguments.geocoordinates_file, (top / "points.dbf").string());
  EXPECT_EQ(log.str(), "searching for: points.dbf\n");
  arguments.geocoordinates_file = "elsewhere.dbf";
  EXPECT_FALSE(check());
}

TEST_F(Geocoordinates_search, SeveralFilesAreChosenByNumber) {
  for (const char *name : {"a.dbf", "b.dbf", "c.dbf"}) touch(work / name);
  // The numbers begin at 1, which leaves 0 free as the answer for none of these.
  const std::string list = "Multiple potential dbf tables found\n1\t" + (work / "a.dbf").string() + "\n2\t" +
                           (work / "b.dbf").string() + "\n3\t" + (work / "c.dbf").string() + "\n";
  // 5 is no file of the list: the list and the question come again.
  answers.str("5\n2\n");
  EXPECT_TRUE(check());
  EXPECT_EQ(arguments.geocoordinates_file, (work / "b.dbf").string());
  // The question goes to a separate stream, so in the log the two printings of the list follow
  // each other directly.
  EXPECT_NE(log.str().find(list + list), std::string::npos) << log.str();
  EXPECT_EQ(questions.str(),
            "Enter file number (enter 0 if none of these)\n"
            "Enter file number (enter 0 if none of these)\n");

  struct Case {
    const char *answer;
    bool quiet;
    std::string taken;
  };
  // Declining with 0 and answering with something that is no number both leave the file name
  // empty, and the check still succeeds. In quiet mode the last file listed, c.dbf, is taken
  // without a question.
  for (const Case &c : {Case{"0\n", false, ""}, Case{"x\n", false, ""}, Case{"", false, ""},
                        Case{"", true, (work / "c.dbf").string()}}) {
    SCOPED_TRACE(c.answer);
    arguments.geocoordinates_file.clear();
    questions.str("");
    // Reading the previous answer may have left the end or fail state set, and str() alone does
    // not reset it, so the new text could not be read.
    answers.clear();
    answers.str(c.answer);
    options.quiet = c.quiet;
    EXPECT_TRUE(check());
    EXPECT_EQ(arguments.geocoordinates_file, c.taken);
    EXPECT_EQ(questions.str().empty(), c.quiet);
  }
}

TEST(Geocoordinates_arguments_importer, OptionsAndUTMZone) {
  ORVEX::Data_record record("arguments");
  geodesy::Coordinates::Arguments arguments(record);
  // This has to be set before expect_structure, since the options are declared there.
  arguments.declares_point_file_options = false;
  record.set_current_section(record.get_primary_section_name());
  ASSERT_TRUE(arguments.expect_structure(false));
  std::vector<std::string> keys;
  ORVEX::VV_Section *section = record.get_current_section();
  ASSERT_NE(section, nullptr);
  for (const char *key :
       {"--precision_latitude", "--precision_longitude", "--ID", "--UTMzone", "--anemometer", "--VD_geocoordinates"})
    if (section->find_entry(key)) keys.push_back(key);
  // The keys are gathered in the order they are asked for, so the comparison proves that exactly
  // "--anemometer" and "--VD_geocoordinates" are absent.
  EXPECT_EQ(keys, (std::vector<std::string>{"--precision_latitude", "--precision_longitude", "--ID", "--UTMzone"}));

  // A letter is taken only from the full form of three digits and a letter: "010T" gives 10 and
  // 'T', while "10T" gives 10 and no letter. The result of check is not looked at, because no
  // points are given here and only the zone matters.
  for (const auto &[text, number, letter] :
       {std::tuple<const char *, int, char>{"010T", 10, 'T'}, {"10T", 10, 0}, {"7", 7, 0}}) {
    arguments.UTM_zone_text = text;
    arguments.check();
    EXPECT_EQ(arguments.UTM_zone_number, number) << text;
    EXPECT_EQ(arguments.UTM_zone_letter, letter) << text;
  }
}

}  // namespace
