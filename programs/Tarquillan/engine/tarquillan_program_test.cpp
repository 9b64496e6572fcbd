#include "programs/Tarquillan/engine/tarquillan_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  test_support::Temporary_folder temporary;
  const fs::path folder = temporary.path() / "stations";
  fs::create_directories(folder);
  const Geolocation target = target_point(), near = north_of_target(10), far = north_of_target(20);
  write_database(folder / "target.ZEB", &target, {{2000100, tmax, 5, 0}});
  write_database(folder / "a.ZEB", &near, {{2000100, tmax, 99}, {2000101, tmax, 10}});
  write_database(folder / "b.zeb", &far, {{2000101, tmax, 20}});
  ZEB_database_interpolate_data_record response;
  response.source_directory = folder.string();
  response.target_ZEB_filename = (folder / "target.ZEB").string();
  const std::string rsp = (temporary.path() / "run.rsp").string();
  ASSERT_TRUE(response.write(rsp));
  const test_support::Program_output run = test_support::run_program({TARQUILLAN_PROGRAM, rsp, rsp});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Source files:3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("out of range:" + (folder / "target.ZEB").string()), std::string::npos);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000100).value, 5.0f);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000100).quality, 0);
  EXPECT_NEAR(read_back(folder / "target.ZEB", tmax, 2000101).value, 12.0f, 1e-3);
  EXPECT_EQ(read_back(folder / "target.ZEB", tmax, 2000101).quality, 2);
  const std::string log = read_text(folder / "target.ZEB.stations_log");
  EXPECT_NE(log.find("\"" + (folder / "a.ZEB").string() + "\"\"\t\"station\"\t10"), std::string::npos) << log;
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
  test_support::Temporary_folder temporary;
  const fs::path root = temporary.path();
  const Geolocation near = north_of_target(10);
  write_database(root / "a.ZEB", &near, {{2000101, tmax, 10}});
  write_database(root / "unlocated.ZEB", nullptr, {{2000101, tmax, 1}});
  std::ofstream(root / "plain.txt") << "x";
  std::ofstream(root / "damaged.rsp", std::ios::binary) << std::string("\0\x01\x02", 3);
  const auto response_for = [&](const std::string &name, const std::string &target) {
    ZEB_database_interpolate_data_record response;
    response.source_directory = root.string();
    response.target_ZEB_filename = target;
    const std::string rsp = (root / name).string();
    response.write(rsp);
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
      {{response_for("absent.rsp", (root / "absent.ZEB").string())}, "absent.ZEB"},
      {{response_for("under_file.rsp", (root / "plain.txt" / "t.ZEB").string())}, "plain.txt/t.ZEB"},
  };
  const std::string unlocated_before = read_text(root / "unlocated.ZEB");
  for (const Case &c : cases) {
    std::vector<std::string> words{TARQUILLAN_PROGRAM};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    const test_support::Program_output run = test_support::run_program(words, test_support::Error_output{true, {}});
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(read_text(root / "unlocated.ZEB"), unlocated_before);
  EXPECT_FALSE(fs::exists(root / "absent.ZEB"));
}
