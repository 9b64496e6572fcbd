/*
 * Checks the doubly linked list by editing it and comparing whole walks with the expected keys.
 * Probes carry a key and, where equal keys must be told apart, a tag; a Tally gathers how many are
 * alive or deleted. The edit test walks the list both ways after nearly every step, so a wrong
 * backward link shows up close to the edit that caused it.
 */
#include "orvex/container/bidirectional_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "orvex/container/container_test_items.h"

namespace {

using namespace container_test;
using ORVEX::Bidirectional_list;

Probe *tagged(Tally &tally, const std::string &key, int tag) {
  auto *probe = new Probe(tally, key);
  probe->tag = tag;
  return probe;
}

std::vector<std::pair<std::string, int>> keys_and_tags(const Bidirectional_list &list) {
  std::vector<std::pair<std::string, int>> out;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    out.emplace_back(static_cast<Probe *>(item)->key, static_cast<Probe *>(item)->tag);
  return out;
}

// The forward walk, reversed, must equal the backward walk, so a skipped, repeated or misplaced
// node on either side shows as a difference.
void expect_links_consistent(const Bidirectional_list &list) {
  Keys forward = keys_of(list);
  std::reverse(forward.begin(), forward.end());
  EXPECT_EQ(keys_backwards(list), forward);
}

TEST(Bidirectional_list, SortIsStableInBothOrders) {
  Tally tally;
  Bidirectional_list list;
  list.append(tagged(tally, "c", 1));
  list.append(tagged(tally, "a", 2));
  list.append(tagged(tally, "b", 3));
  list.append(tagged(tally, "a", 4));
  // Appending may have set the flag, so it is cleared for the check that sorting leaves it alone.
  list.set_modified(false);
  list.sort(0);
  using Tagged = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(keys_and_tags(list), (Tagged{{"a", 2}, {"a", 4}, {"b", 3}, {"c", 1}}));
  EXPECT_FALSE(list.modified);
  // Merely reversing the ascending result would put tag 4 ahead of tag 2; a stable descending sort
  // keeps 2 first.
  list.sort(1);
  EXPECT_EQ(keys_and_tags(list), (Tagged{{"c", 1}, {"b", 3}, {"a", 2}, {"a", 4}}));
  list.sort(7);
  EXPECT_EQ(keys_and_tags(list), (Tagged{{"c", 1}, {"b", 3}, {"a", 2}, {"a", 4}}));
  expect_links_consistent(list);
  // Sorting takes the items out of their nodes and puts them back, and no probe may be deleted on
  // the way.
  EXPECT_EQ(tally.deleted, 0);
}

TEST(Bidirectional_list, SortHandlesLargeSortedAndReversedInput) {
  Tally tally;
  Bidirectional_list list;
  const int n = 100000;
  for (int i = n - 1; i >= 0; --i) {
    char key[16];
    // Zero padding to eight digits makes text order match number order; unpadded, 10 would sort
    // ahead of 9.
    std::snprintf(key, sizeof key, "%08d", i);
    list.append(new Probe(tally, key));
  }
  list.sort(0);
  list.sort(0);  // already sorted
  Keys keys = keys_of(list);
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  list.sort(1);
  keys = keys_of(list);
  EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend()));
}

TEST(Bidirectional_list, AddSortedKeepsTheListSorted) {
  Tally tally;
  Bidirectional_list list;
  std::mt19937 random(7);
  // With 200 draws from 50 keys duplicates are certain, and the fixed seed gives the same sequence
  // on every run.
  for (int i = 0; i < 200; ++i) {
    EXPECT_NE(list.add_sorted(new Probe(tally, std::to_string(random() % 50)), 0), nullptr);
    Keys keys = keys_of(list);
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  }
  EXPECT_EQ(list.add_sorted(nullptr, 0), nullptr);
  expect_links_consistent(list);
}

TEST(Bidirectional_list, BackwardLinksFollowEveryEdit) {
  Tally tally;
  Bidirectional_list list;
  const auto add = [&](const char *key) { return list.append(new Probe(tally, key)); };
  add("b");
  add("c");
  list.prepend(new Probe(tally, "a"));
  expect_links_consistent(list);
  list.insert_before(new Probe(tally, "bb"), list.get_at(2));
  expect_links_consistent(list);
  list.insert_before(new Probe(tally, "0"), list.get_at(0));
  expect_links_consistent(list);
  // A popped or detached item belongs to the caller, hence the delete here and below.
  delete list.pop_front();
  expect_links_consistent(list);
  delete list.pop_last();
  expect_links_consistent(list);
  add("d");
  list.remove(list.get_at(1));
  expect_links_consistent(list);
  list.move_up(2);
  expect_links_consistent(list);
  list.move_down(0);
  expect_links_consistent(list);
  auto it = list.iterator();
  it->Ith(1);
  delete it->detach_current();
  expect_links_consistent(list);
  it->first();
  delete it->detach_current();
  expect_links_consistent(list);
  it->last();
  delete it->detach_current();
  expect_links_consistent(list);
  EXPECT_EQ(keys_of(list).size(), list.count());
  // The list is empty by now: five items added and two popped, one added and one removed, then
  // three detached. This append checks that the links recover from empty.
  add("e");
  expect_links_consistent(list);
  list.delete_all(0);
  EXPECT_TRUE(keys_backwards(list).empty());
  EXPECT_EQ(tally.alive, 0);
}

TEST(Bidirectional_list, FindMatchingReverseFindsTheLastEqualItem) {
  Tally tally;
  Bidirectional_list list;
  list.append(tagged(tally, "a", 1));
  list.append(tagged(tally, "b", 2));
  list.append(tagged(tally, "a", 3));
  Probe key(tally, "a");
  EXPECT_EQ(static_cast<Probe *>(list.find_matching_reverse(&key, true))->tag, 3);
  EXPECT_EQ(static_cast<Probe *>(list.find_matching(&key, true))->tag, 1);
  Probe missing(tally, "z");
  EXPECT_EQ(list.find_matching_reverse(&missing, true), nullptr);
  EXPECT_EQ(list.find_matching_reverse(nullptr, true), nullptr);
}

TEST(Bidirectional_list, IteratorWalksBothWays) {
  Tally tally;
  Bidirectional_list list;
  for (const char *key : {"a", "b", "c"}) list.append(new Probe(tally, key));
  auto it = list.iterator();
  it->last();
  EXPECT_TRUE(it->has_prev());
  EXPECT_EQ(static_cast<Probe *>(it->prev())->key, "b");
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "c");
  it->first();
  EXPECT_FALSE(it->has_prev());
  EXPECT_EQ(it->prev(), nullptr);
  // A second step from off the list must stay null instead of wrapping round to the last item.
  EXPECT_EQ(it->prev(), nullptr);
}

TEST(Bidirectional_list, SwapElementsExchangesItemsOfTwoNodes) {
  Tally tally;
  Bidirectional_list list;
  list.append(new Probe(tally, "a"));
  list.append(new Probe(tally, "b"));
  // The cast holds because the list makes its nodes itself, as Bidirectional_list nodes.
  auto *first = static_cast<Bidirectional_list::Node *>(list.find_node_with_element(list.get_at(0)));
  auto *second = static_cast<Bidirectional_list::Node *>(list.find_node_with_element(list.get_at(1)));
  ORVEX::Item *a = first->item.get();
  EXPECT_EQ(list.swap_elements(first, second), a);
  EXPECT_EQ(keys_of(list), (Keys{"b", "a"}));
}

}  // namespace
