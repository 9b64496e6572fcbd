#include "programs/Ambrovel/forms/ambrovel_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"
#include "programs/Ambrovel/forms/model_options_form.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"

namespace Ambrovel {
namespace {

namespace fs = std::filesystem;
using Kind = forms::Dialog_request::Kind;
using forms::Modal_result;

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string instead of a failure, which lets a caller poll for a file that another process has yet to
// write.
std::string read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The values of a parameter file as Python's configparser reads them.
std::map<std::string, std::string> read_with_configparser(const std::string &path) {
  // The settings matter to the lookup: optionxform=str keeps the case of keys such as
  // "water_table_NO3_N", which configparser would otherwise lower. Interpolation is off so that a
  // "%" stays plain text, strict=False accepts repeated keys, and latin-1 can decode any byte.
  const std::string script = path + ".py";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before Python is started on it.
  std::ofstream(script) << "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1], encoding='latin-1')\n"
                           "for s in c.sections():\n"
                           "    for k, v in c.items(s):\n"
                           "        print(s + '/' + k + '=' + v)\n";
  const std::string output = path + ".values";
  const test_support::Program_output run = test_support::run_program({"/usr/bin/python3", script, path});
  EXPECT_EQ(run.status, 0);
  std::ofstream(output) << run.output;
  std::map<std::string, std::string> values;
  std::istringstream lines(read(output));
  std::string line;
  while (std::getline(lines, line)) {
    // The first equal sign splits the line, so a value may hold further ones.
    // "NO3/water_table_NO3_N=1.25" becomes the key "NO3/water_table_NO3_N" with the value "1.25".
    // A line without an equal sign, such as the continuation of a value that spans lines, is
    // dropped.
    const std::size_t equal = line.find('=');
    if (equal != std::string::npos) values[line.substr(0, equal)] = line.substr(equal + 1);
  }
  return values;
}

// The fixture bears the same name as the form it tests and hides it inside this unnamed namespace,
// which is why the form is written with its namespace, Ambrovel::, throughout. The temporary
// folder is the first member and so is destroyed last, after the suite and the forms that hold
// paths into it.
class TForm_Verdano_Ambrovel : public ::testing::Test {
protected:
  // The host and the editor are members of the fixture, so they are constructed before SetUp runs.
  // The application has to exist by then, and this hook runs before the first fixture is made.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Saved documents enter the test's own list of recent documents.
    environment.set("XDG_DATA_HOME", folder / "data");
    scenario_file = folder / "field/fixture.Verdano_scenario";
    fs::create_directories(folder / "field");
    fs::copy_file(FIXTURE_SCENARIO, scenario_file);
    // A suite with only the older model installed: the editor falls back to it.
    fs::create_directories(folder / "suite/Verdano");
    fs::copy_file(STAND_IN_MODEL, folder / "suite/Verdano/Verdano_4");
    const ORVEX::OS::Directory_entry_name_concrete root(folder / "suite", ORVEX::OS::entry_type_directory);
    suite = std::make_unique<VD::Suite_Directory>(root);
  }
  // Runs before the temporary folder goes. A test that left the process inside that folder would
  // otherwise hand the next one a working folder that no longer exists.
  void TearDown() override { fs::current_path(SUITE_SOURCE_DIR); }
  void bind() {
    const std::vector<VD_suite::File_type_description> types{
        {"Verdano_scenario", "Verdano scenario", "*.Verdano_scenario"}};
    // The host loads the scenario file first, and the editor then binds its controls to the filled
    // scenario. A failed assertion leaves bind() but not the test that called it.
    ASSERT_TRUE(host.bind_to(editor, scenario, scenario_file, &types, &editor.page_control(), true, nullptr, "en"));
    editor.bind(scenario, host, suite.get());
    // The call is recorded before the answer is given, so a refused start appears in the list too.
    // Nestrival is refused to make the weather button meet an editor that is missing; the other
    // programs count as started.
    editor.start_suite_program = [this](const std::string &program, const std::string &file) {
      started.push_back(program + " " + file);
      return program != "Nestrival";
    };
    editor.start_notepad = [this](const std::string &file) {
      started.push_back("notepad " + file);
      return true;
    };
  }
  // The output folder of the fixture's own ".Verdano_scenario", which lies directly beside the
  // file. A ".vdn" scenario writes elsewhere, and there this path stands for the neighbour's
  // output.
  std::string output(const std::string &name) const { return folder / ("field/Output/" + name); }

public:
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string scenario_file;
  std::unique_ptr<VD::Suite_Directory> suite;
  VD_suite::Tparameter_file_form host{{"Ambrovel"}};
  Ambrovel::TForm_Verdano_Ambrovel editor;
  Verdano::Scenario scenario;
  std::vector<std::string> started;
};

// Makes one round trip for the whole form: edit through the controls, save with the host's button,
// then look each key up in the file. The table holds the control's name only for the failure
// message.
TEST_F(TForm_Verdano_Ambrovel, EveryControlWritesItsScenarioKey) {
  bind();
  EXPECT_EQ(host.edit_description.text(), "Maize on the north field");
  EXPECT_EQ(editor.button_start_date.caption(), "2005/1/1");
  EXPECT_EQ(editor.edit_simulation_model.text(), folder / "suite/Verdano/Verdano_4");
  Tmodel_options_form &options = editor.options_form();

  // The user's edits, control by control.
  auto type_into = [](forms::Edit &edit, const std::string &text) {
    // Setting the text is not enough for a plain edit: leaving the field is what commits it, so
    // the exit is simulated. The value edits of the parameter bars are set below without that step
    // and are still expected to reach the file.
    edit.set_text(text);
    edit.simulate_exit();
  };
  type_into(editor.edit_NO3_water_table_conc, "1.25");
  type_into(editor.edit_NH4_water_table_conc, "0.5");
  type_into(editor.water_table_salinity_edit, "2.5");
  type_into(editor.edit_ECe_to_TDS, "0.7");
  type_into(editor.edit_ECw_to_TDS, "0.66");
  editor.stubble_residue_bar.value_edit.set_text("0.3");
  editor.surface_residue_bar.value_edit.set_text("0.2");
  editor.N_conc_residue_bar.value_edit.set_text("0.015");
  editor.surface_manure_bar.value_edit.set_text("0.4");
  editor.incorporated_manure_bar.value_edit.set_text("0.1");
  editor.N_conc_manure_bar.value_edit.set_text("0.02");
  editor.edit_annual_temperature_avg.value_edit.set_text("12.5");
  editor.edit_annual_temperature_avg_half_amplitude.value_edit.set_text("9");
  editor.edit_annual_temperature_phase.value_edit.set_text("200");
  editor.checkbox_use_soil_file_OM.click();
  // The array counts months from 0 and the file from 1: element 0 is saved as
  // "mean_peak_rainfall/1" and element 11 as "mean_peak_rainfall/12".
  type_into(*editor.edit_mean_peak_precip[0], "11.5");
  type_into(*editor.edit_mean_peak_precip[11], "7.25");
  editor.radiogroup_cropping_system.click_item(2);
  // A click flips the box, so the expected value depends on the state in the fixture scenario.
  // Nitrogen starts on and must be saved as false, salinity starts off and must be saved as true.
  // Changing the fixture file can therefore reverse an expectation in the table.
  options.nitrogen_checkbox.click();  // off
  options.salinity_checkbox.click();
  options.erosion_checkbox.click();
  options.CO2_checkbox.click();
  options.freezing_checkbox.click();
  options.subdivide_layers_checkbox.click();  // off
  options.record_fastgraph_checkbox.click();  // off
  options.soil_profile_checkbox.click();
  options.infiltration_model_radiogroup.click_item(3);
  options.runoff_model_radiogroup.click_item(0);
  options.snow_pack_model_radiogroup.click_item(2);
  options.ET_model_radiogroup.click_item(1);
  options.radiogroup_orchard_interception.click_item(1);
  options.OM_residue_submodel_radiogroup.click_item(1);
  options.obs_leach_radiogroup.click_item(1);
  options.leaching_obs_depth_editbar.value_edit.set_text("0.9");
  type_into(options.edit_transpiration_root_activity_dry, "7.5");
  type_into(options.edit_transpiration_root_activity_saturation, "6");
  type_into(options.edit_denitrification_rate_max, "2");
  type_into(options.edit_denitrification_scale, "0.5");
  type_into(options.edit_denitrification_alpha, "1.5");
  options.edit_precipitation_event_duration.value_edit.set_text("720");
  options.edit_soil_profile_depth_limit.value_edit.set_text("1.5");
  options.edit_single_SOM_CN_ratio.value_edit.set_text("12");
  type_into(options.passive_SOM_decomposition_const_edit, "0.0000200000");
  // The arguments are column, row and text. Row 0 holds the captions, so the row number equals the
  // layer number, which is also the key: row 2 is saved as "H2O/2" and row 3 of the partition grid
  // as "microbial_biomass/3".
  editor.initial_soil_profile_grid.edit_cell(1, 2, "0.31");
  editor.grid_incorporated_residue.edit_cell(1, 1, "0.05");
  editor.organic_matter_partition_grid.edit_cell(1, 3, "40");
  {
    // The answer has to be queued before the click, because the calendar is opened, handled and
    // closed within click(). The new date is saved as year and day of the year: 31 March 2007 is
    // day 31 + 28 + 31 = 90, hence "2007090".
    forms::Dialog_script script;  // the calendar of the stop date: moved to March
    script.expect_form([](forms::Form &form) {
      auto &calendar = static_cast<Plexadane::TAutoCalendar_form &>(form);
      calendar.select_month(3);
      calendar.ok_button.click();
    });
    editor.button_stop_date.click();
  }
  host.button_save_close.click();
  // The test stops here if the save did not go through, since the table would then be compared
  // with the untouched fixture file.
  ASSERT_EQ(host.modal_result(), Modal_result::ok);

  const auto values = read_with_configparser(scenario_file);
  struct Case {
    const char *control;
    const char *key;
    const char *value;
  };
  // Each key is written as section, slash and name, the form in which read_with_configparser
  // builds its map.
  const Case cases[] = {
      {"edit_NO3_water_table_conc", "NO3/water_table_NO3_N", "1.25"},
      {"edit_NH4_water_table_conc", "NH4/water_table_NH4_N", "0.5"},
      {"water_table_salinity_edit", "salt/water_table_salinity", "2.5"},
      {"edit_ECe_to_TDS", "salt/ECe_to_TDS", "0.7"},
      {"edit_ECw_to_TDS", "salt/ECw_to_TDS", "0.66"},
      {"stubble_residue_bar", "initial_residue/stubble_biomass", "0.3"},
      {"surface_residue_bar", "initial_residue/surface_biomass", "0.2"},
      {"N_conc_residue_bar", "incorporated_residue/N_conc", "0.015"},
      {"surface_manure_bar", "initial_manure/surface_biomass", "0.4"},
      {"incorporated_manure_bar", "initial_manure/incorporated_biomass", "0.1"},
      {"N_conc_manure_bar", "initial_manure/N_conc", "0.02"},
      {"edit_annual_temperature_avg", "weather/temperature_avg", "12.5"},
      {"edit_annual_temperature_avg_half_amplitude", "weather/temperature_amplitude_avg", "9"},
      {"edit_annual_temperature_phase", "weather/temperature_phase", "200"},
      {"checkbox_use_soil_file_OM", "%OM/get_OM_from_soil_DS", "true"},
      {"edit_mean_peak_precip_jan", "mean_peak_rainfall/1", "11.5"},
      {"edit_mean_peak_precip_dec", "mean_peak_rainfall/12", "7.25"},
      {"radiogroup_cropping_system", "cropping_system/cropping_mode", "rotation"},
      {"button_stop_date", "simulation/stop_date", "2007090"},
      {"nitrogen_checkbox", "submodels/run_nitrogen", "false"},
      {"salinity_checkbox", "submodels/salinity", "true"},
      {"erosion_checkbox", "submodels/run_erosion", "true"},
      {"CO2_checkbox", "CO2/enable", "true"},
      {"freezing_checkbox", "submodels/run_freezing", "true"},
      {"subdivide_layers_checkbox", "submodels/subdivide_horizons", "false"},
      {"record_fastgraph_checkbox", "output/run_time_graph", "false"},
      {"soil_profile_checkbox", "output/display_profile", "true"},
      {"infiltration_model_radiogroup", "submodels/infiltration_model", "finite_diff"},
      {"runoff_model_radiogroup", "submodels/runoff_model", "none"},
      {"ET_model_radiogroup", "submodels/evapotranspiration_model", "PRIESTLEY-TAYLOR"},
      {"OM_residue_submodel_radiogroup", "submodels/organic_matter_and_residue_model", "single_SOM_multiple_residues"},
      {"obs_leach_radiogroup", "leaching_observation/mode", "specified"},
      {"leaching_obs_depth_editbar", "leaching_observation/depth", "0.9"},
      {"edit_transpiration_root_activity_dry", "transpiration/dry_soil_root_activity_coef", "7.5"},
      {"edit_transpiration_root_activity_saturation", "transpiration/saturated_soil_root_activity_coef", "6"},
      {"edit_denitrification_rate_max", "denitrification/rate_max", "2"},
      {"edit_denitrification_scale", "denitrification/scale", "0.5"},
      {"edit_denitrification_alpha", "denitrification/alpha", "1.5"},
      {"edit_precipitation_event_duration", "submodels/precipitation_duration", "720"},
      {"edit_soil_profile_depth_limit", "soil/profile_depth_limit", "1.5"},
      {"edit_single_SOM_CN_ratio", "organic_matter_decomposition/single_CN_ratio", "12"},
      {"passive_SOM_decomposition_const_edit", "organic_matter_decomposition/passive_SOM_decomposition_constant",
       "0.00002"},
      {"initial_soil_profile_grid", "H2O/2", "0.31"},
      {"grid_incorporated_residue", "incorporated_residue/1", "0.05"},
      {"organic_matter_partition_grid", "microbial_biomass/3", "40"},
  };
  for (const Case &c : cases) {
    const auto found = values.find(c.key);
    ASSERT_NE(found, values.end()) << c.control << " -> " << c.key;
    // Numbers are compared as numbers (the file writes its own precision).
    char *end = nullptr;
    // The expected text decides the kind of comparison. If strtod consumes all of it, as in
    // "0.00002", the values are compared as numbers; "rotation" or "true" leaves a rest and is
    // compared as text.
    const double expected = std::strtod(c.value, &end);
    if (*end == '\0') {
      // The tolerance has an absolute and a relative part. For 720 it is 0.000001 + 0.00072, about
      // 0.00072, and for an expected value near zero the absolute part alone remains.
      EXPECT_NEAR(std::strtod(found->second.c_str(), nullptr), expected, 1e-6 + std::abs(expected) * 1e-6)
          << c.control << " -> " << c.key << " = " << found->second;
    } else {
      // The comparison ends at the first space, so anything written after the value on the same
      // line does not count. Without a space, find returns npos and the whole value is compared.
      EXPECT_EQ(found->second.substr(0, found->second.find(' ')), c.value) << c.control << " -> " << c.key;
    }
  }
}

TEST_F(TForm_Verdano_Ambrovel, CroppingSystemAndSubmodelsShowTheirControls) {
  bind();
  // The fixture grows a single crop with nitrogen and without salinity.
  EXPECT_TRUE(editor.panel_crop_single_fixed.visible());
  EXPECT_FALSE(editor.panel_edit_rotation.visible());
  EXPECT_EQ(editor.panel_edit_crop.caption(), "Annual or perennial crop");
  EXPECT_TRUE(editor.groupbox_single_planting.visible());
  EXPECT_TRUE(editor.N_conc_residue_bar.visible());
  EXPECT_FALSE(editor.panel_EC_to_TDS.visible());
  EXPECT_FALSE(editor.database_button.visible());
  EXPECT_FALSE(editor.groupbox_initial_water.visible());  // no soil file
  EXPECT_FALSE(host.button_run.visible());
  EXPECT_TRUE(editor.tabsheet_organic_matter.tab_visible());

  // Item 3 still uses the single-crop panel, with another caption and without a planting date,
  // while item 2 swaps that panel for the rotation. The scenario's mode is checked as well, so
  // that the display and the data cannot drift apart.
  editor.radiogroup_cropping_system.click_item(3);
  EXPECT_EQ(scenario.cropping_mode.get(), 3);
  EXPECT_EQ(editor.panel_edit_crop.caption(), "Establish perennial (fruit)");
  EXPECT_FALSE(editor.groupbox_single_planting.visible());
  editor.radiogroup_cropping_system.click_item(2);
  EXPECT_FALSE(editor.panel_crop_single_fixed.visible());
  EXPECT_TRUE(editor.panel_edit_rotation.visible());
  EXPECT_EQ(scenario.cropping_mode.get(), 2);

  Tmodel_options_form &options = editor.options_form();
  options.salinity_checkbox.click();
  EXPECT_TRUE(editor.panel_EC_to_TDS.visible());
  EXPECT_TRUE(editor.water_table_salinity_edit.enabled());
  options.nitrogen_checkbox.click();
  EXPECT_FALSE(editor.N_conc_residue_bar.visible());
  // Column 2 holds NO3. With the nitrogen submodel off, its cells take the face colour of a button
  // to show that they do not apply.
  EXPECT_EQ(editor.initial_soil_profile_grid.cell_color(2, 1), forms::clBtnFace);
  // Item 1 treats soil organic matter as a single pool. The options show that pool's group instead
  // of the detailed one, and the tab for the partition between pools leaves the main form.
  options.OM_residue_submodel_radiogroup.click_item(1);
  EXPECT_TRUE(options.groupbox_single_pool.visible());
  EXPECT_FALSE(options.groupbox_detailed.visible());
  EXPECT_FALSE(editor.tabsheet_organic_matter.tab_visible());
  options.obs_leach_radiogroup.click_item(1);
  EXPECT_TRUE(options.leaching_obs_depth_editbar.visible());
  options.obs_leach_radiogroup.click_item(0);
  EXPECT_FALSE(options.leaching_obs_depth_editbar.visible());
}

TEST_F(TForm_Verdano_Ambrovel, DetermineTheseParametersCalibratesFromTheWeatherDatabase) {
  bind();
  // A year whose daily mean follows 10 + 15 sin((doy - 100) 2 pi / 365).
  const std::string station = folder / "field/station.ZEB";
  {
    // The inner block closes the database before the form opens it by name. The second argument of
    // the layouts is all that tells the daily maximum from the daily minimum.
    zeb_test::Written_database writing(station.c_str());
    ZEB::Database_file_indexed file(writing.access(), false);
    ASSERT_TRUE(file.initialize());
    const ZEB::Data_record_creation_layout max_layout(0x20, 0x02870001, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
    const ZEB::Data_record_creation_layout min_layout(0x20, 0x03870001, 0x0100, ZEB::UT_day, ZEB::UT_year, 0);
    for (int day = 1; day <= 365; ++day) {
      // The maximum is stored 3 degrees above this mean and the minimum 3 below, so their average
      // gives back the sine exactly and the daily spread must not enter the result.
      const double mean = 10.0 + 15.0 * std::sin((day - 100) * 2.0 * 3.14159265358979 / 365.0);
      // The date is the year times 1000 plus the day of the year: day 1 becomes 2001001 and day
      // 365 becomes 2001365.
      const ZEB::Time_query_single_date query(2001000.0 + day, ZEB::UT_day, ZEB::Time_query::at);
      bool created = false;
      ORVEX::Quality_clad measured(0);
      file.set_value(float(mean + 3.0), query, 0x0100, measured, max_layout, created, false);
      file.set_value(float(mean - 3.0), query, 0x0100, measured, min_layout, created, false);
    }
    file.finish();
  }
  {
    // No answer is queued, because naming a ZEB file is expected to open no dialog. A text table
    // in its place would bring up the geolocation note.
    forms::Dialog_script script;
    editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::weather]->set_text("station.ZEB");
  }
  editor.button_weather_hourly_soil_temp_params.click();
  // The results are the constants of the generated curve. The mean is 10, and the sine rises
  // through it at day 100, which is the phase. The extremes are near 25 and -5, and half of that
  // span of 30 is 15, so it is the half amplitude that is stored.
  EXPECT_NEAR(scenario.temperature_avg, 10.0f, 0.1f);
  EXPECT_EQ(scenario.temperature_phase, 100);
  EXPECT_NEAR(scenario.temperature_amplitude_avg, 15.0f, 0.05f);

  // Without a readable database the values stay and stderr says why.
  scenario.temperature_avg = 7.0f;
  {
    forms::Dialog_script script;
    editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::weather]->set_text("absent.ZEB");
  }
  ::testing::internal::CaptureStderr();
  // Standard error is captured around this click alone. The average was set to 7 beforehand, a
  // value the calibration above cannot have left, so finding it again shows that the failed
  // attempt wrote nothing.
  editor.button_weather_hourly_soil_temp_params.click();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "Unable to calculate average annual temperature. ZEB file missing or incomplete."),
            std::string::npos);
  EXPECT_FLOAT_EQ(scenario.temperature_avg, 7.0f);
  EXPECT_EQ(editor.database_menu.count(), 3);
}

