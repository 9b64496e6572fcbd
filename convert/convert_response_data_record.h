#pragma once
// The response record of a console convertor ("convert.rsp"): what to
// convert, read at the start of a run, amended by command-line words and
// written back whole at the end, so that the caller sees what changed.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "orvex/geocoordinates/geolocation.h"
#include "orvex/parameters/data_record.h"

// Declares the station geolocation keys in the section "geolocation".
void expect_geolocation_keys(ORVEX::Data_record &record, Geolocation &geolocation);

// The keys that both forms of the convert response record hold.
struct Convert_response_keys {
  // The older form's file-name keys (the newer form names its files otherwise).
  struct File_names {
    std::string &ZEB_filename, &ZEB_filenames, &target_filename, &format_filename;
  };
  // Declares the keys section by section, the file names at their places
  // when given and "seasonal" (date_times) when given; ends in "convert".
  // Without allow_16bit_floats_key the section "export" holds only "prefix".
  void expect_keys(ORVEX::Data_record &record, const File_names *file_names, bool *seasonal,
                   bool allow_16bit_floats_key = true);

  // Both "command" and "operation" bind this text.
  std::string operation;
  std::string station_ID_filter;
  std::string format;
  std::string subformat;
  std::string units_system = "intrinsic";
  int16_t earliest_year = 0;
  int16_t latest_year = 9999;
  int16_t year_offset = 0;
  double earliest_date_time = 0;
  double latest_date_time = 9999365.999999;
  bool calculate_daily = true;
  bool use_station_name = false;
  std::string prefix;
  bool allow_16bit_floats = false;
  bool location_info_imported = false;
  int16_t vapor_pressure_calculation = 0;
  int16_t net_radiation_option = 0;
  Geolocation geolocation;
};

class Convert_response_data_record : public ORVEX::Data_record, public Convert_response_keys {
public:
  // with_allow_16bit_floats false: the weather-generator converter's record,
  // whose section "export" has no "allow_16bit_floats" (a file's entry of it
  // stays unexpected and changes nothing).
  explicit Convert_response_data_record(bool with_allow_16bit_floats = true);

  // Every section and key; the geolocation section only when reading.
  bool expect_structure(bool for_write) override;
  // An earliest date-time of 0 read from a file becomes 1, as parse_command_line makes it: the
  // value a run starts from, so that a run without words changes nothing of the file.
  bool get_end() override;
  // Declares the record for being written back over the file it was read
  // from: the sections for writing, the geolocation section only when
  // with_geolocation (the file had one, or words gave its keys). The file's
  // lines that nothing declares are kept when it is written.
  void expect_structure_to_write_back(bool with_geolocation);
  // Applies the words after words[0]: key=value to the current section (or
  // else to the geolocation section, setting geolocation_given), [section]
  // to choose the section. Unknown keys are reported on errors. Answers the
  // number of words applied. An earliest date-time of 0 becomes 1.
  virtual int parse_command_line(int argc, const char *const argv[], bool &geolocation_given, std::ostream &errors);
  // Marks the geolocation's parts present that the record's values hold.
  void update_geolocation_presence();

  std::string ZEB_filename;
  std::string ZEB_filenames;
  std::string target_filename;
  std::string format_filename;

  // Takes the relative file names read from the response file as names in
  // its folder (the format name only where such a file exists, since it may
  // be a keyword), keeping the texts as written for the write-back.
  void resolve_names_from_folder_of(const std::string &response_file);
  // Puts back the texts as written where a name is still the one resolved.
  void restore_names_as_written();

private:
  struct Name_as_written {
    std::string Convert_response_data_record::*field;
    std::string written, resolved;
  };
  std::vector<Name_as_written> names_as_written;

  void expect_geolocation();
  bool with_allow_16bit_floats;
  bool geolocation_on_write = false;
};

// Whether the file reads as a convert response record: a small text of
// section headers and key=value lines (comments and bare lines aside) with
// at least one section of the record. A line that begins with "=" (a value
// without a key) is no such line, unless empty_key_lines: the builds that
// keep a line without "=" write it back so, under the empty key.
bool reads_as_convert_response(const std::string &file_name, bool empty_key_lines = false);
// The same on a text already read.
bool text_reads_as_convert_response(const std::string &text, bool empty_key_lines = false);
// Why the file named as a run's response file cannot be one (it cannot be
// read with the cause, or it is no convert response file), or none. Only a
// file that reads as one is read and written back.
std::optional<std::string> response_file_problem(const std::string &file_name, bool empty_key_lines = false);
