// The project form's optimisation, GIS, STATSGO, tally and option pages
// inside the host form, offscreen, on small fixture projects; the programs
// started are stand-ins that record their arguments.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "platform/forms/application.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Kestrane/forms/project_form.h"

namespace Kestrane {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;

// The unnamed namespace keeps this fixture apart from the struct of the same name in Kestrane;
// inside it the plain name means the fixture.
class Project_page_controls : public ::testing::Test {
protected:
  // The controls are members of the fixture and are built before SetUp runs, so the application
  // has to exist earlier still, once for the whole suite.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    log = folder / "started.log";
    // Programs started by the form inherit this variable and so find the log. The value is
    // replaced for each test, since each has its own folder.
    setenv("KESTRANE_STAND_IN_LOG", log.c_str(), 1);
    const fs::path stand_in = fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/stand_in";
    const std::pair<std::string *, const char *> programs[] = {{&editor.programs.Pellakine, "Pellakine"},
                                                               {&editor.programs.Spadderly, "Spadderly"},
                                                               {&editor.programs.Corbellane, "Corbellane"},
                                                               {&editor.programs.Ostravine, "Ostravine"}};
    for (const auto &[program, name] : programs) {
      *program = folder / name;
      fs::create_symlink(stand_in, *program);
    }
    // Collects messages as "caption: text" instead of opening a box that would wait for a user.
    editor.show_message = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + ": " + text);
    };
    scenario = folder.write("demo/Scenarios/a.vdn", "[scenario]\n");
    table = folder / "coverage.dbf";
    // Tests work on a copy, so that they can duplicate, drop and delete tables without touching
    // the test data.
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/coverage.dbf", table);
  }
  // A project file of the given name with the type, the template and
  // active scenarios and further text.
  void open(const std::string &name, const std::string &type, const std::string &template_scenario,
            const std::string &active, const std::string &more = {}) {
    // The further text follows directly on the [project] keys: a bare "key=value" line lands in
    // that section, while text that begins with its own heading, such as [GIS], opens a new one.
    // [recent] comes last, so it is not disturbed by either.
    project = folder.write(name, "[version]\nmajor=4\nrelease=14\nminor=4\n\n[project]\ntype=" + type +
                                     "\ntemplate_scenario=" + template_scenario + "\n" + more +
                                     "\n[recent]\nactive=" + active + "\n");
    // The editor is tied to the parameters and the host first; only then does the host load the
    // project file through it.
    editor.bind_to(parameters, 0, false, host);
    // A failed ASSERT leaves only this helper, not the calling test, which runs on and may report
    // further failures.
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", project, editor.get_page_control(),
                                true, nullptr, "en"));
  }
  std::string log_text() const {
    // A program started without waiting writes its whole line soon after.
    std::string text;
    // Polls up to 200 times, 50 ms apart, about ten seconds in all. A log that does not exist yet
    // reads as empty, and a newline marks a complete line. When time runs out the text read so far
    // is returned, so the caller's comparison fails instead of hanging.
    for (int attempt = 0; attempt < 200 && (text = read_file(log).value_or("")).find('\n') == std::string::npos;
         ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return text;
  }

  // Declared first and thus destroyed last: the form, the host and the working folder guard are
  // gone before the temporary folder is.
  test_support::Temporary_folder folder;
  test_support::Working_folder stay{fs::current_path()};  // the form may move it into the project's parent
  std::string log, project, scenario, table;
  VD_suite::Older_parameter_file_form host{{"Kestrane"}, VD_suite::project_editor_host_features};
  TVerdano_project_form editor;
  Verdano_Kestrane_parameters parameters;
  std::vector<std::string> messages;
};

