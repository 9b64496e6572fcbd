#pragma once
// A grid of text cells (VCL string grid of the component pack) over a Qt
// table view and a model of its own. Fixed rows and columns are the first
// rows and columns of the grid: painted as headers, kept in place while the
// rest scrolls, not edited (unless allowed), addressed like every other cell.
//
// Per-cell hooks: validation of an edit, end of an edit, a change of the
// current cell (with a veto), before and after each pasted cell, the editor
// type of a cell (a drop-down list of choices). Pasting takes tab-separated
// text (rows by CR LF, LF or CR; spreadsheet quoting) at the current cell.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

class Grid_model;
class Frozen_grid_view;

// Cells of tab-separated text as a spreadsheet puts it on the clipboard:
// rows end at CR LF, LF or CR (a last line end adds no row), cells at tabs; a
// cell that starts with a double quote runs to the closing quote (may hold
// tabs and line ends, "" is a quote).
std::vector<std::vector<std::string>> parse_tab_separated(const std::string &text);

class String_grid : public Control {
public:
  String_grid(int rows = 5, int columns = 5);
  ~String_grid() override;

  void set_row_count(int rows);
  void set_column_count(int columns);
  int row_count() const;
  int column_count() const;
  void set_fixed_rows(int rows);
  void set_fixed_columns(int columns);
  int fixed_rows() const { return fixed_rows_; }
  int fixed_columns() const { return fixed_columns_; }

  void set_cell(int column, int row, const std::string &text);
  std::string cell(int column, int row) const;
  // A number written with the printf format ("%.3f").
  void set_float(int column, int row, double value, const char *format = "%.2f");
  void set_cell_color(int column, int row, Color color);
  Color cell_color(int column, int row) const;
  void set_row_color(int row, Color color);
  void clear();  // every cell's text and colour
  // Many cells changed at once (VCL BeginUpdate/EndUpdate): the view
  // repaints once at the end. Update_scope does both.
  void begin_update();
  void end_update();
  class Update_scope {
  public:
    explicit Update_scope(String_grid &grid) : grid_(grid) { grid_.begin_update(); }
    ~Update_scope() { grid_.end_update(); }
    Update_scope(const Update_scope &) = delete;
    Update_scope &operator=(const Update_scope &) = delete;

  private:
    String_grid &grid_;
  };

  void set_column_width(int column, int width);
  void set_default_column_width(int width);
  // The column takes the width the view leaves beside the other columns,
  // never less than its own width; -1: none.
  void set_stretch_column(int column);
  // Widens the columns and heightens the row where the row's texts (lines
  // split at "\n") would not show whole; never narrows.
  void fit_to_row(int row);
  void set_row_height(int row, int height);
  void set_default_row_height(int height);
  void set_row_hidden(int row, bool hidden);
  // Scrolls so that the cell is the first shown below and beside the fixed
  // cells (as far as the grid allows).
  void scroll_to(int column, int row);
  bool cell_shown_at_top_left(int column, int row) const;
  // Whether non-fixed cells can be edited; fixed cells only when allowed.
  void set_editable(bool editable);
  void set_fixed_cells_editable(bool editable);
  void set_current_cell(int column, int row);
  int current_column() const;
  int current_row() const;
  // The selected range of cells (the current cell when nothing more is
  // selected), and selecting one as the user's drag does.
  struct Range {
    int left = -1, top = -1, right = -1, bottom = -1;
  };
  Range selection() const;
  void set_selection(const Range &range);

  // Rows the user inserts (Insert: a blank row at the current row, or at
  // the end) and deletes (Ctrl+Delete: the current row), below the fixed
  // rows; the last such row is emptied, not removed.
  void set_row_editing(bool allowed) { row_editing_ = allowed; }
  bool row_editing() const { return row_editing_; }
  void insert_row(int row);
  // False for a fixed row or one outside the grid.
  bool delete_row(int row);
  // A number the program keeps with a row (where it came from, say): it
  // moves with the row when rows are inserted, deleted or arranged, and
  // edits of the row's cells leave it. A row the grid adds (a larger row
  // count, an insert, a paste) has -1, as has a row outside the grid; the
  // last row that delete_row empties instead of removing gets -1.
  void set_row_tag(int row, int tag);
  int row_tag(int row) const;

