#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

struct Source {
  double km;
  float elevation;
  std::vector<Day_value> days;
  bool float16 = false;
};

// Runs the engine on stations north of the target (a database with the
// target's geolocation, or a new one in create mode).
struct Engine_run {
  explicit Engine_run(const std::vector<Source> &sources, int mode, bool lapse = false,
                      const std::vector<Day_value> &target_days = {}, bool create = false) {
    response.interpolation_mode.set(mode);
    response.estimate_environmental_lapse_rate_adjustment = lapse;
    response.target_ZEB_filename = (temporary.path() / "target.ZEB").string();
    response.geolocation = target_point();
    // As a response file gives it: the entries without presence marks.
    response.geolocation.presence = 0;
    response.target_mode = create ? 1 : 0;
    if (!create) {
      const Geolocation target = target_point();
      write_database(response.target_ZEB_filename, &target, target_days);
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const fs::path path = temporary.path() / ("s" + std::to_string(i) + ".ZEB");
      const Geolocation location = north_of_target(sources[i].km, sources[i].elevation, "s" + std::to_string(i));
      write_database(path, &location, sources[i].days, sources[i].float16);
      names.push_back(path.string());
    }
  }
  bool fill() {
    ZEB_database_interpolator run(response, codes, names, omitted, out, errors);
    kept.clear();
    for (const auto &station : run.get_stations()) kept.push_back(station->get_key());
    return run.fill();
  }
  Stored target(std::uint32_t variable, std::int32_t date) const {
    return read_back(response.target_ZEB_filename, variable, date);
  }

  test_support::Temporary_folder temporary;
  ZEB_database_interpolate_data_record response;
  std::vector<std::uint32_t> codes{precip, tmax};
  std::vector<std::string> names, omitted, kept;
  std::ostringstream out, errors;
};

// The data records of a database as the independent reader lists them.
int record_count(const std::string &path) {
  const test_support::Program_output dumped = test_support::run_program(
      {"/usr/bin/python3", SUITE_SOURCE_DIR "/zeb/library/testdata/zeb_struct.py", "dump", path});
  EXPECT_EQ(dumped.status, 0) << path;
  int count = 0;
  std::istringstream lines(dumped.output);
  for (std::string line; std::getline(lines, line);) count += line.rfind("record", 0) == 0;
  return count;
}

// The data records of a database as the library walks them.
int library_record_count(const std::string &path) {
  ZEB::Database_file_indexed file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  int count = 0;
  file.goto_BOF();
  while (file.goto_next_data_record()) ++count;
  return count;
}

// Filling by both modes: the day's expected value and quality at the target.
TEST(ZEB_database_interpolator, FillsTheTargetDayByDay) {
  struct Case {
    const char *what;
    int mode;
    bool lapse;
    std::vector<Source> sources;
    std::vector<Day_value> target_days;
    std::uint32_t variable;
    float expected;
    int quality;
  };
  const std::int32_t day = 2000100;
  const Case cases[] = {
      {"inverse distance 10/20 km",
       1,
       false,
       {{10, 100, {{day, tmax, 10}}}, {20, 100, {{day, tmax, 20}}}},
       {},
       tmax,
       12.0f,
       2},
      {"inverse distance, one station has the day",
       1,
       false,
       {{10, 100, {{day + 1, tmax, 10}}}, {20, 100, {{day, tmax, 20}}}},
       {},
       tmax,
       20.0f,
       2},
      {"inverse distance skips a missing value",
       1,
       false,
       {{10, 100, {{day, tmax, 10, 130}, {day + 1, tmax, 1}}}, {20, 100, {{day, tmax, 20}}}},
       {},
       tmax,
       20.0f,
       2},
      {"lapse rate: a station 100 m above", 1, true, {{20, 200, {{day, tmax, 20}}}}, {}, tmax, 20.65f, 2},
      {"lapse rate leaves precipitation", 1, true, {{20, 200, {{day, precip, 20}}}}, {}, precip, 20.0f, 2},
      {"inverse distance keeps a measured target value",
       1,
       false,
       {{10, 100, {{day, tmax, 10}}}},
       {{day, tmax, 33, 0}},
       tmax,
       33.0f,
       0},
      {"nearest: the nearest valid value wins",
       0,
       false,
       {{10, 100, {{day, tmax, 10}}}, {20, 100, {{day, tmax, 20}}}},
       {},
       tmax,
       10.0f,
       2},
      {"nearest: a farther interpolated value does not replace",
       0,
       false,
       {{10, 100, {{day, tmax, 10, 4}}}, {20, 100, {{day, tmax, 20, 2}}}},
       {},
       tmax,
       10.0f,
       2},
      {"nearest: the nearer lacks the day",
       0,
       false,
       {{10, 100, {{day + 1, tmax, 10}}}, {20, 100, {{day, tmax, 20}}}},
       {},
       tmax,
       20.0f,
       2},
      {"nearest keeps a measured target value",
       0,
       false,
       {{10, 100, {{day, tmax, 10}}}},
       {{day, tmax, 33, 0}},
       tmax,
       33.0f,
       0},
  };
  for (const Case &c : cases) {
    Engine_run run(c.sources, c.mode, c.lapse, c.target_days);
    ASSERT_TRUE(run.fill()) << c.what << run.errors.str();
    const Stored stored = run.target(c.variable, day);
    EXPECT_NEAR(stored.value, c.expected, 1e-3) << c.what;
    EXPECT_EQ(stored.quality, c.quality) << c.what;
  }
}

