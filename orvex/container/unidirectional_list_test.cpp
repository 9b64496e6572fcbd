/*
 * Pins down the order, linking and ownership rules of the singly linked list, and runs the moves
 * on the doubly linked list as well, which must behave alike. Probes carry a key and report to a
 * tally, so a test can compare the order of keys and also count the items alive or deleted. Many
 * tests append once more after a removal or move: this shows that the tail still names the last
 * node, which a forward walk alone would not reveal.
 */
#include "orvex/container/unidirectional_list.h"

#include <gtest/gtest.h>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/container_test_items.h"

namespace {

using namespace container_test;
using ORVEX::Bidirectional_list;
using ORVEX::Unidirectional_list;

// The list takes over the probes. They keep reporting to the tally, so callers declare the tally
// before the list and it is destroyed last.
void fill(Unidirectional_list &list, Tally &tally, const Keys &keys) {
  for (const auto &key : keys) list.append(new Probe(tally, key));
}

TEST(Unidirectional_list, PopAtHeadOfOneItemEmptiesTheListAndHandsTheItemOver) {
  Tally tally;
  Unidirectional_list list;
  auto *item = new Probe(tally, "only");
  list.append(item);
  // The popped item comes back undeleted and belongs to the test, which puts it in again below and
  // finally deletes it.
  EXPECT_EQ(list.pop_at_head(), item);
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.get_at(0), nullptr);
  EXPECT_EQ(list.pop_at_head(), nullptr);
  EXPECT_EQ(list.pop_at_tail(), nullptr);
  EXPECT_EQ(tally.deleted, 0);
  // The list is usable again: head and tail were both cleared.
  list.append(item);
  EXPECT_EQ(list.pop_last(), item);
  EXPECT_TRUE(list.is_empty());
  delete item;
}

TEST(Unidirectional_list, PopsTakeFromBothEnds) {
  Tally tally;
  Unidirectional_list list;
  fill(list, tally, {"a", "b", "c"});
  list.prepend(new Probe(tally, "z"));
  // Popped items are no longer the list's, so they are deleted here.
  delete list.pop_at_tail();
  delete list.pop_first();
  EXPECT_EQ(keys_of(list), (Keys{"a", "b"}));
  list.append(new Probe(tally, "d"));  // the tail was relinked
  EXPECT_EQ(keys_of(list), (Keys{"a", "b", "d"}));
}

TEST(Unidirectional_list, InsertBeforeLinksAtThePlaceOrAtTheHead) {
  Tally tally;
  Unidirectional_list list;
  fill(list, tally, {"a", "c"});
  ORVEX::Item *c = list.get_at(1);
  EXPECT_NE(list.insert_before(new Probe(tally, "b"), c), nullptr);
  EXPECT_EQ(keys_of(list), (Keys{"a", "b", "c"}));
  // Lives on the stack and is never put in the list; it serves only as a position that is not
  // held.
  Probe stranger(tally, "s");
  list.insert_before(new Probe(tally, "0"), &stranger);
  list.insert_before(new Probe(tally, "1"), nullptr);
  // Four ways to the front have now been covered by three calls' outcomes: each new item became
  // the head, so the last one inserted, "2", stands first.
  list.insert_before(new Probe(tally, "2"), list.get_at(0));
  EXPECT_EQ(keys_of(list), (Keys{"2", "1", "0", "a", "b", "c"}));
  EXPECT_EQ(list.insert_before(nullptr, c), nullptr);
  // None of the insertions touched the tail, so this must land after "c".
  list.append(new Probe(tally, "end"));
  EXPECT_EQ(keys_of(list).back(), "end");
}

