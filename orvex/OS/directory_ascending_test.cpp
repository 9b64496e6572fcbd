/*
 * Runs the upward folder search, and the logical directory's own upward file search, against real
 * folders in a temporary tree. SetUp builds that tree anew for each test, directory wraps one of
 * its paths, and found turns an answer into text, with "none" standing for a null result.
 */
#include "orvex/OS/directory_ascending.h"

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::File_system_logical;

class find_directory_ascending : public ::testing::Test {
protected:
  void SetUp() override {
    folder.make_folder("Projects/p1/Scenarios/a/b/c");
    folder.make_folder("Projects/p1/Database");
    folder.write("Projects/p1/notes.txt", "x");
  }
  File_system_logical::Directory directory(const std::string &relative) const {
    return File_system_logical::Directory(Directory_entry_name_concrete(folder / relative, 4), false);
  }
  std::string found(const ORVEX::OS::Entry_name_owned &name) const { return name ? name->c_str() : "none"; }
  test_support::Temporary_folder folder;
};

TEST_F(find_directory_ascending, AnswersItselfOrTheNearestEnclosingFolderOfTheName) {
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(directory("Projects"), L"Projects", true, false)),
            folder / "Projects");
  // Three and more levels up.
  EXPECT_EQ(
      found(ORVEX::OS::find_directory_ascending(directory("Projects/p1/Scenarios/a/b/c"), L"Projects", true, false)),
      folder / "Projects");
  // Only the starting folder looks at its own sub-folders.
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(directory("Projects/p1"), L"Database", true, true)),
            folder / "Projects/p1/Database");
  // Database is a sibling of Scenarios. The climb compares p1's own name but doesn't look at its
  // sub-folders, because the recursion passes search_here as false.
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(directory("Projects/p1/Scenarios"), L"Database", true, true)),
            "none");
  // Case counts; without ascend nothing above is asked.
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(directory("Projects/p1"), L"projects", true, false)), "none");
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(directory("Projects/p1"), L"Projects", false, false)), "none");
}

TEST_F(find_directory_ascending, NothingAboveARoot) {
  const File_system_logical::Directory root(Directory_entry_name_concrete(std::string("/"), 4), false);
  EXPECT_EQ(found(ORVEX::OS::find_directory_ascending(root, L"orvex-no-such-folder", true, true)), "none");
}

TEST_F(find_directory_ascending, TheFileSearchUpwardCanSkipTheStartingFolder) {
  // This second notes.txt makes the two calls differ: with the last flag true the copy in
  // Scenarios wins, with false the search begins one level up, at p1.
  folder.write("Projects/p1/Scenarios/notes.txt", "x");
  const auto start = directory("Projects/p1/Scenarios");
  EXPECT_EQ(found(start.find_file_upward(L"notes.txt", true, true)), folder / "Projects/p1/Scenarios/notes.txt");
  EXPECT_EQ(found(start.find_file_upward(L"notes.txt", true, false)), folder / "Projects/p1/notes.txt");
}

}  // namespace
