// The engine against an independent numpy implementation of the same
// nearest-station and inverse-distance interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

// Nine significant digits are enough to tell any 32-bit float from its neighbours, so the
// reference computes from the same measurements that go into the databases.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The reference's value of a code and date: [nearest, inverse distance].
double reference_value(const std::string &json, std::uint32_t code, std::int32_t date, int which) {
  // Searches the text instead of parsing it, so the script's output must have lower-case
  // hexadecimal codes and exactly one space after each colon. The date is sought from the code's
  // section onwards because both codes have the same dates. An absent code or date, or a pair that
  // isn't two numbers such as [null, null], gives NaN, which the test takes as "no value
  // expected".
  char key[64];
  std::snprintf(key, sizeof key, "\"%x\": {", static_cast<unsigned>(code));
  const std::size_t section = json.find(key);
  if (section == std::string::npos) return NAN;
  const std::size_t at = json.find("\"" + std::to_string(date) + "\": [", section);
  if (at == std::string::npos) return NAN;
  const std::size_t open = json.find('[', at);
  double nearest = 0, inverse = 0;
  if (std::sscanf(json.c_str() + open, "[%lf, %lf]", &nearest, &inverse) != 2) return NAN;
  return which == 0 ? nearest : inverse;
}

}  // namespace

TEST(ZEB_database_interpolator, AgreesWithTheNumpyReference) {
  const char *python = "/usr/bin/python3";
  ASSERT_TRUE(fs::exists(python)) << "this test needs " << python << " (packages python3, python3-numpy)";
  test_support::Temporary_folder temporary;
  // Stations around the target, one beyond the radius, values with gaps.
  std::uint32_t seed = 12345;
  // A fixed generator, so every run has the same data. The product wraps at 32 bits and the middle
  // 16 bits become a number from 0 up to but not including 1. The first call turns 12345 into
  // 3554416254 and returns 56342 / 65536, about 0.86, which moves station 0 east by about 10.8 km.
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65536.0;
  };
  const Geolocation target = target_point(150);
  std::vector<std::string> names;
  // The radius of 80 must equal the one given to set_point_response below, or the two sides would
  // choose among different stations.
  std::string json = "{\"target\": {\"lat\": " + number(target.latitude) + ", \"lon\": " + number(target.longitude) +
                     ", \"elev\": " + number(target.elevation) + "}, \"radius\": 80, \"lapse\": true, \"stations\": [";
  // Dates are the year followed by the day of the year. Both runs of 60 days stay within 2001, so
  // adding one always gives a valid date.
  const std::vector<std::int32_t> first_dates{2001001, 2001200};
  for (int s = 0; s < 9; ++s) {
    Geolocation location = north_of_target(s == 8 ? 95 : 5 + 8 * s, float(50 + 60 * s), "s" + std::to_string(s));
    geodesy::move_east_km(float(next() * 30 - 15), location);
    std::vector<Day_value> days;
    std::map<std::uint32_t, std::string> series;
    for (const std::uint32_t code : {tmax, precip})
      for (const std::int32_t first : first_dates)
        for (std::int32_t date = first; date < first + 60; ++date) {
          // A missing day still gets a value, with quality 130 in the database and null in the
          // JSON, so an engine that ignored the quality would disagree with the reference.
          const bool missing = next() < 0.25;
          const float value = float(code == tmax ? 15 + 10 * next() : 20 * next());
          days.push_back({date, code, value, std::uint8_t(missing ? 130 : 0)});
          series[code] += (series[code].empty() ? "" : ", ") + std::string("\"") + std::to_string(date) +
                          "\": " + (missing ? std::string("null") : number(value));
        }
    const fs::path path = temporary.path() / ("s" + std::to_string(s) + ".ZEB");
    write_database(path, &location, days);
    names.push_back(path.string());
    json += std::string(s ? ", " : "") + "{\"lat\": " + number(location.latitude) +
            ", \"lon\": " + number(location.longitude) + ", \"elev\": " + number(location.elevation) +
            ", \"series\": {";
    bool first_code = true;
    for (const auto &[code, text] : series) {
      char key[16];
      std::snprintf(key, sizeof key, "%x", static_cast<unsigned>(code));
      json += std::string(first_code ? "" : ", ") + "\"" + key + "\": {" + text + "}";
      first_code = false;
    }
    json += "}}";
  }
  json += "]}";
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // Python opens it.
  std::ofstream(temporary.path() / "input.json") << json;
  const test_support::Program_output reference =
      test_support::run_program({python, "-B", std::string(TESTDATA_DIR) + "/interpolation_reference.py",
                                 (temporary.path() / "input.json").string()});
  ASSERT_EQ(reference.status, 0) << reference.output;

  const std::vector<std::uint32_t> codes{precip, tmax};
  // The mode also picks the reference's column: 0 is nearest, 1 is inverse distance.
  for (const int mode : {0, 1}) {
    ZEB_database_interpolate_data_record response;
    set_point_response(response, mode, 80, target,
                       (temporary.path() / ("target" + std::to_string(mode) + ".ZEB")).string());
    std::vector<std::string> omitted;
    std::ostringstream out, errors;
    {
      ZEB_database_interpolator run(response, codes, names, omitted, out, errors);
      // Stations 0 to 7 lie 5 to 61 km north and at most 15 km east or west, so at most about 63
      // km away; station 8, at 95 km, must be dropped.
      EXPECT_EQ(run.station_count(), 8u);
      ASSERT_TRUE(run.fill()) << errors.str();
    }
    int compared = 0;
    for (const std::uint32_t code : codes)
      for (const std::int32_t first : first_dates)
        for (std::int32_t date = first; date < first + 60; ++date) {
          const double expected = reference_value(reference.output, code, date, mode);
          const Stored stored = read_back(response.target_ZEB_filename, code, date);
          if (std::isnan(expected)) {
            EXPECT_GE(stored.quality, 128) << code << " " << date;
            continue;
          }
          EXPECT_EQ(stored.quality, 2) << code << " " << date;
          // The tolerance is relative above 1 and absolute below: 0.0002 for a value of 20,
          // 0.00001 for 0.03.
          EXPECT_NEAR(stored.value, expected, 1e-5 * std::max(1.0, std::fabs(expected))) << mode << " " << date;
          ++compared;
        }
    // A reference without readable values would give NaN everywhere and skip the comparisons, so
    // most of the 240 dates per mode must really have been compared.
    EXPECT_GT(compared, 200) << mode;
  }
}
