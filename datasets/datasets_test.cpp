/*
 * Checks both datasets and the field conversions beneath them against sample records, a table
 * whose rows are set directly, and a generator for its buffers. The single-record tests attach a
 * record, then read and write its fields by name. The table tests follow the working order of
 * initialize, allocate, read, edit, post and free, and each step relies on the cursor and current
 * record left by the step before. Many expected values come from the sample record's starting
 * contents, such as 1.25 in x, 7 in y and sand as the texture.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "datasets/data_table_dataset.h"
#include "datasets/field_definitions.h"
#include "datasets/single_datarec_dataset.h"
#include "datasets/testdata/sample_dataset.h"

namespace datasets {
namespace {

using namespace test;

// A lone record behaves as a table of one row: current succeeds, next runs off the end and prior
// runs off the beginning. Before a record is attached the dataset is closed and a field read gives
// no value.
TEST(TSingle_datarec_dataset, FieldsAreTheEntriesInFileOrderWithTheirTypes) {
  Sample_record record;
  TSingle_datarec_dataset dataset;
  EXPECT_FALSE(dataset.is_cursor_open());
  EXPECT_FALSE(dataset.get_field_data("x").has_value());
  dataset.set_data_record(&record);
  ASSERT_TRUE(dataset.active());
  std::vector<std::string> names;
  for (const Field_definition &field : dataset.field_defs()) names.push_back(field.name);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z", "sown", "irrigated", "texture"}));
  const std::vector<Field_definition> &fields = dataset.field_defs();
  EXPECT_EQ(fields[0].type, Field_type::floating);
  EXPECT_EQ(fields[1].type, Field_type::small_integer);
  EXPECT_EQ(fields[2].type, Field_type::string);
  // The size is the entry's maximum text length, and only types that have a width get one.
  EXPECT_EQ(fields[2].size, 40);
  EXPECT_EQ(fields[3].type, Field_type::date);
  EXPECT_EQ(fields[4].type, Field_type::boolean);
  EXPECT_EQ(fields[5].type, Field_type::string);  // an enumeration shows its label
  EXPECT_TRUE(fields[0].required);
  EXPECT_EQ(dataset.get_field_data("y"), Field_value(std::int64_t(7)));
  EXPECT_EQ(dataset.get_field_data("texture"), Field_value(std::string("sand")));
  // An unknown name still gives an optional with something in it, the default Field_value, unlike
  // the empty optional of the closed dataset above.
  EXPECT_EQ(dataset.get_field_data("nothing"), Field_value());
  EXPECT_EQ(dataset.get_record(Get_mode::current), Get_result::ok);
  EXPECT_EQ(dataset.get_record(Get_mode::next), Get_result::end_of_data);
  EXPECT_EQ(dataset.get_record(Get_mode::prior), Get_result::beginning_of_data);
  EXPECT_EQ(dataset.record_count(), 1);
}

// The callback collects the name of every accepted write, so the list compared at the end also
// proves that refused writes stay silent.
TEST(TSingle_datarec_dataset, ValuesWrittenReadBackTheSame) {
  Sample_record record;
  TSingle_datarec_dataset dataset;
  dataset.set_data_record(&record);
  std::vector<std::string> changed;
  dataset.on_field_change = [&changed](const std::string &field) { changed.push_back(field); };
  // 3.5 is exact in a 32-bit float, so it can be compared for equality when it comes back as a
  // double.
  ASSERT_TRUE(dataset.set_field_data("x", 3.5));
  EXPECT_FLOAT_EQ(record.x, 3.5f);
  EXPECT_EQ(dataset.get_field_data("x"), Field_value(3.5));
  // Written as a label, stored as the enumeration's number: clay_loam is 2.
  ASSERT_TRUE(dataset.set_field_data("texture", std::string("clay_loam")));
  EXPECT_EQ(record.texture.value, 2);
  ASSERT_TRUE(dataset.set_field_data("irrigated", true));
  EXPECT_TRUE(record.irrigated);
  // A date goes out and comes back as one day number.
  const std::optional<Field_value> sown = dataset.get_field_data("sown");
  ASSERT_TRUE(sown && std::holds_alternative<Day_number>(*sown));
  EXPECT_EQ(field_text(*sown), "2021-02-01");
  ASSERT_TRUE(dataset.set_field_data("sown", *sown));
  // The code is the year times 1000 plus the day of the year, so 1 February 2021, day 32, is
  // 2021032.
  EXPECT_EQ(record.sown.get_date32(), 2021032);
  // No 29 February lies between the two dates, so 365 days lead to the same day of 2022.
  const Day_number next{std::get<Day_number>(*sown).days + 365};
  ASSERT_TRUE(dataset.set_field_data("sown", next));
  EXPECT_EQ(record.sown.get_date32(), 2022032);
  // Values that do not fit the field change nothing.
  EXPECT_FALSE(dataset.set_field_data("y", std::string("seven")));
  EXPECT_FALSE(dataset.set_field_data("nothing", 1.0));
  EXPECT_EQ(record.y, 7);
  // Writing sown back unchanged counts as a change too, hence its two places in the list.
  EXPECT_EQ(changed, (std::vector<std::string>{"x", "texture", "irrigated", "sown", "sown"}));
}

// Values outside the field's type: refused, nothing stored, in both
// dataset classes.
TEST(TSingle_datarec_dataset, ValuesThatDoNotFitTheFieldsTypeAreRefusedInBothDatasets) {
  struct Case {
    const char *field;
    Field_value value;
  };
  // y takes -32768 to 32767, so 70000 and -40000 fall outside; 40000.0 is refused already for
  // being a double offered to an integer field. 1e300 is beyond the largest 32-bit float, infinity
  // and NaN are not finite, and granite is not a listed label.
  const std::vector<Case> cases{{"y", std::int64_t{70000}},
                                {"y", std::int64_t{-40000}},
                                {"y", 40000.0},
                                {"x", 1e300},
                                {"x", std::numeric_limits<double>::infinity()},
                                {"x", std::numeric_limits<double>::quiet_NaN()},
                                {"texture", std::string("granite")}};
  Sample_record single_record;
  // Starts from loam instead of the initial sand, so a refused label that reset the entry would
  // show.
  single_record.texture.value = 1;
  TSingle_datarec_dataset single;
  single.set_data_record(&single_record);

  Sample_table table;
  table.rows = {{1.25f, 7, "north"}};
  Sample_generator generator;
  TData_table_dataset rows;
  rows.initialize(&table, &generator);
  std::unique_ptr<Record_buffer> buffer = rows.alloc_record_buffer();
  // The read makes this buffer the current record; without it the field writes below would fail
  // for want of a target and prove nothing about the values.
  ASSERT_EQ(rows.get_record(*buffer, Get_mode::current, true), Get_result::ok);
  ASSERT_TRUE(rows.set_field_data("texture", std::string("loam")));

  for (const Case &test : cases) {
    const std::string shown = field_text(test.value);
    EXPECT_FALSE(single.set_field_data(test.field, test.value)) << test.field << " " << shown;
    EXPECT_FALSE(rows.set_field_data(test.field, test.value)) << test.field << " " << shown;
    // All three fields are compared after each case, so damage to a neighbouring field is caught
    // as well.
    EXPECT_EQ(single.get_field_data("y"), Field_value(std::int64_t{7}));
    EXPECT_EQ(single.get_field_data("x"), Field_value(1.25));
    EXPECT_EQ(single.get_field_data("texture"), Field_value(std::string("loam"))) << shown;
    // With no active buffer given, the value comes from the current record.
    EXPECT_EQ(rows.get_field_data(nullptr, "y"), Field_value(std::int64_t{7}));
    EXPECT_EQ(rows.get_field_data(nullptr, "x"), Field_value(1.25));
    EXPECT_EQ(rows.get_field_data(nullptr, "texture"), Field_value(std::string("loam"))) << shown;
  }
  // The limits themselves fit; a label in another case is the label.
  EXPECT_TRUE(single.set_field_data("y", std::int64_t{-32768}));
  EXPECT_TRUE(rows.set_field_data("y", std::int64_t{32767}));
  EXPECT_TRUE(single.set_field_data("texture", std::string("CLAY_LOAM")));
  EXPECT_EQ(single_record.texture.value, 2);
  rows.free_record_buffer(std::move(buffer));
}

// Each pair is checked in both directions. Code 2001 is 1 January of year 2 and gives 366, because
// year 1 has 365 days; 2000060 is 29 February 2000.
TEST(Day_number, DaysCountFromTheFirstDayOfYearOne) {
  struct Case {
    std::int32_t date32, days;
  } cases[] = {// checked with Python: (date(y, m, d) - date(1, 1, 1)).days + 1
               {1001, 1}, {1365, 365}, {2001, 366}, {1889365, 689943}, {1899364, 693594}, {2000060, 730179}};
  for (const Case &c : cases) {
    EXPECT_EQ(day_number_of_date32(c.date32), Day_number{c.days}) << c.date32;
    EXPECT_EQ(date32_of_day_number(Day_number{c.days}), c.date32) << c.days;
  }
  EXPECT_FALSE(day_number_of_date32(0).has_value());
  // 2021 is not a leap year, so it has no day 366.
  EXPECT_FALSE(day_number_of_date32(2021366).has_value());
  // Numbering starts at 1, so 0 is no date.
  EXPECT_FALSE(date32_of_day_number(Day_number{0}).has_value());
  EXPECT_EQ(field_value_of_text(Field_type::date, "2000-02-29"), Field_value(Day_number{730179}));
  EXPECT_FALSE(field_value_of_text(Field_type::date, "2001-02-29").has_value());
  EXPECT_FALSE(field_value_of_text(Field_type::small_integer, "1.5").has_value());
}

TEST(TData_table_dataset, AnEmptyTableEndsAtOnceWithoutAnError) {
  Sample_table table;
  Sample_generator generator;
  TData_table_dataset dataset;
  dataset.initialize(&table, &generator);
  // The definitions come from a rendered record, not from rows, so an empty table has them too.
  EXPECT_EQ(dataset.field_defs().size(), 6u);
  std::unique_ptr<Record_buffer> buffer = dataset.alloc_record_buffer();
  ASSERT_TRUE(buffer);
  // Having no rows is not a failure: the message stays empty although check is true.
  EXPECT_EQ(dataset.get_record(*buffer, Get_mode::current, true), Get_result::end_of_data);
  EXPECT_EQ(dataset.last_error(), "");
  EXPECT_EQ(dataset.record_count(), 0);
  EXPECT_EQ(dataset.get_bookmark_flag(*buffer), 1);  // never read: beginning of data
  dataset.free_record_buffer(std::move(buffer));
}

TEST(TData_table_dataset, RowsAreWalkedReadAndWrittenThroughTheBuffers) {
  Sample_table table;
  table.rows = {{1.5f, 1, "north"}, {2.5f, 2, "south"}};
  Sample_generator generator;
  TData_table_dataset dataset;
  dataset.initialize(&table, &generator);
  std::unique_ptr<Record_buffer> buffer = dataset.alloc_record_buffer();
  ASSERT_EQ(dataset.get_record(*buffer, Get_mode::current, true), Get_result::ok);
  EXPECT_EQ(dataset.get_field_data(buffer.get(), "z"), Field_value(std::string("north")));
  // Prior from the first row: success, the first row again.
  ASSERT_EQ(dataset.get_record(*buffer, Get_mode::prior, true), Get_result::ok);
  EXPECT_EQ(dataset.get_field_data(buffer.get(), "y"), Field_value(std::int64_t(1)));
  ASSERT_EQ(dataset.get_record(*buffer, Get_mode::next, true), Get_result::ok);
  EXPECT_EQ(dataset.get_field_data(buffer.get(), "z"), Field_value(std::string("south")));
  // The one buffer served all the reads, so its bookmark has moved from row 0 to row 1.
  EXPECT_EQ(dataset.get_bookmark_data(*buffer), 1);
  // Past the last row: an error, "No Records" when checked.
  EXPECT_EQ(dataset.get_record(*buffer, Get_mode::next, false), Get_result::error);
  EXPECT_EQ(dataset.last_error(), "");
  EXPECT_EQ(dataset.get_record(*buffer, Get_mode::next, true), Get_result::error);
  EXPECT_EQ(dataset.last_error(), "No Records");
  // An edit of the current record, posted into its row.
  ASSERT_TRUE(dataset.set_field_data("x", 3.5));
  // The failed moves left the cursor on row 1, so that is the row overwritten.
  ASSERT_TRUE(dataset.post(*buffer, true));
  EXPECT_FLOAT_EQ(table.rows[1].x, 3.5f);
  // Appending, positioning, bookmarks.
  ASSERT_TRUE(dataset.post(*buffer, false));
  EXPECT_EQ(dataset.record_count(), 3);
  dataset.set_rec_no(0);
  EXPECT_EQ(dataset.rec_no(), 0);
  // Row 9 does not exist among three rows, so the cursor stays at 0.
  dataset.set_rec_no(9);
  EXPECT_EQ(dataset.rec_no(), 0);
  // The buffer's bookmark still says row 1, although the cursor was moved to 0 and the buffer was
  // appended as row 2.
  ASSERT_TRUE(dataset.set_to_record(*buffer));
  EXPECT_EQ(dataset.rec_no(), 1);
  EXPECT_FALSE(dataset.goto_bookmark(nullptr));
  EXPECT_EQ(dataset.last_error(), "Bookmark not found");
  // Built by hand and never put in the dataset's list; row 7 is beyond the three rows.
  Bookmark_item beyond(7, 0, buffer.get());
  EXPECT_FALSE(dataset.goto_bookmark(&beyond));
  EXPECT_EQ(dataset.last_error(), "Unable to position record index");
  ASSERT_TRUE(dataset.delete_current());
  EXPECT_EQ(dataset.record_count(), 2);
  dataset.free_record_buffer(std::move(buffer));
  dataset.close();
  // The count is 0 because the dataset let go of the table, not because the rows went away.
  EXPECT_EQ(dataset.record_count(), 0);
  EXPECT_FALSE(dataset.is_cursor_open());
}

}  // namespace
}  // namespace datasets
