/*
 * Runs the aggregation of survey map units and the extraction of single components on small survey
 * folders and checks the results by reading them back. Each test builds a soil source, calls it,
 * then looks at the soil files, the dBase rows and the two text streams that take progress and
 * errors. Soil files are parsed again into soil objects, and tables are read by a separate Python
 * reader, so a mistake in the writing is not hidden by the writer's own view. Damaged and absent
 * tables are covered too: there the tests want a named cause and no new soil file.
 */
#include "programs/Brambolet/engine/statsgo_generation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "USDA/NRCS/statsgo_test_support.h"
#include "orvex/dbase/testdata/counted_table.h"
#include "programs/Brambolet/engine/brambolet_test_support.h"

namespace {

// The set sorts the names, so the order in which the directory is walked does not matter to a
// comparison. Subfolders are named but not entered, and a folder that does not exist throws.
std::set<std::string> files_in(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Members are initialised in the order they are declared: the folder must come first because the
// survey folder and the target are made inside it, and the generator comes last because it is
// given the paths and both streams. Destruction runs the other way, so the generator is gone
// before its streams and the folder.
class Map_unit_soil_generator : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string STATSGO_folder = statsgo_test::make_STATSGO_folder(folder);
  std::string target = folder.make_folder("soils");
  std::ostringstream output, errors;
  STATSGO::Map_unit_soil_generator generator{STATSGO_folder, target, output, errors};
};

TEST_F(Map_unit_soil_generator, SoilComponentsAreWeightedToAHundredAndMiscellaneousAreasToNothing) {
  auto *map_unit = generator.provide_map_unit("WA001");
  ASSERT_NE(map_unit, nullptr);
  EXPECT_EQ(map_unit->component_count, 3);
  // The result is the sum before scaling, 60 + 30 = 90. The scaling is relative to that sum: 60 /
  // 90 * 100 = 66.667 and 30 / 90 * 100 = 33.333, as the next checks expect.
  EXPECT_FLOAT_EQ(map_unit->normalise_weights(), 90.0f);
  EXPECT_NEAR(map_unit->provide_component(1)->weight, 66.667f, 0.001f);
  EXPECT_NEAR(map_unit->provide_component(2)->weight, 33.333f, 0.001f);
  EXPECT_FLOAT_EQ(map_unit->provide_component(3)->weight, 0.0f);
  // Sequences run from 1 to the component count, so 4 is the first one past the end.
  EXPECT_EQ(map_unit->provide_component(4), nullptr);
  // Components 1, 2 and 4: the count stops at the missing 3.
  ASSERT_NE(generator.provide_map_unit("WA002"), nullptr);
  EXPECT_EQ(generator.provide_map_unit("WA002")->component_count, 2);
  EXPECT_EQ(generator.provide_map_unit("WA1000"), nullptr);
  EXPECT_EQ(generator.provide_map_unit("XX001"), nullptr);
}

TEST_F(Map_unit_soil_generator, ASingleThinLayerBecomesTheFiveTopLayersOfTheFixedLayering) {
  ASSERT_TRUE(generator.generate_map_unit("WA004"));
  const std::string path = target + "/WA004.sil";
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(brambolet_test::configparser_sections(path).find("STATSGO"), std::string::npos);
  STATSGO::Smart_soil_parameters soil;
  ASSERT_TRUE(brambolet_test::read_soil(path, soil));
  ASSERT_EQ(soil.number_layers, 5);
  // Layers count from 1, so entry 0 is only a filler. The five thicknesses add up to 0.5 m, and
  // the loop expects the same properties in each of them because they come from one survey layer.
  const float thicknesses[] = {0, 0.05f, 0.05f, 0.1f, 0.1f, 0.2f};
  for (uint8_t layer = 1; layer <= 5; ++layer) {
    EXPECT_FLOAT_EQ(soil.thickness[layer], thicknesses[layer]) << int(layer);
    EXPECT_NEAR(soil.pH[layer], 6.5f, 1e-4f) << int(layer);
    EXPECT_NEAR(soil.sand[layer], 20.0f, 1e-3f) << int(layer);
    EXPECT_NEAR(soil.clay[layer], 16.0f, 1e-3f) << int(layer);
    EXPECT_NEAR(soil.organic_matter[layer], 2.0f, 1e-4f) << int(layer);
    EXPECT_EQ(soil.user_value[layer], 1) << int(layer);
    // The water contents are the ones derived from the texture.
    Soil_texture_hydraulics *hydraulics = soil.provide_texture_hydraulics(layer);
    ASSERT_NE(hydraulics, nullptr);
    EXPECT_NEAR(soil.perm_wilt_point[layer], hydraulics->get_wilting_point(true), 1e-4f) << int(layer);
    EXPECT_NEAR(soil.field_capacity[layer], hydraulics->get_field_capacity(true), 1e-4f) << int(layer);
  }
  EXPECT_EQ(soil.MUID, "WA004");
  // An aggregated soil stands for the whole map unit: it carries sequence 0, where extracted
  // components count from 1, and a share of 100 percent.
  EXPECT_EQ(soil.SEQNUM, 0);
  EXPECT_EQ(soil.COMPPCT, 100);
  EXPECT_NE(soil.description.find("aggregated from STATSGO"), std::string::npos);
  // The carriage return ends the progress text without a new line, so the next text starts over
  // the same line; the 22 blanks cover what a longer text left there.
  EXPECT_NE(output.str().find("Generating:WA004" + std::string(22, ' ') + "\r"), std::string::npos);
}

TEST_F(Map_unit_soil_generator, ATableReceiverGetsTheAggregatedSoilInTheRowOfItsMapUnit) {
  const std::string table_file = folder / "soils.dbf";
  ASSERT_TRUE(statsgo_test::make_fixture({"soils_table", table_file}));
  {
    // The inner block ends the table's life before the Python reader opens the file, so whatever
    // the table does on closing is already done.
    STATSGO::dBase_soil_table table(table_file, std::cerr);
    ASSERT_TRUE(generator.generate_map_unit("WA004", &table));
    // A map unit the table has no row for gets a new row.
    ASSERT_TRUE(generator.generate_map_unit("WA002", &table));
    EXPECT_FALSE(generator.generate_map_unit("WA003", &table));  // no soil profile: nothing written
  }
  // With a table given, the soil goes into its row and no .sil file is written beside it.
  EXPECT_TRUE(files_in(target).empty());
  const auto rows = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import dbfread, sys\n"
       "for r in dbfread.DBF(sys.argv[1]):\n"
       "    print(r['MUID'], r['LAYERS'], r['THICK_1'], r['THICK_5'], r['THICK_6'], r['SAND_1'], r['PH_1'])\n",
       table_file},
      {true, {}});
  ASSERT_EQ(rows.status, 0) << "needs python3-dbfread: " << rows.output;
  std::istringstream lines(rows.output);
  std::string WA004, WA001, WA002, more;
  std::getline(lines, WA004);
  std::getline(lines, WA001);
  std::getline(lines, WA002);
  // The soil has five layers, so THICK_5 holds 0.2 and THICK_6 stays empty.
  EXPECT_EQ(WA004, "WA004 5 0.05 0.2 None 20.0 6.5");
  // This row was in the table from the start and no soil was generated for it, so its fields stay
  // empty.
  EXPECT_EQ(WA001, "WA001 None None None None None None");
  EXPECT_EQ(WA002.substr(0, 6), "WA002 ");
  // A fourth row would mean that the refused WA003 had still been added.
  EXPECT_FALSE(std::getline(lines, more)) << rows.output;
}

