#pragma once
// One parameter record as a dataset of one row: its fields are the record's
// entries (field_definitions.h). Nothing here owns the record.

#include <functional>
#include <string>
#include <vector>

#include "datasets/field_definitions.h"

namespace datasets {

// What a request for a row answers.
enum class Get_result { ok, beginning_of_data, end_of_data, error };
enum class Get_mode { current, next, prior };

class TSingle_datarec_dataset {
public:
  TSingle_datarec_dataset() = default;
  virtual ~TSingle_datarec_dataset() = default;

  // The record shown (not owned; it must outlive the dataset, or be
  // replaced); the dataset opens.
  void set_data_record(ORVEX::Data_record *record);
  bool is_cursor_open() const { return data_record != nullptr; }
  bool active() const { return active_; }
  void close();
  const std::vector<Field_definition> &field_defs() const { return fields; }

  // The single row is the current one: next reports the end of the data,
  // prior its beginning.
  Get_result get_record(Get_mode mode) const;
  int record_count() const { return 1; }
  int rec_no() const { return 1; }

  // The field's value in the record; none without a record. A field that no
  // entry has gives an empty value.
  std::optional<Field_value> get_field_data(const std::string &field) const;
  // Stores the value into the entry of the field; false without a record,
  // without such an entry, or for a value that does not fit it. Each stored
  // change is told to on_field_change.
  bool set_field_data(const std::string &field, const Field_value &value);
  std::function<void(const std::string &field)> on_field_change;

  std::string FileName;  // a name for forms; nothing here uses it

protected:
  void init_field_defs();
  ORVEX::Data_record *data_record = nullptr;
  std::vector<Field_definition> fields;
  bool active_ = false;
};

// Reads and writes a field of a record (the structure declared first when
// the record has none); shared by both datasets.
std::optional<Field_value> record_field_value(ORVEX::Data_record &record, const std::string &field);
bool set_record_field_value(ORVEX::Data_record &record, const std::string &field, const Field_value &value);

}  // namespace datasets
