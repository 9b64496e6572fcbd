/*
 * Binds the keys of a convert response file to fields, applies command-line words to the same
 * keys, and tests whether a file is such a response at all. For reading, expect_structure declares
 * the sections and get_end fills in a default once the data has ended; parse_command_line then
 * adds entries to those sections. For writing back, expect_structure_to_write_back declares
 * everything anew, and restore_names_as_written undoes what resolve_names_from_folder_of did to
 * the file names. The test for a response file works on the raw text and needs no record.
 */
#include "convert/convert_response_data_record.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "orvex/parameters/geolocation_entries.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"
#include "platform/os/file_system.h"

namespace {

constexpr auto true_false = ORVEX::VV_bool_entry::form_true_false;

// A section also keeps entries for keys it did not expect, and those must not pass as parameters.
// A null section declares nothing, so the result of find_section can be passed in unchecked.
bool is_declared(const ORVEX::VV_Section *section, std::string_view key) {
  if (!section) return false;
  const ORVEX::VV_abstract_entry *entry = section->find_entry(key);
  return entry && !dynamic_cast<const ORVEX::VV_unexpected_entry *>(entry);
}

// A response file is a few kilobytes; anything much larger is something else.
constexpr std::size_t largest_response_file = 1 << 20;

// The sections that the declarations below use, compared with exact case. A section added there
// needs its name here too, or a file holding that section alone is not recognized.
const char *const record_sections[] = {"convert", "years",  "date_times", "import",
                                       "export",  "status", "DYRESM",     "geolocation"};

}  // namespace

Convert_response_data_record::Convert_response_data_record(bool with_allow_16bit_floats)
    : ORVEX::Data_record("convert"), with_allow_16bit_floats(with_allow_16bit_floats) {}

// Leaves "geolocation" as the current section, so a caller that declares more keys has to choose
// its section again.
void expect_geolocation_keys(ORVEX::Data_record &record, Geolocation &geolocation) {
  record.set_current_section("geolocation");
  ORVEX::expect_geolocation_entries(record, geolocation);
}

void Convert_response_data_record::expect_geolocation() { expect_geolocation_keys(*this, geolocation); }

// Keys go to whichever section was set last. That matters for "earliest" and "latest", which are a
// year in one section and a date-time in another. A null file_names or seasonal leaves out the
// keys concerned, for records that do not have them.
void Convert_response_keys::expect_keys(ORVEX::Data_record &record, const File_names *file_names, bool *seasonal,
                                        bool allow_16bit_floats_key) {
  record.set_current_section("convert");
  // Two keys share one field, so either spelling sets the operation.
  record.expect_string("command", operation, 255);
  record.expect_string("operation", operation, 255);
  if (file_names) {
    record.expect_string("ZEB_filename", file_names->ZEB_filename, 128);
    record.expect_string("ZEB_filenames", file_names->ZEB_filenames, 2048);
    record.expect_string("target_filename", file_names->target_filename, 128);
  }
  record.expect_string("station_ID_filter", station_ID_filter, 1024);
  // Tested a second time so that this key keeps its place between the station filter and the
  // format.
  if (file_names) record.expect_string("format_filename", file_names->format_filename, 128);
  record.expect_string("format", format, 255);
  record.expect_string("subformat", subformat, 255);
  record.expect_string("units_system", units_system, 20);
  record.set_current_section("years");
  record.expect_int16("earliest", earliest_year);
  record.expect_int16("latest", latest_year);
  record.expect_int16("offset", year_offset);
  record.set_current_section("date_times");
  record.expect_float64("earliest", earliest_date_time);
  record.expect_float64("latest", latest_date_time);
  if (seasonal) record.expect_bool("seasonal", *seasonal, true_false);
  record.set_current_section("import");
  record.expect_bool("calculate_daily", calculate_daily, true_false);
  record.expect_bool("use_station_name", use_station_name, true_false);
  record.set_current_section("export");
  record.expect_string("prefix", prefix, 255);
  if (allow_16bit_floats_key) record.expect_bool("allow_16bit_floats", allow_16bit_floats, true_false);
  record.set_current_section("status");
  record.expect_bool("location_info_imported", location_info_imported, true_false);
  record.set_current_section("DYRESM");
  record.expect_int16("vapor_pressure_calculation", vapor_pressure_calculation);
  record.expect_int16("net_radiation_option", net_radiation_option);
}