// Which stations take part: range, own position, period, the 32 nearest.
TEST(ZEB_database_interpolator, SelectsStationsInRangeAndPeriod) {
  const std::vector<Day_value> recent{{2000001, tmax, 1}};
  {
    Engine_run run({{0, 100, recent}, {49.9, 100, recent}, {50.001, 100, recent}}, 1);
    run.response.within_radius = 50;
    run.fill();
    EXPECT_EQ(run.kept, std::vector<std::string>{run.names[1]});
    EXPECT_NE(run.out.str().find("out of range:" + run.names[0]), std::string::npos);
    EXPECT_NE(run.out.str().find("out of range:" + run.names[2]), std::string::npos);
  }
  {
    // Data 1950-2010 overlap 1980-1990; 1960-1970 and 1995-2010 do not.
    const std::vector<Day_value> long_span{{1950001, tmax, 1}, {2010365, tmax, 2}};
    const std::vector<Day_value> before{{1960001, tmax, 1}, {1970365, tmax, 2}};
    const std::vector<Day_value> after{{1995001, tmax, 1}, {2010365, tmax, 2}};
    const std::vector<Day_value> inside{{1985001, tmax, 1}, {2010365, tmax, 2}};
    Engine_run run({{10, 100, long_span}, {11, 100, before}, {12, 100, after}, {13, 100, inside}}, 1);
    run.response.begin_year = 1980;
    run.response.end_year = 1990;
    run.fill();
    EXPECT_EQ(run.kept, (std::vector<std::string>{run.names[0], run.names[3]}));
    EXPECT_EQ(run.omitted, (std::vector<std::string>{run.names[1], run.names[2]}));
  }
  {
    // Forty stations listed farthest first: the 32 nearest, nearest first.
    std::vector<Source> sources;
    for (int i = 40; i >= 1; --i) sources.push_back({double(i), 100, recent});
    Engine_run run(sources, 1);
    run.response.within_radius = 100;
    run.fill();
    ASSERT_EQ(run.kept.size(), 32u);
    for (std::size_t k = 0; k < 32; ++k) EXPECT_EQ(run.kept[k], run.names[39 - k]) << k;
  }
}

// A source that is no ZEB database is named and skipped; one without a
// geolocation, or whose location record holds only an identifier (no
// place), is reported.
TEST(ZEB_database_interpolator, SkipsUnreadableAndUnlocatedSources) {
  Engine_run run({{10, 100, {{2000100, tmax, 10}}}}, 1);
  run.response.within_radius = 30000;  // a place anywhere on earth is in range
  const fs::path text = run.temporary.path() / "notes.ZEB";
  std::ofstream(text) << "not a database\n";
  const fs::path unlocated = run.temporary.path() / "unlocated.ZEB";
  write_database(unlocated, nullptr, {{2000100, tmax, 99}});
  const fs::path named_only = run.temporary.path() / "named_only.ZEB";
  Geolocation identifier;
  identifier.station_ID = "1018610";
  identifier.presence = Geolocation::station_ID_present;
  write_database(named_only, &identifier, {{2000100, tmax, 99}});
  run.names.insert(run.names.begin(), {text.string(), unlocated.string(), named_only.string()});
  ASSERT_TRUE(run.fill());
  EXPECT_NE(run.errors.str().find(text.string()), std::string::npos);
  EXPECT_NE(run.out.str().find("not geolocated:" + unlocated.string()), std::string::npos);
  EXPECT_NE(run.out.str().find("not geolocated:" + named_only.string()), std::string::npos) << run.out.str();
  EXPECT_NEAR(run.target(tmax, 2000100).value, 10.0f, 1e-4);
}

