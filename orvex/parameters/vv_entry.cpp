/*
 * Converts between the text of "key=value" lines and the variables bound to the entries. set_str
 * parses a value into the variable, append_to_string writes it back, and label_string builds the
 * whole line around it, with caption and hint where the entry has them. Many entries can also
 * remember how a file spelled a value through keep_text_as_written. That text is compared with the
 * value held at the time, so the variable must already be set when it is called, and
 * append_to_string compares again before it reuses the spelling. A variable changed in between is
 * thus written in the entry's own notation.
 */
#include "orvex/parameters/vv_entry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <cstring>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/chronometry/date_abstract.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time.h"
#include "orvex/chronometry/time_format.h"
#include "orvex/chronometry/year_completion.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/quality/enum_abstract.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/units/units_clad.h"
#include "orvex/units/units_identify.h"
#include "orvex/validate/parameter_number.h"

namespace ORVEX {

namespace {

// Validation statuses that the float entries record.
constexpr int32_t status_number = 12;
// VV_datetime64_entry records the same two statuses, and only when a status variable is bound.
constexpr int32_t status_not_a_number = 1;

// Tries the label of a defined unit first, then an abbreviation composed from the code, and last
// the code itself in hexadecimal after "00". has_definition() counts 0 as found, so its result
// must be compared with 0 and not used as a truth value.
void append_units_abbreviation(const Units_clad &units, std::string &buffer) {
  if (units.has_definition() >= 0) {
    units.label_string(buffer);
    return;
  }
  std::string description, abbreviation;
  if (units.compose_description(description, abbreviation))
    buffer += abbreviation;
  else
    ORVEX_append_uint32_to_string(units.get(), buffer += "00", 16);
}

// True when append_units_abbreviation would write a name instead of falling back to the
// hexadecimal code. Its conditions must stay in step with the first two choices there.
bool units_have_description(const Units_clad &units) {
  std::string description, abbreviation;
  return units.has_definition() >= 0 || units.compose_description(description, abbreviation);
}

// Integers written with a number format are right-aligned in its width.
uint16_t field_width(const Number_format_source *format) { return format ? format->get_field_width() : 0; }

// An integer entry's text of the file being replaced gives its value when
// the text denotes that number and the entry's reading gives it:
// "100.00000000" (a float writer's), "+7" and "007" do; "100.7" (read as
// 100) and "1e2" (read as 1) do not.
bool integer_text_gives(const std::string &text, double value, double read_as) {
  // Both comparisons are needed. With an int8_t variable the text "300" is read as 44, but it
  // denotes 300, so it is not kept for the value 44.
  const std::optional<double> number = number_in_field(text);
  return number && *number == value && read_as == value;
}

// Of an integer entry's line, the number before a blank (the older syntax
// writes the caption after it).
std::string integer_text_of(std::string_view text) { return std::string(text.substr(0, text.find_first_of(" \t"))); }

}  // namespace

// ---- VV_entry_item / VV_abstract_entry ------------------------------------------

bool VV_entry_item::write_description(std::ostream &) const { return true; }

// Clears the buffer first, whereas get_key appends to what the buffer already holds.
const char *VV_abstract_entry::key_string(std::string &buffer) const {
  buffer.clear();
  return get_key(buffer);
}

// A null key matches no entry, not even one whose key is empty.
bool VV_abstract_entry::is_key_cstr(const char *key) const { return key && is_key_string(std::string(key)); }

// get_key appends, so the comparison needs a fresh string. Entries that hold their key directly
// override this to save the copy.
bool VV_abstract_entry::is_key_string(const std::string &key) const {
  std::string own;
  return get_key(own) == key;
}

// Writes the line without a line end.
bool VV_abstract_entry::write(std::ostream &out) const {
  std::string line;
  label_string(line);
  out << line;
  return true;
}

// Entries that have no status to report ignore the binding.
void VV_abstract_entry::bind_to_validation_status(int32_t &) {}

// An entry is left out only if it has a text standing for "no value", was not encountered, and
// currently gives exactly that text. With "0" as that text, an unencountered entry holding 0 is
// skipped and one holding 5 is written.
bool VV_abstract_entry::is_written() const {
  if (text_of_no_value.empty() || is_encountered()) return true;
  std::string text;
  append_to_string(text);
  return text != text_of_no_value;
}

// ---- VV_base_entry -------------------------------------------------------------

VV_base_entry::VV_base_entry(std::string_view key, uint16_t max_strlen, std::string_view caption, std::string_view hint)
    : key(key), max_strlen(max_strlen), caption(caption), hint(hint) {}

// Appends "key=value caption hint", leaving out an empty caption or hint: key "w", value 5 and
// caption "Width" give "w=5 Width". value_without_annotations undoes this ending, so the blanks
// and the order must be the same in both.
const char *VV_base_entry::label_string(std::string &buffer) const {
  buffer += key;
  buffer += '=';
  append_to_string(buffer);
  if (!caption.empty()) (buffer += ' ') += caption;
  if (!hint.empty()) (buffer += ' ') += hint;
  return buffer.c_str();
}

const char *VV_base_entry::get_key(std::string &buffer) const { return (buffer += key).c_str(); }

bool VV_base_entry::is_key_string(const std::string &other) const { return key == other; }

// Describes the entry as a section named after its key, with the present value as the default. An
// empty hint or default gets no line, but the caption line is written even when the caption is
// empty.
bool VV_base_entry::write_description(std::ostream &out) const {
  out << '[' << key << "]\n";
  out << "caption:en=" << caption << '\n';
  if (!hint.empty()) out << "hint:en=" << hint << '\n';
  std::string value;
  append_to_string(value);
  if (!value.empty()) out << "default=" << value << '\n';
  return true;
}

// Strips the exact ending that label_string adds, so a value may contain blanks itself: with the
// caption "Name", "my field Name" gives "my field". Any other ending is left as part of the value.
// The result is a view into the caller's text and must be used or copied while that text lives.
std::string_view VV_base_entry::value_without_annotations(std::string_view text) const {
  std::string annotations;
  if (!caption.empty()) (annotations += ' ') += caption;
  if (!hint.empty()) (annotations += ' ') += hint;
  if (!annotations.empty() && text.ends_with(annotations)) text.remove_suffix(annotations.size());
  return text;
}

// ---- Unexpected and text entries ---------------------------------------------------

bool VV_bare_line_entry::set_str(const char *text) {
  line = text ? text : "";
  return true;
}

namespace {

// Gives a number of decimals with a field width of 0, which means no alignment. Number entries let
// a kept file text take precedence over such a format.
class Fixed_decimals_format final : public Number_format_source {
public:
  explicit Fixed_decimals_format(uint8_t decimals) : decimals(decimals) {}
  uint16_t get_field_width() const override { return 0; }
  uint8_t get_decimals() const override { return decimals; }

private:
  uint8_t decimals;
};

}  // namespace

// The table is static, so the returned reference stays valid and callers may keep it. Requests
// above 15 get the last format: 20 decimals become 15.
const Number_format_source &fixed_decimals_format(uint8_t decimals) {
  static const Fixed_decimals_format formats[] = {
      Fixed_decimals_format(0),  Fixed_decimals_format(1),  Fixed_decimals_format(2),  Fixed_decimals_format(3),
      Fixed_decimals_format(4),  Fixed_decimals_format(5),  Fixed_decimals_format(6),  Fixed_decimals_format(7),
      Fixed_decimals_format(8),  Fixed_decimals_format(9),  Fixed_decimals_format(10), Fixed_decimals_format(11),
      Fixed_decimals_format(12), Fixed_decimals_format(13), Fixed_decimals_format(14), Fixed_decimals_format(15)};
  return formats[decimals < 15 ? decimals : 15];
}

// Has no caption or hint, so nothing is stripped from the value when read or added after it when
// written.
VV_unexpected_entry::VV_unexpected_entry(std::string_view key, std::string_view value)
    : VV_base_entry(key, 0, {}, {}), value(value) {}

const char *VV_unexpected_entry::append_to_string(std::string &buffer) const { return (buffer += value).c_str(); }

bool VV_unexpected_entry::set_str(const char *text) {
  value = text ? text : "";
  return true;
}

VV_string_entry::VV_string_entry(std::string_view key, std::string &variable, uint16_t max_length,
                                 std::string_view caption, std::string_view hint)
    : VV_base_entry(key, max_length, caption, hint), variable(variable) {}

const char *VV_string_entry::append_to_string(std::string &buffer) const { return (buffer += variable).c_str(); }

bool VV_string_entry::set_str(const char *text) {
  variable = value_without_annotations(text ? text : "");
  return true;
}

// The longest text is one less than the array, to leave room for the terminating zero: 10
// characters hold a text of 9. An empty array gives 0 instead of wrapping below zero, and the
// result is capped at what 16 bits can hold.
VV_char_array_entry::VV_char_array_entry(std::string_view key, std::span<char> array, std::string_view caption,
                                         std::string_view hint)
    : VV_base_entry(key, static_cast<uint16_t>(array.empty() ? 0 : std::min<std::size_t>(array.size() - 1, 0xFFFF)),
                    caption, hint),
      array(array) {}

// The length search is bounded by the array, so an array filled to its end without a terminating
// zero is not read past.
const char *VV_char_array_entry::append_to_string(std::string &buffer) const {
  if (!array.empty()) buffer.append(array.data(), ::strnlen(array.data(), array.size()));
  return buffer.c_str();
}

// Longer text is cut to max_strlen: an array of 4 keeps "abc" of "abcdef". The terminating zero
// then falls at most on the last element. Null text empties the array, and an empty array has no
// element to write to.
bool VV_char_array_entry::set_str(const char *text) {
  if (array.empty()) return true;
  const std::size_t length = text ? ::strnlen(text, max_strlen) : 0;
  if (length) std::memcpy(array.data(), text, length);
  array[length] = 0;
  return true;
}

VV_directory_entry_entry::VV_directory_entry_entry(std::string_view key, OS::Directory_entry_name &path,
                                                   uint16_t max_length, std::string_view caption, std::string_view hint)
    : VV_base_entry(key, max_length, caption, hint), path(path) {}

const char *VV_directory_entry_entry::append_to_string(std::string &buffer) const {
  // A placeholder ("<Required (This must be selected)>") names no file: it
  // is written as its text stands, never given the kind's extension.
  if (const char *text = path.c_str(); text[0] == '<') return (buffer += text).c_str();
  const char separator = written_separator(path.c_str(), '\\');
  std::string own;
  path.append_components_to_string(own, OS::Component::all, separator, false);
  // The kept text is compared after its separators are made uniform, so a difference in separators
  // alone still lets the file's spelling through. Any other difference means the path has changed,
  // and its own text is written.
  return (buffer +=
          !text_as_written.empty() && with_separator(text_as_written, separator) == own ? text_as_written : own)
      .c_str();
}

// No comparison is made here, because append_to_string makes it on writing. The flag records that
// the key stood in the file being replaced, which is_written uses even if the path has changed
// since.
void VV_directory_entry_entry::keep_text_as_written(std::string_view text) {
  held_by_file_replaced = true;
  text_as_written = std::string(value_without_annotations(text));
}

bool VV_directory_entry_entry::set_str(const char *text) {
  path.set_string(std::string(value_without_annotations(text ? text : "")));
  return true;
}

// Stored with backslashes, the form to which is_written converts the current name before it
// compares the two.
void VV_directory_entry_entry::set_not_selected_name(const OS::Directory_entry_name &name) {
  not_selected.clear();
  name.append_components_to_string(not_selected, OS::Component::all, L'\\', false);
}

// Leaves the line out only while the path still equals the name set as not selected and the
// replaced file did not hold the key. Without such a name the entry is written regardless.
bool VV_directory_entry_entry::is_written() const {
  if (not_selected.empty() || held_by_file_replaced) return true;
  std::string name;
  append_to_string(name);
  return with_separator(name, '\\') != not_selected;
}

// ---- Numbers -------------------------------------------------------------------

template <typename T, uint32_t type_code, uint16_t width>
bool VV_signed_entry<T, type_code, width>::gives_value(const std::string &text) const {
  return integer_text_gives(text, static_cast<double>(variable),
                            static_cast<double>(static_cast<T>(ORVEX_str_to_int32(text.c_str(), 10))));
}

// A text that does not give the present value is ignored, and one kept earlier stays. That one is
// tested again on writing.
template <typename T, uint32_t type_code, uint16_t width>
void VV_signed_entry<T, type_code, width>::keep_text_as_written(std::string_view text) {
  const std::string value = integer_text_of(text);
  if (gives_value(value)) text_as_written = value;
}

// With "007" kept, the value 7 is written as "007". Once the variable becomes 8, the text no
// longer gives it and "8" is written.
template <typename T, uint32_t type_code, uint16_t width>
const char *VV_signed_entry<T, type_code, width>::append_to_string(std::string &buffer) const {
  // A format that aligns the number in a field of its own width writes its
  // notation; otherwise the file's text stays while the value is unchanged.
  if (!text_as_written.empty() && field_width(number_format) == 0 && gives_value(text_as_written))
    return (buffer += text_as_written).c_str();
  return ORVEX_append_int32_to_string(static_cast<int32_t>(variable), buffer, 10, field_width(number_format), ' ')
      .c_str();
}

// A number outside the type wraps: 300 read into an int8_t becomes 44.
template <typename T, uint32_t type_code, uint16_t width>
bool VV_signed_entry<T, type_code, width>::set_str(const char *text) {
  // Kept to the variable's width, as a cast does.
  variable = static_cast<T>(ORVEX_str_to_int32(text ? text : "", 10));
  return true;
}

// The member templates are defined in this source file, so a further integer type needs its own
// instantiation here to link. The widths 4, 6 and 11 fit the longest values: -128, -32768 and
// -2147483648.
template class VV_signed_entry<int8_t, VV_type::int8, 4>;
template class VV_signed_entry<int16_t, VV_type::int16, 6>;
template class VV_signed_entry<int32_t, VV_type::int32, 11>;

template <typename T, uint32_t type_code, uint16_t width>
bool VV_unsigned_entry<T, type_code, width>::gives_value(const std::string &text) const {
  // Only a decimal text is a number to the field test: a text in another
  // radix is written in the entry's own notation.
  return integer_text_gives(text, static_cast<double>(variable),
                            static_cast<double>(static_cast<T>(ORVEX_str_to_uint32(text.c_str(), radix))));
}

template <typename T, uint32_t type_code, uint16_t width>
void VV_unsigned_entry<T, type_code, width>::keep_text_as_written(std::string_view text) {
  const std::string value = integer_text_of(text);
  if (gives_value(value)) text_as_written = value;
}

template <typename T, uint32_t type_code, uint16_t width>
const char *VV_unsigned_entry<T, type_code, width>::append_to_string(std::string &buffer) const {
  if (!text_as_written.empty() && field_width(number_format) == 0 && gives_value(text_as_written))
    return (buffer += text_as_written).c_str();
  // Radix 0 is accepted for reading but is no base to write in, so such entries are written in
  // decimal.
  const uint8_t written_radix = radix == 0 ? 10 : radix;
  return ORVEX_append_uint32_to_string(static_cast<uint32_t>(variable), buffer, written_radix,
                                       field_width(number_format), ' ')
      .c_str();
}

// A number too large for the type wraps as for the signed entries: 70000 read into a uint16_t
// becomes 4464.
template <typename T, uint32_t type_code, uint16_t width>
bool VV_unsigned_entry<T, type_code, width>::set_str(const char *text) {
  variable = static_cast<T>(ORVEX_str_to_uint32(text ? text : "", radix));
  return true;
}

template class VV_unsigned_entry<uint8_t, VV_type::nat8, 5>;
template class VV_unsigned_entry<uint16_t, VV_type::nat16, 5>;
template class VV_unsigned_entry<uint32_t, VV_type::nat32, 10>;

template <typename T, uint32_t type_code, uint16_t width, int decimals>
const char *VV_floating_entry<T, type_code, width, decimals>::append_to_string(std::string &buffer) const {
  // A value too large for its type (read from a number beyond its range) is
  // written as such a number, which reads back as it: the words "inf" and
  // "infinity" are no numbers to the reader.
  if (std::isinf(variable)) {
    buffer += variable > 0 ? "1e999" : "-1e999";
    return buffer.c_str();
  }
  // A format that aligns the number in a field of its own width writes its
  // notation; one of decimals only (the older syntax's) leaves the text.
  if (!text_as_written.empty() && (!number_format || number_format->get_field_width() == 0)) {
    // Only while the variable still holds what the text gives.
    const T written = static_cast<T>(ORVEX_str_to_float64(text_as_written.c_str()));
    // Both sides have the type T. A float read from "0.1" equals 0.1 rounded to float, but would
    // differ from the double 0.1. A NaN equals nothing, so it goes on to the formatting below.
    if (written == variable) return (buffer += text_as_written).c_str();
  }
  if (number_format) {
    const uint16_t field = number_format->get_field_width();
    const uint8_t field_decimals = number_format->get_decimals();
    // The branch is chosen at compile time, so a float goes to the float routine without first
    // being widened to double.
    if constexpr (sizeof(T) == sizeof(float))
      ORVEX_append_float32_to_string(variable, field_decimals, buffer, field, ' ');
    else
      ORVEX_append_float64_to_string(variable, field_decimals, buffer, field, ' ');
    return buffer.c_str();
  }
  // Without a number format, the type's own number of decimals applies: 8 for float and 10 for
  // double in the instantiations below.
  if constexpr (sizeof(T) == sizeof(float))
    buffer += ORVEX_float32_to_str(variable, decimals);
  else
    buffer += ORVEX_float64_to_str(variable, decimals);
  return buffer.c_str();
}

template <typename T, uint32_t type_code, uint16_t width, int decimals>
bool VV_floating_entry<T, type_code, width, decimals>::set_str(const char *text) {
  const char *value = text ? text : "";
  variable = static_cast<T>(ORVEX_str_to_float64(value));
  // The status only reports on the text. The variable has been assigned already, also when the
  // text is no number.
  if (validation_status) *validation_status = is_number(value, number_test) ? status_number : status_not_a_number;
  return true;
}

template <typename T, uint32_t type_code, uint16_t width, int decimals>
void VV_floating_entry<T, type_code, width, decimals>::keep_text_as_written(std::string_view text) {
  // The number before a blank (the older syntax writes the caption after
  // it), as the newest reader takes a number; nothing else is kept.
  const std::string value(text.substr(0, text.find_first_of(" \t")));
  if (!is_number(value.c_str(), Number_test::newest)) return;
  // Compared in the variable's type, as on writing. For "2.50 Width" and a variable of 2.5, "2.50"
  // is kept.
  if (static_cast<T>(ORVEX_str_to_float64(value.c_str())) == variable) text_as_written = value;
}

template class VV_floating_entry<float, VV_type::float32, 10, 8>;
template class VV_floating_entry<double, VV_type::float64, 16, 10>;

// ---- Bool ------------------------------------------------------------------------

VV_bool_entry::VV_bool_entry(std::string_view key, bool &variable, Form form, std::string_view caption,
                             std::string_view hint)
    : VV_base_entry(key, 1, caption, hint), variable(variable), form(form) {}

// Prefers the file's own word while it still reads as the present value, then the texts of the
// chosen form.
const char *VV_bool_entry::append_to_string(std::string &buffer) const {
  static constexpr const char *true_texts[] = {"1", "1", "t", "T", "true", "True", "TRUE"};
  static constexpr const char *false_texts[] = {"0", "0", "f", "F", "false", "False", "FALSE"};
  if (!text_as_written.empty()) {
    // "On", "yes" or "1" as the file gave it, while the value is the same.
    bool read = false;
    // A temporary entry bound to the local flag applies the rules of set_str to the kept word
    // without touching the real variable.
    VV_bool_entry reader("", read, form);
    reader.set_str(text_as_written.c_str());
    if (read == variable) return (buffer += text_as_written).c_str();
  }
  // The form is the index into both tables, so their order must follow the order of the form
  // constants. A form beyond form_TRUE_FALSE is written as 1 or 0.
  const uint32_t index = form > form_TRUE_FALSE ? 0u : static_cast<uint32_t>(form);
  return (buffer += variable ? true_texts[index] : false_texts[index]).c_str();
}

// Only the word before the first blank or tab is considered. An empty word reads as false and
// would match a false variable, so it is excluded: an empty text_as_written means that nothing is
// kept.
void VV_bool_entry::keep_text_as_written(std::string_view text) {
  bool read = false;
  VV_bool_entry reader("", read, form);
  const std::string value(text.substr(0, text.find_first_of(" \t")));
  reader.set_str(value.c_str());
  if (!value.empty() && read == variable) text_as_written = value;
}

// The first character decides: F or f is false, T or t is true, and O or o needs the next letter
// to tell "on" from "off". Other text counts as an integer, true unless it is 0, so "2" is true.
// Null or empty text gives false.
bool VV_bool_entry::set_str(const char *text) {
  variable = false;
  if (!text || !*text) return true;
  switch (text[0]) {
    case 'F':
    case 'f':
      variable = false;
      break;
    case 'T':
    case 't':
      variable = true;
      break;
    case 'O':
    case 'o':
      // Reading the second character is within bounds even for "o" alone, where it is the
      // terminating zero and gives false.
      variable = text[1] == 'n' || text[1] == 'N';
      break;
    default:
      variable = ORVEX_str_to_int32(text, 10) != 0;
  }
  return true;
}

// ---- Date, enumeration, units -------------------------------------------------------

namespace {

// Measures the date as it is written at construction, which becomes the entry's maximum length. A
// later change of the date does not update it.
uint16_t date_text_width(const Date_abstract &date) {
  std::string text;
  date.append_to_string(text);
  return static_cast<uint16_t>(text.size());
}

}  // namespace

VV_date_entry::VV_date_entry(std::string_view key, Date_abstract &date, uint8_t form, std::string_view caption,
                             std::string_view hint)
    : VV_base_entry(key, date_text_width(date), caption, hint), date(date), form(form) {}

namespace {
// The date code a text of the text form begins with; none without one.
std::optional<int32_t> leading_date_code(std::string_view text) {
  std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t sign = digits;
  while (digits < text.size() && ascii::is_digit(text[digits])) ++digits;
  // A sign without digits is no code. "2001120 (2001/4/30)" gives 2001120, while "-" gives none.
  if (digits == sign) return std::nullopt;
  return ORVEX_str_to_int32(std::string(text.substr(0, digits)).c_str(), 10);
}
}  // namespace

void VV_date_entry::keep_text_as_written(std::string_view text) {
  // A text without a leading code gives an empty optional, which equals no date, so it is not
  // kept.
  if (text_form && leading_date_code(text) == date.get_date32()) text_as_written = text;
}

const char *VV_date_entry::append_to_string(std::string &buffer) const {
  // The date text a person or another program wrote stays while the date
  // is the one it gives ("2001120 (2001/4/30)" is not rewritten).
  if (text_form && !text_as_written.empty() && leading_date_code(text_as_written) == date.get_date32())
    return (buffer += text_as_written).c_str();
  ORVEX_append_int32_to_string(date.get_date32(), buffer, 10);
  // The code comes first because set_str takes the leading number in this form and ignores the
  // text in parentheses after it.
  if (text_form) {
    buffer += " (";
    date.append_to_string(buffer);
    buffer += ')';
  }
  return buffer.c_str();
}

bool VV_date_entry::set_str(const char *text) {
  const char *value = text ? text : "";
  if (text_form) {
    // The number before the text in parentheses.
    std::size_t digits = value[0] == '-' || value[0] == '+' ? 1 : 0;
    const std::size_t sign = digits;
    while (ascii::is_digit(value[digits])) ++digits;
    // Without a digit after the optional sign, the text goes on to the general rules below, which
    // accept a whole number or a written date.
    if (digits > sign) {
      date.set_date32(ORVEX_str_to_int32(std::string(value, digits).c_str(), 10));
      return true;
    }
  }
  // A decimal mark of 0 is never seen: only whole numbers pass (the rule of
  // every build, which ignore the mark here).
  if (is_number(value, 0))
    date.set_date32(ORVEX_str_to_int32(value, 10));
  else
    date.set_c_str(value, nullptr);
  return true;
}

int32_t VV_date_entry::get_date32() const { return date.get_date32(); }

// The qualified name is needed: inside the class, the plain name would find this member instead of
// the free function.
bool VV_date_entry::complete_two_digit_year(int16_t year_offset) {
  return ::ORVEX::complete_two_digit_year(date, year_offset);
}

// The formats are borrowed: only the pointers are stored, so the formats must outlive the entry.
// Both may be null, in which case values are written as plain numbers.
VV_datetime64_entry::VV_datetime64_entry(std::string_view key, Date_time_abstract &date_time,
                                         const Date_format *date_format, const Time_format *time_format,
                                         std::string_view caption, std::string_view hint)
    : VV_base_entry(key, 32, caption, hint),
      date_time(date_time),
      profile(Profile::library),
      date_format(date_format),
      time_format(time_format) {}

// This entry owns its formats, and the plain pointers refer to them. Members are initialized in
// the order of their declaration, so the owning members must be declared before date_format and
// time_format. The order of date parts is packed in three bits each, with the year highest, then
// month and day.
VV_datetime64_entry::VV_datetime64_entry(std::string_view key, Date_time_abstract &date_time, bool formatted,
                                         std::string_view caption, std::string_view hint)
    : VV_base_entry(key, 30, caption, hint),
      date_time(date_time),
      profile(Profile::console),
      formatted(formatted),
      owned_date_format(std::make_unique<Date_format>(
          (Date_format::year_part << 6) | (Date_format::month_part << 3) | Date_format::day_of_month_part,
          Date_format::month_number | Date_format::zero_padded, '-', false)),
      owned_time_format(std::make_unique<Time_format>(Time_format::hours_minutes_seconds, 0, ':')),
      date_format(owned_date_format.get()),
      time_format(owned_time_format.get()) {}

// Defined here, where Date_format and Time_format are complete types, as the owning pointers need
// to delete them.
VV_datetime64_entry::~VV_datetime64_entry() = default;

// The profile chooses the notation: a bare number for the console, a number followed by the date
// text in parentheses for the legacy tools. The library profile writes a number only when it has
// neither format. One format is enough to switch it to date text.
const char *VV_datetime64_entry::append_to_string(std::string &buffer) const {
  if (profile == Profile::console) return (buffer += ORVEX_float64_to_str(date_time.get_datetime64(), 30)).c_str();
  if (profile == Profile::legacy_tools_earlier || profile == Profile::legacy_tools_later) {
    buffer += ORVEX_float64_to_str(date_time.get_datetime64(), 30);
    buffer += " (";
    date_time.append_to_string(buffer);
    return (buffer += ')').c_str();
  }
  if (!date_format && !time_format) return (buffer += ORVEX_float64_to_str(date_time.get_datetime64(), 6)).c_str();
  return date_time.append_to_string(buffer, date_format, time_format);
}

bool VV_datetime64_entry::set_str(const char *text) {
  const char *value = text ? text : "";
  // A fraction is dropped: "36892.75" sets 36892.
  if (profile == Profile::legacy_tools_earlier) {
    // The leading whole number: the date, at midnight.
    date_time.set_datetime64(static_cast<double>(ORVEX_str_to_int32(value, 10)));
    return true;
  }
  // Here the formatted flag decides how the text is read, and the number test only supplies the
  // status. When read as a number, "36892.5 (text)" gives 36892.5, because strtod stops at the
  // blank.
  if (profile == Profile::legacy_tools_later) {
    const bool number = is_number(value, Number_test::newest);
    if (formatted)
      date_time.set_c_str(value, nullptr, nullptr);
    else
      date_time.set_datetime64(std::strtod(value, nullptr));
    if (validation_status) *validation_status = number ? status_number : status_not_a_number;
    return true;
  }
  const bool console = profile == Profile::console;
  // The console test: a letter, or a minus after a digit, makes the text no
  // number; white space after a digit ends the test.
  const bool number = is_number(value, console ? Number_test::decimal_mark_ignored : Number_test::newest);
  if (number)
    date_time.set_datetime64(console ? std::strtod(value, nullptr) : ORVEX_str_to_float64(value));
  else if (console)
    date_time.set_c_str(value, nullptr, nullptr);
  else
    date_time.set_c_str(value, date_format, time_format);
  // Records whether the text was a number, not whether a date was obtained: a written date passed
  // to set_c_str above is still recorded as not a number.
  if (validation_status) *validation_status = number ? status_number : status_not_a_number;
  return true;
}

// Only entries that own their formats can change them; others report success and stay as they are.
// The time pattern is tried only after the date pattern was accepted. The date and time parts are
// given the owned formats in either case.
bool VV_datetime64_entry::set_formats(const char *date_pattern, const char *time_pattern) {
  if (!owned_date_format || !owned_time_format) return true;
  if (owned_date_format->set_format_string(date_pattern)) owned_time_format->set_format_string(time_pattern);
  date_time.date_part().set_format(owned_date_format.get());
  date_time.time_part().set_format(owned_time_format.get());
  return true;
}

double VV_datetime64_entry::get_datetime64() const { return date_time.get_datetime64(); }

// Switches only to one of the two legacy profiles. Any other value is refused with false and
// leaves the present profile in force.
bool VV_datetime64_entry::use_legacy_tools_profile(Profile legacy_tools) {
  if (legacy_tools != Profile::legacy_tools_earlier && legacy_tools != Profile::legacy_tools_later) return false;
  profile = legacy_tools;
  return true;
}

bool VV_datetime64_entry::complete_two_digit_year(int16_t year_offset) {
  return ::ORVEX::complete_two_digit_year(date_time, year_offset);
}

// The 80 given to the base is provisional and is replaced by the longest label of the enumeration.
VV_enum_entry::VV_enum_entry(std::string_view key, Enum_abstract &enumeration, std::string_view caption,
                             std::string_view hint)
    : VV_base_entry(key, 80, caption, hint), enumeration(enumeration) {
  max_strlen = enumeration.max_label_length();
}

// An unknown label from the file is written only while the enumeration stands at 0, so choosing
// another value drops it from the output. Next comes the file's spelling if it differs from the
// current label in case alone, as "NEAREST" does from "Nearest". Otherwise the enumeration's own
// label is used.
const char *VV_enum_entry::append_to_string(std::string &buffer) const {
  if (!unknown_label.empty() && enumeration.get_int32() == 0) return (buffer += unknown_label).c_str();
  if (!label_as_written.empty()) {
    std::string own;
    enumeration.append_label_to(own);
    if (ascii::equal_ignoring_case(own, label_as_written)) return (buffer += label_as_written).c_str();
  }
  return enumeration.append_label_to(buffer);
}

// Both memories are cleared first, so a second call leaves nothing of the previous text. A label
// the enumeration does not know is kept only if the value is 0, and a known one only if its letter
// case differs, since an identical spelling needs no memory.
void VV_enum_entry::keep_text_as_written(std::string_view text) {
  const std::string label(value_without_annotations(std::string(text)));
  unknown_label.clear();
  label_as_written.clear();
  if (!label.empty() && !enumeration.is_label(label.c_str()) && enumeration.get_int32() == 0) unknown_label = label;
  std::string own;
  enumeration.append_label_to(own);
  if (own != label && ascii::equal_ignoring_case(own, label)) label_as_written = label;
}

bool VV_enum_entry::set_str(const char *text) {
  // The stripped view may end before the text's terminating zero, so it is copied into a string
  // before it is passed on as a C string.
  enumeration.set_label(std::string(value_without_annotations(text ? text : "")).c_str());
  return true;
}

VV_units_entry::VV_units_entry(std::string_view key, Units_clad &units)
    : VV_base_entry(key, 80, {}, {}), units(units) {}

const char *VV_units_entry::append_to_string(std::string &buffer) const {
  append_units_abbreviation(units, buffer);
  return buffer.c_str();
}

bool VV_units_entry::set_str(const char *text) {
  units.set(U_identify_units_code(text ? text : ""));
  return true;
}

// ---- Parameter ---------------------------------------------------------------------

VV_parameter_entry::VV_parameter_entry(Parameter_number &parameter) : parameter(parameter) {}

// Lets the parameter build its whole assignment and then exchanges only the value, so that units
// after it survive: "v=2.5 m" with "2.50" kept becomes "v=2.50 m".
const char *VV_parameter_entry::label_string(std::string &buffer) const {
  const std::size_t start = buffer.size();
  parameter.append_assignment_to(buffer);
  const std::string kept = kept_text();
  if (kept.empty()) return buffer.c_str();
  // "key=value units": the value's text replaced by the kept one.
  std::string value;
  parameter.append_value_to(value);
  // The search begins where this line was added, since the buffer may already hold earlier text
  // with an equal sign. The exchange is made only if the value's text stands directly after the
  // sign; otherwise the line stays as the parameter wrote it.
  const std::size_t equal = buffer.find('=', start);
  if (equal != std::string::npos && buffer.compare(equal + 1, value.size(), value) == 0)
    buffer.replace(equal + 1, value.size(), kept);
  return buffer.c_str();
}

const char *VV_parameter_entry::append_to_string(std::string &buffer) const {
  const std::string kept = kept_text();
  if (!kept.empty()) return (buffer += kept).c_str();
  return parameter.append_value_to(buffer);
}

// Unlike the plain number entries, a call replaces whatever was kept before, even with nothing.
// The text must be stored before kept_text is asked, because that method tests the stored text
// against the parameter.
void VV_parameter_entry::keep_text_as_written(std::string_view text) {
  // The number before a blank (the older syntax writes the caption after it).
  const std::string value(text.substr(0, text.find_first_of(" \t")));
  text_as_written = is_number(value.c_str(), Number_test::newest) ? value : std::string();
  if (kept_text().empty()) text_as_written.clear();
}

// Gives the kept text only while it still denotes the parameter's value, and an empty string
// otherwise. For a float parameter both numbers are narrowed first: a float 0.1 widened to double
// is about 0.1000000015 and would not equal the 0.1 read from the text.
std::string VV_parameter_entry::kept_text() const {
  if (text_as_written.empty()) return {};
  const double written = ORVEX_str_to_float64(text_as_written.c_str());
  const double held = parameter.get_value_as_float64();
  const bool same = parameter.get_value_type() == Number_keyed::float32_type
                        ? static_cast<float>(written) == static_cast<float>(held)
                        : written == held;
  return same ? text_as_written : std::string();
}

// A parameter without a key counts as having an empty one, since a null pointer must not be
// appended to a string.
const char *VV_parameter_entry::get_key(std::string &buffer) const {
  const char *key = parameter.get_key();
  return (buffer += key ? key : "").c_str();
}

bool VV_parameter_entry::is_key_string(const std::string &key) const { return parameter.is_key(key); }

bool VV_parameter_entry::set_str(const char *text) {
  parameter.set_value_str(text ? text : "");
  return true;
}

// The section header, caption and hint are written only for a parameter with a key, but default,
// units and ontology do not depend on it.
bool VV_parameter_entry::write_description(std::ostream &out) const {
  const Parameter_properties_literal &properties = parameter.ref_properties();
  const char *key = parameter.get_key();
  if (key && *key) {
    out << '[' << key << "]\n";
    if (properties.caption && *properties.caption) out << "caption:en=" << properties.caption << '\n';
    if (properties.hint && *properties.hint) out << "hint:en=" << properties.hint << '\n';
  }
  std::string value;
  parameter.append_value_to(value);
  if (!value.empty()) out << "default=" << value << '\n';
  const Units_clad &units = parameter.ref_units();
  if (units.get() != 0) {
    // A unit known only by its code gets no "units:stored" text, so just the line end below is
    // written for it.
    if (units_have_description(units)) {
      std::string abbreviation;
      append_units_abbreviation(units, abbreviation);
      out << "units:stored=" << abbreviation;
    }
    // Parameters carry no list of suitable alternative units.
    out << '\n';
  }
  if (properties.ontology && *properties.ontology) out << "ontology=" << properties.ontology << '\n';
  return true;
}

// A negative width would wrap in the unsigned result, -1 becoming 65535, so widths that are not
// positive give 0.
uint16_t VV_parameter_entry::get_max_strlen() const {
  const int16_t width = parameter.ref_format().width;
  return width > 0 ? static_cast<uint16_t>(width) : 0;
}

uint32_t VV_parameter_entry::get_type() const { return parameter.get_value_type(); }

}  // namespace ORVEX
