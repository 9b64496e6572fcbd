#pragma once
// A table of rows and named columns over a source that the caller supplies
// (a data-aware grid): the grid asks the source for the cells it shows and
// hands each edit back to it; nothing of the data is copied here.

#include <memory>
#include <string>

#include "platform/forms/control.h"

namespace platform::forms {

class Data_grid_model;

// What a data grid shows.
class Table_source {
public:
  virtual ~Table_source() = default;
  virtual int row_count() const = 0;
  virtual int column_count() const = 0;
  virtual std::string column_name(int column) const = 0;
  virtual std::string cell_text(int row, int column) const = 0;
  // An edit of a cell; false refuses it (the cell keeps its text).
  virtual bool set_cell_text(int row, int column, const std::string &text) = 0;
  virtual bool editable(int /*row*/, int /*column*/) const { return true; }
};

class Data_grid : public Control {
public:
  Data_grid();
  ~Data_grid() override;
  // The source shown (not owned; none shows an empty grid).
  void set_source(Table_source *source);
  // The source's rows and cells changed: shown again.
  void refresh();
  int row_count() const;
  int column_count() const;
  std::string header(int column) const;
  std::string text(int row, int column) const;
  // As if the user typed the text into the cell; false when it was refused.
  bool edit(int row, int column, const std::string &text);

private:
  std::unique_ptr<Data_grid_model> model_;
};

}  // namespace platform::forms