// The stations are chosen by their record headers and opened whole once
// chosen: the nearest, whose headers read but whose values do not, is
// skipped with its cause and the next nearest taken in its place.
TEST(ZEB_database_interpolator, TakesTheNextNearestInPlaceOfAChosenStationThatDoesNotReadWhole) {
  std::vector<Source> sources;
  // Station 0, 5 km away, first; the others 10, 11, ... 41 km away: 33 in range.
  for (int i = 0; i < 33; ++i)
    sources.push_back({i == 0 ? 5.0 : 9.0 + i, 100, {{2000100, tmax, float(i)}, {2000101, tmax, 0, 130}}});
  Engine_run run(sources, 0);
  // The value count of station 0's first data record cut to half its values.
  std::fstream damaged(run.names[0], std::ios::in | std::ios::out | std::ios::binary);
  std::uint64_t position = 0;
  for (;;) {
    unsigned char header[6];
    damaged.seekg(std::streamoff(position));
    ASSERT_TRUE(damaged.read(reinterpret_cast<char *>(header), 6)) << "no data record in " << run.names[0];
    const std::uint32_t length = header[2] | header[3] << 8 | header[4] << 16 | std::uint32_t(header[5]) << 24;
    if ((header[0] | header[1] << 8) == 0x20) break;
    position += 6 + length;
  }
  unsigned char count[2];
  damaged.seekg(std::streamoff(position + 6));
  damaged.read(reinterpret_cast<char *>(count), 2);
  const unsigned half = (count[0] | count[1] << 8) / 2u;
  ASSERT_GT(half, 0u);
  count[0] = static_cast<unsigned char>(half & 0xFF);
  count[1] = static_cast<unsigned char>(half >> 8);
  damaged.seekp(std::streamoff(position + 6));
  damaged.write(reinterpret_cast<const char *>(count), 2);
  damaged.close();
  ASSERT_TRUE(run.fill());
  EXPECT_NE(run.errors.str().find("Skipping " + run.names[0] + ": it is damaged: record"), std::string::npos)
      << run.errors.str();
  ASSERT_EQ(run.kept.size(), 32u);
  EXPECT_EQ(run.kept.front(), run.names[1]);
  EXPECT_EQ(run.kept.back(), run.names[32]);
  // The nearest that reads whole gives the value.
  EXPECT_EQ(run.target(tmax, 2000100).value, 1.0f);
}

// Create mode: a new database with the geolocation, the log beside it;
// without a station a failure, and neither.
TEST(ZEB_database_interpolator, CreatesATargetForAPoint) {
  {
    Engine_run run({{10, 100, {{2000100, tmax, 10}}}}, 1, false, {}, true);
    ASSERT_TRUE(run.fill());
    ZEB::Database_file_indexed made(run.response.target_ZEB_filename.c_str(), ORVEX::binary_mode_read, false);
    made.initialize();
    ASSERT_NE(made.get_geolocation_record(), nullptr);
    EXPECT_NEAR(made.get_geolocation_record()->get_geolocation().latitude, 10.0f, 1e-5);
    std::ifstream log(run.response.target_ZEB_filename + ".stations_log");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, run.response.target_ZEB_filename);
  }
  {
    Engine_run run({{80, 100, {{2000100, tmax, 10}}}}, 1, false, {}, true);
    EXPECT_FALSE(run.fill());
    EXPECT_FALSE(fs::exists(run.response.target_ZEB_filename));
    EXPECT_FALSE(fs::exists(run.response.target_ZEB_filename + ".stations_log"));
    EXPECT_NE(run.out.str().find("No stations in range with requested weather elements."), std::string::npos);
    EXPECT_NE(run.errors.str().find("no station in range"), std::string::npos) << run.errors.str();
  }
}

