#pragma once
// Test helper: a day's value of a float series (record code 0x20) as the ZEB
// library reads it back, with its quality and units.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "orvex/quality/quality.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/time_query.h"

namespace zeb_test {

struct Daily_value {
  float value = 0;
  std::int32_t quality = 191;
  std::uint32_t units = 0;
};

// The value at the date (YYYYDDD) in an open database.
inline Daily_value daily_value(ZEB::Database_file_indexed &database, std::uint32_t variable, double date) {
  const ZEB::Time_query_single_date query(date, 0x1900, ZEB::Time_query::at);
  ORVEX::Quality_clad quality(191);
  Daily_value result;
  result.value = database.get_value(0x20, variable, query, result.units, quality);
  result.quality = quality.get_code();
  return result;
}

// The same from a database file, which must open.
inline Daily_value daily_value(const std::string &file, std::uint32_t variable, double date) {
  ZEB::Database_file_indexed database(file.c_str(), ORVEX::binary_mode_read, false);
  EXPECT_TRUE(database.initialize()) << file;
  return daily_value(database, variable, date);
}

}  // namespace zeb_test