// A table that refuses the soil's record is named with the cause, and left
// as it was.
TEST_F(Map_unit_soil_generator, ATableRefusingTheSoilIsNamedWithTheCause) {
  const std::string made = folder / "made.dbf";
  ASSERT_TRUE(statsgo_test::make_fixture({"soils_table", made}));
  const std::string soils = *test_support::read_file(made);
  // Reads two bytes as a little-endian number, the way a dBase header stores its lengths: the
  // bytes 41 01 (hex) give 321. The casts to unsigned char keep a byte of 128 or more from turning
  // negative.
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(soils[at]) | static_cast<unsigned char>(soils[at + 1])
                                                                                << 8);
  };
  // The bytes are the whole file put in place of the table. In the second case they are the header
  // (its length at byte 8), one record (its length at byte 10) and 5 more bytes, which makes one
  // whole record of two.
  struct Case {
    const char *name;
    std::string bytes, MUID, cause;
  };
  // WA002 has no row: the table cut after the row of WA004 would take it past its end.
  const std::vector<Case> cases{
      {"a header counting 10^8 records, none held", dbase_test::table_counting(100000000), "WA004",
       "the file ends inside its records: it holds 0 whole records of the 100000000 its header counts"},
      {"the table cut inside its second record", soils.substr(0, u16(8) + u16(10) + 5), "WA002",
       "the file ends inside its records: it holds 1 whole records of the 2 its header counts"},
      {"a text file", "MUID,LAYERS\nWA004,5\n", "WA004", "it is no dBase table"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string table_file = folder / "soils.dbf";
    std::ofstream(table_file, std::ios::binary | std::ios::trunc) << c.bytes;
    // Without this reset the message of an earlier case could satisfy the check of a later one.
    errors.str("");
    {
      // The table is destroyed before the bytes are compared, so a change made while closing would
      // be noticed as well.
      STATSGO::dBase_soil_table table(table_file, std::cerr);
      generator.generate_map_unit(c.MUID, &table);
    }
    EXPECT_NE(errors.str().find("error: the soil of " + c.MUID + " cannot be written into the table " + table_file +
                                ": " + c.cause),
              std::string::npos)
        << errors.str();
    // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message.
    EXPECT_TRUE(*test_support::read_file(table_file) == c.bytes);
  }
}

