/*
 * Checks the growth, order, sort, arithmetic and copy behaviour of Dynamic_array over float and
 * integer elements. Most tests fill an array by append, which keeps the order code in step with
 * the values, or by set_values, which leaves that code alone; the choice decides which path sort
 * takes. Results are read back into plain vectors and compared whole. Sorting is also compared bit
 * by bit with a recursive model of the same partition. Each test builds its own arrays, so the
 * tests share no state and may run in any sequence.
 */
#include "orvex/container/dynamic_array.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using ORVEX::Dynamic_array;

namespace {

// Reads through the const get, which cannot grow the array, so looking at the elements changes
// neither the count nor the modified flag.
template <typename T>
std::vector<T> elements(const Dynamic_array<T> &array) {
  std::vector<T> result;
  for (uint32_t i = 0; i < array.get_count(); ++i) result.push_back(array.get(i));
  return result;
}

// Appending one value at a time makes the order code follow the values: {3, 1, 2, 1} becomes
// descending at 1, unordered at 2 and stays 0. A later sort then has to partition.
template <typename T>
Dynamic_array<T> appended(const std::vector<T> &values) {
  Dynamic_array<T> array(0, 10, T{});
  for (T v : values) array.append(v);
  return array;
}

// The partition sort as a plain recursion over temporary arrays, used as the
// reference for the results of Dynamic_array::sort on unordered input.
void reference_sort(Dynamic_array<float> &array, int32_t order) {
  // The recorded code is believed without looking at the elements, so callers must pass arrays
  // built by append.
  if (array.get_order() == order || array.get_count() < 2) return;
  if ((array.get_order() == 1 && order == 2) || (array.get_order() == 2 && order == 1)) {
    // Reversal also swaps equal elements: {+0, -0} is recorded as descending, because -0 is not
    // greater than +0, and sorts to {-0, +0} in ascending order.
    array.reverse(array.get_count());
    array.set_order(order);
    return;
  }
  const uint32_t count = array.get_count();
  // With an overage of count, the first append allocates count + 1 elements; a part holds at most
  // count - 1, so it never grows again.
  Dynamic_array<float> lesser(0, static_cast<int32_t>(count), 0.0f);
  Dynamic_array<float> greater(0, static_cast<int32_t>(count), 0.0f);
  const float pivot = array.get(0);
  // Values equal to the pivot go to lesser, and so does NaN, since every comparison with it is
  // false. Each append also updates the part's order code, which decides whether the recursion has
  // work left.
  for (uint32_t i = 1; i < count; ++i) (array.get(i) > pivot ? greater : lesser).append(array.get(i));
  if (lesser.get_order() != order) reference_sort(lesser, order);
  if (greater.get_order() != order) reference_sort(greater, order);
  // Safe to empty here because the pivot and both parts are copies.
  array.resize(0);
  Dynamic_array<float> &first = order == 1 ? lesser : greater;
  Dynamic_array<float> &last = order == 1 ? greater : lesser;
  for (uint32_t i = 0; i < first.get_count(); ++i) array.append(first.get(i));
  array.append(pivot);
  for (uint32_t i = 0; i < last.get_count(); ++i) array.append(last.get(i));
  // The rebuilding appends may leave another code: 1, 1, 2, 3 is recorded as descending after the
  // second 1 and as unordered after the 2, so the code is set explicitly.
  array.set_order(order);
}

// Float comparison would call +0 and -0 equal and NaN different from itself; comparing bit
// patterns avoids both.
std::vector<uint32_t> bits_of(const std::vector<float> &values) {
  std::vector<uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<uint32_t>(v));
  return bits;
}

}  // namespace

TEST(Dynamic_array, ReadsDefaultBeyondEndAndGrowsOnWrite) {
  Dynamic_array<float> array(0, 10, -9999.0f);
  EXPECT_TRUE(array.is_empty());
  EXPECT_EQ(array.get_count(), 0u);
  EXPECT_EQ(array.get(5, false), -9999.0f);
  EXPECT_EQ(array.get_count(), 0u);
  // Growing for index 5 allocates 6 + 10 elements. Index 6 below is therefore inside the store but
  // past the last element in use, while 100000 is outside the store; both read the default.
  array.set(5, 1.0f);
  EXPECT_EQ(array.get_count(), 6u);
  EXPECT_EQ(elements(array), (std::vector<float>{-9999, -9999, -9999, -9999, -9999, 1}));
  EXPECT_EQ(array.get(6), -9999.0f);
  EXPECT_EQ(array.get(100000), -9999.0f);
}

