/*
 * Shows a grid of text cells as a Qt table whose first rows and columns stay in place while the
 * rest scrolls. One Grid_model holds texts, colours and row tags for a main view and three
 * overlays sharing its selection; String_grid changes the model and repeats sizes and hidden rows
 * on all four views. Typed and pasted texts go through write_cell, program texts straight to
 * set_cell. Resizing or reordering resets the model, which loses the views' layout, so
 * restore_sections and a new placing of the overlays must follow. Event filters turn keys and
 * mouse clicks into calls of the grid.
 */
#include "platform/forms/string_grid.h"

#include <algorithm>
#include <functional>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdio>

#include "platform/forms/comma_text.h"
#include "platform/forms/text.h"

namespace platform::forms {

// One pass over the text: a tab ends a cell, CR, LF or CRLF ends a row, and quotes may enclose
// both. The text a, tab, "b, tab, c", line feed, d gives the rows {a, b-tab-c} and {d}.
std::vector<std::vector<std::string>> parse_tab_separated(const std::string &text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool cell_started = false;
  std::size_t i = 0;
  // The open cell is pushed even when empty, so an empty line gives a row of one empty cell. The
  // row is cleared after the move, since a moved-from vector has no promised content.
  const auto end_row = [&] {
    row.push_back(cell);
    rows.push_back(std::move(row));
    row.clear();
    cell.clear();
    cell_started = false;
  };
  while (i < text.size()) {
    const char c = text[i];
    // A quote opens a quoted cell only as the cell's first character; in 5" it is plain text.
    if (c == '"' && !cell_started) {
      // A quoted cell: up to the closing quote, "" standing for a quote.
      cell_started = true;
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Tabs and line breaks are plain text here; without a closing quote the cell takes the
        // rest of the text.
        cell.push_back(text[i++]);
      }
      // cell_started stays true, so text right after the closing quote is added to the same cell:
      // "a"b reads as ab.
      continue;
    }
    if (c == '\t') {
      row.push_back(cell);
      cell.clear();
      cell_started = false;
      ++i;
    } else if (c == '\r' || c == '\n') {
      end_row();
      // CRLF counts as one break; taken singly, the two would put an empty row between any two
      // lines.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    } else {
      cell.push_back(c);
      cell_started = true;
      ++i;
    }
  }
  // A text ending in a line break gets no extra row, while "a" and a tab gives two cells, the
  // second empty. A lone pair of quotes still counts as a cell, through cell_started.
  if (cell_started || !row.empty()) end_row();
  return rows;
}

// The sort mark of a heading: a triangle pointing up (ascending) or down,
// with the column's rank among several sort columns beside it.
QPixmap sort_mark_pixmap(String_grid::Sort_mark mark, int rank) {
  const QFont font = QApplication::font();
  // Rank 0 or less shows the triangle alone, and the pixmap is then 10 pixels wide.
  const QString label = rank > 0 ? QString::number(rank) : QString();
  const int text_width = label.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(label) + 2;
  QPixmap pixmap(10 + text_width, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(64, 64, 64));
  const bool up = mark == String_grid::Sort_mark::ascending;
  // y grows downwards: pointing up, the base lies at 9 and the tip at 3; pointing down, the two
  // are swapped.
  const QPointF points[3] = {{1, up ? 9.0 : 3.0}, {9, up ? 9.0 : 3.0}, {5, up ? 3.0 : 9.0}};
  painter.drawPolygon(points, 3);
  if (!label.isEmpty()) {
    painter.setPen(QColor(64, 64, 64));
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * 0.8);
    painter.setFont(small);
    painter.drawText(QRect(10, 0, text_width, 12), Qt::AlignCenter, label);
  }
  return pixmap;
}

// A cell as stored. clDefault means no colour of its own. utf8 is filled in by to_qstring when the
// text is stored and given to from_qstring when it is read, so that a text goes out by the same
// encoding it came in with.
struct Grid_cell {
  QString text;
  Color color = clDefault;
  bool utf8 = true;
};

// The one store behind all four views. Mind the order of arguments: the grid's own calls name the
// column first, index() the row first. The fixed counts, edit switches and sort marks are read
// from the grid on each request, so a change to one that alters the looks needs a signal from the
// grid to be drawn.
class Grid_model : public QAbstractTableModel {
public:
  explicit Grid_model(String_grid &grid) : grid_(grid) {}

