#include "Verdano/source/simulation_control.h"

#include "orvex/parameters/vv_entry.h"

namespace VD {

// A scenario without dates has none (0) until the user gives them: a save
// writes no date nobody chose.
Simulation_control::Simulation_control() : Common_parameters_data_record(1, "scenario") {}

Simulation_control::~Simulation_control() = default;

bool Simulation_control::expect_structure(bool for_write) {
  const bool result = Common_parameters_data_record::expect_structure(for_write);
  set_has_structure(false);
  set_current_section(get_primary_section_name());
  expect_enumerated_section(std::make_unique<comment_event_section_VV>("event", events));
  set_current_section("simulation");
  expect_int32("start_date", start_date)->set_text_of_no_value("0");
  expect_int32("stop_date", stop_date)->set_text_of_no_value("0");
  if (!for_write) {
    // Keys of older files.
    expect_int32("starting_date", start_date);
    expect_int32("ending_date", stop_date);
  }
  expect_bool("rotation_cycling", rotation_cycling, ORVEX::VV_bool_entry::form_true_false);
  expect_nat32("inspection", inspection, 2);
  set_has_structure(true);
  return result;
}

}  // namespace VD
