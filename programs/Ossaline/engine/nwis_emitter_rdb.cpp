/*
 * Turns tab-delimited rdb tables into calls on a receiver. A column header line sets up a table of
 * value columns, and each data line then uses it by position to find its site, its date and its
 * numbers. The current station is carried from line to line, so a target is begun when the site
 * changes and ended before the next one or at the end of input. text_fault makes a separate pass
 * that judges only whether a text is complete, without emitting anything.
 */
#include "programs/Ossaline/engine/nwis_emitter_rdb.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "VD_suite/data/element_selection.h"
#include "VD_suite/web/import_engine_abstract.h"
#include "orvex/string/ascii.h"
#include "orvex/string/text_line.h"
#include "orvex/units/units_codes.h"
#include "programs/Ossaline/engine/nwis_parameter_codes.h"

namespace USGS::NWIS {

namespace {

// Columns past this number are ignored, in the header as well as in the data lines.
constexpr std::size_t max_columns = 100;

// The whole field as a number (blanks around it allowed); none for a word
// ("Ice", "Eqp") or an empty field.
bool read_number(const std::string &field, double &value) {
  // strtod accepts blanks before the number and reports where it stopped. errno is cleared first
  // because strtod sets it on a range error but never resets it.
  const char *begin = field.c_str();
  char *end = nullptr;
  errno = 0;
  value = std::strtod(begin, &end);
  // Nothing converted means a word or an empty field. A number out of range, such as "1e999", is
  // refused as well.
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  // Whatever is left over refuses the field, so "1,200" does not pass as 1. strtod also reads
  // "inf" and "nan", which isfinite turns away.
  return *end == '\0' && std::isfinite(value);
}

// What the header says about one position of the line. Data fields are matched to it by index
// alone.
struct Column {
  const Parameter_code_properties *row = nullptr;  // none: not a value column
  std::string key;
  std::uint32_t variable = 0;
};

}  // namespace

Emitter_rdb::Emitter_rdb(std::istream &stream_, const ORVEX::Element_selection *selection_, std::ostream &log_,
                         std::ostream &errors_)
    : Emitter_abstract_text(stream_, selection_), log(&log_), errors(&errors_) {}

std::int32_t Emitter_rdb::parse_date(const std::string &text) {
  // Checks the shape first. Once the eight places are known to be digits, stoi cannot throw.
  // "2020-02-01" gives 2020032, and anything after the tenth character is ignored.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return 0;
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!ORVEX::ascii::is_digit(text[i])) return 0;
  return VD::date_of(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
}

// Reads the stream to its end unless it meets a null byte, so the caller needs a fresh or rewound
// stream to emit from afterwards.
std::optional<std::string> Emitter_rdb::text_fault(std::istream &stream) {
  bool header = false, format = false;
  std::string line;
  while (std::getline(stream, line)) {
    if (line.find('\0') != std::string::npos) return "is binary, not the service's table";
    ORVEX::remove_line_end(line);
    if (!line.empty() && line.front() == '#') continue;
    // The first line after a header that is not a comment is taken as the format line, whatever it
    // holds.
    if (header && !format) {
      format = true;
      continue;
    }
    // Each new header asks for a format line again, so a text cut off in a later block is also
    // found. A block without data lines still counts as whole.
    if (line.find("agency_cd") != std::string::npos) header = true, format = false;
  }
  if (!header) return "holds no data (no agency_cd column header line)";
  if (!format) return "is cut short (the column header has no format line)";
  return std::nullopt;
}

// The period is not used. Values are passed on in the order of the input.
std::uint32_t Emitter_rdb::emit(ORVEX::Receiver &receiver, double, double) {
  std::array<Column, max_columns> columns{};
  bool header = false;
  std::string station;
  std::string refused;  // the last identifier refused
  std::uint32_t count = 0;
  // Does nothing when no station is open, so it can be called on every way out and each begin
  // still gets one end.
  const auto end_station = [&] {
    if (!station.empty()) receiver.deactivate_target(station);
    station.clear();
  };
  std::string line;
  while (std::getline(*stream, line)) {
    ORVEX::remove_line_end(line);
    if (!line.empty() && line.front() == '#') continue;
    if (line.find("agency_cd") != std::string::npos) {
      // A later block may order its columns differently, so the previous block's layout must not
      // remain.
      columns.fill(Column{});
      bool has_site = false;
      const std::vector<std::string> names = VD::split_fields(line, '\t');
      for (std::size_t j = 0; j < names.size() && j < max_columns; ++j) {
        const std::string &name = names[j];
        // The exact names are tested first, because "agency_cd" itself contains "_cd", the mark of
        // the qualifier columns skipped below.
        if (name == "agency_cd")
          agency_column = static_cast<std::uint16_t>(j);
        else if (name == "site_no")
          site_column = static_cast<std::uint16_t>(j), has_site = true;
        else if (name == "datetime")
          date_time_column = static_cast<std::uint16_t>(j);
        else if (name.find("_cd") == std::string::npos) {
          // <ts>_<parameter>_<statistic>: the parameter code follows the first "_".
          const std::size_t underscore = name.find('_');
          if (underscore == std::string::npos) continue;
          // "123456_00060_00003" leaves "00060_00003" for the key and "00060" for the code.
          const std::string rest = name.substr(underscore + 1);
          const std::string code = rest.substr(0, rest.find('_'));
          Column &column = columns[j];
          column.row = &lookup_parameter_code(code);
          column.key = "USGS/NWIS/" + rest;
          // An unknown code gets the table's first row and variable 0. Only a code found in the
          // table reaches stoul, which throws on text without digits; "00060" gives 60.
          column.variable = column.row == &parameter_codes[0] ? 0 : static_cast<std::uint32_t>(std::stoul(code));
        }
      }
      // Taken here so that it is neither counted nor read as data.
      std::getline(*stream, line);  // the column format line
      if (!has_site) {
        *errors << "error: " << (origin.empty() ? std::string() : origin + ": ")
                << "The rdb table is missing the site_no column, unable to proceed." << std::endl;
        end_station();
        return 0;
      }
      header = true;
      continue;
    }
    // Counted before any check, so blank, undated and refused lines are included.
    ++count;
    const std::vector<std::string> fields = VD::split_fields(line, '\t');
    if (!header || site_column >= fields.size() || fields[site_column].empty()) continue;
    const std::string identifier =
        (agency_column < fields.size() ? fields[agency_column] : std::string()) + "_" + fields[site_column];
    // The open station has already passed this check, so only a change of identifier is tested.
    if (identifier != station && !VD::Import_engine_abstract::is_plain_code(identifier)) {
      // The identifier names the station's sheet, which may be a file of the working folder.
      if (identifier != refused)
        *errors << "error: " << (origin.empty() ? std::string() : origin + ": ") << "the site \"" << identifier
                << "\" is not plain (letters, digits, \"_\", \"-\" and \".\" only); its lines are skipped" << std::endl;
      // Remembered so that a run of lines from one refused site gives a single message.
      refused = identifier;
      // Closes the station before it, so nothing stays open across the refused lines.
      end_station();
      continue;
    }
    if (identifier != station) {
      end_station();
      receiver.activate_target(identifier);
      station = identifier;
      *log << fields[site_column] << std::endl;
    }
    // The station is begun before the date is looked at, so a site with only undated lines still
    // gets its begin and end.
    if (date_time_column >= fields.size()) continue;
    const std::int32_t date = parse_date(fields[date_time_column]);
    if (date == 0) continue;
    for (std::size_t p = 0; p < fields.size() && p < max_columns; ++p) {
      const Column &column = columns[p];
      double value = 0;
      if (!column.row || p == agency_column || p == site_column || p == date_time_column ||
          !read_number(fields[p], value))
        continue;
      // Without a selection every element is wanted.
      if (!selection || selection->wants_key(ORVEX::units_code::day, column.key))
        receiver.take_value(static_cast<float>(value), column.row->ZEB_units, static_cast<double>(date), column.key,
                            column.variable);
    }
  }
  // No further site follows to close the last one.
  end_station();
  return count;
}

}  // namespace USGS::NWIS