TEST(Dynamic_array, InitialCountStartsInUseAtDefaultAndSumsIt) {
  Dynamic_array<float> array(4, 0, 2.5f);
  EXPECT_EQ(array.get_count(), 4u);
  EXPECT_DOUBLE_EQ(array.get_sum(), 10.0);
  array.set(1, 0.5f);
  EXPECT_DOUBLE_EQ(array.get_sum(), 8.0);
  // Only elements 0 and 1 count here: 2.5 + 0.5.
  EXPECT_DOUBLE_EQ(array.sum(2), 3.0);
}

TEST(Dynamic_array, ClearAndResizeZeroEmptyAndRegrowFromDefault) {
  Dynamic_array<float> array(0, 2, 7.0f);
  array.set_values(std::vector<float>{1, 2, 3});
  // clear sets the allocated count to 0, so the next growth copies nothing over and the old 1, 2,
  // 3 cannot reappear below index 3.
  EXPECT_TRUE(array.clear());
  EXPECT_EQ(array.get_count(), 0u);
  EXPECT_EQ(array.get(0), 7.0f);
  array.set(3, 9.0f);
  EXPECT_EQ(elements(array), (std::vector<float>{7, 7, 7, 9}));

  // After resize(0) the last index is -1, so even index 0 reads the default and the next append
  // lands at 0.
  array.resize(0);
  EXPECT_TRUE(array.is_empty());
  EXPECT_EQ(array.get(0), 7.0f);
  EXPECT_EQ(array.append_index(4.0f), 0u);
  EXPECT_EQ(elements(array), (std::vector<float>{4}));
}

TEST(Dynamic_array, ModifiedFollowsChangesNotRemoval) {
  Dynamic_array<unsigned short> array(3, 0, 5);
  EXPECT_FALSE(array.is_modified());
  // The initial count already covers index 1. On an empty array the same write would grow the
  // store, and growth alone sets the flag.
  array.set(1, 5);
  EXPECT_FALSE(array.is_modified()) << "writing the value already held is no change";
  array.set(1, 6);
  EXPECT_TRUE(array.is_modified());
  EXPECT_FALSE(array.clear_modified());
  array.remove(0);
  EXPECT_FALSE(array.is_modified());
  // remove has shifted the 6 down to index 0, so this writes the value already held; set_fast
  // marks the array modified without comparing, unlike set.
  array.set_fast(0, 6);
  EXPECT_TRUE(array.is_modified());
}

TEST(Dynamic_array, ReverseExchangesElementsInUse) {
  struct Case {
    std::vector<float> values;
    std::vector<float> reversed;
  };
  // A count of 0 means all elements in use. With three elements only one exchange is made and the
  // middle one stays.
  for (const Case &c :
       std::vector<Case>{{{1, 2, 3, 4}, {4, 3, 2, 1}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{}, {}}}) {
    Dynamic_array<float> array = appended(c.values);
    array.reverse(0);
    EXPECT_EQ(elements(array), c.reversed);
  }
}

TEST(Dynamic_array, AppendRecordsOrder) {
  struct Case {
    std::vector<float> values;
    int32_t order;
  };
  // The second value fixes the direction, and a tie counts as descending, hence {2, 2} gives 2.
  // Later ties keep the direction, and once the code is 0 further appends do not restore it.
  for (const Case &c : std::vector<Case>{{{}, 1},
                                         {{5}, 1},
                                         {{1, 2, 3}, 1},
                                         {{1, 2, 3, 0}, 0},
                                         {{3, 2}, 2},
                                         {{3, 2, 2, 1}, 2},
                                         {{3, 2, 4}, 0},
                                         {{2, 2}, 2},
                                         {{1, 2, 2, 3}, 1}}) {
    EXPECT_EQ(appended(c.values).get_order(), c.order) << ::testing::PrintToString(c.values);
  }
}

