/*
 * Sets up names holding a backslash beside the paths that the separator mapping turns them into,
 * then hands the same strings to the named and to the mapped functions. Sizes, types and listings
 * show which entry each call reached.
 */
#include "platform/os/named_entry.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// A backslash is part of the name as the system names it: the named forms
// reach "x\a.txt" and the folder "x\y", never "x/a.txt" or "x/y", which the
// mapped forms reach; and a name in another letter case is not looked up.
TEST(Named_entry, ABackslashIsPartOfTheNameAndLetterCaseIsNotLookedUp) {
  test_support::Temporary_folder folder;
  // The contents differ in length, 5 bytes against 14, so the size alone tells which of the two
  // files was reached.
  folder.write("x\\a.txt", "named");
  folder.write("x/a.txt", "mapped, longer");
  folder.write("x\\y/in_named.txt", "");
  folder.write("x/y/in_mapped.txt", "");
  ASSERT_EQ(::mkfifo((folder / "x\\f").c_str(), 0600), 0);
  std::uint64_t size = 0;
  // Type numbers as checked below: 8 a regular file, 4 a folder, 1 a FIFO, 0 nothing there.
  EXPECT_EQ(os::named_entry_type(folder / "x\\a.txt", &size), 8);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(os::entry_type(folder / "x\\a.txt", &size), 8);
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(os::named_entry_type(folder / "x\\y"), 4);
  EXPECT_EQ(os::named_entry_type(folder / "X\\A.txt"), 0);
  EXPECT_EQ(os::named_entry_type(folder / "x\\b.txt"), 0);
  // The cause comes from the call just above, so no other call may slip in between.
  EXPECT_EQ(os::last_failure().text, "No such file or directory");
  EXPECT_EQ(os::named_entry_type(folder / "x\\f"), 1);

  EXPECT_TRUE(os::is_named_regular_file(folder / "x\\a.txt"));
  EXPECT_FALSE(os::is_named_regular_file(folder / "x\\f"));
  EXPECT_EQ(os::last_failure().text, "not a regular file: a FIFO");
  EXPECT_FALSE(os::is_named_regular_file(folder / "x\\y"));
  EXPECT_FALSE(os::is_named_regular_file(folder / "x\\b.txt"));

  // Sorted so that the listing's order does not matter; the added slash lets one comparison check
  // both name and type.
  const auto names_in = [](const std::optional<std::vector<os::Directory_entry>> &entries) {
    std::vector<std::string> names;
    for (const os::Directory_entry &entry : entries.value_or(std::vector<os::Directory_entry>{}))
      names.push_back(entry.name + (entry.is_directory ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(names_in(os::list_named_directory(folder / "x\\y", false)), std::vector<std::string>{"in_named.txt"});
  EXPECT_EQ(names_in(os::list_directory(folder / "x\\y", false)), std::vector<std::string>{"in_mapped.txt"});
  // In byte order '/' comes before '\', which puts the real folder x first.
  EXPECT_EQ(names_in(os::list_named_directory(folder.path().string(), false)),
            (std::vector<std::string>{"x/", "x\\a.txt", "x\\f", "x\\y/"}));
  EXPECT_FALSE(os::list_named_directory(folder / "X\\Y", false));
}

}  // namespace
