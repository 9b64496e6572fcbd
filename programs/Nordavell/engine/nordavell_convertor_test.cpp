#include "programs/Nordavell/engine/nordavell_convertor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "orvex/string/ascii.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Nordavell_tool : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path source;
  std::string errors;
  test_support::Program_output result;

  void SetUp() override {
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    // The simulation folder (and the station catalogue in it) on a drive of its own.
    environment.set("VD_DRIVE_C", folder.make_folder("c"));
    for (char drive = 'D'; drive <= 'Z'; ++drive) environment.set(std::string("VD_DRIVE_") + drive, std::nullopt);
    source = folder.path() / "climate.txt";
    ASSERT_TRUE(make_format_file("canadian", source));
  }
  void run(std::vector<std::string> words) {
    words.insert(words.begin(), NORDAVELL_PROGRAM);
    result = run_with_errors(words, folder.path() / "errors.txt", errors);
  }
  std::pair<float, int> value(const fs::path &database, std::uint32_t variable, std::uint32_t units, double date) {
    ZEB_indexed_database db(database.c_str(), true);
    EXPECT_TRUE(db.initialize());
    std::uint8_t quality = 0;
    const float found = read(db, variable, units, date, quality);
    return {found, quality};
  }
};

TEST_F(Nordavell_tool, ImportStoresCompleteYearsWithTheFlagsQualities) {
  run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  const fs::path station = folder.path() / "3012345.zeb";
  const struct {
    std::uint32_t variable, units;
    double date;
    float value;
    int quality;
  } cases[] = {
      {ZEB_STD_VC_max_temperature, 0x100, 1999001, -4.9f, ZEB_measured},
      {ZEB_STD_VC_max_temperature, 0x100, 1999005, 9999.9f, ZEB_missing},  // 99999 flagged E
      {ZEB_STD_VC_max_temperature, 0x100, 1999006, -4.4f, ZEB_estimated},  // E
      {ZEB_STD_VC_max_temperature, 0x100, 1999365, 9.1f, ZEB_measured},
      {ZEB_STD_VC_min_temperature, 0x100, 1999001, 0.0f, ZEB_missing},  // December missing: no year stored
      {ZEB_STD_VC_wind_speed, 0x19802003, 1999001, 24 * 11.0f, ZEB_measured},
      {ZEB_STD_VC_wind_speed, 0x19802003, 1999002, 23 * 12.0f, ZEB_missing},  // one hour missing
      // Elements 4 and 5, after the lines that are no records.
      {ZEB_STD_VC_max_relative_humidity, 0x3, 1999001, 81.0f, ZEB_measured},
      {ZEB_STD_VC_max_relative_humidity, 0x3, 1999365, 81.0f, ZEB_measured},
      {ZEB_STD_VC_min_relative_humidity, 0x3, 1999001, 31.0f, ZEB_measured},
      {ZEB_STD_VC_min_relative_humidity, 0x3, 1999040, 39.0f, ZEB_measured},
  };
  for (const auto &c : cases) {
    const auto [found, quality] = value(station, c.variable, c.units, c.date);
    EXPECT_NEAR(found, c.value, 1e-3f) << c.date;
    EXPECT_EQ(quality, c.quality) << c.date;
  }
  EXPECT_NEAR(value(folder.path() / "3012346.zeb", ZEB_STD_VC_max_temperature, 0x100, 2000060).first, 22.9f, 1e-4f);
  EXPECT_FALSE(fs::exists(folder.path() / "unused.zeb"));
  EXPECT_NE(result.output.find("Omitting records not used by Nimbrel...78 78 Dry Bulb Temperature\r"),
            std::string::npos);
  EXPECT_NE(errors.find("climate.txt: line 404: a line of 23 characters is no record"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 405: the year, month, day or element is not readable"), std::string::npos);
  EXPECT_NE(errors.find("Daily Minimum Temperature: 334 of 365 days given; the year is not stored"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "Nordavell" / "Nordavell.ini"));
}

// A station's database is put in place once its last line is read, so a
// station whose lines come again later keeps every year in one database.
TEST_F(Nordavell_tool, StationsArePutInPlaceAfterTheirLastLinesWhateverTheLineEnds) {
  const auto year = [](const std::string &station, int year_number, int value) {
    std::string lines;
    for (int month = 1; month <= 12; ++month) {
      char stamp[8];
      std::snprintf(stamp, sizeof stamp, "%04d%02d", year_number, month);
      lines += station + stamp + "001";
      for (int day = 0; day < 31; ++day)
        lines += value < 0 ? "-00" + std::to_string(-value) + " " : "000" + std::to_string(value) + " ";
      lines += "\n";
    }
    return lines;
  };
  const fs::path interleaved = folder.path() / "interleaved.txt";
  std::ofstream(interleaved) << year("3010001", 1999, 123) << year("3010002", 1999, 456) << year("3010001", 2000, -789);
  // Lines as a file may end them: a byte-order mark, CRLF, an empty line,
  // CR CR LF (a CRLF file converted once more), a last line without its end.
  const fs::path ends = folder.path() / "ends.txt";
  std::string crlf = year("3010003", 1999, 321), crcrlf = year("3010005", 1999, 111), last = year("3010004", 1999, 654);
  for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2)) crlf.insert(at, "\r");
  for (std::size_t at = crcrlf.find('\n'); at != std::string::npos; at = crcrlf.find('\n', at + 3))
    crcrlf.insert(at, "\r\r");
  last.pop_back();
  std::ofstream(ends, std::ios::binary) << "\xEF\xBB\xBF" << crlf << "\r\nshort\n" << crcrlf << last;
  std::ostringstream out, errors_out;
  {
    Nordavell::Nordavell_format_convertor convertor((folder.path() / "one.zeb").string(), interleaved.string(), {}, out,
                                                    errors_out);
    ASSERT_TRUE(convertor.import("all")) << errors_out.str();
    EXPECT_TRUE(fs::exists(folder.path() / "3010002.zeb")) << "its last line was read";
    // Its lines ended with the file: only the empty file that holds its lock
    // for this run stands at its place yet.
    EXPECT_EQ(fs::exists(folder.path() / "3010001.zeb") ? fs::file_size(folder.path() / "3010001.zeb") : 0u, 0u)
        << "its lines ended with the file";
    ASSERT_TRUE(convertor.finish()) << errors_out.str();
  }
  EXPECT_EQ(errors_out.str(), "");
  std::size_t opened = 0;
  for (std::size_t at = out.str().find("Openning"); at != std::string::npos; at = out.str().find("Openning", at + 1))
    ++opened;
  EXPECT_EQ(opened, 2u) << "each station's database opened once";
  const fs::path first = folder.path() / "3010001.zeb";
  EXPECT_NEAR(value(first, ZEB_STD_VC_max_temperature, 0x100, 1999032).first, 12.3f, 1e-4f);
  EXPECT_NEAR(value(first, ZEB_STD_VC_max_temperature, 0x100, 2000366).first, -78.9f, 1e-4f);
  EXPECT_NEAR(value(folder.path() / "3010002.zeb", ZEB_STD_VC_max_temperature, 0x100, 1999365).first, 45.6f, 1e-4f);

  std::ostringstream ends_errors;
  {
    Nordavell::Nordavell_format_convertor convertor((folder.path() / "one.zeb").string(), ends.string(), {}, out,
                                                    ends_errors);
    EXPECT_TRUE(convertor.import("all") && convertor.finish()) << ends_errors.str();
  }
  EXPECT_EQ(ends_errors.str(), "warning: " + ends.string() +
                                   ": line 14: a line of 5 characters is no record (98, 186, 233 or 691); skipped\n");
  EXPECT_NEAR(value(folder.path() / "3010003.zeb", ZEB_STD_VC_max_temperature, 0x100, 1999001).first, 32.1f, 1e-4f);
  EXPECT_NEAR(value(folder.path() / "3010005.zeb", ZEB_STD_VC_max_temperature, 0x100, 1999365).first, 11.1f, 1e-4f);
  EXPECT_NEAR(value(folder.path() / "3010004.zeb", ZEB_STD_VC_max_temperature, 0x100, 1999365).first, 65.4f, 1e-4f);
}

