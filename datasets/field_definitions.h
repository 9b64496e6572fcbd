#pragma once
// The fields under which a parameter record shows in a table: one field per
// entry of every section, in file order, named after the entry's key, typed
// by the entry's kind; and the values exchanged through such a field.
//
// A date is exchanged as one day number both ways: the days since the first
// day of year 1, plus one (1 January of year 1 is day 1). An enumeration is
// exchanged as its label, like any text.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ORVEX {
class Data_record;
class VV_abstract_entry;
}  // namespace ORVEX

namespace datasets {

enum class Field_type { blob, small_integer, integer, floating, date, boolean, string, fixed_char };

struct Field_definition {
  std::string name;
  Field_type type = Field_type::string;
  std::uint16_t size = 0;  // text width of blob, string and character fields, else 0
  bool required = true;
};

// The fields of a record (its structure declared for reading first when it
// has none). Entries of two sections with one key give two fields of that
// name. The 8-bit integers are small integers; date-times and units are
// strings of their text.
std::vector<Field_definition> field_definitions(ORVEX::Data_record &record);

// A day number of the exchange (see above) and the date code YYYYDDD.
struct Day_number {
  std::int32_t days = 0;
  bool operator==(const Day_number &) const = default;
};
std::optional<Day_number> day_number_of_date32(std::int32_t date32);
std::optional<std::int32_t> date32_of_day_number(Day_number day);

using Field_value = std::variant<std::monostate, std::int64_t, double, bool, std::string, Day_number>;

// The first entry of the key, walking the sections and their entries in
// order (keys compared exactly); none.
ORVEX::VV_abstract_entry *find_field_entry(const ORVEX::Data_record &record, const std::string &key);
// The entry's value in the form of its field; none for a value that does
// not read as one (a text in a number entry).
Field_value entry_value(const ORVEX::VV_abstract_entry &entry);
// Stores the value into the entry through its text; false for a value that
// does not fit the entry's field.
bool set_entry_value(ORVEX::VV_abstract_entry &entry, const Field_value &value);

// The value as a table cell shows it: numbers with "." as decimal mark,
// dates as YYYY-MM-DD, booleans as "true"/"false", nothing as "".
std::string field_text(const Field_value &value);
// A cell's text as a value of the field type; none when it does not read.
std::optional<Field_value> field_value_of_text(Field_type type, const std::string &text);

}  // namespace datasets
