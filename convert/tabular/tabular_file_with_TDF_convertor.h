#pragma once
// The tabular convertor: imports the detail lines of a tabular file into ZEB
// databases and exports ZEB databases as the detail lines of a tabular file,
// both under the control of a tabular format description (TDF). The import
// turns each line into dated values with units and quality; the export
// gathers the values of all databases into tuples, one per time stamp, and
// writes them in time order after the preamble and the column headers.
//
// Abstract: a derived convertor opens the tabular file, establishes the TDF
// and builds the export columns.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/console_convertor.h"
#include "convert/convertor.h"
#include "convert/tabular/delineated_data_record.h"
#include "convert/tabular/kd_tabular_file_format.h"
#include "convert/tabular/plain_line_reader.h"
#include "convert/tabular/tabular_text_target.h"
#include "convert/tabular/tuple_index.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/tabular/tabular_text_file.h"

namespace ZEB {

class Imp_exp_column : public ORVEX::Tabular_data_column {
public:
  explicit Imp_exp_column(const KD_tabular_file_format::Column &tdf_column);
  ~Imp_exp_column() override = default;
  // Columns keep list order.
  std::int32_t compare(const ORVEX::Item &) const override { return 0; }

  const KD_tabular_file_format::Column &tdf_column;  // not owned
  // Export: 1 while the cell shows its text (no value), 0 while it shows its value.
  std::int32_t field = 0;
};

class Import_column : public Imp_exp_column {
public:
  // A column with a variable code gets a creation layout: the given one
  // (not owned), else one of its own from the record code (the default, or
  // the column's ZEB_record_code when that is 0), the variable, the units
  // (ZEB_units_code, or the column's units), the time-step units and the
  // stamp time step.
  Import_column(const KD_tabular_file_format::Column &tdf_column, const Data_record_creation_layout *given,
                std::uint16_t default_record_code, std::uint32_t time_step_units, std::uint32_t stamp_time_step);
  const Data_record_creation_layout *get_layout() const { return layout; }
  // A marker of the column's own, compared in place of the description's.
  void set_own_missing_marker(const std::string &marker);
  const std::optional<std::string> &own_missing_marker() const { return own_missing; }
  const std::optional<double> &own_missing_number() const { return own_number; }

  // The value of the current line as the import read it.
  float value = 0;
  std::uint32_t units = 0;
  std::uint8_t quality = 0;

private:
  std::unique_ptr<Data_record_creation_layout> owned_layout;
  const Data_record_creation_layout *layout = nullptr;
  std::optional<std::string> own_missing;
  std::optional<double> own_number;  // what own_missing reads as, when a number
};

class Export_column : public Imp_exp_column {
public:
  using Imp_exp_column::Imp_exp_column;
  // Feeds the record's values within earliest to latest (and, when seasonal,
  // within the season) into the index's tuples at column index i; whether
  // the record belongs to the column. Missing and not-valid values are not
  // fed: their tuples stay without the column's value.
  bool tuplize(std::size_t i, Binary_data_record_cowl &record, Tuple_index &index, Database_file_indexed &database,
               double earliest, double latest, bool seasonal);
  void store_in_tuple(std::size_t i, float value, double time_stamp, Tuple_index &index);

  ORVEX::Statistic_clad statistic;
  bool has_values = false;
  // Whether a record of the databases belongs to the column, and the record
  // codes that hold its variable when none does (said when nothing matches).
  bool matched = false;
  std::vector<std::uint16_t> held_as;
  // The units of the column's description, read once an export writes its lines.
  std::uint32_t units_code = 0;
};

class Tabular_file_with_TDF_convertor : public console::Convertor {
public:
  Tabular_file_with_TDF_convertor(Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);
  ~Tabular_file_with_TDF_convertor() override;

