#pragma once
// The header of parameter files of the older library generation (the model's
// version-4 files, the weather-generator converter's records): a section
// "version" with major, release and minor numbers and the entries
// "details_URL" and "description" in the primary section, with the table of
// section and key changes that older files need after reading.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orvex/parameters/common_parameters.h"

namespace ORVEX {

struct Version_number {
  uint8_t major = 0, release = 0, minor = 0;
  // major.release.minor as one comparable number.
  constexpr uint32_t code() const { return (uint32_t{major} << 16) | (uint32_t{release} << 8) | minor; }
};

// An entry of older files that moves to another section or key: for files
// older than the version, the value of the old entry is copied into the new.
struct Section_entry_change {
  uint32_t version;  // Version_number::code()
  const char *old_section;
  const char *old_key;
  const char *new_section;
  const char *new_key;
};

// The new entries a change may write: any entry found, or only a declared
// one, so that a line of the file no declaration reads (an unexpected entry)
// keeps its own value.
enum class Changed_entries : uint8_t { any, declared_only };

// Copies, for the rows newer than the file's version, the value of each old
// entry that the file gave into its new entry.
void apply_section_entry_changes(const Data_record &record, Version_number file_version,
                                 std::span<const Section_entry_change> changes,
                                 Changed_entries changed = Changed_entries::any);
// The same for a version given as its code (Version_number::code()).
void apply_section_entry_changes(const Data_record &record, uint32_t file_version_code,
                                 std::span<const Section_entry_change> changes,
                                 Changed_entries changed = Changed_entries::any);

class Versioned_parameters_data_record : public ::Common_parameters_data_record {
public:
  Versioned_parameters_data_record(std::string_view primary_section_name, Version_number program_version);
  // With the kind of the file's associated folder (the report format
  // editor's records: 1, a sibling folder named like the file).
  Versioned_parameters_data_record(std::string_view primary_section_name, uint8_t associated_directory_kind,
                                   Version_number program_version);

  // "version" (major, release, minor), then "details_URL" and "description"
  // in the primary section; then setup_parameters.
  bool expect_structure(bool for_write) override;
  // Before writing: the program's version becomes the file's.
  bool set_start() override;
  // After reading: the section and key changes of the table.
  bool get_end() override;
  // Keeps "description" only (the header declares "details_URL" before it).
  bool setup_parameters(Data_record &record, bool for_write) override;
  virtual std::span<const Section_entry_change> get_section_entry_changes() const { return {}; }

  // Copies old entries into new ones for the rows newer than the file.
  void apply_section_entry_changes();
  // Which new entries the changes write.
  Changed_entries changed_entries = Changed_entries::any;

  // The header's form: "details_URL" after the version (the model's
  // files), or the management schedule generator's sections "GUI" (window
  // place, active page) and "options" ("advanced") instead.
  enum class Header : uint8_t { details_URL, GUI_and_options };
  Header header = Header::details_URL;
  struct Window_settings {
    int16_t top = 0, left = 0, width = 0, height = 0, activepageindex = 0;
  };

  Version_number program_version;
  Version_number file_version;  // 0.0.0 until a file gives its version
  std::string details_URL;
  Window_settings GUI;  // of the GUI_and_options header
  bool advanced = false;
};

}  // namespace ORVEX
