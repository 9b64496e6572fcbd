#pragma once
// A table of parameter records (ORVEX::Data_table: rows read into and
// written from records) as a dataset of many rows with bookmarks. Its
// fields are those of a record that the generator renders.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datasets/single_datarec_dataset.h"
#include "orvex/container/enumeration_list.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX {
class Data_table;
}

namespace datasets {

// Makes new, empty records of a table's layout.
class Data_record_generator {
public:
  virtual ~Data_record_generator() = default;
  virtual std::unique_ptr<ORVEX::Data_record> render() const = 0;
};

// A record buffer: one record of the table's layout, rendered by the
// generator.
using Record_buffer = ORVEX::Data_record;

// Where a record buffer came from: the table row read into it (an item of
// the library's enumeration list, numbered by its row).
class Bookmark_item : public ORVEX::Item {
public:
  Bookmark_item(std::int32_t row, std::uint8_t flag, Record_buffer *buffer)
      : row_index(row), flag(flag), position(row), buffer(buffer) {}
  const char *label_string(std::string &text) const override { return (text = std::to_string(row_index)).c_str(); }
  std::uint32_t get_key_nat32() const override { return std::uint32_t(row_index); }
  std::int32_t row_index;
  std::uint8_t flag;
  std::int32_t position;  // the row again, for positioning
  Record_buffer *buffer;  // not owned
};

class TData_table_dataset {
public:
  TData_table_dataset();
  ~TData_table_dataset();

  // The table and the generator (neither owned); the dataset opens.
  void initialize(ORVEX::Data_table *table, const Data_record_generator *generator);
  void close();
  bool is_cursor_open() const { return table != nullptr; }
  const std::vector<Field_definition> &field_defs() const { return fields; }

  // A new record buffer of the table's layout (none without a generator).
  std::unique_ptr<Record_buffer> alloc_record_buffer() const;
  // A buffer given up: its bookmarks go with it.
  void free_record_buffer(std::unique_ptr<Record_buffer> buffer);
  // Reads the row the request names into the buffer: the current row,
  // the next one, or the prior one (from the first row, the first row
  // again). Without a table or rows: the end of the data. A move past the
  // end is an error; with check its message is "No Records".
  Get_result get_record(Record_buffer &buffer, Get_mode mode, bool check);
  // The message of the last failure ("" after a success).
  const std::string &last_error() const { return error; }

  Bookmark_item *find_bookmark_for(const Record_buffer &buffer) const;
  std::int32_t get_bookmark_data(const Record_buffer &buffer) const;
  void set_bookmark_data(const Record_buffer &buffer, std::int32_t row);
  // The buffer's flag; the beginning-of-data flag (1) for one never read.
  std::uint8_t get_bookmark_flag(const Record_buffer &buffer) const;
  void set_bookmark_flag(const Record_buffer &buffer, std::uint8_t flag);
  // Moves the table to the item's row; false, with "Bookmark not found" or
  // "Unable to position record index", when it cannot.
  bool goto_bookmark(const Bookmark_item *item);
  bool set_to_record(const Record_buffer &buffer);

  // Writes the buffer into the table's current row (editing) or appends
  // it as a new row; false without a table.
  bool post(const Record_buffer &buffer, bool editing);
  bool delete_current();
  int record_count() const;
  int rec_no() const;
  void set_rec_no(int row);

  // The field's value in the buffer when it was read from the table, else
  // in the current record; none without either.
  std::optional<Field_value> get_field_data(const Record_buffer *active, const std::string &field) const;
  bool set_field_data(const std::string &field, const Field_value &value);

private:
  void init_field_defs();
  ORVEX::Data_table *table = nullptr;                // not owned
  const Data_record_generator *generator = nullptr;  // not owned
  ORVEX::Enumeration_list bookmarks;                 // of Bookmark_item
  Record_buffer *current_record = nullptr;           // the buffer last read, not owned
  std::vector<Field_definition> fields;
  std::string error;
};

}  // namespace datasets
