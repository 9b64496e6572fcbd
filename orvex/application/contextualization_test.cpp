#include "orvex/application/contextualization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/profile_strings.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;

class Contextualization : public ::testing::Test {
protected:
  Directory_entry_name_concrete at(const std::string &relative) const {
    return Directory_entry_name_concrete(folder / relative, 4);
  }
  test_support::Temporary_folder folder;
  test_support::Working_folder stay{std::filesystem::current_path()};
};

TEST_F(Contextualization, NamesAndPathComponents) {
  ORVEX::Contextualization context;
  const auto scenarios = at("p/Scenarios");
  const auto scenario = at("p/Scenarios/A");
  EXPECT_FALSE(context.is_below(L"Scenarios", &scenarios));
  EXPECT_TRUE(context.is_below(L"Scenarios", &scenario));
  EXPECT_TRUE(context.is_named(L"A", &scenario));
  EXPECT_TRUE(context.is_within(L"*enarios", &scenario));
  EXPECT_FALSE(context.is_within(L"scenarios", &scenario));
  folder.make_folder("p/Scenarios/A/Output");
  folder.write("p/Scenarios/A/notes.txt", "x");
  EXPECT_TRUE(context.has_entry_matching(L"*utput*", &scenario));
  EXPECT_FALSE(context.has_entry_matching(L"notes*", &scenario));  // files do not count
}

TEST_F(Contextualization, TheWorkingFolderFollowsAndEachFolderHasItsOwnRecord) {
  folder.write("one/desktop.ini", "[.ShellClassInfo]\nInfoTip=x\n[Explorer]\ncontext=/contexts/one\n");
  folder.write("two/desktop.ini", "[Explorer]\r\ncontext=/contexts/two\r\nunknown=1\r\n");
  ORVEX::Contextualization context;
  EXPECT_TRUE(context.set_directory(folder / "one"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "one"));
  EXPECT_EQ(context.provide_directory_record().context, "/contexts/one");
  EXPECT_TRUE(context.set_directory(folder / "two"));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder / "two"));
  EXPECT_EQ(context.provide_directory_record().context, "/contexts/two");
  // A folder that does not exist yet is made with its parents.
  EXPECT_TRUE(context.set_directory(folder / "three/deep"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "three/deep"));
  EXPECT_EQ(context.provide_directory_record().context, "");
  std::ofstream(folder / "three/deep/notes.txt") << "relative names resolve here";
  EXPECT_TRUE(std::filesystem::exists("notes.txt"));
}

TEST_F(Contextualization, AModifiedRecordIsSavedIntoTheFoldersDirectoryFileKeepingItsOtherLines) {
  folder.write("one/.directory", "[Desktop Entry]\nIcon=/icons/a.ico\n");
  ORVEX::Contextualization context;
  context.set_directory(folder / "one");
  EXPECT_FALSE(context.save_directory_record());  // nothing changed
  context.provide_directory_record().context = "/contexts/new";
  context.provide_directory_record().set_modified(true);
  context.set_directory(folder / "two");  // saved on leaving
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "one/.directory", "Explorer", "context"), "/contexts/new");
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(folder / "one/.directory", "Desktop Entry", "Icon"), "/icons/a.ico");
  EXPECT_FALSE(std::filesystem::exists(folder / "two/.directory"));
}

TEST_F(Contextualization, DamagedDesktopFilesGiveAnEmptyOrPartialRecord) {
  const std::string cases[] = {"[Explorer]\ncontext=" + std::string(4000, 'x'), "[Explorer", "\xFF\xFE[\0\0",
                               "[Explorer]\ncontext"};
  for (const std::string &contents : cases) {
    folder.write("bad/desktop.ini", contents);
    ORVEX::Contextualization context;
    context.set_directory(folder / "bad");
    EXPECT_LE(context.provide_directory_record().context.size(), 4000u);
  }
}

}  // namespace
