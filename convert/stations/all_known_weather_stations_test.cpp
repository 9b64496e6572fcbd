/*
 * Checks the station look-ups against small lists that the tests write into a temporary folder, so
 * installed data does not decide the results. The line builders print fixed-column records, the
 * fixture writes them as NCDC, UCAR and WMO list files, and a test then builds a stations object
 * on that folder and asks it by identifier or region. Load and row-read counters show, beside the
 * answers, that a list is read once and then kept. The Canadian tests first have a Python script
 * write a dBase table, and fail where that script cannot run.
 */
#include "convert/stations/all_known_weather_stations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Latitude and longitude are degrees and minutes run together, 3130 for 31°30'. The widths put the
// cooperative number in columns 0 to 5, the WBAN number in 7 to 12, the name in 13 to 42 and the
// state from 75, so a changed width moves every field after it.
std::string NCDC_line(const char *coop, const char *wban, const char *name, const char *state, int latitude,
                      int longitude, double elevation) {
  char line[200];
  // 121 characters stand before the elevation, so the longest line here, with 2135.0, has 127;
  // snprintf would cut a line at 199 characters.
  std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", coop, wban, name, "UNITED STATES",
                state, "SOME COUNTY", 1, latitude, longitude, elevation);
  return line;
}

// Coordinates are hundredths of a degree here, not minutes, and longitude counts westward: 12030
// must be read as -120.3. The identifier takes columns 0 to 4, the letter code 32 to 35 and the
// name 37 to 59; the rest of the line is the country.
std::string UCAR_line(const char *id, int latitude, int longitude, int elevation, const char *code, const char *name,
                      const char *rest) {
  char line[200];
  // The constants 12, 3 and 1 only fill their columns, so that the code and the name land where
  // they belong.
  std::snprintf(line, sizeof line, "%5s%6d%7d%5d%4d%3d %d%-4s %-23s%s", id, latitude, longitude, elevation, 12, 3, 1,
                code, name, rest);
  return line;
}

// Coordinates are passed as text, so that the sign and leading zeros reach the list as written:
// "-00867" fills its six columns exactly.
std::string WMO_line(const char *id, const char *name, const char *country, const char *latitude, const char *longitude,
                     const char *elevation) {
  char line[200];
  std::snprintf(line, sizeof line, "%-6s        %-20s%-2s %5s %6s %5s", id, name, country, latitude, longitude,
                elevation);
  return line;
}

// GoogleTest makes a new fixture object for each test, so a test starts with its own folder and an
// empty progress text, and files written by one are not seen by another.
class Station_lists : public ::testing::Test {
protected:
  void SetUp() override {
    // Lines ended LF, CR LF, and CR CR LF (a CR LF file converted once more).
    folder.write("convert/stations/NCDC/sodstn.txt",
                 "heading one\nheading two\n" + NCDC_line("012345", "99999", "ALPHA", "AL", 3130, -8715, 50.5) +
                     "\r\n" + NCDC_line("023456", "03103", "BETA", "AZ", 3510, -11140, 2135) + "\r\r\n" +
                     NCDC_line("03103", "012345", "GAMMA", "AK", 6100, -15000, 10) + "\n");
    // The second line repeats the number of its neighbour and must be dropped. The fourth repeats
    // it again further down, after another station, and is kept, yet a look-up of 10010 must still
    // give the first. The station numbered 99999 is looked up by its letter code.
    folder.write("convert/stations/UCAR/UCAR ds512.0 stationlib.txt",
                 UCAR_line("10010", 7093, 35334, 10, "ENJA", "JAN MAYEN", "NORWAY") + "\r\r\n" +
                     UCAR_line("10010", 1, 1, 1, "XXXX", "DUPLICATE", "X") + "\n" +
                     UCAR_line("99999", 4512, 12030, 100, "KABC", "CODED ONLY", "UNITED STATES") + "\n" +
                     UCAR_line("10010", 2, 2, 2, "YYYY", "FURTHER DOWN", "X") + "\n");
    std::string heading;
    // Thirteen lines stand before the first WMO station. Neither they nor the short line at the
    // end may become stations, which the region test checks by counting 2.
    for (int i = 0; i < 13; ++i) heading += "heading\n";
    folder.write("convert/stations/WMO/globalSOD_stnlist-sorted.txt",
                 heading + WMO_line("010010", "JAN MAYEN", "NO", "+7093", "-00867", "9") + "\n" +
                     WMO_line("725650", "DENVER", "US", "+4512", "-12030", "1611") + "\nshort line\n");
  }
  test_support::Temporary_folder folder;
  std::ostringstream progress;
};

