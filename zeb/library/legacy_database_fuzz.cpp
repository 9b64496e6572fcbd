// Fuzz target: a ZEB database opened through the older generation's shim,
// read only (every record walked, values asked through the index, the
// definitions, periods and location looked up), then read and written (a
// value stored and the file finished).
#include "zeb/library/legacy_database.h"

#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/written_database.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The function-local static is built on the first call and kept for the whole process, so each
// input reuses one file, and path_removed_at_exit is asked for a path just once.
const std::filesystem::path &scratch_path() {
  static const std::filesystem::path path = test_support::path_removed_at_exit("legacy_database_fuzz.zeb");
  return path;
}

// Truncating matters because the file is reused: a 10-byte input after a 500-byte one must not
// keep 490 old bytes. The stream closes on return, so the bytes are written out before a database
// opens the path.
void write_scratch(const std::uint8_t *data, std::size_t size) {
  std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace legacy::ZEB;
  write_scratch(data, size);
  {
    // The enclosing block destroys this database before the file is rewritten for the second pass.
    ZEB_indexed_database db(scratch_path().c_str(), true, vendor_importer_database_profile);
    db.initialize();
    std::ostringstream dump;
    std::size_t records = 0;
    // The cap of 2000 records bounds the time and the dump text one input can cost.
    for (::ZEB::Record_base *record = db.goto_BOF(); record && records < 2000; record = db.goto_next(), ++records)
      record->dump(dump, 1);
    // Keys are copied out first, so no look-up runs while the index is being iterated.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> keys;
    for (const auto &[key, item] : db.get_variable_index()) keys.push_back(key);
    for (const auto &[code, variable] : keys) {
      const double earliest = db.get_earliest_date_time(code, variable);
      const double latest = db.get_latest_date_time(code, variable);
      // Adding 1 is plain arithmetic on a year-and-day number: 2021001 gives the next day, but
      // 2021365 gives 2021366, a day that 2021 does not have.
      for (double date : {earliest, latest, earliest + 1}) {
        std::uint32_t units = 0;
        std::uint8_t quality = 0;
        db.get_no_create(code, variable, ZEB_time_query_single_date(date, ::ZEB::UT_day, ::ZEB::Time_query::at), units,
                         quality);
        std::vector<float> values;
        db.get_vector(values, code, variable, ZEB_time_query_single_date(date, 0, ::ZEB::Time_query::at), units,
                      quality);
      }
      db.get_variable_description(variable);
    }
    db.get_location_record();
    db.get_period(0xFF, 2000001, 0, 0, 0, 0);
    db.get_units_definition(0x100);
  }
  // The writing pass starts again from the exact input bytes.
  write_scratch(data, size);
  {
    zeb_test::Written_database writing(scratch_path().c_str());
    ZEB_indexed_database db(writing.access());
    std::uint8_t quality = ZEB_estimated;
    bool created = false;
    const ZEB_data_record_creation_layout layout(ZEB_data_set_year_var_units, ZEB_STD_VC_max_temperature, 0x100,
                                                 ::ZEB::UT_day, ::ZEB::UT_year, ZEB_missing);
    db.set_value(1.0f, ZEB_time_query_single_date(2021005, ::ZEB::UT_day, ::ZEB::Time_query::at), 0x100, quality,
                 layout, created, false);
    db.take_location_record(std::make_unique<ZEB_location_record>());
    db.finish();
  }
  return 0;
}
