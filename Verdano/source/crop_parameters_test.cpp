/*
 * Reads small crop parameter texts into the two crop classes and checks the values after
 * finishing, the text written back and the values read from that text again. Text goes through a
 * temporary file, then VV_File fills the crop and runs its finishing rules, which rename older
 * keys, normalise dependent values and, for the rotation editor's class, build the phenologic
 * periods. The first half covers Verdano::Crop_parameters and the second half
 * rotation_editor::Crop_parameters, which follows rules of its own. Written files are searched as
 * plain text and, in two tests, also parsed by Python, so a mistake shared by reader and writer
 * would still show.
 */
#include "Verdano/source/crop_parameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Crop = Verdano::Crop_parameters;

// GoogleTest names the suite after the fixture class, so this class has the same short name as the
// crop class it tests. Inside the tests the bare name means the fixture, which is why the crop
// classes are reached through the aliases Crop and Rotation_crop. A new fixture is built for each
// test, whereas the cases of a loop within one test share the folder and overwrite each other's
// files.
class Crop_parameters : public ::testing::Test {
protected:
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path is handed back to a reader. Binary mode keeps the line ends as given, which
  // the searches for "\n" in rewritten files depend on.
  std::string write(const std::string &name, const std::string &text) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Takes the crop by reference to the base class, so a Rotation_crop can be passed as well and is
  // still finished by its own rules. Finishing has happened by the time this returns: anything
  // that steers it, such as locked, must be set before the call. The file name is fixed, so a
  // second read in the same test replaces the first file.
  bool read(Crop &crop, const std::string &text) {
    const std::string path = write("crop.crp", text);
    ORVEX::VV_File file(path.c_str());
    return file.get(crop);
  }
  // Returns an empty string for a file that can't be opened as well as for an empty one. A check
  // that some key is absent would then pass by itself, so pair it with one that expects a key to
  // be present.
  static std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  test_support::Temporary_folder folder;
};

// The version is packed as major * 65536 + minor * 256 + patch: 65536 is 1.0.0, and 4.19.10 is
// 262144 + 4864 + 10 = 267018. Each older key has its own version limit, and a file at or above it
// has the key ignored, leaving the default. So v_start=12 counts at version 0 but gives the
// default 10 at 1.0.0, and deg_day_begin_flower=900 gives the default 1000 at 4.19.10.
TEST_F(Crop_parameters, OldKeyNamesMoveOnlyForFilesBelowTheirVersion) {
  struct Case {
    const char *text;
    float flowering;
    float vernalization_start;
  };
  const Case cases[] = {
      // version 0: both rows apply
      {"[crop]\ndeg_day_begin_flower=900\nv_start=12\n", 900, 12},
      // 1.0.0: the 1.0.0 rows no longer apply, the 4.0.0 rows still do
      {"[crop]\nversion=65536\ndeg_day_begin_flower=900\nv_start=12\n", 900, 10},
      // 4.19.10: none
      {"[crop]\nversion=267018\ndeg_day_begin_flower=900\nv_start=12\n", 1000, 10},
  };
  for (const Case &c : cases) {
    Crop crop;
    ASSERT_TRUE(read(crop, c.text)) << c.text;
    EXPECT_FLOAT_EQ(crop.phenology.flowering, c.flowering) << c.text;
    EXPECT_FLOAT_EQ(crop.vernalization.start, c.vernalization_start) << c.text;
  }
}

// The section is present but has no keys, so these numbers are the defaults after finishing. Other
// tests lean on them: a value that equals its default can't show that a key was read.
TEST_F(Crop_parameters, AnEmptyFileKeepsTheDefaultsAndFinishes) {
  Crop crop;
  read(crop, "[crop]\n");
  EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::seed);
  EXPECT_FLOAT_EQ(crop.phenology.emergence, 100);
  EXPECT_FLOAT_EQ(crop.transpiration.stomatal_closure_leaf_water_pot, -700);
  EXPECT_EQ(crop.residue.decomposition_time, 30);
  EXPECT_FLOAT_EQ(crop.residue.area_covered_to_mass_ratio, 4);
  EXPECT_EQ(crop.thermal_time.thermal_response.get(), Verdano::Thermal_response_labeled::linear);
  EXPECT_TRUE(crop.phenology.maturity_significant);
}

