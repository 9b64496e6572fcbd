#include "convert/tabular/tabular_file_with_TDF_convertor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/file_name_parts.h"
#include "convert/tabular/tabular_file_with_TDF_convertor_parts.h"
#include "convert/tabular/tabular_text_target.h"
#include "orvex/format/record_frames.h"
#include "orvex/parameters/item_walk.h"
#include "platform/os/file_system.h"
#include "zeb/library/database_file_check.h"

namespace ZEB {

using namespace tdf_convertor_parts;

// ---- Export ------------------------------------------------------------------------

int Tabular_file_with_TDF_convertor::perform_export() {
  setup_export_columns();
  // A description that declares nothing exports nothing: no table is made.
  if (export_columns.empty()) {
    if (!error)
      report("error: the format description " + arguments.format_file().value_or("") +
             " declares no column; nothing is exported");
    return 0;
  }
  Tuple_index index;
  // The period of the export spans every database: they are opened first,
  // before the table, so that a source that cannot be read leaves no table.
  export_databases.clear();
  bool any = false;
  double first = no_earliest_date_time, last = no_latest_date_time;
  for (const std::string &name : arguments.ZEB_files) {
    std::unique_ptr<Database_file_indexed> database = open_export_database(name);
    if (!database) continue;
    any = widen_to_coverage(*database, first, last) || any;
    export_databases.emplace_back(name, std::move(database));
  }
  if (export_databases.empty()) return 0;
  std::int16_t year = 0;
  if (!open_tabular_file(year)) return 0;
  set_export_period(any, first, last);
  // The first database stays open for the preamble (its records), read once.
  std::unique_ptr<Database_file_indexed> first_database;
  for (auto &[name, database] : export_databases) {
    target_database = std::move(database);
    target_update.reset();
    tuplize_database(index);
    if (!first_database)
      first_database = std::move(target_database);
    else
      target_database.reset();
  }
  target_database = std::move(first_database);
  export_databases.clear();
  // Header rows alone are no export: the table is not written.
  if (const std::optional<std::string> unmatched = unmatched_export()) {
    report(*unmatched);
    close_target();
    return 0;
  }
  const std::uint32_t slots = extract_tuples(index);
  // Columns that match but no value in the period: header rows alone again.
  if (tuples.empty()) {
    std::string databases;
    for (const std::string &name : arguments.ZEB_files) databases += (databases.empty() ? "" : ", ") + name;
    std::string period =
        "the years " + std::to_string(arguments.earliest_year) + " to " + std::to_string(arguments.latest_year);
    const auto date_time = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.10g", value);
      return std::string(text);
    };
    const bool date_times_given = arguments.earliest_date_time > 1.0 ||
                                  (arguments.latest_date_time != 0 && arguments.latest_date_time < 9999365.999999);
    if (rules.date_times_limit_export && date_times_given)
      period +=
          ", the date-times " + date_time(earliest.get_datetime64()) + " to " + date_time(latest.get_datetime64());
    const std::string held =
        any ? "it holds values of " + std::to_string(std::int64_t(first)) + " to " + std::to_string(std::int64_t(last))
            : std::string("it holds no data record");
    report("error: no value of " + databases + " lies in the export's period, " + period + " (" + held +
           "); nothing is exported");
    close_target();
    return 0;
  }
  export_tuples();
  return static_cast<int>(slots);
}

bool Tabular_file_with_TDF_convertor::widen_to_coverage(Database_file_indexed &database, double &first, double &last) {
  bool any = false;
  database.read_record(0);
  while (Binary_data_record_cowl *record = database.goto_next_data_record()) {
    const auto [from, to] = data_record_coverage(*record);
    first = std::min(first, from);
    last = std::max(last, to);
    any = true;
  }
  return any;
}

