/*
 * Checks a tabular format description against parameter records and returns the problems as line
 * numbers with causes. The file is read twice over: once through the parameter reader, which fills
 * the records, and once as plain text, line by line, so that a problem can be tied to its line.
 * The text pass looks up sections and keys in the records as they stand, so they must be filled
 * beforehand. A separate query lists column sections that a record holds but the reader did not
 * encounter in the file.
 */
#include "convert/tabular/format_description_check.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "convert/tabular/kd_tabular_file_format.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "orvex/validate/labeled_units_enum.h"
#include "platform/os/file_system.h"

namespace ZEB {

namespace {

// Empty text is refused, so a lone sign or a bare prefix can't pass as a number. The radix bounds
// the digits: with radix 8, "17" passes and "19" fails, because 9 is not below 8.
bool digits_of_radix(std::string_view text, unsigned radix) {
  if (text.empty()) return false;
  for (const char c : text) {
    const int digit = ORVEX::ascii::hex_digit_value(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= radix) return false;
  }
  return true;
}

// Radix 0 means the text chooses: "0x1F" is tested as hexadecimal, "31" as decimal. Radix 16 takes
// the digits with or without the prefix. One leading "+" is dropped first, so "+0x1F" passes too,
// while "-1" fails on its sign.
bool is_unsigned_text(std::string_view text, unsigned radix) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // At least one character must follow the prefix. "0x" alone is therefore tested as ordinary
  // digits and fails at the "x".
  const bool hex_prefix = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if ((radix == 16 || radix == 0) && hex_prefix) return digits_of_radix(text.substr(2), 16);
  return digits_of_radix(text, radix == 0 ? 10 : radix);
}

bool is_signed_text(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return digits_of_radix(text, 10);
}

// The radix is asked of the concrete unsigned types, hence one cast for each width. Any other
// entry counts as decimal.
unsigned radix_of(const ORVEX::VV_abstract_entry &entry) {
  if (const auto *e = dynamic_cast<const ORVEX::VV_nat8_entry *>(&entry)) return e->get_radix();
  if (const auto *e = dynamic_cast<const ORVEX::VV_nat16_entry *>(&entry)) return e->get_radix();
  if (const auto *e = dynamic_cast<const ORVEX::VV_nat32_entry *>(&entry)) return e->get_radix();
  return 10;
}

// Why the value does not suit the entry; empty when it does. An empty value
// leaves the key at its default.
// The column keys of the older library generation's descriptions (those the
// report format editor writes): read and ignored by this build, no typing
// errors. Its "spread" is a flag there.
bool older_generation_column_key(std::string_view section, std::string_view key) {
  // Taking the first seven characters is fine for shorter names as well: substr clips at the end,
  // and the comparison then fails.
  if (section.substr(0, 7) != "column:") return false;
  for (const char *older : {"name_subsection", "description_URL", "width", "label", "columns", "missing", "sheet"})
    if (key == older) return true;
  return false;
}

bool older_generation_spread(std::string_view section, std::string_view key, std::string_view value) {
  return section.substr(0, 7) == "column:" && key == "spread" && (value == "true" || value == "false");
}

// Blanks around the value are ignored for the test, but the message quotes the value as written.
// Numbers are tested for their form, not their range: "300" passes for a nat8 entry. The entry is
// not const because testing a label sets it in the entry's enumeration, so pass records whose
// contents may change.
std::string value_fault(ORVEX::VV_abstract_entry &entry, std::string_view key, std::string_view value) {
  const std::string_view text = ORVEX::ascii::trimmed(value);
  if (text.empty()) return {};
  const std::string quoted = "\"" + std::string(key) + "=" + std::string(value) + "\"";
  switch (entry.get_type()) {
    case ORVEX::VV_type::nat8:
    case ORVEX::VV_type::nat16:
    case ORVEX::VV_type::nat32:
      if (!is_unsigned_text(text, radix_of(entry))) return quoted + ": the value is no number";
      return {};
    case ORVEX::VV_type::int8:
    case ORVEX::VV_type::int16:
    case ORVEX::VV_type::int32:
      if (!is_signed_text(text)) return quoted + ": the value is no number";
      return {};
    case ORVEX::VV_type::float32:
    case ORVEX::VV_type::float64:
      if (!ORVEX::number_in_field(text)) return quoted + ": the value is no number";
      return {};
    case ORVEX::VV_type::enumeration: {
      auto *enumerated = dynamic_cast<ORVEX::VV_enum_entry *>(&entry);
      if (!enumerated) return {};
      ORVEX::Enum_abstract &enumeration = enumerated->get_enumeration();
      const std::string label(text);
      // Units come before the general case because their verdict is read from label_unread() after
      // the label is set, not from the result of set_label().
      if (auto *units = dynamic_cast<ORVEX::Labeled_units_enum *>(&enumeration)) {
        units->set_label(label.c_str());
        if (units->label_unread()) return quoted + ": the units label names no units";
        return {};
      }
      if (!enumeration.set_label(label.c_str())) return quoted + ": the value is not one of the key's labels";
      return {};
    }
    // Entries of the remaining types, text for instance, accept whatever is written.
    default:
      return {};
  }
}

// The entry the records declare for the key in the section, or none.
ORVEX::VV_abstract_entry *declared_entry(std::initializer_list<ORVEX::Data_record *> records, std::string_view section,
                                         std::string_view key) {
  // Records are asked in the order given and the first real declaration wins. An unexpected entry
  // merely echoes what a file held, so it doesn't end the search: a later record may still declare
  // the key. The pointer returned belongs to the record.
  for (ORVEX::Data_record *record : records) {
    ORVEX::VV_Section *found = record->find_section(section);
    if (!found) continue;
    ORVEX::VV_abstract_entry *entry = found->find_entry(key);
    if (entry && entry->get_type() != ORVEX::VV_type::unexpected) return entry;
  }
  return nullptr;
}

// Whether a record declares the section: it holds an entry that is not one
// of the unexpected entries (a record that keeps those makes any section).
bool declares_section(std::initializer_list<ORVEX::Data_record *> records, std::string_view section) {
  for (ORVEX::Data_record *record : records) {
    const ORVEX::VV_Section *found = record->find_section(section);
    if (!found) continue;
    bool declared = false;
    // The walk visits every item, so the flag is accumulated with "or"; a later unexpected entry
    // can't undo an earlier declared one.
    ORVEX::for_each_item(found->get_entries(), [&](ORVEX::Item *item) {
      if (const auto *entry = dynamic_cast<const ORVEX::VV_abstract_entry *>(item))
        declared = declared || entry->get_type() != ORVEX::VV_type::unexpected;
    });
    if (declared) return true;
  }
  return false;
}

bool declares_family(std::initializer_list<ORVEX::Data_record *> records, std::string_view family) {
  for (ORVEX::Data_record *record : records)
    if (record->find_enumerated_section(family)) return true;
  return false;
}

// The description read into the record, its structure kept, to be followed.
void read_to_follow(const std::string &file_name, ORVEX::Data_record &record) {
  ORVEX::VV_File file(file_name.c_str(), true);
  file.read_for_use_only();
  file.get(record);
}

}  // namespace