// A variable that stations store in 16-bit or in 32-bit floats is one series:
// created, then completed three times, the target holds one record of it
// for the year (as the library and the independent reader count them),
// with the values of every station.
TEST(ZEB_database_interpolator, OneRecordPerVariableWhateverTheStorage) {
  struct Stations {
    const char *what;
    bool near_float16, far_float16;
  };
  const Stations sets[] = {{"all 16-bit", true, true}, {"all 32-bit", false, false}, {"mixed", true, false}};
  const std::int32_t first = 2000001;
  std::vector<Day_value> near_days, far_days, missing_days;
  for (std::int32_t d = 0; d < 10; ++d) {
    near_days.push_back({first + d, tmax, 10});
    far_days.push_back({first + d, tmax, 20});
    missing_days.push_back({first + d, tmax, 0, 130});
  }
  for (const Stations &set : sets)
    for (const int mode : {0, 1})
      for (const bool create : {true, false}) {
        const std::string what =
            std::string(set.what) + (mode == 0 ? ", nearest" : ", inverse distance") + (create ? ", created" : "");
        Engine_run run({{10, 100, near_days, set.near_float16}, {20, 100, far_days, set.far_float16}}, mode, false,
                       create ? std::vector<Day_value>{} : missing_days, create);
        for (int pass = 0; pass < 4; ++pass) {
          if (pass > 0) run.response.target_mode = 0;
          ASSERT_TRUE(run.fill()) << what << run.errors.str();
          EXPECT_EQ(library_record_count(run.response.target_ZEB_filename), 1) << what << ", run " << pass;
          for (std::int32_t d = 0; d < 10; ++d) {
            const Stored stored = run.target(tmax, first + d);
            EXPECT_NEAR(stored.value, mode == 0 ? 10.0f : 12.0f, 1e-3) << what << ", day " << d;
            EXPECT_EQ(stored.quality, 2) << what << ", day " << d;
          }
        }
        EXPECT_EQ(record_count(run.response.target_ZEB_filename), 1) << what;
      }
}

// A target that is a symbolic link stays one: the database it names is
// updated. A link to nothing is refused and left as it is.
TEST(ZEB_database_interpolator, UpdatesTheDatabaseThatALinkNames) {
  Engine_run run({{10, 100, {{2000100, tmax, 10}}}}, 0);
  const fs::path real = run.temporary.path() / "real", links = run.temporary.path() / "links";
  fs::create_directories(real);
  fs::create_directories(links);
  fs::rename(run.response.target_ZEB_filename, real / "site.ZEB");
  fs::create_symlink("../real/site.ZEB", links / "cell1.ZEB");
  run.response.target_ZEB_filename = (links / "cell1.ZEB").string();
  ASSERT_TRUE(run.fill()) << run.errors.str();
  EXPECT_TRUE(fs::is_symlink(links / "cell1.ZEB"));
  EXPECT_EQ(fs::read_symlink(links / "cell1.ZEB"), fs::path("../real/site.ZEB"));
  EXPECT_NEAR(read_back(real / "site.ZEB", tmax, 2000100).value, 10.0f, 1e-4);
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(real), fs::directory_iterator()),
            std::vector<fs::path>{real / "site.ZEB"});

  fs::create_symlink("../real/none.ZEB", links / "cell2.ZEB");
  run.response.target_ZEB_filename = (links / "cell2.ZEB").string();
  run.response.target_mode = 1;
  EXPECT_FALSE(run.fill());
  EXPECT_NE(run.errors.str().find("cell2.ZEB: it is a symbolic link to nothing"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(links / "cell2.ZEB"));
  EXPECT_FALSE(fs::exists(real / "none.ZEB"));
}

