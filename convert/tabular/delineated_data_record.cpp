/*
 * Turns the fields of a text line or the cells of a workbook into column values. expect_structure
 * wraps one typed entry per column in a Field_entry and appends it to the current section;
 * find_entries then caches the entries in visiting order. take_fields_in_place writes short plain
 * numbers straight to the columns and hands other fields to the entries, while plain_numbers reads
 * a line without touching the columns. Cells bypass the entries: set_from_cell and
 * set_text_from_cell look up a column and set its members. These routes share the
 * Tabular_data_column objects, whose old values stay until overwritten or cleared.
 */
#include "convert/tabular/delineated_data_record.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/spreadsheet/cell_reader_Excel_XLS.h"
#include "orvex/string/ascii.h"
#include "orvex/string/short_decimal.h"
#include "orvex/string/string_conversion.h"
#include "orvex/tabular/tabular_codes.h"

namespace ORVEX {

namespace {

// Cuts toward zero, so -7.9 gives -7. NaN, infinities and magnitudes from 2^31 up give 0, because
// casting a double outside the range of int32_t is undefined behaviour.
int32_t truncated(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0) return 0;
  return static_cast<int32_t>(value);
}

// Where a floating-point column's numbers go when they are read without the
// typed entry, and the statuses that entry records for a number and for other
// text.
struct Floating_column {
  // read_numbers_into sets one of the two value pointers, and the readers take a null float32 to
  // mean that float64 is set.
  float *float32 = nullptr;   // not owned
  double *float64 = nullptr;  // not owned
  int32_t *status = nullptr;  // not owned
  int32_t number_status = 0;
  int32_t other_status = 0;
};

}  // namespace

