/*
 * Checks that scenario text is read and written correctly, chiefly by round trips: a record is
 * filled in memory or loaded from text, saved into a temporary folder, then compared section by
 * section or loaded into a second object. The model option, vapour pressure and small record tests
 * work on objects in memory and touch no file. Dates are numbers of the form year * 1000 + day of
 * year, so 2007365 is day 365 of 2007. A check of saved text needs the save asserted first,
 * because an unreadable file counts as empty text.
 */
#include "Verdano/source/scenario.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "orvex/application/testdata/outside_ini.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string &path) { return test_support::read_file(path).value_or(""); }

// The file with the writing program's build date blanked out.
std::string without_build_date(const std::string &text) {
  // The digits go but the line stays: "program=123" becomes "program=". Only the written text
  // passes through here, so the golden file itself must hold the line with nothing after the
  // equals sign.
  return std::regex_replace(text, std::regex("\nprogram=[0-9]*\n"), "\nprogram=\n");
}

bool save(Verdano::Scenario &scenario, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return test_support::write_document(file, scenario);
}

bool load(Verdano::Scenario &scenario, const std::string &path) {
  ORVEX::VV_File file(path.c_str());
  return file.get(scenario);
}

// The lines of one section ("[name]" up to the next header), without the header.
std::string section_of(const std::string &text, const std::string &name) {
  // The newline belongs to the header, so asking for "event" does not stop at "[event:1]".
  const std::string header = "[" + name + "]\n";
  const std::size_t start = text.find(header);
  // A marker instead of an empty text keeps a missing section apart from one without keys.
  if (start == std::string::npos) return "<none>";
  const std::size_t body = start + header.size();
  // The search starts on the header's own newline, so a section directly followed by another
  // header comes out empty. The newline before the next header is kept: "a=1", a blank line and
  // "[b]" give "a=1\n\n", which is why the expected texts below end in an extra newline. The last
  // section runs to the end of the text.
  const std::size_t end = text.find("\n[", body - 1);
  return text.substr(body, end == std::string::npos ? std::string::npos : end + 1 - body);
}

// GoogleTest builds a new fixture object for each test, so no file is carried over from one test
// to another.
class Scenario_file : public ::testing::Test {
protected:
  // Must stay declared before path: members are initialized in declaration order, and path is
  // built from folder.
  test_support::Temporary_folder folder;
  std::string path = folder / "test.Verdano_scenario";
};

// Both dates are set because a new scenario has 0 for them, which stands for no date.
TEST_F(Scenario_file, NewScenarioIsWrittenAsTheGoldenFile) {
  Verdano::Scenario scenario;
  scenario.start_date = 2005001;
  scenario.stop_date = 2007365;
  ASSERT_TRUE(save(scenario, path));
  const std::string written = without_build_date(read_text(path));
  EXPECT_EQ(written, read_text(TESTDATA_DIR "/new.Verdano_scenario"));
  // An outside INI reader reads the same values.
  EXPECT_EQ(test_support::outside_ini_value(path, "simulation", "stop_date"), "2007365");
  EXPECT_EQ(test_support::outside_ini_value(path, "scenario", "event:count"), "0");
  EXPECT_EQ(test_support::outside_ini_value(path, "submodels", "hourly"), "111");
  EXPECT_EQ(test_support::outside_ini_value(path, "passive_SOM", "20"), "98.50000000");
  EXPECT_EQ(test_support::outside_ini_value(path, "irrigation_adjustment", "filling"), "100");
}

