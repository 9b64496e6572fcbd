#include "programs/Tarvessin/engine/interpolation_front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarvessin/engine/testdata/station_database.h"

namespace {

namespace fs = std::filesystem;
using namespace Tarvessin;

using tarvessin_test::station_at;
using tarvessin_test::write_database;

void write_station(const fs::path &path, float latitude, float longitude, bool located = true) {
  const Geolocation location = station_at(latitude, longitude);
  write_database(path, located ? &location : nullptr);
}

std::string file_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> names_in(const fs::path &folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A front end whose engine is a stand-in: it records each run's target and
// arguments and ends with the status that the target's name asks for
// ("fail" in it: 1, with engine_says as its last line on standard error),
// making the target when it succeeds.
struct Harness {
  Harness() {
    engine = (temporary.path() / "Tarquillan").string();
    std::ofstream(engine) << "stand-in";
    front_end.response_file = (temporary.path() / "run.rsp").string();
  }
  fs::path folder(const std::string &name) const {
    fs::create_directories(temporary.path() / name);
    return temporary.path() / name;
  }
  // Create mode into the folder of the name, which it answers.
  fs::path create_into(const std::string &name) {
    record.target_directory = folder(name).string();
    record.target_mode = 1;
    return folder(name);
  }
  test_support::Temporary_folder temporary;
  ZEB_database_interpolate_data_record record;
  std::string engine;
  std::vector<std::string> targets, messages, progress, notes;
  std::vector<std::vector<std::string>> argvs;
  std::string engine_says;
  bool answer = true;
  Front_end front_end{record, "", {}};
  Front_end make() {
    Front_end::Services services;
    services.inform = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + ": " + text);
    };
    services.ask = [this](const std::string &text, const std::string &) {
      messages.push_back("asked: " + text);
      return answer;
    };
    services.save_response = [] { return true; };
    services.note = [this](const std::string &line) { notes.push_back(line); };
    services.progress = [this](std::size_t done, std::size_t count) {
      progress.push_back(std::to_string(done) + "/" + std::to_string(count));
    };
    services.run_waiting = [this](const std::vector<std::string> &argv) -> platform::os::Ended_program {
      argvs.push_back(argv);
      targets.push_back(record.target_ZEB_filename);
      if (record.target_ZEB_filename.find("fail") != std::string::npos) return {1, engine_says};
      if (!fs::exists(record.target_ZEB_filename)) std::ofstream(record.target_ZEB_filename) << "made";
      return {0, {}};
    };
    Front_end made(record, engine, services);
    made.response_file = front_end.response_file;
    return made;
  }
};

}  // namespace

TEST(Front_end, NamesTargetsAsPlainFiles) {
  struct Case {
    const char *identifier;
    const char *prefix;
    float latitude, longitude;
    const char *expected;  // "" for refused
  };
  const Case cases[] = {
      {"", "p", 10.5f, 20.25f, "/t/p10.50000_20.25000.ZEB"},
      {"", "", -12.125f, -30.5f, "/t/-12.12500_-30.50000.ZEB"},
      {"ST-1", "p", 1, 2, "/t/ST-1.ZEB"},
      {"../up", "", 1, 2, ""},
      {"up/../x", "", 1, 2, ""},
      {"a/b\\c:d\te", "", 1, 2, "/t/a_b_c_d_e.ZEB"},
      {"Midpoint between:x and y", "", 1, 2, "/t/Midpoint between_x and y.ZEB"},
      {"..", "", 1, 2, ""},
      {"name ", "", 1, 2, ""},
  };
  for (const Case &c : cases) {
    ZEB_database_interpolate_data_record record;
    record.target_directory = "/t";
    record.target_ZEB_filename_prefix = c.prefix;
    record.geolocation.station_ID = c.identifier;
    record.geolocation.latitude = c.latitude;
    record.geolocation.longitude = c.longitude;
    EXPECT_EQ(compose_target_name(record).value_or(""), c.expected) << c.identifier;
  }
}

