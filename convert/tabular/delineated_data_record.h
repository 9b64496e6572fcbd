#pragma once
// One detail line of a tabular file as a parameter-file record: one entry
// per column, keyed by the column's label and bound, by the column's data
// type, to the value holder of that column (Tabular_data_column). A text
// table hands each field's text to its entry, a workbook sets the columns
// from typed cells.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_format.h"
#include "orvex/container/item.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/spreadsheet/cell.h"
#include "orvex/tabular/tabular_codes.h"
#include "orvex/tabular/tabular_column.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ORVEX {

// The value of one column of the current line.
class Tabular_data_column : public Item, public Number_format_source {
public:
  // definition: the TDF column (not owned, outlives this).
  explicit Tabular_data_column(const Tabular_column &definition);
  ~Tabular_data_column() override = default;

  const char *label_string(std::string &buffer) const override;
  // The column definition's width and precision (numbers written with them).
  uint16_t get_field_width() const override { return definition.width; }
  uint8_t get_decimals() const override { return definition.precision; }

  // Date and time formats made from the column's units caption.
  void make_date_format();
  // A date format of the given form in place of the column's.
  void make_date_format(const std::string &form);
  void make_time_format();
  const Date_format *get_date_format() const { return date_format.get(); }
  Date_format *ref_date_format() { return date_format.get(); }
  const Time_format *get_time_format() const { return time_format.get(); }

  // Inline, as clear and holds_no_value: an import asks each column for every
  // line.
  float value_as_float32() const {
    switch (data_type()) {
      case Data_type_clad::nat16:
      case Data_type_clad::int16:
        return int16_value;
      case Data_type_clad::nat32:
      case Data_type_clad::int32:
        return static_cast<float>(int32_value);
      case Data_type_clad::float32:
        return float32_value;
      case Data_type_clad::float64:
        return static_cast<float>(float64_value);
      case Data_type_clad::date:
      case Data_type_clad::time:
      case Data_type_clad::datetime:
        return static_cast<float>(date_time_value);
      default:
        return 0;
    }
  }
  int16_t value_as_int16() const;
  // Every value 0, text empty, status 0, no number.
  void clear() {
    float32_value = 0;
    float64_value = 0;
    int16_value = 0;
    int32_value = 0;
    boolean_value = false;
    text.clear();
    date_time_value = 0;
    status_code = 0;
    holds_number = false;
  }
  void set_integer(int32_t value);
  void set_float32(float value);
  void set_float64(double value);
  int32_t data_type() const { return definition.data_type.get_int32(); }

  const Tabular_column &definition;  // not owned
  bool boolean_value = false;
  std::string text;
  double date_time_value = 0;
  Date_time_cowl<double> date_time{date_time_value};
  float float32_value = 0;
  double float64_value = 0;
  int16_t int16_value = 0;
  int32_t int32_value = 0;
  int32_t status_code = 0;  // 0: none
  // Whether the line gave the column a number: a field or text cell whose
  // text is one (ORVEX::number_in_field), or a number cell. An empty or blank
  // field, another text, a blank or absent cell and a formula without a
  // cached number give none.
  bool holds_number = false;
  // Whether the column is a number column that the line gave no number: its
  // value is missing, never a measured 0.
  bool holds_no_value() const { return is_number_type(data_type()) && !holds_number; }
  // Whether a column of the data type holds numbers.
  static bool is_number_type(int32_t type) {
    switch (type) {
      case Data_type_clad::nat8:
      case Data_type_clad::nat16:
      case Data_type_clad::int16:
      case Data_type_clad::nat32:
      case Data_type_clad::int32:
      case Data_type_clad::float32:
      case Data_type_clad::float64:
        return true;
      default:
        return false;
    }
  }

private:
  std::unique_ptr<Date_format> date_format;
  std::unique_ptr<Time_format> time_format;
};

class Delineated_data_record : public Data_record {
public:
  // columns: the line's columns, in order (not owned, outlive the record).
  Delineated_data_record(std::vector<Tabular_data_column *> columns, std::string_view primary_section_name,
                         int16_t year_offset);

  bool expect_structure(bool for_write) override;
  // The first column whose number is number (or, without a number, whose
  // position from 1 is number) and whose sheet is empty or sheet.
  Tabular_data_column *find_column(const std::string &sheet, uint16_t number) const;
  // Takes a number cell into the column of the cell's column index + 1;
  // false when there is none. Dates: "YYYYDDD" columns take the number as
  // the date, others a serial day count of the workbook's date system.
  bool set_from_cell(const std::string &sheet, const Cell_numeric &cell, bool date_1904);
  // Takes a text cell's text; in a number column a text that holds a number
  // (ORVEX::number_in_field) is that number.
  bool set_text_from_cell(const std::string &sheet, const Cell_textual &cell);
  // Takes the fields of a line that the file read in place, in order, as
  // its get hands them to the record's entries. A field of a number column
  // that is a plain decimal number ([-]digits[.digits] of at most 15 digits,
  // in an integer column at most 9 digits without a point) goes into its
  // column at once, every other through its entry. Whether the record has
  // an entry (get's answer).
  bool take_fields_in_place(const std::vector<Tabular_text_file::Field_in_line> &fields, const Tabular_text_file &file);
  // Of a line whose every field is a plain decimal number that its column
  // takes at once (one field for each column, each column with an entry of
  // its own): the numbers in column order, as take_fields_in_place would
  // read them, and the columns left as they are; false for any other line.
  bool plain_numbers(const std::vector<Tabular_text_file::Field_in_line> &fields, const Tabular_text_file &file,
                     std::vector<double> &numbers);
  // The validation status a plain number gives the floating-point column at
  // the index; none for a column of another type.
  std::optional<int32_t> plain_number_status(std::size_t index);
  // The form in which a column takes a plain number at once: an integer
  // ([-]digits, at most 9) or a floating-point number.
  enum class Plain_number_form : uint8_t { integer, floating };
  // Of each column in order, the form in which plain_numbers reads its field
  // of the file's lines; false where plain_numbers reads no line of the file.
  bool plain_number_forms(const Tabular_text_file &file, std::vector<Plain_number_form> &forms);
  int16_t year_offset() const { return year_offset_; }
  const std::vector<Tabular_data_column *> &get_columns() const { return columns; }

private:
  std::vector<Tabular_data_column *> columns;
  int16_t year_offset_;
  // The entry of a column (its typed entry, the text read and whether it is
  // a number).
  class Field_entry;
  // The record's entries in the order get visits them, found once its
  // structure is complete; field: the entry as a column's, null for another.
  struct Entry_in_order {
    VV_abstract_entry *entry;
    Field_entry *field;
  };
  std::vector<Entry_in_order> entries_in_order;
  bool entries_found = false;
  void find_entries();
};

}  // namespace ORVEX