// Reads and writes the base record on its own, so the file needs only the sections that
// Simulation_control expects.
TEST_F(Scenario_file, SimulationControlReadsOlderPeriodKeysAndEventsInFileOrder) {
  folder.write("c.Verdano_scenario",
               "[scenario]\nevent:count=2\n[simulation]\nstarting_date=2001001\nending_date=2002100\n"
               "inspection=101\n[event:1]\nID=first\n[event:2]\nID=second\n");
  VD::Simulation_control control;
  ORVEX::VV_File file((folder / "c.Verdano_scenario").c_str());
  ASSERT_TRUE(file.get(control));
  EXPECT_EQ(control.start_date, 2001001);
  EXPECT_EQ(control.stop_date, 2002100);
  // The key is read in base two: "101" is 4 + 0 + 1 = 5. The saved section below shows the same
  // digits again.
  EXPECT_EQ(control.inspection, 5u);
  // Stops the test on a wrong count, since the next two lines dereference the events without a
  // null check.
  ASSERT_EQ(control.events.count(), 2u);
  EXPECT_EQ(dynamic_cast<Common_event *>(control.events.get_at(0))->ID, "first");
  EXPECT_EQ(dynamic_cast<Common_event *>(control.events.get_at(1))->ID, "second");
  // Saved under another name (a save in place that changes nothing writes
  // nothing).
  ORVEX::VV_File saved((folder / "saved.Verdano_scenario").c_str());
  ASSERT_TRUE(test_support::write_document(saved, control));
  const std::string written = read_text(folder / "saved.Verdano_scenario");
  // The older period keys are expected only when reading, so the dates come back under start_date
  // and stop_date. rotation_cycling was not in the input and is written with its default.
  EXPECT_EQ(section_of(written, "simulation"),
            "start_date=2001001\nstop_date=2002100\nrotation_cycling=false\n"
            "inspection=101\n\n");
  EXPECT_NE(section_of(written, "event:2").find("ID=second\n"), std::string::npos);
}

// The mode decides which keys belong to the section. "established" shares crop and management with
// "single" but has neither sowing date nor harvest flag, and "none" writes the mode alone.
TEST_F(Scenario_file, CroppingSystemKeysFollowTheModeWhenWriting) {
  struct Case {
    int32_t mode;
    const char *keys;
  } cases[] = {{Cropping_system_mode_clad::none, "cropping_mode=none\n"},
               {Cropping_system_mode_clad::single,
                "cropping_mode=single\nsowing_date=0\nstop_at_harvest=false\ncrop=\nmanagement=\n"},
               {Cropping_system_mode_clad::rotation, "cropping_mode=rotation\nrotation=\n"},
               {Cropping_system_mode_clad::established, "cropping_mode=established\ncrop=\nmanagement=\n"}};
  for (const Case &c : cases) {
    // A new scenario for each mode, so that the values shown are defaults and nothing is left from
    // the previous case.
    Verdano::Scenario scenario;
    scenario.cropping_mode.set(c.mode);
    ASSERT_TRUE(save(scenario, path));
    EXPECT_EQ(section_of(read_text(path), "cropping_system"), std::string(c.keys) + "\n");
  }
}

