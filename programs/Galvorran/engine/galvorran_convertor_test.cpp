/*
 * Runs the importer of the vendor's daily binary files on small sources made on the spot, then
 * checks the station databases, messages and exit status that come out. The fixture prepares a
 * source and a response file in a temporary folder; run() writes the response, starts the program
 * as a child process and keeps what it printed for the assertions. Where a test needs a chosen
 * state, position or temperature, vendor_record() builds the record and replaces the fixture's
 * source. The test of the key prompt builds the convertor inside the test process instead, because
 * it has to hook the wait. State numbers and coordinates are checked by direct calls, with no file
 * at all.
 */
#include "programs/Galvorran/engine/galvorran_convertor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "convert/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "zeb/library/database_update.h"
#include "zeb/library/testdata/written_database.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

// Tests change the source between runs and call run() again, so result and errors are to be read
// straight after the run they belong to. Databases made by one run stay in the folder for the next
// one within the same test; a test that checks for a fresh database has to remove the old one
// first.
class Galvorran_import : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path source, response;
  std::string errors;
  test_support::Program_output result;

  void SetUp() override {
    // The child process inherits this variable, so it must be set before any run: the program's
    // settings file then lands under the temporary folder, where the first test looks for it, and
    // not among the settings of the person running the tests.
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    source = folder.path() / "coop.bin";
    response = folder.path() / "convert.rsp";
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // source file.
    ASSERT_TRUE(make_format_file("vendor", source));
  }
  // The command word goes into the response file as given, which lets a test pass one that the
  // program refuses. The source path is read from the fixture at each call, while the contents are
  // whatever the test last wrote there.
  void run(const std::string &command = "import") {
    write_response(response, command, source);
    result = run_with_errors({GALVORRAN_PROGRAM, response.string()}, folder.path() / "errors.txt", errors);
  }
};

TEST_F(Galvorran_import, EachStationOfEachStateGetsOneDatabaseWithOneLocationRecord) {
  run();
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_NE(result.output.find("records read: 4"), std::string::npos) << result.output;
  // The fixture's file is 4 * 819 + 100 = 3376 bytes, so four whole records are read and the tail
  // is reported without failing the run.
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
  EXPECT_NEAR(where.longitude, -(105.0f + 5.0f / 60.0f), 1e-5f);  // west
  // Rewinds before counting, so that the walk starts at the first record wherever the calls above
  // left the database.
  db.goto_BOF();
  int location_records = 0;
  for (auto *record = db.goto_next(); record; record = db.goto_next())
    if (record->get_code() == ::ZEB::code_geolocation) ++location_records;
  EXPECT_EQ(location_records, 1);
  // Degrees Fahrenheit stored as Celsius; 29 February 2000 kept, the second of January missing.
  const struct {
    // Dates are year * 1000 + day of the year. Expected values follow the pattern 32 + month + day
    // in Fahrenheit: 29 February 2000 is day 31 + 29 = 60 and holds 32 + 2 + 29 = 63, which is
    // 17.22 Celsius. Day 60 of 2001 is 1 March, since that year has no 29 February. A missing day
    // still carries a number, 0 Fahrenheit or -17.78 Celsius, so only its quality tells it from a
    // measured one.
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
  // Python's configparser reads the settings so that the check does not lean on the program's own
  // reader. Interpolation is off because a percent sign in a path would otherwise be taken as a
  // reference.
  const auto parsed =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import configparser, sys\n"
                                 "settings = configparser.ConfigParser(interpolation=None)\n"
                                 "settings.read(sys.argv[1])\n"
                                 "print(settings['options']['language'], settings['recent']['database'])\n",
                                 settings.string()});
  EXPECT_EQ(parsed.output, "en " + (folder.path() / "040123.zeb").string() + "\n");  // the last made
}

// A station's database that cannot be opened is named once and fails the
// run; the other station is stored.
TEST_F(Galvorran_import, AStationDatabaseThatCannotBeOpenedFailsTheRun) {
  const fs::path fifo = folder.path() / "050123.zeb";
  // A FIFO under the database's name takes its place with something that exists but is no regular
  // file, so the station's open fails while the folder itself stays writable.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  run();
  EXPECT_EQ(result.status, 1);
  const std::string said = fifo.string() + ": not a regular file: a FIFO; the station's records are skipped";
  const std::size_t first = errors.find(said);
  EXPECT_NE(first, std::string::npos) << errors;
  // Searching again from one past the first hit finds a second mention, if there is one. The same
  // pattern is used further down for databases that are refused.
  EXPECT_EQ(errors.find(said, first + 1), std::string::npos) << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "040123.zeb"));
}

