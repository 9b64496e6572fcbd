#pragma once
// Test helper of the event tests: a record of the one section "event" that an
// event declares its keys into, and the keys a record declares for writing.

#include <string>

#include "Verdano/source/event.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace test_support {

class Event_record : public ORVEX::Data_record {
public:
  explicit Event_record(Common_event &event) : Data_record("event"), event(event) {}
  bool expect_structure(bool for_write) override {
    const bool result = Data_record::expect_structure(for_write);
    event.setup_structure(*this, for_write);
    set_has_structure(true);
    return result;
  }
  Common_event &event;
};

// The keys of section "event" that the record has declared, in order, each
// followed by a blank.
inline std::string event_section_keys(ORVEX::Data_record &record) {
  std::string keys, key;
  ORVEX::for_each_item(record.find_section("event")->get_entries(), [&](ORVEX::Item *entry) {
    key.clear();
    static_cast<ORVEX::VV_abstract_entry *>(entry)->get_key(key);
    keys += key + " ";
  });
  return keys;
}

// The keys of section "event" that the record declares for writing.
inline std::string keys_of(ORVEX::Data_record &record) {
  record.expect_structure(true);
  return event_section_keys(record);
}

}  // namespace test_support
