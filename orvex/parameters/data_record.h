#pragma once
// The bridge between a parameter class and a parameter file. A derived record
// declares, section by section, entries bound to its own member variables
// (expect_structure); the same declarations serve reading a file, writing it
// and the editor forms. The record owns its sections, a section its entries;
// an entry only refers to its variable, which must live until
// delete_structure or the record's destruction.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/dynamic_array.h"
#include "orvex/container/enumeration_list.h"
#include "orvex/container/item.h"
#include "orvex/container/text_list.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/units/units_clad.h"
#include "platform/os/update_lock.h"

class Enum_abstract;

namespace legacy::ORVEX {
class File_name;
}

namespace ORVEX {

class Date_abstract;
class Date_clad_32;
class Parameter_number;
class Valid_number;
class Valid_float32;
class Valid_int16;
namespace OS {
class Directory_entry_name;
}

class Data_record {
public:
  // Holder of a units label that an array declaration binds its units entry to.
  class Units_label_item : public Item {
  public:
    explicit Units_label_item(std::string_view label) : label(label) {}
    bool is_key_cstr(const char *key) const override { return key && label == key; }
    bool is_key_string(const std::string &key) const override { return label == key; }
    std::string label;
    // The array whose units entry it holds (a holder kept for redeclarations).
    std::string array_name;
  };
  // Holder of a units code that an array declaration binds its units entry to.
  class Units_code_item : public Item {
  public:
    explicit Units_code_item(Units_code code) : units(code) {}
    uint32_t get_key_nat32() const override { return units.get(); }
    bool is_key_nat32(uint32_t key) const override { return key == units.get(); }
    Units_clad units;
  };

  explicit Data_record(std::string_view primary_section_name);
  virtual ~Data_record();
  Data_record(const Data_record &) = delete;
  Data_record &operator=(const Data_record &) = delete;

  // Deletes every section with its entries and every enumerated section;
  // the inherit list and the units holders stay.
  virtual void delete_structure();
  virtual bool has_structure() const { return structure_complete; }
  // A bool entry with caption "Verbose log", and a second one under
  // second_key with the given annotations when second_key is not empty.
  virtual bool expect_verbose(bool &variable, std::string_view key, std::string_view second_key = {},
                              std::string_view caption = {}, std::string_view hint = {});
  // Base: clears has-structure, makes the primary section current, true. A
  // derived record calls it first, declares its entries, then calls
  // set_has_structure(true).
  virtual bool expect_structure(bool for_write);
  virtual bool preserve_unexpected_entries() const { return preserve_unexpected; }
  virtual void set_preserve_unexpected_entries(bool preserve) { preserve_unexpected = preserve; }
  // A section the record reads (older files' names) but never writes: a save
  // drops it, also when unexpected entries are kept.
  void declare_read_only_section(std::string_view name) { read_only_sections.emplace(name); }
  bool is_read_only_section(std::string_view name) const { return read_only_sections.contains(std::string(name)); }
  // The test of a float text that its entries declared from now on bind to
  // their validation status (the library build's rule).
  void set_number_test(Number_test test) { number_test = test; }
  Number_test get_number_test() const { return number_test; }
  // Before a file is read: declares the structure for reading when needed.
  virtual bool get_start();
  virtual bool get_end() { return true; }
  virtual bool set_start() { return true; }
  virtual bool set_end() { return true; }
  // Qualifies the paths of every directory-entry entry against the base
  // directory; true when at least one entry had a path.
  virtual bool resolve_directory_entries(const OS::Directory_entry_name &base_directory);
  bool resolve_filenames(const OS::Directory_entry_name &base_directory) {
    return resolve_directory_entries(base_directory);
  }
  virtual std::string get_primary_section_name() const { return primary_section_name; }
  virtual bool get_modified() const { return modified; }
  virtual void set_modified(bool value) { modified = value; }
  virtual int32_t get_position() const { return position; }
  virtual void set_position(int32_t value) { position = value; }