TEST_F(Galvorran_import, ExportAndAMissingOrEmptySourceFailWithTheCause) {
  // The command word is case-sensitive: "Import" is refused although "import" is the word that
  // works.
  run("Import");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("is not supported"), std::string::npos) << errors;
  fs::remove(source);
  run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("coop.bin: the source file cannot be read"), std::string::npos) << errors << result.output;
  // An empty file and one shorter than a record are named as sources of nothing.
  for (const std::size_t size : {0, 500}) {
    // The temporary stream truncates the old contents and is closed at the end of the statement,
    // so the bytes are on disk before run() starts the program. The other tests that write the
    // source in one statement rely on this too.
    std::ofstream(source, std::ios::binary) << std::string(size, '\0');
    run();
    EXPECT_EQ(result.status, 1) << size;
    EXPECT_NE(errors.find("error: nothing was imported from " + source.string() + "\n"), std::string::npos)
        << size << ": " << errors;
    EXPECT_NE(result.output.find("records read: 0\n"), std::string::npos) << result.output;
  }
  // Started without a response file, so the usage line is expected in place of an import error.
  result = run_with_errors({GALVORRAN_PROGRAM}, folder.path() / "errors.txt", errors);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("usage: Galvorran <response file>"), std::string::npos) << errors;
}

// Data that stores no value leaves no station database: records of another
// parameter open none.
TEST_F(Galvorran_import, DataThatStoresNothingLeavesNoDatabase) {
  std::string database_bytes;
  {
    // Builds a real database only to borrow its bytes as a source of the wrong kind. They are read
    // after commit(), and the file is then removed so that it takes no part in the runs below.
    zeb_test::Written_database writing(folder.path() / "made.ZEB");
    ZEB_indexed_database db(writing.access());
    db.initialize();
    store(db, ZEB_STD_VC_max_temperature, 0x100, 2000001, 10.0f);
    db.finish();
    writing.commit();
    std::ifstream in(folder.path() / "made.ZEB", std::ios::binary);
    database_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(folder.path() / "made.ZEB");
  }
  const struct {
    const char *what;
    // The run of x is exactly 20 whole records, so no length check can turn it away. Its parameter
    // byte is 'x', 120, where maximum temperature is 4, and so nothing in it is stored.
    std::string bytes;
  } cases[] = {{"a ZEB database", database_bytes}, {"a long run of x", std::string(20 * 819, 'x')}};
  for (const auto &c : cases) {
    std::ofstream(source, std::ios::binary) << c.bytes;
    run();
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_NE(errors.find("error: nothing was imported from " + source.string() + "\n"), std::string::npos)
        << c.what << ": " << errors;
    // The whole folder is searched, not one expected name, because bytes that are no vendor record
    // could yield any station number.
    for (const auto &entry : fs::directory_iterator(folder.path()))
      EXPECT_NE(entry.path().extension(), ".zeb") << c.what << ": " << entry.path();
  }
}

