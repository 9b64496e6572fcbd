/*
 * Drives the viewer form against small projects written to a temporary folder and reads the
 * results back from the cells of its grids. The fixture writes five scenarios; open() then builds
 * the directory, the parameters and the form in that order, and binding fills the grids. From
 * there the tests act as a user would, through page changes, heading clicks and buttons, and
 * compare cells with numbers worked out from the scenarios. Two tests stand apart from the
 * fixture: one writes a project for a display run, the other checks which suite the program-wide
 * pointer names while an editor runs.
 */
#include "programs/Corbellane/forms/corbellane_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "VD_suite/forms/editor_start.h"
#include "Verdano/source/project_directory.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/application/testdata/stand_in_log.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Corbellane/engine/grazing_project_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using Corbellane::test_support::daily_file;
using Corbellane::test_support::Fixture_scenario;
using Corbellane::test_support::results_file;

// The fixture project: north (plots 1 to 3), south (plots 1 and 2), and an
// editor that stands in for the scenario editor.
class Tcorbellane_form : public ::testing::Test {
protected:
  // The forms need the application object before the first of them is constructed, so it is made
  // once for the suite of tests.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_DELAY", std::nullopt);
    fs::copy_file(STAND_IN_PROGRAM, folder / "Ambrovel");
    std::vector<Fixture_scenario> scenarios;
    // The three north plots have 2 ha each and store 1000, 2000 and 3000 kg C/ha, so totals, means
    // and sort orders can be worked out by hand.
    for (int plot = 1; plot <= 3; ++plot)
      scenarios.push_back({"north_plot=" + std::to_string(plot) + ".vdn", std::int16_t(plot), 2,
                           results_file("success", 0, 1000.0f * float(plot), 300, 500, 2500, 100, 400, 2000,
                                        {300, 500, 400}, {400, 400, 400}),
                           daily_file({0, 0.01, 0.02, 0.03, 0, 0.02, 0.04, 0, 0, 0}), 2003001, 2003010});
    // South differs on purpose: 1.5 ha, 800 kg C/ha (less than any north plot, so it comes last in
    // a descending sort), no daily data, and a plot 2 that ends as "not_viable" with code 9.
    for (int plot = 1; plot <= 2; ++plot)
      scenarios.push_back({"south_plot=" + std::to_string(plot) + ".vdn", std::int16_t(plot), 1.5,
                           results_file(plot == 2 ? "not_viable" : "success", plot == 2 ? 9 : 0, 800, 200,
                                        300.0f * float(plot), 1500, 200, 400, 2000, {100, 200}, {400, 400}),
                           "", 2003001, 2003010});
    project_file = Corbellane::test_support::write_project(folder.path(), scenarios);
  }
  // The form keeps pointers to the parameters and the directory without owning them, so both are
  // filled before bind_project, which already loads the grids.
  void open(const std::string &file) {
    directory = std::make_unique<legacy::Verdano_project_directory>(file, 0);
    ORVEX::VV_File(file.c_str()).get(parameters);
    form = std::make_unique<Corbellane::Tcorbellane_form>();
    form->scenario_editor = folder / "Ambrovel";
    form->bind_project(parameters, directory.get());
  }
  void render(const std::string &name) {
    // A few rounds of message handling let pending layout and painting finish before the picture
    // is taken.
    for (int k = 0; k < 5; ++k) forms::process_messages();
    const fs::path shots = fs::path(SCREENSHOT_DIR) / "Corbellane";
    fs::create_directories(shots);
    EXPECT_TRUE(form->render_png((shots / name).string()));
  }

  ::test_support::Temporary_folder folder;
  // Initialised from the folder, so it has to stay declared after it.
  const std::string log = folder / "runs.log";
  ::test_support::Environment_override environment;
  std::string project_file;
  Verdano_Kestrane_parameters parameters;
  std::unique_ptr<legacy::Verdano_project_directory> directory;
  // Declared last, hence destroyed first: the form goes before the directory and parameters it
  // points to.
  std::unique_ptr<Corbellane::Tcorbellane_form> form;
};

