/*
 * Checks how data records keep their values and qualities, first in memory and then through a file
 * and back. The in-memory tests mostly build records from two shared layouts and store through one
 * helper, which hands back both the value held and its quality. Tests that change a file let the
 * writing database go out of scope before a second one opens the same path. The last part makes
 * pseudo-random records from seeds and runs them along two paths, one in whole pieces and one
 * field by field. Both must give the same bytes and the same state, even when bytes of the file
 * are damaged.
 */
#include "zeb/library/binary_data_record.h"

#include "zeb/library/database_file.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/zeb_test_support.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

constexpr std::uint32_t tmax = 0x02870001;
// The span of UT_year moves the stamp to 1 January and gives the record all its slots at creation,
// 365 or 366 by the year of the stamp.
const Data_record_creation_layout daily_layout(0x20, tmax, 0x0100, UT_day, UT_year, 0);
// A span of 0 keeps the stamp as given and creates no slots; the record grows as values are
// stored.
const Data_record_creation_layout unpresized_layout(0x20, tmax, 0x0100, UT_day, 0, 0);

// Returns what the record holds at the index after the call, which is the old value when the new
// one is refused. The quality goes in and comes out through quality_code, so a caller that stores
// in a loop must set it again for each value.
float store(Binary_data_record_cowl &record, std::int32_t index, float value, std::int32_t &quality_code,
            bool override_safety = false) {
  ORVEX::Quality_clad quality(quality_code);
  const float kept = record.set_at(index, value, quality, override_safety);
  quality_code = quality.get_code();
  return kept;
}

// Each case fills three values with one quality and then offers 5.0 at index 1. A refused offer
// returns the stored 1.0 and sets the caller's quality to the stored one: offering 4 over 0 leaves
// q at 0.
TEST(Binary_data_record_clad, ReplacesOnlyBySameOrBetterQualityUnlessOverridden) {
  struct Case {
    int stored;
    int offered;
    bool override_safety;
    float held;
    int quality_after;
    int quality_at_1;
  };
  // Reading a row: stored quality, offered quality, override, value held afterwards, quality
  // handed back, quality kept at index 1.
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
    // Per-value markers appear only once index 1 differs from its neighbours. Replacing 4 by 4
    // leaves one common quality and no markers; 4 by 0 needs them.
    EXPECT_EQ(record.has_attribute_markers(), c.quality_at_1 != c.stored);
  }
}

TEST(Binary_data_record_clad, UnstoredIndexesReadMissing) {
  // The stamp is noon on day 75 of a leap year. The yearly span moves it to 2020001, and the slot
  // count follows that year: 366.
  Binary_data_record_clad presized(daily_layout, 2020075.5, false);
  EXPECT_EQ(presized.get_time_stamp(), 2020001.0);
  ASSERT_EQ(presized.get_num_values(), 366u);
  EXPECT_FALSE(presized.has_valid_values());
  std::int32_t q = 0;
  // One stored value must not make its neighbours valid: indexes 9 and 11 stay missing, though
  // their slots exist.
  store(presized, 10, 3.0f, q);
  EXPECT_EQ(presized.quality_at(9), quality_missing);
  EXPECT_EQ(presized.quality_at(10), 0);
  EXPECT_EQ(presized.quality_at(11), quality_missing);
  EXPECT_TRUE(presized.has_valid_values());

  // A record created empty that first receives index 5: 0 to 4 were never stored.
  Binary_data_record_clad empty(unpresized_layout, 2021001.0, false);
  q = 0;
  // Storing at index 5 makes the record six values long. The gap from 0 to 4 has to be filled with
  // 0.0 and the missing quality, since none of it was given by a caller.
  store(empty, 5, 7.0f, q);
  for (int i = 0; i < 5; ++i) {
    ORVEX::Quality_clad quality(191);
    EXPECT_EQ(empty.get_at(i, quality), 0.0f);
    EXPECT_EQ(quality.get_code(), quality_missing) << i;
  }
  EXPECT_EQ(empty.quality_at(5), 0);
  // An index past the last value and a negative one both read as missing instead of reaching
  // outside the stored values.
  EXPECT_EQ(empty.quality_at(6), quality_missing);
  EXPECT_EQ(empty.quality_at(-1), quality_missing);
}

