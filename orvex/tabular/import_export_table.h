#pragma once
// Text tables exported from Microsoft Access: one record per line, fields
// separated by "|", texts in double quotes, no line of field names. Records
// are read in the order of the record's entries and can be read again later
// at a byte offset recorded for them.

#include <cstdint>
#include <string>

#include "orvex/tabular/tabular_format.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ORVEX::MicroSoft::Access {

// The layout that every import and export table of the program shares.
class Import_export_table_format : public Tabular_format {
public:
  // Sets the Access layout on the detail lines: delimited by "|", quoted by
  // double quotes, "." decimals, from the first line of the file.
  void set_access_layout();
  // Registers the variable of every column (in its general form) under the
  // daily time step of the program's optation.
  virtual void optate_columns() const;
};

// The program's shared format, made on first use.
Import_export_table_format &import_export_table_format();

class Import_export_table : public Tabular_text_file {
public:
  // Opens the file for reading with the shared format (the Access layout
  // set on it again); the option turns line indexing on when not 0.
  explicit Import_export_table(const std::string &file_name, int32_t tabular_file_option = 0);
  ~Import_export_table() override = default;

  // Moves the table to a byte offset recorded earlier for a record; whether
  // the stream could go there (a stream in error is reported).
  bool goto_file_position(uint32_t offset);
};

}  // namespace ORVEX::MicroSoft::Access