// Checks the four pages of one project, first as binding leaves them and then after a reload. Row
// 0 of a grid holds the headings and column 0 the names, so data starts at cell (1, 1).
TEST_F(Tcorbellane_form, ShowsThePagesOfAProject) {
  open(project_file);
  form->show();
  EXPECT_EQ(form->caption(), "Carbon sequestration and grazing regimen viewer");
  // Pages count from 0, so the viewer opens on the results by pasture.
  EXPECT_EQ(form->results_pagecontrol.active_page_index(), 1);
  auto &plots = form->plot_ranking_grid;
  // One heading row and five scenarios.
  ASSERT_EQ(plots.row_count(), 6);
  EXPECT_EQ(plots.column_count(), 16);
  EXPECT_EQ(plots.cell(0, 1), "north_plot=1.vdn");
  EXPECT_EQ(plots.cell(1, 1), "success");
  // Row 5 is south_plot=2: a failed scenario shows its exit code where a successful one shows
  // "success".
  EXPECT_EQ(plots.cell(1, 5), "9");
  EXPECT_EQ(plots.cell(11, 3), "6000.00");  // 3000 kg C/ha on 2 ha
  auto &pastures = form->pasture_ranking_grid;
  ASSERT_EQ(pastures.row_count(), 3);
  EXPECT_EQ(pastures.cell(0, 1), "north");
  EXPECT_EQ(pastures.cell(0, 2), "south");
  // One failed plot is enough: south shows the 9 of its plot 2 although plot 1 succeeded.
  EXPECT_EQ(pastures.cell(1, 2), "9");
  // The mean of 1000, 2000 and 3000. The north plots are equally large, so this number cannot tell
  // a plain mean from one weighted by area.
  EXPECT_EQ(pastures.cell(4, 1), "2000.00");
  // The sum over the pasture's plots: 2000 + 4000 + 6000 kg.
  EXPECT_EQ(pastures.cell(11, 1), "12000.00");
  auto &requirement = form->requirements_satisfaction_grid;
  EXPECT_EQ(requirement.column_count(), 5);  // seasons 0 to 2
  EXPECT_EQ(requirement.cell(2, 0), "0");
  // Season 0 of north: 300 of the 400 required. Season s stands in column s + 2, after the name
  // and the average of all seasons.
  EXPECT_EQ(requirement.cell(2, 1), "75.00");
  EXPECT_EQ(requirement.cell(3, 1), "100.00");  // 500 of 400: capped
  EXPECT_EQ(requirement.cell(1, 2), "87.50");   // 300 of 400 and 600 of 400, capped

  // The recovery page: the note until the first reload, then the grid.
  EXPECT_FALSE(form->recovery_dynamics_grid.visible());
  EXPECT_TRUE(form->recovery_dynamics_note.visible());
  render("Tcorbellane_form.png");
  form->results_pagecontrol.set_active_page_index(0);
  render("Tcorbellane_form_by_plot.png");
  form->results_pagecontrol.set_active_page_index(2);
  render("Tcorbellane_form_recovery_note.png");
  {
    // The daily pass writes nothing, in the working folder or elsewhere.
    ::test_support::Working_folder here(folder.path());
    // Binding loaded the grids without the daily data; this click is what brings the recovery grid
    // up in place of the note.
    form->carbon_seq_reload_button.click();
    EXPECT_FALSE(fs::exists(folder / "test_daily_biomass.txt"));
  }
  EXPECT_TRUE(form->recovery_dynamics_grid.visible());
  EXPECT_FALSE(form->recovery_dynamics_note.visible());
  // The bar shows only while a load is running, so it has to be gone again once the click returns.
  EXPECT_FALSE(form->progress_bar.visible());
  auto &recovery = form->recovery_dynamics_grid;
  EXPECT_EQ(recovery.column_count(), 285);
  // A day stands one column to the right of its number, because column 0 holds the scenario: day
  // 280 is in column 281, day 1 in column 2.
  EXPECT_EQ(recovery.cell(281, 0), "280");
  EXPECT_EQ(recovery.cell(1, 1), "83.33");
  EXPECT_EQ(recovery.cell(2, 1), "150.00");  // day 1 of two seasons: 100 and 200
  EXPECT_EQ(recovery.cell(4, 1), "300.00");  // day 3: only the first season's
  // Row 4 is the first south plot. Its cell stays empty instead of showing 0.00, which would read
  // as a measured lack of biomass.
  EXPECT_EQ(recovery.cell(2, 4), "");        // south has no daily file
  render("Tcorbellane_form_recovery.png");
  form->results_pagecontrol.set_active_page_index(3);
  render("Tcorbellane_form_requirements.png");
}