// Records reuse the memory of records dropped before them: a new record
// holds none of their values or qualities.
TEST(Binary_data_record_clad, ANewRecordHoldsNothingOfADroppedOne) {
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<Binary_data_record_clad>> dropped;
    // Four full records of 42.0 with quality 1 are dropped at once, so leftovers in reused memory
    // would show up as 42 or as quality 1 in the records made below.
    for (int r = 0; r < 4; ++r) {
      dropped.push_back(std::make_unique<Binary_data_record_clad>(daily_layout, 2020001.0, false));
      for (int i = 0; i < 366; ++i) {
        std::int32_t q = 1;
        store(*dropped.back(), i, 42.0f, q);
      }
    }
    dropped.clear();
    // A record made from a code alone has no layout to size it, so it must start with no values
    // and no qualities.
    const Binary_data_record_clad bare(0x20);
    EXPECT_TRUE(bare.stored_values().empty());
    EXPECT_TRUE(bare.stored_qualities().empty());
    Binary_data_record_clad empty(unpresized_layout, 2021001.0, false);
    EXPECT_TRUE(empty.stored_values().empty());
    std::int32_t q = 0;
    // Growing to index 3 gives four values; the three before it must be filled afresh, not merely
    // uncovered in reused memory.
    store(empty, 3, 7.0f, q);
    EXPECT_EQ(empty.stored_values().size(), 4u);
    EXPECT_EQ(empty.quality_at(2), quality_missing);
    EXPECT_EQ(empty.value_at(2), 0.0f);
    const Binary_data_record_clad presized(daily_layout, 2021001.0, false);
    // 2021 has 365 days, one fewer than the dropped records held, so the new record fits wholly
    // within the size of an old one.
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
  // The qualities are still kept per value here, although all 365 are now 2. They are merged by
  // identify_IO, not by the store that makes the last one equal.
  EXPECT_TRUE(record.has_attribute_markers());
  record.identify_IO();
  EXPECT_FALSE(record.has_attribute_markers());
  EXPECT_EQ(record.attribute, 2);
  // The first 12 bytes are the count (2), the year (2), the time step (4) and the variable (4).
  // The units add 4, the one common quality 1, and the floats 365 * 4, which makes 1477. Per-value
  // qualities would add to this, so the size is right only after identify_IO has merged them.
  EXPECT_EQ(record.compute_record_body_size(), 12u + 4 + 1 + 365 * 4);
}

TEST(Binary_data_record_clad, DumpListsPerValueQualities) {
  Binary_data_record_clad record(unpresized_layout, 2021001.0, false);
  // The middle quality differs, which makes the dump list the qualities one by one in hexadecimal.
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
  // Neither NaN nor infinity may go into 16-bit storage, even as the only value of a record.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The test is of precision kept, not of exact equality: 0.1 has no exact binary form and still
  // passes, while the five digits of 12.345 do not. One such value keeps the whole series in 32
  // bits, as 1.5 beside 12.345 shows.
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
    // The capture has to be open before this call, so that a message given while the storage is
    // decided is caught. It must appear for each refusal and stay away otherwise.
    record.identify_IO();
    EXPECT_EQ(record.get_code_for_writing(), c.float16 ? 0x30 : 0x20) << c.values.back();
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.find("output inprecision::") != std::string::npos, !c.float16) << message;
  }
  // The last constructor argument permits 16-bit storage. Without it even 1.5, which would fit, is
  // written as 0x20.
  Binary_data_record_clad not_allowed(unpresized_layout, 2021001.0, false);
  std::int32_t q = 0;
  store(not_allowed, 0, 1.5f, q);
  EXPECT_EQ(not_allowed.get_code_for_writing(), 0x20);
}