TEST(Front_end, MidpointWrapsAcross180) {
  struct Case {
    Point first, second, expected;
  };
  const Case cases[] = {
      {{10, 20}, {12, 22}, {11, 21}},
      {{10, 179}, {12, -179}, {11, 180}},
      {{-5, -170}, {5, 170}, {0, 180}},
      {{0, -179.5}, {0, 178.5}, {0, 179.5}},
  };
  for (const Case &c : cases) {
    const Point middle = midpoint(c.first, c.second);
    EXPECT_NEAR(middle.latitude, c.expected.latitude, 1e-9);
    EXPECT_NEAR(std::fmod(middle.longitude - c.expected.longitude + 540.0, 360.0) - 180.0, 0.0, 1e-9)
        << c.first.longitude << " " << c.second.longitude;
  }
}

TEST(Front_end, GridRowsBecomePoints) {
  const std::vector<std::vector<std::string>> rows{
      {"ID", "Latitude", "Longitude", "Elevation(m)", "Description"},
      {"a", "0.000005", "20", "5", "skipped"},
      {"b", "0.0001", "20", "5", " used "},
      {"c", "", "20", "", "no latitude"},
      {"d", "x", "20", "", "not a number"},
      {"e", "10", "-0.000001", "", "skipped"},
      {"f", "-10.5", "30.25"},
      {"g", "46.7", "-117.1", "abc", "an elevation that is no number"},
      {"h", "46.7", "-117.1", " ", "a blank elevation"},
      {"i", "46.7", "-117.1", "840"},
  };
  std::vector<std::string> skipped;
  const std::vector<Grid_point> points = grid_points(rows, &skipped);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(skipped,
            (std::vector<std::string>{"row 1: a latitude or longitude of 0 marks no point; not run",
                                      "row 3: no latitude; not run", "row 4: latitude \"x\" is no number; not run",
                                      "row 5: a latitude or longitude of 0 marks no point; not run",
                                      "row 7: elevation \"abc\" is no number; not run"}));
  EXPECT_EQ(points[0].identifier, "b");
  EXPECT_EQ(points[0].description, "used");
  EXPECT_DOUBLE_EQ(points[0].latitude, 0.0001);
  EXPECT_EQ(points[1].identifier, "f");
  EXPECT_DOUBLE_EQ(points[1].longitude, 30.25);
  EXPECT_DOUBLE_EQ(points[1].elevation, 0);
  EXPECT_EQ(points[2].identifier, "h");
  EXPECT_DOUBLE_EQ(points[2].elevation, 0);
  EXPECT_DOUBLE_EQ(points[3].elevation, 840);
}

// Update: every target not excluded, by name; copy keeps existing targets;
// a failed run is reported and leaves its line unchecked.
TEST(Front_end, RunsTheEngineOncePerTarget) {
  Harness h;
  const fs::path targets = h.folder("targets"), sources = h.folder("sources");
  std::ofstream(targets / "b.ZEB") << "old b";
  std::ofstream(targets / "a.zeb") << "old a";
  std::ofstream(targets / "x_fail.ZEB") << "old";
  std::ofstream(targets / "notes.txt") << "";
  write_station(sources / "b.ZEB", 10, 20);
  write_station(sources / "c.ZEB", 11, 21);
  h.record.target_directory = targets.string();
  h.record.source_directory = sources.string();
  h.record.excluded_target_ZEB_filenames = {"a.zeb"};
  Front_end update = h.make();
  h.record.copy_or_update_mode = 1;
  update.start_interpolation();
  EXPECT_EQ(h.targets, (std::vector<std::string>{(targets / "b.ZEB").string(), (targets / "x_fail.ZEB").string()}));
  EXPECT_EQ(update.succeeded, std::vector<std::string>{"b.ZEB"});
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_NE(h.messages[0].find("x_fail.ZEB"), std::string::npos);
  EXPECT_EQ(h.argvs[0], (std::vector<std::string>{h.engine, update.response_file, update.response_file}));

  h.targets.clear();
  h.messages.clear();
  h.record.copy_or_update_mode = 0;
  h.record.excluded_target_ZEB_filenames = {(targets / "x_fail.ZEB").string()};
  Front_end copy = h.make();
  copy.start_interpolation();
  std::ifstream kept(targets / "b.ZEB");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "old b");
  EXPECT_TRUE(fs::exists(targets / "c.ZEB"));
  EXPECT_EQ(h.targets, (std::vector<std::string>{(targets / "a.zeb").string(), (targets / "b.ZEB").string(),
                                                 (targets / "c.ZEB").string()}));
  EXPECT_TRUE(h.messages.empty());
}