// The refusal is told on the output stream, not as an error: a unit without a soil profile is a
// normal case.
TEST_F(Map_unit_soil_generator, AMapUnitOfMiscellaneousAreasOnlyWritesNothing) {
  EXPECT_FALSE(generator.generate_map_unit("WA003"));
  EXPECT_NE(output.str().find("WA003 has no soil profile (probably rock outcrop) - No soil generated.\n"),
            std::string::npos);
  EXPECT_TRUE(files_in(target).empty());
}

TEST_F(Map_unit_soil_generator, AStateGivesOneSoilPerMapUnitWithAProfile) {
  // The result is no count of soils: it is 1 here with four soils written, and also 1 for a state
  // without tables. The number generated is found only in the output text.
  EXPECT_EQ(generator.generate_state("WA"), 1);
  // WA003 is absent because it has no soil profile.
  EXPECT_EQ(files_in(target), (std::set<std::string>{"WA001.sil", "WA002.sil", "WA004.sil", "WA005.sil"}));
  EXPECT_NE(output.str().find("Soils generated:4\n"), std::string::npos);
  // Weights of 66.67 and 33.33 % add up to a whole: no rounding loses a class or a percent.
  STATSGO::Smart_soil_parameters WA001;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/WA001.sil", WA001));
  EXPECT_EQ(WA001.COMPPCT, 100);
  EXPECT_EQ(WA001.hydrologic_condition.get(), Hydrologic_condition_clad::GOOD);
  EXPECT_EQ(WA001.number_layers, 7);
  for (const std::string &name : files_in(target)) {
    Smart_soil_parameters_with_STATSGO soil;
    EXPECT_TRUE(brambolet_test::read_soil(target + "/" + name, soil)) << name;
    EXPECT_GE(soil.number_layers, 1) << name;
    brambolet_test::configparser_sections(target + "/" + name);
    const std::string text = *test_support::read_file(target + "/" + name);
    // The equals sign ties the search to the start of a value, so a name or description containing
    // these letters does not trip it.
    for (const char *bad : {"=nan", "=-nan", "=inf", "=-inf"}) EXPECT_EQ(text.find(bad), std::string::npos) << text;
    // Setting the environment variable prints the soil of WA001 for reading by eye; it does not
    // change the result of the test.
    if (name == "WA001.sil" && std::getenv("BRAMBOLET_DUMP")) std::cerr << text;
  }
}

TEST_F(Map_unit_soil_generator, AStateWithoutTablesIsReportedAndNotProcessed) {
  // These locals hide the fixture's members of the same names, and the survey folder below this
  // one is not created.
  test_support::Temporary_folder folder;
  std::ostringstream output, errors;
  STATSGO::Map_unit_soil_generator generator(folder / "STATSGO", folder.path().string(), output, errors);
  EXPECT_EQ(generator.generate_state("OR"), 1);
  // The whole error stream is compared, so this check has to come before the second state adds
  // anything to it.
  EXPECT_EQ(errors.str(), "Could not find the STATSGO table:\n" + (folder / "STATSGO/OR/spatial/comp.dbf") +
                              "\nThis state was not processed.\n");
  EXPECT_EQ(generator.generate_state("Atlantis"), 1);
  EXPECT_EQ(files_in(folder.path().string()).size(), 0u);
}

// Adds the extraction to the inherited generator. Both use the same target folder and streams,
// which lets a test compare an aggregated soil with the components it came from.
class Brambolet_extraction : public Map_unit_soil_generator {
protected:
  STATSGO::Brambolet extraction{STATSGO_folder, target, output, errors};
};