TEST(Unidirectional_list, UniqueKeysInsertBeforeAnswersTheHeldItem) {
  Tally tally;
  Unidirectional_list list(true, true);
  fill(list, tally, {"a", "b"});
  ORVEX::Item *held = list.get_at(1);
  // The key is already held, so the position asked for plays no part and the held item is the
  // answer.
  EXPECT_EQ(list.insert_before(new Probe(tally, "b"), list.get_at(0)), held);
  EXPECT_EQ(list.append(new Probe(tally, "a")), nullptr);
  // One probe was deleted by insert_before and one by the refused append; neither may be used by
  // the caller afterwards.
  EXPECT_EQ(tally.deleted, 2);
  EXPECT_EQ(keys_of(list), (Keys{"a", "b"}));
}

TEST(Unidirectional_list, MoveUpAndDownShiftOneItem) {
  struct Case {
    bool up;
    uint32_t index;
    bool result;
    Keys expected;
  };
  // Each row starts from a, b, c. Index 7 moved up answers true without a change, while index 9
  // moved down answers false.
  const Case cases[] = {
      {true, 2, true, {"a", "c", "b"}},   {true, 1, true, {"b", "a", "c"}},   {true, 0, false, {"a", "b", "c"}},
      {true, 7, true, {"a", "b", "c"}},   {false, 0, true, {"b", "a", "c"}},  {false, 1, true, {"a", "c", "b"}},
      {false, 2, false, {"a", "b", "c"}}, {false, 9, false, {"a", "b", "c"}},
  };
  for (const Case &c : cases) {
    // Each case runs on both kinds of list through the same base reference, so the doubly linked
    // one goes through its own backward linking.
    for (bool doubly : {false, true}) {
      Tally tally;
      Unidirectional_list single;
      Bidirectional_list twice;
      Unidirectional_list &list = doubly ? twice : single;
      fill(list, tally, {"a", "b", "c"});
      EXPECT_EQ(c.up ? list.move_up(c.index) : list.move_down(c.index), c.result) << c.up << " " << c.index;
      EXPECT_EQ(keys_of(list), c.expected) << c.up << " " << c.index;
      if (doubly) {
        // Walking backwards must give the exact reverse, which proves that the backward links
        // followed the move.
        Keys reversed(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(keys_backwards(list), reversed);
      }
      list.append(new Probe(tally, "z"));
      EXPECT_EQ(keys_of(list).back(), "z");
    }
  }
  Unidirectional_list empty;
  // On an empty list count() - 1 wraps to the largest uint32_t, so index 0 passes the range check,
  // no item is found and the answer is true.
  EXPECT_TRUE(empty.move_down(0));
  EXPECT_FALSE(empty.move_up(0));
}

// The detached item is the head each time, so next must deliver the new head. Stepping on from it
// would visit only every second item.
TEST(Unidirectional_list, DetachCurrentWhileIteratingVisitsEveryItemOnce) {
  Tally tally;
  Unidirectional_list list;
  fill(list, tally, {"a", "b", "c", "d"});
  Keys visited;
  auto it = list.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    ORVEX::Item *detached = it->detach_current();
    ASSERT_EQ(detached, item);
    // The key is copied before the probe is deleted.
    visited.push_back(static_cast<Probe *>(detached)->key);
    delete detached;
  }
  EXPECT_EQ(visited, (Keys{"a", "b", "c", "d"}));
  EXPECT_TRUE(list.is_empty());
  EXPECT_EQ(tally.alive, 0);
  EXPECT_EQ(tally.deleted, 4);
}