TEST(Binary_data_record_clad, SingleValueAndTimeStepRules) {
  // Code 0x03 is a single value without variable or units: 2 bytes of year, 1 of quality and 4 of
  // value make the 7 expected below.
  Binary_data_record_clad scalar(0x03);
  // The flags for the fields present are set from the code here, so this comes before asking for
  // the size.
  scalar.identify_IO();
  EXPECT_EQ(scalar.compute_record_body_size(), 7u);

  // A series whose time step reads above 0x1F00 is treated as daily.
  Binary_data_record_clad odd(0x20);
  odd.time_step = 0x2000;
  odd.time_stamp = 2021001.0;
  ORVEX::Quality_clad quality(0);
  // 2021003 is two days after the stamp, so under the daily rule the value lands at index 2. The
  // call also changes the record's time step to UT_day, as the next check shows.
  odd.set_value(4.0f, quality, 2021003.0, false);
  EXPECT_EQ(odd.get_time_step(), UT_day);
  EXPECT_EQ(odd.value_at(2), 4.0f);

  // A time step without index rule stores nothing.
  Binary_data_record_clad fortnightly(0x20);
  fortnightly.time_step = UT_fortnight;
  ORVEX::Quality_clad q0(0);
  // With no index for the date, the value is dropped and the caller learns of it only through the
  // quality, which turns from 0 to quality_not_valid.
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
  // The argument is the bound found so far: a later valid value replaces 0.0, an earlier one
  // replaces 9999999.0. Value 364, the last, falls on day 365.
  EXPECT_EQ(record.get_latest_date_time(0.0), 2021365.0);
  EXPECT_EQ(record.get_earliest_date_time(9999999.0), 2021001.0);
  Binary_data_record_clad presized(daily_layout, 2021001.0, false);
  // Slots that exist but are missing do not count, so a record without valid values hands the
  // bound back unchanged.
  EXPECT_EQ(presized.get_latest_date_time(0.0), 0.0);
  EXPECT_EQ(presized.get_earliest_date_time(9999999.0), 9999999.0);
}

// Writes one record into a new file, then loads it back.
class Binary_data_record_file : public ::testing::Test {
protected:
  Temp_path path{"record_file"};
  // The record passes to the file, so a test must not use it afterwards. Both database objects end
  // with this call, the file before the writer it depends on, so the path can be opened for
  // reading as soon as it returns.
  void write(std::unique_ptr<Binary_data_record_clad> record, bool allow_float16) {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), allow_float16);
    file.initialize();
    file.append_record(std::move(record), false);
  }
};

TEST_F(Binary_data_record_file, CommonQualityWithBitSixSurvivesTheFile) {
  auto record = std::make_unique<Binary_data_record_clad>(unpresized_layout, 2021001.0, false);
  for (int i = 0; i < 3; ++i) {
    // 65 is 64 + 1. All three qualities are equal and can be kept as one common byte; if bit six
    // were masked off on the way, they would read back as 1.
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

// A record read takes the storage of records dropped before it with the
// values they held: every value it holds is the file's, whether it holds
// fewer values than they did or more.
TEST_F(Binary_data_record_file, ARecordReadHoldsTheFilesValuesNotThoseOfOnesDroppedBefore) {
  // The counts fall and rise in turn, so a record read may be shorter or longer than those dropped
  // before it.
  for (const int count : {366, 3, 400, 365, 1}) {
    SCOPED_TRACE(count);
    auto record = std::make_unique<Binary_data_record_clad>(unpresized_layout, 2021001.0, false);
    for (int i = 0; i < count; ++i) {
      std::int32_t q = 0;
      // The count is part of each value, so the same index differs from round to round: index 1
      // holds 366.5 in the first round and 3.5 in the second.
      store(*record, i, static_cast<float>(count) + 0.5f * static_cast<float>(i), q);
    }
    // Without this, the record of an earlier round would still come first in the file and be the
    // one read below. On the first round there may be nothing to remove, which is no error.
    std::filesystem::remove(path.c_str());
    write(std::move(record), false);
    Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(file.initialize());
    file.goto_BOF();
    const Binary_data_record_cowl *read = file.goto_next_data_record();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->get_values().size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(read->value_at(i), static_cast<float>(count) + 0.5f * static_cast<float>(i)) << i;
  }
}

TEST_F(Binary_data_record_file, SixteenBitRecordFallsBackWhenAChangedValueNeedsMore) {
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3_float16"));
  {
    zeb_test::Written_database writing(path.c_str());
    // 16-bit storage is not allowed for this file, yet a record already stored so is still read as
    // such and says so.
    Database_file file(writing.access(), false);
    file.initialize();
    file.goto_BOF();
    Binary_data_record_cowl *record = file.goto_next_data_record();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->stores_float16());
    std::int32_t q = 0;
    ::testing::internal::CaptureStderr();
    store(*record, 1, 12.345f, q);
    // The changed record goes out here, so the capture has to stay open until after it for the
    // message to be seen.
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
  // The untouched neighbour must survive the move from 16 to 32 bits with its value intact.
  EXPECT_EQ(record->value_at(2), 2.5f);
}

TEST_F(Binary_data_record_file, ValuesAllSetMissingAreWrittenBack) {
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("daily_3"));
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    file.goto_BOF();
    Binary_data_record_cowl *record = file.goto_next_data_record();
    for (int i = 0; i < 3; ++i) {
      std::int32_t q = quality_missing;
      // The override lets the missing quality replace whatever quality the file holds; without it
      // a better one would stay.
      store(*record, i, 0.0f, q, true);
    }
    // A record with no valid value left still has to be written, or the old values would come back
    // on the next reading. No finish call is made here: the change reaches the file as the objects
    // of this block end.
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
  // The data record starts at byte 8. Its header takes 6 bytes, 2 of code and 4 of length, and the
  // body opens with the count, so byte 14 is where the count begins.
  bytes[8 + 6] = 200;  // value count 200 in a body that holds 3
  zeb_test::write_bytes(path.path, bytes);
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  // The record is still counted, because its header and stated length are unchanged; only loading
  // its body fails, and that gives null.
  ASSERT_EQ(file.record_count(), 2u);
  file.goto_BOF();
  EXPECT_EQ(file.goto_next_data_record(), nullptr);
}

}  // namespace

