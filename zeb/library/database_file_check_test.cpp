// The check of an opened database that hands its data records to a reader
// one at a time: it refuses what the check by name refuses, and hands every
// data record of a file it passes, in the file's order, as a walk over the
// loaded records gives them, keeping none loaded.
#include "zeb/library/database_file_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    // Opened as every reader opens it, and indexed by its records alone (the
    // variables they hold not indexed): the same records, the same verdict.
    for (const bool records_only : {false, true}) {
      SCOPED_TRACE(records_only ? "indexed by its records alone" : "indexed whole");
      Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
      if (records_only) file.index_records_only();
      file.initialize();
      if (records_only) {
        EXPECT_TRUE(file.get_variable_index().empty()) << c.what;
      }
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
}

// A daily series' record as stored: its code, the year, the step of a day,
// the variable, units, common quality or per-value qualities, and values
// (16-bit for code 0x30).
std::vector<unsigned char> series_record(std::uint16_t code, std::uint16_t year, std::uint32_t variable,
                                         const std::vector<float> &values, const std::vector<std::uint8_t> &qualities,
                                         std::uint8_t attribute = 0) {
  std::vector<unsigned char> body;
  const auto put = [&body](std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) body.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  put(values.size(), 2);
  put(year, 2);
  put(0x1900, 4);
  put(variable, 4);
  put(0x0100, 4);
  put(qualities.empty() ? attribute : 0x40, 1);
  for (const float value : values)
    if (code == 0x30)
      put(value == 1.5f ? 0x3E00 : value == 2.0f ? 0x4000 : 0x4100, 2);  // 1.5, 2 and 2.5 as half floats
    else
      put(std::bit_cast<std::uint32_t>(value), 4);
  body.insert(body.end(), qualities.begin(), qualities.end());
  std::vector<unsigned char> record;
  const auto header = [&record](std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) record.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  header(code, 2);
  header(body.size(), 4);
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

// Records of one code handed one after the other carry nothing of the one
// before: per-value qualities then a common quality, fewer values, another
// code between, a quality marked not valid.
TEST(opened_database_fault, HandsRecordsOfOneCodeEachAsItsOwn) {
  constexpr std::uint32_t tmax = 0x02870001, tmin = 0x03870001;
  std::vector<unsigned char> bytes = {0x40, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};  // beginning of file
  for (const auto &record :
       {series_record(0x20, 2019, tmax, {1.5f, 2.0f, 2.5f}, {0, 4, 0}),
        series_record(0x20, 2020, tmax, {3.0f, 4.0f}, {}), series_record(0x30, 2020, tmin, {1.5f, 2.0f, 2.5f}, {}),
        series_record(0x20, 2021, tmax, {5.0f, 6.0f, 7.0f, 8.0f}, {}, quality_not_valid),
        series_record(0x20, 2022, tmin, {9.0f}, {2})})
    bytes.insert(bytes.end(), record.begin(), record.end());
  Temp_path path("one_code");
  zeb_test::write_bytes(path.path, bytes);
  std::vector<Taken> loaded;
  {
    Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    file.goto_BOF();
    while (const Binary_data_record_cowl *record = file.goto_next_data_record()) loaded.push_back(taken_of(*record));
  }
  ASSERT_EQ(loaded.size(), 5u);
  Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::vector<Taken> handed;
  std::vector<std::uint32_t> units;
  EXPECT_EQ(opened_database_fault(file,
                                  [&](const Binary_data_record_cowl &record) {
                                    handed.push_back(taken_of(record));
                                    units.push_back(record.get_units_code());
                                  }),
            std::nullopt);
  EXPECT_EQ(handed, loaded);
  EXPECT_EQ(units, std::vector<std::uint32_t>(5, 0x0100));
}

// A database opened for reading that cuts its own file to nothing in place
// as its pass meets the first record, when asked to: another program cutting
// the file while it is opened (`cp` over it), at a known point of the pass.
class Cut_when_opened : public Database_file_indexed {
public:
  Cut_when_opened(const Temp_path &path_, bool cut_)
      : Database_file_indexed(path_.c_str(), ORVEX::binary_mode_read, false), path(path_.path), cut(cut_) {}

protected:
  void node_indexed(Node &node, const char *body) override {
    Database_file_indexed::node_indexed(node, body);
    if (cut) std::filesystem::resize_file(path, 0);
    cut = false;
  }

private:
  const std::filesystem::path path;
  bool cut;
};

// Run in a child process of its own: on a signal the child dies, and the
// test fails with the signal's number.
// A database cut in place while it is opened, or after it was opened and
// before or while its records are read, is refused as changed while it was
// read, as every reader that checks it says: never a signal (a mapping of
// the file would fault on the bytes cut off), and not called damaged.
TEST(opened_database_fault_DeathTest, RefusesADatabaseCutWhileItIsReadAsChanged) {
  Temp_path source("cut_source");
  zeb_test::run_struct_script({"year", source.str()});
  auto bytes = zeb_test::file_bytes(source.path);
  // Its records after the beginning-of-file record, again and again: many reads ahead.
  const std::vector<unsigned char> records(bytes.begin() + 28, bytes.end());
  while (bytes.size() < 256 * 1024) bytes.insert(bytes.end(), records.begin(), records.end());
  enum class When { opening, after_opening, reading_records };
  for (const When when : {When::opening, When::after_opening, When::reading_records}) {
    SCOPED_TRACE(static_cast<int>(when));
    Temp_path path("cut");
    zeb_test::write_bytes(path.path, bytes);
    EXPECT_EXIT(
        {
          Cut_when_opened file(path, when == When::opening);
          file.initialize();
          if (when == When::after_opening) std::filesystem::resize_file(path.path, 0);
          bool cut = false;
          const std::optional<std::string> fault = opened_database_fault(file, [&](const Binary_data_record_cowl &) {
            if (when == When::reading_records && !cut) std::filesystem::resize_file(path.path, 0);
            cut = true;
          });
          std::fprintf(stderr, "fault '%s'\n", fault.value_or("none").c_str());
          std::exit(0);
        },
        testing::ExitedWithCode(0), "fault 'it changed while it was read'");
  }
}

}  // namespace
