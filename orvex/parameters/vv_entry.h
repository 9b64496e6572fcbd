#pragma once
// Entries of a parameter file: one key=value line bound to one program
// variable. Reading hands the text after the first "=" to the entry
// (set_str), writing asks it for its line text (label_string). The entry only
// refers to its variable; the variable must outlive the entry.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/container/item.h"
#include "orvex/string/string_conversion.h"

class Enum_abstract;

namespace ORVEX {

class Date_abstract;
class Date_format;
class Date_time_abstract;
class Time_format;
class Units_clad;
class Parameter_number;
class Tabular_column;
namespace OS {
class Directory_entry_name;
}

// Supplies the field width and decimals with which number entries write
// their values (right-aligned, "." as decimal mark).
class Number_format_source {
public:
  virtual ~Number_format_source() = default;
  virtual uint16_t get_field_width() const = 0;
  virtual uint8_t get_decimals() const = 0;
};

// Fixed notation with the decimals and no field width; one shared object
// per number of decimals (0 to 15; more are taken as 15).
const Number_format_source &fixed_decimals_format(uint8_t decimals);

// Value type codes of the entries (get_type).
namespace VV_type {
constexpr uint32_t unexpected = 0;
constexpr uint32_t nat8 = 1;
constexpr uint32_t nat16 = 2;
constexpr uint32_t nat32 = 3;
constexpr uint32_t int8 = 4;
constexpr uint32_t int16 = 5;
constexpr uint32_t int32 = 6;
constexpr uint32_t float32 = 7;
constexpr uint32_t float64 = 8;
constexpr uint32_t date = 9;
constexpr uint32_t datetime64 = 11;
constexpr uint32_t boolean = 12;
constexpr uint32_t string = 14;
constexpr uint32_t char_array = 15;
constexpr uint32_t directory_entry = 18;
constexpr uint32_t enumeration = 19;
constexpr uint32_t units = 20;
}  // namespace VV_type

class VV_entry_item : public Item {
public:
  // Writes the documentation block of the entry; base writes nothing.
  virtual bool write_description(std::ostream &out) const;

  bool is_encountered() const { return encountered; }
  void set_encountered(bool value) { encountered = value; }
  // The entry's value is the one of a file the saved file inherits: the
  // save writes no line for it.
  bool is_left_to_inherited_file() const { return left_to_inherited_file; }
  void set_left_to_inherited_file(bool value) { left_to_inherited_file = value; }

private:
  bool encountered = false;  // a file line reached the entry
  bool left_to_inherited_file = false;
};

// The interface through which sections and the parser use every entry.
class VV_abstract_entry : public VV_entry_item {
public:
  // The line text: key=value and the annotations; appended to buffer.
  const char *label_string(std::string &buffer) const override = 0;
  // Assigns the key to buffer.
  const char *key_string(std::string &buffer) const override;
  bool is_key_cstr(const char *key) const override;
  bool is_key_string(const std::string &key) const override;
  // Appends the value text.
  const char *append_to_string(std::string &buffer) const override = 0;
  // Writes the line text without a line end.
  bool write(std::ostream &out) const override;

  // Appends the key to buffer.
  virtual const char *get_key(std::string &buffer) const = 0;
  // Sets the variable from the value text; a text that does not convert
  // gives what the conversion gives. Always true.
  virtual bool set_str(const char *text) = 0;
  bool set_string(const std::string &text) { return set_str(text.c_str()); }
  virtual uint16_t get_max_strlen() const = 0;
  virtual uint32_t get_type() const = 0;
  // Base: keeps nothing (only the float entries record their outcome).
  virtual void bind_to_validation_status(int32_t &status);
  // The text the file being replaced holds for the entry, met while that
  // file is read again without assignment before a save: an entry whose
  // value that text still gives may write it as it stands. Base: ignored.
  virtual void keep_text_as_written(std::string_view) {}