  // A cell has no children, hence 0 for a valid parent, as Qt expects of tables.
  int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(cells_.size()); }
  int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : columns_; }

  QVariant data(const QModelIndex &index, int role) const override {
    const Grid_cell &c = at(index.column(), index.row());
    const bool fixed = is_fixed(index.column(), index.row());
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return c.text;
      case Qt::BackgroundRole:
        // A cell's own colour comes before the button face of the fixed cells.
        if (c.color != clDefault) return QBrush(to_qcolor(c.color));
        if (fixed) return QBrush(to_qcolor(clBtnFace));
        return {};
      case Qt::DecorationRole:
        // Sort marks are kept by column and drawn in row 0 alone.
        if (index.row() == 0) {
          const auto mark = grid_.sort_marks_.find(index.column());
          if (mark != grid_.sort_marks_.end()) return sort_mark_pixmap(mark->second.first, mark->second.second);
        }
        return {};
      case Qt::FontRole:
        if (fixed) {
          QFont font = QApplication::font();
          font.setBold(true);
          return font;
        }
        return {};
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool fixed = is_fixed(index.column(), index.row());
    if ((fixed && grid_.fixed_editable_) || (!fixed && grid_.editable_)) flags |= Qt::ItemIsEditable;
    return flags;
  }

  // An editor's commit arrives here and goes through write_cell as typed text, so it is validated.
  // False means that the cell keeps its text.
  bool setData(const QModelIndex &index, const QVariant &value, int role) override {
    if (role != Qt::EditRole) return false;
    return grid_.write_cell(index.column(), index.row(), from_qstring(value.toString()), false);
  }

  bool is_fixed(int column, int row) const { return row < grid_.fixed_rows_ || column < grid_.fixed_columns_; }
  // No bounds are checked: callers ask valid() first or loop within the counts.
  Grid_cell &at(int column, int row) { return cells_[std::size_t(row)][std::size_t(column)]; }
  std::vector<int> &row_tags() { return row_tags_; }
  const std::vector<int> &row_tags() const { return row_tags_; }
  const Grid_cell &at(int column, int row) const { return cells_[std::size_t(row)][std::size_t(column)]; }
  bool valid(int column, int row) const {
    return row >= 0 && column >= 0 && row < int(cells_.size()) && column < columns_;
  }

  // Cells inside both the old and the new size keep their content, new rows get tag -1, and
  // negative counts become 0. The reset makes the views drop sizes, hidden rows and selection.
  void resize(int rows, int columns) {
    beginResetModel();
    columns_ = std::max(0, columns);
    cells_.resize(std::size_t(std::max(0, rows)));
    row_tags_.resize(cells_.size(), -1);
    for (auto &row : cells_) row.resize(std::size_t(columns_));
    endResetModel();
  }
  void move_column(int from, int to) {
    beginResetModel();
    for (auto &row : cells_) {
      // A copy, because erase shifts the cells. The insert then lands at the final place in either
      // direction: A B C D with from 0 and to 2 becomes B C D, then B C A D.
      Grid_cell moved = row[std::size_t(from)];
      row.erase(row.begin() + from);
      row.insert(row.begin() + to, moved);
    }
    endResetModel();
  }
  // Rows from first on in a new order (order[i]: the row that comes i-th).
  void arrange_rows(int first, const std::vector<int> &order) {
    beginResetModel();
    std::vector<std::vector<Grid_cell>> arranged;
    arranged.reserve(order.size());
    std::vector<int> tags;
    tags.reserve(order.size());
    // The order holds row numbers of the whole grid, not counted from first. Each row is moved
    // out, so one named twice would come out empty the second time; String_grid::arrange_rows lets
    // only permutations through.
    for (const int row : order) {
      arranged.push_back(std::move(cells_[std::size_t(row)]));
      tags.push_back(row_tags_[std::size_t(row)]);
    }
    std::move(arranged.begin(), arranged.end(), cells_.begin() + first);
    std::copy(tags.begin(), tags.end(), row_tags_.begin() + first);
    endResetModel();
  }
  void changed(int column, int row) {
    if (updating_ > 0)
      pending_ = true;
    else
      emit dataChanged(index(row, column), index(row, column));
  }
  // Between begin and end the cells change without a signal each; one
  // signal for all follows.
  void begin_update() { ++updating_; }
  // Updates may be nested: only the outermost end sends the signal, and only if a cell changed in
  // between.
  void end_update() {
    if (--updating_ == 0 && pending_) {
      pending_ = false;
      changed_all();
    }
  }
  void changed_all() {
    // Without rows or columns there is no first or last cell to name in the signal.
    if (!cells_.empty() && columns_ > 0) emit dataChanged(index(0, 0), index(int(cells_.size()) - 1, columns_ - 1));
  }

private:
  int updating_ = 0;
  bool pending_ = false;
  String_grid &grid_;
  std::vector<std::vector<Grid_cell>> cells_;
  std::vector<int> row_tags_;  // one per row (String_grid::row_tag)
  // Kept apart from the cells, so that a grid without rows still knows its column count.
  int columns_ = 0;
};

