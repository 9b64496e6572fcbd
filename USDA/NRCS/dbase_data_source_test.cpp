/*
 * Runs the table class against a small fixture table, against missing and empty files, and against
 * a table it writes itself. Small record classes bind keys to member variables, and a recording
 * indexer turns its callbacks into lines of text so that their order can be compared. Where a test
 * writes, the writing table sits in its own block and is destroyed before the file is opened
 * again. The last test also lets a Python reader confirm the written file.
 */
#include "USDA/NRCS/dbase_data_source.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "USDA/NRCS/statsgo_test_support.h"
#include "orvex/dbase/data_record_console.h"

namespace {

class MUID_SEQNUM_record : public ORVEX::console::Data_record {
public:
  // Keys in capitals: a record is written into the fields of its exact names.
  explicit MUID_SEQNUM_record(bool capitals = false) : ORVEX::console::Data_record("none"), capitals(capitals) {}
  // The body runs before the members are destroyed, so the structure goes while muid and seqnum
  // still exist.
  ~MUID_SEQNUM_record() override { delete_structure(); }
  bool expect_structure(bool for_write) override {
    const bool result = ORVEX::console::Data_record::expect_structure(for_write);
    // The flag is lowered while this class adds its entries and raised again once they are in;
    // Written_record does the same on top.
    set_has_structure(false);
    expect_string(capitals ? "MUID" : "muid", muid, 7);
    expect_nat16(capitals ? "SEQNUM" : "seqnum", seqnum);
    set_has_structure(true);
    return result;
  }
  const bool capitals;
  std::string muid;
  uint16_t seqnum = 0;
};

// Records what the table hands to its indexer.
class Recording_indexer : public ORVEX::Indexer_abstract {
public:
  // SEQNUM is refused, so no take call for it may appear in the expected list.
  bool is_key(std::string_view name) const override { return name == "MUID"; }
  void take(std::string_view value, std::string_view name) override {
    calls.push_back("take " + std::string(name) + "=[" + std::string(value) + "]");
  }
  void set_record(int32_t number) override { calls.push_back("record " + std::to_string(number)); }
  void commit() override { calls.push_back("commit"); }
  uint8_t key_count() const override { return 1; }
  const char *key_name(uint8_t) const override { return "MUID"; }
  std::vector<std::string> calls;
};

// Members are made in the order declared: the folder must exist before the path is built from it
// and the fixture is written there.
class dBase_data_source_table : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string path = folder / "table.dbf";
  bool made = statsgo_test::make_fixture({"table", path});
};

TEST_F(dBase_data_source_table, EntriesMatchFieldsWhateverTheCaseOfTheirKeys) {
  ORVEX::dBase_data_source table(path, std::cerr);
  MUID_SEQNUM_record record;
  ASSERT_TRUE(table.goto_record(1));
  ASSERT_TRUE(table.read_record(record));
  EXPECT_EQ(record.muid, "WA001");  // trailing blanks stripped
  EXPECT_EQ(record.seqnum, 1);
  EXPECT_EQ(record.get_position(), 1);
}

TEST_F(dBase_data_source_table, TheIndexerGetsEveryRecordsKeyTextWithItsBlanksDeletedOnesIncluded) {
  Recording_indexer indexer;
  ORVEX::dBase_data_source table(path, std::cerr, &indexer);
  ASSERT_TRUE(table.read_definition());
  // Record 2 is the deleted one and is still fed. The brackets show the full seven characters,
  // with blanks after WA001 and before WA003.
  const std::vector<std::string> expected{"take MUID=[WA001  ]", "record 1", "commit",
                                          "take MUID=[WA002  ]", "record 2", "commit",
                                          "take MUID=[  WA003]", "record 3", "commit"};
  EXPECT_EQ(indexer.calls, expected);
  EXPECT_EQ(table.record_count(), 3);
}

