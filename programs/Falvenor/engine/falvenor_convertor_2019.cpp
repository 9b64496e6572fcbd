/*
 * Turns a format description into the settings of a conversion and leaves the reading and writing
 * of rows to the base convertor. Loading the description gives the record code and the stamp time
 * step; the column set-ups then adjust the columns that the base has built. Where older_keys is
 * present, worksheet names and missing markers are taken from it by position, and its file type
 * decides how the target is opened. The later steps read what loading leaves behind, so loading
 * comes first.
 */
#include "programs/Falvenor/engine/falvenor_convertor_2019.h"

#include "platform/os/file_system.h"

namespace falvenor {

Time_step_layout time_step_layout(std::int16_t time_step, std::uint32_t units) {
  Time_step_layout layout;
  // A row of 365 or 366 units counts as a year whatever the unit: the code and stamp stay at their
  // defaults and no increment is left.
  if (time_step == 365 || time_step == 366) {
    layout.days = 0;
    return layout;
  }
  // Units without a case keep the defaults, record code 32 and one day. Months have no field of
  // their own, so their increments are all zero.
  switch (units) {
    case 0x1100:  // week
      layout.days = 7;
      break;
    case 0x1140:  // fortnight
      layout.days = 14;
      break;
    case 0x1200:  // months
    case 0x1210:
    case 0x1215:
    case 0x1219:
      layout.days = 0;
      break;
    case 0x1401:  // 1, 5, 10, 15 and 30 minutes
    case 0x1405:
    case 0x140A:
    case 0x140F:
    case 0x141E:
    case 0x1800:  // hour
      layout.record_code = 40;
      layout.stamp_time_step = 0x1900;
      layout.days = 0;
      // The low byte of these codes is the number of minutes: 0x140A gives 10 and 0x141E gives 30.
      // The hour's low byte is 0, hence its own branch.
      layout.minutes = units == 0x1800 ? 60 : (units & 0xFF);
      break;
    case 0x1600:  // second
    case 0x1700:  // minute
      layout.record_code = 44;
      layout.stamp_time_step = 0x1800;
      layout.days = 0;
      layout.seconds = units == 0x1600 ? 1 : 60;
      break;
    case 0x1A00:  // 1, 10, 100 and 1000 years
    case 0x1A01:
    case 0x1A02:
    case 0x1A03: {
      static constexpr std::uint32_t years[] = {1, 10, 100, 1000};
      layout.days = 0;
      // The case labels keep the index within 0 to 3, so 0x1A02 gives 100. A new label needs a new
      // entry in the table.
      layout.years = years[units - 0x1A00];
      break;
    }
    default:
      break;
  }
  return layout;
}

Convertor_2019::Convertor_2019(ZEB::Convertor_arguments &arguments_, std::ostream &errors_, std::ostream &log_)
    : Falvenor_convertor(arguments_, errors_, log_) {
  // Set in the body because a base class's member cannot stand in this initializer list.
  yearly_files_only_with_data = true;
}

// Returns the record code for imported values, or 0 when there is no usable description. The check
// for a named file comes before the base's loading, so its absence is reported in this one line.
std::uint16_t Convertor_2019::load_format() {
  if (const std::optional<std::string> file = arguments.format_file(); file && !platform::os::exists(*file)) {
    report("warning: Unable to find format parameters file:" + *file);
    return 0;
  }
  if (!arguments.format_file() && TDF.columns.count() == 0) {
    report("error: no format description to " + std::string(arguments.is_import() ? "import" : "export") +
           " with: none is named and the working folder holds none (*.TDF)" + arguments.format_search_note);
    return 0;
  }
  if (Falvenor_convertor::load_format() == 0) return 0;
  if (older_keys) {
    // The worksheet of each metadata field, which only the older key set names.
    auto fields = TDF.metadata_fields.iterator();
    auto read = older_keys->metadata_fields.iterator();
    // Both lists advance together even when a pair is skipped for its type, which keeps the
    // positions matched; the shorter list ends the walk.
    for (ORVEX::Item *field = fields->first(), *older = read->first(); field && older;
         field = fields->next(), older = read->next())
      if (auto *to = dynamic_cast<KD_metadata_field *>(field), *from = dynamic_cast<KD_metadata_field *>(older);
          to && from)
        to->sheet_name = from->sheet_name;
    place_regions();
  }
  const Time_step_layout layout = time_step_layout(
      TDF.detail_lines.time_step, static_cast<std::uint32_t>(TDF.detail_lines.time_step_units.get_int32()));
  // The rows' dates come from their date columns: the increments are not applied.
  stamp_time_step = layout.stamp_time_step;
  return layout.record_code;
}

bool Convertor_2019::setup_export_columns() {
  const bool set_up = Falvenor_convertor::setup_export_columns();
  // The style is added whether or not the base succeeded, and the base's result is returned
  // unchanged. Columns without a date format are passed over.
  for (const auto &column : export_columns)
    if (ORVEX::Date_format *format = column->ref_date_format())
      format->styles |= ORVEX::Date_format::without_day_of_year_ordering;
  return set_up;
}

void Convertor_2019::setup_import_columns() {
  Falvenor_convertor::setup_import_columns();
  const ORVEX::Common_tabular_file_format::Column default_column;
  std::unique_ptr<ORVEX::Container::Iterator> read;
  if (older_keys) read = older_keys->columns.iterator();
  ORVEX::Item *older = read ? read->first() : nullptr;
  // A column that names no marker of its own takes the table's, where the
  // table has one; else the default text.
  const bool table_marker = !missing_marker().empty();
  // The order is the column's own marker, then the table's, then the default text. A column left
  // to the table's marker is not touched here. Once the older list runs out, the cast of null
  // gives null and the column counts as naming none.
  for (const auto &column : import_columns) {
    const auto *own = dynamic_cast<const ORVEX::Common_tabular_file_format::Column *>(older);
    if (own && own->missing_given)
      column->set_own_missing_marker(own->missing);
    else if (!table_marker)
      column->set_own_missing_marker(default_column.missing);
    if (older) older = read->next();
  }
}

std::int32_t Convertor_2019::file_type() const {
  return older_keys ? older_keys->format_file_type.get_int32() : ORVEX::Format_file_type_clad::unknown;
}

bool Convertor_2019::reads_workbook(const std::string &target) const {
  // A text description (the default type) leaves it to the target's name:
  // an .xls target is a workbook, never a text table under a workbook's name.
  const std::int32_t type = file_type();
  // The other file types answer false here even when the target is named .xls.
  return type == ORVEX::Format_file_type_clad::Excel ||
         ((type == ORVEX::Format_file_type_clad::unknown || type == ORVEX::Format_file_type_clad::text) &&
          Falvenor_convertor::reads_workbook(target));
}

ORVEX::Tabular_file *Convertor_2019::open_tabular_file(std::int16_t &year) {
  // These three types are refused before the target is opened, and year is left as it was.
  switch (file_type()) {
    case ORVEX::Format_file_type_clad::binary:
    case ORVEX::Format_file_type_clad::dBase:
    case ORVEX::Format_file_type_clad::Lotus123:
      report("Unable to determine the file type or open a data source for the file:" +
             arguments.target_file.value_or(""));
      return nullptr;
    default:
      return Falvenor_convertor::open_tabular_file(year);
  }
}

}  // namespace falvenor
