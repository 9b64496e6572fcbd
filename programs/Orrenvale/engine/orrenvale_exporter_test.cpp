/*
 * Runs the exporter mostly through its command-line entry, on small databases written into
 * temporary folders, and checks the file, the messages and the exit status together. The expected
 * values come from outside the exporter where possible: a stored golden file, the GNU units
 * program, and a Python script that reads the columns back. Other cases check that inputs and
 * neighbouring files survive, and that a failed export leaves no output behind. The golden file
 * depends on the values stored by the shared five-day database, so the two change together.
 */
#include "programs/Orrenvale/engine/orrenvale_exporter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/written_database.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a comparison also sees a difference in line endings.
std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Five days of January 1998; the minimum temperature of the third is missing.
fs::path make_database(const fs::path &folder) {
  const fs::path path = folder / "station.ZEB";
  zeb_test::Written_database writing(path.c_str());
  ZEB_indexed_database db(writing.access());
  for (int d = 1; d <= 5; ++d) {
    // Dates are the year times 1000 plus the day of the year: 1998003 is 3 January 1998.
    const double date = 1998000 + d;
    store(db, ZEB_STD_VC_max_temperature, 0x100, date, 20.0f + d);
    // The gap on day 3 is what the missing-value warning and the golden file's third line rest on.
    if (d != 3) store(db, ZEB_STD_VC_min_temperature, 0x100, date, 10.5f + d);
    // Stored in other units than the export writes, so that conversion is exercised: day 5 holds
    // 12.5 mm, written as 1.250 cm.
    store(db, ZEB_STD_VC_precipitation, 0x2043, date, 2.5f * d);            // millimetres
    store(db, ZEB_STD_VC_wind_speed, 0x16802000, date, 1.0f + 0.559f * d);  // metres per second
    store(db, ZEB_STD_VC_solar_radiation, 0x28804C06, date, 10.0f + d);     // MJ per square metre
  }
  // Finished before the path is returned, as the callers open or copy the file at once.
  db.finish();
  return path;
}

TEST(Orrenvale, TheExportMatchesItsGoldenFileAndNamesTheMissingDays) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  std::ostringstream out, errors;
  ASSERT_EQ(Orrenvale::run({"export", database.string()}, out, errors), 0) << errors.str();
  const std::string written = file_text(folder.path() / "station.met");
  // With UPDATE_GOLDEN set the golden file is replaced first, so the comparison below then
  // compares the output with itself; the new file has to be read by eye.
  if (std::getenv("UPDATE_GOLDEN")) std::ofstream(TESTDATA_DIR "/station.met", std::ios::binary) << written;
  EXPECT_EQ(written, file_text(TESTDATA_DIR "/station.met"));
  // 5 January 1998: " " then " 1 598"; pan evaporation 0.000; wind 3.795 m/s truncated to 379 cm/s.
  EXPECT_EQ(written.substr(4 * 59, 7), "  1 598");
  EXPECT_NE(out.str().find("exporting to file:" + (folder.path() / "station.met").string() + "\n"), std::string::npos);
  EXPECT_NE(errors.str().find("minimum temperature is missing on 1998-01-03, written as 0\n"), std::string::npos)
      << errors.str();
  // Five days of data still export the whole year, so days 6 to 365 are missing too; they are
  // reported as one range, not day by day.
  EXPECT_NE(errors.str().find("maximum temperature is missing on 1998-01-06 to 1998-12-31, written as 0\n"),
            std::string::npos);
}

// An export says on standard error which file it replaces, and only a file
// of that very name: one whose name differs in letter case stays, and the
// output is a new file beside it.
TEST(Orrenvale, SaysWhichFileItReplaces) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  const std::string output = (folder.path() / "station.met").string();
  // Differs from the output's name in letter case only, so the test needs a file system that tells
  // the two apart.
  const std::string mine = folder.write("STATION.MET", "my own notes\n");
  std::ostringstream out, errors;
  ASSERT_EQ(Orrenvale::run({"export", database.string()}, out, errors), 0) << errors.str();
  EXPECT_EQ(errors.str().find("replaced:"), std::string::npos) << errors.str();
  EXPECT_EQ(file_text(mine), "my own notes\n");
  EXPECT_EQ(file_text(output), file_text(TESTDATA_DIR "/station.met"));
  // Emptied so that the message found below can only come from the second run, the first one that
  // finds an output in place.
  errors.str("");
  ASSERT_EQ(Orrenvale::run({"export", database.string()}, out, errors), 0) << errors.str();
  EXPECT_NE(errors.str().find("replaced: " + output + "\n"), std::string::npos) << errors.str();
  EXPECT_EQ(file_text(mine), "my own notes\n");
}

