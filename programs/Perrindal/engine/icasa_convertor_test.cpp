/*
 * Runs the convertor on small weather files written into a temporary folder, then reopens the
 * databases it made and checks values, qualities, units and places. Most tests go through the
 * fixture: run() writes a response file and gives back the number of days imported or a negative
 * number on failure, and open() and stored() read the result. An import adds to a database that
 * already exists, so tests that loop over cases empty the databases folder before each one. The
 * messages a run leaves in errors and out are checked as well, since they are how a user learns
 * what was skipped, kept or refused.
 */
#include "programs/Perrindal/engine/icasa_convertor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ICASA/icasa_file.h"
#include "convert/testdata/entry_cases.h"
#include "convert/testdata/import_fixture.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/daily_value.h"
#include "zeb/library/testdata/older_place.h"

namespace {

// The variable codes the tests look values up by. The one for vapour pressure has to equal the
// code the convertor builds its own layout with; the others belong to the common layouts.
constexpr std::uint32_t solar = 0x01860201, Tmax = 0x02870001, Tmin = 0x03870001, precip = 0x05820001,
                        wind = 0x01A20001, dew = 0x01870002, humidity = 0x01830001, vapor_pressure = 0x01830600;

using Stored = zeb_test::Daily_value;

// A DSSAT weather file from the published layout: station line, then daily lines.
const char *const wth_file =
    "*WEATHER DATA : Some place\n"
    "\n"
    "@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT\n"
    "  ABCD   12.340  -56.780    40  21.5  10.0   2.0  10.0\n"
    "@DATE  SRAD  TMAX  TMIN  RAIN\n"
    "82001  12.5  25.0  10.0   3.2\n"
    "82002  12.0  24.0   9.0   -99\n"
    "   \n"
    "82003  60.0  26.0  11.0   0.0\n";

// Expects bare "\n" line ends: a text that already holds "\r\n" would come out with "\r\r\n".
std::string with_crlf(const std::string &text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// Read in binary, so that a comparison sees the line ends as they are on disk. A file that cannot
// be opened reads as an empty text.
std::string content_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a databases folder for the imports and a stations folder for the catalogue, with
// the response file of the latest run at hand.
class ICASA_Convertor_import : public zeb_test::Import_fixture {
protected:
  void SetUp() override {
    Import_fixture::SetUp();
    // Made before any run, so that a test expecting no database can list the folder: listing one
    // that does not exist throws.
    folder.make_folder("databases");
  }

  // The text in extra goes into the response file beside the usual keys: a section such as
  // "[years]\noffset=1900\n" or a single key such as "format_filename=NCDC\n". The path of the
  // file stays in response, so that a test can read afterwards what the run left in it.
  int run(const std::string &source, const std::string &extra = "", const std::string &operation = "import") {
    // A folder: each station's database is named after the station.
    response = write_response(operation, source, folder / "databases/", extra);
    // The stations folder is where the convertor looks for station catalogues; it is empty or
    // absent unless a test writes one there.
    return run_convertor<ICASA_Convertor>("Perrindal", {response}, folder / "stations");
  }

  // The name is the database's without ".ZEB", in the letter case the convertor gave it.
  // GoogleTest allows ASSERT only in functions returning void, so a database that does not open is
  // reported here and the caller still goes on with the pointer.
  std::unique_ptr<ZEB::Database_file_indexed> open(const std::string &station) {
    auto database = std::make_unique<ZEB::Database_file_indexed>((folder / ("databases/" + station + ".ZEB")).c_str(),
                                                                 ZEB::Read_mode(ORVEX::binary_mode_read), false);
    EXPECT_TRUE(database->initialize()) << station;
    return database;
  }

  Stored stored(ZEB::Database_file_indexed &database, std::uint32_t variable, double date) {
    return zeb_test::daily_value(database, variable, date);
  }

  // Asks for the record itself and not for a value. A day that got no value can read as quality
  // 130 inside a record that exists, so a quality alone would not prove that a variable was never
  // stored.
  bool has_record(ZEB::Database_file_indexed &database, std::uint32_t variable, double date) {
    const ZEB::Time_query_single_date query(date, 0x1900, ZEB::Time_query::at);
    return database.locate_data_record(0x20, variable, query) != nullptr;
  }

  // The variables of the database's data records.
  std::set<std::uint32_t> variables_of(ZEB::Database_file_indexed &database) {
    std::set<std::uint32_t> variables;
    // Earlier lookups may have moved the position in the file, so the walk starts again from the
    // beginning.
    database.goto_BOF();
    while (const ZEB::Binary_data_record_cowl *record = database.goto_next_data_record())
      variables.insert(record->get_variable_code());
    return variables;
  }

  std::string response;
};

TEST_F(ICASA_Convertor_import, AWeatherFileBecomesTheDatabaseOfItsStation) {
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF line ends" : "LF line ends");
    // Without this the second round would find the first round's database and could pass on its
    // values.
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    const std::string source = folder.write("ABCD0101.WTH", crlf ? with_crlf(wth_file) : std::string(wth_file));
    // Three lines carry a date. The blank one between them becomes a record without a valid day,
    // which is counted as undated and not in the result. The offset turns 82001 into day 1 of 82 +
    // 1900 = 1982.
    EXPECT_EQ(run(source, "[years]\noffset=1900\n"), 3) << errors.str();
    auto database = open("ABCD0101");
    using Case = zeb_test::Expected_value;
    // A value is stored as it was read even when its grade is bad: the radiation of 60 stays 60
    // and only its quality, 139, tells that it is out of bounds. The marker likewise keeps its -99
    // with quality 130, while a rain of 0 is a measurement with quality 0.
    for (const Case &c : std::vector<Case>{{"solar radiation", solar, 1982001, 12.5f, 0},
                                           {"maximum temperature", Tmax, 1982001, 25, 0},
                                           {"minimum temperature", Tmin, 1982002, 9, 0},
                                           {"precipitation", precip, 1982001, 3.2f, 0},
                                           {"the missing marker is missing", precip, 1982002, -99, 130},
                                           {"a dry day is measured", precip, 1982003, 0, 0},
                                           {"radiation beyond the site's limit", solar, 1982003, 60, 139}}) {
      const Stored s = stored(*database, c.variable, c.date);
      EXPECT_NEAR(s.value, c.value, 1e-4) << c.what;
      EXPECT_EQ(s.quality, c.quality) << c.what;
    }
    // Columns the file does not have are not stored, and nothing at year 1900 or 0.
    for (const std::uint32_t absent : {wind, dew, humidity})
      EXPECT_FALSE(has_record(*database, absent, 1982001)) << std::hex << absent;
    EXPECT_FALSE(has_record(*database, Tmax, 1900001));
    // This is where the day would land if the year 82 were stored without its century.
    EXPECT_FALSE(has_record(*database, Tmax, 82001));
    EXPECT_NE(errors.str().find("1 daily record(s)"), std::string::npos) << errors.str();
    const ZEB::Geolocation_record *location = database->get_geolocation_record();
    // The lines below go through the pointer, so the test has to stop here when there is no
    // location.
    ASSERT_NE(location, nullptr);
    EXPECT_NEAR(location->get_geolocation().latitude, 12.34, 1e-4);
    EXPECT_NEAR(location->get_geolocation().longitude, -56.78, 1e-4);
    EXPECT_NEAR(location->get_geolocation().elevation, 40, 1e-4);
    EXPECT_EQ(location->get_geolocation().station_ID, "ABCD");
    // The station line gives heights of 2.0 and 10.0, and the greatest of the heights is the one
    // stored; 2 m is used only when none is above zero.
    EXPECT_FLOAT_EQ(location->get_geolocation().screening_height, 10);
    ASSERT_NE(database->get_generating_application_record(), nullptr);
    // The search is held to position 0, so the text has to begin with the application's
    // description, whatever follows it.
    EXPECT_EQ(database->get_generating_application_record()->get_text().rfind("Perrindal ZEB import utility", 0), 0u);
  }
}

TEST_F(ICASA_Convertor_import, MinusNinetyNineOfAnyZeroDecimalsIsMissingAndATextNoValue) {
  const std::string source = folder.write("MS.WTH",
                                          "*WEATHER: MS\n@WEYR WEDAY SRAD TMAX TMIN RAIN\n"
                                          "2000 1 -99.0 -99.00 -99 -99.\n"
                                          "2000 2 15.0 n/a 10.0 -99.5\n"
                                          "2000 3 16.0 20.0 11.0 1.0\n");
  // The first day holds nothing but missing markers and still counts: a line with a valid date is
  // one daily record whatever its elements are.
  EXPECT_EQ(run(source), 3) << errors.str();
  auto database = open("MS");
  using Case = zeb_test::Expected_value;
  // Each spelling of the marker is stored with the value -99 and quality 130, so that "measured as
  // missing" can be told from an ordinary value by the quality.
  for (const Case &c : std::vector<Case>{{"-99.0", solar, 2000001, -99, 130},
                                         {"-99.00", Tmax, 2000001, -99, 130},
                                         {"-99", Tmin, 2000001, -99, 130},
                                         {"-99.", precip, 2000001, -99, 130},
                                         {"a value", solar, 2000002, 15, 0}}) {
    const Stored s = stored(*database, c.variable, c.date);
    EXPECT_NEAR(s.value, c.value, 1e-4) << c.what;
    EXPECT_EQ(s.quality, c.quality) << c.what;
  }
  // A text that is no number stores nothing (the day stays as a new record
  // leaves it); -99.5 is a value, graded as any other.
  EXPECT_EQ(stored(*database, Tmax, 2000002).quality, 130);
  // Since "n/a" is never handed to the record, the value is the 0 that the record began with and
  // not a -99.
  EXPECT_EQ(stored(*database, Tmax, 2000002).value, 0.0f);
  EXPECT_NEAR(stored(*database, precip, 2000002).value, -99.5f, 1e-4);
  EXPECT_NE(stored(*database, precip, 2000002).quality, 130);
}

// The WIND column holds the distance the wind ran in a day. A run of 43.2 km is 43200 m in 86400
// s, which makes 0.5 m/s, and 172.8 km makes 2 m/s.
TEST_F(ICASA_Convertor_import, TheDailyWindRunInKilometresIsStoredInMetresPerSecond) {
  const std::string source = folder.write("WD.WTH",
                                          "*WEATHER: WD\n@WEYR WEDAY TMAX TMIN WIND\n"
                                          "2021 1 20.0 5.0 43.2\n2021 2 20.0 5.0 172.8\n2021 3 20.0 5.0 0\n");
  EXPECT_EQ(run(source), 3) << errors.str();
  auto database = open("WD");
  const std::pair<double, float> cases[] = {{2021001, 0.5f}, {2021002, 2.0f}, {2021003, 0.0f}};
  for (const auto &[date, metres_per_second] : cases) {
    const Stored s = stored(*database, wind, date);
    EXPECT_NEAR(s.value, metres_per_second, 1e-4) << date;
    // A calm day is a measurement: its 0 must not come out with quality 130, as a missing value
    // would.
    EXPECT_LT(s.quality, 128) << date;
    // The convertor hands the value over in the units 0x19802003, so finding another code here
    // shows that the number and its units were converted together.
    EXPECT_EQ(s.units, 0x16802000u) << date;
  }
}

// The whole text has to be the marker. "-990", "-99.01" and "-99.0x" begin like it and are still
// no marker, and neither is an empty text, which is a value not given at all.
TEST(ICASA_missing_marker, IsMinusNinetyNineWithZeroDecimalsOrAMarkCharacter) {
  const std::pair<const char *, bool> cases[] = {{"-99", true},   {"-99.", true},    {"-99.0", true}, {"-99.000", true},
                                                 {"*", true},     {"-", true},       {".", true},     {"-99.5", false},
                                                 {"-990", false}, {"-99.01", false}, {"99", false},   {"-99.0x", false},
                                                 {"", false}};
  for (const auto &[text, missing] : cases) EXPECT_EQ(ICASA::is_missing_marker(text), missing) << text;
}

TEST_F(ICASA_Convertor_import, GroupsOfOneStationShareItsDatabaseAndSoilUnitsAreIgnored) {
  const std::string source = folder.write("sample.icasa",
                                          "$WEATHER: first unit\n"
                                          "*WEATHER:ABCD Some place\n"
                                          "@ INSI WTHLAT WTHLONG WELEV\n"
                                          "  ABCD   10.0    20.0   100\n"
                                          "@WEYR WEDAY SRAD TMAX TMIN RAIN DEWP\n"
                                          "2000 59 10 20 5 1 8\n"
                                          "2000 60 11 21 6 2 9\n"
                                          "*WEATHER:ABCD Some place\n"
                                          "@ INSI WTHLAT WTHLONG WELEV\n"
                                          "  ABCD   11.0    21.0   110\n"
                                          "@WEYR WEDAY SRAD TMAX TMIN RAIN DEWP\n"
                                          "2000 61 12 22 7 3 10\n"
                                          "$SOIL: profiles\n"
                                          "*SOIL:IB001 profile\n"
                                          "@ SLB SLLL SDUL\n"
                                          " 15 0.1 0.2\n"
                                          "$WEATHER: second unit\n"
                                          "*WEATHER:EFGH Other place\n"
                                          "@WEYR WEDAY TMAX\n"
                                          "2000 1 15\n");
  // Two days of the first ABCD group, one of the second and one of EFGH. The two ABCD groups give
  // different places, but a database is chosen by the identifier in the title, so both go into
  // one.
  EXPECT_EQ(run(source), 4) << errors.str();
  // One database for each identifier; a third would mean that the soil unit had been taken for a
  // station.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "databases"), {}), 2);
  auto database = open("ABCD");
  // The dew point comes from the first group and the temperature below from the second, so both
  // groups have to be in the database, neither having replaced the other's days.
  EXPECT_NEAR(stored(*database, dew, 2000060).value, 9, 1e-5);
  EXPECT_NEAR(stored(*database, Tmax, 2000061).value, 22, 1e-5);
  // The later group's location replaces the earlier one's.
  EXPECT_NEAR(database->get_geolocation_record()->get_geolocation().latitude, 11, 1e-5);
  EXPECT_NEAR(stored(*open("EFGH"), Tmax, 2000001).value, 15, 1e-5);
}

// A latitude, longitude or elevation that the station line does not give
// (-99 of any zero decimals, a latitude beyond the poles) is no part of the
// station's place: it is never stored, the user is warned, and solar
// radiation is graded as with a real place. What a database already knows
// of the place is kept, unless it is no place (as an older version stored
// -99, -99, -99 m); an elevation it lacks is filled by a given one.
TEST_F(ICASA_Convertor_import, PositionNumbersNotGivenAreNeverStoredAsThePlace) {
  struct Case {
    const char *what;
    // Latitude and longitude are given or not given together: with -99 for the latitude alone, the
    // good longitude beside it is dropped too.
    const char *position;  // LAT LONG ELEV of the station line
    const char *earlier;   // of an earlier run's file into the same database (none: no database)
    // Whether the database holds a place after the run. When it does not, the three numbers below
    // are not compared.
    bool placed;
    float latitude, longitude, elevation;
    const char *warned;           // of the warning (none: no warning)
    // Stands for a database in which the markers themselves were stored as a place; the convertor
    // must treat that as no place, neither keeping it nor naming it as the database's.
    bool older_minus_99 = false;  // the earlier database's place then overwritten with -99, -99, -99 m
  } cases[] = {
      {"all three -99", "-99 -99 -99", nullptr, false, 0, 0, 0, "the latitude and longitude are not given"},
      {"all three -99.0", "-99.0 -99.0 -99.0", nullptr, false, 0, 0, 0, "the latitude and longitude are not given"},
      {"the latitude -99 alone", "-99 -56.780 40", nullptr, false, 0, 0, 0, "the latitude and longitude are not given"},
      {"a latitude beyond the poles", "95.000 -56.780 40", nullptr, false, 0, 0, 0,
       "the latitude and longitude are not given"},
      {"the elevation -99 alone", "12.340 -56.780 -99", nullptr, true, 12.34f, -56.78f, 0,
       "the elevation is not given"},
      {"the elevation -99 over a database that has one", "12.340 -56.780 -99.0", "12.340 -56.780 40", true, 12.34f,
       -56.78f, 40, "the elevation is not given"},
      {"no place over a database that has one", "-99 -99 -99", "12.340 -56.780 40", true, 12.34f, -56.78f, 40,
       "the latitude and longitude are not given"},
      {"a place over an older database's -99 place", "12.340 -56.780 40", "12.340 -56.780 40", true, 12.34f, -56.78f,
       40, nullptr, true},
      {"no place over an older database's -99 place", "-99 -99 -99", "12.340 -56.780 40", false, 0, 0, 0,
       "no place is stored", true},
      {"an elevation over a database without one", "12.340 -56.780 40", "12.340 -56.780 -99", true, 12.34f, -56.78f, 40,
       nullptr},
      {"another elevation over a database's", "12.340 -56.780 55", "12.340 -56.780 40", true, 12.34f, -56.78f, 55,
       nullptr},
  };
  // The two digits of the year go in front of the day, so "82" gives the dates 82001 and 82002.
  // The title has no identifier, which leaves the file's base name to choose the database.
  const auto file_of = [](const std::string &position, const char *year) {
    return "*WEATHER DATA : Some place\n\n@ INSI      LAT     LONG  ELEV   TAV   AMP REFHT WNDHT\n  ABCD  " + position +
           "  21.5  10.0   2.0  10.0\n@DATE  SRAD  TMAX  TMIN  RAIN\n" + year + "001  12.5  25.0  10.0   3.2\n" + year +
           "002  20.0  24.0   9.0   0.0\n";
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    if (c.earlier) {
      // The earlier file has the same name as the later one and so reaches the same database. Its
      // days are of 1981, so the 1982 values checked below can come only from the second run.
      ASSERT_EQ(run(folder.write("ABCD8201.WTH", file_of(c.earlier, "81"))), 2) << errors.str();
      if (c.older_minus_99) {
        ASSERT_EQ(zeb_test::overwrite_place(folder / "databases/ABCD8201.ZEB", -99, -99, -99), 1);
      }
    }
    // The earlier run may have warned on its own account, as with the elevation of -99 in the case
    // that expects no warning; its messages must not be found below.
    errors.str("");
    // No offset is given here, so 82 takes its century from the pivot and becomes 1982.
    EXPECT_EQ(run(folder.write("ABCD8201.WTH", file_of(c.position, "82"))), 2) << errors.str();
    // Checked both ways: a warning has to appear when one is expected and must be absent when the
    // position was given in full.
    EXPECT_EQ(errors.str().find("warning: ") != std::string::npos, c.warned != nullptr) << errors.str();
    if (c.warned) {
      EXPECT_NE(errors.str().find(c.warned), std::string::npos) << errors.str();
    }
    auto database = open("ABCD8201");
    // Radiation is graded as at the real place: every day's is valid.
    for (const double date : {1982001.0, 1982002.0}) EXPECT_EQ(stored(*database, solar, date).quality, 0) << date;
    const ZEB::Geolocation_record *record = database->get_geolocation_record();
    // The record alone proves nothing: it is also stored for the identifier ABCD when there is no
    // place, so the presence flag has to be looked at.
    const bool placed = record && (record->get_geolocation().presence & Geolocation::geocoordinate_present);
    EXPECT_EQ(placed, c.placed);
    // Where only one side has a place, the line above has already reported it, and there are no
    // numbers to compare.
    if (!placed || !c.placed) continue;
    const Geolocation &location = record->get_geolocation();
    EXPECT_NEAR(location.latitude, c.latitude, 1e-4);
    EXPECT_NEAR(location.longitude, c.longitude, 1e-4);
    // Where the station line gives no elevation, the 40 expected here can come only from the
    // database; where it gives 55, that replaces the database's 40.
    EXPECT_NEAR(location.elevation, c.elevation, 1e-4);
    EXPECT_EQ(location.station_ID, "ABCD");
  }
}

TEST_F(ICASA_Convertor_import, ValuesAreScreenedByTheRangesOfTheirVariables) {
  const std::string source = folder.write("RANGES.WTH",
                                          "*WEATHER: RANGES\n"
                                          "@WEYR WEDAY RHUM TMAX VPRS\n"
                                          "2000 1 0.005 -150 15\n"
                                          "2000 2 0.5 55 12\n"
                                          "2000 3 50 20 -99\n");
  // All three lines have a valid date, so all three count; a value graded out of range does not
  // take its day out of the import.
  EXPECT_EQ(run(source), 3) << errors.str();
  auto database = open("RANGES");
  struct Case {
    std::uint32_t variable;
    double date;
    std::int32_t quality;
  };
  // Each variable gets one value far out, one less far out and one ordinary: a humidity of 0.005
  // is graded 138, 0.5 is graded 132 and 50 passes with 0. The grades differ by how far the value
  // lies from the variable's ranges.
  for (const Case &c : {Case{humidity, 2000001, 138}, Case{humidity, 2000002, 132}, Case{humidity, 2000003, 0},
                        Case{Tmax, 2000001, 138}, Case{Tmax, 2000002, 133}, Case{Tmax, 2000003, 0}})
    EXPECT_EQ(stored(*database, c.variable, c.date).quality, c.quality)
        << std::hex << c.variable << std::dec << " " << c.date;
  // Vapour pressure (hPa in the file) is stored in kPa under its own variable.
  EXPECT_NEAR(stored(*database, vapor_pressure, 2000001).value, 1.5, 1e-5);
  // The file's 12 hPa are 1.2 kPa. The value goes in with the units 0x5802 and is found under
  // 0x5803, so the number must change along with the code.
  EXPECT_NEAR(stored(*database, vapor_pressure, 2000002).value, 1.2, 1e-5);
  EXPECT_EQ(stored(*database, vapor_pressure, 2000002).units, 0x5803u);
  // The validator does not grade vapour pressure, but the missing marker is looked at before any
  // grading and still gives quality 130.
  EXPECT_EQ(stored(*database, vapor_pressure, 2000003).quality, 130);
  // The whole set is compared, so a record stored under a wrong code, or under one for a column
  // the file lacks, fails here.
  EXPECT_EQ(variables_of(*database), (std::set<std::uint32_t>{humidity, Tmax, vapor_pressure}));
}

TEST_F(ICASA_Convertor_import, VapourPressureAloneOrBesideOtherElementsIsStoredOnEveryDay) {
  const std::string source = folder.write("VT.WTH",
                                          "*WEATHER:VT\n"
                                          "@WEYR WEDAY TMAX VPRS\n"
                                          "2000 1 20 15\n"
                                          "*WEATHER:VA\n"
                                          "@WEYR WEDAY VPRS\n"
                                          "2000 1 15\n");
  // One day for each of the two stations; the titles name them, so each has its own database.
  EXPECT_EQ(run(source), 2) << errors.str();
  for (const char *station : {"VT", "VA"}) {
    auto database = open(station);
    const Stored s = stored(*database, vapor_pressure, 2000001);
    EXPECT_NEAR(s.value, 1.5, 1e-5) << station;
    EXPECT_EQ(s.quality, 0) << station;
    // Vapour pressure has no variable among the common layouts. Stored through one of those, it
    // would turn up under code 0.
    EXPECT_EQ(variables_of(*database).count(0), 0u) << station;
  }
  EXPECT_NEAR(stored(*open("VT"), Tmax, 2000001).value, 20, 1e-5);
}

TEST_F(ICASA_Convertor_import, AFileWithoutLocationLineKeepsTheCataloguesLocation) {
  // The catalogue's line gives the position in degrees and minutes: 3130 is 31 degrees 30 minutes,
  // or 31.5, and -8715 is -87.25. The elevation, 50.5, follows the longitude with no blank between
  // them.
  folder.write("stations/NCDC/sodstn.txt",
               "heading one\nheading two\nABCD   99999 ALPHA                         UNITED STATES                   "
               "AL SOME COUNTY                 1   3130  -871550.5\n");
  const std::string source = folder.write("ABCD.WTH", "*WEATHER: ABCD\n@WEYR WEDAY TMAX\n2000 1 15\n");
  // The key selects the catalogue in the folder NCDC. The file has no station line, so its
  // location holds nothing but the default screening height, and the convertor then leaves the
  // database's geolocation record alone.
  EXPECT_EQ(run(source, "format_filename=NCDC\n"), 1) << errors.str();
  auto database = open("ABCD");
  const ZEB::Geolocation_record *record = database->get_geolocation_record();
  ASSERT_NE(record, nullptr);
  const Geolocation &location = record->get_geolocation();
  EXPECT_TRUE(location.presence & Geolocation::geocoordinate_present);
  EXPECT_NEAR(location.latitude, 31.5, 1e-4);
  EXPECT_NEAR(location.longitude, -87.25, 1e-4);
  EXPECT_NEAR(location.elevation, 50.5, 1e-4);
}

TEST_F(ICASA_Convertor_import, AByteOrderMarkChangesNothing) {
  const std::string body =
      "*WEATHER DATA : Test\n\n@ INSI      LAT     LONG  ELEV\n  ABCD   30.000  -80.000    10\n"
      "@DATE  SRAD  TMAX  TMIN  RAIN\n21001  10.0  20.0  10.0   0.0\n";
  // The mark stands directly before the "*" of the title, so a reader that did not skip it would
  // not see the first line as a title.
  const std::string source = folder.write("ABCD2101.WTH", "\xEF\xBB\xBF" + body);
  EXPECT_EQ(run(source), 1) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "databases/no_ID.ZEB"));
  // The title gives no identifier, so the database is named after the file, as it would be without
  // the mark.
  auto database = open("ABCD2101");
  EXPECT_NEAR(stored(*database, Tmax, 2021001).value, 20, 1e-5);
  ASSERT_NE(database->get_geolocation_record(), nullptr);
  EXPECT_NEAR(database->get_geolocation_record()->get_geolocation().latitude, 30, 1e-5);
}

