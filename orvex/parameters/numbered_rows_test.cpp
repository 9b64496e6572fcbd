/*
 * Checks how numbered section families are renumbered after rows were deleted, moved or added, and
 * how rows read earlier are matched to present ones by key. Both functions share one convention:
 * the position in a list is the row's number now, the value there is the number it was read at,
 * and -1 marks a row without one.
 */
#include "orvex/parameters/numbered_rows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string rows = "[crop]\nrow:count=3\n[row:0]\nkey=a\n[row:1]\nkey=b\n[row:2]\nkey=c\n[other]\nx=1\n";

// Sections keep their place in the text and change number alone: {2, -1, 0, 1} turns [row:0] into
// [row:2] and [row:2] into [row:0].
TEST(numbered_rows_renumbered, MovesEachRowsSectionsToItsNumberAndDropsADeletedRows) {
  const struct {
    const char *name;
    std::string text;
    std::vector<int32_t> read_at;
    std::optional<std::string> expected;
  } cases[] = {
      {"the first row deleted", rows, {1, 2}, "[crop]\nrow:count=3\n[row:0]\nkey=b\n[row:1]\nkey=c\n[other]\nx=1\n"},
      {"the last row deleted", rows, {0, 1}, "[crop]\nrow:count=3\n[row:0]\nkey=a\n[row:1]\nkey=b\n[other]\nx=1\n"},
      {"rows swapped and one added",
       rows,
       {2, -1, 0, 1},
       "[crop]\nrow:count=3\n[row:2]\nkey=a\n[row:3]\nkey=b\n[row:0]\nkey=c\n[other]\nx=1\n"},
      {"nothing moved", rows, {0, 1, 2}, std::nullopt},
      {"the older form and CR LF",
       "[row_0]\r\nkey=a\r\n[row_1]\r\nkey=b\r\n[rows:0]\r\n",
       {1},
       "[row_0]\r\nkey=b\r\n[rows:0]\r\n"},
      {"both forms in one file",
       "[row_0]\nkey=a\n[row:1]\nkey=b\n[row_2]\nkey=c\n",
       {2, 0},
       "[row_1]\nkey=a\n[row_0]\nkey=c\n"},
      {"a section of another family",
       "[row:0]\nkey=a\n[row:x]\nkey=b\n[rowing:1]\n",
       {-1},
       "[row:x]\nkey=b\n[rowing:1]\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ORVEX::numbered_rows_renumbered(c.text, "row", c.read_at), c.expected) << c.name;
}

TEST(read_numbers_by_key, TakesEachRowReadOnceByTheFirstRowWithItsKey) {
  // Key 20 was read as rows 1 and 2, so its first two present rows take those and the third gets
  // -1.
  EXPECT_EQ(ORVEX::read_numbers_by_key({10, 20, 20, 30}, {20, 30, 20, 20, 40}),
            (std::vector<int32_t>{1, 3, 2, -1, -1}));
  EXPECT_EQ(ORVEX::read_numbers_by_key({}, {5}), (std::vector<int32_t>{-1}));
}

}  // namespace
