/*
 * Exercises the grid through its own calls and through the Qt view behind it: parsing and pasting
 * clipboard text, edit hooks, fixed cells, scrolling, stretching, row editing and row tags. Chart
 * series and their drawn colours are tested here too. Each test builds its own grid or chart after
 * ensure_application() has run. Tests that depend on layout or on Qt events call
 * process_messages() before they look at the result.
 */
#include "platform/forms/string_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "platform/forms/application.h"
#include "platform/forms/chart.h"

namespace platform::forms {
namespace {

TEST(parse_tab_separated, ReadsSpreadsheetClipboardText) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char *text;
    Rows rows;
  };
  // A line end closes a row and adds none after it, and a lone CR counts as one, so "a\r\rb" has
  // an empty row in the middle. Inside quotes a line end is text and a doubled quote stands for
  // one. A row with one tab has two empty cells, but empty text has no rows at all.
  const Case cases[] = {
      {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
      {"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
      {"a\r\rb", {{"a"}, {""}, {"b"}}},
      {"\t\n", {{"", ""}}},
      {"\"two\nlines\"\t\"say \"\"x\"\"\"\n", {{"two\nlines", "say \"x\""}}},
      {"", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(parse_tab_separated(c.text), c.rows) << c.text;
}

// The fixture has the same name as the class under test and hides it in this namespace, so the
// tests write platform::forms::String_grid in full to get the grid.
class String_grid : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensure_application(); }
};

TEST_F(String_grid, FixedRowsAndColumnsAreNotEditedUnlessAllowed) {
  platform::forms::String_grid grid(4, 3);
  // Rows 0 and 1 and column 0 are fixed, so of the three edits only column 1, row 2 lands in a
  // data cell.
  grid.set_fixed_rows(2);
  grid.set_fixed_columns(1);
  grid.set_editable(true);
  grid.edit_cell(0, 2, "fixed column");
  grid.edit_cell(1, 1, "fixed row");
  grid.edit_cell(1, 2, "data");
  EXPECT_EQ(grid.cell(0, 2), "");
  EXPECT_EQ(grid.cell(1, 1), "");
  EXPECT_EQ(grid.cell(1, 2), "data");
  grid.set_fixed_cells_editable(true);
  grid.edit_cell(1, 1, "units");
  EXPECT_EQ(grid.cell(1, 1), "units");
}

TEST_F(String_grid, EditsPassTheValidateAndDoneHooks) {
  platform::forms::String_grid grid(3, 3);
  grid.set_editable(true);
  std::vector<std::pair<int, int>> done;
  // The hook gets the text by reference: it can refuse an edit through valid or rewrite what is
  // stored. "bad" leaves the cell empty and never reaches the done hook; "1" is stored as "1.000".
  grid.on_cell_validate = [](int, int, std::string &text, bool &valid) {
    valid = text != "bad";
    if (text == "1") text = "1.000";
  };
  grid.on_edit_cell_done = [&](int c, int r) { done.emplace_back(c, r); };
  grid.edit_cell(1, 1, "bad");
  grid.edit_cell(2, 1, "1");
  EXPECT_EQ(grid.cell(1, 1), "");
  EXPECT_EQ(grid.cell(2, 1), "1.000");
  EXPECT_EQ(done, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(String_grid, PasteStartsAtTheCurrentCellAndIsClippedToTheGrid) {
  platform::forms::String_grid grid(4, 4);
  grid.set_editable(true);
  grid.set_current_cell(2, 2);
  std::vector<std::pair<int, int>> after;
  grid.on_before_paste_cell = [](int c, int, std::string &text, bool &allow) {
    allow = text != "skip";
    if (c == 3) text += "!";
  };
  grid.on_after_paste_cell = [&](int c, int r) { after.emplace_back(c, r); };
  // From column 2, row 2 of a 4 by 4 grid there is room for two columns and two rows. "c" falls
  // off the right and the line "e, f" off the bottom, and "skip" is refused by the hook, which
  // leaves a, b! and d!. The returned count covers stored cells only.
  EXPECT_EQ(grid.paste("a\tb\tc\r\nskip\td\r\ne\tf\r\n"), 3);
  EXPECT_EQ(grid.cell(2, 2), "a");
  EXPECT_EQ(grid.cell(3, 2), "b!");
  EXPECT_EQ(grid.cell(2, 3), "");
  EXPECT_EQ(grid.cell(3, 3), "d!");
  EXPECT_EQ(after.size(), 3u);

  bool allow = false;
  // This hook decides on the paste as a whole; refusing it returns 0 and leaves the earlier "a" in
  // place.
  grid.on_before_paste = [&](bool &ok) { ok = allow; };
  EXPECT_EQ(grid.paste("z"), 0);
  EXPECT_EQ(grid.cell(2, 2), "a");
}

TEST_F(String_grid, PasteAddsTheRowsItNeedsWhenAllowed) {
  platform::forms::String_grid grid(3, 2);
  grid.set_editable(true);
  grid.set_fixed_columns(0);
  grid.set_paste_adds_rows(true);
  grid.set_current_cell(0, 2);
  // Three lines starting at row 2 need rows 2 to 4, so the grid grows from 3 rows to 5.
  EXPECT_EQ(grid.paste("a\tb\nc\td\ne\tf\n"), 6);
  EXPECT_EQ(grid.row_count(), 5);
  EXPECT_EQ(grid.cell(0, 4), "e");
  EXPECT_EQ(grid.cell(1, 4), "f");
  grid.set_current_cell(0, 1);
  // One line at row 1 fits into the rows there are, so none is added.
  EXPECT_EQ(grid.paste("g\th\n"), 2);
  EXPECT_EQ(grid.row_count(), 5);
}

TEST_F(String_grid, CellsKeepNumbersColoursAndSelectionVeto) {
  platform::forms::String_grid grid(3, 3);
  // The format is in printf style and rounds the stored text: 0.6666... becomes "0.667".
  grid.set_float(1, 1, 2.0 / 3, "%.3f");
  EXPECT_EQ(grid.cell(1, 1), "0.667");
  grid.set_row_color(2, 0x00FF00);
  EXPECT_EQ(grid.cell_color(0, 2), Color(0x00FF00));
  grid.set_current_cell(1, 1);
  // A refused selection leaves the current cell where it was, so the column stays 1 after the
  // attempt on column 2.
  grid.on_select_cell = [](int c, int, bool &allow) { allow = c != 2; };
  grid.set_current_cell(2, 1);
  EXPECT_EQ(grid.current_column(), 1);
  grid.set_current_cell(1, 2);
  EXPECT_EQ(grid.current_row(), 2);
}

TEST_F(String_grid, ChartSeriesHoldTheirPoints) {
  Chart chart;
  const int band = chart.add_series(Chart::Kind::area, "Temperature range", 0x0000FF);
  const int bars = chart.add_series(Chart::Kind::bar, "Windspeed", 0xFFFF80, Chart::Axis::right);
  chart.set_bottom_axis_months();
  chart.set_axis(Chart::Axis::left, -50, 50, "Temperature");
  chart.add_xy(band, 1, 10);
  chart.add_lower_xy(band, 1, -2);
  chart.add_xy(bars, 1, 3);
  // The lower value belongs to the point at the same x and is not counted as a second one.
  EXPECT_EQ(chart.point_count(band), 1u);
  EXPECT_EQ(chart.point_count(bars), 1u);
  // Clearing drops the points but keeps the series, so their numbers can still be used afterwards.
  chart.clear_all();
  EXPECT_EQ(chart.point_count(bars), 0u);
}

// Qt's message handler is a plain function without a user pointer, so the list it appends to has
// to be reachable from here. Null means messages are dropped.
std::vector<std::string> *qt_messages = nullptr;
void record_qt_message(QtMsgType, const QMessageLogContext &, const QString &message) {
  if (qt_messages) qt_messages->push_back(message.toStdString());
}

// A cell typed in the grid's own editor and committed with Enter: the value
// arrives and Qt says nothing of editors that belong to another view (the
// fixed rows and columns are views of their own).
TEST_F(String_grid, ACellTypedInItsEditorIsCommittedWithoutWarnings) {
  platform::forms::String_grid grid(6, 4);
  grid.set_fixed_rows(1);
  grid.set_fixed_columns(1);
  grid.set_editable(true);
  grid.set_size(400, 200);
  std::vector<std::pair<int, int>> done;
  grid.on_edit_cell_done = [&](int column, int row) { done.emplace_back(column, row); };
  grid.widget()->show();
  // Lets the window be shown and laid out before an editor is opened in it.
  process_messages();
  auto *view = qobject_cast<QTableView *>(grid.widget());
  ASSERT_NE(view, nullptr);
  std::vector<std::string> messages;
  qt_messages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(record_qt_message);
  // The model index takes row and column, the reverse of the grid's order; with 2 and 2 both name
  // the same cell.
  view->edit(view->model()->index(2, 2));
  auto *editor = view->findChild<QLineEdit *>();
  ASSERT_NE(editor, nullptr);
  editor->setText("12.5");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  // The delegate may commit after the key press has returned, so pending events run while the
  // recording handler is still installed.
  process_messages();
  qInstallMessageHandler(previous);
  qt_messages = nullptr;
  EXPECT_EQ(grid.cell(2, 2), "12.5");
  // Only messages that mention commitData fail the test; whatever else Qt reports is ignored.
  for (const std::string &message : messages) EXPECT_EQ(message.find("commitData"), std::string::npos) << message;
  grid.widget()->hide();
}

// A temperature band as the weather editor draws it: the maximum's area in
// red, the minimum's in black over it; both reach down to the axis bottom,
// so red shows exactly between the two, also below 0.
TEST_F(String_grid, AnAreaReachesDownToTheBottomOfItsAxis) {
  Chart chart;
  chart.set_background(clBlack);
  chart.set_bottom_axis_months();
  chart.set_axis(Chart::Axis::left, -50, 50, "Temperature");
  const int high = chart.add_series(Chart::Kind::area, "Temperature range", rgb(255, 0, 0));
  // Added second, so it is painted over the first; swapping the two would hide the black area
  // under the red one.
  const int low = chart.add_series(Chart::Kind::area, "Temperature (minimum)", rgb(0, 0, 0));
  for (int day = 1; day <= 365; ++day) {
    chart.add_xy(high, day, 10);
    chart.add_xy(low, day, -20);
  }
  chart.set_size(400, 300);
  // With the maximum at 10 and the minimum at -20, the heights 5, -5 and -15 lie between them and
  // are red. -30 and -45 are covered by the black area, and 30 is above both, where the black
  // background shows.
  const struct {
    double y;
    Color expected;
  } cases[] = {{5, rgb(255, 0, 0)}, {-5, rgb(255, 0, 0)}, {-15, rgb(255, 0, 0)},
               {-30, rgb(0, 0, 0)}, {-45, rgb(0, 0, 0)},  {30, rgb(0, 0, 0)}};
  for (const auto &point : cases)
    for (const double day : {20.0, 183.0, 350.0})
      EXPECT_EQ(chart.color_at(day, point.y), point.expected) << "day " << day << ", " << point.y;
  // Axis labels read on the black background, whenever the axes were made.
  chart.set_axis(Chart::Axis::right, 0, 40, "Solar radiation");
  // Red and green together must exceed 384 of a possible 510, which only light text reaches. The
  // left axis was made before the drawing and the right one after it.
  for (const Chart::Axis axis : {Chart::Axis::left, Chart::Axis::right})
    EXPECT_GT(red_of(chart.axis_text_color(axis)) + green_of(chart.axis_text_color(axis)), 2 * 0xC0);
  // A lower bound given point by point replaces the axis bottom.
  chart.clear_all();
  for (int day = 1; day <= 365; ++day) {
    chart.add_xy(high, day, 10);
    chart.add_lower_xy(high, day, 0);
  }
  EXPECT_EQ(chart.color_at(183, 5), rgb(255, 0, 0));
  // The second series has stayed empty since the clear, so black here is the background below the
  // lower bound of 0.
  EXPECT_EQ(chart.color_at(183, -5), rgb(0, 0, 0));
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST_F(String_grid, FixedRowsAndColumnsStayWhileTheDataScrolls) {
  platform::forms::String_grid grid(500, 40);
  grid.set_fixed_rows(3);
  grid.set_fixed_columns(1);
  grid.set_size(400, 300);
  for (int row = 0; row < 500; ++row) grid.set_cell(0, row, "day " + std::to_string(row));
  grid.set_cell(5, 1, "units");
  grid.set_visible(true);
  process_messages();
  // Column 10, row 200 should become the first data cell beside the three fixed rows and the fixed
  // column. The events before this call let the view take its size, those after it let the scroll
  // settle.
  grid.scroll_to(10, 200);
  process_messages();
  EXPECT_TRUE(grid.cell_shown_at_top_left(10, 200));
  grid.set_visible(false);
}

TEST_F(String_grid, AStretchColumnTakesTheWidthLeftAfterAResize) {
  platform::forms::String_grid grid(3, 3);
  grid.set_default_column_width(64);
  // The width set here acts as the least width of the stretch column, not as a fixed one.
  grid.set_column_width(0, 100);
  grid.set_stretch_column(0);
  auto *view = static_cast<QTableView *>(grid.widget());
  grid.set_visible(true);
  // The widths of the other columns and the frame differ by style: the
  // expected width is what the viewport leaves beside columns 1 and 2.
  for (const int width : {500, 700, 150, 400}) {
    grid.set_size(width, 200);
    process_messages();
    // Columns 1 and 2 take 128 together. A width of 150 leaves at most 22, so column 0 stays at
    // 100; the 400 after it checks that the column grows again.
    const int left = view->viewport()->width() - 2 * 64;
    EXPECT_EQ(view->columnWidth(0), std::max(100, left)) << width;
    EXPECT_EQ(view->columnWidth(1), 64) << width;
  }
  grid.set_size(500, 200);
  grid.set_column_width(2, 164);  // a wider neighbour narrows it
  process_messages();
  EXPECT_EQ(view->columnWidth(0), view->viewport()->width() - 64 - 164);
  grid.set_visible(false);
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

TEST(String_grid_rows, InsertAndCtrlDeleteEditRowsBelowTheFixedOnes) {
  ensure_application();
  platform::forms::String_grid grid(3, 2);
  grid.set_cell(0, 0, "Multiplier");
  grid.set_cell(0, 1, "1.5");
  grid.set_cell(0, 2, "2");
  grid.set_row_editing(true);
  grid.set_current_cell(0, 2);
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the new row can be checked at once. It goes
  // in at the current row 2 and pushes "2" down to row 3.
  QApplication::sendEvent(grid.widget(), &insert);
  ASSERT_EQ(grid.row_count(), 4);
  EXPECT_EQ(grid.cell(0, 1), "1.5");
  EXPECT_EQ(grid.cell(0, 2), "");
  EXPECT_EQ(grid.cell(0, 3), "2");
  grid.set_current_cell(0, 1);
  QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
  // The row of "1.5" goes, and the empty row inserted before moves up into its place.
  QApplication::sendEvent(grid.widget(), &remove);
  ASSERT_EQ(grid.row_count(), 3);
  EXPECT_EQ(grid.cell(0, 1), "");
  EXPECT_EQ(grid.cell(0, 2), "2");
  EXPECT_FALSE(grid.delete_row(0));  // the header
  EXPECT_TRUE(grid.delete_row(1));
  // The grid keeps one row below the header: with two rows left, deleting row 1 reports success
  // and clears its text but not the row.
  EXPECT_TRUE(grid.delete_row(1));  // the last row below the header: emptied
  EXPECT_EQ(grid.row_count(), 2);
  EXPECT_EQ(grid.cell(0, 1), "");
  EXPECT_EQ(grid.cell(0, 0), "Multiplier");
}

TEST(String_grid_rows, ATagGoesWithItsRowThroughInsertsDeletesAndArrangingButNotEdits) {
  ensure_application();
  platform::forms::String_grid grid(4, 2);
  grid.set_fixed_columns(0);
  grid.set_editable(true);
  grid.set_row_editing(true);
  for (int row = 1; row < 4; ++row) {
    grid.set_cell(0, row, std::to_string(row));
    grid.set_row_tag(row, row * 10);
  }
  // Collects the tags from the header down; -1 marks a row without one.
  const auto tags = [&] {
    std::vector<int> all;
    for (int row = 0; row < grid.row_count(); ++row) all.push_back(grid.row_tag(row));
    return all;
  };
  // Changing text, by an edit or in code, leaves the row's tag alone.
  grid.edit_cell(0, 2, "changed");
  grid.set_cell(1, 2, "also");
  EXPECT_EQ(tags(), (std::vector<int>{-1, 10, 20, 30}));
  grid.insert_row(2);
  EXPECT_EQ(tags(), (std::vector<int>{-1, 10, -1, 20, 30}));
  grid.set_current_cell(0, 4);
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QApplication::sendEvent(grid.widget(), &insert);
  // The Insert key put an untagged row at 4, so tag 30 moved on to row 5.
  EXPECT_EQ(tags(), (std::vector<int>{-1, 10, -1, 20, -1, 30}));
  grid.set_current_cell(0, 1);
  QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
  QApplication::sendEvent(grid.widget(), &remove);
  EXPECT_EQ(tags(), (std::vector<int>{-1, -1, 20, -1, 30}));
  EXPECT_EQ(grid.cell(0, 2), "changed");
  // The list names, for each place from row 1 on, the old row that goes there. Old row 4 with tag
  // 30 comes first, then old row 2 with tag 20, then the untagged rows 1 and 3.
  grid.arrange_rows({4, 2, 1, 3});
  EXPECT_EQ(tags(), (std::vector<int>{-1, 30, 20, -1, -1}));
  grid.set_row_count(7);  // rows added at the end
  EXPECT_EQ(tags(), (std::vector<int>{-1, 30, 20, -1, -1, -1, -1}));
  grid.set_row_count(2);
  EXPECT_EQ(tags(), (std::vector<int>{-1, 30}));
  EXPECT_TRUE(grid.delete_row(1));  // the last row below the header: emptied, no longer the row it was
  EXPECT_EQ(tags(), (std::vector<int>{-1, -1}));
  // Reading a tag outside the grid, past the end or below 0, gives -1 as for an untagged row.
  EXPECT_EQ(grid.row_tag(2), -1);
  EXPECT_EQ(grid.row_tag(-1), -1);
  grid.set_row_tag(5, 1);  // outside the grid: nothing
  EXPECT_EQ(grid.row_count(), 2);
}

}  // namespace
}  // namespace platform::forms