TEST_F(TForm_Verdano_Ambrovel, ValidateChecksThePeriodAgainstAZEBWeatherFileOnly) {
  {
    Ambrovel::TForm_Verdano_Ambrovel unbound;
    // A form without a scenario must answer "Invalid" rather than reach through its null scenario
    // pointer. The block destroys this second form before the fixture's own editor is bound.
    unbound.button_validateClick();
    EXPECT_EQ(unbound.button_validate.caption(), "Invalid");
  }
  bind();
  std::ofstream(folder / "field/weather.txt") << "year\tdoy\ttmax\n";
  {
    forms::Dialog_script script;
    script.expect_message(Modal_result::ok);  // the geolocation note
    editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::weather]->set_text("weather.txt");
  }
  // The table holds a heading and no days at all, yet the scenario counts as valid, because the
  // period is checked against ZEB files and not against text tables.
  editor.button_validateClick();
  EXPECT_EQ(editor.button_validate.caption(), "Valid");
  // A ZEB name that holds no data: both period checks fail.
  std::ofstream(folder / "field/empty.ZEB") << "not a database";
  editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::weather]->set_text("empty.ZEB");
  // Created after the file name is set, so both queued answers belong to the validate click. Each
  // of the two period checks reports in a box of its own, and one failing does not spare the user
  // the other.
  forms::Dialog_script script;
  script.expect_message(Modal_result::ok);
  script.expect_message(Modal_result::ok);
  editor.button_validateClick();
  EXPECT_EQ(editor.button_validate.caption(), "Invalid");
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[0].caption, "Weather data unavailable for the simulation period");
}