  void set_number_format(const Number_format_source *format) { number_format = format; }
  const Number_format_source *get_number_format() const { return number_format; }
  // Completes a year read with two digits (date entries); base: false.
  virtual bool complete_two_digit_year(int16_t) { return false; }
  // Whether a save writes the entry's line. Base: unless the entry writes
  // its text of no value and no line of the file reached it.
  virtual bool is_written() const;
  // The value text that stands for no value (a date of 0): a key the file
  // lacked and nobody set is not saved with it.
  void set_text_of_no_value(std::string text) { text_of_no_value = std::move(text); }
  // The table column whose properties (position, width, formats) the entry
  // has in tabular files; none by default.
  void set_column(const Tabular_column *column_) { column = column_; }
  const Tabular_column *get_column() const { return column; }

protected:
  const Number_format_source *number_format = nullptr;  // not owned
  const Tabular_column *column = nullptr;               // not owned

private:
  std::string text_of_no_value;  // empty: every value is one
};

// Entries with a key, a text width and two annotation texts of their own.
class VV_base_entry : public VV_abstract_entry {
public:
  VV_base_entry(std::string_view key, uint16_t max_strlen, std::string_view caption, std::string_view hint);

  const char *label_string(std::string &buffer) const override;
  const char *get_key(std::string &buffer) const override;
  bool is_key_string(const std::string &key) const override;
  bool write_description(std::ostream &out) const override;
  uint16_t get_max_strlen() const override { return max_strlen; }
  uint32_t get_type() const override { return VV_type::unexpected; }
  void bind_to_validation_status(int32_t &status) override { validation_status = &status; }

  const std::string &ref_key() const { return key; }
  const std::string &ref_caption() const { return caption; }
  const std::string &ref_hint() const { return hint; }

protected:
  // The value part of a line text read back: the annotations that
  // label_string adds after the value (" caption", " hint") are removed
  // when the text ends with them.
  std::string_view value_without_annotations(std::string_view text) const;

  std::string key;
  uint16_t max_strlen;
  std::string caption;
  std::string hint;
  int32_t *validation_status = nullptr;  // not owned
};

class VV_unexpected_entry final : public VV_base_entry {
public:
  VV_unexpected_entry(std::string_view key, std::string_view value);
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  const std::string &ref_value() const { return value; }

private:
  std::string value;
};

// A line without "=" of the older syntax, kept as it stands: written back
// as the same line (no key, no "="). Its key is empty.
class VV_bare_line_entry final : public VV_base_entry {
public:
  explicit VV_bare_line_entry(std::string_view line) : VV_base_entry({}, 0, {}, {}), line(line) {}
  const char *label_string(std::string &buffer) const override { return (buffer += line).c_str(); }
  const char *append_to_string(std::string &buffer) const override { return (buffer += line).c_str(); }
  bool set_str(const char *text) override;

private:
  std::string line;
};

class VV_string_entry final : public VV_base_entry {
public:
  VV_string_entry(std::string_view key, std::string &variable, uint16_t max_length, std::string_view caption = {},
                  std::string_view hint = {});
  const char *append_to_string(std::string &buffer) const override;
  // The whole value becomes the string (no trimming, quotes or length limit).
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return VV_type::string; }

private:
  std::string &variable;
};

// A key bound to a fixed character array of the declaring object, holding at
// most its size less one characters and a terminating zero.
class VV_char_array_entry final : public VV_base_entry {
public:
  // The array keeps its content; max_strlen is its size less one.
  VV_char_array_entry(std::string_view key, std::span<char> array, std::string_view caption = {},
                      std::string_view hint = {});
  const char *append_to_string(std::string &buffer) const override;
  // Copies the text unchanged; a longer text is cut to the array's room.
  bool set_str(const char *text) override;
  // The array's text.
  const char *get() const { return array.data(); }
  uint32_t get_type() const override { return VV_type::char_array; }

private:
  std::span<char> array;
};