// The output named like the database, by any name the two share, is never
// written over it: the export is refused by name and every file stays.
TEST(Orrenvale, AnOutputNamedLikeTheDatabaseIsRefusedAndEveryFileStays) {
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    test_support::Temporary_folder folder;
    // The database's bytes are planted under the case's input name, while the station.ZEB they
    // were copied from stays in the folder as one more file that must not change.
    const std::string input = test_support::plant_named_like(c, folder.path() / "site.met", folder.path() / "site.ZEB",
                                                             file_text(make_database(folder.path())));
    // Taken after the planting and before the export, so the comparison at the end covers the
    // export alone.
    const auto before = test_support::folder_snapshot(folder.path());
    std::ostringstream out, errors;
    EXPECT_EQ(Orrenvale::run({"export", input}, out, errors), 1) << c.what;
    const std::string output = fs::path(input).replace_extension(".met").string();
    EXPECT_NE(errors.str().find("error: " + output + ": cannot be written: " + test_support::same_file_refusal(input) +
                                "; it is left as it was\n"),
              std::string::npos)
        << c.what << ": " << errors.str();
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << c.what;
  }
}

// Reads the first day back in the export's units and compares it with the stored number times the
// factor from GNU units. The stored numbers are those of day 1 in the shared database: 10 + 1 = 11
// MJ per square metre, 1 + 0.559 = 1.559 m/s and 2.5 mm.
TEST(Orrenvale, TheConvertedUnitsAgreeWithGnuUnits) {
  test_support::Temporary_folder folder;
  ZEB_indexed_database db(make_database(folder.path()).c_str(), true);
  ASSERT_TRUE(db.initialize());
  const struct {
    std::uint32_t variable, units;
    float stored;
    const char *from, *to;
  } cases[] = {{ZEB_STD_VC_solar_radiation, 0x28C2CC00, 11.0f, "MJ/m^2", "cal/cm^2"},
               {ZEB_STD_VC_wind_speed, 0x16802042, 1.559f, "m/s", "cm/s"},
               {ZEB_STD_VC_precipitation, 0x2042, 2.5f, "mm", "cm"}};
  for (const auto &c : cases) {
    std::uint8_t quality = 0;
    const double factor = units_factor(c.from, c.to);
    // Without a factor the expected value would be 0 and the comparison would say nothing, so the
    // test stops here.
    ASSERT_GT(factor, 0.0) << "GNU units (package units) is needed";
    // The tolerance is relative, one part in ten thousand: 155.9 cm/s may be off by about 0.016.
    EXPECT_NEAR(read(db, c.variable, c.units, 1998001, quality), c.stored * factor, 1e-4 * c.stored * factor) << c.to;
  }
}

// Reads the ".met" lines by their columns, as the layout gives them: a
// space, month, day and year in 2 characters each, then precipitation, pan
// evaporation, mean temperature, wind (10 characters each) and radiation (11).
const char met_reader[] =
    "import sys\n"
    "for line in open(sys.argv[1]):\n"
    "    line = line.rstrip('\\n')\n"
    "    assert len(line) == 58 and line[0] == ' ', repr(line)\n"
    "    fields = [line[1 + 6 + 10 * i:1 + 6 + 10 * (i + 1)] for i in range(4)] + [line[47:]]\n"
    "    print(int(line[1:3]), int(line[3:5]), float(fields[2]), int(fields[3]))\n";

// Checks two roundings at once. As a float32, 4.2 m/s is slightly less than 4.2, and cutting its
// product with 100 straight off could give 419, yet 420 is expected; 1.157 m/s is 115.7 cm/s and
// must still become 115. The mean is (20.5 + 10) / 2 = 15.25 where both temperatures exist, and 0
// where one is missing, not the other one alone.
TEST(Orrenvale, WindIsWholeCentimetresAndAMeanWantsBothTemperatures) {
  test_support::Temporary_folder folder;
  const fs::path database = folder.path() / "station.ZEB";
  // Written by the independent ZEB writer: metres per second whose float32
  // lies just below the whole centimetres; day 2 lacks its maximum, day 3 its
  // minimum temperature (quality 130).
  const auto made = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "sys.path.insert(0, sys.argv[2])\n"
       "import zeb_struct as z\n"
       "wind = [4.2, 2.1, 4.7, 8.4, 8.9, 9.4, 0.3, 1.157]\n"
       "n = len(wind)\n"
       "data = z.BOF + z.series(0x20, 1998, 0x1900, z.TMAX, 0x100, [20.5] * n, [0, 130] + [0] * (n - 2))\n"
       "data += z.series(0x20, 1998, 0x1900, z.TMIN, 0x100, [10.0] * n, [0, 0, 130] + [0] * (n - 3))\n"
       "data += z.series(0x20, 1998, 0x1900, 0x01A20001, 0x16802000, wind, [0] * n)\n"
       "open(sys.argv[1], 'wb').write(data)\n",
       database.string(), SUITE_SOURCE_DIR "/zeb/library/testdata"});
  // Stops with the script's own output if the database could not be written, since the later
  // failures would only hide the cause.
  ASSERT_EQ(made.status, 0) << made.output;
  std::ostringstream out, errors;
  ASSERT_EQ(Orrenvale::run({"export", database.string(), "1998", "1998"}, out, errors), 0) << errors.str();
  const auto read =
      test_support::run_program({"/usr/bin/python3", "-c", met_reader, (folder.path() / "station.met").string()});
  ASSERT_EQ(read.status, 0) << read.output;
  // Month, day, mean temperature and wind, as the reader script prints them; days 2 and 3 have the
  // mean 0.0 but keep their wind.
  const std::string lines[] = {"1 1 15.25 420", "1 2 0.0 210",   "1 3 0.0 470",  "1 4 15.25 840",
                               "1 5 15.25 890", "1 6 15.25 940", "1 7 15.25 30", "1 8 15.25 115"};
  // Only the first eight lines are compared; the export goes on to the end of the year.
  std::istringstream shown(read.output);
  for (const std::string &expected : lines) {
    std::string line;
    std::getline(shown, line);
    EXPECT_EQ(line, expected);
  }
  EXPECT_NE(errors.str().find("maximum temperature is missing on 1998-01-02, written as 0\n"), std::string::npos)
      << errors.str();
  EXPECT_NE(errors.str().find("minimum temperature is missing on 1998-01-03, written as 0\n"), std::string::npos);
}

