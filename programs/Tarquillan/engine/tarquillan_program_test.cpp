#include "programs/Tarquillan/engine/tarquillan_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/parameters/testdata/written_document.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The program on a folder of stations that also holds the target (skipped
// as a source at distance 0), started as the front end starts it.
TEST(Tarquillan, FillsTheTargetOfTheResponseFile) {
  ORVEX::Document_save door = test_support::fixture_door();
  test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path() / "stations";
  fs::create_directories(folder);
  const Geolocation target = target_point(), near = north_of_target(10, 100.0f, "station \"A\""),
                    far = north_of_target(20);
  write_database(folder / "target.ZEB", &target, {{2000100, tmax, 5, 0}});
  write_database(folder / "a.ZEB", &near, {{2000100, tmax, 99}, {2000101, tmax, 10}});
  write_database(folder / "b.zeb", &far, {{2000101, tmax, 20}});
  ZEB_database_interpolate_data_record response;
  response.source_directory = folder.string();
  response.target_ZEB_filename = (folder / "target.ZEB").string();
  const std::string rsp = (temporary.path() / "run.rsp").string();
  ASSERT_TRUE(response.write(door, rsp));
  const test_support::Program_output run = test_support::run_program({TARQUILLAN_PROGRAM, rsp, rsp});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Source files:3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("out of range:" + (folder / "target.ZEB").string()), std::string::npos);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000100).value, 5.0f);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000100).quality, 0);
  EXPECT_NEAR(read_back(folder / "target.ZEB", tmax, 2000101).value, 12.0f, 1e-3);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000101).quality, 2);
  // Each station line of the log is three tab-separated fields, as a
  // tab-separated reader takes them.
  const test_support::Program_output fields =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import csv, sys\n"
                                 "for row in csv.reader(open(sys.argv[1], newline=''), delimiter='\\t'):\n"
                                 "    if len(row) == 3: print(repr(row[0]), repr(row[1]), round(float(row[2])))\n",
                                 (folder / "target.ZEB.stations_log").string()});
  ASSERT_EQ(fields.status, 0) << fields.output;
  EXPECT_EQ(fields.output, "'" + (folder / "a.ZEB").string() + "' 'station \"A\"' 10\n" + "'" +
                               (folder / "b.zeb").string() + "' 'station' 20\n")
      << read_text(folder / "target.ZEB.stations_log");
}

// Relative names in the response file are names in its folder, wherever
// the program is started.
TEST(Tarquillan, RelativeNamesAreInTheResponseFilesFolder) {
  test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path() / "stations";
  fs::create_directories(folder);
  const Geolocation target = target_point(), near = north_of_target(10);
  write_database(folder / "target.ZEB", &target, {{2000100, tmax, 5, 0}});
  write_database(folder / "a.ZEB", &near, {{2000101, tmax, 10}});
  const fs::path rsp = temporary.path() / "run.rsp";
  std::ofstream(rsp) << "[ZEB_database_interpolate]\nsource_directory=stations\n"
                        "target_ZEB_filename=stations/target.ZEB\n";
  const test_support::Program_output run = test_support::run_program({TARQUILLAN_PROGRAM, rsp.string()}, {}, "/");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NEAR(read_back(folder / "target.ZEB", tmax, 2000101).value, 10.0f, 1e-3);
}

