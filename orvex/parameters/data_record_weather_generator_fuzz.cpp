// Fuzz target: a parameter file read into a weather-generator record with
// date-time entries of both forms (one with a two-digit-year offset) and a
// versioned header, and the record written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/chronometry/legacy_date_time_64.h"
#include "orvex/chronometry/legacy_temporal.h"
#include "orvex/parameters/data_record_weather_generator.h"
#include "orvex/parameters/testdata/moved_entries_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/fuzz_support.h"

namespace {

// Declares one entry of each form over its own members, so reading the fuzzed file fills as_text,
// as_number and status directly.
class Dates_record : public weather_generator::ORVEX::Data_record {
public:
  Dates_record() : Data_record("dates") {}
  // Applies to both entries, so each read also goes through the replacement of the century.
  int16_t get_two_digit_year_offset() const override { return 1900; }
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_datetime64("as_text", as_text, true);
    // Only the number entry has a status bound, so set_str runs both with and without one.
    expect_datetime64("as_number", as_number, false)->bind_to_validation_status(status);
    // Data_source_abstract::set and get declare the structure only while this flag is unset.
    set_has_structure(true);
    return true;
  }
  legacy::ORVEX::Date_time_64 as_text{0.0, legacy::weather_generator_rules};
  legacy::ORVEX::Date_time_64 as_number{0.0, legacy::weather_generator_rules};
  int32_t status = 0;
};

}  // namespace

// Stores the input as a file, then reads it into two unrelated records and writes each back under
// a name of its own. The second read starts again from the file, so nothing the first record holds
// reaches it. libFuzzer expects 0 for an input that was run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz_support::quiet_console();
  const fuzz_support::Scratch_folder &folder = fuzz_support::scratch();
  const std::string path = folder.write("record.txt", fuzz_support::text_of(data, size));
  Dates_record dates;
  ORVEX::VV_File(path.c_str(), true).get(dates);
  test_support::write_record_as_is((folder / "dates.txt").c_str(), dates);
  test_records::Moved_entries_record moved;
  ORVEX::VV_File(path.c_str(), true).get(moved);
  test_support::write_record_as_is((folder / "moved.txt").c_str(), moved);
  return 0;
}