// Runs the model on the bound scenario whose folder (output and working
// folder) is run_folder: the old output is cleared without following links,
// the model runs there with the scenario file and the format file by their
// full paths, and the watch of that folder's schedule enables View output.
void run_and_watch(TForm_Verdano_Ambrovel &test, const std::string &run_folder) {
  // Shared by the tests of both kinds of scenario file; the run folder is what differs between
  // them. The test must have called bind() beforehand.
  Ambrovel::TForm_Verdano_Ambrovel &editor = test.editor;
  const std::string output = run_folder + "/Output/";
  // The old output contains a subfolder with a file, to be removed whole, and a link to a folder
  // outside. A deletion that followed the link would take keep.txt with it, which is checked after
  // the run.
  fs::create_directories(output + "old");
  std::ofstream(output + "old/season.dat") << "stale";
  const std::string elsewhere = test.folder / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, output + "linked");
  std::ofstream(elsewhere + "/keep.txt") << "outside the output folder";
  const fs::path editor_folder = fs::current_path();

  editor.button_run.click();
  // The change of folder applies to the started model. The editor process itself must stay where
  // it was, or relative names used elsewhere in it would change their meaning.
  EXPECT_EQ(fs::current_path(), editor_folder);
  EXPECT_FALSE(editor.button_view_output.enabled());
  EXPECT_EQ(editor.button_view_output.caption(), "No output");
  EXPECT_TRUE(editor.check_output_timer.enabled());
  EXPECT_EQ(editor.check_output_timer.interval(), 2000);
  EXPECT_TRUE(fs::exists(elsewhere + "/keep.txt"));
  EXPECT_FALSE(fs::exists(output + "old"));
  EXPECT_EQ(test.host.status_memo.line(test.host.status_memo.line_count() - 1), "CD " + run_folder);
  // The format is named relative to the scenario file's folder, so it resolves to
  // "field/daily.fmt" even when the model runs in "field/base". Passing the bare name would make
  // the model search its run folder.
  const std::string format = test.folder / "field/daily.fmt";
  // Each path is quoted on its own, so a folder name with spaces stays one argument, and two
  // spaces part the arguments.
  EXPECT_EQ(test.host.get_last_command(), "\"" + (test.folder / "suite/Verdano/Verdano_4") + "\"  \"" +
                                              test.scenario_file + "\"  \"" + format + "\"");

  // The watch, driven here rather than by waiting: the stand-in writes its
  // schedule once told to.
  std::ofstream(run_folder + "/schedule.go") << "";
  // The loop ends when the watch has switched its own timer off. Until the schedule exists it
  // sleeps 10 ms a turn, and then it fires the timer by hand instead of waiting out the 2000 ms
  // interval.
  test_support::wait_until([&] { return !editor.check_output_timer.enabled(); },
                           [&] {
                             if (fs::exists(output + "schedule.txt"))
                               editor.check_output_timer.fire();
                             else
                               ::usleep(10000);
                           });
  EXPECT_TRUE(editor.button_view_output.enabled());
  EXPECT_EQ(editor.button_view_output.caption(), "View output");
  EXPECT_FALSE(editor.check_output_timer.enabled());
  EXPECT_EQ(read(output + "arguments.txt"), run_folder + "\n[" + test.scenario_file + "]\n[" + format + "]\n");
  // The names in the scenario file stay relative to its own folder.
  EXPECT_NE(read(test.scenario_file).find("report_format=daily.fmt"), std::string::npos);
}