TEST(Dynamic_array, SortReversesBetweenRecordedOrders) {
  Dynamic_array<float> array = appended<float>({1, 2, 3, 5});
  array.sort(2);
  EXPECT_EQ(array.get_order(), 2);
  EXPECT_EQ(elements(array), (std::vector<float>{5, 3, 2, 1}));
  array.sort(2);
  EXPECT_EQ(elements(array), (std::vector<float>{5, 3, 2, 1}));
  array.sort(1);
  EXPECT_EQ(elements(array), (std::vector<float>{1, 2, 3, 5}));
  array.sort(0);
  EXPECT_EQ(elements(array), (std::vector<float>{1, 2, 3, 5})) << "order 0 leaves the array unchanged";
}

TEST(Dynamic_array, SortOrdersUnorderedValues) {
  Dynamic_array<float> array = appended<float>({3, 1, 2, 1});
  EXPECT_EQ(array.get_order(), 0);
  // The pivot 3 leaves {1, 2, 1} as lesser and nothing greater; the pivot 1 then splits that into
  // {1} and {2}, giving 1, 1, 2, 3. The sort to descending below only needs a reversal.
  array.sort(1);
  EXPECT_EQ(elements(array), (std::vector<float>{1, 1, 2, 3}));
  EXPECT_EQ(array.get_order(), 1);
  array.sort(2);
  EXPECT_EQ(elements(array), (std::vector<float>{3, 2, 1, 1}));
}

TEST(Dynamic_array, SortDoesNotTrustAnOrderTheElementsDoNotHold) {
  // A new array records ascending order; values written by set_values do
  // not change that record.
  Dynamic_array<float> array(0, 10, 0.0f);
  array.set_values(std::vector<float>{3, 1, 2});
  EXPECT_EQ(array.get_order(), 1);
  array.sort(1);
  EXPECT_EQ(elements(array), (std::vector<float>{1, 2, 3}));

  Dynamic_array<long> other(0, 10, 0);
  other.set_values(std::vector<long>{4, 9, 7});
  // Reversing on the strength of this code would give {7, 9, 4}; sort sees that 9 follows 4 and
  // partitions instead.
  other.set_order(2);
  other.sort(1);
  EXPECT_EQ(elements(other), (std::vector<long>{4, 7, 9}));
}

TEST(Dynamic_array, SortGivesThePartitionResultForEqualZerosAndNaN) {
  // Equal-comparing values that differ in their bits (+0 and -0, NaN) show
  // where the partition puts each one.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> pool{0.0f, -0.0f, 1.0f, -1.0f, 2.0f, nan, -nan, 3.0f};
  // The fixed seed makes every run test the same sequences, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 400; ++round) {
    std::vector<float> values(1 + random() % 40);
    for (float &v : values) v = pool[random() % pool.size()];
    for (int32_t order : {1, 2}) {
      Dynamic_array<float> ours = appended(values);
      Dynamic_array<float> reference = appended(values);
      ours.sort(order);
      reference_sort(reference, order);
      ASSERT_EQ(bits_of(elements(ours)), bits_of(elements(reference)))
          << "order " << order << " of " << ::testing::PrintToString(values);
      // A single value keeps order code 1 even after a sort to 2, in both versions, because fewer
      // than two elements return early.
      EXPECT_EQ(ours.get_order(), reference.get_order());
    }
  }
}

TEST(Dynamic_array, SortHandlesLongAdverseInput) {
  // Zig-zag values make every partition leave one side empty; sorted values
  // recorded as unordered are the other classic case.
  const uint32_t n = 200000;
  // The values run 1, 200000, 2, 199999 and so on, so each partition strips off just the pivot.
  // The depth bound is 2 * 18 + 8 = 44, after which std::sort finishes the rest; without it the
  // work would grow with the square of n.
  Dynamic_array<float> zigzag(0, 100, 0.0f);
  for (uint32_t i = 0; i < n / 2; ++i) {
    zigzag.append(static_cast<float>(i + 1));
    zigzag.append(static_cast<float>(n - i));
  }
  zigzag.sort(1);
  ASSERT_EQ(zigzag.get_count(), n);
  for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(zigzag.get(i), static_cast<float>(i + 1));

  Dynamic_array<unsigned short> sorted(0, 100, 0);
  for (uint32_t i = 0; i < 60000; ++i) sorted.set(i, static_cast<unsigned short>(i));
  // set leaves the order code at 1, so it must be cleared to force a partition. The pivot 0 puts
  // the other 59999 values in greater, which is then recorded as ascending and simply reversed.
  sorted.set_order(0);
  sorted.sort(2);
  for (uint32_t i = 0; i < 60000; ++i) ASSERT_EQ(sorted.get(i), 59999 - i);
}

