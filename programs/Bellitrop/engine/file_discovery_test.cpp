/*
 * Checks the search for files, the context folders and the loading of parameter files on small
 * folder trees built for each test. The files to be discovered can be empty, since discovery goes
 * by name and does not read them. The tests count on the folders above the temporary one holding
 * none of the names looked for.
 */
#include "programs/Bellitrop/engine/file_discovery.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"
#include "programs/Bellitrop/engine/bellitrop_test_support.h"

namespace {

using bellitrop_test::Working_folder;

TEST(File_discovery, TheNearestFolderWinsAndTheSecondExtensionComesLast) {
  Working_folder folder;
  folder.write("a/one.ZEB", "");
  folder.write("a/b/two.zeb", "");
  folder.write("a/b/c/.keep", "");
  folder.write("a/b/c/local.VD_crop", "");
  folder.write("a/upper.crp", "");
  const VD::File_discovery discovery(folder.path("a/b/c"));
  // two.zeb wins over one.ZEB because a/b is nearer to a/b/c, and its lower-case extension matches
  // too.
  EXPECT_EQ(discovery.find_file({}, "ZEB"), folder.path("a/b/two.zeb"));
  // A crop file of the first extension anywhere up the tree beats one of the
  // second extension in the working folder.
  EXPECT_EQ(discovery.find_file({}, "crp", "VD_crop"), folder.path("a/upper.crp"));
  EXPECT_EQ(discovery.find_file(folder.path("a/one.ZEB"), "ZEB"), std::nullopt);  // named and present
  EXPECT_EQ(discovery.find_file({}, "none"), std::nullopt);
}

TEST(File_discovery, ContextsClosestToTheRootWin) {
  Working_folder folder;
  folder.write("p/.VD_project", "");
  folder.write("p/Scenarios/s/.Verdano_scenario", "");
  folder.write("p/Scenarios/s/inner/.VD_project", "");
  const std::string inner = folder.path("p/Scenarios/s/inner");
  using D = VD::File_discovery;
  // inner is marked as a project folder as well, but p lies nearer the root and wins.
  EXPECT_EQ(D::find_context(D::project, inner), folder.path("p"));
  EXPECT_EQ(D::find_context(D::scenarios, inner), folder.path("p/Scenarios"));
  EXPECT_EQ(D::find_context(D::scenario, inner), folder.path("p/Scenarios/s"));
  EXPECT_EQ(D::find_context(D::root, inner), "/");
  EXPECT_EQ(D::find_context(D::scenario, folder.path("p")), std::nullopt);
}

// A record with a single file-name entry, to show what loading does to a relative name.
class Named_file_record : public ORVEX::Data_record {
public:
  Named_file_record() : Data_record("files") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_directory_entry_name("weather", weather, 255);
    set_has_structure(true);
    return true;
  }
  ORVEX::OS::Directory_entry_name_concrete weather;
};

TEST(File_discovery, LoadedFilesQualifyTheirFileNamesAgainstTheirOwnFolder) {
  Working_folder folder;
  folder.write("x/first.prm", "[files]\nweather=../wx.ZEB\n");
  folder.write("y/absent_name.prm", "");
  Named_file_record record;
  std::ostringstream log;
  const std::vector<std::string> files{folder.path("x/first.prm"), folder.path("y/absent_name.prm"),
                                       folder.path("y/missing.prm")};
  // Only the first of the three files counts as read; the empty one and the absent one do not stop
  // the loading. ../wx.ZEB, read from x, becomes wx.ZEB in the test folder, and the later files in
  // y leave it so.
  EXPECT_EQ(VD::File_discovery::load_parameter_files(record, files, log), 1u);
  EXPECT_EQ(log.str().rfind("Loading parameters from files:\n" + files[0] + "\n", 0), 0u) << log.str();
  EXPECT_EQ(std::string(record.weather.c_str()), folder.path("wx.ZEB"));
}

}  // namespace
