/*
 * Reads and writes the settings of a database interpolation as a keyed response file, and keeps
 * the file and folder names in it usable from any working directory. Declaring the structure binds
 * keys to members; get_end and set_start convert what has no direct binding, namely the
 * hexadecimal element mask and the numbered lists. Names are held resolved against the response
 * file's folder, while written_of_resolved remembers the text each had in the file, so a save
 * writes that text again. A structure is built for one read or write and deleted afterwards,
 * because its entries depend on the list lengths of that moment.
 */
#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

#include "orvex/parameters/document_save.h"
#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/geolocation_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_filename_entry.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace {

// The pair of null pointers ends the table, which is handed over without a count; new modes go
// before it.
const Enum_abstract::Label_description interpolation_mode_labels[] = {
    {"nearest", "Copy each value from nearest station in range having the timestep value."},
    {"inverse_distance",
     "Use inverse distance of each timestep value from stations in range having the timestep value."},
    {nullptr, nullptr},
};

// Declaring, collecting and replacing the lists all go through these two names, so the three steps
// agree on the section.
constexpr const char *sources_section = "source_ZEB_filenames";
constexpr const char *exclusions_section = "excluded_target_ZEB_filenames";

// Declares one key per name ("0", "1" ...) bound to the names.
void expect_numbered(ORVEX::Data_record &record, const char *section, std::vector<std::string> &names) {
  // Entries are bound to the strings inside the vector, so it must not be resized or destroyed
  // while the structure exists.
  record.set_current_section(section);
  for (std::size_t i = 0; i < names.size(); ++i) record.expect_string(std::to_string(i), names[i], 255);
}

// Nine digits at most keep the later std::stol in range even where long has 32 bits: 999999999
// fits, while a ten-digit key could throw.
bool is_number_key(const std::string &key) {
  return !key.empty() && key.size() <= 9 && std::all_of(key.begin(), key.end(), ORVEX::ascii::is_digit);
}

// Every non-empty numbered value of the section, in key order.
std::vector<std::string> numbered_values(const ORVEX::Data_record &record, const char *section_name) {
  // Only undeclared keys arrive as unexpected entries, so this finds nothing for keys that
  // setup_parameters has declared. Gaps in the numbering are harmless, since the numbers serve
  // just for sorting.
  std::vector<std::pair<long, std::string>> found;
  if (const ORVEX::VV_Section *section = record.find_section(section_name)) {
    std::string key;
    ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *item) {
      const auto *entry = dynamic_cast<const ORVEX::VV_unexpected_entry *>(item);
      if (!entry) return;
      key.clear();
      entry->get_key(key);
      if (is_number_key(key) && !entry->ref_value().empty()) found.emplace_back(std::stol(key), entry->ref_value());
    });
  }
  // Sorting by number puts "2" before "10", which text order would not. Keys of equal number, such
  // as "1" and "01", keep the order in which they were found.
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::string> values;
  values.reserve(found.size());
  for (auto &[number, value] : found) values.push_back(std::move(value));
  return values;
}

// A name as a file of the folder names it (both separators taken); a full
// name, or one with no folder to be in, as it is.
std::string resolved_in(const std::string &folder, const std::string &text) {
  // With folder "/data/run", the text "../zeb/a.zeb" becomes "/data/zeb/a.zeb". An empty text
  // stays empty, so an unset name does not turn into the folder itself.
  if (folder.empty() || text.empty()) return text;
  const std::filesystem::path name(ORVEX::with_separator(text, '/'));
  if (name.is_absolute()) return text;
  return (std::filesystem::path(folder) / name).lexically_normal().string();
}

// A folder by its full name, for comparing folders.
std::string full_folder(const std::filesystem::path &folder) {
  // Relative folders are completed from the current working directory, and "." and ".." are
  // removed by text alone, so symbolic links are not followed.
  return std::filesystem::absolute(folder).lexically_normal().string();
}

