#pragma once
// Sections of a parameter file and the families of numbered sections
// ("label:1", "label:2" ... with the count entry "label:count") that hold
// repeated structures such as soil layers or scheduled events.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"

namespace ORVEX {

class Data_record;
class VV_abstract_entry;

class VV_Section : public Item {
public:
  explicit VV_Section(std::string_view name);
  ~VV_Section() override;

  // "[name]"
  const char *label_string(std::string &buffer) const override;
  // Assigns the name.
  const char *key_string(std::string &buffer) const override;
  bool is_key_cstr(const char *key) const override;
  bool is_key_string(const std::string &key) const override;
  const char *append_to_string(std::string &buffer) const override;
  // The header and one line per entry, each with a line end; false (and
  // nothing written) when the section holds no entries.
  bool write(std::ostream &out) const override;

  // Applies one file line: an unknown key becomes an unexpected entry; a
  // known one converts the value unless no_assign. The entry is marked
  // encountered. None for an empty key, unless keep_empty_key (the section
  // then keeps one key-less entry).
  VV_abstract_entry *add_entry(std::string_view key, std::string_view value, bool no_assign,
                               bool keep_empty_key = false);

  // The older generation's form of add_entry: the value kept (not
  // converted) with keep_value. Never none for a key.
  VV_abstract_entry *set_entry_text(std::string_view key, std::string_view value, bool keep_value) {
    return add_entry(key, value, keep_value, true);
  }

  // The first entry whose key equals the key exactly, or none. A key that
  // no entry has but that is an alias of the section stands for its actual
  // key.
  VV_abstract_entry *find_entry(std::string_view key) const;
  // Registers alias_text as another key of the entry of actual_key; false
  // when the section knows the alias text already.
  bool add_alias(std::string_view actual_key, std::string_view alias_text);
  // Deletes every entry of the key; how many there were.
  uint32_t remove_entries(std::string_view key);
  // Appends the entry at the end (the section owns it); returns it.
  VV_abstract_entry *append_entry(std::unique_ptr<VV_abstract_entry> entry);

  const std::string &get_name() const { return name; }
  bool is_encountered() const { return encountered; }
  void set_encountered(bool value) { encountered = value; }
  // Entries in declaration order, then unexpected entries in file order.
  const Bidirectional_list &get_entries() const { return entries; }

private:
  std::string name;
  bool encountered = false;
  Bidirectional_list entries{false, true};
  // Lookup by key; the first entry of a key is the one that counts.
  std::unordered_map<std::string, VV_abstract_entry *> index;
  // Of ORVEX::Alias items, found by their alias text.
  Bidirectional_list aliases{true, true};
};

// A family of numbered sections.
class VV_enumerated_section : public Item {
public:
  VV_enumerated_section(std::string_view label, bool one_based);

  bool is_key_cstr(const char *key) const override;
  bool is_key_string(const std::string &key) const override;
  // Declares the element sections in the record: label:i for every element.
  bool setup_structure(Data_record &record, bool for_write) override;
  // Lets element number index declare its entries in the record's current
  // section; false when there is no such element.
  virtual bool setup_element_structure(Data_record &record, bool for_write, uint16_t index) = 0;
  virtual uint32_t get_element_count() const = 0;

  // Raises the count to the given one; with keep set the count stays.
  virtual void set_count(uint16_t new_count, bool keep);
  uint16_t get_count() const { return count; }
  uint16_t &ref_count() { return count; }
  const std::string &get_label() const { return label; }
  bool is_one_based() const { return one_based; }
  // The section name of element index: label, ":" and the index.
  std::string element_section_name(uint32_t index) const;
  // True when name is label:i for an i outside the current elements.
  bool names_element_beyond_count(std::string_view name) const;

  // The rows followed through deletions and moves, so that a save keeps
  // the keys a record does not declare with their row, not with its
  // number. After the family's elements were read from a file or written
  // to it (the reading: a number of that reading or writing, not 0), each
  // element remembers its section's number there.
  virtual void remember_row_numbers(uint32_t /*reading*/) {}
  // For each element now, in order, the number it remembers from that
  // reading (-1: an element added since); none where the family does not
  // follow its rows.
  virtual std::optional<std::vector<int32_t>> row_numbers(uint32_t /*reading*/) const { return std::nullopt; }

private:
  bool one_based;
  std::string label;
  uint16_t count = 0;
};

// A family whose elements are the items of a container (owned by the caller).
class VV_container_enumerated_section : public VV_enumerated_section {
public:
  VV_container_enumerated_section(std::string_view label, Container &container, bool one_based);

  uint32_t get_element_count() const override;
  // The item at index (index - 1 when one-based) declares its entries.
  // A pass over the indexes in order steps from item to item, so that it
  // takes linear time also in a linked list.
  bool setup_element_structure(Data_record &record, bool for_write, uint16_t index) override;
  // Each item remembers its number (Item::row_number): the rows are
  // followed through the items themselves, so a row deleted takes its
  // number along, a row moved keeps it and a new row has none (nor has a
  // copy after its original).
  void remember_row_numbers(uint32_t reading) override;
  std::optional<std::vector<int32_t>> row_numbers(uint32_t reading) const override;

protected:
  // The item at a 0-based position; in a pass over the positions in order
  // each is found by stepping on from the one before. None past the end.
  Item *item_at(uint32_t position);
  // After an item was appended for a position past the end: the pass steps
  // on from it.
  void appended_at(uint32_t position);

  Container &container;

private:
  // Where the pass in progress stands: restarted at the first index.
  std::unique_ptr<Container::Iterator> cursor;
  uint32_t cursor_position = 0;
};

}  // namespace ORVEX