// Keywords are matched with their case, so "ncdc.tdf" chooses no network. In a text with two
// keywords, such as "NCDC WBAN.tdf", the second decides.
TEST(All_known_weather_stations, KeywordsChooseTheNetworkTheLastFoundWinning) {
  struct Case {
    const char *text;
    std::uint32_t network;
  };
  const std::vector<Case> cases{{"NCDC_daily.tdf", network_NCDC},   {"NCDC WBAN.tdf", network_WBAN},
                                {"ncdc.tdf", network_none},         {"AgriMet.tdf", network_AgriMet},
                                {"Quarnish.tdf", network_Quarnish}, {"Mossvarrow", network_Mossvarrow},
                                {"UCAR WMO", network_WMO},          {"", network_none}};
  for (const Case &c : cases) {
    All_known_weather_stations stations;
    stations.set_network_by_keyword(c.text);
    EXPECT_EQ(stations.get_network(), c.network) << c.text;
  }
  // A text without a keyword leaves the network chosen earlier in place; it does not reset it to
  // none.
  All_known_weather_stations stations;
  stations.set_network_by_keyword("UCAR");
  stations.set_network_by_keyword("nothing known");
  EXPECT_EQ(stations.get_network(), network_UCAR);
}

// No folder is given: AgriMet stations are found without a list file. The answer carries the code
// in capitals whatever the case of the question.
TEST(All_known_weather_stations, AgriMetStationsAreFoundByCodeInAnyCase) {
  All_known_weather_stations stations;
  stations.set_network(network_AgriMet);
  const std::unique_ptr<Geolocation> found = stations.find_geolocation("abei");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->station_ID, "ABEI");
  EXPECT_EQ(found->station_name, "Aberdeen");
  // The expected position is written out from degrees, minutes and seconds, 42°57'12" N and
  // 112°49'36" W, and the elevation from 4400 feet, which is 1341.12 m.
  EXPECT_NEAR(found->latitude, 42.0 + 57.0 / 60 + 12.0 / 3600, 1e-4);
  EXPECT_NEAR(found->longitude, -(112.0 + 49.0 / 60 + 36.0 / 3600), 1e-4);
  EXPECT_NEAR(found->elevation, 4400 * 0.3048, 1e-2);
  EXPECT_EQ(found->state_code, 16);
  EXPECT_EQ(found->state, "Idaho");
  EXPECT_EQ(found->country, "USA");
  EXPECT_EQ(found->country_code, 840);
  ASSERT_NE(stations.find_AgriMet_geolocation("WRDO"), nullptr);
  EXPECT_EQ(stations.find_AgriMet_geolocation("NONE"), nullptr);
}

// Abbreviations and full names are both accepted, in either case, and 0 answers an unknown or
// empty text. The way back from code to name gives an empty string for a code without a state,
// such as 3.
TEST(All_known_weather_stations, StateCodesFollowTheFipsTable) {
  struct Case {
    const char *text;
    std::int16_t code;
  };
  for (const Case &c : std::vector<Case>{{"AL", 1},
                                         {"ca", 6},
                                         {"New York", 36},
                                         {"TX", 48},
                                         {"WY", 56},
                                         {"American Samoa", 60},
                                         {"PR", 72},
                                         {"VI", 78},
                                         {"Guam", 66},
                                         {"XX", 0},
                                         {"", 0}})
    EXPECT_EQ(All_known_weather_stations::find_state_code(c.text), c.code) << c.text;
  EXPECT_EQ(All_known_weather_stations::state_name(11), "District of Columbia");
  EXPECT_EQ(All_known_weather_stations::state_name(3), "");
}

// A null pointer is the answer both for a network that has no look-up, including the initial state
// before one is chosen, and for a station number that is not known.
TEST(All_known_weather_stations, NetworksWithoutLookupAndUnknownStationsAnswerNone) {
  All_known_weather_stations stations;
  EXPECT_EQ(stations.find_geolocation("012345"), nullptr);
  stations.set_network(network_Mossvarrow);
  EXPECT_EQ(stations.find_geolocation("012345"), nullptr);
  stations.set_network(network_Quarnish);
  EXPECT_EQ(stations.find_geolocation("650"), nullptr);
  EXPECT_EQ(stations.find_geolocation("0"), nullptr);
}

