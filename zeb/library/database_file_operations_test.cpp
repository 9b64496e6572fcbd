// Operations of the database file that the record round trips do not reach:
// the end-of-definitions marker, deleting one variable's records in years
// and the test of the current data record.
#include "zeb/library/database_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "zeb/library/binary_data_record.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_test_support.h"

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t tmax = 0x02870001;
constexpr std::uint32_t tmin = 0x03870001;

std::vector<std::uint16_t> codes_of(const char *path) {
  Database_file file(path, ORVEX::binary_mode_read, false);
  file.initialize();
  std::vector<std::uint16_t> codes;
  for (const auto &node : file.get_index()) codes.push_back(node->get_code());
  return codes;
}

TEST(Database_file, TheEndOfDefinitionsMarkerIsWrittenAtOnce) {
  Temp_path path("marker");
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    EXPECT_TRUE(file.write_end_definitions_marker());
    // On disk before the file is finished: after the 8 bytes of the
    // beginning-of-file marker, a record of code 0x42.
    const std::vector<unsigned char> bytes = zeb_test::file_bytes(writing.access().file_name());
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes[8], 0x42);
    EXPECT_EQ(bytes[9], 0x00);
  }
  EXPECT_EQ(codes_of(path.c_str()), (std::vector<std::uint16_t>{0x40, 0x42}));
}

TEST(Database_file, DeletesOnlyTheNamedVariablesRecordsInTheYears) {
  Temp_path path("delete_variable");
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    for (const std::uint32_t variable : {tmax, tmin})
      for (const double start : {2000001.0, 2003001.0}) {
        const Data_record_creation_layout daily(0x20, variable, 0x0100, UT_day, UT_year, 0);
        auto record = std::make_unique<Binary_data_record_clad>(daily, start, false);
        ORVEX::Quality_clad quality(0);
        record->set_at(0, 1.0f, quality, false);
        file.append_record(std::move(record), false);
      }
    file.finish();
    // Only tmax of 2000 lies wholly in 1999 to 2001; tmin and 2003 stay.
    EXPECT_EQ(file.delete_data_records_of_variable_in_years(1999, 2001, tmax), 1u);
    EXPECT_EQ(file.delete_data_records_of_variable_in_years(1999, 2001, 0x01A20001), 0u);
  }
  EXPECT_EQ(codes_of(path.c_str()), (std::vector<std::uint16_t>{0x40, 0x5F, 0x20, 0x20, 0x20}));
}

TEST(Database_file, CurrentDataRecordIsTargetOnlyForItsCodeAndVariable) {
  Temp_path path("target");
  zeb_test::Written_database writing(path.c_str());
  Database_file file(writing.access(), false);
  file.initialize();
  EXPECT_FALSE(file.current_data_record_is_target(0x20, tmax));  // no current record
  const Data_record_creation_layout daily(0x20, tmax, 0x0100, UT_day, UT_year, 0);
  file.append_record(std::make_unique<Binary_data_record_clad>(daily, 2000001.0, false), false);
  ASSERT_NE(file.goto_next_data_record(), nullptr);
  EXPECT_TRUE(file.current_data_record_is_target(0x20, tmax));
  EXPECT_FALSE(file.current_data_record_is_target(0x20, tmin));
  EXPECT_FALSE(file.current_data_record_is_target(0x2C, tmax));
}

}  // namespace
