/*
 * Adapts a caller's Table_source to Qt's model interface and shows it in a table view. Cell text
 * and column names go from the source through the model to the view, and edits go back the same
 * way. Data_grid's own reading and editing calls use that same model, so they give the answers the
 * view gets.
 */
#include "platform/forms/data_grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "platform/forms/text.h"

namespace platform::forms {

class Data_grid_model : public QAbstractTableModel {
public:
  Table_source *source = nullptr;
  // Makes attached views drop their indexes and selection and read the counts and cells again.
  void reset() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex &parent = {}) const override {
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() || !source ? 0 : source->row_count();
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() || !source ? 0 : source->column_count();
  }
  QVariant data(const QModelIndex &index, int role) const override {
    if (!source || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return to_qstring(source->cell_text(index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return source ? to_qstring(source->column_name(section)) : QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (source && index.isValid() && source->editable(index.row(), index.column())) flags |= Qt::ItemIsEditable;
    return flags;
  }
  bool setData(const QModelIndex &index, const QVariant &value, int role) override {
    if (!source || !index.isValid() || role != Qt::EditRole) return false;
    if (!source->set_cell_text(index.row(), index.column(), from_qstring(value.toString()))) return false;
    // The whole row is announced, so cells the source derives from the edited one are read again
    // too.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }
};

namespace {
QTableView *make_view() {
  auto *view = new QTableView;
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}
}  // namespace

Data_grid::Data_grid() : Control(make_view()), model_(std::make_unique<Data_grid_model>()) {
  static_cast<QTableView *>(widget())->setModel(model_.get());
}

// Members are destroyed before the Control base, so the view lets go of the model first.
Data_grid::~Data_grid() { static_cast<QTableView *>(widget())->setModel(nullptr); }

void Data_grid::set_source(Table_source *source) {
  model_->source = source;
  model_->reset();
}

void Data_grid::refresh() { model_->reset(); }
int Data_grid::row_count() const { return model_->rowCount(); }
int Data_grid::column_count() const { return model_->columnCount(); }
std::string Data_grid::header(int column) const {
  return from_qstring(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
}
std::string Data_grid::text(int row, int column) const {
  return from_qstring(model_->data(model_->index(row, column), Qt::DisplayRole).toString());
}
// setData does not ask editable() itself, so the flags are checked first. A cell outside the table
// gives an invalid index, which has no flags, and the edit is refused.
bool Data_grid::edit(int row, int column, const std::string &text) {
  const QModelIndex index = model_->index(row, column);
  return (model_->flags(index) & Qt::ItemIsEditable) && model_->setData(index, to_qstring(text), Qt::EditRole);
}

}  // namespace platform::forms