// The finders named after a network can be called without set_network. The list data crosses the
// two kinds of number: 012345 is ALPHA's cooperative number and GAMMA's WBAN number, 03103 is
// GAMMA's cooperative number and BETA's WBAN number. An answer remembered under the number alone
// would therefore return the wrong station.
TEST_F(Station_lists, NCDCAndWBANListsComeFromOneFileWithOneRememberedAnswerEach) {
  All_known_weather_stations stations(folder.path().string(), &progress);
  std::unique_ptr<Geolocation> coop = stations.find_NCDC_geolocation("012345");
  ASSERT_NE(coop, nullptr);
  EXPECT_EQ(coop->station_name, "ALPHA");
  EXPECT_NEAR(coop->latitude, 31.5, 1e-5);
  EXPECT_NEAR(coop->longitude, -87.25, 1e-5);
  EXPECT_NEAR(coop->elevation, 50.5, 1e-5);
  EXPECT_EQ(coop->station_number, 12345);
  EXPECT_EQ(coop->country_code, 840);
  EXPECT_EQ(coop->state, "AL");
  // The WBAN key "012345" is another station than the cooperative "012345"
  // remembered just before.
  std::unique_ptr<Geolocation> wban = stations.find_WBAN_geolocation("012345");
  ASSERT_NE(wban, nullptr);
  EXPECT_EQ(wban->station_name, "GAMMA");
  // A station without WBAN identifier is not in the WBAN list.
  EXPECT_EQ(stations.find_WBAN_geolocation("99999"), nullptr);
  ASSERT_NE(stations.find_WBAN_geolocation("03103"), nullptr);
  EXPECT_EQ(stations.find_WBAN_geolocation("03103")->station_name, "BETA");
  // -11140 is 111°40' west. The minutes must be subtracted along with the degrees, giving -111.667
  // and not -110.333.
  EXPECT_NEAR(stations.find_NCDC_geolocation("023456")->longitude, -111.0 - 40.0 / 60, 1e-5);
  EXPECT_NEAR(stations.find_NCDC_geolocation("023456")->elevation, 2135, 1e-5);
  EXPECT_EQ(stations.NCDC_loads, 2);  // once for each list
  EXPECT_NE(progress.str().find("Reading station geolocation from file..."), std::string::npos);
}

// One finder serves both kinds of key: the digits 10010 match the station number, and KABC matches
// the letter code of a station numbered 99999.
TEST_F(Station_lists, UCARNeighbourDuplicatesAreDroppedAndCodedStationsFoundByCode) {
  All_known_weather_stations stations(folder.path().string(), &progress);
  stations.set_network(network_UCAR);
  std::unique_ptr<Geolocation> found = stations.find_geolocation("10010");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->station_name, "JAN MAYEN");
  EXPECT_NEAR(found->latitude, 70.93, 1e-4);
  // 353.34 degrees west lies past the half circle, so it is turned into 6.66 degrees east.
  EXPECT_NEAR(found->longitude, 360 - 353.34, 1e-3);
  EXPECT_EQ(found->country, "NORWAY");
  EXPECT_EQ(found->station_ID, "10010");
  // The second question must be answered from the list in memory, which the load count of 1
  // confirms.
  ASSERT_NE(stations.find_geolocation("10010"), nullptr);
  EXPECT_EQ(stations.UCAR_loads, 1);
  std::unique_ptr<Geolocation> coded = stations.find_geolocation("KABC");
  ASSERT_NE(coded, nullptr);
  EXPECT_EQ(coded->station_name, "CODED ONLY");
  EXPECT_NEAR(coded->longitude, -120.3, 1e-4);
  EXPECT_NE(progress.str().find("loading UCAR stations.\n"), std::string::npos);
}

// Reading and writing must agree on every column, the filler numbers included, since the whole
// line is compared. The entry is read without a line end and written with one. An empty line is
// refused.
TEST(UCAR_location, WritesTheEntryBackInItsOwnLayout) {
  UCAR_location entry;
  const std::string line = UCAR_line("10010", 7093, 35334, 10, "ENJA", "JAN MAYEN", "NORWAY");
  ASSERT_TRUE(entry.read(line));
  std::ostringstream written;
  entry.write(written);
  EXPECT_EQ(written.str(), line + "\n");
  EXPECT_FALSE(UCAR_location().read(""));
}

// Hundredths are decimals here: +4512 is 45.12 degrees, where the NCDC list would mean 45°12'.
TEST_F(Station_lists, WMOStationsAreFoundByNumberAndTheirCoordinatesInHundredths) {
  All_known_weather_stations stations(folder.path().string(), &progress);
  stations.set_network(network_WMO);
  std::unique_ptr<Geolocation> found = stations.find_geolocation("725650");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->station_name, "DENVER");
  EXPECT_EQ(found->country, "US");
  EXPECT_NEAR(found->latitude, 45.12, 1e-4);
  EXPECT_NEAR(found->longitude, -120.3, 1e-4);
  EXPECT_NEAR(found->elevation, 1611, 1e-3);
  // The list has this station as 010010. Stations are compared as numbers, so the leading zero
  // need not be given.
  ASSERT_NE(stations.find_geolocation("10010"), nullptr);
  EXPECT_EQ(stations.find_geolocation("999"), nullptr);
  EXPECT_EQ(stations.WMO_loads, 1);
}