// Each refusal: exit status 1, the file and cause on standard error,
// nothing written.
TEST(Tarquillan, RefusesBadInput) {
  ORVEX::Document_save door = test_support::fixture_door();
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  const Geolocation near = north_of_target(10);
  write_database(root / "a.ZEB", &near, {{2000101, tmax, 10}});
  write_database(root / "unlocated.ZEB", nullptr, {{2000101, tmax, 1}});
  // A location record that holds only an identifier: no place either.
  Geolocation named_only;
  named_only.station_ID = "1018610";
  named_only.presence = Geolocation::station_ID_present;
  write_database(root / "named_only.ZEB", &named_only, {{2000101, tmax, 1}});
  std::ofstream(root / "plain.txt") << "x";
  std::ofstream(root / "damaged.rsp", std::ios::binary) << std::string("\0\x01\x02", 3);
  const auto response_for = [&](const std::string &name, const std::string &target) {
    ZEB_database_interpolate_data_record response;
    response.source_directory = root.string();
    response.target_ZEB_filename = target;
    const std::string rsp = (root / name).string();
    response.write(door, rsp);
    return rsp;
  };
  struct Case {
    std::vector<std::string> arguments;
    const char *message;
  };
  const Case cases[] = {
      {{}, "Usage: Tarquillan <response file>"},
      {{(root / "missing.rsp").string()}, "missing.rsp"},
      {{(root / "damaged.rsp").string()}, "damaged.rsp holds a NUL byte"},
      {{response_for("unlocated.rsp", (root / "unlocated.ZEB").string())},
       "Aborting interpolation: Target ZEB file is not geolocated."},
      {{response_for("named_only.rsp", (root / "named_only.ZEB").string())},
       "Aborting interpolation: Target ZEB file is not geolocated."},
      {{response_for("absent.rsp", (root / "absent.ZEB").string())}, "absent.ZEB"},
      {{response_for("under_file.rsp", (root / "plain.txt" / "t.ZEB").string())}, "plain.txt/t.ZEB"},
  };
  const std::string unlocated_before = read_text(root / "unlocated.ZEB"),
                    named_only_before = read_text(root / "named_only.ZEB");
  for (const Case &c : cases) {
    std::vector<std::string> words{TARQUILLAN_PROGRAM};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    const test_support::Program_output run = test_support::run_program(words, test_support::Error_output{true, {}});
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(read_text(root / "unlocated.ZEB"), unlocated_before);
  EXPECT_EQ(read_text(root / "named_only.ZEB"), named_only_before);
  EXPECT_FALSE(fs::exists(root / "absent.ZEB"));
}

namespace {

// A folder with one station 10 km north of the target point and the
// response that makes a database for the point (out/t.ZEB); the parts of
// the response a case changes are its arguments.
struct Point_run {
  Point_run() {
    fs::create_directories(root / "st");
    fs::create_directories(root / "none");
    const Geolocation near = north_of_target(10);
    write_database(root / "st" / "a.ZEB", &near, {{2000100, tmax, 10}, {2000101, tmax, 11}});
    std::ofstream(root / "outside.txt") << "OUTSIDE\n";
  }
  std::string response(const std::string &radius = "50", const std::string &latitude = "10",
                       const std::string &sources = "st", const std::string &name = "a.rsp") const {
    const fs::path file = root / name;
    std::ofstream(file) << "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=" << radius
                        << "\ntarget_mode=1\nsource_mode=0\nsource_directory=" << sources
                        << "\ntarget_ZEB_filename=out/t.ZEB\n[geolocation]\nstation_name=Point\nlatitude=" << latitude
                        << "\nlongitude=20\nelevation=100\n";
    return file.string();
  }
  // The program under a time limit (a wait on a FIFO fails the run), its
  // messages with its output.
  test_support::Program_output run(const std::vector<std::string> &words) const {
    std::vector<std::string> argv{"timeout", "20", TARQUILLAN_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(argv, test_support::Error_output{true, {}}, root.string());
  }

  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
};

}  // namespace

// What stands where the target or its log goes: a refused run names it with
// the cause and leaves every file as it was (no log either); a link where the
// log goes is replaced, the file it named untouched.
TEST(Tarquillan, WritesItsOutputsOnlyInPlaceOfFilesOrLinks) {
  struct Case {
    const char *what;
    std::function<void(const fs::path &out)> prepare;
    const char *message;  // none: the run succeeds
  };
  const auto fifo = [](const fs::path &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; };
  const Case cases[] = {
      {"a text file at the target", [](const fs::path &out) { std::ofstream(out / "t.ZEB") << "precious notes\n"; },
       "/out/t.ZEB: it is not a ZEB database"},
      {"an empty file at the target", [](const fs::path &out) { std::ofstream(out / "t.ZEB").flush(); },
       "/out/t.ZEB: the file is empty"},
      {"a folder at the target", [](const fs::path &out) { fs::create_directory(out / "t.ZEB"); },
       "/out/t.ZEB: Is a directory"},
      {"a FIFO at the target", [&](const fs::path &out) { fifo(out / "t.ZEB"); },
       "/out/t.ZEB: not a regular file: a FIFO"},
      {"a FIFO as the log", [&](const fs::path &out) { fifo(out / "t.ZEB.stations_log"); },
       "/out/t.ZEB.stations_log: not a regular file: a FIFO"},
      {"a folder as the log", [](const fs::path &out) { fs::create_directory(out / "t.ZEB.stations_log"); },
       "/out/t.ZEB.stations_log: Is a directory"},
      {"a link to a FIFO as the log",
       [&](const fs::path &out) {
         fifo(out / "fifo");
         fs::create_symlink("fifo", out / "t.ZEB.stations_log");
       },
       "/out/t.ZEB.stations_log: not a regular file: a FIFO"},
      {"a link to a file outside as the log",
       [](const fs::path &out) { fs::create_symlink("../outside.txt", out / "t.ZEB.stations_log"); }, nullptr},
  };
  for (const Case &c : cases) {
    Point_run point;
    const std::string rsp = point.response();
    fs::create_directory(point.root / "out");
    c.prepare(point.root / "out");
    const auto before = test_support::folder_snapshot(point.root);
    const test_support::Program_output run = point.run({rsp});
    if (c.message) {
      EXPECT_EQ(run.status, 1) << c.what << '\n' << run.output;
      EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << '\n' << run.output;
      EXPECT_EQ(test_support::folder_snapshot(point.root), before) << c.what;
      continue;
    }
    EXPECT_EQ(run.status, 0) << c.what << '\n' << run.output;
    EXPECT_EQ(read_text(point.root / "outside.txt"), "OUTSIDE\n") << c.what;
    EXPECT_FALSE(fs::is_symlink(point.root / "out" / "t.ZEB.stations_log")) << c.what;
    EXPECT_NE(read_text(point.root / "out" / "t.ZEB.stations_log").find("/out/t.ZEB\n"), std::string::npos) << c.what;
  }
  // The log of a target without a geolocation goes in place of a link the same way.
  Point_run point;
  write_database(point.root / "unlocated.ZEB", nullptr, {{2000100, tmax, 1}});
  std::ofstream(point.root / "update.rsp") << "[ZEB_database_interpolate]\nsource_directory=st\n"
                                              "target_ZEB_filename=unlocated.ZEB\n";
  fs::create_symlink("outside.txt", point.root / "unlocated.ZEB.stations_log");
  const test_support::Program_output run = point.run({(point.root / "update.rsp").string()});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(read_text(point.root / "outside.txt"), "OUTSIDE\n");
  EXPECT_FALSE(fs::is_symlink(point.root / "unlocated.ZEB.stations_log"));
  EXPECT_EQ(read_text(point.root / "unlocated.ZEB.stations_log").rfind("Aborting interpolation", 0), 0u);

  // A point's database on a link is updated through it: the link stays, and
  // the database it names takes the run.
  Point_run linked;
  const std::string rsp = linked.response();
  ASSERT_EQ(linked.run({rsp}).status, 0);
  fs::rename(linked.root / "out" / "t.ZEB", linked.root / "kept.ZEB");
  fs::create_symlink("../kept.ZEB", linked.root / "out" / "t.ZEB");
  const test_support::Program_output rerun = linked.run({rsp});
  EXPECT_EQ(rerun.status, 0) << rerun.output;
  EXPECT_TRUE(fs::is_symlink(linked.root / "out" / "t.ZEB"));
  EXPECT_NEAR(read_back(linked.root / "kept.ZEB", tmax, 2000101).value, 11.0f, 1e-3);
}

// A folder among the sources that bears a database's name is skipped with
// its cause; the run goes on with the others.
TEST(Tarquillan, NamesASourceThatIsAFolder) {
  Point_run point;
  fs::create_directory(point.root / "st" / "b.ZEB");
  const test_support::Program_output run = point.run({point.response()});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("/st/b.ZEB: it is a folder"), std::string::npos) << run.output;
  EXPECT_NEAR(read_back(point.root / "out" / "t.ZEB", tmax, 2000101).value, 11.0f, 1e-3);
}

// A run that would write no target says why and exits 1 leaving no file or
// folder; numbers that cannot be used and words other than the response
// file are refused before anything is read or written.
TEST(Tarquillan, RefusesARunThatWritesNothing) {
  struct Case {
    const char *what;
    std::function<std::vector<std::string>(const Point_run &)> words;
    const char *message;
  };
  const Case cases[] = {
      {"an empty source folder", [](const Point_run &p) { return std::vector{p.response("50", "10", "none")}; },
       "/out/t.ZEB: no station in range"},
      {"every source out of range", [](const Point_run &p) { return std::vector{p.response("5")}; },
       "/out/t.ZEB: no station in range"},
      {"a latitude that is no number", [](const Point_run &p) { return std::vector{p.response("50", "abc")}; },
       "a.rsp: latitude=abc is not a number"},
      {"a radius below 0", [](const Point_run &p) { return std::vector{p.response("-5")}; },
       "a.rsp: within_radius=-5: the radius must be above 0 km"},
      {"a radius of 0", [](const Point_run &p) { return std::vector{p.response("0")}; },
       "a.rsp: within_radius=0: the radius must be above 0 km"},
      {"a radius that is no whole number", [](const Point_run &p) { return std::vector{p.response("5O")}; },
       "a.rsp: within_radius=5O is not a whole number"},
      {"an option after the response file",
       [](const Point_run &p) {
         return std::vector<std::string>{p.response(), "--bogus"};
       },
       "error: unknown option --bogus"},
      {"an option before the response file",
       [](const Point_run &p) {
         return std::vector<std::string>{"--bogus", p.response()};
       },
       "error: unknown option --bogus"},
      {"a second word",
       [](const Point_run &p) {
         return std::vector<std::string>{p.response(), "other.rsp"};
       },
       "error: a word too many: other.rsp"},
      {"an empty word after it, as a script's empty variable gives",
       [](const Point_run &p) {
         return std::vector<std::string>{p.response(), ""};
       },
       "error: a word too many: \"\" (an empty word)"},
  };
  for (const Case &c : cases) {
    Point_run point;
    const std::vector<std::string> words = c.words(point);
    const auto before = test_support::folder_snapshot(point.root);
    const test_support::Program_output run = point.run(words);
    EXPECT_EQ(run.status, 1) << c.what << '\n' << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << '\n' << run.output;
    EXPECT_EQ(test_support::folder_snapshot(point.root), before) << c.what;
  }
  Point_run point;
  const std::string rsp = point.response();
  const test_support::Program_output help = point.run({rsp, "--help"});
  EXPECT_EQ(help.status, 0) << help.output;
  EXPECT_EQ(help.output.rfind("Usage: Tarquillan <response file>", 0), 0u) << help.output;
  EXPECT_FALSE(fs::exists(point.root / "out"));
}

// A run under a bound on its memory too small for it says so and ends as a
// failure, leaving neither the target's lock nor its working file; a bound
// that leaves it room is met, whatever threads the run starts.
TEST(Tarquillan, ARunWithTooLittleMemorySaysSoAndLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized program reserves more address space than any bound here allows";
#else
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "no prlimit (util-linux) to bound the run's memory";
  test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path() / "stations";
  fs::create_directories(folder);
  fs::create_directories(temporary.path() / "out");
  // Enough sources for the header walks to be shared out among threads.
  for (int i = 0; i < 40; ++i) {
    const Geolocation near = north_of_target(10 + i);
    write_database(folder / ("s" + std::to_string(i) + ".ZEB"), &near, {{2000100, tmax, float(i)}});
  }
  const fs::path rsp = temporary.path() / "run.rsp";
  std::ofstream(rsp) << "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=500\n"
                        "target_mode=1\nsource_mode=0\nsource_directory=stations\ntarget_ZEB_filename=out/t.ZEB\n"
                        "[geolocation]\nstation_name=Point\nlatitude=10\nlongitude=20\nelevation=100\n";
  const auto run_within = [&](const std::string &bytes) {
    return test_support::run_program({"/usr/bin/prlimit", "--as=" + bytes, TARQUILLAN_PROGRAM, rsp.string()},
                                     test_support::Error_output{true, {}});
  };
  const test_support::Program_output starved = run_within("12000000");
  EXPECT_EQ(starved.status, 1) << starved.output;
  EXPECT_NE(starved.output.find("Tarquillan: the run needs more memory than the system gives it"), std::string::npos)
      << starved.output;
  std::vector<std::string> left;
  for (const fs::directory_entry &entry : fs::directory_iterator(temporary.path() / "out"))
    left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
  const test_support::Program_output roomy = run_within("64000000");
  EXPECT_EQ(roomy.status, 0) << roomy.output;
  EXPECT_TRUE(fs::is_regular_file(temporary.path() / "out/t.ZEB"));
#endif
}
