#pragma once
// The vendor's daily binary file: fixed records of 819 bytes, little-endian,
// each one station, one element and one year of daily values (12 months of
// 31 slots). Daily maximum temperature (element 4, whole degrees Fahrenheit)
// is stored, one ZEB database per station with its location record (the
// longitude west, negative).

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/legacy/legacy_convertor.h"

namespace Galvorran {

constexpr std::size_t record_size = 819;

struct Galvorran_record {
  std::uint16_t ID = 0;
  std::string station_name;  // 23 characters
  std::string county;        // 20 characters
  std::string latitude;      // DDMM
  std::string longitude;     // DDDMM
  std::uint8_t parameter = 0;
  std::uint8_t start_month = 0, start_year_1800 = 0, end_month = 0, end_year_1800 = 0;
  std::uint8_t observation_time = 0, miss_days_critrn = 0, miss_mons_critrn = 0;
  std::uint8_t state_FIPS = 0;
  std::uint8_t year_1800 = 0;
  std::int16_t record_years = 0;
  float percent_coverage = 0;
  float elevation = 0;
  std::array<std::array<std::uint16_t, 31>, 12> data{};
};

// The record of 819 bytes.
Galvorran_record parse_record(std::string_view bytes);

// The two-digit state number of a FIPS state code (99: no state).
std::uint8_t FIPS_to_NCDC_state_number(std::uint8_t FIPS);
// The 6-character station code: state number and the number in 4 digits.
std::string station_ID_code(const Galvorran_record &record);
// Decimal degrees of a DDMM or DDDMM text; none when it is not digits.
std::optional<float> deg_minute_to_dec_deg(std::string_view text);

class Galvorran_ZEB_convertor : public legacy::ZEB_convertor {
public:
  Galvorran_ZEB_convertor(int argc, const char *const *argv, std::ostream &out, std::ostream &errors)
      : legacy::ZEB_convertor(argc, argv, out, errors) {
    // Every database this program makes has a location record.
    refuses_unnamed_database = true;
  }
  // Reads every record of "target_filename"; the number of records read,
  // or -1 when the file cannot be read.
  int import() override;
  int export_() override;
  // Stores one record (the number of the record in the file for messages).
  int import_Galvorran_record(const Galvorran_record &record, std::size_t number);
  std::size_t values_stored = 0;

private:
  // Whether the station's database, opened for the first time in this run,
  // may take the record: a database that was there before holds the same
  // state and station in its location record. Otherwise it is named on
  // errors and left as it was.
  bool same_station(legacy::ZEB::ZEB_indexed_database &database, const std::string &code,
                    const Galvorran_record &record);
  std::set<std::uint8_t> warned_states;  // the codes of no state named
};

// The program: the response file as the one argument; 0 after an import
// that stored values (the count of records printed), 1 otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors);

}  // namespace Galvorran