TEST_F(Scenario_file, OldStyleScenarioReadsAndIsWrittenBackWithCurrentKeys) {
  Verdano::Scenario scenario;
  ASSERT_TRUE(load(scenario, TESTDATA_DIR "/old_style.Verdano_scenario"));
  EXPECT_EQ(scenario.start_date, 2005001);
  EXPECT_EQ(scenario.stop_date, 2007365);
  // The number is only the leading integer of "12ab". The text is kept beside it, and it is the
  // text that the save below writes as LBF_ID.
  EXPECT_EQ(scenario.identification.number, 12);
  EXPECT_EQ(scenario.identification.text, "12ab");
  EXPECT_STREQ(scenario.weather_database.c_str(), "station.ZEB");
  EXPECT_STREQ(scenario.rotation.c_str(), "crops.rot");
  // The rotation file does not exist: the mode stays "none".
  EXPECT_TRUE(scenario.cropping_mode.is(Cropping_system_mode_clad::none));
  EXPECT_TRUE(scenario.organic_matter_and_residue_model.is(
      Organic_matter_and_residue_model_clad::single_SOM_multiple_residues));
  EXPECT_TRUE(scenario.runoff_model.is(Runoff_model_clad::numerical));
  EXPECT_TRUE(scenario.leaching_observation_mode.is(Leaching_observation_depth_mode_clad::bottom));
  EXPECT_EQ(scenario.recalibration_date_residue.get_date32(), 2005001);
  EXPECT_EQ(scenario.irrigation_vegetative, 90);
  ASSERT_EQ(scenario.events.count(), 1u);
  auto *event = dynamic_cast<Common_event *>(scenario.events.get_at(0));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ID, "A1");
  EXPECT_TRUE(event->synchronization.mode.is(Synchronization_mode_clad::actual_date));
  EXPECT_EQ(event->synchronization.get_stored_date(), 2006123);
  // Biometeorology derived from the observed averages.
  EXPECT_NEAR(scenario.vapor_pressure_deficit.VPDmax_adj.get(), 0.8287, 1e-6);
  // Code 1 goes with a derived value; a given one has code 0, as the table of the update test
  // further down shows.
  EXPECT_EQ(scenario.vapor_pressure_deficit.VPDmax_adj.get_code(), 1);
  EXPECT_NEAR(scenario.Priestley_Taylor.P_T_alpha_fract.get(), 0.5449, 1e-6);
  EXPECT_EQ(scenario.Priestley_Taylor.P_T_alpha_fract.get_code(), 1);

  ASSERT_TRUE(save(scenario, path));
  const std::string written = read_text(path);
  // The leading newline ties a key to the start of its line. Without it "date=" would also be
  // found inside the current key event_date=2006123.
  for (const char *old_key : {"starting_date", "ending_date", "\nweather=", "reset_residue", "\ndate="})
    EXPECT_EQ(written.find(old_key), std::string::npos) << old_key;
  EXPECT_NE(section_of(written, "simulation").find("start_date=2005001\nstop_date=2007365\n"), std::string::npos);
  EXPECT_NE(section_of(written, "parameter_filenames").find("LBF_ID=12ab\n"), std::string::npos);
  EXPECT_NE(section_of(written, "parameter_filenames").find("weather_database=station.ZEB\n"), std::string::npos);
  // The two checks above have already found keys in this section, so the absence of the rotation
  // key cannot come from a missing section.
  EXPECT_EQ(section_of(written, "parameter_filenames").find("rotation="), std::string::npos);
  EXPECT_NE(section_of(written, "event:1").find("event_date=2006123\n"), std::string::npos);
  // The adjustments go back under the keys they were read from: "150=70" stays one line, although
  // in memory it stands for one adjustment in each year of the period.
  EXPECT_EQ(section_of(written, "irrigation_adjustment"),
            "vegetative=90\nflowering=100\nfilling=100\n2005150=80\n150=70\n\n");
}

TEST_F(Scenario_file, IrrigationAdjustmentsAreDatedOnceAndSurviveSaving) {
  Verdano::Scenario scenario;
  ASSERT_TRUE(load(scenario, TESTDATA_DIR "/old_style.Verdano_scenario"));
  // A full date gives one adjustment. A bare day of year gives one for each year from start to
  // stop: 150 in 2005 to 2007 becomes 2005150, 2006150 and 2007150. Two adjustments on the same
  // date are both kept, here 80 and then 70 for 2005150.
  std::vector<std::pair<int32_t, float>> expected{{2005150, 80}, {2005150, 70}, {2006150, 70}, {2007150, 70}};
  auto adjustments = [](const Verdano::Scenario &s) {
    std::vector<std::pair<int32_t, float>> list;
    ORVEX::for_each_item(s.irrigation_adjustments, [&](ORVEX::Item *item) {
      // The unchecked cast relies on the list holding nothing but CPF_Adjustment items.
      auto *adjustment = static_cast<Verdano::CPF_Adjustment *>(item);
      list.emplace_back(adjustment->date, adjustment->adjustment);
    });
    return list;
  };
  EXPECT_EQ(adjustments(scenario), expected);
  // A second reading replaces the list instead of appending to it.
  ASSERT_TRUE(load(scenario, TESTDATA_DIR "/old_style.Verdano_scenario"));
  EXPECT_EQ(adjustments(scenario), expected);
  // Saved and read again, the dated adjustments are still there.
  ASSERT_TRUE(save(scenario, path));
  Verdano::Scenario reread;
  ASSERT_TRUE(load(reread, path));
  EXPECT_EQ(adjustments(reread), expected);

  // A stop year before the start year adds nothing for a day-of-year key.
  folder.write("backwards.Verdano_scenario",
               "[simulation]\nstart_date=2007001\nstop_date=2005001\n[irrigation_adjustment]\n150=70\n");
  Verdano::Scenario backwards;
  ASSERT_TRUE(load(backwards, folder / "backwards.Verdano_scenario"));
  // The years would run from 2007 to 2005, so there is none to date the key with; the load itself
  // still succeeds.
  EXPECT_TRUE(adjustments(backwards).empty());
}