TEST_F(Nordavell_tool, TheFilterChoosesTheStationsAndTheirFiles) {
  const fs::path named = folder.path() / "named.zeb";
  run({"import", named.string(), source.string(), "3012346"});
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_NEAR(value(named, ZEB_STD_VC_max_temperature, 0x100, 2000001).first, 20.1f, 1e-4f);
  EXPECT_FALSE(fs::exists(folder.path() / "3012345.zeb"));
  EXPECT_FALSE(fs::exists(folder.path() / "3012346.zeb"));
  run({"import", named.string(), source.string()});  // no filter: every station
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "3012345.zeb"));
  EXPECT_TRUE(fs::exists(folder.path() / "3012346.zeb"));
}

// Every station goes into the folder of the database named; a bare name
// leaves them beside the source.
TEST_F(Nordavell_tool, EveryStationGoesIntoTheFolderOfTheNamedDatabase) {
  const fs::path in = folder.make_folder("in"), out = folder.make_folder("out");
  fs::copy_file(source, in / "climate.txt");
  run({"import", (out / "daily.zeb").string(), (in / "climate.txt").string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  for (const char *station : {"3012345.zeb", "3012346.zeb"}) {
    EXPECT_TRUE(fs::exists(out / station)) << station;
    EXPECT_FALSE(fs::exists(in / station)) << station;
  }
  EXPECT_FALSE(fs::exists(out / "daily.zeb"));
  EXPECT_NEAR(value(out / "3012346.zeb", ZEB_STD_VC_max_temperature, 0x100, 2000060).first, 22.9f, 1e-4f);
  run({"export", (out / "3012345.zeb").string()});
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_TRUE(fs::exists(out / "3012345.windspeed"));
  // A bare name, from another working folder.
  const test_support::Program_output bare = test_support::run_program(
      {NORDAVELL_PROGRAM, "import", "daily.zeb", (in / "climate.txt").string()}, {}, out.string(), "/dev/null");
  ASSERT_EQ(bare.status, 0) << bare.output;
  EXPECT_TRUE(fs::exists(in / "3012345.zeb"));
}

TEST_F(Nordavell_tool, FailuresExitNonZeroWithTheCause) {
  const struct {
    std::vector<std::string> words;
    const char *message;
  } cases[] = {
      {{}, "usage: Nordavell import"},
      {{"convert", "x.zeb"}, "the command \"convert\" is neither import nor export"},
      {{"import", "x.zeb"}, "usage: Nordavell import"},
      {{"import", "x.zeb", "/nonexistent/climate.txt", "all"},
       "/nonexistent/climate.txt: the source file cannot be read"},
      {{"export", "/nonexistent/x.zeb"}, "/nonexistent/x.zeb: no such database file"},
  };
  for (const auto &c : cases) {
    run(c.words);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
  // A target folder that does not exist is named once, with its cause.
  const fs::path missing = folder.path() / "nosuch";
  run({"import", (missing / "daily.zeb").string(), source.string(), "all"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("error: " + (missing / "3012345.zeb").string() +
                        ": it cannot be locked for writing: cannot write in the folder " + missing.string() +
                        ": No such file or directory; the station's records are skipped"),
            std::string::npos)
      << errors;
}

TEST_F(Nordavell_tool, ExportWritesTheGoldenFiles) {
  run({"IMPORT", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  // A name longer than 7 characters: the station and the wind file take its first 7.
  fs::copy_file(folder.path() / "3012345.zeb", folder.path() / "3012345_copy.zeb");
  run({"export", (folder.path() / "3012345_copy.zeb").string(), "1999", "1999"});
  ASSERT_EQ(result.status, 0) << errors;
  // 2 January lacks an hour of wind: the day is missing, left out of the wind table and named.
  EXPECT_NE(errors.find("3012345.windspeed: wind speed is missing on 1999-01-02, left out\n"), std::string::npos)
      << errors;
  for (const char *name : {"3012345_copy.DLY04", "3012345_copy.HLY15", "3012345_copy.FIF21", "3012345.windspeed"}) {
    const std::string written = file_text(folder.path() / name);
    if (std::getenv("UPDATE_GOLDEN")) std::ofstream(std::string(TESTDATA_DIR "/") + name, std::ios::binary) << written;
    EXPECT_EQ(written, file_text(std::string(TESTDATA_DIR "/") + name)) << name;
  }
  // February: 31 groups, days 29 to 31 zero with a blank flag.
  const std::string daily = file_text(folder.path() / "3012345_copy.DLY04");
  const std::size_t february = daily.find("3012345199902001");
  ASSERT_NE(february, std::string::npos);
  EXPECT_EQ(daily.substr(february + 16 + 28 * 7, 3 * 7 + 1), "000000 000000 000000 \n");
  // A month whose days are all plain values reads back as the line imported.
  const std::size_t march = daily.find("3012345199903001");
  ASSERT_NE(march, std::string::npos);
  EXPECT_NE(file_text(source).find(daily.substr(march, 233) + "\r\n"), std::string::npos);
}

// An import of all stations puts each database beside its source: a source
// named as the export names its output is the file the database came from,
// and the export refuses to replace it (its years the import did not take
// exist nowhere else).
TEST_F(Nordavell_tool, ExportNeverReplacesTheFileTheDatabaseWasImportedFrom) {
  const fs::path climate = folder.path() / "3012345.DLY04";
  fs::copy_file(source, climate);
  run({"import", "3012345.zeb", climate.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  const std::string before = file_text(climate);
  run({"export", (folder.path() / "3012345.zeb").string()});
  EXPECT_EQ(result.status, 1) << errors;
  EXPECT_NE(errors.find("error: " + climate.string() + ": the database " + (folder.path() / "3012345.zeb").string() +
                        " was imported from this file; it is not replaced"),
            std::string::npos)
      << errors;
  EXPECT_EQ(file_text(climate), before);
  EXPECT_FALSE(fs::exists(folder.path() / "3012345.windspeed")) << "every output or none";
  // Under another name the database exports beside it.
  fs::copy_file(folder.path() / "3012345.zeb", folder.path() / "copy.zeb");
  run({"export", (folder.path() / "copy.zeb").string()});
  EXPECT_EQ(result.status, 0) << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "copy.DLY04"));
  EXPECT_EQ(file_text(climate), before);
}

// The daily output named like the database, by any name the two share, is
// never written over it: the export is refused by name, exit 1, and every
// file stays.
TEST_F(Nordavell_tool, ExportNeverReplacesTheDatabaseItReads) {
  run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  const std::string database = file_text(folder.path() / "3012345.zeb");
  int number = 0;
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    const fs::path place = folder.make_folder("case" + std::to_string(number++));
    const std::string input = test_support::plant_named_like(c, place / "site.DLY04", place / "site.zeb", database);
    const auto before = test_support::folder_snapshot(place);
    run({"export", input});
    EXPECT_EQ(result.status, 1) << c.what << ": " << errors;
    const std::string output = fs::path(input).replace_extension(".DLY04").string();
    EXPECT_NE(errors.find("error: " + output + ": cannot be written: " + test_support::same_file_refusal(input) +
                          "; it is left as it was\n"),
              std::string::npos)
        << c.what << ": " << errors;
    EXPECT_EQ(test_support::folder_snapshot(place), before) << c.what;
  }
}

TEST_F(Nordavell_tool, ExportWritesDaysWithoutAValidValueAsMissing) {
  // Written as another program writes a database: the missing days hold 0,
  // -9999.9 or a real-looking value, with the qualities 128, 130 and 191.
  const std::string script = TESTDATA_DIR "/missing_days.py";
  const fs::path database = folder.path() / "3012345.zeb";
  const auto made = test_support::run_program({"/usr/bin/python3", script, "make", database.string()});
  ASSERT_EQ(made.status, 0) << made.output;
  run({"export", database.string()});
  ASSERT_EQ(result.status, 0) << errors;
  const auto checked = test_support::run_program({"/usr/bin/python3", script, "check", folder.path().string()});
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output, "ok\n");
  // The wind table has no missing marker: its missing days are named, one line a run.
  const std::string wind = (folder.path() / "3012345.windspeed").string();
  for (const char *days : {"2001-02-19 to 2001-02-21", "2001-04-10", "2001-12-31"})
    EXPECT_NE(errors.find("warning: " + wind + ": wind speed is missing on " + days + ", left out\n"),
              std::string::npos)
        << days << "\n"
        << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 3) << errors;
}

// Twelve daily-by-month lines of 2001 for station 3012345, as the layout
// gives them: the magnitude of each day from value, groups after the
// month's end zero.
std::string daily_lines(int element, int (*value)(int day)) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  char group[32];
  for (int month = 1; month <= 12; ++month) {
    std::snprintf(group, sizeof group, "30123452001%02d%03d", month, element);
    text += group;
    for (int day = 1; day <= 31; ++day) {
      const int v = day <= days[month - 1] ? value(day) : 0;
      std::snprintf(group, sizeof group, "%c%05d ", v < 0 ? '-' : '0', v < 0 ? -v : v);
      text += group;
    }
    text += '\n';
  }
  return text;
}

TEST_F(Nordavell_tool, ElementsOnceSharingACodeAreEachStored) {
  const fs::path database = folder.path() / "3012345.zeb";
  const std::uint32_t precipitation = ZEB_STD_VC_precipitation;
  const auto code = [](int element) { return Nordavell::element_conversion(std::uint16_t(element)).var_code; };
  const struct {
    int first, second;
    float first_day1, second_day1;  // day 1 of each as stored (mm or degrees Celsius)
  } cases[] = {
      {6, 134, 10.1f, -4.9f},     // "Precipitation ending: 1200 GMT" and "Soil temperature 1 cm"
      {12, 128, 10.1f, -4.9f},    // total precipitation and "Rainfall rate 1 Hours"
      {151, 23, 10.1f, -490.0f},  // pan evaporation and the gust direction (tens of degrees)
      {12, 125, 10.1f, -4.9f},    // total precipitation and "Rainfall rate 5 Minutes"
      {12, 126, 10.1f, -4.9f},   {127, 12, 10.1f, -4.9f},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " with " + std::to_string(c.second));
    fs::remove(database);
    std::ofstream(source, std::ios::binary)
        << daily_lines(c.first, [](int d) { return 100 + d; }) << daily_lines(c.second, [](int d) { return d - 50; });
    run({"import", "x.zeb", source.string(), "all"});
    EXPECT_EQ(result.status, 0) << errors;
    EXPECT_EQ(errors, "");
    const std::uint32_t first_units = Nordavell::element_conversion(std::uint16_t(c.first)).units_code;
    const std::uint32_t second_units = Nordavell::element_conversion(std::uint16_t(c.second)).units_code;
    EXPECT_NEAR(value(database, code(c.first), first_units, 2001001).first, c.first_day1, 1e-3f);
    EXPECT_NEAR(value(database, code(c.second), second_units, 2001001).first, c.second_day1, 1e-3f);
    // Only the total precipitation is the day's precipitation.
    const auto [rain, rain_quality] = value(database, precipitation, 0x2043, 2001001);
    if (c.first == 12 || c.second == 12) {
      EXPECT_NEAR(rain, c.first == 12 ? c.first_day1 : c.second_day1, 1e-3f);
    } else {
      EXPECT_EQ(rain_quality, ZEB_missing);
    }
  }
  // Elements from 128 on and the rainfall rates export as themselves.
  for (const int element : {134, 125, 126, 127}) {
    SCOPED_TRACE(element);
    fs::remove(database);
    std::ofstream(source, std::ios::binary) << daily_lines(element, [](int d) { return d + 5; });
    run({"import", "x.zeb", source.string(), "all"});
    ASSERT_EQ(result.status, 0) << errors;
    EXPECT_EQ(value(database, precipitation, 0x2043, 2001001).second, ZEB_missing) << "no daily precipitation";
    run({"export", database.string()});
    ASSERT_EQ(result.status, 0) << errors;
    EXPECT_EQ(file_text(folder.path() / "3012345.DLY04"), daily_lines(element, [](int d) { return d + 5; }));
  }
}

// The station catalogue where the tool looks for it, made by
// testdata/make_station_catalogue.py (stations 3012345 and 1018610).
fs::path make_catalogue(const fs::path &drive, const std::string &form = {}) {
  const fs::path folder = drive / "Simulation" / "Database" / "Weather" / "Nordavell";
  fs::create_directories(folder);
  const fs::path table = folder / "StationCatOct20_99.dbf";
  std::vector<std::string> command{"/usr/bin/python3", TESTDATA_DIR "/make_station_catalogue.py", table.string()};
  if (!form.empty()) command.push_back(form);
  const auto made = test_support::run_program(command);
  EXPECT_EQ(made.status, 0) << "this test needs /usr/bin/python3 with dbfread (python3-dbfread): " << made.output;
  return table;
}

TEST_F(Nordavell_tool, CatalogueStationsGetVersion430LocationFiles) {
  make_catalogue(folder.path() / "c");
  run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_EQ(result.output.find("Unable to find the file"), std::string::npos) << result.output;
  EXPECT_EQ(errors.find("catalogue"), std::string::npos) << errors;
  const fs::path location = folder.path() / "3012345.loc";
  ASSERT_TRUE(fs::exists(location));
  EXPECT_FALSE(fs::exists(folder.path() / "3012346.loc")) << "3012346 has no catalogue row";
  const auto python = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "c=configparser.ConfigParser(interpolation=None, strict=True)\n"
       "c.optionxform=str\n"
       "c.read(sys.argv[1])\n"
       "print(c['version']['major'], c['version']['release'], c['version']['minor'])\n"
       "l=c['location']\n"
       "print(l['description'], '|', l['station_name'], '|', l['country'], l['state'], '|' + l['county'] + '|')\n"
       "print(l['LOC_ID'], float(l['latitude']), float(l['longitude']), float(l['elevation']))\n"
       "print(l['database'])\n"
       "o=configparser.ConfigParser(interpolation=None, strict=True)\n"
       "o.read(sys.argv[2])\n"
       "print(o['recent']['location'])\n",
       location.string(), (folder.path() / "data" / "Nordavell" / "Nordavell.ini").string()});
  ASSERT_EQ(python.status, 0) << python.output;
  EXPECT_EQ(python.output,
            "4 3 0\n"
            "3012345 LETHBRIDGE CDA AB Canada | LETHBRIDGE CDA | Canada AB ||\n"
            "0 49.695 -112.8333 910.0\n" +
                (folder.path() / "3012345.zeb").string() + "\n" + location.string() + "\n");

  // One station into the named database: the location file is named after it.
  const fs::path named = folder.path() / "named.zeb";
  run({"import", named.string(), source.string(), "3012345"});
  ASSERT_EQ(result.status, 0) << errors;
  const std::string text = file_text(folder.path() / "named.loc");
  EXPECT_NE(text.find("\ndatabase=" + named.string() + "\n"), std::string::npos) << text;
}

