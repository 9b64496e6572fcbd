/*
 * Checks the names that the ZEB tools folder gives under a fixed root, and how long the objects
 * behind them last: the same object on repeated calls, a new one with the same path after a reset.
 * Each test builds its own suite, so cached names are not shared between tests.
 */
#include "orvex/application/zeb_tools_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "orvex/application/vd_suite_directory.h"

namespace {

const ORVEX::OS::Directory_entry_name_concrete suite_root("/opt/VD_Suite", ORVEX::OS::entry_type_directory);

TEST(ZEB_Application_directory, CondenseToolLiesInTheZEBFolderOfTheRoot) {
  VD::Suite_Directory suite(suite_root);
  // The reference stays good through the later ZEB() calls, because the suite keeps the folder and
  // the folder keeps the name.
  const ORVEX::OS::Directory_entry_name &condense = suite.ZEB().condense_executable();
  EXPECT_STREQ(suite.ZEB().c_str(), "/opt/VD_Suite/ZEB");
  EXPECT_STREQ(condense.c_str(), "/opt/VD_Suite/ZEB/condense.exe");
  EXPECT_TRUE(condense.is_file());
  EXPECT_TRUE(suite.ZEB().is_directory());
}

TEST(ZEB_Application_directory, AccessorsKeepTheirObjectUntilReset) {
  VD::Suite_Directory suite(suite_root);
  ZEB::Application_directory &tools = suite.ZEB();
  EXPECT_EQ(&suite.ZEB(), &tools);
  const ORVEX::OS::Directory_entry_name &condense = tools.condense_executable();
  EXPECT_EQ(&tools.condense_executable(), &condense);

  // The condense reference is invalid after this, so the name is requested again and compared by
  // its text. Comparing addresses would prove nothing, as new memory may lie where the old was.
  tools.reset();
  EXPECT_STREQ(tools.condense_executable().c_str(), "/opt/VD_Suite/ZEB/condense.exe");

  // This releases the tools folder itself, not just the names in it, so tools may no longer be
  // used and a new reference is taken.
  suite.reset();
  ZEB::Application_directory &fresh = suite.ZEB();
  EXPECT_STREQ(fresh.c_str(), "/opt/VD_Suite/ZEB");
  EXPECT_STREQ(fresh.condense_executable().c_str(), "/opt/VD_Suite/ZEB/condense.exe");
}

TEST(ZEB_Application_directory, NamingTouchesNoDisk) {
  VD::Suite_Directory suite(suite_root);
  EXPECT_FALSE(suite.ZEB().condense_executable().is_empty());
  // This holds only while the machine running the test has no /opt/VD_Suite/ZEB folder.
  EXPECT_FALSE(suite.ZEB().exists());
}

}  // namespace

namespace {

TEST(ZEB_Application_directory, ConvertFolderAndItsProgramsAsThisPlatformNamesThem) {
  VD::Suite_Directory suite(suite_root);
  const ZEB::Application_directory &tools = suite.ZEB();
  EXPECT_STREQ(tools.convert_directory().c_str(), "/opt/VD_Suite/ZEB/convert");
  EXPECT_TRUE(tools.convert_directory().is_directory());
  EXPECT_STREQ(tools.formats_directory().c_str(), "/opt/VD_Suite/ZEB/convert/formats");
  using Accessor = const ORVEX::OS::Directory_entry_name &(ZEB::Application_directory::*)() const;
  // Pairs each accessor with its file name, so that one loop can check them all. A slot shared by
  // two accessors would show here, as the later one would return the earlier one's name.
  const std::pair<Accessor, const char *> programs[] = {
      {&ZEB::Application_directory::tabular_format_editor_executable, "Mirrowdale"},
      {&ZEB::Application_directory::tabular_convertor_executable, "Falvenor"},
      {&ZEB::Application_directory::Verdano_convertor_executable, "Verdano"},
      {&ZEB::Application_directory::Wendrassil_executable, "Wendrassil"},
      {&ZEB::Application_directory::Nordavell_executable, "Nordavell"},
      {&ZEB::Application_directory::DYRESM_exporter_executable, "Lavinstock"},
      {&ZEB::Application_directory::Dremmick_executable, "Dremmick"},
      {&ZEB::Application_directory::NOAA_exporter_executable, "Orrenvale"},
      {&ZEB::Application_directory::SWAT_exporter_executable, "Tobbenhurst"},
  };
  for (const auto &[accessor, name] : programs) {
    const ORVEX::OS::Directory_entry_name &program = (tools.*accessor)();
    EXPECT_EQ(std::string(program.c_str()), std::string("/opt/VD_Suite/ZEB/convert/") + name);
    // Compares addresses and not text, since a name rebuilt on each call would have the same text.
    EXPECT_EQ(&(tools.*accessor)(), &program) << "kept";
    EXPECT_TRUE(program.is_file());
  }
}

}  // namespace
