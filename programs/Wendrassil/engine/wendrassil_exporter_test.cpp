#include "programs/Wendrassil/engine/wendrassil_exporter.h"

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

std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the location record of a test database holds.
enum class Location { place, identifier_only, none };

// Three days of January 1998 (the second without minimum humidity), a storm of
// three 15-minute intervals from 90 minutes after midnight of 5 January, and
// a location record with a place, or one that holds only an identifier, or
// none.
fs::path make_database(const fs::path &folder, Location kind = Location::place) {
  const fs::path path = folder / "plot.ZEB";
  zeb_test::Written_database writing(path, zeb_test::Written_database::Start::empty);
  ZEB_indexed_database db(writing.access());
  if (kind != Location::none) {
    auto location = std::make_unique<ZEB_location_record>();
    ::Geolocation &where = location->ref_geolocation();
    if (kind == Location::identifier_only) {
      where.station_ID = "1018610";
      where.presence = ::Geolocation::station_ID_present;
    } else {
      where.station_name = "Valley plot";
      where.state = "Colorado";
      where.latitude = 40.5f;
      where.longitude = -104.75f;
      where.elevation = 1524.0f;
    }
    db.take_location_record(std::move(location));
  }
  for (int d = 1; d <= 3; ++d) {
    const double date = 1998000 + d;
    store(db, ZEB_STD_VC_max_temperature, 0x100, date, 5.0f + d);
    store(db, ZEB_STD_VC_min_temperature, 0x100, date, -4.25f + d);
    store(db, ZEB_STD_VC_wind_speed, 0x16802000, date, 2.0f * d);         // m/s
    store(db, ZEB_STD_VC_solar_radiation, 0x28804C06, date, 8.125f + d);  // MJ/m2
    store(db, ZEB_STD_VC_max_relative_humidity, 0x3, date, 95.0f);
    if (d != 2) store(db, ZEB_STD_VC_min_relative_humidity, 0x3, date, 40.0f + d);
  }
  bool created = false;
  const ZEB_data_record_creation_layout storm(ZEB_data_set_date_time_var_units, ZEB_STD_VC_precipitation, 0x2043,
                                              0x140F, 0, ZEB_measured);
  db.set_vector({1.0f, 2.5f, 0.5f}, 1998005 + 90.0 / 1440.0, 0x2043, ZEB_measured, storm, created);
  db.finish();
  return path;
}

TEST(Wendrassil, BothFilesMatchTheirGoldenFiles) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  std::ostringstream out, errors;
  ASSERT_EQ(Wendrassil::run({"export", database.string(), "1990", "2010"}, out, errors), 0) << errors.str();
  for (const char *name : {"plot.met", "plot.brk"}) {
    const std::string written = file_text(folder.path() / name);
    if (std::getenv("UPDATE_GOLDEN")) std::ofstream(std::string(TESTDATA_DIR "/") + name, std::ios::binary) << written;
    EXPECT_EQ(written, file_text(std::string(TESTDATA_DIR "/") + name)) << name;
  }
  // Storm: 4 breakpoints, clock times 90, 105, 120, 135; 4 mm in inches.
  const std::string breakpoints = file_text(folder.path() / "plot.brk");
  EXPECT_NE(
      breakpoints.find("\n1\n 1998  5 4 0  0.1575\n        0.0     90   0.03937  105   0.1378  120   0.1575  135\n"),
      std::string::npos)
      << breakpoints;
  EXPECT_NE(errors.str().find("minimum relative humidity is missing on 1998-01-02, written as 0"), std::string::npos)
      << errors.str();
}

// An export over files already there (another exporter's .met) says which it replaces.
TEST(Wendrassil, SaysWhichFilesItReplaces) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  std::ofstream(folder.path() / "plot.met") << "another exporter's";
  std::ostringstream out, errors;
  ASSERT_EQ(Wendrassil::run({"export", database.string(), "1998", "1998"}, out, errors), 0) << errors.str();
  EXPECT_NE(errors.str().find("replaced: " + (folder.path() / "plot.met").string() + "\n"), std::string::npos)
      << errors.str();
  EXPECT_EQ(errors.str().find("replaced: " + (folder.path() / "plot.brk").string()), std::string::npos);
}

