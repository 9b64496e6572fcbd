#pragma once
// The Spanish meteorological institute's fixed-column records: decade
// records of daily maximum and minimum temperature, precipitation and
// weather codes (T1, T2, P1, P2), the DTS records of temperature and
// precipitation, station identification records (171 characters) and the
// river-basin family's daily precipitation records, into one ZEB database
// per station.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/legacy/legacy_convertor.h"

namespace Hevrillon {

enum Record_format {
  UNRECOGNIZED_FORMAT,
  OSTREL_T1_MAX_TEMPERATURE,
  OSTREL_T2_MIN_TEMPERATURE,
  OSTREL_P1_PRECIPITATION,
  OSTREL_P2_METEO,
  OSTREL_DTS_MAX_TEMPERATURE,
  OSTREL_DTS_MIN_TEMPERATURE,
  OSTREL_DTS_PRECIPITATION,
  OSTREL_DTS_STATIONS,
  HEVRILLON_PRECIPITATION
};

// The format of a line (without its line end). A daily precipitation
// record ('P', a space at 16 and 28 to 31 values of 7 characters) is told
// apart before the decade families, whose stations may start with 1 or 2.
Record_format identify_record_format(std::string_view line);

struct Ostrel_header {
  std::string variable_code;
  std::string station_ID;
  std::int16_t year = 0;
  std::uint8_t month = 0;
  int decenas = 0;
};

struct Ostrel_decena_data {
  float Xvalue[11] = {};
  int checksum = 0;
  int checksum_tally = 0;
  std::uint8_t quality[11] = {191, 191, 191, 191, 191, 191, 191, 191, 191, 191, 191};
  std::uint32_t raw_units = 0;
  bool checksum_valid() const { return checksum == checksum_tally; }
};

// The date YYYYDDD of value index 0 to 10 of the decade; none when the
// month has no such day.
std::optional<double> get_record_datetime64(std::int16_t year, std::uint8_t month, int decade, int index);

class Hevrillon_ZEB_convertor : public legacy::ZEB_convertor {
public:
  using legacy::ZEB_convertor::ZEB_convertor;
  // Imports every line of "target_filename"; the number of lines stored, or
  // -1 when the file cannot be read.
  int import() override;
  int export_() override;
  // One line (numbered from 1 for messages); true when stored.
  bool import_line(const std::string &line, std::size_t line_number);
  std::size_t values_stored = 0;

private:
  bool import_record_Ostrel(std::string_view line, Record_format format);
  // The header of a DTS record of at most record_length characters; none
  // after naming the problem of the line.
  std::optional<Ostrel_header> DTS_record_header(std::string_view line, std::size_t record_length);
  bool import_record_DTS_temperature(std::string_view line, Record_format format);
  bool import_record_DTS_precipitation(std::string_view line);
  bool import_record_DTS_stations(std::string_view line);
  bool import_record_Pradmor_precipitation(std::string_view line);
  bool set_ZEB_with_decena_data(legacy::ZEB::ZEB_indexed_database *database, const Ostrel_header &header,
                                const Ostrel_decena_data &data,
                                const legacy::ZEB::ZEB_data_record_creation_layout &layout);
  // The line's problem: file, line and cause on errors; the pause flag set.
  void line_problem(const std::string &cause);
  std::size_t current_line = 0;
};

// The program: the response file as the one argument; 0 after an import
// that stored values (the count printed), 1 otherwise.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &errors);

}  // namespace Hevrillon