void Tabular_file_with_TDF_convertor::set_export_period(bool any, double first, double last) {
  if (!any) first = last = 0;
  earliest.set_datetime64(first);
  latest.set_datetime64(last);
  if (earliest.get_year() < arguments.earliest_year) earliest.set_year(arguments.earliest_year);
  if (latest.get_year() > arguments.latest_year) latest.set_year(arguments.latest_year);
  // An earliest date-time of 1.0 is the run arguments' "none given".
  if (rules.date_times_limit_export && arguments.earliest_date_time > 1.0)
    earliest.set_datetime64(arguments.earliest_date_time);
  if (rules.date_times_limit_export && arguments.latest_date_time != 0 && arguments.latest_date_time < 9999365.999999)
    latest.set_datetime64(arguments.latest_date_time);
}

bool Tabular_file_with_TDF_convertor::export_database(const std::string &file_name, Tuple_index &index) {
  target_database = open_export_database(file_name);
  if (!target_database) return false;
  return tuplize_database(index);
}

std::unique_ptr<Database_file_indexed> Tabular_file_with_TDF_convertor::open_export_database(const std::string &name) {
  if (!platform::os::exists(name)) {
    report("Unable to find ZEB file to export from:" + name);
    return nullptr;
  }
  auto database = std::make_unique<Database_file_indexed>(name.c_str(), Read_mode(ORVEX::binary_mode_read), false);
  std::optional<std::string> fault;
  if (!database->initialize()) {
    // A file cut while it was opened is named as changed, not by what is left of it.
    fault = database->index_ended_by_change() ? std::optional<std::string>(ORVEX::changed_while_read().text)
                                              : database_fault(name).value_or("it cannot be read");
    database.reset();
  } else if (!(fault = opened_database_fault(*database))) {
    database->read_record(0);
    if (!database->goto_next_data_record()) fault = "it holds no record";
  }
  if (fault) {
    report("Unable to open ZEB file:" + name + ": " + *fault);
    return nullptr;
  }
  return database;
}

bool Tabular_file_with_TDF_convertor::tuplize_database(Tuple_index &index) {
  if (!target_database) return false;
  std::uint32_t target = static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32());
  if (target == 0) target = time_step::day;
  const std::int16_t first_year = earliest.get_year();
  const int years = latest.get_year() - first_year + 1;
  index.setup(target, time_step::year, first_year, static_cast<std::uint16_t>(std::clamp(years, 0, 0xFFFF)));
  if (arguments.is_verbose(3) && arguments.primary_ZEB_file())
    log << "Tuplizing database:" << *arguments.primary_ZEB_file() << std::endl
        << "(This may take a few seconds)" << (rules.progress_returns ? "\r" : "\n") << std::flush;
  const double from = earliest.get_datetime64(), to = latest.get_datetime64();
  target_database->read_record(0);
  while (Binary_data_record_cowl *record = target_database->goto_next_data_record())
    for (std::size_t i = 0; i < export_columns.size(); ++i) {
      Export_column &column = *export_columns[i];
      if (column.tuplize(i, *record, index, *target_database, from, to, arguments.seasonal)) {
        column.matched = true;
      } else if (record->get_variable_code() == column.tdf_column.variable_code) {
        const std::uint16_t code = record->get_code();
        if (std::find(column.held_as.begin(), column.held_as.end(), code) == column.held_as.end())
          column.held_as.push_back(code);
      }
    }
  return true;
}

std::optional<std::string> Tabular_file_with_TDF_convertor::unmatched_export() const {
  const auto hex = [](std::uint32_t value, int digits, bool upper = false) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, static_cast<unsigned>(value));
    return std::string(text);
  };
  std::string said;
  for (const auto &column : export_columns) {
    const KD_tabular_file_format::Column &tdf = column->tdf_column;
    if (tdf.timestamp || tdf.variable_code == 0) continue;
    if (column->matched) return std::nullopt;
    said += "\n  " + hex(tdf.variable_code, 8) + ": ";
    said += tdf.ZEB_record_code != 0 ? "no record 0x" + hex(tdf.ZEB_record_code, 2, true) : std::string("no record");
    if (column->held_as.empty()) {
      said += "; the database holds no record of it";
    } else {
      said += "; the database holds it as";
      for (std::size_t k = 0; k < column->held_as.size(); ++k)
        said += (k == 0 ? " 0x" : ", 0x") + hex(column->held_as[k], 2, true);
    }
  }
  if (said.empty()) return std::nullopt;
  std::string databases;
  for (const std::string &name : arguments.ZEB_files) databases += (databases.empty() ? "" : ", ") + name;
  return "error: no column of the format description " + arguments.format_file().value_or("") +
         " matches a record of " + databases + "; nothing is exported:" + said;
}

