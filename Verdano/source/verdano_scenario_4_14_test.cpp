/*
 * Takes one scenario file through a full edit: a file written by hand is read into the record,
 * some members are changed, and the record is written over a copy of that file. Python's
 * configparser, not the record's own reader, then lists the result, so that a mistake made alike
 * in reading and writing still shows.
 */
#include "Verdano/source/verdano_scenario_4_14.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

TEST(Verdano_scenario, RunControllerBuildChangesOnlyWhatItIsGivenAndCarriesTheRest) {
  test_support::Temporary_folder folder;
  const std::string base = folder / "base.vdn";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read. Only fixed_management is given: the management line looked for later must come from the
  // write.
  std::ofstream(base, std::ios::binary)
      << ("[scenario]\r\ndescription=Maize\r\nnotes=kept\r\n[parameter_filenames]\r\nsoil=loam.sil\r\n"
          "fixed_management=maize.mgs\r\n[crop_production_function]\r\nwater=true\r\nwater_percents=0x7FF\r\n"
          "irrigation_adjustment=fixed.rcl\r\n[H2O]\r\nH2O:1=0.3\r\n[own_section]\r\nkey=value\r\n");
  version4_14::Verdano_scenario scenario;
  ASSERT_TRUE(ORVEX::VV_File(base.c_str()).get(scenario));
  EXPECT_EQ(scenario.description, "Maize");
  EXPECT_EQ(std::string(scenario.fixed_management.c_str()), "maize.mgs");
  EXPECT_TRUE(scenario.CPF_water);
  // The file's 0x7FF is hexadecimal for 2047.
  EXPECT_EQ(scenario.CPF_water_percents, 2047u);
  EXPECT_EQ(std::string(scenario.CPF_irrigation_adjustment.c_str()), "fixed.rcl");

  scenario.description += " changed";
  scenario.fixed_management.set_cstr("/x/irrigation.mgs");
  scenario.CPF_water = false;
  scenario.CPF_water_percents = 0;
  // Written over a copy of the file read, whose entries that the record does
  // not declare stay as they were.
  const std::string written = folder / "written.vdn";
  std::filesystem::copy_file(base, written);
  ASSERT_TRUE(test_support::write_document(written.c_str(), scenario));
  // Only "=" may split an entry, since the default colon would cut H2O:1=0.3 after H2O, and
  // optionxform keeps keys from being lowercased. Each entry prints as section/key=value, so one
  // search also checks its section.
  const std::string script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(delimiters=('=',), interpolation=None, strict=False)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='latin-1')\n"
      "for s in p.sections():\n"
      "    for k, v in p.items(s):\n"
      "        print(s + '/' + k + '=' + v)\n";
  const std::string dump = test_support::run_program({"/usr/bin/python3", "-c", script, written}).output;
  for (const char *line :
       {"scenario/description=Maize changed\n", "scenario/notes=kept\n", "parameter_filenames/soil=loam.sil\n",
        "parameter_filenames/management=/x/irrigation.mgs\n",
        "parameter_filenames/fixed_management=/x/irrigation.mgs\n", "crop_production_function/water=false\n",
        "crop_production_function/water_percents=0\n", "H2O/H2O:1=0.3\n", "own_section/key=value\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  // The options of older files read from "simulation" are written in their own sections only.
  EXPECT_EQ(dump.find("simulation/run_time_graph"), std::string::npos) << dump;
}

}  // namespace
