/*
 * Checks how an index turns time stamps into row numbers and how its rows leave it in time order.
 * A stamp is the year times 1000 plus the day of the year, with the time of day as a fraction. The
 * index tests set up a time step and a span of years, ask for rows, store values by row number,
 * then move the rows into an Export_tuples to compare them. The last two tests drive Export_tuples
 * directly.
 */
#include "convert/tabular/tuple_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZEB {
namespace {

TEST(Tuple_index, GivesEachTimeStampOneTupleInItsSlot) {
  Tuple_index index;
  // Two years from 1999 cover 1999 and 2000, so 2000366 has a slot while 2001001 lies just past
  // the end.
  index.setup(time_step::day, time_step::year, 1999, 2);
  const std::uint32_t first = index.find_tuple(1999001.0);
  // Without this stop, two answers of no_row would pass the equality below.
  ASSERT_NE(first, Tuple_index::no_row);
  EXPECT_EQ(index.find_tuple(1999001.0), first);  // found again, not made twice
  EXPECT_NE(index.find_tuple(2000366.0), Tuple_index::no_row);
  // Years outside the set-up years and days beyond 366 find no slot.
  EXPECT_EQ(index.find_tuple(1998365.0), Tuple_index::no_row);
  EXPECT_EQ(index.find_tuple(2001001.0), Tuple_index::no_row);
  EXPECT_EQ(index.find_tuple(1999367.0), Tuple_index::no_row);
  // The two rows are 1999001 and 2000366: neither the repeated look-up nor the three refused ones
  // made a row.
  EXPECT_EQ(index.made_rows().size(), 2u);
  // A second set-up changes nothing.
  index.setup(time_step::hour, time_step::year, 1900, 300);
  // Had the second set-up taken hold, 1950 would lie inside its 300 years from 1900 and get a row.
  EXPECT_EQ(index.find_tuple(1950001.0), Tuple_index::no_row);
}

TEST(Tuple_index, GivesTheDaysOfAYearTheTuplesThatFindTupleGives) {
  Tuple_index index;
  index.setup(time_step::day, time_step::year, 1999, 2);
  Tuple_index::Days days = index.days_from(2000365.0);
  // The later day is asked for first, so its row is made before that of 2000365, and the time
  // order checked at the end cannot come from the order of making.
  const std::uint32_t last = days.tuple(1, 2000366.0);
  ASSERT_NE(last, Tuple_index::no_row);
  EXPECT_EQ(index.made_rows().time_stamp(last), 2000366.0);
  EXPECT_EQ(index.find_tuple(2000366.0), last);
  // The two sides may run in either order: whichever comes first makes the row, and the other must
  // find the same one.
  EXPECT_EQ(days.tuple(0, 2000365.0), index.find_tuple(2000365.0));
  // Beyond the day slots, before the date, outside the years, in an index
  // whose tuples are hours: none.
  EXPECT_EQ(days.tuple(2, 2000367.0), Tuple_index::no_row);
  EXPECT_EQ(days.tuple(-1, 2000364.0), Tuple_index::no_row);
  EXPECT_EQ(index.days_from(2001001.0).tuple(0, 2001001.0), Tuple_index::no_row);
  Tuple_index hours;
  hours.setup(time_step::hour, time_step::year, 2000, 1);
  EXPECT_EQ(hours.days_from(2000001.0).tuple(0, 2000001.0), Tuple_index::no_row);
  // A row keeps its number and values while more are made (made later but
  // earlier in time), and the rows are listed in time order.
  index.set_value(last, 1, 6.5f);
  for (int day = 1; day <= 365; ++day) index.set_value(index.find_tuple(1999000.0 + day), 0, float(day));
  EXPECT_EQ(index.find_tuple(2000366.0), last);
  Export_tuples tuples;
  index.move_tuples_to(tuples);
  // The 365 days of 1999 and the last two of 2000.
  ASSERT_EQ(tuples.size(), 367u);
  for (std::size_t row = 0; row < 365; ++row) {
    EXPECT_EQ(tuples.time_stamp(row), 1999001.0 + double(row));
    EXPECT_EQ(tuples.get_value(row, 0), float(row + 1));
    EXPECT_FALSE(tuples.get_value(row, 1).has_value());
  }
  EXPECT_EQ(tuples.time_stamp(365), 2000365.0);
  EXPECT_FALSE(tuples.get_value(365, 1).has_value());
  EXPECT_EQ(tuples.time_stamp(366), 2000366.0);
  EXPECT_EQ(tuples.get_value(366, 1), 6.5f);
  EXPECT_FALSE(tuples.get_value(366, 0).has_value());
}

TEST(Tuple_index, PutsTheHoursOfADayIntoTheHourSlots) {
  EXPECT_EQ(Tuple_index::slot_of(time_step::hour, 2020100.0, 0), 0);
  // 23/24 is not exact in a double of this size: the sum falls slightly short, and its fraction
  // times 24 is about 22.999999998. Plain truncation would give slot 22.
  EXPECT_EQ(Tuple_index::slot_of(time_step::hour, 2020100.0 + 23.0 / 24.0, 0), 23);
  // 13:59 is minute 839 of the day, but the slot counts within the hour.
  EXPECT_EQ(Tuple_index::slot_of(time_step::minute, 2020100.0 + (13 * 60 + 59) / 1440.0, 0), 59);
  EXPECT_EQ(Tuple_index::slot_of(time_step::second, 2020100.0 + 86399.0 / 86400.0, 0), 59);
  EXPECT_EQ(Tuple_index::slot_of(time_step::day, 2020366.0, 0), 365);

  Tuple_index index;
  index.setup(time_step::hour, time_step::year, 2020, 1);
  // Stored from the last hour to the first, so the order found below is the work of the index.
  for (int hour = 23; hour >= 0; --hour) index.set_value(index.find_tuple(2020100.0 + hour / 24.0), 0, float(hour));
  Export_tuples tuples;
  // The answer is not the number of rows: it is 1 here, while 24 rows arrive.
  EXPECT_EQ(index.move_tuples_to(tuples), 1u);
  ASSERT_EQ(tuples.size(), 24u);
  for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(tuples.get_value(hour, 0), float(hour));  // in time order
  // The index keeps none.
  Export_tuples again;
  index.move_tuples_to(again);
  EXPECT_TRUE(again.empty());
}

TEST(Tuple_index, KeepsTimeStepsWithoutALevelAtTheDay) {
  Tuple_index index;
  index.setup(0x1200 /* month */, time_step::year, 2000, 1);
  EXPECT_NE(index.find_tuple(2000032.0), Tuple_index::no_row);
  Export_tuples tuples;
  index.move_tuples_to(tuples);
  EXPECT_EQ(tuples.size(), 1u);
}

TEST(Export_tuples, AnswersNoValueWhereNoneWasStored) {
  Export_tuples rows;
  const std::uint32_t first = rows.make(2001001.0);
  rows.set_value(first, 25, 0.0f);
  // A stored zero is a value, distinct from the empty answer of a column without one.
  EXPECT_EQ(rows.get_value(first, 25), 0.0f);
  EXPECT_FALSE(rows.get_value(first, 24).has_value());
  EXPECT_FALSE(rows.get_value(first, 1000).has_value());
  rows.set_value(first, 25, 3.5f);  // a later database replaces the value
  EXPECT_EQ(rows.get_value(first, 25), 3.5f);
  // Rows made after a column took room hold none of its values until stored.
  for (int day = 2; day <= 2000; ++day) rows.make(2001000.0 + day);
  // Row 1999 is the last of 2000: row 0 was made first and the loop added 1999.
  EXPECT_FALSE(rows.get_value(1999, 25).has_value());
  rows.set_value(1999, 25, 1.0f);
  EXPECT_EQ(rows.get_value(1999, 25), 1.0f);
  EXPECT_EQ(rows.get_value(first, 25), 3.5f);
  EXPECT_FALSE(rows.get_value(1998, 25).has_value());
}

TEST(Export_tuples, TakesRowsInTheOrderGivenAfterItsOwn) {
  Export_tuples made, list;
  list.set_value(list.make(1999001.0), 0, 1.0f);
  for (double stamp : {2000003.0, 2000001.0, 2000002.0}) made.make(stamp);
  made.set_value(0, 0, 3.0f);
  made.set_value(1, 1, 10.0f);
  // The list names rows of made by number: 1, 2, 0 picks 2000001, 2000002, 2000003. They land
  // behind the row that list already has, as rows 1 to 3.
  list.take(made, {1, 2, 0});
  EXPECT_TRUE(made.empty());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.time_stamps(), (std::vector<double>{1999001.0, 2000001.0, 2000002.0, 2000003.0}));
  EXPECT_EQ(list.get_value(0, 0), 1.0f);
  EXPECT_FALSE(list.get_value(1, 0).has_value());
  EXPECT_EQ(list.get_value(1, 1), 10.0f);
  EXPECT_FALSE(list.get_value(2, 0).has_value());
  EXPECT_FALSE(list.get_value(2, 1).has_value());
  EXPECT_EQ(list.get_value(3, 0), 3.0f);
  EXPECT_FALSE(list.get_value(3, 1).has_value());
}

}  // namespace
}  // namespace ZEB
