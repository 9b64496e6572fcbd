#pragma once
// The database adjustor's engine: one interpolator of dated deltas or scales
// per ZEB element, filled from adjustment files, and the adjusted copies of
// one database or of every database of a folder tree.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "orvex/OS/file_system_engine_reporting.h"
#include "orvex/container/enumeration_list.h"
#include "programs/Tindrel/engine/interpolator_temporal.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_update.h"

namespace ORVEX::OS {
class Directory_entry_name;
}

namespace ZEB {

class Adjustor_engine {
public:
  // Kinds of adjustment.
  static constexpr std::int32_t kind_delta = 1;  // the value is added
  static constexpr std::int32_t kind_scale = 2;  // the value multiplies

  // Codes of the elements that adjustment file names select.
  static constexpr std::uint32_t code_max_temperature = 0x02870001;
  static constexpr std::uint32_t code_min_temperature = 0x03870001;
  static constexpr std::uint32_t code_solar_radiation = 0x05860201;
  // The code the importers store daily solar radiation under: the solar
  // radiation's interpolator adjusts it too.
  static constexpr std::uint32_t code_solar_radiation_stored = 0x01860201;
  static constexpr std::uint32_t code_precipitation = 0x05820001;
  static constexpr std::uint32_t code_max_relative_humidity = 0x02830001;
  static constexpr std::uint32_t code_min_relative_humidity = 0x03830001;
  static constexpr std::uint32_t code_max_dew_point = 0x02870002;
  static constexpr std::uint32_t code_min_dew_point = 0x03870002;
  static constexpr std::uint32_t code_wind_speed = 0x01A20001;

  class Interpolator : public ORVEX::Interpolator_temporal, public virtual ORVEX::Item {
  public:
    Interpolator(int mode, std::uint32_t variable_code, std::int32_t adjustment_kind);
    bool is_key_nat32(std::uint32_t key) const override { return key == variable_code; }
    std::uint32_t get_key_nat32() const override { return variable_code; }

    const std::uint32_t variable_code;
    const std::int32_t adjustment_kind;
    // The adjustment files read into it, for messages.
    std::string file_names;
  };

  // Progress lines and errors go to `log`.
  explicit Adjustor_engine(std::ostream &log);

  // Reads the dated values of the file into the interpolator of its element
  // (made with the mode and kind when the element has none yet). Returns the
  // number of pairs read, or -1 when the file cannot be read, its name names
  // no element, it holds no pair or a token that does not fit its form (the
  // error names the file, and the line).
  std::int32_t read_adjustment_file(const ORVEX::OS::Directory_entry_name &file_name, int mode, std::int32_t kind);
  // Copies the source to the target (replacing it) and adjusts the target's
  // records of every element with an interpolator. The source must open as a
  // ZEB database whose records all read whole; the copy is adjusted beside
  // the target and replaces it only when complete. False, with the reason on
  // the log and the target untouched, when any step failed, and when an
  // interpolator's element has no record in the database (named with its
  // files: an adjustment that reaches nothing is no adjustment).
  bool adjust_database(const ORVEX::OS::Directory_entry_name &source, const ORVEX::OS::Directory_entry_name &target);
  // Adjusted copies of every database of the source tree in a parallel tree
  // under the target folder; the number of databases copied (the failures are
  // counted by failed_databases). A source that is no folder, or a target
  // folder that is the source folder or lies inside it, is refused (0, one
  // failure) before anything is made.
  std::int32_t adjust_directory(const ORVEX::OS::Directory_entry_name &source_folder,
                                const ORVEX::OS::Directory_entry_name &target_folder);
  // Databases of the last adjust_directory that could not be adjusted.
  std::int32_t failed_databases() const { return failed; }

  Interpolator *find_interpolator(std::uint32_t variable_code) const;
  // The interpolator that adjusts a record of the code: its own, or for
  // radiation stored as the importers store it, that of solar radiation.
  Interpolator *interpolator_of_record(std::uint32_t variable_code) const;

private:
  std::int32_t adjust_tree(const ORVEX::OS::Directory_entry_name &source_folder,
                           const ORVEX::OS::Directory_entry_name &target_folder);

  bool adjust_copy(const ORVEX::OS::Directory_entry_name &source, const ORVEX::OS::Directory_entry_name &target,
                   const ZEB::Database_update &update);

  std::ostream &log;
  std::int32_t failed = 0;
  // The adjustment files read: no target replaces one.
  std::vector<std::string> adjustment_files;
  ORVEX::Enumeration_list interpolators;
  ORVEX::OS::File_system_engine_reporting folder_engine;
};

// The element an adjustment file adjusts, from the file's name (without
// extension) and extension.
std::uint32_t adjustment_variable_code(const std::wstring &name, const std::wstring &extension);

// The adjustment of one stored value. A delta leaves a value within 1e-7 of
// zero unchanged (a dry day stays dry), except for temperatures, where zero
// is an ordinary value.
float adjust_value(float value, float adjustment, std::int32_t kind, std::uint32_t variable_code);

}  // namespace ZEB
