/*
 * Checks the binary tree through its public operations: insertion, balancing, walks in both
 * directions, ordered search, detaching and deletion. Items report construction and destruction to
 * a Tally, so a leaked item leaves alive too high. In each test the Tally is declared before the
 * tree, because the tree's destructor deletes items that still write to it. Small tests use text
 * keys and compare key lists or the printed shape; the large ones use integers and compare a walk
 * with a sorted standard container or a running number.
 */
#include "orvex/container/binary_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "orvex/container/container_test_items.h"

namespace {

using namespace container_test;
using ORVEX::Binary_tree;

// An item ordered by a number, cheap to compare, for large trees.
class Number : public ORVEX::Item {
public:
  Number(Tally &tally, int value) : tally(tally), value(value) { ++tally.alive; }
  ~Number() override {
    --tally.alive;
    ++tally.deleted;
  }
  int32_t compare(const Item &other) const override {
    // The cast is unchecked, so a tree of Numbers must hold, and be searched with, nothing but
    // Numbers.
    const int theirs = static_cast<const Number &>(other).value;
    // Comparing instead of subtracting keeps the sign right for values whose difference would
    // overflow an int.
    return value < theirs ? -1 : (value > theirs ? 1 : 0);
  }
  Tally &tally;
  int value;
};

// In the dumps compared here a parent comes before its children and each level adds one space:
// "b\n a\n c\n" is b with children a and c.
std::string structure_of(const Binary_tree &tree) {
  std::ostringstream out;
  tree.write_structure(out);
  return out.str();
}

void add_keys(Binary_tree &tree, Tally &tally, const Keys &keys) {
  for (const auto &key : keys) tree.add(new Probe(tally, key));
}

TEST(Binary_tree, BalanceTurnsAChainIntoABalancedTree) {
  Tally tally;
  Binary_tree tree(false, true);
  add_keys(tree, tally, {"a", "b", "c"});
  EXPECT_EQ(structure_of(tree), "a\n b\n  c\n");
  // balance answers whether it changed the shape, so the second call on the same tree reports
  // false.
  EXPECT_TRUE(tree.balance());
  EXPECT_EQ(structure_of(tree), "b\n a\n c\n");
  EXPECT_FALSE(tree.balance());
  EXPECT_EQ(tally.alive, 3);

  Binary_tree empty(false, true);
  EXPECT_EQ(structure_of(empty), "\n");
  EXPECT_FALSE(empty.balance());
}

TEST(Binary_tree, BalanceOnAddKeepsWeightsWithinOne) {
  Tally tally;
  Binary_tree tree(true, true);
  // Ascending keys would make a chain; with balancing on add, seven items leave three on each side
  // of the fourth, so d is the root.
  for (int i = 0; i < 7; ++i) tree.add(new Probe(tally, std::string(1, static_cast<char>('a' + i))));
  EXPECT_EQ(keys_of(tree), (Keys{"a", "b", "c", "d", "e", "f", "g"}));
  // The root holds the median.
  EXPECT_EQ(structure_of(tree).substr(0, 2), "d\n");
  EXPECT_EQ(tally.alive, 7);
}

TEST(Binary_tree, InOrderAccessAndWalksInBothDirections) {
  Tally tally;
  Binary_tree tree(false, true);
  add_keys(tree, tally, {"m", "c", "x", "a", "e", "q", "z", "d"});
  const Keys sorted{"a", "c", "d", "e", "m", "q", "x", "z"};
  EXPECT_EQ(tree.count(), 8u);
  for (uint32_t i = 0; i < tree.count(); ++i) EXPECT_EQ(static_cast<Probe *>(tree.get_at(i))->key, sorted[i]);
  EXPECT_EQ(tree.get_at(tree.count()), nullptr);
  EXPECT_EQ(keys_of(tree), sorted);
  EXPECT_EQ(keys_backwards(tree), Keys(sorted.rbegin(), sorted.rend()));

  // Turning round in the middle of a walk steps correctly.
  auto it = tree.iterator();
  it->first();
  // From a the two steps reach c and e, so the turn back must give c, then a, and turning again
  // gives c.
  it->next();
  it->next();
  EXPECT_EQ(static_cast<Probe *>(it->prev())->key, "c");
  EXPECT_EQ(static_cast<Probe *>(it->prev())->key, "a");
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "c");
  // A walk can continue from a jump.
  EXPECT_EQ(static_cast<Probe *>(it->Ith(4))->key, "m");
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "q");
  EXPECT_EQ(static_cast<Probe *>(it->Ith(4))->key, "m");
  EXPECT_EQ(static_cast<Probe *>(it->prev())->key, "e");
  // An index past the end answers none but leaves the position on e.
  EXPECT_EQ(it->Ith(8), nullptr);
  EXPECT_EQ(static_cast<Probe *>(it->current())->key, "e");
  // reset goes to the root, not to the smallest item, so the next step is the root's successor q.
  it->reset();
  EXPECT_EQ(static_cast<Probe *>(it->current())->key, "m");  // the root
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "q");
}

