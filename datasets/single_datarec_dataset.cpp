/*
 * Serves a parameter record's entries as the fields of a single row. Attaching a record builds the
 * field list once; values are not cached, so each read or write looks the entry up again by key.
 * The two free functions do that lookup and first declare the record's structure if it has none,
 * since there are no entries to find before that.
 */
#include "datasets/single_datarec_dataset.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"

namespace datasets {

std::optional<Field_value> record_field_value(ORVEX::Data_record &record, const std::string &field) {
  if (!record.has_structure()) record.expect_structure(false);
  const ORVEX::VV_abstract_entry *entry = find_field_entry(record, field);
  // A missing entry gives an optional that holds an empty value, not an empty optional;
  // get_field_data keeps the latter for the case of no record.
  return entry ? entry_value(*entry) : Field_value{};
}

bool set_record_field_value(ORVEX::Data_record &record, const std::string &field, const Field_value &value) {
  if (!record.has_structure()) record.expect_structure(false);
  ORVEX::VV_abstract_entry *entry = find_field_entry(record, field);
  return entry && set_entry_value(*entry, value);
}

void TSingle_datarec_dataset::set_data_record(ORVEX::Data_record *record) {
  data_record = record;
  active_ = true;
  init_field_defs();
}

void TSingle_datarec_dataset::close() {
  active_ = false;
  fields.clear();
}

void TSingle_datarec_dataset::init_field_defs() {
  fields.clear();
  if (data_record) fields = field_definitions(*data_record);
}

Get_result TSingle_datarec_dataset::get_record(Get_mode mode) const {
  switch (mode) {
    case Get_mode::next:
      return Get_result::end_of_data;
    case Get_mode::prior:
      return Get_result::beginning_of_data;
    default:
      return Get_result::ok;
  }
}

std::optional<Field_value> TSingle_datarec_dataset::get_field_data(const std::string &field) const {
  if (!data_record) return std::nullopt;
  return record_field_value(*data_record, field);
}

bool TSingle_datarec_dataset::set_field_data(const std::string &field, const Field_value &value) {
  if (!data_record || !set_record_field_value(*data_record, field, value)) return false;
  // Reached only after the value is stored, so a listener that reads the field back sees the new
  // value, and a refused value raises no call.
  if (on_field_change) on_field_change(field);
  return true;
}

}  // namespace datasets
