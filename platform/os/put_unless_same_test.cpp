#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace os = platform::os;

std::set<std::string> entries_of(const fs::path &folder) {
  std::set<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A writer puts its bytes at a name, from memory or through a working file.
// Where the name is itself a regular file that holds those bytes already,
// that file is left as it is: its bytes, time, inode and second hard link,
// and nothing is left beside it. Any other byte or size, a link at the name
// (even to a file of those bytes) or a missing file puts the new file in
// place; a FIFO is refused, never waited on.
TEST(Put_unless_same, AFileHoldingTheBytesAlreadyIsLeftAsItIs) {
  const std::size_t block = 1 << 16;
  const std::string long_text(2 * block + 9, 'x');
  std::string late_difference = long_text;
  late_difference[2 * block + 3] = 'y';
  enum class At { file, link, fifo, missing };
  const struct {
    const char *what;
    At at;
    std::string old_bytes, new_bytes;
    os::Placed placed;
  } cases[] = {
      {"the same bytes", At::file, "a=1\n", "a=1\n", os::Placed::unchanged},
      {"the same bytes over several blocks", At::file, long_text, long_text, os::Placed::unchanged},
      {"an empty file given nothing", At::file, "", "", os::Placed::unchanged},
      {"one byte different", At::file, "a=1\n", "a=2\n", os::Placed::written},
      {"one byte different in the last block", At::file, long_text, late_difference, os::Placed::written},
      {"a longer text", At::file, "a=1\n", "a=1\nb=2\n", os::Placed::written},
      {"a shorter text", At::file, "a=1\nb=2\n", "a=1\n", os::Placed::written},
      {"the name a link to a file of the bytes", At::link, "a=1\n", "a=1\n", os::Placed::written},
      {"a FIFO at the name", At::fifo, "", "a=1\n", os::Placed::failed},
      {"nothing at the name", At::missing, "", "a=1\n", os::Placed::written},
  };
  for (const bool through_working_file : {false, true}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (through_working_file ? ", through a working file" : ", from memory"));
      test_support::Temporary_folder folder;
      const std::string target = folder / "out.txt";
      const std::string other_name = folder / "other_name.txt";
      const std::string named = folder / "named.txt";
      std::set<std::string> expected_entries = {"out.txt"};
      const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
      std::string kept_file;  // the old file, which keeps its bytes whatever happens
      if (c.at == At::file) {
        folder.write("out.txt", c.old_bytes);
        fs::create_hard_link(target, other_name);
        expected_entries.insert("other_name.txt");
        kept_file = other_name;
      } else if (c.at == At::link) {
        folder.write("named.txt", c.old_bytes);
        fs::create_symlink("named.txt", target);
        expected_entries.insert("named.txt");
        kept_file = named;
      } else if (c.at == At::fifo) {
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      }
      struct stat before {};
      if (!kept_file.empty()) {
        fs::last_write_time(kept_file, long_ago);
        ASSERT_EQ(::stat(kept_file.c_str(), &before), 0);
      }
      EXPECT_EQ(os::holds_bytes(target, c.new_bytes), c.placed == os::Placed::unchanged);

      os::Placed placed = os::Placed::failed;
      if (through_working_file) {
        const std::optional<std::string> working = os::make_file_beside(target);
        ASSERT_TRUE(working.has_value());
        ASSERT_TRUE(os::write_file(*working, c.new_bytes));
        placed = os::put_in_place_unless_same(*working, target);
      } else {
        placed = os::replace_file_unless_same(target, c.new_bytes);
      }
      EXPECT_EQ(placed, c.placed);
      EXPECT_EQ(entries_of(folder.path()), expected_entries) << "a working file was left";

      struct stat after {};
      ASSERT_EQ(::lstat(target.c_str(), &after), 0);
      if (c.placed == os::Placed::failed) {
        EXPECT_TRUE(S_ISFIFO(after.st_mode));
        continue;
      }
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_EQ(test_support::read_file(target), c.new_bytes);
      if (kept_file.empty()) continue;
      // The old file keeps its bytes, its time and its inode, also where the
      // name no longer names it.
      EXPECT_EQ(test_support::read_file(kept_file), c.old_bytes);
      EXPECT_EQ(fs::last_write_time(kept_file), long_ago);
      struct stat kept {};
      ASSERT_EQ(::stat(kept_file.c_str(), &kept), 0);
      EXPECT_EQ(kept.st_ino, before.st_ino);
      const bool same_file = after.st_ino == before.st_ino && after.st_dev == before.st_dev;
      EXPECT_EQ(same_file, c.placed == os::Placed::unchanged);
      if (c.at == At::file) {
        EXPECT_EQ(fs::hard_link_count(target), c.placed == os::Placed::unchanged ? 2u : 1u);
      }
    }
  }
  // An empty text that holds no pointer at all is an empty file's bytes.
  test_support::Temporary_folder folder;
  const std::string empty = folder.write("empty", "");
  EXPECT_TRUE(os::holds_bytes(empty, std::string_view{}));
  EXPECT_EQ(os::replace_file_unless_same(empty, std::string_view{}), os::Placed::unchanged);
}

}  // namespace
