#include "orvex/container/binary_tree.h"

#include <cassert>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The tree's operations walk with explicit stacks, never by recursion over
// the depth: a tree filled in sorted order without balancing is a chain as
// long as the number of items.

namespace ORVEX {

using Node = Binary_tree::Node;

namespace {

Item *item_of(const Node *node) { return node ? node->item.get() : nullptr; }

void rebalance_bottom_up(const std::vector<Node *> &path) {
  for (auto at = path.rbegin(); at != path.rend(); ++at) (*at)->rebalance();
}

// Hangs subtree below the outermost node of into on one side (right when
// to_right): every item of subtree lies beyond every item of into on that
// side, so the order holds also for equal items. With rebalance, the nodes
// on the way down are rebalanced from the bottom up.
void attach_subtree(Node *into, Node *subtree, bool to_right, bool rebalance) {
  std::vector<Node *> path;
  Node *at = into;
  for (;;) {
    if (rebalance) path.push_back(at);
    Node *&child = to_right ? at->right : at->left;
    if (!child) {
      child = subtree;
      break;
    }
    at = child;
  }
  rebalance_bottom_up(path);
}

// Moves the item of from into to and deletes from, whose children must
// already be taken over.
void take_item_and_delete(Node *to, Node *from) {
  to->item = std::move(from->item);
  from->left = from->right = nullptr;
  delete from;
}

}  // namespace

// ---- Node ---------------------------------------------------------------------

Node::~Node() {
  std::vector<Node *> pending;
  if (left) pending.push_back(left);
  if (right) pending.push_back(right);
  left = right = nullptr;
  while (!pending.empty()) {
    Node *node = pending.back();
    pending.pop_back();
    if (node->left) pending.push_back(node->left);
    if (node->right) pending.push_back(node->right);
    node->left = node->right = nullptr;
    delete node;
  }
}

void Node::write_structure(std::ostream &out, uint32_t level) const {
  std::vector<std::pair<const Node *, uint32_t>> pending{{this, level}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    out << std::string(depth, ' ');
    if (node->item) node->item->write(out);
    out << '\n';
    if (node->right) pending.emplace_back(node->right, depth + 1);
    if (node->left) pending.emplace_back(node->left, depth + 1);
  }
}

uint32_t Node::get_weight() const {
  uint32_t weight = 0;
  std::vector<const Node *> pending{this};
  while (!pending.empty()) {
    const Node *node = pending.back();
    pending.pop_back();
    ++weight;
    if (node->left) pending.push_back(node->left);
    if (node->right) pending.push_back(node->right);
  }
  return weight;
}

Node *Node::get_at(uint32_t index, uint32_t &counter) {
  std::vector<Node *> pending;
  Node *at = this;
  while (at || !pending.empty()) {
    for (; at; at = at->left) pending.push_back(at);
    at = pending.back();
    pending.pop_back();
    if (++counter == index) return at;
    at = at->right;
  }
  return nullptr;
}

Node *Node::insert(Node *node, bool rebalance) {
  std::vector<Node *> path;
  Node *at = this;
  for (;;) {
    if (rebalance) path.push_back(at);
    const int32_t r = at->compare(*node->item);
    Node *&child = r < 0 ? at->right : (r > 0 ? at->left : (at->left ? at->right : at->left));
    if (!child) {
      child = node;
      break;
    }
    at = child;
  }
  rebalance_bottom_up(path);
  return node;
}

bool Node::rebalance() {
  bool changed = false;
  // A right chain N - R - RR becomes R with children N and RR.
  if (!left && right && !right->left && right->right) {
    Node *chain = right;
    left = new Node(item.release());
    right = chain->right;
    chain->right = nullptr;
    take_item_and_delete(this, chain);
    changed = true;
  }
  // The mirror: a left chain.
  if (!right && left && !left->right && left->left) {
    Node *chain = left;
    right = new Node(item.release());
    left = chain->left;
    chain->left = nullptr;
    take_item_and_delete(this, chain);
    changed = true;
  }
  const auto weight = [](const Node *node) { return node ? node->get_weight() : 0u; };
  // Left heavy: this item moves right, the in-order predecessor moves up.
  if (weight(left) > weight(right) + 1) {
    Node *moved = new Node(item.release());
    if (right)
      right->insert(moved, true);
    else
      right = moved;
    if (left->right) {
      take_item_and_delete(this, left->detach_right_most_node());
    } else {
      Node *predecessor = left;
      left = predecessor->left;
      predecessor->left = nullptr;
      take_item_and_delete(this, predecessor);
    }
    changed = true;
  }
  // Right heavy: the mirror with the in-order successor.
  if (weight(right) > weight(left) + 1) {
    Node *moved = new Node(item.release());
    if (left)
      left->insert(moved, true);
    else
      left = moved;
    if (right->left) {
      take_item_and_delete(this, right->detach_left_most_node());
    } else {
      Node *successor = right;
      right = successor->right;
      successor->right = nullptr;
      take_item_and_delete(this, successor);
    }
    changed = true;
  }
  return changed;
}

Node *Node::detach_left_most_node() {
  if (!left) return nullptr;
  Node *parent = this;
  while (parent->left->left) parent = parent->left;
  Node *leftmost = parent->left;
  parent->left = leftmost->right;
  leftmost->right = nullptr;
  return leftmost;
}

Node *Node::detach_right_most_node() {
  if (!right) return nullptr;
  Node *parent = this;
  while (parent->right->right) parent = parent->right;
  Node *rightmost = parent->right;
  parent->right = rightmost->left;
  rightmost->left = nullptr;
  return rightmost;
}

Node *Node::detach(Node *target, bool rebalance) {
  if (!target) return nullptr;
  // Depth-first search, left before right, keeping the ancestors.
  struct Frame {
    Node *node;
    int stage;
  };
  std::vector<Frame> stack{{this, 0}};
  Node *parent = nullptr;
  while (!stack.empty() && !parent) {
    Frame &frame = stack.back();
    Node *node = frame.node;
    if (frame.stage == 0) {
      frame.stage = 1;
      if (node->left == target || node->right == target) {
        parent = node;
        break;
      }
      if (node->left) {
        stack.push_back({node->left, 0});
        continue;
      }
    }
    if (frame.stage == 1) {
      frame.stage = 2;
      if (node->right) {
        stack.push_back({node->right, 0});
        continue;
      }
    }
    stack.pop_back();
  }
  if (!parent) return nullptr;
  const bool on_left = parent->left == target;
  Node *replacement;
  if (target->left && target->right) {
    if (on_left) {
      attach_subtree(target->left, target->right, true, rebalance);
      replacement = target->left;
    } else {
      attach_subtree(target->right, target->left, false, rebalance);
      replacement = target->right;
    }
  } else {
    replacement = target->left ? target->left : target->right;
  }
  (on_left ? parent->left : parent->right) = replacement;
  target->left = target->right = nullptr;
  if (rebalance)
    for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) frame->node->rebalance();
  return target;
}

