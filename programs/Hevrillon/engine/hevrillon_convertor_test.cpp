/*
 * Runs the Hevrillon program on small record files and checks what it leaves behind: station
 * databases, location files, messages and exit status. The fixture gives each test a folder with a
 * source file and a response file; run() starts the program on them, and value() opens a station's
 * database afterwards to read one day back. Tests that change the source or call run() again must
 * look at result and errors before the next run. The tests after the fixture's own call the
 * engine's functions directly, without a program.
 */
#include "programs/Hevrillon/engine/hevrillon_convertor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "convert/testdata/entry_cases.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/database_file_check.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

class Hevrillon_import : public ::testing::Test {
protected:
  // Declared first, so it is built before the other members and destroyed after them: the paths
  // below and the environment setting point into it.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path source, response;
  std::string errors;
  test_support::Program_output result;

  void SetUp() override {
    // The program's data home is moved into the temporary folder too, so runs neither read nor
    // change the data of the user who starts the tests.
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    source = folder.path() / "records.txt";
    response = folder.path() / "convert.rsp";
    // A fatal failure in SetUp keeps the test body from running, so no test works on a source that
    // was not made.
    ASSERT_TRUE(make_format_file("spanish", source));
  }
  void run(const std::string &command = "import", const std::string &filter = {}) {
    // The response file is written anew from the present source, so a test may point source
    // elsewhere and simply call run() again.
    write_response(response, command, source, filter);
    result = run_with_errors({HEVRILLON_PROGRAM, response.string()}, folder.path() / "errors.txt", errors);
  }
  // A value and its quality read back from a station's database.
  std::pair<float, int> value(const std::string &station, std::uint32_t variable, std::uint32_t units, double date) {
    // EXPECT and not ASSERT below: googletest's fatal assertions can only stand in a function
    // returning void, and this one returns the pair.
    ZEB_indexed_database db((folder.path() / (station + ".zeb")).c_str(), true);
    EXPECT_TRUE(db.initialize());
    std::uint8_t quality = 0;
    // The read fills quality by reference, so it stands as a statement of its own before the pair
    // copies both.
    const float found = read(db, variable, units, date, quality);
    return {found, quality};
  }
};