// A failed load must not count as loaded. The first questions find no file and answer null, and
// once the file is there the same object has to find the station.
TEST(All_known_weather_stations, MissingListsLeaveTheListsEmptyAndAreLookedForAgain) {
  test_support::Temporary_folder folder;
  std::ostringstream progress;
  All_known_weather_stations stations(folder.path().string(), &progress);
  EXPECT_EQ(stations.find_NCDC_geolocation("012345"), nullptr);
  EXPECT_EQ(stations.find_NCDC_geolocation("012345"), nullptr);
  EXPECT_NE(progress.str().find("Unable to find file:sodstn.txt"), std::string::npos);
  EXPECT_EQ(stations.find_UCAR_geolocation("1"), nullptr);
  EXPECT_EQ(stations.find_WMO_geolocation(1), nullptr);
  EXPECT_EQ(stations.find_Canadian_geolocation("1"), nullptr);
  // This file lies directly in the folder, not under convert/stations/NCDC as in the fixture, so
  // both places are searched.
  folder.write("sodstn.txt", "a\nb\n" + NCDC_line("012345", "99999", "LATE", "AL", 0, 0, 0) + "\n");
  ASSERT_NE(stations.find_NCDC_geolocation("012345"), nullptr);
}

// The table is a binary dBase file, so it is made by a script at run time. The assertion on its
// exit status stops the test before a missing table could look like a failed look-up.
TEST(All_known_weather_stations, CanadianStationsComeFromTheDbaseCatalogue) {
  test_support::Temporary_folder folder;
  const std::string table = folder.make_folder("convert/Canada") + "/StationCatOct20_99.DBF";
  const test_support::Program_output made =
      test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_station_dbf.py", table});
  ASSERT_EQ(made.status, 0) << "make_station_dbf.py needs python3-dbfread";
  All_known_weather_stations stations(folder.path().string());
  stations.set_network(network_Canadian);
  std::unique_ptr<Geolocation> found = stations.find_geolocation("5010480");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->station_ID, "5010480");
  EXPECT_EQ(found->station_name, "BRANDON A");
  EXPECT_EQ(found->state, "MB");
  EXPECT_EQ(found->country, "Canada");
  EXPECT_NEAR(found->latitude, 49.91, 1e-4);
  EXPECT_NEAR(found->longitude, -99.95, 1e-4);
  EXPECT_NEAR(found->elevation, 409.3, 1e-3);
  ASSERT_NE(stations.find_geolocation("7025250"), nullptr);
  EXPECT_EQ(stations.find_geolocation("7025250")->station_name, "MONTREAL/PIERRE ELLIOTT TRUDEAU");
  EXPECT_EQ(stations.find_geolocation("9999999"), nullptr);
}

// The script names the column "NAME,OLD". Cut at the comma it is NAME and the station gets its
// name; kept whole it is unknown, and the name stays empty while the other columns are still read.
TEST(All_known_weather_stations, DbaseFieldNamesEndAtACommaUnlessTheOlderRuleKeepsThem) {
  test_support::Temporary_folder folder;
  const std::string table = folder.make_folder("convert") + "/StationCatOct20_99.DBF";
  ASSERT_EQ(
      test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_station_dbf.py", table, "NAME,OLD"}).status,
      0);
  // A new object is made for each setting, and the setting is made before the first look-up, so
  // that no table read under the other rule is reused.
  for (const bool end_at_comma : {true, false}) {
    All_known_weather_stations stations(folder.path().string());
    stations.dBase_field_names_end_at_comma = end_at_comma;
    stations.set_network(network_Canadian);
    const std::unique_ptr<Geolocation> found = stations.find_geolocation("5010480");
    ASSERT_NE(found, nullptr) << end_at_comma;
    // Kept whole, "NAME,OLD" is no field the catalogue reads.
    EXPECT_EQ(found->station_name, end_at_comma ? "BRANDON A" : "") << end_at_comma;
    EXPECT_NEAR(found->latitude, 49.91, 1e-4);
  }
}