std::uint32_t Tabular_file_with_TDF_convertor::extract_tuples(Tuple_index &index) {
  if (arguments.is_verbose(3)) log << "Extracting tuples" << std::endl;
  return index.move_tuples_to(tuples);
}

std::uint32_t Tabular_file_with_TDF_convertor::export_tuples() {
  if (TDF.extension_year_digits == 0) {
    const std::uint32_t lines = export_target(tuples);
    close_target();
    return lines;
  }
  return export_yearly_targets(tuples, earliest.get_year(), latest.get_year());
}

std::uint32_t Tabular_file_with_TDF_convertor::export_target(const Export_tuples &list) {
  if (arguments.is_verbose(2)) {
    if (arguments.target_file)
      log << "Generating:" << *arguments.target_file << std::endl;
    else if (arguments.is_verbose(3))
      log << "Target standard output" << std::endl;
  }
  if (arguments.is_verbose(4)) log << "Exporting any preamble, header text fields, column headers" << std::endl;
  if (!headers_written) {
    lines_written = 0;
    export_metadata_fields();
    export_column_headers();
    headers_written = true;
  }
  if (arguments.is_verbose(4)) {
    if (rules.progress_returns)
      log << "Exporting tabular data         " << std::endl << "(This may take a few seconds)\r" << std::flush;
    else
      log << "Exporting tabular data " << std::endl;
  }
  const std::uint32_t lines = export_lines(list);
  if (arguments.is_verbose(4))
    log << "Data export complete           " << std::endl << "Saving closing                 " << std::endl;
  return lines;
}

namespace {

// The units an exported column's cells are written in. A record-date column
// whose units name no part of the date (written so by older report format
// descriptions, with the units "-") takes its part from the model's date
// variable it names: year, day of year, month, day of month.
std::uint32_t exported_units(const KD_tabular_file_format::Column &tdf) {
  const std::uint32_t units = tdf.get_units_code();
  if (!tdf.timestamp || units != 0) return units;
  switch (tdf.variable_code) {
    case 0x80030001:
      return ORVEX::units_code::year;
    case 0x80030002:
      return units_day_of_year;
    case 0x80030003:
      return units_month;
    case 0x80030004:
      return units_day_of_month;
    default:
      return units;
  }
}

}  // namespace

std::uint32_t Tabular_file_with_TDF_convertor::export_lines(const Export_tuples &list) {
  ORVEX::Delineated_data_record line(as_data_columns(export_columns), "Sheet 1", TDF.year_offset_when_only_two_digits);
  line.expect_structure(true);
  if (arguments.is_verbose(3)) log << "Exporting" << std::endl;
  std::uint32_t count = 0;
  const double from = earliest.get_datetime64(), to = latest.get_datetime64();
  for (const auto &column : export_columns) column->units_code = exported_units(column->tdf_column);
  const bool progress = arguments.is_verbose(3);
  const bool written = export_lines_from_rows(list, line, from, to, count);
  for (std::size_t row = 0; !written && row < list.size(); ++row) {
    const double stamp = list.time_stamp(row);
    if (stamp < from || stamp > to) continue;
    // The date-time as YYYYDDD.fraction, not in the stream's number format.
    if (progress) log << std::to_string(stamp) << '\r';
    for (std::size_t k = 0; k < export_columns.size(); ++k)
      export_column_value(stamp, list.get_value(row, k), k, *export_columns[k]);
    write_line_record(line);
    ++lines_written;
    ++count;
  }
  // What follows the lines (another table's lines, the closing) comes after them.
  if (Tabular_text_target *target = text_target()) target->write_held_lines();
  export_line.record = nullptr;  // the line record ends here
  if (arguments.is_verbose(2)) log << std::endl;
  return count;
}

