/*
 * Declares the keys that tie a table to ZEB, binding each key name to a member so that one set of
 * calls serves both reading and writing. Keys go to the section that is current in the record when
 * they are declared, so the order of calls counts. On writing, the for_write flag leaves out the
 * older key names and some values that are not set. Numbered metadata sections can add fields to
 * the list on reading, but not on writing. Enumerated values go through label tables in the order
 * of the header's codes.
 */
#include "convert/tabular/kd_tabular_file_format.h"

namespace ORVEX {

namespace {
// A label's position is its code, so the order must follow the enum of Statistic_clad: "sum" is at
// position 2, and sum is 2. The nullptr closes the list.
const char *const statistic_labels[] = {"value",   "count",   "sum",    "min",  "max",     "mean",  "stddev",
                                        "coefvar", "sumsqrs", "median", "mode", "initial", "final", nullptr};
}  // namespace

Statistic_clad::Statistic_clad(int32_t initial_code) : Tabular_code_clad(statistic_labels, initial_code) {}

}  // namespace ORVEX

namespace {
// "ZEB_location" is at position 4, its code in Field_data_clad; a label inserted in the middle
// would shift the codes of those after it.
const char *const field_data_labels[] = {"static_text",
                                         "ZEB_general_comment",
                                         "ZEB_database_description",
                                         "ZEB_generating_application",
                                         "ZEB_location",
                                         "ZEB_scalar_data",
                                         "ZEB_timestamp",
                                         "parent_path",
                                         nullptr};
const char *const generating_application_labels[] = {"version", "description", "build_date", nullptr};
// Position ties a label to its code, not spelling: "ISO 6709:2008" is no valid identifier, and at
// position 1 it stands for ISO_6709_2008.
const char *const location_labels[] = {"station_ID",
                                       "ISO 6709:2008",
                                       "latitude_decimal_degrees",
                                       "latitude_deg_min_sec",
                                       "longitude_decimal_degrees",
                                       "longitude_deg_min_sec",
                                       "elevation_meters",
                                       "elevation_feet",
                                       "country_name",
                                       "state_name",
                                       "county_name",
                                       "description",
                                       "station_name",
                                       "comment",
                                       "station_number",
                                       nullptr};
constexpr int32_t file_type_Lotus123 = 4;
constexpr int32_t file_type_Excel = 5;
}  // namespace

Field_data_clad::Field_data_clad(int32_t initial) : Tabular_code_clad(field_data_labels, initial) {}

Generating_application_var_clad::Generating_application_var_clad(int32_t initial)
    : Tabular_code_clad(generating_application_labels, initial) {}

Location_var_clad::Location_var_clad(int32_t initial) : Tabular_code_clad(location_labels, initial) {}

KD_metadata_field::KD_metadata_field() = default;

bool KD_metadata_field::setup_structure(ORVEX::Data_record &record, bool for_write) {
  // With -1 the worksheet key is neither read nor written, as for a base without a
  // format_file_type.
  return setup_structure(record, for_write, -1);
}

bool KD_metadata_field::setup_structure(ORVEX::Data_record &record, bool for_write, int32_t file_type) {
  // The number properties are declared only if the string properties return true. The field's own
  // keys below are declared in either case, and the result tells of the two property groups alone.
  const bool declared = Parameter_properties_string::setup_structure(record, for_write) &&
                        Parameter_number_properties::setup_structure(record, for_write);
  record.expect_string("description", description, 255);
  // Reading accepts the key under any file type from 0 up, while writing is narrower: type 5 reads
  // and writes it, type 0 only reads it.
  if (file_type >= 0 && (!for_write || file_type == file_type_Lotus123 || file_type == file_type_Excel))
    record.expect_string("worksheet", sheet_name, 255);
  record.expect_enum("relative_to", relative_to);
  record.expect_bool("every_page", every_page, ORVEX::VV_bool_entry::form_true_false);
  record.expect_nat16("row", row, 10);
  record.expect_nat16("col", col, 10);
  record.expect_nat16("pos", pos, 10);
  record.expect_nat16("caption_row", caption_row, 10);
  record.expect_nat16("caption_col", caption_col, 10);
  // These names bind the same members as the caption keys, so when a file gives both, the later
  // line holds. Declaring them for writing too would put each value in the file twice.
  if (!for_write) {  // older names of the caption and its cell
    record.expect_string("label", caption, 255);
    record.expect_nat16("label_row", caption_row, 10);
    record.expect_nat16("label_col", caption_col, 10);
  }
  record.expect_enum("field", field);
  record.expect_enum("location_variable", location_variable);
  record.expect_string("static_text", static_text, 255);
  record.expect_nat8("parent_path", parent_path, 10);
  // This key and the next share one member: database_description=3 followed by database_comment=5
  // leaves 5.
  record.expect_nat16("database_description", database_entry_index, 10);
  record.expect_nat16("database_comment", database_entry_index, 10);
  record.expect_enum("generating_application_variable", generating_application_variable);
  return declared;
}

