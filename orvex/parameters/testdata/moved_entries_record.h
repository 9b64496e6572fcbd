#pragma once
// A versioned record whose entries moved between sections at two versions,
// for the tests and the fuzz target of the versioned header.

#include <cstdint>
#include <span>

#include "orvex/parameters/versioned_parameters.h"

namespace test_records {

// Two entries that moved from section "old" to section "new": one at the
// version 1.2.3, one at 1.2.4.
class Moved_entries_record : public ORVEX::Versioned_parameters_data_record {
public:
  Moved_entries_record() : Versioned_parameters_data_record("moved", {1, 2, 5}) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    Versioned_parameters_data_record::setup_parameters(record, for_write);
    set_current_section("old");
    expect_int16("first", old_first);
    expect_int16("second", old_second);
    set_current_section("new");
    expect_int16("first_moved", first);
    expect_int16("second_moved", second);
    return true;
  }
  std::span<const ORVEX::Section_entry_change> get_section_entry_changes() const override { return changes; }

  static constexpr ORVEX::Section_entry_change changes[] = {
      {ORVEX::Version_number{1, 2, 3}.code(), "old", "first", "new", "first_moved"},
      {ORVEX::Version_number{1, 2, 4}.code(), "old", "second", "new", "second_moved"},
      {ORVEX::Version_number{9, 0, 0}.code(), "gone", "first", "new", "first_moved"},  // no such section
  };
  int16_t old_first = 0, old_second = 0, first = 0, second = 0;
};

}  // namespace test_records