// ---- Iterator -----------------------------------------------------------------

Binary_tree::Iterator::Iterator(Binary_tree &tree) : tree(tree), current_node(tree.root) {}

Item *Binary_tree::Iterator::first() { return furthest(false); }

Item *Binary_tree::Iterator::last() { return furthest(true); }

Item *Binary_tree::Iterator::next() { return current_node ? adjacent(true) : first(); }

Item *Binary_tree::Iterator::prev() { return current_node ? adjacent(false) : last(); }

Item *Binary_tree::Iterator::current() {
  if (!current_node) {
    current_node = tree.root;
    path.clear();  // the root has no ancestors
    path_valid = true;
  }
  return item_of(current_node);
}

bool Binary_tree::Iterator::has_prev() {
  assert(false && "has_prev is not supported by a tree iterator");
  return false;
}

bool Binary_tree::Iterator::has_next() {
  assert(false && "has_next is not supported by a tree iterator");
  return false;
}

Item *Binary_tree::Iterator::find_matching(const Item *key, bool from_root) {
  Node *at = from_root ? tree.root : current_node;
  if (!key || !at) return nullptr;
  for (;;) {
    const int32_t r = at->compare(*key);
    Node *child = r == 0 ? nullptr : (r > 0 ? at->left : at->right);
    if (!child) break;
    at = child;
  }
  current_node = at;
  path_valid = false;
  return item_of(at);
}

Item *Binary_tree::Iterator::Ith(uint32_t index) {
  if (!tree.root) return nullptr;
  uint32_t counter = static_cast<uint32_t>(-1);
  Node *node = tree.root->get_at(index, counter);
  if (!node) return nullptr;
  current_node = node;
  path_valid = false;
  return item_of(node);
}

Item *Binary_tree::Iterator::detach_current() {
  Node *node = current_node;
  if (!node) return nullptr;
  if (node == tree.root) {
    Node *left = node->left;
    Node *right = node->right;
    node->left = node->right = nullptr;
    if (left && right) {
      tree.root = left;
      attach_subtree(left, right, true, true);
    } else {
      tree.root = left ? left : right;
    }
  } else if (!tree.root->detach(node, true)) {
    return nullptr;
  }
  Item *item = node->release_item();
  delete node;
  reset();
  return item;
}

