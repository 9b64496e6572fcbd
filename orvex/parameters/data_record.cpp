/*
 * Builds and looks up the structure that ties a record's variables to the sections and keys of a
 * file. Declarations go to the current section, a cursor shared by nearly all methods here:
 * set_current_section moves it, and the expect methods add entries where it stands. Sections are
 * created freely until the structure is marked complete; after that an unknown name gives none
 * unless unexpected entries are preserved. Most entry declarations pass through declare, which
 * makes repeating them harmless. Array declarations are built from the single-entry ones, and
 * resolve_directory_entries later walks the finished sections to qualify their paths.
 */
#include "orvex/parameters/data_record.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"

namespace ORVEX {

Data_record::Data_record(std::string_view primary_section_name) : primary_section_name(primary_section_name) {
  // Uses the member, since the parameter of the same name hides it. The structure is not complete
  // yet, so a name that is not empty creates the section at once.
  set_current_section(this->primary_section_name);
}

Data_record::~Data_record() = default;

// The cursor and the name lookup hold plain pointers into sections, so they are emptied before the
// sections go. The aliases are dropped too and have to be registered again with the next
// declarations, while ignored keys, read-only names and writer stamps stay.
void Data_record::delete_structure() {
  current_section = nullptr;
  sections_by_name.clear();
  section_aliases.clear();
  sections.delete_all_items();
  enumerated_sections.delete_all_items();
  structure_complete = false;
}

bool Data_record::expect_structure(bool) {
  // Reopens the structure so that new sections can be created. Sections and entries already
  // present are kept, and declaring them again finds them.
  structure_complete = false;
  set_current_section(get_primary_section_name());
  return true;
}

bool Data_record::get_start() {
  const std::string primary = get_primary_section_name();
  set_current_section(primary);
  // A structure declared earlier is reused, so its entries keep their bindings from one reading to
  // the next.
  if (!has_structure()) expect_structure(false);
  // The declarations may have left another section current; reading has to start from the primary
  // one.
  set_current_section(primary);
  return true;
}

// ---- Sections ------------------------------------------------------------------

VV_Section *Data_record::find_section(std::string_view name) const {
  const auto found = sections_by_name.find(std::string(name));
  return found == sections_by_name.end() ? nullptr : found->second;
}

VV_Section *Data_record::append_section(std::string_view name) {
  // The list takes ownership and the map keeps a plain pointer for lookup. emplace does not
  // replace an existing name, so the first section of a name remains the one found.
  auto *section = new VV_Section(name);
  sections.append(section);
  sections_by_name.emplace(section->get_name(), section);
  return section;
}

VV_Section *Data_record::set_current_section(std::string_view name) {
  if (name.empty()) return current_section;
  // The exact name wins over an alias. With the alias "ground" for "soil", asking for "ground"
  // gives "soil" only when no section "ground" exists.
  current_section = find_section(name);
  for (auto alias = section_aliases.begin(); !current_section && alias != section_aliases.end(); ++alias)
    if (alias->first == name) current_section = find_section(alias->second);
  // On a complete structure that does not preserve unexpected entries, an unknown name leaves no
  // current section. The caller gets null, and get_current_section would then fall back to the
  // primary section.
  if (!current_section && (!structure_complete || preserve_unexpected)) current_section = append_section(name);
  return current_section;
}

bool Data_record::add_alias(std::string_view actual_key, std::string_view alias_text) {
  return get_current_section()->add_alias(actual_key, alias_text);
}

bool Data_record::alias_section(std::string_view alias, std::string_view actual) {
  // The pair is compared, not the alias alone, so one alias can be registered for several
  // sections.
  for (const auto &[known_alias, known_actual] : section_aliases)
    if (known_alias == alias && known_actual == actual) return false;
  section_aliases.emplace_back(alias, actual);
  return true;
}

VV_Section *Data_record::section_declaring(VV_Section &section, std::string_view key) const {
  // The section's own declaration takes precedence, so an alias never diverts a key that the
  // section itself holds.
  if (section.find_entry(key)) return &section;
  for (const auto &[alias, actual] : section_aliases) {
    if (alias != section.get_name()) continue;
    // find_section neither creates a section nor moves the cursor, so this query leaves the record
    // as it was. An alias whose target has not been declared is passed over.
    VV_Section *aliased = find_section(actual);
    if (aliased && aliased != &section && aliased->find_entry(key)) return aliased;
  }
  return &section;
}

void Data_record::ignore_key(std::string_view section, std::string_view key) {
  // Keeps the list free of duplicates.
  if (!ignores_key(section, key)) ignored_keys.emplace_back(section, key);
}

void Data_record::stop_ignoring_key(std::string_view section, std::string_view key) {
  std::erase_if(ignored_keys, [&](const auto &ignored) { return ignored.first == section && ignored.second == key; });
}

bool Data_record::ignores_key(std::string_view section, std::string_view key) const {
  return std::any_of(ignored_keys.begin(), ignored_keys.end(),
                     [&](const auto &ignored) { return ignored.first == section && ignored.second == key; });
}

// Does not return null, which lets the declarations use the result unchecked. Looking the primary
// section up can fail when the structure is complete and that section is absent, hence the second
// step, which appends it regardless.
VV_Section *Data_record::get_current_section() {
  if (!current_section) set_current_section(get_primary_section_name());
  if (!current_section)  // the primary section exists whatever the structure's state
    current_section = append_section(get_primary_section_name());
  return current_section;
}

// ---- Declarations --------------------------------------------------------------

template <typename Make>
VV_abstract_entry *Data_record::declare(std::string_view key, Make &&make) {
  VV_Section *section = get_current_section();
  // make runs only for a new key. On a repeated declaration the variable, caption and limits
  // passed are therefore ignored, and the entry stays bound to the variable of the first call.
  if (VV_abstract_entry *existing = section->find_entry(key)) return existing;
  VV_abstract_entry *entry = section->append_entry(make());
  // Applied once, at creation; switching the older forms on later does not alter entries that
  // already exist.
  if (older_text_forms) apply_text_form(*entry);
  return entry;
}

void Data_record::apply_text_form(VV_abstract_entry &entry, uint8_t validated_decimals) const {
  if (!older_text_forms) return;
  if (auto *date = dynamic_cast<VV_date_entry *>(&entry)) date->set_text_form(true);
  // 0xFF means that no decimals were given and selects 10; a validated number with 2 decimals
  // passes 2 and is written with two.
  if (entry.get_type() == VV_type::float32)
    entry.set_number_format(&fixed_decimals_format(validated_decimals == 0xFF ? 10 : validated_decimals));
}

VV_abstract_entry *Data_record::expect_string(std::string_view key, std::string &variable, uint16_t max_length,
                                              std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_string_entry>(key, variable, max_length, caption, hint); });
}

