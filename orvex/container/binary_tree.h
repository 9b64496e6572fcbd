#pragma once
// Binary search tree of items ordered by Item::compare, optionally
// rebalanced by subtree weights. Equal items are all kept. A tree always
// deletes its items (on destruction and in delete_all).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "orvex/container/container.h"

namespace ORVEX {

class Binary_tree : public Container {
public:
  // A node owns its whole subtree through its two children. Destruction
  // walks the subtree with a stack, so a chain of any depth is freed without
  // recursion.
  class Node : public Container::Node {
  public:
    explicit Node(Item *item) : Container::Node(item) {}
    ~Node() override;
    // Pre-order, one item per line, indented by depth with blanks.
    virtual void write_structure(std::ostream &out, uint32_t level) const;

    // Number of nodes in the subtree, this one included.
    uint32_t get_weight() const;
    // The node at 0-based in-order position index; counter is counted up
    // in place at every node visited (start it at uint32_t(-1)).
    Node *get_at(uint32_t index, uint32_t &counter);
    // Takes the node into the subtree; the node as inserted (rebalancing may
    // later move its item to another node).
    Node *insert(std::unique_ptr<Node> node, bool rebalance);
    // Moves items between nodes to even out the weights; whether anything changed.
    bool rebalance();
    std::unique_ptr<Node> detach_left_most_node();
    std::unique_ptr<Node> detach_right_most_node();
    // Unlinks target from this node's subtrees and hands it over without
    // children; none when not found.
    std::unique_ptr<Node> detach(Node *target, bool rebalance);

    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
  };

  class Iterator : public Container::Iterator {
  public:
    explicit Iterator(Binary_tree &tree);
    Item *first() override;
    Item *last() override;
    Item *next() override;
    Item *prev() override;
    Item *current() override;
    // Not supported for a tree (programming error); answer false.
    bool has_prev() override;
    bool has_next() override;
    // Search by order from the root (from_root) or from current: the equal
    // item, otherwise the last item on the search path; none when empty.
    Item *find_matching(const Item *key, bool from_root = true) override;
    Item *Ith(uint32_t index) override;
    Item *detach_current() override;
    void reset() override;
    // Leftmost (or rightmost) item, with the path of ancestors to it.
    virtual Item *furthest(bool rightmost);
    // In-order successor (forward) or predecessor.
    virtual Item *adjacent(bool forward);

  protected:
    // Rebuilds the path of ancestors of current_node that a walk in the
    // given direction returns to.
    void rebuild_path(bool forward);

    Binary_tree &tree;
    Node *current_node;  // the root at creation
    // Ancestors still to be returned to; grows as deep as the tree.
    std::vector<Node *> path;
    bool path_forward = true;  // direction the path was built for
    bool path_valid = true;    // false after a jump (Ith, find_matching)
  };

  Binary_tree(bool balance_on_add, bool owns_items);
  ~Binary_tree() override;

  uint32_t count() const override;
  Item *add(Item *item) override;
  uint32_t delete_all(Item::Filter filter) override;
  Item *pop_first() override;
  Item *pop_last() override;
  Item *get_at(uint32_t index) const override;
  std::unique_ptr<Container::Iterator> iterator() const override;
  bool is_empty() const override;

  virtual void write_structure(std::ostream &out) const;
  // Rebalances the root until stable; whether the first call changed anything.
  virtual bool balance();

protected:
  std::unique_ptr<Node> root;
  bool balance_on_add;

  friend class Iterator;
};

}  // namespace ORVEX
