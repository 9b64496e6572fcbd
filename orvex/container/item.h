#pragma once
// The item: every object that the library keeps in a container.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ORVEX {

// Parameter-file record and binary file interface; the item only passes them on.
class Data_record;
class Binary_file_abstract;

// How an item is written by write_formatted. Texts may be null (not written).
struct Item_format {
  const char *item_begin = nullptr;      // before the item
  const char *item_separator = nullptr;  // between two consecutive items (written by the container)
  const char *item_end = nullptr;        // after the item
  char indent_char = 0;                  // when not 0: indent_level times before item_begin and item_end
  bool show_key = false;                 // write the key block
  const char *key_separator = nullptr;   // after the key block
  const char *key_begin = nullptr;
  const char *key_end = nullptr;
};

class Item_interface {
public:
  virtual ~Item_interface() = default;
  virtual const char *label_string(std::string &buffer) const = 0;
};

class Item : public virtual Item_interface {
public:
  // Selection by the item's selection and check marks (matches_filter).
  using Filter = uint32_t;
  static constexpr Filter filter_all = 0;
  static constexpr Filter filter_selected = 1;
  static constexpr Filter filter_checked = 2;
  static constexpr Filter filter_any = 3;
  static constexpr Filter filter_neither_selected_nor_checked = 4;
  static constexpr Filter filter_unselected = 5;
  static constexpr Filter filter_unchecked = 6;
  static constexpr Filter filter_not_selected_and_checked = 7;

  ~Item() override = default;

  // A new copy that the caller owns; none when the item cannot be copied.
  virtual Item *clone() const;
  // A display label appended to buffer (base: nothing); returns buffer's text.
  const char *label_string(std::string &buffer) const override;
  virtual const wchar_t *label_wstring(std::wstring &buffer) const;
  // Ordering of items: by key text (code unit order), items without key text
  // by identity (get_key_nat32).
  virtual int32_t compare(const Item &other) const;
  // The key (base: the text form), appended to buffer; returns buffer's text.
  virtual const char *key_string(std::string &buffer) const;
  virtual const wchar_t *key_wstring(std::wstring &buffer) const;
  // Numeric key; base: derived from the item's identity.
  virtual uint32_t get_key_nat32() const;
  virtual bool is_key_cstr(const char *key) const;
  virtual bool is_key_string(const std::string &key) const;
  virtual bool is_key_wstr(const wchar_t *key) const;
  virtual bool is_key_wstring(const std::wstring &key) const;
  virtual bool is_key_nat32(uint32_t key) const;
  virtual std::ostream &write_key(std::ostream &out) const;
  // The text form appended to buffer (base: nothing); returns buffer's text.
  virtual const wchar_t *append_to_wstring(std::wstring &buffer) const;
  virtual const char *append_to_string(std::string &buffer) const;
  // Writes the text form; true.
  virtual bool write(std::ostream &out) const;
  virtual bool write_formatted(std::ostream &out, const Item_format &format, uint16_t indent_level) const;
  // Bytes written / read (base: 0, the file is not touched).
  virtual uint32_t write_binary(Binary_file_abstract &file) const;
  virtual uint32_t read_binary(Binary_file_abstract &file);
  // Declares the item's entries of a parameter file (base: nothing, true).
  virtual bool setup_structure(Data_record &record, bool for_write);
  virtual bool is_enabled() const;
  virtual bool is_selected() const;
  virtual bool is_checked() const;
  // Base: keeps nothing, returns false.
  virtual bool set_selected(bool selected);
  virtual bool set_checked(bool checked);

  bool matches_filter(Filter filter) const;

  // As a row of a numbered family of a parameter file ("[layer:2]"): the
  // number of its section in the file it was read from or written to, by
  // that reading or writing (a number the caller gives each one); -1 for an
  // item that the reading gave no number (one made since, or moved in from
  // another record). A copy has the number of its original.
  int32_t row_number(uint32_t reading) const { return reading != 0 && reading == row_reading ? row_number_ : -1; }
  void set_row_number(uint32_t reading, int32_t number) {
    row_reading = reading;
    row_number_ = number;
  }

private:
  uint32_t row_reading = 0;
  int32_t row_number_ = -1;
};

}  // namespace ORVEX