void Binary_tree::Iterator::reset() {
  current_node = nullptr;
  path.clear();
  path_valid = true;
}

Item *Binary_tree::Iterator::furthest(bool rightmost) {
  path.clear();
  path_forward = !rightmost;
  path_valid = true;
  current_node = tree.root;
  while (current_node) {
    Node *child = rightmost ? current_node->right : current_node->left;
    if (!child) break;
    path.push_back(current_node);
    current_node = child;
  }
  return item_of(current_node);
}

void Binary_tree::Iterator::rebuild_path(bool forward) {
  // Find the ancestors of current_node by identity, then keep those that a
  // walk in this direction still returns to: the ones left (forward) or
  // right (backward) of which current_node lies.
  path.clear();
  path_forward = forward;
  path_valid = true;
  struct Frame {
    Node *node;
    int stage;
  };
  std::vector<Frame> stack;
  if (tree.root) stack.push_back({tree.root, 0});
  while (!stack.empty() && stack.back().node != current_node) {
    Frame &frame = stack.back();
    Node *node = frame.node;
    if (frame.stage == 0 && node->left) {
      frame.stage = 1;
      stack.push_back({node->left, 0});
    } else if (frame.stage <= 1 && node->right) {
      frame.stage = 2;
      stack.push_back({node->right, 0});
    } else {
      stack.pop_back();
    }
  }
  for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
    Node *ancestor = stack[i].node;
    Node *child = stack[i + 1].node;
    if ((forward && ancestor->left == child) || (!forward && ancestor->right == child)) path.push_back(ancestor);
  }
}

Item *Binary_tree::Iterator::adjacent(bool forward) {
  if (!current_node) return nullptr;
  if (!path_valid || path_forward != forward) rebuild_path(forward);
  Node *child = forward ? current_node->right : current_node->left;
  if (child) {
    path.push_back(child);
    for (Node *inner = forward ? child->left : child->right; inner; inner = forward ? inner->left : inner->right)
      path.push_back(inner);
  }
  if (path.empty()) {
    current_node = nullptr;
  } else {
    current_node = path.back();
    path.pop_back();
  }
  return item_of(current_node);
}

// ---- Tree ---------------------------------------------------------------------

Binary_tree::Binary_tree(bool balance_on_add, bool owns_items)
    : Container(true, owns_items), balance_on_add(balance_on_add) {}

Binary_tree::~Binary_tree() { delete root; }

uint32_t Binary_tree::count() const { return root ? root->get_weight() : 0; }

Item *Binary_tree::add(Item *item) {
  if (!item) return nullptr;
  Node *node = new Node(item);
  if (root)
    root->insert(node, false);
  else
    root = node;
  modified = true;
  if (balance_on_add) balance();
  return item;
}

uint32_t Binary_tree::delete_all(Item::Filter filter) {
  if (filter == Item::filter_all && root) {
    const uint32_t deleted = count();
    delete root;
    root = nullptr;
    return deleted;
  }
  return delete_matching(filter);
}

Item *Binary_tree::pop_first() {
  if (!root) return nullptr;
  Node *leftmost = root->detach_left_most_node();
  if (!leftmost) {
    leftmost = root;
    root = root->right;
    leftmost->right = nullptr;
  }
  Item *item = leftmost->release_item();
  delete leftmost;
  modified = true;
  return item;
}

Item *Binary_tree::pop_last() {
  if (!root) return nullptr;
  Node *rightmost = root->detach_right_most_node();
  if (!rightmost) {
    rightmost = root;
    root = root->left;
    rightmost->left = nullptr;
  }
  Item *item = rightmost->release_item();
  delete rightmost;
  modified = true;
  return item;
}

Item *Binary_tree::get_at(uint32_t index) const {
  if (!root) return nullptr;
  uint32_t counter = static_cast<uint32_t>(-1);
  return item_of(root->get_at(index, counter));
}

std::unique_ptr<Container::Iterator> Binary_tree::iterator() const {
  return std::make_unique<Iterator>(const_cast<Binary_tree &>(*this));
}

bool Binary_tree::is_empty() const { return root == nullptr; }

void Binary_tree::write_structure(std::ostream &out) const {
  if (root)
    root->write_structure(out, 0);
  else
    out << '\n';
}

bool Binary_tree::balance() {
  if (!root) return false;
  const bool changed = root->rebalance();
  // Each productive pass moves an item toward the lighter side; the bound
  // only guards against a pass that never settles.
  uint32_t passes = count();
  for (bool again = changed; again && passes > 0; --passes) again = root->rebalance();
  return changed;
}

}  // namespace ORVEX