// Each block reads one file into a fresh crop, because finishing changes values that a later read
// would otherwise inherit. Version 267018 keeps the older key names out of play, so what is seen
// here comes from the normalisation alone.
TEST_F(Crop_parameters, FinishingStepsNormaliseTheModelDependentValues) {
  {
    Crop crop;
    read(crop, "[crop]\nversion=267018\nmodel=fruit\n");
    EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::fruit);
    EXPECT_EQ(crop.land_use.get(), Verdano::Land_use_labeled::FALLOW);
    EXPECT_EQ(crop.life_cycle.get(), Verdano::Life_cycle_labeled::perennial);
  }
  {
    // The file asks for seed explicitly, yet pasture wins and the harvested part becomes leaf.
    // Here the normalisation overrides a value that was read, and doesn't merely fill a gap.
    Crop crop;
    read(crop, "[crop]\nversion=267018\nland_use=PASTURE\nharvested_part=seed\n");
    EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::leaf);
  }
  {
    // Hourly resolution switches the thermal response from its default, linear, to nonlinear. The
    // light_to_biomass value is scaled by 1000 on its way into RUE_PAR, 0.0025 * 1000 = 2.5, and
    // RUE_basis becomes 1 along with it.
    Crop crop;
    read(crop, "[crop]\nversion=267018\n[phenology]\nresolution=hourly\n[growth]\nlight_to_biomass=0.0025\n");
    EXPECT_EQ(crop.thermal_time.thermal_response.get(), Verdano::Thermal_response_labeled::nonlinear);
    EXPECT_FLOAT_EQ(crop.biomass_production.RUE_PAR, 2.5f);
    EXPECT_EQ(crop.biomass_production.RUE_basis.get(), 1);
  }
  {
    // The date is year * 1000 + day of year: 2009064 is day 64 of 2009, and 31 + 28 + 5 = 64 gives
    // March 5, the caption in brackets, which doesn't disturb the number. A max_decomposition_rate
    // of 7 doesn't survive finishing and comes out as 0.1.
    Crop crop;
    read(crop,
         "[crop]\nversion=267018\n[morphology]\nmax_root_depth=2.25\n[inactive_period]\n"
         "end_valid_date=2009064 (03/05)\n[residue]\nRUSLE2_type=nonfragil\n"
         "max_decomposition_rate=7\n");
    EXPECT_FLOAT_EQ(crop.root.max_root_depth, 2.25f);
    EXPECT_EQ(crop.residue.get_RUSLE2_type(), RUSLE2_Residue_type_labeled::nonfragil);
    EXPECT_FLOAT_EQ(crop.residue.max_decomposition_rate, 0.1f);
    EXPECT_EQ(crop.inactive_period.end_valid_date.get_date32(), 2009064);
  }
}

// A fruit crop normally picks its water uptake by growth stage: stage 9 takes the veraison value 7
// and stage 5 the value before fruiting, 4, each times 0.001. Once an adjustment names
// max_water_uptake, the single [transpiration] value is used instead. The result is 9 * 0.001 and
// not 12 * 0.001, so the adjustment only selects the source here and its own value isn't applied
// by this getter.
TEST_F(Crop_parameters, AnAdjustmentOfMaxWaterUptakeMakesAFruitCropUseTheSingleValue) {
  Crop crop;
  read(crop,
       "[crop]\nversion=267018\nmodel=fruit\n[fruit]\nmax_water_uptake_during_veraison=7\n"
       "max_water_uptake_before_fruiting=4\n[transpiration]\nmax_water_uptake=9\n");
  EXPECT_DOUBLE_EQ(crop.get_max_water_uptake_m(9), 7.0f * 0.001);
  EXPECT_DOUBLE_EQ(crop.get_max_water_uptake_m(5), 4.0f * 0.001);
  Crop adjusted;
  read(adjusted,
       "[crop]\nversion=267018\nmodel=fruit\nadjustment:count=1\n[adjustment:1]\n"
       "parameter=max_water_uptake\nvalue=12\n[transpiration]\nmax_water_uptake=9\n");
  EXPECT_TRUE(adjusted.max_water_uptake_adjusted());
  EXPECT_DOUBLE_EQ(adjusted.get_max_water_uptake_m(9), 9.0f * 0.001);
}

