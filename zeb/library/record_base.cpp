/*
 * Stores and restores the bodies of the general ZEB records: raw bytes for unknown structures, a
 * version for the opening marker, texts, and period records with optional fields. Reading and
 * writing must visit the same fields in the same order, and the computed size has to agree with
 * both. Where a record adds fields to a text, it handles its own first and then hands over to
 * Text_record, so the text ends the body. New and copied records start out as modified and with
 * their body present.
 */
#include "zeb/library/record_base.h"

#include <algorithm>
#include <ostream>

namespace ZEB {

Record_base::Record_base(std::uint16_t code) : ORVEX::Binary_record(code, 0) {
  set_modified(true);
  set_body_read(true);
}

// The flags are set after the base copy has run, so a copy counts as modified even when its source
// does not. The change counters are not passed on and start at zero.
Record_base::Record_base(const Record_base &other)
    : Record_type_distinguisher_interface(other), ORVEX::Binary_record(other), unknown_data(other.unknown_data) {
  set_modified(true);
  set_body_read(true);
}

bool Record_base::read_body(ORVEX::Binary_file_interface &file) {
  unknown_data.clear();
  if (rec_length) {
    unknown_data.assign(rec_length, '\0');
    file.read(unknown_data.data(), rec_length);
  }
  return true;
}

void Record_base::write_body(ORVEX::Binary_file_interface &file) {
  rec_length = compute_record_body_size();
  // Taking the smaller size keeps the write within the bytes that unknown_data holds.
  if (rec_length) file.write(unknown_data.data(), std::min<std::size_t>(rec_length, unknown_data.size()));
}

std::unique_ptr<Record_base> Record_base::clone() const { return std::make_unique<Record_base>(*this); }

void Record_base::read_bounded_text(ORVEX::Binary_file_interface &file, std::string &text, std::uint32_t max_width) {
  text.clear();
  // The rest of the body caps the text even if no terminator comes: with 12 bytes left and a width
  // of 1000, room is 12.
  const std::uint32_t room = std::min(file.bytes_to_limit(), max_width);
  // An exhausted body has to end here, because a width of 0 is what the call below passes for no
  // limit.
  if (room == 0) return;
  file.read_string(text, ORVEX::string_zero_terminated, room == 0xFFFFFFFFu ? 0 : room);
}

void Record_base::dump(std::ostream &stream, std::uint16_t indent) {
  ORVEX::Binary_record::dump(stream, indent);
  const std::uint16_t code = get_code();
  stream << std::string(indent, ' ') << "components: [";
  stream << (is_standard() ? " standard" : " nonstandard");
  if (is_control()) {
    stream << ", is_control";
    if (is_global_control()) stream << ", global_control";
  }
  // Bit 6 is clear in a data record, so its kind is 0 to 3 and one of the branches below matches.
  // Code 0x2D prints as a data set with year, date, time and a variable code, but without a units
  // code, since bit 0 is set.
  if (is_data_record()) {
    const auto kind = value_kind();
    if (kind == 2 || kind == 3)
      stream << ", data_set_record ";
    else if (kind == 0)
      stream << ", data_scalar";
    else if (kind == 1)
      stream << ", data_vector";
    stream << ", time_stamped";
    const std::uint8_t form = time_stamp_form_of(code);
    if (form != stamp_year) stream << ", time_stamp code";
    if (form == stamp_year || (form & stamp_date)) stream << ", has_year_time_stamp";
    if (form & stamp_date) stream << ", has_date_time_stamp";
    if (form & stamp_time) stream << ", has_time_time_stamp";
    if (!(code & record_code_no_variable)) stream << ", has_variable_code";
    if (!(code & record_code_no_units)) stream << ", has_units_code";
  }
  stream << " ]" << '\n';
}

bool Marker_BOF_record::read_body(ORVEX::Binary_file_interface &file) {
  database_version = file.read_uint16();
  return true;
}

void Marker_BOF_record::write_body(ORVEX::Binary_file_interface &file) { file.write_uint16(database_version); }

// A std::string must not be built from a null pointer, so null becomes an empty text.
Text_record::Text_record(std::uint16_t code, const char *text_) : Record_base(code), text(text_ ? text_ : "") {}

bool Text_record::read_body(ORVEX::Binary_file_interface &file) {
  read_bounded_text(file, text);
  return true;
}

void Text_record::write_body(ORVEX::Binary_file_interface &file) {
  file.write_string(text, ORVEX::string_zero_terminated, 0);
}

// With a fill the body takes 33 bytes, terminator included; without one it takes 1.
Free_space_record::Free_space_record(char fill) : Text_record(code_free_space, nullptr) {
  if (fill) text.assign(32, fill);
}

bool Generating_application_record::read_body(ORVEX::Binary_file_interface &file) {
  version = file.read_uint16();
  return Text_record::read_body(file);
}

void Generating_application_record::write_body(ORVEX::Binary_file_interface &file) {
  file.write_uint16(version);
  Text_record::write_body(file);
}

// options is not worked out from the values: a field whose bits the caller leaves clear is held in
// memory but not written.
Period_record::Period_record(const char *text_, std::uint32_t options_, double start, double end,
                             std::uint32_t application_code_, std::uint32_t enumeration_, std::uint32_t index_,
                             std::uint32_t variable_code_)
    : Text_record(code_period, text_),
      options(options_),
      start_date_time(start),
      end_date_time(end),
      application_code(application_code_),
      enumeration(enumeration_),
      index(index_),
      variable_code(variable_code_) {}

// options comes first because it decides which fields follow. With 0x15 the start is at byte 4,
// the end at 12, the application code at 20 and the text at 24. A field whose bits are clear keeps
// the value it had before the read.
bool Period_record::read_body(ORVEX::Binary_file_interface &file) {
  options = file.read_uint32();
  if (options & period_start_date_time) start_date_time = file.read_float64();
  if (options & period_end_date_time) end_date_time = file.read_float64();
  if (options & period_application_code) application_code = file.read_uint32();
  if (options & period_enumeration) enumeration = file.read_uint32();
  if (options & period_index) index = file.read_uint32();
  if (options & period_variable_code) variable_code = file.read_uint32();
  return Text_record::read_body(file);
}

void Period_record::write_body(ORVEX::Binary_file_interface &file) {
  file.write_uint32(options);
  if (options & period_start_date_time) file.write_float64(start_date_time);
  if (options & period_end_date_time) file.write_float64(end_date_time);
  if (options & period_application_code) file.write_uint32(application_code);
  if (options & period_enumeration) file.write_uint32(enumeration);
  if (options & period_index) file.write_uint32(index);
  if (options & period_variable_code) file.write_uint32(variable_code);
  Text_record::write_body(file);
}

// Has to follow write_body field by field: options 0x15 with the text "May" give 4 + 8 + 8 + 4 + 4
// = 28.
std::uint32_t Period_record::compute_record_body_size() {
  std::uint32_t size = 4;
  if (options & period_start_date_time) size += 8;
  if (options & period_end_date_time) size += 8;
  for (std::uint32_t bit : {period_application_code, period_enumeration, period_index, period_variable_code})
    if (options & bit) size += 4;
  return size + Text_record::compute_record_body_size();
}

void Period_record::dump(std::ostream &stream, std::uint16_t indent) {
  Record_base::dump(stream, indent);
  const std::string blanks(indent, ' ');
  // std::hex stays in force on the stream, so without std::dec the later numbers would print in
  // hexadecimal.
  stream << blanks << "options: 0x" << std::hex << options << std::dec << '\n';
  if (options & period_start_date_time) stream << blanks << "start:" << start_date_time << '\n';
  if (options & period_end_date_time) stream << blanks << "stop:" << end_date_time << '\n';
  if (options & period_application_code) stream << blanks << "application: " << application_code << '\n';
  if (options & period_enumeration) stream << blanks << "enumeration: " << enumeration << '\n';
  if (options & period_index) stream << blanks << "index: " << index << '\n';
  if (options & period_variable_code)
    stream << blanks << "variable: 0x" << std::hex << variable_code << std::dec << '\n';
}

}  // namespace ZEB