VV_abstract_entry *Data_record::expect_directory_entry_name(std::string_view key, OS::Directory_entry_name &path,
                                                            uint16_t max_length, std::string_view caption,
                                                            std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_directory_entry_entry>(key, path, max_length, caption, hint); });
}

VV_abstract_entry *Data_record::expect_int8(std::string_view key, int8_t &variable, std::string_view caption,
                                            std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_int8_entry>(key, variable, caption, hint); });
}

VV_abstract_entry *Data_record::expect_int16(std::string_view key, int16_t &variable, std::string_view caption,
                                             std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_int16_entry>(key, variable, caption, hint); });
}

VV_abstract_entry *Data_record::expect_int32(std::string_view key, int32_t &variable, std::string_view caption,
                                             std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_int32_entry>(key, variable, caption, hint); });
}

VV_abstract_entry *Data_record::expect_nat8(std::string_view key, uint8_t &variable, uint8_t radix,
                                            std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_nat8_entry>(key, variable, radix, caption, hint); });
}

VV_abstract_entry *Data_record::expect_nat16(std::string_view key, uint16_t &variable, uint8_t radix,
                                             std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_nat16_entry>(key, variable, radix, caption, hint); });
}

VV_abstract_entry *Data_record::expect_nat32(std::string_view key, uint32_t &variable, uint8_t radix,
                                             std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_nat32_entry>(key, variable, radix, caption, hint); });
}

VV_abstract_entry *Data_record::expect_float32(std::string_view key, float &variable, std::string_view caption,
                                               std::string_view hint) {
  return declare(key, [&] {
    auto entry = std::make_unique<VV_float32_entry>(key, variable, caption, hint);
    // The test is fixed when the entry is made, so set_number_test has to be called before the
    // declaration; declaring the key again does not renew it.
    entry->set_number_test(number_test);
    return entry;
  });
}

VV_abstract_entry *Data_record::expect_float64(std::string_view key, double &variable, std::string_view caption,
                                               std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_float64_entry>(key, variable, caption, hint); });
}

