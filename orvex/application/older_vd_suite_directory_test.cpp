/*
 * Checks the older suite folders against real files in a temporary folder: the upward search from
 * a program, the choice of the model's program and how long it is kept. The last two tests work on
 * path text alone, moving an application's folder and splitting a name at its first separator.
 */
#include "orvex/application/older_vd_suite_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os/testdata/temporary_folder.h"

namespace {

using legacy::ORVEX::Directory_name;
using legacy::ORVEX::File_name;
using legacy::VD::Suite_Directory;

// The run controller finds its suite from its own file: its folder, then
// each folder above it, the first that holds the model's or the weather
// generator's folder.
TEST(Suite_Directory, IsLocatedUpwardsFromTheProgram) {
  test_support::Temporary_folder folder;
  std::filesystem::create_directories(folder / "Suite/Verdano/tools");
  // Written without ".exe" although the case below asks for Zindrellow.exe: the search must still
  // start from this folder, pass tools and Verdano, and stop at Suite, the first to hold a Verdano
  // folder.
  folder.write("Suite/Verdano/tools/Zindrellow", "");
  std::filesystem::create_directories(folder / "Near/Nimbrel");
  folder.write("Near/Zindrellow.exe", "");
  folder.write("Lonely/bin/Zindrellow.exe", "");
  // Lonely exists but has no suite above it, so its search ends at "/"; this needs a temporary
  // folder that does not itself lie below a suite. Gone is never created, and its suite text stays
  // empty.
  const struct {
    const char *program;
    bool located;
    std::string suite;
  } cases[] = {
      {"Suite/Verdano/tools/Zindrellow.exe", true, folder / "Suite"},
      {"Near/Zindrellow.exe", true, folder / "Near"},
      {"Lonely/bin/Zindrellow.exe", false, "/"},
      {"Gone/bin/Zindrellow.exe", false, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.program);
    Suite_Directory suite{File_name(folder / c.program)};
    EXPECT_EQ(suite.is_located(), c.located);
    EXPECT_EQ(suite.text(), c.suite);
    if (c.located) {
      EXPECT_EQ(suite.Verdano().text(), c.suite + "/Verdano");
    }
  }
}

TEST(Suite_Directory, TheModelProgramIsAnInstalledVersion5ElseVersion4) {
  test_support::Temporary_folder folder;
  std::filesystem::create_directories(folder / "S/Verdano");
  folder.write("S/Zindrellow.exe", "");
  Suite_Directory suite{File_name(folder / "S/Zindrellow.exe")};
  ASSERT_TRUE(suite.is_located());
  // Neither version is installed yet, so the fallback is named although it does not exist.
  EXPECT_EQ(suite.Verdano().model_program().text(), folder / "S/Verdano/verdano_4.exe");
  suite.reset();
  folder.write("S/Verdano/verdano_5", "");  // the executable standing for verdano_5.exe
  EXPECT_EQ(suite.Verdano().model_program().text(), folder / "S/Verdano/verdano_5.exe");
  suite.reset();
  std::filesystem::remove(folder / "S/Verdano/verdano_5");
  // Fixed on first use.
  EXPECT_EQ(suite.Verdano().model_program().text(), folder / "S/Verdano/verdano_4.exe");
  // Version 5 is now installed, but the name chosen by the previous call is kept.
  folder.write("S/Verdano/verdano_5.exe", "");
  EXPECT_EQ(suite.Verdano().model_program().text(), folder / "S/Verdano/verdano_4.exe");
  // Resetting the model's folder alone is enough for a new choice; the suite keeps its folder
  // object.
  suite.Verdano().reset();
  EXPECT_EQ(suite.Verdano().model_program().text(), folder / "S/Verdano/verdano_5.exe");
}

TEST(Application_directory, PlacedElsewhereItsCachedFoldersFollow) {
  legacy::VD::Application_directory application{Directory_name("/suite/Verdano")};
  // These first reads fill the cached names, so a name left over from the old place would show
  // after set_path.
  EXPECT_EQ(application.get_documentation_directory().text(), "/suite/Verdano/Documentation");
  EXPECT_EQ(application.get_icons_directory().text(), "/suite/Verdano/Icons");
  EXPECT_EQ(application.get_suite_directory().text(), "/suite");
  // The argument is the new parent: the folder keeps its own name, giving /other/Verdano.
  application.set_path(Directory_name("/other"));
  EXPECT_EQ(application.text(), "/other/Verdano");
  EXPECT_EQ(application.get_documentation_directory().text(), "/other/Verdano/Documentation");
  EXPECT_EQ(application.get_icons_directory().text(), "/other/Verdano/Icons");
  EXPECT_EQ(application.get_suite_directory().text(), "/other");
}

TEST(Directory_entry_name, SplitFirstTakesTheTextUpToTheFirstSeparator) {
  const struct {
    const char *text;
    char separator;
    const char *first, *rest;
  } cases[] = {
      {"CPF\\water\\20.vdn", '\\', "CPF\\", "water\\20.vdn"},
      {"\\root\\x", '\\', "\\", "root\\x"},
      {"name.vdn", '\\', "name.vdn", ""},
      {"a/b", '\\', "a/b", ""},
      {"a/b/c", '/', "a/", "b/c"},
  };
  for (const auto &c : cases) {
    legacy::ORVEX::Directory_entry_name name(c.text), first;
    // The separator goes with the first part and the name keeps the rest. Without a separator the
    // whole text moves to the first part and the name becomes empty.
    name.split_first(c.separator, first);
    EXPECT_EQ(first.text(), c.first) << c.text;
    EXPECT_EQ(name.text(), c.rest) << c.text;
  }
}

}  // namespace