TEST(Binary_tree, FindMatchingSearchesByOrder) {
  Tally tally;
  Binary_tree tree(false, true);
  add_keys(tree, tally, {"m", "c", "x", "a", "e"});
  Probe stored(tally, "e"), between(tally, "d"), beyond(tally, "zz");
  EXPECT_EQ(static_cast<Probe *>(tree.find_matching(&stored, true))->key, "e");
  // Without an equal item the tree answers a neighbour on the search path, not none as the
  // container base does, so a caller who needs equality has to compare again.
  const std::string near = static_cast<Probe *>(tree.find_matching(&between, true))->key;
  EXPECT_TRUE(near == "c" || near == "e") << near;
  EXPECT_EQ(static_cast<Probe *>(tree.find_matching(&beyond, true))->key, "x");
  Binary_tree empty(false, true);
  EXPECT_EQ(empty.find_matching(&stored, true), nullptr);
  // The search position is where a walk continues.
  auto it = tree.iterator();
  it->find_matching(&stored, true);
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "m");
}

TEST(Binary_tree, KeepsEqualItemsAndPopsInOrder) {
  Tally tally;
  Binary_tree tree(false, true);
  add_keys(tree, tally, {"b", "a", "b", "c", "b"});
  EXPECT_EQ(keys_of(tree), (Keys{"a", "b", "b", "b", "c"}));
  Keys popped;
  while (ORVEX::Item *item = tree.pop_first()) {
    popped.push_back(static_cast<Probe *>(item)->key);
    delete item;
  }
  EXPECT_EQ(popped, (Keys{"a", "b", "b", "b", "c"}));
  add_keys(tree, tally, {"b", "a", "d", "c"});
  popped.clear();
  while (ORVEX::Item *item = tree.pop_last()) {
    popped.push_back(static_cast<Probe *>(item)->key);
    delete item;
  }
  EXPECT_EQ(popped, (Keys{"d", "c", "b", "a"}));
  EXPECT_TRUE(tree.is_empty());
  EXPECT_EQ(tally.alive, 0);
}

TEST(Binary_tree, DeletesItsItemsWhateverOwnsItemsSays) {
  Tally tally;
  {
    Binary_tree tree(false, false);
    add_keys(tree, tally, {"b", "a", "c"});
    EXPECT_EQ(tree.delete_all(0), 3u);
    EXPECT_EQ(tally.alive, 0);
    EXPECT_TRUE(tree.is_empty());
    EXPECT_EQ(tree.delete_all(0), 0u);
    // These two are still held at the end of the scope, so the destructor brings the total to 3 +
    // 2 = 5.
    add_keys(tree, tally, {"y", "z"});
  }
  EXPECT_EQ(tally.alive, 0);
  EXPECT_EQ(tally.deleted, 5);
}

TEST(Binary_tree, DeleteAllWithFilterKeepsTheOthersInOrder) {
  Tally tally;
  Binary_tree tree(false, true);
  // b, d and f have even character codes. In this insertion order they are the three inner nodes,
  // so the filter removes every node with children and keeps the leaves.
  for (const char *key : {"d", "b", "f", "a", "c", "e", "g"})
    tree.add(new Probe(tally, key, key[0] % 2 == 0));  // b, d, f selected
  EXPECT_EQ(tree.delete_all(1), 3u);
  EXPECT_EQ(keys_of(tree), (Keys{"a", "c", "e", "g"}));
  EXPECT_EQ(tally.alive, 4);
}

