// The translator as its users run it, on data sets written by Python's json
// module and read back by jq.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "common/weather/common_weather_creators.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "platform/os/update_lock.h"
#include "programs/Oskavell/engine/ace_verdano_engine.h"
#include "programs/Oskavell/engine/verdano_agmip.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/older_place.h"
#include "zeb/library/time_query.h"

namespace {

namespace fs = std::filesystem;
using Daily = Verdano_AgMIP::Weather::Daily;

// Read in binary, so that two texts compare byte for byte. A file that cannot be opened gives an
// empty text and no error.
std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry below the folder, relative, folders with a trailing "/".
std::set<std::string> tree_of(const fs::path &folder) {
  std::set<std::string> tree;
  // A missing folder gives the same empty set as an empty one; the iterator below would throw on
  // it.
  if (!fs::exists(folder)) return tree;
  for (const auto &entry : fs::recursive_directory_iterator(folder))
    tree.insert(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
  return tree;
}

// Each test gets a temporary folder of its own and starts the built program as a separate process.
// Its standard output is kept in a member and its errors go to a file, so the tests see what a
// user of the command line sees.
class Oskavell : public ::testing::Test {
protected:
  // Declared before errors_file, whose initializer uses it; members are initialized in the order
  // of their declaration.
  test_support::Temporary_folder folder;
  std::string errors_file = folder / "errors.txt";

  // Writes the fixture's data set variant and returns its path.
  std::string make_data_set(const std::string &variant, const std::string &name = "ace.json") {
    const std::string file = folder / name;
    const test_support::Program_output made = test_support::run_program(
        {"/usr/bin/python3", std::string(TESTDATA_DIR) + "/ace_translation_fixture.py", file, variant});
    // A failed fixture does not stop the test here, as the method has to return a path; the test
    // then fails on what the program makes of that file.
    EXPECT_EQ(made.status, 0);
    return file;
  }
  int run(const std::vector<std::string> &arguments) {
    // The program's own path comes first; the arguments given by a test follow in their order.
    std::vector<std::string> argv{OSKAVELL_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const test_support::Program_output result = test_support::run_program(argv, {false, errors_file});
    output = result.output;
    return result.status;
  }
  std::string output;  // of the last run
  // Read anew from the file at each call, so a test can also look at the messages while the
  // program is still running.
  std::string errors() { return read_text(errors_file); }
  // jq's raw output of the filter over the file, one line per value.
  static std::vector<std::string> jq(const std::string &filter, const std::string &file) {
    // With -r jq prints strings without their quotes, so an ID can be used at once as part of a
    // file name.
    const test_support::Program_output result = test_support::run_program({"jq", "-r", filter, file});
    EXPECT_EQ(result.status, 0) << "jq (package jq) " << filter;
    std::vector<std::string> lines;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Compares the tree on disk with names that jq takes from the same data set, then runs the
// translation again to show that a rerun changes nothing.
TEST_F(Oskavell, WritesTheProjectTreeOfTheDataSet) {
  const std::string data_set = make_data_set("project");
  const std::string before = read_text(data_set);
  const std::string target = folder / "out/project";  // "out" does not exist yet
  ASSERT_EQ(run({data_set, target}), 0) << errors();
  // The whole error stream is compared, not searched, so one more warning or a changed word fails
  // here.
  EXPECT_EQ(errors(),
            "warning: " + data_set +
                ": weather station \"LATE\": the elevation is not given (\"wst_elev\"): none is stored (0 m)\n");
  // The management translation's warnings are the only output.
  EXPECT_NE(output.find("The specified fertilizer is not implemented in Verdano:FE010\n"), std::string::npos) << output;
  // Folders carry the trailing "/" that tree_of gives them. The PLAIN scenario is listed without a
  // Database folder, so one below it would be reported as not expected by the second loop.
  std::set<std::string> expected = {"Database/",
                                    "Database/Soil/",
                                    "Database/Weather/",
                                    "Database/Management/",
                                    "Scenarios/",
                                    "Scenarios/PLAIN/",
                                    "Scenarios/UFGA8201MZ/",
                                    "Scenarios/UFGA8201MZ/Database/",
                                    "Scenarios/UFGA8201MZ/Database/Management/"};
  // The IDs are read by jq, independently of the translator: a soil or station that it dropped is
  // still expected here.
  for (const std::string &id : jq(".soils[].soil_id", data_set)) expected.insert("Database/Soil/" + id + ".VD_soil");
  for (const std::string &id : jq(".weathers[].wst_id", data_set)) expected.insert("Database/Weather/" + id + ".zeb");
  const std::set<std::string> tree = tree_of(target);
  // The first loop finds what is missing, the second what is too much.
  for (const std::string &entry : expected) EXPECT_TRUE(tree.count(entry)) << entry;
  for (const std::string &entry : tree) {
    // Only folders, other names without a dot, soil files and weather databases must be on the
    // list; files of other kinds, such as the management files, may be there without being named.
    if (entry.find('.') == std::string::npos || entry.find(".VD_soil") != std::string::npos ||
        entry.find(".zeb") != std::string::npos) {
      EXPECT_TRUE(expected.count(entry)) << "not expected: " << entry;
    }
  }
  // Nothing is placed beside the project folder.
  std::set<std::string> outer = {"project/"};
  // The tree of "out" has to be the project's own tree with "project/" put before each entry, so a
  // working file left next to the project would show as an extra entry.
  for (const std::string &entry : tree) outer.insert("project/" + entry);
  EXPECT_EQ(tree_of(folder.path() / "out"), outer);
  EXPECT_EQ(read_text(data_set), before) << "the data set is never changed";

  // A second run into the same target gives the same files, byte for byte
  // (the management files' event IDs too), and leaves each soil and
  // management file as it was: its inode and its time (set back here, so
  // that a file put in place shows).
  struct Kept {
    std::string text;
    ino_t inode = 0;
    std::filesystem::file_time_type time;
  };
  // Takes a snapshot of each regular file below the target, with its path as the key; folders are
  // passed over.
  const auto contents = [&] {
    std::map<std::string, Kept> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(target)) {
      if (!entry.is_regular_file()) continue;
      // The inode tells a file left alone from one replaced by an identical copy: a new file
      // renamed over the old one brings its own inode, although the bytes are equal.
      struct stat status {};
      ::stat(entry.path().c_str(), &status);
      files[entry.path().string()] = {read_text(entry.path().string()), status.st_ino,
                                      std::filesystem::last_write_time(entry.path())};
    }
    return files;
  };
  // The soil and management files, which a rerun must leave untouched. Weather databases are not
  // among them: for these only the bytes have to be equal.
  const auto is_document = [](const std::string &file) {
    return file.ends_with(".VD_soil") || file.ends_with(".mgt") || file.ends_with(".mgs");
  };
  for (const auto &entry : std::filesystem::recursive_directory_iterator(target))
    if (entry.is_regular_file() && is_document(entry.path().string()))
      std::filesystem::last_write_time(entry.path(),
                                       std::filesystem::last_write_time(entry.path()) - std::chrono::hours(1));
  // Taken after the times were set back, so it holds the times that the second run must leave in
  // place.
  const std::map<std::string, Kept> first = contents();
  // Makes sure that a management file is among the files compared; otherwise the statement about
  // them would rest on soil files alone.
  ASSERT_TRUE(first.count(target + "/Scenarios/UFGA8201MZ/Database/Management/fixed.mgt"));
  ASSERT_EQ(run({data_set, target}), 0) << errors();
  EXPECT_EQ(tree_of(target), tree);
  int documents = 0;
  for (const auto &[file, kept] : contents()) {
    // at() throws for a file that the first snapshot lacks, which ends the test as a failure.
    EXPECT_EQ(kept.text, first.at(file).text) << file;
    if (!is_document(file)) continue;
    ++documents;
    EXPECT_EQ(kept.inode, first.at(file).inode) << file;
    EXPECT_EQ(kept.time, first.at(file).time) << file;
  }
  // Guards against a loop that compared no documents and so passed without showing anything.
  EXPECT_GT(documents, 1);
}

// A rerun takes over the station's database of the earlier run under the
// writer's lock: while another program holds it, the run waits, says for
// which file, and writes nothing; then it finishes as a run alone does.
TEST_F(Oskavell, ARerunWaitsForTheStationDatabaseAnotherProgramIsWriting) {
  // The first run makes the database; the rerun then meets a file that exists and is locked.
  const std::string data_set = make_data_set("project");
  const std::string target = folder / "out/project";
  ASSERT_EQ(run({data_set, target}), 0) << errors();
  const std::vector<std::string> stations = jq(".weathers[].wst_id", data_set);
  ASSERT_FALSE(stations.empty());
  const std::string database = target + "/Database/Weather/" + stations.front() + ".zeb";
  const std::string first = read_text(database);
  // The lock is taken in the test's process while the translator runs in its own, so to the
  // translator the test is the other program.
  std::optional<platform::os::Update_lock> held = platform::os::lock_for_update(database);
  ASSERT_TRUE(held && held->held()) << platform::os::last_failure().text;
  int status = -1;
  // run() waits for the program to end, so it goes into a thread while this one holds the lock.
  // Until the join, this thread must not touch status or output, which the other one writes; it
  // reads only files.
  std::thread rerun([&] { status = run({data_set, target}); });
  const std::string waiting = "Waiting for " + database + ": another program is reading or writing it";
  const bool said = test_support::wait_until([&] { return errors().find(waiting) != std::string::npos; });
  // An EXPECT and not an ASSERT: an ASSERT would return from the test with the thread still
  // joinable, and the destructor of such a std::thread ends the whole process.
  EXPECT_TRUE(said) << errors();
  // The lock is still held at this point, so a difference means that the run wrote without waiting
  // for it.
  EXPECT_EQ(read_text(database), first) << "it wrote while it waited";
  // Must come before the join: the thread waits for a program that itself waits for this lock.
  held.reset();
  rerun.join();
  EXPECT_EQ(status, 0) << errors();
  EXPECT_EQ(read_text(database), first);
}

// Reads each soil file back into a record and compares it with a table of expected values,
// including the marks that tell which values were given.
TEST_F(Oskavell, SoilFilesHoldTheLayersGivenAndMarkOnlyThem) {
  const std::string data_set = make_data_set("project");
  const std::string target = folder / "project";
  ASSERT_EQ(run({data_set, target}), 0) << errors();
  struct Expected_layer {
    float thickness, clay, silt, sand, wilting_point, field_capacity, sat_hydraul_cond, saturation, pH;
    // The sum of the bits listed below. 0x1E4F is 0x1000 + 0x800 + 0x400 + 0x200 + 0x40 + 8 + 4 +
    // 2 + 1, every value listed there; 0x0A09 is 0x800 + 0x200 + 8 + 1, so silt, sand, bulk
    // density and thickness, but no clay.
    std::int16_t marks;
  };
  // One soil file as it should read back; its layers stand in the order of the record, the top
  // entry being layer 1.
  struct Expected_soil {
    std::string id, description;
    float albedo_dry, albedo_wet;
    std::int16_t curve_number;
    std::vector<Expected_layer> layers;
  };
  // Defaults of a soil record: pH 7, the rest 0; thickness 1, field capacity
  // 2, wilting point 4, bulk density 8, conductivity 0x40, sand 0x200,
  // clay 0x400, silt 0x800, saturation 0x1000.
  const std::vector<Expected_soil> soils = {
      {"IBMZ910014",
       "Loam |  | Field 3 | ",
       0.15f,
       0.06f,
       73,
       {{0.15f, 20, 30, 50, 0.12f, 0.25f, 0.24f, 0.45f, 6.5f, 0x1E4F},
        {0.15f, 25, 35, 40, 0.11f, 0.27f, 0, 0.44f, 7, 0x1E07},
        {0.30f, 30, 30, 40, 0, 0, 0, 0, 7, 0x0E01}}},
      // Silt without clay: the clay is none and the sand what silt leaves,
      // so that the texture adds up to 100 %; -99 gives nothing, and the
      // record's texture stays.
      {"NOCLAY",
       "Sand |  |  | ",
       0.155f,
       0.09f,
       0,
       {{0.2f, 0, 10, 90, 0, 0, 0, 0, 7, 0x0A09}, {0.3f, 20, 20, 60, 0, 0, 0, 0, 7, 0x0001}}},
  };
  for (const Expected_soil &expected : soils) {
    SCOPED_TRACE(expected.id);
    // A new record for each soil, so nothing read from the soil before can pass for a value of
    // this one.
    Smart_soil_parameters soil;
    ORVEX::VV_File file((target + "/Database/Soil/" + expected.id + ".VD_soil").c_str());
    ASSERT_TRUE(file.get(soil));
    EXPECT_EQ(soil.description, expected.description);
    EXPECT_FLOAT_EQ(soil.albedo_dry, expected.albedo_dry);
    EXPECT_NEAR(soil.albedo_wet, expected.albedo_wet, 1e-6);
    EXPECT_EQ(soil.override_curve_number, expected.curve_number);
    EXPECT_TRUE(soil.compute_surface_storage);
    // Has to stop the test on a difference, as the loop below takes expected.layers at each layer
    // number of the record.
    ASSERT_EQ(soil.number_layers, expected.layers.size());
    // The record counts its layers from 1, the vector from 0, hence the n - 1 below.
    for (std::uint8_t n = 1; n <= soil.number_layers; ++n) {
      SCOPED_TRACE(static_cast<int>(n));
      const Expected_layer &layer = expected.layers[n - 1];
      EXPECT_NEAR(soil.thickness[n], layer.thickness, 1e-5);
      // Texture is compared whether or not it is marked: NOCLAY's first layer has clay 0 without
      // the clay mark, and its second keeps the record's 20, 20 and 60 % with only the thickness
      // marked.
      EXPECT_NEAR(soil.clay[n], layer.clay, 1e-4);
      EXPECT_NEAR(soil.silt[n], layer.silt, 1e-4);
      EXPECT_NEAR(soil.sand[n], layer.sand, 1e-4);
      EXPECT_EQ(soil.user_value[n], layer.marks);
      // The values from here on count only where their mark is set. The third layer of IBMZ910014
      // has 0x0E01, where 0x0004 is not set, so the 0 in its wilting point column is a filler and
      // not an expected value.
      if (layer.marks & 0x0004) {
        EXPECT_NEAR(soil.perm_wilt_point[n], layer.wilting_point, 1e-6);
      }
      if (layer.marks & 0x0002) {
        EXPECT_NEAR(soil.field_capacity[n], layer.field_capacity, 1e-6);
      }
      if (layer.marks & 0x0040) {
        EXPECT_NEAR(soil.sat_hydraul_cond[n], layer.sat_hydraul_cond, 1e-6);
      }
      if (layer.marks & 0x1000) {
        EXPECT_NEAR(soil.saturation[n], layer.saturation, 1e-6);
      }
      // pH has no mark in this table and is compared for every layer: 6.5 where the data set gives
      // one, else the record's 7.
      EXPECT_NEAR(soil.pH[n], layer.pH, 1e-6);
    }
  }
  // An outside reader: every layer of every soil file has sand, clay and silt adding up to 100 %.
  const auto sums = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, glob, sys\n"
       "for path in sorted(glob.glob(sys.argv[1] + '/*.VD_soil')):\n"
       "    c = configparser.ConfigParser(strict=False, interpolation=None, delimiters=('=',))\n"
       "    c.read_file(open(path, encoding='latin-1'))\n"
       "    for layer in range(1, int(c.get('profile', 'number_layers')) + 1):\n"
       "        total = sum(float(c.get(s, str(layer), fallback='nan')) for s in ('sand', 'clay', 'silt'))\n"
       "        if not abs(total - 100) < 0.01: print(path.split('/')[-1], layer, total)\n"
       "print('checked')\n",
       target + "/Database/Soil"},
      {true, {}});
  // A layer that is off prints a line before "checked", so the exact output shows that there was
  // none. A value missing from the file reads as nan, for which the comparison with 100 is false,
  // so that layer is printed too.
  EXPECT_EQ(sums.status, 0) << sums.output;
  EXPECT_EQ(sums.output, "checked\n");
}

// The unit is chosen for a profile as a whole. FRACT has nothing above 1, so 0.2 becomes 20 %;
// MIXED has 30 in its second layer, so the 0.5 and 1 of its first stay 0.5 % and 1 %.
TEST_F(Oskavell, ClayAndSiltArePercentUnlessNoValueOfTheProfileIsAboveOne) {
  const std::string data_set = folder / "texture.json";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the program opens it. Numbers are given both as JSON numbers and as texts.
  std::ofstream(data_set) << R"({"soils": [
    {"soil_id": "PCT", "soilLayer": [{"sllb": "20", "slcly": "20", "slsil": "40", "slbdm": "1.5"}]},
    {"soil_id": "FRACT", "soilLayer": [{"sllb": 20, "slcly": 0.2, "slsil": 0.4}, {"sllb": 40, "slcly": 0.25,
                                                                                  "slsil": 0.35}]},
    {"soil_id": "MIXED", "soilLayer": [{"sllb": 20, "slcly": 0.5, "slsil": 1}, {"sllb": 40, "slcly": 30, "slsil": 30}]},
    {"soil_id": "SUMMED", "soilLayer": [{"sllb": 20, "slcly": 10, "slsil": 10}, {"sllb": 40, "slcly": 70,
                                                                                 "slsil": 40}]},
    {"soil_id": "ABOVE", "soilLayer": [{"sllb": 20, "slcly": 120}]}
  ]})";
  const std::string target = folder / "project";
  // The refused soils are judged by their messages and missing files further down, not by the exit
  // status.
  run({data_set, target});
  const struct {
    const char *id;
    std::vector<std::array<float, 3>> layers;  // clay, silt, sand in percent
  } translated[] = {
      {"PCT", {{20, 40, 40}}}, {"FRACT", {{20, 40, 40}, {25, 35, 40}}}, {"MIXED", {{0.5f, 1, 98.5f}, {30, 30, 40}}}};
  // Sand is not in the data set: it is what clay and silt leave of 100 %, as 100 - 0.5 - 1 = 98.5
  // in the first layer of MIXED.
  for (const auto &expected : translated) {
    SCOPED_TRACE(expected.id);
    Smart_soil_parameters soil;
    ORVEX::VV_File file((target + "/Database/Soil/" + expected.id + ".VD_soil").c_str());
    ASSERT_TRUE(file.get(soil)) << errors();
    ASSERT_EQ(soil.number_layers, expected.layers.size());
    for (std::uint8_t n = 1; n <= soil.number_layers; ++n) {
      EXPECT_NEAR(soil.clay[n], expected.layers[n - 1][0], 1e-4) << int(n);
      EXPECT_NEAR(soil.silt[n], expected.layers[n - 1][1], 1e-4) << int(n);
      EXPECT_NEAR(soil.sand[n], expected.layers[n - 1][2], 1e-4) << int(n);
    }
  }
  // A texture above 100 % or a negative sand is refused, naming the soil and the layer.
  for (const auto &[id, layer] : {std::pair<const char *, const char *>{"SUMMED", "layer 2"}, {"ABOVE", "layer 1"}}) {
    // SUMMED has a good first layer (10 + 10) and 70 + 40 = 110 % in its second, so the message
    // must name layer 2; ABOVE exceeds 100 % by its clay of 120 alone. One bad layer keeps the
    // whole soil from being written.
    EXPECT_FALSE(fs::exists(target + "/Database/Soil/" + id + ".VD_soil")) << id;
    EXPECT_NE(errors().find("soil \"" + std::string(id) + "\" " + layer + " has clay"), std::string::npos) << errors();
  }
}

