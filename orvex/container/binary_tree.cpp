/*
 * Keeps items in a binary search tree where equal items may lie on either side of a node. Nodes
 * own their children and have no parent pointer, so detaching and walking find ancestors with a
 * stack. Rebalancing moves items between nodes and may free nodes, so a Node pointer kept across
 * it can go stale. The tree hands most work to its root node, but replaces the root itself where
 * that node has to go.
 */
#include "orvex/container/binary_tree.h"

#include <cassert>
#include <memory>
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

// A rebalance can free nodes below the one it runs on, but not that one. Going from the bottom
// uses each pointer before a call higher up could free its node.
void rebalance_bottom_up(const std::vector<Node *> &path) {
  for (auto at = path.rbegin(); at != path.rend(); ++at) (*at)->rebalance();
}

// Hangs subtree below the outermost node of into on one side (right when
// to_right): every item of subtree lies beyond every item of into on that
// side, so the order holds also for equal items. With rebalance, the nodes
// on the way down are rebalanced from the bottom up.
void attach_subtree(Node *into, std::unique_ptr<Node> subtree, bool to_right, bool rebalance) {
  std::vector<Node *> path;
  Node *at = into;
  for (;;) {
    if (rebalance) path.push_back(at);
    std::unique_ptr<Node> &child = to_right ? at->right : at->left;
    if (!child) {
      child = std::move(subtree);
      break;
    }
    at = child.get();
  }
  rebalance_bottom_up(path);
}

// Moves the item of from into to; from, whose children must already be
// taken over, goes.
void take_item_and_delete(Node *to, std::unique_ptr<Node> from) { to->item = std::move(from->item); }

}  // namespace

// ---- Node ---------------------------------------------------------------------

Node::~Node() {
  // Each node taken off the stack has lost its children to the stack, so
  // its own destruction recurses no further.
  std::vector<std::unique_ptr<Node>> pending;
  if (left) pending.push_back(std::move(left));
  if (right) pending.push_back(std::move(right));
  while (!pending.empty()) {
    std::unique_ptr<Node> node = std::move(pending.back());
    pending.pop_back();
    if (node->left) pending.push_back(std::move(node->left));
    if (node->right) pending.push_back(std::move(node->right));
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
    if (node->right) pending.emplace_back(node->right.get(), depth + 1);
    if (node->left) pending.emplace_back(node->left.get(), depth + 1);
  }
}

uint32_t Node::get_weight() const {
  uint32_t weight = 0;
  std::vector<const Node *> pending{this};
  while (!pending.empty()) {
    const Node *node = pending.back();
    pending.pop_back();
    ++weight;
    if (node->left) pending.push_back(node->left.get());
    if (node->right) pending.push_back(node->right.get());
  }
  return weight;
}

Node *Node::get_at(uint32_t index, uint32_t &counter) {
  std::vector<Node *> pending;
  Node *at = this;
  while (at || !pending.empty()) {
    for (; at; at = at->left.get()) pending.push_back(at);
    at = pending.back();
    pending.pop_back();
    // A counter started at uint32_t(-1) wraps to 0 on the first node, the leftmost. In a tree of 2
    // over 1 and 3, index 1 passes node 1 at count 0 and returns node 2 at count 1.
    if (++counter == index) return at;
    at = at->right.get();
  }
  return nullptr;
}

Node *Node::insert(std::unique_ptr<Node> node, bool rebalance) {
  Node *const inserted = node.get();
  std::vector<Node *> path;
  Node *at = this;
  for (;;) {
    if (rebalance) path.push_back(at);
    const int32_t r = at->compare(*inserted->item);
    // A negative result means the node's item orders before the new one, which then goes right. An
    // equal item fills an empty left side first and otherwise goes right: added to a lone b, a
    // second b lands left and a third right.
    std::unique_ptr<Node> &child = r < 0 ? at->right : (r > 0 ? at->left : (at->left ? at->right : at->left));
    if (!child) {
      child = std::move(node);
      break;
    }
    at = child.get();
  }
  rebalance_bottom_up(path);
  return inserted;
}

