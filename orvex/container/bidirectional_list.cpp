/*
 * Adds backward links, a reverse search and a sort to the singly linked base list. The downcasts
 * rely on the nodes having been made by make_node. The forward links are the authority: backward
 * links are set one at a time through link_prev or rebuilt from them by fixup_pointers. Sorting
 * and swapping move items between nodes and leave the links alone.
 */
#include "orvex/container/bidirectional_list.h"

#include <utility>
#include <vector>

namespace ORVEX {

namespace {

Bidirectional_list::Node *as_bidirectional(Unidirectional_list::Node *node) {
  return static_cast<Bidirectional_list::Node *>(node);
}

// Stable merge sort of items; right goes before left when
// goes_after(left, right). Tolerates inconsistent orderings.
template <typename Goes_after>
void merge_sort(std::vector<Item *> &items, Goes_after goes_after) {
  std::vector<Item *> buffer(items.size());
  // Runs double in length each pass: five items take widths 1, 2 and 4. In the last pass lo 0, mid
  // 4 and hi 5 merge a run of four with a single item. A run without a partner has mid equal to hi
  // and is just copied.
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, items.size());
      const std::size_t hi = std::min(lo + 2 * width, items.size());
      // A tie takes the left item, since goes_after is false for it; this keeps the sort stable.
      std::size_t l = lo, r = mid, out = lo;
      while (l < mid && r < hi) buffer[out++] = goes_after(*items[l], *items[r]) ? items[r++] : items[l++];
      while (l < mid) buffer[out++] = items[l++];
      while (r < hi) buffer[out++] = items[r++];
    }
    items.swap(buffer);
  }
}

}  // namespace

// Stepping back from the head leaves the iterator on no node, and further calls keep returning
// null.
Item *Bidirectional_list::Iterator::prev() {
  if (current_node) current_node = as_bidirectional(current_node)->prev;
  return current_node ? current_node->item.get() : nullptr;
}

bool Bidirectional_list::Iterator::has_prev() { return current_node && as_bidirectional(current_node)->prev; }

Bidirectional_list::Bidirectional_list(bool unique_keys, bool owns_items)
    : Unidirectional_list(unique_keys, owns_items) {}

Unidirectional_list::Node *Bidirectional_list::make_node(Item *item) const { return new Node(item); }

void Bidirectional_list::link_prev(Unidirectional_list::Node *node, Unidirectional_list::Node *prev) {
  if (node) as_bidirectional(node)->prev = as_bidirectional(prev);
}

bool Bidirectional_list::remove(Item *item) {
  if (!item) return false;
  const bool removed = Unidirectional_list::remove(item);
  fixup_pointers();
  return removed;
}

Item *Bidirectional_list::add_sorted(Item *item, Ordering order) {
  if (!item) return nullptr;
  Item *added = append(item);
  sort(order);
  return added;
}

Item *Bidirectional_list::pop_front() {
  Item *item = pop_first();
  // A head must have no backward link, or prev() would step from it to the node just taken off.
  if (head) as_bidirectional(head)->prev = nullptr;
  return item;
}

std::unique_ptr<Container::Iterator> Bidirectional_list::iterator() const {
  return std::make_unique<Iterator>(const_cast<Bidirectional_list &>(*this));
}

Item *Bidirectional_list::find_matching_reverse(const Item *key, bool from_last) const {
  if (!key) return nullptr;
  auto it = iterator();
  Item *at = from_last ? it->last() : it->current();
  while (at && at->compare(*key) != 0) at = it->prev();
  return at;
}

Item *Bidirectional_list::swap_elements(Node *a, Node *b) {
  if (!a || !b) return a ? a->item.get() : nullptr;
  std::swap(a->item, b->item);
  return b->item.get();
}

void Bidirectional_list::sort(Ordering order) {
  if (order != ascending && order != descending) return;
  std::vector<Item *> items;
  // Nodes give up their items here and get them back below in sorted order, so the links stay
  // valid as they are.
  for (Unidirectional_list::Node *node = head; node; node = node->next) items.push_back(node->release_item());
  if (order == ascending)
    merge_sort(items, [](const Item &left, const Item &right) { return left.compare(right) > 0; });
  else
    merge_sort(items, [](const Item &left, const Item &right) { return left.compare(right) < 0; });
  std::size_t i = 0;
  for (Unidirectional_list::Node *node = head; node; node = node->next) node->item.reset(items[i++]);
}

void Bidirectional_list::fixup_pointers() {
  Node *previous = nullptr;
  for (Unidirectional_list::Node *node = head; node; node = node->next) {
    as_bidirectional(node)->prev = previous;
    previous = as_bidirectional(node);
  }
  tail = previous;
}

}  // namespace ORVEX