TEST(Front_end, ReportsAMissingEngineAndFailedPoints) {
  Harness h;
  h.record.target_directory = h.folder("new").string();
  h.record.target_mode = 1;
  h.record.geolocation.station_ID = "fail_here";
  Front_end front_end = h.make();
  front_end.start_interpolation();
  EXPECT_EQ(h.messages.back(),
            "Interpolation completed: Failure (perhaps there were no proximate stations with desired elements)\n" +
                (h.folder("new") / "fail_here.ZEB").string());
  h.record.geolocation.station_ID = "ok";
  front_end.start_interpolation();
  EXPECT_EQ(h.messages.back(), "Interpolation completed: Success");
  // An existing target: asked first; No runs nothing.
  h.answer = false;
  h.targets.clear();
  front_end.start_interpolation();
  EXPECT_EQ(h.messages.back(), "asked: Overwrite/update existing ZEB file?\n" + (h.folder("new") / "ok.ZEB").string());
  EXPECT_TRUE(h.targets.empty());

  fs::remove(h.engine);
  h.messages.clear();
  h.record.geolocation.station_ID = "other";
  EXPECT_FALSE(front_end.run_for_point(false));
  ASSERT_EQ(h.messages.size(), 2u);
  EXPECT_EQ(h.messages[1], "Interpolator engine not found: Could not find the interpolator engine:" + h.engine);
}

// A refused run is said in the engine's own words (the last line of its
// standard error), for the point's dialog and for the failed list of a grid
// run alike; an engine that says nothing leaves the likeliest cause.
TEST(Front_end, AFailedRunIsSaidInTheEnginesOwnWords) {
  Harness h;
  const fs::path targets = h.create_into("t");
  const std::string target = (targets / "fail_H1.ZEB").string();
  h.engine_says = "Cannot write the target database " + target +
                  ": it holds station H1 at 45.8, -117.6, not station H1 at 45.9, -117.7; it is left as it was";
  h.record.geolocation.station_ID = "fail_H1";
  h.record.geolocation.latitude = 45.9f;
  h.record.geolocation.longitude = -117.7f;
  Front_end front_end = h.make();
  EXPECT_FALSE(front_end.run_for_point(true));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back(), "Interpolation completed: Failure: " + h.engine_says + "\n" + target);
  EXPECT_EQ(front_end.engine_said, h.engine_says);

  // The grid's report names each failed target with its cause; a target
  // that succeeded after it carries none over.
  h.messages.clear();
  h.record.generate_points_mode = 1;
  h.record.multiple_points_mode = 0;
  front_end.grid_rows = {{"ID", "Latitude", "Longitude", "Elevation", "Description"},
                         {"fail_H1", "45.9", "-117.7", "", ""},
                         {"H2", "45.5", "-117.5", "", ""}};
  front_end.start_interpolation();
  EXPECT_EQ(h.messages, std::vector<std::string>{"Interpolation completed: The interpolation failed for:\n" + target +
                                                 ": " + h.engine_says});
  EXPECT_TRUE(front_end.engine_said.empty());
}