// An output that cannot be written is named with its cause, and neither is written.
TEST(Wendrassil, AnOutputThatCannotBeWrittenIsNamedWithItsCause) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path());
  fs::create_directory(folder.path() / "plot.met");
  std::ostringstream out, errors;
  EXPECT_EQ(Wendrassil::run({"export", database.string(), "1998", "1998"}, out, errors), 1);
  EXPECT_NE(
      errors.str().find("error: " + (folder.path() / "plot.met").string() + ": cannot be written: Is a directory\n"),
      std::string::npos)
      << errors.str();
  EXPECT_FALSE(fs::exists(folder.path() / "plot.brk"));
  EXPECT_EQ(out.str(), "");
}

// An output named like the database, by any name the two share, is never
// written over it: the export is refused by name, neither output is made and
// every file stays.
TEST(Wendrassil, AnOutputNamedLikeTheDatabaseIsRefusedAndEveryFileStays) {
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    test_support::Temporary_folder folder;
    const std::string input = test_support::plant_named_like(c, folder.path() / "site.brk", folder.path() / "site.ZEB",
                                                             file_text(make_database(folder.path())));
    const auto before = test_support::folder_snapshot(folder.path());
    std::ostringstream out, errors;
    EXPECT_EQ(Wendrassil::run({"export", input, "1998", "1998"}, out, errors), 1) << c.what;
    const std::string output = fs::path(input).replace_extension(".brk").string();
    EXPECT_NE(errors.str().find("error: " + output + ": cannot be written: " + test_support::same_file_refusal(input) +
                                "; it is left as it was\n"),
              std::string::npos)
        << c.what << ": " << errors.str();
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << c.what;
  }
}

TEST(Wendrassil, TheInchFactorAgreesWithGnuUnits) {
  const double factor = units_factor("mm", "inch");
  ASSERT_GT(factor, 0.0) << "GNU units (package units) is needed";
  EXPECT_NEAR(factor, 0.03937007874015748, 1e-9);  // units prints 8 significant digits
}

// A database without a place for the header, by no location record or by
// one that holds only an identifier, is refused with one message: no header
// with invented coordinates is written.
TEST(Wendrassil, ADatabaseWithoutAPlaceWritesNothing) {
  for (const Location kind : {Location::none, Location::identifier_only}) {
    SCOPED_TRACE(kind == Location::none ? "no location record" : "an identifier only");
    test_support::Temporary_folder folder;
    const fs::path database = make_database(folder.path(), kind);
    std::ostringstream out, errors;
    EXPECT_EQ(Wendrassil::run({"export", database.string(), "1998", "1998"}, out, errors), 1);
    EXPECT_EQ(errors.str(),
              "error: " + database.string() + ": holds no location record with a place; nothing written\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(fs::exists(folder.path() / "plot.met"));
    EXPECT_FALSE(fs::exists(folder.path() / "plot.brk"));
  }
}

TEST(Wendrassil, AnExportThatWritesNothingFails) {
  test_support::Temporary_folder folder;
  const fs::path database = make_database(folder.path(), Location::none);
  std::ostringstream out, errors;
  EXPECT_EQ(Wendrassil::run({"export", database.string(), "2000", "2001"}, out, errors), 1);
  EXPECT_NE(errors.str().find("holds no data in the years 2000 to 2001"), std::string::npos);
  EXPECT_EQ(Wendrassil::run({"export", database.string(), "1998"}, out, errors), 1);
  EXPECT_NE(errors.str().find("usage: Wendrassil export"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder.path() / "plot.met"));
  EXPECT_FALSE(fs::exists(folder.path() / "plot.brk"));
  const auto result = test_support::run_program({WENDRASSIL_PROGRAM, "import", database.string(), "1998", "1998"},
                                                {.merge = true, .file = {}});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("only export is supported"), std::string::npos);
}

}  // namespace