  // ---- Import ---------------------------------------------------------------
  // 0 when the tabular file was opened and read, 1 when none was opened.
  int perform_import() override;
  virtual void setup_import_columns();
  // The number of detail lines read.
  std::uint32_t import_rows(ORVEX::Tabular_file &file, std::int16_t year);
  bool import_row(ORVEX::Delineated_data_record &line, std::int16_t year);
  bool establish_row_date(ORVEX::Delineated_data_record &line, ORVEX::Date_time_cowl<double> &time_stamp);
  // Whether the row's hour column said 24: the row ends the day before its
  // time stamp's (midnight of the next day).
  bool row_ends_its_day = false;
  // Whether the row's date columns give it no date: its day cells are empty
  // or 0, its year cell holds no number (an empty row, a total row under the
  // data), its year is before 1 or no year is known, or a day lies outside
  // its month or year.
  bool row_without_date = false;
  // The rows of the import that stored nothing for want of a date.
  std::uint32_t rows_without_date = 0;
  ORVEX::Delineated_data_record &provide_cell_record();
  // Whether a cell record is gathering a line; its deletion.
  bool has_cell_record() const { return cell_record != nullptr; }
  void delete_cell_record() { cell_record.reset(); }
  std::unique_ptr<Geolocation> provide_geolocation() override;
  // The target database; an import's is first compared with the station the
  // file's preamble describes (another station's is refused, reported).
  Database_file_indexed *provide_database() override;
  // The preamble's station, or the point of a database opened by the rows'
  // coordinate.
  Station_written station_written() const override;

  // Hooks of the import (the base answers true and does nothing).
  virtual bool accept_row(ORVEX::Delineated_data_record &, const KD_tabular_file_format &,
                          const std::vector<std::unique_ptr<Import_column>> &, const Geolocation_record *) {
    return true;
  }
  // A row of other coordinates is about to switch the target database.
  virtual void leaving_database() {}
  virtual bool prepare_row(const ORVEX::Date_time_cowl<double> &, ORVEX::Delineated_data_record &, bool) {
    return true;
  }
  virtual bool value_stored() { return true; }
  // Whether the hooks of the import look at each line; a line of plain
  // numbers of a convertor whose hooks do not is imported without them.
  virtual bool hooks_see_each_line() const { return true; }
  // After the last detail line of an import, before missing_is_0 and the
  // database is finished.
  virtual void rows_ended() {}

  // Where an older build of the tool behaves otherwise (the defaults are
  // the newest build's).
  struct Build_rules {
    // A missing value is stored as 0 with the quality missing (else nothing).
    bool missing_values_stored = false;
    // The date_times keys narrow the export period (else only the years keys).
    bool date_times_limit_export = true;
    // A numeric missing marker also makes precipitation values missing.
    bool marker_number_for_precipitation = false;
    // The weather-generator converter's progress: "(This may take a few
    // seconds)" ends with a carriage return (no line end), and "Exporting
    // tabular data" is padded to 31 characters and followed by it.
    bool progress_returns = false;
  };
  Build_rules rules;

  // ---- Export ---------------------------------------------------------------
  // The top level's slot count of the tuple index.
  int perform_export() override;
  // The period of the export: the records' coverage from first to last
  // (none when !any), within the arguments' years and date-times.
  void set_export_period(bool any, double first, double last);
  // Widens first and last to the coverage of the database's data records;
  // whether it holds any.
  static bool widen_to_coverage(Database_file_indexed &database, double &first, double &last);
  bool export_database(const std::string &file_name, Tuple_index &index);
  // A database to export from, or none (reported with the file and the
  // cause) when it is missing, cannot be read or holds no record.
  std::unique_ptr<Database_file_indexed> open_export_database(const std::string &name);
  bool tuplize_database(Tuple_index &index);
  // When the description has data columns and no record of any database
  // belongs to one of them: what each looked for and what the databases
  // hold of its variable.
  std::optional<std::string> unmatched_export() const;
  std::uint32_t extract_tuples(Tuple_index &index);
  std::uint32_t export_tuples();
  std::uint32_t export_target(const Export_tuples &tuples);
  std::uint32_t export_yearly_targets(const Export_tuples &tuples, std::int16_t first_year, std::int16_t last_year);
  std::uint32_t export_lines(const Export_tuples &tuples);