TEST_F(Brambolet_extraction, EveryComponentOfTheStateBecomesItsOwnFile) {
  EXPECT_GT(extraction.convert_state("WA"), 0);
  // Unlike the aggregation, the extraction also writes the miscellaneous areas, WA001_03 and
  // WA003_01. WA002 ends at 02, since its sequence 3 is missing and 4 is not reached.
  EXPECT_EQ(files_in(target), (std::set<std::string>{"WA001_01.sil", "WA001_02.sil", "WA001_03.sil", "WA002_01.sil",
                                                     "WA002_02.sil", "WA003_01.sil", "WA004_01.sil", "WA005_01.sil"}));
  Smart_soil_parameters_with_STATSGO soil;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/WA001_01.sil", soil));
  EXPECT_EQ(soil.MUID, "WA001");
  EXPECT_EQ(soil.SEQNUM, 1);
  EXPECT_EQ(soil.COMPPCT, 60);
  EXPECT_EQ(soil.number_layers, 3);
  // No whole number of inches gives this thickness (2 inches are 0.0508 m), so it shows the thin
  // top layer split off the first survey layer.
  EXPECT_FLOAT_EQ(soil.thickness[1], 0.05f);
  EXPECT_NE(brambolet_test::configparser_sections(target + "/WA001_01.sil").find("STATSGO"), std::string::npos);
}

// The soil files are new outputs: a link at a soil file's path is replaced
// (the file it names stays as it was), and a file whose name differs only in
// letter case stays byte for byte beside the new one.
TEST_F(Brambolet_extraction, ASoilFileReplacesALinkAtItsPathAndLeavesAFileOfOtherCase) {
  const std::string outside = folder.write("outside.sil", "OUTSIDE\n");
  std::filesystem::create_symlink(outside, target + "/WA001_01.sil");
  // The path lies in the target folder, so the two spellings meet there. The test needs a file
  // system that tells letter case apart.
  const std::string other_case = folder.write("soils/WA001_02.SIL", "my notes\n");
  EXPECT_GT(extraction.convert_state("WA"), 0);
  EXPECT_EQ(*test_support::read_file(outside), "OUTSIDE\n");
  // is_symlink looks at the path itself and does not follow it, so a link that was written through
  // would still be seen here.
  EXPECT_FALSE(std::filesystem::is_symlink(target + "/WA001_01.sil"));
  EXPECT_EQ(*test_support::read_file(other_case), "my notes\n");
  for (const char *made : {"WA001_01.sil", "WA001_02.sil"}) {
    Smart_soil_parameters_with_STATSGO soil;
    ASSERT_TRUE(brambolet_test::read_soil(target + "/" + made, soil)) << made;
    EXPECT_EQ(soil.MUID, "WA001") << made;
  }
}

TEST_F(Brambolet_extraction, AShortMapUnitNumberNamesTheFileAsGiven) {
  // The id goes into the file name without padding, while the sequence gets two digits: 2 becomes
  // 02.
  EXPECT_EQ(extraction.convert_component("WA1", 2), 1);
  EXPECT_EQ(files_in(target), std::set<std::string>{"WA1_02.sil"});
}

TEST_F(Brambolet_extraction, AnAggregatedSoilHoldsTheWeightedMeansOfItsComponentsProfileValues) {
  // Both conversions write into one folder without a clash, as component files carry a sequence
  // suffix and the aggregated soil does not.
  ASSERT_GT(extraction.convert_map_unit("WA001"), 0);
  ASSERT_TRUE(generator.generate_map_unit("WA001"));
  Smart_soil_parameters_with_STATSGO first, second;
  STATSGO::Smart_soil_parameters aggregated;
  ASSERT_TRUE(brambolet_test::read_soil(target + "/WA001_01.sil", first));
  ASSERT_TRUE(brambolet_test::read_soil(target + "/WA001_02.sil", second));
  ASSERT_TRUE(brambolet_test::read_soil(target + "/WA001.sil", aggregated));
  // Weights 2/3 and 1/3 (60 and 30 %; the miscellaneous area counts nothing).
  const auto mean = [](float a, float b) { return 2.0f / 3.0f * a + 1.0f / 3.0f * b; };
  EXPECT_NEAR(aggregated.steepness, mean(first.steepness, second.steepness), 1e-4f);
  EXPECT_FLOAT_EQ(first.steepness, 5.0f);
  EXPECT_FLOAT_EQ(second.steepness, 4.0f);
  // The fixed number, 2/3 * 5 + 1/3 * 4 = 4.6667, also catches an error that would shift the
  // component files and the aggregated one alike.
  EXPECT_NEAR(aggregated.steepness, 4.6667f, 1e-4f);
  EXPECT_FLOAT_EQ(first.slope_length, 10.0f);
  EXPECT_FLOAT_EQ(second.slope_length, 10.0f);
  EXPECT_NEAR(aggregated.slope_length, 10.0f, 1e-4f);  // a mean of equal lengths is that length
  EXPECT_NEAR(aggregated.surface_storage, mean(first.surface_storage, second.surface_storage), 1e-4f);
}

