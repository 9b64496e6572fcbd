#include "programs/convertor/engine/convertor_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "USDA/NRCS/statsgo_test_support.h"
#include "USDA/NRCS/survey_test_support.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "orvex/parameters/vv_file.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> soil_files_in(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".sil") names.insert(entry.path().filename().string());
  return names;
}

class convertor_program : public ::testing::Test {
protected:
  void SetUp() override { environment.set("VD_DRIVE_C", (folder / "C").c_str()); }
  test_support::Program_output run(std::vector<std::string> words) {
    words.insert(words.begin(), CONVERTOR_PROGRAM);
    return test_support::run_program(words, {true, {}}, work);
  }

  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string tabular = survey_test::make_tabular_folder(folder);
  std::string work = folder.make_folder("work");
  std::string tabular_option = "--tabular=" + tabular;
  std::string index_option = "--index=" + (folder / "index");
};

TEST_F(convertor_program, WithoutPointsEveryMapUnitGetsASoilFile) {
  const auto result = run({tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), (std::set<std::string>{"100.sil", "200.sil"}));
  for (const std::string &name : soil_files_in(work)) {
    const auto parsed = test_support::run_program({"/usr/bin/python3", "-c",
                                                   "import configparser, sys\n"
                                                   "c = configparser.ConfigParser(strict=False, interpolation=None)\n"
                                                   "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
                                                   "print(c.get('profile', 'number_layers'))",
                                                   work + "/" + name},
                                                  {true, {}});
    EXPECT_EQ(parsed.status, 0) << name << ": " << parsed.output;
    Smart_soil_parameters soil;
    ORVEX::VV_File file((work + "/" + name).c_str());
    ASSERT_TRUE(file.get(soil)) << name;
    EXPECT_EQ(parsed.output, std::to_string(soil.number_layers) + "\n") << name;
    EXPECT_GE(soil.number_layers, 1) << name;
  }
}

TEST_F(convertor_program, SoilFilesHaveTheConvertorsLayout) {
  ASSERT_EQ(run({tabular_option, index_option}).status, 0);
  // An outside reader: the STATSGO section without the component and with
  // "bound_by_bedrock", the soil section's parameters in the convertor's
  // order without a single cation exchange capacity, layer keys up to the
  // profile's last layer.
  const auto parsed = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser, sys\n"
       "c = configparser.ConfigParser(strict=False, interpolation=None, delimiters=('=',))\n"
       "c.optionxform = str\n"
       "c.read_file(open(sys.argv[1], encoding='latin-1'))\n"
       "print(c.has_option('STATSGO', 'component'), c.has_option('STATSGO', 'bound_by_bedrock'),"
       " c.has_option('STATSGO', 'impermeable'), c.has_option('soil', 'cation_exchange_capacity'))\n"
       "keys = [k for k in c['soil'] if k in ('override_curve_number', 'fallow_curve_number', 'surface_storage',"
       " 'steepness', 'slope_length', 'albedo_dry', 'albedo_wet', 'water_vapor_conductance_atmosphere_adj')]\n"
       "print(' '.join(keys))\n"
       "n = int(c.get('profile', 'number_layers'))\n"
       "print(sorted(int(k) for k in c['thickness'] if k.isdigit()) == list(range(1, n + 1)))\n",
       work + "/100.sil"},
      {true, {}});
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  EXPECT_EQ(parsed.output,
            "False True False False\n"
            "override_curve_number fallow_curve_number surface_storage steepness slope_length albedo_dry albedo_wet "
            "water_vapor_conductance_atmosphere_adj\n"
            "True\n");
  // Our soil class still reads it.
  Smart_soil_parameters soil;
  ORVEX::VV_File file((work + "/100.sil").c_str());
  EXPECT_TRUE(file.get(soil));
}

TEST_F(convertor_program, APointsTableLimitsTheRunToTheMapUnitsOfItsPoints) {
  const std::string points = folder / "work/points.dbf";
  ASSERT_TRUE(statsgo_test::make_fixture({"points", points, "100", "46.73", "-117.17", "100", "46.74", "-117.18"}));
  const auto result = run({"points.dbf", tabular_option, index_option});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"100.sil"});
}

TEST_F(convertor_program, WordsNoOptionTakesChooseTheMapUnits) {
  EXPECT_EQ(run({"200", tabular_option, index_option}).status, 0);
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"200.sil"});
  fs::remove(work + "/200.sil");
  EXPECT_EQ(run({"1*", tabular_option, index_option}).status, 0);
  EXPECT_EQ(soil_files_in(work), std::set<std::string>{"100.sil"});
}

TEST_F(convertor_program, ADryRunNamesTheFilesAndWritesNone) {
  const auto result = run({tabular_option, index_option, "--dry-run"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("dry run: would write " + work + "/100.sil"), std::string::npos) << result.output;
  EXPECT_TRUE(soil_files_in(work).empty());
}

TEST_F(convertor_program, ARunWithoutASoilSourceOrWithoutFilesFails) {
  const auto no_source = run({"--tabular=" + (folder / "missing")});
  EXPECT_EQ(no_source.status, 1) << no_source.output;
  EXPECT_NE(no_source.output.find("error: no soil source"), std::string::npos) << no_source.output;
  const std::string points = folder / "work/points.dbf";
  ASSERT_TRUE(statsgo_test::make_fixture({"points", points, "999", "46.73", "-117.17"}));
  const auto nothing = run({"points.dbf", tabular_option, index_option});
  EXPECT_EQ(nothing.status, 1) << nothing.output;
  EXPECT_NE(nothing.output.find("error: no soil file was written"), std::string::npos) << nothing.output;
  EXPECT_TRUE(soil_files_in(work).empty());
}

}  // namespace
