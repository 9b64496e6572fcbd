/*
 * Wraps a QTreeWidget whose nodes are addressed by their position in a depth-first walk. No index
 * is stored: each call walks the tree to turn a number into an item or back, so a number holds
 * only until nodes are added or cleared.
 */
#include "platform/forms/tree_view.h"

#include <QTreeWidget>
#include <vector>

#include "platform/forms/text.h"

namespace platform::forms {

namespace {
constexpr int data_role = Qt::UserRole;

// Gives null for a negative index or one past the end, which the callers turn into an empty result
// or no action.
QTreeWidgetItem *node_at(QTreeWidget *tree, int node) {
  int index = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++index)
    if (index == node) return *it;
  return nullptr;
}

int index_of(QTreeWidget *tree, const QTreeWidgetItem *item) {
  int index = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++index)
    if (*it == item) return index;
  return -1;
}
}  // namespace

Tree_view::Tree_view() : Control(new QTreeWidget), tree_(static_cast<QTreeWidget *>(widget())) {
  tree_->setHeaderHidden(true);
}

int Tree_view::count() const {
  int n = 0;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) ++n;
  return n;
}
std::string Tree_view::text(int node) const {
  auto *item = node_at(tree_, node);
  return item ? from_qstring(item->text(0)) : std::string();
}
void *Tree_view::data(int node) const {
  auto *item = node_at(tree_, node);
  return item ? item->data(0, data_role).value<void *>() : nullptr;
}
int Tree_view::add_child(int parent, const std::string &text, void *data, int image_index) {
  (void)image_index;  // no images are shown
  QTreeWidgetItem *item = nullptr;
  // A parent that is not found is treated like -1, and the node goes to the top level.
  if (QTreeWidgetItem *under = parent >= 0 ? node_at(tree_, parent) : nullptr)
    item = new QTreeWidgetItem(under);
  else
    item = new QTreeWidgetItem(tree_);
  item->setText(0, to_qstring(text));
  item->setData(0, data_role, QVariant::fromValue(data));
  // Looked up after insertion, since the new node follows all descendants of its earlier siblings.
  return index_of(tree_, item);
}
int Tree_view::parent_of(int node) const {
  auto *item = node_at(tree_, node);
  return item && item->parent() ? index_of(tree_, item->parent()) : -1;
}
void Tree_view::select(int node) {
  if (auto *item = node_at(tree_, node)) tree_->setCurrentItem(item);
}
int Tree_view::selected() const {
  auto *item = tree_->currentItem();
  return item ? index_of(tree_, item) : -1;
}
void Tree_view::clear() { tree_->clear(); }

}  // namespace platform::forms