// The dBase table with its header's record count changed, or cut after some records and bytes.
std::string dBase_with_count(std::string table, uint8_t count) {
  // Bytes 4 to 7 of a dBase header hold the record count, low byte first, so a count up to 255
  // fills only the first. The list of characters is needed because a string literal would end at
  // the first zero.
  table.replace(4, 4, std::string{static_cast<char>(count), 0, 0, 0});
  return table;
}
std::string dBase_cut(const std::string &table, std::size_t records, std::size_t extra) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(table[at]) | static_cast<unsigned char>(table[at + 1])
                                                                                << 8);
  };
  // Header length plus whole records plus some bytes of the next: two records and 10 bytes leave a
  // file with two whole records as long as a record is longer than 10 bytes.
  return table.substr(0, u16(8) + records * u16(10) + extra);
}

TEST_F(Map_unit_soil_generator, ADamagedTableIsNamedAndNoSoilIsMadeFromIt) {
  test_support::Temporary_folder folder;
  const std::string STATSGO_folder = statsgo_test::make_STATSGO_folder(folder);
  const std::string LAYER = STATSGO_folder + "/WA/SPATIAL/LAYER.dbf";
  // The true row count is taken before the table is damaged, by a reader other than the one under
  // test, and goes into the expected message without its line end.
  const auto rows = test_support::run_program(
      {"/usr/bin/python3", "-c", "import dbfread, sys\nprint(len(list(dbfread.DBF(sys.argv[1]))))", LAYER}, {true, {}});
  ASSERT_EQ(rows.status, 0) << "needs python3-dbfread: " << rows.output;
  const std::string intact = *test_support::read_file(LAYER);
  struct Case {
    const char *name;
    std::string bytes, damage;
  };
  const std::vector<Case> cases{
      {"cut after two records", dBase_cut(intact, 2, 10),
       "(the file ends inside its records: it holds 2 whole records of the " +
           rows.output.substr(0, rows.output.size() - 1) + " its header counts)"},
      {"counting two records", dBase_with_count(intact, 2), "(it holds more records than the 2 its header counts)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(LAYER, std::ios::binary | std::ios::trunc) << c.bytes;
    // Aggregation and extraction must report the same damage in the same words. Each run gets new
    // streams and a new object, so neither messages nor tables read in an earlier run can carry
    // over.
    for (const bool aggregating : {true, false}) {
      const std::string target = folder.make_folder(aggregating ? "aggregated" : "extracted");
      std::ostringstream output, errors;
      bool unreadable = false;
      if (aggregating) {
        STATSGO::Map_unit_soil_generator generator(STATSGO_folder, target, output, errors);
        EXPECT_FALSE(generator.generate_map_unit("WA001"));
        unreadable = generator.has_unreadable_table();
      } else {
        STATSGO::Brambolet extraction(STATSGO_folder, target, output, errors);
        extraction.convert_map_unit("WA001");
        unreadable = extraction.has_unreadable_table();
      }
      EXPECT_TRUE(unreadable);
      EXPECT_NE(errors.str().find("error: the STATSGO table " + LAYER + " is not a readable dBase table " + c.damage),
                std::string::npos)
          << errors.str();
      EXPECT_NE(output.str().find("WA001: a STATSGO table of its state cannot be read - No soil generated."),
                std::string::npos)
          << output.str();
      // The two folders are used again in the second case, so a soil left by the first would show
      // here too.
      EXPECT_TRUE(files_in(target).empty());
    }
  }
}

TEST(Brambolet, AMissingStateFolderWritesNothingButTheProgressAndTheMissingTable) {
  test_support::Temporary_folder folder;
  std::ostringstream output, errors;
  STATSGO::Brambolet extraction(folder / "STATSGO", folder.path().string(), output, errors);
  // The two calls answer the same absence differently: 0 for the map unit and 1 for the single
  // component.
  EXPECT_EQ(extraction.convert_map_unit("OR001"), 0);
  EXPECT_EQ(extraction.convert_component("OR001", 1), 1);
  // The whole stream is compared, so both calls together may print just one progress text.
  EXPECT_EQ(output.str(), "Generating:OR001" + std::string(22, ' ') + "\r");
  // The path is expected in upper case here, while generate_state names the comp table in lower
  // case.
  EXPECT_NE(errors.str().find("error: the STATSGO table " + (folder / "STATSGO/OR/SPATIAL/COMP.dbf")),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(files_in(folder.path().string()).size(), 0u);
}

}  // namespace