// Problems come back in line order. The list is also empty when the file can't be opened or no
// record is given, so an empty result alone doesn't show that a description was read. The order of
// the records matters: the first names the section in force before any header.
std::vector<Format_description_problem> format_description_problems(
    const std::string &file_name, std::initializer_list<ORVEX::Data_record *> records) {
  std::vector<Format_description_problem> problems;
  // A folder, FIFO or device is refused at once (never waited on or read
  // without end): the description's reader names it.
  std::ifstream in;
  if (!platform::os::open_regular(file_name, in) || records.size() == 0) return problems;
  // Keys above the first header belong to the first record's primary section. The size test above
  // keeps this dereference valid.
  std::string section = (*records.begin())->get_primary_section_name();
  bool in_inherit = false;
  std::string line;
  unsigned number = 0;
  // The line number is captured by reference, so each problem carries the number of the line being
  // handled, counted from 1 with blank and comment lines included.
  const auto fault = [&](const std::string &cause) { problems.push_back({number, cause}); };
  while (std::getline(in, line)) {
    ++number;
    // Tested on the raw line, so control bytes inside a comment are reported too. The cast to
    // unsigned keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and being
    // taken for control bytes.
    const bool control = std::any_of(line.begin(), line.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u < 0x20 && c != '\t' && c != '\r';
    });
    if (control) {
      fault("the line holds control bytes: this is no text description");
      continue;
    }
    // As the parameter reader takes lines: a comment runs from the first "#".
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Lines left empty by the stripping end here, which also makes the front() call below valid.
    if (line.empty()) continue;
    const std::string_view text = line;
    const std::size_t close = text.find(']');
    if (text.front() == '[' && close != std::string_view::npos) {
      // The name is what stands between the brackets: for "[column:2]" the "]" is at index 9, so 8
      // characters are taken from index 1. Text after the bracket is ignored.
      section = std::string(text.substr(1, close - 1));
      in_inherit = section == "inherit";
      if (!in_inherit && !declares_section(records, section)) fault("unknown section [" + section + "]");
      continue;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
      fault("\"" + line.substr(0, 60) + (line.size() > 60 ? "..." : "") +
            "\" is neither a [section] header nor a key=value line");
      continue;
    }
    // Keys under [inherit] are not looked up in the records, though a line without "=" has already
    // been reported there.
    if (in_inherit) continue;
    const std::string_view key = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    // A count key is matched to a family of numbered sections, not to an entry: "column:count=3"
    // asks whether a record has the family "column". It is handled before the section lookup, so
    // the current section plays no part in the verdict. Unlike an ordinary key, it may not be left
    // empty.
    if (const std::size_t count = key.find(":count"); count != std::string_view::npos) {
      if (!declares_family(records, key.substr(0, count)))
        fault("unknown key \"" + std::string(key) + "\" in [" + section + "]");
      else if (!is_unsigned_text(ORVEX::ascii::trimmed(value), 10))
        fault("\"" + line + "\": the value is no number");
      continue;
    }
    if (!declares_section(records, section)) continue;  // reported at its header
    ORVEX::VV_abstract_entry *entry = declared_entry(records, section, key);
    // The lookup comes first, so an older key that a record does declare is still checked as a
    // normal entry.
    if (!entry && older_generation_column_key(section, key)) continue;
    // This stands ahead of the value check so that "spread=true" passes even where the entry is
    // declared with another type. Any other value of "spread" goes on to the checks below.
    if (older_generation_spread(section, key, value)) continue;
    if (!entry) {
      fault("unknown key \"" + std::string(key) + "\" in [" + section + "]");
      continue;
    }
    if (const std::string cause = value_fault(*entry, key, value); !cause.empty()) fault(cause);
  }
  return problems;
}