// Reads every station's database day by day and compares it with the values jq finds in the data
// set, both for what must be stored and for what must not.
TEST_F(Oskavell, WeatherValuesAndQualitiesMatchJqDayByDay) {
  const std::string data_set = make_data_set("project");
  const std::string target = folder / "project";
  ASSERT_EQ(run({data_set, target}), 0) << errors();
  // No working file is left beside the databases.
  EXPECT_EQ(tree_of(target + "/Database/Weather"), std::set<std::string>({"LATE.zeb", "UFGA.zeb"}));
  // Gives the creation layout of an element's variable, whose variable code the database is asked
  // with below.
  const Common_weather_creators &creators = common_weather_creators();
  // Builds the list of jq paths in the order of Daily::elements(), so the columns of a line can be
  // taken by a loop over the same elements.
  std::string keys;
  for (const Daily::Element &element : Daily::elements())
    keys += std::string(keys.empty() ? "" : ",") + "." + element.key;
  for (const std::string &station : jq(".weathers[].wst_id", data_set)) {
    SCOPED_TRACE(station);
    ZEB::Database_file_indexed database((target + "/Database/Weather/" + station + ".zeb").c_str(),
                                        ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    // One line per day: the date, then each element's value as jq reads it
    // ("null" when absent).
    const std::vector<std::string> days =
        jq(".weathers[] | select(.wst_id == \"" + station + "\") | .dailyWeather[] | [.w_date, " + keys +
               "] | map(tostring) | @tsv",
           data_set);
    // A filter that matched no days would otherwise leave the loop below with nothing to compare.
    ASSERT_GT(days.size(), 10u);
    std::uint32_t stored = 0, not_stored = 0;
    for (const std::string &line : days) {
      // The fields are split at tabs and taken in order: the date first, then one field for each
      // element.
      std::istringstream fields(line);
      std::string date;
      std::getline(fields, date, '\t');
      // The date is YYYYMMDD: "19820315" gives 1982, 3 and 15.
      const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)),
                day = std::stoi(date.substr(6, 2));
      const ORVEX::Date_clad_32 when(static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                                     static_cast<std::uint8_t>(day));
      // A 30 February 1982 is passed over here, as that month has 28 days; there is no date to ask
      // the database for.
      if (when.days_in_month() < day) continue;  // no such date: not stored
      const ZEB::Time_query_single_date query(static_cast<double>(when.get_date32()), 0x1900, ZEB::Time_query::at);
      for (const Daily::Element &element : Daily::elements()) {
        std::string text;
        std::getline(fields, text, '\t');
        SCOPED_TRACE(date + " " + element.key + "=" + text);
        char *end = nullptr;
        // strtod leaves end at the first character it did not read, so "null" or a number with
        // text after it does not count as given. An empty text needs its own test, since end then
        // already stands at the terminator.
        const double given = std::strtod(text.c_str(), &end);
        // A number beyond a float's range is not given (no infinity is stored).
        const bool real = !text.empty() && *end == '\0' && text != "null" && given != -99 && given > -9999 &&
                          std::fabs(given) <= std::numeric_limits<float>::max();
        std::uint32_t units = element.units;
        // Declared anew for each element, so the code checked below comes from this call and not
        // from the element before.
        ORVEX::Quality_clad quality(0);
        const float value = database.get_value(32, creators.find_creation_layout(element.variable_code)->variable_code,
                                               query, units, quality);
        if (real) {
          // Code 3 is what a value taken from the data set must carry; in the other branch any
          // other code will do.
          EXPECT_EQ(quality.get_code(), 3);
          // The tolerance is relative with a small fixed part: 0.003 for a value of 20, and still
          // 0.001 for 0, where a relative one alone would allow nothing.
          EXPECT_NEAR(value, given, std::fabs(given) * 1e-4 + 1e-3);
          ++stored;
        } else {
          EXPECT_NE(quality.get_code(), 3) << "a value that was not given is stored";
          ++not_stored;
        }
      }
    }
    // Both counts make sure that the comparison had enough to work on: many stored values for
    // every station, and for UFGA also some that were not given.
    EXPECT_GT(stored, 100u);
    if (station == "UFGA") {
      EXPECT_GT(not_stored, 5u);
    }
    const ZEB::Geolocation_record *geolocation = database.get_geolocation_record();
    // Stops the test before the record is dereferenced on the next line.
    ASSERT_NE(geolocation, nullptr);
    const Geolocation &location = geolocation->geolocation;
    EXPECT_EQ(location.station_ID, station);
    // jq prints the latitude as text whether the data set holds a number or a string; at(0) throws
    // if the station was not found.
    EXPECT_NEAR(location.latitude,
                std::stof(jq(".weathers[] | select(.wst_id == \"" + station + "\") | .wst_lat", data_set).at(0)), 1e-4);
    const bool with_height = station == "UFGA";  // "refht" 2; LATE's is 0
    // A height of 0 counts as not given, so the presence bit, and not the value, tells whether the
    // station has one.
    EXPECT_EQ((location.presence & Geolocation::screening_height_present) != 0, with_height);
    if (with_height) {
      EXPECT_FLOAT_EQ(location.screening_height, 2);
      EXPECT_EQ(location.station_name, "Gainesville");  // trailing blanks removed
    }
  }
}

