#include "orvex/dbase/generic_data_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvex/dbase/data_source_dbase.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ORVEX::Data_source_dBase;
using ORVEX::VV_abstract_entry;
using Record = ORVEX::Generic_data_record;

// A table made of chosen fields, one record whose field texts are given.
class Generic_data_record : public ::testing::Test {
protected:
  void make_table(const std::vector<Data_source_dBase::Field_item> &fields, const std::vector<std::string> &texts) {
    Data_source_dBase table(path.string(), 3);
    for (const auto &field : fields)
      table.ref_prepared_fields().push_back(std::make_unique<Data_source_dBase::Field_item>(field));
    Record record("none");
    std::vector<std::string> values(texts);
    for (std::size_t i = 0; i < fields.size(); ++i) record.expect_string(fields[i].name, values[i], 255);
    record.set_has_structure(true);
    ASSERT_TRUE(table.set(record, false));
  }

  const test_support::Temporary_file table_file{"table.dbf"};
  const fs::path path = table_file.path;
};

TEST_F(Generic_data_record, StartsWithEmptyPools) {
  const Record record("none");
  EXPECT_EQ(record.get_primary_section_name(), "none");
  EXPECT_EQ(record.string_count + record.float_count + record.integer_count + record.flag_count, 0);
  ASSERT_EQ(record.strings.size(), 20u);
  ASSERT_EQ(record.floats.size(), 200u);
  ASSERT_EQ(record.integers.size(), 200u);
  ASSERT_EQ(record.flags.size(), 20u);
  for (const auto &text : record.strings) EXPECT_TRUE(text.empty());
  for (float value : record.floats) EXPECT_EQ(value, 0.0f);
  for (std::int32_t value : record.integers) EXPECT_EQ(value, 0);
  for (bool flag : record.flags) EXPECT_FALSE(flag);
}

TEST_F(Generic_data_record, RedeclaredKeyTakesNoSecondVariable) {
  Record record("none");
  VV_abstract_entry *first = record.expect_next_int32("ID");
  EXPECT_EQ(record.expect_next_int32("ID"), first);
  EXPECT_EQ(record.integer_count, 1);
}

TEST_F(Generic_data_record, NumericFieldsBindByTheirDecimals) {
  make_table({{"WITH_DEC", 'N', 8, 2},
              {"WHOLE", 'N', 8, 0},
              {"FLOAT", 'F', 10, 3},
              {"DAY", 'D', 8, 0},
              {"TEXT", 'C', 6, 0},
              {"MEMO", 'M', 10, 0},
              {"FLAG", 'L', 1, 0},
              {"OTHER", 'B', 8, 0}},
             {"12.25", "-42", "0.125", "20240131", "abc", "memo", "T", "x"});
  Data_source_dBase table(path.string(), 1);
  const std::unique_ptr<Record> record = table.render_generic_record();
  EXPECT_EQ(record->float_count, 2);
  EXPECT_EQ(record->integer_count, 2);
  EXPECT_EQ(record->string_count, 2);
  EXPECT_EQ(record->flag_count, 1);
  ASSERT_TRUE(table.get_next(*record));
  EXPECT_FLOAT_EQ(record->floats[0], 12.25f);
  EXPECT_FLOAT_EQ(record->floats[1], 0.125f);
  EXPECT_EQ(record->integers[0], -42);
  EXPECT_EQ(record->integers[1], 20240131);
  EXPECT_EQ(record->strings[0], "abc");
  EXPECT_EQ(record->strings[1], "memo");
  EXPECT_TRUE(record->flags[0]);
  EXPECT_EQ(record->get_current_section()->find_entry("OTHER"), nullptr);
}

TEST_F(Generic_data_record, PoolsGrowForTablesWithManyFieldsOfOneKind) {
  std::vector<Data_source_dBase::Field_item> fields;
  std::vector<std::string> texts;
  for (int i = 0; i < 25; ++i) {
    fields.emplace_back("T" + std::to_string(i), 'C', 4, 0);
    texts.push_back("t" + std::to_string(i));
  }
  for (int i = 0; i < 210; ++i) {
    fields.emplace_back("N" + std::to_string(i), 'N', 5, 0);
    texts.push_back(std::to_string(i));
  }
  make_table(fields, texts);
  Data_source_dBase table(path.string(), 1);
  const std::unique_ptr<Record> record = table.render_generic_record();
  EXPECT_EQ(record->string_count, 25);
  EXPECT_EQ(record->integer_count, 210);
  ASSERT_TRUE(table.get_next(*record));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(record->strings[i], "t" + std::to_string(i));
  for (int i = 0; i < 210; ++i) EXPECT_EQ(record->integers[i], i);
}

}  // namespace