  // ---- Export layout ----------------------------------------------------------
  virtual std::uint32_t export_metadata_fields();
  virtual std::uint32_t export_column_headers();
  std::uint32_t export_headers() { return export_metadata_fields() + export_column_headers(); }
  // Sets the column's cell for the line: a part of the time stamp, the
  // tuple's value, or (no value) the parent path, the static text or the
  // missing marker.
  virtual bool export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                                   Export_column &column);
  virtual std::string units_description(std::uint32_t units_code, bool abbreviated);
  // Puts text at a 0-based position of a line; false for an empty text.
  static bool place_text(std::string &line, std::size_t position, const std::string &text);
  // The rows of the column-header block (from 0), the same for text and
  // workbook targets: the units row stands on a row of its own at its offset
  // (at most after the last caption row), the caption rows fill the others in
  // order. units_row: none without units rows.
  struct Header_block_rows {
    int caption_rows = 0;
    std::optional<int> units_row;
    int caption_row(int caption) const { return units_row && caption >= *units_row ? caption + 1 : caption; }
  };
  static Header_block_rows header_block_rows(const ORVEX::Delineation_tabular::Delineation_header_footer &headers);
  // A column's caption over the given number of caption rows, top to bottom:
  // its lines fill the rows from the bottom, the first row takes all lines
  // left. A caption that is a list of double-quoted texts separated by
  // commas ("Day","of","year", as the report format editor writes them) has
  // one line per text; any other caption one line per blank-separated word.
  static std::vector<std::string> caption_on_rows(const std::string &caption, int rows);
  // The TDF's missing marker (its "data_markers" key).
  const std::string &missing_marker() const {
    return TDF.table_delineation.missing.empty() ? TDF.detail_lines.missing : TDF.table_delineation.missing;
  }

  // ---- Derived convertor ---------------------------------------------------------
  // Opens (once) or returns the tabular file; year: the year the file gives (0: none).
  virtual ORVEX::Tabular_file *open_tabular_file(std::int16_t &year) = 0;
  // Establishes the TDF; the default ZEB record code of imported values.
  virtual std::uint16_t load_format() = 0;
  virtual bool setup_export_columns() = 0;
  // Reads the metadata fields of a text table's preamble.
  virtual std::uint32_t import_preamble(ORVEX::Tabular_file &file) = 0;

  KD_tabular_file_format TDF;
  std::vector<std::unique_ptr<Import_column>> import_columns;
  std::vector<std::unique_ptr<Export_column>> export_columns;
  ORVEX::Date_time_clad<double> earliest{0.0};
  ORVEX::Date_time_clad<double> latest{0.0};
  std::unique_ptr<ORVEX::Tabular_file> tabular_file;
  Export_tuples tuples;
  bool headers_written = false;
  std::unique_ptr<Geolocation_record> geolocation_record;
  // A copy of the geolocation record to store: its coordinates (latitude,
  // longitude and elevation, one presence bit) are marked present only when
  // latitude and longitude were both read; a warning (once) says what was
  // read without them and is not stored.
  std::unique_ptr<Geolocation_record> read_geolocation_record();
  bool partial_location_reported = false;
  // A database of a row's coordinates is being opened: it is named by its place.
  bool opening_by_coordinate = false;
  Geocoordinate opening_coordinate{};
  std::uint32_t step_years = 0, step_days = 0, step_minutes = 0, step_seconds = 0;
  std::uint32_t stamp_time_step = time_step::year;
  // A yearly export skips the years of its period that hold no data.
  bool yearly_files_only_with_data = false;

protected:
  // The first general comment or database description (by the metadata
  // field kind) of the target database; none without one.
  std::optional<std::string> first_database_text(std::int32_t field_kind);
  // The text of a parent_path level of the current folder.
  static std::string parent_path_component(std::uint8_t levels);
  // The text target being written, or none.
  class Tabular_text_target *text_target() const;
  // Writes one detail line of the export columns to the tabular file.
  virtual void write_line_record(ORVEX::Delineated_data_record &line);
  // Whether the lines of this record already go to the current text target
  // (found at its first line), so that a line needs no look at the target.
  bool writes_text_lines_of(const ORVEX::Delineated_data_record &line) const {
    return export_line.record == &line && export_line.file == tabular_file.get() && export_line.target;
  }
  // Whether this convertor's export_column_value and write_line_record for a
  // text target are this class's own, so that the lines of a text target may
  // be written straight from the rows (a convertor that changes either keeps
  // the answer false).
  virtual bool writes_lines_as_given() const { return false; }
  // Finishes the target (text targets here); false (reported) when it failed.
  virtual bool close_target();
  // The number of detail lines written to the current target.
  std::uint32_t lines_written = 0;

