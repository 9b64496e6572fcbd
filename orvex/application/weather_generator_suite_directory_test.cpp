/*
 * Checks the converter's suite folders against a temporary folder on disk: the paths they form,
 * the reuse of one object across calls, which entries count as existing, and that naming alone
 * creates nothing. Two further tests cover an engine that refuses to resolve shortcuts and the
 * loading of settings by section. GoogleTest builds a new fixture for each test, so no files or
 * cached folders pass from one test to the next.
 */
#include "orvex/application/weather_generator_suite_directory.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name_logical.h"
#include "orvex/OS/file_system_engine_weather_generator.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/user_settings.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_logical;

class Weather_generator_suite : public ::testing::Test {
protected:
  // The order of the members matters: root takes its path from folder, and suite is built from
  // root.
  test_support::Temporary_folder folder;
  std::string at(const std::string &relative) const { return (folder.path() / relative).string(); }
  Directory_entry_name_logical root{folder.path().string(), ORVEX::OS::entry_type_directory};
  weather_generator::Suite_Directory suite{root};
};

TEST_F(Weather_generator_suite, FileExistsAsksAboutTheBareNameInThatFolderAndCountsFolders) {
  folder.write("ZEB/condense.exe", "x");
  folder.write("ZEB/notes", "x");
  folder.make_folder("ZEB/Manual");
  folder.write("VD_explorer.exe", "x");
  // The names that must fail show the limits of the lookup: "condense" would need an extension
  // added, and "VD_explorer.exe" exists only one level up, in the root.
  struct Case {
    const wchar_t *name;
    bool exists;
  } cases[] = {{L"condense.exe", true},  // a file
               {L"notes", true},         // no extension is added
               {L"Manual", true},        // a folder counts as a file
               {L"condense", false},    {L"VD_explorer.exe", false}, {L"missing.exe", false}};
  for (const Case &c : cases) EXPECT_EQ(suite.ZEB().file_exists(c.name), c.exists) << c.exists;
  // The same from the other side: the root finds its own entries, the ZEB folder among them, but
  // not condense.exe, which lies inside ZEB.
  EXPECT_TRUE(suite.file_exists(L"VD_explorer.exe"));
  EXPECT_TRUE(suite.file_exists(L"ZEB"));
  EXPECT_FALSE(suite.file_exists(L"condense.exe"));
}

TEST_F(Weather_generator_suite, ToolsFolderKeepsItsManualAndIconsNamesAndIsMadeOnce) {
  weather_generator::ZEB_tools_directory &tools = suite.ZEB();
  EXPECT_EQ(&suite.ZEB(), &tools);
  EXPECT_EQ(std::string(tools.c_str()), at("ZEB"));
  EXPECT_EQ(tools.get_manual_name(), L"Manual");
  EXPECT_EQ(tools.get_icons_name(), L"Icons");
  EXPECT_EQ(std::string(tools.manual().c_str()), at("ZEB/Manual"));
  EXPECT_EQ(std::string(tools.icons().c_str()), at("ZEB/Icons"));
  EXPECT_EQ(&tools.manual(), &tools.manual());
  EXPECT_TRUE(tools.icons().is_directory());
  // Naming makes nothing on disk.
  EXPECT_FALSE(fs::exists(at("ZEB")));

  // Reset empties the slots but leaves the tools object alive, so the reference stays usable. The
  // next manual() call rebuilds the folder from the stored name.
  tools.reset();
  EXPECT_EQ(std::string(tools.manual().c_str()), at("ZEB/Manual"));
  EXPECT_EQ(tools.get_suite(), &suite);
}

TEST_F(Weather_generator_suite, ApplicationFolderKeepsNoDocumentationName) {
  // The names differ from the fixed "Manual" and "Icons" of the tools folder, so a swapped
  // argument or a built-in name would show in the paths.
  weather_generator::Application_directory application(suite, L"Tools", L"Docs", L"Handbook", L"Pictures");
  EXPECT_EQ(std::string(application.c_str()), at("Tools"));
  EXPECT_EQ(std::string(application.manual().c_str()), at("Tools/Handbook"));
  EXPECT_EQ(std::string(application.icons().c_str()), at("Tools/Pictures"));
  // The suite is not owned: releasing keeps it.
  application.reset();
  EXPECT_EQ(application.get_suite(), &suite);
}

