/*
 * Imports NCDC summary-of-the-day files, one station, element and month to a line, into one ZEB
 * database per station. import() reads line by line, has each line decoded into a record and
 * passes it to store_record(), which finds the station's database and the element's layout, grades
 * the daily values and stores them. The first line of the wrong length ends the import.
 * line_number, kept up to date by import(), is what store_record() names in its messages.
 */
#include "programs/Gravossin/engine/gravossin_format_convertor.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "convert/ncdc_codes.h"
#include "orvex/chronometry/calendar.h"
#include "orvex/command/argument_vector.h"
#include "orvex/string/text_line.h"
#include "orvex/units/units_codes.h"
#include "platform/os/file_system.h"

namespace {}  // namespace

Gravossin_format_convertor::Gravossin_format_convertor(int argc, const char *const *argv, std::ostream &out,
                                                       std::ostream &errors)
    : ZEB_convertor(argc, argv, out, errors) {
  library_layout = ORVEX::OS_FS::NCDC_importer_layout;
  // This program's parameter files know no comment character.
  response_comments = ZEB::Convert_response_file::Comments::none;
  response_line_rules = ORVEX::VV_Data_source::NCDC_importer_rules();
}

std::string Gravossin_format_convertor::get_application_description() const {
  return "Gravossin ZEB import utility (VD suite developers)";
}

int Gravossin_format_convertor::import() {
  // Stations are located in the NCDC station list whatever the response names.
  stations.set_network(network_NCDC);
  const std::string &source = response.target_filename;
  std::ifstream stream;
  if (!open_source(stream, "summary-of-the-day file")) return -1;
  out << "Reading input file(s):" << std::endl;
  int count = 0;
  std::string line;
  bool stopped = false, stop_line_empty = true;
  while (std::getline(stream, line)) {
    ++line_number;
    ORVEX::remove_line_end(line);
    // Blanks and tabs before a record are dropped before its length is checked, so an indented
    // record of 402 characters is accepted. Trailing ones count towards the length.
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string_view text =
        start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
    if (text.size() != summary_of_the_day_record_length) {
      stopped = true;
      stop_line_empty = text.empty();
      break;
    }
    Gravossin_element_record record(text);
    // Counted before the filter is applied, so the result includes records of stations that were
    // passed over.
    ++count;
    const std::string &filter = response.station_ID_filter;
    // The filter is searched as plain text for the six-character station, so it can list several,
    // as in "050123 050124".
    if (!(filter.empty() || filter == "all" || filter.find(record.station_ID) != std::string::npos)) continue;
    out << record.station_ID << '\r' << std::flush;
    store_record(record);
    if (database_unwritable) return -1;
  }
  if (stopped) {
    const int stop_line = line_number;
    int after = 0;
    while (std::getline(stream, line)) ++after;
    // A single blank line at the very end is passed over quietly. A blank line with two more lines
    // after it is reported, with 2 as the count.
    if (!stop_line_empty || after > 0)
      errors << "Gravossin: line " << stop_line << " of \"" << source << "\" is not a 402-character record; it and the "
             << after << " line(s) after it are not imported" << std::endl;
  }
  out << "Writing ZEB files:" << std::endl;
  return count;
}

void Gravossin_format_convertor::store_record(Gravossin_element_record &record) {
  bool created = false;
  ZEB::Station_database *station = get_station_ZEB_file(record.station_ID, created);
  if (!station) return;
  const ZEB::Data_record_creation_layout *layout = NCDC_element_layout(record.element, false);
  // An element without a layout is skipped with no message.
  if (!layout) return;
  if (!record.units_known) {
    // Goes up once for the record, not once for each day.
    ++values_not_stored;
    errors << "line " << line_number << ": the units \"" << record.units_label << "\" of station " << record.station_ID
           << " are not known; the record's values are not stored" << std::endl;
    return;
  }
  // Must come before the calendar calls below, which take the month as given.
  if (record.month < 1 || record.month > 12) return;
  Weather_validator &validator = station->provide_validator(Weather_validator::station_importers_profile());
  // Only days that exist are stored: the groups for 29 to 31 February 2001 are never looked at.
  const std::uint8_t days = ORVEX::date_days_in_month(record.year, record.month);
  std::uint16_t day_of_year = 0;
  // Sums the months before this one: for March 2000 that is 31 + 29 = 60, which makes 1 March day
  // 61.
  for (std::uint8_t m = 1; m < record.month; ++m) day_of_year += ORVEX::date_days_in_month(record.year, m);
  for (std::uint8_t d = 1; d <= days; ++d) {
    const auto doy = static_cast<std::uint16_t>(day_of_year + d);
    const ZEB::Time_query_single_date query(ORVEX::date_number_of(record.year, doy), ORVEX::units_code::day,
                                            ZEB::Time_query::at);
    ORVEX::Quality_clad quality(record.quality[d]);
    // A value flagged missing has quality 130, so it skips the validator but is still stored with
    // that quality.
    if (record.quality[d] < 128)
      record.value[d] = validator.grade(doy, record.value[d], layout->variable_code, record.units_code,
                                        ORVEX::units_code::day, record.quality[d], 191, quality);
    store_daily_value(station->database(), record.value[d], query, record.units_code, quality, *layout);
  }
}

int Gravossin_format_convertor::export_() {
  errors << "Export for ZEB -> NCDC is not currently implemented. At this time there are no known programs that read "
            "this format."
         << std::endl;
  pause = true;
  return 0;
}

int Gravossin::run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err) {
  ORVEX::Argument_vector arguments("Gravossin", words);
  Gravossin_format_convertor convertor(arguments.argc(), arguments.argv(), out, err);
  // The convertor is built on the argument vector's pointers, so arguments is declared first and
  // destroyed last.
  return ZEB::run_convertor(convertor, arguments.argc(), arguments.argv(), out, err);
}
