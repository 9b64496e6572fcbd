// The translator's readings of the data set's members.
#include "programs/Oskavell/engine/verdano_agmip.h"

#include <gtest/gtest.h>

#include <string>

#include "VD_suite/AgMIP/experiment.h"

TEST(Compact_date_number, ReadsAsTheDataModelsCompactDateEntry) {
  const std::string texts[] = {"19820315",
                               "19810101",
                               "19811231",
                               "20000229",
                               "19000229",
                               "19840229",
                               "00000229",
                               "00010101",
                               "99991231",
                               "19820230",
                               "19821301",
                               "19820001",
                               "19820100",
                               "19820132",
                               "1982031",
                               "198203150",
                               "1982-3-1",
                               " 19820315",
                               "19820315 ",
                               "",
                               "abcdefgh",
                               std::string("1982\0"
                                           "0315",
                                           9),
                               std::string("19820315\0"
                                           "7",
                                           10)};
  for (const std::string &text : texts) {
    ORVEX::Date_clad_32 date(0);
    AgMIP::Compact_date_entry entry("w_date", date);
    entry.set_str(text.c_str());
    EXPECT_EQ(Verdano_AgMIP::compact_date_number(text), date.get_date32()) << text;
  }
}