class VV_directory_entry_entry final : public VV_base_entry {
public:
  VV_directory_entry_entry(std::string_view key, OS::Directory_entry_name &path, uint16_t max_length,
                           std::string_view caption = {}, std::string_view hint = {});
  // The full path, its components separated as the path's text was
  // written ("Soil/loam" keeps "/"), by a backslash when that text holds no
  // separator or both; a path the file being replaced held is written as
  // that file holds it.
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return VV_type::directory_entry; }
  OS::Directory_entry_name &get_path() const { return path; }
  // An optional file name: the name that stands for no file. While the path
  // is that name, a save writes no line of the entry unless the file being
  // replaced holds one (a file without the key reads as that name again).
  void set_not_selected_name(const OS::Directory_entry_name &name);
  // The file being replaced holds a line of the key.
  void keep_text_as_written(std::string_view text) override;
  bool is_written() const override;

private:
  OS::Directory_entry_name &path;
  std::string not_selected;  // with backslash separators; empty: always written
  bool held_by_file_replaced = false;
  std::string text_as_written;  // of the file being replaced; empty: none
};

// Signed integers: read as by atol and cut to the variable's width, written
// in decimal. A value the file being replaced already held is written with
// that file's text ("100.00000000" of a float writer stays) while the
// variable holds both what the text reads as and the number it denotes.
template <typename T, uint32_t type_code, uint16_t width>
class VV_signed_entry final : public VV_base_entry {
public:
  VV_signed_entry(std::string_view key, T &variable, std::string_view caption = {}, std::string_view hint = {})
      : VV_base_entry(key, width, caption, hint), variable(variable) {}
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return type_code; }
  void keep_text_as_written(std::string_view text) override;

private:
  // The text gives the variable's value, read as set_str reads it and as
  // the number it is.
  bool gives_value(const std::string &text) const;

  T &variable;
  std::string text_as_written;  // empty: written in decimal
};

using VV_int8_entry = VV_signed_entry<int8_t, VV_type::int8, 4>;
using VV_int16_entry = VV_signed_entry<int16_t, VV_type::int16, 6>;
using VV_int32_entry = VV_signed_entry<int32_t, VV_type::int32, 11>;

// Unsigned integers in a radix (0 on reading: a prefix 0x, 0o, 0b chooses,
// otherwise decimal); written without prefix, digits above 9 upper case. A
// decimal text of the file being replaced is kept as the signed entries
// keep theirs.
template <typename T, uint32_t type_code, uint16_t width>
class VV_unsigned_entry final : public VV_base_entry {
public:
  VV_unsigned_entry(std::string_view key, T &variable, uint8_t radix, std::string_view caption = {},
                    std::string_view hint = {})
      : VV_base_entry(key, width, caption, hint), variable(variable), radix(radix) {}
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return type_code; }
  uint8_t get_radix() const { return radix; }
  void keep_text_as_written(std::string_view text) override;

private:
  bool gives_value(const std::string &text) const;

  T &variable;
  uint8_t radix;
  std::string text_as_written;  // empty: written in the radix
};

using VV_nat8_entry = VV_unsigned_entry<uint8_t, VV_type::nat8, 5>;
using VV_nat16_entry = VV_unsigned_entry<uint16_t, VV_type::nat16, 5>;
using VV_nat32_entry = VV_unsigned_entry<uint32_t, VV_type::nat32, 10>;

// Floats: read as by atof (a bound validation status becomes 12 when the
// text is a number, 1 when not), written in fixed notation with 8 (float32)
// or 10 (float64) decimals, or as the number format says. A value the file
// being replaced already held is written with that file's text ("1.50"
// stays "1.50", "0.3" does not become "0.30000001"), also under a number
// format without a field width.
template <typename T, uint32_t type_code, uint16_t width, int decimals>
class VV_floating_entry final : public VV_base_entry {
public:
  VV_floating_entry(std::string_view key, T &variable, std::string_view caption = {}, std::string_view hint = {})
      : VV_base_entry(key, width, caption, hint), variable(variable) {}
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return type_code; }
  // The test that gives the validation status of a text read.
  void set_number_test(Number_test test) { number_test = test; }
  void keep_text_as_written(std::string_view text) override;

