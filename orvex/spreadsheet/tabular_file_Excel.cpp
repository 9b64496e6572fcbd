/*
 * Turns records and single texts into cells of an .xls workbook. The table owns the workbook and a
 * data source that refers to it. A record passes through write_record to write_entry, which
 * chooses the cell setter by the entry's type, at a row cursor that moves on once per record.
 * write_text uses the table's own line and column and leaves that cursor alone. Both ways note the
 * row they wrote, and the record count is worked out from those notes. The first save settles the
 * result, at the latest in the destructor of a table opened for output.
 */
#include "orvex/spreadsheet/tabular_file_Excel.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "orvex/command/record_walk.h"
#include "orvex/tabular/tabular_column.h"

namespace ORVEX {
namespace {

constexpr std::uint8_t number_decimals = 5;

// The 0-based row of the format's first detail line (lines before line 1 count as line 1).
std::uint32_t first_detail_row(const Table_definition &format) {
  // The clamp comes before the cast: an offset of -2 cast to unsigned would become row 4294967294
  // instead of row 0.
  return static_cast<std::uint32_t>(std::max<std::int32_t>(format.detail_lines.extent.offset, 0));
}

}  // namespace

Workbook_data_source::Workbook_data_source(Workbook &workbook, std::uint32_t first_row)
    : workbook_(workbook), first_row_(first_row), current_row_(first_row) {}

const char *Workbook_data_source::label_string(std::string &buffer) const {
  std::string name;
  // Appended, so text already in the buffer stays in front; the pointer returned holds only until
  // the buffer changes.
  buffer += workbook_.get_name(name);
  return buffer.c_str();
}

Workbook::Sheet *Workbook_data_source::fielded_sheet(const std::string &name) {
  const auto found = std::find_if(fielded_sheets_.begin(), fielded_sheets_.end(),
                                  [&](const Fielded_sheet &f) { return f.name == name; });
  if (found != fielded_sheets_.end()) return found->sheet;
  Workbook::Sheet *sheet = workbook_.provide_sheet(name);
  // The answer is kept even when it is null, so a name is asked for once.
  fielded_sheets_.push_back({name, sheet});
  return sheet;
}

void Workbook_data_source::note_row(const Workbook::Sheet *sheet, std::uint32_t row) {
  auto [it, added] = last_rows_.try_emplace(sheet, row);
  // try_emplace leaves an existing entry as it is, so going back to a lower row never lowers the
  // mark.
  if (!added) it->second = std::max(it->second, row);
}

std::uint32_t Workbook_data_source::rows_written(const Workbook::Sheet *sheet) const {
  const auto found = last_rows_.find(sheet);
  // A sheet with only header rows counts as empty; without this test the unsigned subtraction
  // below would wrap.
  if (found == last_rows_.end() || found->second < first_row_) return 0;
  // Counts the span, not the rows touched: with first row 2 and last row 5 the answer is 4, even
  // if row 3 was skipped.
  return found->second + 1 - first_row_;
}

void Workbook_data_source::write_entry(Workbook::Sheet &sheet, std::uint16_t column, const VV_abstract_entry &entry) {
  std::string text;
  entry.append_to_string(text);
  const std::uint32_t row = current_row_;
  switch (entry.get_type()) {
    case VV_type::nat8:
    case VV_type::nat16:
    case VV_type::nat32:
    case VV_type::int8:
    case VV_type::int16:
    case VV_type::int32:
      sheet.set_integer(column, row, static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10)));
      break;
    case VV_type::float32:
    case VV_type::float64:
      sheet.set_number(column, row, std::strtod(text.c_str(), nullptr), number_decimals);
      break;
    case VV_type::date: {
      const auto *date = dynamic_cast<const VV_date_entry *>(&entry);
      // A date goes out as its plain day number, such as 2001032; an entry of another class falls
      // back to the leading digits of its text.
      const double number = date ? date->get_date32() : static_cast<double>(std::strtoll(text.c_str(), nullptr, 10));
      sheet.set_number(column, row, number, number_decimals);
      break;
    }
    case VV_type::unexpected:
    case VV_type::boolean:
    case VV_type::string:
    case 17:
    case VV_type::directory_entry:
    case VV_type::enumeration:
    case 21:
      sheet.set_text(column, row, text);
      break;
    default:  // time, date-time, character arrays, units and wide texts are not written
      return;
  }
  // Reached only after a cell was set, so a type that is not written does not lengthen the sheet.
  note_row(&sheet, row);
}