// The entry of a column: the typed entry of its value, which also keeps the
// field's text as read (so that a number field can be compared with the
// missing marker as text) and whether that text is a number.
class Delineated_data_record::Field_entry final : public VV_abstract_entry {
public:
  // Takes over the typed entry but keeps references to the text and the number flag, so the column
  // that holds them must outlive this entry.
  Field_entry(std::unique_ptr<VV_abstract_entry> typed_, std::string &text_, bool &number_)
      : typed(std::move(typed_)), text(text_), number(number_) {}
  const char *label_string(std::string &buffer) const override { return typed->label_string(buffer); }
  const char *append_to_string(std::string &buffer) const override { return typed->append_to_string(buffer); }
  const char *get_key(std::string &buffer) const override { return typed->get_key(buffer); }
  // A null value is kept as empty text, while the typed entry still receives the original pointer.
  // The text and the number flag are set on both paths, so they describe the latest field
  // whichever way its value was read.
  bool set_str(const char *value) override {
    text = value ? value : "";
    const std::optional<double> read = number_in_field(text);
    number = read.has_value();
    // A number read once into a floating-point column: the typed entry would
    // read the same value again.
    if (read && floating) {
      if (floating->float32)
        *floating->float32 = static_cast<float>(*read);
      else
        *floating->float64 = *read;
      *floating->status = is_number(value, Number_test::newest) ? floating->number_status : floating->other_status;
      return true;
    }
    // Reached by texts that are no number and by columns that are not floating-point, integers
    // included.
    return typed->set_str(value);
  }
  // Lets a floating-point column take numbers without the typed entry, which
  // is bound to value and to status: the statuses it records are learnt from
  // it here.
  template <typename T>
  void read_numbers_into(T &value, int32_t &status) {
    // The two probes below write through the typed entry into the column itself, so its value and
    // status are saved here and put back at the end.
    const T kept_value = value;
    const int32_t kept_status = status;
    floating.emplace();
    floating->status = &status;
    // A number and then a text that is none show which status the typed entry records for each.
    // The entry must already be bound to this status, or both probes would read back an unchanged
    // one.
    typed->set_str("0");
    floating->number_status = status;
    typed->set_str("x");
    floating->other_status = status;
    if constexpr (std::is_same_v<T, float>)
      floating->float32 = &value;
    else
      floating->float64 = &value;
    value = kept_value;
    status = kept_status;
  }
  // Lets an integer column take plain numbers without the typed entry, which
  // is bound to value.
  void read_integers_into(int16_t &value) { integer16 = &value; }
  void read_integers_into(int32_t &value) { integer32 = &value; }
  // Takes a field that is a plain decimal number as set_str takes it; false,
  // taking nothing, for any other field or when the entry reads no numbers
  // without its typed entry.
  bool take_plain_number(std::string_view field) {
    // The test comes before any assignment: on false the text, flag and value are untouched and
    // the caller can still pass the field to the typed entry.
    const std::optional<double> read = plain_number(field);
    if (!read) return false;
    text.assign(field);
    number = true;
    if (floating) {
      if (floating->float32)
        *floating->float32 = static_cast<float>(*read);
      else
        *floating->float64 = *read;
      *floating->status = floating->number_status;
      return true;
    }
    // plain_number lets at most 9 digits through for an integer column, so the largest magnitude,
    // 999999999, fits in int32_t.
    const auto value = static_cast<int32_t>(*read);
    // A 16-bit column keeps the low 16 bits: 32768 is stored as -32768.
    if (integer16)
      *integer16 = static_cast<int16_t>(value);
    else
      *integer32 = value;
    return true;
  }
  // The number take_plain_number takes of the field, or none.
  std::optional<double> plain_number(std::string_view field) const {
    if (floating) return short_decimal(field);
    if (!integer16 && !integer32) return std::nullopt;
    // Up to 9 digits: the typed entry's reading neither saturates nor stops early.
    const std::size_t sign = !field.empty() && field.front() == '-' ? 1 : 0;
    // The sign does not count toward the digits: "-123456789" has 10 characters and passes,
    // "1234567890" also has 10 and is refused. A point is refused as well, which leaves "9.9" in
    // an integer column to the typed entry.
    if (field.size() > sign + 9 || field.find('.') != std::string_view::npos) return std::nullopt;
    return short_decimal(field);
  }
  // The form in which plain_number reads numbers; none when it reads none.
  std::optional<Delineated_data_record::Plain_number_form> plain_number_form() const {
    if (floating) return Delineated_data_record::Plain_number_form::floating;
    if (integer16 || integer32) return Delineated_data_record::Plain_number_form::integer;
    return std::nullopt;
  }
  // An integer column answers none because take_plain_number writes no status for it.
  std::optional<int32_t> plain_number_status() const {
    return floating ? std::optional<int32_t>(floating->number_status) : std::nullopt;
  }
  uint16_t get_max_strlen() const override { return typed->get_max_strlen(); }
  uint32_t get_type() const override { return typed->get_type(); }
  // The direct path writes the status through its own pointer, so both bindings have to move
  // together; otherwise plain numbers would go on reporting to the previous status.
  void bind_to_validation_status(int32_t &status) override {
    typed->bind_to_validation_status(status);
    if (floating) floating->status = &status;
  }
  bool complete_two_digit_year(int16_t offset) override { return typed->complete_two_digit_year(offset); }
  // The typed entry needs the format and the column too, since the calls that produce text are
  // forwarded to it.
  void set_formats(const Number_format_source *format, const Tabular_column *column_) {
    set_number_format(format);
    typed->set_number_format(format);
    set_column(column_);
    typed->set_column(column_);
  }

private:
  std::unique_ptr<VV_abstract_entry> typed;
  std::string &text;  // not owned
  bool &number;       // not owned
  std::optional<Floating_column> floating;
  int16_t *integer16 = nullptr;  // not owned
  int32_t *integer32 = nullptr;  // not owned
};

Tabular_data_column::Tabular_data_column(const Tabular_column &definition_) : definition(definition_) {}

// Appends to the buffer rather than replacing its content, so callers that want the bare key pass
// an empty string. A null key adds nothing.
const char *Tabular_data_column::label_string(std::string &buffer) const {
  if (const char *key = definition.get_key()) buffer += key;
  return buffer.c_str();
}

void Tabular_data_column::make_date_format() { make_date_format(definition.units_caption); }

// Replaces and destroys the format made before. expect_structure passes the format that exists at
// that moment to the entry, so the form has to be chosen before the structure is built.
void Tabular_data_column::make_date_format(const std::string &form) {
  date_format = std::make_unique<Date_format>(0, 0, '\0', false);
  date_format->set_format_string(form.c_str());
}

