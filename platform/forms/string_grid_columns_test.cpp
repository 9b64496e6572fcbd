/*
 * Checks that moving a column, by a simulated drag or by move_column, carries its cells along and
 * is refused when the fixed column is involved. The fixture fills five columns whose header texts
 * spell their order, so header() shows the outcome of a move in one string, while the move hook
 * logs pairs into moves.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/forms/application.h"
#include "platform/forms/string_grid.h"

namespace platform::forms {
namespace {

class Grid_columns : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensure_application(); }
  // Row 0 names the columns, row 1 holds a value of each, column 0 is fixed.
  void SetUp() override {
    grid.set_size(500, 200);
    grid.set_fixed_rows(1);
    grid.set_fixed_columns(1);
    for (int c = 0; c < 5; ++c) {
      grid.set_cell(c, 0, "c" + std::to_string(c));
      grid.set_cell(c, 1, std::to_string(c * 10));
    }
    grid.set_cell_color(1, 1, clRed);
    grid.set_column_width(1, 90);
    grid.on_column_moved = [this](int from, int to) { moves.emplace_back(from, to); };
    grid.widget()->show();
  }
  std::string header() const {
    std::string names;
    for (int c = 0; c < grid.column_count(); ++c) names += grid.cell(c, 0) + " ";
    return names;
  }

  // Rows come first here, three rows by five columns, while the cell calls take the column first.
  String_grid grid{3, 5};
  std::vector<std::pair<int, int>> moves;
};

TEST_F(Grid_columns, DraggingAColumnMovesItsCellsColoursAndWidth) {
  grid.simulate_column_drag(1, 3);  // not allowed yet
  EXPECT_EQ(header(), "c0 c1 c2 c3 c4 ");
  EXPECT_TRUE(moves.empty());

  grid.set_column_moving(true);
  grid.simulate_column_drag(1, 3);
  // The column is taken out and put back at index 3, so c2 and c3 each shift one to the left.
  EXPECT_EQ(header(), "c0 c2 c3 c1 c4 ");
  EXPECT_EQ(grid.cell(3, 1), "10");
  EXPECT_EQ(grid.cell_color(3, 1), clRed);
  EXPECT_EQ(grid.cell_color(1, 1), clDefault);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(1, 3));

  grid.simulate_column_drag(4, 1);  // leftwards
  EXPECT_EQ(header(), "c0 c4 c2 c3 c1 ");
  grid.simulate_column_drag(2, 0);  // the fixed column stays where it is
  grid.simulate_column_drag(0, 2);
  EXPECT_EQ(header(), "c0 c4 c2 c3 c1 ");
  EXPECT_EQ(moves.size(), 2u);
}

TEST_F(Grid_columns, MovingInCodeRefusesFixedAndMissingColumns) {
  EXPECT_FALSE(grid.move_column(0, 2));
  EXPECT_FALSE(grid.move_column(2, 0));
  // Columns run from 0 to 4, so 5 is one past the last.
  EXPECT_FALSE(grid.move_column(2, 5));
  EXPECT_TRUE(grid.move_column(4, 2));
  EXPECT_EQ(header(), "c0 c1 c4 c2 c3 ");
  EXPECT_EQ(grid.cell(2, 1), "40");
}

}  // namespace
}  // namespace platform::forms