// Reopens the same form for each row, so a row also checks that nothing shown for the previous
// project lingers. Colours, captions and visibility are compared after the page change has been
// handled.
TEST_F(Project_page_controls, RunButtonsFollowTheTemplateTheTableAndThePage) {
  struct Case {
    const char *name, *type;
    bool template_exists, active_exists, table_exists;
    int page;  // 2 optimisation, 3 GIS
    // lime is the expected colour of both template notes, red otherwise. scenario_run equals
    // active_exists in all rows: that button depends on the active scenario even where the notes
    // do not.
    bool lime, scenario_run;
    const char *host_caption;  // empty: the host's run button is hidden
  };
  // Rows one and two both lack the active scenario, yet only the template project gets lime notes.
  // Row three offers "Run GIS" on the optimisation page, as the project is of type GIS and its
  // table exists. Row four has no table and row five is not a GIS project, so on page 3 neither
  // offers a run.
  const Case cases[] = {
      // A template project: the template counts, the active scenario not.
      {"demo/.VD_project", "Grazing", true, false, false, 2, true, false, "Run optimization"},
      {"demo.vdp", "Verdano", true, false, false, 2, false, false, "Run optimization"},
      {"demo.vdp", "GIS", true, true, true, 2, true, true, "Run GIS"},
      {"demo.vdp", "GIS", true, true, false, 3, true, true, ""},
      {"demo.vdp", "Verdano", true, true, true, 3, true, true, ""},
  };
  for (const Case &c : cases) {
    // All rows share the same checks, so a failure needs the row's name, type and page to be
    // traceable.
    SCOPED_TRACE(std::string(c.name) + " " + c.type + " page " + std::to_string(c.page));
    // This file is never created; its name stands in for whichever scenario a row wants absent.
    const std::string missing = folder / "demo/Scenarios/missing.vdn";
    open(c.name, c.type, c.template_exists ? scenario : missing, c.active_exists ? scenario : missing,
         "\n[GIS]\ncoverage_PAT_filename=" + (c.table_exists ? table : folder / "none.dbf") + "\n");
    editor.project_pagecontrol.set_active_page_index(c.page);
    // The handler is called directly after the index is set, so that the buttons are worked out
    // for this page.
    editor.project_pagecontrol_onchange();
    EXPECT_EQ(editor.opt_template_note.color(), c.lime ? forms::clLime : forms::clRed);
    EXPECT_EQ(editor.GIS_active_scenario_note.color(), c.lime ? forms::clLime : forms::clRed);
    EXPECT_EQ(editor.senerios_run_button.visible(), c.scenario_run);
    EXPECT_EQ(host.button_run.visible(), *c.host_caption != 0);
    if (*c.host_caption) {
      EXPECT_EQ(host.button_run.caption(), c.host_caption);
    }
    EXPECT_FALSE(editor.optimization_run_button.visible());
  }
}

// The template exists but the active scenario does not. Creating one with the button must bring up
// the run button at once, without reopening the project.
TEST_F(Project_page_controls, TheScenarioRunButtonShowsOnceTheActiveScenarioExists) {
  open("demo.vdp", "Verdano", scenario, folder / "demo/Scenarios/missing.vdn");
  EXPECT_FALSE(editor.senerios_run_button.visible());
  editor.edit_new_scenario_name.set_text("fresh");
  editor.scenario_create_button.click();
  EXPECT_TRUE(fs::exists(folder / "demo/Scenarios/fresh.vdn"));
  EXPECT_TRUE(editor.senerios_run_button.visible());
  EXPECT_TRUE(editor.senerios_run_button.enabled());
}

