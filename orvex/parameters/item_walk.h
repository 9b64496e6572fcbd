#pragma once
// Walks over the items of a container in order.

#include "orvex/container/container.h"

namespace ORVEX {

// Calls visit for every item.
template <typename Visit>
void for_each_item(const Container &container, Visit &&visit) {
  auto it = container.iterator();
  for (Item *item = it->first(); item; item = it->next()) visit(item);
}

// The first item for which matches answers true, or none.
template <typename Matches>
Item *find_item(const Container &container, Matches &&matches) {
  auto it = container.iterator();
  for (Item *item = it->first(); item; item = it->next())
    if (matches(item)) return item;
  return nullptr;
}

}  // namespace ORVEX