namespace {

// An integer as the integer entries write it (decimal, no padding).
inline void write_integer(Text_buffer &text, std::int32_t value) {
  char *const digits = text.room(16);
  text.take(static_cast<std::size_t>(std::to_chars(digits, digits + 16, value).ptr - digits));
}

// A number in fixed notation as ORVEX_append_float64_to_string writes it
// with blanks.
inline void write_fixed(Text_buffer &text, double value, std::uint8_t decimals, std::uint16_t width) {
  const std::size_t start = text.size();
  const std::size_t length = ORVEX_write_fixed(value, decimals, text.room(decimals + 330u));
  text.take(length);
  if (length < width) text.insert(start, width - length, ' ');
}

// The texts of one column's values as write_fixed writes them, kept for the
// values met last: a table's values repeat (a day's measurement in tenths),
// so that most are copied instead of composed again.
class Fixed_texts {
public:
  explicit Fixed_texts(std::uint8_t decimals_) : decimals(decimals_) {}
  // The room a text needs.
  std::size_t room(std::uint16_t width) const { return width + decimals + 330u; }
  // Writes the value's text, padded with blanks to the width, at a place
  // with room for it; the end of the text.
  char *write(char *at, float value, std::uint16_t width) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    Entry &entry = entries[(bits * 0x9E3779B1u) >> (32 - slot_bits)];
    if (entry.length == 0 || entry.bits != bits) return compose(entry, bits, at, value, width);
    std::memcpy(at, entry.text, sizeof entry.text);
    return at + entry.length;
  }
  void write(Text_buffer &text, float value, std::uint16_t width) {
    char *const at = text.room(room(width));
    text.take(static_cast<std::size_t>(write(at, value, width) - at));
  }

private:
  static constexpr int slot_bits = 10;
  struct Entry {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;  // 0: none kept
    char text[11] = {};
  };
  std::uint8_t decimals;
  std::array<Entry, std::size_t{1} << slot_bits> entries{};
  // Writes a text not kept, and keeps it in the entry when it fits.
  [[gnu::noinline]] char *compose(Entry &entry, std::uint32_t bits, char *at, float value, std::uint16_t width) {
    std::size_t length = ORVEX_write_fixed(value, decimals, at);
    if (length < width) {
      std::memmove(at + (width - length), at, length);
      std::memset(at, ' ', width - length);
      length = width;
    }
    if (length <= sizeof entry.text) {
      entry.bits = bits;
      entry.length = static_cast<std::uint8_t>(length);
      std::memcpy(entry.text, at, length);
    }
    return at + length;
  }
};

// How a line written straight from the rows gets one cell: the year or the
// day of the year of its time stamp, the column's value (its text when it
// has none), or through export_column_value and write_cell.
struct Row_cell {
  enum class Kind : std::uint8_t { year, day_of_year, value, other };
  Kind kind = Kind::other;
  bool as_int32 = false;    // a stamp written from the int32 value (else int16)
  bool two_digits = false;  // a year written with its last two digits
  std::uint16_t width = 0;  // of a value's text
  // A value column's values and whether each is present, by row, for its
  // first rows (the later ones hold none).
  const float *values = nullptr;
  const std::uint8_t *present = nullptr;
  std::size_t rows = 0;
  std::unique_ptr<Fixed_texts> texts;  // of a value column
  std::string absent;                  // of a value column: its text without a value
  std::string absent_field;            // absent as a line not of fixed columns places it
  bool has_value(std::size_t row) const { return row < rows && present[row]; }
  // The value of a row that has one, as export_column_value takes it.
  float value(std::size_t row) const { return values[row] > 999999999.9f ? 0.0f : values[row]; }
};

// The year or the day of the year of a date (YYYYDDD) as the integer
// entries of a stamp column write them.
inline int year_in_line(std::int32_t date, std::int16_t offset, bool two_digits, bool as_int32) {
  int year = static_cast<std::int16_t>(date / 1000) + offset;
  if (two_digits) year %= 100;
  return as_int32 ? year : static_cast<std::int16_t>(year);
}
inline int day_in_line(std::int32_t date, bool as_int32) {
  const auto day = static_cast<std::uint16_t>(std::abs(date % 1000));
  return as_int32 ? day : static_cast<std::int16_t>(day);
}

}  // namespace

