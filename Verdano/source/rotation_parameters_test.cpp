/*
 * Checks rotation files from end to end: records are filled in memory or read from text, saved to
 * a temporary folder and compared with a golden file, with a second save or through Python's
 * configparser as an independent reader. The fixture supplies the file helpers and a standard
 * rotation of two sowings, one with a fixed date and one with a computed date, which several tests
 * share. Other tests write their own text to cover missing IDs, moved files, long descriptions and
 * damaged input.
 */
#include "Verdano/source/rotation_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/parameters/file_name_entries.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Verdano::Sowing_event;
using Mode = Sowing_date_mode_labeled;

// Has the same name as the class under test, so the tests must write Verdano::Rotation_parameters
// for the record. GoogleTest builds a new fixture for each test, which gives each one its own
// folder.
class Rotation_parameters : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (folder.path() / name).string(); }
  // Binary mode keeps line ends as given, which the cases with \r\n rely on. The stream is a
  // temporary and closes at the end of its statement, so the file is complete when the path is
  // returned. The folder must already exist.
  std::string write_text(const std::string &name, const std::string &text) {
    std::ofstream(path(name), std::ios::binary) << text;
    return path(name);
  }
  static bool read(Verdano::Rotation_parameters &record, const std::string &file) {
    ORVEX::VV_File reader(file.c_str());
    return reader.get(record);
  }
  // Read with the structure kept, so that its entries can be inspected.
  static bool read_keeping_structure(Verdano::Rotation_parameters &record, const std::string &file) {
    ORVEX::VV_File reader(file.c_str(), true);
    return reader.get(record);
  }
  static bool save(Verdano::Rotation_parameters &record, const std::string &file) {
    ORVEX::VV_File writer(file.c_str());
    return test_support::write_document(writer, record);
  }
  // A file that cannot be opened gives an empty string, not an error.
  static std::string slurp(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The index counts from 0, so index 0 is the section [sowing:1].
  static Sowing_event &sowing(Verdano::Rotation_parameters &record, uint32_t index) {
    auto *event = dynamic_cast<Sowing_event *>(record.sowing_events.get_at(index));
    EXPECT_NE(event, nullptr);
    return *event;
  }
  // Two sowings: a fixed date and one computed from a 5-day temperature.
  static void fill(Verdano::Rotation_parameters &record) {
    record.description = "Maize after wheat";
    record.end_year = 2012;
    record.years = 2;
    auto *wheat = new Sowing_event();
    wheat->ID = "wheat sowing";
    wheat->synchronization.mode.set(Synchronization_mode_clad::actual_date);
    // Dates are year times 1000 plus day of the year: 2001280 is day 280 of 2001, 7 October. The
    // maize date 2002110 is 20 April 2002.
    wheat->synchronization.set_date32(2001280);
    auto &wheat_sowing = wheat->sowing_operation();
    wheat_sowing.crop.set_cstr("Crop\\wheat.crp");
    wheat_sowing.management.set_cstr("plan.mgt");
    wheat_sowing.LAND_USE_ID = 7;
    wheat_sowing.avg_temp = 12;  // kept in memory, not written for a fixed date
    record.sowing_events.append(wheat);
    auto *maize = new Sowing_event();
    maize->ID = "maize sowing";
    maize->synchronization.mode.set(Synchronization_mode_clad::actual_date);
    maize->synchronization.set_date32(2002110);
    auto &maize_sowing = maize->sowing_operation();
    maize_sowing.description = "crop:maize.crp | management:maize.mgt";
    maize_sowing.crop.set_cstr("maize.crp");
    maize_sowing.management.set_cstr("maize.mgt");
    // Any mode but fixed_date makes the operation write its mode and the six delay conditions, so
    // the two sowings together cover both branches of setup_parameters.
    maize_sowing.mode.set(Mode::min_temp_req);
    // Differs from the default 300, so the file shows that the value comes from this sowing.
    maize_sowing.seeding.rate = 8;
    record.sowing_events.append(maize);
  }
  // A key's value as Python's configparser reads the file.
  static std::string configparser_value(const std::string &file, const std::string &section, const std::string &key) {
    const std::string script =
        "import configparser, sys\n"
        "p = configparser.ConfigParser(delimiters=('=',), interpolation=None)\n"
        "p.optionxform = str\n"
        "p.read(sys.argv[1], encoding='latin-1')\n"
        "print(p.get(sys.argv[2], sys.argv[3], fallback='<none>').split(' ')[0], end='')\n";
    const auto result = test_support::run_program({"/usr/bin/python3", "-c", script, file, section, key});
    // Parsing errors end here as well: configparser is strict by default and raises on a duplicate
    // section or key, so a file that declares one twice does not pass unnoticed.
    return result.status == 0 ? result.output : "<configparser failed>";
  }
  test_support::Temporary_folder folder;
};

