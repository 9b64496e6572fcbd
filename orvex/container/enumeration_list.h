#pragma once
// A doubly linked list of items identified by their get_key_nat32 number.

#include <cstdint>

#include "orvex/container/bidirectional_list.h"

namespace ORVEX {

class Enumeration_list : public Bidirectional_list {
public:
  explicit Enumeration_list(bool unique_keys = false, bool owns_items = true);
  // The first item whose get_key_nat32 equals value, or none.
  virtual Item *find(uint32_t value) const;
  // 0-based position of the first such item, or -1.
  virtual int32_t get_index_of(uint32_t value) const;
  // Removes (and deletes) every such item; returns how many.
  virtual uint32_t remove_all(uint32_t value);
};

}  // namespace ORVEX