TEST(Front_end, MidpointOfTwoStationDatabases) {
  Harness h;
  const fs::path folder = h.folder("db");
  write_station(folder / "one.ZEB", 10, 20);
  write_station(folder / "two.ZEB", 12, 22);
  write_station(folder / "none.ZEB", 0, 0, false);
  std::ofstream(folder / "text.ZEB") << "no database";
  // A location record that holds only an identifier: no place.
  Geolocation named_only;
  named_only.station_ID = "1018610";
  named_only.presence = Geolocation::station_ID_present;
  write_database(folder / "named_only.ZEB", &named_only);
  Front_end front_end = h.make();
  std::string name;
  ASSERT_TRUE(front_end.between_location_update((folder / "one.ZEB").string(), (folder / "two.ZEB").string(), name));
  EXPECT_EQ(name, "one_two");
  EXPECT_NEAR(h.record.geolocation.latitude, 11, 1e-5);
  EXPECT_NEAR(h.record.geolocation.longitude, 21, 1e-5);
  EXPECT_EQ(h.record.geolocation.station_ID, "Midpoint between:one and two");
  for (const char *other : {"none.ZEB", "text.ZEB", "named_only.ZEB"}) {
    h.messages.clear();
    EXPECT_FALSE(front_end.between_location_update((folder / "one.ZEB").string(), (folder / other).string(), name));
    EXPECT_EQ(h.messages, std::vector<std::string>{"Geolocation data required: The second station ZEB database file "
                                                   "does not have geolocation information"})
        << other;
    h.messages.clear();
    EXPECT_FALSE(front_end.between_location_update((folder / other).string(), (folder / "two.ZEB").string(), name));
    EXPECT_EQ(h.messages, std::vector<std::string>{"Geolocation data required: The first station ZEB database file "
                                                   "does not have geolocation information"})
        << other;
  }
  EXPECT_NEAR(h.record.geolocation.latitude, 11, 1e-5) << "the point stays as it was";
}

// Copy mode: a source missing from the target folder is copied whole under
// the target's name, leaving no working or lock file; a target of the
// source's station is kept as it is; a target that holds another station
// (by key or by place) is named and left byte for byte, as is a source that
// is no database; a source in the target folder is there already. Every
// target is then updated.
TEST(Front_end, CopyModeCopiesEachSourceWholeAndNeverOverAnotherStation) {
  Harness h;
  const fs::path targets = h.folder("targets"), sources = h.folder("sources");
  const Geolocation a = station_at(10, 20, "A"), b = station_at(30, 40, "B"), c = station_at(50, 60, "C"),
                    other = station_at(0.5f, 0.5f, "OTHER");
  write_database(sources / "a.ZEB", &a);
  write_database(sources / "b.ZEB", &b);
  write_database(sources / "c.ZEB", &c);
  const Geolocation e = station_at(20, 30, "E"), e_elsewhere = station_at(25, 30, "E");
  write_database(sources / "e.ZEB", &e);
  std::ofstream(sources / "text.ZEB") << "no database";
  // B's own database, already there with more than the source holds.
  Geolocation b_named = b;
  b_named.station_name = "kept";
  b_named.presence |= Geolocation::station_name_present;
  write_database(targets / "b.ZEB", &b_named);
  write_database(targets / "c.ZEB", &other);
  write_database(targets / "d.ZEB", &a);
  write_database(targets / "e.ZEB", &e_elsewhere);
  const std::string b_before = file_bytes(targets / "b.ZEB"), c_before = file_bytes(targets / "c.ZEB"),
                    e_before = file_bytes(targets / "e.ZEB");
  h.record.target_directory = targets.string();
  h.record.source_directory = sources.string();
  h.record.source_mode = 0;
  h.record.source_ZEB_filenames = {(targets / "d.ZEB").string()};
  h.record.copy_or_update_mode = 0;
  Front_end front_end = h.make();
  front_end.start_interpolation();
  EXPECT_EQ(h.messages,
            (std::vector<std::string>{
                "Copy failed: Could not copy " + (sources / "c.ZEB").string() + " to " + (targets / "c.ZEB").string() +
                    ": it holds station OTHER at 0.5, 0.5, not station C at 50, 60; it is "
                    "left as it was",
                "Copy failed: Could not copy " + (sources / "e.ZEB").string() + " to " + (targets / "e.ZEB").string() +
                    ": it holds station E at 25, 30, not station E at 20, 30; it is left as "
                    "it was",
                "Copy failed: Could not copy " + (sources / "text.ZEB").string() +
                    ": it is not a ZEB database (it does not begin with the beginning-of-file "
                    "record)"}));
  EXPECT_EQ(file_bytes(targets / "a.ZEB"), file_bytes(sources / "a.ZEB"));
  EXPECT_EQ(file_bytes(targets / "b.ZEB"), b_before);
  EXPECT_EQ(file_bytes(targets / "c.ZEB"), c_before);
  EXPECT_EQ(file_bytes(targets / "e.ZEB"), e_before);
  EXPECT_EQ(names_in(targets), (std::vector<std::string>{"a.ZEB", "b.ZEB", "c.ZEB", "d.ZEB", "e.ZEB"}));
  EXPECT_EQ(front_end.succeeded, (std::vector<std::string>{"a.ZEB", "b.ZEB", "c.ZEB", "d.ZEB", "e.ZEB"}));
}

