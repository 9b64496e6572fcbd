/*
 * Ties the settings' members to named entries of a record, section by section.
 */
#include "convert/nimbrel_settings.h"

#include "orvex/parameters/data_record.h"

bool Nimbrel_Settings::setup_structure(ORVEX::Data_record &record, bool omit_empty_context) {
  // Comes before the section changes, since the base puts its entries in the current section.
  ORVEX::User_settings::setup_structure(record, omit_empty_context);
  record.set_current_section("options");
  record.expect_string("language", options_language, 0);
  record.set_current_section("recent");
  record.expect_string("location", location, 128);
  record.expect_string("database", database, 128);
  record.expect_string("import_directory", import_directory, 255);
  return true;
}
