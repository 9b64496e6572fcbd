#pragma once
// A tabular format description: a parameter file (primary section "format")
// that tells how a text table is laid out (sections "data_markers",
// "column_headers", "detail_lines") and what each column holds (the numbered
// sections "column:1", "column:2" ...).

#include <cstdint>
#include <functional>
#include <string>

#include "orvex/parameters/common_parameters.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/tabular/table_definition.h"

namespace ORVEX {

// The numbered column sections of a format: reading a section beyond the
// columns there are adds a new column.
class Column_section_VV : public VV_container_enumerated_section {
public:
  // make: the column added for a section read beyond the columns there are.
  Column_section_VV(Unidirectional_list &columns, std::function<Table_definition::Column *()> make);
  bool setup_element_structure(Data_record &record, bool for_write, uint16_t index) override;

private:
  std::function<Table_definition::Column *()> make;
};

class Tabular_format : public Table_definition, public Common_parameters_data_record {
public:
  Tabular_format();
  ~Tabular_format() override = default;

  // After the common header entries: the format's sections and the column
  // sections.
  bool setup_parameters(Data_record &record, bool for_write) override;
  std::string get_primary_section_name() const override { return "format"; }
  // The numbered "column" sections, in the primary section. True.
  virtual bool setup_column_sections(Data_record &record, bool for_write);
  // A new column of the form's column class; the caller owns it.
  virtual Table_definition::Column *make_column() const { return new Table_definition::Column; }
  // Completes the columns read: starts from 1 (a column without width
  // taking 8 characters), numbers from 1 (a spread of 2 or more taking that
  // many), and the time-stamp mark. True.
  bool get_end() override;

  // The column keys of the columns read (a build's key set).
  const Tabular_column::Key_set *column_keys = &Tabular_column::newest_keys;  // not owned, never null
};

}  // namespace ORVEX