// A station number the data set does not give (-99, a number beyond float
// range) is no part of the station's place: it is never stored, and the user
// is warned. What the database already knows of the place is kept, unless
// it is no place (as an older version stored -99, -99, -99 m); an elevation
// it lacks is filled by a given one.
TEST_F(Oskavell, StationNumbersNotGivenAreNeverStoredAsThePlace) {
  // One station's numbers, optionally after an earlier run, and the place its database must hold
  // in the end.
  struct Case {
    const char *what;
    const char *numbers;  // the station's members
    // When given, a run with these numbers comes first, so the run under test meets a database
    // that already knows a place or lacks its elevation.
    const char *earlier;  // those of an earlier run into the same project (none: no database)
    bool placed;
    // Looked at only when placed is true; an elevation of 0 then means that none is stored.
    float latitude, longitude, elevation;
    const char *warned;           // of the warning (none: no warning)
    bool older_minus_99 = false;  // the earlier database's place then overwritten with -99, -99, -99 m
  } cases[] = {
      {"all three -99", R"("wst_lat": "-99", "wst_long": "-99", "wst_elev": "-99")", nullptr, false, 0, 0, 0,
       "the latitude and longitude are not given"},
      {"all three the number -99", R"("wst_lat": -99, "wst_long": -99.0, "wst_elev": -99)", nullptr, false, 0, 0, 0,
       "the latitude and longitude are not given"},
      {"a latitude beyond the poles", R"("wst_lat": "-99.5", "wst_long": "20.5", "wst_elev": "300")", nullptr, false, 0,
       0, 0, "the latitude and longitude are not given"},
      {"an elevation beyond float range", R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "1e39")", nullptr,
       true, 46.5f, -117.25f, 0, "the elevation is not given"},
      {"an elevation that is no number", R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "inf")", nullptr,
       true, 46.5f, -117.25f, 0, "the elevation is not given"},
      {"the elevation -99 over a database that has one",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "-99")",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")", true, 46.5f, -117.25f, 300,
       "the elevation is not given"},
      {"no place over a database that has one", R"("wst_lat": "-99", "wst_long": "-99", "wst_elev": "1e39")",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")", true, 46.5f, -117.25f, 300,
       "the latitude and longitude are not given"},
      {"a place over an older database's -99 place", R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")", true, 46.5f, -117.25f, 300, nullptr, true},
      {"no place over an older database's -99 place", R"("wst_lat": "-99", "wst_long": "-99", "wst_elev": "-99")",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")", false, 0, 0, 0, "no place is stored", true},
      {"an elevation over a database without one", R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "300")",
       R"("wst_lat": "46.5", "wst_long": "-117.25", "wst_elev": "-99")", true, 46.5f, -117.25f, 300, nullptr},
  };
  // Writes the same file at each call, always for station "ST", so the earlier run and the run
  // under test reach the same database. The single day gives the station something to store.
  const auto data_set_of = [&](const std::string &numbers) {
    const std::string file = folder / "station.json";
    std::ofstream(file) << R"({"weathers": [{"wst_id": "ST", "wst_name": "Station", )" << numbers
                        << R"(, "dailyWeather": [{"w_date": "20000101", "tmax": 20, "tmin": 5}]}]})";
    return file;
  };
  const std::string target = folder / "project";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a project, so no place left by the case before can pass for one
    // that was kept.
    fs::remove_all(target);
    if (c.earlier) {
      ASSERT_EQ(run({data_set_of(c.earlier), target}), 0) << errors();
      if (c.older_minus_99) {
        // The translator stores no -99 place itself, so such a database is made by running it with
        // good numbers and overwriting the place afterwards.
        ASSERT_EQ(zeb_test::overwrite_place(target + "/Database/Weather/ST.zeb", -99, -99, -99), 1);
      }
    }
    // Numbers that are not given lead to a warning only; the station is still translated and the
    // run succeeds.
    EXPECT_EQ(run({data_set_of(c.numbers), target}), 0) << errors();
    // Checked both ways: a case with no expected text must give no warning at all.
    EXPECT_EQ(errors().find("warning: ") != std::string::npos, c.warned != nullptr) << errors();
    if (c.warned) {
      EXPECT_NE(errors().find(c.warned), std::string::npos) << errors();
    }
    ZEB::Database_file_indexed database((target + "/Database/Weather/ST.zeb").c_str(), ORVEX::binary_mode_read, false);
    ASSERT_TRUE(database.initialize());
    const ZEB::Geolocation_record *record = database.get_geolocation_record();
    ASSERT_NE(record, nullptr);
    const Geolocation &location = record->geolocation;
    EXPECT_EQ(location.station_ID, "ST");
    // The presence bit is what separates "no place" from a place at 0, 0.
    EXPECT_EQ((location.presence & Geolocation::geocoordinate_present) != 0, c.placed);
    // Without a place the coordinates in the table are fillers.
    if (!c.placed) continue;
    EXPECT_NEAR(location.latitude, c.latitude, 1e-4);
    EXPECT_NEAR(location.longitude, c.longitude, 1e-4);
    // The earlier 300 m stay when the new run gives -99, and 300 m are filled in when the earlier
    // run gave -99; both end at 300.
    EXPECT_NEAR(location.elevation, c.elevation, 1e-4);
  }
}

