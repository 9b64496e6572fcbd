// Fuzz target: a ZEB database file opened for reading, every record walked and
// every value of every data record read by index and through time queries.
#include "zeb/library/database_file_indexed.h"

#include "platform/os/testdata/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One scratch file for the whole run, named apart from other runs.
const std::filesystem::path &scratch_path() {
  // Initialised on the first call and kept for the rest of the process, so successive inputs
  // overwrite one file instead of creating a new one each time.
  static const std::filesystem::path path = test_support::path_removed_at_exit("zeb_database_fuzz.zeb");
  return path;
}

// Reads each value by two routes: by index from the record itself, then by date from the file,
// using the date the record reports for that index.
void read_values(ZEB::Database_file_indexed &file, ZEB::Binary_data_record_cowl &record) {
  const std::uint16_t code = record.get_code();
  const std::uint32_t variable = record.get_variable_code();
  // The cap bounds the work per record and keeps every index well within the 16-bit cast below.
  const std::uint32_t count = std::min<std::uint32_t>(record.get_num_values(), 400);
  ORVEX::Quality_clad quality(191);
  for (std::uint32_t i = 0; i < count; ++i) {
    record.get_at(static_cast<std::int32_t>(i), quality);
    const double date_time = record.get_date_time_for_index(static_cast<std::uint16_t>(i));
    std::uint32_t units = 0;
    file.get_value(code, variable, ZEB::Time_query_single_date(date_time, record.get_time_step(), ZEB::Time_query::at),
                   units, quality);
  }
  record.get_earliest_date_time(ZEB::no_earliest_date_time);
  record.get_latest_date_time(ZEB::no_latest_date_time);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  {
    // Truncation drops the tail of a longer previous input. The enclosing block closes the stream,
    // so all bytes are written out before the database opens the file.
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  ZEB::Database_file_indexed file(scratch_path().c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::ostringstream dump;
  std::size_t records = 0;
  // A null record ends the walk, and the limit of 2000 ends it whatever the file contains.
  for (ZEB::Record_base *record = file.goto_BOF(); record && records < 2000; record = file.goto_next(), ++records) {
    record->dump(dump, 1);
    // Records that are not data records give null here and are only dumped.
    if (auto *data_record = ZEB::as_data_record(record)) read_values(file, *data_record);
  }
  // These queries go by the index's key pairs, so they also reach variables whose records lie
  // beyond the walk's limit.
  for (const auto &[key, item] : file.get_variable_index()) {
    file.get_earliest_date_time(key.first, key.second);
    file.get_latest_date_time(key.first, key.second);
  }
  file.get_geolocation_record();
  ORVEX::Text_list texts;
  file.list_database_descriptions(texts);
  file.list_general_comments(texts);
  return 0;
}