VV_abstract_entry *Data_record::expect_bool(std::string_view key, bool &variable, VV_bool_entry::Form form,
                                            std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_bool_entry>(key, variable, form, caption, hint); });
}

VV_abstract_entry *Data_record::expect_char_array(std::string_view key, std::span<char> array, std::string_view caption,
                                                  std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_char_array_entry>(key, array, caption, hint); });
}

VV_abstract_entry *Data_record::expect_date(std::string_view key, Date_abstract &date, uint8_t form,
                                            std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_date_entry>(key, date, form, caption, hint); });
}

VV_abstract_entry *Data_record::expect_datetime64(std::string_view key, Date_time_abstract &date_time,
                                                  const Date_format *date_format, const Time_format *time_format,
                                                  std::string_view caption, std::string_view hint) {
  return declare(key, [&] {
    return std::make_unique<VV_datetime64_entry>(key, date_time, date_format, time_format, caption, hint);
  });
}

VV_abstract_entry *Data_record::expect_datetime64(std::string_view key, Date_time_abstract &date_time, bool formatted,
                                                  std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_datetime64_entry>(key, date_time, formatted, caption, hint); });
}

VV_abstract_entry *Data_record::expect_enum(std::string_view key, Enum_abstract &enumeration, std::string_view caption,
                                            std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_enum_entry>(key, enumeration, caption, hint); });
}

VV_abstract_entry *Data_record::expect_units(std::string_view key, Units_clad &units) {
  return declare(key, [&] { return std::make_unique<VV_units_entry>(key, units); });
}

VV_abstract_entry *Data_record::expect_parameter(Parameter_number &parameter) {
  const char *key = parameter.get_key();
  // A string_view must not be built from a null pointer, so a parameter without a key is declared
  // under the empty one.
  return declare(key ? key : "", [&] { return std::make_unique<VV_parameter_entry>(parameter); });
}

bool Data_record::expect_valid_number(Valid_number &number) {
  // Without alternative units there is nothing to choose between, so no units entries are made.
  if (!number.get_alt_units_codes()) return false;
  VV_Section *section = get_current_section();
  const std::string units_key = number.get_key() + "_units";
  // Appended without looking for an existing key, unlike declare. The caller has to make sure the
  // number is new to the section, as declare_valid does by returning early. A number keyed "depth"
  // gets "depth_units" and "depth_units_shown".
  section->append_entry(std::make_unique<VV_units_entry>(units_key, number.ref_units_code()));
  section->append_entry(std::make_unique<VV_units_entry>(units_key + "_shown", number.ref_shown_units_code()));
  return true;
}

namespace {

// Descriptions may be null, which a string_view cannot be built from.
std::string_view text_or_empty(const char *text) { return text ? std::string_view(text) : std::string_view(); }

// The value entry of a validated number, then its units entries; an entry
// already holding the key is returned alone.
template <typename Entry, typename Number>
VV_abstract_entry *declare_valid(Data_record &record, Number &number) {
  const std::string &key = number.get_key();
  VV_Section *section = record.get_current_section();
  // Returning here also skips the units entries, which would otherwise be appended a second time.
  if (VV_abstract_entry *existing = section->find_entry(key)) return existing;
  auto made = std::make_unique<Entry>(key, number.ref_variable(), text_or_empty(number.get_description1()),
                                      text_or_empty(number.get_description2()));
  // Decided at compile time: an entry type without set_number_test simply leaves this step out, so
  // one template serves float and integer numbers.
  if constexpr (requires { made->set_number_test(Number_test::newest); })
    made->set_number_test(record.get_number_test());
  VV_abstract_entry *entry = section->append_entry(std::move(made));
  // The entry did not pass through declare, so its text form is set here, with the number's own
  // decimals instead of the default. Nothing changes unless the older forms are in use.
  record.apply_text_form(*entry, number.get_decimals());
  // Comes after the value entry, so that the units follow the value in the section.
  record.expect_valid_number(number);
  return entry;
}

}  // namespace

VV_abstract_entry *Data_record::expect_valid_float32(Valid_float32 &number) {
  return declare_valid<VV_float32_entry>(*this, number);
}

VV_abstract_entry *Data_record::expect_valid_int16(Valid_int16 &number) {
  return declare_valid<VV_int16_entry>(*this, number);
}