// The IDs become file and folder names, so an empty one, one with a "/", ".." or a control
// character must be refused before a path is made of it.
TEST_F(Oskavell, RefusesObjectsWhoseNamesCannotNameAFile) {
  const std::string data_set = make_data_set("refused");
  const std::string target = folder / "project";
  // One refused object makes the exit status 1, yet the good soil of the same data set is still
  // written, as checked below.
  EXPECT_EQ(run({data_set, target}), 1);
  const std::string messages = errors();
  // A line break in an ID is expected as \x0a in the message, which keeps the message on one line.
  for (const char *named :
       {"soil: \"soil_id\" \"../outside\" is not a plain name", "soil: \"soil_id\" \"\" is not a plain name",
        "soil \"DEEP\" has 21 layers, more than the 20", "weather station: \"wst_id\" \"a/b\" is not a plain name",
        "weather station: \"wst_id\" \"x\\x0ay\" is not a plain name",
        "experiment: \"exname\" \"..\" is not a plain name", "experiment: \"exname\" \"\" is not a plain name",
        "experiment \"E\": \"soil_id\" \"../../x\" is not a plain name",
        "weather station \"UNDATED\": 2 daily record(s) without a valid \"w_date\" (YYYYMMDD) not stored"})
    EXPECT_NE(messages.find(std::string("error: ") + data_set + ": " + named), std::string::npos) << named;
  // Only the good soil is written; nothing reaches outside the project.
  const std::set<std::string> tree = tree_of(target);
  EXPECT_TRUE(tree.count("Database/Soil/GOOD.VD_soil"));
  for (const std::string &entry : tree) {
    // The station with undated records is refused only in those records, so its database may be
    // there; one for any other station may not.
    EXPECT_TRUE(entry.find(".zeb") == std::string::npos || entry == "Database/Weather/UNDATED.zeb") << entry;
    // The folder itself is an entry of the tree as well, ending in "/", and has to be let through.
    EXPECT_FALSE(entry.starts_with("Database/Soil/") && entry != "Database/Soil/" &&
                 entry != "Database/Soil/GOOD.VD_soil")
        << entry;
    // No experiment of this data set has a usable name and soil, so the Scenarios folder must hold
    // nothing.
    EXPECT_FALSE(entry.starts_with("Scenarios/") && entry != "Scenarios/") << entry;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "outside.VD_soil"));
  // From Database/Soil the ID "../outside" leads one folder up, so this is where its file would
  // have landed.
  EXPECT_FALSE(fs::exists(folder.path() / "project/Database/outside.VD_soil"));
}