// Pins the exact columns, with a negative wind cut to -12 and the radiation rounded to two
// decimals, 250.126 to 250.13.
TEST(Orrenvale, DayLineFields) {
  const auto day = legacy::ZEB::Export::day_of(1998, 5);
  EXPECT_EQ(Orrenvale::day_line(day, 1.25f, 0.0f, -3.5f, -12.9f, 250.126f),
            "  1 598     1.250     0.000    -3.500       -12     250.13\n");
  // Day 366 exists in the leap year 2004 and is 31 December; month and day fill both their
  // characters, and the year keeps its zero as "04".
  EXPECT_EQ(Orrenvale::day_line(legacy::ZEB::Export::day_of(2004, 366), 0, 0, 0, 0, 0).substr(0, 7), " 123104");
}

// The years asked for are a limit, not a promise: 1990 to 1998 gives only the 365 days of 1998,
// the one year with data, at 58 characters and a newline each.
TEST(Orrenvale, TheYearsNarrowThePeriodAndAnExportOfNothingFails) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  std::ostringstream out, errors;
  EXPECT_EQ(Orrenvale::run({"export", database.string(), "1990", "1998"}, out, errors), 0);
  EXPECT_EQ(file_text(folder.path() / "station.met").size(), 365u * 59u);
  // Removed so that the last check shows the failed export made no file, rather than finding the
  // earlier one.
  fs::remove(folder.path() / "station.met");
  EXPECT_EQ(Orrenvale::run({"export", database.string(), "1999", "2005"}, out, errors), 1);
  EXPECT_NE(errors.str().find("holds no data in the years 1999 to 2005"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() / "station.met"));
}

// Each faulty command line must give status 1 and a message naming its own fault. The databases
// named x.ZEB need not exist, because the command and the years are expected to be refused with
// their own messages first.
TEST(Orrenvale, TheCommandLineIsChecked) {
  const struct {
    std::vector<std::string> words;
    const char *message;
  } cases[] = {
      {{}, "usage: Orrenvale export"},
      {{"export"}, "usage: Orrenvale export"},
      {{"import", "x.ZEB"}, "the command \"import\" is not known"},
      {{"export", "x.ZEB", "19x8"}, "\"19x8\" is no year"},
      {{"export", "x.ZEB", "2000", "1999"}, "comes after the last year"},
      {{"export", "/nonexistent/x.ZEB"}, "/nonexistent/x.ZEB: no such database file"},
  };
  for (const auto &c : cases) {
    std::ostringstream out, errors;
    EXPECT_EQ(Orrenvale::run(c.words, out, errors), 1) << c.message;
    EXPECT_NE(errors.str().find(c.message), std::string::npos) << errors.str();
  }
}

// Starts the built program instead of calling the function, so that the status passed through main
// is tested as well. The sound database in the same folder shows that the program does not fail on
// everything.
TEST(Orrenvale, TheProgramExitsNonZeroOnADamagedDatabase) {
  test_support::Temporary_folder folder;
  const fs::path database = folder.path() / "damaged.ZEB";
  std::ofstream(database, std::ios::binary) << "not a database at all";
  const auto result = test_support::run_program({ORRENVALE_PROGRAM, "export", database.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(fs::exists(folder.path() / "damaged.met"));
  const auto good = test_support::run_program({ORRENVALE_PROGRAM, "export", make_database(folder.path()).string()},
                                              {.merge = false, .file = (folder.path() / "errors").string()});
  EXPECT_EQ(good.status, 0);
}

}  // namespace