bool Convert_response_data_record::expect_structure(bool for_write) {
  const bool result = ORVEX::Data_record::expect_structure(for_write);
  const File_names file_names{ZEB_filename, ZEB_filenames, target_filename, format_filename};
  expect_keys(*this, &file_names, nullptr, with_allow_16bit_floats);
  // Geolocation keys are accepted on every read, but they are declared for writing just when asked
  // for.
  if (!for_write || geolocation_on_write) expect_geolocation();
  // The declarations above end in another section; this puts the record back to its primary one.
  set_current_section(get_primary_section_name());
  set_has_structure(true);
  return result;
}

bool Convert_response_data_record::get_end() {
  // A start of 0 means not given here and becomes 1.0.
  if (earliest_date_time == 0) earliest_date_time = 1.0;
  return ORVEX::Data_record::get_end();
}

void Convert_response_data_record::expect_structure_to_write_back(bool with_geolocation) {
  // The old declarations go first, since expect_structure would otherwise add the same keys again.
  delete_structure();
  geolocation_on_write = with_geolocation;
  expect_structure(true);
  // The flag holds for this one call, so a later expect_structure(true) leaves the geolocation out
  // again.
  geolocation_on_write = false;
  set_preserve_unexpected_entries(true);
}

// Relative names are taken from the response file's folder: with "runs/a/job.txt", the name
// "../x.ZEB" becomes "runs/x.ZEB". The names as written are kept for restoring. ZEB_filenames is
// not among the fields handled and stays as it is.
void Convert_response_data_record::resolve_names_from_folder_of(const std::string &response_file) {
  names_as_written.clear();
  const std::filesystem::path folder = std::filesystem::path(response_file).parent_path();
  // A response file named without a folder lies in the current directory, where relative names
  // already lead.
  if (folder.empty()) return;
  for (std::string Convert_response_data_record::*field :
       {&Convert_response_data_record::target_filename, &Convert_response_data_record::ZEB_filename,
        &Convert_response_data_record::format_filename}) {
    std::string &name = this->*field;
    if (name.empty() || std::filesystem::path(name).is_absolute()) continue;
    std::string resolved = (folder / name).lexically_normal().string();
    // A format file that is not found beside the response file keeps its written name, so it can
    // still be looked for elsewhere.
    if (field == &Convert_response_data_record::format_filename && !platform::os::exists(resolved)) continue;
    // Has to come before the move below, which empties resolved.
    names_as_written.push_back({field, name, resolved});
    name = std::move(resolved);
  }
}

// A name is put back just when it still equals the resolved one; a name changed since then, for
// instance by a command-line word, is kept.
void Convert_response_data_record::restore_names_as_written() {
  for (const Name_as_written &name : names_as_written)
    if (this->*name.field == name.resolved) this->*name.field = name.written;
}

// Sets presence bits from the fields that hold something. Bits already set are never cleared, even
// if their field is empty.
void Convert_response_data_record::update_geolocation_presence() {
  Geolocation &g = geolocation;
  // One coordinate that differs from the not-set value is enough.
  if (std::fabs(g.latitude - Geocoordinate::not_set) > 1e-9f || std::fabs(g.longitude - Geocoordinate::not_set) > 1e-9f)
    g.presence |= Geolocation::geocoordinate_present;
  if (!g.country.empty() || !g.state.empty() || !g.county.empty())
    g.presence |= Geolocation::geopolitical_names_present;
  if (g.country_code != 0 || g.state_code != 0) g.presence |= Geolocation::geopolitical_codes_present;
  if (g.station_number != 0) g.presence |= Geolocation::station_number_present;
  if (!g.station_name.empty()) g.presence |= Geolocation::station_name_present;
  if (!g.station_ID.empty()) g.presence |= Geolocation::station_ID_present;
  if (!g.comment.empty()) g.presence |= Geolocation::comment_present;
}