void Tabular_file_with_TDF_convertor::Export_cell::write_text(Text_buffer &text, std::string &scratch) const {
  switch (form) {
    case Form::int16:
      return write_integer(text, column->int16_value);
    case Form::int32:
      return write_integer(text, column->int32_value);
    case Form::float32:
      return write_fixed(text, column->float32_value, decimals, width);
    case Form::float64:
      return write_fixed(text, column->float64_value, decimals, width);
    case Form::entry:
      scratch.clear();
      entry->append_to_string(scratch);
      return text.append(scratch);
  }
}

void Tabular_file_with_TDF_convertor::plan_export_line(const ORVEX::Delineated_data_record &line) {
  export_line.record = &line;
  export_line.file = tabular_file.get();
  export_line.target = text_target();
  export_line.cells.clear();
  ORVEX::for_each_item(line.get_sections(), [&](ORVEX::Item *item) {
    auto *section = dynamic_cast<ORVEX::VV_Section *>(item);
    if (!section) return;
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *entry_item) {
      auto *entry = dynamic_cast<ORVEX::VV_abstract_entry *>(entry_item);
      if (!entry || export_line.cells.size() >= export_columns.size()) return;
      Export_cell cell;
      cell.entry = entry;
      const std::uint32_t type = entry->get_type();
      cell.textual = type == ORVEX::VV_type::string;
      // The column whose value the entry is bound to: the one of its definition.
      for (const ORVEX::Tabular_data_column *column : line.get_columns())
        if (&column->definition == entry->get_column()) cell.column = column;
      const ORVEX::Number_format_source *format = entry->get_number_format();
      if (cell.column) {
        const std::int32_t data_type = cell.column->data_type();
        const bool as_int16 = data_type == Data_type_clad::int16 || data_type == Data_type_clad::nat16;
        const bool as_int32 = data_type == Data_type_clad::int32 || data_type == Data_type_clad::nat32;
        if (as_int16 && type == ORVEX::VV_type::int16 && !format)
          cell.form = Export_cell::Form::int16;
        else if (as_int32 && type == ORVEX::VV_type::int32 && !format)
          cell.form = Export_cell::Form::int32;
        else if (data_type == Data_type_clad::float32 && type == ORVEX::VV_type::float32 && format)
          cell.form = Export_cell::Form::float32;
        else if (data_type == Data_type_clad::float64 && type == ORVEX::VV_type::float64 && format)
          cell.form = Export_cell::Form::float64;
      }
      if (format) {
        cell.width = format->get_field_width();
        cell.decimals = format->get_decimals();
      }
      export_line.cells.push_back(cell);
    });
  });
}

void Tabular_file_with_TDF_convertor::write_line_record(ORVEX::Delineated_data_record &line) {
  if (export_line.record != &line || export_line.file != tabular_file.get()) plan_export_line(line);
  Tabular_text_target *target = export_line.target;
  if (!target) {
    if (tabular_file) tabular_file->write_record(line, false);
    return;
  }
  target->begin_line();
  for (std::size_t k = 0; k < export_line.cells.size(); ++k) write_cell(*target, k);
  target->end_line();
}

void Tabular_file_with_TDF_convertor::write_cell(Tabular_text_target &target, std::size_t k) {
  const Export_cell &cell = export_line.cells[k];
  const Export_column &column = *export_columns[k];
  // A cell without a value shows its text (the missing marker, a static
  // text or a folder name), never a number.
  if (column.field != 0) {
    target.place_field(k, column.text, true, false);
  } else if (cell.textual) {
    export_line.text.clear();
    cell.entry->append_to_string(export_line.text);
    target.place_field(k, export_line.text, true, false);
  } else {
    cell.write_text(target.begin_field(k), export_line.text);
    target.end_field(k, true);
  }
}

