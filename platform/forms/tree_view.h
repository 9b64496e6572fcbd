#pragma once
// A tree of text nodes, addressed by their flat index (depth first, each node
// before its children, as VCL counts tree nodes), each carrying a data pointer
// of the caller. Adding a node renumbers the nodes after it.

#include <string>

#include "platform/forms/control.h"

class QTreeWidget;

namespace platform::forms {

class Tree_view : public Control {
public:
  Tree_view();
  int count() const;
  std::string text(int node) const;
  void *data(int node) const;
  // Adds a node under a parent (-1: a top node); its flat index.
  int add_child(int parent, const std::string &text, void *data = nullptr, int image_index = -1);
  int parent_of(int node) const;
  void select(int node);
  int selected() const;  // -1 for none
  void clear();

private:
  QTreeWidget *tree_;
};

}  // namespace platform::forms