// Returns how many words were applied. geolocation_given is set to true but never to false, so the
// caller must initialize it. The words start at index 1, after the program name, and a word with
// neither an equals sign nor a leading bracket is ignored.
int Convert_response_data_record::parse_command_line(int argc, const char *const argv[], bool &geolocation_given,
                                                     std::ostream &errors) {
  // Declared for reading, so that the geolocation keys are present as well.
  if (!has_structure()) expect_structure(false);
  ORVEX::VV_Section *section = find_section(get_primary_section_name());
  ORVEX::VV_Section *geolocation_section = find_section("geolocation");
  int applied = 0;
  for (int i = 1; i < argc; ++i) {
    if (!argv[i]) continue;
    const std::string_view word(argv[i]);
    // The first equals sign divides the word, so in "a=b=c" the key is "a" and the value "b=c".
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view key = word.substr(0, equals);
      const std::string_view value = word.substr(equals + 1);
      if (!section) continue;  // after a section the record does not have
      // The current section is tried first and the geolocation second, so geolocation keys need no
      // "[geolocation]" word before them.
      if (is_declared(section, key)) {
        section->add_entry(key, value, false);
        ++applied;
      } else if (is_declared(geolocation_section, key)) {
        geolocation_section->add_entry(key, value, false);
        geolocation_given = true;
        ++applied;
      } else {
        // An unknown key is reported and not counted, and the words after it are still applied.
        errors << "Unrecognized parameter:" << key << '=' << value << '\n';
      }
    } else if (word.starts_with('[')) {
      // "[years]" selects "years". Without a closing bracket the rest of the word is the name.
      const std::string_view rest = word.substr(1);
      section = find_section(rest.substr(0, rest.find(']')));
    }
  }
  // The same default as in get_end, needed again because a word may have set 0 or no file may have
  // been read.
  if (earliest_date_time == 0) earliest_date_time = 1.0;
  if (geolocation_given) update_geolocation_presence();
  return applied;
}

bool text_reads_as_convert_response(const std::string &text, bool empty_key_lines) {
  // A zero byte marks the text as binary, whatever else it holds.
  if (text.size() > largest_response_file || text.find('\0') != std::string::npos) return false;
  std::istringstream lines(text);
  std::string line;
  bool known_section = false;
  while (std::getline(lines, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    // Blank lines and comments are passed over before the check for control characters, so that
    // check does not apply to them.
    if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
    // The cast keeps bytes from 0x80 up out of this test where char is signed, so accented names
    // are accepted.
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    if (line[first] == '[') {
      const std::size_t close = line.find(']', first);
      // An unclosed header rejects the whole text, whereas an unknown section name does not.
      if (close == std::string::npos) return false;
      const std::string name = line.substr(first + 1, close - first - 1);
      for (const char *section : record_sections)
        if (name == section) known_section = true;
      continue;
    }
    // A key=value line; a bare line is only tolerated.
    const std::size_t equals = line.find('=');
    // For "=5" both positions are the same, which means an empty key. A bare line has no equals
    // sign, so it cannot match.
    if (equals == first && !empty_key_lines) return false;
  }
  // At least one known header is required: an empty text, or key lines alone, do not pass.
  return known_section;
}

bool reads_as_convert_response(const std::string &file_name, bool empty_key_lines) {
  std::ifstream in;
  if (!platform::os::open_regular(file_name, in)) return false;
  // At most one byte beyond the largest file, gathered as it comes (a
  // response file is small: no buffer of the largest size is cleared).
  std::string text;
  char block[1 << 14];
  while (text.size() <= largest_response_file) {
    in.read(block, sizeof block);
    const auto got = static_cast<std::size_t>(in.gcount());
    // The last short read sets the stream's fail state but still delivers bytes, so the count
    // decides and not the state. The read after it yields 0 and ends the loop.
    if (got == 0) break;
    // Caps the text at 1,048,577 bytes, one more than allowed, which is enough for the size test
    // to reject it without reading the rest.
    text.append(block, std::min(got, largest_response_file + 1 - text.size()));
  }
  return text_reads_as_convert_response(text, empty_key_lines);
}

// An empty result means the file is usable. The system's failure text is fetched right after the
// failed check, before another call can replace it.
std::optional<std::string> response_file_problem(const std::string &file_name, bool empty_key_lines) {
  if (!platform::os::is_regular_file(file_name))
    return "Cannot read the response file " + file_name + ": " + platform::os::last_failure().text;
  if (!reads_as_convert_response(file_name, empty_key_lines)) return file_name + " is not a convert response file";
  return std::nullopt;
}