TEST_F(Hevrillon_import, EveryFamilyStoresItsValuesWithTheirQualities) {
  run();
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_NE(result.output.find("records imported: 6"), std::string::npos) << result.output;
  // Dates are YYYYDDD, the year and the day of the year: 21 February is 31 + 21 = 52, so 1998052,
  // and 1 May is 31 + 28 + 31 + 30 + 1 = 121, so 1998121. Missing and invalid days are expected to
  // read 0.0, so only the quality tells them from a measured zero.
  const struct {
    const char *station;
    std::uint32_t variable, units;
    double date;
    float value;
    int quality;
  } cases[] = {
      {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998001, 10.0f, ZEB_measured},
      {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998003, 0.0f, ZEB_missing},  // 1000
      {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998010, 10.9f, ZEB_measured},
      {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998011, 0.0f, ZEB_missing},     // no day 11 in decade 1
      {"0201", ZEB_STD_VC_min_temperature, 0x100, 1998052, -2.0f, ZEB_measured},   // 21 February
      {"0201", ZEB_STD_VC_min_temperature, 0x100, 1998059, -2.7f, ZEB_measured},   // 28 February
      {"0201", ZEB_STD_VC_min_temperature, 0x100, 1998060, 0.0f, ZEB_missing},     // 1 March: dropped
      {"0201", ZEB_STD_VC_precipitation, 0x2043, 1998015, 0.0f, ZEB_missing},      // P1 with a bad checksum
      {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998121, 15.0f, ZEB_measured},   // DTS, 1 May
      {"0201", ZEB_STD_VC_precipitation, 0x2043, 1998121, 0.0001f, ZEB_measured},  // trace
      {"0201", ZEB_STD_VC_precipitation, 0x2043, 1998122, 0.0f, ZEB_missing},
      {"0201", ZEB_STD_VC_precipitation, 0x2043, 1998123, 0.0f, ZEB_not_valid},  // -888
      {"0201", ZEB_STD_VC_precipitation, 0x2043, 1998124, 1.2f, ZEB_measured},
      {"1234", ZEB_STD_VC_precipitation, 0x2043, 1998032, 0.1f, ZEB_measured},  // daily form, station "1234"
      {"1234", ZEB_STD_VC_precipitation, 0x2043, 1998059, 2.8f, ZEB_measured},
  };
  for (const auto &c : cases) {
    const auto [found, quality] = value(c.station, c.variable, c.units, c.date);
    // The tolerance has to stay below 0.0001, the value stored for a trace of rain; with a wider
    // one a trace read back as 0.0 would pass.
    EXPECT_NEAR(found, c.value, 1e-5f) << c.station << ' ' << c.date;
    EXPECT_EQ(quality, c.quality) << c.station << ' ' << c.date;
  }
  // P2 made its station's database; nothing else came of it.
  EXPECT_TRUE(fs::exists(folder.path() / "0309.zeb"));
  // Decade 2 of January covers days 11 to 20, so this refused record is the reason why 1998015 is
  // missing in the table above. The run still ends with status 0.
  EXPECT_NE(errors.find("Warning invalid checksum or record not formatted correctly in file:" + source.string() +
                        " record:variable=P1 station=0201 year:=1998month:1decenas:2 (1<>55)"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Unrecognized record format:Z this is no record"), std::string::npos);
  // The station record: a location record and a location file that configparser reads.
  ZEB_indexed_database db((folder.path() / "0201.zeb").c_str(), true);
  ASSERT_TRUE(db.initialize());
  // Fatal, since the next statement dereferences the record.
  ASSERT_NE(db.get_location_record(), nullptr);
  const Geolocation &where = db.get_location_record()->get_geolocation();
  EXPECT_EQ(where.station_name, "MADRID RETIRO");
  EXPECT_EQ(where.state, "MADRID");
  // West is negative: 3 degrees 40 minutes 45 seconds become -(3 + 0.66667 + 0.0125) = -3.67917.
  EXPECT_NEAR(where.longitude, -(3 + 40 / 60.0 + 45 / 3600.0), 1e-4);
  EXPECT_NEAR(where.latitude, 40 + 24 / 60.0 + 38 / 3600.0, 1e-4);
  // Compared exactly, as a whole number of this size has an exact float form.
  EXPECT_EQ(where.elevation, 667.0f);
  // Interpolation is off so that a percent sign in a value is read as it stands. The latitude
  // printed, 40.4106, is 40 + 24/60 + 38/3600 rounded to four places.
  const auto parsed = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "location = configparser.ConfigParser(interpolation=None)\n"
       "location.read(sys.argv[1], encoding='utf-8')\n"
       "response = configparser.ConfigParser(interpolation=None)\n"
       "response.read(sys.argv[2])\n"
       "print(location['location']['station'], location['location']['latitude'], response['convert']['command'])\n",
       (folder.path() / "0201.loc").string(), response.string()});
  EXPECT_EQ(parsed.output, "0201 40.4106 decimal degrees import\n");
}