// Follows the count through changes of step, plots and herd range, then checks units, a default
// choice and the results viewer.
TEST_F(Project_page_controls, TheScenarioCountFollowsTheOptimisationBarsAndIsNotWrapped) {
  open("demo.vdp", "Grazing", scenario, scenario);
  // 41 herd sizes of 219 scenarios each.
  EXPECT_EQ(editor.carbon_seq_scenario_count_output.text(), "8979");
  // Acts out a user who types a value and leaves the field; the exit event is what passes the text
  // on to the parameter and the count.
  const auto leave_with = [](Plexadane::TAutoInt16EditBar &bar, const std::string &text) {
    bar.edit_field.set_text(text);
    bar.edit_field.on_exit.raise();
  };
  leave_with(editor.opt_C_seq_step_herdsize_editbar, "100");
  EXPECT_EQ(parameters.carbon_sequestration.step_stocking_rate, 100);
  // The wider step leaves 5 herd sizes: 5 * 219 = 1095.
  EXPECT_EQ(editor.carbon_seq_scenario_count_output.text(), "1095");
  leave_with(editor.opt_C_seq_max_plot_count_editbar, "1");
  // With one plot each of the 5 herd sizes makes a single scenario.
  EXPECT_EQ(editor.carbon_seq_scenario_count_output.text(), "5");
  // 32767 herd sizes of 219 scenarios each: far beyond 16 bits.
  leave_with(editor.opt_C_seq_max_plot_count_editbar, "10");
  leave_with(editor.opt_C_seq_min_herd_size_editbar, "1");
  leave_with(editor.opt_C_seq_max_herd_size_editbar, "32767");
  leave_with(editor.opt_C_seq_step_herdsize_editbar, "1");
  // The product is 7175973, which fits an int; cut to 16 bits it would read 32549.
  EXPECT_EQ(editor.carbon_seq_scenario_count_output.text(), std::to_string(32767 * 219));
  // The float bars show the stored values with their units.
  EXPECT_EQ(editor.opt_C_seq_pasture_size_editbar.edit_field.text(), "500.0");
  EXPECT_EQ(editor.opt_C_seq_pasture_size_editbar.Units_label(), "ha");
  EXPECT_EQ(editor.opt_C_seq_dry_matter_requirement_editbar.Units_label(), "kg/animal/day");
  EXPECT_EQ(editor.GIS_omit_years_edit.panel_units.caption(), "");  // a count: no unit
  EXPECT_EQ(editor.opt_C_seq_contingency_radiogroup.item_index(), 2);
  // View results starts the viewer on the project file.
  editor.opt_C_seq_view_results_button.click();
  // The log line holds the program's name and its argument in brackets, so this also proves that
  // the project file is the only argument.
  EXPECT_EQ(log_text(), "Corbellane [" + project + "]\n");
  // The message is read only when the check fails, and then the list is not empty.
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// Goes from stored attribute to check to combo, then changes the table in three ways: by drop, by
// typing and by dropping a file that is gone.
TEST_F(Project_page_controls, GISAttributeCombosShowForTheirChecksAndStoreTheChosenColumn) {
  open("demo.vdp", "GIS", scenario, scenario, "\n[GIS]\ncoverage_PAT_filename=" + table + "\nsoil_attribute=SOIL\n");
  EXPECT_TRUE(editor.GIS_PAT_fields_pagecontrol.visible());
  EXPECT_EQ(editor.GIS_soil_combo.count(), 3);
  EXPECT_EQ(editor.GIS_soil_combo.text(), "SOIL");
  // The stored column is already selected, but the combo stays hidden because soils are not marked
  // as mapped.
  EXPECT_FALSE(editor.GIS_soil_combo.visible());
  editor.GIS_soils_mapped_check.click();
  EXPECT_TRUE(parameters.GIS.soils_mapped);
  EXPECT_TRUE(editor.GIS_soil_combo.visible());
  EXPECT_FALSE(editor.GIS_soil_sand_combo.visible());
  editor.uniform_soil_profile_mapped_check.click();
  for (auto *combo : {&editor.GIS_soil_sand_combo, &editor.GIS_soil_clay_combo, &editor.GIS_soil_depth_combo})
    EXPECT_TRUE(combo->visible());
  // Items count from 0, so this picks the second of the three columns.
  editor.GIS_weather_combo.choose(1);
  EXPECT_EQ(parameters.GIS.weather_attribute, "MUID");
  // Another table dropped on the bar becomes the project's and its fields are listed.
  const std::string other = folder / "other.dbf";
  fs::copy_file(table, other);
  editor.GIS_coverage_filebar.on_drop_files.raise({other});
  EXPECT_EQ(std::string(parameters.GIS.coverage_PAT_filename.c_str()), other);
  // The copied table has the same three fields as the first.
  EXPECT_EQ(editor.PAT_fields.size(), 3u);
  // A typed name is kept at once; a table that is gone hides the attribute pages.
  editor.GIS_coverage_filebar.filename_edit.set_text(folder / "typed.dbf");
  // No exit event is raised here: for this bar the change of text alone stores the name.
  EXPECT_EQ(std::string(parameters.GIS.coverage_PAT_filename.c_str()), folder / "typed.dbf");
  // Deleted before it is dropped again, so the bar receives the name of a table that no longer
  // exists.
  fs::remove(other);
  editor.GIS_coverage_filebar.on_drop_files.raise({other});
  EXPECT_FALSE(editor.GIS_PAT_fields_pagecontrol.visible());
}

// Panel and note are checked as a pair, first with a missing folder and then with a real one, so
// that one edit is seen to switch both.
TEST_F(Project_page_controls, TheSTATSGOPanelShowsOnlyForAnExistingFolder) {
  open("demo.vdp", "GIS", scenario, scenario);
  const std::string statsgo = folder.make_folder("STATSGO");
  editor.STATSGO_directory_edit.set_text(folder / "no such folder");
  EXPECT_EQ(parameters.STATSGO_path.text(), folder / "no such folder");
  EXPECT_FALSE(editor.GIS_statsgo_panel.visible());
  EXPECT_TRUE(editor.GIS_STATSGO_directory_note.visible());
  editor.STATSGO_directory_edit.set_text(statsgo);
  EXPECT_TRUE(editor.GIS_statsgo_panel.visible());
  EXPECT_FALSE(editor.GIS_STATSGO_directory_note.visible());
  EXPECT_EQ(editor.GIS_STATSGO_capability_class_edit.edit_field.text(), "4");
}

// Selections are kept per variable, so a variable has to be clicked before its checks mean
// anything.
TEST_F(Project_page_controls, TallyChecksEditTheSelectionsOfTheClickedVariable) {
  open("demo.vdp", "Verdano", scenario, scenario);
  EXPECT_EQ(editor.GIS_GS_variable_listbox.count(), 90);
  EXPECT_EQ(editor.GIS_annl_variable_listbox.count(), 42);
  // An ASSERT, because the items read next must exist.
  ASSERT_EQ(editor.GIS_GS_stats_bitcheckbox.count(), 10);
  EXPECT_EQ(editor.GIS_GS_stats_bitcheckbox.item(2), "mean");
  EXPECT_EQ(editor.GIS_GS_prob_10_bitcheckbox.item(9), "100%");
  EXPECT_EQ(editor.GIS_GS_prob_5_bitcheckbox.item(0), "5%");
  editor.GIS_GS_variable_listbox.click_item(7);
  editor.GIS_GS_stats_bitcheckbox.click_check(2);
  editor.GIS_GS_prob_5_bitcheckbox.click_check(9);
  // Item 2 sets bit 2, the value 4; item 9 in the next check sets bit 9, the value 512.
  EXPECT_EQ(parameters.growing_season_statistic_selections[7], 1u << 2);
  EXPECT_EQ(parameters.growing_season_probability_5_selections[7], 1u << 9);
  // Variable 0 was not clicked and must keep an empty selection.
  EXPECT_EQ(parameters.growing_season_statistic_selections[0], 0u);
  // The last of the 42 annual variables, to cover the upper end of the selections.
  editor.GIS_annl_variable_listbox.click_item(41);
  editor.GIS_annl_prob_10_bitcheckbox.click_check(0);
  EXPECT_EQ(parameters.annual_probability_10_selections[41], 1u);
  // Back on variable 7 its checks show again.
  editor.GIS_GS_variable_listbox.click_item(0);
  // Variable 0 has nothing selected, so the check left by variable 7 must be cleared from the
  // list.
  EXPECT_FALSE(editor.GIS_GS_stats_bitcheckbox.checked(2));
  editor.GIS_GS_variable_listbox.click_item(7);
  EXPECT_TRUE(editor.GIS_GS_stats_bitcheckbox.checked(2));

  // Statistical analysis asks for variables and shows the tallies tab, not GIS.
  EXPECT_FALSE(editor.tabsheet_statistical_tally.tab_visible());
  editor.run_statistical_analysis_checkbox.click();
  EXPECT_TRUE(parameters.statistical_analysis);
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 tests only the start of the text, so the message may go on after it.
  EXPECT_EQ(messages[0].rfind("Select variable: Select the variables to be tallied", 0), 0u);
  EXPECT_TRUE(editor.tabsheet_statistical_tally.tab_visible());
  EXPECT_FALSE(editor.GIS_tabsheet.tab_visible());
}

// The model path is given without a heading and so belongs to [project].
TEST_F(Project_page_controls, OptionPagesBindTheModelAndTheComparisonOptionsLevels) {
  open("demo.vdp", "Verdano", scenario, scenario, "cropping_system_model=" + (folder / "model") + "\n");
  EXPECT_EQ(editor.simulation_model_filebar.filename_edit.text(), folder / "model");
  auto &bar = editor.comparison_output_generation_filebar;
  // Arbitrary, Master and Project: no scenario folder is bound here, so the fourth level is not
  // offered.
  ASSERT_EQ(bar.database_radiogroup.count(), 3);
  EXPECT_EQ(bar.database_radiogroup.item(2), "Project");
  // The project database's Output folder is named, not made.
  EXPECT_FALSE(fs::exists(folder / "demo/Database"));
  bar.database_radiogroup.set_item_index(2);
  // Called directly after the index is set, to bring the note up to date for the Project level.
  bar.database_radiogroup_onclick();
  EXPECT_TRUE(bar.no_database_note.visible());
}

// Checks that each page can be drawn, not what it looks like; the pictures are left for viewing.
TEST_F(Project_page_controls, RendersTheChangedPagesToScreenshots) {
  folder.make_folder("demo/GIS");
  open("demo.vdp", "GIS", scenario, scenario, "\n[GIS]\ncoverage_PAT_filename=" + table + "\n");
  editor.GIS_soils_mapped_check.click();
  // Outside the temporary folder, so the pictures remain after the test.
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Kestrane";
  fs::create_directories(shots);
  const auto shoot = [&](const std::string &name) {
    // A failed ASSERT ends this one call only, and the remaining pages are still drawn.
    ASSERT_TRUE(host.render_png((shots / (name + ".png")).string())) << name;
  };
  editor.project_pagecontrol.set_active_page_index(1);
  for (int page = 1; page < editor.options_pagecontrol.page_count(); ++page) {
    editor.options_pagecontrol.set_active_page_index(page);
    shoot("options_page_" + std::to_string(page));
  }
  // The tab is shown explicitly so that its pages can be drawn for this GIS project too.
  editor.tabsheet_optimization.set_tab_visible(true);
  editor.project_pagecontrol.set_active_page_index(2);
  for (int page = 0; page < editor.opt_C_seq_pagecontrol.page_count(); ++page) {
    editor.opt_C_seq_pagecontrol.set_active_page_index(page);
    shoot("optimization_page_" + std::to_string(page));
  }
  // The folder has to exist, or the STATSGO page would show its note in place of the panel.
  editor.STATSGO_directory_edit.set_text(folder.make_folder("STATSGO"));
  editor.project_pagecontrol.set_active_page_index(3);
  for (int page = 0; page < editor.GIS_pagecontrol.page_count(); ++page) {
    editor.GIS_pagecontrol.set_active_page_index(page);
    shoot("GIS_page_" + std::to_string(page));
  }
  editor.project_pagecontrol.set_active_page_index(4);
  for (int page = 0; page < editor.select_stats_pagecontrol.page_count(); ++page) {
    editor.select_stats_pagecontrol.set_active_page_index(page);
    shoot("tallies_page_" + std::to_string(page));
  }
  editor.project_pagecontrol.set_active_page_index(5);
  shoot("comparisons_page");
}

}  // namespace
}  // namespace Kestrane
