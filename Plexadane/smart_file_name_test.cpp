/*
 * Checks file and directory names first as plain text, then against real folders. Parsing and part
 * changes need no files, so those cases use made-up paths; the qualifying and relative cases work
 * inside a temporary folder tree and watch the process's current folder. The last test swaps the
 * shared program starter for a recorder, so the arguments can be compared without a file manager
 * opening.
 */
#include "Plexadane/smart_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

// The numbers are offsets into the text. A drive or path that is absent gives npos, but an absent
// extension gives the text's length: 4 for "soil", and 8 for ".profile", whose leading dot belongs
// to the name.
TEST(Smart_file_name, PartsOfTheText) {
  struct Case {
    const char *text;
    std::size_t drive, path, name, extension;
    const char *ext;
  } cases[] = {
      {"C:\\data\\soil.sil", 0, 2, 8, 12, ".sil"},
      {"C:\\a.b\\file", 0, 2, 7, 11, ""},  // a dot in a folder name is no extension
      {"/home/u/soil.sil", std::string::npos, 0, 8, 12, ".sil"},
      {"soil", std::string::npos, std::string::npos, 0, 4, ""},
      {".profile", std::string::npos, std::string::npos, 0, 8, ""},
      {"", std::string::npos, std::string::npos, 0, 0, ""},
  };
  for (const Case &c : cases) {
    const Smart_file_name name(c.text);
    const auto at = name.parse();
    EXPECT_EQ(at.drive, c.drive) << c.text;
    EXPECT_EQ(at.path, c.path) << c.text;
    EXPECT_EQ(at.name, c.name) << c.text;
    EXPECT_EQ(at.extension, c.extension) << c.text;
    EXPECT_EQ(name.get_ext(), c.ext) << c.text;
  }
}

// Each step works on the text the step before left, so the order of the calls matters.
TEST(Smart_file_name, ChangesItsParts) {
  Smart_file_name name("/data/soil.sil");
  EXPECT_EQ(name.get_name(false), "soil");
  EXPECT_EQ(name.get_name(true), "soil.sil");
  EXPECT_EQ(name.get_path(), "/data/");
  EXPECT_EQ(name.get_path(true), "/data");
  name.set_ext("txt");
  EXPECT_EQ(name.text(), "/data/soil.txt");
  name.set_ext(".sil");
  EXPECT_EQ(name.text(), "/data/soil.sil");
  name.set_name("clay.sil");
  EXPECT_EQ(name.text(), "/data/clay.sil");
  // The folder is joined with exactly one separator whether or not it ends in one, as this call
  // and the next show.
  name.set_path("/other/");
  EXPECT_EQ(name.text(), "/other/clay.sil");
  name.set_path("/third");
  EXPECT_EQ(name.text(), "/third/clay.sil");
  name.set_default_ext();
  EXPECT_EQ(name.text(), "/third/clay.*");
  name.compose("/root", "folder", "file", "ext");
  EXPECT_EQ(name.text(), "/root/folder/file.ext");
  name.prepend("/mnt");
  EXPECT_EQ(name.text(), "/mnt/root/folder/file.ext");
  EXPECT_TRUE(name.has_folder());
  EXPECT_FALSE(Smart_file_name("file.ext").has_folder());
  EXPECT_EQ(Smart_file_name::with_extension("/a/b.sil", "txt").text(), "/a/b.txt");
  EXPECT_EQ(Smart_file_name::with_extension("/a/b.sil", "").text(), "/a/b.sil");

  Smart_file_name cased("/Data/SOIL.Sil");
  cased.to_lower();
  EXPECT_EQ(cased.text(), "/data/soil.sil");
  EXPECT_EQ(cased.find_substring("soil"), 6);
  EXPECT_EQ(cased.find_substring("clay"), -1);
  // An empty search text is found at 0, except in an empty name, where the answer is -1.
  EXPECT_EQ(cased.find_substring(""), 0);
  EXPECT_EQ(Smart_file_name("").find_substring(""), -1);

  cased.copy_path = false;
  EXPECT_EQ(cased.copy_to(), "soil.sil");
  cased.copy_extension = false;
  EXPECT_EQ(cased.copy_to(), "soil");
  cased.copy_path = cased.copy_extension = true;
  EXPECT_EQ(cased.copy_to(), "/data/soil.sil");
  const Smart_file_name copy = cased;
  EXPECT_TRUE(copy.copy_path);
}

TEST(Smart_file_name, RelativeAndAbsoluteNamesLeaveTheCurrentFolder) {
  test_support::Temporary_folder folder;
  std::filesystem::create_directories(folder.path() / "a/b");
  std::filesystem::create_directories(folder.path() / "a/c");
  test_support::Working_folder inside(folder.path() / "a/b");
  // x.txt is never created: qualify works from the text and the current folder, not from a file on
  // disk.
  Smart_file_name up("../x.txt");
  EXPECT_TRUE(up.qualify());
  EXPECT_EQ(up.text(), (folder.path() / "a/x.txt").string());
  EXPECT_EQ(std::filesystem::current_path(), folder.path() / "a/b");
  Smart_file_name other((folder.path() / "a/c/f.txt").string());
  EXPECT_TRUE(other.make_relative((folder.path() / "a/b").string()));
  EXPECT_EQ(other.text(), "../c/f.txt");

  Smart_directory_name here;
  EXPECT_EQ(here.text(), (folder.path() / "a/b").string());
  EXPECT_TRUE(here.exists());
  EXPECT_FALSE(Smart_directory_name((folder.path() / "a/none").string()).exists());
  EXPECT_FALSE(Smart_file_name((folder.path() / "a/none").string()).exists());
  const Smart_directory_name sibling((folder.path() / "a/c").string());
  EXPECT_TRUE(sibling.change_to());
  EXPECT_EQ(std::filesystem::current_path(), folder.path() / "a/c");
  EXPECT_FALSE(Smart_directory_name((folder.path() / "a/none").string()).change_to());
}

TEST(Smart_directory_name, ExploresWithTheDesktopsFileManager) {
  const Plexadane::Program_starter kept = Plexadane::program_starter();
  std::vector<std::vector<std::string>> started;
  Plexadane::program_starter() = [&](const std::vector<std::string> &argv) {
    started.push_back(argv);
    return true;
  };
  EXPECT_TRUE(Smart_directory_name("/data/My soils; echo x").explore());
  // Put back before the ASSERT, which leaves the test on failure and would otherwise leave a
  // starter holding a reference to the dead local list.
  Plexadane::program_starter() = kept;
  ASSERT_EQ(started.size(), 1u);
  // The name stays one argument, blanks and semicolon included, since no shell splits it.
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "/data/My soils; echo x"}));
}

}  // namespace
}  // namespace ORVEX
