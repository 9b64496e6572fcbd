// The engine's results on a fixed fixture against those it gave before its
// weighting and reading were reworked: nearest values identical, inverse
// distance values within one float32 step.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"
#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

// The value is kept as its bit pattern, so that nearest results can be compared exactly, without a
// tolerance or a detour through decimal text.
struct Result_line {
  int mode;
  std::uint32_t variable;
  std::int32_t date;
  std::uint32_t bits;
  int quality;
};

// Eleven stations at various distances and elevations, one beyond the
// radius, one stored in 16-bit floats; a year of daily maximum temperature
// and precipitation with about a fifth of the days missing.
std::vector<std::string> write_stations(const fs::path &folder) {
  // The stored results depend on the exact sequence of draws. Adding, removing or reordering a
  // call to next() changes all the data after it, and interpolation_results.txt would no longer
  // match.
  std::uint32_t seed = 4242;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return double((seed >> 8) & 0xFFFF) / 65536.0;
  };
  std::vector<std::string> names;
  for (int s = 0; s < 11; ++s) {
    // Stations 0 to 9 lie 3 to 48 km north and at most 10 km to the side, within the radius of 60
    // used below; station 10 lies 70 km north, outside it.
    Geolocation location = north_of_target(s == 10 ? 70 : 3 + 5 * s, float(40 + 55 * s), "s" + std::to_string(s));
    geodesy::move_east_km(float(next() * 20 - 10), location);
    std::vector<Day_value> days;
    for (const std::uint32_t code : {tmax, precip})
      for (std::int32_t date = 2001001; date <= 2001365; ++date) {
        const bool missing = next() < 0.2;
        // Station 4 gets multiples of 0.25 from 0 to 10 for both variables, which a 16-bit float
        // can hold exactly: a draw of 0.5 gives 20 / 4 = 5. Each branch draws once, so the
        // sequence advances equally for all stations.
        const float value =
            s == 4 ? float(std::round(next() * 40) / 4) : float(code == tmax ? 10 + 20 * next() : 30 * next());
        days.push_back({date, code, value, std::uint8_t(missing ? 130 : 0)});
      }
    const fs::path path = folder / ("s" + std::to_string(s) + ".ZEB");
    write_database(path, &location, days, s == 4);
    names.push_back(path.string());
  }
  return names;
}

// Runs both modes over the same stations and reads every day back from the targets. The lines come
// out by mode, then precipitation before temperature, then date, 2 x 2 x 365 = 1460 in all; the
// expected file must have the same order, since the test pairs them by position.
std::vector<Result_line> interpolate(const fs::path &folder, const std::vector<std::string> &names) {
  std::vector<Result_line> lines;
  const std::vector<std::uint32_t> codes{precip, tmax};
  for (const int mode : {0, 1}) {
    ZEB_database_interpolate_data_record response;
    set_point_response(response, mode, 60, target_point(150),
                       (folder / ("target" + std::to_string(mode) + ".ZEB")).string());
    response.begin_year = 1990;
    response.end_year = 2010;
    response.estimate_environmental_lapse_rate_adjustment = true;
    std::vector<std::string> omitted;
    std::ostringstream out, errors;
    {
      ZEB_database_interpolator run(response, codes, names, omitted, out, errors);
      EXPECT_EQ(run.station_count(), 10u);
      EXPECT_TRUE(run.fill()) << errors.str();
    }
    ZEB::Database_file_indexed file(response.target_ZEB_filename.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    for (const std::uint32_t code : codes)
      for (std::int32_t date = 2001001; date <= 2001365; ++date) {
        std::uint32_t units = units_of(code);
        // Starts as missing, so a read that leaves the quality untouched can't pass for a value.
        ORVEX::Quality_clad quality(130);
        const float value = file.get_value(
            0x20, code, ZEB::Time_query_single_date(double(date), ZEB::UT_day, ZEB::Time_query::at), units, quality);
        lines.push_back({mode, code, date, std::bit_cast<std::uint32_t>(value), int(quality.get_code())});
      }
  }
  return lines;
}

}  // namespace

