/*
 * Builds the workbook that the arguments ask for, writes the header, captions, units and footer of
 * the table format into it, and saves it. The constructor picks a textual, BIFF or Marlo workbook,
 * or none, and without one the write methods return 0. initialize empties and refills the format,
 * so it belongs before them. finish saves and closes once and keeps its result for later calls,
 * the destructor's among them.
 */
#include "orvex/spreadsheet/workbook_instantiation.h"

#include <iostream>
#include <vector>

#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/spreadsheet/textual_workbook.h"
#include "orvex/spreadsheet/workbook_Excel_BIFF.h"
#include "orvex/spreadsheet/workbook_Excel_Marlo.h"
#include "orvex/tabular/sdf_list.h"
#include "orvex/units/units_clad.h"

namespace ORVEX {
namespace {

// The words of a caption: an SDF list in which blanks separate as commas do.
std::vector<std::string> caption_items(const std::string &caption) {
  std::vector<std::string> items;
  SDF_List list(caption.c_str(), true);
  for_each_item(list, [&](Item *item) {
    std::string text;
    items.push_back(item->append_to_string(text));
  });
  return items;
}

// "BIFF5" gives 5; a bare "BIFF", "BIFF9" or a longer word gives 8.
int biff_version(const std::string &interface_name) {
  if (interface_name.size() == 5 && interface_name.compare(0, 4, "BIFF") == 0 && interface_name[4] >= '0' &&
      interface_name[4] <= '8')
    return interface_name[4] - '0';
  return 8;
}

}  // namespace

Workbook_instantiation::Workbook_instantiation(const Arguments &arguments, int open_mode, std::ostream &errors,
                                               std::unique_ptr<Tabular_format> format)
    : arguments_(arguments),
      open_mode_(open_mode),
      errors_(errors),
      format_(format ? std::move(format) : std::make_unique<Tabular_format>()) {
  if (arguments_.format_name != "Excel") {
    text_stream_ = &std::cout;
    // Only "text" with a target goes to a file; an empty or other format name writes to standard
    // output. The file comes before the workbook, which writes into its stream.
    if (arguments_.format_name == "text" && arguments_.target) {
      file_ = std::make_unique<Replacing_file>(*arguments_.target, errors_);
      text_stream_ = &file_->stream();
    }
    workbook_ = std::make_unique<textual::Workbook>(*format_, *text_stream_, errors_);
    return;
  }
  const std::string &interface_name = arguments_.interface_name;
  if (interface_name == "COM") {
    errors_ << "Excel COM interface currently disabled\n";
    return;
  }
  if (!arguments_.target) return;
  if (interface_name.find("BIFF") != std::string::npos)
    workbook_ =
        std::make_unique<Excel_BIFF::Workbook>(*arguments_.target, open_mode_, biff_version(interface_name), errors_);
  else if (interface_name == "Marlo")
    workbook_ = std::make_unique<Marlo::Workbook>(*arguments_.target, open_mode_, errors_);
}

// Saves what was not finished yet; the outcome is then lost, so a caller who needs it calls finish
// first.
Workbook_instantiation::~Workbook_instantiation() { finish(); }

bool Workbook_instantiation::finish() {
  if (finished_) return *finished_;
  bool complete = true;
  if (workbook_) {
    if (!workbook_->save(false)) {
      errors_ << "error: the workbook \"" << arguments_.target.value_or("")
              << "\" could not be written: " << workbook_->failure() << "\n";
      complete = false;
    }
    workbook_.reset();  // a textual workbook writes its pending rows now
  }
  if (file_) {
    // complete() stands first so that it runs even after a failed save. It must follow the
    // workbook's reset, because the pending rows go into this file's stream.
    complete = file_->complete() && complete;
    file_.reset();
  }
  finished_ = complete;
  return complete;
}

bool Workbook_instantiation::initialize(bool) {
  format_->columns.delete_all_items();
  format_->reset();
  if (arguments_.format_file) {
    VV_File file(arguments_.format_file->c_str());
    file.set_line_rules(arguments_.format_rules);
    file.get(*format_);
  }
  return true;
}

std::uint16_t Workbook_instantiation::write_column_headers() {
  if (column_headers_written_ || !workbook_) return 0;
  const std::uint16_t rows = format_->column_headers.extent.rows;
  const std::uint8_t caption_rows = static_cast<std::uint8_t>(rows & 0xFF);
  const auto first_row = static_cast<std::uint32_t>(std::max<std::int16_t>(format_->column_headers.extent.offset, 0));
  std::vector<std::uint16_t> positions;
  std::uint16_t position = 1;
  for (std::uint32_t i = 0; i < format_->columns.count(); ++i) {
    const Table_definition::Column *column = format_->column_at(i);
    positions.push_back(position);
    // With no caption rows, or more than 128, the captions are skipped, but the positions are
    // still counted for the units below.
    if (Workbook::Sheet *sheet = workbook_->provide_sheet(column->sheet_position.sheet);
        sheet && caption_rows > 0 && caption_rows <= 128) {
      std::vector<std::string> items = caption_items(column->get_caption() ? column->get_caption() : "");
      std::vector<std::string> texts(caption_rows);
      // Fills the rows from the bottom with the last words and joins what is left into the top
      // row. With two rows, the words a, b, c, d give "d" below and "a b c" above; with fewer
      // words than rows the top rows stay empty.
      for (int r = caption_rows - 1; r >= 0; --r) {
        std::string &text = texts[static_cast<std::size_t>(r)];
        if (!items.empty()) text = items.back(), items.pop_back();
        if (r == 0)
          for (auto it = items.rbegin(); it != items.rend(); ++it) text = *it + " " + text;
      }
      // The rows are touched from the top: a text sheet writes them in that order.
      for (std::uint32_t r = 0; r < caption_rows; ++r)
        sheet->set_text(static_cast<std::uint16_t>(position - 1), first_row + r, texts[r]);
    }
    // A spread of 0 still takes one column: the spreads 0, 3 and 1 give the positions 1, 2 and 5.
    position = static_cast<std::uint16_t>(position + (column->spread ? column->spread : 1));
  }
  if (format_->column_headers.units_rows != 0) {
    // The sum is taken as signed again before the clamp: first row 1 with offset -3 gives -2 and
    // so row 0.
    const std::uint32_t units_row =
        static_cast<std::uint32_t>(std::max<std::int32_t>(first_row + format_->column_headers.units_row_offset, 0));
    for (std::uint32_t i = 0; i < format_->columns.count(); ++i) {
      const Table_definition::Column *column = format_->column_at(i);
      std::string sheet_name = column->sheet_position.sheet;
      // text_stream_ is set for textual workbooks alone, so Excel gets the default sheet's name
      // and a textual workbook keeps the empty one.
      if (sheet_name.empty() && !text_stream_) sheet_name = Workbook::default_sheet_name;
      Workbook::Sheet *sheet = workbook_->provide_sheet(sheet_name);
      if (!sheet) continue;
      std::string units = column->get_units_caption() ? column->get_units_caption() : "";
      const Units_clad code(column->get_units_code());
      // The label of the units code replaces the caption only if the code is nonzero, has a
      // definition and yields a label that is not empty.
      std::string abbreviation;
      if (column->get_units_code() && code.has_definition() >= 0 && *code.label_string(abbreviation))
        units = abbreviation;
      if (format_->column_headers.units_parenthesis) units = "(" + units + ")";
      const std::uint32_t variable = column->get_variable_code();
      const bool spread = ((variable >> 30 & 1) || (variable >> 23 & 1)) && column->spread != 0;
      // At position 2, a column that counts as spread with a spread of 3 gets its units in columns
      // 1, 2 and 3, counted from 0.
      for (std::uint16_t k = 0; k < (spread ? column->spread : 1); ++k)
        sheet->set_text(static_cast<std::uint16_t>(positions[i] - 1 + k), units_row, units);
    }
  }
  workbook_->commit();
  // Set only at the end, so a call without a workbook does not count as the one that writes.
  column_headers_written_ = true;
  return rows;
}

}  // namespace ORVEX

namespace ORVEX {

int Workbook_instantiation::write_header() {
  const bool done = header_written_;
  // Set before the checks, unlike the flag of the column headers: a call that writes nothing also
  // uses up the one chance.
  header_written_ = true;
  const std::string &text = format_->page_header_footer.header_text;
  if (done || text.empty() || !workbook_) return 0;
  Workbook::Sheet *sheet = workbook_->provide_sheet(std::string());
  if (!sheet) return 0;
  const auto row = static_cast<std::uint32_t>(std::max<std::int16_t>(format_->page_header_footer.extent.offset, 0));
  sheet->set_text(0, row, text);
  workbook_->commit();
  return 1;
}

int Workbook_instantiation::write_footer() {
  const bool done = footer_written_;
  footer_written_ = true;
  const std::string &text = format_->page_header_footer.footer_text;
  if (done || text.empty() || !workbook_) return 0;
  Workbook::Sheet *sheet = workbook_->provide_sheet(std::string());
  if (!sheet) return 0;
  // The last row is read at this moment, so the footer must be written after the data; with last
  // row 9 it goes to row 10.
  sheet->set_text(0, sheet->get_last_row() + 1u, text);
  workbook_->commit();
  return 1;
}

}  // namespace ORVEX
