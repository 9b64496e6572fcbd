// What a run reads of its sources: the record headers of every station, the
// whole files of the stations it chose, nothing more.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/bytes_read.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarquillan/engine/tarquillan_program.h"
#include "programs/Tarquillan/engine/tarquillan_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarquillan_test;

using test_support::bytes_read_so_far;

// A run by inverse distance within 100 km of the point over the stations in
// root/st, making root/t.ZEB: the bytes it read, its output and the response's size.
struct Run_reading {
  std::uint64_t read = 0;
  std::string out;
  std::uint64_t response_bytes = 0;
};
Run_reading run_over_stations(const fs::path &root) {
  const fs::path response = root / "point.rsp";
  std::ofstream(response) << "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=100\n"
                          << "target_mode=1\nsource_mode=0\nsource_directory=" << (root / "st").string()
                          << "\ntarget_ZEB_filename=" << (root / "t.ZEB").string()
                          << "\n[geolocation]\nstation_name=Point\nlatitude=10\nlongitude=20\nelevation=100\n";
  std::ostringstream out, errors;
  const std::uint64_t before = bytes_read_so_far();
  EXPECT_EQ(Tarquillan::run({response.string()}, out, errors), 0) << errors.str();
  return {bytes_read_so_far() - before, out.str(), fs::file_size(response)};
}

TEST(Tarquillan, OverAThousandStationsReadsTheChosenStationsFilesAndTheOthersHeaders) {
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  fs::create_directories(root / "st");
  // 1,000 stations 1 to 1,000 km north of the point, five years of daily
  // maximum temperature each; 99 are within 100 km, of which the 32 nearest are chosen.
  constexpr int station_count = 1000, years = 5;
  std::uintmax_t all_bytes = 0, chosen_bytes = 0;
  for (int km = 1; km <= station_count; ++km) {
    std::vector<Day_value> days;
    for (int year = 1991; year < 1991 + years; ++year)
      for (int day = 1; day <= 365; ++day) days.push_back({year * 1000 + day, tmax, float(km + day % 10)});
    const Geolocation location = north_of_target(km);
    char name[16];
    std::snprintf(name, sizeof name, "s%04d.ZEB", km);
    write_database(root / "st" / name, &location, days);
    const std::uintmax_t size = fs::file_size(root / "st" / name);
    all_bytes += size;
    if (km <= 32) chosen_bytes += size;
  }
  const Run_reading run = run_over_stations(root);
  const std::uint64_t read = run.read;
  EXPECT_NE(run.out.find("station count=32"), std::string::npos) << run.out.substr(0, 2000);
  // A station's headers: its beginning, geolocation and five data records,
  // each read with a few bytes ahead, well under a kilobyte.
  const std::uint64_t headers = station_count * std::uint64_t{1024};
  EXPECT_LE(read, chosen_bytes + headers + run.response_bytes)
      << "read " << read << " bytes; the chosen stations' files hold " << chosen_bytes << ", all " << all_bytes;
  EXPECT_GE(read, chosen_bytes);
  EXPECT_LT(read, all_bytes / 3);
}

TEST(Tarquillan, ReadsEachChosenStationsFileOnce) {
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  fs::create_directories(root / "st");
  // Three stations in range, each file several times the bytes a reader
  // takes ahead at once, and one out of range, which is not chosen.
  std::uintmax_t chosen_bytes = 0;
  for (int km : {5, 10, 20, 500}) {
    std::vector<Day_value> days;
    for (int year = 1951; year <= 2010; ++year)
      for (int day = 1; day <= 365; ++day)
        for (std::uint32_t variable : {tmax, precip})
          days.push_back({year * 1000 + day, variable, float(km + day % 7)});
    const Geolocation location = north_of_target(km);
    const fs::path name = root / "st" / ("s" + std::to_string(km) + ".ZEB");
    write_database(name, &location, days);
    if (km < 100) chosen_bytes += fs::file_size(name);
  }
  ASSERT_GT(chosen_bytes, 3u * 128 * 1024);
  const Run_reading run = run_over_stations(root);
  const std::uint64_t read = run.read;
  EXPECT_NE(run.out.find("station count=3\n"), std::string::npos) << run.out.substr(0, 2000);
  // Beside the chosen files (at most once each: the headers of files this
  // large are read through a mapping, their bodies in one read): the
  // response, the four files' headers and the target made, a few kilobytes.
  EXPECT_LE(read, chosen_bytes + 32 * 1024)
      << "read " << read << " bytes; the chosen stations' files hold " << chosen_bytes;
}

}  // namespace