TEST_F(ICASA_Convertor_import, TwoDigitYearsTakeTheirCenturyFromThePivotOrTheGivenOffset) {
  // One header, the dates below it and the offset of the response file. An offset of 0 leaves the
  // century to the pivot: 00 to 68 are taken in the 2000s and 69 to 99 in the 1900s, so 68001 is
  // in 2068 and 69001 in 1969.
  struct Case {
    const char *header;  // the date columns
    const char *dates;   // their texts, one line each
    std::int16_t offset;
    std::vector<double> stored;  // the days stored, in file order
  } cases[] = {
      {"DATE", "00001 21001 68001", 0, {2000001, 2021001, 2068001}},
      {"DATE", "69001 99365 00001", 0, {1969001, 1999365, 2000001}},
      {"DATE", "2021001 1999365", 0, {2021001, 1999365}},
      {"DATE", "21001 99365", 1900, {1921001, 1999365}},
      {"DATE", "21001 99365", 2000, {2021001, 2099365}},
      {"WEYR WEDAY", "21 1|99 365|2021 2", 0, {2021001, 1999365, 2021002}},
      {"WEYR WEDAY", "21 1", 1900, {1921001}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.dates) + " offset " + std::to_string(c.offset));
    // Every case writes a file of the same name and so reaches the same database; days of an
    // earlier case would otherwise be found in it.
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    std::string text = "*WEATHER DATA : Test\n\n@ INSI      LAT     LONG  ELEV\n  ABCD   30.000  -80.000    10\n@" +
                       std::string(c.header) + "  TMAX\n";
    std::string dates = c.dates;
    const char separator = std::string(c.header) == "DATE" ? ' ' : '|';  // a line of WEYR WEDAY holds a blank
    std::istringstream lines(dates);
    // The lines get 20, 21, 22 and so on as their temperature, in file order. For "69001 99365
    // 00001" the value 21 must therefore be found on 1999365, and a date that took the wrong
    // century is missed. The final n is also the number of days to expect.
    int n = 0;
    for (std::string date; std::getline(lines, date, separator);)
      text += date + "  " + std::to_string(20 + n++) + ".0\n";
    const std::string source = folder.write("ABCD9901.WTH", text);
    EXPECT_EQ(run(source, "[years]\noffset=" + std::to_string(c.offset) + "\n"), n) << errors.str();
    auto database = open("ABCD9901");
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      EXPECT_NEAR(stored(*database, Tmax, c.stored[i]).value, 20.0 + static_cast<double>(i), 1e-5) << c.stored[i];
  }
}