TEST_F(Scenario_file, MissingCroppingModeRunsAnExistingRotation) {
  // An empty file is enough, as its existence alone selects the mode. It has to be there before
  // the load; the old style scenario names a rotation file that is missing and stays at "none".
  folder.write("crops.rot", "");
  folder.write("a.Verdano_scenario", "[parameter_filenames]\nrotation=" + folder / "crops.rot" + "\n");
  Verdano::Scenario scenario;
  ASSERT_TRUE(load(scenario, folder / "a.Verdano_scenario"));
  EXPECT_TRUE(scenario.cropping_mode.is(Cropping_system_mode_clad::rotation));
  ASSERT_TRUE(save(scenario, path));
  const std::string written = section_of(read_text(path), "cropping_system");
  // rfind with position 0 tests for a prefix only. The folder part of the path is left open, and
  // the next line looks at the file name that ends it.
  EXPECT_EQ(written.rfind("cropping_mode=rotation\nrotation=", 0), 0u) << written;
  EXPECT_NE(written.find("crops.rot\n"), std::string::npos) << written;
}

// Gives fields of many sections values that can be told from their defaults, so that one lost on
// the way shows up.
TEST_F(Scenario_file, ReadSaveReadKeepsEveryValue) {
  Verdano::Scenario scenario;
  scenario.start_date = 2001100;
  scenario.stop_date = 2003200;
  scenario.description = "Field 7";
  scenario.identification.set_text("77");
  scenario.soil.set_cstr("soils/deep.sil");
  // Given, so that no derived value is written in its place.
  scenario.vapor_pressure_deficit.VPDmax_adj.set(0.9);
  scenario.location = "Somewhere";
  scenario.cropping_mode.set(Cropping_system_mode_clad::single);
  scenario.single_cropping_system.sowing_date.set_date32(2001120);
  scenario.single_cropping_system.crop.set_cstr("wheat.crp");
  scenario.single_cropping_system.stop_at_harvest = true;
  scenario.run_nitrogen = true;
  scenario.hourly = 5;
  scenario.inspection = 5;
  scenario.infiltration_model.set(Infiltration_model_clad::finite_diff);
  scenario.precipitation_duration = 600;
  scenario.leaching_observation_depth = 1.25f;
  // Layers 1 and 20 are the first and last in use; element 0 is never stored.
  scenario.water_content[1] = 0.31f;
  scenario.water_content[20] = 0.12f;
  scenario.NO3[3] = 4.5f;
  scenario.organic_matter_initialization.passive_SOM[5] = 90;
  scenario.organic_matter_decomposition.single_CN_ratio = 12.5f;
  scenario.residue_stubble_biomass = 0.75f;
  scenario.water_hold = 0.2f;
  scenario.ECw_to_TDS = 0.7f;
  scenario.max_transform_depth = 0.4f;
  scenario.aspect = 90.5;
  scenario.temperature_phase = 200;
  scenario.mean_peak_rainfall[12] = 33;
  scenario.irrigation_filling = 60;
  auto *event = new Common_event();
  event->ID = "E1";
  event->synchronization.mode.set(Synchronization_mode_clad::after_normal_crop_growth_stage);
  event->synchronization.offset = 10;
  event->synchronization.normal_crop_stage.set(7);
  scenario.events.append(event);
  ASSERT_TRUE(save(scenario, path));
  // Taken as the reference for the second save at the end of the test.
  const std::string first = read_text(path);

  Verdano::Scenario reread;
  ASSERT_TRUE(load(reread, path));
  EXPECT_EQ(reread.start_date, 2001100);
  EXPECT_EQ(reread.description, "Field 7");
  EXPECT_EQ(reread.identification.number, 77);
  // Name and extension are compared apart from the folder "soils" given above.
  EXPECT_EQ(reread.soil.get_name(), L"deep");
  EXPECT_EQ(reread.soil.get_extension(), L"sil");
  EXPECT_EQ(reread.single_cropping_system.sowing_date.get_date32(), 2001120);
  EXPECT_STREQ(reread.single_cropping_system.crop.c_str(), "wheat.crp");
  EXPECT_TRUE(reread.single_cropping_system.stop_at_harvest);
  EXPECT_EQ(reread.hourly, 5u);
  EXPECT_EQ(reread.inspection, 5u);
  EXPECT_TRUE(reread.infiltration_model.is(Infiltration_model_clad::finite_diff));
  EXPECT_EQ(reread.precipitation_duration, 600);
  EXPECT_FLOAT_EQ(reread.leaching_observation_depth, 1.25f);
  EXPECT_FLOAT_EQ(reread.water_content[20], 0.12f);
  EXPECT_FLOAT_EQ(reread.NO3[3], 4.5f);
  EXPECT_FLOAT_EQ(reread.organic_matter_initialization.passive_SOM[5], 90);
  EXPECT_FLOAT_EQ(reread.organic_matter_decomposition.single_CN_ratio, 12.5f);
  EXPECT_FLOAT_EQ(reread.residue_stubble_biomass, 0.75f);
  EXPECT_FLOAT_EQ(reread.max_transform_depth, 0.4f);
  EXPECT_DOUBLE_EQ(reread.aspect, 90.5);
  EXPECT_EQ(reread.temperature_phase, 200);
  EXPECT_FLOAT_EQ(reread.mean_peak_rainfall[12], 33);
  EXPECT_EQ(reread.irrigation_filling, 60);
  ASSERT_EQ(reread.events.count(), 1u);
  // Everything read is written again as it was.
  ASSERT_TRUE(save(reread, folder / "second.Verdano_scenario"));
  // Also covers values without a check of their own above, such as ECw_to_TDS: one that was
  // written but not read back would fall to its default and change this text.
  EXPECT_EQ(read_text(folder / "second.Verdano_scenario"), first);
}

