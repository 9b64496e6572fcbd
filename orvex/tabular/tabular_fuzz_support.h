#pragma once
// Shared by the fuzz targets of the tabular texts and of their format
// descriptions: a record of three columns and a walk over a whole table.

#include <optional>
#include <string>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/parameters/data_record.h"
#include "orvex/tabular/tabular_text_file.h"

namespace tabular_fuzz {

// The description the fuzzed tables are read through.
inline constexpr const char *three_columns_tdf =
    "[version]\ncode=0\n[format]\ndescription=three columns\ndefiner=soil survey\ninception=2019123\n"
    "year_offset_when_only_two_digits=1900\ncolumn:count=3\n[data_markers]\nmissing=NA\n"
    "[column_headers]\ncolumn_headers_every_page=true\nrows=2\n[detail_lines]\ntime_step=1\ntime_step_units=d\n"
    "[column:1]\nlabel=station\ndescription=Station name\n[column:2]\nname=date\nontology=weather:timestamp\n"
    "data_type=date\n[column:3]\nname=rain\nunits_code=mm\nwidth=6\nprecision=1\n";

class Row_record : public ORVEX::Data_record {
public:
  Row_record() : Data_record("row") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("station", station, 255);
    expect_date("date", date);
    expect_float32("rain", rain);
    set_has_structure(true);
    return true;
  }
  std::string station;
  ORVEX::Date_clad_32 date{0};
  float rain = 0.0f;
};

// Reads every detail line of the text as a table of the format.
inline void read_all_lines(const ORVEX::Table_definition &format, const std::string &text) {
  ORVEX::Tabular_text_file table(std::nullopt, ORVEX::Tabular_text_file::read_mode, format, true, nullptr, text);
  Row_record row;
  for (int line = 0; line < 10000 && table.get(row); ++line) {}
  table.goto_first();
  table.goto_index(3);
  table.get(row);
}

}  // namespace tabular_fuzz