TEST_F(TForm_Verdano_Ambrovel, TheModelRunsInTheScenarioFolderAndTheWatchEnablesViewOutput) {
  bind();
  // For a ".Verdano_scenario" the folder that holds the file is also the run folder.
  run_and_watch(*this, folder / "field");
}

// A "<name>.vdn" scenario's folder is "<name>/" beside it, made when missing;
// the other scenarios of its folder keep their output.
TEST_F(TForm_Verdano_Ambrovel, AVdnScenarioRunsInItsOwnFolderBesideTheFile) {
  // The name is replaced before bind(), which loads whatever scenario_file names at that moment.
  scenario_file = folder / "field/base.vdn";
  fs::copy_file(FIXTURE_SCENARIO, scenario_file);
  fs::create_directories(folder / "field/Output");
  std::ofstream(output("schedule.txt")) << "another scenario's";
  bind();
  // Binding alone must not create the folder. The check has to stand before run_and_watch, which
  // makes "field/base/Output" itself while preparing the old output.
  EXPECT_FALSE(fs::exists(folder / "field/base"));
  run_and_watch(*this, folder / "field/base");
  // The run clears "field/base/Output". The file in "field/Output" belongs to a neighbouring
  // scenario and must survive with its text.
  EXPECT_EQ(read(output("schedule.txt")), "another scenario's");
}

