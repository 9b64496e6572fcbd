#include "programs/Galvorran/engine/galvorran_convertor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "convert/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

class Galvorran_import : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path source, response;
  std::string errors;
  test_support::Program_output result;

  void SetUp() override {
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    source = folder.path() / "coop.bin";
    response = folder.path() / "convert.rsp";
    ASSERT_TRUE(make_format_file("vendor", source));
  }
  void run(const std::string &command = "import") {
    write_response(response, command, source);
    result = run_with_errors({GALVORRAN_PROGRAM, response.string()}, folder.path() / "errors.txt", errors);
  }
};

TEST_F(Galvorran_import, EachStationOfEachStateGetsOneDatabaseWithOneLocationRecord) {
  run();
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_NE(result.output.find("records read: 4"), std::string::npos) << result.output;
  EXPECT_NE(errors.find("coop.bin: 3376 bytes are no whole number of 819-byte records; the last 100 bytes are skipped"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("unrecognized parameter encountered:5 ("), std::string::npos);
  // State FIPS 8 is state number 05, FIPS 6 number 04: two databases for station 123.
  ASSERT_TRUE(fs::exists(folder.path() / "050123.zeb"));
  ASSERT_TRUE(fs::exists(folder.path() / "040123.zeb"));
  ZEB_indexed_database db((folder.path() / "050123.zeb").c_str(), true);
  ASSERT_TRUE(db.initialize());
  const ZEB_location_record *location = db.get_location_record();
  ASSERT_NE(location, nullptr);
  const Geolocation &where = location->get_geolocation();
  EXPECT_EQ(where.station_ID, "050123");
  EXPECT_EQ(where.station_name, "FORT COLLINS");
  EXPECT_EQ(where.county, "LARIMER");
  EXPECT_EQ(where.state_code, 8);
  EXPECT_EQ(where.station_number, 123u);
  EXPECT_NEAR(where.latitude, 40.0f + 35.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(where.longitude, 105.0f + 5.0f / 60.0f, 1e-5f);
  db.goto_BOF();
  int location_records = 0;
  for (auto *record = db.goto_next(); record; record = db.goto_next())
    if (record->get_code() == ::ZEB::code_geolocation) ++location_records;
  EXPECT_EQ(location_records, 1);
  // Degrees Fahrenheit stored as Celsius; 29 February 2000 kept, the second of January missing.
  const struct {
    double date;
    float celsius;
    std::uint8_t quality;
  } days[] = {{2000001, (32 + 1 + 1 - 32) / 1.8f, ZEB_measured},
              {2000002, (0 - 32) / 1.8f, ZEB_missing},
              {2000060, (32 + 2 + 29 - 32) / 1.8f, ZEB_measured},
              {2000061, (32 + 3 + 1 - 32) / 1.8f, ZEB_measured},
              {2000366, (32 + 12 + 31 - 32) / 1.8f, ZEB_measured},
              {2001060, (0 - 32) / 1.8f, ZEB_missing},
              {2001059, 10.0f, ZEB_measured}};
  for (const auto &d : days) {
    std::uint8_t quality = 0;
    EXPECT_NEAR(read(db, ZEB_STD_VC_max_temperature, 0x100, d.date, quality), d.celsius, 1e-4f) << d.date;
    EXPECT_EQ(quality, d.quality) << d.date;
  }
  ZEB_indexed_database other((folder.path() / "040123.zeb").c_str(), true);
  ASSERT_TRUE(other.initialize());
  std::uint8_t quality = 0;
  EXPECT_NEAR(read(other, ZEB_STD_VC_max_temperature, 0x100, 2000100, quality), 100.0f, 1e-4f);
  EXPECT_EQ(other.get_location_record()->get_geolocation().station_name, "DAVIS");
  // The response file was written back and the settings beside the program's data.
  const fs::path settings = folder.path() / "data" / "Galvorran" / "Galvorran.ini";
  const auto parsed =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "settings = configparser.ConfigParser(interpolation=None)\n"
                                 "settings.read(sys.argv[1])\n"
                                 "print(settings['options']['language'], settings['recent']['database'])\n",
                                 settings.string()});
  EXPECT_EQ(parsed.output, "en " + (folder.path() / "040123.zeb").string() + "\n");  // the last made
}

TEST_F(Galvorran_import, ExportAndAMissingOrEmptySourceFailWithTheCause) {
  run("Import");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("is not supported"), std::string::npos) << errors;
  fs::remove(source);
  run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("coop.bin: the source file cannot be read"), std::string::npos) << errors << result.output;
  // An empty file and one shorter than a record are named as sources of nothing.
  for (const std::size_t size : {0, 500}) {
    std::ofstream(source, std::ios::binary) << std::string(size, '\0');
    run();
    EXPECT_EQ(result.status, 1) << size;
    EXPECT_NE(errors.find("error: nothing was imported from " + source.string() + "\n"), std::string::npos)
        << size << ": " << errors;
    EXPECT_NE(result.output.find("records read: 0\n"), std::string::npos) << result.output;
  }
  result = run_with_errors({GALVORRAN_PROGRAM}, folder.path() / "errors.txt", errors);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("usage: Galvorran <response file>"), std::string::npos) << errors;
}

// Data that stores no value leaves no station database: records of another
// parameter open none.
TEST_F(Galvorran_import, DataThatStoresNothingLeavesNoDatabase) {
  std::string database_bytes;
  {
    ZEB_indexed_database db((folder.path() / "made.ZEB").c_str(), false);
    db.initialize();
    store(db, ZEB_STD_VC_max_temperature, 0x100, 2000001, 10.0f);
    db.finish();
    std::ifstream in(folder.path() / "made.ZEB", std::ios::binary);
    database_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(folder.path() / "made.ZEB");
  }
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {{"a ZEB database", database_bytes}, {"a long run of x", std::string(20 * 819, 'x')}};
  for (const auto &c : cases) {
    std::ofstream(source, std::ios::binary) << c.bytes;
    run();
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_NE(errors.find("error: nothing was imported from " + source.string() + "\n"), std::string::npos)
        << c.what << ": " << errors;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      EXPECT_NE(entry.path().extension(), ".zeb") << c.what << ": " << entry.path();
  }
}

TEST(Galvorran, StateNumbersAndCoordinates) {
  Galvorran::Galvorran_record record;
  record.ID = 7;
  record.state_FIPS = 2;
  EXPECT_EQ(Galvorran::station_ID_code(record), "010007");
  record.state_FIPS = 200;  // beyond the table
  EXPECT_EQ(Galvorran::station_ID_code(record), "990007");
  EXPECT_NEAR(*Galvorran::deg_minute_to_dec_deg("4030"), 40.5f, 1e-6f);
  EXPECT_NEAR(*Galvorran::deg_minute_to_dec_deg("10545"), 105.75f, 1e-6f);
  EXPECT_FALSE(Galvorran::deg_minute_to_dec_deg("4x30"));
}

TEST(Galvorran_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Galvorran", Galvorran::run, true);
}

}  // namespace
