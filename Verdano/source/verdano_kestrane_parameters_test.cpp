/*
 * Checks the project record by reading small texts into it, changing fields, writing it and
 * comparing what comes out. Written files are parsed by Python's configparser, so the file format
 * is judged by a reader other than the library's own. Reading goes through VV_File, and several
 * tests write the record again to see what a save keeps or drops. Further tests cover the scenario
 * count against a plain loop, the row order of the tally tables and the file name kinds.
 */
#include "Verdano/source/verdano_kestrane_parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

// The fixture has the name of the record it tests, so the tests write the record as
// ::Verdano_Kestrane_parameters; without the colons the name would mean this fixture.
class Verdano_Kestrane_parameters : public ::testing::Test {
protected:
  // Writes the record and answers what configparser reads of the file.
  Values write(::Verdano_Kestrane_parameters &record) {
    EXPECT_TRUE(test_support::write_document(path.c_str(), record));
    // The keys of the answer have the form "section/key", for example "project/type".
    const test_support::Configparser_values read = test_support::read_with_configparser(path);
    EXPECT_EQ(read.status, 0);
    return read.values;
  }
  void read(const std::string &text, ::Verdano_Kestrane_parameters &record) {
    // The input has a file name of its own, so a test can check that reading alone does not create
    // project.vdp.
    folder.write("read.vdp", text);
    // A failed ASSERT leaves only this helper; the calling test goes on with the record as it is.
    ASSERT_TRUE(ORVEX::VV_File((folder / "read.vdp").c_str()).get(record));
  }
  test_support::Temporary_folder folder;
  // Built from folder, so it must stay declared after it: members are initialized in the order of
  // declaration.
  const std::string path = folder / "project.vdp";
};

// A number entry's value, without the caption written after it.
std::string number_of(const std::string &value) { return value.substr(0, value.find(' ')); }

TEST_F(Verdano_Kestrane_parameters, NewProjectWrittenWithoutEdits) {
  // The defaults below the master simulation folder: ~/Simulation without settings.
  test_support::Environment_override environment;
  // Both variables must be set before the record is constructed, as its default member values
  // already ask for the master simulation folder.
  environment.set("VD_DRIVE_C", folder / "home");
  environment.set("XDG_DATA_HOME", folder / "data");
  ::Verdano_Kestrane_parameters project;
  const Values values = write(project);
  EXPECT_EQ(values.at("version/major"), "4");
  EXPECT_EQ(values.at("version/release"), "14");
  EXPECT_EQ(values.at("version/minor"), "4");
  EXPECT_EQ(values.at("project/type"), "Verdano");
  EXPECT_EQ(values.at("recent/active"), "Scenarios/default.vdn");
  // The record is given only "default" for the template scenario; the extension comes from the
  // file name kind and the folder from the constructor.
  EXPECT_EQ(values.at("project/template_scenario"), "Scenarios/default.vdn");
  EXPECT_EQ(values.at("output/report_format"), "default.FMT");
  EXPECT_FALSE(values.count("project/cropping_system_model"));  // none named: the suite's, when it runs
  EXPECT_EQ(values.at("STATSGO/path"), folder / "home/Simulation/Database/STATSGO");
  EXPECT_EQ(project.comparison_output_options.text(),
            folder / "home/Simulation/Database/Output/default.vd_output_options");
  EXPECT_EQ(values.at("analysis/statistical"), "false");
  EXPECT_EQ(values.at("crop_production_function/water"), "false");
  EXPECT_EQ(values.at("GIS/subsurface_flow"), "false");
  // A word of zero is written too, so each row of the table has its key in a new file.
  for (int i = 0; i < 90; ++i) EXPECT_EQ(values.at("growing_season_statistics/" + std::to_string(i)), "0");
  for (int i = 0; i < 42; ++i) EXPECT_EQ(values.at("annual_statistics/" + std::to_string(i)), "0");
  // 90 and 42 are the first indexes past the tables.
  EXPECT_FALSE(values.count("growing_season_statistics/90"));
  EXPECT_FALSE(values.count("annual_statistics/42"));
  for (const auto &[key, value] : values) {
    // The search from position 0 finds the text only at the start of the key.
    // "GIS/output_directory" passes, since a slash follows "GIS" there; "GIS_annual_statistics/3"
    // would fail.
    EXPECT_NE(key.rfind("GIS_", 0), 0u) << key;  // never written
    // The comparison page's options have a default name in the record but no entry, so that name
    // may not turn up under any key.
    EXPECT_EQ(value.find("vd_output_options"), std::string::npos) << key;
  }
  // The carbon sequestration and GIS sections with their initial values.
  const Values expected_numbers = {
      {"carbon_sequestration_and_grazing_regimens/pasture_size", "500"},
      {"carbon_sequestration_and_grazing_regimens/step_stocking_rate", "10"},
      {"carbon_sequestration_and_grazing_regimens/grazing_season_duration", "250"},
      {"carbon_sequestration_and_grazing_regimens/dry_matter_requirements", "6.25"},
      {"carbon_sequestration_and_grazing_regimens/percent_N_as_NH3", "50"},
      {"GIS/equilibriate_years", "0"},
      {"STATSGO/max_capability_class", "4"},
      {"STATSGO/max_evap_layer_thickness", "0.05"},
  };
  // Compared as numbers, so the test does not depend on how many digits are written; number_of
  // first cuts off the caption that follows the value.
  for (const auto &[key, value] : expected_numbers) EXPECT_EQ(std::stod(number_of(values.at(key))), std::stod(value));
  EXPECT_EQ(values.at("carbon_sequestration_and_grazing_regimens/contingency"), "not_viable");
  EXPECT_EQ(values.at("GIS/output_directory"), "GIS");
  EXPECT_EQ(values.at("GIS/coverage_PAT_filename"), "Coverage polygon attribute table (required).dbf");
  EXPECT_EQ(values.at("GIS/uniform_soil_proile_mapped"), "false");
  EXPECT_EQ(values.at("GIS/recalibration_attribute"), "recalibration");
  EXPECT_EQ(values.at("analysis/quorbish"), "false");
  EXPECT_EQ(values.at("STATSGO/dryland"), "true");
}

