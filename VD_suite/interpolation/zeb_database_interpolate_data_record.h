#pragma once
// The interpolation response file: every choice of one spatial
// interpolation run, written by the front end and read by the engine.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/versioned_parameters.h"

class Interpolation_mode_labeled : public Labeled_enum_clad {
public:
  enum : int32_t { nearest = 0, inverse_distance = 1 };
  explicit Interpolation_mode_labeled(int32_t initial = inverse_distance);
};

// One weather element of the selection mask: bit i of selected_elements is
// element i. Code 0 stands for no element.
struct Interpolation_element {
  const char *caption;
  std::uint32_t variable_code;
};
constexpr std::size_t interpolation_element_count = 27;
extern const std::array<Interpolation_element, interpolation_element_count> interpolation_elements;

// The variable codes of the elements selected by the mask, in bit order
// (bit 0 and bits without an element contribute none).
std::vector<std::uint32_t> selected_variable_codes(std::uint32_t selected_elements);

class ZEB_database_interpolate_data_record : public ORVEX::Versioned_parameters_data_record {
public:
  ZEB_database_interpolate_data_record();

  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override;
  // After reading: the numbered file names into their lists.
  bool get_start() override;
  bool get_end() override;
  std::string get_primary_section_name() const override { return "ZEB_database_interpolate"; }
  static const char *file_type_caption() { return "ZEB database interpolator response file"; }

  // The response file's rules: "#" starts a comment wherever it stands,
  // twenty empty lines end the reading.
  static ORVEX::Response_file::Rules response_file_rules();
  // Reads the file, its relative names taken as names in its folder; false
  // when it does not exist or holds nothing usable. Causes, and where the
  // reading stopped early, are said on standard error.
  bool read(const std::string &file_name);
  // The same from the lines of the file at file_name, loaded.
  bool read(ORVEX::Response_file &file, const std::string &file_name);
  // Writes the record into the file: the values that differ from the
  // file's go into their lines, a numbered list that changed is written whole, every
  // other line of the user's stays as written; nothing is written when
  // nothing differs. Replaced only once complete; false when it fails.
  bool write(const std::string &file_name);
  // The same into the file as the caller set it up (the lines it keeps, its
  // lock), made with response_file_rules.
  bool write(ORVEX::Response_file &file);
  // Before writing: the names as written where they are still the ones
  // resolved; after writing: resolved again.
  bool set_start() override;
  bool set_end() override;

  // Takes the relative file and folder names (the target database, target
  // and source folders, points table and source databases) as names in the
  // folder of the response file, keeping the texts as written for writing.
  void resolve_names_from_folder_of(const std::string &response_file);

  Interpolation_mode_labeled interpolation_mode;
  std::uint32_t selected_elements = 0xFFFF;
  std::int16_t within_radius = 50;  // kilometres
  std::string target_ZEB_filename;
  std::int8_t target_mode = 0;
  std::int8_t copy_or_update_mode = 0;
  std::int8_t generate_points_mode = 0;
  std::int8_t single_point_mode = 0;
  std::int8_t multiple_points_mode = 0;
  std::string target_directory;
  std::int8_t source_mode = 0;
  std::string source_directory;
  std::int16_t begin_year = 0;
  std::int16_t end_year = 9999;
  bool estimate_environmental_lapse_rate_adjustment = true;
  Geolocation geolocation;
  // Declares, instead of the file's structure, one dBase row of points:
  // the four named columns into the geolocation.
  bool reading_points_table = false;
  std::string ID_field, latitude_field, longitude_field, elevation_field;
  std::vector<std::string> excluded_target_ZEB_filenames;
  std::vector<std::string> source_ZEB_filenames;
  std::string points_dbf_filename = "points.dbf";
  std::string target_ZEB_filename_prefix;

private:
  // A resolved name: a member, or else a source by its index.
  struct Name_as_written {
    std::string ZEB_database_interpolate_data_record::*field;
    std::size_t source_index;
    std::string written, resolved;
  };
  std::vector<Name_as_written> names_as_written;
  std::string names_folder;
  std::string *name_of(const Name_as_written &name);
  void resolve_names_in(const std::string &folder);
  void restore_names_as_written();
  // The numbered entries of the two lists while a file is written.
  std::vector<std::string> written_sources, written_exclusions;
  std::string selected_elements_text;
};
