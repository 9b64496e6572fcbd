/*
 * Keeps items in a chain of nodes from head to tail, both null when the list is empty. Insertions
 * and removals pass through a few linking helpers that also call link_prev, a hook that does
 * nothing here and lets a doubly linked list maintain its backward links. Finding a predecessor
 * means walking from the head, so removing the tail takes time proportional to the length. Removal
 * releases the item from its node before deleting the node, which hands the item to the caller.
 * Iterators point straight at a node, so an item under an iterator is to be removed through
 * detach_current, which moves the position along.
 */
#include "orvex/container/unidirectional_list.h"

namespace ORVEX {

// ---- Iterator -----------------------------------------------------------------

Unidirectional_list::Iterator::Iterator(Unidirectional_list &list) : list(list), current_node(list.head) {}

namespace {
Item *item_of(const Unidirectional_list::Node *node) { return node ? node->item.get() : nullptr; }
}  // namespace

Item *Unidirectional_list::Iterator::first() {
  restart_at_head = false;
  current_node = list.head;
  return item_of(current_node);
}

Item *Unidirectional_list::Iterator::last() {
  restart_at_head = false;
  current_node = list.tail;
  return item_of(current_node);
}

// Stepping past the tail leaves no current node, and further calls keep answering none. After the
// head was detached, the step goes to the new head instead of beyond it.
Item *Unidirectional_list::Iterator::next() {
  if (restart_at_head) {
    current_node = list.head;
    restart_at_head = false;
  } else if (current_node) {
    current_node = current_node->next;
  }
  return item_of(current_node);
}

Item *Unidirectional_list::Iterator::prev() { return nullptr; }

// Without a position, after reset or past the end, this moves to the head, so it answers none only
// for an empty list.
Item *Unidirectional_list::Iterator::current() {
  if (!current_node) current_node = list.head;
  return item_of(current_node);
}

bool Unidirectional_list::Iterator::has_prev() { return false; }

bool Unidirectional_list::Iterator::has_next() { return current_node && current_node->next; }

// Index 0 is the head. The position changes only when the index exists; a failed call leaves it
// where it was.
Item *Unidirectional_list::Iterator::Ith(uint32_t index) {
  Node *node = list.head;
  for (uint32_t i = 0; node && i < index; ++i) node = node->next;
  if (!node) return nullptr;
  restart_at_head = false;
  current_node = node;
  return item_of(node);
}

// Moves the position back to the predecessor so that next yields the follower: in a, b, c with b
// detached, the position is a and next gives c. The caller receives the item and must delete it if
// it owns it.
Item *Unidirectional_list::Iterator::detach_current() {
  Node *node = current_node;
  if (!node) return nullptr;
  // Must be looked up while the node is still linked; afterwards no node's next leads to it.
  Node *before = list.find_prev_of(static_cast<const Node *>(node));
  if (node == list.head) restart_at_head = true;  // the following next yields the new head
  list.unlink_node(node, before);
  current_node = before ? before : list.head;
  Item *item = node->release_item();
  delete node;
  list.modified = true;
  return item;
}

void Unidirectional_list::Iterator::reset() {
  restart_at_head = false;
  current_node = nullptr;
}

// ---- List ---------------------------------------------------------------------

Unidirectional_list::Unidirectional_list(bool unique_keys, bool owns_items) : Container(unique_keys, owns_items) {}

Unidirectional_list::~Unidirectional_list() {
  // A list that does not own its items leaves them to their owners.
  for (Node *node = head; node;) {
    // Read before the delete, which frees the node holding the link.
    Node *following = node->next;
    if (!owns_items) node->release_item();
    delete node;
    node = following;
  }
}

Unidirectional_list::Node *Unidirectional_list::make_node(Item *item) const { return new Node(item); }

void Unidirectional_list::link_prev(Node *, Node *) {}

// The caller must pass the true predecessor, null only for the head. Removing a sole node sets
// both head and tail to null. The node itself stays allocated, and setting modified is left to the
// caller.
void Unidirectional_list::unlink_node(Node *node, Node *prev) {
  if (prev)
    prev->next = node->next;
  else
    head = node->next;
  if (node->next) link_prev(node->next, prev);
  if (tail == node) tail = prev;
  node->next = nullptr;
  link_prev(node, nullptr);
}

void Unidirectional_list::append_node(Node *node) {
  node->next = nullptr;
  // Runs while tail still names the old last node, which becomes the new node's predecessor, or
  // null in an empty list.
  link_prev(node, tail);
  if (tail)
    tail->next = node;
  else
    head = node;
  tail = node;
  modified = true;
}

void Unidirectional_list::prepend_node(Node *node) {
  node->next = head;
  link_prev(node, nullptr);
  if (head)
    link_prev(head, node);
  else
    tail = node;
  head = node;
  modified = true;
}

// Compares addresses, not keys: an equal but different item is not found.
Unidirectional_list::Node *Unidirectional_list::find_node_with_element(const Item *item) const {
  if (!item) return nullptr;
  for (Node *node = head; node; node = node->next)
    if (node->item.get() == item) return node;
  return nullptr;
}

uint32_t Unidirectional_list::count() const {
  uint32_t n = 0;
  for (const Node *node = head; node; node = node->next) ++n;
  return n;
}

Item *Unidirectional_list::add(Item *item) { return append(item); }

// None means that item was null or that admit_unique turned it down; otherwise the item passed in
// comes back.
Item *Unidirectional_list::append(Item *item) {
  if (!item || !admit_unique(item)) return nullptr;
  append_node(make_node(item));
  return item;
}

Item *Unidirectional_list::prepend(Item *item) {
  if (!item || !admit_unique(item)) return nullptr;
  prepend_node(make_node(item));
  return item;
}

uint32_t Unidirectional_list::delete_all(Item::Filter filter) {
  if (!owns_items || is_empty()) return 0;
  return delete_matching(filter);
}

Item *Unidirectional_list::pop_first() { return pop_at_head(); }

Item *Unidirectional_list::pop_last() { return pop_at_tail(); }

Item *Unidirectional_list::get_at(uint32_t index) const {
  const Node *node = head;
  for (uint32_t i = 0; node && i < index; ++i) node = node->next;
  return item_of(node);
}

// The cast is needed because an iterator can detach items, so even a list reached as const can be
// changed through it.
std::unique_ptr<Container::Iterator> Unidirectional_list::iterator() const {
  return std::make_unique<Iterator>(const_cast<Unidirectional_list &>(*this));
}

bool Unidirectional_list::is_empty() const { return head == nullptr; }

// Looks one node ahead, since a node has no way back. None therefore stands for the head as well
// as for an item not held.
Unidirectional_list::Node *Unidirectional_list::find_prev_of(const Item *item) const {
  if (!item) return nullptr;
  for (Node *node = head; node && node->next; node = node->next)
    if (node->next->item.get() == item) return node;
  return nullptr;
}

Unidirectional_list::Node *Unidirectional_list::find_prev_of(const Node *target) const {
  if (!target) return nullptr;
  for (Node *node = head; node && node->next; node = node->next)
    if (node->next == target) return node;
  return nullptr;
}

// The result can differ from item, which is then already deleted, so callers go on with the
// returned pointer. Inserting b before c in a, c finds c as holder and a as preceding, and links b
// between them.
Item *Unidirectional_list::insert_before(Item *item, const Item *before) {
  if (!item) return nullptr;
  if (unique_keys) {
    if (Item *held = find_matching(item, true)) {
      delete item;
      return held;
    }
  }
  Node *node = make_node(item);
  Node *holder = find_node_with_element(before);
  Node *preceding = holder ? find_prev_of(static_cast<const Node *>(holder)) : nullptr;
  if (!holder || holder == head || !preceding) {
    prepend_node(node);
  } else {
    node->next = holder;
    preceding->next = node;
    link_prev(node, preceding);
    link_prev(holder, node);
    modified = true;
  }
  return item;
}

Item *Unidirectional_list::pop_at_tail() {
  Node *node = tail;
  if (!node) return nullptr;
  unlink_node(node, find_prev_of(static_cast<const Node *>(node)));
  Item *item = node->release_item();
  delete node;
  modified = true;
  return item;
}

Item *Unidirectional_list::pop_at_head() {
  Node *node = head;
  if (!node) return nullptr;
  unlink_node(node, nullptr);
  Item *item = node->release_item();
  delete node;
  modified = true;
  return item;
}

// Moving index 2 of a, b, c picks b as the neighbour, detaches c and inserts it before b: a, c, b.
// The neighbour is fetched first because detaching shifts the positions. An index past the end
// changes nothing and still answers true.
bool Unidirectional_list::move_up(uint32_t index) {
  if (index == 0) return false;
  Item *before = get_at(index - 1);
  if (Item *item = get_at(index)) {
    detach(item);
    insert_before(item, before);
  }
  return true;
}

bool Unidirectional_list::move_down(uint32_t index) {
  if (index >= count() - 1) return false;
  // The item that will follow the moved one. For index 0 of a, b, c it is c, giving b, a, c; for
  // index 1 there is none and b is appended.
  Item *two_on = get_at(index + 2);
  if (Item *item = get_at(index)) {
    detach(item);
    if (two_on)
      insert_before(item, two_on);
    else
      append(item);
  }
  return true;
}

}  // namespace ORVEX