TEST_F(TForm_Verdano_Ambrovel, ViewOutputStartsTheSuiteExplorerOnTheOutputFolder) {
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data");
  const std::string log = folder / "explorer.txt";
  // A shell script plays the explorer and logs each argument in brackets on a line of its own, so
  // that split or joined arguments would show. It is in place and executable before bind(), as the
  // form also looks for the explorer to decide its hints.
  std::ofstream(folder / "suite/VD_explorer")
      << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" << log << "'\n";
  ::chmod((folder / "suite/VD_explorer").c_str(), 0755);
  bind();
  scenario.output_options.set_string("daily.VD_output_options");
  editor.button_view_outputClick();
  // The explorer runs as a separate process, so the log is polled. The search is for "Output" with
  // a capital: the first argument, "daily.VD_output_options", does not match it, and the wait
  // lasts until the folder's line is there too.
  test_support::wait_until([&] { return read(log).find("Output") != std::string::npos; });
  EXPECT_EQ(read(log), "[daily.VD_output_options]\n[" + (folder / "field/Output") + "]\n");
  // Besides passing the folder as an argument, the editor records it in the explorer's settings
  // under the redirected data folder, so the explorer's recent context is the output just viewed.
  const std::string settings = read(folder / "data/VD_explorer/VD_explorer.ini");
  EXPECT_NE(settings.find("[position]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("recent_context=" + (folder / "field/Output")), std::string::npos) << settings;
}

TEST_F(TForm_Verdano_Ambrovel, ButtonsOfProgramsNotInThisSuiteSaySo) {
  bind();
  using Form = Ambrovel::TForm_Verdano_Ambrovel;
  EXPECT_EQ(editor.button_view_output.hint(),
            "Starts the explorer program VD_explorer, which is not part of this suite.");
  for (const auto bar : {Form::crop, Form::residue})
    EXPECT_EQ(editor.edit_buttons[bar]->hint(), "Starts the crop editor Quorvane, which is not part of this suite.");
  for (const auto bar : {Form::management, Form::fixed_events})
    EXPECT_EQ(editor.edit_buttons[bar]->hint(),
              "Starts the management editor Vellamour, which is not part of this suite.");
  EXPECT_EQ(editor.edit_buttons[Form::soil_file]->hint(), "");  // Brunnick is the suite's
  // Pressed while missing: one message each, nothing started.
  editor.start_suite_program = [](const std::string &, const std::string &) { return false; };
  forms::Dialog_script script;
  script.expect_message(Modal_result::ok);
  script.expect_message(Modal_result::ok);
  editor.edit_buttons[Form::crop]->click();
  scenario.output_options.set_string("daily.VD_output_options");
  editor.button_view_outputClick();
  // The messages arrive in the order of the clicks. The size is asserted first, because indexing a
  // shorter list would be undefined. The explorer's message also names the path at which it was
  // looked for.
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen[0].text, "The crop editor Quorvane is not part of this suite.");
  EXPECT_EQ(script.seen[1].text, "The explorer program VD_explorer is not part of this suite: it is not installed as " +
                                     (folder / "suite/VD_explorer") + ".");
}

TEST_F(TForm_Verdano_Ambrovel, GridEditsAndPastesTakeOnePath) {
  bind();
  // No soil file: typed and pasted cells alike land in the scenario.
  editor.initial_soil_profile_grid.edit_cell(1, 1, "0.25");
  EXPECT_FLOAT_EQ(scenario.water_content[1], 0.25f);
  editor.initial_soil_profile_grid.set_current_cell(2, 4);
  // Pasting starts at the current cell, with tabs moving right and a line break ending the row.
  // From column 2, row 4, the 12 lands in NO3 and the 3 in NH4, both of layer 4.
  editor.initial_soil_profile_grid.paste("12\t3\n");
  EXPECT_FLOAT_EQ(scenario.NO3[4], 12.0f);
  EXPECT_FLOAT_EQ(scenario.NH4[4], 3.0f);
  editor.grid_incorporated_residue.set_current_cell(1, 3);
  editor.grid_incorporated_residue.paste("0.125\n");
  EXPECT_FLOAT_EQ(scenario.incorporated_residue[3], 0.125f);
  editor.organic_matter_partition_grid.set_current_cell(1, 1);
  // The four parts add up to 99.9995, which is 0.0005 short of 100. The check after an edit
  // accepts that difference, while the stricter one in Update() marks the same row as wrong, so
  // the colour of the sum in column 5 changes without a new value.
  editor.organic_matter_partition_grid.paste("10\t20\t30\t39.9995\n");
  EXPECT_EQ(editor.organic_matter_partition_grid.cell_color(5, 1), 0x00FF00);
  editor.Update();  // a refresh checks the sum more strictly
  EXPECT_EQ(editor.organic_matter_partition_grid.cell_color(5, 1), 0x0000FF);
}

TEST_F(TForm_Verdano_Ambrovel, SoilLayersAndSalinityColumnsComeFromTheSoilFile) {
  std::ofstream(folder / "field/loam.sil")
      << "[soil]\ndescription=Loam\n[profile]\nnumber_layers=2\n[thickness]\nunits=m\n1=0.1\n2=0.2\n"
         "[perm_wilt_point]\n1=0.1\n2=0.12\n[field_capacity]\n1=0.3\n2=0.32\n";
  bind();
  editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::soil_file]->set_text("loam.sil");
  EXPECT_EQ(scenario.soil.c_str(), std::string("loam.sil"));
  EXPECT_EQ(editor.file_panels[Ambrovel::TForm_Verdano_Ambrovel::soil_file]->color(), 0x00FF00);
  // The layer count and the grid are checked after the initialization page is chosen, since the
  // page change brings the layer grids up to date with the soil file.
  editor.scenario_pagecontrol.choose_page(4);
  ASSERT_EQ(editor.layer_count, 2);
  // The two extra columns are thickness and bottom depth. The depth is the running sum of the
  // thicknesses: 0.1 + 0.2 gives "0.300" for layer 2. Row 3 lies below the last layer and is
  // greyed.
  EXPECT_EQ(editor.initial_soil_profile_grid.column_count(), 10);
  EXPECT_EQ(editor.initial_soil_profile_grid.cell(9, 2), "0.300");
  EXPECT_EQ(editor.initial_soil_profile_grid.cell_color(0, 3), 0xCCCCCC);
  EXPECT_TRUE(editor.groupbox_initial_water.visible());
  editor.avg_WC_button.click();
  // Half of the plant available water lies midway between wilting point and field capacity: (0.1 +
  // 0.3) / 2 = 0.2 for layer 1.
  EXPECT_FLOAT_EQ(scenario.water_content[1], 0.2f);
  // ECe-to-TDS 0.64: a TDS of 1.28 is an ECe of 2, and back.
  editor.initial_soil_profile_grid.edit_cell(6, 1, "1.28");
  EXPECT_EQ(editor.initial_soil_profile_grid.cell(5, 1), "2.000");
  EXPECT_FLOAT_EQ(scenario.salinity_by_layer[1], 2.0f);
  editor.initial_soil_profile_grid.edit_cell(5, 2, "2");
  EXPECT_EQ(editor.initial_soil_profile_grid.cell(6, 2), "1.280");
  // A layer without water has no salt mass.
  editor.initial_soil_profile_grid.edit_cell(1, 2, "0");
  // The water content is set to zero first, because typing the salinity then recomputes the rest
  // of the row from it. Salt mass per layer needs water to hold the salt, so the cell shows "N/A"
  // instead of a number.
  editor.initial_soil_profile_grid.edit_cell(5, 2, "3");
  EXPECT_EQ(editor.initial_soil_profile_grid.cell(7, 2), "N/A");
}

