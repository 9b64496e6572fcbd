#include "programs/Perrindal/engine/icasa_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "convert/testdata/import_fixture.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/daily_value.h"

namespace {

constexpr std::uint32_t solar = 0x01860201, Tmax = 0x02870001, Tmin = 0x03870001, precip = 0x05820001,
                        wind = 0x01A20001, dew = 0x01870002, humidity = 0x01830001;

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

std::string with_crlf(const std::string &text) {
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

class ICASA_Convertor_import : public zeb_test::Import_fixture {
protected:
  void SetUp() override {
    Import_fixture::SetUp();
    folder.make_folder("databases");
  }

  int run(const std::string &source, const std::string &extra = "", const std::string &operation = "import") {
    response = write_response(operation, source, folder / "databases/any.zeb", extra);
    return run_convertor<ICASA_Convertor>("Perrindal", {response}, folder / "stations");
  }

  std::unique_ptr<ZEB::Database_file_indexed> open(const std::string &station) {
    auto database = std::make_unique<ZEB::Database_file_indexed>((folder / ("databases/" + station + ".ZEB")).c_str(),
                                                                 ORVEX::binary_mode_read, false);
    EXPECT_TRUE(database->initialize()) << station;
    return database;
  }

  Stored stored(ZEB::Database_file_indexed &database, std::uint32_t variable, double date) {
    return zeb_test::daily_value(database, variable, date);
  }

  bool has_record(ZEB::Database_file_indexed &database, std::uint32_t variable, double date) {
    const ZEB::Time_query_single_date query(date, 0x1900, ZEB::Time_query::at);
    return database.locate_data_record(0x20, variable, query) != nullptr;
  }

  std::string response;
};

TEST_F(ICASA_Convertor_import, AWeatherFileBecomesTheDatabaseOfItsStation) {
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF line ends" : "LF line ends");
    std::filesystem::remove_all(folder / "databases");
    folder.make_folder("databases");
    const std::string source = folder.write("ABCD0101.WTH", crlf ? with_crlf(wth_file) : std::string(wth_file));
    EXPECT_EQ(run(source, "[years]\noffset=1900\n"), 3) << errors.str();
    auto database = open("ABCD0101");
    using Case = zeb_test::Expected_value;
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
    EXPECT_FALSE(has_record(*database, Tmax, 82001));
    EXPECT_NE(errors.str().find("1 daily record(s)"), std::string::npos) << errors.str();
    const ZEB::Geolocation_record *location = database->get_geolocation_record();
    ASSERT_NE(location, nullptr);
    EXPECT_NEAR(location->get_geolocation().latitude, 12.34, 1e-4);
    EXPECT_NEAR(location->get_geolocation().longitude, -56.78, 1e-4);
    EXPECT_NEAR(location->get_geolocation().elevation, 40, 1e-4);
    EXPECT_EQ(location->get_geolocation().station_ID, "ABCD");
    EXPECT_FLOAT_EQ(location->get_geolocation().screening_height, 10);
    ASSERT_NE(database->get_generating_application_record(), nullptr);
    EXPECT_EQ(database->get_generating_application_record()->get_text().rfind("Perrindal ZEB import utility", 0), 0u);
  }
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
  EXPECT_EQ(run(source), 4) << errors.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "databases"), {}), 2);
  auto database = open("ABCD");
  EXPECT_NEAR(stored(*database, dew, 2000060).value, 9, 1e-5);
  EXPECT_NEAR(stored(*database, Tmax, 2000061).value, 22, 1e-5);
  // The later group's location replaces the earlier one's.
  EXPECT_NEAR(database->get_geolocation_record()->get_geolocation().latitude, 11, 1e-5);
  EXPECT_NEAR(stored(*open("EFGH"), Tmax, 2000001).value, 15, 1e-5);
}

TEST_F(ICASA_Convertor_import, ValuesAreScreenedByTheRangesOfTheirVariables) {
  const std::string source = folder.write("RANGES.WTH",
                                          "*WEATHER: RANGES\n"
                                          "@WEYR WEDAY RHUM TMAX VPRS\n"
                                          "2000 1 0.005 -150 15\n"
                                          "2000 2 0.5 55 12\n"
                                          "2000 3 50 20 -99\n");
  EXPECT_EQ(run(source), 3) << errors.str();
  auto database = open("RANGES");
  struct Case {
    std::uint32_t variable;
    double date;
    std::int32_t quality;
  };
  for (const Case &c : {Case{humidity, 2000001, 138}, Case{humidity, 2000002, 132}, Case{humidity, 2000003, 0},
                        Case{Tmax, 2000001, 138}, Case{Tmax, 2000002, 133}, Case{Tmax, 2000003, 0}})
    EXPECT_EQ(stored(*database, c.variable, c.date).quality, c.quality)
        << std::hex << c.variable << std::dec << " " << c.date;
  EXPECT_TRUE(has_record(*database, 0, 2000001));
}

TEST_F(ICASA_Convertor_import, StationIdentifiersThatAreNoPlainNameMakeNoFile) {
  const std::string source = folder.write("x.WTH",
                                          "*WEATHER:../../escape Some place\n"
                                          "@WEYR WEDAY TMAX\n"
                                          "2000 1 15\n"
                                          "*WEATHER:GOOD Some place\n"
                                          "@WEYR WEDAY TMAX\n"
                                          "2000 1 15\n");
  EXPECT_EQ(run(source), -1);
  EXPECT_NE(errors.str().find("cannot name a database file"), std::string::npos) << errors.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.ZEB"));
  EXPECT_TRUE(std::filesystem::exists(folder / "databases/GOOD.ZEB"));
}

TEST_F(ICASA_Convertor_import, UnreadableInputsAreReportedAndTheResponseIsWrittenBack) {
  EXPECT_EQ(run(folder / "missing.WTH"), -1);
  EXPECT_NE(errors.str().find("Cannot read the ICASA file \"" + (folder / "missing.WTH") + "\""), std::string::npos);
  EXPECT_EQ(run(folder / "databases"), -1);
  EXPECT_NE(errors.str().find("Is a directory"), std::string::npos);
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
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.output, "export True\n");
}

}  // namespace