void Tabular_data_column::make_time_format() {
  time_format = std::make_unique<Time_format>(definition.units_caption.c_str());
}

// Answers for integer columns; a floating-point column gives 0 even though its setters fill
// int16_value too. A 32-bit value is narrowed to its low 16 bits: 70000 gives 4464.
int16_t Tabular_data_column::value_as_int16() const {
  switch (data_type()) {
    case Data_type_clad::nat16:
    case Data_type_clad::int16:
      return int16_value;
    case Data_type_clad::nat32:
    case Data_type_clad::int32:
      return static_cast<int16_t>(int32_value);
    default:
      return 0;
  }
}

// Fills both integer widths, so either integer type finds its value; the floating-point members
// keep what they had.
void Tabular_data_column::set_integer(int32_t value) {
  int16_value = static_cast<int16_t>(value);
  int32_value = value;
}

// Fills each numeric width, so the column's type need not be known here. The 16-bit value is
// narrowed from the 32-bit one: 40000 gives int32_value 40000 and int16_value -25536.
void Tabular_data_column::set_float32(float value) {
  float32_value = value;
  float64_value = value;
  int16_value = static_cast<int16_t>(truncated(value));
  int32_value = truncated(value);
}

// The integer members go through truncated: 3000000000 leaves them 0, while the floating-point
// members hold the number.
void Tabular_data_column::set_float64(double value) {
  float64_value = value;
  float32_value = static_cast<float>(value);
  int16_value = static_cast<int16_t>(truncated(value));
  int32_value = truncated(value);
}

Delineated_data_record::Delineated_data_record(std::vector<Tabular_data_column *> columns_,
                                               std::string_view primary_section_name, int16_t year_offset)
    : Data_record(primary_section_name), columns(std::move(columns_)), year_offset_(year_offset) {}

// The cached entry pointers are dropped first, because they describe the structure as it was
// before this call. The answer is that of the base class, whose call must come before
// get_current_section so that the section it sets up receives the entries.
bool Delineated_data_record::expect_structure(bool for_write) {
  entries_found = false;
  entries_in_order.clear();
  const bool declared = Data_record::expect_structure(for_write);
  VV_Section *section = get_current_section();
  for (Tabular_data_column *column : columns) {
    std::string key;
    // Every column has its own entry, bound to its own value, in the columns'
    // order: a line's fields pair with them one by one (a key that two
    // columns share is looked up as the first of them).
    column->label_string(key);
    std::unique_ptr<VV_abstract_entry> typed;
    bool number = false;
    // Signed and unsigned types of one width share an entry type and a member. Types without a
    // case, nat8 among them, are read as text.
    switch (column->data_type()) {
      case Data_type_clad::nat16:
      case Data_type_clad::int16:
        typed = std::make_unique<VV_int16_entry>(key, column->int16_value);
        break;
      case Data_type_clad::nat32:
      case Data_type_clad::int32:
        typed = std::make_unique<VV_int32_entry>(key, column->int32_value);
        break;
      case Data_type_clad::float32:
        typed = std::make_unique<VV_float32_entry>(key, column->float32_value);
        number = true;
        break;
      case Data_type_clad::float64:
        typed = std::make_unique<VV_float64_entry>(key, column->float64_value);
        number = true;
        break;
      case Data_type_clad::date:
        typed = std::make_unique<VV_datetime64_entry>(key, column->date_time, column->get_date_format(), nullptr);
        break;
      case Data_type_clad::time:
      case Data_type_clad::datetime:
        typed = std::make_unique<VV_datetime64_entry>(key, column->date_time, column->get_date_format(),
                                                      column->get_time_format());
        break;
      case Data_type_clad::boolean:
        typed = std::make_unique<VV_bool_entry>(key, column->boolean_value, VV_bool_entry::form_true_false);
        break;
      default:
        typed = std::make_unique<VV_string_entry>(key, column->text, 32767);
        break;
    }
    // Has to come before read_numbers_into below, which learns the statuses by watching this very
    // status_code.
    typed->bind_to_validation_status(column->status_code);
    auto entry = std::make_unique<Field_entry>(std::move(typed), column->text, column->holds_number);
    switch (column->data_type()) {
      case Data_type_clad::float32:
        entry->read_numbers_into(column->float32_value, column->status_code);
        break;
      case Data_type_clad::float64:
        entry->read_numbers_into(column->float64_value, column->status_code);
        break;
      case Data_type_clad::nat16:
      case Data_type_clad::int16:
        entry->read_integers_into(column->int16_value);
        break;
      case Data_type_clad::nat32:
      case Data_type_clad::int32:
        entry->read_integers_into(column->int32_value);
        break;
      default:
        break;
    }
    // Floating-point columns pass themselves as the number format, which supplies the width and
    // decimals of their definition; other types get none.
    entry->set_formats(number ? column : nullptr, &column->definition);
    section->append_entry(std::move(entry));
  }
  // Tells find_entries that the structure exists, so it does not build it again and append a
  // second set of entries.
  set_has_structure(true);
  return declared;
}

