/*
 * Runs whole imports on report pages made up for each test and reads the results back from the
 * station databases. page() and rows() build JSON text, run() has make_report.py turn it into
 * report.txt, and import_report() writes a response file and runs the convertor over it; stored()
 * then fetches one day's value and quality. Every import within a test writes to the same
 * databases folder. The last two tests need no report: they call the title lookup and the
 * program's entry directly.
 */
#include "programs/Ilvandra/engine/ilvandra_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/testdata/entry_cases.h"
#include "convert/testdata/import_fixture.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"

namespace {

constexpr std::uint32_t Tmax = 0x02870001, Tmin = 0x03870001, ws = 0x01A20001, Srad = 0x01860201, Tdewmin = 0x03870002,
                        Tdewmax = 0x02870002, RHmax = 0x02830001, precip = 0x05820001;

using Stored = zeb_test::Daily_value;

// The rows of a page for days 1 to days, each with the fields of make(d).
template <typename Make>
std::string rows(int days, Make make, int wrong_day = 0) {
  std::string text = "[";
  for (int d = 1; d <= days; ++d) {
    // The wrong day prints its successor's number, so wrong_day 4 gives the days 1, 2, 3, 5, 5, 6
    // and so on; the default 0 matches no day and leaves the count intact. The fields still come
    // from make(d) with the true day.
    text += std::string(d > 1 ? "," : "") + "{\"day\": " + std::to_string(d == wrong_day ? d + 1 : d) +
            ", \"fields\": " + make(d) + "}";
  }
  return text + "]";
}

// The title goes into the report as given, and its blanks count: the humidity section is known
// only by the two blanks after HOURLY. Nothing is escaped for JSON, so the texts passed in must
// hold no quotes or backslashes.
std::string page(const std::string &id, const std::string &month, int year, const std::string &title,
                 const std::string &body_rows, int before, int after, bool hour_line = false) {
  return "{\"id\": \"" + id + "\", \"lat\": [35, 41, \"N\"], \"lon\": [51, 19, \"E\"], \"elevation\": 1191, " +
         "\"month\": \"" + month + "\", \"year\": " + std::to_string(year) + ", \"title\": \"" + title +
         "\", \"before\": " + std::to_string(before) + ", \"after\": " + std::to_string(after) +
         ", \"hour_line\": " + (hour_line ? "true" : "false") + ", \"rows\": " + body_rows + "}";
}

class Ilvandra_import : public zeb_test::Import_fixture {
protected:
  // Returns the import's own result: the number of pages imported, or -1 for a report from which
  // nothing could be dated.
  int run(const std::string &pages, const std::string &extra = "") {
    const test_support::Program_output made = test_support::run_program(
        {"/usr/bin/python3", TESTDATA_DIR "/make_report.py", folder / "report.txt", "[" + pages + "]"});
    EXPECT_EQ(made.status, 0) << "make_report.py could not run";
    return import_report(extra);
  }

  // Imports report.txt as it stands.
  int import_report(const std::string &extra = "") {
    folder.make_folder("databases");
    // Only the folder of x.zeb matters to these tests: the databases found there afterwards are
    // named by station, such as 40754.ZEB.
    const std::string response = write_response("import", folder / "report.txt", folder / "databases/x.zeb", extra);
    return run_convertor<Ilvandra_convertor>("Ilvandra", {response}, folder / "stations");
  }

