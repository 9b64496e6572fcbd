#include "zeb/library/binary_data_record.h"

#include "zeb/library/database_file.h"
#include "zeb/library/zeb_test_support.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t tmax = 0x02870001;
const Data_record_creation_layout daily_layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
const Data_record_creation_layout unpresized_layout(0x20, tmax, 0x0100, UT_day, 0, 0);

float store(Binary_data_record_cowl &record, std::int32_t index, float value, std::int32_t &quality_code,
            bool override_safety = false) {
  ORVEX::Quality_clad quality(quality_code);
  const float kept = record.set_at(index, value, quality, override_safety);
  quality_code = quality.get_code();
  return kept;
}

TEST(Binary_data_record_clad, ReplacesOnlyBySameOrBetterQualityUnlessOverridden) {
  struct Case {
    int stored;
    int offered;
    bool override_safety;
    float held;
    int quality_after;
    int quality_at_1;
  };
  const std::vector<Case> cases = {
      {0, 4, false, 1.0f, 0, 0},  // an estimate does not replace a measurement
      {0, 4, true, 5.0f, 4, 4},   // unless overridden
      {4, 4, false, 5.0f, 4, 4},  // equal qualities replace
      {4, 0, false, 5.0f, 0, 0},
  };
  for (const auto &c : cases) {
    Binary_data_record_clad record(unpresized_layout, 2021001.0, false);
    for (int i = 0; i < 3; ++i) {
      std::int32_t q = c.stored;
      store(record, i, 1.0f, q);
    }
    std::int32_t q = c.offered;
    EXPECT_EQ(store(record, 1, 5.0f, q, c.override_safety), c.held);
    EXPECT_EQ(q, c.quality_after);
    EXPECT_EQ(record.quality_at(1), c.quality_at_1);
    EXPECT_EQ(record.has_attribute_markers(), c.quality_at_1 != c.stored);
  }
}

TEST(Binary_data_record_clad, UnstoredIndexesReadMissing) {
  Binary_data_record_clad presized(daily_layout, 2020075.5, false);
  EXPECT_EQ(presized.get_time_stamp(), 2020001.0);
  ASSERT_EQ(presized.get_num_values(), 366u);
  EXPECT_FALSE(presized.has_valid_values());
  std::int32_t q = 0;
  store(presized, 10, 3.0f, q);
  EXPECT_EQ(presized.quality_at(9), quality_missing);
  EXPECT_EQ(presized.quality_at(10), 0);
  EXPECT_EQ(presized.quality_at(11), quality_missing);
  EXPECT_TRUE(presized.has_valid_values());

  // A record created empty that first receives index 5: 0 to 4 were never stored.
  Binary_data_record_clad empty(unpresized_layout, 2021001.0, false);
  q = 0;
  store(empty, 5, 7.0f, q);
  for (int i = 0; i < 5; ++i) {
    ORVEX::Quality_clad quality(191);
    EXPECT_EQ(empty.get_at(i, quality), 0.0f);
    EXPECT_EQ(quality.get_code(), quality_missing) << i;
  }
  EXPECT_EQ(empty.quality_at(5), 0);
  EXPECT_EQ(empty.quality_at(6), quality_missing);
  EXPECT_EQ(empty.quality_at(-1), quality_missing);
}

// Records reuse the memory of records dropped before them: a new record
// holds none of their values or qualities.
TEST(Binary_data_record_clad, ANewRecordHoldsNothingOfADroppedOne) {
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<Binary_data_record_clad>> dropped;
    for (int r = 0; r < 4; ++r) {
      dropped.push_back(std::make_unique<Binary_data_record_clad>(daily_layout, 2020001.0, false));
      for (int i = 0; i < 366; ++i) {
        std::int32_t q = 1;
        store(*dropped.back(), i, 42.0f, q);
      }
    }
    dropped.clear();
    const Binary_data_record_clad bare(0x20);
    EXPECT_TRUE(bare.stored_values().empty());
    EXPECT_TRUE(bare.stored_qualities().empty());
    Binary_data_record_clad empty(unpresized_layout, 2021001.0, false);
    EXPECT_TRUE(empty.stored_values().empty());
    std::int32_t q = 0;
    store(empty, 3, 7.0f, q);
    EXPECT_EQ(empty.stored_values().size(), 4u);
    EXPECT_EQ(empty.quality_at(2), quality_missing);
    EXPECT_EQ(empty.value_at(2), 0.0f);
    const Binary_data_record_clad presized(daily_layout, 2021001.0, false);
    ASSERT_EQ(presized.stored_values().size(), 365u);
    EXPECT_FALSE(presized.has_valid_values());
    for (int i = 0; i < 365; ++i) {
      EXPECT_EQ(presized.value_at(i), 0.0f) << i;
      EXPECT_EQ(presized.quality_at(i), quality_missing) << i;
    }
  }
}

