#include "orvex/parameters/vv_data_source.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/container/container.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX {

void VV_Data_source::reset_parser() {
  current_section = nullptr;
  in_inherit_block = false;
  dropping_section = false;
  entries_made_by_reading.clear();
}

namespace {

// Whether a registered family names the section as one of its elements
// beyond its current count.
bool names_stale_element(const Data_record &record, std::string_view name) {
  return find_item(record.get_enumerated_sections(), [name](Item *item) {
           return static_cast<const VV_enumerated_section *>(item)->names_element_beyond_count(name);
         }) != nullptr;
}

// The element "name:i" of a registered family that the older name "name_i"
// stands for, declared or not.
std::string older_element_name(const Data_record &record, std::string_view name) {
  const std::size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos || underscore + 1 == name.size()) return {};
  const std::string_view digits = name.substr(underscore + 1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  const std::string_view label = name.substr(0, underscore);
  if (!record.find_enumerated_section(label)) return {};
  std::string element(label);
  (element += ':') += digits;
  return element;
}

// The older element name "name_i" of a declared element "name:i".
std::string declared_element_name(const Data_record &record, std::string_view name) {
  std::string element = older_element_name(record, name);
  return !element.empty() && record.find_section(element) ? element : std::string();
}

// The family that an older count key names: "name:count", else
// "name_count", else a key ending in "s" ("names=3").
VV_enumerated_section *older_count_family(const Data_record &record, std::string_view key) {
  for (const std::string_view mark : {std::string_view(":count"), std::string_view("_count")}) {
    const std::size_t at = key.find(mark);
    if (at != std::string_view::npos) return record.find_enumerated_section(key.substr(0, at));
  }
  if (key.size() > 1 && key.back() == 's') return record.find_enumerated_section(key.substr(0, key.size() - 1));
  return nullptr;
}

}  // namespace

