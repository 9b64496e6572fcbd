#pragma once
// Singly linked list of items.

#include <cstdint>
#include <memory>

#include "orvex/container/container.h"

namespace ORVEX {

class Unidirectional_list : public Container {
public:
  class Node : public Container::Node {
  public:
    explicit Node(Item *item) : Container::Node(item) {}
    Node *next = nullptr;  // none for the tail
  };

  class Iterator : public Container::Iterator {
  public:
    explicit Iterator(Unidirectional_list &list);
    Item *first() override;
    Item *last() override;
    Item *next() override;
    Item *prev() override;  // none: a singly linked list does not go backwards
    Item *current() override;
    bool has_prev() override;
    bool has_next() override;
    Item *Ith(uint32_t index) override;
    Item *detach_current() override;
    void reset() override;

  protected:
    Unidirectional_list &list;
    Node *current_node;            // the head at creation
    bool restart_at_head = false;  // set when the head was detached
  };

  explicit Unidirectional_list(bool unique_keys = false, bool owns_items = true);
  ~Unidirectional_list() override;

  uint32_t count() const override;
  Item *add(Item *item) override;
  Item *append(Item *item) override;
  Item *prepend(Item *item) override;
  uint32_t delete_all(Item::Filter filter) override;
  Item *pop_first() override;
  Item *pop_last() override;
  Item *get_at(uint32_t index) const override;
  std::unique_ptr<Container::Iterator> iterator() const override;
  bool is_empty() const override;

  // The node before the one holding item; none for the head or an item not held.
  virtual Node *find_prev_of(const Item *item) const;
  // The node whose next is node; none for the head or a foreign node.
  virtual Node *find_prev_of(const Node *node) const;
  // Links item before the node holding before (at the head when before is
  // none or not held). With unique_keys an equal item already held is
  // returned and item is deleted.
  virtual Item *insert_before(Item *item, const Item *before);
  virtual Item *pop_at_tail();
  virtual Item *pop_at_head();
  virtual bool move_up(uint32_t index);
  virtual bool move_down(uint32_t index);

  // Link a ready node at the tail or the head; set modified.
  void append_node(Node *node);
  void prepend_node(Node *node);
  Node *find_node_with_element(const Item *item) const;

protected:
  // A new node of the kind this list keeps.
  virtual Node *make_node(Item *item) const;
  // Sets node's backward link (doubly linked lists); node may be none.
  virtual void link_prev(Node *node, Node *prev);
  // Unlinks node (preceded by prev, none for the head) from the chain.
  void unlink_node(Node *node, Node *prev);

  Node *head = nullptr;
  Node *tail = nullptr;

  friend class Iterator;
};

}  // namespace ORVEX