bool Data_record::expect_verbose(bool &variable, std::string_view key, std::string_view second_key,
                                 std::string_view caption, std::string_view hint) {
  // Both keys bind the same variable, so a file may use either one. The caption and hint passed in
  // belong to the second entry; the first has its fixed caption.
  bool declared = expect_bool(key, variable, VV_bool_entry::form_digit, "Verbose log") != nullptr;
  if (!second_key.empty())
    declared = expect_bool(second_key, variable, VV_bool_entry::form_digit, caption, hint) != nullptr && declared;
  return declared;
}

// ---- Arrays ----------------------------------------------------------------------

std::string Data_record::compose_array_key(uint16_t index, std::string_view prefix, bool with_prefix) {
  // For index 3 and prefix "depth" the key is "depth_3", or just "3" without the prefix.
  std::string key;
  if (with_prefix) (key += prefix) += '_';
  return key += std::to_string(index);
}

void Data_record::enter_array_section(std::string_view name, bool keys_with_prefix) {
  // The section entered here stays current after the array is declared. A caller that goes on with
  // entries of another section has to select that section again.
  if (!keys_with_prefix) set_current_section(name);
}

std::string Data_record::units_key(std::string_view name, bool keys_with_prefix) {
  return keys_with_prefix ? std::string(name) + "_units" : std::string("units");
}

template <typename T, typename Declare>
void Data_record::expect_array(std::string_view name, std::span<T> array, uint8_t first, uint16_t last,
                               bool keys_with_prefix, Declare &&declare_element) {
  enter_array_section(name, keys_with_prefix);
  // The index is wider than last on purpose: a 16-bit index could never exceed last = 65535 and
  // would wrap to 0. Both limits apply, so first 1 and last 5 on an array of 4 declare the
  // elements 1, 2 and 3. The cast loses nothing, as index is at most last.
  for (uint32_t index = first; index <= last && index < array.size(); ++index)
    declare_element(compose_array_key(static_cast<uint16_t>(index), name, keys_with_prefix), array[index]);
}

void Data_record::expect_float32_array(std::string_view name, std::span<float> array, uint8_t first, uint16_t last,
                                       bool keys_with_prefix) {
  expect_array(name, array, first, last, keys_with_prefix,
               [this](const std::string &key, float &element) { expect_float32(key, element); });
}

VV_abstract_entry *Data_record::expect_filename(std::string_view key, legacy::ORVEX::File_name &file_name,
                                                uint16_t max_length, std::string_view caption, std::string_view hint) {
  return declare(key, [&] { return std::make_unique<VV_filename_entry>(key, file_name, max_length, caption, hint); });
}

void Data_record::expect_uint32_array(std::string_view name, std::span<uint32_t> array, uint8_t first, uint16_t last,
                                      uint8_t radix, bool keyed_by_name) {
  expect_array(name, array, first, last, keyed_by_name,
               [this, radix](const std::string &key, uint32_t &element) { expect_nat32(key, element, radix); });
}

void Data_record::expect_date_array(std::string_view name, std::span<Date_clad_32> dates, uint8_t form, uint8_t first,
                                    uint16_t last, bool keyed_by_name) {
  expect_array(name, dates, first, last, keyed_by_name,
               [this, form](const std::string &key, Date_clad_32 &element) { expect_date(key, element, form); });
}

void Data_record::expect_int16_array(std::string_view name, std::span<int16_t> array, uint8_t first, uint16_t last,
                                     bool keys_with_prefix) {
  expect_array(name, array, first, last, keys_with_prefix,
               [this](const std::string &key, int16_t &element) { expect_int16(key, element); });
}

void Data_record::expect_float32_array_with_units_code(std::string_view name, Units_code units, std::span<float> array,
                                                       uint8_t first, uint16_t last, bool keys_with_prefix) {
  enter_array_section(name, keys_with_prefix);
  // The entry needs a variable that outlives this call, so the units live in a holder owned by the
  // record. The holders survive delete_structure; a declaration made after it starts again from
  // the units passed in.
  auto *holder = new Units_code_item(units);
  units_holders.append(holder);
  const std::string key = units_key(name, keys_with_prefix);
  expect_units(key, holder->units);
  // The units the record stores the values in: written with the values, so
  // in a file that inherits only with a value of the file's own.
  if (const VV_Section *section = get_current_section()) mark_writer_stamp(section->get_name(), key);
  expect_float32_array(name, array, first, last, keys_with_prefix);
}

