#pragma once
// Walks over the sections of a record and the entries of a section, in
// their declared order. A visitor returning false ends the walk.

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace ORVEX {

template <typename Visit>
void for_each_section(const Data_record &record, Visit &&visit) {
  auto sections = record.get_sections().iterator();
  for (Item *item = sections->first(); item; item = sections->next())
    if (auto *section = dynamic_cast<VV_Section *>(item))
      if (!visit(*section)) return;
}

template <typename Visit>
void for_each_entry_of(const VV_Section &section, Visit &&visit) {
  auto entries = section.get_entries().iterator();
  for (Item *item = entries->first(); item; item = entries->next())
    if (auto *entry = dynamic_cast<VV_abstract_entry *>(item))
      if (!visit(*entry)) return;
}

}  // namespace ORVEX