// Twelve characters hold the longest result, eight digits and the terminator. For example, 26
// gives "1a" and 0 gives "0".
std::string hexadecimal(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

// A file or folder name of the record: while the record is written (and
// while its names are re-based for a save into another folder), its text
// is the name as the file writes it, and a text given to it is one of the
// file, resolved in the folder of the names; while it is read, the text is
// the name.
class ZEB_database_interpolate_data_record::Name_entry final : public ORVEX::VV_base_entry {
public:
  // Holds a place rather than a pointer to the string, so the name is looked up afresh on each
  // access and a reallocated source list does no harm. The record must outlive the entry.
  Name_entry(std::string_view key, uint16_t max_length, ZEB_database_interpolate_data_record &record, Name_place place,
             bool folder, bool as_written)
      : VV_base_entry(key, max_length, {}, {}), record(record), place(place), folder(folder), as_written(as_written) {}
  const char *append_to_string(std::string &buffer) const override {
    if (const std::string *name = record.name_at(place)) buffer += as_written ? record.written_text(*name) : *name;
    return buffer.c_str();
  }
  // The whole value becomes the name (no trimming, quotes or length limit).
  bool set_str(const char *text) override {
    std::string *name = record.name_at(place);
    // A source index beyond the present list has no string to fill; the text is dropped and still
    // counts as accepted.
    if (!name) return true;
    const std::string value(value_without_annotations(text ? text : ""));
    if (as_written)
      record.take_written(*name, value);
    else
      *name = value;
    return true;
  }
  uint32_t get_type() const override { return folder ? ORVEX::VV_type::directory_entry : ORVEX::VV_type::filename; }

private:
  ZEB_database_interpolate_data_record &record;
  Name_place place;
  bool folder, as_written;
};

Interpolation_mode_labeled::Interpolation_mode_labeled(int32_t initial)
    : Labeled_enum_clad(interpolation_mode_labels, initial) {}

// The position in this table is the bit number in selected_elements, so inserting or reordering
// rows changes the meaning of masks already saved. Add new rows at the end.
const std::array<Interpolation_element, interpolation_element_count> interpolation_elements{{
    {"(unspecified/reserved)", 0},
    {"precipitation (liquid equivelent)", 0x05820001},
    {"max. air temperature", 0x02870001},
    {"min. air temperature", 0x03870001},
    {"avg. air temperature", 0x01870001},
    {"observed air temperature", 0x00870001},
    {"max. dew pt. temperature", 0x02870002},
    {"min. dew pt. temperature", 0x03870002},
    {"avg. dew pt. temperature", 0x01870002},
    {"max. relative humidity", 0x02830001},
    {"min. relative_humidity", 0x03830001},
    {"avg. relative_humidity", 0x01830001},
    {"solar radiation", 0x01860201},
    {"wind speed", 0x01A20001},
    {"wind direction", 0x01A20002},
    {"pot.evapotranspiration", 0x05830003},
    {"act.evapotranspiration", 0x05830002},
    {"pan evaporation", 0x05830402},
    {"ref.evapotranspiration Penman-Monteith", 0x05830004},
    {"ref.evapotranspiration Priestly-Taylor", 0x05830005},
    {"ref.evapotranspiration Hargraves", 0x05830006},
    {"daytime vapor pressure deficit", 0x01830601},
    {"fullday vapor pressure deficit", 0x01830601},
    {"vapor pressure deficit", 0x02830601},
    {"cloud cover", 0x01830010},
    {"snow fall", 0x05820002},
    {"snow depth", 0x00820003},
}};

// Starts at bit 1 because row 0 is reserved, so a set bit 0 yields no code. A mask of 6 has bits 1
// and 2 set and gives 0x05820001 and 0x02870001, in table order.
std::vector<std::uint32_t> selected_variable_codes(std::uint32_t selected_elements) {
  std::vector<std::uint32_t> codes;
  for (std::size_t bit = 1; bit < interpolation_element_count; ++bit)
    if (selected_elements & (std::uint32_t{1} << bit)) codes.push_back(interpolation_elements[bit].variable_code);
  return codes;
}

ZEB_database_interpolate_data_record::ZEB_database_interpolate_data_record()
    : ORVEX::Versioned_parameters_data_record("ZEB_database_interpolate", ORVEX::Version_number{0, 0, 0}) {}

bool ZEB_database_interpolate_data_record::setup_parameters(ORVEX::Data_record &record, bool for_write) {
  Versioned_parameters_data_record::setup_parameters(record, for_write);
  // A file or folder name of this record, in the current section.
  const auto expect_name = [&](std::string_view key, uint16_t max_length, Name_place place, bool folder) {
    // An existing key is left alone, so declaring twice does not append a second entry. The
    // section takes ownership of the new one, and for_write decides whether it deals in written
    // texts or plain names.
    ORVEX::VV_Section *section = record.get_current_section();
    if (section && !section->find_entry(key))
      section->append_entry(std::make_unique<Name_entry>(key, max_length, *this, place, folder, for_write));
  };
  using Self = ZEB_database_interpolate_data_record;
  // The column names read earlier from the "points_table" section serve here as the keys, so they
  // must be set before this mode is used. Returning early keeps the response file's own keys out
  // of a table row.
  if (reading_points_table) {
    // One row of the points table: the columns named by the record.
    record.expect_string(ID_field, geolocation.station_ID, 255);
    record.expect_float32(latitude_field, geolocation.latitude);
    record.expect_float32(longitude_field, geolocation.longitude);
    record.expect_float32(elevation_field, geolocation.elevation);
    return true;
  }
  record.expect_enum("interpolation_mode", interpolation_mode);
  record.expect_int16("within_radius", within_radius);
  // Lower-case hexadecimal digits without prefix.
  record.expect_string("selected_elements", selected_elements_text, 8);
  expect_name("target_ZEB_filename", 128, {&Self::target_ZEB_filename, 0}, false);
  record.expect_bool("estimate_environmental_lapse_rate_adjustment", estimate_environmental_lapse_rate_adjustment,
                     ORVEX::VV_bool_entry::form_true_false);
  record.expect_int8("target_mode", target_mode);
  record.expect_int8("copy_or_update_mode", copy_or_update_mode);
  record.expect_int8("generate_points_mode", generate_points_mode);
  record.expect_int8("single_point_mode", single_point_mode);
  record.expect_int8("multiple_points_mode", multiple_points_mode);
  expect_name("target_directory", 255, {&Self::target_directory, 0}, true);
  record.expect_int8("source_mode", source_mode);
  expect_name("source_directory", 255, {&Self::source_directory, 0}, true);
  record.expect_string("target_ZEB_filename_prefix", target_ZEB_filename_prefix, 255);
  record.set_current_section("include_data");
  record.expect_int16("begin_year", begin_year);
  record.expect_int16("end_year", end_year);
  // Writing needs one declared key for each list element. Sources go through name entries so that
  // their written text is used, while the exclusions are bound to a copy as plain strings.
  if (for_write) {
    record.set_current_section(sources_section);
    for (std::size_t i = 0; i < source_ZEB_filenames.size(); ++i)
      expect_name(std::to_string(i), 255, {nullptr, i}, false);
    // Names of the target folder's files, not names in the response file's folder.
    expect_numbered(record, exclusions_section, written_exclusions);
  } else {
    // Every numbered key is read, however many (get_end collects them).
    record.set_current_section(sources_section);
    // No keys are declared in either section, which leaves the numbered lines as the unexpected
    // entries that numbered_values looks for.
    record.set_current_section(exclusions_section);
  }
  record.set_current_section("points_table");
  record.expect_string("ID_field", ID_field, 255);
  record.expect_string("latidude_field", latitude_field, 255);
  record.expect_string("longitude_field", longitude_field, 255);
  record.expect_string("elevation_field", elevation_field, 255);
  record.set_current_section("recent");
  expect_name("points_dbf_filename", 128, {&Self::points_dbf_filename, 0}, false);
  record.set_current_section("geolocation");
  ORVEX::expect_geolocation_entries(record, geolocation);
  record.set_current_section(get_primary_section_name());
  return true;
}

// get_end parses this text whether or not the file supplied one, so filling it first lets a
// missing key keep the present mask.
bool ZEB_database_interpolate_data_record::get_start() {
  selected_elements_text = hexadecimal(selected_elements);
  return Versioned_parameters_data_record::get_start();
}

// Must run while the structure still exists, since the numbered lists are taken from its sections.
// Values found are appended to the lists, which are not cleared here. A points table row declares
// none of these keys, hence the early return.
bool ZEB_database_interpolate_data_record::get_end() {
  const bool result = Versioned_parameters_data_record::get_end();
  if (reading_points_table) return result;
  selected_elements = ORVEX_str_to_uint32(selected_elements_text.c_str(), 16);
  for (std::string &name : numbered_values(*this, sources_section)) source_ZEB_filenames.push_back(std::move(name));
  for (std::string &name : numbered_values(*this, exclusions_section))
    excluded_target_ZEB_filenames.push_back(std::move(name));
  return result;
}

bool ZEB_database_interpolate_data_record::set_start() {
  // The numbered keys follow the lists of the moment: declared anew.
  if (has_structure()) delete_structure();
  selected_elements_text = hexadecimal(selected_elements);
  // The exclusion entries bind to this copy, so it has to be filled before the structure is
  // declared: its length decides how many keys there are.
  written_exclusions = excluded_target_ZEB_filenames;
  return Versioned_parameters_data_record::set_start();
}

// Relative names given to the record since it was read are resolved here, once names_folder is
// known; with an empty folder they stay as they are.
bool ZEB_database_interpolate_data_record::set_end() {
  resolve_names_in(names_folder);
  return Versioned_parameters_data_record::set_end();
}

// For "/data/run/job.txt", a name read as "b.zeb" becomes "/data/run/b.zeb", and the map keeps
// "b.zeb" under that full name. A response file given without a folder leaves names_folder empty
// and the names untouched. The map is emptied first because its texts belong to the previous
// folder.
void ZEB_database_interpolate_data_record::resolve_names_from_folder_of(const std::string &response_file) {
  names_folder = std::filesystem::path(response_file).parent_path().string();
  written_of_resolved.clear();
  resolve_names_in(names_folder);
}

// A member pointer takes precedence; without one, the index selects a source. The returned pointer
// is good only until the source list changes, and is null for an index past its end.
std::string *ZEB_database_interpolate_data_record::name_at(const Name_place &place) {
  if (place.field) return &(this->*place.field);
  return place.source_index < source_ZEB_filenames.size() ? &source_ZEB_filenames[place.source_index] : nullptr;
}

std::vector<ZEB_database_interpolate_data_record::Name_place> ZEB_database_interpolate_data_record::name_places()
    const {
  using Self = ZEB_database_interpolate_data_record;
  // Exclusions are left out on purpose of the folder handling: they name files of the target
  // folder and must not be resolved against the response file's folder.
  std::vector<Name_place> places{{&Self::target_ZEB_filename, 0},
                                 {&Self::target_directory, 0},
                                 {&Self::source_directory, 0},
                                 {&Self::points_dbf_filename, 0}};
  for (std::size_t i = 0; i < source_ZEB_filenames.size(); ++i) places.push_back({nullptr, i});
  return places;
}

std::string ZEB_database_interpolate_data_record::written_text(const std::string &name) const {
  // A name changed since it was resolved is written as it is now.
  const auto found = written_of_resolved.find(name);
  return found == written_of_resolved.end() ? name : found->second;
}

void ZEB_database_interpolate_data_record::take_written(std::string &name, const std::string &text) {
  name = resolved_in(names_folder, text);
  // Text that resolving did not change needs no entry, because written_text returns an unknown
  // name as it is.
  if (name != text) written_of_resolved.insert_or_assign(name, text);
}

void ZEB_database_interpolate_data_record::resolve_names_in(const std::string &folder) {
  if (folder.empty()) return;
  for (const Name_place &place : name_places()) {
    // The dereference holds because name_places takes its indices from the current source list,
    // which this loop does not resize.
    std::string &name = *name_at(place);
    const std::string resolved = resolved_in(folder, name);
    if (resolved == name) continue;
    // The old text must be stored before the name is overwritten. The key is the resolved name, so
    // "./a.zeb" and "a.zeb" in one folder share an entry and the later text wins.
    written_of_resolved.insert_or_assign(resolved, name);
    name = resolved;
  }
}

void ZEB_database_interpolate_data_record::move_names_to(const std::string &folder) {
  // Collected apart so that the old map stays complete during the loop; two places holding the
  // same name both have to find their written text.
  std::map<std::string, std::string> moved;
  for (const Name_place &place : name_places()) {
    std::string &name = *name_at(place);
    const auto found = written_of_resolved.find(name);
    // Names without a written text, such as those given in full, do not depend on the folder and
    // stay put. Otherwise "b.zeb" moving from "/data/run" to "/data/copy" changes from
    // "/data/run/b.zeb" to "/data/copy/b.zeb", and its written text stays "b.zeb".
    if (found == written_of_resolved.end()) continue;
    const std::string written = found->second;
    name = resolved_in(folder, written);
    if (name != written) moved.insert_or_assign(name, written);
  }
  written_of_resolved = std::move(moved);
  names_folder = folder;
}

void ZEB_database_interpolate_data_record::declare_for_writing() {
  // Has to come first: it drops an old structure and refreshes the mask text and the exclusion
  // copy from which the new one is declared. Callers delete the structure when done.
  set_start();
  expect_structure(true);
}

// Shared by reading, writing and the refusal check, so that a value is judged by the same rules
// under which it is later read.
ORVEX::Response_file::Rules ZEB_database_interpolate_data_record::response_file_rules() {
  ORVEX::Response_file::Rules rules;
  rules.comments = ORVEX::Response_file::Comments::anywhere;
  return rules;
}

bool ZEB_database_interpolate_data_record::read(const std::string &file_name) {
  // The native form is for opening the file; the name as given is passed on, since the folder of
  // the names is derived from it.
  const std::string native = platform::os::native_path(file_name);
  if (!platform::os::exists(native)) return false;
  ORVEX::Response_file file(native, response_file_rules());
  if (!file.load(std::cerr)) return false;
  file.report_where_reading_stopped(std::cerr);
  return read(file, file_name);
}

bool ZEB_database_interpolate_data_record::read(ORVEX::Response_file &file, const std::string &file_name) {
  const bool read = file.read_into(*this);
  // Reading has already collected the numbered lists, so the structure can go before the names are
  // resolved. Both steps also happen when the read fails.
  delete_structure();
  resolve_names_from_folder_of(file_name);
  return read;
}

bool ZEB_database_interpolate_data_record::write(ORVEX::Document_save &door, const std::string &file_name) {
  ORVEX::Response_file file(platform::os::native_path(file_name), response_file_rules());
  return write(door, file);
}

bool ZEB_database_interpolate_data_record::write(ORVEX::Document_save &door, ORVEX::Response_file &file) {
  declare_for_writing();
  // The lists are the record's as they are now: the old lines of one that
  // changed go.
  const bool written = door.write_record(file, *this, std::cerr, {sources_section, exclusions_section});
  // Runs after a failed write too, so the record ends in the same state either way; only moving
  // the names to the new folder depends on success.
  set_end();
  delete_structure();
  if (written) written_into(file.path());
  return written;
}

void ZEB_database_interpolate_data_record::written_into(const std::string &file) {
  remembered_list_lengths = {source_ZEB_filenames.size(), excluded_target_ZEB_filenames.size()};
  // The file's relative names are names in its folder.
  if (names_folder.empty()) return;
  // Comparing full forms means that another spelling of the same folder, such as "run/." for
  // "run", moves nothing.
  const std::string folder = full_folder(std::filesystem::path(file).parent_path());
  if (folder != full_folder(names_folder)) move_names_to(folder);
}

// Hands the present values to the file and notes the list lengths, which write_as later compares
// with those of the moment.
void ZEB_database_interpolate_data_record::remember_values(ORVEX::Response_file &file) {
  declare_for_writing();
  file.remember_values(*this);
  delete_structure();
  remembered_list_lengths = {source_ZEB_filenames.size(), excluded_target_ZEB_filenames.size()};
}

// Unlike write, this leaves names_folder alone and only renews the remembered lengths, and does
// that only on success.
bool ZEB_database_interpolate_data_record::write_back(ORVEX::Document_save &door, ORVEX::Response_file &file) {
  declare_for_writing();
  const bool written = door.write_back(file, *this, std::cerr, {sources_section, exclusions_section});
  set_end();
  delete_structure();
  if (written) remembered_list_lengths = {source_ZEB_filenames.size(), excluded_target_ZEB_filenames.size()};
  return written;
}

std::optional<bool> ZEB_database_interpolate_data_record::write_as(ORVEX::Document_save &door,
                                                                   ORVEX::Response_file &read,
                                                                   const std::string &file_name) {
  // The lines as read show a list only at its length as read.
  if (remembered_list_lengths != std::pair(source_ZEB_filenames.size(), excluded_target_ZEB_filenames.size()))
    return std::nullopt;
  // Checked before declaring, because the check builds and deletes a structure of its own.
  if (const std::optional<std::string> refused = unreadable_value()) {
    std::cerr << "error: the response file " << file_name << " is not written: " << *refused << ".\n";
    return false;
  }
  declare_for_writing();
  const std::string text = read.text_with_changes(*this);
  set_end();
  delete_structure();
  if (!door.put_text(file_name, text)) return false;
  // Only after the text is stored do the names follow it into the new folder; a failed save keeps
  // them where they were.
  written_into(platform::os::native_path(file_name));
  return true;
}

std::optional<std::string> ZEB_database_interpolate_data_record::unreadable_value() {
  declare_for_writing();
  // The temporary file has an empty path because only its rules matter here. The reason is held as
  // a string of its own, so it outlasts the structure deleted next; empty means every value is
  // accepted.
  const std::optional<std::string> refusal = ORVEX::Response_file({}, response_file_rules()).refusal(*this);
  delete_structure();
  return refusal;
}