// Offers a drop-down editor where the grid names choices for a cell.
class Grid_delegate : public QStyledItemDelegate {
public:
  Grid_delegate(String_grid &grid, QObject *parent) : QStyledItemDelegate(parent), grid_(grid) {}
  // An empty list of choices counts as no list: the cell gets the usual text editor.
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (grid_.editor_choices) {
      const auto choices = grid_.editor_choices(index.column(), index.row());
      if (!choices.empty()) {
        auto *combo = new QComboBox(parent);
        for (const auto &choice : choices) combo->addItem(to_qstring(choice));
        return combo;
      }
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

private:
  String_grid &grid_;
};

// Ctrl+V and Shift+Ins paste the clipboard.
class Grid_keys : public QObject {
public:
  Grid_keys(String_grid &grid, QObject *parent) : QObject(parent), grid_(grid) {}
  // Also copies with Ctrl+C and, where row editing is on, inserts a row with Ins and deletes one
  // with Ctrl+Del. The modifiers are compared as a whole, so Ctrl+Shift+V is not a paste.
  // Returning true keeps the key from the table, which might otherwise start an edit with it.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      if ((key->key() == Qt::Key_V && key->modifiers() == Qt::ControlModifier) ||
          (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier)) {
        grid_.paste_from_clipboard();
        return true;
      }
      if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
        grid_.copy_selection_to_clipboard();
        return true;
      }
      if (grid_.row_editing() && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
        const int row = grid_.current_row();
        // With the current cell in a fixed row, the new row goes to the end of the grid.
        grid_.insert_row(row >= grid_.fixed_rows() ? row : grid_.row_count());
        return true;
      }
      if (grid_.row_editing() && key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
        grid_.delete_row(grid_.current_row());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  String_grid &grid_;
};

// The grid's view: the fixed rows and columns stay in place while the rest
// scrolls, as three views of the same model laid over the main one (the
// fixed rows, the fixed columns and their corner).
class Frozen_grid_view : public QTableView {
public:
  Frozen_grid_view() {
    for (QTableView **overlay : {&rows_, &columns_, &corner_}) {
      *overlay = new QTableView(this);
      (*overlay)->setFrameShape(QFrame::NoFrame);
      (*overlay)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      (*overlay)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // An overlay scrolls only with the main view, never to the current cell
      // of the shared selection (that would slide the fixed cells away).
      (*overlay)->setAutoScroll(false);
      (*overlay)->hide();
    }
    // Scrolling by pixel in all four views makes a scroll bar value mean the same offset in each,
    // which the copying of values below depends on.
    for (QTableView *view : views()) {
      view->horizontalHeader()->hide();
      view->verticalHeader()->hide();
      view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    // The fixed rows follow sideways and the fixed columns up and down; the corner follows
    // neither.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, rows_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, columns_->verticalScrollBar(), &QScrollBar::setValue);
    // Sizes changed on the main view are copied to the overlays, or their cells would no longer
    // line up; place() follows because the fixed part may have grown or shrunk.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
      for (QTableView *overlay : {rows_, columns_, corner_}) overlay->setColumnWidth(column, width);
      place();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
      for (QTableView *overlay : {rows_, columns_, corner_}) overlay->setRowHeight(row, height);
      place();
    });
  }

  // The order counts: the main view, the fixed rows (1), the fixed columns (2), the corner (3).
  // String_grid picks overlays by these positions.
  std::vector<QTableView *> views() const { return {const_cast<Frozen_grid_view *>(this), rows_, columns_, corner_}; }

  // Shares the model and the selection with the overlays. Each view has a
  // delegate of its own: a view takes every commit of its delegate's editors
  // as one of its own, and warns about the others'.
  void attach(QAbstractItemModel *model, const std::function<QAbstractItemDelegate *(QObject *)> &make_delegate) {
    for (QTableView *view : views()) {
      view->setModel(model);
      view->setItemDelegate(make_delegate(view));
    }
    // After the loop, since setModel gives each view a new selection model of its own.
    for (QTableView *overlay : {rows_, columns_, corner_}) overlay->setSelectionModel(selectionModel());
  }
  void detach() {
    for (QTableView *view : views()) view->setModel(nullptr);
  }

  void set_frozen(int rows, int columns) {
    frozen_rows_ = rows;
    frozen_columns_ = columns;
    place();
  }

  // The height of the fixed rows and the width of the fixed columns.
  int frozen_height() const {
    // More rows may be declared fixed than the model has, and hidden ones take no height.
    int height = 0;
    for (int r = 0; r < std::min(frozen_rows_, model() ? model()->rowCount() : 0); ++r)
      if (!isRowHidden(r)) height += rowHeight(r);
    return height;
  }
  int frozen_width() const {
    int width = 0;
    for (int c = 0; c < std::min(frozen_columns_, model() ? model()->columnCount() : 0); ++c)
      if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
  }

  // A cell of the scrolling part is brought out from under the fixed cells.
  void scrollTo(const QModelIndex &index, ScrollHint hint) override {
    // Qt brings the cell into the viewport without knowing of the overlays on its top and left
    // edges. With 20 pixels of fixed rows and a cell left at 5, the bar goes back by 15. Fixed
    // cells themselves are left out of this.
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) return;
    const QRect cell = visualRect(index);
    if (index.row() >= frozen_rows_ && cell.top() < frozen_height())
      verticalScrollBar()->setValue(verticalScrollBar()->value() - (frozen_height() - cell.top()));
    if (index.column() >= frozen_columns_ && cell.left() < frozen_width())
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozen_width() - cell.left()));
  }

  // Scrolls so that the cell is the first one beside and below the fixed cells.
  void scroll_to_top_left(const QModelIndex &index) {
    // A cell at 120 under 20 pixels of fixed rows moves the bar on by 100. The bar stops at its
    // own range, so a cell near the end may not get all the way up.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + visualRect(index).top() - frozen_height());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(index).left() - frozen_width());
  }

  // Lays the overlays over the viewport's edges. Needed after each change to the fixed counts, to
  // sizes or hidden rows, and to the viewport.
  void place() {
    const int height = frozen_height(), width = frozen_width();
    const QRect area = viewport()->geometry();
    rows_->setGeometry(area.x(), area.y(), area.width(), height);
    columns_->setGeometry(area.x(), area.y(), width, area.height());
    corner_->setGeometry(area.x(), area.y(), width, height);
    rows_->setVisible(height > 0);
    columns_->setVisible(width > 0);
    corner_->setVisible(height > 0 && width > 0);
    // Set again after the new geometry, because a scroll bar clamps a value to the range it has at
    // that moment.
    rows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    columns_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    // The corner is raised last, as it covers the place where the other two overlap.
    rows_->raise();
    columns_->raise();
    corner_->raise();
  }