// The file has no version and so counts as version 0, which lets C_species and RUE_max be read.
// They land in photosynthetic_pathway and RUE_global, and writing uses the current names only. The
// chosen values differ from the defaults (flowering 812.5 against 1000, maturity_significant false
// against true), otherwise a lost key would go unnoticed in the second read.
TEST_F(Crop_parameters, WriteThenReadKeepsValuesAndDropsReadOnlyKeys) {
  Crop crop;
  read(crop,
       "[crop]\nC_species=C4\nmodel=crop\n[phenology]\nflowering=812.5\nmaturity_significant=false\n"
       "[growth]\nRUE_max=3.5\n");
  EXPECT_EQ(crop.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::C4);
  const std::string out = (folder.path() / "written.crp").string();
  ORVEX::VV_File writer(out.c_str());
  ASSERT_TRUE(test_support::write_document(writer, crop));
  const std::string text = slurp(out);
  EXPECT_NE(text.find("photosynthetic_pathway=C4"), std::string::npos) << text;
  EXPECT_EQ(text.find("C_species"), std::string::npos);
  EXPECT_EQ(text.find("RUE_max"), std::string::npos);
  // The written file carries the current version although the one read had none. This keeps the
  // renamings for older files from being applied again at the next read. A description that was
  // never set is written as a dash.
  EXPECT_NE(text.find("version=267018"), std::string::npos);
  EXPECT_NE(text.find("description=-"), std::string::npos);
  EXPECT_NE(text.find("maturity_significant=false"), std::string::npos);
  EXPECT_NE(text.find("start_valid_date=365 (12/30)\n"), std::string::npos) << text;  // year 0 is a leap year

  Crop again;
  ORVEX::VV_File reader(out.c_str());
  ASSERT_TRUE(reader.get(again));
  EXPECT_FLOAT_EQ(again.phenology.flowering, 812.5f);
  EXPECT_FALSE(again.phenology.maturity_significant);
  EXPECT_FLOAT_EQ(again.biomass_production.RUE_global, 3.5f);
  EXPECT_EQ(again.get_file_version(), Crop::format_version);

  // An outside INI reader accepts the written file (numbers carry their
  // caption after the value, as every parameter file of the suite does).
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.RawConfigParser(strict=False,delimiters=('=',),interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read_string(open(sys.argv[1],encoding='latin-1').read())\n"
      "print(float(c['phenology']['flowering'].split()[0]), c['crop']['photosynthetic_pathway'])\n";
  // Needs Python 3 at this path, and the test fails if the program can't run. The script keeps the
  // case of the keys through optionxform and takes the first word of a number, which drops the
  // caption behind it.
  const test_support::Program_output result = test_support::run_program({"/usr/bin/python3", "-c", script, out});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output.substr(0, 9), "812.5 C4\n");
}

// Sections that the crop doesn't declare for writing must not be lost when a file is edited and
// saved. Both readers whose crop is written again are opened with true as the second argument,
// unlike those in the other tests. The first half writes to a new file and the second half back
// into the file that was read.
TEST_F(Crop_parameters, UndeclaredSectionsAreHeldAndWrittenBack) {
  Crop without;
  read(without, "[crop]\nversion=267018\n");
  EXPECT_TRUE(without.nitrogen.dilution_curve_based_on_max_conc);
  Crop with;
  const std::string path = write("with.crp",
                                 "[crop]\nversion=267018\n[nitrogen]\nbiomass_to_start_dilution_crit_N_conc=2\n"
                                 "fixation=true\n[hardiness]\nsalvagable_days=9\n");
  ORVEX::VV_File reader(path.c_str(), true);
  ASSERT_TRUE(reader.get(with));
  // The flag is true for a file without [nitrogen] and false here, though the file never names it.
  // What the section holds therefore changes a default, and finishing has to know whether the
  // section was read.
  EXPECT_FALSE(with.nitrogen.dilution_curve_based_on_max_conc);
  const std::string out = (folder.path() / "rewritten.crp").string();
  // This is a new VV_File on another path, so the held sections come along with the crop and not
  // with the reader.
  ORVEX::VV_File writer(out.c_str());
  ASSERT_TRUE(test_support::write_document(writer, with));
  const std::string text = slurp(out);
  EXPECT_NE(text.find("[nitrogen]\nbiomass_to_start_dilution_crit_N_conc=2\nfixation=true\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[hardiness]\nsalvagable_days=9\n"), std::string::npos) << text;

  // Rewriting an older file in place: its read-only keys do not come back
  // to override the values written.
  const std::string old = write("old.crp", "[crop]\nC_species=C4\n");
  Crop edited;
  ORVEX::VV_File old_file(old.c_str(), true);
  ASSERT_TRUE(old_file.get(edited));
  edited.photosynthetic_pathway.set(Verdano::Photosynthetic_pathway_labeled::CAM);
  // The same VV_File is used for reading and writing, so the old text is at hand while the new one
  // is made. If C_species=C4 were carried over next to the new key, the next read could turn the
  // edited CAM back into C4.
  ASSERT_TRUE(test_support::write_document(old_file, edited));
  EXPECT_EQ(slurp(old).find("C_species"), std::string::npos) << slurp(old);
  Crop again;
  ORVEX::VV_File(old.c_str()).get(again);
  EXPECT_EQ(again.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::CAM);
}