// Follows the counter through a sequence of questions on one object, so the order of the cases
// matters. Repeating 5010480, even with blanks around it, keeps the count at 1. An identifier that
// is not found reads no row but drops the remembered one, so 5010480 after 9999999 raises the
// count to 2, and 7025250 after the empty text raises it from 3 to 4.
TEST(All_known_weather_stations, CanadianLookupOfTheRowReadLastReadsNothing) {
  test_support::Temporary_folder folder;
  const std::string table = folder.make_folder("convert") + "/StationCatOct20_99.DBF";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_station_dbf.py", table}).status, 0);
  All_known_weather_stations stations(folder.path().string());
  const struct {
    const char *identifier;
    const char *name;  // none: not found
    int reads;         // rows read so far
  } cases[] = {
      {"5010480", "BRANDON A", 1},
      {"5010480", "BRANDON A", 1},
      {" 5010480 ", "BRANDON A", 1},
      {"9999999", nullptr, 1},
      {"5010480", "BRANDON A", 2},
      {"7025250", "MONTREAL/PIERRE ELLIOTT TRUDEAU", 3},
      {"", nullptr, 3},
      {"7025250", "MONTREAL/PIERRE ELLIOTT TRUDEAU", 4},
  };
  for (const auto &c : cases) {
    const std::unique_ptr<Geolocation> found = stations.find_Canadian_geolocation(c.identifier);
    if (c.name) {
      ASSERT_NE(found, nullptr) << c.identifier;
      EXPECT_EQ(found->station_name, c.name);
    } else {
      EXPECT_EQ(found, nullptr) << c.identifier;
    }
    EXPECT_EQ(stations.Canadian_row_reads, c.reads) << '"' << c.identifier << '"';
  }
}

// -30 is the case to watch: its whole degrees are 0 and carry no sign, so the minus has to come
// through the minutes to give -0.5.
TEST(degrees_minutes_to_decimal, TakesTheMinutesWithTheSignOfTheValue) {
  EXPECT_DOUBLE_EQ(degrees_minutes_to_decimal(-12030), -120.5);
  EXPECT_DOUBLE_EQ(degrees_minutes_to_decimal(3130), 31.5);
  EXPECT_DOUBLE_EQ(degrees_minutes_to_decimal(-30), -0.5);
}

}  // namespace

namespace {

// Reduces stations to their identifiers in the order given, so that a whole listing can be
// compared in one expectation.
std::vector<std::string> identifiers(const std::vector<Geolocation> &stations) {
  std::vector<std::string> found;
  for (const Geolocation &station : stations) found.push_back(station.station_ID);
  return found;
}

// The network is an argument here, so set_network is not needed. The region means something
// different by network: a state for NCDC, a country for UCAR.
TEST_F(Station_lists, StationsOfARegionByNetwork) {
  All_known_weather_stations stations(folder.path().string(), &progress);
  EXPECT_EQ(identifiers(stations.stations_of_region(network_NCDC, "AK")), std::vector<std::string>{"03103"});
  // The region must match in full: "A" finds nothing, although the states AL, AZ and AK begin with
  // it.
  EXPECT_EQ(identifiers(stations.stations_of_region(network_NCDC, "A")), std::vector<std::string>{});
  EXPECT_EQ(identifiers(stations.stations_of_region(network_UCAR, "NORWAY")), std::vector<std::string>{"10010"});
  EXPECT_EQ(stations.UCAR_countries(), (std::vector<std::string>{"NORWAY", "UNITED STATES", "X"}));
  // The WMO list has no region kind: every station whatever the text.
  EXPECT_EQ(stations.stations_of_region(network_WMO, "anything").size(), 2u);
  EXPECT_TRUE(stations.stations_of_region(network_AgriMet, "WA").empty());
  // Two NCDC listings were asked for, and the file was read once.
  EXPECT_EQ(stations.NCDC_loads, 1);
}

// Listing a province goes through the whole table. The look-up afterwards must not depend on where
// that pass ended or on a row it left behind.
TEST(All_known_weather_stations, CanadianStationsOfAProvince) {
  test_support::Temporary_folder folder;
  const std::string table = folder.make_folder("convert/Canada") + "/StationCatOct20_99.DBF";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", TESTDATA_DIR "/make_station_dbf.py", table}).status, 0);
  All_known_weather_stations stations(folder.path().string());
  const std::vector<Geolocation> found = stations.stations_of_region(network_Canadian, "MB");
  ASSERT_EQ(identifiers(found), std::vector<std::string>{"5010480"});
  EXPECT_EQ(found[0].country, "Canada");
  EXPECT_NEAR(found[0].latitude, 49.91, 1e-4);
  // A look-up after the listing still reads its row.
  ASSERT_NE(stations.find_Canadian_geolocation("1012010"), nullptr);
  EXPECT_EQ(stations.find_Canadian_geolocation("1012010")->station_name, "ABBOTSFORD A");
}

}  // namespace