// A project names no model of its own unless the user chose one: also in a
// suite, a new project holds none, and no save writes the installed model
// by its full name. A project file that holds the key keeps it, also
// emptied; one that lacks it is saved without it.
TEST_F(Verdano_Kestrane_parameters, NoSaveWritesAModelTheProjectDoesNotName) {
  // A model program is present in the suite folder, so the record would have an installed model to
  // name if it looked for one.
  folder.write("Suite/Verdano/Verdano_5", "");
  VD::Suite_Directory suite(
      ORVEX::OS::Directory_entry_name_concrete(folder / "Suite", ORVEX::OS::entry_type_directory));
  // The suite directory is global to the process, so the former one is kept and put back at the
  // end of the test.
  ORVEX::OS_FS::Suite_directory *const previous = ORVEX::OS_FS::suite_directory;
  ORVEX::OS_FS::suite_directory = &suite;
  struct Case {
    const char *name, *file;  // none: a new project
    const char *named;        // set after reading; none: left as read
    // Three outcomes are told apart: no value means the key must be missing, an empty string means
    // the key is there without a name, and other text is the name itself.
    std::optional<std::string> written;
  };
  const Case cases[] = {
      {"a new project", nullptr, nullptr, std::nullopt},
      {"a file without the key", "[project]\ndescription=Mine\n", nullptr, std::nullopt},
      {"a file with the key empty", "[project]\ncropping_system_model=\n", nullptr, ""},
      {"a file naming a model", "[project]\ncropping_system_model=tools/my_model\n", nullptr, "tools/my_model"},
      {"the model emptied", "[project]\ncropping_system_model=tools/my_model\n", "", ""},
      {"a model chosen", "[project]\ndescription=Mine\n", "../models/Verdano_5", "../models/Verdano_5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ::Verdano_Kestrane_parameters project;
    // Without a file the record is written as constructed, so the key's absence there rests on the
    // initial values alone.
    if (c.file) read(c.file, project);
    if (!c.file) {
      EXPECT_EQ(project.cropping_system_model.text(), "");
    }
    std::string filter;
    // The pattern is "*" and not "*.*", so that a program without an extension is offered too;
    // only the description shows "*.*".
    EXPECT_EQ(project.cropping_system_model.get_filter(filter), "Cropping system simulation model(*.*)|*");
    // An empty string is also set here, as only a null pointer skips the call. In the case "the
    // model emptied" the text is then empty, and the key is written just because the file read had
    // it. In "a model chosen" it is the other way round: the key was not read, but the text is not
    // empty.
    if (c.named) project.cropping_system_model.set(c.named);
    const Values values = write(project);
    const auto found = values.find("project/cropping_system_model");
    // A missing key is turned into an empty optional, so that it does not compare equal to a key
    // with an empty value.
    EXPECT_EQ(found == values.end() ? std::nullopt : std::optional<std::string>(found->second), c.written);
  }
  // The suite is a local object of this test, so the global pointer must not keep pointing to it.
  // The checks in the loop do not leave the test early, so this line is reached after a failed one
  // too.
  ORVEX::OS_FS::suite_directory = previous;
}

TEST_F(Verdano_Kestrane_parameters, StatisticsWordPacksThreeSelections) {
  ::Verdano_Kestrane_parameters project;
  // Bits 0, 1, 12 and 23: "value" and "sum", "10%" and "15%".
  read("[growing_season_statistics]\n5=801003\n[annual_statistics]\n0=c03\n41=FFFFFFFF\n", project);
  // Traced for 0x801003: the low ten bits are 0x003; shifted right by 12 it is 0x801, whose low
  // ten bits are 0x001; shifted right by 22 it is 0x2.
  EXPECT_EQ(project.growing_season_statistic_selections[5], 0x3u);
  EXPECT_EQ(project.growing_season_probability_10_selections[5], 0x1u);
  EXPECT_EQ(project.growing_season_probability_5_selections[5], 0x2u);
  // The neighbouring row has no key in the text and must stay zero.
  EXPECT_EQ(project.growing_season_statistic_selections[4], 0u);
  // Row 41 is the last of the annual table and has all 32 bits set, so its top field must come out
  // as ten ones.
  EXPECT_EQ(project.annual_probability_5_selections[41], 0x3FFu);
  const Values values = write(project);
  EXPECT_EQ(values.at("growing_season_statistics/5"), "801003");
  EXPECT_EQ(values.at("annual_statistics/0"), "3");  // bits 10 and 11 are not kept
  // Of FFFFFFFF only bits 10 and 11, together 0xC00, are lost, which leaves fffff3ff.
  EXPECT_EQ(values.at("annual_statistics/41"), "fffff3ff");
  // The editor's arrays are what is written.
  project.annual_probability_10_selections[7] = 0x200;
  // 0x200 is the highest bit of its selection; shifted left by 12 it gives 0x200000, and nothing
  // may reach the field above it.
  EXPECT_EQ(write(project).at("annual_statistics/7"), "200000");
}

TEST_F(Verdano_Kestrane_parameters, OlderGisStatisticsSectionsAreReadAndNeverWritten) {
  struct Case {
    const char *name, *text;
    uint32_t word;
  };
  const Case cases[] = {
      {"only the GIS section", "[GIS_annual_statistics]\n3=7\n", 7},
      {"GIS section later", "[annual_statistics]\n3=1\n[GIS_annual_statistics]\n3=2\n", 2},
      {"plain section later", "[GIS_annual_statistics]\n3=2\n[annual_statistics]\n3=1\n", 1},
  };
  for (const Case &c : cases) {
    ::Verdano_Kestrane_parameters project;
    read(c.text, project);
    // The word itself is checked here, before any packing, so the result shows which section was
    // read last.
    EXPECT_EQ(project.annual_statistics[3], c.word) << c.name;
    const Values values = write(project);
    // to_string gives decimal digits while the file holds hexadecimal ones; the two agree because
    // the words here are below 10.
    EXPECT_EQ(values.at("annual_statistics/3"), std::to_string(c.word)) << c.name;
    EXPECT_FALSE(values.count("GIS_annual_statistics/3")) << c.name;
  }
}

TEST_F(Verdano_Kestrane_parameters, ASaveKeepingUnexpectedEntriesDropsTheOlderGisSections) {
  // The editor keeps what a newer build wrote; the older GIS sections are
  // no such entries: kept, they would win over the edit at the next read.
  const std::string file = folder.write("edited.vdp",
                                        "[growing_season_statistics]\n2=1\n[GIS_growing_season_statistics]\n2=9\n"
                                        "[annual_statistics]\n3=1\n[GIS_annual_statistics]\n3=7\n"
                                        "[newer]\nkey=kept\n");
  ::Verdano_Kestrane_parameters project;
  ASSERT_TRUE(ORVEX::VV_File(file.c_str()).get(project));
  // Set after the reading and before the save, so that "[newer]", which the record does not
  // declare, is carried over.
  project.set_preserve_unexpected_entries(true);
  // The file has 1 in the plain section and 7 in the later GIS section, so 7 is what the editor
  // sees before the edit.
  ASSERT_EQ(project.annual_statistic_selections[3], 7u);
  project.annual_statistic_selections[3] = 4;  // "mean" ticked alone, as the tally page does
  project.growing_season_statistic_selections[2] = 5;
  // Written over the file just read, as a save in the editor does.
  ASSERT_TRUE(test_support::write_document(file.c_str(), project));
  const test_support::Configparser_values written = test_support::read_with_configparser(file);
  EXPECT_EQ(written.values.at("newer/key"), "kept");
  for (const char *section : {"GIS_annual_statistics/3", "GIS_growing_season_statistics/2"})
    EXPECT_FALSE(written.values.count(section)) << section;
  ::Verdano_Kestrane_parameters reread;
  ASSERT_TRUE(ORVEX::VV_File(file.c_str()).get(reread));
  // If the old section had been kept, this would be 7 again instead of the edited 4.
  EXPECT_EQ(reread.annual_statistics[3], 4u);
  EXPECT_EQ(reread.growing_season_statistics[2], 5u);
}

TEST_F(Verdano_Kestrane_parameters, WhatAnEntryCannotHoldKeepsItsDefault) {
  // One character over the limit of 128 even before the extension is added.
  const std::string long_name(129, 'n');
  struct Case {
    const char *name;
    std::string text;
  };
  // Each text fails in its own way. The attribute holds at most 10 characters. "12g4" and "0x10"
  // contain letters that are no hexadecimal digits, and "123456789" has nine digits where a 32-bit
  // word has room for eight. The last two texts end in the middle of a key and of a section
  // header.
  const Case cases[] = {
      {"over-long file name", "[recent]\nactive=" + long_name + ".vdn\n"},
      {"over-long attribute", "[GIS]\npolygon_ID_attribute=longer_than_ten\n"},
      {"bad hexadecimal word", "[growing_season_statistics]\n5=12g4\n6=0x10\n7=123456789\n"},
      {"unknown labels", "[project]\ntype=Orchard\n[carbon_sequestration_and_grazing_regimens]\ncontingency=maybe\n"},
      {"key beyond the table", "[growing_season_statistics]\n90=ff\n[annual_statistics]\n42=ff\n"},
      {"cut mid-line", "[carbon_sequestration_and_grazing_regimens]\npasture_si"},
      {"cut in a header", "[GIS_annual_stat"},
  };
  // Never read into, so it supplies the default values to compare with.
  const ::Verdano_Kestrane_parameters fresh;
  for (const Case &c : cases) {
    ::Verdano_Kestrane_parameters project;
    // Each text comes after a byte order mark and lines ending in CR LF, so these must not disturb
    // the reading either.
    read("\xEF\xBB\xBF[project]\r\ndescription=kept\r\n" + c.text, project);
    EXPECT_EQ(project.description, "kept") << c.name;  // the rest is read
    // All fields are checked in each case, so a bad entry may not change some other field.
    EXPECT_EQ(project.active_scenario.text(), fresh.active_scenario.text()) << c.name;
    EXPECT_EQ(project.GIS.polygon_ID_attribute, "cell_ID") << c.name;
    EXPECT_EQ(project.growing_season_statistics, fresh.growing_season_statistics) << c.name;
    EXPECT_EQ(project.annual_statistics, fresh.annual_statistics) << c.name;
    EXPECT_EQ(project.project_type.get(), Verdano_project_type_labeled::Verdano) << c.name;
    EXPECT_EQ(project.carbon_sequestration.contingency.get(), Contingency_labeled::not_viable) << c.name;
    EXPECT_EQ(project.carbon_sequestration.pasture_size, 500.0f) << c.name;
    // Reading wrote nothing.
    EXPECT_FALSE(fs::exists(path)) << c.name;
  }
  // The same texts when they fit are read.
  ::Verdano_Kestrane_parameters project;
  // The label is accepted in lower case, and the number with blanks around it and an upper-case
  // digit.
  read(
      "[project]\ntype=gis\n[carbon_sequestration_and_grazing_regimens]\ncontingency=abort\n"
      "[growing_season_statistics]\n5= 1A \n",
      project);
  EXPECT_EQ(project.project_type.get(), Verdano_project_type_labeled::GIS);
  EXPECT_EQ(project.carbon_sequestration.contingency.get(), Contingency_labeled::abort);
  EXPECT_EQ(project.growing_season_statistics[5], 0x1Au);
}

TEST_F(Verdano_Kestrane_parameters, EveryEntryReadsBackToTheValueWritten) {
  ::Verdano_Kestrane_parameters project;
  // The values set here differ from the initial ones where those are known, such as pasture_size
  // with 120.5 for 500 and dryland with false for true. An entry lost on the way would read back
  // as its initial value and be noticed.
  project.description = "Valley plots";
  project.details_URL = "https://example.org/valley";
  project.project_type.set(Verdano_project_type_labeled::Grazing);
  project.active_scenario.set("Scenarios/irrigated.vdn");
  // A path with a drive letter and backslashes is kept as written, not turned into a path of this
  // platform.
  project.STATSGO_path.set("C:\\Simulation\\Database\\STATSGO\\IA");
  project.report_format.set("formats/seasonal.FMT");
  project.statistical_analysis = true;
  project.template_scenario.set("Scenarios/template.vdn");
  project.cropping_system_model.set("/opt/VD/Verdano/Verdano_5.exe");
  project.subsurface_flow = true;
  project.crop_production_function_water = true;
  // Row 89 is the last of its table and the selection has all ten bits set, so the written word is
  // 3ff.
  project.growing_season_statistic_selections[89] = 0x3FF;
  project.annual_probability_5_selections[0] = 0x155;
  Carbon_sequestration_optimization_parameters &carbon = project.carbon_sequestration;
  carbon.pasture_size = 120.5f;
  carbon.max_plots = 6;
  carbon.step_stocking_rate = 25;
  carbon.reserve_biomass = 350.25f;
  carbon.percent_N_as_OM = 40;
  carbon.contingency.set(Contingency_labeled::abort);
  carbon.trampling = false;
  GIS_Project_parameters &gis = project.GIS;
  gis.set("GIS_output");
  gis.coverage_PAT_filename.set_cstr("cells.dbf");
  gis.polygon_ID_attribute = "MUID";
  gis.uniform_soil_profile_mapped = true;
  gis.uniform_clay_attribute = "clay";
  gis.water_table_mapped = true;
  gis.quorbish = true;
  gis.separate_by_crop = false;
  gis.equilibriate_years = 2;
  gis.max_capability_class = 6;
  gis.dryland = false;
  gis.max_evap_layer_thickness = 0.1f;

  const Values values = write(project);
  EXPECT_EQ(values.at("project/type"), "Grazing");
  EXPECT_EQ(values.at("carbon_sequestration_and_grazing_regimens/contingency"), "abort");  // by label
  EXPECT_EQ(values.at("project/details_URL"), "https://example.org/valley");
  EXPECT_EQ(values.at("GIS/polygon_ID_attribute"), "MUID");
  EXPECT_EQ(values.at("GIS/uniform_soil_proile_mapped"), "true");
  EXPECT_EQ(values.at("growing_season_statistics/89"), "3ff");
  // 0x155 shifted left by 22 is 0x55400000; every other bit of the highest field is set.
  EXPECT_EQ(values.at("annual_statistics/0"), "55400000");

  ::Verdano_Kestrane_parameters again;
  ASSERT_TRUE(ORVEX::VV_File(path.c_str()).get(again));
  EXPECT_EQ(again.description, project.description);
  EXPECT_EQ(again.details_URL, project.details_URL);
  EXPECT_EQ(again.project_type.get(), Verdano_project_type_labeled::Grazing);
  EXPECT_EQ(again.active_scenario.text(), "Scenarios/irrigated.vdn");
  EXPECT_EQ(again.STATSGO_path.text(), "C:\\Simulation\\Database\\STATSGO\\IA");
  EXPECT_EQ(again.report_format.text(), "formats/seasonal.FMT");
  EXPECT_TRUE(again.statistical_analysis);
  EXPECT_EQ(again.template_scenario.text(), "Scenarios/template.vdn");
  EXPECT_EQ(again.cropping_system_model.text(), "/opt/VD/Verdano/Verdano_5.exe");
  EXPECT_TRUE(again.subsurface_flow);
  EXPECT_TRUE(again.crop_production_function_water);
  // The whole arrays are compared, so the rows left at zero are checked along with the edited one.
  EXPECT_EQ(again.growing_season_statistic_selections, project.growing_season_statistic_selections);
  EXPECT_EQ(again.annual_probability_5_selections, project.annual_probability_5_selections);
  EXPECT_EQ(again.carbon_sequestration.pasture_size, 120.5f);
  EXPECT_EQ(again.carbon_sequestration.max_plots, 6);
  EXPECT_EQ(again.carbon_sequestration.step_stocking_rate, 25);
  EXPECT_EQ(again.carbon_sequestration.reserve_biomass, 350.25f);
  EXPECT_EQ(again.carbon_sequestration.percent_N_as_OM, 40);
  EXPECT_EQ(again.carbon_sequestration.contingency.get(), Contingency_labeled::abort);
  EXPECT_EQ(again.GIS.text(), "GIS_output");
  EXPECT_EQ(std::string(again.GIS.coverage_PAT_filename.c_str()), "cells.dbf");
  EXPECT_EQ(again.GIS.polygon_ID_attribute, "MUID");
  EXPECT_TRUE(again.GIS.uniform_soil_profile_mapped);
  EXPECT_EQ(again.GIS.uniform_clay_attribute, "clay");
  EXPECT_TRUE(again.GIS.water_table_mapped);
  EXPECT_TRUE(again.GIS.quorbish);
  EXPECT_EQ(again.GIS.equilibriate_years, 2);
  EXPECT_EQ(again.GIS.max_capability_class, 6);
  EXPECT_FALSE(again.GIS.dryland);
  // Compared exactly, so the text in the file must have enough digits to give the same float back.
  EXPECT_EQ(again.GIS.max_evap_layer_thickness, 0.1f);
  // Form choices without a key start from true after every load.
  EXPECT_TRUE(again.carbon_sequestration.trampling);
  EXPECT_TRUE(again.GIS.separate_by_crop);

  // Read, write, read: the same file.
  const std::string first = test_support::read_file(path).value_or("");
  ASSERT_TRUE(test_support::write_document(path.c_str(), again));
  EXPECT_EQ(test_support::read_file(path).value_or(""), first);
}

TEST_F(Verdano_Kestrane_parameters, FileWithoutGisOrCarbonKeysGivesTheInitialValues) {
  ::Verdano_Kestrane_parameters project;
  read("[project]\ndescription=plain\n", project);
  const GIS_Project_parameters &gis = project.GIS;
  EXPECT_EQ(gis.text(), "GIS");
  EXPECT_EQ(gis.polygon_ID_attribute, "cell_ID");
  EXPECT_EQ(gis.recalibration_attribute, "recalibration");
  EXPECT_EQ(gis.water_table_attribute, "water_table");
  EXPECT_EQ(gis.max_capability_class, 4);
  EXPECT_TRUE(gis.dryland);
  EXPECT_TRUE(gis.combine_similar_sequences);
  EXPECT_EQ(gis.max_evap_layer_thickness, 0.05f);
  const Carbon_sequestration_optimization_parameters &carbon = project.carbon_sequestration;
  EXPECT_EQ(carbon.step_stocking_rate, 10);
  // The entry's declared default, 100, is not the field's initial value, 10. A missing key has to
  // leave the initial value and must not bring in the declared default; the same goes for the
  // duration with 1 and 250.
  EXPECT_EQ(carbon.step_stocking_rate_v.get_default_value(), 100);
  EXPECT_EQ(carbon.grazing_season_duration, 250);
  EXPECT_EQ(carbon.grazing_season_duration_v.get_default_value(), 1);
  EXPECT_EQ(carbon.contingency.get(), Contingency_labeled::not_viable);
  EXPECT_EQ(carbon.dry_matter_requirements, 6.25f);
}

// The count by walking every herd, plot count and duration, in wide numbers.
int64_t walked_count(const Carbon_sequestration_optimization_parameters &p) {
  // 64-bit counters let the loops step past a limit of 32767 without wrapping, which a 16-bit
  // counter could not do.
  int64_t count = 0;
  // A step of zero or less would never reach the end of the range, so it counts as 1 here and in
  // the two steps below.
  const int64_t herd_step = std::max<int64_t>(p.step_stocking_rate, 1);
  const int64_t plot_step = std::max<int64_t>(p.step_plots, 1);
  const int64_t day_step = std::max<int64_t>(p.step_duration, 1);
  for (int64_t herd = p.min_stocking_rate; herd <= p.max_stocking_rate; herd += herd_step)
    for (int64_t plots = 1; plots <= p.max_plots; plots += plot_step) {
      // With one plot the product below is 0 for any number of days, so each duration would pass;
      // only a single one is counted.
      const int64_t limit = plots == 1 ? 1 : p.max_duration;
      for (int64_t days = 1; days <= limit; days += day_step)
        if ((plots - 1) * days <= p.max_recovery_days) count += plots;
    }
  return count;
}

TEST(Carbon_sequestration_optimization_parameters, CountScenarios) {
  struct Case {
    const char *name;
    // A pointer to the one field a case changes; null leaves all fields at their initial values.
    int16_t Carbon_sequestration_optimization_parameters::*member;
    int16_t value;
    int32_t count;
  };
  using C = Carbon_sequestration_optimization_parameters;
  // The initial values give 41 herd sizes with 219 each, 8979 in all. The 219 is the sum over 1 to
  // 10 plots: 1 + 28 + 30 + 28 + 25 + 24 + 21 + 24 + 18 + 20. A herd step of 100 leaves 5 herd
  // sizes, and 5 * 219 is 1095.
  const Case cases[] = {
      {"initial values", nullptr, 0, 8979},
      {"declared default herd step", &C::step_stocking_rate, 100, 1095},
      {"one plot", &C::max_plots, 1, 41},
      {"herd range empty", &C::min_stocking_rate, 600, 0},
      {"duration step 0 counts as 1", &C::step_duration, 0, 8979},
      {"plot step below 1 counts as 1", &C::step_plots, -3, 8979},
      {"herd step 0 counts as 1", &C::step_stocking_rate, 0, 401 * 219},  // beyond 16 bits
      {"no recovery days", &C::max_recovery_days, 0, 41},
      {"herd counter near its end", &C::max_stocking_rate, 32767, 3267 * 219},
      // Plot counts 23 to 30 need more than 21 recovery days and add nothing.
      {"plots beyond the recovery", &C::max_plots, 30,
       41 * (219 + 11 * 2 + 12 + 13 + 14 + 15 + 16 + 17 + 18 + 19 + 20 + 21 + 22)},
  };
  for (const Case &c : cases) {
    C parameters;
    if (c.member) parameters.*c.member = c.value;
    EXPECT_EQ(parameters.count_scenarios(), c.count) << c.name;
    // The loop is held against the same fixed numbers, which makes it fit to judge the random
    // ranges below.
    EXPECT_EQ(parameters.count_scenarios(), walked_count(parameters)) << c.name;
  }
  // Random ranges against the walk.
  std::mt19937 random(53);
  // Reaches below zero, so empty ranges and negative limits occur among the samples.
  std::uniform_int_distribution<int> small(-2, 40);
  for (int i = 0; i < 300; ++i) {
    C p;
    p.min_stocking_rate = static_cast<int16_t>(small(random));
    p.max_stocking_rate = static_cast<int16_t>(small(random));
    // The division rounds toward zero, so samples from -2 to 3 give a step of 0, the case that
    // must count as 1.
    p.step_stocking_rate = static_cast<int16_t>(small(random) / 4);
    p.max_plots = static_cast<int16_t>(small(random));
    p.step_plots = static_cast<int16_t>(small(random) / 8);
    p.max_duration = static_cast<int16_t>(small(random));
    p.step_duration = static_cast<int16_t>(small(random) / 8);
    // Runs from -7 to 35. Below zero nothing is counted, not even a single plot, whose product is
    // 0.
    p.max_recovery_days = static_cast<int16_t>(small(random) - 5);
    EXPECT_EQ(p.count_scenarios(), walked_count(p)) << i;
  }
  // The widest ranges neither wrap nor take long: the count stops at INT32_MAX.
  C widest;
  widest.min_stocking_rate = -32768;
  widest.max_stocking_rate = 32767;
  widest.max_plots = 32767;
  widest.max_duration = 32767;
  widest.max_recovery_days = 32767;
  // Not compared with the loop, which would go through more than a billion pairs of plots and days
  // for each herd size.
  EXPECT_EQ(widest.count_scenarios(), INT32_MAX);
}

TEST(Tally_variables, ListPositionsEqualRowIndices) {
  const auto growing = Verdano::growing_season_tally_variables();
  const auto annual = Verdano::annual_tally_variables();
  // The sizes are asserted first, as the checks below index up to the last row.
  ASSERT_EQ(growing.size(), 90u);
  ASSERT_EQ(annual.size(), 42u);
  for (int i = 0; i < 90; ++i) {
    const std::string shown = Verdano::tally_list_text(growing, true, i);
    // The first 16 rows show the placeholder instead of being left out, so position and row index
    // stay equal.
    if (i < 16)
      EXPECT_EQ(shown, "<This variable is not talliable>") << i;
    else
      EXPECT_EQ(shown, growing[static_cast<std::size_t>(i)].label) << i;
  }
  for (int i = 0; i < 42; ++i)
    EXPECT_EQ(std::string(Verdano::tally_list_text(annual, false, i)) == "<This variable is not talliable>", i == 0)
        << i;
  EXPECT_STREQ(Verdano::tally_list_text(growing, true, 90), "<This variable is not talliable>");
  // A label that occurs twice keeps each index.
  EXPECT_STREQ(growing[2].label, "Planting date");
  // Row 2 cannot be tallied and row 16 can, though both have this label, so a row must be found by
  // its index and not by its label.
  EXPECT_STREQ(growing[16].label, "Planting date");
  for (int i : {12, 26, 30}) EXPECT_STREQ(growing[static_cast<std::size_t>(i)].label, "Peak LAI");
  struct Row {
    int index;
    const char *units_text;
    uint32_t units_code;
    const char *label;
  };
  // Samples from several parts of the table, up to its last row; an inserted or moved row would
  // shift the ones after it and show up here.
  const Row growing_rows[] = {{16, "YYYY.DDD", 0x1001, "Planting date"},
                              {30, "(m²/m²)", 0x28802800, "Peak LAI"},
                              {39, "avg (kPa)", 0x5803, "Daytime vapor pressure deficit"},
                              {41, "(m)", 0x2000, "Root depth"},
                              {50, "(tn/ha)", 0x2A820606, "Soil loss"},
                              {66, "(mm)", 0x2043, "Soil water drainage"},
                              {75, "index", 0x15, "Avg. Nitrogen stress"},
                              {89, "(kgN/ha)", 0x2A820603, "Nitrogen fixation"}};
  for (const Row &r : growing_rows) {
    const Verdano::Tally_variable &row = growing[static_cast<std::size_t>(r.index)];
    EXPECT_STREQ(row.units_text, r.units_text);
    EXPECT_EQ(row.units_code, r.units_code);
    EXPECT_STREQ(row.label, r.label);
  }
  EXPECT_EQ(annual[1].units_code, 0x1A00u);
  EXPECT_STREQ(annual[2].units_text, "(%)");
  EXPECT_STREQ(annual[41].label, "Residue manure soil_profile current");
}

TEST(PAT_filename, KindsOfTheProjectEditorHaveTheirExtensionDescriptionAndFilter) {
  std::string filter;
  const auto check = [&filter](const ORVEX::Filtered_file_name &name, const char *text, const char *expected) {
    // A fresh string for each call, because the components are appended to what it holds.
    std::string composed;
    EXPECT_EQ(std::string(name.append_components_to_string(composed, ORVEX::OS::Component::all, L'/', false)), text);
    const auto it = name.get_file_types().iterator();
    // Ends only this lambda, before the null pointer would be used; the checks after it still run.
    ASSERT_NE(it->first(), nullptr);
    // The string is shared by all calls, so the text of the previous kind is removed first.
    filter.clear();
    EXPECT_EQ(std::string(it->first()->label_string(filter)), expected);
  };
  check(CRP_filename(), "noname.crp", "Verdano Crop(*.crp)|*.crp");
  check(SIL_filename(), "noname.sil", "Verdano Soil(*.sil)|*.sil");
  check(ROT_filename(), "noname.rot", "Verdano Cropping system (rotation)(*.rot)|*.rot");
  check(MGT_filename(), "noname.mgt", "Verdano Management(*.mgt)|*.mgt");
  check(Biomass_decomposition_parameters_filename(), "noname.VD_biomatter",
        "Verdano Biomatter(*.VD_biomatter)|*.VD_biomatter");
  // The default extension is in upper case, yet the name given below with ".dbf" keeps its lower
  // case and gets no second extension.
  check(PAT_filename(), "noname.DBF", "Polygon attribute table(*.DBF)|*.DBF");
  // A name given with its extension keeps it; the filter stays the kind's.
  check(PAT_filename("Coverage polygon attribute table (required).dbf"),
        "Coverage polygon attribute table (required).dbf", "Polygon attribute table(*.DBF)|*.DBF");
  // A name without an extension gets that of its kind.
  check(ROT_filename("corn_soy"), "corn_soy.rot", "Verdano Cropping system (rotation)(*.rot)|*.rot");

  EXPECT_EQ(VDP_filename().text(), "noname.vdp");
  // The string still holds the text of the last check, so this also expects get_filter to replace
  // the content and not to append.
  EXPECT_EQ(VDP_filename().get_filter(filter), "Verdano project(*.vdp)|*.vdp");
  EXPECT_EQ(VDN_filename("default").text(), "default.vdn");
  std::string caption;
  // The caption is the description alone, without the pattern that the filter adds.
  EXPECT_EQ(VDN_filename().get_default_caption(caption), "Verdano scenario");
}

}  // namespace