private:
  T &variable;
  Number_test number_test = Number_test::newest;
  std::string text_as_written;  // empty: written in the entry's own notation
};

using VV_float32_entry = VV_floating_entry<float, VV_type::float32, 10, 8>;
using VV_float64_entry = VV_floating_entry<double, VV_type::float64, 16, 10>;

class VV_bool_entry final : public VV_base_entry {
public:
  // Text forms of true / false; any value above 6 writes as form 0.
  enum Form : uint32_t {
    form_digit = 0,       // 1 / 0
    form_one_zero = 1,    // 1 / 0
    form_t_f = 2,         // t / f
    form_T_F = 3,         // T / F
    form_true_false = 4,  // true / false
    form_True_False = 5,  // True / False
    form_TRUE_FALSE = 6   // TRUE / FALSE
  };

  VV_bool_entry(std::string_view key, bool &variable, Form form, std::string_view caption = {},
                std::string_view hint = {});
  const char *append_to_string(std::string &buffer) const override;
  // F/f false, T/t true, On true, Off false, otherwise atol != 0.
  bool set_str(const char *text) override;
  // The file's text ("On", "yes") is written again while the value is the one it gives.
  void keep_text_as_written(std::string_view text) override;
  uint32_t get_type() const override { return VV_type::boolean; }
  Form get_form() const { return form; }

private:
  bool &variable;
  Form form;
  std::string text_as_written;  // empty: the form's own text
};

class VV_date_entry : public VV_base_entry {
public:
  VV_date_entry(std::string_view key, Date_abstract &date, uint8_t form, std::string_view caption = {},
                std::string_view hint = {});
  // The date code YYYYDDD in decimal; with the text form, then " (", the
  // date's text and ")".
  const char *append_to_string(std::string &buffer) const override;
  // A number is a date code; any other text is parsed in the date's format.
  // With the text form a leading number is the date code and what follows
  // it (the text in parentheses) is not read.
  bool set_str(const char *text) override;
  // The older syntax's form "2021001 (<date text>)".
  void set_text_form(bool with_text) { text_form = with_text; }
  // In the text form, the file's date text is written again while the
  // date is the one its code gives.
  void keep_text_as_written(std::string_view text) override;
  uint32_t get_type() const override { return VV_type::date; }
  int32_t get_date32() const;
  // The year of two digits becomes year_offset plus it; true when completed.
  bool complete_two_digit_year(int16_t year_offset) override;

private:
  Date_abstract &date;
  [[maybe_unused]] uint8_t form;  // kept for editors; not read here
  bool text_form = false;
  std::string text_as_written;  // empty: the date's own text
};

// Bound to a date-time (date number and time of day in one float64). Read
// from a number (the float64 itself) or a date-time text; a bound validation
// status becomes 12 after a number, 1 after a text (as for the float entries).
//
// Library profile: written in the given formats (they must outlive the
// entry; without them the float64 with 6 decimals), type datetime64, texts
// read in the given formats, a number as the library's number test says.
// Console profile: written as the float64 with 30 decimals, type date, texts
// read by the date-time's own rules; a number is text without a letter and
// without a minus after a digit, up to the first white space after a digit.
// The entry owns its formats ("YYYY-MM-DD", "HH:MM:SS"); set_formats
// changes them and hands them to the date-time's parts.
// Legacy tools profiles (the older syntax's two builds): written as the
// float64 with 30 decimals, " (", the date-time in its own format and ")",
// type datetime64. The earlier build reads the leading whole number (whole
// days only); the later build reads the number (a bound validation status
// as for the float entries), or, when formatted, the text in the date-time's
// own format.
class VV_datetime64_entry final : public VV_base_entry {
public:
  enum class Profile : uint8_t { library, console, legacy_tools_earlier, legacy_tools_later };