TEST_F(Rotation_parameters, NewRotationHasCurrentYearOneYearAndNoSowings) {
  Verdano::Rotation_parameters record;
  const auto today =
      std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  EXPECT_EQ(record.end_year, static_cast<int>(today.year()));
  EXPECT_EQ(record.years, 1);
  ASSERT_TRUE(save(record, path("new.rot")));
  // The count is written even when there are no sowings.
  EXPECT_EQ(configparser_value(path("new.rot"), "rotation", "sowing:count"), "0");
}

TEST_F(Rotation_parameters, WrittenAsTheGoldenFileThatConfigparserReads) {
  Verdano::Rotation_parameters record;
  fill(record);
  ASSERT_TRUE(save(record, path("two.rot")));
  const std::string golden = slurp(std::string(TESTDATA_DIR) + "/two_sowings.rot");
  // Guards the comparison below: slurp returns an empty string for a missing golden file, and this
  // check names that cause directly.
  ASSERT_FALSE(golden.empty());
  // Compares bytes, so a change to the order of entries, to a units text or to the number format
  // fails here and needs a new golden file.
  EXPECT_EQ(slurp(path("two.rot")), golden);

  const std::string file = path("two.rot");
  EXPECT_EQ(configparser_value(file, "rotation", "end_year"), "2012");
  EXPECT_EQ(configparser_value(file, "rotation", "sowing:count"), "2");
  // A fixed date: no mode, no delay conditions; seeding always.
  EXPECT_EQ(configparser_value(file, "sowing:1", "mode"), "<none>");
  for (const char *key :
       {"delay_after_precip", "expected_days_to_emerge", "avg_temp", "min_PAW", "max_PAW", "appreciable_precip"}) {
    EXPECT_EQ(configparser_value(file, "sowing:1", key), "<none>") << key;
    EXPECT_NE(configparser_value(file, "sowing:2", key), "<none>") << key;
  }
  EXPECT_EQ(configparser_value(file, "sowing:2", "mode"), "min_temp_req");
  // Numbers are written with eight decimals. Sowing 1 never set a rate and shows the default.
  EXPECT_EQ(configparser_value(file, "sowing:1", "seeding_rate"), "300.00000000");
  EXPECT_EQ(configparser_value(file, "sowing:2", "seeding_rate"), "8.00000000");
  EXPECT_EQ(configparser_value(file, "sowing:1", "crop"), "Crop\\wheat.crp");
  // The "date" entry repeats the synchronization's date.
  EXPECT_EQ(configparser_value(file, "sowing:1", "date"), "2001280");
}

TEST_F(Rotation_parameters, ReadWriteReadIsIdentical) {
  Verdano::Rotation_parameters first;
  fill(first);
  ASSERT_TRUE(save(first, path("first.rot")));
  Verdano::Rotation_parameters second;
  ASSERT_TRUE(read(second, path("first.rot")));
  ASSERT_EQ(second.sowing_events.count(), 2u);
  EXPECT_EQ(sowing(second, 0).sowing_operation().mode.get(), Mode::fixed_date);
  // fill() set 12, but a fixed date leaves the delay conditions out of the file.
  EXPECT_FLOAT_EQ(sowing(second, 0).sowing_operation().avg_temp, 0.0f);  // the default, not written
  EXPECT_EQ(sowing(second, 0).sowing_operation().LAND_USE_ID, 7);
  EXPECT_EQ(sowing(second, 1).sowing_operation().mode.get(), Mode::min_temp_req);
  EXPECT_EQ(sowing(second, 1).synchronization.get_date32(), 2002110);
  ASSERT_TRUE(save(second, path("second.rot")));
  // The 12 that was lost never reached the first file, so both files can still be equal.
  EXPECT_EQ(slurp(path("second.rot")), slurp(path("first.rot")));
}

