/*
 * Runs the export over fixture folders in two ways. Quessick_run calls Quessick::run in the test's
 * own process, with string streams and a chosen terminal flag, to check progress, reports and page
 * text. Quessick_program starts the built program under a time limit and compares the folder
 * before and after, to check exit status and which files change. Both rely on the same fixture
 * set: seven listed databases, of which a.ZEB and hostile.ZEB carry usable coordinates and five
 * are skipped.
 */
#include "programs/Quessick/engine/quessick_program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/folder_snapshot.h"
#include "programs/Quessick/engine/quessick_test_support.h"

namespace {

namespace fs = std::filesystem;
using quessick_test::fixed_page_lines;
using quessick_test::page_lines;
using quessick_test::read_file;

class Quessick_run : public quessick_test::Temp_folder {
protected:
  // Empties both streams first, so that a test can call it twice and see the output of the last
  // run alone. The settings keep the default web addresses, as these tests read the page as text
  // and do not open it.
  int run(const std::vector<std::string> &arguments, bool on_terminal = false) {
    out.str("");
    errors.str("");
    Quessick::Map_page_settings settings;
    settings.progress_on_terminal = on_terminal;
    return Quessick::run(arguments, settings, out, errors);
  }
  std::string page() const { return read_file(root / "stations/locations_map.htm"); }
  std::ostringstream out;
  std::ostringstream errors;
};

TEST_F(Quessick_run, MapsTheDatabasesWithCoordinatesAndReportsTheSkippedOnes) {
  write_fixtures(root / "stations");
  const std::string folder = (root / "stations").string();
  EXPECT_EQ(run({folder}, true), 0);

  // Progress on a terminal: the header, each taken database overwriting the
  // one before, one line end.
  const std::string shown = out.str();
  EXPECT_EQ(shown.rfind("Identifying locations:\n", 0), 0u);
  EXPECT_TRUE(shown.ends_with("         \r\n"));
  for (const char *name : {"a.ZEB", "hostile.ZEB", "nogeo.ZEB", "nocoord.ZEB", "damaged.ZEB", "nan.ZEB", "inf.ZEB"})
    EXPECT_NE(shown.find(folder + "/" + name + "         \r"), std::string::npos) << name;
  for (const char *name : {"b.zeb", "c.ZEB.bak", "/d.ZEB", "inner.ZEB", "locations_map"})
    EXPECT_EQ(shown.find(name), std::string::npos) << name;
  const std::string reported = errors.str();
  EXPECT_NE(reported.find(folder + "/nogeo.ZEB: no geolocation record, skipped\n"), std::string::npos);
  // A damaged database is named with its fault, not as one without a location.
  EXPECT_NE(reported.find(folder + "/damaged.ZEB: it "), std::string::npos) << reported;
  EXPECT_EQ(reported.find(folder + "/damaged.ZEB: no geolocation record"), std::string::npos) << reported;
  // No coordinates, or coordinates that are not numbers: no marker.
  for (const char *name : {"nocoord.ZEB", "nan.ZEB", "inf.ZEB"})
    EXPECT_NE(reported.find(folder + "/" + name + ": the geolocation record holds no coordinates, skipped\n"),
              std::string::npos)
        << name;
  // One line for each skipped database: nogeo, damaged, nocoord, nan and inf.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 5);

  const auto lines = page_lines(page());
  // Two mapped stations, three lines each. Indexes count from 0 and the first marker starts at 52,
  // so the point lines are 52 and 55 and the marker calls 53 and 56.
  ASSERT_EQ(lines.size(), fixed_page_lines + 3u * 2u);
  // This searches the entire page, so its fixed text must not hold these letters either: a script
  // name such as infoWindow would fail the second check.
  EXPECT_EQ(page().find("nan"), std::string::npos);
  EXPECT_EQ(page().find("inf"), std::string::npos);
  // The mean of 40 and 50 and of -120 and -110; a skipped database that still reached the tallies
  // would move it.
  EXPECT_EQ(lines[51], "map.setView(L.latLng( 45,-115), 6);");
  std::vector<std::string> points = {lines[52], lines[55]};
  // The folder listing sets the order of the stations and the test does not rely on it: the points
  // are sorted, and the two marker lines are joined before the search.
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points,
            (std::vector<std::string>{"    var point = L.latLng(40,-120);", "    var point = L.latLng(50,-110);"}));
  const std::string markers = lines[53] + lines[56];
  // NCDC gives orange; "AgriMet and NCDC" too (NCDC is tested first).
  EXPECT_EQ(std::count(lines[53].begin(), lines[53].end(), '\''), 2);
  EXPECT_NE(markers.find("(point,\"orange\",\"North Ridge(WA)\""), std::string::npos);
  EXPECT_NE(markers.find("<B>North Ridge</B> (ID7) - (4567)<BR>USA(840)<BR> WA(53)<BR> Hill County(75)<BR> "
                         "Latitude:40<BR>Longitude:-120<BR>Elevation:766<BR></div>')"),
            std::string::npos);
  EXPECT_NE(markers.find("Elevation:1.23457e+06"), std::string::npos);
}