  // As if the user typed the text into the cell and ended the edit.
  void edit_cell(int column, int row, const std::string &text);
  // Pastes the text at the current cell, clipped to the grid (which first
  // grows to take every pasted row when it adds rows); the number of cells
  // written. Cells outside the grid raise on_paste_left_out with their count.
  int paste(const std::string &text);
  void set_paste_adds_rows(bool adds) { paste_adds_rows_ = adds; }
  // Pastes the clipboard's text (Ctrl+V and Shift+Ins do the same).
  int paste_from_clipboard();

  // The text typed into a cell: may change it; valid false refuses it.
  Event<int, int, std::string &, bool &> on_cell_validate;  // column, row, text, valid
  Event<int, int> on_edit_cell_done;                        // column, row
  Event<int, int, bool &> on_select_cell;                   // column, row, allow
  Event<bool &> on_before_paste;                            // allow
  Event<int, int, std::string &, bool &> on_before_paste_cell;
  Event<int, int> on_after_paste_cell;
  Event<int> on_paste_left_out;  // cells
  // Column moving: the user drags a column by its cell in a fixed row and
  // drops it on another column; its cells, colours and width move there and
  // the columns between shift by one. Fixed columns never move.
  void set_column_moving(bool allowed) { column_moving_ = allowed; }
  bool column_moving() const { return column_moving_; }
  // Moves a column as the user's drop does (allowed or not); false for a
  // fixed column or one outside the grid.
  bool move_column(int from, int to);
  // As if the user dragged the column by its first fixed row to the other.
  void simulate_column_drag(int from, int to);
  Event<int, int> on_column_moved;  // from, to

  // A click (press and release on one cell, no drag) on a cell of a fixed
  // row; column, row and the keys held.
  Event<int, int, Shift_state> on_fixed_cell_click;
  void simulate_fixed_cell_click(int column, int row, Shift_state shift = {});
  // The sort mark shown in a column's cell of the first row: the direction
  // and, for one of several sort columns, its rank (1 and on; 0 none).
  enum class Sort_mark { none, ascending, descending };
  void set_sort_mark(int column, Sort_mark mark, int rank = 0);
  void clear_sort_marks();
  // Puts the rows below the fixed rows in a new order: order[i] is the row
  // (as it is now) that comes i-th below them; a permutation of those rows.
  // Cells and colours move with their rows.
  void arrange_rows(const std::vector<int> &order);

  // The selected cells as shown, columns parted by tabs and rows by line
  // ends; a cell holding a tab, a line end or a leading quote is quoted as
  // a spreadsheet does (paste reads it back). Ctrl+C copies it.
  std::string selection_text() const;
  void copy_selection_to_clipboard() const;

  // Choices offered in a drop-down editor for the cell; none: a plain edit.
  std::function<std::vector<std::string>(int, int)> editor_choices;

private:
  friend class Grid_model;
  friend class Grid_delegate;
  friend class Column_dragger;
  bool write_cell(int column, int row, std::string text, bool pasted);
  void restore_sections();
  void stretch();
  void send_fixed_row_mouse(int type, int column, int row, Shift_state shift);
  Frozen_grid_view *view_;
  Grid_model *model_;
  int fixed_rows_ = 1;
  int fixed_columns_ = 1;
  bool editable_ = false;
  bool fixed_editable_ = false;
  bool column_moving_ = false;
  bool row_editing_ = false;
  bool paste_adds_rows_ = false;
  int dragged_column_ = -1;
  int stretch_column_ = -1;
  bool stretching_ = false;
  int current_column_ = -1;
  int current_row_ = -1;
  std::set<int> hidden_rows_;
  std::map<int, int> row_heights_;
  std::map<int, int> column_widths_;
  std::map<int, std::pair<Sort_mark, int>> sort_marks_;
};

}  // namespace platform::forms
