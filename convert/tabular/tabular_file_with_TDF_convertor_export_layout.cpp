/*
 * Builds the fixed parts of a tabular export, the metadata block and the column header rows, and
 * fills in the value of one column at a time for the data rows. Metadata is first drawn on an
 * in-memory canvas of text rows, because captions and values can land on the same row in any
 * order, and is then written out top down. Header rows are composed one line at a time from the
 * column captions and units. Both writers take their output from text_target() and return 0
 * without it. Lookups in target_database are guarded, so an export without a database falls back
 * to empty text or placeholder units.
 */
#include "convert/tabular/tabular_file_with_TDF_convertor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "convert/tabular/tabular_file_with_TDF_convertor_parts.h"
#include "convert/tabular/tabular_text_target.h"
#include "convert/zeb_code_services.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/item_walk.h"
#include "platform/os/file_system.h"

namespace ZEB {

using namespace tdf_convertor_parts;

// ---- Export layout -------------------------------------------------------------------

bool Tabular_file_with_TDF_convertor::place_text(std::string &line, std::size_t position, const std::string &text) {
  // Empty text reports false and leaves the line unpadded, so callers can use the result to tell
  // whether a row really holds something.
  if (text.empty()) return false;
  // position counts from 0. A short line is padded with spaces up to it: "abc" with "xy" at
  // position 5 becomes "abc  xy".
  if (line.size() < position) line.resize(position, ' ');
  if (line.size() == position) {
    line += text;
  } else {
    // Text overwrites what is already there and does not push it right: "abcdef" with "XY" at
    // position 2 gives "abXYef". The line is grown first so that the replaced range is fully
    // inside it.
    if (line.size() < position + text.size()) line.resize(position + text.size(), ' ');
    line.replace(position, text.size(), text);
  }
  return true;
}

// Picks one folder name from the current directory, counting from its end: in /data/site/run, 1
// gives "run" and 3 gives "data". Zero, a count beyond the depth, or an unknown current directory
// gives an empty string.
std::string Tabular_file_with_TDF_convertor::parent_path_component(std::uint8_t levels) {
  const std::optional<std::string> folder = platform::os::current_directory();
  if (!folder) return {};
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= folder->size()) {
    const std::size_t slash = folder->find('/', start);
    const std::string part = folder->substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts come from the leading slash, a trailing slash or doubled slashes, and must not
    // count as levels.
    if (!part.empty()) components.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (levels > components.size()) return {};
  const std::size_t at = components.size() - levels;
  return at < components.size() ? components[at] : std::string();
}

// Fields are drawn in list order and each caption goes before its value, so where texts overlap
// the later one wins. The result is 0 even when lines were written.
std::uint32_t Tabular_file_with_TDF_convertor::export_metadata_fields() {
  Tabular_text_target *target = text_target();
  if (!target) return 0;
  // Rows are numbered from 1 and match the index here, so the canvas reaches row 99. Anything
  // placed beyond that is dropped, and row 0 is drawn on but not written.
  std::vector<std::string> canvas(100);
  std::size_t highest = 0;
  Geolocation_record *location = target_database ? target_database->get_geolocation_record() : nullptr;
  ORVEX::for_each_item(TDF.metadata_fields, [&](ORVEX::Item *item) {
    auto *field = dynamic_cast<KD_metadata_field *>(item);
    if (!field) return;
    // Columns are also numbered from 1, and column 0 means the caption is not placed. The same
    // test guards the value further down.
    if (field->caption_row < canvas.size() && field->caption_col > 0 &&
        place_text(canvas[field->caption_row], field->caption_col - 1u, field->caption))
      highest = std::max<std::size_t>(highest, field->caption_row);
    // Stays empty when the kind of field is not handled or its source is absent. place_text then
    // refuses it, and the field's value does not extend the block.
    std::string value;
    switch (field->field.get_int32()) {
      case Field_data_clad::static_text:
        value = field->static_text;
        break;
      case Field_data_clad::ZEB_general_comment:
      case Field_data_clad::ZEB_database_description:
        value = first_database_text(field->field.get_int32()).value_or(std::string());
        break;
      case Field_data_clad::ZEB_generating_application:
        if (Generating_application_record *application =
                target_database ? target_database->get_generating_application_record() : nullptr) {
          value = application->text + " " + std::to_string(application->version) + "." +
                  std::to_string((application->version >> 8) & 0xF) + "." + std::to_string(application->version & 0xF);
        }
        break;
      case Field_data_clad::ZEB_location:
        if (location) {
          const Geolocation &where = location->get_geolocation();
          char number[64];
          const auto format_number = [&](double x, int width) {
            // The width is a minimum, padded on the left: 45.5 with width 8 and precision 2 gives
            // "   45.50". The buffer limits the result to 63 characters.
            std::snprintf(number, sizeof number, "%*.*f", width, static_cast<int>(field->precision), x);
            return std::string(number);
          };
          switch (field->location_variable.get_int32()) {
            case Location_var_clad::station_ID:
              value = where.station_ID;
              break;
            case Location_var_clad::latitude_decimal_degrees:
              value = format_number(where.latitude, field->width);
              break;
            case Location_var_clad::longitude_decimal_degrees:
              value = format_number(where.longitude, field->width);
              break;
            case Location_var_clad::latitude_deg_min_sec:
              append_degrees_minutes_seconds(where.latitude, false, field->precision, value);
              break;
            case Location_var_clad::longitude_deg_min_sec:
              append_degrees_minutes_seconds(where.longitude, true, field->precision, value);
              break;
            case Location_var_clad::elevation_meters:
              value = format_number(where.elevation, 0);
              break;
            case Location_var_clad::elevation_feet:
              // Elevation is held in metres and one foot is 0.3048 m, so 304.8 becomes 1000. Width
              // 0 means no padding.
              value = format_number(where.elevation / 0.3048, 0);
              break;
            case Location_var_clad::country_name:
              value = where.country;
              break;
            case Location_var_clad::state_name:
              value = where.state;
              break;
            case Location_var_clad::county_name:
              value = where.county;
              break;
            case Location_var_clad::station_name:
              value = where.station_name;
              break;
            case Location_var_clad::comment:
              value = where.comment;
              break;
            case Location_var_clad::station_number:
              value = std::to_string(where.station_number);
              break;
            default:
              break;
          }
        }
        break;
      case Field_data_clad::ZEB_scalar_data:
        value = "N.Y.I";
        break;
      case Field_data_clad::parent_path:
        value = parent_path_component(field->parent_path);
        break;
      default:
        break;
    }
    if (field->row < canvas.size() && field->pos > 0 && place_text(canvas[field->row], field->pos - 1u, value))
      highest = std::max<std::size_t>(highest, field->row);
  });
  // Untouched rows up to the highest used one are written as empty lines, which keeps the later
  // rows at their intended line numbers.
  for (std::size_t j = 1; j <= highest; ++j) {
    target->goto_line_for_writing(static_cast<uint32_t>(j));
    target->write_text(canvas[j]);
  }
  return 0;
}

// Returns the number of header rows written, counting the units row if there is one.
std::uint32_t Tabular_file_with_TDF_convertor::export_column_headers() {
  Tabular_text_target *target = text_target();
  if (!target) return 0;
  const ORVEX::Delineation_tabular::Delineation_header_footer &headers = TDF.column_headers;
  const int start = headers.extent.offset;
  const Header_block_rows block = header_block_rows(headers);
  const int caption_rows = block.caption_rows;
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(caption_rows));
  std::vector<const KD_tabular_file_format::Column *> columns;
  ORVEX::for_each_item(TDF.columns, [&](ORVEX::Item *item) {
    if (auto *column = dynamic_cast<KD_tabular_file_format::Column *>(item)) columns.push_back(column);
  });
  for (const KD_tabular_file_format::Column *column : columns) {
    // Turns the captions from per column to per row: rows[r] holds one text for each column, in
    // column order, and write_row relies on that to pair texts[k] with columns[k].
    const std::vector<std::string> lines = caption_on_rows(column->caption, caption_rows);
    for (int r = 0; r < caption_rows; ++r)
      rows[static_cast<std::size_t>(r)].push_back(lines[static_cast<std::size_t>(r)]);
  }
  const bool fixed = headers.tabulation.is(ORVEX::Tabulation_clad::fixed);
  const auto quoted = [&](const std::string &text) {
    std::string field;
    ORVEX::append_field(field, text, headers.separation.quotation, 0);
    return field;
  };
  const auto write_row = [&](int row, const std::vector<std::string> &texts, const std::vector<int> &repeats) {
    target->goto_line_for_writing(static_cast<uint32_t>(start + row + 1));
    std::string line;
    for (std::size_t k = 0; k < texts.size(); ++k) {
      for (int copy = 0; copy < repeats[k]; ++copy) {
        std::string text = texts[k];
        if (fixed) {
          const uint16_t width = columns[k]->width;
          // Cuts long text as well as padding short text, so a caption cannot spill into the next
          // fixed column.
          text.resize(width, ' ');
          const uint16_t column_start = columns[k]->start;
          // Only pads forward. Further copies of a column find the line already past its start and
          // follow straight on from the previous copy.
          if (column_start > 1 && line.size() < column_start - 1u) line.resize(column_start - 1u, ' ');
        } else if (!headers.separation.delimiter.empty() && !line.empty()) {
          headers.append_delimiter(line);
        } else if (!headers.separation.delimiter.empty() && (k > 0 || copy > 0)) {
          headers.append_delimiter(line);
        }
        line += quoted(text);
      }
    }
    target->write_text(line);
  };
  const std::vector<int> once(columns.size(), 1);
  // Rows before the units row, then the units row, then the rest, in line order.
  const int before_units = block.units_row ? *block.units_row : caption_rows;
  for (int p = 0; p < before_units; ++p) write_row(block.caption_row(p), rows[static_cast<std::size_t>(p)], once);
  std::uint32_t written = static_cast<std::uint32_t>(caption_rows);
  if (block.units_row) {
    std::vector<std::string> units;
    std::vector<int> repeats;
    for (const KD_tabular_file_format::Column *column : columns) {
      units.push_back(column->units_caption_shown(
          headers.units_parenthesis, [this](std::uint32_t code) { return units_description(code, true); }));
      // Units are repeated for each copy of a column, while captions are written once per column.
      repeats.push_back(column->copies());
    }
    write_row(*block.units_row, units, repeats);
    ++written;
  }
  for (int p = before_units; p < caption_rows; ++p)
    write_row(block.caption_row(p), rows[static_cast<std::size_t>(p)], once);
  return written;
}