// Stations whose series are in other units than the nearest's are read in
// the nearest's units, day by day (two of them, so that the days of both
// are kept apart); and runs for several targets over sources read once
// write what runs each reading their own sources write, byte for byte.
TEST(ZEB_database_interpolator, StationsInOtherUnitsAndSharedSources) {
  test_support::Temporary_folder temporary;
  constexpr std::uint32_t cm = 0x2042;
  const std::int32_t day = 2000100;
  struct Station {
    double km;
    std::uint32_t units;
    std::vector<Day_value> days;
  };
  const Station placed[] = {
      {10, mm, {{day, precip, 10}, {day + 3, precip, 4, 130}}},
      {20, cm, {{day, precip, 2}, {day + 1, precip, 3}, {day + 3, precip, 5}}},
      {30, cm, {{day, precip, 3}, {day + 2, precip, 1}, {day + 3, precip, 7, 130}}},
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::size(placed); ++i) {
    const Geolocation location = north_of_target(placed[i].km, 100, "s" + std::to_string(i));
    names.push_back((temporary.path() / ("s" + std::to_string(i) + ".ZEB")).string());
    write_database(names.back(), &location, placed[i].days, false, placed[i].units);
  }
  const std::vector<std::uint32_t> codes{precip};
  const auto run = [&](Station_sources *shared, int mode, const Geolocation &point, const std::string &name) {
    ZEB_database_interpolate_data_record response;
    set_point_response(response, mode, 100, point, (temporary.path() / name).string());
    std::vector<std::string> omitted;
    std::ostringstream out, errors;
    const auto engine = shared
                            ? std::make_unique<ZEB_database_interpolator>(response, *shared, omitted, out, errors)
                            : std::make_unique<ZEB_database_interpolator>(response, codes, names, omitted, out, errors);
    EXPECT_TRUE(engine->fill()) << name << errors.str();
    return response.target_ZEB_filename;
  };
  // Weights 1/10², 1/20², 1/30² of 10 mm, 20 mm and 30 mm; then one station each.
  const double weighted = (10.0 / 100 + 20.0 / 400 + 30.0 / 900) / (1.0 / 100 + 1.0 / 400 + 1.0 / 900);
  const struct {
    int mode;
    std::int32_t date;
    double expected;
  } days[] = {{1, day, weighted}, {1, day + 1, 30}, {1, day + 2, 10}, {1, day + 3, 50},
              {0, day, 10},       {0, day + 1, 30}, {0, day + 2, 10}, {0, day + 3, 50}};
  for (const auto &each : days) {
    const std::string target = run(nullptr, each.mode, target_point(), "own_" + std::to_string(each.mode) + ".ZEB");
    const Stored stored = read_back(target, precip, each.date);
    EXPECT_NEAR(stored.value, each.expected, 1e-3) << each.mode << " " << each.date;
    EXPECT_EQ(stored.quality, 2) << each.mode << " " << each.date;
  }
  const auto bytes = [](const std::string &name) {
    std::ostringstream text;
    text << std::ifstream(name, std::ios::binary).rdbuf();
    return text.str();
  };
  // Both in folders of names as long, so that the logs that name them are alike.
  fs::create_directories(temporary.path() / "own");
  fs::create_directories(temporary.path() / "shr");
  Station_sources sources(names, codes);
  for (const double km : {0.0, 12.0, 26.0})
    for (const int mode : {0, 1}) {
      Geolocation point = target_point();
      geodesy::move_east_km(float(km) + 1, point);
      const std::string name = std::to_string(int(km)) + "_" + std::to_string(mode) + ".ZEB";
      const std::string own = run(nullptr, mode, point, "own/" + name);
      const std::string shared = run(&sources, mode, point, "shr/" + name);
      EXPECT_EQ(bytes(own), bytes(shared)) << name;
      std::string log = bytes(own + ".stations_log");
      log.replace(log.find("/own/"), 5, "/shr/");
      EXPECT_EQ(log, bytes(shared + ".stations_log")) << name;
    }
}

}  // namespace