// In midpoint mode the name the page shows or the user typed names the
// target in the target folder; a name the response file gives comes first.
TEST(Front_end, TheMidpointsTargetIsTheNameOnItsPage) {
  Harness h;
  const fs::path out = h.create_into("out");
  h.record.single_point_mode = 1;
  h.record.geolocation.station_ID = "Midpoint between:one and two";
  const struct {
    const char *typed;
    std::string target;  // empty: refused
  } cases[] = {{"one_two", (out / "one_two.ZEB").string()},
               {" mymid ", (out / "mymid.ZEB").string()},
               {"mymid.zeb", (out / "mymid.ZEB").string()},
               {"sub/mymid", ""},
               {"..", ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    h.targets.clear();
    h.messages.clear();
    Front_end front_end = h.make();
    front_end.midpoint_target_name = c.typed;
    front_end.start_interpolation();
    if (c.target.empty()) {
      EXPECT_TRUE(h.targets.empty());
      EXPECT_EQ(h.messages, std::vector<std::string>{"Target name refused: The target name \"" + std::string(c.typed) +
                                                     "\" cannot name a file"});
    } else {
      EXPECT_EQ(h.targets, std::vector<std::string>{c.target});
    }
    EXPECT_EQ(h.record.target_ZEB_filename, "");
  }
  // The response file's target is the last run's: the page's name is used.
  h.targets.clear();
  h.record.target_ZEB_filename = (h.folder("named") / "given.ZEB").string();
  Front_end front_end = h.make();
  front_end.midpoint_target_name = "mymid";
  front_end.start_interpolation();
  EXPECT_EQ(h.targets, std::vector<std::string>{front_end.midpoint_target().value_or("")});
  EXPECT_EQ(fs::path(h.targets.at(0)).filename(), "mymid.ZEB");
}

// Points of a dBase table made by an outside writer (python3-dbf).
TEST(Front_end, PointsOfADBaseTable) {
  const char *python = "/usr/bin/python3";
  Harness h;
  const std::string table = (h.folder("pts") / "points.dbf").string();
  const test_support::Program_output made =
      test_support::run_program({python, "-B", std::string(TESTDATA_DIR) + "/make_points_dbf.py", table});
  ASSERT_EQ(made.status, 0) << "make_points_dbf.py needs python3-dbfread: " << made.output;
  EXPECT_EQ(dBase_column_names(table).value_or(std::vector<std::string>{}),
            (std::vector<std::string>{"SITE", "LAT", "LON", "ELEV"}));
  h.record.points_dbf_filename = table;
  h.record.ID_field = "SITE";
  h.record.latitude_field = "LAT";
  h.record.longitude_field = "LON";
  h.record.elevation_field = "ELEV";
  h.record.target_directory = h.folder("out").string();
  h.record.target_mode = 1;
  h.record.generate_points_mode = 1;
  h.record.multiple_points_mode = 1;
  Front_end front_end = h.make();
  front_end.start_interpolation();
  EXPECT_EQ(h.targets,
            (std::vector<std::string>{(h.folder("out") / "P1.ZEB").string(), (h.folder("out") / "P_3.ZEB").string()}));
  // The bar's range is the table's records, advanced once per record.
  EXPECT_EQ(h.progress, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
  EXPECT_FALSE(dBase_points(h.record).value_or(std::vector<Table_point>{}).empty());
  h.record.points_dbf_filename = (h.folder("pts") / "missing.dbf").string();
  EXPECT_FALSE(dBase_points(h.record));
  std::ofstream(h.folder("pts") / "damaged.dbf") << "\x03garbage";
  EXPECT_FALSE(dBase_column_names((h.folder("pts") / "damaged.dbf").string()));
}

// Sets the harness's record to run, into a new folder "out" (which it
// gives), each point of a table of the rows given as make_points_dbf.py
// takes them, its identifier, latitude, longitude and elevation columns named.
fs::path run_points_of(Harness &h, const std::string &rows) {
  const std::string table = (h.folder("pts") / "points.dbf").string();
  const test_support::Program_output made = test_support::run_program(
      {"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/make_points_dbf.py", table, rows});
  EXPECT_EQ(made.status, 0) << "make_points_dbf.py needs python3-dbfread: " << made.output;
  h.record.points_dbf_filename = table;
  h.record.ID_field = "SITE";
  h.record.latitude_field = "LAT";
  h.record.longitude_field = "LON";
  h.record.elevation_field = "ELEV";
  const fs::path out = h.create_into("out");
  h.record.generate_points_mode = 1;
  h.record.multiple_points_mode = 1;
  return out;
}

// Two records of one identifier name one target, also at one place with
// another elevation: the second is not run over the first's database, and
// is named, as the grid's rows are.
TEST(Front_end, ADBaseRecordOfAnIdentifierAlreadyRunIsNamedAndNotRun) {
  Harness h;
  const fs::path out =
      run_points_of(h, R"([["P1", 46.7, -117.1, 800.0], ["P1", 46.7, -117.1, 100.0], ["P3", 41.0, -101.0, 0.0],)"
                       R"( ["", 40.0, -100.0, 0.0], ["", 40.0, -100.0, 5.0]])");
  ASSERT_FALSE(::testing::Test::HasFailure());
  Front_end front_end = h.make();
  front_end.start_interpolation();
  const std::string unnamed = (out / "40.00000_-100.00000.ZEB").string();
  EXPECT_EQ(h.targets, (std::vector<std::string>{(out / "P1.ZEB").string(), (out / "P3.ZEB").string(), unnamed}));
  const std::vector<std::string> named{"record 2: the ID P1 of record 1 again; not run",
                                       "record 5: the target " + unnamed + " of record 4 again; not run"};
  EXPECT_EQ(h.notes, named);
  EXPECT_EQ(h.messages, std::vector<std::string>{"Interpolation completed: The interpolation failed for:\n" + named[0] +
                                                 "\n" + named[1]});
  EXPECT_EQ(h.progress, (std::vector<std::string>{"0/5", "1/5", "2/5", "3/5", "4/5", "5/5"}));
}

// A row whose latitude or longitude is blank is no point and is not run:
// it never takes the place of the row before it.
TEST(Front_end, ADBaseRowWithABlankCoordinateIsNoPoint) {
  Harness h;
  const fs::path out =
      run_points_of(h, R"([["P1", 45.0, -100.0, 500.0], ["P2", null, null, null], ["P3", 46.0, null, null],)"
                       R"( ["P4", 47.0, -101.0, null]])");
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::optional<std::vector<Table_point>> points = dBase_points(h.record);
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 4u);
  EXPECT_FLOAT_EQ((*points)[3].location.elevation, 0.0f) << "a blank elevation is not the row before's";
  Front_end front_end = h.make();
  front_end.start_interpolation();
  EXPECT_EQ(h.targets, (std::vector<std::string>{(out / "P1.ZEB").string(), (out / "P4.ZEB").string()}));
}

// A point's target name that the user gave is used as given and kept; a
// name is composed for a point without one, and for each grid point.
// Each point's run composes its own target, or takes the midpoint page's
// name: the target that the last run saved in the response record is never
// run into again (a new point over the old point's database), and the
// question before an existing target names it.
TEST(Front_end, EachPointRunComposesItsTargetAndNeverTakesTheLastRunsTarget) {
  Harness h;
  const fs::path out = h.create_into("out");
  // As a run's save leaves the record: the first point's target in it.
  h.record.target_ZEB_filename = (out / "P1.ZEB").string();
  std::ofstream(out / "P1.ZEB") << "P1's database";
  h.record.geolocation.station_ID = "P2";
  h.record.geolocation.latitude = 40.0f;
  h.record.geolocation.longitude = -100.0f;
  Front_end front_end = h.make();
  front_end.start_interpolation();
  EXPECT_EQ(h.targets, std::vector<std::string>{(out / "P2.ZEB").string()});
  EXPECT_EQ(h.record.target_ZEB_filename, (out / "P1.ZEB").string()) << "the record as it was loaded";

  h.record.single_point_mode = 1;
  front_end.midpoint_target_name = "mymid";
  front_end.start_interpolation();
  EXPECT_EQ(h.targets.back(), (out / "mymid.ZEB").string());

  // A target that is there is asked about by name; No runs nothing.
  h.record.single_point_mode = 0;
  h.record.geolocation.station_ID = "P1";
  h.answer = false;
  h.messages.clear();
  front_end.start_interpolation();
  EXPECT_EQ(h.messages,
            std::vector<std::string>{"asked: Overwrite/update existing ZEB file?\n" + (out / "P1.ZEB").string()});
  EXPECT_EQ(h.targets.size(), 2u);

  // Without an identifier the name is composed from the place.
  h.record.geolocation.station_ID.clear();
  h.record.target_ZEB_filename = (out / "P1.ZEB").string();
  EXPECT_TRUE(front_end.run_for_point(false));
  EXPECT_EQ(h.targets.back(), (out / "40.00000_-100.00000.ZEB").string());
}

// Two grid rows of one identifier name one target: the second is not run
// over the first's database, and is named.
TEST(Front_end, AGridRowOfAnIdentifierAlreadyRunIsNamedAndNotRun) {
  Harness h;
  const fs::path out = h.create_into("out");
  h.record.generate_points_mode = 1;
  h.record.multiple_points_mode = 0;
  Front_end front_end = h.make();
  front_end.grid_rows = {{},
                         {"P1", "46.7", "-117.1", "840", "first"},
                         {"P1", "40", "-100", "0", "second, same ID"},
                         {"P3", "41", "-101", "0", "third"}};
  front_end.start_interpolation();
  EXPECT_EQ(h.targets, (std::vector<std::string>{(out / "P1.ZEB").string(), (out / "P3.ZEB").string()}));
  EXPECT_EQ(h.notes, std::vector<std::string>{"row 2: the ID P1 of row 1 again; not run"});
  EXPECT_EQ(h.messages, std::vector<std::string>{"Interpolation completed: The interpolation failed for:\n"
                                                 "row 2: the ID P1 of row 1 again; not run"});
}

// A grid row that is not run is noted and named at the end of the run, the
// other rows run; a wholly empty row says nothing.
TEST(Front_end, GridRowsNotRunAreNamed) {
  Harness h;
  const fs::path out = h.create_into("out");
  h.record.generate_points_mode = 1;
  Front_end front_end = h.make();
  front_end.grid_rows = {{"ID", "Latitude", "Longitude", "Elevation(m)", "Description"},
                         {"P1", "46.75", "-117.15", "", ""},
                         {"", "46.70", "-117.20", "", ""},
                         {"P3", "abc", "-117.1", "", ""},
                         {"P4", "46.6", "abc", "", ""},
                         {"", " ", "", "", ""},
                         {"P6", "0", "-117.1", "", ""}};
  front_end.start_interpolation();
  EXPECT_EQ(h.targets,
            (std::vector<std::string>{(out / "P1.ZEB").string(), (out / "46.70000_-117.20000.ZEB").string()}));
  const std::string named =
      "The interpolation failed for:\nrow 3: latitude \"abc\" is no number; not run\n"
      "row 4: longitude \"abc\" is no number; not run\n"
      "row 6: a latitude or longitude of 0 marks no point; not run";
  EXPECT_EQ(h.messages, std::vector<std::string>{"Interpolation completed: " + named});
  EXPECT_EQ(h.notes, (std::vector<std::string>{"row 3: latitude \"abc\" is no number; not run",
                                               "row 4: longitude \"abc\" is no number; not run",
                                               "row 6: a latitude or longitude of 0 marks no point; not run"}));
}