protected:
  // Also called for resizes of the viewport (a scroll bar shown or hidden).
  void resizeEvent(QResizeEvent *event) override {
    QTableView::resizeEvent(event);
    place();
    if (resized) resized();
  }

public:
  // Called after each resize, once the overlays are placed; the grid stretches its column here.
  std::function<void()> resized;

private:
  QTableView *rows_ = nullptr;
  QTableView *columns_ = nullptr;
  QTableView *corner_ = nullptr;
  int frozen_rows_ = 0;
  int frozen_columns_ = 0;
};

// Drags a column by its cell in a fixed row (the fixed-rows overlay) and
// tells of clicks on the cells of fixed rows (that overlay and the corner).
class Column_dragger : public QObject {
public:
  Column_dragger(String_grid &grid, QTableView *view) : QObject(view), grid_(grid), view_(view) {}

  // Each path returns false, so the view still handles the press and the release itself. A press
  // is remembered, and the release decides between a column move and a click.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QModelIndex at = view_->indexAt(mouse->position().toPoint());
    const bool on_fixed_row = at.isValid() && at.row() < grid_.fixed_rows_;
    if (event->type() == QEvent::MouseButtonPress) {
      pressed_ = on_fixed_row ? at : QModelIndex();
      // -1 stands for no drag: the press was not on a fixed row, or it was on a fixed column,
      // which does not move.
      if (grid_.column_moving_)
        grid_.dragged_column_ = on_fixed_row && at.column() >= grid_.fixed_columns_ ? at.column() : -1;
      return false;
    }
    // Both memories are cleared before anything is raised, so a release cannot be used twice.
    const QModelIndex pressed = pressed_;
    pressed_ = QModelIndex();
    if (grid_.column_moving_) {
      const int from = grid_.dragged_column_;
      grid_.dragged_column_ = -1;
      // Released over another column, the gesture is a move and no click, even where move_column
      // refuses the target. Released in its own column it can still be a click.
      if (from >= 0 && at.isValid() && at.column() != from) {
        grid_.move_column(from, at.column());
        return false;
      }
    }
    // A click needs press and release on the same cell.
    if (pressed.isValid() && pressed == at) {
      const Qt::KeyboardModifiers keys = mouse->modifiers();
      grid_.raise(grid_.on_fixed_cell_click, at.column(), at.row(),
                  Shift_state{keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier),
                              keys.testFlag(Qt::AltModifier)});
    }
    return false;
  }

private:
  String_grid &grid_;
  QTableView *view_;
  // A persistent index turns invalid when the model is reset between press and release, so a stale
  // cell cannot count as clicked.
  QPersistentModelIndex pressed_;
};

// The order matters: the model must exist before attach, and the selection signal is connected
// after it, because attach replaces the selection model. The default sizes hold until a size is
// given for a row or column.
String_grid::String_grid(int rows, int columns)
    : Control(new Frozen_grid_view), view_(static_cast<Frozen_grid_view *>(widget())) {
  model_ = new Grid_model(*this);
  view_->attach(model_, [this](QObject *view) { return new Grid_delegate(*this, view); });
  for (QTableView *view : view_->views()) {
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setDefaultSectionSize(64);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  }
  view_->installEventFilter(new Grid_keys(*this, view_));
  view_->resized = [this] { stretch(); };
  // The fixed rows and the corner, the two overlays that show cells of fixed rows. The filter sits
  // on the viewport, where a table receives its mouse events.
  for (QTableView *fixed_rows : {view_->views()[1], view_->views()[3]})
    fixed_rows->viewport()->installEventFilter(new Column_dragger(*this, fixed_rows));
  model_->resize(rows, columns);
  view_->set_frozen(fixed_rows_, fixed_columns_);
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged,
                   [this](const QModelIndex &now, const QModelIndex &before) {
                     // A change to no cell keeps the last current cell.
                     if (!now.isValid()) return;
                     bool allow = true;
                     raise(on_select_cell, now.column(), now.row(), allow);
                     // A refused cell is left again by selecting the one before, which comes
                     // through this handler as a change of its own. Without an earlier cell there
                     // is nothing to go back to, and the new one is taken.
                     if (!allow && before.isValid()) {
                       view_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::ClearAndSelect);
                       return;
                     }
                     current_column_ = now.column();
                     current_row_ = now.row();
                   });
}

