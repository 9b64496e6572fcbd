/*
 * Checks that saved settings land in the right section of the right file, that a failed save is
 * reported, and when an empty entry is left out. The fixture moves the user's data folder into a
 * temporary one, so real settings are not touched; the last test uses no file and looks at the
 * declared entries alone.
 */
#include "orvex/application/user_settings.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/testdata/outside_ini.h"
#include "orvex/parameters/data_record.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class User_settings : public ::testing::Test {
protected:
  // Runs before the test body builds its Application_data_directory, so the settings path is
  // worked out below the temporary folder.
  void SetUp() override { env.set("XDG_DATA_HOME", folder / "data"); }
  test_support::Temporary_folder folder;
  test_support::Environment_override env;
  // Folder and file are both named after the program: VD_explorer.exe leads to
  // VD_explorer/VD_explorer.ini.
  ORVEX::OS::Directory_entry_name_concrete explorer{"/opt/VD/VD_explorer.exe", ORVEX::OS::entry_type_file};
};

TEST_F(User_settings, SavingReplacesOnlyItsSectionAndMakesTheFile) {
  ORVEX::OS_FS::Application_data_directory directory(explorer);
  ORVEX::User_settings settings;
  settings.top = 10;
  settings.advanced = true;
  settings.recent_context = "/data/run/Output";
  ASSERT_TRUE(ORVEX::OS_FS::save_settings(directory, settings, "position", ORVEX::Document_save::Waiting::with_line));
  const std::string file = folder / "data/VD_explorer/VD_explorer.ini";
  // Zeros and empty texts are written too, and an empty line closes the section.
  EXPECT_EQ(test_support::read_file(file).value_or(""),
            "[position]\ntop=10\nleft=0\nwidth=0\nheight=0\nactivepageindex=0\nactive_control=\nlanguage=\n"
            "advanced=true\nauto_explore_context=false\nrecent_context=/data/run/Output\n\n");

  folder.write("data/VD_explorer/VD_explorer.ini", "[other]\nkey=kept\n\n[position]\ntop=99\nold=1\n");
  settings.top = 20;
  ASSERT_TRUE(ORVEX::OS_FS::save_settings(directory, settings, "position", ORVEX::Document_save::Waiting::with_line));
  const std::string text = test_support::read_file(file).value_or("");
  EXPECT_NE(text.find("[other]\nkey=kept\n"), std::string::npos) << text;
  EXPECT_NE(text.find("top=20\n"), std::string::npos) << text;
  // The old entry is replaced, not left beside the new one.
  EXPECT_EQ(text.find("top=99"), std::string::npos) << text;
  // An outside INI reader sees both sections.
  EXPECT_EQ(test_support::outside_ini_value(file, "other", "key"), "kept");
}

TEST_F(User_settings, SavingReportsAFileThatCannotBeWritten) {
  // A folder stands where the settings file belongs.
  folder.make_folder("data/VD_explorer/VD_explorer.ini");
  ORVEX::OS_FS::Application_data_directory directory(explorer);
  ORVEX::User_settings settings;
  // The program's folder does exist here, so the failure comes from the file itself.
  EXPECT_FALSE(ORVEX::OS_FS::save_settings(directory, settings, "position", ORVEX::Document_save::Waiting::with_line));
}

TEST(User_settings_structure, RecentContextIsLeftOutOnlyWhenAskedAndEmpty) {
  struct Case {
    bool omit;
    const char *context;
    bool declared;
  } cases[] = {{false, "", true}, {true, "", false}, {true, "/x", true}};
  for (const Case &c : cases) {
    ORVEX::User_settings settings;
    settings.recent_context = c.context;
    ORVEX::Data_record record("s");
    // Prepares section "s", in which setup_structure then declares its entries.
    record.expect_structure(false);
    settings.setup_structure(record, c.omit);
    EXPECT_EQ(record.find_section("s")->find_entry("recent_context") != nullptr, c.declared);
  }
}

}  // namespace