// Each failing input must give exit status 1 and a message with the file and the true cause; what
// was complete before a cut stays, what was cut leaves nothing.
TEST_F(Oskavell, BadInputIsReportedWithItsFileAndLine) {
  struct Case {
    const char *name;
    const char *text;  // none: the file does not exist
    const char *message;
    // False where the input cannot be read or holds no object, true where the reading had got into
    // the data set before it was cut.
    bool target_made;
  };
  const std::vector<Case> cases = {
      {"missing.json", nullptr, "cannot be read: No such file or directory", false},
      {"plain.json", "no object\nhere\n", "line 3: no JSON object", false},
      {"cut_object.json", "{\"soils\": [\n{\"soil_id\": \"A\", \"soilLayer\": [{\"sllb\": 10}]},\n{\"soil_id\": 12",
       "line 3: the input ends inside an object", true},
      {"cut_station.json",
       "{\"weathers\": [{\"wst_id\": \"W\", \"dailyWeather\": [\n{\"w_date\": \"19820101\", \"tmax\": "
       "20},\n{\"w_date\": "
       "\"1982",
       "line 3: the input ends inside a text", true},
      {"cut_text.json", "{\"soils\": [{\"soil_id\": \"A\",\n\n \"soil_name\": \"Lo",
       "line 3: the input ends inside a text", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder / c.name;
    if (c.text) std::ofstream(file) << c.text;
    // Each case has its own target, so the trees can still be looked at after the loop.
    const std::string target = folder / (std::string(c.name) + ".out");
    EXPECT_EQ(run({file, target}), 1);
    EXPECT_NE(errors().find("error: " + file + ": " + c.message), std::string::npos) << errors();
    EXPECT_EQ(fs::exists(target), c.target_made);
  }
  // The soil completed before the cut is written whole; the cut one is not.
  EXPECT_EQ(tree_of(folder / "cut_object.json.out/Database/Soil"), std::set<std::string>({"A.VD_soil"}));
  EXPECT_EQ(tree_of(folder / "cut_text.json.out/Database/Soil"), std::set<std::string>());
  // A station cut short leaves neither its database nor its working file.
  EXPECT_EQ(tree_of(folder / "cut_station.json.out/Database/Weather"), std::set<std::string>());

  // Without an argument: the usage, and nothing else happens.
  EXPECT_EQ(run({}), 1);
  // rfind with position 0 looks at the start only, so this demands that the errors begin with the
  // usage.
  EXPECT_EQ(errors().rfind("usage: Oskavell ACE-file [target-folder]", 0), 0u) << errors();

  // A target that cannot be made is named.
  const std::string data_set = make_data_set("project");
  // A plain file where the target's parent folder would have to be, so the project folder cannot
  // be made below it.
  std::ofstream(folder / "a_file") << "x";
  EXPECT_EQ(run({data_set, folder / "a_file/project"}), 1);
  EXPECT_NE(errors().find("error: " + data_set + ": cannot write the target folder " + (folder / "a_file/project") +
                          ": a file of that name is in its place"),
            std::string::npos)
      << errors();
  // A parent folder that may not be written: its true cause.
  if (::geteuid() != 0) {
    // Not done as root, whom permission bits do not hold back: the run would succeed there.
    fs::create_directory(folder / "locked");
    // Readable and searchable but not writable, so the lookup works and making the project folder
    // is what fails.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(run({data_set, folder / "locked/project"}), 1);
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_NE(errors().find("cannot write the target folder " + (folder / "locked/project") + ": Permission denied"),
              std::string::npos)
        << errors();
  }
  // A file as the target folder, a FIFO or a folder as the data set: the true cause.
  EXPECT_EQ(run({data_set, folder / "a_file"}), 1);
  EXPECT_NE(errors().find("cannot write the target folder " + (folder / "a_file") + ": it is not a folder"),
            std::string::npos)
      << errors();
  const std::string fifo = folder / "p.json";
  // Nobody writes to this FIFO, so a plain open for reading would wait without end; the program
  // has to look at the kind of file first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(run({fifo, folder / "from_fifo"}), 1);
  EXPECT_NE(errors().find("error: " + fifo + ": cannot be read: not a regular file: a FIFO"), std::string::npos)
      << errors();
  EXPECT_FALSE(fs::exists(folder / "from_fifo"));

  // A data set of nothing the project takes fails and leaves no empty project;
  // a target folder that was there stays.
  for (const char *text : {"{\"nothing\":1}", "{\"experiments\":[[[]]]}", "{}"}) {
    // All three are well-formed JSON, so the failure must come from finding nothing to translate
    // and not from a syntax error; the second does have an "experiments" member, but no object in
    // it.
    SCOPED_TRACE(text);
    const std::string file = folder / "nothing.json";
    std::ofstream(file) << text;
    EXPECT_EQ(run({file, folder / "nothing"}), 1);
    EXPECT_NE(errors().find("error: " + file + ": holds no experiment, soil or weather data"), std::string::npos)
        << errors();
    EXPECT_FALSE(fs::exists(folder / "nothing"));
    // From the second turn on the folder exists, and create_directory then just returns false, so
    // one folder serves all three texts.
    fs::create_directory(folder / "kept");
    EXPECT_EQ(run({file, folder / "kept"}), 1);
    EXPECT_TRUE(fs::is_directory(folder / "kept"));
  }
}

// One argument puts the project beside the data set, under its name without the extension; two
// name the target; with three the second is not used and the first rule holds again. The NOCLAY
// soil file serves as the sign of where the project went.
TEST_F(Oskavell, ChoosesTheTargetFolderByTheNumberOfArguments) {
  const std::string data_set = make_data_set("project", "maize.json");
  EXPECT_EQ(run({data_set}), 0) << errors();
  EXPECT_TRUE(fs::exists(folder / "maize/Database/Soil/NOCLAY.VD_soil"));
  EXPECT_EQ(run({data_set, folder / "chosen"}), 0) << errors();
  EXPECT_TRUE(fs::exists(folder / "chosen/Database/Soil/NOCLAY.VD_soil"));
  // Removes the first run's project, so that finding it again below shows that the third run made
  // it.
  fs::remove_all(folder / "maize");
  EXPECT_EQ(run({data_set, folder / "ignored", "also ignored"}), 0) << errors();
  EXPECT_FALSE(fs::exists(folder / "ignored"));
  EXPECT_TRUE(fs::exists(folder / "maize/Database/Soil/NOCLAY.VD_soil"));
}

// Calls the entry function directly in the test's process, without the fixture: the streams are
// then strings and both can be checked for what they must not hold.
TEST(Oskavell_run, AnswersItsWordsOnTheStreamsItIsGiven) {
  const test_support::Temporary_folder folder;
  const std::string missing = folder / "none.json";
  const struct {
    std::vector<std::string> words;
    int status;
    std::string out, err;  // what each stream's text begins with
  } cases[] = {
      {{}, 1, "", "usage: Oskavell ACE-file [target-folder]\n"},
      {{"--help"}, 0, "usage: Oskavell ACE-file [target-folder]\n", ""},
      {{missing}, 1, "", "error: " + missing + ": cannot be read: "},
  };
  for (const auto &c : cases) {
    std::ostringstream out, err;
    // The leading :: is needed: in this unnamed namespace plain Oskavell is the test fixture
    // class, not the program's namespace.
    EXPECT_EQ(::Oskavell::run(c.words, out, err), c.status) << err.str();
    // Only the beginning is compared, as the cause of a failed read comes from the system. An
    // empty expected text would match anything here, so the checks of empty() below are what
    // demand a silent stream.
    EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
    EXPECT_EQ(err.str().substr(0, c.err.size()), c.err);
    EXPECT_EQ(out.str().empty(), c.out.empty()) << out.str();
    EXPECT_EQ(err.str().empty(), c.err.empty()) << err.str();
  }
  // The single word gives no target, so "none" is the default folder derived from none.json.
  EXPECT_FALSE(fs::exists(folder / "none")) << "a data set that cannot be read made its project folder";
}

}  // namespace