// Builds the structure if nobody has yet, then walks the entries of all sections once. The
// dynamic_cast is done here so that reading a line needs no type test per field; an entry that is
// no Field_entry is kept with a null field.
void Delineated_data_record::find_entries() {
  if (!has_structure()) expect_structure(false);
  if (entries_found) return;
  for_each_item(get_sections(), [&](Item *section) {
    for_each_item(static_cast<VV_Section *>(section)->get_entries(), [&](Item *item) {
      auto *entry = static_cast<VV_abstract_entry *>(item);
      entries_in_order.push_back({entry, dynamic_cast<Field_entry *>(entry)});
    });
  });
  entries_found = true;
}

// A check without side effects on the columns, as plain_number stores nothing. On false, numbers
// may already be resized and partly filled, so its content counts only when the answer is true.
bool Delineated_data_record::plain_numbers(const std::vector<Tabular_text_file::Field_in_line> &fields,
                                           const Tabular_text_file &file, std::vector<double> &numbers) {
  find_entries();
  const char decimal = file.decimal_mark();
  // With a digit or a minus sign as decimal mark, a text such as "15" or "-5" could no longer be
  // taken at face value. A comma does no harm, since a field that contains one is not a plain
  // number.
  if (decimal == '-' || ORVEX::ascii::is_digit(decimal)) return false;
  // Both counts must match, so that one index means the same column in fields, entries and
  // columns.
  if (fields.size() != columns.size() || entries_in_order.size() != columns.size()) return false;
  numbers.resize(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field_entry *entry = entries_in_order[i].field;
    if (!entry) return false;
    const std::optional<double> read = entry->plain_number({fields[i].text, fields[i].size});
    if (!read) return false;
    numbers[i] = *read;
  }
  return true;
}

// Answers for the whole file in advance, from its decimal mark and the column types alone. After
// false, forms may hold the columns that came before the unsuitable one.
bool Delineated_data_record::plain_number_forms(const Tabular_text_file &file, std::vector<Plain_number_form> &forms) {
  find_entries();
  forms.clear();
  const char decimal = file.decimal_mark();
  if (decimal == '-' || ORVEX::ascii::is_digit(decimal) || entries_in_order.size() != columns.size()) return false;
  for (const Entry_in_order &in_order : entries_in_order) {
    if (!in_order.field) return false;
    const std::optional<Plain_number_form> form = in_order.field->plain_number_form();
    if (!form) return false;
    forms.push_back(*form);
  }
  return true;
}

// An index past the end gives none, as does an entry that belongs to no column.
std::optional<int32_t> Delineated_data_record::plain_number_status(std::size_t index) {
  find_entries();
  if (index >= entries_in_order.size() || !entries_in_order[index].field) return std::nullopt;
  return entries_in_order[index].field->plain_number_status();
}