// Names in a response file are names in its folder, whatever the working
// folder, and are written back as they were written.
TEST_F(ICASA_Convertor_import, RelativeNamesOfTheResponseFileAreTakenFromItsFolder) {
  folder.make_folder("rel");
  folder.write("rel/beside.WTH", wth_file);
  // Written by hand and not through run(), because the names must be relative and ZEB_filename
  // must name a file, not a folder.
  const std::string text = "[convert]\noperation=import\ntarget_filename=beside.WTH\nZEB_filename=beside.ZEB\n";
  const std::string rsp = folder.write("rel/convert.rsp", text);
  // If the working folder were the response file's own, both ways of resolving the names would
  // give the same file and the test would show nothing.
  ASSERT_NE(std::filesystem::current_path(), folder.path() / "rel");
  EXPECT_EQ(run_convertor<ICASA_Convertor>("Perrindal", {rsp}), 3) << errors.str();
  EXPECT_TRUE(std::filesystem::exists(folder / "rel/beside.ZEB")) << errors.str();
  // The line ends on both sides are part of the search, so a name written back with a folder in
  // front of it does not match.
  EXPECT_NE(content_of(rsp).find("\ntarget_filename=beside.WTH\n"), std::string::npos) << content_of(rsp);
  EXPECT_NE(content_of(rsp).find("\nZEB_filename=beside.ZEB\n"), std::string::npos) << content_of(rsp);
}

