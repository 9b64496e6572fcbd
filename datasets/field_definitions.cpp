/*
 * Translates between the typed entries of a record, dataset field values and plain text. type_of
 * maps each entry kind to a field type, and describing, reading and writing fields all branch on
 * that mapping, so a change there reaches all three. Apart from dates and enumerations, values
 * pass through the entry's own text: entry_value parses it, and set_entry_value checks type and
 * range before handing new text back. Dates travel as day numbers in which 1 January of year 1 is
 * day 1. No state is kept between calls.
 */
#include "datasets/field_definitions.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "orvex/container/bidirectional_list.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/quality/enum_abstract.h"

namespace datasets {

namespace {

namespace ch = std::chrono;

// Signed and unsigned kinds share a field type, so the type alone does not give the range: 40000
// fits a nat16 but not an int16, though both are small_integer. Range checks go back to the kind
// through whole_range.
Field_type type_of(std::uint32_t kind) {
  switch (kind) {
    case ORVEX::VV_type::unexpected:
      return Field_type::blob;
    case ORVEX::VV_type::nat8:
    case ORVEX::VV_type::int8:
    case ORVEX::VV_type::nat16:
    case ORVEX::VV_type::int16:
      return Field_type::small_integer;
    case ORVEX::VV_type::nat32:
    case ORVEX::VV_type::int32:
      return Field_type::integer;
    case ORVEX::VV_type::float32:
    case ORVEX::VV_type::float64:
      return Field_type::floating;
    case ORVEX::VV_type::date:
      return Field_type::date;
    case ORVEX::VV_type::boolean:
      return Field_type::boolean;
    default:  // strings, file names, enumerations (their labels), date-times and units as text
      return Field_type::string;
  }
}

bool has_width(Field_type type) {
  return type == Field_type::blob || type == Field_type::string || type == Field_type::fixed_char;
}

// Visits entries section by section, in list order, and skips items of other classes. A visitor
// that returns false ends the whole walk, not just the current section. The record is const, yet
// the visitor gets entries it may change, which is how find_field_entry can return a writable one.
template <class Visit>
void for_each_entry(const ORVEX::Data_record &record, Visit visit) {
  const auto sections = record.get_sections().iterator();
  for (ORVEX::Item *item = sections->first(); item; item = sections->next()) {
    const auto *section = dynamic_cast<const ORVEX::VV_Section *>(item);
    if (!section) continue;
    const auto entries = section->get_entries().iterator();
    for (ORVEX::Item *e = entries->first(); e; e = entries->next())
      if (auto *entry = dynamic_cast<ORVEX::VV_abstract_entry *>(e))
        if (!visit(*entry)) return;
  }
}

std::string key_of(const ORVEX::VV_abstract_entry &entry) {
  std::string key;
  entry.get_key(key);
  return key;
}

std::string text_of(const ORVEX::VV_abstract_entry &entry) {
  std::string text;
  entry.append_to_string(text);
  return text;
}

// Reads a number only if it fills the whole text apart from spaces and tabs around it: " 12 "
// gives 12, while "12 kg" gives nothing. Callers that expect a unit pass first_word of the text.
std::optional<double> read_number(const std::string &text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  // A character other than a blank was found above, so this search cannot fail and the + 1 cannot
  // wrap npos.
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  const char *first = text.data() + begin;
  // std::from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  double value = 0;
  const auto [stop, error] = std::from_chars(first, text.data() + end, value);
  // std::from_chars reads "inf" and "nan" as numbers, so the finite test is what refuses them; an
  // overflowing number is refused through the error code.
  if (error != std::errc() || stop != text.data() + end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The first word of a number entry's text (units and annotations follow it).
std::string first_word(const std::string &text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const std::size_t end = text.find_first_of(" \t", begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Goes by the first letter: T or t is true, F or f is false. After an o the second letter decides,
// so "on" is true and "off" false. Otherwise a number is true unless it is 0, and a word such as
// "yes" gives no value. Blank text counts as false.
std::optional<bool> read_bool(const std::string &text) {
  const std::string word = first_word(text);
  if (word.empty()) return false;
  const char c = word[0];
  if (c == 'T' || c == 't') return true;
  if (c == 'F' || c == 'f') return false;
  if ((c == 'o' || c == 'O') && word.size() > 1) return word[1] == 'n' || word[1] == 'N';
  if (const std::optional<double> number = read_number(word)) return *number != 0;
  return std::nullopt;
}

std::string number_text(double value) {
  char text[64];
  // Seventeen significant digits identify any finite double, so this text is a sound fallback. It
  // is also what a NaN gets, since a NaN never equals itself in the loop below.
  std::snprintf(text, sizeof text, "%.17g", value);
  // The shortest text that reads back as the value.
  for (int precision = 1; precision <= 17; ++precision) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*g", precision, value);
    // For 3.5, one digit gives "4", which reads back as another value; two digits give "3.5" and
    // the loop stops.
    if (std::strtod(shorter, nullptr) == value) return shorter;
  }
  return text;
}

// The whole numbers the entry's type holds; none for an entry of another
// kind. 32-bit floats hold whole numbers up to their largest value.
struct Whole_range {
  double lowest, highest;
};
// Doubles hold every 32-bit integer exactly, so the integer bounds below are not rounded.
std::optional<Whole_range> whole_range(std::uint32_t kind) {
  switch (kind) {
    case ORVEX::VV_type::nat8:
      return Whole_range{0, 255};
    case ORVEX::VV_type::int8:
      return Whole_range{-128, 127};
    case ORVEX::VV_type::nat16:
      return Whole_range{0, 65535};
    case ORVEX::VV_type::int16:
      return Whole_range{-32768, 32767};
    case ORVEX::VV_type::nat32:
      return Whole_range{0, 4294967295.0};
    case ORVEX::VV_type::int32:
      return Whole_range{-2147483648.0, 2147483647.0};
    case ORVEX::VV_type::float32:
      return Whole_range{-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
    case ORVEX::VV_type::float64:
      return Whole_range{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    default:
      return std::nullopt;
  }
}

// Both bounds are included. Entries of a kind without a range, such as strings and dates, never
// fit.
bool fits(const ORVEX::VV_abstract_entry &entry, double number) {
  const std::optional<Whole_range> range = whole_range(entry.get_type());
  return range && std::isfinite(number) && number >= range->lowest && number <= range->highest;
}

}  // namespace

// The record is not const because its structure may have to be requested before there are entries
// to walk. Fields keep the order of the walk, and repeated keys are all listed, although a lookup
// by key finds only the first.
std::vector<Field_definition> field_definitions(ORVEX::Data_record &record) {
  if (!record.has_structure()) record.expect_structure(false);
  std::vector<Field_definition> fields;
  for_each_entry(record, [&fields](ORVEX::VV_abstract_entry &entry) {
    Field_definition field;
    field.name = key_of(entry);
    field.type = type_of(entry.get_type());
    if (has_width(field.type)) field.size = entry.get_max_strlen();
    fields.push_back(std::move(field));
    return true;
  });
  return fields;
}

// Splits the code into year and day of the year: 2021032 is day 32 of 2021. That year starts
// 737790 days after the origin, so the result is 737822. The day of the year already counts from
// 1, which makes the origin day 1 with no further correction.
std::optional<Day_number> day_number_of_date32(std::int32_t date32) {
  if (date32 <= 0) return std::nullopt;
  const int year = date32 / 1000;
  const unsigned day_of_year = unsigned(date32 % 1000);
  const ch::year y{year};
  if (!y.ok() || day_of_year < 1 || day_of_year > (y.is_leap() ? 366u : 365u)) return std::nullopt;
  const ch::sys_days first = ch::sys_days(y / ch::January / 1);
  const ch::sys_days origin = ch::sys_days(ch::year{1} / ch::January / 1);
  return Day_number{std::int32_t((first - origin).count() + day_of_year)};
}

std::optional<std::int32_t> date32_of_day_number(Day_number day) {
  if (day.days < 1 || day.days > 3652059) return std::nullopt;  // 1 January 1 to 31 December 9999
  // Day 1 is the origin itself, hence the - 1. Day 366 lies 365 days later, on 1 January of year
  // 2, and the return line makes that 2 * 1000 + 0 + 1 = 2001.
  const ch::sys_days date = ch::sys_days(ch::year{1} / ch::January / 1) + ch::days(day.days - 1);
  const ch::year_month_day ymd(date);
  const ch::sys_days first = ch::sys_days(ymd.year() / ch::January / 1);
  return std::int32_t(int(ymd.year()) * 1000 + (date - first).count() + 1);
}

// Returns the first entry whose key matches exactly, or null. The entry belongs to the record and
// must not be used after it.
ORVEX::VV_abstract_entry *find_field_entry(const ORVEX::Data_record &record, const std::string &key) {
  ORVEX::VV_abstract_entry *found = nullptr;
  for_each_entry(record, [&](ORVEX::VV_abstract_entry &entry) {
    if (key_of(entry) != key) return true;
    found = &entry;
    return false;
  });
  return found;
}

// An entry whose text or date cannot be read gives the empty value instead of an error. Numbers
// are taken from the first word, so a unit after them is ignored.
Field_value entry_value(const ORVEX::VV_abstract_entry &entry) {
  const std::string text = text_of(entry);
  switch (type_of(entry.get_type())) {
    case Field_type::small_integer:
    case Field_type::integer:
      if (const std::optional<double> number = read_number(first_word(text)))
        return std::int64_t(std::llround(*number));
      return std::monostate{};
    case Field_type::floating:
      if (const std::optional<double> number = read_number(first_word(text))) return *number;
      return std::monostate{};
    case Field_type::boolean:
      if (const std::optional<bool> value = read_bool(text)) return *value;
      return std::monostate{};
    case Field_type::date:
      // Takes the numeric code straight from the entry, so the result does not depend on how the
      // date is written as text.
      if (const auto *date = dynamic_cast<const ORVEX::VV_date_entry *>(&entry))
        if (const std::optional<Day_number> day = day_number_of_date32(date->get_date32())) return *day;
      return std::monostate{};
    default:
      return text;
  }
}

// The value's own type must suit the field: a whole number may go into a floating field, but a
// double is refused by an integer field even when it is whole. Each refusal returns before the
// entry's text is set, so the old value stays.
bool set_entry_value(ORVEX::VV_abstract_entry &entry, const Field_value &value) {
  const Field_type type = type_of(entry.get_type());
  std::string text;
  if (const auto *number = std::get_if<std::int64_t>(&value)) {
    if (type != Field_type::small_integer && type != Field_type::integer && type != Field_type::floating) return false;
    if (!fits(entry, double(*number))) return false;
    text = std::to_string(*number);
  } else if (const auto *floating = std::get_if<double>(&value)) {
    if (type != Field_type::floating || !fits(entry, *floating)) return false;
    text = number_text(*floating);
  } else if (const auto *flag = std::get_if<bool>(&value)) {
    if (type != Field_type::boolean) return false;
    text = *flag ? "true" : "false";
  } else if (const auto *day = std::get_if<Day_number>(&value)) {
    const std::optional<std::int32_t> date32 = date32_of_day_number(*day);
    if (type != Field_type::date || !date32) return false;
    text = std::to_string(*date32);  // the entry reads a number as a date code
  } else if (const auto *string = std::get_if<std::string>(&value)) {
    if (type != Field_type::string && type != Field_type::blob && type != Field_type::fixed_char) return false;
    if (auto *enumerated = dynamic_cast<ORVEX::VV_enum_entry *>(&entry)) {
      // Only a label the enumeration lists (or a number, for one without
      // labels); anything else leaves the value as it was.
      Enum_abstract &enumeration = enumerated->get_enumeration();
      // Kept so that a refusal restores the old value, whatever set_label did to it before
      // failing.
      const std::int32_t before = enumeration.get_int32();
      if (!enumeration.set_label(string->c_str())) {
        enumeration.set_int32(before);
        return false;
      }
      // The enumeration has been changed directly, so the text route at the end is skipped.
      return true;
    }
    text = *string;
  } else {
    return false;
  }
  entry.set_str(text.c_str());
  return true;
}

// The empty value gives empty text. Dates come out as year-month-day, the form that
// field_value_of_text reads back.
std::string field_text(const Field_value &value) {
  if (const auto *number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto *floating = std::get_if<double>(&value)) return number_text(*floating);
  if (const auto *flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const auto *string = std::get_if<std::string>(&value)) return *string;
  if (const auto *day = std::get_if<Day_number>(&value)) {
    // The day number is not checked here, so the caller must pass one in range; day 1 prints as
    // 0001-01-01.
    const ch::year_month_day ymd(ch::sys_days(ch::year{1} / ch::January / 1) + ch::days(day->days - 1));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
  }
  return {};
}

namespace {

// The cell's text into the value of the field type; false when it does not
// read. (A value filled in place, not returned inside an optional, keeps
// GCC 12 from its maybe-uninitialized false positive on the variant.)
bool read_field_text(Field_type type, const std::string &text, Field_value &value) {
  switch (type) {
    case Field_type::small_integer:
    case Field_type::integer: {
      const std::optional<double> number = read_number(text);
      // "1e3" passes as 1000 and "1.5" fails. The limit lies just below 2 to the power 53, up to
      // which a double holds every whole number exactly.
      if (!number || *number != std::trunc(*number) || std::fabs(*number) > 9.0e15) return false;
      value.emplace<std::int64_t>(std::int64_t(*number));
      return true;
    }
    case Field_type::floating: {
      const std::optional<double> number = read_number(text);
      if (!number) return false;
      value.emplace<double>(*number);
      return true;
    }
    case Field_type::boolean:
      // Stricter than read_bool: exactly these four spellings, so "True" or "on" is refused.
      if (text != "true" && text != "1" && text != "false" && text != "0") return false;
      value.emplace<bool>(text == "true" || text == "1");
      return true;
    case Field_type::date: {
      int year = 0;
      unsigned month = 0, day = 0;
      char end = 0;
      // The extra %c catches trailing characters: "2021-02-01x" fills four items instead of three
      // and is refused.
      if (std::sscanf(text.c_str(), "%d-%u-%u%c", &year, &month, &day, &end) != 3) return false;
      const ch::year_month_day ymd{ch::year{year}, ch::month{month}, ch::day{day}};
      // ok() refuses days the calendar lacks, such as 29 February 2001. The year limits match the
      // range that date32_of_day_number accepts.
      if (!ymd.ok() || year < 1 || year > 9999) return false;
      const ch::sys_days origin = ch::sys_days(ch::year{1} / ch::January / 1);
      value.emplace<Day_number>(Day_number{std::int32_t((ch::sys_days(ymd) - origin).count() + 1)});
      return true;
    }
    default:
      value.emplace<std::string>(text);
      return true;
  }
}

}  // namespace

// The field type is all that is known here, so ranges are not checked: "70000" reads as a
// small_integer and is refused only when set_entry_value compares it with the entry's kind.
std::optional<Field_value> field_value_of_text(Field_type type, const std::string &text) {
  std::optional<Field_value> value(std::in_place);
  if (!read_field_text(type, text, *value)) value.reset();
  return value;
}

}  // namespace datasets
