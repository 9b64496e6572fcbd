#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <utility>

#include "orvex/parameters/geolocation_entries.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"
#include "platform/os/file_system.h"

namespace {

const Enum_abstract::Label_description interpolation_mode_labels[] = {
    {"nearest", "Copy each value from nearest station in range having the timestep value."},
    {"inverse_distance",
     "Use inverse distance of each timestep value from stations in range having the timestep value."},
    {nullptr, nullptr},
};

constexpr const char *sources_section = "source_ZEB_filenames";
constexpr const char *exclusions_section = "excluded_target_ZEB_filenames";

// Declares one key per name ("0", "1" ...) bound to the names.
void expect_numbered(ORVEX::Data_record &record, const char *section, std::vector<std::string> &names) {
  record.set_current_section(section);
  for (std::size_t i = 0; i < names.size(); ++i) record.expect_string(std::to_string(i), names[i], 255);
}

bool is_number_key(const std::string &key) {
  return !key.empty() && key.size() <= 9 && std::all_of(key.begin(), key.end(), ORVEX::ascii::is_digit);
}

// Every non-empty numbered value of the section, in key order.
std::vector<std::string> numbered_values(const ORVEX::Data_record &record, const char *section_name) {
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
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::string> values;
  values.reserve(found.size());
  for (auto &[number, value] : found) values.push_back(std::move(value));
  return values;
}

std::string hexadecimal(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
  return text;
}

}  // namespace

Interpolation_mode_labeled::Interpolation_mode_labeled(int32_t initial)
    : Labeled_enum_clad(interpolation_mode_labels, initial) {}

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
  record.expect_string("target_ZEB_filename", target_ZEB_filename, 128);
  record.expect_bool("estimate_environmental_lapse_rate_adjustment", estimate_environmental_lapse_rate_adjustment,
                     ORVEX::VV_bool_entry::form_true_false);
  record.expect_int8("target_mode", target_mode);
  record.expect_int8("copy_or_update_mode", copy_or_update_mode);
  record.expect_int8("generate_points_mode", generate_points_mode);
  record.expect_int8("single_point_mode", single_point_mode);
  record.expect_int8("multiple_points_mode", multiple_points_mode);
  record.expect_string("target_directory", target_directory, 255);
  record.expect_int8("source_mode", source_mode);
  record.expect_string("source_directory", source_directory, 255);
  record.expect_string("target_ZEB_filename_prefix", target_ZEB_filename_prefix, 255);
  record.set_current_section("include_data");
  record.expect_int16("begin_year", begin_year);
  record.expect_int16("end_year", end_year);
  if (for_write) {
    expect_numbered(record, sources_section, written_sources);
    expect_numbered(record, exclusions_section, written_exclusions);
  } else {
    // Every numbered key is read, however many (get_end collects them).
    record.set_current_section(sources_section);
    record.set_current_section(exclusions_section);
  }
  record.set_current_section("points_table");
  record.expect_string("ID_field", ID_field, 255);
  record.expect_string("latidude_field", latitude_field, 255);
  record.expect_string("longitude_field", longitude_field, 255);
  record.expect_string("elevation_field", elevation_field, 255);
  record.set_current_section("recent");
  record.expect_string("points_dbf_filename", points_dbf_filename, 128);
  record.set_current_section("geolocation");
  ORVEX::expect_geolocation_entries(record, geolocation);
  record.set_current_section(get_primary_section_name());
  return true;
}

bool ZEB_database_interpolate_data_record::get_start() {
  selected_elements_text = hexadecimal(selected_elements);
  return Versioned_parameters_data_record::get_start();
}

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
  restore_names_as_written();
  // The numbered keys follow the lists of the moment: declared anew.
  if (has_structure()) delete_structure();
  selected_elements_text = hexadecimal(selected_elements);
  written_sources = source_ZEB_filenames;
  written_exclusions = excluded_target_ZEB_filenames;
  return Versioned_parameters_data_record::set_start();
}

bool ZEB_database_interpolate_data_record::set_end() {
  resolve_names_in(names_folder);
  return Versioned_parameters_data_record::set_end();
}

void ZEB_database_interpolate_data_record::resolve_names_from_folder_of(const std::string &response_file) {
  names_folder = std::filesystem::path(response_file).parent_path().string();
  resolve_names_in(names_folder);
}

std::string *ZEB_database_interpolate_data_record::name_of(const Name_as_written &name) {
  if (name.field) return &(this->*name.field);
  return name.source_index < source_ZEB_filenames.size() ? &source_ZEB_filenames[name.source_index] : nullptr;
}

void ZEB_database_interpolate_data_record::resolve_names_in(const std::string &folder_name) {
  names_as_written.clear();
  if (folder_name.empty()) return;
  const std::filesystem::path folder(folder_name);
  std::vector<Name_as_written> names;
  for (std::string ZEB_database_interpolate_data_record::*field :
       {&ZEB_database_interpolate_data_record::target_ZEB_filename,
        &ZEB_database_interpolate_data_record::target_directory,
        &ZEB_database_interpolate_data_record::source_directory,
        &ZEB_database_interpolate_data_record::points_dbf_filename})
    names.push_back({field, 0, {}, {}});
  for (std::size_t i = 0; i < source_ZEB_filenames.size(); ++i) names.push_back({nullptr, i, {}, {}});
  for (Name_as_written &entry : names) {
    std::string &name = *name_of(entry);
    if (name.empty() || std::filesystem::path(name).is_absolute()) continue;
    entry.written = name;
    entry.resolved = (folder / name).lexically_normal().string();
    name = entry.resolved;
    names_as_written.push_back(std::move(entry));
  }
}

void ZEB_database_interpolate_data_record::restore_names_as_written() {
  // A name changed since it was resolved is written as it is now.
  for (const Name_as_written &entry : names_as_written)
    if (std::string *name = name_of(entry); name && *name == entry.resolved) *name = entry.written;
  names_as_written.clear();
}

ORVEX::Response_file::Rules ZEB_database_interpolate_data_record::response_file_rules() {
  ORVEX::Response_file::Rules rules;
  rules.comments = ORVEX::Response_file::Comments::anywhere;
  return rules;
}

bool ZEB_database_interpolate_data_record::read(const std::string &file_name) {
  const std::string native = platform::os::native_path(file_name);
  if (!platform::os::exists(native)) return false;
  ORVEX::Response_file file(native, response_file_rules());
  if (!file.load(std::cerr)) return false;
  file.report_where_reading_stopped(std::cerr);
  return read(file, file_name);
}

bool ZEB_database_interpolate_data_record::read(ORVEX::Response_file &file, const std::string &file_name) {
  const bool read = file.read_into(*this);
  delete_structure();
  resolve_names_from_folder_of(file_name);
  return read;
}

bool ZEB_database_interpolate_data_record::write(const std::string &file_name) {
  ORVEX::Response_file file(platform::os::native_path(file_name), response_file_rules());
  return write(file);
}

bool ZEB_database_interpolate_data_record::write(ORVEX::Response_file &file) {
  set_start();
  expect_structure(true);
  // The lists are the record's as they are now: the old lines of one that
  // changed go.
  const bool written = file.write_record(*this, std::cerr, {sources_section, exclusions_section});
  set_end();
  return written;
}
