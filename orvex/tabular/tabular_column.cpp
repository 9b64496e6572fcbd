/*
 * Binds the fields of a column to the text keys of a data record, with the same code serving
 * reading and writing. The column's key set picks the form: the older generation's keys are
 * declared and the method returns, otherwise the newer keys follow, some of them optional. Time
 * stamp detection works apart from this, on the ontology and units a column holds.
 */
#include "orvex/tabular/tabular_column.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/units/units_code_from_label.h"

namespace ORVEX {

const Tabular_column::Key_set Tabular_column::newest_keys{};
// Positional values follow the member order of Key_set, so a member inserted in the middle would
// shift them.
const Tabular_column::Key_set Tabular_column::weather_generator_keys{false, false, false, false,
                                                                     weather_generator::ORVEX::units_code_from_label};

bool Tabular_column::detect_timestamp() {
  const Units_code code = get_units_code();
  // The search is case-sensitive, so "Timestamp" does not match, and both ends of the units range
  // are included.
  if (ontology.find("timestamp") != std::string::npos || (code >= 0x1000 && code <= 0x1BFF)) timestamp = true;
  return true;
}

const Tabular_column::Key_set Tabular_column::report_format_editor_keys{
    false, false, false, false, legacy::ORVEX::units_code_from_label, true};

bool Tabular_column::setup_structure(Data_record &record, bool for_write) {
  if (keys->older_generation) {
    legacy::ORVEX::declare_older_property_keys(record, *this, name_subsection, width, description_URL);
    legacy::ORVEX::declare_older_number_keys(record, *this);
    if (!without_label) record.expect_string("label", name, 255);
    record.expect_nat16("start", start, 10);
    record.expect_enum("data_type", data_type);
    setup_spread_structure(record, for_write);
    record.expect_int16("columns", columns);
    record.expect_string("missing", missing, 255);
    record.expect_string("sheet", sheet_position.sheet, 255);
    return true;
  }
  // Set ahead of the declarations so that the reader is in place before a units label is read.
  units.set_label_reader(keys->units_label_reader);
  Parameter_properties_string::setup_structure(record, for_write);
  Parameter_number_properties::setup_structure(record, for_write);
  if (!for_write) record.expect_string("label", name, 255);  // older key of "name"
  record.expect_nat16("start", start, 10);
  // A second key for the same field: a start of 12 is written as both "start=12" and
  // "position=12".
  if (keys->position) record.expect_nat16("position", start, 10);
  if (keys->number) record.expect_nat16("number", sheet_position.number, 10);
  record.expect_enum("data_type", data_type);
  setup_spread_structure(record, for_write);
  record.expect_string("sheet", sheet_position.sheet, 255);
  record.expect_nat16("width", width, 10);
  if (keys->parent_path) record.expect_nat8("parent_path", parent_path, 10);
  if (keys->static_text) record.expect_string("static_text", static_text, 32767);
  if (!for_write) {
    record.expect_enum("units_code", units);            // older key of "units"
    record.expect_string("description", caption, 255);  // older key of "caption"
  }
  return true;
}

bool Tabular_column::setup_spread_structure(Data_record &record, bool) {
  // One key text serves two fields. Tabular_format::get_end looks only at the number `spread`, so
  // the flag does not move column numbers.
  if (keys->older_generation)
    record.expect_bool("spread", spreads, VV_bool_entry::form_true_false);
  else
    record.expect_nat16("spread", spread, 10);
  return true;
}

}  // namespace ORVEX
