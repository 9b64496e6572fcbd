/*
 * Runs the soil import on small soil files in temporary folders and checks the files written, the
 * values read back, the counts returned and the text on the error stream. The parameterised tests
 * share a fixture and run once with LF and once with CRLF line ends; the plain tests build their
 * own folders and inputs. Soils are read back through the model's own reader, so mapping and
 * saving are tested together. Many expected values and line numbers come from the files in
 * testdata, which must change along with them.
 */
#include "programs/Brambolet/engine/icasa_soil_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/named_like_input.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Brambolet/engine/brambolet_test_support.h"

namespace {

// The tests import as a console run does.
constexpr ORVEX::Document_save::Waiting console = ORVEX::Document_save::Waiting::with_line;

// Two SOIL units with three profiles. The tests rely on its values, its spacing and its line
// numbers, so an edit to the file can break them.
std::string fixture() {
  return *test_support::read_file(std::string(SUITE_SOURCE_DIR) +
                                  "/programs/Brambolet/engine/testdata/three_profiles.SOL");
}

// Expects LF text: a line already ending in CRLF would get a second carriage return.
std::string with_CRLF(const std::string &text) {
  std::string result;
  for (const char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

// A set, since a directory is listed in no fixed order. Names keep their letter case, which tells
// IBWA000002.SIL from ibwa000002.sil.
std::set<std::string> files_in(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The parameter chooses CRLF (true) or LF line ends. folder is declared first because target and
// input are made in it and members are initialised in that order.
class import_ICASA_soils : public ::testing::TestWithParam<bool> {
protected:
  test_support::Temporary_folder folder;
  std::string target = folder.make_folder("soils");
  std::string input = folder.write("three.SOL", GetParam() ? with_CRLF(fixture()) : fixture());
  std::ostringstream errors;
};

TEST_P(import_ICASA_soils, ThreeProfilesInTwoUnitsGiveThreeSoilFiles) {
  const Brambolet::Import_result result = Brambolet::import_ICASA_soils(input, target, errors, console);
  EXPECT_EQ(result.profiles, 3u);
  EXPECT_EQ(result.written, 3u);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(files_in(target), (std::set<std::string>{"IBWA000001.SIL", "IBWA000002.SIL", "IBWA000003.SIL"}));
  // Each file must be readable both by Python's configparser, as an independent check of the
  // format, and by the model's reader.
  for (const std::string &name : files_in(target)) {
    EXPECT_NE(brambolet_test::configparser_sections(target + "/" + name).find("thickness"), std::string::npos);
    Smart_soil_parameters soil;
    EXPECT_TRUE(brambolet_test::read_soil(target + "/" + name, soil)) << name;
  }
  Smart_soil_parameters soil;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/IBWA000001.SIL", soil));
  EXPECT_EQ(soil.description, "Palouse silt loam");
  ASSERT_EQ(soil.number_layers, 3);
  // The horizons end at 5, 15 and 30 cm, and a thickness is the distance from the base above, in
  // m.
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.05f);
  EXPECT_FLOAT_EQ(soil.thickness[2], 0.10f);
  EXPECT_FLOAT_EQ(soil.thickness[3], 0.15f);
  // Worked out by the import as 100 less clay 35 and silt 40.
  EXPECT_FLOAT_EQ(soil.sand[1], 25.0f);
  EXPECT_FLOAT_EQ(soil.clay[1], 35.0f);
  EXPECT_FLOAT_EQ(soil.perm_wilt_point[1], 0.12f);
  EXPECT_FLOAT_EQ(soil.field_capacity[1], 0.30f);
  EXPECT_FLOAT_EQ(soil.saturation[1], 0.45f);
  EXPECT_FLOAT_EQ(soil.bulk_density[1], 1.30f);  // measured and marked as given
  EXPECT_FLOAT_EQ(soil.pH[2], 6.6f);
  EXPECT_FLOAT_EQ(soil.cation_exchange_capacity[3], 15.0f);
  EXPECT_EQ(soil.user_value[1], 0x0E0F | 0x0040);  // SSKS measured
  EXPECT_EQ(soil.override_curve_number, 84);
  EXPECT_FLOAT_EQ(soil.albedo_dry, 0.13f);
  EXPECT_FLOAT_EQ(soil.SLPF, 0.95f);
}

TEST_P(import_ICASA_soils, MissingValuesStayMissing) {
  Brambolet::import_ICASA_soils(input, target, errors, console);
  Smart_soil_parameters soil, defaults;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/IBWA000002.SIL", soil));
  // The first profile has 84, so a value carried over from one profile to the next would show
  // here.
  EXPECT_EQ(soil.override_curve_number, defaults.override_curve_number);  // SLRO -99
  // SBDM -99: estimated and not marked as given; SLLL -99 likewise.
  EXPECT_EQ(soil.user_value[1], (0x0E0F | 0x0040) & ~0x0008);
  EXPECT_GT(soil.bulk_density[1], 0.5f);
  // 0x0E4F without 0x0004 is 0x0E4B: in the second layer only the wilting point lacks its mark,
  // since marks are kept by layer.
  EXPECT_EQ(soil.user_value[2], (0x0E0F | 0x0040) & ~0x0004);
  EXPECT_GT(soil.perm_wilt_point[2], 0.0f);
  EXPECT_LT(soil.perm_wilt_point[2], soil.field_capacity[2]);
  Smart_soil_parameters third;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/IBWA000003.SIL", third));
  EXPECT_EQ(third.override_curve_number, 70);
}

TEST_P(import_ICASA_soils, AValueThatIsNoNumberNamesItsLineAndKeepsItsProfileOut) {
  // The lower limit of the second profile's first horizon (line 18) and its
  // albedo (line 16) are damaged.
  std::string text = fixture();
  // In each pair one zero becomes a letter O. No line break is added or lost, so the line numbers
  // in the messages still match the fixture.
  for (const auto &[good, bad] : {std::pair<std::string, std::string>{"    10 A      0.10", "    10 A      0.1O"},
                                  {"    BN  0.14", "    BN  O.14"}}) {
    // A replace at npos would throw, so a fixture that no longer holds the text ends the test here
    // with a clear failure.
    ASSERT_NE(text.find(good), std::string::npos);
    text.replace(text.find(good), good.size(), bad);
  }
  const std::string damaged = folder.write("damaged.SOL", GetParam() ? with_CRLF(text) : text);
  const Brambolet::Import_result result = Brambolet::import_ICASA_soils(damaged, target, errors, console);
  EXPECT_EQ(result.profiles, 3u);
  EXPECT_EQ(result.written, 2u);
  EXPECT_EQ(files_in(target), (std::set<std::string>{"IBWA000001.SIL", "IBWA000003.SIL"}));
  // The whole text is compared: both bad values are named, in the order of their lines, before the
  // one line that says the profile was left out.
  EXPECT_EQ(errors.str(),
            "error: " + damaged + " line 16: the SALB value \"O.14\" of profile IBWA000002 is not a number\n" +
                "error: " + damaged + " line 18: the SLLL value \"0.1O\" of profile IBWA000002 is not a number\n" +
                "error: " + damaged + ": profile IBWA000002 was not imported\n");
}

// The imported soils are new files: a link at a soil's path is replaced (the
// file it names stays as it was), and a file whose name differs only in
// letter case stays byte for byte beside the new one.
TEST_P(import_ICASA_soils, ASoilReplacesALinkAtItsPathAndLeavesAFileOfOtherCase) {
  const std::string outside = folder.write("outside.SIL", "OUTSIDE\n");
  std::filesystem::create_symlink(outside, target + "/IBWA000001.SIL");
  const std::string other_case = folder.write("soils/ibwa000002.sil", "my notes\n");
  const Brambolet::Import_result result = Brambolet::import_ICASA_soils(input, target, errors, console);
  EXPECT_EQ(result.written, 3u) << errors.str();
  EXPECT_EQ(*test_support::read_file(outside), "OUTSIDE\n");
  // is_symlink looks at the entry itself, not at what it points to, so a link left in place would
  // be seen.
  EXPECT_FALSE(std::filesystem::is_symlink(target + "/IBWA000001.SIL"));
  EXPECT_EQ(*test_support::read_file(other_case), "my notes\n");
  for (const char *made : {"IBWA000001.SIL", "IBWA000002.SIL"}) {
    Smart_soil_parameters soil;
    EXPECT_TRUE(brambolet_test::read_soil(target + "/" + made, soil)) << made;
    EXPECT_GT(soil.number_layers, 0) << made;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, import_ICASA_soils, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "CRLF" : "LF"; });

TEST(import_ICASA_soils, AFileAsDSSATWritesItKeepsItsIDsDescriptionsAndMeasuredValues) {
  // Profile lines "*ID  source texture depth description", the older site
  // table, -99 values; read plain, with a byte-order mark and with CRLF.
  const std::string text =
      *test_support::read_file(std::string(SUITE_SOURCE_DIR) + "/programs/Brambolet/engine/testdata/dssat_written.SOL");
  for (const bool BOM : {false, true})
    for (const bool CRLF : {false, true}) {
      SCOPED_TRACE(std::string(BOM ? "BOM " : "") + (CRLF ? "CRLF" : "LF"));
      // Made anew for each of the four passes, so files_in sees the soils of this pass alone.
      test_support::Temporary_folder folder;
      const std::string target = folder.make_folder("soils");
      const std::string input = folder.write(
          "SOIL.SOL", (BOM ? std::string("\xEF\xBB\xBF") : std::string()) + (CRLF ? with_CRLF(text) : text));
      std::ostringstream errors;
      const Brambolet::Import_result result = Brambolet::import_ICASA_soils(input, target, errors, console);
      EXPECT_EQ(result.written, 3u);
      EXPECT_EQ(errors.str(), "");
      EXPECT_EQ(files_in(target), (std::set<std::string>{"UFGA210001.SIL", "IBMZ910014.SIL", "IB00000003.SIL"}));
      Smart_soil_parameters sand, clay, generic;
      ASSERT_TRUE(brambolet_test::read_soil(target + "/UFGA210001.SIL", sand));
      ASSERT_TRUE(brambolet_test::read_soil(target + "/IBMZ910014.SIL", clay));
      ASSERT_TRUE(brambolet_test::read_soil(target + "/IB00000003.SIL", generic));
      EXPECT_EQ(sand.description, "Millhopper Fine Sand");
      EXPECT_EQ(clay.description, "Waipio silty clay");
      EXPECT_EQ(generic.description, "IB00000003");  // DSSAT gave none: the ID
      ASSERT_EQ(sand.number_layers, 3);
      // A measured SSKS (cm/h) is kept in m/day and marked as given; SLOC
      // gives the organic matter.
      EXPECT_FLOAT_EQ(sand.sat_hydraul_cond[1], 7.40f * 0.24f);
      // 14.80 cm/h x 0.24 is 3.552 m/day; the first and third layers show that the conversion
      // reaches past the top layer.
      EXPECT_FLOAT_EQ(sand.sat_hydraul_cond[3], 14.80f * 0.24f);
      EXPECT_EQ(sand.user_value[1] & 0x0040, 0x0040);
      EXPECT_FLOAT_EQ(sand.organic_matter[1], 0.67f * 1.724f);
      EXPECT_FLOAT_EQ(sand.organic_matter[3], 0.38f * 1.724f);
      EXPECT_FLOAT_EQ(generic.sat_hydraul_cond[1], 1.32f * 0.24f);
      // SSKS -99: the texture's estimate, not marked; SLOC -99 leaves the default.
      EXPECT_EQ(clay.user_value[1] & 0x0040, 0);
      EXPECT_GT(clay.sat_hydraul_cond[1], 0.0f);
      // The second layer has a measured 0.50 cm/h, or 0.12 m/day, under an estimated first one:
      // each layer is judged by itself.
      EXPECT_FLOAT_EQ(clay.sat_hydraul_cond[2], 0.50f * 0.24f);
      EXPECT_FLOAT_EQ(clay.organic_matter[1], 2.27f * 1.724f);
      // Compared with a newly made soil, so the test does not depend on the number the default
      // has.
      EXPECT_FLOAT_EQ(clay.organic_matter[2], Smart_soil_parameters().organic_matter[2]);
    }
}

TEST(import_ICASA_soils, RepeatedAndUnsafeProfileIDsAreReportedAndNothingIsLost) {
  test_support::Temporary_folder folder;
  const std::string target = folder.make_folder("soils");
  const std::string input = folder.write("repeated.SOL",
                                         "$SOIL:REPEATS\n"
                                         "*SOIL:IB01 First\n@  SLB  SLLL  SDUL\n    10  0.1  0.3\n"
                                         "*SOIL:IB01 Second of the same ID\n@  SLB  SLLL  SDUL\n    20  0.1  0.3\n"
                                         "*SOIL:../IB02 Outside\n@  SLB  SLLL  SDUL\n    20  0.1  0.3\n");
  std::ostringstream errors;
  const Brambolet::Import_result result = Brambolet::import_ICASA_soils(input, target, errors, console);
  EXPECT_EQ(result.profiles, 3u);
  EXPECT_EQ(result.written, 2u);
  EXPECT_EQ(files_in(target), (std::set<std::string>{"IB01.SIL", "IB01_2.SIL"}));
  // Where "../IB02" would have landed, one level above the target folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "IB02.SIL"));
  EXPECT_NE(errors.str().find(input + " line 5: the profile ID IB01 is repeated"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find(input + " line 8: the profile ID \"../IB02\""), std::string::npos) << errors.str();
}

TEST(import_ICASA_soils, UnreadableFilesAndFoldersAreNamedOnTheErrorStream) {
  test_support::Temporary_folder folder;
  const std::string target = folder.make_folder("soils");
  // The length 16 of the binary text is passed because it starts with a zero byte, at which a
  // string made from the literal alone would end at once.
  struct Case {
    std::string input, target, message;
  } cases[] = {
      {folder / "missing.SOL", target, "error: unable to open the soil file " + (folder / "missing.SOL")},
      {folder.write("empty.SOL", ""), target, "error: no soil profile found in " + (folder / "empty.SOL")},
      {folder.write("binary.SOL", std::string("\x00\x01\xff@@\n*\n@SLB\n1 2 3\n", 16)), target,
       "does not name a plain file"},
      {folder.write("ok.SOL", fixture()), folder / "no such folder", "error: unable to write the soil file "},
  };
  for (const Case &c : cases) {
    std::ostringstream errors;
    Brambolet::import_ICASA_soils(c.input, c.target, errors, console);
    EXPECT_NE(errors.str().find(c.message), std::string::npos) << c.input << ": " << errors.str();
  }
  // Asked once at the end: the first three cases share this folder, and a soil left by one of them
  // would still be here.
  EXPECT_TRUE(files_in(target).empty());
}

// A soil file that is the soil file the import reads, by any name the two
// share, is refused by name before any soil file is written: every file
// stays as it was. The soil file read from the target folder under a name of
// its own is imported.
TEST(import_ICASA_soils, ASoilFileNamedLikeTheInputIsRefusedAndNoneIsWritten) {
  for (const test_support::Named_like_input &c : test_support::named_like_input_cases) {
    test_support::Temporary_folder folder;
    const std::string target = folder.make_folder("dest");
    // The path of the first profile's soil. The other two soils clash with nothing, yet must not
    // be written either.
    const std::string output = target + "/IBWA000001.SIL";
    const std::string input = test_support::plant_named_like(c, output, folder / "in.SOL", fixture());
    const auto before = test_support::folder_snapshot(folder.path());
    std::ostringstream errors;
    const Brambolet::Import_result result = Brambolet::import_ICASA_soils(input, target, errors, console);
    EXPECT_EQ(result.written, 0u) << c.what;
    EXPECT_EQ(errors.str(), "error: the soil file " + output +
                                " is not written: " + test_support::same_file_refusal(input) +
                                "; it is left as it was\n" + "error: " + input + ": no soil file was written\n")
        << c.what;
    EXPECT_EQ(test_support::folder_snapshot(folder.path()), before) << c.what;
  }
  // Here the input lies in the target folder but shares no soil's name, so nothing is refused.
  test_support::Temporary_folder folder;
  const std::string target = folder.make_folder("dest");
  std::ostringstream errors;
  EXPECT_EQ(Brambolet::import_ICASA_soils(folder.write("dest/three.SOL", fixture()), target, errors, console).written,
            3u)
      << errors.str();
}

}  // namespace
