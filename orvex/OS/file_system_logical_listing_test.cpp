/*
 * Checks listing, searching and browsing of logical directories against a real folder tree that is
 * built afresh for each test. The fixture's receivers collect the entries, and taken() turns them
 * into relative paths while emptying them, so one receiver can serve several listings in a test.
 * Expected lists are compared in order, which checks the sorting and the level-by-level sequence
 * as well as the selection. The browse test replaces the desktop's opener with a recording script
 * found through PATH.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/unidirectional_list.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Directory = ORVEX::OS::File_system_logical::Directory;
using Name = ORVEX::OS::Directory_entry_name_concrete;
using Texts = std::vector<std::string>;

// The paths (relative to the folder) of a receiver's entries, in order, each
// with "/" after a directory; the receiver is emptied.
Texts taken(ORVEX::Unidirectional_list &received, const test_support::Temporary_folder &folder) {
  Texts paths;
  // The pointer declared in the condition frees each item at the end of its round; the loop stops
  // when the list gives null.
  while (std::unique_ptr<ORVEX::Item> item{received.pop_at_head()}) {
    const auto *name = dynamic_cast<const ORVEX::OS::Directory_entry_name *>(item.get());
    if (!name) {
      // An item that is no entry name becomes "?", so the comparison fails visibly instead of the
      // test crashing.
      paths.push_back("?");
      continue;
    }
    std::string path = fs::path(name->c_str()).lexically_relative(folder.path()).string();
    if (name->is_directory()) path += "/";
    paths.push_back(path);
  }
  return paths;
}

std::string relative(const ORVEX::OS::Entry_name_owned &found, const test_support::Temporary_folder &folder) {
  // A missing result becomes a text that can be compared like a path, so null is not dereferenced.
  return found ? fs::path(found->c_str()).lexically_relative(folder.path()).string() : "(none)";
}

// A tree of two levels, with a link to a folder outside it and one back to
// its own top.
class Logical_directory_listing : public ::testing::Test {
protected:
  void SetUp() override {
    // Names are chosen for their edge cases: b is written before a to show the sorting, "TXT"
    // tests case, and "notes" has no extension. A1 lies under B, which an "A*" pattern does not
    // match.
    tree.write("top/b.TXT", "x");
    tree.write("top/a.txt", "x");
    tree.write("top/notes", "x");
    tree.write("top/B/A1/deep.txt", "x");
    tree.write("top/B/c.dat", "x");
    tree.make_folder("top/A0");
    tree.write("outside/secret.txt", "x");
    // Following this link would bring in secret.txt; following the next one would lead back to top
    // without end.
    fs::create_directory_symlink(tree / "outside", tree / "top/B/away");
    fs::create_directory_symlink(tree / "top", tree / "top/A0/loop");
  }

  // Passes false so that building the object does not create the folder.
  Directory top() const { return Directory(Name(tree / "top"), false); }

  test_support::Temporary_folder tree;
  ORVEX::Unidirectional_list files;
  ORVEX::Unidirectional_list directories;
};

TEST_F(Logical_directory_listing, RecursiveListingHandsEveryEntryOnceInNameOrderWithoutFollowingLinks) {
  // Three files in top, one in B and one in A1 make 5. An entered link would raise the count.
  EXPECT_EQ(top().list_files(&files, true, nullptr, nullptr), 5U);
  EXPECT_EQ(taken(files, tree), (Texts{"top/a.txt", "top/b.TXT", "top/notes", "top/B/c.dat", "top/B/A1/deep.txt"}));

  // Links to folders are listed as folders but never entered.
  EXPECT_EQ(top().list_subdirectories(&directories, true, nullptr, nullptr), 5U);
  // The two folders of top come first, then what A0 holds, then what B holds. "A1" precedes "away"
  // because capitals sort before small letters.
  EXPECT_EQ(taken(directories, tree), (Texts{"top/A0/", "top/B/", "top/A0/loop/", "top/B/A1/", "top/B/away/"}));
}

TEST_F(Logical_directory_listing, PatternsSelectAtEveryLevelAndRecursionEntersNonMatchingFolders) {
  EXPECT_EQ(top().list_subdirectories(&directories, true, L"A*", nullptr), 3U);
  // "away" matches "A*" because case is ignored; "loop" does not match, and B is passed through
  // without being listed.
  EXPECT_EQ(taken(directories, tree), (Texts{"top/A0/", "top/B/A1/", "top/B/away/"}));

  // The extension pattern, without regard to case; the name pattern alone
  // covers name and extension.
  EXPECT_EQ(top().list_files(&files, true, nullptr, L"txt"), 3U);
  // With no name pattern the wildcard becomes "*.txt", which selects b.TXT too and leaves out
  // notes and c.dat.
  EXPECT_EQ(taken(files, tree), (Texts{"top/a.txt", "top/b.TXT", "top/B/A1/deep.txt"}));
  // c.dat lies one level down, so the plain listing misses it and the recursive one below finds
  // it.
  EXPECT_EQ(top().list_files(&files, false, L"*.dat", nullptr), 0U);
  EXPECT_EQ(top().list_files(&files, true, L"*.DAT", nullptr), 1U);
  EXPECT_EQ(taken(files, tree), (Texts{"top/B/c.dat"}));

  // A filter keeps folders out of the listing and out of the recursion.
  ORVEX::Seclusion not_b(false);
  not_b.exclude_pattern("B");
  not_b.included_by_default = true;
  // Three files and two folders make 5: excluding B also removes c.dat, A1 and away, which can be
  // reached only through it.
  EXPECT_EQ(top().list_entries(&files, &directories, true, nullptr, nullptr, &not_b), 5U);
  EXPECT_EQ(taken(files, tree), (Texts{"top/a.txt", "top/b.TXT", "top/notes"}));
  EXPECT_EQ(taken(directories, tree), (Texts{"top/A0/", "top/A0/loop/"}));
}

TEST_F(Logical_directory_listing, BothReceiversWithoutRecursion) {
  // The count covers both receivers together: three files and two folders.
  EXPECT_EQ(top().list_entries(&files, &directories, false, nullptr, nullptr, nullptr), 5U);
  EXPECT_EQ(taken(files, tree), (Texts{"top/a.txt", "top/b.TXT", "top/notes"}));
  EXPECT_EQ(taken(directories, tree), (Texts{"top/A0/", "top/B/"}));
  EXPECT_EQ(top().list_entries(nullptr, nullptr, true, nullptr, nullptr, nullptr), 0U);

  const Directory missing(Name(tree / "missing"), false);
  // A folder that does not exist lists as empty and is not an error.
  EXPECT_EQ(missing.list_entries(&files, &directories, true, nullptr, nullptr, nullptr), 0U);
  EXPECT_EQ(files.count() + directories.count(), 0U);
}

TEST_F(Logical_directory_listing, FindsTheFirstMatchHereBeforeBelow) {
  EXPECT_EQ(relative(top().find_file(L"deep.txt", true), tree), "top/B/A1/deep.txt");
  EXPECT_EQ(relative(top().find_file(L"deep.txt", false), tree), "(none)");
  // A second deep.txt nearer the start must now win over the one in B/A1.
  tree.write("top/deep.txt", "x");
  EXPECT_EQ(relative(top().find_file(L"deep.txt", true), tree), "top/deep.txt");
  // secret.txt can be reached from top only through a link, so it stays unfound.
  EXPECT_EQ(relative(top().find_file(L"secret.txt", true), tree), "(none)");
  EXPECT_EQ(relative(top().find_directory(L"a1", true), tree), "top/B/A1");
  EXPECT_EQ(relative(top().find_directory(L"A1", false), tree), "(none)");

  const Directory missing(Name(tree / "missing"), false);
  EXPECT_EQ(missing.find_file(L"*", true), nullptr);
  EXPECT_EQ(missing.find_directory(L"*", true), nullptr);
}

TEST_F(Logical_directory_listing, FindsUpwardThroughTheAncestors) {
  tree.write("marker.ini", "x");
  tree.make_folder("marker.d");
  const Directory deep(Name(tree / "top/B/A1"), false);
  // The search passes A1, B and top before it reaches the marker in the tree's own folder.
  EXPECT_EQ(relative(deep.find_file_upward(L"marker.ini", true, true), tree), "marker.ini");
  EXPECT_EQ(relative(deep.find_file_upward(L"a.txt", true, false), tree), "top/a.txt");
  // The file lies in the starting folder, which is skipped, and ancestors do not look down into
  // their subfolders.
  EXPECT_EQ(relative(deep.find_file_upward(L"deep.txt", true, false), tree), "(none)");
  EXPECT_EQ(relative(deep.find_file_upward(L"c.dat", true, false), tree), "top/B/c.dat");
  EXPECT_EQ(relative(deep.find_file_upward(L"deep.txt", true, true), tree), "top/B/A1/deep.txt");
  // Without ancestors, only A1 itself is searched.
  EXPECT_EQ(relative(deep.find_file_upward(L"marker.ini", false, true), tree), "(none)");
  EXPECT_EQ(relative(deep.find_directory_upward(L"marker.d", true, true), tree), "marker.d");
  // The starting folder can itself be the result, since its parent B is searched and holds it as
  // an entry.
  EXPECT_EQ(relative(deep.find_directory_upward(L"A1", true, false), tree), "top/B/A1");
  // Up to the root and no further.
  EXPECT_EQ(deep.find_file_upward(L"no such file 1f3c.none", true, true), nullptr);
}

TEST_F(Logical_directory_listing, SharedNarrowName) {
  const ORVEX::OS::File_system_logical::Directory_entry first(Name(tree / "top/a.txt"));
  const ORVEX::OS::File_system_logical::Directory_entry second(Name(tree / "top/B/c.dat"));
  const char *text = first.c_str_shared();
  // The text is read before the next call on another entry refills the shared buffer.
  EXPECT_EQ(std::string(text), tree / "top/a.txt");
  EXPECT_EQ(std::string(second.c_str_shared()), tree / "top/B/c.dat");
  EXPECT_EQ(std::string(first.c_str_shared()), tree / "top/a.txt");
}

TEST_F(Logical_directory_listing, BrowseStartsTheFileManager) {
  const fs::path recorder = fs::path(SUITE_SOURCE_DIR) / "platform/os/testdata/record_arguments.sh";
  tree.make_folder("bin");
  // The recorder takes the opener's name, and PATH is then narrowed to its folder, so this script
  // is what gets started.
  fs::copy_file(recorder, tree / "bin/xdg-open");
  fs::permissions(tree / "bin/xdg-open", fs::perms::owner_all);
  test_support::Environment_override env;
  env.set("PATH", tree / "bin");
  env.set("RECORD_FILE", tree / "record");

  // Opening a named pipe for reading waits for a writer, so the test meets the started program
  // without polling or sleeping.
  ASSERT_EQ(::mkfifo((tree / "record").c_str(), 0600), 0);
  EXPECT_TRUE(top().browse(false, false, false, false));
  EXPECT_EQ(test_support::read_arguments(tree / "record"), Texts{tree / "top"});
  fs::remove(tree / "record");

  // With select, the folder that holds the directory opens.
  ASSERT_EQ(::mkfifo((tree / "record").c_str(), 0600), 0);
  EXPECT_TRUE(top().browse(false, false, false, true));
  EXPECT_EQ(test_support::read_arguments(tree / "record"), Texts{tree.path().string()});

  // PATH now names a folder that was not created, so no opener can be found and browse reports
  // false.
  env.set("PATH", tree / "none");
  EXPECT_FALSE(top().browse(true, true, true, false));
}

}  // namespace
