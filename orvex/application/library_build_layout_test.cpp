#include "orvex/application/library_build_layout.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "orvex/application/parameters_directory.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS_FS::Suite_search;

class Library_build_layout : public ::testing::Test {
protected:
  // The suite root that a search finds for a program (its file is written).
  std::string root_for(const std::string &program, Suite_search search) {
    folder.write(program, "");
    ORVEX::OS_FS::Program_and_suite located = ORVEX::OS_FS::locate_program_and_suite(
        Directory_entry_name_concrete(folder / program, ORVEX::OS::entry_type_file),
        [](const ORVEX::OS::Directory_entry_name &candidate) {
          return std::unique_ptr<ORVEX::OS_FS::Suite_directory>(std::make_unique<VD::Suite_Directory>(candidate));
        },
        search);
    EXPECT_TRUE(located.program && located.suite);
    return located.suite ? std::string(located.suite->c_str()) : std::string();
  }
  test_support::Temporary_folder folder;
};

TEST_F(Library_build_layout, TheOlderSearchesClimbToTheFirstSuiteFolder) {
  folder.make_folder("S/Nimbrel");
  folder.make_folder("V/Verdano");
  folder.make_folder("P/Nimbrel");
  struct Case {
    const char *program;
    const char *near, *from_parent, *from_program_folder;  // relative to the folder; "/" the root
  } cases[] = {
      // An importer in the folder convert of the suite's ZEB folder.
      {"S/ZEB/convert/importer", "S", "S", "S"},
      // Only the model's folder marks the suite.
      {"V/ZEB/convert/importer", "V", "V", "V"},
      // Four levels down: beyond the newest search's reach.
      {"S/a/b/c/importer", "S/a", "S", "S"},
      // The program's own folder is a suite root: the ICASA importer's
      // search never tests it and climbs past it.
      {"P/importer", "P", "/", "P"},
  };
  for (const Case &c : cases) {
    const auto expected = [&](const char *root) {
      return std::string(root) == "/" ? std::string("/") : std::string(folder / root);
    };
    EXPECT_EQ(root_for(c.program, Suite_search::near), expected(c.near)) << c.program;
    EXPECT_EQ(root_for(c.program, Suite_search::climb_from_parent), expected(c.from_parent)) << c.program;
    EXPECT_EQ(root_for(c.program, Suite_search::climb_from_program_folder), expected(c.from_program_folder))
        << c.program;
  }
}

TEST_F(Library_build_layout, WithoutASuiteTheClimbEndsAtTheRoot) {
  EXPECT_EQ(root_for("none/ZEB/convert/importer", Suite_search::climb_from_parent), "/");
  EXPECT_EQ(root_for("none/ZEB/convert/importer", Suite_search::climb_from_program_folder), "/");
  VD::Suite_Directory at_root(Directory_entry_name_concrete("/", ORVEX::OS::entry_type_directory));
  EXPECT_FALSE(at_root.is_valid());
}

TEST_F(Library_build_layout, TheNCDCImportersSettingsFolderIsNamedAfterTheProgramsFolder) {
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data");
  const Directory_entry_name_concrete program(folder / "S/ZEB/convert/Gravossin", ORVEX::OS::entry_type_file);
  const ORVEX::OS_FS::Application_data_directory shared(program, ORVEX::OS_FS::NCDC_importer_layout.settings);
  EXPECT_EQ(std::string(shared.settings_file().c_str()), folder / "data/convert/Gravossin.ini");
  const ORVEX::OS_FS::Application_data_directory own(program, ORVEX::OS_FS::ICASA_importer_layout.settings);
  EXPECT_EQ(std::string(own.settings_file().c_str()), folder / "data/Gravossin/Gravossin.ini");
}

}  // namespace