  // ---- Sections ------------------------------------------------------------
  // Makes the named section current (created while the structure is being
  // declared or unexpected entries are preserved) and returns it, or none.
  // An empty name changes nothing and returns the current section.
  VV_Section *set_current_section(std::string_view name);
  // The current section; the primary one when none is current.
  VV_Section *get_current_section();
  // Makes a section of this record current again (none: the primary one).
  void select_section(VV_Section *section) { current_section = section; }
  VV_Section *find_section(std::string_view name) const;
  const Bidirectional_list &get_sections() const { return sections; }
  // Lets alias_text stand for actual_key in the current section (a key an
  // older file still uses).
  bool add_alias(std::string_view actual_key, std::string_view alias_text);
  // Lets a file's section alias be read as the declared section actual
  // (older files kept its entries there): when the record has no section
  // alias, the file's lines go to actual; when it has one, each key that
  // alias does not declare but actual does goes to actual. An alias may
  // stand for several sections, tried in the order registered. Entries are
  // written only in their own sections. False when the pair is known.
  bool alias_section(std::string_view alias, std::string_view actual);
  // The section that takes a file's key read in the given section: the
  // section itself when it declares the key or no section it is an alias of
  // does, else the first such section.
  VV_Section *section_declaring(VV_Section &section, std::string_view key) const;
  // A key that files may hold in the section and that the record neither
  // reads nor keeps, also while it keeps unexpected entries: it is never
  // written back.
  void ignore_key(std::string_view section, std::string_view key);
  bool ignores_key(std::string_view section, std::string_view key) const;
  // Takes an ignore_key back: the key is read (and kept) again.
  void stop_ignoring_key(std::string_view section, std::string_view key);

