// The translator's readings of the data set's members.
#include "programs/Oskavell/engine/verdano_agmip.h"

#include <gtest/gtest.h>

#include <string>

#include "VD_suite/AgMIP/experiment.h"

TEST(Compact_dates, ReadAsTheDataModelsCompactDateEntry) {
  const std::string texts[] = {
      // Days of months in order, across years, leap and not.
      "19830227", "19830228", "19830229", "19830301", "19840229", "19840230", "19830229", "19000229", "20000229",
      "00000229", "00010101", "99991231", "19811231", "19820315", "19820332",
      // No date.
      "19821301", "19820001", "19820100", "1982031", "198203150", "1982-3-1", " 19820315", "19820315 ", "", "abcdefgh",
      // Up to the first null character.
      std::string("1982\0"
                  "0315",
                  9),
      std::string("19820315\0"
                  "7",
                  10)};
  // Read one after the other: months again, in another year, and after refused texts.
  Verdano_AgMIP::Compact_dates dates;
  for (const std::string &text : texts) {
    ORVEX::Date_clad_32 date(0);
    AgMIP::Compact_date_entry entry("w_date", date);
    entry.set_str(text.c_str());
    EXPECT_EQ(dates.number_of(text), date.get_date32()) << text;
  }
}