bool Workbook_data_source::write_record(Data_record &record, bool) {
  modified = true;
  for_each_section(record, [&](const VV_Section &section) {
    Workbook::Sheet *target = fielded_sheet(section.get_name());
    // Counts every entry, also those with a column of their own, so a fourth entry without a
    // column lands in column 3.
    std::uint32_t ordinal = 0;
    for_each_entry_of(section, [&](const VV_abstract_entry &entry) {
      // A start of 0 (none given) would make column -1: the entry's place in
      // the section stands in for it, as it does for an entry without a column.
      std::uint32_t column = ordinal++;
      if (const Tabular_column *described = entry.get_column()) {
        if (!described->sheet_position.sheet.empty()) target = workbook_.provide_sheet(described->sheet_position.sheet);
        if (described->start > 0) column = described->start - 1u;
      }
      // Columns beyond a sheet's are refused by the writer, never wrapped.
      if (target && column <= 0xFFFF) write_entry(*target, static_cast<std::uint16_t>(column), entry);
      return true;
    });
    return true;
  });
  // Moves on even when no entry gave a cell; such a record leaves an empty row.
  ++current_row_;
  return true;
}

// The data source is built from *workbook_, so workbook_ must stay declared before data_source_ in
// the class.
Tabular_file_Excel::Tabular_file_Excel(const std::string &file_name, std::uint8_t, int open_mode,
                                       const Table_definition &format, std::ostream &errors)
    : Tabular_file(file_name),
      workbook_(std::make_unique<Marlo::Workbook>(file_name, open_mode, errors)),
      data_source_(*workbook_, first_detail_row(format)),
      open_mode_(open_mode),
      errors_(errors) {}

Tabular_file_Excel::~Tabular_file_Excel() {
  // A save that failed earlier has set saved_ too, so it is not repeated or reported here.
  if (open_mode_ == output_mode && !saved_ && !save())
    errors_ << "error: the workbook \"" << file_name.value_or("") << "\" could not be written: " << failure() << "\n";
}

bool Tabular_file_Excel::save() {
  if (!saved_) save_result_ = workbook_->save(false);
  // Set whether or not the write succeeded: cells set after the first call do not reach the file
  // through this method.
  saved_ = true;
  return save_result_;
}

std::int32_t Tabular_file_Excel::get_record_count() {
  // Writing records selects no sheet, so the count stays 0 until select_sheet is called.
  return current_sheet_ ? static_cast<std::int32_t>(data_source_.rows_written(current_sheet_)) : 0;
}

bool Tabular_file_Excel::select_sheet(const std::string &name) {
  // A failed selection also drops the earlier sheet, and later texts are then ignored.
  current_sheet_ = workbook_->provide_sheet(name);
  return current_sheet_ != nullptr;
}

void Tabular_file_Excel::write_text(const std::string &text) {
  // Column 65536 is the last accepted, as 65535 is the highest index that fits 16 bits. Setting
  // the row resets the column to 0, so the column must be set after the row.
  if (!current_sheet_ || current_line == 0 || current_column == 0 || current_column > 0x10000) return;
  const std::uint32_t row = current_line - 1;
  current_sheet_->set_text(static_cast<std::uint16_t>(current_column - 1), row, text);
  data_source_.note_row(current_sheet_, row);
}

}  // namespace ORVEX