// Every column of the layer grids keeps its caption once a soil file's
// layers add the thickness and bottom-depth columns, also after the grids
// shrank and grew again; the residue grid has captions and units too.
TEST_F(TForm_Verdano_Ambrovel, LayerGridsKeepTheirCaptionsWithASoilFile) {
  std::ofstream(folder / "field/six.sil")
      << "[soil]\ndescription=Six layers\n[profile]\nnumber_layers=6\n[thickness]\nunits=m\n1=0.05\n2=0.1\n"
         "3=0.15\n4=0.2\n5=0.3\n6=0.4\n[perm_wilt_point]\n1=0.1\n[field_capacity]\n1=0.3\n";
  bind();
  editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::soil_file]->set_text("six.sil");
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Ambrovel";
  fs::create_directories(shots);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    // The first visit opens page 4 directly. The second goes to page 0 and comes back, so the
    // grids are refreshed once more and a caption lost on the way would show.
    editor.scenario_pagecontrol.choose_page(visit == 0 ? 4 : 0);
    editor.scenario_pagecontrol.choose_page(4);
    forms::String_grid &profile = editor.initial_soil_profile_grid, &partition = editor.organic_matter_partition_grid,
                       &residue = editor.grid_incorporated_residue;
    // The soil file adds two columns at the right of each layer grid: 8 become 10 in the profile
    // and 6 become 8 in the partition. Their indexes are thus 8 and 9 in one grid and 6 and 7 in
    // the other.
    ASSERT_EQ(profile.column_count(), 10);
    ASSERT_EQ(partition.column_count(), 8);
    for (int c = 0; c < profile.column_count(); ++c) EXPECT_NE(profile.cell(c, 0), "") << "profile column " << c;
    for (int c = 0; c < partition.column_count(); ++c) EXPECT_NE(partition.cell(c, 0), "") << "partition column " << c;
    EXPECT_EQ(profile.cell(8, 0), "Thickness \n m");
    EXPECT_EQ(profile.cell(9, 0), "Bottom depth \n m");
    EXPECT_EQ(partition.cell(6, 0), "Thickness \n m");
    EXPECT_EQ(partition.cell(7, 0), "Bottom depth \n m");
    // The bottom of layer 6 is the sum of all thicknesses: 0.05 + 0.1 + 0.15 + 0.2 + 0.3 + 0.4 =
    // 1.2.
    EXPECT_EQ(profile.cell(9, 6), "1.200");
    EXPECT_EQ(partition.cell(7, 6), "1.200");
    // Residue: captions with units, then exactly the 20 layers.
    EXPECT_EQ(residue.cell(0, 0), "Layer (horizon)");
    // The byte B2 is the superscript two in Latin-1, the encoding in which the captions are held.
    EXPECT_EQ(residue.cell(1, 0), "Incorporated\nresidue\nkg/m\xB2");
    // One caption row and 20 layers. The residue grid keeps this size whatever the number of
    // layers in the soil file, here six.
    EXPECT_EQ(residue.row_count(), 21);
    EXPECT_EQ(residue.cell(0, 1), "1");
    EXPECT_EQ(residue.cell(0, 20), "20");
  }
  editor.initialization_pagecontrol.choose_page(0);
  // The host is rendered, not the editor, because the editor is embedded in it. The inner pages
  // are profile, residue and organic matter, at 0, 1 and 2.
  ASSERT_TRUE(host.render_png((shots / "soil_profile_six_layers.png").string()));
  editor.initialization_pagecontrol.choose_page(2);
  ASSERT_TRUE(host.render_png((shots / "organic_matter_six_layers.png").string()));
  editor.initialization_pagecontrol.choose_page(1);
  ASSERT_TRUE(host.render_png((shots / "residue_six_layers.png").string()));
}

