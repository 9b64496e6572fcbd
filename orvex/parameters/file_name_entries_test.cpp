#include "orvex/parameters/file_name_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_checked_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

class Scenario_like : public ORVEX::Data_record {
public:
  Scenario_like() : ORVEX::Data_record("scenario") {}
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("parameter_filenames");
    expect_int32("LBF_ID", LBF_ID);
    expect_string("location", location, 255);
    expect_directory_entry_name("soil", soil, 128);
    set_current_section("output");
    ORVEX::expect_bounded_directory_entry_name(*this, "report_format", report_format, 128);
    set_current_section("older");
    expect_filename("template", template_file, 128);
    ORVEX::expect_bounded_filename(*this, "bounded", bounded, 128);
    return result;
  }
  int32_t LBF_ID = 0;
  std::string location;
  ORVEX::OS::Directory_entry_name_concrete soil, report_format;
  legacy::ORVEX::File_name template_file, bounded;
};

TEST(file_name_entry_places, AreTheEntriesDeclaredAsFileOrFolderNamesAndNoOther) {
  Scenario_like record;
  record.expect_structure(false);
  const std::set<std::string> expected{"parameter_filenames\nsoil", "output\nreport_format", "older\ntemplate",
                                       "older\nbounded"};
  EXPECT_EQ(ORVEX::file_name_entry_places(record), expected);
}

// A name is written back with the separator its text was written with; a
// text with none, or with both, takes the document's own.
TEST(written_separator, IsTheNamesOwnOrElseTheDocuments) {
  const struct {
    const char *text;
    char document, expected;
  } cases[] = {
      {"Soil/loam.sil", '\\', '/'}, {"..\\Crop\\wheat.crp", '/', '\\'}, {"wheat.crp", '\\', '\\'},
      {"wheat.crp", '/', '/'},      {"a/b\\c.crp", '\\', '\\'},         {"", '/', '/'},
  };
  for (const auto &c : cases) EXPECT_EQ(ORVEX::written_separator(c.text, c.document), c.expected) << c.text;
  EXPECT_EQ(ORVEX::with_separator("../a\\b/c", '\\'), "..\\a\\b\\c");
}

// A name re-based for a document of another folder reaches the same file
// with the separator it was written with; one without a separator takes the
// document's; one that reaches nothing, a full one and a designated one stay.
TEST(rebased_name, ReachesTheSameFileWithTheNamesOrTheDocumentsSeparator) {
  test_support::Temporary_folder folder;
  folder.write("a/plan.mgt", "plan\n");
  folder.write("a/Sub/x.txt", "x\n");
  ASSERT_TRUE(platform::os::make_directories(folder / "b"));
  const std::string from = folder / "a", to = folder / "b", full = folder / "a/plan.mgt";
  const struct {
    std::string name;
    char document;
    std::string expected;
  } cases[] = {
      {"plan.mgt", '\\', "..\\a\\plan.mgt"}, {"plan.mgt", '/', "../a/plan.mgt"},
      {"Sub/x.txt", '\\', "../a/Sub/x.txt"}, {"Sub\\x.txt", '/', "..\\a\\Sub\\x.txt"},
      {"none.txt", '\\', "none.txt"},        {full, '\\', full},
      {"~/plan.mgt", '\\', "~/plan.mgt"},    {"", '\\', ""},
  };
  for (const auto &c : cases) EXPECT_EQ(ORVEX::rebased_name(c.name, from, to, {}, c.document), c.expected) << c.name;
}

// A document written into another folder by full names: every declared file
// or folder name reaches the same file from anywhere, with "/" as a full name is written; an identifier, a text
// entry, a designated name and an empty value stay as written.
TEST(make_file_names_full, MakesFullEveryNameEntryAndNoOther) {
  test_support::Temporary_folder folder;
  const std::string base = folder.write("base.vdn",
                                        "[parameter_filenames]\nLBF_ID=12\nlocation=Soil/x\n"
                                        "soil=Soil\\loam.sil\n"
                                        "[output]\nreport_format=\n"
                                        "[older]\ntemplate=$HOME/t.tpl\nbounded=../b.txt\n");
  Scenario_like record;
  ASSERT_TRUE(ORVEX::VV_File(base.c_str()).get(record));
  const std::string from = folder.path();
  const auto changed = ORVEX::make_file_names_full(record, from);
  EXPECT_EQ(changed.size(), 2u);
  const std::string out = folder / "sub/variant.vdn";
  ASSERT_TRUE(platform::os::make_directories(folder / "sub"));
  ASSERT_TRUE(test_support::write_document(out.c_str(), record));
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  const std::string parent = std::filesystem::path(folder.path()).parent_path().string();
  for (const std::string &line :
       {std::string("LBF_ID=12\n"), std::string("location=Soil/x\n"), "soil=" + from + "/Soil/loam.sil\n",
        std::string("template=$HOME/t.tpl\n"), "bounded=" + parent + "/b.txt\n"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << text.str();
  EXPECT_EQ(text.str().find("report_format=/"), std::string::npos) << text.str();
}

// The names a record does not declare, made full in the document's text at
// the places given and nowhere else; every other byte, CR LF included, stays.
TEST(with_full_names, MakesFullTheValuesAtThePlacesAndKeepsEveryOtherByte) {
  const std::string document =
      "[parameter_filenames]\r\nLBF_ID=12\r\nweather_database=valley.ZEB\r\n"
      "# weather_database=x\r\n[other]\r\nweather_database=valley.ZEB\r\n"
      "[parameter_filenames]\nprevious_crop=..\\Crop\\c.crp\nempty=\nlast=x";
  const std::set<std::string> places{"parameter_filenames\nweather_database", "parameter_filenames\nprevious_crop",
                                     "parameter_filenames\nempty", "parameter_filenames\nLBF_ID_not"};
  EXPECT_EQ(ORVEX::with_full_names(document, places, "/data/project/farm"),
            "[parameter_filenames]\r\nLBF_ID=12\r\nweather_database=/data/project/farm/valley.ZEB\r\n"
            "# weather_database=x\r\n[other]\r\nweather_database=valley.ZEB\r\n"
            "[parameter_filenames]\nprevious_crop=/data/project/Crop/c.crp\nempty=\nlast=x");
}

}  // namespace
