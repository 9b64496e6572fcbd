#include "platform/os/random_access_file.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace os = platform::os;

// The mapping holds the bytes read_at reads, and stops being offered once the
// file is cut short under it (reading it then would fault); the open file's
// size now follows the cut, its size when opened stays.
TEST(Random_access_file, MappedBytesAreTheFilesUntilItIsCutShort) {
  const test_support::Temporary_folder folder;
  const std::string file = folder.write("values", "0123456789");
  os::Random_access_file picked;
  ASSERT_TRUE(picked.open(file));
  const unsigned char *bytes = picked.mapped_bytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(picked.mapped_size(), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), 10), "0123456789");
  EXPECT_EQ(picked.mapped_bytes(), bytes) << "mapped once";
  EXPECT_TRUE(picked.holds_mapped_bytes());
  std::filesystem::resize_file(file, 20);
  EXPECT_TRUE(picked.holds_mapped_bytes()) << "a longer file still holds the mapped bytes";
  EXPECT_EQ(picked.size_now(), 20u);
  std::filesystem::resize_file(file, 4);
  EXPECT_FALSE(picked.holds_mapped_bytes());
  EXPECT_EQ(picked.size_now(), 4u);
  EXPECT_EQ(picked.size_when_opened(), 10u);
  char read[2] = {};
  EXPECT_TRUE(picked.read_at(2, read, 2));
  EXPECT_FALSE(picked.read_at(3, read, 2));

  // An empty file and a file not open have no mapping.
  os::Random_access_file empty;
  ASSERT_TRUE(empty.open(folder.write("empty", "")));
  EXPECT_EQ(empty.mapped_bytes(), nullptr);
  EXPECT_FALSE(empty.holds_mapped_bytes());
  os::Random_access_file closed;
  EXPECT_EQ(closed.mapped_bytes(), nullptr);
  EXPECT_FALSE(closed.holds_mapped_bytes());
  EXPECT_EQ(closed.size_now(), std::nullopt);
}

}  // namespace