// Works in place: this node stays and only its item and subtrees change, so the parent's link
// needs no update. Given the chain 1-2-3-4-5, the first step puts 2 here with 1 on the left and
// 3-4-5 on the right. Weights 1 and 3 then trigger the right-heavy step, which ends with 3 here
// and two items on each side.
bool Node::rebalance() {
  bool changed = false;
  // A right chain N - R - RR becomes R with children N and RR.
  if (!left && right && !right->left && right->right) {
    std::unique_ptr<Node> chain = std::move(right);
    // The item is released into the new node before this one receives another, as the assignment
    // in take_item_and_delete would otherwise delete it.
    left = std::make_unique<Node>(item.release());
    right = std::move(chain->right);
    take_item_and_delete(this, std::move(chain));
    changed = true;
  }
  // The mirror: a left chain.
  if (!right && left && !left->right && left->left) {
    std::unique_ptr<Node> chain = std::move(left);
    right = std::make_unique<Node>(item.release());
    left = std::move(chain->left);
    take_item_and_delete(this, std::move(chain));
    changed = true;
  }
  const auto weight = [](const std::unique_ptr<Node> &node) { return node ? node->get_weight() : 0u; };
  // Left heavy: this item moves right, the in-order predecessor moves up.
  if (weight(left) > weight(right) + 1) {
    // This step carries one item across, so the difference shrinks by two: weights 4 and 1 become
    // 3 and 2. A difference of one is left alone.
    auto moved = std::make_unique<Node>(item.release());
    if (right)
      right->insert(std::move(moved), true);
    else
      right = std::move(moved);
    if (left->right) {
      take_item_and_delete(this, left->detach_right_most_node());
    } else {
      std::unique_ptr<Node> predecessor = std::move(left);
      left = std::move(predecessor->left);
      take_item_and_delete(this, std::move(predecessor));
    }
    changed = true;
  }
  // Right heavy: the mirror with the in-order successor.
  if (weight(right) > weight(left) + 1) {
    // The left-heavy step cannot lead into this one in the same call: after it the left side still
    // weighs at least as much as the right.
    auto moved = std::make_unique<Node>(item.release());
    if (left)
      left->insert(std::move(moved), true);
    else
      left = std::move(moved);
    if (right->left) {
      take_item_and_delete(this, right->detach_left_most_node());
    } else {
      std::unique_ptr<Node> successor = std::move(right);
      right = std::move(successor->right);
      take_item_and_delete(this, std::move(successor));
    }
    changed = true;
  }
  return changed;
}

// Returns null when there is no left child, which means this node is itself the leftmost;
// pop_first relies on that.
std::unique_ptr<Node> Node::detach_left_most_node() {
  if (!left) return nullptr;
  Node *parent = this;
  while (parent->left->left) parent = parent->left.get();
  std::unique_ptr<Node> leftmost = std::move(parent->left);
  parent->left = std::move(leftmost->right);
  return leftmost;
}

std::unique_ptr<Node> Node::detach_right_most_node() {
  if (!right) return nullptr;
  Node *parent = this;
  while (parent->right->right) parent = parent->right.get();
  std::unique_ptr<Node> rightmost = std::move(parent->right);
  parent->right = std::move(rightmost->left);
  return rightmost;
}

// The search goes by identity, not by order, since an equal item may lie on either side. Only
// children are compared with target, so this node itself is not found and the caller has to treat
// the root apart.
std::unique_ptr<Node> Node::detach(Node *target, bool rebalance) {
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
      // The stage is written before the push, because growing the stack can invalidate frame.
      // Stage 0 is a new node, 1 is past the left side, 2 is past the right side too.
      frame.stage = 1;
      if (node->left.get() == target || node->right.get() == target) {
        parent = node;
        break;
      }
      if (node->left) {
        stack.push_back({node->left.get(), 0});
        continue;
      }
    }
    if (frame.stage == 1) {
      frame.stage = 2;
      if (node->right) {
        stack.push_back({node->right.get(), 0});
        continue;
      }
    }
    stack.pop_back();
  }
  if (!parent) return nullptr;
  const bool on_left = parent->left.get() == target;
  std::unique_ptr<Node> &link = on_left ? parent->left : parent->right;
  std::unique_ptr<Node> detached = std::move(link);
  std::unique_ptr<Node> replacement;
  if (detached->left && detached->right) {
    if (on_left) {
      // With target 3 over 2 and 4, to the left of 5, node 2 moves up and 4 is hung on its right
      // end.
      replacement = std::move(detached->left);
      attach_subtree(replacement.get(), std::move(detached->right), true, rebalance);
    } else {
      replacement = std::move(detached->right);
      attach_subtree(replacement.get(), std::move(detached->left), false, rebalance);
    }
  } else {
    replacement = std::move(detached->left ? detached->left : detached->right);
  }
  link = std::move(replacement);
  if (rebalance)
    for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) frame->node->rebalance();
  return detached;
}

// ---- Iterator -----------------------------------------------------------------

Binary_tree::Iterator::Iterator(Binary_tree &tree) : tree(tree), current_node(tree.root.get()) {}

Item *Binary_tree::Iterator::first() { return furthest(false); }

Item *Binary_tree::Iterator::last() { return furthest(true); }

// With no current node, next() starts at the first item, so a walk must stop at the first null or
// it goes round again.
Item *Binary_tree::Iterator::next() { return current_node ? adjacent(true) : first(); }

Item *Binary_tree::Iterator::prev() { return current_node ? adjacent(false) : last(); }

