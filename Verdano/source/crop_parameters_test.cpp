#include "Verdano/source/crop_parameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Crop = Verdano::Crop_parameters;

class Crop_parameters : public ::testing::Test {
protected:
  std::string write(const std::string &name, const std::string &text) {
    const std::string path = (folder.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  bool read(Crop &crop, const std::string &text) {
    const std::string path = write("crop.crp", text);
    ORVEX::VV_File file(path.c_str());
    return file.get(crop);
  }
  static std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  test_support::Temporary_folder folder;
};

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

TEST_F(Crop_parameters, FinishingStepsNormaliseTheModelDependentValues) {
  {
    Crop crop;
    read(crop, "[crop]\nversion=267018\nmodel=fruit\n");
    EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::fruit);
    EXPECT_EQ(crop.land_use.get(), Verdano::Land_use_labeled::FALLOW);
    EXPECT_EQ(crop.life_cycle.get(), Verdano::Life_cycle_labeled::perennial);
  }
  {
    Crop crop;
    read(crop, "[crop]\nversion=267018\nland_use=PASTURE\nharvested_part=seed\n");
    EXPECT_EQ(crop.harvested_part.get(), Verdano::Harvested_part_labeled::leaf);
  }
  {
    Crop crop;
    read(crop, "[crop]\nversion=267018\n[phenology]\nresolution=hourly\n[growth]\nlight_to_biomass=0.0025\n");
    EXPECT_EQ(crop.thermal_time.thermal_response.get(), Verdano::Thermal_response_labeled::nonlinear);
    EXPECT_FLOAT_EQ(crop.biomass_production.RUE_PAR, 2.5f);
    EXPECT_EQ(crop.biomass_production.RUE_basis.get(), 1);
  }
  {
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

TEST_F(Crop_parameters, WriteThenReadKeepsValuesAndDropsReadOnlyKeys) {
  Crop crop;
  read(crop,
       "[crop]\nC_species=C4\nmodel=crop\n[phenology]\nflowering=812.5\nmaturity_significant=false\n"
       "[growth]\nRUE_max=3.5\n");
  EXPECT_EQ(crop.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::C4);
  const std::string out = (folder.path() / "written.crp").string();
  ORVEX::VV_File writer(out.c_str());
  ASSERT_TRUE(writer.set(crop, false));
  const std::string text = slurp(out);
  EXPECT_NE(text.find("photosynthetic_pathway=C4"), std::string::npos) << text;
  EXPECT_EQ(text.find("C_species"), std::string::npos);
  EXPECT_EQ(text.find("RUE_max"), std::string::npos);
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
  const test_support::Program_output result = test_support::run_program({"/usr/bin/python3", "-c", script, out});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.output.substr(0, 9), "812.5 C4\n");
}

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
  EXPECT_FALSE(with.nitrogen.dilution_curve_based_on_max_conc);
  const std::string out = (folder.path() / "rewritten.crp").string();
  ORVEX::VV_File writer(out.c_str());
  ASSERT_TRUE(writer.set(with, false));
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
  ASSERT_TRUE(old_file.set(edited, false));
  EXPECT_EQ(slurp(old).find("C_species"), std::string::npos) << slurp(old);
  Crop again;
  ORVEX::VV_File(old.c_str()).get(again);
  EXPECT_EQ(again.photosynthetic_pathway.get(), Verdano::Photosynthetic_pathway_labeled::CAM);
}

TEST_F(Crop_parameters, EnumerationTextsMatchExactlyThenIgnoringCase) {
  Crop crop;
  read(crop, "[crop]\nversion=267018\nabscission=Semi-Deciduous\nlife_cycle=unheard\n");
  EXPECT_EQ(crop.abscission.get(), Verdano::Abscission_labeled::semi_deciduous);
  EXPECT_FALSE(crop.is_deciduous());
  EXPECT_EQ(crop.life_cycle.get(), 0);
}

TEST_F(Crop_parameters, DerivedCoverAndFallow) {
  Crop crop;
  EXPECT_DOUBLE_EQ(crop.canopy_growth_cover_based.derived_cover(1.0), 0.9f);
  EXPECT_NEAR(crop.canopy_growth_cover_based.derived_cover(0.0), 1.0 - std::exp(0.5 * std::log(1.0 - 0.9f)), 1e-12);
  crop.set_fallow();
  EXPECT_EQ(crop.description, "Fallow");
  EXPECT_FALSE(crop.phenology.maturity_significant);
  EXPECT_FLOAT_EQ(crop.thermal_time.maximum_temp, 40);
  uint16_t count = 0;
  Crop::get_key_changes(count);
  EXPECT_EQ(count, 72);
}

}  // namespace