  // The date is the year times 1000 plus the day of the year: 2000032 is 1 February 2000 and
  // 2001060 is 1 March 2001.
  Stored stored(const std::string &station, std::uint32_t variable, double date) {
    return zeb_test::daily_value(folder / ("databases/" + station + ".ZEB"), variable, date);
  }
};

// One page of each imported kind for the same station and month, so all four must end up in one
// database. February 2000 has 29 rows; its last day is 2000060.
TEST_F(Ilvandra_import, EachSectionStoresItsDailyValues) {
  const std::string wind =
      page("40754", "FEBRUARY", 2000, "HOURLY DDFF IN KNOT",
           rows(29, [](int d) { return "[[92, \"" + std::to_string(d == 2 ? 100 : 10) + "\"]]"; }), 5, 2, true);
  const std::string temperature = page("40754", "February", 2000, "HOURLY DRY BULB AND WET BULB TEMPERATURE",
                                       rows(29,
                                            [](int d) {
                                              // Day 3 stars the minimum only, which lands on
                                              // 2000034 in the table below.
                                              return d == 3 ? std::string("[[112, \"  ***\"], [118, \"  12.5\"]]")
                                                            : std::string("[[112, \"  -2.0\"], [118, \"  55.0\"]]");
                                            }),
                                       6, 9);
  const std::string humidity =
      page("40754", "FEBRUARY", 2000, "HOURLY  RELATIVE HUMIDITY AND DAILY PRECIPITATION",
           rows(29,
                [](int d) {
                  std::string fields = "[";
                  // Eight pairs of dew point and relative humidity, 12 columns apart: the dew
                  // points 0.0 to 7.0 start at columns 4 to 88, the humidities 50 to 57 at columns
                  // 10 to 94. The day's stored extremes are therefore 0, 7 and 57.
                  for (int k = 0; k < 8; ++k) {
                    const std::string dew = d == 4 ? "   ***" : "  " + std::to_string(k) + ".0";
                    fields += (k ? "," : "") + std::string("[") + std::to_string(4 + 12 * k) + ", \"" + dew + "\"], [" +
                              std::to_string(10 + 12 * k) + ", \"    " + std::to_string(50 + k) + "\"]";
                  }
                  // Two amounts stand in the row, and the precipitation expected below is the 12.4
                  // at column 124, not the 3.0 at column 100.
                  return fields + ", [100, \"   3.0\"], [124, \"  12.4\"]]";
                }),
           6, 9);
  const std::string daily =
      page("40754", "FEBRUARY", 2000, "DAILY SOIL-TEMP., RADIATION (JULE), SUNSHINE & EVAPORATION",
           rows(29, [](int) { return std::string("[[112, \"  1500\"]]"); }), 5, 6);
  EXPECT_EQ(run(wind + "," + temperature + "," + humidity + "," + daily), 4);
  using Case = zeb_test::Expected_value;
  // A missing value is told by its quality, not by its number: a starred temperature is expected
  // as 0, starred dew points as 99999 and -99999, all with quality 130.
  for (const Case &c : std::vector<Case>{{"10 knots", ws, 2000032, 5.1444f, 0},
                                         {"100 knots is an error high", ws, 2000033, 51.444f, 0},
                                         {"the leap day is read", ws, 2000060, 5.1444f, 0},
                                         {"a minimum", Tmin, 2000032, -2.0f, 0},
                                         {"55 warns high", Tmax, 2000032, 55.0f, 133},
                                         {"a starred field is missing", Tmin, 2000034, 0.0f, 130},
                                         {"dew point minimum", Tdewmin, 2000032, 0.0f, 0},
                                         {"dew point maximum", Tdewmax, 2000032, 7.0f, 0},
                                         {"all dew points starred: minimum missing", Tdewmin, 2000035, 99999.0f, 130},
                                         {"all dew points starred: maximum missing", Tdewmax, 2000035, -99999.0f, 130},
                                         {"relative humidity maximum", RHmax, 2000032, 57.0f, 0},
                                         {"precipitation", precip, 2000032, 12.4f, 0},
                                         {"1500 J/cm2 is 15 MJ/m2", Srad, 2000032, 15.0f, 0}}) {
    const Stored s = stored("40754", c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-3) << c.what;
    EXPECT_EQ(s.quality, c.quality) << c.what;
  }
  EXPECT_NE(out.str().find("Month records read    :4\nMonth records imported:4\n"), std::string::npos) << out.str();
  ZEB::Database_file_indexed database((folder / "databases/40754.ZEB").c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  ASSERT_NE(database.get_geolocation_record(), nullptr);
  const Geolocation &g = database.get_geolocation_record()->get_geolocation();
  EXPECT_NEAR(g.latitude, 35 + 41.0 / 60, 1e-4);
  EXPECT_EQ(g.country_code, 364);
  EXPECT_EQ(g.country, "Iran");
}

TEST_F(Ilvandra_import, ABlankFieldStoresNothing) {
  const std::string temperature = page("40754", "February", 2001, "HOURLY DRY BULB AND WET BULB TEMPERATURE",
                                       rows(28,
                                            [](int d) {
                                              // Day 2 leaves the maximum blank but prints the
                                              // minimum, so 2001033 must lack the one and keep the
                                              // other: a blank field may not discard its row.
                                              return d == 2 ? std::string("[[112, \"   1.0\"], [118, \"      \"]]")
                                                            : std::string("[[112, \"   1.0\"], [118, \"  10.0\"]]");
                                            }),
                                       6, 9);
  EXPECT_EQ(run(temperature), 1);
  EXPECT_NEAR(stored("40754", Tmax, 2001032).value, 10.0f, 1e-5);
  EXPECT_EQ(stored("40754", Tmax, 2001032).quality, 0);
  EXPECT_GE(stored("40754", Tmax, 2001033).quality, 128);  // no value, not 0 measured
  EXPECT_NEAR(stored("40754", Tmin, 2001033).value, 1.0f, 1e-5);
  EXPECT_EQ(stored("40754", Tmin, 2001033).quality, 0);
}

// The report with its lines ended LF, CR LF and CR CR LF (a CR LF file
// converted once more): every form stores the same values, the last field of
// a line's too.
TEST_F(Ilvandra_import, EveryFormOfLineEndStoresTheSameValues) {
  const std::string temperature =
      page("40754", "February", 2001, "HOURLY DRY BULB AND WET BULB TEMPERATURE",
           rows(28, [](int) { return std::string("[[112, \"   1.0\"], [118, \"  10.0\"]]"); }), 6, 9);
  ASSERT_EQ(run(temperature), 1);
  // Taken before the callback below overwrites report.txt with the text in each form of line end.
  const std::string report = test_support::read_file(folder / "report.txt").value_or("");
  expect_every_line_end_alike(report, folder / "databases/40754.ZEB", {Tmin, Tmax}, 2001032, 28,
                              [&](const std::string &text) {
                                folder.write("report.txt", text);
                                EXPECT_EQ(import_report(), 1);
                              });
  // 2001059 is 28 February, the page's last row, and the maximum is that row's last field, the one
  // next to the line end.
  EXPECT_NEAR(stored("40754", Tmax, 2001059).value, 10.0f, 1e-5);
  EXPECT_EQ(stored("40754", Tmax, 2001059).quality, 0);
}

TEST_F(Ilvandra_import, AWrongDayNumberEndsThePageAndTheFilterSkipsStations) {
  const auto ten = [](int) { return std::string("[[92, \"10\"]]"); };
  // Day 4 is printed as 5. March 2001 starts at day 60, so 2001062 is the last good day; 2001063
  // and 2001064 must stay without a value, although two rows carry the number 5.
  const std::string broken = page("40754", "MARCH", 2001, "HOURLY DDFF IN KNOT", rows(31, ten, 4), 5, 2, true);
  const std::string other = page("40800", "MARCH", 2001, "HOURLY DDFF IN KNOT", rows(31, ten), 5, 2, true);
  const std::string skipped = page("40754", "MARCH", 2001, "HOURLY  PRESSURE", rows(31, ten), 6, 9);
  // None of the three pages counts: the first breaks off, the second is a pressure page and the
  // third belongs to a station the filter leaves out. The days read before the break are stored
  // all the same, so a result of 0 doesn't mean untouched databases.
  EXPECT_EQ(run(broken + "," + skipped + "," + other, "station_ID_filter=40754\n"), 0);
  EXPECT_LT(stored("40754", ws, 2001062).quality, 128);
  EXPECT_GE(stored("40754", ws, 2001063).quality, 128);
  EXPECT_GE(stored("40754", ws, 2001064).quality, 128);
  EXPECT_FALSE(std::filesystem::exists(folder / "databases/40800.ZEB"));
  // With every station let through, the page of 40800 is the one that counts.
  EXPECT_EQ(run(broken + "," + other, "station_ID_filter=all\n"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/40800.ZEB"));
}

TEST_F(Ilvandra_import, APageThatCannotBeDatedIsReportedAndSkipped) {
  const std::string page_text = page("40754", "Brumaire", 2001, "HOURLY DDFF IN KNOT",
                                     rows(30, [](int) { return std::string("[[92, \"10\"]]"); }), 5, 2, true);
  // Not 0, as for pages that are merely skipped or broken off: a report without a single datable
  // page is a failure of the import.
  EXPECT_EQ(run(page_text), -1);
  EXPECT_NE(errors.str().find("cannot be dated"), std::string::npos);
  EXPECT_NE(errors.str().find("nothing was imported"), std::string::npos);
}

TEST(report_section_kind, TakesTheFirstTitleInTableOrder) {
  // Both the temperature and the wind title occur here, the temperature first; wind wins because
  // the order of the table decides, not the place in the text.
  EXPECT_EQ(report_section_kind("HOURLY DRY BULB AND WET BULB TEMPERATURE HOURLY DDFF IN KNOT"), 1);
  // One blank after HOURLY instead of two makes the title unknown, while blanks before the title
  // do no harm.
  EXPECT_EQ(report_section_kind("HOURLY RELATIVE HUMIDITY AND DAILY PRECIPITATION"), 0);
  EXPECT_EQ(report_section_kind("  HOURLY  RELATIVE HUMIDITY AND DAILY PRECIPITATION"), 3);
  EXPECT_EQ(report_section_kind("HOURLY PRESSURE QFE AND QFF IN MILLIBAR"), 5);
}

TEST(Ilvandra_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Ilvandra", Ilvandra::run);
}

}  // namespace