// Sorting moves rows, so the button must open the scenario now shown in the current row, not the
// one loaded at that position.
TEST_F(Tcorbellane_form, EditScenarioAfterASort) {
  open(project_file);
  form->show();
  form->results_pagecontrol.set_active_page_index(0);
  for (int k = 0; k < 5; ++k) forms::process_messages();
  auto &plots = form->plot_ranking_grid;
  // Descending by the carbon stored: north 3, 2, 1, then south.
  plots.simulate_fixed_cell_click(4, 0);
  // The first click on a heading sorts ascending, the second turns the order round.
  plots.simulate_fixed_cell_click(4, 0);
  ASSERT_EQ(plots.cell(0, 1), "north_plot=3.vdn");
  plots.set_current_cell(0, 1);
  form->opt_C_seq_open_scenario_button.click();
  const std::string expected = "Ambrovel [" +
                               (folder.path() / "project/Carbon_sequestration_optimization/north_plot=3.vdn").string() +
                               "] end\n";
  // The log has one bracketed argument: the full path of the scenario in row 1.
  EXPECT_EQ(test_support::stand_in_log(log, 1), expected);
  // A reload keeps the sort.
  form->carbon_seq_reload_button.click();
  // Loading in project order would put north_plot=1 here, so north_plot=3 on top shows that the
  // sort was applied again to the new rows.
  EXPECT_EQ(plots.cell(0, 1), "north_plot=3.vdn");
  // Shift adds a second key: exit code, then carbon ascending.
  plots.simulate_fixed_cell_click(1, 0);
  // The plain click before it dropped the carbon sort and made the exit code the only key; with
  // Shift, column 4 just breaks ties.
  plots.simulate_fixed_cell_click(4, 0, forms::Shift_state{true});
  EXPECT_EQ(plots.cell(0, 1), "south_plot=2.vdn");  // "9", a number, first
  // The four successful scenarios tie on the first key, so carbon decides: 800 comes before 1000.
  EXPECT_EQ(plots.cell(0, 2), "south_plot=1.vdn");
  EXPECT_EQ(plots.cell(0, 3), "north_plot=1.vdn");
}

TEST_F(Tcorbellane_form, CopiesReadAsTabSeparatedText) {
  open(project_file);
  form->carbon_seq_reload_button.click();
  form->opt_C_seq_clip_requirements_grid_buttonClick();
  // The test takes the text from the grid's selection, which the copy leaves over the whole grid,
  // and not from the clipboard.
  const std::string copied = form->requirements_satisfaction_grid.selection_text();
  const std::string file = folder.write("copied.txt", copied);
  // Python's csv module serves as an independent reader. A heading holds a line break, so it must
  // arrive quoted: a reader that split at line ends would count more than three rows.
  const ::test_support::Program_output checked = ::test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''), 'excel-tab')); print(len(rows), "
       "len(rows[0]), rows[0][1].replace(chr(10), ' '), rows[1][0], rows[2][1])",
       file});
  ASSERT_EQ(checked.status, 0);
  EXPECT_EQ(checked.output, "3 5 % Satisfied (avg of all seasons) north 87.50\n");
  // The plot grid copies its 16 columns.
  form->opt_C_seq_clip_plot_grid_button_onclick();
  const std::string plot_text = form->plot_ranking_grid.selection_text();
  EXPECT_EQ(plot_text.substr(0, plot_text.find('\n')).find("Scenario"), 0u);
  // Fifteen tabs separate sixteen headings. The count runs to the first data row, not the first
  // line end, because a heading may contain a line break.
  EXPECT_EQ(std::count(plot_text.begin(), plot_text.begin() + long(plot_text.find("north_plot=1")), '\t'), 15);
}