TEST(Unidirectional_list, DetachCurrentInTheMiddleKeepsTheTail) {
  Tally tally;
  Unidirectional_list list;
  fill(list, tally, {"a", "b", "c"});
  auto it = list.iterator();
  // Stands on "c", the tail. Deleting it moves the position back to "b", which is why next finds
  // nothing and "d" can then be appended after "b".
  it->Ith(2);
  EXPECT_TRUE(it->delete_current());
  EXPECT_EQ(it->next(), nullptr);
  list.append(new Probe(tally, "d"));
  EXPECT_EQ(keys_of(list), (Keys{"a", "b", "d"}));
  it->Ith(1);
  EXPECT_TRUE(it->delete_current());
  // With "b" gone the position is "a", so the step leads to "d".
  EXPECT_EQ(static_cast<Probe *>(it->next())->key, "d");
  EXPECT_EQ(keys_of(list), (Keys{"a", "d"}));
  it->reset();
  EXPECT_EQ(static_cast<Probe *>(it->current())->key, "a");
  EXPECT_EQ(it->prev(), nullptr);
  EXPECT_FALSE(it->has_prev());
  EXPECT_TRUE(it->has_next());
  EXPECT_EQ(it->Ith(5), nullptr);
  EXPECT_EQ(static_cast<Probe *>(it->current())->key, "a");  // unchanged
  // Nth counts from 1 where Ith counts from 0: the second of a, d is "d".
  EXPECT_EQ(static_cast<Probe *>(it->Nth(2))->key, "d");
  EXPECT_TRUE(it->includes(list.get_at(1), true));
}

TEST(Unidirectional_list, DeleteAllWithFilterDeletesOnlyMatchingOwnedItems) {
  Tally tally;
  Unidirectional_list list;
  list.append(new Probe(tally, "a", true));
  list.append(new Probe(tally, "b"));
  list.append(new Probe(tally, "c", true));
  list.append(new Probe(tally, "d"));
  // Filter 1 picks the probes built with true as third argument, "a" and "c".
  EXPECT_EQ(list.delete_all(1), 2u);
  EXPECT_EQ(keys_of(list), (Keys{"b", "d"}));
  EXPECT_EQ(tally.deleted, 2);
  EXPECT_EQ(list.delete_all_items(), 2u);
  EXPECT_EQ(tally.alive, 0);
  EXPECT_EQ(list.delete_all(0), 0u);

  Tally borrowed_tally;
  // Stack objects declared outside the block, so they outlive the list that borrows them; a delete
  // by that list would be an error.
  Probe x(borrowed_tally, "x", true), y(borrowed_tally, "y");
  {
    Unidirectional_list borrowed(false, false);
    borrowed.append(&x);
    borrowed.append(&y);
    // A list that does not own its items deletes none, even though "x" matches the filter.
    EXPECT_EQ(borrowed.delete_all(1), 0u);
    EXPECT_EQ(borrowed.count(), 2u);
  }  // destroying a list that does not own its items leaves them alive
  EXPECT_EQ(borrowed_tally.deleted, 0);
}

TEST(Unidirectional_list, DestroyingAnOwningListDeletesEveryItemOnce) {
  Tally tally;
  {
    Unidirectional_list list;
    fill(list, tally, {"a", "b", "c"});
    Bidirectional_list twice;
    fill(twice, tally, {"d", "e"});
  }
  EXPECT_EQ(tally.alive, 0);
  // Three items from the single list and two from the double one, each counted once.
  EXPECT_EQ(tally.deleted, 5);
}

TEST(Unidirectional_list, FindPrevOfAnswersThePrecedingNode) {
  Tally tally;
  Unidirectional_list list;
  fill(list, tally, {"a", "b"});
  ORVEX::Item *a = list.get_at(0);
  ORVEX::Item *b = list.get_at(1);
  ASSERT_NE(list.find_prev_of(b), nullptr);
  EXPECT_EQ(list.find_prev_of(b)->item.get(), a);
  // The head has no predecessor, so it gets the same answer as the stranger below.
  EXPECT_EQ(list.find_prev_of(a), nullptr);
  EXPECT_EQ(list.find_node_with_element(b)->item.get(), b);
  EXPECT_EQ(list.find_prev_of(list.find_node_with_element(b))->item.get(), a);
  Probe stranger(tally, "s");
  EXPECT_EQ(list.find_prev_of(&stranger), nullptr);
  EXPECT_EQ(list.find_node_with_element(&stranger), nullptr);
}

}  // namespace