  // ---- Entry declarations --------------------------------------------------
  // Each declares one entry in the current section and returns it; when the
  // section already holds an entry of that key, that entry is returned
  // unchanged (the first declaration wins).
  VV_abstract_entry *expect_string(std::string_view key, std::string &variable, uint16_t max_length,
                                   std::string_view caption = {}, std::string_view hint = {});
  // A fixed text: at most the array's size less one characters.
  VV_abstract_entry *expect_char_array(std::string_view key, std::span<char> array, std::string_view caption = {},
                                       std::string_view hint = {});
  VV_abstract_entry *expect_directory_entry_name(std::string_view key, OS::Directory_entry_name &path,
                                                 uint16_t max_length, std::string_view caption = {},
                                                 std::string_view hint = {});
  VV_abstract_entry *expect_int8(std::string_view key, int8_t &variable, std::string_view caption = {},
                                 std::string_view hint = {});
  VV_abstract_entry *expect_int16(std::string_view key, int16_t &variable, std::string_view caption = {},
                                  std::string_view hint = {});
  VV_abstract_entry *expect_int32(std::string_view key, int32_t &variable, std::string_view caption = {},
                                  std::string_view hint = {});
  VV_abstract_entry *expect_nat8(std::string_view key, uint8_t &variable, uint8_t radix = 10,
                                 std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_nat16(std::string_view key, uint16_t &variable, uint8_t radix = 10,
                                  std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_nat32(std::string_view key, uint32_t &variable, uint8_t radix = 10,
                                  std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_float32(std::string_view key, float &variable, std::string_view caption = {},
                                    std::string_view hint = {});
  VV_abstract_entry *expect_float64(std::string_view key, double &variable, std::string_view caption = {},
                                    std::string_view hint = {});
  VV_abstract_entry *expect_bool(std::string_view key, bool &variable,
                                 VV_bool_entry::Form form = VV_bool_entry::form_digit, std::string_view caption = {},
                                 std::string_view hint = {});
  VV_abstract_entry *expect_date(std::string_view key, Date_abstract &date, uint8_t form = 0,
                                 std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_datetime64(std::string_view key, Date_time_abstract &date_time,
                                       const Date_format *date_format = nullptr,
                                       const Time_format *time_format = nullptr, std::string_view caption = {},
                                       std::string_view hint = {});
  // The console profile of the date-time entry (see VV_datetime64_entry).
  VV_abstract_entry *expect_datetime64(std::string_view key, Date_time_abstract &date_time, bool formatted,
                                       std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_enum(std::string_view key, Enum_abstract &enumeration, std::string_view caption = {},
                                 std::string_view hint = {});
  VV_abstract_entry *expect_units(std::string_view key, Units_clad &units);
  // Keyed by the parameter's own key.
  VV_abstract_entry *expect_parameter(Parameter_number &parameter);
  // The value entry of a validated number (its key, descriptions and
  // variable), followed by its units entries (expect_valid_number).
  VV_abstract_entry *expect_valid_float32(Valid_float32 &number);
  VV_abstract_entry *expect_valid_int16(Valid_int16 &number);
  // When the number's units are entries of their own: key_units and
  // key_units_shown. Returns whether they were declared.
  bool expect_valid_number(Valid_number &number);

  // ---- Arrays --------------------------------------------------------------
  // One entry per element from first to last inclusive (indexes beyond the
  // array are not declared). Without prefix the elements are the entries
  // 0=, 1= ... of the section named name; with prefix name_0=, name_1= ...
  // of the current section.
  void expect_float32_array(std::string_view name, std::span<float> array, uint8_t first, uint16_t last,
                            bool keys_with_prefix);
  void expect_int16_array(std::string_view name, std::span<int16_t> array, uint8_t first, uint16_t last,
                          bool keys_with_prefix);
  // A units entry ("units" or name_units), then the array.
  void expect_float32_array_with_units_code(std::string_view name, Units_code units, std::span<float> array,
                                            uint8_t first, uint16_t last, bool keys_with_prefix);
  void expect_float32_array_with_units_label(std::string_view name, std::string_view units_label,
                                             std::span<float> array, uint8_t first, uint16_t last,
                                             bool keys_with_prefix);
  // The elements from first up to the array's current count, preceded by a
  // units entry when the units code is not 0.
  void expect_dynamic_float32_array(std::string_view name, Dynamic_array<float> &array, uint8_t first, Units_code units,
                                    bool keys_with_prefix);
  // The older library generation's declarations: a file name (its path
  // text), the unsigned entries by their older names, and arrays of
  // unsigned numbers and of dates. An array declares element i for each
  // index i from first to last: keyed by name with name_i in the current
  // section, else with the bare index in the section named name.
  VV_abstract_entry *expect_filename(std::string_view key, legacy::ORVEX::File_name &file_name, uint16_t max_length,
                                     std::string_view caption = {}, std::string_view hint = {});
  VV_abstract_entry *expect_uint8(std::string_view key, uint8_t &variable, uint8_t radix = 10,
                                  std::string_view caption = {}, std::string_view hint = {}) {
    return expect_nat8(key, variable, radix, caption, hint);
  }
  VV_abstract_entry *expect_uint16(std::string_view key, uint16_t &variable, uint8_t radix = 10,
                                   std::string_view caption = {}, std::string_view hint = {}) {
    return expect_nat16(key, variable, radix, caption, hint);
  }
  VV_abstract_entry *expect_uint32(std::string_view key, uint32_t &variable, uint8_t radix = 10,
                                   std::string_view caption = {}, std::string_view hint = {}) {
    return expect_nat32(key, variable, radix, caption, hint);
  }
  void expect_uint32_array(std::string_view name, std::span<uint32_t> array, uint8_t first, uint16_t last,
                           uint8_t radix, bool keyed_by_name);
  void expect_date_array(std::string_view name, std::span<Date_clad_32> dates, uint8_t form, uint8_t first,
                         uint16_t last, bool keyed_by_name);
  // Registers a family of numbered sections (the record owns it) and
  // declares its count entry label:count in the current section.
  VV_enumerated_section *expect_enumerated_section(std::unique_ptr<VV_enumerated_section> section);
  // The key of an array element: the index in decimal, after prefix and "_"
  // when with_prefix.
  static std::string compose_array_key(uint16_t index, std::string_view prefix, bool with_prefix);

  // ---- Further state -------------------------------------------------------
  // The registered family whose label is the text, or none.
  VV_enumerated_section *find_enumerated_section(std::string_view label) const;
  const Bidirectional_list &get_enumerated_sections() const { return enumerated_sections; }
  // Files named by the [inherit] sections of every file read (no duplicates).
  Text_list &ref_inherit_list() { return inherit_list; }
  const Text_list &get_inherit_list() const { return inherit_list; }
  // The number of the first [inherit] line read ("1=" in the generator's
  // level files), with which a save numbers the lines again; 0 by default.
  uint32_t get_inherit_first_number() const { return inherit_first_number; }
  void set_inherit_first_number(uint32_t number) { inherit_first_number = number; }
  // Of a file that inherits: the entries its own lines do not hold, by
  // "section\nkey", with their value text as the files gave it and as the
  // reading left it (after what get_end derives). A save leaves an entry
  // that still holds one of those texts to the files inherited (it writes
  // no line).
  std::unordered_map<std::string, std::pair<std::string, std::string>> &ref_inherited_values() {
    return inherited_values;
  }
  // The full names of the files the inherit list named when the file was
  // read, in its order. A save leaves values to the inherited files only
  // while its list still names these files (a name taken off or added, or
  // the order changed: every value is written, as the user saw it).
  std::vector<std::string> &ref_inherited_files() { return inherited_files; }
  // The document as its last reading or save left it: the file's full name,
  // each entry's value text by "section\nkey" as the file gave it and as a
  // save would write what get_end derived from it (the writer's stamp aside:
  // it is the save's, not a change) and the inherit list. A save into that
  // file of a record that still holds, for every entry, the text a save
  // right after the reading would have written, and the same inherit list,
  // writes nothing.
  struct State_as_read {
    std::string file;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> derived;
    std::vector<std::string> inherit_list;
    // The file as it stood when read or last saved, and its bytes: a save
    // into it first checks that it is still so (no other program or window
    // changed it meanwhile). None when unknown.
    std::optional<platform::os::File_state> seen;
    std::string bytes;
    // The name it was read (or saved) at, its folder's links followed and
    // its own not, and whether a link (to `file`) stood there: a save checks
    // that the name still holds that entry. Empty when unknown.
    std::string name;
    bool name_is_link = false;
    // The name as it was given (made absolute, no link followed): a save at
    // that very name checks that it still reaches the file read, so a link
    // on its way re-aimed at another folder is a change too.
    std::string given;
    // Read to be followed, not saved (VV_File::read_for_use_only): nothing
    // above is kept, and a save of the record is refused.
    bool for_use_only = false;
  };
  State_as_read &ref_state_as_read() { return state_as_read; }
  const State_as_read &ref_state_as_read() const { return state_as_read; }
  // The file (its canonical name) that the numbers the rows of the numbered
  // families remember belong to, the file read or written last (empty when
  // none was), and the number of that reading or writing
  // (VV_enumerated_section::remember_row_numbers).
  const std::string &get_rows_numbered_in() const { return rows_numbered_in; }
  uint32_t get_rows_numbered_reading() const { return rows_numbered_reading; }
  void set_rows_numbered_in(std::string file, uint32_t reading) {
    rows_numbered_in = std::move(file);
    rows_numbered_reading = reading;
  }
  // An entry that a save sets to the writing program's stamp: in a file
  // that inherits, written only with an entry of the file's own.
  void mark_writer_stamp(std::string_view section, std::string_view key) {
    writer_stamps.insert(std::string(section) + '\n' + std::string(key));
  }
  bool is_writer_stamp(const std::string &section_and_key) const { return writer_stamps.count(section_and_key) != 0; }
  Enumeration_list &ref_enumeration_list() { return enumeration_list; }
  void set_has_structure(bool value) { structure_complete = value; }
  // The older syntax's text forms of the entries declared from now on: a
  // plain float32 in fixed notation with 10 decimals, a validated one with
  // its own decimals, a date as its number and its text in parentheses.
  void use_older_text_forms(bool value) { older_text_forms = value; }
  bool uses_older_text_forms() const { return older_text_forms; }
  // Gives a new entry the text form of this record's syntax.
  void apply_text_form(VV_abstract_entry &entry, uint8_t validated_decimals = 0xFF) const;

private:
  // The entry of key in the current section, or a new one made by make.
  template <typename Make>
  VV_abstract_entry *declare(std::string_view key, Make &&make);
  template <typename T, typename Declare>
  void expect_array(std::string_view name, std::span<T> array, uint8_t first, uint16_t last, bool keys_with_prefix,
                    Declare &&declare_element);
  // Makes the named section current unless keys carry the prefix.
  void enter_array_section(std::string_view name, bool keys_with_prefix);
  static std::string units_key(std::string_view name, bool keys_with_prefix);
  VV_Section *append_section(std::string_view name);

  std::string primary_section_name;
  VV_Section *current_section = nullptr;  // one of sections, not owned
  int32_t position = 0;
  Bidirectional_list sections{false, true};
  std::unordered_map<std::string, VV_Section *> sections_by_name;    // lookup of sections
  std::vector<std::pair<std::string, std::string>> section_aliases;  // (alias, actual), in registration order
  std::vector<std::pair<std::string, std::string>> ignored_keys;     // (section, key)
  Bidirectional_list enumerated_sections{false, true};
  bool modified = false;
  bool structure_complete = false;
  bool preserve_unexpected = false;
  std::unordered_set<std::string> read_only_sections;
  bool older_text_forms = false;
  Number_test number_test = Number_test::newest;
  Text_list inherit_list{true, true};
  std::unordered_map<std::string, std::pair<std::string, std::string>> inherited_values;
  std::vector<std::string> inherited_files;
  std::string rows_numbered_in;
  uint32_t rows_numbered_reading = 0;
  std::unordered_set<std::string> writer_stamps;  // "section\nkey"
  State_as_read state_as_read;
  uint32_t inherit_first_number = 0;
  Bidirectional_list units_holders{false, true};
  Enumeration_list enumeration_list{false, true};
};

}  // namespace ORVEX