namespace {

// A daily series record of a year (code 0x20), from its first day on, each
// value with its own quality, as the file holds it.
std::string daily_record_of_year(std::uint32_t variable, std::uint16_t year, const std::vector<float> &values,
                                 const std::vector<std::uint8_t> &qualities) {
  std::string record;
  const auto put = [&record](const auto &field) {
    record.append(reinterpret_cast<const char *>(&field), sizeof field);
  };
  put(std::uint16_t{0x20});
  put(static_cast<std::uint32_t>(2 + 2 + 4 + 4 + 4 + 1 + 5 * values.size()));
  put(static_cast<std::uint16_t>(values.size()));
  put(year);
  put(std::uint32_t{ZEB::UT_day});
  put(variable);
  put(std::uint32_t{celsius});
  put(std::uint8_t{0x40});
  for (const float value : values) put(value);
  record.append(qualities.begin(), qualities.end());
  return record;
}

// A station whose two records of a year hold some days both: each day it
// holds a valid value at, by either record, takes the value its database
// answers there; the other days come from the station farther away, which
// lacks day 2 (valid in the first record alone).
TEST(ZEB_database_interpolator, StationWithRecordsThatShareDays) {
  const std::int32_t first = 2000001;
  std::vector<Day_value> far_days;
  for (std::int32_t d = 0; d < 16; ++d)
    if (d != 1) far_days.push_back({first + d, tmax, 99});
  // Days 1-10, day 3 missing; days 1-14, days 2 and 12 missing.
  std::vector<float> early, late;
  for (int d = 0; d < 14; ++d) {
    if (d < 10) early.push_back(float(1 + d));
    late.push_back(float(101 + d));
  }
  std::vector<std::uint8_t> early_qualities(10, 0), late_qualities(14, 0);
  early_qualities[2] = 130;
  late_qualities[1] = late_qualities[11] = 130;
  for (const int mode : {0, 1}) {
    Engine_run run({{10, 100, {}}, {20, 100, far_days}}, mode, false, {}, true);
    std::ofstream(run.names[0], std::ios::binary | std::ios::app)
        << daily_record_of_year(tmax, 2000, early, early_qualities)
        << daily_record_of_year(tmax, 2000, late, late_qualities);
    ASSERT_TRUE(run.fill()) << run.errors.str();
    ASSERT_EQ(run.kept.size(), 2u);
    std::size_t near_days = 0;
    for (std::int32_t d = 0; d < 16; ++d) {
      const Stored near = read_back(run.names[0], tmax, first + d);
      const bool valid = near.quality < 128;
      near_days += valid;
      const double expected = !valid                ? 99.0
                              : mode == 0 || d == 1 ? near.value
                                                    : (near.value / 100.0 + 99.0 / 400) / (1.0 / 100 + 1.0 / 400);
      const Stored stored = run.target(tmax, first + d);
      EXPECT_NEAR(stored.value, expected, 1e-3) << "mode " << mode << ", day " << d + 1;
      EXPECT_EQ(stored.quality, 2) << "mode " << mode << ", day " << d + 1;
    }
    // The first record's valid days at least (which record answers a day both
    // hold is the database's to say); day 2 among them.
    EXPECT_GE(near_days, 9u) << "mode " << mode;
    EXPECT_EQ(run.target(tmax, first + 1).value, 2.0f) << "mode " << mode;
  }
}

}  // namespace

namespace {

// Sources looked at all at once, a few at a time, are each as one looked at
// alone finds it: its place and period, or the cause it cannot be read,
// whatever its neighbours in the list.
TEST(Station_sources, LookedAtAllAtOnceAsEachAlone) {
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    const fs::path name = root / ("s" + std::to_string(i) + ".ZEB");
    names.push_back(name.string());
    switch (i % 6) {
      case 0:  // missing
        break;
      case 1:  // no database
        std::ofstream(name) << "not a database";
        break;
      case 2:  // a folder of a database's name
        fs::create_directories(name);
        break;
      case 3: {  // no geolocation
        write_database(name, nullptr, {{1990001 + i, tmax, 1}});
        break;
      }
      default: {  // a station of its own place and period
        const Geolocation location = north_of_target(i, 100, "s" + std::to_string(i));
        write_database(name, &location, {{1980001 + 1000 * i, tmax, 1}, {1981100 + 1000 * i, tmax, 2}});
      }
    }
  }
  const std::vector<std::uint32_t> codes{tmax};
  Station_sources all(names, codes);
  all.look_at_all();
  Station_sources alone(names, codes);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string fault_all, fault_alone;
    const Station_database_point *one = all.station(i, fault_all);
    const Station_database_point *other = alone.station(i, fault_alone);
    EXPECT_EQ(fault_all, fault_alone) << names[i];
    ASSERT_EQ(one != nullptr, other != nullptr) << names[i];
    EXPECT_EQ(one != nullptr, i % 6 >= 3) << names[i] << ": " << fault_all;
    if (!one) {
      EXPECT_FALSE(fault_all.empty()) << names[i];
      continue;
    }
    EXPECT_EQ(one->get_key(), names[i]);
    ASSERT_EQ(one->geolocation() != nullptr, other->geolocation() != nullptr) << names[i];
    EXPECT_EQ(one->geolocation() != nullptr, i % 6 >= 4) << names[i];
    if (one->geolocation()) {
      EXPECT_EQ(one->geolocation()->station_name, "s" + std::to_string(i));
    }
    EXPECT_EQ(one->earliest_date, other->earliest_date) << names[i];
    EXPECT_EQ(one->latest_date, other->latest_date) << names[i];
    EXPECT_EQ(one->earliest_year, i % 6 == 3 ? 1990 : 1980 + int(i)) << names[i];
  }
}

}  // namespace