TEST_F(Tcorbellane_form, NoProjectOrNoScenarios) {
  // No project file at all, then a project whose folder is empty.
  for (bool with_folder : {false, true}) {
    form = std::make_unique<Corbellane::Tcorbellane_form>();
    Verdano_Kestrane_parameters defaults;
    std::unique_ptr<legacy::Verdano_project_directory> empty;
    if (with_folder) {
      folder.make_folder("empty/Carbon_sequestration_optimization");
      // The .vdp file itself is not written; only its folder "empty" exists, with no scenario in
      // it.
      empty = std::make_unique<legacy::Verdano_project_directory>(folder / "empty.vdp", 0);
    }
    form->bind_project(defaults, empty.get());
    EXPECT_EQ(form->plot_ranking_grid.row_count(), 1);
    // Unlike the plot grid, which shrinks to its headings, these two grids keep one data row with
    // a blank name and zeros.
    ASSERT_EQ(form->pasture_ranking_grid.row_count(), 2);
    EXPECT_EQ(form->pasture_ranking_grid.cell(0, 1), "");
    EXPECT_EQ(form->pasture_ranking_grid.cell(2, 1), "0.00");
    ASSERT_EQ(form->requirements_satisfaction_grid.row_count(), 2);
    EXPECT_EQ(form->requirements_satisfaction_grid.cell(1, 1), "0.00");
    form->carbon_seq_reload_button.click();
    EXPECT_EQ(form->recovery_dynamics_grid.column_count(), 285);
  }
  form->show();
  render("Tcorbellane_form_no_scenarios.png");
}

// The project that the executable shows under a virtual X display.
TEST(Corbellane_display_fixture, WritesTheDisplayProject) {
  const char *target = std::getenv("CORBELLANE_DISPLAY_PROJECT");
  if (!target) GTEST_SKIP() << "CORBELLANE_DISPLAY_PROJECT is not set";
  // Everything at the target is deleted first, so no scenario of an earlier run is left among the
  // new ones. The variable must name a folder that can be lost.
  fs::remove_all(target);
  std::vector<Fixture_scenario> scenarios;
  for (int plot = 1; plot <= 3; ++plot)
    scenarios.push_back({"north_plot=" + std::to_string(plot) + ".vdn", std::int16_t(plot), 2,
                         results_file("success", 0, 1000.0f * float(plot), 300, 500, 2500, 100, 400, 2000,
                                      {300, 500, 400}, {400, 400, 400}),
                         daily_file({0, 0.01, 0.02, 0.03, 0, 0.02, 0.04, 0, 0, 0}), 2003001, 2003010});
  EXPECT_TRUE(fs::is_regular_file(Corbellane::test_support::write_project(target, scenarios)));
}

// The viewer found only its scenario editor in the suite before; its start
// now sets the program-wide pointers too. In a suite layout the readers of
// those pointers find what the viewer finds in its own suite.
TEST(Corbellane_start, InASuiteLayoutTheReadersOfTheProgramWidePointersFindTheViewersSuite) {
  // This test does not use the fixture, so nothing else has made the application object for it.
  platform::forms::ensure_application();
  ORVEX::OS_FS::Suite_directory *const suite_before = ORVEX::OS_FS::suite_directory;
  test_support::Temporary_folder folder;
  folder.write("suite/Verdano/Corbellane", "");
  folder.write("suite/Verdano/Verdano_5", "");
  folder.write("suite/Icons/folder_project.ico", "icon");
  folder.make_folder("project");
  std::ostringstream out, errors;
  bool ran = false;
  const VD_suite::Editor_start start{
      .program = "Corbellane",
      .run =
          [&](VD_suite::Editor_session &session) {
            ran = true;
            // ASSERT_NE returns no value and cannot be used in a lambda that returns int; hence
            // the expectation followed by an explicit return.
            EXPECT_NE(session.suite, nullptr);
            if (!session.suite) return 1;
            // The program-wide suite is the viewer's.
            EXPECT_EQ(ORVEX::OS_FS::suite_directory, session.suite);
            // The project folder's icon is the suite's.
            legacy::Verdano_project_directory project(folder / "project", 0);
            legacy::ORVEX::File_name icon;
            std::int32_t index = 7;
            project.get_folder_icon_filename(icon, index);
            EXPECT_EQ(icon.text(), folder / "suite/Icons/folder_project.ico");
            return 0;
          },
      .program_path = folder / "suite/Verdano/Corbellane",
  };
  EXPECT_EQ(VD_suite::run_parameter_editor(start, {"Corbellane"}, out, errors), 0);
  // Without this check, a start that never called the lambda would skip the expectations inside it
  // unnoticed.
  EXPECT_TRUE(ran);
  EXPECT_EQ(errors.str(), "");
  // Afterwards the pointers are as before.
  EXPECT_EQ(ORVEX::OS_FS::suite_directory, suite_before);
}

}  // namespace
