/*
 * Drives a real grid through simulated clicks, drags and key events and reads the cells back to
 * see where the rows went. Besides sorting it checks the grid features that sorting meets: column
 * dragging, copying a selection and arrange_rows itself. A fresh grid in each test, or in each
 * case, keeps the sort keys from carrying over.
 */
#include "platform/forms/grid_sorting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/text.h"

namespace platform::forms {
namespace {

// Has the same name as the class it tests, so the tests must write platform::forms::Grid_sorting
// to get the sorter and not this fixture.
class Grid_sorting : public ::testing::Test {
protected:
  // The application has to exist before a test creates its first widget.
  static void SetUpTestSuite() { ensure_application(); }

  // A heading row and one data row per entry of each column.
  static void fill(String_grid &grid, const std::vector<std::vector<std::string>> &columns) {
    grid.set_column_count(int(columns.size()));
    // The first column sets the row count for all, so there must be at least one column; five
    // entries give six rows with the heading.
    grid.set_row_count(int(columns.front().size()) + 1);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      grid.set_cell(int(c), 0, "heading " + std::to_string(c));
      for (std::size_t r = 0; r < columns[c].size(); ++r) grid.set_cell(int(c), int(r) + 1, columns[c][r]);
    }
  }
  // Reads from the first row below the fixed ones, so headings stay out of the comparison.
  static std::vector<std::string> column(const String_grid &grid, int c) {
    std::vector<std::string> cells;
    for (int r = grid.fixed_rows(); r < grid.row_count(); ++r) cells.push_back(grid.cell(c, r));
    return cells;
  }
};

TEST_F(Grid_sorting, HeadingClicksSortReverseAndAddSecondaryColumns) {
  String_grid grid(1, 1);
  grid.set_fixed_columns(1);
  grid.set_size(400, 200);
  grid.widget()->show();
  fill(grid, {{"p1", "p2", "p3", "p4", "p5"}, {"b", "a", "b", "a", "c"}, {"10", "9", "2", "30", "1"}});
  grid.set_cell_color(2, 1, clLime);  // the colour moves with its row
  platform::forms::Grid_sorting sorting(grid);
  int clicks = 0;
  // Set after the sorter has put its own handler in the event's after slot. Both must run on a
  // click: this one counts, the other sorts.
  grid.on_fixed_cell_click = [&](int, int row, Shift_state) {
    EXPECT_EQ(row, 0);
    ++clicks;
  };

  // Numbers by value, not by characters.
  grid.simulate_fixed_cell_click(2, 0);
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"1", "2", "9", "10", "30"}));
  // The other columns follow their row: 1 belongs to p5, 2 to p3, 9 to p2, 10 to p1 and 30 to p4.
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"p5", "p3", "p2", "p1", "p4"}));
  // The coloured cell held 10, the fourth smallest number, so its colour is now in row 4.
  EXPECT_EQ(grid.cell_color(2, 4), clLime);
  EXPECT_EQ(grid.cell(2, 0), "heading 2");  // the heading row stays
  EXPECT_EQ(sorting.keys(), (std::vector<platform::forms::Grid_sorting::Key>{{2, false}}));

  // A second click reverses.
  grid.simulate_fixed_cell_click(2, 0);
  EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"30", "10", "9", "2", "1"}));

  // Another column alone; Shift adds the numbers as the second key.
  grid.simulate_fixed_cell_click(1, 0);
  grid.simulate_fixed_cell_click(2, 0, Shift_state{true, false, false});
  EXPECT_EQ(sorting.keys(), (std::vector<platform::forms::Grid_sorting::Key>{{1, false}, {2, false}}));
  // The letters decide first: a has p2 (9) and p4 (30), b has p3 (2) and p1 (10), c has p5. The
  // numbers only order the rows within a letter.
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"p2", "p4", "p3", "p1", "p5"}));
  // Shift+click on a sort column reverses only that one.
  grid.simulate_fixed_cell_click(2, 0, Shift_state{true, false, false});
  // The letters still ascend while the numbers within each letter now descend: 30 before 9, then
  // 10 before 2.
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"p4", "p2", "p1", "p3", "p5"}));
  // A fixed column's heading sorts too (fixed columns are included).
  grid.simulate_fixed_cell_click(0, 0);
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5"}));
  // One call for each simulated click, with Shift or without.
  EXPECT_EQ(clicks, 6);
}

