/*
 * Checks folder_of against a table that includes mixed separators, a bare root, names without a
 * folder, and a dot in a folder's name, which must not matter.
 */
#include "convert/file_name_parts.h"

#include <gtest/gtest.h>

namespace {

TEST(folder_of, EndsAtTheLastSlashOrBackslashAndKeepsIt) {
  const struct {
    const char *file_name, *folder;
  } cases[] = {
      {"data/x.ZEB", "data/"},
      {"C:\\data\\x.ZEB", "C:\\data\\"},
      {"a/b\\c.csv", "a/b\\"},
      {"a\\b/c.csv", "a\\b/"},
      {"/x.ZEB", "/"},
      {"x.ZEB", ""},
      {"", ""},
      {"data/", "data/"},
      {"my.dir\\out", "my.dir\\"},
  };
  for (const auto &c : cases) EXPECT_EQ(ZEB::folder_of(c.file_name), c.folder) << c.file_name;
}

}  // namespace
