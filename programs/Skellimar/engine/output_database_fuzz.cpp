// Fuzz target: a damaged daily output database read as the graph viewer reads
// it: definitions, series records of a date, the date range, values and
// soil thickness vectors.
#include "programs/Skellimar/engine/output_database.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/os/testdata/temporary_folder.h"

namespace {

// The static local makes the path on the first call only, so every input of the process writes to
// the same file.
const std::filesystem::path &scratch_path() {
  static const std::filesystem::path path = test_support::path_removed_at_exit("skellimar_output_fuzz.zeb");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  {
    // The inner block closes the stream before the database opens the path, so the whole input has
    // reached the file. Truncating drops the tail of a longer earlier input.
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  ZEB::Database_file_indexed file(scratch_path().c_str(), ORVEX::binary_mode_read, false);
  // The result is ignored on purpose: the reads below run also on a database that initialized only
  // in part.
  file.initialize();
  const double earliest = Skellimar::get_earliest_date_time(file);
  Skellimar::get_latest_date_time(file);
  for (std::uint32_t code : {0x85000001u, 0x83000003u, 0xC0111601u, 0x02870001u, 0x05820001u}) {
    Skellimar::find_variable_definition(file, code);
    std::vector<std::uint8_t> qualities;
    const ZEB::Time_query_single_date query(earliest, ZEB::UT_day, ZEB::Time_query::at);
    Skellimar::find_series_record(file, code, query, qualities);
    std::uint32_t units = 0;
    ORVEX::Quality_clad quality(0);
    file.get_value(Skellimar::series_year_record, code, query, units, quality);
    std::vector<float> vector;
    // The variable was handed to get_value above, so it is set again before get_vector.
    units = 0x2000;
    file.get_vector(vector, Skellimar::vector_year_record, 0x810403, query, units, quality);
  }
  return 0;
}