TEST(Dynamic_array, MinAndMax) {
  // The search starts from element 0, not from numeric_limits::min(), which for float is a small
  // positive number and would beat both values.
  Dynamic_array<float> negatives = appended<float>({-5, -3});
  EXPECT_EQ(negatives.get_max(), -3.0f);
  EXPECT_EQ(negatives.get_min(), -5.0f);
  EXPECT_EQ(appended<float>({4, -2, 8, 1}).max(1), 4.0f);

  Dynamic_array<float> empty_float(0, 10, 0.0f);
  EXPECT_EQ(empty_float.get_max(), FLT_MIN);
  EXPECT_EQ(empty_float.get_min(), FLT_MAX);
  Dynamic_array<unsigned char> empty_byte(0, 10, 0);
  EXPECT_EQ(empty_byte.get_min(), 255);
  EXPECT_EQ(empty_byte.get_max(), 0);
  Dynamic_array<unsigned short> empty_word(0, 10, 0);
  EXPECT_EQ(empty_word.get_min(), 65535);
}

TEST(Dynamic_array, RemoveShiftsFollowingElements) {
  struct Case {
    uint32_t index;
    float removed;
    std::vector<float> left;
  };
  // Index 10 answers 0 yet still drops the last element, so 9 is lost without being returned.
  for (const Case &c : std::vector<Case>{{0, 7, {8, 9}}, {1, 8, {7, 9}}, {2, 9, {7, 8}}, {10, 0, {7, 8}}}) {
    Dynamic_array<float> array = appended<float>({7, 8, 9});
    EXPECT_EQ(array.remove(c.index), c.removed) << c.index;
    EXPECT_EQ(elements(array), c.left) << c.index;
  }
  Dynamic_array<float> single = appended<float>({4});
  EXPECT_EQ(single.remove(0), 4.0f);
  EXPECT_TRUE(single.is_empty());
  EXPECT_EQ(single.remove(0), 0.0f);
}

TEST(Dynamic_array, WithdrawTakesNoMoreThanHeldAboveMinimum) {
  struct Case {
    float element, amount, minimum, taken, left;
  };
  // For {4, 5, 2} taking all 4 would leave less than 2, so only 2 is taken. An element already
  // below the minimum gives a negative amount: 1 - 2 = -1, which raises it to 2.
  for (const Case &c : std::vector<Case>{{4, 5, 2, 2, 2}, {10, 5, 2, 5, 5}, {3, 5, 0, 3, 0}, {1, 5, 2, -1, 2}}) {
    Dynamic_array<float> array = appended<float>({c.element});
    EXPECT_EQ(array.withdraw(0, c.amount, c.minimum), c.taken) << c.element;
    EXPECT_EQ(array.get(0), c.left) << c.element;
  }
  Dynamic_array<unsigned char> bytes = appended<unsigned char>({1});
  EXPECT_EQ(bytes.withdraw(0, 5, 2), 255) << "wraps in the element's width";
}