// Semi-Deciduous is found by the comparison that ignores case. is_deciduous() stays false for it,
// so semi-deciduous crops must be asked for by their own value. A text that matches nothing gives
// 0 and doesn't make the test's other values fail.
TEST_F(Crop_parameters, EnumerationTextsMatchExactlyThenIgnoringCase) {
  Crop crop;
  read(crop, "[crop]\nversion=267018\nabscission=Semi-Deciduous\nlife_cycle=unheard\n");
  EXPECT_EQ(crop.abscission.get(), Verdano::Abscission_labeled::semi_deciduous);
  EXPECT_FALSE(crop.is_deciduous());
  EXPECT_EQ(crop.life_cycle.get(), 0);
}

// An argument of 1 gives the cover 0.9 itself. An argument of 0 halves the logarithm of the open
// part: 1 - exp(0.5 * ln 0.1) = 1 - sqrt(0.1), about 0.684. The expected value keeps 0.9f as a
// float within double arithmetic, because a plain 0.9 would differ by more than the tolerance of
// 1e-12.
TEST_F(Crop_parameters, DerivedCoverAndFallow) {
  Crop crop;
  EXPECT_DOUBLE_EQ(crop.canopy_growth_cover_based.derived_cover(1.0), 0.9f);
  EXPECT_NEAR(crop.canopy_growth_cover_based.derived_cover(0.0), 1.0 - std::exp(0.5 * std::log(1.0 - 0.9f)), 1e-12);
  crop.set_fallow();
  EXPECT_EQ(crop.description, "Fallow");
  EXPECT_FALSE(crop.phenology.maturity_significant);
  EXPECT_FLOAT_EQ(crop.thermal_time.maximum_temp, 40);
  uint16_t count = 0;
  // The count comes back through the argument. Adding or removing a row in the table of key
  // changes means changing the 72 below.
  Crop::get_key_changes(count);
  EXPECT_EQ(count, 72);
}

// ---- The rotation editor's build ---------------------------------------------

using Rotation_crop = rotation_editor::Crop_parameters;
using Part = Verdano::Harvested_part_labeled;
using Use = Verdano::Land_use_labeled;
using Abscission = Verdano::Abscission_labeled;

// This build reads its version from code in [version], and a file without that section is treated
// as below 5. The fate then maps endure to none and linger to semi_deciduous, while decompose
// leaves the abscission that was read. With fixed values the fruit rule is skipped, so the land
// use remains PASTURE and the life cycle 1 instead of FALLOW and 3, but the pasture rule still
// sets the leaf.
TEST_F(Crop_parameters, RotationEditorBuildFinishesByItsOwnRules) {
  struct Case {
    const char *file;
    bool values_fixed;
    int32_t part, land_use, life_cycle, abscission;
  } cases[] = {
      // A fruit crop without a harvested part: fruit, fallow, perennial.
      {"[crop]\nmodel=fruit\nland_use=ROW_CROPS\n", false, Part::fruit, Use::FALLOW, 3, Abscission::marcescent},
      {"[crop]\nmodel=crop\nlife_cycle=annual\n", false, Part::seed, Use::ROW_CROPS, 1, Abscission::marcescent},
      // Pasture harvests the leaf, also for a fruit crop whose values are fixed.
      {"[crop]\nland_use=PASTURE\nharvested_part=seed\n", false, Part::leaf, Use::PASTURE, 1, Abscission::marcescent},
      {"[crop]\nmodel=fruit\nland_use=PASTURE\n", true, Part::leaf, Use::PASTURE, 1, Abscission::marcescent},
      // Below version 5 the senesced biomass fate gives the abscission.
      {"[crop]\nsenesced_biomass_fate=endure\nabscission=evergreen\n", false, Part::seed, Use::ROW_CROPS, 1,
       Abscission::none},
      {"[crop]\nsenesced_biomass_fate=linger\n", false, Part::seed, Use::ROW_CROPS, 1, Abscission::semi_deciduous},
      {"[crop]\nsenesced_biomass_fate=decompose\nabscission=evergreen\n", false, Part::seed, Use::ROW_CROPS, 1,
       Abscission::evergreen},
      {"[version]\ncode=4\n[crop]\nsenesced_biomass_fate=endure\nabscission=deciduous\n", false, Part::seed,
       Use::ROW_CROPS, 1, Abscission::none},
      // From version 5 on the abscission stays as read.
      {"[version]\ncode=5\n[crop]\nsenesced_biomass_fate=endure\nabscission=deciduous\n", false, Part::seed,
       Use::ROW_CROPS, 1, Abscission::deciduous},
  };
  for (const Case &c : cases) {
    Rotation_crop crop;
    // Has to come before the read, since finishing runs inside it and looks at this flag.
    crop.locked = c.values_fixed;
    read(crop, c.file);
    EXPECT_EQ(crop.harvested_part.get(), c.part) << c.file;
    EXPECT_EQ(crop.land_use.get(), c.land_use) << c.file;
    EXPECT_EQ(crop.life_cycle.get(), c.life_cycle) << c.file;
    EXPECT_EQ(crop.abscission.get(), c.abscission) << c.file;
    EXPECT_FALSE(crop.deciduous) << c.file;  // not a value of this build
  }
}