bool KD_metadata_field::is_at(uint16_t one_based_row, uint16_t one_based_column, const std::string &sheet) const {
  // A row or column that the file did not give stays 0 and matches no cell counted from 1.
  // sheet_name starts as "Sheet 1", not empty, so a field read without a worksheet key fits that
  // sheet alone.
  return row == one_based_row && col == one_based_column && (sheet_name.empty() || sheet_name == sheet);
}

void KD_column_mapping::setup_mapping(ORVEX::Data_record &record, bool for_write, uint32_t &variable_code,
                                      bool &record_date) {
  // The codes are hexadecimal without a prefix: 5820001 is read as 0x05820001, and a
  // ZEB_record_code of 20 as 0x20, which is 32.
  record.expect_nat32("variable_code", variable_code, 16);
  record.expect_enum("ZEB_units_code", ZEB_units_code);
  record.expect_nat16("ZEB_record_code", ZEB_record_code, 16);
  record.expect_enum("statistic", statistic);
  // Reading must know the key whatever the member holds. Writing leaves out -1, but 0 is a real
  // period and is written.
  if (!for_write || period >= 0) record.expect_int16("period", period);
  if (!for_write || record_date) record.expect_bool("record_date", record_date, ORVEX::VV_bool_entry::form_true_false);
  record.expect_bool("missing_is_0", missing_is_0, ORVEX::VV_bool_entry::form_true_false);
}

Metadata_fields_section_VV::Metadata_fields_section_VV(ORVEX::Unidirectional_list &fields, int32_t file_type_)
    : VV_container_enumerated_section("metadata_field", fields, true), file_type(file_type_) {}

bool Metadata_fields_section_VV::setup_element_structure(ORVEX::Data_record &record, bool for_write, uint16_t index) {
  // Sections are numbered from 1 and list positions from 0: [metadata_field:1] is position 0.
  // Index 0 is refused first, since the unsigned index - 1u below would wrap around.
  if (index == 0) return false;
  ORVEX::Item *item = item_at(index - 1u);
  if (!item) {
    // Writing must not change the list, so a position that holds no field ends here.
    if (for_write) return false;
    item = container.append(new KD_metadata_field);
    appended_at(index - 1u);
  }
  // The list holds plain items; one of another type gives null here, and the method then returns
  // false.
  auto *field = dynamic_cast<KD_metadata_field *>(item);
  return field && field->setup_structure(record, for_write, file_type);
}

void KD_identification::setup_structure(ORVEX::Data_record &record, const std::string &primary_section) {
  record.set_current_section("identification");
  record.expect_int16("date_column", date_column);
  record.expect_nat8("extension_year_digits", extension_year_digits, 10);
  record.expect_bool("year_filename_suffix", year_filename_suffix, ORVEX::VV_bool_entry::form_true_false);
  record.expect_int16("ID_column", ID_column);
  record.expect_int16("name_column", name_column);
  // filename_extension belongs to the primary section, so the section is switched back before it
  // is declared. The caller is also left with the primary section current.
  record.set_current_section(primary_section);
  record.expect_string("filename_extension", filename_extension, 255);
}