// The records with their lines ended LF, CR LF and CR CR LF (a CR LF file
// converted once more): every form imports the same records, each with its
// last field (a checksum, the station's last column), and says the same.
TEST_F(Hevrillon_import, EveryFormOfLineEndImportsTheSame) {
  // Read once before the loop, because each round overwrites the source. An unreadable file
  // becomes empty text and fails the next check instead of letting empty rounds run.
  const std::string records = test_support::read_file(source.string()).value_or("");
  ASSERT_FALSE(records.empty());
  std::string LF_errors;
  for (const std::string line_end : {"\n", "\r\n", "\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(line_end));
    // A database left from the round before would satisfy the checks even if this round stored
    // nothing. Removing a file that does not exist is no error, which the first round relies on.
    for (const char *made : {"0201.zeb", "0201.loc", "0309.zeb", "0309.loc", "1234.zeb", "1234.loc"})
      fs::remove(folder.path() / made);
    std::string text;
    // Any carriage return already there is dropped and each newline replaced, so the text holds
    // exactly the line end under test, whatever the generator wrote.
    for (const char c : records)
      if (c == '\n')
        text += line_end;
      else if (c != '\r')
        text += c;
    // Binary mode keeps the line ends as built. The temporary stream closes at the end of the
    // statement, so the file is complete before the program opens it.
    std::ofstream(source, std::ios::binary) << text;
    run();
    EXPECT_EQ(result.status, 0) << errors;
    EXPECT_NE(result.output.find("records imported: 6"), std::string::npos) << result.output;
    // The LF form has to come first in the list: its messages are what the other two are compared
    // with. Messages quote lines of the source, so a carriage return left on a line would show up
    // here.
    if (line_end == "\n") LF_errors = errors;
    EXPECT_EQ(errors, LF_errors);
    const struct {
      const char *station;
      std::uint32_t variable, units;
      double date;
      float value;
    } last_days[] = {{"0201", ZEB_STD_VC_min_temperature, 0x100, 1998059, -2.7f},
                     {"0201", ZEB_STD_VC_max_temperature, 0x100, 1998121, 15.0f},
                     {"1234", ZEB_STD_VC_precipitation, 0x2043, 1998059, 2.8f}};
    for (const auto &c : last_days) {
      const auto [found, quality] = value(c.station, c.variable, c.units, c.date);
      EXPECT_NEAR(found, c.value, 1e-5f) << c.station << ' ' << c.date;
      EXPECT_EQ(quality, ZEB_measured) << c.station << ' ' << c.date;
    }
    ZEB_indexed_database db((folder.path() / "0201.zeb").c_str(), true);
    ASSERT_TRUE(db.initialize());
    ASSERT_NE(db.get_location_record(), nullptr);
    EXPECT_EQ(db.get_location_record()->get_geolocation().elevation, 667.0f);
  }
}

TEST_F(Hevrillon_import, TheFilterComparesFourCharactersOfDecadeRecordsOnly) {
  // Five characters on purpose: cut to four, "0201x" equals station 0201 and still differs from
  // 0309, while a comparison of the whole text would match neither.
  run("import", "0201x");
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_FALSE(fs::exists(folder.path() / "0309.zeb"));  // P2 of another station: filtered
  EXPECT_EQ(value("0201", ZEB_STD_VC_max_temperature, 0x100, 1998001).second, ZEB_measured);
  EXPECT_EQ(value("1234", ZEB_STD_VC_precipitation, 0x2043, 1998032).second, ZEB_measured);  // never filtered
}

TEST_F(Hevrillon_import, ImportInAnotherCaseIsRefusedAsExport) {
  // Only the exact lower-case word imports; with a capital the command ends at the refusal to
  // export, before any database is made.
  run("Import");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("does not export"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(folder.path() / "0201.zeb"));
  EXPECT_NE(result.output.find("Press [Return] key"), std::string::npos);
}

// A source or a station database that cannot be used is named with the
// system's cause, once; the station's records are then skipped without a
// word each.
TEST_F(Hevrillon_import, WhatCannotBeReadOrWrittenIsNamedOnceWithItsCause) {
  const fs::path station = folder.path() / "0201.zeb";
  // Opening a FIFO blocks until the other end is opened, so a program that opened this path
  // without looking at its kind first would hang here rather than fail.
  ASSERT_EQ(::mkfifo(station.c_str(), 0600), 0);
  run();
  EXPECT_EQ(result.status, 1) << "a station not stored fails the run";
  const std::string said = station.string() + ": not a regular file: a FIFO; the station's records are skipped";
  const std::size_t first = errors.find(said);
  EXPECT_NE(first, std::string::npos) << errors;
  // Searching on from first + 1 finds a second mention. If there was none at all, first + 1 wraps
  // to 0, the search again finds nothing, and only the expectation above fails.
  EXPECT_EQ(errors.find(said, first + 1), std::string::npos) << errors;
  // The P1 record with the bad checksum belongs to station 0201, so its warning has to vanish with
  // the skipped station.
  EXPECT_EQ(errors.find("invalid checksum"), std::string::npos) << errors;
  // With the station's path free again, the source is the only thing wrong in the rounds below.
  fs::remove(station);
  const fs::path kept = source;
  for (const auto &[kind, cause] :
       {std::pair{"missing", "No such file or directory"}, std::pair{"a folder", "Is a directory"},
        std::pair{"a FIFO", "not a regular file: a FIFO"}}) {
    source = folder.path() / "unreadable.txt";
    // Clears whatever the round before left, a folder or a FIFO; for "missing" nothing is made
    // afterwards.
    fs::remove_all(source);
    if (std::string(kind) == "a folder") fs::create_directory(source);
    if (std::string(kind) == "a FIFO") {
      ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
    }
    run();
    EXPECT_EQ(result.status, 1) << kind;
    EXPECT_NE(errors.find("error: " + source.string() + ": the source file cannot be read: " + cause),
              std::string::npos)
        << kind << ": " << errors;
  }
  source = kept;
}

// A location file that cannot be written fails the run (the databases are
// put in place); a run that stores nothing leaves neither a database nor a
// location file.
TEST_F(Hevrillon_import, ALocationFileNotWrittenFailsAndARunStoringNothingLeavesNone) {
  const fs::path location = folder.path() / "0201.loc";
  // A folder in the place of the location file stops the write for every user, root included,
  // which permission bits would not.
  fs::create_directory(location);
  run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("error: " + location.string() + ": cannot be written: "), std::string::npos) << errors;
  // The status is 1, yet the database is there and readable: the two outputs fail separately.
  EXPECT_NEAR(value("0201", ZEB_STD_VC_max_temperature, 0x100, 1998001).first, 10.0f, 1e-5f);
  // Everything goes, the source and the folder blocking 0201.loc included, so the second half
  // starts from an empty folder under the same path.
  fs::remove_all(folder.path());
  fs::create_directories(folder.path());
  // The station line alone stores no value.
  ASSERT_TRUE(make_format_file("spanish", folder.path() / "all.txt"));
  {
    std::ifstream all(folder.path() / "all.txt");
    // The inner block closes this stream, and so flushes it, before run() starts the program on
    // the file.
    std::ofstream stations(source);
    for (std::string line; std::getline(all, line);)
      if (Hevrillon::identify_record_format(line) == Hevrillon::OSTREL_DTS_STATIONS) stations << line << '\n';
  }
  run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("error: nothing was imported from " + source.string()), std::string::npos) << errors;
  for (const auto &entry : fs::directory_iterator(folder.path()))
    EXPECT_TRUE(entry.path().extension() != ".zeb" && entry.path().extension() != ".loc") << entry.path();
}