TEST_F(Rotation_parameters, SowingsWithoutAnIDGainNoneFromTheClockWhenSaved) {
  std::string text = "[rotation]\nend_year=2006\nyears=2\nsowing:count=3\n";
  // Builds three sections without an ID, dated 2001100, 2002100 and 2003100, each with its own
  // crop file.
  for (const char *i : {"1", "2", "3"})
    text += std::string("[sowing:") + i + "]\nevent_synchronization=actual_date\nevent_date=200" + i + "100\ncrop=c" +
            i + ".crp\ndate=200" + i + "100\n";
  const std::string file = write_text("noid.rot", text);
  Verdano::Rotation_parameters record;
  ASSERT_TRUE(read(record, file));
  ASSERT_EQ(record.sowing_events.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(sowing(record, i).ID, "") << i;
  // Saves over the file that was read, so what is checked next is the result of a load and save in
  // place.
  ASSERT_TRUE(save(record, file));
  const std::string saved = slurp(file);
  EXPECT_EQ(saved.find("(default)"), std::string::npos) << saved;
  for (const char *i : {"1", "2", "3"}) {
    const std::string ID = configparser_value(file, std::string("sowing:") + i, "ID");
    // Either form will do: no ID entry at all, or one with an empty value.
    EXPECT_TRUE(ID == "<none>" || ID.empty()) << i << ": " << ID;
  }
}

TEST_F(Rotation_parameters, ASowingsCropAndManagementAreReBasedForASaveElsewhere) {
  // The rotation, its crop and the target folder lie in three separate folders, so a path relative
  // to the rotation is wrong when seen from "other".
  std::filesystem::create_directories(folder.path() / "proj/Rotation");
  std::filesystem::create_directories(folder.path() / "proj/Crop");
  std::filesystem::create_directories(folder.path() / "other");
  write_text("proj/Crop/wheat.crp", "[crop]\n");
  write_text("proj/Rotation/plan.mgt", "[management]\n");
  const std::string file =
      write_text("proj/Rotation/r.rot",
                 "[rotation]\nyears=1\nend_year=2021\nsowing:count=1\n[sowing:1]\nID=s1\n"
                 "event_synchronization=actual_date\nevent_date=2021100\ncrop=..\\Crop\\wheat.crp\n"
                 "management=plan.mgt\ndate=2021100\n");
  Verdano::Rotation_parameters record;
  ASSERT_TRUE(read(record, file));
  // read() does not keep the structure, yet the file names are found through the declared entries.
  // They are therefore declared again for the rebasing and removed afterwards.
  record.expect_structure(true);
  const auto changed = ORVEX::rebase_file_names(record, path("proj/Rotation"), path("other"));
  record.delete_structure();
  // The two changed names are the crop and the management.
  EXPECT_EQ(changed.size(), 2u);
  std::string crop = sowing(record, 0).sowing_operation().crop.c_str();
  std::string management = sowing(record, 0).sowing_operation().management.c_str();
  // Makes the check independent of which separator the rebased path uses.
  std::replace(crop.begin(), crop.end(), '\\', '/');
  std::replace(management.begin(), management.end(), '\\', '/');
  // From proj/Rotation, ..\Crop\wheat.crp is proj/Crop/wheat.crp; reached from the sibling folder
  // "other" it needs one step up and then the whole path.
  EXPECT_EQ(crop, "../proj/Crop/wheat.crp");
  EXPECT_EQ(management, "../proj/Rotation/plan.mgt");
  EXPECT_EQ(sowing(record, 0).ID, "s1");
}

TEST_F(Rotation_parameters, DescriptionKeepsTheLimitOf255) {
  Verdano::Rotation_parameters record;
  // Longer than 255 but shorter than 1024, so it lies between the two limits asked for
  // "description".
  const std::string long_text(400, 'x');
  // The structure has to be kept, or find_section would have no entry left to inspect.
  ASSERT_TRUE(read_keeping_structure(
      record,
      write_text("long.rot", "[rotation]\nsowing:count=1\n[sowing:1]\ndescription=" + long_text + "\ncrop=a.crp\n")));
  ASSERT_EQ(record.sowing_events.count(), 1u);
  const ORVEX::VV_Section *section = record.find_section("sowing:1");
  ASSERT_NE(section, nullptr);
  const auto *entry = section->find_entry("description");
  ASSERT_NE(entry, nullptr);
  // Sowing_operation asks for 1024 after the base class has declared the entry; the earlier limit
  // holds.
  EXPECT_EQ(entry->get_max_strlen(), 255u);
}

TEST_F(Rotation_parameters, CopyKeepsValuesAndEmptiesNameAndDescription) {
  Verdano::Rotation_parameters record;
  fill(record);
  auto &original = sowing(record, 1).sowing_operation();
  // A name is set so that the check for an empty one has something to prove; the description is
  // already filled by fill(). The other values set below differ from their defaults for the same
  // reason.
  original.name = "maize";
  original.MGT_ID = 3;
  original.plant_by = 2005100;
  original.min_PAW = 0.25f;
  const Verdano::Sowing_operation copy(original);
  EXPECT_TRUE(copy.name.empty());
  EXPECT_TRUE(copy.description.empty());
  EXPECT_STREQ(copy.crop.c_str(), "maize.crp");
  EXPECT_STREQ(copy.management.c_str(), "maize.mgt");
  EXPECT_EQ(copy.mode.get(), Mode::min_temp_req);
  EXPECT_EQ(copy.MGT_ID, 3);
  EXPECT_EQ(copy.plant_by, 2005100);
  EXPECT_FLOAT_EQ(copy.min_PAW, 0.25f);
  EXPECT_FLOAT_EQ(copy.seeding.rate, 8.0f);
  // The copy's numbers are bound to its own members.
  ASSERT_NE(copy.parameter("min_PAW"), nullptr);
}

// The text decides how many sowings remain. A count of 5 with two sections gives 2, as get_end
// drops the rest. [sowing:0] matches nothing, since numbering starts at 1. A byte order mark,
// \r\n, an unknown mode or an unknown key does not cost the sowing. A section whose only line is
// cut short still counts as met, and binary text gives none.
TEST_F(Rotation_parameters, DamagedFilesGiveTheSowingsTheyHold) {
  struct Case {
    const char *name;
    const char *text;
    uint32_t sowings;
  } cases[] = {
      {"count above sections", "[rotation]\nsowing:count=5\n[sowing:1]\ncrop=a.crp\n[sowing:2]\ncrop=b.crp\n", 2},
      {"section 0", "[rotation]\nsowing:count=1\n[sowing:0]\ncrop=z.crp\n[sowing:1]\ncrop=a.crp\n", 1},
      {"unknown labels", "\xEF\xBB\xBF[rotation]\r\nsowing:count=1\r\n[sowing:1]\r\nmode=sideways\r\nfoo=bar\r\n", 1},
      {"cut line", "[rotation]\nsowing:count=2\n[sowing:1]\ncrop=a.crp\n[sowing:2]\ncro", 2},
      {"no parameter file", "\x01\x02 binary \xff\xfe", 0},
  };
  for (const Case &c : cases) {
    Verdano::Rotation_parameters record;
    // The result of read() is left aside, as only the number of sowings matters here. The same
    // file name is used again, and opening it for writing empties it first.
    read(record, write_text("damaged.rot", c.text));
    EXPECT_EQ(record.sowing_events.count(), c.sowings) << c.name;
  }
}

TEST_F(Rotation_parameters, LabelShowsDateAndDescription) {
  Verdano::Rotation_parameters record;
  fill(record);
  std::string label;
  sowing(record, 0).label_string(label);
  // The wheat sowing has no crop_name, so the bracket follows "Crop:" directly. Searching for a
  // part leaves the event's own text in front of it open.
  EXPECT_NE(label.find("Sowing::Crop:(Crop\\wheat.crp) Management:(plan.mgt)"), std::string::npos) << label;
}

}  // namespace