TEST_F(Grid_sorting, BlanksGoLastInEitherDirectionWhenAsked) {
  struct Case {
    bool blanks_last;
    bool descending;
    std::vector<std::string> sorted;
  };
  // The two blanks, "" and " ", compare equal, so they keep their original order in all four
  // cases. The last case puts them at the end without blanks_last, because the smallest value
  // comes last when descending.
  const Case cases[] = {
      {true, false, {"1.5", "2", "Beta", "gamma", "", " "}},
      {true, true, {"gamma", "Beta", "2", "1.5", "", " "}},
      {false, false, {"", " ", "1.5", "2", "Beta", "gamma"}},
      {false, true, {"gamma", "Beta", "2", "1.5", "", " "}},
  };
  for (const Case &c : cases) {
    String_grid grid(1, 1);
    grid.set_fixed_columns(0);
    fill(grid, {{"", "gamma", "2", " ", "Beta", "1.5"}});
    platform::forms::Grid_sorting sorting(grid);
    // Must be set before sort, which reads it while comparing; setting it alone moves no rows.
    sorting.blanks_last = c.blanks_last;
    sorting.sort({{0, c.descending}});
    EXPECT_EQ(column(grid, 0), c.sorted) << c.blanks_last << c.descending;
  }
}

TEST_F(Grid_sorting, ColumnDragStillMovesAndIsNoClick) {
  String_grid grid(1, 1);
  grid.set_fixed_columns(0);
  grid.set_size(400, 200);
  grid.widget()->show();
  fill(grid, {{"2", "1"}, {"x", "y"}});
  grid.set_column_moving(true);
  platform::forms::Grid_sorting sorting(grid);
  grid.simulate_column_drag(0, 1);
  EXPECT_EQ(grid.cell(1, 0), "heading 0");
  // A drag begins with a press on a heading as a click does, but must leave no sort key behind.
  EXPECT_TRUE(sorting.keys().empty());
  // The numbers now stand in column 1, so the click must sort by the column's present place, not
  // its old one.
  grid.simulate_fixed_cell_click(1, 0);
  EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"1", "2"}));
}

TEST_F(Grid_sorting, SelectionIsCopiedWithTabsAndLineEnds) {
  String_grid grid(4, 3);
  grid.set_fixed_columns(0);
  grid.set_float(0, 1, 1.0);
  grid.set_cell(1, 1, "two\tparts");
  grid.set_cell(0, 2, "\"quoted\"");
  grid.set_cell(1, 2, "");
  grid.set_cell(2, 1, "outside");
  // Covers columns 0 and 1 of rows 1 and 2, which leaves the cell "outside" in column 2 out.
  grid.set_selection({0, 1, 1, 2});
  const std::string text = grid.selection_text();
  // A cell holding a tab or a quote is put in quotes and its own quotes are doubled. The empty
  // last cell still gets its tab, and no line end follows the last row.
  EXPECT_EQ(text, "1.00\t\"two\tparts\"\n\"\"\"quoted\"\"\"\t");
  // What the grid copies, its paste reads back.
  EXPECT_EQ(parse_tab_separated(text),
            (std::vector<std::vector<std::string>>{{"1.00", "two\tparts"}, {"\"quoted\"", ""}}));

  grid.copy_selection_to_clipboard();
  EXPECT_EQ(from_qstring(QApplication::clipboard()->text()), text);
  // Cleared so that the next check passes only if Ctrl+C itself copies.
  QApplication::clipboard()->clear();
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(grid.widget(), &copy);
  EXPECT_EQ(from_qstring(QApplication::clipboard()->text()), text);
}

TEST_F(Grid_sorting, ArrangeRowsTakesOnlyAPermutationOfTheDataRows) {
  String_grid grid(4, 1);
  grid.set_fixed_columns(0);
  for (int r = 0; r < 4; ++r) grid.set_cell(0, r, std::to_string(r));
  // Each of these three calls must be ignored as a whole, leaving the rows 1, 2, 3 in place.
  grid.arrange_rows({1, 2});     // too few
  grid.arrange_rows({0, 1, 2});  // a fixed row
  grid.arrange_rows({1, 1, 2});  // twice
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"1", "2", "3"}));
  // Tells the two readings of a permutation apart: the first entry, 3, names the old row that
  // comes first. Read as target places it would give 2, 3, 1.
  grid.arrange_rows({3, 1, 2});
  EXPECT_EQ(column(grid, 0), (std::vector<std::string>{"3", "1", "2"}));
}

}  // namespace
}  // namespace platform::forms