// Two and three imports of one station at once, from sources of a year each:
// a run waits for the one before, so the database holds every year and
// reads whole.
TEST_F(Hevrillon_import, TwoAndThreeImportsOfOneStationAtOnceKeepEveryRunsData) {
  // One source and one response per year, all for station 0201. The ten values 100 to 109 are
  // tenths of a degree, so 1 January reads 10.0; the 999 fills the eleventh place, for which
  // decade 1 has no day.
  for (const int year : {97, 98, 99}) {
    const auto made = test_support::run_program(
        {"/usr/bin/python3", "-c",
         "import sys; sys.path.insert(0, sys.argv[1]); import legacy_formats as f\n"
         "open(sys.argv[2], 'w').write(f.decade('T1', '0201', int(sys.argv[3]), 1, 1, [100 + i for i in range(10)] + "
         "[999]) + '\\n')\n",
         SUITE_SOURCE_DIR "/convert/legacy/testdata",
         (folder.path() / ("year" + std::to_string(year) + ".txt")).string(), std::to_string(year)});
    ASSERT_EQ(made.status, 0) << made.output;
    write_response(folder.path() / ("year" + std::to_string(year) + ".rsp"), "import",
                   folder.path() / ("year" + std::to_string(year) + ".txt"));
  }
  const fs::path database = folder.path() / "0201.zeb";
  for (const int writers : {2, 3}) {
    for (int trial = 0; trial < 50; ++trial) {
      // Each trial starts without a database, so the runs also compete to create it and not only
      // to add to it.
      fs::remove(database);
      // Sized before the threads start: each thread writes only its own element and the vectors do
      // not grow, so no lock is needed.
      std::vector<test_support::Program_output> results(writers);
      std::vector<std::string> texts(writers);
      {
        std::vector<std::thread> runs;
        // The index is captured by value, because the loop goes on changing w while the threads
        // already run.
        for (int w = 0; w < writers; ++w)
          runs.emplace_back([&, w] {
            const std::string name = "year" + std::to_string(97 + w);
            results[w] = run_with_errors({HEVRILLON_PROGRAM, (folder.path() / (name + ".rsp")).string()},
                                         folder.path() / (name + ".errors"), texts[w]);
          });
        // All threads are joined before results and texts are read; destroying a thread not yet
        // joined would also end the test program.
        for (std::thread &run : runs) run.join();
      }
      ASSERT_EQ(ZEB::database_fault(database.string()).value_or("whole"), "whole")
          << writers << " writers, trial " << trial;
      for (int w = 0; w < writers; ++w) {
        ASSERT_EQ(results[w].status, 0) << writers << " writers, trial " << trial << ": " << texts[w];
        // Writer w imported the year 1997 + w, so w = 2 is looked up at 1997001 + 2000 = 1999001.
        ASSERT_NEAR(value("0201", ZEB_STD_VC_max_temperature, 0x100, 1997001 + 1000 * w).first, 10.0f, 1e-5f)
            << writers << " writers, trial " << trial << ": the year 19" << 97 + w << " is lost";
      }
    }
  }
}