TEST(ZEB_database_interpolator, GivesTheResultsItGaveBefore) {
  test_support::Temporary_folder temporary;
  const std::vector<Result_line> lines = interpolate(temporary.path(), write_stations(temporary.path()));
  std::ifstream expected_file(std::string(TESTDATA_DIR) + "/interpolation_results.txt");
  ASSERT_TRUE(expected_file) << "testdata/interpolation_results.txt";
  std::size_t n = 0;
  int mode = 0, quality = 0;
  std::uint32_t variable = 0, bits = 0;
  std::int32_t date = 0;
  std::string variable_text, bits_text;
  // The variable and the value's bits are hexadecimal text, hence the detour through strings.
  // Reading stops at the end or at the first malformed field; the count after the loop then shows
  // whether lines were left over.
  while (expected_file >> mode >> variable_text >> date >> bits_text >> quality) {
    variable = std::uint32_t(std::stoul(variable_text, nullptr, 16));
    bits = std::uint32_t(std::stoul(bits_text, nullptr, 16));
    // Stops the test before the index runs past the results if the file has more lines than the
    // run gave.
    ASSERT_LT(n, lines.size());
    const Result_line &line = lines[n++];
    ASSERT_EQ(line.mode, mode);
    ASSERT_EQ(line.variable, variable);
    ASSERT_EQ(line.date, date);
    EXPECT_EQ(line.quality, quality) << mode << " " << date;
    // For a missing date only the quality has to agree; the number stored with it isn't compared.
    if (quality >= 128) continue;
    if (mode == 0) {
      EXPECT_EQ(line.bits, bits) << "nearest " << variable_text << " " << date;
    } else {
      const float got = std::bit_cast<float>(line.bits), before = std::bit_cast<float>(bits);
      // One step is the distance to the next float above the earlier value: about 0.0000019 at 20,
      // but the smallest subnormal at 0, so an earlier zero must practically stay zero.
      EXPECT_LE(std::fabs(got - before), std::fabs(std::nextafter(before, INFINITY) - before))
          << "inverse distance " << variable_text << " " << date << ": " << got << " against " << before;
    }
  }
  EXPECT_EQ(n, lines.size());
  EXPECT_GT(n, 1400u);
}

// A run over its own sources takes each station's series into the target
// as it reads it, a run over shared sources holds them all: both write the
// same bytes and say the same, by either mode, with the lapse rate's adjustment, whether
// every station is a plain series in the first one's units or one (stored
// in 16-bit floats) is not.
TEST(ZEB_database_interpolator, RunsOverTheirOwnSourcesWriteTheBytesOfRunsOverSharedSources) {
  test_support::Temporary_folder temporary;
  const std::vector<std::string> all = write_stations(temporary.path());
  std::vector<std::string> plain = all;
  // Index 4 is the station in 16-bit floats, as write_stations returns the names in station order.
  // The ten left still include the one beyond the radius.
  plain.erase(plain.begin() + 4);
  const std::vector<std::uint32_t> codes{precip, tmax};
  // A file that can't be opened gives an empty string, and two of those would be equal; the size
  // check below rules that out.
  const auto bytes = [](const std::string &name) {
    std::ostringstream text;
    text << std::ifstream(name, std::ios::binary).rdbuf();
    return text.str();
  };
  const std::vector<std::string> *const sets[] = {&all, &plain};
  for (const std::vector<std::string> *names : sets) {
    // Made once per set and used by both modes, so the second mode also tests sources that an
    // earlier run has already used.
    Station_sources shared(*names, codes);
    for (const int mode : {0, 1}) {
      std::string written[2], said[2];
      // The flag is also the index: element 1 holds the run over its own sources, element 0 the
      // one over shared sources.
      for (const bool own : {true, false}) {
        ZEB_database_interpolate_data_record response;
        const std::string target =
            (temporary.path() / ((own ? "own" : "shr") + std::to_string(mode) + ".ZEB")).string();
        // The second set uses the same file names as the first, so the earlier target is removed
        // and can't influence or stand in for the new one.
        fs::remove(target);
        set_point_response(response, mode, 60, target_point(150), target);
        response.begin_year = 1990;
        response.end_year = 2010;
        response.estimate_environmental_lapse_rate_adjustment = true;
        std::vector<std::string> omitted;
        std::ostringstream out, errors;
        const auto run =
            own ? std::make_unique<ZEB_database_interpolator>(response, codes, *names, omitted, out, errors)
                : std::make_unique<ZEB_database_interpolator>(response, shared, omitted, out, errors);
        EXPECT_TRUE(run->fill()) << errors.str();
        // The run object still exists here, so what is compared is what fill() has put into the
        // file by the time it returns.
        written[own] = bytes(target);
        said[own] = out.str();
        // The two runs write to different paths, which may appear in their messages. Each
        // occurrence becomes "T", so "own0.ZEB" and "shr0.ZEB" with their folders read alike; the
        // loop ends because "T" can't contain the path.
        for (std::size_t at; (at = said[own].find(target)) != std::string::npos;)
          said[own].replace(at, target.size(), "T");
      }
      EXPECT_GT(written[1].size(), 1000u);
      EXPECT_EQ(written[1], written[0]) << names->size() << " stations, mode " << mode;
      EXPECT_EQ(said[1], said[0]) << names->size() << " stations, mode " << mode;
    }
  }
}