TEST_F(Quessick_run, ProgressOffATerminalIsOneLinePerDatabase) {
  write_fixtures(root / "stations");
  EXPECT_EQ(run({(root / "stations").string()}), 0);
  const std::string shown = out.str();
  EXPECT_EQ(shown.find('\r'), std::string::npos);
  // The header and one line per listed database, skipped ones included; the extra line end after
  // the loop belongs to the terminal form alone.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1 + 7);
  EXPECT_NE(shown.find("\n" + (root / "stations/a.ZEB").string() + "\n"), std::string::npos);
}

TEST_F(Quessick_run, RunningTwiceGivesTheSamePage) {
  write_fixtures(root / "stations");
  ASSERT_EQ(run({(root / "stations").string()}), 0);
  const std::string first = page();
  ASSERT_EQ(run({(root / "stations").string()}), 0);
  EXPECT_EQ(page(), first);
}

TEST_F(Quessick_run, FolderWithoutMappedStationsWritesNoPageAndFails) {
  fs::create_directories(root / "stations");
  EXPECT_EQ(run({(root / "stations").string()}, true), 1);
  EXPECT_EQ(out.str(), "Identifying locations:\n\n");
  EXPECT_EQ(errors.str(), "No database in " + (root / "stations").string() +
                              " has a geolocation with coordinates; the page " +
                              (root / "stations/locations_map.htm").string() + " was not written\n");
  EXPECT_FALSE(fs::exists(root / "stations/locations_map.htm"));
}

TEST_F(Quessick_run, APageThatCannotBeWrittenIsAFailure) {
  write_fixtures(root / "stations");
  // A folder in the page's place lets the stations be mapped but makes the final rename fail,
  // whatever permissions the test runs with.
  fs::create_directories(root / "stations/locations_map.htm");
  EXPECT_EQ(run({(root / "stations").string()}), 1);
  EXPECT_NE(errors.str().find("Cannot write the page " + (root / "stations/locations_map.htm").string() +
                              ": Is a directory\n"),
            std::string::npos)
      << errors.str();
}

// The program as a user runs it: exit status, standard error, and the files
// of the folder before and after.
class Quessick_program : public quessick_test::Temp_folder {
protected:
  // The two snapshots frame the run. Their keys are paths relative to root, and equal maps are
  // taken to mean that the program left the folder as it was.
  struct Outcome {
    int status;
    std::string output;
    std::string errors;
    std::map<std::string, std::uint64_t> before;
    std::map<std::string, std::uint64_t> after;
  };
  Outcome run_program(const std::vector<std::string> &arguments) {
    // timeout ends the program after 60 seconds, so a run that blocks turns into a failed status
    // instead of a hung test.
    std::vector<std::string> argv{"timeout", "60", QUESSICK_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Standard error goes to a file outside root; inside, it would show up in the second snapshot
    // as a change.
    const fs::path errors = errors_folder.path() / "stderr";
    Outcome outcome;
    outcome.before = test_support::folder_snapshot(root);
    const test_support::Program_output ran = test_support::run_program(argv, {false, errors.string()});
    outcome.status = ran.status;
    outcome.output = ran.output;
    outcome.errors = read_file(errors);
    outcome.after = test_support::folder_snapshot(root);
    return outcome;
  }
  test_support::Temporary_folder errors_folder;
};

TEST_F(Quessick_program, WrongArgumentsAreOneLineOnStandardError) {
  const std::string missing = (root / "missing").string();
  const std::string plain = (root / "plain.txt").string();
  std::ofstream(plain) << "text";
  // The two-argument row names a folder that exists, so it is the count that is refused. The last
  // three rows get past the count and fail on the folder, the empty one with the same text as a
  // missing one.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "Quessick takes one argument, the folder of ZEB databases to map; 0 were given\n"},
      {{root.string(), root.string()},
       "Quessick takes one argument, the folder of ZEB databases to map; 2 were given\n"},
      {{missing}, "The folder \"" + missing + "\" cannot be read: No such file or directory\n"},
      {{""}, "The folder \"\" cannot be read: No such file or directory\n"},
      {{plain}, "The folder \"" + plain + "\" cannot be read: it is not a folder\n"},
  };
  for (const auto &[arguments, message] : cases) {
    const Outcome outcome = run_program(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors, message);
    EXPECT_EQ(outcome.after, outcome.before);
  }
}