TEST_F(TForm_Verdano_Ambrovel, FileBarsKeepNamesRelativeAndStartTheEditors) {
  fs::create_directories(folder / "soils");
  std::ofstream(folder / "soils/clay.sil") << "[soil]\n";
  bind();
  auto &soil_bar = *editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::soil_file];
  soil_bar.set_text(folder / "soils/clay.sil");
  // The scenario lies in "field" and the soil beside it in "soils", so the relative name climbs
  // one folder. The bar must show the shortened name too, otherwise the control and the scenario
  // would disagree.
  EXPECT_EQ(std::string(scenario.soil.c_str()), "../soils/clay.sil");
  EXPECT_EQ(soil_bar.text(), "../soils/clay.sil");
  EXPECT_EQ(editor.file_panels[Ambrovel::TForm_Verdano_Ambrovel::soil_file]->color(), 0x00FF00);
  // A name with a question mark is kept in full although automatic relative paths are on, and the
  // status panel takes the colour of a file that is not usable.
  soil_bar.set_text(folder / "soils/c?ay.sil");
  EXPECT_EQ(std::string(scenario.soil.c_str()), folder / "soils/c?ay.sil");
  EXPECT_EQ(editor.file_panels[Ambrovel::TForm_Verdano_Ambrovel::soil_file]->color(), 0x0000FF);
  // With the box off, the same existing file keeps the full path that was typed, so the shortening
  // above comes from this option alone.
  editor.checkbox_auto_relative.set_checked(false);
  soil_bar.set_text(folder / "soils/clay.sil");
  EXPECT_EQ(std::string(scenario.soil.c_str()), folder / "soils/clay.sil");

  // A weather text table gets its geolocation file once; the note every time.
  for (int time = 0; time < 2; ++time) {
    forms::Dialog_script script;
    script.expect(Kind::message, [](const forms::Dialog_request &request) {
      EXPECT_EQ(request.text, "When using weather file as text table, the geolocation must be specified");
      EXPECT_EQ(request.caption, "Geolocation is currently edited with notepad");
      return forms::Dialog_answer{Modal_result::ok, {}};
    });
    // The second pass differs in the case of the extension, which must still be recognised as a
    // text table. Both names lead to the same geolocation file.
    editor.file_bars[Ambrovel::TForm_Verdano_Ambrovel::weather]->set_text(time == 0 ? "station.txt" : "station.TXT");
    // The appended line stands for the user's own edit. If the second pass wrote the default file
    // again, the line would be gone from the comparison below.
    if (time == 0) std::ofstream(folder / "field/station.VD_geolocation", std::ios::app) << "; edited\n";
  }
  EXPECT_EQ(read(folder / "field/station.VD_geolocation"),
            "[geolocation]\nlatitude=0.0\nlongitude=0.0\nelevation=840.0  meter\nscreening_height=2.0 meter\n"
            "; edited\n");

  // Naming the text tables may already have put entries in the list, so it is emptied before the
  // edit buttons are counted.
  started.clear();
  editor.edit_buttons[Ambrovel::TForm_Verdano_Ambrovel::fixed_events]->click();
  editor.edit_buttons[Ambrovel::TForm_Verdano_Ambrovel::residue]->click();
  editor.edit_buttons[Ambrovel::TForm_Verdano_Ambrovel::weather]->click();
  editor.edit_buttons[Ambrovel::TForm_Verdano_Ambrovel::recalibration]->click();
  // The entries stand in the order of the attempts. Nestrival is among them although it was
  // refused, because the recorder notes a call before it answers.
  ASSERT_EQ(started.size(), 4u);
  EXPECT_EQ(started[0].substr(0, 10), "Vellamour ");
  EXPECT_EQ(started[1].substr(0, 9), "Quorvane ");
  EXPECT_EQ(started[2].substr(0, 10), "Nestrival ");
  EXPECT_EQ(started[3].substr(0, 12), "Glimmerholt ");
}

// A sibling editor that is not installed is said in a message box, which the
// user sees on any page (the status memo lives on a page that may be hidden).
TEST_F(TForm_Verdano_Ambrovel, FileDialogsOfferTheExtensionsOfBothGenerations) {
  using Bar = Ambrovel::TForm_Verdano_Ambrovel;
  // The patterns include the bars on both sides, so a match means the two extensions form one
  // complete filter entry. Annual management and fixed events share a file type, and so do crop
  // and residue.
  const std::pair<Bar::File_bar, const char *> cases[] = {{Bar::soil_file, "|*.sil;*.VD_soil|"},
                                                          {Bar::rotation, "|*.rot;*.VD_rotation|"},
                                                          {Bar::crop, "|*.crp;*.VD_crop|"},
                                                          {Bar::management, "|*.mgt;*.VD_management|"},
                                                          {Bar::fixed_events, "|*.mgt;*.VD_management|"},
                                                          {Bar::residue, "|*.crp;*.VD_crop|"}};
  for (const auto &[bar, patterns] : cases) {
    forms::Dialog_script script;
    std::string filter;
    // The form is not bound here, so the filters must be in place from construction. Cancelling
    // the dialog leaves the bar's text alone; the filter is copied out because the request belongs
    // to the dialog.
    script.expect(Kind::open_file, [&filter](const forms::Dialog_request &request) {
      filter = request.file->filter;
      return forms::Dialog_answer{Modal_result::cancel, {}};
    });
    editor.file_bars[bar]->browse();
    EXPECT_NE(filter.find(patterns), std::string::npos) << filter;
  }
}

