#pragma once
// Sorting of a string grid's rows by a click on a column heading (a cell of
// a fixed row): a click sorts by that column alone, a second click on it
// reverses the order, Shift+click adds the column as a further sort column
// (or reverses it when it is one already). The headings show the direction
// and, with several sort columns, each one's rank. Texts that are numbers
// sort by value and before other texts; other texts by their characters,
// regardless of case. Rows keep their order where the keys are equal.

#include <vector>

#include "platform/forms/string_grid.h"

namespace platform::forms {

class Grid_sorting {
public:
  // Sorts the grid's rows below its fixed rows on heading clicks. The grid
  // must outlive this object.
  explicit Grid_sorting(String_grid &grid);
  ~Grid_sorting();
  Grid_sorting(const Grid_sorting &) = delete;
  Grid_sorting &operator=(const Grid_sorting &) = delete;

  // Blank cells (empty or only spaces) come last in either direction;
  // otherwise a blank is the smallest text.
  bool blanks_last = false;

  struct Key {
    int column = 0;
    bool descending = false;
    bool operator==(const Key &) const = default;
  };
  // Sorts by the keys, the first the most significant, and marks the
  // headings (no keys: the rows stay, the marks go).
  void sort(const std::vector<Key> &keys);
  const std::vector<Key> &keys() const { return keys_; }
  // What a click on the column's heading does, with or without Shift.
  void heading_clicked(int column, bool shift);

private:
  String_grid &grid_;
  std::vector<Key> keys_;
};

}  // namespace platform::forms