// A station's database or location file that cannot be written fails the
// run, named with its cause; the other stations are stored.
TEST_F(Nordavell_tool, AStationDatabaseOrLocationFileNotWrittenFailsTheRun) {
  make_catalogue(folder.path() / "c");
  const fs::path fifo = folder.path() / "3012346.zeb";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  run({"import", "x.zeb", source.string(), "all"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("error: " + fifo.string() + ": not a regular file: a FIFO; the station's records are skipped"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "3012345.zeb"));
  fs::remove(fifo);
  fs::remove(folder.path() / "3012345.loc");
  fs::create_directory(folder.path() / "3012345.loc");
  run({"import", "x.zeb", source.string(), "all"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("error: " + (folder.path() / "3012345.loc").string() + ": the location file cannot be written"),
            std::string::npos)
      << errors;
  EXPECT_NEAR(value(folder.path() / "3012346.zeb", ZEB_STD_VC_max_temperature, 0x100, 2000060).first, 22.9f, 1e-4f);
}

// A station's location file at the climate source's place, by any name the
// two share, never replaces the source: the station is refused by name
// before any value goes in, exit 1, and the folder holds what it held but
// the other station's database. Nor do the settings written at the end.
TEST_F(Nordavell_tool, NoOutputOfAnImportReplacesItsClimateSource) {
  make_catalogue(folder.path() / "c");
  const std::string climate = file_text(source);
  int number = 0;
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    SCOPED_TRACE(c.what);
    const fs::path place = folder.make_folder("case" + std::to_string(number++));
    const std::string input = test_support::plant_named_like(c, place / "3012345.loc", place / "climate.txt", climate);
    const auto before = test_support::folder_snapshot(place);
    run({"import", (place / "unused.zeb").string(), input, "all"});
    EXPECT_EQ(result.status, 1) << errors;
    EXPECT_NE(errors.find("error: " + (place / "3012345.loc").string() + ": the location file cannot be written: " +
                          test_support::same_file_refusal(input) + "; the station's records are skipped\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(file_text(input), climate);
    EXPECT_TRUE(fs::exists(place / "3012346.zeb")) << "a station without a location file is stored";
    fs::remove(place / "3012346.zeb");
    EXPECT_EQ(test_support::folder_snapshot(place), before);
  }

  // One station into a named database, the source given where its location file lands.
  const fs::path named_source = folder.make_folder("named") + "/named.loc";
  fs::copy_file(source, named_source);
  run({"import", (fs::path(named_source).parent_path() / "named.zeb").string(), named_source.string(), "3012345"});
  EXPECT_EQ(result.status, 1) << errors;
  EXPECT_NE(errors.find(test_support::same_file_refusal(named_source.string())), std::string::npos) << errors;
  EXPECT_EQ(file_text(named_source), climate);
  EXPECT_FALSE(fs::exists(fs::path(named_source).parent_path() / "named.zeb"));

  // The source given as the tool's settings file: refused before anything is done.
  const fs::path settings = folder.path() / "data" / "Nordavell" / "Nordavell.ini";
  fs::create_directories(settings.parent_path());
  fs::copy_file(source, settings);
  const fs::path elsewhere = folder.make_folder("settings");
  run({"import", (elsewhere / "unused.zeb").string(), settings.string(), "all"});
  EXPECT_EQ(result.status, 1) << errors;
  EXPECT_NE(errors.find("error: " + settings.string() + ": cannot be written: " +
                        test_support::same_file_refusal(settings.string()) + "; nothing is done\n"),
            std::string::npos)
      << errors;
  EXPECT_EQ(file_text(settings), climate);
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(Nordavell_tool, TheCatalogueLiesInTheSuitesMasterSimulationFolder) {
  fs::create_directories(folder.path() / "data/VD_suite");
  std::ofstream(folder.path() / "data/VD_suite/VD_suite.ini")
      << "[VD_suite]\nmaster_simulation_directory=" << (folder.path() / "m/Simulation").string() << "\n";
  make_catalogue(folder.path() / "m");  // <master>/Database/Weather/Nordavell, not on drive C:
  run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_EQ(result.output.find("Unable to find the file"), std::string::npos) << result.output;
  EXPECT_TRUE(fs::exists(folder.path() / "3012345.loc"));
}

TEST_F(Nordavell_tool, AMissingOrDamagedCatalogueIsNamedAndTheImportStillRuns) {
  const fs::path table =
      folder.path() / "c" / "Simulation" / "Database" / "Weather" / "Nordavell" / "StationCatOct20_99.dbf";
  const struct {
    const char *form;  // how the catalogue is spoilt
    std::string on_output, on_errors;
  } cases[] = {
      {"missing",
       "Unable to find the file: " + table.string() +
           "\n This file is not required, however if it is available,\n"
           " The import mode may be able to create a location parameter file.\n",
       ""},
      {"truncated", "", table.string() + ": the station catalogue is damaged"},
      {"text", "", table.string() + ": the station catalogue does not read as a dBase table"},
      {"folder", "", table.string() + ": the station catalogue is not a file"},
      {"other fields", "", table.string() + ": the station catalogue has no field STATIONID"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.form);
    fs::remove_all(folder.path() / "c" / "Simulation");
    const std::string form = c.form;
    if (form == "truncated") make_catalogue(folder.path() / "c", "truncated");
    fs::create_directories(table.parent_path());
    if (form == "text") std::ofstream(table) << std::string(300, 'x') << '\n';
    if (form == "folder") fs::create_directories(table);
    if (form == "other fields") fs::copy_file(SUITE_SOURCE_DIR "/orvex/dbase/testdata/stations.dbf", table);
    for (const char *name : {"3012345.zeb", "3012345.loc"}) fs::remove(folder.path() / name);
    run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
    EXPECT_EQ(result.status, 0) << errors;
    EXPECT_TRUE(fs::exists(folder.path() / "3012345.zeb"));
    EXPECT_FALSE(fs::exists(folder.path() / "3012345.loc"));
    EXPECT_NE(result.output.find(c.on_output), std::string::npos) << result.output;
    EXPECT_NE(errors.find(c.on_errors), std::string::npos) << errors;
  }
}

TEST(Nordavell, ElementLinesRoundTrip) {
  std::string cause;
  const std::string line =
      "3012345199901001" + std::string("-00103 ") + std::string(30 * 7, '0').replace(0, 7, "000001E");
  const auto parsed = Nordavell::parse_element_line(line.substr(0, 233), cause);
  ASSERT_TRUE(parsed) << cause;
  EXPECT_NEAR(parsed->values[0], -10.3f, 1e-5f);
  EXPECT_EQ(parsed->qualities[1], 1);
  // 10.3 / 0.1 is 102.99999 in float: still written as 103.
  EXPECT_EQ(Nordavell::element_record_line("3012345", Nordavell::Record_kind::daily_by_month, 1999, 1, 1, 1,
                                           parsed->values, parsed->qualities)
                .substr(0, 30),
            line.substr(0, 30));
  // A value without a valid quality is the layout's missing value, whatever is stored.
  EXPECT_EQ(Nordavell::element_record_line("45", Nordavell::Record_kind::hourly, 2001, 2, 3, 76, {1.0f, 2.0f, 3.0f},
                                           {130, 128, 1}),
            "00004520010203076-99999M-99999M000003E");
  const char flags[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int qualities[] = {0,   0,   1,   130, 3,   1, 1, 0, 0, 0, 0, 130, 130, 130,
                           191, 191, 191, 191, 191, 0, 0, 0, 0, 0, 1, 1,   1};
  for (std::size_t i = 0; i < sizeof qualities / sizeof *qualities; ++i)
    EXPECT_EQ(Nordavell::flag_conversion(flags[i]), qualities[i]) << flags[i];
  EXPECT_EQ(Nordavell::element_conversion(76).description, "Wind Speed - U2A Anemometer");
  EXPECT_EQ(Nordavell::element_conversion(122).description, "Cloud layer 4: Height");
  EXPECT_EQ(Nordavell::element_conversion(173).units_code, 0u);
  EXPECT_EQ(Nordavell::element_conversion(40).var_code, 0xA8000000u);
}

// Every magnitude, and every byte in every digit place, reads as the text's
// decimal number or refuses the line.
TEST(Nordavell, ValueGroupsReadAsTheirDecimalDigits) {
  const std::string head = "3012345199901001";
  const float factor = Nordavell::element_conversion(1).normalization_factor;
  std::string line = head;
  for (int day = 0; day < 31; ++day) line += "-12345E";
  ASSERT_EQ(line.size(), 233u);
  Nordavell::Element_line parsed;
  std::string cause;
  char digits[6];
  for (int magnitude = 0; magnitude <= 99999; ++magnitude) {
    std::snprintf(digits, sizeof digits, "%05d", magnitude);
    line.replace(head.size() + 7 * (magnitude % 31) + 1, 5, digits);
    ASSERT_TRUE(Nordavell::parse_element_line(line, parsed, cause)) << digits << ": " << cause;
    ASSERT_EQ(parsed.values[magnitude % 31], -(static_cast<float>(magnitude) * factor)) << digits;
    ASSERT_EQ(parsed.qualities[magnitude % 31], magnitude == 99999 ? 130 : Nordavell::flag_conversion('E')) << digits;
    line.replace(head.size() + 7 * (magnitude % 31) + 1, 5, "12345");
  }
  for (std::size_t place = 0; place < 5; ++place)
    for (int byte = 0; byte < 256; ++byte) {
      std::string changed = line;
      changed[head.size() + 7 * 30 + 1 + place] = static_cast<char>(byte);
      const bool digit = ORVEX::ascii::is_digit(static_cast<char>(byte));
      EXPECT_EQ(Nordavell::parse_element_line(changed, parsed, cause), digit) << place << " " << byte;
      if (!digit) {
        EXPECT_EQ(cause, "value 31 is not 5 digits");
        continue;
      }
      std::string expected = "12345";
      expected[place] = static_cast<char>(byte);
      EXPECT_EQ(parsed.values[30], -(static_cast<float>(std::stoi(expected)) * factor)) << expected;
    }
  // The first group that is no number is named.
  std::string two_wrong = line;
  two_wrong[head.size() + 7 * 19 + 3] = 'x';
  two_wrong[head.size() + 7 * 4 + 5] = ' ';
  EXPECT_FALSE(Nordavell::parse_element_line(two_wrong, parsed, cause));
  EXPECT_EQ(cause, "value 5 is not 5 digits");
}

}  // namespace
