/*
 * Checks the derived conversion tool table against a written-out row order, its two own
 * descriptions, and the library's units and limits.
 */
#include "zeb/library/std_codes_conversion_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zeb/library/std_codes.h"

namespace {

TEST(conversion_tool_variable_definitions, TheEarlierTableOfTheConversionTool) {
  const std::vector<ZEB::Variable_format_0> &rows = ZEB::conversion_tool_variable_definitions();
  std::vector<std::string> abbreviations;
  for (const ZEB::Variable_format_0 &row : rows) abbreviations.push_back(row.abbreviation);
  // Comparing whole vectors pins the count and the order together, so a row added to the library
  // table shows up here until it is listed as absent or expected.
  EXPECT_EQ(abbreviations,
            (std::vector<std::string>{
                "date",        "precip",     "Tmax",      "Tmin",        "Tavg",      "Tobs",           "Tdewmax",
                "Tdewmin",     "Tdewavg",    "RHmax",     "RHmin",       "RHavg",     "Srad",           "Srad",
                "isoLWnetrad", "rad_net",    "SradAvgHr", "sunhours",    "ws",        "WindDir",        "ETpot",
                "ETact",       "ETpan",      "PMETref",   "PTETref",     "HarETref",  "EWRIETrefshort", "EWRIETreftall",
                "VPDdaytime",  "VPDfullday", "VPD",       "cloud_cover", "snow_fall", "snow_depth"}));
  EXPECT_EQ(rows[10].description, "min. relative_humidity");
  EXPECT_EQ(rows[11].description, "avg. relative_humidity");
  // The longwave and net radiation rows kept are those with qualifier 1.
  EXPECT_EQ(rows[14].get_variable_code() >> 24, 1u);
  // Rows 14 and 15 would hold qualifier 5 if the absent list had removed the time-step rows
  // instead of the sums, and the abbreviations alone would not reveal it.
  EXPECT_EQ(rows[15].get_variable_code() >> 24, 1u);
  // Every other field is the library's.
  for (const ZEB::Variable_format_0 &row : rows) {
    for (const ZEB::Variable_format_0 *library : ZEB::standard_variable_definitions()) {
      // Both tests are needed to find the partner: Srad stands in rows 12 and 13, and matching by
      // abbreviation alone would compare a sum's limits with those of the time-step row.
      if (library->abbreviation != row.abbreviation || !library->is_variable(row.get_variable_code())) continue;
      EXPECT_EQ(library->get_preferred_units_code(), row.get_preferred_units_code()) << row.abbreviation;
      EXPECT_EQ(library->min_error, row.min_error) << row.abbreviation;
      EXPECT_EQ(library->max_warning, row.max_warning) << row.abbreviation;
    }
  }
}

}  // namespace
