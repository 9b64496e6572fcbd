#pragma once
// What a ZEB database's record headers tell without its values being read:
// its geolocation and the period its data records span. A program that
// chooses among many station databases by place and period reads only this,
// and opens whole only the databases it chose.

#include <optional>
#include <string>

#include "orvex/geocoordinates/geolocation.h"

namespace ZEB {

struct Database_headers {
  // The first geolocation record's, none without one.
  std::optional<Geolocation> geolocation;
  // The earliest and latest date-time of any data record, as the variable
  // index of the database opened whole gives them (Database_file_indexed's
  // get_earliest_date_time and get_latest_date_time over every item, by the
  // newest index policy); no_earliest_date_time after no_latest_date_time
  // when it holds none.
  double earliest_date_time, latest_date_time;
  // The bytes read for this.
  std::uint64_t bytes_read = 0;
};

// Reads the record headers of the database at path (a record's code and
// length, a data record's header part, the geolocation record's body) and
// seeks past every other body. None, with the cause in fault, when the file
// cannot be read, does not begin with the beginning-of-file record, its
// records do not end with the file (one cut short or announcing more bytes
// than there are), or a data record's header part does not read whole (its
// values announced beyond its body). Damage within bodies is left to the
// whole check of the database once it is opened.
std::optional<Database_headers> read_database_headers(const std::string &path, std::string &fault);

}  // namespace ZEB