// Finishing turns the durations into exactly four periods. With emergence=100 and peak_LAI=1040
// the accrescence lasts 1040 - 100 = 940, unless the file gives duration.accrescence, in which
// case its 500 wins. A duration as small as 0.00000001 is treated like zero and becomes 10,
// whereas a root elongation of 0 is kept.
TEST_F(Crop_parameters, RotationEditorBuildBuildsThePhenologicPeriods) {
  struct Case {
    const char *phenology;
    float start, accrescence, culminescence, senescence, root_elongation;
  } cases[] = {
      // Zero durations become 10, but for the root elongation.
      {"emergence=120\npeak_LAI=0\n", 120, 10, 10, 10, 0},
      // The accrescence lasts to the old end of canopy growth.
      {"emergence=100\npeak_LAI=1040\nduration.culminescence=300\nduration.root_elongation=800\n", 100, 940, 300, 10,
       800},
      {"emergence=100\npeak_LAI=1040\nduration.accrescence=500\nduration.senescence=0.00000001\n", 100, 500, 10, 10, 0},
  };
  for (const Case &c : cases) {
    Rotation_crop crop;
    read(crop, std::string("[phenology]\n") + c.phenology + "[vernalization]\nenabled=true\nend=40\n");
    // The periods are looked up by index and the index after the last gives null. This is an
    // ASSERT because the loop below dereferences the pointers.
    ASSERT_NE(crop.get_phenologic_period(3), nullptr);
    EXPECT_EQ(crop.get_phenologic_period(4), nullptr);
    const float durations[4] = {c.accrescence, c.culminescence, c.senescence, c.root_elongation};
    const char *const names[4] = {"phenology/accrescence", "phenology/culminescence", "phenology/senescence",
                                  "phenology/root_elongation"};
    // Each period starts from another by name. Culminescence and root elongation both refer to the
    // accrescence and differ in the anchor, 2 against 1, so name and anchor have to be read
    // together.
    const char *const initiations[4] = {"phenology/season", "phenology/accrescence", "phenology/culminescence",
                                        "phenology/accrescence"};
    const uint32_t anchors[4] = {1, 2, 2, 1};
    const uint32_t codes[4] = {0x80210027u, 0x00210024u, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
      const Verdano::Phenologic_period &period = *crop.get_phenologic_period(i);
      EXPECT_EQ(period.name, names[i]);
      EXPECT_TRUE(period.is_key_string(names[i]));
      EXPECT_EQ(period.initiation.name, initiations[i]);
      EXPECT_EQ(period.initiation.anchor, anchors[i]);
      EXPECT_FLOAT_EQ(period.duration, durations[i]) << c.phenology << names[i];
      // Only the first period has a start of its own, the emergence value. The others hold 0 and
      // depend on their initiation.
      EXPECT_FLOAT_EQ(period.start, i == 0 ? c.start : 0) << c.phenology << names[i];
      EXPECT_EQ(period.variable_code, codes[i]);
      EXPECT_EQ(period.always_one, 1);
      EXPECT_EQ(period.response_flags, 1 | 4);  // vernalization and maturity significant
      // Compares addresses: a period points into the crop that built it, so it must not be used
      // after that crop is gone.
      EXPECT_EQ(period.thermal_time, &crop.thermal_time);
    }
    // A second finishing step replaces the periods (the old ones are released).
    crop.get_end();
    EXPECT_EQ(crop.get_phenologic_period(0)->name, "phenology/accrescence");
  }
}