TEST(Dynamic_array, ArithmeticInTheElementsWidth) {
  Dynamic_array<unsigned char> bytes = appended<unsigned char>({250, 100, 7});
  // 250 + 10 = 260 wraps to 4, and 7 - 8 wraps to 255. Doubling {4, 100, 255} then gives 8, 200
  // and 510, which is stored as 254.
  EXPECT_EQ(bytes.add_to(0, 10), 4);
  EXPECT_EQ(bytes.subtract_from(2, 8), 255);
  EXPECT_DOUBLE_EQ(bytes.multiply_by(2.0), 8.0 + 200.0 + 254.0);
  EXPECT_DOUBLE_EQ(bytes.multiply_by(1e300), 0.0) << "no 64-bit integer: low bits of 0x8000000000000000";

  Dynamic_array<unsigned char> zero_bytes = appended<unsigned char>({1, 2});
  // 9999999.99 is truncated to 9999999, whose low 8 bits are 127 and low 16 bits 38527. A float
  // has a spacing of 1 at this size, so it rounds to 10000000.
  zero_bytes.divide_by(0.0);
  EXPECT_EQ(elements(zero_bytes), (std::vector<unsigned char>{127, 127}));
  Dynamic_array<unsigned short> zero_words = appended<unsigned short>({1});
  zero_words.divide_by(0.0);
  EXPECT_EQ(zero_words.get(0), 38527);
  Dynamic_array<float> zero_floats = appended<float>({1, -2});
  zero_floats.divide_by(0.0);
  EXPECT_EQ(elements(zero_floats), (std::vector<float>{10000000.0f, 10000000.0f}));

  Dynamic_array<float> floats = appended<float>({1, 2, 3});
  EXPECT_DOUBLE_EQ(floats.divide_by(2.0), 3.0);
  EXPECT_DOUBLE_EQ(floats.increment_by(1, 1.0f), 4.0);
  EXPECT_DOUBLE_EQ(floats.decrement_by(0, 0.5f), 3.5);

  Dynamic_array<float> other = appended<float>({1, 1, 1, 1});
  // Index 3 does not exist yet and reads as the default 0 before the 1 is added, giving {1, 3,
  // 2.5, 1}.
  EXPECT_DOUBLE_EQ(floats.increment_by(other), 3.5 + 4.0) << "grows to the other's count";
  EXPECT_EQ(floats.get_count(), 4u);
  EXPECT_DOUBLE_EQ(floats.decrement_by(other), 3.5);
}

TEST(Dynamic_array, AppendValuesStopsAtZero) {
  Dynamic_array<float> array = appended<float>({9});
  const float values[] = {1.5f, 2.5f, 0.0f, 4.0f};
  // The 0 ends the input and is not stored, so 4 is never reached.
  EXPECT_EQ(array.append_values(values), 3u);
  EXPECT_EQ(elements(array), (std::vector<float>{9, 1.5f, 2.5f}));

  Dynamic_array<unsigned char> codes(0, 4, 0);
  codes.set_values(std::string_view("\x01\xC8\x02", 3));
  EXPECT_EQ(elements(codes), (std::vector<unsigned char>{1, 200, 2}));
}

TEST(Dynamic_array, CopyAndAppendArray) {
  Dynamic_array<float> source = appended<float>({1, 2, 3});
  Dynamic_array<float> target = appended<float>({8, 8, 8, 8, 8});
  // The answer is the last index, 2, not the count; the two surplus elements of the target are cut
  // off.
  EXPECT_EQ(target.copy(source, 0), 2u);
  EXPECT_EQ(elements(target), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(target.is_modified());

  Dynamic_array<float> partial = appended<float>({8});
  partial.copy_from(source, 2);
  EXPECT_EQ(elements(partial), (std::vector<float>{1, 2}));

  // A copy of an empty array is empty.
  Dynamic_array<float> empty_source(0, 10, 0.0f);
  // The answer 1 does not describe the result here, so the count is checked as well.
  EXPECT_EQ(target.copy(empty_source, 0), 1u);
  EXPECT_EQ(target.get_count(), 0u);
  Dynamic_array<float> single = appended<float>({5});
  single.copy(empty_source, 0);
  EXPECT_EQ(single.get_count(), 0u);

  Dynamic_array<float> joined = appended<float>({0.5f});
  EXPECT_EQ(joined.append_array(source), 4u);
  // Both ends of the range are included, so indices 1 and 2 add the values 2 and 3.
  EXPECT_EQ(joined.append_array(source, ORVEX::Index_range{1, 2}), 6u);
  EXPECT_EQ(elements(joined), (std::vector<float>{0.5f, 1, 2, 3, 2, 3}));

  std::vector<double> out;
  EXPECT_EQ(joined.get_values(out), 6u);
  EXPECT_EQ(out, (std::vector<double>{0.5, 1, 2, 3, 2, 3}));
}

TEST(Dynamic_array, GetWithResizeGrowsArray) {
  Dynamic_array<short> array(0, 0, -1);
  EXPECT_EQ(array.get(2, true), -1);
  EXPECT_EQ(array.get_count(), 3u);
  // The reference points into the store, which growth replaces, so it must be used before the
  // array grows again. Index 3, skipped by this growth, gets the default -1.
  array.get_ref(4) = 12;
  EXPECT_EQ(elements(array), (std::vector<short>{-1, -1, -1, -1, 12}));
  EXPECT_TRUE(array.good());
}
