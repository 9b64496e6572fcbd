/*
 * Binds entries of the scenario file to the record's members, one declaration serving both reading
 * and writing; a section is made current before its own entries are declared.
 */
#include "Verdano/source/verdano_scenario_4_14.h"

namespace version4_14 {

Verdano_scenario::Verdano_scenario() : ORVEX::Data_record("scenario"), Verdano_Model_options(Profile::run_controller) {
  set_preserve_unexpected_entries(true);
}

Verdano_scenario::~Verdano_scenario() = default;

bool Verdano_scenario::expect_structure(bool for_write) {
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  set_current_section("scenario");
  expect_string("description", description, 255);
  set_current_section("parameter_filenames");
  expect_directory_entry_name("management", fixed_management, 128);
  // Shares its member with the key above, so a write puts one name under both.
  expect_directory_entry_name("fixed_management", fixed_management, 128);
  Verdano_Model_options::setup_structure(*this, for_write);
  set_current_section("scenario");
  set_has_structure(true);
  return result;
}

}  // namespace version4_14
