#pragma once
// Doubly linked list of items, with backward search and a stable sort.

#include <cstdint>
#include <memory>

#include "orvex/container/unidirectional_list.h"

namespace ORVEX {

class Bidirectional_list : public Unidirectional_list {
public:
  class Node : public Unidirectional_list::Node {
  public:
    explicit Node(Item *item) : Unidirectional_list::Node(item) {}
    Node *prev = nullptr;  // none for the head
  };

  class Iterator : public Unidirectional_list::Iterator {
  public:
    explicit Iterator(Bidirectional_list &list) : Unidirectional_list::Iterator(list) {}
    Item *prev() override;
    bool has_prev() override;
  };

  explicit Bidirectional_list(bool unique_keys = false, bool owns_items = true);

  bool remove(Item *item) override;
  // Appends item, then sorts the whole list by order.
  Item *add_sorted(Item *item, Ordering order) override;
  Item *pop_front() override;
  std::unique_ptr<Container::Iterator> iterator() const override;

  // Walks backwards from the last item (from_last) or from the iterator's
  // current position; the first item whose compare (key) is 0, or none.
  virtual Item *find_matching_reverse(const Item *key, bool from_last = true) const;
  // Exchanges the items of two nodes; returns the item a held before.
  virtual Item *swap_elements(Node *a, Node *b);
  // Stable sort: 0 ascending, 1 descending, any other code keeps the order.
  // Does not set modified.
  virtual void sort(Ordering order);

  // Rebuilds every backward link and the tail from the forward links.
  void fixup_pointers();

protected:
  Unidirectional_list::Node *make_node(Item *item) const override;
  void link_prev(Unidirectional_list::Node *node, Unidirectional_list::Node *prev) override;
};

}  // namespace ORVEX