TEST(Binary_data_record_clad, AllQualitiesEqualConsolidateAtWrite) {
  Binary_data_record_clad record(daily_layout, 2021001.0, false);
  for (std::int32_t i = 0; i < 365; ++i) {
    std::int32_t q = 2;
    store(record, i, static_cast<float>(i), q);
  }
  EXPECT_TRUE(record.has_attribute_markers());
  record.identify_IO();
  EXPECT_FALSE(record.has_attribute_markers());
  EXPECT_EQ(record.attribute, 2);
  EXPECT_EQ(record.compute_record_body_size(), 12u + 4 + 1 + 365 * 4);
}

TEST(Binary_data_record_clad, DumpListsPerValueQualities) {
  Binary_data_record_clad record(unpresized_layout, 2021001.0, false);
  const int qualities[] = {0, 4, 0};
  for (int i = 0; i < 3; ++i) {
    std::int32_t q = qualities[i];
    store(record, i, 1.5f + 0.5f * i, q);
  }
  std::ostringstream dump;
  record.write(dump, 0);
  EXPECT_NE(dump.str().find("heterogeneous: [0x0, 0x4, 0x0]"), std::string::npos) << dump.str();
  EXPECT_NE(dump.str().find("value: [1.5, 2, 2.5]"), std::string::npos) << dump.str();
  EXPECT_NE(dump.str().find("# count 3"), std::string::npos) << dump.str();
}

TEST(Binary_data_record_clad, DecidesSixteenBitStorageByPrecision) {
  struct Case {
    std::vector<float> values;
    bool float16;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {{1.5f, 2.0f, 2.5f}, true}, {{0.1f, 1.0f}, true}, {{1.5f, 12.345f}, false}, {{nan}, false}, {{inf}, false},
  };
  for (const auto &c : cases) {
    Binary_data_record_clad record(unpresized_layout, 2021001.0, true);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      std::int32_t q = 0;
      store(record, static_cast<std::int32_t>(i), c.values[i], q);
    }
    ::testing::internal::CaptureStderr();
    record.identify_IO();
    EXPECT_EQ(record.get_code_for_writing(), c.float16 ? 0x30 : 0x20) << c.values.back();
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.find("output inprecision::") != std::string::npos, !c.float16) << message;
  }
  Binary_data_record_clad not_allowed(unpresized_layout, 2021001.0, false);
  std::int32_t q = 0;
  store(not_allowed, 0, 1.5f, q);
  EXPECT_EQ(not_allowed.get_code_for_writing(), 0x20);
}

TEST(Binary_data_record_clad, SingleValueAndTimeStepRules) {
  Binary_data_record_clad scalar(0x03);
  scalar.identify_IO();
  EXPECT_EQ(scalar.compute_record_body_size(), 7u);

  // A series whose time step reads above 0x1F00 is treated as daily.
  Binary_data_record_clad odd(0x20);
  odd.time_step = 0x2000;
  odd.time_stamp = 2021001.0;
  ORVEX::Quality_clad quality(0);
  odd.set_value(4.0f, quality, 2021003.0, false);
  EXPECT_EQ(odd.get_time_step(), UT_day);
  EXPECT_EQ(odd.value_at(2), 4.0f);

  // A time step without index rule stores nothing.
  Binary_data_record_clad fortnightly(0x20);
  fortnightly.time_step = UT_fortnight;
  ORVEX::Quality_clad q0(0);
  fortnightly.set_value(1.0f, q0, 2021010.0, false);
  EXPECT_EQ(fortnightly.get_num_values(), 0u);
  EXPECT_EQ(q0.get_code(), quality_not_valid);
}