TEST(Binary_tree, DetachCurrentKeepsOrderAndHandsEachItemOverOnce) {
  for (bool balanced : {false, true}) {
    Tally tally;
    Binary_tree tree(balanced, true);
    std::mt19937 random(11);
    std::vector<int> values(300);
    for (int i = 0; i < 300; ++i) values[i] = static_cast<int>(random() % 100);  // with duplicates
    for (int v : values) tree.add(new Number(tally, v));
    // The multiset is the model the tree must agree with after each detach.
    std::multiset<int> remaining(values.begin(), values.end());
    auto it = tree.iterator();
    while (!tree.is_empty()) {
      // Detach at a varying position, root included.
      ORVEX::Item *at = it->Ith(static_cast<uint32_t>(random() % tree.count()));
      // At every size divisible by 5 the chosen item is dropped in favour of the root, which reset
      // selects.
      if (remaining.size() % 5 == 0) at = it->current(), it->reset(), at = it->current();
      ORVEX::Item *detached = it->detach_current();
      ASSERT_EQ(detached, at);
      // Erasing through the found iterator removes one copy; erasing by value would remove all
      // duplicates.
      remaining.erase(remaining.find(static_cast<Number *>(detached)->value));
      delete detached;
      std::vector<int> walked;
      for (ORVEX::Item *item = it->first(); item; item = it->next())
        walked.push_back(static_cast<Number *>(item)->value);
      ASSERT_EQ(walked, std::vector<int>(remaining.begin(), remaining.end()));
    }
    EXPECT_EQ(tally.alive, 0);
    EXPECT_EQ(tally.deleted, 300);
  }
}

TEST(Binary_tree, RandomInsertsWithBalancingStayOrdered) {
  Tally tally;
  Binary_tree tree(true, true);
  std::mt19937 random(3);
  std::vector<int> values;
  for (int i = 0; i < 3000; ++i) {
    // 3000 draws from 1000 possible values force at least 2000 repeats.
    values.push_back(static_cast<int>(random() % 1000));
    tree.add(new Number(tally, values.back()));
  }
  std::sort(values.begin(), values.end());
  std::vector<int> walked;
  auto it = tree.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) walked.push_back(static_cast<Number *>(item)->value);
  EXPECT_EQ(walked, values);
  EXPECT_EQ(tree.count(), 3000u);
}

// A tree filled in sorted order without balancing is a chain as deep as the
// number of items: walks, searches and destruction must not depend on a
// fixed path depth or on recursion.
TEST(Binary_tree, SortedInsertsMakeADeepChainThatStillWalksCorrectly) {
  Tally tally;
  const int n = 10000;
  {
    Binary_tree tree(false, true);
    for (int i = 0; i < n; ++i) tree.add(new Number(tally, i));
    EXPECT_EQ(tree.count(), static_cast<uint32_t>(n));
    auto it = tree.iterator();
    int expected = 0;
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      ASSERT_EQ(static_cast<Number *>(item)->value, expected++);
    // The loop cannot notice a walk that ends early; the final count does.
    EXPECT_EQ(expected, n);
    expected = n - 1;
    for (ORVEX::Item *item = it->last(); item; item = it->prev())
      ASSERT_EQ(static_cast<Number *>(item)->value, expected--);
    EXPECT_EQ(expected, -1);
    EXPECT_EQ(static_cast<Number *>(tree.get_at(n - 1))->value, n - 1);
    // key counts in the tally too, and is gone before the check of alive after the scope.
    Number key(tally, n / 2);
    EXPECT_EQ(static_cast<Number *>(tree.find_matching(&key, true))->value, n / 2);
    delete tree.pop_last();
    delete tree.pop_first();
  }  // destroyed as a chain
  EXPECT_EQ(tally.alive, 0);

  // Reversed order makes a left chain.
  Binary_tree reversed(false, true);
  // Values run from n down to 1, so a full walk leaves expected at n + 1.
  for (int i = n; i > 0; --i) reversed.add(new Number(tally, i));
  auto it = reversed.iterator();
  int expected = 1;
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    ASSERT_EQ(static_cast<Number *>(item)->value, expected++);
  EXPECT_EQ(expected, n + 1);
}

TEST(Binary_tree, AppendAndPrependInsertByOrder) {
  Tally tally;
  Binary_tree tree(false, true);
  tree.append(new Probe(tally, "b"));
  // The position asked for is ignored: c is prepended after b was added and still ends last.
  tree.prepend(new Probe(tally, "c"));
  tree.append(new Probe(tally, "a"));
  EXPECT_EQ(keys_of(tree), (Keys{"a", "b", "c"}));
  EXPECT_EQ(tree.add(nullptr), nullptr);
  EXPECT_TRUE(tree.modified);
}

}  // namespace