TEST_F(dBase_data_source_table, ADeletedRecordIsFoundByNumberAndSkippedOnlyWhenExcluded) {
  ORVEX::dBase_data_source table(path, std::cerr);
  MUID_SEQNUM_record record;
  ASSERT_TRUE(table.goto_record(2));
  EXPECT_TRUE(table.is_current_record_deleted());
  ASSERT_TRUE(table.goto_record(1));
  // From record 1 the next is 2 while deleted records are shown, and 3 once they are excluded.
  ASSERT_TRUE(table.read_next(record));
  EXPECT_EQ(record.seqnum, 2);
  table.set_show_deleted(false);
  ASSERT_TRUE(table.goto_record(1));
  ASSERT_TRUE(table.read_next(record));
  EXPECT_EQ(record.seqnum, 3);
}

TEST_F(dBase_data_source_table, ANumberTooWideForItsFieldIsReportedAndNeverCut) {
  {
    std::ostringstream stream;
    ORVEX::dBase_data_source table(path, stream, nullptr, 3);
    MUID_SEQNUM_record record(true);
    record.muid = "WA009";
    // Five digits for a field of three; the write still succeeds and the problem goes to the
    // stream.
    record.seqnum = 12345;
    EXPECT_TRUE(table.set(record, false));
    const std::string errors = stream.str();
    EXPECT_NE(errors.find("the number 12345 does not fit the 3 characters of the field SEQNUM of " + path),
              std::string::npos)
        << errors;
  }
  ORVEX::dBase_data_source table(path, std::cerr);
  MUID_SEQNUM_record record;
  ASSERT_TRUE(table.goto_record(4) && table.read_record(record));
  EXPECT_EQ(record.muid, "WA009");
  // 123 and 345 are what cutting 12345 at either end would leave.
  EXPECT_NE(record.seqnum, 123);
  EXPECT_NE(record.seqnum, 345);
}

TEST(dBase_data_source, AMissingOrEmptyFileHasNoRecordsAndFeedsNothing) {
  test_support::Temporary_folder folder;
  Recording_indexer indexer;
  folder.write("empty.dbf", "");
  for (const std::string &name : {folder / "missing.dbf", folder / "empty.dbf"}) {
    ORVEX::dBase_data_source table(name, std::cerr, &indexer);
    MUID_SEQNUM_record record;
    EXPECT_FALSE(table.read_definition());
    EXPECT_EQ(table.record_count(), 0);
    EXPECT_FALSE(table.goto_record(1));
    EXPECT_FALSE(table.read_record(record));
  }
  // One indexer serves both files, so a single call from either would show here.
  EXPECT_TRUE(indexer.calls.empty());
}

class Written_record : public MUID_SEQNUM_record {
public:
  bool expect_structure(bool for_write) override {
    const bool result = MUID_SEQNUM_record::expect_structure(for_write);
    set_has_structure(false);
    expect_float32("BDH", bulk_density);
    set_has_structure(true);
    return result;
  }
  float bulk_density = 0;
};

TEST(dBase_data_source, ATableWeWriteReadsBackInAnOutsideReader) {
  test_support::Temporary_folder folder;
  const std::string path = folder / "written.dbf";
  {
    ORVEX::dBase_data_source table(path, std::cerr, nullptr, 3);
    Written_record record;
    for (const auto &[muid, seqnum, density] : {std::tuple{"WA001", 1, 1.25f}, std::tuple{"WA017", 12, 0.5f}}) {
      record.muid = muid;
      record.seqnum = static_cast<uint16_t>(seqnum);
      record.bulk_density = density;
      // The same object serves both rows; position 0 is set each time, and the rows land as
      // records 1 and 2.
      record.set_position(0);
      ASSERT_TRUE(table.set(record, false));
    }
  }
  {
    ORVEX::dBase_data_source table(path, std::cerr);
    Written_record record;
    ASSERT_TRUE(table.goto_record(2) && table.read_record(record));
    EXPECT_EQ(record.muid, "WA017");
    EXPECT_FLOAT_EQ(record.bulk_density, 0.5f);
  }
  // The path travels as an argument, not inside the script. The column names keep the case of the
  // record's keys: muid and seqnum small, BDH in capitals.
  const auto read =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1]): print(r['muid'], r['seqnum'], '%.2f' % r['BDH'])",
                                 path});
  ASSERT_EQ(read.status, 0) << "needs python3-dbfread";
  EXPECT_EQ(read.output, "WA001 1 1.25\nWA017 12 0.50\n");
}

}  // namespace