// One record of station 17 of the state with the FIPS code: the year 2000,
// every day's maximum the same (degrees Fahrenheit).
std::string vendor_record(std::uint8_t FIPS, const std::string &name, const std::string &latitude,
                          const std::string &longitude, std::int16_t fahrenheit, std::uint16_t ID = 17) {
  // Starts from a full record of zero bytes and overwrites fields at fixed offsets. The length
  // must stay record_size: latitude has to be exactly 4 characters and longitude exactly 5, both
  // as degrees and minutes, or replace() would shift every field after them.
  std::string bytes(Galvorran::record_size, '\0');
  // The station number is stored low byte first: 17 gives the bytes 17 and 0.
  bytes[0] = char(ID & 0xFF);
  bytes[1] = char(ID >> 8);
  // The name is padded with blanks and then cut, so one of any length fills its 23 characters
  // exactly.
  bytes.replace(2, 23, (name + std::string(23, ' ')).substr(0, 23));
  bytes.replace(25, 20, std::string("COUNTY") + std::string(14, ' '));
  bytes.replace(45, 4, latitude);
  bytes.replace(49, 5, longitude);
  bytes[54] = 4;  // maximum temperature
  bytes[63] = char(FIPS);
  bytes[64] = char(200);  // 2000
  // 12 months of 31 slots make 372 values of two bytes each. The last one takes bytes 817 and 818,
  // which ends the record at 819. Slots of days that do not exist, such as 30 February, are filled
  // as well.
  for (std::size_t slot = 0; slot < 372; ++slot) {
    // The cast to unsigned keeps the two's complement bit pattern, so a negative temperature
    // splits properly: -5 is 0xFFFB and gives the bytes 0xFB and 0xFF.
    bytes[75 + 2 * slot] = char(std::uint16_t(fahrenheit) & 0xFF);
    bytes[76 + 2 * slot] = char(std::uint16_t(fahrenheit) >> 8);
  }
  return bytes;
}

// Stations of states that once shared a state number each get a database of
// their own, with their own location (west negative) and values.
TEST_F(Galvorran_import, StationsOfEveryStateKeepTheirOwnDatabaseAndLocation) {
  // Each row pairs the coded input with what must come out. For Oklahoma, FIPS 40 is state number
  // 34, so station 17 goes to 340017; "3530" is 35 + 30 / 60 = 35.5 north, and "09730" is 97.5
  // west, stored as -97.5.
  const struct {
    std::uint8_t FIPS;
    const char *name, *latitude, *longitude;
    std::int16_t fahrenheit;
    const char *database;
    float north, east;
  } stations[] = {{40, "OKLAHOMA STN", "3530", "09730", 70, "340017.zeb", 35.5f, -97.5f},
                  {41, "OREGON STN", "4500", "12300", 50, "350017.zeb", 45.0f, -123.0f},
                  {1, "ALABAMA STN", "3300", "08645", 80, "010017.zeb", 33.0f, -86.75f},
                  {20, "KANSAS STN", "3900", "09800", 60, "140017.zeb", 39.0f, -98.0f}};
  {
    std::ofstream file(source, std::ios::binary);
    for (const auto &station : stations)
      file << vendor_record(station.FIPS, station.name, station.latitude, station.longitude, station.fahrenheit);
  }
  run();
  ASSERT_EQ(result.status, 0) << errors;
  // These four codes are all states and the file holds whole records, so not even a warning may
  // appear.
  EXPECT_EQ(errors, "");
  std::size_t databases = 0;
  // Counting the files as well as opening the expected ones shows that no extra database was made.
  // Each comparison adds 1 or 0.
  for (const auto &entry : fs::directory_iterator(folder.path())) databases += entry.path().extension() == ".zeb";
  EXPECT_EQ(databases, 4u);
  for (const auto &station : stations) {
    SCOPED_TRACE(station.name);
    ZEB_indexed_database db((folder.path() / station.database).c_str(), true);
    ASSERT_TRUE(db.initialize());
    ASSERT_NE(db.get_location_record(), nullptr);
    const Geolocation &where = db.get_location_record()->get_geolocation();
    EXPECT_EQ(where.station_name, station.name);
    EXPECT_EQ(where.state_code, station.FIPS);
    EXPECT_FLOAT_EQ(where.latitude, station.north);
    EXPECT_FLOAT_EQ(where.longitude, station.east);
    std::uint8_t quality = 0;
    EXPECT_NEAR(read(db, ZEB_STD_VC_max_temperature, 0x100, 2000001, quality), (station.fahrenheit - 32) / 1.8f, 1e-4f);
    EXPECT_EQ(quality, ZEB_measured);
  }
  // An independent reader of the files: each location record's name and
  // coordinates, and day 1 of the data record.
  const test_support::Program_output independent =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import struct, sys\n"
                                 "for name in sys.argv[1:]:\n"
                                 "    d, i = open(name, 'rb').read(), 0\n"
                                 "    while i < len(d):\n"
                                 "        code, n = struct.unpack_from('<HI', d, i)\n"
                                 "        if code == 0x5C:\n"
                                 "            print(d[i + 6:i + 6 + n].split(b'\\0')[-2].decode(), '%.2f %.2f' % "
                                 "struct.unpack_from('<ff', d, i + "
                                 "10))\n"
                                 "        if code == 0x20:\n"
                                 "            print('day 1: %.2f' % struct.unpack_from('<f', d, i + 23))\n"
                                 "        i += 6 + n\n",
                                 (folder.path() / "340017.zeb").string(), (folder.path() / "350017.zeb").string(),
                                 (folder.path() / "010017.zeb").string(), (folder.path() / "140017.zeb").string()});
  // The script walks the file by its record headers, a 16-bit code and a 32-bit length, both
  // little-endian, and moves on by 6 + length. The numbers are the Fahrenheit inputs converted:
  // (70 - 32) / 1.8 = 21.11 for Oklahoma and (50 - 32) / 1.8 = 10.00 for Oregon.
  EXPECT_EQ(independent.output,
            "OKLAHOMA STN 35.50 -97.50\nday 1: 21.11\nOREGON STN 45.00 -123.00\nday 1: 10.00\n"
            "ALABAMA STN 33.00 -86.75\nday 1: 26.67\nKANSAS STN 39.00 -98.00\nday 1: 15.56\n");
  // The interpolation engine serves a point in Oklahoma from the Oklahoma
  // station alone (the others lie over 300 km away).
  std::ofstream(folder.path() / "point.rsp")
      << "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=100\ntarget_mode=1\n"
         "source_mode=0\nsource_directory=.\ntarget_ZEB_filename=out/point.ZEB\n[geolocation]\nstation_name=Point\n"
         "latitude=35.6\nlongitude=-97.4\nelevation=0\n";
  const test_support::Program_output interpolated =
      test_support::run_program({TARQUILLAN_PROGRAM, (folder.path() / "point.rsp").string()}, {true, {}});
  ASSERT_EQ(interpolated.status, 0) << interpolated.output;
  {
    ZEB_indexed_database db((folder.path() / "out/point.ZEB").c_str(), true);
    ASSERT_TRUE(db.initialize());
    std::uint8_t quality = 0;
    // The target point is about 14 km from the Oklahoma station. With one station in reach its
    // weight cancels out, so the result must be that station's own value; a share from another
    // state's station would move it.
    EXPECT_NEAR(read(db, ZEB_STD_VC_max_temperature, 0x100, 2000001, quality), (70 - 32) / 1.8f, 1e-3f);
  }
  // A code that is no state is named, its station stored under 99.
  std::ofstream(source, std::ios::binary) << vendor_record(3, "NOWHERE", "3000", "09000", 40);
  // An unknown state code is only a warning: the status stays 0 and the values are stored.
  run();
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_NE(errors.find("record 1: the state code 3 is no state; station 17 is stored as 990017"), std::string::npos)
      << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "990017.zeb"));
}

