#include "programs/Yarnovel/engine/soil_database_to_vic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Yarnovel/engine/yarnovel_program.h"

namespace {

namespace fs = std::filesystem;

struct Run_result {
  int status;
  std::string data, log, errors;
};

// A run folder made by testdata/make_fixtures.py; runs are made inside it.
class Soil_database_to_VIC : public testing::Test {
protected:
  void SetUp() override {
    const auto made =
        test_support::run_program({"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/make_fixtures.py",
                                   folder.path().string(), SUITE_SOURCE_DIR});
    ASSERT_EQ(made.status, 0) << "make_fixtures.py needs /usr/bin/python3 and python3-dbfread";
    saved = fs::current_path();
    fs::current_path(folder.path());
  }
  void TearDown() override { fs::current_path(saved); }

  Run_result run(std::vector<std::string> words) {
    words.insert(words.begin(), "Yarnovel");
    std::vector<const char *> argv;
    for (const std::string &word : words) argv.push_back(word.c_str());
    std::ostringstream data, log;
    testing::internal::CaptureStderr();
    const int status = Yarnovel::run(static_cast<int>(argv.size()), argv.data(), data, log);
    return {status, data.str(), log.str(), testing::internal::GetCapturedStderr()};
  }

  test_support::Temporary_folder folder;
  fs::path saved;
};

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(Soil_database_to_VIC, WritesEveryCellAndTheSoilFilesAndARerunLoadsTheIndexes) {
  const Run_result first = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  ASSERT_EQ(first.status, 0) << first.errors << first.log;
  const std::vector<std::string> records = lines_of(first.data);
  ASSERT_EQ(records.size(), 4u) << first.log;
  // Two latitude rows, the first with a record far from every cell: one line of marks per row.
  EXPECT_NE(first.log.find("\n++-\n++\ncorresponding points:4\n"), std::string::npos) << first.log;
  EXPECT_NE(first.log.find("cells missing:1\n"), std::string::npos) << first.log;

  // Cells 1 and 2 carry map unit 100's soil (3.25 m deep), cell 4 only calibrated values.
  const std::vector<std::string> cell1 = fields(records[0]), cell3 = fields(records[2]), cell4 = fields(records[3]);
  EXPECT_EQ(cell1[1], "1");
  const std::size_t dz = 9 + 4 * 5 + 1;
  EXPECT_EQ(cell1[dz + 4], "2.8500");
  EXPECT_EQ(cell3[dz + 1], "0.0500");  // bedrock: a profile of 0.3 m
  EXPECT_EQ(cell4[9], "11.0000");      // the calibrated expt
  EXPECT_EQ(cell4[dz], "0.1000");

  const std::size_t header_at = first.log.find("enable\tgridcel");
  ASSERT_NE(header_at, std::string::npos);
  std::ofstream(folder / "header.txt") << first.log.substr(header_at, first.log.find('\n', header_at) - header_at);
  std::ofstream(folder / "out.txt") << first.data;
  const auto checked =
      test_support::run_program({"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/check_output.py",
                                 folder.path().string(), folder / "100.sil", folder / "200.sil"});
  EXPECT_EQ(checked.status, 0) << "check_output.py (Python csv and configparser) failed";
  EXPECT_EQ(checked.output, "4\n");

  Smart_soil_parameters soil;
  ORVEX::VV_File file((folder / "100.sil").c_str());
  ASSERT_TRUE(file.get(soil));
  EXPECT_EQ(soil.number_layers, 4);
  EXPECT_NEAR(soil.thickness[4], 2.45f, 1e-5f);
  EXPECT_FLOAT_EQ(soil.sand[2], 20.0f);
  EXPECT_EQ(soil.description, "Alpha");

  const Run_result second = run({"VIC=cal.txt", "layers=5", "--tabular=tabular"});
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.log.find("Loading"), std::string::npos);
  EXPECT_EQ(second.log.find("Indexing"), std::string::npos);
  EXPECT_EQ(second.data, first.data);
}

TEST_F(Soil_database_to_VIC, FailuresEndWithStatusOneAndSayWhy) {
  const Run_result missing = run({"VIC=none.txt", "--tabular=tabular"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("error: unable to open none.txt"), std::string::npos) << missing.errors;
  EXPECT_NE(missing.log.find("enable\tgridcel"), std::string::npos);  // the header is still written
  EXPECT_TRUE(missing.data.empty());

  for (const char *layers : {"layers=0", "layers=21"}) {
    const Run_result refused = run({"VIC=cal.txt", layers, "--tabular=tabular"});
    EXPECT_EQ(refused.status, 1) << layers;
    EXPECT_NE(refused.errors.find("is outside 1 to 20"), std::string::npos) << refused.errors;
    EXPECT_TRUE(refused.data.empty());
  }
  const Run_result short_zone = run({"VIC=cal.txt", "--UTMzone=10N", "--tabular=tabular"});
  EXPECT_EQ(short_zone.status, 1);
  EXPECT_NE(short_zone.errors.find("--UTMzone=10N is too short"), std::string::npos) << short_zone.errors;

  // A calibrated file cut inside its last record: that record is dropped, with the file named.
  std::string calibrated = test_support::read_file(folder / "cal.txt").value_or("");
  std::ofstream(folder / "cut.txt") << calibrated.substr(0, calibrated.size() - 40);
  const Run_result cut = run({"VIC=cut.txt", "--tabular=tabular"});
  EXPECT_EQ(cut.status, 0);
  EXPECT_NE(cut.errors.find("calibrated VIC record 5 of cut.txt is cut short"), std::string::npos) << cut.errors;
  EXPECT_EQ(lines_of(cut.data).size(), 3u);  // cell 4 has no calibrated record left

  // A damaged cell table: named, and without cells nothing is written.
  const std::string table = test_support::read_file(folder / "cells.DBF").value_or("");
  std::ofstream(folder / "cells.DBF", std::ios::binary | std::ios::trunc) << table.substr(0, 40);
  const Run_result damaged = run({"VIC=cal.txt", "--tabular=tabular"});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.errors.find("cells.DBF"), std::string::npos) << damaged.errors;
  EXPECT_NE(damaged.errors.find("error: no VIC record was written"), std::string::npos) << damaged.errors;
}

TEST_F(Soil_database_to_VIC, MapUnitKeysThatAreNoPlainFileNamesAreNotStored) {
  Smart_soil_parameters soil;
  Verdano::Soil_database store(folder.path().string());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.set_soil("../escape", soil));
  EXPECT_FALSE(store.set_soil("a/b", soil));
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escape.sil"));
  EXPECT_TRUE(store.set_soil("12345", soil));
  EXPECT_TRUE(fs::exists(folder / "12345.sil"));
}

}  // namespace
