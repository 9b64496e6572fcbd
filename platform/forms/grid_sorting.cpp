/*
 * Turns heading clicks into a list of sort keys and puts the grid's data rows in the order those
 * keys give. A click edits a copy of the current keys and hands it to sort, which validates the
 * keys, redraws the marks, reads each key cell once into a sort value and stable-sorts row
 * indexes. The grid's own rows move only at the end, in one arrange_rows call.
 */
#include "platform/forms/grid_sorting.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>

#include "platform/os/ascii.h"

namespace platform::forms {

namespace {

// True for an empty text too, since all_of holds over no characters.
bool blank(const std::string &text) { return std::all_of(text.begin(), text.end(), platform::ascii::is_space); }

// The value of a text that is a number as a whole (spaces around allowed).
std::optional<double> number_in(const std::string &text) {
  const char *begin = text.c_str();
  char *end = nullptr;
  // strtod sets errno only on failure, so an older ERANGE would otherwise reject a good number.
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE) return std::nullopt;
  while (*end != '\0' && platform::ascii::is_space(*end)) ++end;
  // NaN is the one value unequal to itself. It is kept as text because it has no place in a
  // numeric order, and the sort needs a consistent one. Trailing text counts as well: "12 " is 12,
  // but "12 kg" is text.
  if (*end != '\0' || value != value) return std::nullopt;
  return value;
}

int compare_texts(const std::string &a, const std::string &b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared unsigned, so bytes above 127 come after ASCII instead of turning negative where
    // char is signed.
    const auto ca = static_cast<unsigned char>(platform::ascii::to_lower(a[i]));
    const auto cb = static_cast<unsigned char>(platform::ascii::to_lower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With a common beginning the shorter text is smaller: "ab" comes before "ABC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A cell's sort value: blank, number or text.
struct Sort_value {
  bool blank = false;
  std::optional<double> number;
  std::string text;
};

// Ascending order of two values, blanks not placed last.
int compare_values(const Sort_value &a, const Sort_value &b) {
  if (a.blank || b.blank) return a.blank == b.blank ? 0 : (a.blank ? -1 : 1);
  if (a.number && b.number) return *a.number < *b.number ? -1 : (*b.number < *a.number ? 1 : 0);
  // Exactly one of the two is a number here, and it goes first: 30 before "2nd".
  if (a.number || b.number) return a.number ? -1 : 1;
  return compare_texts(a.text, b.text);
}

}  // namespace

Grid_sorting::Grid_sorting(String_grid &grid) : grid_(grid) {
  grid_.on_fixed_cell_click.after = [this](int column, int, Shift_state shift) {
    heading_clicked(column, shift.shift);
  };
}

// The handler captures this, so it must not stay in the grid, which lives longer.
Grid_sorting::~Grid_sorting() { grid_.on_fixed_cell_click.after = nullptr; }

void Grid_sorting::heading_clicked(int column, bool shift) {
  if (column < 0 || column >= grid_.column_count()) return;
  // A copy is needed: sort empties keys_ before it reads its argument.
  std::vector<Key> keys = keys_;
  const auto same = std::find_if(keys.begin(), keys.end(), [&](const Key &key) { return key.column == column; });
  if (shift) {
    if (same != keys.end())
      same->descending = !same->descending;
    else
      keys.push_back({column, false});
  } else if (!keys.empty() && keys.front().column == column) {
    // Also drops further sort columns: with keys 1, 2 a plain click on 1 leaves only 1, reversed.
    keys = {{column, !keys.front().descending}};
  } else {
    keys = {{column, false}};
  }
  sort(keys);
}

void Grid_sorting::sort(const std::vector<Key> &keys) {
  keys_.clear();
  // Columns outside the grid are skipped, and of two keys for one column the first wins.
  for (const Key &key : keys)
    if (key.column >= 0 && key.column < grid_.column_count() &&
        std::none_of(keys_.begin(), keys_.end(), [&](const Key &k) { return k.column == key.column; }))
      keys_.push_back(key);
  grid_.clear_sort_marks();
  for (std::size_t i = 0; i < keys_.size(); ++i)
    grid_.set_sort_mark(keys_[i].column,
                        keys_[i].descending ? String_grid::Sort_mark::descending : String_grid::Sort_mark::ascending,
                        keys_.size() > 1 ? int(i) + 1 : 0);
  if (keys_.empty()) return;

  // Clamped so that a grid with fewer rows than fixed rows gives zero data rows, not a negative
  // count.
  const int first = std::min(grid_.fixed_rows(), grid_.row_count());
  const std::size_t rows = std::size_t(grid_.row_count() - first);
  // The sort values of the key columns, row by row.
  std::vector<std::vector<Sort_value>> values(rows);
  for (std::size_t r = 0; r < rows; ++r)
    for (const Key &key : keys_) {
      const std::string text = grid_.cell(key.column, first + int(r));
      values[r].push_back({blank(text), number_in(text), text});
    }
  std::vector<int> order(rows);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      const Sort_value &va = values[std::size_t(a)][k], &vb = values[std::size_t(b)][k];
      // Decided before the direction is applied, which keeps blanks at the end in a descending
      // sort too.
      if (blanks_last && va.blank != vb.blank) return vb.blank;
      const int order_of = compare_values(va, vb);
      // Descending tests for > 0 rather than negating the ascending result: equal rows must
      // compare false both ways for the sort to be valid and stable.
      if (order_of != 0) return keys_[k].descending ? order_of > 0 : order_of < 0;
    }
    return false;
  });
  // Indexes become grid rows. With one fixed row, the cells 10, 9, 2 give the order 2, 1, 0 and so
  // the rows 3, 2, 1: each place names the row that moves there.
  for (int &row : order) row += first;
  grid_.arrange_rows(order);
}

}  // namespace platform::forms