bool Tabular_file_with_TDF_convertor::export_lines_from_rows(const Export_tuples &rows,
                                                             ORVEX::Delineated_data_record &line, double from,
                                                             double to, std::uint32_t &count) {
  if (!writes_lines_as_given()) return false;
  Tabular_text_target *const target = text_target();
  if (!target) return false;
  plan_export_line(line);
  const std::size_t columns = export_columns.size();
  if (export_line.cells.size() != columns) return false;
  // Each cell as export_column_value sets its column and write_cell writes it.
  std::vector<Row_cell> cells(columns);
  for (std::size_t k = 0; k < columns; ++k) {
    Row_cell &cell = cells[k];
    Export_column &column = *export_columns[k];
    const KD_tabular_file_format::Column &tdf = column.tdf_column;
    const Export_cell::Form form = export_line.cells[k].form;
    const bool integer = form == Export_cell::Form::int16 || form == Export_cell::Form::int32;
    const bool fixed = form == Export_cell::Form::float32 || form == Export_cell::Form::float64;
    cell.as_int32 = form == Export_cell::Form::int32;
    if (tdf.timestamp) {
      if (integer && column.units_code == ORVEX::units_code::year) {
        cell.kind = Row_cell::Kind::year;
        cell.two_digits = tdf.width == 2;
      } else if (integer && column.units_code == units_day_of_year) {
        cell.kind = Row_cell::Kind::day_of_year;
      }
    } else if (tdf.variable_code != 0 && column.units_code != ORVEX::units_code::date && fixed) {
      // Its text without a value, as export_column_value gives it.
      export_column_value(0.0, std::nullopt, k, column);
      if (column.field == 0) return false;
      cell.kind = Row_cell::Kind::value;
      if (const Export_tuples::Column *values = rows.column(k)) {
        cell.values = values->values.data();
        cell.present = values->present.data();
        cell.rows = std::min(values->values.size(), values->present.size());
      }
      cell.absent = column.text;
      cell.width = export_line.cells[k].width;
      cell.texts = std::make_unique<Fixed_texts>(export_line.cells[k].decimals);
    }
  }
  const bool progress = arguments.is_verbose(3);
  // A line not of fixed columns is composed in one room, its fields with
  // their delimiters, but for the cells written through their columns.
  const bool composed = !target->fixed_columns();
  const std::optional<char> delimiter = target->field_delimiter();
  std::size_t line_room = 0;
  for (std::size_t k = 0; k < columns; ++k) {
    Row_cell &cell = cells[k];
    if (cell.kind == Row_cell::Kind::value) {
      cell.absent_field = target->quoted_field(cell.absent);
      line_room += std::max(cell.texts->room(cell.width), cell.absent_field.size());
    }
    line_room += 17;  // a delimiter and an integer
  }
  std::optional<std::size_t> last;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const double stamp = rows.time_stamp(row);
    if (stamp < from || stamp > to) continue;
    // The date-time as YYYYDDD.fraction, not in the stream's number format.
    if (progress) log << std::to_string(stamp) << '\r';
    // The date part as the date-time's own parts read it.
    const auto date = static_cast<std::int32_t>(std::trunc(stamp));
    target->begin_line();
    if (composed) {
      Text_buffer &text = target->begin_field(0);
      char *start = text.room(line_room), *at = start;
      for (std::size_t k = 0; k < columns; ++k) {
        const Row_cell &cell = cells[k];
        if (cell.kind == Row_cell::Kind::other) {
          text.take(static_cast<std::size_t>(at - start));
          export_column_value(stamp, rows.get_value(row, k), k, *export_columns[k]);
          write_cell(*target, k);
          start = at = text.room(line_room);
          continue;
        }
        if (k > 0 && delimiter) *at++ = *delimiter;
        switch (cell.kind) {
          case Row_cell::Kind::year:
            at = std::to_chars(at, at + 16, year_in_line(date, arguments.year_offset, cell.two_digits, cell.as_int32))
                     .ptr;
            break;
          case Row_cell::Kind::day_of_year:
            at = std::to_chars(at, at + 16, day_in_line(date, cell.as_int32)).ptr;
            break;
          case Row_cell::Kind::value:
            if (cell.has_value(row)) {
              at = cell.texts->write(at, cell.value(row), cell.width);
            } else {
              std::memcpy(at, cell.absent_field.data(), cell.absent_field.size());
              at += cell.absent_field.size();
            }
            break;
          case Row_cell::Kind::other:
            break;
        }
      }
      text.take(static_cast<std::size_t>(at - start));
    } else {
      for (std::size_t k = 0; k < columns; ++k) {
        const Row_cell &cell = cells[k];
        switch (cell.kind) {
          case Row_cell::Kind::year:
            write_integer(target->begin_field(k),
                          year_in_line(date, arguments.year_offset, cell.two_digits, cell.as_int32));
            target->end_field(k, true);
            break;
          case Row_cell::Kind::day_of_year:
            write_integer(target->begin_field(k), day_in_line(date, cell.as_int32));
            target->end_field(k, true);
            break;
          case Row_cell::Kind::value:
            if (cell.has_value(row)) {
              cell.texts->write(target->begin_field(k), cell.value(row), cell.width);
              target->end_field(k, true);
            } else {
              target->place_field(k, cell.absent, true, false);
            }
            break;
          case Row_cell::Kind::other:
            export_column_value(stamp, rows.get_value(row, k), k, *export_columns[k]);
            write_cell(*target, k);
            break;
        }
      }
    }
    target->end_line();
    ++lines_written;
    ++count;
    last = row;
  }
  // The columns as the last line left them.
  if (last)
    for (std::size_t k = 0; k < columns; ++k)
      export_column_value(rows.time_stamp(*last), rows.get_value(*last, k), k, *export_columns[k]);
  return true;
}