Tabular_file_with_TDF_convertor::Header_block_rows Tabular_file_with_TDF_convertor::header_block_rows(
    const ORVEX::Delineation_tabular::Delineation_header_footer &headers) {
  Header_block_rows block;
  // Units rows are taken out of the extent before the limit of 0 to 20 is applied: 3 rows with 1
  // for units leave 2 for captions. The units offset is then clamped to that count, where the
  // count itself means below all captions.
  block.caption_rows = std::min(20, std::max(0, static_cast<int>(headers.extent.rows) - headers.units_rows));
  if (headers.units_rows != 0)
    block.units_row = std::clamp(static_cast<int>(headers.units_row_offset), 0, block.caption_rows);
  return block;
}

namespace {

// The texts of a caption written as "a","b c","d" (doubled quotes inside);
// none when the caption is not such a list.
std::optional<std::vector<std::string>> quoted_caption_lines(const std::string &caption) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (true) {
    if (at >= caption.size() || caption[at] != '"') return std::nullopt;
    std::string line;
    for (++at;; ++at) {
      if (at >= caption.size()) return std::nullopt;
      if (caption[at] != '"') {
        line += caption[at];
      } else if (at + 1 < caption.size() && caption[at + 1] == '"') {
        line += '"';
        ++at;
      } else {
        break;
      }
    }
    lines.push_back(std::move(line));
    ++at;  // past the closing quote
    if (at == caption.size()) return lines;
    if (caption[at] != ',') return std::nullopt;
    ++at;
  }
}