// Two records share one file, and a key is known if either declares it. The description goes first
// in the list and so supplies the primary section name. Both are local, so labels set during the
// check are gone on return.
std::vector<Format_description_problem> tabular_format_description_problems(
    const std::string &file_name, const ORVEX::Tabular_column::Key_set *column_keys) {
  KD_tabular_file_format description;
  description.column_keys = column_keys;
  KD_common_tabular_file_format layout;
  layout.reset();
  read_to_follow(file_name, description);
  read_to_follow(file_name, layout);
  return format_description_problems(file_name, {&description, &layout});
}

// Names come back in the record's section order. If the record holds "column:1" and "column:2" and
// just the second was encountered, the result is "column:1".
std::vector<std::string> undescribed_columns(const std::string &file_name,
                                             const ORVEX::Tabular_column::Key_set *column_keys) {
  KD_tabular_file_format description;
  description.column_keys = column_keys;
  read_to_follow(file_name, description);
  std::vector<std::string> missing;
  ORVEX::for_each_item(description.get_sections(), [&](ORVEX::Item *item) {
    const auto *section = dynamic_cast<const ORVEX::VV_Section *>(item);
    if (section && section->get_name().starts_with("column:") && !section->is_encountered())
      missing.push_back(section->get_name());
  });
  return missing;
}

}  // namespace ZEB