TEST_F(ICASA_Convertor_import, AnOffsetThatLeavesATwoDigitYearBelow100IsRefusedBeforeAnythingIsWritten) {
  const std::string source =
      folder.write("ABCD2101.WTH",
                   "*WEATHER DATA : Test\n\n@ INSI      LAT     LONG  ELEV\n  ABCD   30.000  -80.000    10\n"
                   "@DATE  TMAX\n2021001  20.0\n21002  21.0\n");
  // The first date has its year written whole and is not concerned. The second has the two digits
  // 21, and 21 + 50 = 71 is below 100, so the file is refused and the message names 21002.
  EXPECT_LT(run(source, "[years]\noffset=50\n"), 0);
  EXPECT_NE(errors.str().find("offset=50"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("21002"), std::string::npos) << errors.str();
  // The years of the whole file are looked through before the first database is opened, so not
  // even the valid first day has left a trace.
  EXPECT_FALSE(std::filesystem::exists(folder / "databases/ABCD2101.ZEB"));
}

TEST_F(ICASA_Convertor_import, AHashInAResponsePathIsPartOfItAndAFailedRunKeepsThePathsAsWritten) {
  folder.make_folder("site#1");
  const std::string source = folder.write("site#1/ST.WTH", "*WEATHER: ST\n@WEYR WEDAY TMAX\n2000 1 15\n");
  // There is no ZEB_filename here; the database then goes beside the weather file, into the folder
  // with the "#" in its name.
  const std::string whole = folder.write("h.rsp", "[convert]\noperation=import\ntarget_filename=" + source + "\n");
  EXPECT_EQ(run_convertor<ICASA_Convertor>("Perrindal", {whole}), 1) << errors.str();
  EXPECT_TRUE(std::filesystem::exists(folder / "site#1/ST.ZEB"));
  EXPECT_NE(content_of(whole).find("\ntarget_filename=" + source + "\n"), std::string::npos) << content_of(whole);
  // A blank before the "#" makes a comment: the run fails on the path
  // before it, and the line stays as the user wrote it.
  const std::string line = "target_filename=" + (folder / "site") + " #1/ST.WTH";
  // What is left of the path before the blank ends in "site", which does not exist: only "site#1"
  // was made.
  const std::string cut = folder.write("c.rsp", "[convert]\noperation=import\n" + line + "\n");
  EXPECT_EQ(run_convertor<ICASA_Convertor>("Perrindal", {cut}), -1);
  EXPECT_NE(errors.str().find("Cannot open the ICASA file \"" + (folder / "site") + "\""), std::string::npos)
      << errors.str();
  // The line has to come back with its comment, though the run used only the part before it.
  EXPECT_NE(content_of(cut).find("\n" + line + "\n"), std::string::npos) << content_of(cut);
}

TEST_F(ICASA_Convertor_import, StationIdentifiersThatAreNoPlainNameMakeNoFile) {
  const std::string source = folder.write("x.WTH",
                                          "*WEATHER:../../escape Some place\n"
                                          "@WEYR WEDAY TMAX\n"
                                          "2000 1 15\n"
                                          "*WEATHER:GOOD Some place\n"
                                          "@WEYR WEDAY TMAX\n"
                                          "2000 1 15\n");
  // The first identifier holds folder steps and is refused as a file name. That station is skipped
  // and GOOD is still imported, yet the run as a whole reports failure.
  EXPECT_EQ(run(source), -1);
  EXPECT_NE(errors.str().find("cannot name a database file"), std::string::npos) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.ZEB"));
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/GOOD.ZEB"));
}

// A file of one station goes into the database the response names; the
// stations of a file of several each into their own beside it.
TEST_F(ICASA_Convertor_import, OneStationGoesIntoTheNamedDatabaseAndSeveralIntoTheirOwn) {
  const std::string one = folder.write("ABCD0101.WTH", wth_file);
  const std::string two = folder.write("two.WTH",
                                       "*WEATHER:ABCD Some place\n@WEYR WEDAY TMAX\n2000 1 15\n"
                                       "*WEATHER:EFGH Other place\n@WEYR WEDAY TMAX\n2000 1 16\n");
  // Two yearly files of one station joined: two groups of one identifier and one place.
  std::string next_year = wth_file;
  // Moves the dates a year on: the search finds a line start followed by 82, ++at steps over the
  // line end, and the two digits are replaced, so "\n82001" becomes "\n83001". The next search
  // starts at the replaced digits and cannot find the same place again.
  for (std::size_t at = 0; (at = next_year.find("\n82", at)) != std::string::npos;) next_year.replace(++at, 2, "83");
  const std::string joined = folder.write("ABCD_joined.WTH", wth_file + next_year);
  // Two stations of one place told apart by their identifiers.
  const std::string station_line = "@ INSI      LAT     LONG  ELEV\n";
  // The titles give no identifier and the places are equal, so only the station lines tell the two
  // apart. In a file of several stations that identifier also names the database; the file's base
  // name would put both into one.
  const std::string two_identifiers = folder.write(
      "two_identifiers.WTH", "*WEATHER DATA : A\n" + station_line +
                                 "  ABCD   12.340  -56.780    40\n@DATE  TMAX\n00001 15\n" + "*WEATHER DATA : B\n" +
                                 station_line + "  EFGH   12.340  -56.780    40\n@DATE  TMAX\n00001 16\n");
  const struct {
    std::string source;
    // An empty name leaves the path ending in the folder, which means that each station's database
    // is named after it.
    std::string named;  // below databases/
    std::vector<std::string> databases;
    int days;
  } cases[] = {
      {one, "valley_wth.ZEB", {"valley_wth.ZEB"}, 3},
      {one, "Valley_WTH.zeb", {"Valley_WTH.zeb"}, 3},  // the letter case as given
      {one, "", {"ABCD0101.ZEB"}, 3},                  // a folder: named after the station
      {two, "valley_wth.ZEB", {"ABCD.ZEB", "EFGH.ZEB"}, 2},
      {joined, "valley_wth.ZEB", {"valley_wth.ZEB"}, 6},
      {two_identifiers, "valley_wth.ZEB", {"ABCD.ZEB", "EFGH.ZEB"}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.named);
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    // The text looked for below must come from this case's run and not from an earlier one that
    // wrote to the same name.
    out.str("");
    const std::string rsp =
        write_response("import", c.source, folder / ("databases/" + c.named), "[years]\noffset=1900\n");
    // The joined file gives 3 + 3 = 6 days: its two groups share identifier and place and count as
    // one station, so the named database is used.
    EXPECT_EQ(run_convertor<ICASA_Convertor>("Perrindal", {rsp}), c.days) << errors.str();
    std::vector<std::string> made;
    for (const auto &entry : std::filesystem::directory_iterator(folder / "databases"))
      made.push_back(entry.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before they are compared with
    // the list, which is in order itself.
    std::sort(made.begin(), made.end());
    // The complete list is compared: with several stations the named valley_wth.ZEB must not
    // appear beside their own databases.
    EXPECT_EQ(made, c.databases) << c.source;
    for (const std::string &database : c.databases)
      EXPECT_NE(out.str().find("into \"" + (folder / ("databases/" + database)) + "\""), std::string::npos)
          << out.str();
  }
}

TEST_F(ICASA_Convertor_import, UnreadableInputsAreReportedAndTheResponseIsKeptAsItWas) {
  EXPECT_EQ(run(folder / "missing.WTH"), -1);
  // A failed run leaves the response file as the user wrote it.
  EXPECT_EQ(content_of(response), "[convert]\noperation=import\ntarget_filename=" + (folder / "missing.WTH") +
                                      "\nZEB_filename=" + (folder / "databases/") + "\n");
  EXPECT_NE(errors.str().find("Cannot open the ICASA file \"" + (folder / "missing.WTH") + "\""), std::string::npos);
  // A folder given as the weather file has to be refused with the system's own reason and not read
  // as an empty file.
  EXPECT_EQ(run(folder / "databases"), -1);
  EXPECT_NE(errors.str().find("Is a directory"), std::string::npos);
  // The convertor's export does nothing and returns 0, so the failure expected here has to come
  // from the framework around it.
  EXPECT_EQ(run(folder.write("a.WTH", wth_file), "", "export"), -1);
  EXPECT_TRUE(std::filesystem::is_empty(folder / "databases"));
  // The written-back response file is one a standard INI reader takes.
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser,sys\n"
                                 "c=configparser.ConfigParser(strict=False,interpolation=None)\n"
                                 "c.read(sys.argv[1])\n"
                                 "print(c['convert']['operation'], c['convert']['target_filename'].endswith('a.WTH'))",
                                 response});
  // The script reads the response file of the latest run, the export. It is told to allow repeated
  // keys and to leave percent signs alone, so what it tests is the layout of sections and keys.
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.output, "export True\n");
}

// Hands over Perrindal::run itself, so the building of the argument vector from the words is
// covered too, along with the passing on of the caller's streams.
TEST(Perrindal_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Perrindal", Perrindal::run);
}

}  // namespace