namespace {

// Whether a list in time order holds a tuple from one time stamp to another.
bool has_tuple_within(const Export_tuples &list, double from, double to) {
  const std::vector<double> &stamps = list.time_stamps();
  const auto first = std::lower_bound(stamps.begin(), stamps.end(), from);
  return first != stamps.end() && *first <= to;
}

}  // namespace

std::uint32_t Tabular_file_with_TDF_convertor::export_yearly_targets(const Export_tuples &list, std::int16_t first_year,
                                                                     std::int16_t last_year) {
  std::string base = "unnamed", folder;
  if (arguments.target_file) {
    const std::string &name = *arguments.target_file;
    folder = folder_of(name);
    base = name.substr(folder.size());
    if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  }
  const std::optional<std::string> designated = arguments.target_file;
  const double last_latest = latest.get_datetime64();
  std::uint32_t total = 0;
  for (int y = first_year; y <= last_year; ++y) {
    earliest.set_year(static_cast<std::int16_t>(y));
    if (y > first_year) earliest.set_DOY(1);
    if (y < last_year) {
      latest.set_year(static_cast<std::int16_t>(y));
      latest.set_DOY(latest.days_in_year());
    } else {
      latest.set_datetime64(last_latest);
    }
    const int digits = TDF.extension_year_digits == 0 ? 4 : TDF.extension_year_digits;
    const int shown = digits == 3 ? y % 1000 : (digits == 2 ? y % 100 : y);
    std::string year_text = std::to_string(shown < 0 ? -shown : shown);
    if (year_text.size() < static_cast<std::size_t>(digits)) year_text.insert(0, digits - year_text.size(), '0');
    if (yearly_files_only_with_data && !has_tuple_within(list, earliest.get_datetime64(), latest.get_datetime64()))
      continue;
    arguments.target_file = folder + base + "." + year_text;
    tabular_file.reset();
    std::int16_t year = 0;
    if (!open_tabular_file(year)) {
      arguments.target_file = designated;
      return 0;
    }
    total += export_target(list);
    close_target();
    tabular_file.reset();
    headers_written = false;
  }
  arguments.target_file = designated;
  return total;
}

Tabular_text_target *Tabular_file_with_TDF_convertor::text_target() const {
  return dynamic_cast<Tabular_text_target *>(tabular_file.get());
}

bool Tabular_file_with_TDF_convertor::close_target() {
  Tabular_text_target *target = text_target();
  if (!target) return true;
  // A table that lacks a database that could not be read is not complete:
  // an earlier table stays.
  if (error) {
    if (target->target_name())
      errors << "error: the table " << *target->target_name() << " is not written" << std::endl;
    return false;
  }
  if (target->commit()) return true;
  report("error: cannot write the table " + target->target_name().value_or("(standard output)") + ": " +
         platform::os::last_failure().text);
  return false;
}

}  // namespace ZEB