TEST(Hevrillon, FormatsAndDecadeDates) {
  using namespace Hevrillon;
  // The head is 16 characters, so the values start at index 16 with a space. With 28 values the
  // line has 16 + 28 * 7 = 212 characters; cut to 200 it leaves 184, no multiple of 7, and the
  // leading "P1" decides instead.
  std::string daily_1 = "P1234 DXMMM298 2";
  for (int d = 0; d < 28; ++d) daily_1 += "     10";
  EXPECT_EQ(identify_record_format(daily_1), HEVRILLON_PRECIPITATION);
  EXPECT_EQ(identify_record_format(daily_1 + "     10"), HEVRILLON_PRECIPITATION);
  EXPECT_EQ(identify_record_format(daily_1.substr(0, 200)), OSTREL_P1_PRECIPITATION);  // no whole days
  // 13 + 59 = 72 characters, again with a space at index 16. The 56 after the head would be 8
  // whole values of 7, so it is the minimum of 28 that keeps this decade record out of the daily
  // form.
  EXPECT_EQ(identify_record_format("P10201 98 1 2" + std::string(59, ' ')), OSTREL_P1_PRECIPITATION);
  EXPECT_EQ(identify_record_format("T2xxxx"), OSTREL_T2_MIN_TEMPERATURE);
  EXPECT_EQ(identify_record_format("030201"), OSTREL_DTS_PRECIPITATION);
  EXPECT_EQ(identify_record_format(std::string(170, ' ') + "S"), OSTREL_DTS_STATIONS);
  EXPECT_EQ(identify_record_format(std::string(170, ' ') + "X"), UNRECOGNIZED_FORMAT);
  // Decade 3 starts at day 21, so index 8 is day 29, and 31 + 29 = 60. In 1999 February has no
  // such day.
  EXPECT_EQ(get_record_datetime64(2000, 2, 3, 8), 2000060.0);  // 29 February of a leap year
  EXPECT_FALSE(get_record_datetime64(1999, 2, 3, 8));
  // Index 10 exists only in a third decade: in decade 2 it would be day 21, which belongs to the
  // next.
  EXPECT_FALSE(get_record_datetime64(1999, 1, 2, 10));
  EXPECT_EQ(get_record_datetime64(1999, 1, 3, 10), 1999031.0);
}

TEST(Hevrillon_run, RefusesAWrongCommandLineOnItsErrorStream) {
  zeb_test::expect_wrong_command_lines_refused("Hevrillon", Hevrillon::run);
}

}  // namespace