TEST_F(Scenario_file, WaterHoldIsSharedByResidueAndManure) {
  folder.write("a.Verdano_scenario", "[incorporated_residue]\nwater_hold=0.1\n[initial_manure]\nwater_hold=0.3\n");
  Verdano::Scenario scenario;
  ASSERT_TRUE(load(scenario, folder / "a.Verdano_scenario"));
  // Both sections fill the same field, so the 0.1 of the residue is replaced by the 0.3 of the
  // manure.
  EXPECT_FLOAT_EQ(scenario.water_hold, 0.3f);
}

TEST(Model_options, LabelsReadExactlyThenIgnoringCaseElseAsFirstValue) {
  Verdano_Model_options options;
  EXPECT_TRUE(options.runoff_model.set_label("NUMERICAL"));
  EXPECT_EQ(options.runoff_model.get(), Runoff_model_clad::numerical);
  // An unknown label returns false and also changes the value: the "numerical" set before is
  // replaced by the first value, not kept.
  EXPECT_FALSE(options.runoff_model.set_label("kinematic"));
  EXPECT_EQ(options.runoff_model.get(), Runoff_model_clad::none);
  options.organic_matter_and_residue_model.set_label("V4.4");
  EXPECT_EQ(options.organic_matter_and_residue_model.get(), 4);
}

