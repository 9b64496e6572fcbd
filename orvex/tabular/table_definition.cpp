/*
 * Composes the text of table cells from a column's width and static text and from the quotations,
 * offsets and missing marker of the table's header and detail lines. Columns are found by 0-based
 * list position through column_at, and callers answer 0 or none when it finds nothing. Both cell
 * composers sort a row by the header offset first and the detail offset second.
 */
#include "orvex/tabular/table_definition.h"

#include <iostream>

namespace ORVEX {

std::string &append_field(std::string &destination, std::string_view text, std::string_view quotation, uint16_t width) {
  // The reader strips the quotation from both ends, so both ends get it; a
  // quotation character inside the text is doubled, so that it reads back
  // as itself and does not end the quoted field.
  const std::string_view quote = quotation.substr(0, 1);
  destination.append(quote);
  // The empty test must come first, since front() needs a character. With the quotation " the text
  // a"b becomes "a""b", 6 characters, and a width of 8 adds two blanks.
  if (quote.empty() || text.find(quote.front()) == std::string_view::npos) {
    destination.append(text);
  } else {
    for (const char c : text) {
      destination += c;
      if (c == quote.front()) destination += c;
    }
  }
  destination.append(quote);
  // Text longer than the width is not cut.
  if (width > destination.size()) destination.append(width - destination.size(), ' ');
  return destination;
}

bool Table_definition::Column::setup_structure(Data_record &record, bool for_write) {
  return Tabular_column::setup_structure(record, for_write);
}

bool Table_definition::Column::is_key_string(const std::string &key) const {
  return Parameter_properties::is_key_string(key);
}

const char *Table_definition::Column::label_string(std::string &buffer) const {
  // A null key leaves the buffer as it was. The answer points into the buffer and lasts until that
  // changes.
  if (const char *key = get_key()) buffer += key;
  return buffer.c_str();
}

Table_definition::Column *Table_definition::column_at(uint32_t position) const {
  // Column derives from Item virtually, so a static_cast down from Item would not compile.
  return dynamic_cast<Column *>(columns.get_at(position));
}

uint16_t Table_definition::get_column_width(uint32_t position) const {
  const Column *column = column_at(position);
  return column ? column->width : 0;
}

uint16_t Table_definition::get_column_start(uint32_t position) const {
  const Column *column = column_at(position);
  return column ? column->start : 0;
}

uint16_t Table_definition::get_column_number(uint32_t position) const {
  const Column *column = column_at(position);
  return column ? column->sheet_position.number : 0;
}

std::optional<std::string> Table_definition::compose_cell(uint32_t position, uint32_t row) const {
  // The wider signed type holds any row number without wrapping.
  if (static_cast<int64_t>(row) < column_headers.extent.offset) return std::nullopt;
  const Column *column = column_at(position);
  if (!column) {
    std::cerr << "failed: column(index) = " << std::endl;
    return std::nullopt;
  }
  const uint16_t width = column->width;
  if (width == 0) return std::nullopt;
  std::string cell;
  if (static_cast<int64_t>(row) < detail_lines.extent.offset)
    return append_field(cell, "", column_headers.separation.quotation, width);
  const std::string &text = detail_lines.missing.empty() ? column->static_text : detail_lines.missing;
  return append_field(cell, text, detail_lines.separation.quotation, width);
}

std::optional<std::string> Table_definition::compose_empty_cell(uint16_t index, int row) const {
  if (row < column_headers.extent.offset) return std::nullopt;
  const Column *column = column_at(index);
  if (!column) {
    std::clog << "failed: column(index) = " << index << std::endl;
    return std::nullopt;
  }
  const uint16_t width = column->width;
  if (width == 0) return std::nullopt;
  const bool header = row < detail_lines.extent.offset;
  const std::string &quotation = header ? column_headers.separation.quotation : detail_lines.separation.quotation;
  const std::string &text =
      header ? std::string() : (detail_lines.missing.empty() ? column->static_text : detail_lines.missing);
  std::string cell;
  // Only a two-character quotation goes in front, and the closing one falls outside the width:
  // width 6, marker -99 and quotation " give -99, three blanks and ", 7 characters in all.
  if (quotation.size() == 2) cell += quotation;
  cell += text;
  if (width > cell.size()) cell.append(width - cell.size(), ' ');
  cell += quotation;
  return cell;
}

}  // namespace ORVEX