TEST_F(Weather_generator_suite, WeatherGeneratorFolderIsMadeOnceFromTheRoot) {
  VD::Nimbrel_Directory &nimbrel = suite.Nimbrel();
  EXPECT_EQ(&suite.Nimbrel(), &nimbrel);
  EXPECT_EQ(std::string(nimbrel.c_str()), at("Nimbrel"));
  EXPECT_EQ(std::string(nimbrel.Nimbrel_executable().c_str()), at("Nimbrel/nimbrel.exe"));
  // Neither the weather generator's folder nor the model's exists yet. The same suite object turns
  // valid once "Nimbrel" is made, so the answer is not stored with the cached folder name.
  EXPECT_FALSE(suite.is_valid());
  folder.make_folder("Nimbrel");
  EXPECT_TRUE(nimbrel.exists());
  EXPECT_TRUE(suite.is_valid());
}

TEST_F(Weather_generator_suite, ShortcutsAreNeverResolved) {
  ORVEX::OS::File_system_engine_weather_generator engine;
  folder.write("target.txt", "t");
  folder.make_folder("desk");
  const Directory_entry_name_logical target(at("target.txt"), ORVEX::OS::entry_type_file);
  const Directory_entry_name_logical desk(at("desk"), ORVEX::OS::entry_type_directory);
  // A link that the library's own engine follows is no shortcut here.
  ASSERT_TRUE(engine.create_shortcut(target, desk, L"link", L""));
  const Directory_entry_name_logical desktop_link(at("desk/link"), ORVEX::OS::entry_type_file);
  // The POSIX engine must resolve this link first. That proves the link works, so the refusal
  // below comes from the engine under test and not from a failed set-up.
  ASSERT_TRUE(ORVEX::OS::File_system_engine_POSIX().resolve_shortcut(desktop_link));
  EXPECT_FALSE(engine.resolve_shortcut(desktop_link));
  EXPECT_FALSE(engine.resolve_shortcut(target));
  // An "lnk" file needs the shell's link object, which is never reachable.
  folder.write("old.lnk", std::string("L\0\0\0", 4));
  // One of these files exists and the other does not, and both give the same refusal.
  EXPECT_FALSE(engine.resolve_shortcut(Directory_entry_name_logical(at("old.lnk"))));
  EXPECT_FALSE(engine.resolve_shortcut(Directory_entry_name_logical(at("missing.lnk"))));
  // Resolving or copying gives the name itself.
  EXPECT_EQ(std::string(engine.resolve_shortcut_or_copy(desktop_link)->c_str()), desktop_link.c_str());
}

TEST_F(Weather_generator_suite, LoadingSettingsMakesNoFolder) {
  test_support::Environment_override env;
  // Points the data folder into the temporary folder, where it does not exist yet, so the first
  // load finds no settings file.
  env.set("XDG_DATA_HOME", at("data"));
  const Directory_entry_name_logical program(at("Dremmick"), ORVEX::OS::entry_type_file);
  ORVEX::OS_FS::Application_data_directory directory(program);
  ORVEX::User_settings settings;
  // A value to be kept: the load without a file must leave it at 7.
  settings.top = 7;
  ORVEX::OS_FS::load_settings(directory, settings, "position");
  EXPECT_EQ(settings.top, 7);
  EXPECT_FALSE(fs::exists(at("data")));

  // Both sections hold a top value. Reading 12 and not 1 shows that the section name passed to
  // load_settings picks the lines, and that a value found in the file replaces the earlier 7.
  folder.write("data/Dremmick/Dremmick.ini", "[other]\ntop=1\n\n[position]\ntop=12\nlanguage=fr\n");
  ORVEX::OS_FS::load_settings(directory, settings, "position");
  EXPECT_EQ(settings.top, 12);
  EXPECT_EQ(settings.language, "fr");
}

}  // namespace