TEST_F(TForm_Verdano_Ambrovel, ASiblingEditorThatIsNotInstalledIsReportedInAMessage) {
  bind();
  // An empty name matches no program and so stands for a suite with no editors. The weather button
  // tries Nestrival first and falls back to Glimmerholt without a word; when both are missing, the
  // message names the first.
  const struct {
    std::size_t bar;
    const char *installed;  // the one editor of the suite, or none
    const char *message;    // null: no message
  } cases[] = {
      {Ambrovel::TForm_Verdano_Ambrovel::weather, "", "The editor Nestrival is not installed in the suite."},
      {Ambrovel::TForm_Verdano_Ambrovel::weather, "Glimmerholt", nullptr},
      {Ambrovel::TForm_Verdano_Ambrovel::format, "", "The editor Sorrivane is not installed in the suite."},
      {Ambrovel::TForm_Verdano_Ambrovel::soil_file, "", "The editor Brunnick is not installed in the suite."},
      {Ambrovel::TForm_Verdano_Ambrovel::soil_file, "Brunnick", nullptr},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(std::to_string(each.bar) + " " + each.installed);
    editor.start_suite_program = [&](const std::string &program, const std::string &) {
      return program == each.installed;
    };
    forms::Dialog_script script;
    // The answer is queued for the cases that expect a message. The count below is checked in both
    // directions, so an unexpected box fails the silent cases as well.
    if (each.message) script.expect_message(Modal_result::ok);
    editor.edit_buttons[each.bar]->click();
    ASSERT_EQ(script.seen.size(), each.message ? 1u : 0u);
    if (each.message) {
      EXPECT_EQ(script.seen[0].text, each.message);
      EXPECT_EQ(script.seen[0].caption, "Editor not found");
    }
  }
}

// The window lies within the screen (the offscreen screen is smaller than
// the editor's pages, which scroll), and no field is squeezed below the
// height it asks for, on any page.
TEST_F(TForm_Verdano_Ambrovel, TheWindowFitsTheScreenAndNoFieldIsSqueezed) {
  bind();
  // Pending events are handled before anything is measured, because sizes and positions settle
  // when the layout runs. The same is needed after each change of page.
  forms::process_messages();
  const forms::Screen_area area = forms::available_screen_area();
  ASSERT_GT(area.height, 0);
  EXPECT_GE(host.left(), area.left);
  EXPECT_GE(host.top(), area.top);
  EXPECT_LE(host.left() + host.width(), area.left + area.width);
  EXPECT_LE(host.top() + host.height(), area.top + area.height);
  for (int page = 0; page < editor.scenario_pagecontrol.page_count(); ++page) {
    editor.scenario_pagecontrol.choose_page(page);
    forms::process_messages();
    for (const auto &bar : editor.file_bars) {
      // Bars on hidden pages are passed over, since a control that is not shown need not have its
      // final height. Choosing every page in turn brings the bars into view where they belong.
      if (bar->showing()) {
        EXPECT_GE(bar->height(), bar->preferred_height()) << bar->name();
      }
    }
  }
  editor.scenario_pagecontrol.choose_page(2);
  forms::process_messages();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Ambrovel";
  fs::create_directories(shots);
  // Saves the whole screen rather than the rendered form, so the picture shows the window in its
  // place within the screen's limits.
  ASSERT_TRUE(forms::save_screen_png((shots / "window_on_the_screen.png").string()));
}

// The model options: the carbon/nitrogen ratios in "ratio" units, and every
// edit with a caption (and its units) beside it.
TEST_F(TForm_Verdano_Ambrovel, ModelOptionsShowTheirUnitsAndACaptionForEveryEdit) {
  bind();
  Tmodel_options_form &options = editor.options_form();
  for (Plexadane::TQXAutoParameterEditBar *bar :
       {&options.edit_microbial_CN_ratio, &options.edit_labile_active_SOM_CN_ratio,
        &options.edit_metastable_active_SOM_CN_ratio, &options.edit_passive_SOM_CN_ratio,
        &options.edit_single_SOM_CN_ratio})
    EXPECT_EQ(bar->units_label.caption(), "ratio") << bar->caption_label.caption();
  const struct {
    forms::Control *edit;
    const char *caption;
    const char *units;
  } captioned[] = {
      {&options.edit_transpiration_root_activity_dry, "Dry soil root activity coefficient", nullptr},
      {&options.edit_transpiration_root_activity_saturation, "Saturated soil root activity coefficient", nullptr},
      {&options.passive_SOM_decomposition_const_edit, "Passive SOM decomposition constant", "1/day"},
      {&options.edit_PT_alpha, "Alpha fraction", "fraction"},
  };
  for (const auto &each : captioned) {
    SCOPED_TRACE(each.caption);
    ASSERT_NE(each.edit->parent(), nullptr);
    std::vector<std::string> texts;
    // The labels are looked for among the children of the edit's own parent. A caption that exists
    // elsewhere on the form does not count, as the user would not see it beside the field.
    for (const forms::Control *child : each.edit->parent()->children())
      if (const auto *label = dynamic_cast<const forms::Label *>(child)) texts.push_back(label->caption());
    EXPECT_NE(std::find(texts.begin(), texts.end(), each.caption), texts.end());
    // A null entry means that no units are checked for this edit, not that none may be shown.
    if (each.units) {
      EXPECT_NE(std::find(texts.begin(), texts.end(), each.units), texts.end());
    }
  }
  // The default button stands beside the constant it sets.
  EXPECT_EQ(options.default_passive_SOM_const_button.parent(), options.passive_SOM_decomposition_const_edit.parent());
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Ambrovel";
  fs::create_directories(shots);
  editor.scenario_pagecontrol.choose_page(1);
  // The chosen model decides which organic matter group is visible, so it is set before that page
  // is drawn.
  options.OM_residue_submodel_radiogroup.set_item_index(2);
  for (const auto &[page, file] : {std::pair{2, "options_biometeorology.png"}, std::pair{4, "options_crop.png"},
                                   std::pair{5, "options_organic_matter.png"}}) {
    options.submodel_pages.choose_page(page);
    ASSERT_TRUE(host.render_png((shots / file).string())) << file;
  }
}

TEST_F(TForm_Verdano_Ambrovel, RendersTheFormsToScreenshots) {
  bind();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Ambrovel";
  fs::create_directories(shots);
  const std::pair<int, const char *> pages[] = {
      {0, "main_form.png"}, {1, "model_options_form.png"}, {2, "parameter_files.png"}, {4, "grids.png"}};
  // The pictures are not compared with stored ones. The test fails if a page cannot be rendered,
  // and the files are there to be looked at.
  for (const auto &[page, file] : pages) {
    editor.scenario_pagecontrol.choose_page(page);
    ASSERT_TRUE(host.render_png((shots / file).string())) << file;
  }
  // Page 4 was the last one chosen in the loop, so the initialization pages are on view and
  // changing the inner page is enough to bring up the residue grid.
  editor.initialization_pagecontrol.choose_page(1);
  ASSERT_TRUE(host.render_png((shots / "residue_grid.png").string()));
}

}  // namespace
}  // namespace Ambrovel