void Data_record::expect_float32_array_with_units_label(std::string_view name, std::string_view units_label,
                                                        std::span<float> array, uint8_t first, uint16_t last,
                                                        bool keys_with_prefix) {
  enter_array_section(name, keys_with_prefix);
  // A redeclaration (the structure made again for writing) keeps the text
  // that was read.
  Units_label_item *holder = nullptr;
  // Holders of both kinds share this list, hence the cast that skips the units codes. The match is
  // by array name alone, whatever the section, and the first one found is taken.
  for_each_item(units_holders, [&](Item *item) {
    auto *existing = dynamic_cast<Units_label_item *>(item);
    if (!holder && existing && existing->array_name == name) holder = existing;
  });
  if (!holder) {
    // The label passed in counts only here, when the array is first declared; afterwards the
    // holder's text is used.
    holder = new Units_label_item(units_label);
    // Without the name the next declaration would not find this holder and would start from the
    // default label again.
    holder->array_name = name;
    units_holders.append(holder);
  }
  expect_string(units_key(name, keys_with_prefix), holder->label, 255);
  expect_float32_array(name, array, first, last, keys_with_prefix);
}

void Data_record::expect_dynamic_float32_array(std::string_view name, Dynamic_array<float> &array, uint8_t first,
                                               Units_code units, bool keys_with_prefix) {
  enter_array_section(name, keys_with_prefix);
  // Code 0 stands for no units, and then neither a holder nor an entry is made.
  if (units != 0) {
    auto *holder = new Units_code_item(units);
    units_holders.append(holder);
    expect_units(units_key(name, keys_with_prefix), holder->units);
  }
  // The count is taken at the time of declaration, so elements added later have no entries until
  // they are declared too. The entries refer to the elements themselves, which must therefore stay
  // in place while the structure exists.
  const uint32_t count = array.get_count();
  for (uint32_t index = first; index < count; ++index)
    expect_float32(compose_array_key(static_cast<uint16_t>(index), name, keys_with_prefix), array.get_ref(index));
}

VV_enumerated_section *Data_record::expect_enumerated_section(std::unique_ptr<VV_enumerated_section> section) {
  // The plain pointer is taken first, because release leaves the unique_ptr empty.
  VV_enumerated_section *registered = section.get();
  enumerated_sections.append(section.release());
  // A family labelled "layer" gets the entry "layer:count", bound to the family's own counter, so
  // reading the entry sets the count directly.
  expect_nat16(registered->get_label() + ":count", registered->ref_count(), 10);
  return registered;
}

VV_enumerated_section *Data_record::find_enumerated_section(std::string_view label) const {
  // The downcasts hold because expect_enumerated_section is the one place that fills this list. A
  // label that is not found gives null.
  return static_cast<VV_enumerated_section *>(find_item(enumerated_sections, [label](Item *item) {
    return static_cast<VV_enumerated_section *>(item)->get_label() == label;
  }));
}

// ---- Paths -------------------------------------------------------------------------

bool Data_record::resolve_directory_entries(const OS::Directory_entry_name &base_directory) {
  uint32_t counted = 0;
  // Walks the plain sections; the numbered families in enumerated_sections are not visited.
  for_each_item(sections, [&](Item *section) {
    for_each_item(static_cast<VV_Section *>(section)->get_entries(), [&](Item *item) {
      auto *entry = dynamic_cast<VV_directory_entry_entry *>(item);
      if (!entry) return;
      OS::Directory_entry_name &path = entry->get_path();
      // A path without a name is left as it is and not counted, so an unset file entry does not
      // turn into the base directory.
      if (!path.has_name_component(true)) return;
      // Relative paths, shortcuts and designated names need the file system to interpret them. If
      // that gives no result the path stays unchanged and goes on to the next test.
      if (path.has_relative_designator() || OS::file_system_engine->is_shortcut(path) || path.is_designated()) {
        if (OS::Entry_name_owned resolved = OS::file_system_engine->render_qualified_name(path, base_directory))
          path.set(*resolved);
      }
      // What is still unqualified is placed directly in the base directory, built from the name
      // and extension alone.
      if (!path.is_qualified(true)) {
        std::wstring name_with_extension;
        path.get_name_with_extension(name_with_extension);
        const OS::Directory_entry_name_concrete joined(base_directory, name_with_extension, OS::entry_type_file);
        path.set(joined);
      }
      // Counts paths that were already qualified as well, so a true result means that a path was
      // present, not that one was changed.
      ++counted;
    });
  });
  return counted > 0;
}

}  // namespace ORVEX