  VV_datetime64_entry(std::string_view key, Date_time_abstract &date_time, const Date_format *date_format = nullptr,
                      const Time_format *time_format = nullptr, std::string_view caption = {},
                      std::string_view hint = {});
  // The console profile; `formatted` is kept for editors, not read here.
  VV_datetime64_entry(std::string_view key, Date_time_abstract &date_time, bool formatted,
                      std::string_view caption = {}, std::string_view hint = {});
  ~VV_datetime64_entry() override;
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return profile == Profile::console ? VV_type::date : VV_type::datetime64; }
  double get_datetime64() const;
  // Takes one of the legacy tools profiles (the formats and formatted flag
  // stay); any other profile is refused (false).
  bool use_legacy_tools_profile(Profile legacy_tools);
  // The year of two digits becomes year_offset plus it, the time of day kept.
  bool complete_two_digit_year(int16_t year_offset) override;
  // Console profile: the date pattern, and only when it reads the time
  // pattern, into the owned formats, which the date-time's parts then use
  // (so the date-time formats with them only while the entry lives). True.
  bool set_formats(const char *date_pattern, const char *time_pattern);
  Profile get_profile() const { return profile; }
  bool is_formatted() const { return formatted; }
  const Date_format *get_date_format() const { return date_format; }
  const Time_format *get_time_format() const { return time_format; }

private:
  Date_time_abstract &date_time;
  Profile profile;
  const bool formatted = false;
  std::unique_ptr<Date_format> owned_date_format;
  std::unique_ptr<Time_format> owned_time_format;
  const Date_format *date_format;
  const Time_format *time_format;
};

class VV_enum_entry final : public VV_base_entry {
public:
  VV_enum_entry(std::string_view key, Enum_abstract &enumeration, std::string_view caption = {},
                std::string_view hint = {});
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return VV_type::enumeration; }
  Enum_abstract &get_enumeration() const { return enumeration; }
  // A label the enumeration does not know (another program's label set)
  // reads as the first value; while the value is still that, the label is
  // written as the file being replaced holds it. A label it knows in other
  // letter case ("fair" for "FAIR") is written as the file holds it while
  // it names the value.
  void keep_text_as_written(std::string_view text) override;

private:
  Enum_abstract &enumeration;
  std::string unknown_label;
  std::string label_as_written;  // of the file being replaced, in its letter case
};

class VV_units_entry final : public VV_base_entry {
public:
  VV_units_entry(std::string_view key, Units_clad &units);
  // The units' abbreviation ("-" for code 0); a code without a description
  // is written "00" and the code in upper-case hexadecimal.
  const char *append_to_string(std::string &buffer) const override;
  bool set_str(const char *text) override;
  uint32_t get_type() const override { return VV_type::units; }

private:
  Units_clad &units;
};

// An entry bound to a numeric parameter, whose key, annotations, units,
// precision and text form it uses.
class VV_parameter_entry final : public VV_abstract_entry {
public:
  explicit VV_parameter_entry(Parameter_number &parameter);

  const char *label_string(std::string &buffer) const override;
  const char *append_to_string(std::string &buffer) const override;
  const char *get_key(std::string &buffer) const override;
  bool is_key_string(const std::string &key) const override;
  bool set_str(const char *text) override;
  bool write_description(std::ostream &out) const override;
  uint16_t get_max_strlen() const override;
  uint32_t get_type() const override;
  Parameter_number &get_parameter() const { return parameter; }
  // A value the file being replaced already held is written with that
  // file's text, as the float entries do.
  void keep_text_as_written(std::string_view text) override;

private:
  // The kept text, while the parameter still holds what it gives; else empty.
  std::string kept_text() const;
  Parameter_number &parameter;
  std::string text_as_written;
};

}  // namespace ORVEX
