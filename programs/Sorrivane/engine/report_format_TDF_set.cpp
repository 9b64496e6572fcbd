/*
 * Turns the reports chosen in a report format into descriptions of tabular files, and saves them
 * in a folder beside it. build() decides which descriptions exist: a report without variables or
 * an unticked soil profile leaves a null pointer. write() then calls fill() on each one present,
 * which sets layouts, metadata fields and columns, and saves it under a fixed file name. The file
 * type is stored in the set by build() and takes effect in fill(), where Excel output gets title
 * fields and column positions that text output does not.
 */
#include "programs/Sorrivane/engine/report_format_TDF_set.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/string/utf8.h"
#include "orvex/units/units_clad.h"
#include "platform/os/file_system.h"
#include "zeb/library/variable_code.h"

namespace Sorrivane {

namespace {

using Delimit_mode = ORVEX::Delineation_layout::Delimit_mode_clad;
using Quote_mode = ORVEX::Delineation_layout::Text_quote_mode_clad;
using Data_type = ORVEX::Data_type_clad;
using Column = KD_common_tabular_file_format::Column;

// Lower-case hexadecimal without prefix or padding. Nine characters hold the eight digits of the
// largest 32-bit code and the closing null.
std::string hex_text(uint32_t code) {
  char text[9];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
  return text;
}

// The display dates of the growing-season report and their numeric twins.
// The model's date variables and the units of the date part each is:
// year, month, day of month, day of year (in the soil profiles' order).
struct Date_variable {
  uint32_t code, units;
  const char *units_caption;
};
// The order is also the order of the date columns in the soil profiles.
constexpr Date_variable date_variables[] = {{0x80030001, 0x1A00, "Year"},
                                            {0x80030003, 0x1200, "Month"},
                                            {0x80030004, 0x1020, "DOM"},
                                            {0x80030002, 0x1040, "DOY"}};

// Returns 0 for a code that is not in the table. 0x80030000 is such a code, although the report's
// fill() treats it as a timestamp, so that column gets units from here only as 0.
uint32_t date_part_units(uint32_t code) {
  for (const Date_variable &date : date_variables)
    if (date.code == code) return date.units;
  return 0;
}

// Maps 0x80210010 to 0x80210016 onto 0x80210020 to 0x80210026, so 0x80210012 gives 0x80210022. The
// result 0 means no twin, which callers can test because no twin has that code.
uint32_t numeric_date_twin(uint32_t code) { return code >= 0x80210010 && code <= 0x80210016 ? code + 0x10 : 0; }

// The mode comes as a plain int32, the form the enumeration members accept through set_int32.
// start_row is the first row of the part laid out, and callers must leave room for the part above
// it.
void set_layout(ORVEX::Delineation_layout &layout, int32_t mode, int16_t start_row) {
  layout.delimit_mode.set_int32(mode);
  layout.text_quote_mode.set_int32(Quote_mode::double_quote);
  layout.start_row = start_row;
}

// Sets each delimiter flag, not just the comma, so that nothing set earlier can leave a second
// delimiter active. It is called for layouts in character mode; the intrinsic ones do not need it.
void comma_delimited(ORVEX::Delineation_layout &layout) {
  layout.continuous_delimiter = false;
  layout.delimiter_tab = false;
  layout.delimiter_space = false;
  layout.delimiter_comma = true;
  layout.delimiter_semicolon = false;
  layout.delimiter_other = false;
  layout.other_delimiter = 32;
  layout.decimal_mark = ".";
}

// The settings every description written shares.
void common_settings(KD_common_tabular_file_format &format, int32_t file_type, uint32_t time_step_units,
                     const std::string &defined_by) {
  format.format_file_type.set_int32(file_type);
  format.big_endian = false;
  format.carriage_return_line_feed = true;
  format.paginated = false;
  format.FORTRAN_carriage_control = false;
  format.header_terminator = 0;
  // One unit per detail line: the annual report passes 0x1A00, which the date table captions
  // "Year".
  format.detail_lines.time_step = 1;
  format.detail_lines.time_step_units.set(time_step_units);
  format.definer = defined_by;
}

// Appends a metadata field and returns it, so that the caller can set the one member its kind
// needs, such as static_text or database_entry_index. The field is handed to the list as a raw
// pointer and is not deleted here.
KD_metadata_field &add_field(KD_common_tabular_file_format &format, const char *description, uint16_t row, uint16_t col,
                             int32_t field) {
  auto *added = new KD_metadata_field;
  added->description = description;
  added->row = row;
  added->col = col;
  added->field.set_int32(field);
  format.metadata_fields.append(added);
  return *added;
}

// Appends an unfilled column and returns it for the caller to complete. The format's column_keys
// are copied into it, so they must be set before; both constructors do so. The cast is unchecked
// and relies on make_column() making a Column.
Column &add_column(KD_common_tabular_file_format &format) {
  auto *column = static_cast<Column *>(format.make_column());
  column->keys = format.column_keys;
  format.columns.append(column);
  return *column;
}

// Gives a column without a caption its variable code in hexadecimal, so that it can still be
// identified. In a report this concerns slots whose code has no row among the variables; the soil
// profile columns have captions already. It must run after the columns are filled.
void caption_empty_columns(KD_common_tabular_file_format &format) {
  ORVEX::for_each_item(format.columns, [](ORVEX::Item *item) {
    if (auto *column = dynamic_cast<Column *>(item); column && column->caption.empty())
      column->caption = hex_text(column->variable_code);
  });
}

std::string defined_by_text(const std::string &contact) {
  return "Verdano fmt_to_tdf convertor (contact " + contact + ")";
}

}  // namespace

// One row per soil profile: key, caption, variable code, units code and file name. The key must
// equal a spreadsheet key of Verdano for build() to select the row. The codes end in a zero byte,
// which fill() replaces with the layer number. A row's index is also its index in the set's
// profiles.
const std::array<Soil_profile_TDF, soil_profile_TDF_count> soil_profile_TDFs{{
    {"water_content", "Soil water content", 0xc0111100, 0x30803000, "water_content.tdf"},
    {"water_potential", "Soil water potential", 0xc0111300, 0x06834c00, "water_potential.tdf"},
    {"temperature", "Soil temperature", 0xc1111200, 0x100, "temperature.tdf"},
    {"plant_residue", "Soil plant residue", 0xc0311000, 0x2a820603, "plant_residue.tdf"},
    {"manure_residue", "Soil manure residue", 0xc0321000, 0x2a820603, "manure_residue.tdf"},
    {"salinity", "Soil Salinity", 0xc0110b00, 0x20807741, "salinity.tdf"},
    {"ammonium", "Soil ammonium (NH4-N) elemental nitrogen weight", 0xc0131200, 0x2a820603, "ammonium.tdf"},
    {"nitrate", "Soil nitrate (NO3-N) elemental nitrogen weight", 0xc0131100, 0x2a820603, "nitrate.tdf"},
    {"denitrification", "Soil denitrification elemental nitrogen weight", 0xc5131500, 0x2a820603,
     "denitrification.tdf"},
    {"nitrification", "Soil nitrification elemental nitrogen weight", 0xc5131400, 0x2a820603, "nitrification.tdf"},
    {"mineralization", "Soil mineralization elemental nitrogen weight", 0xc5131300, 0x2a820603, "mineralization.tdf"},
    {"organic_matter", "Organic matter", 0xc5350100, 3, "organic_matter.tdf"},
    {"root_fraction", "Root fraction", 0xc0216000, 0x18, "root_fraction.tdf"},
}};

// Makes quoted, comma-separated header cells from a label: a space starts a new cell, an
// underscore becomes a space, and a quote is doubled. "Soil_water content" thus gives two cells,
// "Soil water" and "content". A null label gives one empty cell, so the result is never an empty
// string.
std::string header_text(const char *label, uint32_t code) {
  std::string text = "\"";
  for (const char *c = label ? label : ""; *c; ++c) switch (*c) {
      case ' ':
        text += "\",\"";
        break;
      case '_':
        text += ' ';
        break;
      case '"':
        text += "\"\"";
        break;
      default:
        text += *c;
    }
  text += '"';
  // A qualified variable gets one more cell, such as "avg" for qualification 1. A qualification of
  // 7 or more lies past the names and gets an empty cell, so the number of cells stays the same.
  const uint32_t qualification = ZEB::variable_code_qualification(code);
  if (qualification != 0) {
    static const char *const names[] = {"", "avg", "max", "min", "std", "cum(timestep)", "accum(to date)"};
    text += ",\"";
    if (qualification < std::size(names)) text += names[qualification];
    text += '"';
  }
  return text;
}

// ---- Reports --------------------------------------------------------------------

Report_tabular_format::Report_tabular_format(const char *caption, const Verdano::Report_options &report,
                                             uint16_t record_code, uint32_t time_step_units)
    : caption(caption), report(report), variables(report.variables()), record_code(record_code) {
  // Needed before fill(), whose add_column() copies this pointer into each column.
  column_keys = &ORVEX::Tabular_column::report_format_editor_keys;
  detail_lines.time_step_units.set(time_step_units);
}

// Fields and columns are appended to what the format already holds, so it is meant to run once on
// a newly built format. A file type other than text or Excel leaves the layouts as constructed.
void Report_tabular_format::fill(int32_t file_type, const std::string &defined_by) {
  // The time step units were stored by the constructor and are passed through unchanged.
  common_settings(*this, file_type, detail_lines.time_step_units.get(), defined_by);
  const bool excel = file_type == Format_file_type::Excel;
  if (file_type == Format_file_type::text) {
    set_layout(column_headers_layout, Delimit_mode::character, 1);
    // One caption line and the units line: the exporter counts the units
    // rows among the header rows.
    column_headers.extent.rows = 2;
    column_headers.units_row_offset = 1;
    column_headers.units_rows = 1;
    comma_delimited(column_headers_layout);
    // The header starts at row 1 and takes two rows, so the data starts at row 3.
    set_layout(detail_lines_layout, Delimit_mode::character, 3);
    comma_delimited(detail_lines_layout);
  } else if (excel) {
    set_layout(column_headers_layout, Delimit_mode::intrinsic, 6);
    // Here the four caption rows do not include the units row, unlike the two rows of the text
    // layout: the units follow at offset 4, after the captions.
    column_headers.extent.rows = 4;
    column_headers.units_row_offset = 4;
    column_headers.units_rows = 1;
    set_layout(detail_lines_layout, Delimit_mode::intrinsic, 12);
  }
  if (excel) {
    add_field(*this, "report name label", 1, 1, Field_data_clad::static_text).static_text = caption;
    add_field(*this, "scenario name", 2, 1, Field_data_clad::ZEB_database_description).database_entry_index = 1;
    add_field(*this, "soil name", 2, 1, Field_data_clad::ZEB_database_description).database_entry_index = 2;
    add_field(*this, "location name", 2, 1, Field_data_clad::ZEB_database_description).database_entry_index = 3;
    add_field(*this, "version label", 1, 3, Field_data_clad::static_text).static_text = "Version:";
    add_field(*this, "version number", 1, 4, Field_data_clad::ZEB_generating_application)
        .generating_application_variable.set_int32(Generating_application_var_clad::version);
  }

  const int16_t count = report.used_count();
  // Slots count from 1, and codes[0] is not read. Each slot adds a column, even one with an
  // unknown code, so columns keep the order of the slots.
  for (int16_t slot = 1; slot <= count; ++slot) {
    const uint32_t code = report.codes[slot];
    Column &column = add_column(*this);
    const uint32_t twin = numeric_date_twin(code);
    // The column carries the numeric twin, while the row, label and units below are still looked
    // up by the original code: 0x80210010 is written as 0x80210020 but described by the row of
    // 0x80210010.
    column.variable_code = twin ? twin : code;
    if (twin)
      column.data_type.set_int32(Data_type::date);
    else if (code >= 0x80030000 && code <= 0x80030004) {
      column.data_type.set_int32(Data_type::int16);
      column.timestamp = true;
    } else
      column.data_type.set_int32(Data_type::float32);

    const Verdano::Report_variable *row = nullptr;
    for (std::size_t i = 1; i < variables.size(); ++i)
      if (variables[i].code == code) row = &variables[i];  // the last matching row
    // Without a row the column keeps just its code and data type; caption_empty_columns() later
    // names it by the code.
    if (!row) continue;
    if (code == 0x80210000) column.period = 1;
    if (code == 0x8021000e) column.period = 2;
    // Replaces the float32 set above, since neither period code is a display date or a timestamp.
    if (column.period > 0) column.data_type.set_int32(Data_type::string);
    column.start = excel ? static_cast<uint16_t>(slot) : 0;
    column.width = row->width;
    column.precision = row->decimals;
    column.spreads = false;
    column.columns = 1;
    // The row's own text is the fallback; a label found for the units code replaces it below.
    column.units_caption = row->units_text;
    // A date column is written as the part of the date its units name.
    const uint32_t units = column.timestamp && row->units_code == 0 ? date_part_units(code) : row->units_code;
    // A timestamp row without units takes them from the date table: 0x80030002 gets 0x1040. Units
    // that the row does give take precedence.
    column.ZEB_units_code.set(units);
    std::string label;
    if (units != 0) ORVEX::Labeled_units_enum(units).append_label_to(label);
    if (!label.empty()) column.units_caption = label;
    column.units.set(units);
    column.ZEB_record_code = record_code;
    column.caption = Sorrivane::header_text(row->label, code);
    column.statistic.set_int32(ORVEX::Statistic_clad::value);
  }
  caption_empty_columns(*this);
  // Comes last, when both layouts and the columns have their final settings.
  apply_layouts();
}

// ---- Soil profiles ------------------------------------------------------------------

Soil_profile_tabular_format::Soil_profile_tabular_format(const char *caption, uint32_t variable_code,
                                                         uint32_t units_code)
    : caption(caption), profile_variable_code(variable_code), profile_units_code(units_code) {
  column_keys = &ORVEX::Tabular_column::report_format_editor_keys;
}

// Describes a fixed table of 53 columns: four date parts, the root depth and 48 layers. The
// layouts are the same for each file type; Excel adds the title and units fields. Like the
// report's fill(), it appends and expects a newly built format.
void Soil_profile_tabular_format::fill(int32_t file_type, const std::string &defined_by) {
  common_settings(*this, file_type, 0x1900, defined_by);
  const bool excel = file_type == Format_file_type::Excel;
  set_layout(column_headers_layout, Delimit_mode::intrinsic, 12);
  // One caption row at row 12 and the units row after it at 13 bring the data to row 14.
  column_headers.extent.rows = 1;
  column_headers.units_row_offset = 1;
  column_headers.units_rows = 1;
  set_layout(detail_lines_layout, Delimit_mode::intrinsic, 14);
  if (excel) {
    add_field(*this, "report name label", 4, 2, Field_data_clad::static_text).static_text = caption;
    std::string units;
    ORVEX::Labeled_units_enum(profile_units_code).append_label_to(units);
    // Units without a label are shown as a dash, so the field is not left blank.
    add_field(*this, "units", 5, 2, Field_data_clad::static_text).static_text = units.empty() ? "-" : units;
  }
  for (const Date_variable &date : date_variables) {
    Column &column = add_column(*this);
    column.caption = "Date";
    column.timestamp = true;
    column.data_type.set_int32(Data_type::int16);
    column.start = 1;
    column.width = 4;
    column.precision = 0;
    column.columns = 1;
    column.variable_code = date.code;
    column.units.set(date.units);
    column.ZEB_units_code.set(date.units);
    column.units_caption = date.units_caption;
  }
  Column &root = add_column(*this);
  root.caption = "root depth";
  root.units_caption = "m";
  root.variable_code = 0x80210006;
  root.data_type.set_int32(Data_type::float32);
  root.start = 5;
  root.width = 8;
  root.precision = 5;
  root.columns = 1;
  root.units.set(0x2000);
  root.ZEB_units_code.set(0x2000);
  root.ZEB_record_code = 32;
  for (uint16_t layer = 1; layer <= 48; ++layer) {
    Column &column = add_column(*this);
    column.caption = std::to_string(layer);
    // The layer number takes the place of the low byte: 0xc0111100 with layer 5 gives 0xc0111105.
    // Clearing the byte first keeps a number already in the code from mixing in, and 48 fits well
    // within it.
    column.variable_code = (profile_variable_code & ~0xFFu) | layer;
    column.data_type.set_int32(Data_type::float32);
    column.start = excel ? layer : 0;
    column.width = 8;
    column.precision = 5;
    column.columns = 1;
    column.units.set(profile_units_code);
    column.ZEB_units_code.set(profile_units_code);
    column.ZEB_record_code = 32;
  }
  caption_empty_columns(*this);
  apply_layouts();
}

// ---- The set ----------------------------------------------------------------------

Report_format_TDF_set build(const Verdano::Report_formats_parameters &record, int32_t file_type) {
  Report_format_TDF_set set;
  // The set keeps a pointer, not a copy, so the record must outlive any use of it through the set.
  set.record = &record;
  set.file_type.set_int32(file_type);
  // A report with no variables stays null, and write() skips it.
  if (record.daily.count != 0)
    set.daily = std::make_unique<Report_tabular_format>("Daily report", record.daily, 32, 0x1900);
  if (record.annual.count != 0)
    set.annual = std::make_unique<Report_tabular_format>("Annual report", record.annual, 32, 0x1A00);
  if (record.growing_season.count != 0)
    set.season = std::make_unique<Report_tabular_format>("Season report", record.growing_season, 8, 0);
  const auto spreadsheets = Verdano::profile_spreadsheets();
  for (int i = 0; i < soil_profile_TDF_count; ++i) {
    const Soil_profile_TDF &profile = soil_profile_TDFs[i];
    // Profiles and spreadsheets are matched by key because their orders need not agree; the ticks
    // in the record follow the spreadsheets' order. A profile whose key matches none stays null.
    for (int k = 0; k < Verdano::profile_spreadsheet_count; ++k)
      if (std::string_view(spreadsheets[k].key) == profile.key && record.spreadsheets[k])
        set.profiles[i] =
            std::make_unique<Soil_profile_tabular_format>(profile.caption, profile.variable_code, profile.units_code);
  }
  return set;
}

// The folder is the path without its last extension: "reports/corn.fmt" gives "reports/corn", and
// "corn.v2.fmt" gives "corn.v2". A path without an extension comes back unchanged.
std::string TDF_folder(const std::string &report_format_path) {
  return std::filesystem::path(report_format_path).replace_extension().string();
}

namespace {}  // namespace

// Returns one message per description that could not be saved, and an empty list when nothing
// failed. A failed save does not stop the ones after it, but without the folder nothing is
// attempted.
std::vector<std::string> write(Report_format_TDF_set &set, const std::string &report_format_path,
                               ORVEX::Document_save::Waiting waiting, const std::string &contact) {
  std::vector<std::string> failures;
  const std::filesystem::path folder = TDF_folder(report_format_path);
  std::error_code error;
  // The outcome is judged by whether the folder exists afterwards, because an existing folder also
  // makes this call return false. The error code adds a reason to the message if there is one.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    failures.push_back("cannot create the folder " + folder.string() +
                       (error ? ": " + error.message() : std::string()));
    return failures;
  }
  const int32_t file_type = set.file_type.get_int32();
  const std::string defined_by = defined_by_text(contact);
  // The descriptions are made from the report format: never written over it.
  ORVEX::Document_save door(platform::os::Run_inputs{report_format_path}, waiting);
  const auto save = [&](KD_common_tabular_file_format &format, const char *name) {
    const std::string path = (folder / name).string();
    // The descriptions are made from the report format: a link at a
    // description's path is replaced, not written through, and a file of its
    // name in other letter case stays as it is. A description that already
    // holds its bytes stays as it is (its time, its links). The units
    // library's 8-bit labels ("m\xB2") are written in UTF-8, as the readers
    // of the tables expect.
    ORVEX::VV_File file(path.c_str());
    file.set_new_output(true);
    file.set_encoding([](const std::string &text) { return ORVEX::as_utf8(text); });
    std::ostringstream said;
    file.set_errors(said);
    if (door.save(file, format)) return;
    // From the most specific reason to the least: a file held by another program, then the cause
    // the door reports, and last a general system message when the door gives none.
    if (door.held_by_another_program())
      failures.push_back("cannot write " + path + ": another program is reading or saving it");
    else if (!door.failure().empty())
      failures.push_back("cannot write " + path + ": " + door.failure_cause());
    else
      failures.push_back(platform::os::failure_message("write", path));
  };
  // Holds references to the set's pointers, so the set keeps ownership and one loop serves the
  // three reports.
  const struct {
    std::unique_ptr<Report_tabular_format> &format;
    const char *name;
  } reports[] = {{set.daily, "daily.tdf"}, {set.annual, "annual.tdf"}, {set.season, "season.tdf"}};
  for (const auto &report : reports)
    if (report.format) {
      // Filled just before saving, because build() leaves the format without columns.
      report.format->fill(file_type, defined_by);
      save(*report.format, report.name);
    }
  for (int i = 0; i < soil_profile_TDF_count; ++i)
    if (set.profiles[i]) {
      set.profiles[i]->fill(file_type, defined_by);
      // The same index finds the file name, since build() stored each profile at the index of its
      // table row.
      save(*set.profiles[i], soil_profile_TDFs[i].file);
    }
  return failures;
}

}  // namespace Sorrivane