  // Stores the row's values (at current_date_time, in the target database);
  // daily: value_stored follows each one.
  virtual void store_row(bool daily);
  // Stores the daily values store_row kept for their records; called before
  // anything else reads or writes the target database, or finishes it.
  void flush_value_runs();

private:
  // The daily values store_row keeps, one run per import column (null for
  // a column it stored nothing of yet), into value_runs_database.
  std::vector<std::unique_ptr<Daily_value_run>> value_runs;
  Database_file_indexed *value_runs_database = nullptr;  // not owned
  std::uint64_t values_kept = 0;
  // Whether store_row keeps the values of a line (daily: as store_row's
  // daily) for their records; the runs made ready for the target database;
  // a value of the column at the index, which has a layout, kept (as
  // store_row keeps it) at the date, by the runs and rule that kept names
  // (taken once for a line).
  bool keeps_daily_values(bool daily) const;
  void prepare_value_runs();
  struct Daily_values_kept {
    std::unique_ptr<Daily_value_run> *runs;
    bool missing_stored;
  };
  void keep_daily_value(Daily_values_kept kept, std::size_t i, const Import_column &column, float value,
                        std::uint32_t units, std::uint8_t quality, double date);
  Daily_value_run &make_value_run(std::size_t i, const Data_record_creation_layout &layout);
  // The values of plain lines of consecutive days, kept by column before
  // they go to their runs: stored (store_kept_lines) before anything else
  // stores or reads a run, as they would have been stored line by line.
  struct Kept_lines {
    static constexpr std::size_t most = 366;
    const Database_file_indexed *database = nullptr;  // not owned
    double first = 0;                                 // the date of the first line
    std::size_t count = 0;
    std::size_t columns = 0;
    // Of value column c (of plain_lines.value_columns), line k at c * most + k.
    std::vector<float> values;
    std::vector<std::uint8_t> qualities;
    // The values of a column in its record's units, where its run converts.
    std::vector<float> converted;
    // Of each line, whether a value of it is missing.
    std::vector<std::uint8_t> missing;
  } kept_lines;
  // Starts keeping lines at the first one's date; stores the lines kept
  // into their runs (and keeps none).
  void start_kept_lines(double date);
  void store_kept_lines();
  // What every line of a description shares, worked out once.
  struct Row_constants {
    bool known = false;
    std::uint32_t line_step = 0;
    bool finer_than_day = false;
    std::string missing;
    std::optional<double> missing_number;
    // Whether a field whose text is the marker always reads as a plain
    // number equal to the marker's number: then a column needs no look at
    // the text.
    bool marker_text_read_as_number = false;
    // Of each import column, in order: its units and the coordinate it gives
    // (a column without a creation layout).
    enum class Coordinate : std::uint8_t { none, elevation, longitude, latitude };
    struct Column {
      std::uint32_t units = 0;
      Coordinate coordinate = Coordinate::none;
    };
    std::vector<Column> columns;
    // The import columns that are time stamps, by index, in order.
    std::vector<std::size_t> time_stamp_columns;
    // No two columns store into records of the same code and variable: the
    // values of a column may then be kept for their record.
    bool distinct_records = true;
  } row_constants;
  // How one entry of the line record being exported writes its value: a
  // number entry's value straight from the column it is bound to, any other
  // through the entry.
  struct Export_cell {
    enum class Form : std::uint8_t { entry, int16, int32, float32, float64 };
    const ORVEX::VV_abstract_entry *entry = nullptr;  // not owned
    Form form = Form::entry;
    const ORVEX::Tabular_data_column *column = nullptr;  // bound to the entry; not owned
    std::uint16_t width = 0;
    std::uint8_t decimals = 0;
    bool textual = false;  // a text entry
    // Writes the value's text as the entry writes it; scratch: room for
    // an entry's text.
    void write_text(Text_buffer &text, std::string &scratch) const;
  };
  // The cells of the line record being exported (its sections' entries in
  // order) and the text target, found at its first line, and the text of
  // a text cell, kept from line to line.
  struct Export_line {
    const ORVEX::Delineated_data_record *record = nullptr;
    const ORVEX::Tabular_file *file = nullptr;
    Tabular_text_target *target = nullptr;
    std::vector<Export_cell> cells;
    std::string text;
  } export_line;
  void plan_export_line(const ORVEX::Delineated_data_record &line);
  // Writes cell k of the line record being exported to the text target from
  // its column, as set by export_column_value.
  void write_cell(Tabular_text_target &target, std::size_t k);
  // Writes the lines of the rows from..to straight to a text target, as
  // export_column_value and write_line_record would for each row; false,
  // having written nothing, where they are needed (not the base's own, not a
  // text target). count: the lines written.
  bool export_lines_from_rows(const Export_tuples &rows, ORVEX::Delineated_data_record &line, double from, double to,
                              std::uint32_t &count);
  // The time stamp of the line being exported, read through one date-time
  // kept for every line.
  double exported_stamp = 0;
  ORVEX::Date_time_cowl<double> exported_date_time{exported_stamp};
  // A daily line of plain numbers read straight from its fields, without
  // their texts, when every column is a year or day-of-year stamp or a
  // floating-point value of a record: of each column its quality (of a
  // value column) and whether it is the year or the day of the year (of a
  // stamp column). fits: none until the first line has been imported.
  struct Plain_lines {
    std::optional<bool> fits;
    struct Column {
      bool stamp = false;
      bool year = false;
      std::uint8_t quality = 0;
    };
    std::vector<Column> columns;
    // The value columns (not stamps), by index, in order; whether the
    // quality of none of them is missing (a value of the quality missing is
    // then one the marker made missing).
    std::vector<std::size_t> value_columns;
    bool qualities_not_missing = true;
    std::vector<double> numbers;
    std::vector<std::string_view> texts;
    // The reader of such lines in one pass, looked for once they fit.
    bool reader_sought = false;
    std::optional<ORVEX::Plain_line_reader> reader;
  } plain_lines;
  bool plain_lines_fit(ORVEX::Delineated_data_record &line);
  // As import_row imports the line the fields give; false, having done
  // nothing, for a line that is not of plain numbers.
  bool import_plain_line(const std::vector<ORVEX::Tabular_text_file::Field_in_line> &fields,
                         ORVEX::Delineated_data_record &line, const ORVEX::Tabular_text_file &file, std::int16_t year);
  // The same of a line read but not yet split, read in one pass.
  bool import_plain_text(std::string_view text, ORVEX::Delineated_data_record &line,
                         const ORVEX::Tabular_text_file &file, std::int16_t year);
  // Imports a plain line of those numbers and field texts, one of each a column.
  void import_plain_numbers(const std::vector<double> &numbers, const std::vector<std::string_view> &texts,
                            std::int16_t year);
  // Advances current_date_time by the steps of a line.
  void step_line_date();
  bool switch_database_for(const Geocoordinate &coordinate);
  void apply_missing_is_0();
  std::unique_ptr<ORVEX::Delineated_data_record> cell_record;
  // The databases of an export, opened first to find the period of all of them.
  std::vector<std::pair<std::string, std::unique_ptr<Database_file_indexed>>> export_databases;
};

}  // namespace ZEB