String_grid::~String_grid() {
  // The callback and the model are taken from the view first, so that it neither calls stretch()
  // on a grid being destroyed nor reads a deleted model. The model has no Qt parent, so it is
  // deleted here.
  view_->resized = nullptr;
  view_->detach();
  delete model_;
}

String_grid::Range String_grid::selection() const {
  const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  // Nothing is selected after a model reset, for instance; the last cell accepted as current then
  // stands for the selection.
  if (selected.isEmpty()) return {current_column_, current_row_, current_column_, current_row_};
  Range range{selected.front().column(), selected.front().row(), selected.front().column(), selected.front().row()};
  // The smallest rectangle around all selected cells: with columns 1 and 3 selected, column 2 is
  // in the range too.
  for (const QModelIndex &index : selected) {
    range.left = std::min(range.left, index.column());
    range.right = std::max(range.right, index.column());
    range.top = std::min(range.top, index.row());
    range.bottom = std::max(range.bottom, index.row());
  }
  return range;
}
void String_grid::set_selection(const Range &range) {
  // First, because making a cell current also selects it alone; the select below then replaces
  // that with the whole range.
  set_current_cell(range.left, range.top);
  const QItemSelection selection(model_->index(range.top, range.left), model_->index(range.bottom, range.right));
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void String_grid::restore_sections() {
  // A new model layout forgets hidden rows, row heights and column widths.
  for (QTableView *view : view_->views()) {
    // hidden_rows_, row_heights_ and column_widths_ are the lasting record, the views a copy of
    // it. A size set on a view alone would be lost at the next reset.
    for (const int row : hidden_rows_) view->setRowHidden(row, true);
    for (const auto &[row, height] : row_heights_) view->setRowHeight(row, height);
    for (const auto &[column, width] : column_widths_) view->setColumnWidth(column, width);
  }
  stretch();
}

// A negative column turns the stretching off; the column last stretched keeps its width until
// something else sets it.
void String_grid::set_stretch_column(int column) {
  stretch_column_ = column;
  stretch();
}

// Gives the column what the others leave of the viewport, but no less than its own width. With a
// viewport of 500, others of 320 and an own width of 64 it gets 180; with a viewport of 300 it
// stays at 64. stretching_ stops the call from entering itself when a new width resizes the
// viewport.
void String_grid::stretch() {
  if (stretch_column_ < 0 || stretch_column_ >= column_count() || stretching_) return;
  stretching_ = true;
  const auto given = column_widths_.find(stretch_column_);
  // The own width comes from the record and not from the view, whose width may be a stretched one;
  // the column could not shrink again otherwise.
  const int own = given != column_widths_.end() ? given->second : view_->horizontalHeader()->defaultSectionSize();
  int others = 0;
  for (int c = 0; c < column_count(); ++c)
    if (c != stretch_column_ && !view_->isColumnHidden(c)) others += view_->columnWidth(c);
  const int width = std::max(own, view_->viewport()->width() - others);
  if (width != view_->columnWidth(stretch_column_))
    for (QTableView *view : view_->views()) view->setColumnWidth(stretch_column_, width);
  stretching_ = false;
}

// The reset drops the views' layout, so the recorded sizes come back next, and the overlays are
// placed last, from the restored sizes.
void String_grid::set_row_count(int rows) {
  model_->resize(rows, model_->columnCount({}));
  restore_sections();
  view_->place();
}
void String_grid::set_column_count(int columns) {
  model_->resize(model_->rowCount({}), columns);
  restore_sections();
  view_->place();
}
int String_grid::row_count() const { return model_->rowCount({}); }
int String_grid::column_count() const { return model_->columnCount({}); }
void String_grid::set_fixed_rows(int rows) {
  fixed_rows_ = rows;
  view_->set_frozen(fixed_rows_, fixed_columns_);
  // Bold type, background and editability all hang on the fixed counts, so every cell is drawn
  // anew.
  model_->changed_all();
}
void String_grid::set_fixed_columns(int columns) {
  fixed_columns_ = columns;
  view_->set_frozen(fixed_rows_, fixed_columns_);
  model_->changed_all();
}

void String_grid::begin_update() { model_->begin_update(); }
void String_grid::end_update() { model_->end_update(); }

// The program's way to write: no validation, no edit events, and a cell outside the grid is passed
// over in silence.
void String_grid::set_cell(int column, int row, const std::string &text) {
  if (!model_->valid(column, row)) return;
  Grid_cell &c = model_->at(column, row);
  c.text = to_qstring(text, &c.utf8);
  model_->changed(column, row);
}
std::string String_grid::cell(int column, int row) const {
  if (!model_->valid(column, row)) return {};
  const Grid_cell &c = model_->at(column, row);
  return from_qstring(c.text, c.utf8);
}
// The format must take exactly one double. Text beyond 63 characters is cut off.
void String_grid::set_float(int column, int row, double value, const char *format) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  set_cell(column, row, buffer);
}
void String_grid::set_cell_color(int column, int row, Color color) {
  if (!model_->valid(column, row)) return;
  model_->at(column, row).color = color;
  model_->changed(column, row);
}
Color String_grid::cell_color(int column, int row) const {
  return model_->valid(column, row) ? model_->at(column, row).color : clDefault;
}
void String_grid::set_row_color(int row, Color color) {
  for (int column = 0; column < column_count(); ++column) set_cell_color(column, row, color);
}
// Fixed cells are emptied too, and colours go with the texts; counts, sizes and row tags stay. The
// model is written directly, so that one signal does for all.
void String_grid::clear() {
  for (int row = 0; row < row_count(); ++row)
    for (int column = 0; column < column_count(); ++column) model_->at(column, row) = Grid_cell{};
  model_->changed_all();
}
void String_grid::set_column_width(int column, int width) {
  // Recorded even for a column that does not exist yet; restore_sections applies it once the
  // column does.
  column_widths_[column] = width;
  // The frozen overlays show the same columns: they keep the same widths.
  for (QTableView *view : view_->views()) view->setColumnWidth(column, width);
  stretch();
  view_->place();
}
// Columns and the row grow but do not shrink. A widest line of 60 pixels needs 72, so a column of
// 64 is widened to 72; two lines at a spacing of 15 need a height of 38.
void String_grid::fit_to_row(int row) {
  if (row < 0 || row >= row_count()) return;
  // Measured in bold, as the fixed cells show their texts.
  QFont font = view_->font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  int lines_needed = 1;
  for (int column = 0; column < column_count(); ++column) {
    const QStringList lines = model_->at(column, row).text.split('\n');
    lines_needed = std::max(lines_needed, int(lines.size()));
    int widest = 0;
    for (const QString &line : lines) widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
    if (widest + 12 > view_->columnWidth(column)) set_column_width(column, widest + 12);
  }
  const int height = lines_needed * metrics.lineSpacing() + 8;
  if (height > view_->rowHeight(row)) set_row_height(row, height);
}

