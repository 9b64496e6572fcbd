#pragma once
// The concrete tabular convertor between text tables or Excel workbooks and
// ZEB databases: it loads the format description, opens the data source (a
// text table read from or written to a file or written to standard output,
// or an .xls workbook read cell by cell), reads the metadata fields of a
// text preamble or of workbook cells into the station geolocation and the
// rows' time stamp, and imports a workbook in two passes (metadata, then
// detail cells).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "convert/tabular/tabular_file_with_TDF_convertor.h"
#include "orvex/geocoordinates/geocoordinate.h"
#include "orvex/spreadsheet/cell_reader_Excel_XLS.h"
#include "orvex/spreadsheet/tabular_file_Excel.h"

// Why a format description cannot be read: "it does not exist", or the
// cause ("not a regular file: a FIFO", "Is a directory", "Permission
// denied"); none when it is a regular file that may be read. Looks at the
// file without opening it, so a FIFO never blocks.
std::optional<std::string> format_description_unreadable(const std::string &file);

class Falvenor_convertor : public ZEB::Tabular_file_with_TDF_convertor, public ORVEX::Cell_receiver {
public:
  Falvenor_convertor(ZEB::Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);
  ~Falvenor_convertor() override;

  // Reads the format file (when the arguments name one) into the
  // description; without one and without columns: the warning, the error
  // flag and 0. Otherwise year stamps and the record code 0x20.
  std::uint16_t load_format() override;
  bool setup_export_columns() override;
  ORVEX::Tabular_file *open_tabular_file(std::int16_t &year) override;
  int perform_import() override;
  // A derived build's hooks look at each line.
  bool hooks_see_each_line() const override { return typeid(*this) != typeid(Falvenor_convertor); }
  std::uint32_t import_preamble(ORVEX::Tabular_file &file) override;

  // Metadata values; whether the field took the value.
  bool take_metadata_text(const KD_metadata_field &field, const std::string &text);
  bool take_metadata_integer(const KD_metadata_field &field, std::int32_t value);
  bool take_metadata_real(const KD_metadata_field &field, double value, bool date_1904);

  // ---- Workbook side ---------------------------------------------------------------
  bool take_number_cell(std::unique_ptr<ORVEX::Cell_numeric> &cell) override;
  bool take_text_cell(std::unique_ptr<ORVEX::Cell_textual> &cell) override;
  void start_sheet(const std::string &name) override;
  // The start of the cells of the sheet of that ordinal (from 0).
  void end_sheet(std::uint16_t ordinal) override;
  bool take_metadata_number_cell(const ORVEX::Cell_numeric &cell);
  bool take_detail_number_cell(const ORVEX::Cell_numeric &cell);
  bool take_metadata_text_cell(const ORVEX::Cell_textual &cell);
  bool take_detail_text_cell(const ORVEX::Cell_textual &cell);
  // The workbook import (both passes); 0.
  int import_workbook();
  // An exported workbook: metadata fields and column headers in cells; the
  // text table's versions otherwise.
  std::uint32_t export_metadata_fields() override;
  std::uint32_t export_column_headers() override;
  void write_line_record(ORVEX::Delineated_data_record &line) override;
  bool close_target() override;

  // The format description is read with the older builds' parameter-file
  // rules (no comments, bare lines kept, no lines before the first header).
  bool older_parameter_rules = false;
  // Degrees-minutes-seconds header texts are read by this reading of the
  // geocoordinate's text entry (none: the table's own lenient reading).
  std::optional<DMS_reading> DMS_text_reading;
  std::unique_ptr<ORVEX::Cell_reader_Excel_XLS> cell_reader;
  // The format file's inherited files are named on the log stream.
  bool report_inherited_files = false;
  std::string current_sheet_name;
  bool metadata_pass = false;
  std::uint32_t pending_row = 0;
  std::uint16_t metadata_year = 0;
  std::uint8_t metadata_month = 0;
  std::uint8_t metadata_day_of_month = 0;
  std::uint16_t metadata_day_of_year = 0;

protected:
  // Whether the format description named by the arguments was read.
  bool format_was_loaded() const { return format_loaded; }
  // The location the header fields fill, made on the first of them.
  virtual Geolocation &ensure_geolocation();
  // Whether the target is a workbook: an .xls name.
  virtual bool reads_workbook(const std::string &target) const;
  // The format file read once more with the older key set (file type,
  // layouts, the columns' own missing markers, the fields' worksheets);
  // none when that failed.
  std::unique_ptr<KD_common_tabular_file_format> older_keys;
  // The start rows of the column headers and detail lines a read description
  // implies, for the fields on a sheet (none: all fields, as a text table has them).
  void place_regions(const std::string *sheet = nullptr);

private:
  // The start rows the description itself declares.
  std::optional<std::pair<std::int16_t, std::int16_t>> declared_regions;

private:
  ORVEX::Tabular_file_Excel *workbook_target() const;
  // The sheet of a name ("Sheet 1" for none) of the exported workbook, or none.
  ORVEX::Workbook::Sheet *export_sheet(const std::string &name) const;
  // The exported workbook is written beside its target and renamed when complete.
  std::string workbook_working_file;
  // How fields are told apart, from the older form's layout keys of the file.
  void take_layout_keys(const std::string &file);
  // Imports the line the cell record gathered when row is another row;
  // whether a line was imported.
  bool commit_pending_row(std::uint32_t row);
  bool format_loaded = false;
  // The first column the loaded description declares but gives no section,
  // found once (a collation sets up its columns for every database).
  std::optional<std::string> undescribed_column;
  std::vector<std::string> sheet_names;  // of the pass, in workbook order
};
