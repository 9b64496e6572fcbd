/*
 * Checks the logical file system on temporary folders: parent binding through the shared cache,
 * creation of missing levels, pattern searches and changes of an entry's text. Several tests
 * compare addresses and not just paths, because entries of one folder must share one directory
 * object. That cache belongs to the whole program and outlives a single test, so the tests use
 * paths inside their own temporary folder.
 */
#include "orvex/OS/file_system_logical.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::file_system;
using ORVEX::OS::File_system_logical;

TEST(File_system_logical, EntriesOfOneFolderShareTheParentObject) {
  test_support::Temporary_folder folder;
  const File_system_logical::Directory_entry a(Directory_entry_name_concrete(folder / "data/a.txt"));
  const File_system_logical::Directory_entry b(Directory_entry_name_concrete(folder / "data/b.txt"));
  // The folder "data" is not created: binding a parent works on names alone.
  ORVEX::OS::File_system::Directory *parent = a.provide_parent_directory();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent, b.provide_parent_directory());
  // Looking the path up directly must give the same object that the entries were bound to.
  EXPECT_EQ(&file_system().provide_directory_object(Directory_entry_name_concrete(folder / "data")), parent);
  EXPECT_EQ(std::string(a.get_parent_directory_as_name()->c_str()), folder / "data");
  EXPECT_FALSE(a.is_selected());
  EXPECT_FALSE(a.is_checked());
}

TEST(File_system_logical, EntryWithoutFolderHasNoParent) {
  const File_system_logical::Directory_entry bare(Directory_entry_name_concrete("bare.txt"));
  EXPECT_EQ(bare.provide_parent_directory(), nullptr);
  EXPECT_EQ(bare.get_parent_directory_as_name(), nullptr);
  // Even a text with ".." and "." parts must answer false to both questions.
  const File_system_logical::Directory_entry dotted(Directory_entry_name_concrete("..\\x\\.\\y.txt"));
  EXPECT_FALSE(dotted.is_relative());
  EXPECT_FALSE(dotted.has_relative_designator());
}

TEST(File_system_logical, EnsureExistsCreatesMissingLevelsUpperFirst) {
  test_support::Temporary_folder folder;
  File_system_logical::Directory deep(Directory_entry_name_concrete(folder / "one/two"), false);
  EXPECT_FALSE(deep.exists());
  // "one" is missing as well, so this succeeds only if the upper level is created first.
  EXPECT_TRUE(deep.ensure_exists());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "one/two"));
  // The second call finds the directory in place and still reports true.
  EXPECT_TRUE(deep.ensure_exists());

  const File_system_logical::Directory created(Directory_entry_name_concrete(folder / "made"), true);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "made"));
}

TEST(File_system_logical, FindsFilesAndDirectoriesByPattern) {
  test_support::Temporary_folder folder;
  folder.write("Data/Run.TXT", "x");
  folder.write("Data/sub/deep.txt", "x");
  folder.make_folder("Data/Output");
  folder.make_folder("empty");
  const File_system_logical::Directory data(Directory_entry_name_concrete(folder / "Data"), false);

  // Matching ignores case for files, so "*.txt" must find Run.TXT.
  auto file = data.find_file(L"*.txt", 0, 255);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::string(file->c_str()), folder / "Data/Run.TXT");
  // A depth of 255 does not descend by itself; the recursion flag in the next search makes the
  // difference.
  EXPECT_EQ(data.find_file(L"deep.txt", 0, 255), nullptr);
  auto deep = data.find_file(L"deep.txt", ORVEX::OS::list_recurse_down, 255);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(std::string(deep->c_str()), folder / "Data/sub/deep.txt");

  auto output = data.find_directory(L"Output", 0, 255);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(std::string(output->c_str()), folder / "Data/Output");
  // This overload respects case for directories, unlike the one taking a recurse flag, which finds
  // A1 by "a1".
  EXPECT_EQ(data.find_directory(L"output", 0, 255), nullptr);

  EXPECT_TRUE(data.has_entry(L"Run.TXT"));
  EXPECT_FALSE(data.has_entry(L"none.txt"));

  const File_system_logical::Directory empty(Directory_entry_name_concrete(folder / "empty"), false);
  EXPECT_EQ(empty.find_file(L"*", 1, 255), nullptr);
  const File_system_logical::Directory missing(Directory_entry_name_concrete(folder / "missing"), false);
  EXPECT_EQ(missing.find_file(L"*", 0, 255), nullptr);
  EXPECT_EQ(missing.find_directory(L"*", 0, 255), nullptr);
}

TEST(File_system_logical, NewTextRebindsTheParent) {
  test_support::Temporary_folder folder;
  File_system_logical::Directory_entry entry(Directory_entry_name_concrete(folder / "a/x.txt"));
  ORVEX::OS::File_system::Directory *first = entry.provide_parent_directory();
  // The parent for folder "a" is already bound here, so the new text must drop that binding for
  // the next request to reach "b".
  entry.set_cstr((folder / "b/y.txt").c_str());
  EXPECT_EQ(std::string(entry.c_str()), folder / "b/y.txt");
  // The name is kept without its extension.
  EXPECT_EQ(entry.get_name(), L"y");
  ORVEX::OS::File_system::Directory *second = entry.provide_parent_directory();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::string(second->c_str()), folder / "b");
}

TEST(File_system_logical, EntryInADirectoryObject) {
  test_support::Temporary_folder folder;
  auto &directory = file_system().provide_directory_object(Directory_entry_name_concrete(folder.path().string()));
  File_system_logical::Directory_entry entry(directory, L"notes.txt");
  EXPECT_EQ(std::string(entry.c_str()), folder / "notes.txt");
  EXPECT_EQ(entry.get_extension(), L"txt");
  // Existence is asked of the disk on each call, so the same entry answers differently once the
  // file has been written.
  EXPECT_FALSE(entry.exists());
  folder.write("notes.txt", "x");
  EXPECT_TRUE(entry.exists());
  // Rebuilding the full text from parent, name and extension must give the same path that the
  // constructor composed.
  entry.qualify_with_parent();
  EXPECT_EQ(std::string(entry.c_str()), folder / "notes.txt");
}

}  // namespace