bool Delineated_data_record::take_fields_in_place(const std::vector<Tabular_text_file::Field_in_line> &fields,
                                                  const Tabular_text_file &file) {
  find_entries();
  // A decimal mark that can stand in a plain number is read through the entries.
  const char decimal = file.decimal_mark();
  const bool plain_numbers = decimal != '-' && !ORVEX::ascii::is_digit(decimal);
  // Surplus fields are ignored. Columns beyond a short line are not touched and keep the previous
  // line's value unless the caller clears them between lines.
  const std::size_t count = std::min(fields.size(), entries_in_order.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Entry_in_order &in_order = entries_in_order[i];
    const Tabular_text_file::Field_in_line field = fields[i];
    // A refused field has changed nothing, so handing it to the file's own assignment below starts
    // from the same state as a normal read.
    if (plain_numbers && in_order.field && in_order.field->take_plain_number({field.text, field.size})) continue;
    file.assign_field_in_place(*in_order.entry, field);
  }
  return !entries_in_order.empty();
}

Tabular_data_column *Delineated_data_record::find_column(const std::string &sheet, uint16_t number) const {
  uint16_t position = 0;
  for (Tabular_data_column *column : columns) {
    ++position;
    const Delineation_sheet &place = column->definition.sheet_position;
    // Position counts each column, numbered ones included, but serves just those without a number.
    // With numbers 0, 5, 0 the third column is found as 3, the second as 5, and 2 finds nothing.
    const bool numbered = place.number == number || (place.number == 0 && position == number);
    if (numbered && (place.sheet.empty() || place.sheet == sheet)) return column;
  }
  return nullptr;
}

bool Delineated_data_record::set_from_cell(const std::string &sheet, const Cell_numeric &cell, bool date_1904) {
  Tabular_data_column *column = find_column(sheet, static_cast<uint16_t>(cell.get_column() + 1u));
  if (!column) return false;
  // Set from the column's type, not from the cell: a date column stays without a number although
  // its date is set below.
  column->holds_number = Tabular_data_column::is_number_type(column->data_type());
  switch (column->data_type()) {
    case Data_type_clad::nat8:
      column->boolean_value = cell.get_int32() != 0;
      break;
    case Data_type_clad::nat16:
    case Data_type_clad::int16:
      column->set_integer(cell.get_int16());
      break;
    case Data_type_clad::nat32:
    case Data_type_clad::int32:
      column->set_integer(cell.get_int32());
      break;
    case Data_type_clad::float32:
    case Data_type_clad::float64:
      // Serves float32 columns too, because set_float64 also fills float32_value.
      column->set_float64(cell.get_float64());
      break;
    case Data_type_clad::date:
      if (column->definition.units_caption == "YYYYDDD") {
        // The number already has the form in which dates are stored: 2021150 is day 150 of 2021.
        column->date_time.set_date32(cell.get_int32());
      } else {
        // The serial day count of the workbook's date system (1904: day 0 is
        // 1904-01-01; 1900: day 1 is 1900-01-01, with its 29 February).
        const Year_day day = date_of_serial(cell.get_int32(), date_1904);
        // Serial 45000 of the 1900 system is day 74 of 2023 and becomes 2023 * 1000 + 74 =
        // 2023074. A year of 0 or less leaves the column's date as it was.
        if (day.year > 0) column->date_time.set_date32(day.year * 1000 + day.day_of_year);
      }
      break;
    // Other types take nothing from a number cell, yet the answer is still true, since it tells
    // whether a column was found.
    default:
      break;
  }
  return true;
}

bool Delineated_data_record::set_text_from_cell(const std::string &sheet, const Cell_textual &cell) {
  Tabular_data_column *column = find_column(sheet, static_cast<uint16_t>(cell.get_column() + 1u));
  if (!column) return false;
  cell.get_text(column->text);
  // Columns of other types, dates included, receive just the text; no date is read from it here.
  if (!Tabular_data_column::is_number_type(column->data_type())) return true;
  const std::optional<double> number = number_in_field(column->text);
  column->holds_number = number.has_value();
  // The text is stored but the numeric members are left alone, so holds_number is what tells that
  // the line gave no value.
  if (!number) return true;
  switch (column->data_type()) {
    case Data_type_clad::nat8:
      column->boolean_value = *number != 0;
      break;
    case Data_type_clad::float32:
    case Data_type_clad::float64:
      column->set_float64(*number);
      break;
    default:
      // Integer columns drop the fraction: the text "12.9" gives 12.
      column->set_integer(truncated(*number));
      break;
  }
  return true;
}

}  // namespace ORVEX