namespace whole_record {

// A file that takes and gives every field one at a time: the reading and
// writing of records field by field, as a file without bytes read ahead or
// waiting to be written would have them.
class Field_by_field_file : public ORVEX::Binary_file_fstream {
public:
  using ORVEX::Binary_file_fstream::Binary_file_fstream;
  // A null answer sends a reader such as read_header_part to its branch that fetches one field
  // after another.
  const char *take_bytes_ahead(std::size_t) override { return nullptr; }
  char *take_room_to_write(std::size_t) override { return nullptr; }
};

// A record of a random kind, stamp form, time step, units, count and
// qualities (the same record for the same seed).
std::unique_ptr<Binary_data_record_clad> random_record(std::uint32_t seed) {
  std::mt19937 random(seed);
  // All draws come from one generator, so adding, removing or moving a pick changes what every
  // later field of the same seed becomes.
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  const auto kind = static_cast<std::uint16_t>(pick(4));
  const auto stamp = static_cast<std::uint16_t>(pick(4));
  // Kind sits in bits 4 and up, the stamp form in bits 2 and 3. Kind 2 with form 1, variable and
  // units gives 0x24.
  const auto code = static_cast<std::uint16_t>(kind << 4 | stamp << 2 | (pick(5) == 0 ? record_code_no_variable : 0) |
                                               (pick(4) == 0 ? record_code_no_units : 0));
  const bool allow_float16 = pick(2) == 0;
  std::unique_ptr<Binary_data_record_clad> record;
  const std::uint32_t steps[] = {UT_day, UT_month, UT_week, UT_year, UT_one_hour + 2};
  const std::uint32_t time_step = steps[pick(5)];
  const std::int32_t year = 1900 + static_cast<std::int32_t>(pick(200));
  // The day runs from 1 to 365, so the date exists in every year, leap or not.
  const std::int32_t date = year * 1000 + 1 + static_cast<std::int32_t>(pick(365));
  // The stamp holds no more than its form can store: 1 January for a year, no time of day for a
  // date, date 0 for a time alone. Anything beyond that would be lost on writing.
  const double time_stamp = stamp == stamp_year   ? year * 1000.0 + 1
                            : stamp == stamp_date ? double(date)
                            : stamp == stamp_time ? make_date_time(0, pick(86400))
                                                  : make_date_time(date, pick(86400));
  const Data_record_creation_layout layout(code, 0x01870001u + pick(3), 0x0100 + pick(3), time_step, 0, 0);
  if (kind == kind_vector)
    record = std::make_unique<Vector_data_record>(layout, time_stamp, allow_float16);
  else
    record = std::make_unique<Binary_data_record_clad>(layout, time_stamp, allow_float16);
  record->time_stamp = time_stamp;
  const std::uint8_t qualities[] = {0, 1, 2, 65, 128, 130, quality_missing};
  const bool one_quality = pick(3) == 0;
  const std::uint8_t common = qualities[pick(7)];
  const bool halves = pick(2) == 0;  // values that 16 bits hold exactly
  const auto value_of = [&](std::uint32_t i) {
    // Gives halves from -50 to 49.5; a pick of 3 becomes -48.5. The other branch yields many
    // digits, so that 16-bit storage is refused for some records.
    return halves ? static_cast<float>(static_cast<int>(pick(200)) - 100) * 0.5f
                  : static_cast<float>(random()) / 1e6f + static_cast<float>(i);
  };
  // A single value has no list to fill, so its value and quality are set directly and the loop
  // below is skipped.
  if (kind == kind_single_value) {
    record->value = value_of(0);
    record->attribute = common;
    record->set_modified(true);
    return record;
  }
  // About one record in six is empty; the others hold up to 40 or up to 400 values, so short and
  // long bodies both occur.
  const std::uint32_t count = pick(6) == 0 ? 0 : 1 + pick(pick(2) ? 40 : 400);
  for (std::uint32_t i = 0; i < count; ++i) {
    ORVEX::Quality_clad quality(one_quality ? common : qualities[pick(7)]);
    // Now and then an index skipped, never stored.
    const std::uint32_t at = pick(10) == 0 ? i + 1 : i;
    // When a value skips ahead, say from 4 to 5, the next round usually stores at 5 again and
    // index 4 is left as a gap.
    if (kind == kind_vector)
      static_cast<Vector_data_record &>(*record).set(static_cast<std::uint16_t>(at), value_of(i), quality);
    else
      record->set_at(static_cast<std::int32_t>(at), value_of(i), quality, true);
  }
  record->set_modified(true);
  return record;
}

constexpr std::uint32_t records = 1500;

// The records of the seeds from first written one after another through the file.
template <typename File>
std::vector<unsigned char> written(const std::filesystem::path &path, std::uint32_t first) {
  {
    File file(path.string(), false, ORVEX::binary_mode_write);
    ::testing::internal::CaptureStderr();  // 16-bit storage refused now and then, with a message
    for (std::uint32_t seed = first; seed < first + records; ++seed) random_record(seed)->write(file, true);
    ::testing::internal::GetCapturedStderr();
    // The file has to be closed before its bytes are read back, as some may still be waiting to be
    // written.
    EXPECT_TRUE(file.close());
  }
  return zeb_test::file_bytes(path);
}

// What reading a record from the position left: outcome, fields, values,
// qualities, where the file stands, and the record as written back, as read
// and with every quality made one.
template <typename File>
std::string read_back(File &file, std::uint32_t position, std::uint32_t &next, const std::filesystem::path *again) {
  std::ostringstream seen;
  file.seek(position);
  Binary_data_record_clad record(0);
  record.read(file, true);
  // The next position follows from the stated length, not from where reading stopped, so a body
  // that was refused does not end the walk.
  next = position + ORVEX::Binary_record_header::header_size(true) + record.rec_length;
  // Floating-point fields are compared by their bits: damaged bytes can form a NaN, which is
  // unequal to itself, and 0.0 would pass for -0.0.
  seen << record.in_memory() << ' ' << record.get_code() << ' ' << record.rec_length << ' ' << file.tell() << ' '
       << std::bit_cast<std::uint64_t>(record.time_stamp) << ' ' << record.time_step << ' ' << record.variable_code
       << ' ' << record.units_code << ' ' << record.has_units << ' ' << int(record.attribute) << ' '
       << std::bit_cast<std::uint32_t>(record.value) << " |";
  for (const float value : record.get_values()) seen << ' ' << std::bit_cast<std::uint32_t>(value);
  seen << " |";
  for (const std::uint8_t quality : record.stored_qualities()) seen << ' ' << int(quality);
  seen << " | " << record.window().reads << ' ' << record.window().stores;
  if (again && record.in_memory()) {
    record.set_modified(true);
    // Both ways of reading write back through the same kind of file, so a difference in these
    // bytes comes from the record that was read.
    Field_by_field_file out(again->string(), false, ORVEX::binary_mode_write);
    ::testing::internal::CaptureStderr();
    record.write(out, true);
    // Again with every quality made one (per value, unless a record read so keeps them apart).
    const ORVEX::Quality_clad one(1);
    for (std::size_t i = 0; i < record.get_values().size(); ++i)
      record.set_quality_at(static_cast<std::int32_t>(i), one);
    record.set_modified(true);
    record.write(out, true);
    ::testing::internal::GetCapturedStderr();
    out.close();
    for (const unsigned char byte : zeb_test::file_bytes(*again)) seen << ' ' << int(byte);
  }
  return seen.str();
}

// Every record of the file read both ways from its start, each read where the
// last one's stated length ends (as the indexing pass reads), and written back
// through again when given.
void expect_same_reading(const std::filesystem::path &path, const std::filesystem::path *again) {
  ORVEX::Binary_file_fstream in_pieces(path.string(), false, ORVEX::binary_mode_read);
  Field_by_field_file by_fields(path.string(), false, ORVEX::binary_mode_read);
  const std::uint64_t length = std::filesystem::file_size(path);
  std::uint32_t position = 0;
  // A whole 6-byte header must fit before the end. A damaged length can also wrap the 32-bit
  // position: 0xFFFFFFFA plus 6 leads back to the same record. The limit of 3000 records ends such
  // a walk.
  for (std::uint32_t n = 0; position + 6 <= length && n < 2 * records; ++n) {
    std::uint32_t next = 0, next_by_fields = 0;
    const std::string seen = read_back(in_pieces, position, next, again);
    ASSERT_EQ(seen, read_back(by_fields, position, next_by_fields, again)) << "record at byte " << position;
    // Either next would do: the stated length is part of the text just found equal.
    position = next;
  }
}

TEST(Binary_data_record_whole, WrittenInOnePieceAsFieldByField) {
  Temp_path pieces("pieces"), fields("fields");
  // Both files get the records of seeds 1 to 1500, so a differing byte can come only from the way
  // of writing.
  const std::vector<unsigned char> bytes = written<ORVEX::Binary_file_fstream>(pieces.path, 1);
  ASSERT_GT(bytes.size(), std::size_t(3) << 16);  // several batches of bytes waiting to be written
  EXPECT_TRUE(bytes == written<Field_by_field_file>(fields.path, 1));
}

TEST(Binary_data_record_whole, ReadFromItsBytesAsFieldByFieldWhateverTheDamage) {
  Temp_path path("records"), again("again");
  const std::vector<unsigned char> bytes = written<ORVEX::Binary_file_fstream>(path.path, 5001);
  expect_same_reading(path.path, &again.path);
  // Bytes of a header or the start of a body changed: counts, lengths, codes and stamps that disagree.
  std::vector<std::size_t> starts;
  // Steps from header to header: the length sits 2 bytes in and counts the body alone, hence 6 +
  // length. It is copied out with memcpy because a record may start at any byte.
  for (std::size_t at = 0; at + 6 <= bytes.size();) {
    starts.push_back(at);
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + 2, sizeof length);
    at += 6 + length;
  }
  ASSERT_EQ(starts.size(), records);
  // A fixed seed repeats the same damage on every run.
  std::mt19937 random(20261229);
  for (int trial = 0; trial < 80; ++trial) {
    std::vector<unsigned char> damaged = bytes;
    // Only the first quarter of the records is hit, so a long run of records follows the damage.
    // The 24 bytes reach past the 6-byte header into the body, and the bound keeps the change
    // inside the file.
    const std::size_t at = starts[random() % (starts.size() / 4)];
    for (int n = 0; n < 3; ++n)
      damaged[std::min(damaged.size() - 1, at + random() % 24)] = static_cast<unsigned char>(random());
    zeb_test::write_bytes(path.path, damaged);
    expect_same_reading(path.path, nullptr);
    // A failed ASSERT in the helper leaves only the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

}  // namespace whole_record