TEST_F(Crop_parameters, RotationEditorBuildWritesItsOwnKeys) {
  Rotation_crop crop;
  // An obsolete transpiration use efficiency model is reported on the log.
  std::ostringstream log;
  // Diverts std::clog into a local stream for the length of the read. The old buffer must be put
  // back before log goes out of scope, or std::clog would keep a dangling pointer. For that reason
  // no ASSERT, which could return early, belongs between the two rdbuf calls.
  std::streambuf *const clog_buffer = std::clog.rdbuf(log.rdbuf());
  read(crop,
       "[crop]\nseason_dormancy_mode=dormancy\nC_species=C4\n[growth]\nTUE_equation=water_productivity\n"
       "[leaf]\nsenesces=F\n[fruit]\ngrape=T\n");
  std::clog.rdbuf(clog_buffer);
  EXPECT_EQ(log.str(),
            "warning: The selected transpiration use efficiency model: water_productivity is obsolete, now always "
            "using TUE curve.\n");
  EXPECT_EQ(crop.season_dormancy_mode.get(), 2);
  EXPECT_EQ(crop.biomass_production.TUE_equation.get(), 1);  // left as read
  EXPECT_FALSE(crop.senesces);
  EXPECT_TRUE(crop.fruit.grape);
  const std::string out = (folder.path() / "rotation.crp").string();
  ORVEX::VV_File writer(out.c_str());
  ASSERT_TRUE(test_support::write_document(writer, crop));
  const std::string text = slurp(out);
  // The leading newline ties a key to the start of its line, so a longer key with the same ending
  // can't match. season_dormancy_mode is read under its older name and written as
  // continuation_mode.
  for (const char *line : {"\ncontinuation_mode=dormancy\n", "\ndescription=-\n", "[version]\ncode=267018\n",
                           "\nphotosynthetic_pathway=C4\n", "\nsenesces=false\n",
                           "\nduration.accrescence=", "\nduration.root_elongation="})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // The version belongs in [version] as code, so a line starting with version= must not appear.
  // The search for deciduous would also hit an abscission text containing that word, so this crop
  // must keep an abscission without it.
  for (const char *absent : {"season_dormancy_mode", "C_species", "deciduous", "\nversion=", "details_URL"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << text;

  Rotation_crop again;
  ORVEX::VV_File reader(out.c_str());
  ASSERT_TRUE(reader.get(again));
  EXPECT_EQ(again.season_dormancy_mode.get(), 2);
  EXPECT_EQ(again.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::C4);
  EXPECT_FLOAT_EQ(again.phenology.accrescence_duration, crop.phenology.accrescence_duration);
  const std::string second = (folder.path() / "second.crp").string();
  ORVEX::VV_File rewriter(second.c_str());
  ASSERT_TRUE(test_support::write_document(rewriter, again));
  // Writing what was just read must reproduce the file byte for byte. This covers every key
  // written, including those without a check of their own above.
  EXPECT_EQ(slurp(second), text);
}

// Writing raises the version to 267018, which is above 5, so the rule that derives the abscission
// from the fate no longer applies at the second read. The value settled at the first read must
// therefore be in the file itself.
TEST_F(Crop_parameters, RotationEditorBuildReadWriteReadKeepsTheAbscission) {
  struct Case {
    const char *version;  // the file's [version] lines
    int32_t abscission;   // as read, and again after write and read
  } cases[] = {
      {"", Abscission::deciduous},  // no version: decompose leaves it
      {"[version]\ncode=4\n", Abscission::deciduous},
      {"[version]\ncode=5\n", Abscission::deciduous},
      {"[version]\ncode=267018\n", Abscission::deciduous},
  };
  for (const Case &c : cases) {
    Rotation_crop crop;
    read(crop, std::string(c.version) +
                   "[crop]\ndescription=orchard\nabscission=deciduous\nsenesced_biomass_fate=decompose\n");
    EXPECT_EQ(crop.abscission.get(), c.abscission) << c.version;
    const std::string out = (folder.path() / "written.crp").string();
    ASSERT_TRUE(test_support::write_document(out.c_str(), crop));
    EXPECT_NE(slurp(out).find("[version]\ncode=267018\n"), std::string::npos) << slurp(out);
    Rotation_crop again;
    ASSERT_TRUE(ORVEX::VV_File(out.c_str()).get(again));
    EXPECT_EQ(again.abscission.get(), c.abscission) << c.version;
  }
}

// Reading accepts all the keys for either crop, but writing selects: the tuber temperature goes
// out for the tuber crop, the fruit temperatures for the fruit crop, and [nitrogen] is left out
// for the fruit crop. The same check therefore holds after the first read in both cases, but after
// reading back only where [nitrogen] was written.
TEST_F(Crop_parameters, RotationEditorBuildReadsAndWritesEmergenceToleranceAndNitrogen) {
  const char *const sections =
      "[emergence]\nmodel=hydrothermal_time\na=21.5\nb=120.25\nseedling_leaf_area=1.5\n"
      "germination_base_temperature=-2\nmean_base_soil_water_pot=-900\nstdev_base_soil_water_pot=80\n"
      "[hardiness]\nenabled=true\ntuber_crit_temperature=16\ndamage_cold_temp=-4\nlethal_cold_temp=-9\n"
      "salvageable_deg_day=1100\nfruit_damage_cold_temp=-3\nfruit_lethal_cold_temp=-8\n"
      "[nitrogen]\nfixation=true\nlegume_fraction=0.75\nnitrogen_leaf_stress_mode=straddle_critical_conc\n"
      "TUE_stress_sensitivity=0.25\nmax_uptake_daily_rate=6\nstubble_max_conc=0.008\nroot_conc=0.009\n"
      "demand_adjust=1.25\nbiomass_to_start_dilution_max_N_conc=1.75\nemergence_max_conc=0.05\n"
      "emergence_crit_conc=0.04\nbiomass_to_start_dilution_crit_N_conc=2\nPAW_where_N_uptake_rate_decreases=0.5\n"
      "residual_N_not_available_for_uptake=2\nsoil_N_conc_where_N_uptake_decreases=6\nN_mature_max_conc=0.02\n"
      "dilution_curve_slope=0.5\ndilution_curve_based_on_max_conc=true\nend_dilution_curve=1500\n";
  const auto check = [](const Rotation_crop &crop, const char *when) {
    EXPECT_EQ(crop.emergence.model.get(), 1) << when;
    EXPECT_FLOAT_EQ(crop.emergence.a, 21.5f) << when;
    EXPECT_FLOAT_EQ(crop.emergence.germination_base_temperature, -2) << when;
    EXPECT_FLOAT_EQ(crop.emergence.stdev_base_soil_water_pot, 80) << when;
    EXPECT_TRUE(crop.tolerance.enabled) << when;
    EXPECT_FLOAT_EQ(crop.tolerance.lethal_cold_temp, -9) << when;
    EXPECT_FLOAT_EQ(crop.tolerance.salvageable_deg_day, 1100) << when;
    EXPECT_TRUE(crop.nitrogen.fixation) << when;
    EXPECT_FLOAT_EQ(crop.nitrogen.legume_fraction, 0.75f) << when;
    EXPECT_EQ(crop.nitrogen.nitrogen_leaf_stress_mode.get(), 2) << when;
    EXPECT_FLOAT_EQ(crop.nitrogen.emergence_crit_conc, 0.04f) << when;
    EXPECT_FLOAT_EQ(crop.nitrogen.dilution_curve_slope, 0.5f) << when;
    EXPECT_TRUE(crop.nitrogen.dilution_curve_based_on_max_conc) << when;
    EXPECT_EQ(crop.nitrogen.end_dilution_curve, 1500) << when;
  };
  struct Case {
    const char *crop;  // the [crop] section
    bool tuber_kept, fruit_kept, nitrogen_written;
  } cases[] = {
      {"[crop]\nmodel=crop\nharvested_part=tuber\n", true, false, true},
      {"[crop]\nmodel=fruit\nharvested_part=fruit\n", false, true, false},
  };
  for (const Case &c : cases) {
    Rotation_crop crop;
    read(crop, std::string(c.crop) + sections);
    check(crop, c.crop);
    const std::string out = (folder.path() / "written.crp").string();
    ASSERT_TRUE(test_support::write_document(out.c_str(), crop));
    const std::string text = slurp(out);
    EXPECT_EQ(text.find("tuber_crit_temperature=") != std::string::npos, c.tuber_kept) << text;
    EXPECT_EQ(text.find("fruit_lethal_cold_temp=") != std::string::npos, c.fruit_kept) << text;
    EXPECT_EQ(text.find("[nitrogen]") != std::string::npos, c.nitrogen_written) << text;
    Rotation_crop again;
    ASSERT_TRUE(ORVEX::VV_File(out.c_str()).get(again));
    if (c.nitrogen_written) check(again, "read back");
    // These two belong to sections written for both crops, so they are checked outside the
    // condition.
    EXPECT_FLOAT_EQ(again.emergence.b, 120.25f);
    EXPECT_FLOAT_EQ(again.tolerance.damage_cold_temp, -4);

    // An outside INI reader sees the same sections and values.
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.RawConfigParser(strict=False,delimiters=('=',),interpolation=None)\n"
        "c.optionxform=str\n"
        "c.read_string(open(sys.argv[1],encoding='latin-1').read())\n"
        "v=lambda s,k: float(c[s][k].split()[0])\n"
        "print(c['emergence']['model'], v('emergence','a'), c['hardiness']['enabled'], "
        "v('hardiness','lethal_cold_temp'),"
        " c.has_section('nitrogen') and v('nitrogen','legume_fraction'))\n";
    const test_support::Program_output result = test_support::run_program({"/usr/bin/python3", "-c", script, out});
    ASSERT_EQ(result.status, 0) << result.output;
    // Without a [nitrogen] section the script's "and" stops at has_section and prints False
    // instead of the fraction. The -9 is printed as -9.0 because the script converts it to a
    // float.
    EXPECT_EQ(result.output,
              std::string("hydrothermal_time 21.5 true -9.0 ") + (c.nitrogen_written ? "0.75" : "False") + "\n");
  }
}

// The stages include 5 and 9, which select separate fruit values when there is no adjustment. With
// one, every listed stage gives 9 * 0.001, and neither the veraison value 7 nor the adjustment's
// 12 appears.
TEST_F(Crop_parameters, RotationEditorBuildAdjustmentOfMaxWaterUptake) {
  Rotation_crop crop;
  read(crop,
       "[crop]\nmodel=fruit\nadjustment:count=1\n[adjustment:1]\nparameter=max_water_uptake\nvalue=12\n"
       "[fruit]\nmax_water_uptake_during_veraison=7\n[transpiration]\nmax_water_uptake=9\n");
  EXPECT_TRUE(crop.max_water_uptake_adjusted());
  for (int32_t stage : {0, 5, 8, 9, 10, 11, 13})
    EXPECT_DOUBLE_EQ(crop.get_max_water_uptake_m(stage), 9.0f * 0.001) << stage;
}

// The residue section of the rotation editor's build.
class Residue_decomposition_parameters : public Crop_parameters {};

// Older and newer key names fill the same two fields, and a file may mix them, as the second case
// does. A key left out keeps its default, 720 for the detrition in the first case. Writing uses
// the half-life names only, and the second read shows that these alone restore both values.
TEST_F(Residue_decomposition_parameters, HalfLivesReplaceTheOlderKeys) {
  struct Case {
    const char *residue;
    float fast, detrition;
  } cases[] = {
      {"fast_cycling_decomposition_time_50=3\n", 3, 720},
      {"fast_cycling_halflife=4\ndetrition_time_50=500\n", 4, 500},
      {"detrition_halflife=365\nfast_cycling_halflife=2.5\n", 2.5f, 365},
  };
  for (const Case &c : cases) {
    Rotation_crop crop;
    read(crop, std::string("[residue]\nRUSLE2_type=nonfragil\n") + c.residue);
    EXPECT_FLOAT_EQ(crop.residue.fast_cycling_decomposition_time_50, c.fast) << c.residue;
    EXPECT_FLOAT_EQ(crop.residue.detrition_time_50, c.detrition) << c.residue;
    EXPECT_EQ(crop.residue.get_RUSLE2_type(), RUSLE2_Residue_type_labeled::nonfragil);
    const std::string out = (folder.path() / "residue.crp").string();
    ORVEX::VV_File writer(out.c_str());
    ASSERT_TRUE(test_support::write_document(writer, crop));
    std::string text = slurp(out);
    text = text.substr(text.find("[residue]"));
    // Cuts the text down to the [residue] section so that keys elsewhere can't affect the
    // searches. The + 1 keeps the newline that ends the last key. Another section has to follow:
    // if none did, npos + 1 would wrap to 0 and leave an empty text, failing the key checks below.
    text = text.substr(0, text.find("\n[", 1) + 1);
    for (const char *key :
         {"\nRUSLE2_type=nonfragil\n", "\nfast_cycling_halflife=", "\nslow_cycling_halflife=", "\nlignified_halflife=",
          "\ndetrition_halflife=", "\ncarbon_fraction=", "\narea_covered_to_mass_ratio="})
      EXPECT_NE(text.find(key), std::string::npos) << key << text;
    for (const char *absent :
         {"_decomposition_time_50", "detrition_time_50", "decomposition_time=", "max_decomposition_rate"})
      EXPECT_EQ(text.find(absent), std::string::npos) << absent << text;
    Rotation_crop again;
    ORVEX::VV_File reader(out.c_str());
    ASSERT_TRUE(reader.get(again));
    EXPECT_FLOAT_EQ(again.residue.fast_cycling_decomposition_time_50, c.fast);
    EXPECT_FLOAT_EQ(again.residue.detrition_time_50, c.detrition);
  }
}

}  // namespace