std::vector<std::string> caption_words(const std::string &caption) {
  std::vector<std::string> words;
  std::istringstream text(caption);
  for (std::string word; text >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> Tabular_file_with_TDF_convertor::caption_on_rows(const std::string &caption, int rows) {
  std::vector<std::string> lines = quoted_caption_lines(caption).value_or(caption_words(caption));
  std::vector<std::string> placed(static_cast<std::size_t>(std::max(rows, 0)));
  // Fills from the bottom row up, so short captions sit next to the data and the blank rows are on
  // top. "Mean Air Temp" on two rows gives "Mean Air" above "Temp".
  for (int r = rows - 1; r >= 0 && !lines.empty(); --r) {
    std::string &text = placed[static_cast<std::size_t>(r)];
    text = lines.back();
    lines.pop_back();
    // The top row takes all the words still left, put back in reading order, so nothing is lost
    // when rows run out. With no rows at all the caption is dropped.
    for (; r == 0 && !lines.empty(); lines.pop_back()) text = lines.back() + " " + text;
  }
  return placed;
}

std::string Tabular_file_with_TDF_convertor::units_description(std::uint32_t units_code, bool abbreviated) {
  if (!target_database) return abbreviated ? "?" : "Undefined ZEB units";
  return describe_units(*target_database, units_code, abbreviated);
}

bool Tabular_file_with_TDF_convertor::export_column_value(double t, std::optional<float> value, std::size_t,
                                                          Export_column &column) {
  const KD_tabular_file_format::Column &tdf = column.tdf_column;
  // 0 marks a numeric result and 1, set further down, a result held in column.text.
  column.field = 0;
  if (tdf.timestamp) {
    // The calendar parts below are read from exported_date_time and not from t, so the new time is
    // stored before any of them is used.
    exported_stamp = t;
    const ORVEX::Date_time_cowl<double> &stamp = exported_date_time;
    switch (column.units_code) {
      case ORVEX::units_code::date:
        column.date_time.set_datetime64(t);
        if (arguments.year_offset) column.date_time.inc_year(arguments.year_offset);
        column.float64_value = column.date_time_value;
        column.float32_value = static_cast<float>(column.date_time_value);
        break;
      case units_day_of_month:
        column.set_integer(stamp.get_DOM());
        break;
      case units_day_of_year:
        column.set_integer(stamp.get_DOY());
        break;
      case units_month:
        column.set_integer(stamp.get_month());
        break;
      case units_hour:
        column.set_integer(stamp.get_hour());
        break;
      case ORVEX::units_code::minute:
        column.set_integer(stamp.get_minute());
        break;
      case units_second:
        column.set_integer(stamp.get_second());
        break;
      case ORVEX::units_code::year: {
        int year = stamp.get_year() + arguments.year_offset;
        // A column two characters wide gets the year without its century: 2024 becomes 24 and 2005
        // becomes 5. The offset is added first.
        if (tdf.width == 2) year %= 100;
        column.set_integer(year);
        break;
      }
      default:
        break;
    }
    return true;
  }
  if (tdf.variable_code != 0 && value) {
    if (column.units_code == ORVEX::units_code::date) {
      column.set_float32(*value);
      column.date_time.set_datetime64(*value);
      if (arguments.year_offset) column.date_time.inc_year(arguments.year_offset);
      column.set_float64(column.date_time_value);
    } else {
      // Values above the limit are exported as 0. As a float the limit rounds to 1000000000, so
      // that exact value still passes, as does NaN, which compares false.
      column.set_float32(*value > 999999999.9f ? 0.0f : *value);
    }
    return true;
  }
  // Reached only without a value, since the branch above returns for any variable that has one.
  if (tdf.variable_code != 0 && !column.has_values && tdf.data_type.get_int32() == Data_type_clad::string) {
    column.text = "N/A";
    column.field = 1;
    return true;
  }
  // No value: the folder name, the static text or the missing marker.
  if (tdf.parent_path > 0)
    column.text = parent_path_component(tdf.parent_path);
  else if (!tdf.static_text.empty())
    column.text = tdf.static_text;
  else
    column.text = missing_marker();
  column.field = 1;
  // The numeric forms hold the missing marker even when the text is a folder name or static text.
  // A marker that does not start with a number converts to 0.
  column.float64_value = std::atof(missing_marker().c_str());
  column.float32_value = static_cast<float>(column.float64_value);
  column.int16_value = static_cast<std::int16_t>(std::atoi(missing_marker().c_str()));
  column.int32_value = std::atoi(missing_marker().c_str());
  column.date_time.set_YMD(9999, 9, 9);
  return true;
}

// Any kind other than the general comment reads the database descriptions. No database and an
// empty list both give nullopt, which the metadata export turns into empty text.
std::optional<std::string> Tabular_file_with_TDF_convertor::first_database_text(std::int32_t field_kind) {
  if (!target_database) return std::nullopt;
  ORVEX::Text_list texts;
  if (field_kind == Field_data_clad::ZEB_general_comment)
    target_database->list_general_comments(texts);
  else
    target_database->list_database_descriptions(texts);
  const ORVEX::Item *first = texts.get_at(0);
  if (!first) return std::nullopt;
  std::string value;
  first->append_to_string(value);
  return value;
}

}  // namespace ZEB
