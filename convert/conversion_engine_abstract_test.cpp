/*
 * Runs a small engine over files in a temporary folder and checks the result of go, the two output
 * streams and which .ZEB files exist afterwards. The source format needs no parser: a file's size
 * in bytes is the number of daily values it yields, so contents such as "xxx" set the expected
 * count. The fixture publishes its arguments process-wide, and an option changed within a test
 * therefore reaches the engine on the next go. Each go makes a new engine, while the streams keep
 * collecting until a test clears them.
 */
#include "convert/conversion_engine_abstract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "convert/conversion_arguments.h"
#include "platform/os/testdata/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Passes one maximum temperature a day for as many days as the source file
// holds characters.
class Counting_emitter : public ORVEX::Emitter {
public:
  explicit Counting_emitter(std::uint32_t days) : days(days) {}
  // The requested period is ignored. The return value is the number of values passed on, so an
  // empty file gives 0, which the engine treats as failed.
  std::uint32_t emit(ORVEX::Receiver &receiver, double, double) override {
    // Day 1 is dated 2001001 and day 365 is 2001365; counts up to 365 stay within the year 2001.
    for (std::uint32_t day = 1; day <= days; ++day)
      receiver.take_value(static_cast<float>(day), 0x0100, 2001000.0 + day, "", 0x02870001);
    return days;
  }
  std::uint32_t days;
};

class Fake_engine : public VD::Conversion_engine_abstract {
public:
  Fake_engine(std::ostream &log, std::ostream &errors) : Conversion_engine_abstract(log, errors) {}
  std::wstring get_source_extension() const override { return L"days"; }
  std::unique_ptr<ORVEX::Emitter> provide_emitter(const fs::path &source, const ORVEX::Element_selection *) override {
    return std::make_unique<Counting_emitter>(static_cast<std::uint32_t>(fs::file_size(source)));
  }
  std::unique_ptr<Geolocation> provide_geolocation(const fs::path &source) override {
    // File names that start with "nowhere" have no location, which leads the engine to its missing
    // geocoordinate message.
    if (source.filename().string().starts_with("nowhere")) return nullptr;
    auto location = std::make_unique<Geolocation>();
    location->set_latitude_dec_deg(10.0f);
    location->set_longitude_dec_deg(20.0f);
    return location;
  }
  std::unique_ptr<Geolocation> parse_geolocation(const std::string &) override { return nullptr; }
};

class Conversion_engine_abstract : public ::testing::Test {
protected:
  void SetUp() override {
    // Without a start directory the engine would search the current directory of the test process.
    arguments.start_directory =
        ORVEX::OS::Directory_entry_name_concrete(folder.path().string(), ORVEX::OS::entry_type_directory);
    ORVEX::global_arguments = &arguments;
  }
  // Runs before the fixture's members are destroyed, so the pointer never refers to a dead
  // arguments object.
  void TearDown() override { ORVEX::global_arguments = nullptr; }
  bool go() {
    Fake_engine engine(log, errors);
    return engine.go();
  }
  test_support::Temporary_folder folder;
  VD::Conversion_arguments arguments;
  std::ostringstream log, errors;
};

TEST_F(Conversion_engine_abstract, NoSourceSucceeds) {
  EXPECT_TRUE(go());
  // Compared as a whole: with no source, the count is the one line logged, and the run still
  // succeeds.
  EXPECT_EQ(log.str(), "source count:0\n");
}

TEST_F(Conversion_engine_abstract, SourcesBelowGoToTheWorkingFolder) {
  // 365 characters stand for 365 days, which is where the "365 items" below comes from.
  folder.write("deep/er/station.days", std::string(365, 'x'));
  EXPECT_TRUE(go()) << errors.str();
  EXPECT_NE(log.str().find("source count:1\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("365 items\n"), std::string::npos) << log.str();
  EXPECT_TRUE(fs::is_regular_file(folder.path() / "station.ZEB"));
  EXPECT_FALSE(fs::exists(folder.path() / "deep/er/station.ZEB"));

  // Again: the target exists; with force it is written anew.
  std::ostringstream().swap(log);
  // The existing target is left alone and counts 0 records, which makes the whole run false.
  EXPECT_FALSE(go());
  EXPECT_NE(log.str().find("Already exported:\n" + (folder.path() / "station.ZEB").string()), std::string::npos)
      << log.str();
  arguments.force = true;
  EXPECT_TRUE(go());
}

TEST_F(Conversion_engine_abstract, FailuresCountButEverySourceIsExported) {
  folder.write("nowhere.days", "xx");
  folder.write("empty.days", "");
  folder.write("fine.days", "xxx");
  // Silences the log but not the errors stream, which is checked separately below.
  arguments.verbosity = 0;
  EXPECT_FALSE(go());
  EXPECT_EQ(log.str(), "") << "silent at verbosity 0";
  // One message for three sources: the empty file fails through its count of 0 alone and writes no
  // error.
  EXPECT_EQ(errors.str(), "Unspecified geocoordinate (not an error)\n");
  EXPECT_TRUE(fs::exists(folder.path() / "fine.ZEB"));
  EXPECT_FALSE(fs::exists(folder.path() / "empty.ZEB")) << "nothing passed on, nothing kept";
  EXPECT_FALSE(fs::exists(folder.path() / "nowhere.ZEB"));
}

// The source listing descends only with bit 0 of the recursion directions.
TEST_F(Conversion_engine_abstract, RecursionDirectionsDecideTheDescent) {
  EXPECT_EQ(arguments.recursion_mode, 1);
  folder.write("top.days", "xx");
  folder.write("deep/below.days", "xxx");
  arguments.recursion_mode = 0;
  // With bit 0 clear just top.days is found, and the file in the subfolder does not count as a
  // failure.
  EXPECT_TRUE(go()) << errors.str();
  EXPECT_NE(log.str().find("source count:1\n"), std::string::npos) << log.str();
  EXPECT_FALSE(fs::exists(folder.path() / "below.ZEB"));
}

}  // namespace