// After a reset or a finished walk this moves to the root, so a following next() gives the root's
// successor, not the first item.
Item *Binary_tree::Iterator::current() {
  if (!current_node) {
    current_node = tree.root.get();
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

// A result need not be a match: in a tree of 2 over 1 and 3, key 4 ends at 3 and returns it, so
// callers must compare. The position moves there as well; with a null key or no start node it
// stays.
Item *Binary_tree::Iterator::find_matching(const Item *key, bool from_root) {
  Node *at = from_root ? tree.root.get() : current_node;
  if (!key || !at) return nullptr;
  for (;;) {
    const int32_t r = at->compare(*key);
    Node *child = r == 0 ? nullptr : (r > 0 ? at->left.get() : at->right.get());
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
  std::unique_ptr<Node> detached;
  // The root has no parent link to be detached from, so its children are joined here, the right
  // one below the right end of the left one, which keeps the order.
  if (node == tree.root.get()) {
    detached = std::move(tree.root);
    std::unique_ptr<Node> left = std::move(detached->left);
    std::unique_ptr<Node> right = std::move(detached->right);
    if (left && right) {
      tree.root = std::move(left);
      attach_subtree(tree.root.get(), std::move(right), true, true);
    } else {
      tree.root = std::move(left ? left : right);
    }
  } else {
    detached = tree.root->detach(node, true);
    if (!detached) return nullptr;
  }
  Item *item = detached->release_item();
  // Rebalancing may have moved or freed what current_node and path point to, so the position is
  // dropped and next() starts from the first item.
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
  current_node = tree.root.get();
  while (current_node) {
    Node *child = rightmost ? current_node->right.get() : current_node->left.get();
    if (!child) break;
    // Nodes passed on the way down come later in the walk, the nearest last, so adjacent can take
    // them from the back.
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
  if (tree.root) stack.push_back({tree.root.get(), 0});
  while (!stack.empty() && stack.back().node != current_node) {
    Frame &frame = stack.back();
    Node *node = frame.node;
    if (frame.stage == 0 && node->left) {
      frame.stage = 1;
      stack.push_back({node->left.get(), 0});
    } else if (frame.stage <= 1 && node->right) {
      frame.stage = 2;
      stack.push_back({node->right.get(), 0});
    } else {
      stack.pop_back();
    }
  }
  // With 4 over 2, and 3 on the right of 2, a forward walk from 3 keeps 4 but not 2, which it has
  // passed; a backward one keeps 2 but not 4.
  for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
    Node *ancestor = stack[i].node;
    Node *child = stack[i + 1].node;
    if ((forward && ancestor->left.get() == child) || (!forward && ancestor->right.get() == child))
      path.push_back(ancestor);
  }
}

Item *Binary_tree::Iterator::adjacent(bool forward) {
  if (!current_node) return nullptr;
  // Going on in one direction uses the stored path; a jump or a turn costs a search that can cover
  // the whole tree.
  if (!path_valid || path_forward != forward) rebuild_path(forward);
  Node *child = forward ? current_node->right.get() : current_node->left.get();
  if (child) {
    // From 2 with 5 on its right and 3 left of 5, this pushes 5 and 3; 3 is returned and 5 waits
    // for the next step.
    path.push_back(child);
    for (Node *inner = forward ? child->left.get() : child->right.get(); inner;
         inner = forward ? inner->left.get() : inner->right.get())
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

Binary_tree::~Binary_tree() = default;

uint32_t Binary_tree::count() const { return root ? root->get_weight() : 0; }

Item *Binary_tree::add(Item *item) {
  if (!item) return nullptr;
  auto node = std::make_unique<Node>(item);
  if (root)
    root->insert(std::move(node), false);
  else
    root = std::move(node);
  modified = true;
  if (balance_on_add) balance();
  return item;
}

uint32_t Binary_tree::delete_all(Item::Filter filter) {
  if (filter == Item::filter_all && root) {
    const uint32_t deleted = count();
    root.reset();
    return deleted;
  }
  return delete_matching(filter);
}

Item *Binary_tree::pop_first() {
  if (!root) return nullptr;
  std::unique_ptr<Node> leftmost = root->detach_left_most_node();
  // Null means the root itself is leftmost, so its right subtree becomes the tree.
  if (!leftmost) {
    leftmost = std::move(root);
    root = std::move(leftmost->right);
  }
  Item *item = leftmost->release_item();
  modified = true;
  return item;
}

Item *Binary_tree::pop_last() {
  if (!root) return nullptr;
  std::unique_ptr<Node> rightmost = root->detach_right_most_node();
  if (!rightmost) {
    rightmost = std::move(root);
    root = std::move(rightmost->left);
  }
  Item *item = rightmost->release_item();
  modified = true;
  return item;
}

Item *Binary_tree::get_at(uint32_t index) const {
  if (!root) return nullptr;
  uint32_t counter = static_cast<uint32_t>(-1);
  return item_of(root->get_at(index, counter));
}

std::unique_ptr<Container::Iterator> Binary_tree::iterator() const {
  // A const tree hands out an iterator that can still change it, through detach_current.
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
  // If this call changes nothing, no further pass runs, so its result stands for all of them.
  // Deeper nodes are rebalanced only along the path where a moved item is inserted.
  const bool changed = root->rebalance();
  // Each productive pass moves an item toward the lighter side; the bound
  // only guards against a pass that never settles.
  uint32_t passes = count();
  for (bool again = changed; again && passes > 0; --passes) again = root->rebalance();
  return changed;
}

}  // namespace ORVEX