TEST(Binary_data_record_clad, LatestDateTimeIsTheLastValidValue) {
  Binary_data_record_clad record(unpresized_layout, 2021001.0, false);
  for (std::int32_t i = 0; i < 365; ++i) {
    std::int32_t q = 0;
    store(record, i, 1.0f, q);
  }
  EXPECT_EQ(record.get_latest_date_time(0.0), 2021365.0);
  EXPECT_EQ(record.get_earliest_date_time(9999999.0), 2021001.0);
  Binary_data_record_clad presized(daily_layout, 2021001.0, false);
  EXPECT_EQ(presized.get_latest_date_time(0.0), 0.0);
  EXPECT_EQ(presized.get_earliest_date_time(9999999.0), 9999999.0);
}

// Writes one record into a new file, then loads it back.
class Binary_data_record_file : public ::testing::Test {
protected:
  Temp_path path{"record_file"};
  void write(std::unique_ptr<Binary_data_record_clad> record, bool allow_float16) {
    Database_file file(path.c_str(), ORVEX::binary_mode_read_write, allow_float16);
    file.initialize();
    file.append_record(std::move(record), false);
  }
};

TEST_F(Binary_data_record_file, CommonQualityWithBitSixSurvivesTheFile) {
  auto record = std::make_unique<Binary_data_record_clad>(unpresized_layout, 2021001.0, false);
  for (int i = 0; i < 3; ++i) {
    std::int32_t q = 65;  // calculated from estimated
    store(*record, i, 1.0f + i, q);
  }
  write(std::move(record), false);
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.goto_BOF();
  Binary_data_record_cowl *read = file.goto_next_data_record();
  ASSERT_NE(read, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read->quality_at(i), 65);
    EXPECT_EQ(read->value_at(i), 1.0f + i);
  }
}

TEST_F(Binary_data_record_file, SixteenBitRecordFallsBackWhenAChangedValueNeedsMore) {
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3_float16"));
  {
    Database_file file(path.c_str(), ORVEX::binary_mode_read_write, false);
    file.initialize();
    file.goto_BOF();
    Binary_data_record_cowl *record = file.goto_next_data_record();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->stores_float16());
    std::int32_t q = 0;
    ::testing::internal::CaptureStderr();
    store(*record, 1, 12.345f, q);
    file.finish();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("output inprecision::"), std::string::npos);
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.goto_BOF();
  Binary_data_record_cowl *record = file.goto_next_data_record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->get_code(), 0x20);
  EXPECT_EQ(record->value_at(1), 12.345f);
  EXPECT_EQ(record->value_at(2), 2.5f);
}

TEST_F(Binary_data_record_file, ValuesAllSetMissingAreWrittenBack) {
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3"));
  {
    Database_file file(path.c_str(), ORVEX::binary_mode_read_write, false);
    file.initialize();
    file.goto_BOF();
    Binary_data_record_cowl *record = file.goto_next_data_record();
    for (int i = 0; i < 3; ++i) {
      std::int32_t q = quality_missing;
      store(*record, i, 0.0f, q, true);
    }
    EXPECT_FALSE(record->has_valid_values());
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  file.goto_BOF();
  Binary_data_record_cowl *record = file.goto_next_data_record();
  ASSERT_NE(record, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(record->quality_at(i), quality_missing);
}

TEST_F(Binary_data_record_file, CountBeyondTheBodyIsRefused) {
  auto bytes = zeb_test::python_fixture("daily_3");
  bytes[8 + 6] = 200;  // value count 200 in a body that holds 3
  zeb_test::write_bytes(path.path, bytes);
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  ASSERT_EQ(file.record_count(), 2u);
  file.goto_BOF();
  EXPECT_EQ(file.goto_next_data_record(), nullptr);
}

}  // namespace
