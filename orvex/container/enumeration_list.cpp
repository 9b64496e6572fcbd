#include "orvex/container/enumeration_list.h"

namespace ORVEX {

Enumeration_list::Enumeration_list(bool unique_keys, bool owns_items) : Bidirectional_list(unique_keys, owns_items) {}

Item *Enumeration_list::find(uint32_t value) const {
  auto it = iterator();
  for (Item *item = it->first(); item; item = it->next())
    if (item->get_key_nat32() == value) return item;
  return nullptr;
}

int32_t Enumeration_list::get_index_of(uint32_t value) const {
  auto it = iterator();
  int32_t index = 0;
  for (Item *item = it->first(); item; item = it->next(), ++index)
    if (item->get_key_nat32() == value) return index;
  return -1;
}

uint32_t Enumeration_list::remove_all(uint32_t value) {
  uint32_t removed = 0;
  while (Item *item = find(value)) {
    if (!remove(item)) break;
    ++removed;
  }
  return removed;
}

}  // namespace ORVEX
