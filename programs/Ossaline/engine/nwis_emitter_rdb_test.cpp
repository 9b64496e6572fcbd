/*
 * Runs the rdb reader on small tables and compares the receiver's calls, the log and the errors as
 * text. The emit helpers do the work: each builds a new emitter, so no column position or station
 * carries over between tests. A recorded value reads as key, date, value, units and variable, the
 * last two in hexadecimal. The final test checks the parameter code table that the reader looks
 * units up in.
 */
#include "programs/Ossaline/engine/nwis_emitter_rdb.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/data/element_selection.h"
#include "VD_suite/data/testdata/recording_receiver.h"
#include "orvex/units/units_codes.h"
#include "programs/Ossaline/engine/nwis_parameter_codes.h"

namespace {

using Calls = std::vector<std::string>;

// All that one run leaves behind, copied out before the emitter and the receiver go away.
struct Emitted {
  std::uint32_t count;
  Calls calls;
  std::string log;
  std::string errors;
};

Emitted emit(std::istream &stream, const ORVEX::Element_selection *selection = nullptr) {
  std::ostringstream log, errors;
  USGS::NWIS::Emitter_rdb emitter(stream, selection, log, errors);
  emitter.origin = "answer.rdb";
  test_support::Recording_receiver receiver;
  // The reader ignores the period, so zeros do for both ends.
  const std::uint32_t count = emitter.emit(receiver, 0, 0);
  return {count, receiver.calls, log.str(), errors.str()};
}

Emitted emit(const std::string &text, const ORVEX::Element_selection *selection = nullptr) {
  std::istringstream stream(text);
  return emit(stream, selection);
}

// Five columns, so data lines built on it carry a qualifier after the value. The qualifier's name
// ends in "_cd", and it is never emitted.
const std::string header =
    "agency_cd\tsite_no\tdatetime\t123456_00060_00003\t123456_00060_00003_cd\n"
    "5s\t15s\t20d\t14n\t10s\n";

TEST(Emitter_rdb, ReadsEachSiteAsAStationOfItsOwnAndEndsTheLast) {
  std::ifstream file(SUITE_SOURCE_DIR "/programs/Ossaline/engine/testdata/two_sites.rdb");
  const Emitted emitted = emit(file);
  EXPECT_EQ(emitted.count, 3u);
  // "Ice" is no value; the empty temperature field keeps its column.
  EXPECT_EQ(emitted.calls, (Calls{"begin USGS_01646500", "USGS/NWIS/00060_00003 2020001 1000 1680B005 3C",
                                  "USGS/NWIS/00010_00003 2020001 4.5 100 A", "end USGS_01646500", "begin USGS_02037500",
                                  "USGS/NWIS/00060_00003 2020001 353.1 1680B005 3C", "end USGS_02037500"}));
  // Each site is logged once, when it begins, by its number without the agency.
  EXPECT_EQ(emitted.log, "01646500\n02037500\n");
}

// Also whatever the line ends: LF, CR LF, or CR CR LF (a CR LF file converted
// once more), the last column's name and values the same.
TEST(Emitter_rdb, EmptyFieldsKeepTheirColumn) {
  for (const std::string e : {"\n", "\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(e));
    const std::string text = "agency_cd\tsite_no\tdatetime\t1_00010_00001\t1_00010_00001_cd\t1_00065_00003" + e +
                             "5s\t15s\t20d\t14n\t10s\t14n" + e + "USGS\t7\t2020-02-01\t\tA\t2.5" + e;
    // 1 February is day 32, and code 65 is recorded as 41. The empty 00010 field makes no call,
    // yet 2.5 still belongs to the last column.
    EXPECT_EQ(emit(text).calls, (Calls{"begin USGS_7", "USGS/NWIS/00065_00003 2020032 2.5 A005 41", "end USGS_7"}));
  }
}

TEST(Emitter_rdb, TheCodeIsTheFieldAfterTheFirstUnderscore) {
  struct Case {
    std::string column;
    std::string call;
  };
  // The leading part varies in length and never enters the key. The unknown code 99999 is still
  // passed on, with units 0 and variable 0.
  for (const Case &c : {Case{"98_00065_00003", "USGS/NWIS/00065_00003 2020001 3 A005 41"},
                        Case{"12345678_00045_00006", "USGS/NWIS/00045_00006 2020001 3 A001 2D"},
                        Case{"123456_99999_00003", "USGS/NWIS/99999_00003 2020001 3 0 0"}}) {
    SCOPED_TRACE(c.column);
    const Emitted emitted =
        emit("agency_cd\tsite_no\tdatetime\t" + c.column + "\n5s\t15s\t20d\t14n\nUSGS\t7\t2020-01-01\t3\n");
    // A begin, one value and an end; stopping here keeps the index below within bounds.
    ASSERT_EQ(emitted.calls.size(), 3u);
    EXPECT_EQ(emitted.calls[1], c.call);
  }
}

// The missing column ends the reading with a count of 0, although a data line follows.
TEST(Emitter_rdb, RefusesATableWithoutSites) {
  const Emitted emitted = emit("agency_cd\tdatetime\t1_00060_00003\n5s\t20d\t14n\nUSGS\t2020-01-01\t3\n");
  EXPECT_EQ(emitted.count, 0u);
  EXPECT_TRUE(emitted.calls.empty());
  EXPECT_EQ(emitted.errors, "error: answer.rdb: The rdb table is missing the site_no column, unable to proceed.\n");
}

TEST(Emitter_rdb, RefusesSitesThatWouldNameAFileOutsideTheFolder) {
  const Emitted emitted = emit(header + "USGS\t../../up\t2020-01-01\t5\tA\nUSGS\t../../up\t2020-01-02\t6\tA\n" +
                               "USGS\t2\t2020-01-01\t7\tA\n");
  // Refused lines count as read, hence 3. The two lines of the refused site give one message, and
  // the plain site after them is still read.
  EXPECT_EQ(emitted.count, 3u);
  EXPECT_EQ(emitted.calls, (Calls{"begin USGS_2", "USGS/NWIS/00060_00003 2020001 7 1680B005 3C", "end USGS_2"}));
  EXPECT_EQ(emitted.errors,
            "error: answer.rdb: the site \"USGS_../../up\" is not plain (letters, digits, \"_\", "
            "\"-\" and \".\" only); its lines are skipped\n");
}

TEST(Emitter_rdb, PassesOnlyWantedElements) {
  ORVEX::Element_selection selection;
  // Selects a key that the table does not hold, so its only value is filtered out while the
  // station is still begun and ended.
  selection.want(ORVEX::units_code::day, "USGS/NWIS/00065_00003", 0);
  const Emitted emitted = emit(header + "USGS\t1\t2020-01-01\t5\tA\n", &selection);
  EXPECT_EQ(emitted.count, 1u);
  EXPECT_EQ(emitted.calls, (Calls{"begin USGS_1", "end USGS_1"}));
}

TEST(Emitter_rdb, LinesWithoutHeaderOrDateYieldNothing) {
  EXPECT_EQ(emit("").count, 0u);
  EXPECT_EQ(emit("# comments only\n").count, 0u);
  const Emitted emitted = emit("USGS\t1\t2020-01-01\t5\n" + header + "USGS\t1\tyesterday\t5\tA\n\n");
  // The three are the line before the header, the line with an unreadable date and the empty last
  // line. The first comes too early to open a station; the second opens one but yields no value.
  EXPECT_EQ(emitted.count, 3u);
  EXPECT_EQ(emitted.calls, (Calls{"begin USGS_1", "end USGS_1"}));
}

TEST(NWIS_parameter_codes, HoldsTheAgencysPhysicalParameters) {
  EXPECT_EQ(USGS::NWIS::lookup_parameter_code("00060").ZEB_units, 0x1680B005u);
  EXPECT_EQ(USGS::NWIS::lookup_parameter_code("70348").ZEB_units, 0x34803443u);
  EXPECT_EQ(USGS::NWIS::lookup_parameter_code("91011").ZEB_units, 0u);
  // A code must match in full; anything else falls back to the first row, "00000".
  EXPECT_STREQ(USGS::NWIS::lookup_parameter_code("12").code, "00000");
  std::size_t rows = 0;
  // Starts after the fallback row and stops at the row without a code. Each code must be greater
  // than the one before, which rules out duplicates as well as disorder. The first is not
  // compared, as only the fallback row precedes it.
  for (const auto *row = USGS::NWIS::parameter_codes + 1; row->code; ++row, ++rows)
    if (rows > 0) {
      EXPECT_LT(std::string(row[-1].code), std::string(row->code));
    }
  // Adding or removing a row means changing this number.
  EXPECT_EQ(rows, 665u);
}

}  // namespace