// A database that was there before takes a record only when its location
// record names the same state and station; otherwise it is left as it was
// and the run fails. The same station's database gets its location anew.
TEST_F(Galvorran_import, AnExistingDatabaseOfAnotherStationIsNotWrittenInto) {
  const fs::path database = folder.path() / "400017.zeb";  // Tennessee's station 17 now
  // Writes an earlier database at the tested path, replacing what the previous case left. A
  // latitude of 0 means that the field is not set, and the first refusal message then shows it as
  // 1e-05. Without a location the file still holds one value, so it is a usable database that
  // cannot show whose it is.
  const auto make_old = [&](std::int16_t state_code, std::uint32_t station_number, bool with_location,
                            float longitude = 100.0f, float latitude = 0.0f) {
    fs::remove(database);
    zeb_test::Written_database writing(database.c_str());
    ZEB_indexed_database db(writing.access());
    ASSERT_TRUE(db.initialize());
    if (with_location) {
      auto location = std::make_unique<ZEB_location_record>();
      Geolocation &where = location->ref_geolocation();
      where.state_code = state_code;
      where.station_number = station_number;
      where.longitude = longitude;  // 100: as written before west was negative
      if (latitude != 0.0f) where.latitude = latitude;
      where.presence |= Geolocation::geopolitical_codes_present | Geolocation::station_number_present |
                        Geolocation::geocoordinate_present;
      location->set_station_name("OLD STATION");
      db.take_location_record(std::move(location));
    }
    // Day 100 gets 1.0 here, so the accepted run at the end can show that the imported value took
    // its place.
    store(db, ZEB_STD_VC_max_temperature, 0x100, 2000100, 1.0f);
    ASSERT_TRUE(db.finish());
  };
  const auto bytes_of = [](const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // One row for each way the owner can fail to match: the right station number in another state,
  // the right state with another number, and no location record to compare.
  const struct {
    const char *what;
    std::int16_t state_code;
    std::uint32_t station_number;
    bool with_location;
    const char *said;
  } refused[] = {
      {"South Dakota's station 17, named so before", 46, 17, true,
       "400017.zeb: it holds station 17 (number 17 of the state code 46) \"OLD STATION\" at 1e-05, 100, not station "
       "400017 (number 17 of the state code 47) \"TENNESSEE STN\" at 36, -86; nothing is stored there"},
      {"another station of Tennessee", 47, 18, true,
       "it holds station 18 (number 18 of the state code 47) \"OLD STATION\""},
      {"no location record", 0, 0, false, "400017.zeb: holds no location record to show that it is station 17"},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    make_old(c.state_code, c.station_number, c.with_location);
    // Taken before the run, since the refusal is checked byte for byte and not just by the values
    // that can be read.
    const std::string before = bytes_of(database);
    // Tennessee's station 17, then a station of another state that is stored.
    std::ofstream(source, std::ios::binary) << vendor_record(47, "TENNESSEE STN", "3600", "08600", 60)
                                            << vendor_record(47, "TENNESSEE STN", "3600", "08600", 61)
                                            << vendor_record(8, "COLORADO STN", "4000", "10500", 50);
    // Removes what the previous case made; otherwise the file's presence after the run would prove
    // nothing about this run.
    fs::remove(folder.path() / "050017.zeb");
    run();
    EXPECT_EQ(result.status, 1);
    const std::size_t said = errors.find(c.said);
    EXPECT_NE(said, std::string::npos) << errors;
    // Two source records belong to the refused station, yet the message may appear only once.
    EXPECT_EQ(errors.find(c.said, said + 1), std::string::npos) << "named once: " << errors;
    EXPECT_EQ(bytes_of(database), before);
    EXPECT_TRUE(fs::exists(folder.path() / "050017.zeb"));  // the other station is kept
  }
  // The same station's database at its place takes the values and the new
  // location record. (At another place it is another station's, refused above.)
  make_old(47, 17, true, -86.0f, 36.0f);
  std::ofstream(source, std::ios::binary) << vendor_record(47, "TENNESSEE STN", "3600", "08600", 59);
  run();
  ASSERT_EQ(result.status, 0) << errors;
  ZEB_indexed_database db(database.c_str(), true);
  ASSERT_TRUE(db.initialize());
  EXPECT_FLOAT_EQ(db.get_location_record()->get_geolocation().longitude, -86.0f);
  std::uint8_t quality = 0;
  // 59 Fahrenheit is (59 - 32) / 1.8 = 15 Celsius, in place of the 1.0 stored before.
  EXPECT_NEAR(read(db, ZEB_STD_VC_max_temperature, 0x100, 2000100, quality), 15.0f, 1e-4f);
}

TEST(Galvorran, StateNumbersAndCoordinates) {
  // The station identifiers' state number of every FIPS state code; 99 for
  // the codes that are no state.
  const std::map<int, int> numbers = {
      {1, 1},   {2, 50},  {4, 2},   {5, 3},   {6, 4},   {8, 5},   {9, 6},   {10, 7},  {12, 8},  {13, 9},
      {15, 51}, {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14}, {21, 15}, {22, 16}, {23, 17}, {24, 18},
      {25, 19}, {26, 20}, {27, 21}, {28, 22}, {29, 23}, {30, 24}, {31, 25}, {32, 26}, {33, 27}, {34, 28},
      {35, 29}, {36, 30}, {37, 31}, {38, 32}, {39, 33}, {40, 34}, {41, 35}, {42, 36}, {44, 37}, {45, 38},
      {46, 39}, {47, 40}, {48, 41}, {49, 42}, {50, 43}, {51, 44}, {53, 45}, {54, 46}, {55, 47}, {56, 48}};
  // The reverse of the table above. emplace() does not overwrite, so a number already taken
  // returns false together with the state that holds it, and both can be named in the failure.
  std::map<int, int> state_of_number;
  Galvorran::Galvorran_record record;
  record.ID = 7;
  // Runs over 0 to 57 so that the gaps, such as 3, 7 and 52, and both ends are tried too. Of these
  // 58 codes 8 are no state, which leaves the 50 distinct numbers expected after the loop.
  for (int FIPS = 0; FIPS <= 57; ++FIPS) {
    const auto found = numbers.find(FIPS);
    const int expected = found == numbers.end() ? 99 : found->second;
    EXPECT_EQ(Galvorran::FIPS_to_NCDC_state_number(std::uint8_t(FIPS)), expected) << FIPS;
    record.state_FIPS = std::uint8_t(FIPS);
    char code[8];
    std::snprintf(code, sizeof code, "%02d0007", expected);
    EXPECT_EQ(Galvorran::station_ID_code(record), code) << FIPS;
    if (expected != 99) {
      const auto [other, first] = state_of_number.emplace(expected, FIPS);
      EXPECT_TRUE(first) << "FIPS " << FIPS << " and " << other->second << " share " << expected;
    }
  }
  EXPECT_EQ(state_of_number.size(), 50u);
  record.state_FIPS = 200;  // beyond the table
  EXPECT_EQ(Galvorran::station_ID_code(record), "990007");
  // The last two digits are minutes and those before them degrees: "4030" is 40 + 30 / 60 = 40.5.
  // A character that is no digit gives an empty result, not a number read from part of the text.
  EXPECT_NEAR(*Galvorran::deg_minute_to_dec_deg("4030"), 40.5f, 1e-6f);
  EXPECT_NEAR(*Galvorran::deg_minute_to_dec_deg("10545"), 105.75f, 1e-6f);
  EXPECT_FALSE(Galvorran::deg_minute_to_dec_deg("4x30"));
}

TEST(Galvorran_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Galvorran", Galvorran::run);
}

// A run that asks for a key after its warnings has put every database in
// place and let it go first: closing the window at the prompt loses nothing,
// and no other program waits for it.
TEST_F(Galvorran_import, EveryDatabaseIsInPlaceAndLetGoBeforeTheRunWaitsForAKey) {
  // A code that is no state: the run warns, then waits for a key.
  std::ofstream(source, std::ios::binary) << vendor_record(72, "PUERTO RICO STN", "1800", "06600", 88);
  write_response(response, "import", source);
  const std::string response_name = response.string();
  // The array only points at the characters of response_name, so that string must be a named
  // variable that outlives the convertor's use of it.
  const char *argv[] = {"Galvorran", response_name.c_str()};
  std::ostringstream out, said;
  Galvorran::Galvorran_ZEB_convertor convertor(2, argv, out, said);
  const fs::path database = folder.path() / "990017.zeb";
  bool asked = false;
  // The checks run inside the hook, at the very moment the program would wait for a person.
  // Looking after finish() would be too late to tell whether the database was in place before the
  // prompt or only after it.
  convertor.wait_for_person = [&] {
    asked = true;
    EXPECT_TRUE(fs::is_regular_file(database)) << "the database is not in place while the run waits";
    // The working file's absence shows that writing has ended, and not just that some file bears
    // the final name.
    EXPECT_FALSE(fs::exists(ZEB::working_file_of(database.string())));
    // Another program takes the database's lock at once.
    std::optional<platform::os::Update_lock> other = platform::os::try_lock_for_update(database.string());
    EXPECT_TRUE(other) << "the run holds the lock while it waits";
  };
  ASSERT_GT(convertor.convert(), 0) << said.str();
  EXPECT_TRUE(convertor.finish(true)) << said.str();
  // Without this check a run that never waits would pass, since none of the hook's expectations
  // would have been tried.
  EXPECT_TRUE(asked) << said.str();
  std::uint8_t quality = 0;
  ZEB_indexed_database db(database.c_str(), true);
  ASSERT_TRUE(db.initialize());
  EXPECT_NEAR(read(db, ZEB_STD_VC_max_temperature, 0x100, 2000001, quality), (88 - 32) / 1.8f, 1e-3f);
}

}  // namespace
