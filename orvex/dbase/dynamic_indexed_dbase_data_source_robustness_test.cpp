/*
 * Feeds altered dBase files to the plain source and to the indexed ones, which must survive them.
 * One test takes damaged variants of the fixture tables and checks no search result, so it passes
 * by reaching its end. The other overwrites chosen header bytes of one table and also limits the
 * time taken. Both write their bytes to a temporary folder and run the same walk before the key
 * searches.
 */
#include "orvex/dbase/dynamic_indexed_dbase_data_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "orvex/dbase/generic_data_record.h"
#include "platform/os/testdata/damaged_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

const std::string testdata = TESTDATA_DIR;
constexpr std::int32_t read_only = 1;

// Walks the whole table forwards and backwards, and by record number.
void walk(Data_source_dBase &table) {
  std::unique_ptr<Generic_data_record> record = table.render_generic_record();
  if (!record) return;
  int steps = 0;
  // Counts at most 1000 steps, so a huge record count in the header cannot make this loop long;
  // the backward walk uses up the same count.
  for (bool more = table.goto_first(); more && steps < 1000; more = table.get_next(*record)) ++steps;
  table.goto_last();
  table.get(*record);
  while (steps-- > 0 && table.goto_prev()) table.get(*record);
  for (std::int32_t number : {0, 1, 2, -1, 1000000, 0x7FFFFFFF}) {
    table.goto_record(number);
    table.get(*record);
  }
  table.get_field_type("NAME");
}

// Every table of the fixtures, damaged, through the plain and the indexed
// sources.
TEST(Dynamic_indexed_dBase_data_source, DamagedTablesAreReadWithoutFault) {
  test_support::Temporary_folder folder;
  test_support::Damaged_input damage(20261219);
  for (const char *name : {"stations.dbf", "components.dbf", "samples.dbf", "layers.dbf"}) {
    // A fixture that cannot be read becomes an empty text, which the next line reports by name.
    const std::string valid = test_support::read_file(testdata + "/" + name).value_or("");
    ASSERT_FALSE(valid.empty()) << name;
    for (const std::string &bytes : damage.variants(valid, 120)) {
      // Each variant replaces the one before under the same name.
      const std::string path = folder.write("damaged.dbf", bytes);
      {
        Data_source_dBase table(path, read_only);
        walk(table);
      }
      Dynamic_int32_indexed_dBase_data_source by_code(path, "CODE", read_only);
      // Builds the index over the damaged records, which reads the key field of each record the
      // walk reaches.
      by_code.find_record(1, true);
      by_code.find_record(10, false);
      Dynamic_int32_int32_indexed_dBase_data_source by_component(path, "POLY_ID", "CMP", read_only);
      by_component.find_record(10, 1, true);
      Dynamic_string_int32_indexed_dBase_data_source by_name(path, "NAME", "ELEV", read_only);
      by_name.find_record("Pullman", 766, true);
    }
  }
}

// Header fields set to extreme values: record count, header and record
// lengths, and a field length.
TEST(Dynamic_indexed_dBase_data_source, ExtremeHeaderValuesStayBounded) {
  test_support::Temporary_folder folder;
  const std::string valid = test_support::read_file(testdata + "/components.dbf").value_or("");
  // The furthest patch writes one byte at offset 32 + 16 = 48, so the table needs at least 49
  // bytes.
  ASSERT_GT(valid.size(), 48u);
  // Puts the low width bytes of value at offset, lowest byte first, as dBase headers store their
  // numbers.
  struct Patch {
    std::size_t offset, width;
    std::uint32_t value;
  };
  // Each inner list is applied as a whole to a fresh copy. Offset 4 holds the record count, 8 the
  // header length, 10 the record length, and 32 + 16 the length of the first field. Read as int32,
  // 0xFFFFFFFF and 0x80000000 are negative counts.
  const std::vector<std::vector<Patch>> cases = {
      {{4, 4, 0x7FFFFFFF}},
      {{4, 4, 0xFFFFFFFF}},
      {{4, 4, 0x80000000u}},
      {{4, 4, 0}},
      {{8, 2, 0}},
      {{8, 2, 0xFFFF}},
      {{8, 2, 33}},
      {{10, 2, 0}},
      {{10, 2, 1}},
      {{10, 2, 0xFFFF}},
      {{32 + 16, 1, 0xFF}},
      {{32 + 16, 1, 0}},
      // No fields and records of no bytes, very many of them counted.
      {{8, 2, 33}, {10, 2, 0}, {4, 4, 0x7FFFFFFF}},
      {{0, 1, 0}, {10, 2, 0}, {4, 4, 0x7FFFFFFF}},
  };
  for (const std::vector<Patch> &patches : cases) {
    std::string bytes = valid;
    std::string described;
    for (const Patch &patch : patches) {
      // For value 33 and width 2 this writes the bytes 0x21 and 0x00.
      for (std::size_t b = 0; b < patch.width; ++b) bytes[patch.offset + b] = static_cast<char>(patch.value >> (8 * b));
      described += " offset " + std::to_string(patch.offset) + "=" + std::to_string(patch.value);
    }
    const std::string path = folder.write("patched.dbf", bytes);
    // The time covers opening, walking and indexing. The index build has no step cap like that of
    // walk, so its end depends on goto_next failing.
    const auto start = std::chrono::steady_clock::now();
    {
      Data_source_dBase table(path, read_only);
      walk(table);
    }
    Dynamic_int32_int32_indexed_dBase_data_source by_component(path, "POLY_ID", "CMP", read_only);
    by_component.find_record(10, 1, true);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, test_support::hang_bound) << described;
  }
}

}  // namespace
}  // namespace ORVEX