TEST_F(Quessick_program, AFifoIsSkippedAndAFailedOrEmptyRunLeavesTheEarlierPage) {
  write_fixtures(root / "stations");
  const fs::path fifo = root / "stations/p.ZEB";
  // Opening a FIFO to read waits for a writer, and there is none here, so the program must judge
  // the entry by its type before it opens it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const Outcome mapped = run_program({(root / "stations").string()});
  EXPECT_EQ(mapped.status, 0) << mapped.errors;
  EXPECT_NE(mapped.errors.find(fifo.string() + ": not a regular file, skipped\n"), std::string::npos) << mapped.errors;
  EXPECT_EQ(mapped.output.find('\r'), std::string::npos);
  ASSERT_TRUE(mapped.after.count("stations/locations_map.htm"));
  EXPECT_EQ(mapped.after.size(), mapped.before.size() + 1) << "only the page is new";

  // A damaged database is named with its fault.
  fs::remove(fifo);
  const std::string whole = read_file(root / "stations/a.ZEB");
  // Five bytes short of a whole database: the name still matches the listing, so the fault has to
  // be found in the content.
  std::ofstream(root / "stations/cut.ZEB", std::ios::binary) << whole.substr(0, whole.size() - 5);
  const Outcome damaged = run_program({(root / "stations").string()});
  EXPECT_NE(damaged.errors.find((root / "stations/cut.ZEB").string() + ": it is damaged"), std::string::npos)
      << damaged.errors;
  fs::remove(root / "stations/cut.ZEB");

  // The databases go: an empty run fails and leaves the page as it was.
  for (const char *name : {"a.ZEB", "hostile.ZEB"}) fs::remove(root / "stations" / name);
  // Databases without usable coordinates are still in the folder; they are listed and skipped,
  // which leaves no station to map. The snapshots compared below include the page of the earlier
  // runs.
  const Outcome empty = run_program({(root / "stations").string()});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.errors.find("was not written\n"), std::string::npos) << empty.errors;
  EXPECT_EQ(empty.after, empty.before);
}

TEST_F(Quessick_program, ThePageItWritesShowsItsMapInChromium) {
  ASSERT_TRUE(quessick_test::have_program("chromium"))
      << "this test needs chromium (package chromium) to load the page";
  ASSERT_TRUE(fs::exists(quessick_test::leaflet_folder + "/leaflet.js"))
      << "this test needs the map library (package libjs-leaflet)";
  write_fixtures(root / "stations");
  const Quessick::Map_page_settings local = local_settings();
  // The started program takes its addresses from the environment, so the overrides must be in
  // place before it runs.
  test_support::Environment_override env;
  env.set("QUESSICK_MAP_SCRIPT_ADDRESS", local.script_address);
  env.set("QUESSICK_MAP_STYLE_ADDRESS", local.style_address);
  env.set("QUESSICK_MAP_TILE_ADDRESS", local.tile_address);
  const Outcome outcome = run_program({(root / "stations").string()});
  ASSERT_EQ(outcome.status, 0) << outcome.errors;
  const fs::path page = root / "stations/locations_map.htm";
  const std::string text = read_file(page);
  // The listing decides the order: click the hostile station's link.
  const int hostile = text.find("\"North Ridge(WA)\"") < text.find("\"O Neill") ? 1 : 0;
  // Links count from 0 in the order of the markers, so the hostile station is link 1 when North
  // Ridge precedes it in the text and link 0 otherwise.
  const quessick_test::Probe probe = probe_page(page, hostile);
  EXPECT_EQ(probe.errors, "[]") << probe.log;
  EXPECT_EQ(probe.markers, 2) << probe.log;
  EXPECT_EQ(probe.links, 2) << probe.log;
  EXPECT_EQ(probe.popup_bold, "O Neill  quoted  <b>&\\ </script> next") << probe.log;
  EXPECT_EQ(probe.log, "");
  EXPECT_TRUE(save_screenshot(page, "locations_map_of_the_fixture_folder.png"));
}

}  // namespace
