/*
 * Prepares a record for declaring its entries; get_start calls expect_structure virtually, so a
 * derived record's own declarations run.
 */
#include "orvex/dbase/data_record_console.h"

namespace ORVEX::console {

bool Data_record::expect_structure(bool) {
  set_has_structure(false);
  if (get_sections().count() == 0) set_current_section(get_primary_section_name());
  return true;
}

bool Data_record::get_start() {
  set_current_section(get_primary_section_name());
  if (!has_structure()) expect_structure(false);
  return true;
}

}  // namespace ORVEX::console
