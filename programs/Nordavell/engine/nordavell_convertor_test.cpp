#include "programs/Nordavell/engine/nordavell_convertor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert/legacy/testdata/legacy_fixture.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using namespace legacy_fixture;
namespace fs = std::filesystem;

std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Nordavell_tool : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  fs::path source;
  std::string errors;
  test_support::Program_output result;

  void SetUp() override {
    environment.set("XDG_DATA_HOME", (folder.path() / "data").string());
    source = folder.path() / "climate.txt";
    ASSERT_TRUE(make_format_file("canadian", source));
  }
  void run(std::vector<std::string> words) {
    words.insert(words.begin(), NORDAVELL_PROGRAM);
    result = run_with_errors(words, folder.path() / "errors.txt", errors);
  }
  std::pair<float, int> value(const fs::path &database, std::uint32_t variable, std::uint32_t units, double date) {
    ZEB_indexed_database db(database.c_str(), true);
    EXPECT_TRUE(db.initialize());
    std::uint8_t quality = 0;
    const float found = read(db, variable, units, date, quality);
    return {found, quality};
  }
};

TEST_F(Nordavell_tool, ImportStoresCompleteYearsWithTheFlagsQualities) {
  run({"import", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  const fs::path station = folder.path() / "3012345.zeb";
  const struct {
    std::uint32_t variable, units;
    double date;
    float value;
    int quality;
  } cases[] = {
      {ZEB_STD_VC_max_temperature, 0x100, 1999001, -4.9f, ZEB_measured},
      {ZEB_STD_VC_max_temperature, 0x100, 1999005, 9999.9f, ZEB_missing},  // 99999 flagged E
      {ZEB_STD_VC_max_temperature, 0x100, 1999006, -4.4f, ZEB_estimated},  // E
      {ZEB_STD_VC_max_temperature, 0x100, 1999365, 9.1f, ZEB_measured},
      {ZEB_STD_VC_min_temperature, 0x100, 1999001, 0.0f, ZEB_missing},  // December missing: no year stored
      {ZEB_STD_VC_wind_speed, 0x19802003, 1999001, 24 * 11.0f, ZEB_measured},
      {ZEB_STD_VC_wind_speed, 0x19802003, 1999002, 23 * 12.0f, ZEB_missing},  // one hour missing
  };
  for (const auto &c : cases) {
    const auto [found, quality] = value(station, c.variable, c.units, c.date);
    EXPECT_NEAR(found, c.value, 1e-3f) << c.date;
    EXPECT_EQ(quality, c.quality) << c.date;
  }
  EXPECT_NEAR(value(folder.path() / "3012346.zeb", ZEB_STD_VC_max_temperature, 0x100, 2000060).first, 22.9f, 1e-4f);
  EXPECT_FALSE(fs::exists(folder.path() / "unused.zeb"));
  EXPECT_NE(result.output.find("Omitting records not used by Nimbrel...78 78 Dry Bulb Temperature\r"),
            std::string::npos);
  EXPECT_NE(errors.find("climate.txt: line 404: a line of 23 characters is no record"), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 405: the year, month, day or element is not readable"), std::string::npos);
  EXPECT_NE(errors.find("Daily Minimum Temperature: 334 of 365 days given; the year is not stored"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.path() / "data" / "Nordavell" / "Nordavell.ini"));
}

TEST_F(Nordavell_tool, TheFilterChoosesTheStationsAndTheirFiles) {
  const fs::path named = folder.path() / "named.zeb";
  run({"import", named.string(), source.string(), "3012346"});
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_NEAR(value(named, ZEB_STD_VC_max_temperature, 0x100, 2000001).first, 20.1f, 1e-4f);
  EXPECT_FALSE(fs::exists(folder.path() / "3012345.zeb"));
  EXPECT_FALSE(fs::exists(folder.path() / "3012346.zeb"));
  run({"import", named.string(), source.string()});  // no filter: every station
  ASSERT_EQ(result.status, 0) << errors;
  EXPECT_TRUE(fs::exists(folder.path() / "3012345.zeb"));
  EXPECT_TRUE(fs::exists(folder.path() / "3012346.zeb"));
}

TEST_F(Nordavell_tool, FailuresExitNonZeroWithTheCause) {
  const struct {
    std::vector<std::string> words;
    const char *message;
  } cases[] = {
      {{}, "usage: Nordavell import"},
      {{"convert", "x.zeb"}, "the command \"convert\" is neither import nor export"},
      {{"import", "x.zeb"}, "usage: Nordavell import"},
      {{"import", "x.zeb", "/nonexistent/climate.txt", "all"},
       "/nonexistent/climate.txt: the source file cannot be read"},
      {{"export", "/nonexistent/x.zeb"}, "/nonexistent/x.zeb: no such database file"},
  };
  for (const auto &c : cases) {
    run(c.words);
    EXPECT_EQ(result.status, 1) << c.message;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
  }
}

TEST_F(Nordavell_tool, ExportWritesTheGoldenFiles) {
  run({"IMPORT", (folder.path() / "unused.zeb").string(), source.string(), "all"});
  ASSERT_EQ(result.status, 0) << errors;
  // A name longer than 7 characters: the station and the wind file take its first 7.
  fs::copy_file(folder.path() / "3012345.zeb", folder.path() / "3012345_copy.zeb");
  run({"export", (folder.path() / "3012345_copy.zeb").string(), "1999", "1999"});
  ASSERT_EQ(result.status, 0) << errors;
  for (const char *name : {"3012345_copy.DLY04", "3012345_copy.HLY15", "3012345_copy.FIF21", "3012345.windspeed"}) {
    const std::string written = file_text(folder.path() / name);
    if (std::getenv("UPDATE_GOLDEN")) std::ofstream(std::string(TESTDATA_DIR "/") + name, std::ios::binary) << written;
    EXPECT_EQ(written, file_text(std::string(TESTDATA_DIR "/") + name)) << name;
  }
  // February: 31 groups, days 29 to 31 zero with a blank flag.
  const std::string daily = file_text(folder.path() / "3012345_copy.DLY04");
  const std::size_t february = daily.find("3012345199902001");
  ASSERT_NE(february, std::string::npos);
  EXPECT_EQ(daily.substr(february + 16 + 28 * 7, 3 * 7 + 1), "000000 000000 000000 \n");
  // A month whose days are all plain values reads back as the line imported.
  const std::size_t march = daily.find("3012345199903001");
  ASSERT_NE(march, std::string::npos);
  EXPECT_NE(file_text(source).find(daily.substr(march, 233) + "\r\n"), std::string::npos);
}

TEST(Nordavell, ElementLinesRoundTrip) {
  std::string cause;
  const std::string line =
      "3012345199901001" + std::string("-00103 ") + std::string(30 * 7, '0').replace(0, 7, "000001E");
  const auto parsed = Nordavell::parse_element_line(line.substr(0, 233), cause);
  ASSERT_TRUE(parsed) << cause;
  EXPECT_NEAR(parsed->values[0], -10.3f, 1e-5f);
  EXPECT_EQ(parsed->qualities[1], 1);
  // 10.3 / 0.1 is 102.99999 in float: still written as 103.
  EXPECT_EQ(Nordavell::element_record_line("3012345", Nordavell::Record_kind::daily_by_month, 1999, 1, 1, 1,
                                           parsed->values, parsed->qualities)
                .substr(0, 30),
            line.substr(0, 30));
  EXPECT_EQ(Nordavell::element_record_line("45", Nordavell::Record_kind::hourly, 2001, 2, 3, 76, {1.0f}, {130}),
            "00004520010203076000001M");
  const char flags[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int qualities[] = {0,   0,   1,   130, 3,   1, 1, 0, 0, 0, 0, 130, 130, 130,
                           191, 191, 191, 191, 191, 0, 0, 0, 0, 0, 1, 1,   1};
  for (std::size_t i = 0; i < sizeof qualities / sizeof *qualities; ++i)
    EXPECT_EQ(Nordavell::flag_conversion(flags[i]), qualities[i]) << flags[i];
  EXPECT_EQ(Nordavell::element_conversion(76).description, "Wind Speed - U2A Anemometer");
  EXPECT_EQ(Nordavell::element_conversion(122).description, "Cloud layer 4: Height");
  EXPECT_EQ(Nordavell::element_conversion(173).units_code, 0u);
  EXPECT_EQ(Nordavell::element_conversion(40).var_code, 0x80000000u | (40u << 24));
}

}  // namespace
