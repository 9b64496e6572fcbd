#include "convert/tabular/tuple_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZEB {
namespace {

TEST(Tuple_index, GivesEachTimeStampOneTupleInItsSlot) {
  Tuple_index index;
  index.setup(time_step::day, time_step::year, 1999, 2);
  Export_tuple *first = index.find_tuple(1999001.0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(index.find_tuple(1999001.0), first);  // found again, not made twice
  EXPECT_NE(index.find_tuple(2000366.0), nullptr);
  // Years outside the set-up years and days beyond 366 find no slot.
  EXPECT_EQ(index.find_tuple(1998365.0), nullptr);
  EXPECT_EQ(index.find_tuple(2001001.0), nullptr);
  EXPECT_EQ(index.find_tuple(1999367.0), nullptr);
  // A second set-up changes nothing.
  index.setup(time_step::hour, time_step::year, 1900, 300);
  EXPECT_EQ(index.find_tuple(1950001.0), nullptr);
}

TEST(Tuple_index, GivesTheDaysOfAYearTheTuplesThatFindTupleGives) {
  Tuple_index index;
  index.setup(time_step::day, time_step::year, 1999, 2);
  Tuple_index::Days days = index.days_from(2000365.0);
  Export_tuple *last = days.tuple(1, 2000366.0);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->time_stamp, 2000366.0);
  EXPECT_EQ(index.find_tuple(2000366.0), last);
  EXPECT_EQ(days.tuple(0, 2000365.0), index.find_tuple(2000365.0));
  // Beyond the day slots, before the date, outside the years, in an index
  // whose tuples are hours: none.
  EXPECT_EQ(days.tuple(2, 2000367.0), nullptr);
  EXPECT_EQ(days.tuple(-1, 2000364.0), nullptr);
  EXPECT_EQ(index.days_from(2001001.0).tuple(0, 2001001.0), nullptr);
  Tuple_index hours;
  hours.setup(time_step::hour, time_step::year, 2000, 1);
  EXPECT_EQ(hours.days_from(2000001.0).tuple(0, 2000001.0), nullptr);
  // A tuple keeps its place while more are made, and is listed in time order.
  for (int day = 1; day <= 365; ++day) index.find_tuple(1999000.0 + day);
  EXPECT_EQ(index.find_tuple(2000366.0), last);
  Export_tuples tuples;
  index.move_tuples_to(tuples);
  ASSERT_EQ(tuples.in_order().size(), 367u);
  EXPECT_EQ(tuples.in_order().front()->time_stamp, 1999001.0);
  EXPECT_EQ(tuples.in_order().back(), last);
}

TEST(Tuple_index, PutsTheHoursOfADayIntoTheHourSlots) {
  EXPECT_EQ(Tuple_index::slot_of(time_step::hour, 2020100.0, 0), 0);
  EXPECT_EQ(Tuple_index::slot_of(time_step::hour, 2020100.0 + 23.0 / 24.0, 0), 23);
  EXPECT_EQ(Tuple_index::slot_of(time_step::minute, 2020100.0 + (13 * 60 + 59) / 1440.0, 0), 59);
  EXPECT_EQ(Tuple_index::slot_of(time_step::second, 2020100.0 + 86399.0 / 86400.0, 0), 59);
  EXPECT_EQ(Tuple_index::slot_of(time_step::day, 2020366.0, 0), 365);

  Tuple_index index;
  index.setup(time_step::hour, time_step::year, 2020, 1);
  for (int hour = 23; hour >= 0; --hour) index.find_tuple(2020100.0 + hour / 24.0)->set_value(0, float(hour));
  Export_tuples tuples;
  EXPECT_EQ(index.move_tuples_to(tuples), 1u);
  ASSERT_EQ(tuples.in_order().size(), 24u);
  for (int hour = 0; hour < 24; ++hour) EXPECT_EQ(tuples.in_order()[hour]->get_value(0), float(hour));  // in time order
  // The index keeps none.
  Export_tuples again;
  index.move_tuples_to(again);
  EXPECT_TRUE(again.in_order().empty());
}

TEST(Tuple_index, KeepsTimeStepsWithoutALevelAtTheDay) {
  Tuple_index index;
  index.setup(0x1200 /* month */, time_step::year, 2000, 1);
  EXPECT_NE(index.find_tuple(2000032.0), nullptr);
  Export_tuples tuples;
  index.move_tuples_to(tuples);
  EXPECT_EQ(tuples.in_order().size(), 1u);
}

TEST(Export_tuple, AnswersNoValueWhereNoneWasStored) {
  Export_tuple tuple(2001001.0);
  tuple.set_value(25, 0.0f);
  EXPECT_EQ(tuple.get_value(25), 0.0f);
  EXPECT_FALSE(tuple.get_value(24).has_value());
  EXPECT_FALSE(tuple.get_value(1000).has_value());
  tuple.set_value(25, 3.5f);  // a later database replaces the value
  EXPECT_EQ(tuple.get_value(25), 3.5f);
}

}  // namespace
}  // namespace ZEB