int VV_Data_source::parse_line(Data_record &record, std::string_view line, bool no_assign) {
  if (line_rules.leading_blanks_skipped) {
    const std::size_t first = line.find_first_not_of(" \t");
    line.remove_prefix(first == std::string_view::npos ? line.size() : first);
    if (line.empty()) return line_unused;
  }
  if (!current_section && !dropping_section && line_rules.lines_before_first_header_stored)
    current_section = record.get_current_section();

  if (!line.empty() && line.front() == '[') {
    const std::size_t close = line.find(']');
    if (close != std::string_view::npos) {
      in_inherit_block = false;
      dropping_section = false;
      std::string_view name =
          line_rules.header_name_to_last_but_one ? line.substr(1, line.size() - 2) : line.substr(1, close - 1);
      std::string element_name;
      if (line_rules.older_count_keys && !record.find_section(name)) {
        element_name = declared_element_name(record, name);
        if (!element_name.empty()) {
          name = element_name;
        } else if (no_assign && names_stale_element(record, older_element_name(record, name))) {
          // An element removed since, under its older name, is not brought
          // back either.
          current_section = nullptr;
          dropping_section = true;
          return line_header_dropped;
        }
      }
      if (name == "inherit" && line_rules.inheritance) {
        in_inherit_block = true;
        return line_header_dropped;
      }
      // Re-reading the old file for a rewrite: elements removed since are
      // not brought back.
      if (no_assign && names_stale_element(record, name)) {
        current_section = nullptr;
        dropping_section = true;
        return line_header_dropped;
      }
      current_section = record.set_current_section(name);
      if (!current_section) {
        dropping_section = true;
        return line_header_dropped;
      }
      current_section->set_encountered(true);
      return line_header;
    }
  }

  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    if (line_rules.bare_lines_verbatim && current_section && !in_inherit_block && !dropping_section) {
      // Read again for a rewrite, the record already holds the file's lines.
      if (!no_assign) current_section->append_entry(std::make_unique<VV_bare_line_entry>(line));
      return line_stored;
    }
    if (line_rules.bare_lines_kept && current_section) {
      // Each later line without "=" of a section replaces the text of the
      // one before, also when the file is read again for a rewrite: the
      // entry a line of this very reading made is the file's own.
      const VV_abstract_entry *held = current_section->find_entry({});
      const VV_abstract_entry *made =
          current_section->add_entry({}, line, no_assign && !(held && held->is_encountered()), true);
      if (made && !held) entries_made_by_reading.insert(made);
    }
    return current_section || dropping_section ? line_stored : line_unused;
  }
  std::string_view key = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);

  if (in_inherit_block) {
    if (line_rules.inherited_names_recorded) {
      if (record.get_inherit_list().is_empty()) {
        uint32_t first = 0;
        const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), first);
        record.set_inherit_first_number(failure == std::errc() && end == key.data() + key.size() ? first : 0);
      }
      record.ref_inherit_list().add_string(std::string(value));
    }
    if (resolve_inheritance) {
      in_inherit_block = false;
      if (!read_inherited_file(record, key, value)) {
        unread_inherited.emplace_back(value);
        inherit_failures.push_back(std::exchange(last_inherit_failure, {}));
      }
      in_inherit_block = true;
    }
    return line_stored;
  }

  if (dropping_section) return line_stored;
  int code = line_stored;
  const std::size_t count_mark = key.find(":count");
  VV_enumerated_section *family = nullptr;
  std::string count_key;
  if (line_rules.older_count_keys) {
    if ((family = older_count_family(record, key))) {
      // The value goes to the family's count entry where the section has it.
      count_key = family->get_label() + ":count";
      if (current_section && current_section->find_entry(count_key)) key = count_key;
    }
  } else if (count_mark != std::string_view::npos) {
    family = record.find_enumerated_section(key.substr(0, count_mark));
  }
  if (family) {
    code = line_applied;
    const std::string value_text(value);
    // A damaged count gives no elements when it is negative or beyond 16
    // bits, and no more elements than the text has bytes otherwise.
    const int32_t given = ORVEX_str_to_int32(value_text.c_str(), 10);
    const auto count =
        given < 0 || given > UINT16_MAX ? uint16_t{0} : static_cast<uint16_t>(std::min<uint64_t>(given, text_size));
    family->set_count(count, no_assign);
    if (count == 0 && line_rules.zero_count_sets_up && !no_assign) {
      // The elements the record already holds are declared.
      const uint32_t held = family->get_element_count();
      family->set_count(static_cast<uint16_t>(std::min<uint32_t>(held, UINT16_MAX)), false);
    }
    if (family->get_count() != 0 && (count != 0 || line_rules.zero_count_sets_up))
      family->setup_structure(record, false);
  }
  if (current_section && record.ignores_key(current_section->get_name(), key)) return line_stored;
  if (current_section) {
    // The count entry is bound to the family's count: it must not replace
    // the bounded count with the raw number of a damaged line.
    const uint16_t bounded = family ? family->get_count() : uint16_t{0};
    VV_Section *declaring = record.section_declaring(*current_section, key);
    apply_date_time_form(declaring->find_entry(key));
    // Where lines without "=" are kept under the empty key, the empty key is
    // a key like any other ("=text" is stored under it). A key given twice
    // keeps the later value: an undeclared entry that a line of this very
    // reading made is the file's own, also when the file is read again for
    // a rewrite.
    const VV_abstract_entry *held = declaring->find_entry(key);
    const bool made_by_this_reading =
        held && dynamic_cast<const VV_unexpected_entry *>(held) && entries_made_by_reading.contains(held);
    const VV_abstract_entry *entry =
        declaring->add_entry(key, value, no_assign && !made_by_this_reading, line_rules.bare_lines_kept);
    if (entry && !held) entries_made_by_reading.insert(entry);
    if (family) family->ref_count() = bounded;
    code = entry && !dynamic_cast<const VV_unexpected_entry *>(entry) ? line_applied : line_stored;
  }
  return code;
}

void VV_Data_source::apply_date_time_form(VV_abstract_entry *entry) const {
  using Profile = VV_datetime64_entry::Profile;
  if (line_rules.date_times == Line_rules::Date_times::as_declared) return;
  if (auto *date_time = dynamic_cast<VV_datetime64_entry *>(entry))
    date_time->use_legacy_tools_profile(line_rules.date_times == Line_rules::Date_times::legacy_tools_earlier
                                            ? Profile::legacy_tools_earlier
                                            : Profile::legacy_tools_later);
}

}  // namespace ORVEX