TEST(Model_options, CopyLeavesTheUncopiedSettings) {
  Verdano_Model_options source;
  source.year_base = 1990;
  source.AWDOY = 100;
  source.year_offset = 3;
  source.run_erosion = true;
  source.vapor_pressure_deficit.VPDavg_seasonal_fullday_observed.set(2.5);
  source.Priestley_Taylor.PT_constant = 1.3f;
  Verdano_Model_options target;
  target.copy_from(source);
  // The base year and AWDOY keep the target's own 0, while year_offset is copied.
  EXPECT_EQ(target.year_base, 0);
  EXPECT_EQ(target.AWDOY, 0);
  EXPECT_EQ(target.year_offset, 3);
  EXPECT_TRUE(target.run_erosion);
  EXPECT_FLOAT_EQ(target.Priestley_Taylor.PT_constant, 1.3f);
  // Priestley_Taylor refers to a deficit parameter it does not own, and a reference cannot be
  // bound anew. The copy therefore has to bring the value into the target's own deficit
  // parameters.
  EXPECT_DOUBLE_EQ(target.vapor_pressure_deficit.VPDavg_seasonal_fullday_observed.get(), 2.5);
}

TEST(Vapor_pressure_deficit_max_calculator_Parameters, UpdateDerivesTheAdjustmentWhenNotGiven) {
  struct Case {
    double RH;
    double adjustment;
    double expected;
    int32_t quality;
  } cases[] = {{50, 0, 0.8287, 1}, {0, 0, 1.0, 130}, {50, 0.9, 0.9, 0}};
  for (const Case &c : cases) {
    Verdano_Model_options options;
    options.vapor_pressure_deficit.RHavg_seasonal_observed.set(c.RH);
    options.vapor_pressure_deficit.VPDmax_adj.set(c.adjustment);
    EXPECT_TRUE(update(options.vapor_pressure_deficit));
    EXPECT_NEAR(options.vapor_pressure_deficit.VPDmax_adj.get(), c.expected, 1e-9);
    EXPECT_EQ(options.vapor_pressure_deficit.VPDmax_adj.get_code(), c.quality);
  }
}

// A seasonal deficit of 0 counts as not given. The update still succeeds, and the fraction keeps
// the 0 and code 130 it was constructed with.
TEST(Priestley_Taylor_Parameters, AlphaFractionFollowsAGivenSeasonalDeficitOnly) {
  Verdano_Model_options options;
  options.vapor_pressure_deficit.VPDavg_seasonal_fullday_observed.set(0);
  EXPECT_TRUE(options.update_parameters());
  EXPECT_DOUBLE_EQ(options.Priestley_Taylor.P_T_alpha_fract.get(), 0);
  EXPECT_EQ(options.Priestley_Taylor.P_T_alpha_fract.get_code(), 130);
}

TEST(Scenario_records, IdentificationFileNamesAndAdjustments) {
  VD::Identification identification(0);
  EXPECT_EQ(identification.text, "0");
  // Read as decimal in spite of the leading zeros, which survive in the text.
  identification.set_text("0042");
  EXPECT_EQ(identification.number, 42);
  EXPECT_EQ(identification.text, "0042");
  identification.set_text("x7");
  EXPECT_EQ(identification.number, 0);

  // A null name and an empty one differ: null turns into "noname", while "" stays empty.
  CRP_filename unnamed;
  EXPECT_EQ(unnamed.get_name(), L"noname");
  std::string extension;
  EXPECT_EQ(unnamed.get_default_extension(extension), "crp");
  CRP_filename empty("");
  EXPECT_TRUE(empty.is_empty());

  // The year outweighs the day: day 150 of 2005 comes before day 10 of 2006.
  Verdano::CPF_Adjustment late_spring(2005150, 80), next_winter(2006010, 20);
  EXPECT_EQ(late_spring.compare(next_winter), -1);
  EXPECT_EQ(next_winter.compare(late_spring), 1);
  // Equal although the adjustments are 80 and 1, because only the dates are compared.
  EXPECT_EQ(late_spring.compare(Verdano::CPF_Adjustment(2005150, 1)), 0);
}

}  // namespace
