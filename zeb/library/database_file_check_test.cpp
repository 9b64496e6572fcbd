// The check of an opened database that hands its data records to a reader
// one at a time: it refuses what the check by name refuses, and hands every
// data record of a file it passes, in the file's order, as a walk over the
// loaded records gives them, keeping none loaded.
#include "zeb/library/database_file_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "zeb/library/database_file_indexed.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

// What a reader takes of a data record: its series, start and values.
struct Taken {
  std::uint32_t variable;
  double start;
  std::vector<std::uint32_t> bits;
  std::vector<std::uint8_t> qualities;
  bool operator==(const Taken &) const = default;
};

Taken taken_of(const Binary_data_record_cowl &record) {
  Taken taken{record.get_variable_code(), record.get_time_stamp(), {}, {}};
  for (const float value : record.stored_values()) taken.bits.push_back(std::bit_cast<std::uint32_t>(value));
  taken.qualities.assign(record.stored_qualities().begin(), record.stored_qualities().end());
  return taken;
}

TEST(opened_database_fault, HandsEachDataRecordOnceAndRefusesAsTheCheckByName) {
  Temp_path source("handed_source");
  zeb_test::run_struct_script({"year", source.str()});
  const auto intact = zeb_test::file_bytes(source.path);
  ASSERT_EQ(intact.size(), 4112u);
  const auto patched = [&](std::size_t at, std::uint16_t count) {
    auto copy = intact;
    copy[at] = static_cast<unsigned char>(count & 0xFF);
    copy[at + 1] = static_cast<unsigned char>(count >> 8);
    return copy;
  };
  // The maximum's record at byte 28, the minimum's at byte 1876 (a third after them).
  struct Case {
    const char *what;
    std::vector<unsigned char> bytes;
    std::size_t handed;  // data records handed before the verdict
  };
  const Case cases[] = {
      {"intact", intact, 3},
      {"the maximum's count beyond its values", patched(34, 0xFFFF), 0},
      {"the minimum's count beyond its values", patched(1882, 0xFFFF), 1},
      {"cut inside the maximum's values", {intact.begin(), intact.begin() + 1000}, 0},
      {"the beginning-of-file record missing", {intact.begin() + 8, intact.end()}, 0},
  };
  for (const Case &c : cases) {
    Temp_path path("handed");
    zeb_test::write_bytes(path.path, c.bytes);
    // The records as a walk over the loaded records gives them.
    std::vector<Taken> loaded;
    {
      Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
      file.initialize();
      file.goto_BOF();
      while (const Binary_data_record_cowl *record = file.goto_next_data_record()) loaded.push_back(taken_of(*record));
    }
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    std::vector<Taken> handed;
    const std::optional<std::string> fault = opened_database_fault(
        file, [&handed](const Binary_data_record_cowl &record) { handed.push_back(taken_of(record)); });
    EXPECT_EQ(fault, database_fault(path.str())) << c.what;
    ASSERT_EQ(handed.size(), c.handed) << c.what;
    ASSERT_LE(handed.size(), loaded.size()) << c.what;
    for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], loaded[i]) << c.what << ", record " << i;
    if (fault) continue;
    EXPECT_EQ(handed.size(), loaded.size()) << c.what;
    for (const auto &node : file.get_index()) {
      if (is_data_code(node->get_code())) {
        EXPECT_FALSE(node->in_memory()) << c.what;
      }
    }
  }
}

}  // namespace
