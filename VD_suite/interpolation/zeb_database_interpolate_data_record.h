#pragma once
// The interpolation response file: every choice of one spatial
// interpolation run, written by the front end and read by the engine.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Verdano/source/labeled_enum_clad.h"
#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/document_save.h"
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
  // nothing differs. Replaced only once complete; false when it fails (a
  // value that would not read back from the file refused, nothing written).
  // Each write goes through the caller's door, which knows the run's inputs
  // and whether the write may wait for another program's lock (its failure()
  // and held_by_another_program() tell why not).
  bool write(ORVEX::Document_save &door, const std::string &file_name);
  // The same into the file as the caller set it up (the lines it keeps),
  // made with response_file_rules; the cause of a failure is the file's (and
  // the door's) failure(). Written into another folder than the one its names
  // were in, the record's relative names are names in that folder from then on.
  bool write(ORVEX::Document_save &door, ORVEX::Response_file &file);
  // Remembers the record's values as those of the file (loaded, made with
  // response_file_rules): the values as read, from which write_back tells
  // what changed.
  void remember_values(ORVEX::Response_file &file);
  // Writes into the file only the values that changed since they were
  // remembered (or last written through it): no entry the file lacks is
  // added unless it changed, a value's text stays as the file wrote it, a
  // numbered list that changed is written whole; nothing is written when
  // nothing changed. False, with the cause in file.failure(), when it fails.
  bool write_back(ORVEX::Document_save &door, ORVEX::Response_file &file);
  // A save under another name from the file read (loaded, its values
  // remembered): the text of `read` with the values that changed since put
  // in, written to file_name through the door, so that every line and every
  // value's text the user did not change stays as written; the record's
  // relative names are then names in the new file's folder. None, with
  // nothing written, when a numbered list has another length than the one
  // remembered (write lays that out); else whether it was written (the cause
  // in the door's failure()).
  std::optional<bool> write_as(ORVEX::Document_save &door, ORVEX::Response_file &read, const std::string &file_name);
  // Why a value the record writes would not read back from its response
  // file as written (a "#" starts a comment there); none when each does.
  std::optional<std::string> unreadable_value();
  // Before writing: the numbered lists and the mask's text of the moment;
  // after writing: names set since as relative ones are names in the file's
  // folder.
  bool set_start() override;
  bool set_end() override;

  // Takes the relative file and folder names (the target database, target
  // and source folders, points table and source databases) as names in the
  // folder of the response file, keeping the texts as written for writing.
  // These entries are declared as file and folder names: a save into
  // another folder re-bases them (ORVEX::rebase_file_names) through their
  // texts as written.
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
  class Name_entry;
  // A name member, or else a source by its index.
  struct Name_place {
    std::string ZEB_database_interpolate_data_record::*field;
    std::size_t source_index;
  };
  // The member at the place; none for a source beyond the list.
  std::string *name_at(const Name_place &place);
  std::vector<Name_place> name_places() const;
  // The text a file writes for a name: as written when it is still the name
  // resolved from that text, else the name as it is.
  std::string written_text(const std::string &name) const;
  // Sets a name from the text a file holds for it, resolved in the folder of
  // the names.
  void take_written(std::string &name, const std::string &text);
  // Resolves every relative name in the folder, keeping its text as written.
  void resolve_names_in(const std::string &folder);
  // The names resolved from their texts as a file of the folder reads them.
  void move_names_to(const std::string &folder);
  // After a write into the file: its lists' lengths remembered, the names
  // taken as names in its folder.
  void written_into(const std::string &file);
  void declare_for_writing();
  // The folder the names' texts as written are relative to; each resolved
  // name with its text as written.
  std::string names_folder;
  std::map<std::string, std::string> written_of_resolved;
  // The numbered exclusions while a file is written.
  std::vector<std::string> written_exclusions;
  // The lengths of the source and exclusion lists when the values were
  // last remembered or written.
  std::pair<std::size_t, std::size_t> remembered_list_lengths{};
  std::string selected_elements_text;
};