void String_grid::set_default_column_width(int width) {
  for (QTableView *view : view_->views()) view->horizontalHeader()->setDefaultSectionSize(width);
  stretch();
  view_->place();
}
void String_grid::set_row_height(int row, int height) {
  // As with the widths, the record comes first and outlives the model's resets.
  row_heights_[row] = height;
  for (QTableView *view : view_->views()) view->setRowHeight(row, height);
  view_->place();
}
void String_grid::set_default_row_height(int height) {
  for (QTableView *view : view_->views()) view->verticalHeader()->setDefaultSectionSize(height);
  view_->place();
}
void String_grid::set_row_hidden(int row, bool hidden) {
  if (hidden)
    hidden_rows_.insert(row);
  else
    hidden_rows_.erase(row);
  for (QTableView *view : view_->views()) view->setRowHidden(row, hidden);
  // A hidden fixed row takes no height, so the overlays must be fitted again.
  view_->place();
}
void String_grid::scroll_to(int column, int row) {
  if (model_->valid(column, row)) view_->scroll_to_top_left(model_->index(row, column));
}
bool String_grid::cell_shown_at_top_left(int column, int row) const {
  // The cell under the first non-fixed position of the view.
  int x = 0, y = 0;
  for (int c = 0; c < fixed_columns_ && c < column_count(); ++c) x += view_->columnWidth(c);
  for (int r = 0; r < fixed_rows_ && r < row_count(); ++r) y += view_->rowHeight(r);
  // One pixel inside the cell: with a fixed column of 64 and a fixed row of 20, the point is (65,
  // 21). Where no cell lies there, the index is invalid and its row and column of -1 match no real
  // cell.
  const QModelIndex index = view_->indexAt(QPoint(x + 1, y + 1));
  return index.row() == row && index.column() == column;
}
void String_grid::set_editable(bool editable) { editable_ = editable; }
void String_grid::set_fixed_cells_editable(bool editable) { fixed_editable_ = editable; }
// current_column_ and current_row_ are not set here but in the selection handler of the
// constructor, so on_select_cell can still refuse the cell.
void String_grid::set_current_cell(int column, int row) {
  if (!model_->valid(column, row)) return;
  view_->setCurrentIndex(model_->index(row, column));
}
int String_grid::current_column() const { return current_column_; }
int String_grid::current_row() const { return current_row_; }

// Typed text is validated first and reported after it is stored; on_edit_cell_done thus sees the
// new content. Pasted text skips both events, since paste() raises its own around each cell. False
// means that nothing was written.
bool String_grid::write_cell(int column, int row, std::string text, bool pasted) {
  if (!model_->valid(column, row)) return false;
  if (!pasted) {
    bool valid = true;
    raise(on_cell_validate, column, row, text, valid);
    if (!valid) return false;
  }
  set_cell(column, row, text);
  if (!pasted) raise(on_edit_cell_done, column, row);
  return true;
}

