#pragma once
// The abstract collection of items that every list and tree implements.
//
// Ownership: an item given to a container (add, append, prepend, add_sorted,
// insert_before, transfer_all_from) belongs to it and is deleted when it is
// removed or refused as a duplicate, and when an owning list (or any tree) is
// destroyed. Items taken out by detach, pop_* or detach_current belong to the
// caller. Pointers returned by find and get operations are borrowed.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "orvex/container/item.h"

namespace ORVEX {

struct Container_format {
  const char *list_begin = nullptr;
  const char *list_end = nullptr;
  char indent_char = 0;  // when not 0: indent_level times before list_begin and list_end
  Item_format item;      // used for every item
};

class Container {
public:
  using Ordering = uint32_t;
  static constexpr Ordering ascending = 0;
  static constexpr Ordering descending = 1;

  // The cell in which a concrete container keeps one item; owns the item.
  class Node {
  public:
    explicit Node(Item *item);
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    virtual int32_t compare(const Item &other) const;
    // Gives the item up (the node no longer deletes it).
    Item *release_item() { return item.release(); }

    std::unique_ptr<Item> item;
  };

  // A position in a container; created by Container::iterator, owned by the
  // caller. Valid until the container changes other than through this
  // iterator's own detach_current / delete_current.
  class Iterator {
  public:
    virtual ~Iterator() = default;
    virtual Item *first() = 0;
    virtual Item *last() = 0;
    virtual Item *next() = 0;
    virtual Item *prev() = 0;
    virtual Item *current() = 0;
    // Steps with next from first (from_first) or from current until the very
    // object item is reached; returns it (the position stays there) or none.
    virtual Item *find(const Item *item, bool from_first = true);
    virtual bool includes(const Item *item, bool from_first = true);
    virtual bool has_prev() = 0;
    virtual bool has_next() = 0;
    // The same walk; stops at the first item whose compare (key) is 0.
    virtual Item *find_matching(const Item *key, bool from_first = true);
    virtual Item *Ith(uint32_t index) = 0;  // 0-based
    virtual Item *Nth(uint32_t n);          // 1-based; 0 counts as 1
    // detach_current and delete the item; whether there was one.
    virtual bool delete_current();
    virtual Item *detach_current() = 0;
    virtual void reset() = 0;
  };

  Container(bool unique_keys, bool owns_items);
  virtual ~Container();
  Container(const Container &) = delete;
  Container &operator=(const Container &) = delete;

  // Clones of source's items from start_index (0-based), at most count
  // offered; returns how many add accepted.
  virtual uint32_t append_clones_from(const Container &source, uint32_t start_index, uint32_t count);
  virtual uint32_t count() const = 0;
  // Unlinks item (found by identity) without deleting it; returns item.
  virtual Item *detach(Item *item);
  // Deletes item (found by identity); whether it was held.
  virtual bool remove(Item *item);
  virtual Item *add(Item *item) = 0;
  virtual Item *append(Item *item);
  virtual Item *prepend(Item *item);
  // Moves all of source's items in front of this container's, in their order.
  virtual uint32_t prepend_all_from(Container &source);
  virtual Item *add_sorted(Item *item, Ordering order);
  // Moves the items of source that match filter here (see Item::matches_filter).
  virtual uint32_t transfer_all_from(Container &source, Item::Filter filter);
  virtual uint32_t delete_all(Item::Filter filter) = 0;
  virtual uint32_t delete_all_items();
  virtual Item *pop_first() = 0;
  virtual Item *pop_front();
  virtual Item *pop_last() = 0;
  virtual Item *find_comparable(const Item *key, bool from_first = true) const;
  virtual Item *find_matching(const Item *key, bool from_first = true) const;
  virtual Item *find_string(const std::string &key, bool case_sensitive = true) const;
  virtual Item *find_wstring(const std::wstring &key, bool case_sensitive = true) const;
  virtual Item *find_cstr(const char *key, bool case_sensitive = true) const;
  virtual Item *find_wstr(const wchar_t *key) const;
  virtual Item *find_nat32(uint32_t key) const;
  virtual uint32_t remove_all_matching(const char *key, bool case_sensitive = true);
  virtual Item *get_at(uint32_t index) const = 0;  // 0-based
  virtual bool delete_at(uint32_t index);          // 0-based
  virtual Item *get_Nth(uint32_t n) const;         // 1-based; 0 counts as 1
  virtual bool delete_Nth(uint32_t n);             // 1-based; 0 counts as 1
  virtual void set_checked(bool checked);
  virtual void set_selected(bool selected);
  // A new iterator that the caller owns.
  virtual std::unique_ptr<Iterator> iterator() const = 0;
  virtual bool is_empty() const = 0;
  // Every item's write, each followed by write_delimiter; number of items.
  virtual uint32_t write(std::ostream &out) const;
  virtual bool set_write_delimiter(char c);
  virtual bool set_write_delimiter(const char *text);
  virtual uint32_t write_formatted(std::ostream &out, const Container_format &format, uint16_t indent_level) const;
  virtual uint32_t write_binary(Binary_file_abstract &file) const;
  // The items' text forms, separated by separator when it is not 0.
  virtual uint32_t append_to_string(std::string &buffer, char separator) const;
  virtual uint32_t append_to_wstring(std::wstring &buffer, wchar_t separator) const;
  virtual bool set_modified(bool value);
  // With unique_keys: deletes item and returns none when an equal item is held.
  virtual Item *admit_unique(Item *item);

  bool modified = false;  // set by structural changes; reset by the owner
  bool unique_keys;       // refuse items equal to one already held (lists)
  bool owns_items;        // delete_all and destruction delete the items
  std::string write_delimiter;

protected:
  // Pops every item, deletes those that match filter and puts the others
  // back in their order; returns the number deleted.
  uint32_t delete_matching(Item::Filter filter);
};

}  // namespace ORVEX