void String_grid::edit_cell(int column, int row, const std::string &text) {
  // The editable flag is checked here because setData does not look at it; a view does so before
  // it opens an editor.
  if (!model_->valid(column, row) || !(model_->flags(model_->index(row, column)) & Qt::ItemIsEditable)) return;
  model_->setData(model_->index(row, column), to_qstring(text), Qt::EditRole);
}

// Returns the number of cells written. In a grid of three columns with the current cell in column
// 1, a pasted row of three cells writes two and leaves one out. Cells refused by
// on_before_paste_cell count as neither.
int String_grid::paste(const std::string &text) {
  bool allow = true;
  raise(on_before_paste, allow);
  if (!allow) return 0;
  // The paste starts at the current cell, but below and beside the fixed ones, so headings are not
  // overwritten.
  const int top = std::max(current_row_, fixed_rows_);
  const int left = std::max(current_column_, fixed_columns_);
  int written = 0, left_out = 0;
  const auto rows = parse_tab_separated(text);
  // A grid that grows takes every pasted row.
  if (paste_adds_rows_ && top + int(rows.size()) > row_count()) set_row_count(top + int(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const int row = top + int(r), column = left + int(c);
      if (!model_->valid(column, row)) {
        ++left_out;
        continue;
      }
      // A copy for the handler: what it leaves in value is what gets written.
      std::string value = rows[r][c];
      bool cell_allow = true;
      raise(on_before_paste_cell, column, row, value, cell_allow);
      if (!cell_allow) continue;
      write_cell(column, row, value, true);
      ++written;
      raise(on_after_paste_cell, column, row);
    }
  // Told once with the total, after all the cells, rather than for each one.
  if (left_out > 0) raise(on_paste_left_out, left_out);
  return written;
}

int String_grid::paste_from_clipboard() { return paste(from_qstring(QApplication::clipboard()->text())); }

// Fixed columns neither move nor make room. A move onto itself succeeds without a reset or an
// event.
bool String_grid::move_column(int from, int to) {
  const int columns = column_count();
  if (from < fixed_columns_ || to < fixed_columns_ || from >= columns || to >= columns) return false;
  if (from == to) return true;
  // Widths given for columns move with them.
  std::map<int, int> widths;
  for (int c = 0; c < columns; ++c) {
    // old is where the column now at c stood before. From 1 to 3 in five columns gives the order
    // 0, 2, 3, 1, 4: c = 1 takes from 2, c = 2 from 3, c = 3 from 1, and the others stay.
    const int old =
        c == to ? from : (from < to ? (c >= from && c < to ? c + 1 : c) : (c > to && c <= from ? c - 1 : c));
    // Columns without a given width get no entry, so they keep following the default.
    if (auto width = column_widths_.find(old); width != column_widths_.end()) widths[c] = width->second;
  }
  column_widths_ = widths;
  model_->move_column(from, to);
  restore_sections();
  view_->set_frozen(fixed_rows_, fixed_columns_);
  raise(on_column_moved, from, to);
  return true;
}

// A mouse press or release on a cell of a fixed row, sent to the overlay
// that shows it (the corner for fixed columns).
void String_grid::send_fixed_row_mouse(int type, int column, int row, Shift_state shift) {
  // Positions in views(): 3 is the corner, 1 the fixed rows.
  QTableView *fixed_rows = view_->views()[column < fixed_columns_ ? 3 : 1];
  const QRect cell = fixed_rows->visualRect(model_->index(row, column));
  const QPointF point = cell.center();
  const auto event_type = QEvent::Type(type);
  Qt::KeyboardModifiers keys;
  if (shift.shift) keys |= Qt::ShiftModifier;
  if (shift.control) keys |= Qt::ControlModifier;
  if (shift.alt) keys |= Qt::AltModifier;
  // The point is in the overlay's viewport coordinates. The buttons held include the left one for
  // a press and none for a release, as in a real event.
  QMouseEvent mouse(event_type, point, fixed_rows->viewport()->mapToGlobal(point), Qt::LeftButton,
                    event_type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, keys);
  QApplication::sendEvent(fixed_rows->viewport(), &mouse);
}

// Sends real events through Column_dragger, so a simulated drag obeys the same rules as one by
// hand, column_moving_ included.
void String_grid::simulate_column_drag(int from, int to) {
  send_fixed_row_mouse(QEvent::MouseButtonPress, from, 0, {});
  send_fixed_row_mouse(QEvent::MouseButtonRelease, to, 0, {});
}

void String_grid::simulate_fixed_cell_click(int column, int row, Shift_state shift) {
  if (!model_->valid(column, row) || row >= fixed_rows_) return;
  send_fixed_row_mouse(QEvent::MouseButtonPress, column, row, shift);
  send_fixed_row_mouse(QEvent::MouseButtonRelease, column, row, shift);
}

void String_grid::set_sort_mark(int column, Sort_mark mark, int rank) {
  if (mark == Sort_mark::none)
    sort_marks_.erase(column);
  else
    sort_marks_[column] = {mark, rank};
  // The mark is kept even for a column not there yet; only a redraw needs the cell.
  if (model_->valid(column, 0)) model_->changed(column, 0);
}
void String_grid::clear_sort_marks() {
  sort_marks_.clear();
  if (column_count() > 0 && row_count() > 0)
    emit model_->dataChanged(model_->index(0, 0), model_->index(0, column_count() - 1));
}

void String_grid::insert_row(int row) {
  // A row inside the fixed part goes to just below it, one past the end becomes the last.
  row = std::clamp(row, fixed_rows_, row_count());
  Update_scope scope(*this);
  set_row_count(row_count() + 1);
  // From the bottom up, so that each row is copied before it is overwritten. Inserting at 1 in a
  // grid grown to four rows copies 2 to 3, then 1 to 2, and empties 1.
  for (int moved = row_count() - 1; moved > row; --moved)
    for (int column = 0; column < column_count(); ++column) {
      set_cell(column, moved, cell(column, moved - 1));
      set_cell_color(column, moved, cell_color(column, moved - 1));
    }
  for (int column = 0; column < column_count(); ++column) {
    set_cell(column, row, {});
    set_cell_color(column, row, clDefault);
  }
  // The resize has already added a tag of -1 at the end. Inserting one at the row and dropping the
  // last shifts the tags with their rows and keeps one per row.
  std::vector<int> &tags = model_->row_tags();
  tags.insert(tags.begin() + row, -1);
  tags.pop_back();
}

bool String_grid::delete_row(int row) {
  if (row < fixed_rows_ || row >= row_count()) return false;
  Update_scope scope(*this);
  // From the top down here, each row taking the one below it, which is still untouched.
  for (int moved = row; moved + 1 < row_count(); ++moved)
    for (int column = 0; column < column_count(); ++column) {
      set_cell(column, moved, cell(column, moved + 1));
      set_cell_color(column, moved, cell_color(column, moved + 1));
    }
  std::vector<int> &tags = model_->row_tags();
  // The tags close up in the same way; the -1 at the end belongs to the surplus last row.
  tags.erase(tags.begin() + row);
  tags.push_back(-1);
  // With one fixed row and two rows in all, 2 - 1 > 1 is false: the row stays and is emptied
  // instead.
  if (row_count() - 1 > fixed_rows_) {
    set_row_count(row_count() - 1);
  } else {
    // The last row below the fixed ones stays, emptied (a grid keeps one).
    for (int column = 0; column < column_count(); ++column) set_cell(column, row_count() - 1, {});
  }
  return true;
}

// Tags travel with their rows through insert_row, delete_row and arrange_rows. Setting one outside
// the grid does nothing, and reading one there gives -1, the same as for a row without a tag.
void String_grid::set_row_tag(int row, int tag) {
  if (row >= 0 && row < row_count()) model_->row_tags()[std::size_t(row)] = tag;
}
int String_grid::row_tag(int row) const {
  return row >= 0 && row < row_count() ? model_->row_tags()[std::size_t(row)] : -1;
}

void String_grid::arrange_rows(const std::vector<int> &order) {
  // With one fixed row in four, {3, 1, 2} puts row 3 first below the heading. The order is checked
  // in full before a row moves, so a wrong length, a fixed row or a repeated one leaves the grid
  // as it was.
  const int first = std::min(fixed_rows_, row_count());
  // Only a permutation of the rows below the fixed ones is taken.
  std::vector<bool> seen(std::size_t(row_count()), false);
  if (int(order.size()) != row_count() - first) return;
  for (const int row : order) {
    if (row < first || row >= row_count() || seen[std::size_t(row)]) return;
    seen[std::size_t(row)] = true;
  }
  model_->arrange_rows(first, order);
  restore_sections();
  view_->place();
}

std::string String_grid::selection_text() const {
  const Range range = selection();
  // The current cell standing in for an empty selection may lie outside a grid that has since
  // shrunk, and before the first selection there may be none.
  if (!model_->valid(range.left, range.top) || !model_->valid(range.right, range.bottom)) return {};
  std::string text;
  for (int row = range.top; row <= range.bottom; ++row) {
    if (row > range.top) text += '\n';
    for (int column = range.left; column <= range.right; ++column) {
      if (column > range.left) text += '\t';
      const std::string value = cell(column, row);
      // Quoted where parse_tab_separated would otherwise break the value at a tab or line end, or
      // take its first character for an opening quote. A quote further in, as in 5", needs none.
      const bool quote = value.find_first_of("\t\r\n") != std::string::npos || value.starts_with('"');
      text += quote ? double_quoted(value) : value;
    }
  }
  return text;
}

void String_grid::copy_selection_to_clipboard() const {
  QApplication::clipboard()->setText(to_qstring(selection_text()));
}

}  // namespace platform::forms
