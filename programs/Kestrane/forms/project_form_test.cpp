// The project form inside the host form, offscreen, on a fixture project
// whose programs are stand-ins that record how they were started.

#include "programs/Kestrane/forms/project_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VD_suite/explorer/project_creation.h"
#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/application/simulation_paths.h"
#include "orvex/application/vd_suite_directory.h"
#include "orvex/string/ascii.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_translation.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/recent_documents.h"
#include "platform/os/process.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/update_lock.h"
#include "programs/Kestrane/forms/entry.h"

namespace Kestrane {
namespace {

namespace fs = std::filesystem;
using test_support::read_file;

const char *const program_names[] = {"Verdano_5", "compare",   "Ostravine",  "Ambrovel",    "Sorrivane",
                                     "Pellakine", "Spadderly", "Corbellane", "VD_explorer", "VD_suite"};

class TVerdano_project_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    log = folder / "started.log";
    setenv("KESTRANE_STAND_IN_LOG", log.c_str(), 1);
    const fs::path stand_in = fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/stand_in";
    std::vector<std::string> paths;
    for (const char *name : program_names) {
      fs::create_symlink(stand_in, folder.path() / name);
      paths.push_back(folder / name);
    }
    editor.programs = {paths[0],
                       paths[1],
                       paths[2],
                       paths[3],
                       paths[4],
                       paths[5],
                       paths[6],
                       paths[7],
                       paths[8],
                       paths[9],
                       folder / "Documentation"};
    editor.show_message = [this](const std::string &text, const std::string &caption) {
      messages.push_back(caption + ": " + text);
    };
    editor.confirm = [this](const std::string &text, const std::string &) {
      prompts.push_back(text);
      return answer;
    };
    for (const char *scenario : {"a", "b", "c"})
      folder.write(std::string("demo/Scenarios/") + scenario + ".vdn", "[scenario]\n");
    for (const char *database : {"daily.zeb", "season.zeb", "annual.zeb", "harvest.zeb"}) {
      folder.write(std::string("demo/Scenarios/a/Output/") + database, "a");
      if (std::string(database) != "harvest.zeb") folder.write(std::string("demo/Scenarios/b/Output/") + database, "b");
    }
  }
  void open(const std::string &type_line, std::uint8_t type, bool type_given) {
    project = folder.write("demo.vdp", "[version]\nmajor=4\nrelease=14\nminor=4\n\n[project]\ndescription=Demo\n" +
                                           type_line + "\ntemplate_scenario=" + (folder / "demo/Scenarios/a.vdn") +
                                           "\n\n[recent]\nactive=" + (folder / "demo/Scenarios/a.vdn") + "\n");
    editor.bind_to(parameters, type, type_given, host);
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", project, editor.get_page_control(),
                                true, nullptr, "en"));
  }
  // The starts logged whole: a stand-in still writing its line is not one yet.
  std::vector<std::string> started() const {
    std::vector<std::string> lines;
    const std::string text = read_file(log).value_or("");
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(text.substr(at, end - at));
    return lines;
  }
  // A program started without waiting writes its line soon after.
  std::vector<std::string> started_eventually(std::size_t count) const {
    for (int attempt = 0; attempt < 200 && started().size() < count; ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return started();
  }
  void check(forms::Check_list_box &list, const std::vector<std::string> &names) {
    for (int item = 0; item < list.count(); ++item)
      list.set_checked(item, std::find(names.begin(), names.end(), list.item(item)) != names.end());
  }
  std::string in(const std::string &relative) const { return folder / relative; }
  static std::vector<std::string> items_of(const forms::Check_list_box &list) {
    std::vector<std::string> items;
    for (int item = 0; item < list.count(); ++item) items.push_back(list.item(item));
    return items;
  }

  test_support::Temporary_folder folder;
  // A list click makes the project's parent the working folder: each test
  // returns to the one it started in before its folder is removed.
  test_support::Working_folder stay{fs::current_path()};
  std::string log, project;
  VD_suite::Older_parameter_file_form host{{"Kestrane"}, VD_suite::project_editor_host_features};
  Kestrane::TVerdano_project_form editor;
  Verdano_Kestrane_parameters parameters;
  std::vector<std::string> messages, prompts;
  bool answer = false;
};

TEST_F(TVerdano_project_form, PagesFollowTheProjectType) {
  struct Case {
    const char *type_line;
    std::uint8_t type;
    bool given;
    bool scenarios, GIS, tally, optimization, promote;
    std::int32_t stored_type;
  };
  const Case cases[] = {
      {"type=Verdano", 0, true, true, false, false, false, true, 0},
      {"type=Verdano", 1, true, false, true, true, false, false, 1},
      {"type=Verdano", 2, true, true, true, true, false, false, 2},
      {"type=Verdano", 3, true, true, false, false, true, false, 3},
      // A GIS project opened without a type keeps its type.
      {"type=GIS", 0, false, false, true, true, false, false, 1},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(std::to_string(test.type) + " " + test.type_line);
    open(test.type_line, test.type, test.given);
    EXPECT_EQ(editor.scenarios_tabsheet.tab_visible(), test.scenarios);
    EXPECT_EQ(editor.GIS_tabsheet.tab_visible(), test.GIS);
    EXPECT_EQ(editor.tabsheet_statistical_tally.tab_visible(), test.tally);
    EXPECT_EQ(editor.tabsheet_optimization.tab_visible(), test.optimization);
    EXPECT_EQ(editor.show_GIS_button.visible(), test.promote);
    EXPECT_EQ(parameters.project_type.get_int32(), test.stored_type);
    EXPECT_FALSE(editor.tabsheet_generated_scenarios.tab_visible());  // no Generated_scenarios folder
  }
  // The run button: the optimiser on the optimisation page of a grazing project.
  open("type=Verdano", 3, true);
  editor.project_pagecontrol.choose_page(2);
  EXPECT_TRUE(host.button_run.visible());
  editor.project_pagecontrol.choose_page(0);
  EXPECT_FALSE(host.button_run.visible());
  // Statistical analysis shows the tallies of an ordinary project.
  parameters.statistical_analysis = true;
  editor.show_GIS_buttonClick();
  EXPECT_EQ(parameters.project_type.get_int32(), 1);
}

TEST_F(TVerdano_project_form, ATemplateProjectOpensOnItsOptionsAndShowsScenariosUnlessGIS) {
  const struct {
    std::uint8_t type;
    const char *file;
  } cases[] = {{0, "template/.VD_project"}, {1, "template/.VD_project"}, {0, "other/x.VD_project"}};
  for (const auto &[type, name] : cases) {
    SCOPED_TRACE(std::to_string(type) + " " + name);
    const std::string file = folder.write(name, "[project]\ndescription=Template\n");
    editor.bind_to(parameters, type, true, host);
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", file, editor.get_page_control(), true,
                                nullptr, "en"));
    EXPECT_EQ(editor.project_pagecontrol.active_page_index(), 1);
    EXPECT_EQ(editor.template_scenario_filebar.Label(), "Template scenario file (required)");
    EXPECT_FALSE(editor.panel_combinatorial_generation.visible());
    EXPECT_EQ(editor.scenarios_tabsheet.tab_visible(), type != 1);
  }
}

TEST_F(TVerdano_project_form, TheProjectFolderGetsTheIconOfItsType) {
  VD::Suite_Directory suite(ORVEX::OS::Directory_entry_name_concrete(in("Suite"), ORVEX::OS::entry_type_directory));
  ORVEX::OS_FS::Suite_directory *const previous = ORVEX::OS_FS::suite_directory;
  ORVEX::OS_FS::suite_directory = &suite;
  folder.write("Suite/Icons/folder_project.ico", "icon");
  open("type=Verdano", 0, true);
  ORVEX::OS_FS::suite_directory = previous;
  EXPECT_EQ(read_file(in("demo/.directory")).value_or(""),
            "[Desktop Entry]\nIcon=" + in("Suite/Icons/folder_project.ico") + "\n");
}

// A format path holding quotes reaches the model as it is, and the Commands
// page shows a line that splits into the words started.
TEST_F(TVerdano_project_form, OneFormatForAllRunsReachesTheModelAsItIs) {
  open("type=Verdano", 0, true);
  editor.format_groupbox.click_item(1);
  const std::string format = in("formats/my \"best\" plots.FMT");
  parameters.report_format.set_cstr(format.c_str());
  check(editor.created_scenarios_filelistbox, {"a.vdn"});
  editor.senerios_run_button.click();
  const std::string scenario = in("demo/Scenarios/a.vdn");
  EXPECT_EQ(started_eventually(1).back(), "Verdano_5 [" + format + "] [" + project + "] [" + scenario + "]");
  EXPECT_EQ(platform::os::split_command_line(host.get_last_command()),
            (std::vector<std::string>{in("Verdano_5"), format, project, scenario}));
}

// With one report format for all runs the suite's stand-in model runs each
// scenario of a batch, of either form, in its folder over its period.
TEST_F(TVerdano_project_form, OneFormatForAllRunsRunsTheSuitesStandInModel) {
  const std::string weather = in("w.ZEB");  // 2021, every day
  ASSERT_EQ(
      test_support::run_program(
          {"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/zeb/library/testdata/zeb_struct.py", "year", weather})
          .status,
      0);
  const std::string scenario_text =
      "[parameter_filenames]\nweather_database=" + weather + "\n[simulation]\nstart_date=2021001\nstop_date=2021031\n";
  folder.write("demo/Scenarios/c.vdn", scenario_text);
  folder.write("demo/Scenarios/VDSAMPLE19/.Verdano_scenario", scenario_text);
  open("type=Verdano", 0, true);
  const std::string model = in("model/Verdano_5");
  fs::create_directories(in("model"));
  fs::create_symlink(fs::path(SUITE_SOURCE_DIR) / "examples/model/Verdano_5", model);
  editor.programs.model = model;
  editor.format_groupbox.click_item(1);
  parameters.report_format.set_cstr(in("formats/plots.FMT").c_str());
  answer = true;  // a batch: each run waited for
  check(editor.created_scenarios_filelistbox, {"VDSAMPLE19", "c.vdn"});
  editor.senerios_run_button.click();
  EXPECT_TRUE(messages.empty()) << messages.front();
  for (const auto &[file, output] :
       {std::pair{in("demo/Scenarios/c.vdn"), in("demo/Scenarios/c/Output")},
        {in("demo/Scenarios/VDSAMPLE19/.Verdano_scenario"), in("demo/Scenarios/VDSAMPLE19/Output")}}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(output + "/daily.ZEB"));
    EXPECT_TRUE(fs::is_regular_file(output + "/season.ZEB"));
    const std::string schedule = read_file(output + "/schedule.txt").value_or("");
    const std::string run = "Verdano stand-in run of " + file + "\nweather " + weather + ", days 2021001 to 2021031\n";
    EXPECT_EQ(schedule.substr(0, run.size()), run);
  }
}

TEST_F(TVerdano_project_form, RunsCheckedScenariosInTurnAndLogsEachCommand) {
  open("type=Verdano", 0, true);
  std::vector<bool> minimized;
  editor.set_minimized = [&](bool state) { minimized.push_back(state); };
  forms::Check_list_box &list = editor.created_scenarios_filelistbox;
  ASSERT_EQ(list.count(), 3);
  // Two checked: asked first; refused, nothing runs.
  check(list, {"b.vdn", "c.vdn"});
  editor.senerios_run_button.click();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].rfind("Multiple scenarios were selected, these will need to be run sequentially.", 0), 0u);
  EXPECT_TRUE(started().empty());
  EXPECT_TRUE(minimized.empty());
  EXPECT_TRUE(list.checked(1));
  // Agreed: minimised, each waited for in turn (a run ends before the next
  // begins, and both have ended when the click returns), each unchecked,
  // restored.
  answer = true;
  const std::string turns = folder / "turns.log";
  setenv("KESTRANE_STAND_IN_TURNS", turns.c_str(), 1);
  editor.senerios_run_button.click();
  unsetenv("KESTRANE_STAND_IN_TURNS");
  const std::string model = in("Verdano_5");
  const std::string run_b = "Verdano_5 [" + project + "] [" + in("demo/Scenarios/b.vdn") + "]";
  const std::string run_c = "Verdano_5 [" + project + "] [" + in("demo/Scenarios/c.vdn") + "]";
  EXPECT_EQ(read_file(turns).value_or(""),
            "begin " + run_b + "\nend " + run_b + "\nbegin " + run_c + "\nend " + run_c + "\n");
  EXPECT_EQ(started(), (std::vector<std::string>{run_b, run_c}));
  EXPECT_EQ(minimized, (std::vector<bool>{true, false}));
  EXPECT_FALSE(list.checked(1));
  EXPECT_FALSE(list.checked(2));
  EXPECT_FALSE(editor.sim_run_progressbar.visible());
  EXPECT_NE(host.command_history_memo.text().find("\"" + model + "\"  \"" + project + "\" \"" +
                                                  in("demo/Scenarios/c.vdn") + "\" "),
            std::string::npos);
  // One checked, one report format for all runs: started without waiting or
  // asking, the format between the model and the project.
  editor.format_groupbox.click_item(1);
  parameters.report_format.set_cstr(in("formats/plots.FMT").c_str());
  check(list, {"a.vdn"});
  editor.senerios_run_button.click();
  EXPECT_EQ(started_eventually(3).back(),
            "Verdano_5 [" + in("formats/plots.FMT") + "] [" + project + "] [" + in("demo/Scenarios/a.vdn") + "]");
  EXPECT_NE(host.command_history_memo.text().find("\"" + model + "\"  \"" + in("formats/plots.FMT") + "\" \"" +
                                                  project + "\" \"" + in("demo/Scenarios/a.vdn") + "\" "),
            std::string::npos);
  EXPECT_EQ(prompts.size(), 2u);
  // Nothing checked: the active scenario.
  editor.format_groupbox.click_item(0);
  check(list, {});
  editor.senerios_run_button.click();
  EXPECT_EQ(started_eventually(4).back(), "Verdano_5 [" + project + "] [" + in("demo/Scenarios/a.vdn") + "]");
  // A model that cannot start is named: at once for one run, after a batch
  // with every scenario it could not run.
  editor.programs.model = in("missing_model");
  editor.senerios_run_button.click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("missing_model could not be started"), std::string::npos);
  check(list, {"a.vdn", "b.vdn"});
  editor.senerios_run_button.click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Program not started: The program " + in("missing_model") +
                             " could not be started for these scenarios:\n" + in("demo/Scenarios/a.vdn") + "\n" +
                             in("demo/Scenarios/b.vdn"));
  EXPECT_EQ(minimized.back(), false);
}

TEST_F(TVerdano_project_form, ComparesCheckedScenariosIntoComparisonFolders) {
  open("type=Verdano", 0, true);
  check(editor.created_scenarios_filelistbox, {"a.vdn", "b.vdn", "c.vdn"});
  editor.button_compare_project_scenarios.click();
  const std::vector<std::string> runs = started();
  ASSERT_EQ(runs.size(), 3u);  // daily, season, annual: b has no harvest
  EXPECT_EQ(runs[0], "compare [" + in("demo/scenario_comparison/a vs b/Output/daily.zeb") + "] [" +
                         in("demo/Scenarios/a/Output/daily.zeb") + "] [" + in("demo/Scenarios/b/Output/daily.zeb") +
                         "]");
  EXPECT_EQ(editor.project_pagecontrol.active_page_index(), 5);
  ASSERT_EQ(editor.comparisons_checklistbox.count(), 1);
  EXPECT_EQ(editor.comparisons_checklistbox.item(0), "a vs b");
  EXPECT_FALSE(editor.created_scenarios_filelistbox.checked(1));  // compared items are unchecked
  EXPECT_TRUE(messages.empty());
  // Nothing checked: the message says so.
  editor.button_compare_project_scenarios.click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "No scenarios selected to compare: To compare scenarios, you must select scenarios to compare "
            "(click check boxes)");
  // The comparison's output in the output manager.
  editor.comparisons_checklistbox.set_checked(0, true);
  editor.comparison_button_view_output.click();
  EXPECT_EQ(started_eventually(4).back().rfind("Ostravine [" + in("demo/scenario_comparison/a vs b.vdn") + "] [" +
                                                   in("demo/scenario_comparison/a vs b/Output") + "]",
                                               0),
            0u);
}

// An import onto the user's own scenario asks as Save as does; No keeps it
// byte for byte while the other chosen files are imported, Yes replaces it.
TEST_F(TVerdano_project_form, AnImportOntoAnExistingScenarioAsksFirst) {
  open("type=Verdano", 0, true);
  const std::string mine = "; mine\n[scenario]\ndescription=My own B\n[field_notes]\nplot=north\n";
  const std::string b = folder.write("demo/Scenarios/b.vdn", mine);
  const std::string old_b = folder.write("old/b.SIM", "[scenario]\ndescription=Old B from version 3\n");
  const std::string old_d = folder.write("old/d.SIM", "[scenario]\ndescription=Old D\n");
  // The form's own question, as a message box.
  editor.confirm = [](const std::string &text, const std::string &caption) {
    return forms::message_box(text, caption, forms::Message_buttons::yes_no) == forms::Modal_result::yes;
  };
  {
    forms::Dialog_script script;
    script.expect_open({old_b, old_d});
    script.expect(forms::Dialog_request::Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "File already exists");
      EXPECT_EQ(request.text, "Replace the existing file with this name:" + b);
      EXPECT_EQ(request.buttons, forms::Message_buttons::yes_no);
      const fs::path shots = fs::path(SCREENSHOT_DIR) / "Kestrane";
      fs::create_directories(shots);
      EXPECT_TRUE(forms::render_message_png(request, (shots / "import_replaces_scenario.png").string()));
      return forms::Dialog_answer{forms::Modal_result::no, {}};
    });
    editor.scenario_open_V3_SIM.click();
    EXPECT_EQ(script.seen.size(), 2u);
  }
  EXPECT_EQ(read_file(b), mine);
  EXPECT_NE(read_file(in("demo/Scenarios/d.vdn")).value_or("").find("description=Old D"), std::string::npos);
  EXPECT_TRUE(messages.empty());
  {
    forms::Dialog_script script;
    script.expect_open({old_b});
    script.expect_message(forms::Modal_result::yes);
    editor.scenario_open_V3_SIM.click();
  }
  EXPECT_NE(read_file(b).value_or("").find("description=Old B from version 3"), std::string::npos);
  // Two chosen files of one scenario name: the second asks before it
  // replaces what the first wrote.
  const std::string first = folder.write("old/e.SIM", "[scenario]\ndescription=First E\n");
  const std::string second = folder.write("old/e.sim", "[scenario]\ndescription=Second E\n");
  {
    forms::Dialog_script script;
    script.expect_open({first, second});
    script.expect_message(forms::Modal_result::no);
    editor.scenario_open_V3_SIM.click();
  }
  EXPECT_NE(read_file(in("demo/Scenarios/e.vdn")).value_or("").find("description=First E"), std::string::npos);
  EXPECT_TRUE(messages.empty());
}

TEST_F(TVerdano_project_form, ImportsComparesWithAnotherAndOpensDatabasesThroughTheirDialogs) {
  open("type=Verdano", 0, true);
  // Version 3 files chosen together: the readable ones become scenarios, a
  // damaged one is named.
  const std::string wheat = folder.write("old/wheat.SIM", "[version]\nmajor=3\n[simulation]\ndescription=Wheat\n");
  const std::string damaged = folder.write("old/damaged.SIM", std::string("\0\x01[sim", 6));
  {
    forms::Dialog_script script;
    script.expect_open({});  // cancelled: nothing happens
    script.expect_open({wheat, damaged});
    editor.scenario_open_V3_SIM.click();
    EXPECT_TRUE(messages.empty());
    editor.scenario_open_V3_SIM.click();
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1].file->filter, "Verdano version 3 simulation control file (*.sim)|*.sim");
    EXPECT_TRUE(script.seen[1].file->multi_select);
  }
  EXPECT_NE(read_file(in("demo/Scenarios/wheat.vdn")).value_or("").find("description=Wheat"), std::string::npos);
  EXPECT_EQ(editor.created_scenarios_filelistbox.count(), 4);  // relisted
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Import version 3 simulation files: These files were not imported:\n" + damaged +
                             ": is not a parameter file");

  // Compared with another scenario: the active one itself runs nothing, b
  // runs the tool for the three databases both have; the comparisons show.
  {
    forms::Dialog_script script;
    script.expect_open({in("demo/Scenarios/a.vdn")});
    script.expect_open({in("demo/Scenarios/b.vdn")});
    editor.button_compare_other_scenario.click();
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(editor.project_pagecontrol.active_page_index(), 5);
    editor.project_pagecontrol.set_active_page_index(0);
    editor.button_compare_other_scenario.click();
  }
  EXPECT_EQ(started().size(), 3u);
  EXPECT_EQ(editor.project_pagecontrol.active_page_index(), 5);
  ASSERT_EQ(editor.comparisons_checklistbox.count(), 1);
  EXPECT_EQ(editor.comparisons_checklistbox.item(0), "a vs b");
  // Without an active scenario no dialog is shown.
  parameters.active_scenario.set_cstr(in("demo/Scenarios/gone.vdn").c_str());
  editor.button_compare_other_scenario.click();
  EXPECT_EQ(messages.back(), "Active scenario not found: The active scenario has not been selected or does not exist");

  // The database popup: the suite explorer on the master or the project database.
  ASSERT_EQ(editor.database_popup.count(), 2);
  Simulation_paths paths(4, 14, 4, "VD_suite", in("Simulation"));
  simulation_paths = &paths;
  editor.database_popup.click(0);
  simulation_paths = nullptr;
  EXPECT_EQ(started_eventually(4).back(), "VD_explorer [" + in("Simulation/Database") + "]");
  editor.database_popup.click(1);
  EXPECT_EQ(started_eventually(5).back(), "VD_explorer [" + in("demo/Database") + "]");
  EXPECT_TRUE(fs::is_directory(in("demo/Database")));
  EXPECT_FALSE(editor.scenario_open_other.visible());
}

TEST_F(TVerdano_project_form, ResetGenerationAndDeleteFromTheForm) {
  open("type=Verdano", 0, true);
  folder.write("demo/Scenarios/a.vdn", "[scenario]\ndescription=active\n[H2O]\nrecalibrate_date=2001100\n");
  check(editor.created_scenarios_filelistbox, {"b.vdn"});
  editor.reset_soil_profile_checkbox.set_checked(true);
  editor.reset_scenario_button.click();
  EXPECT_NE(read_file(in("demo/Scenarios/b.vdn"))->find("recalibrate_date=2001100"), std::string::npos);
  EXPECT_FALSE(editor.sim_run_progressbar.visible());

  folder.write("demo/Database/Soil/deep.sil", "[soil]\n");
  folder.write("demo/Database/Soil/sandy.sil", "[soil]\n");
  editor.combinatorial_scenario_generation_button.click();
  EXPECT_TRUE(editor.tabsheet_generated_scenarios.tab_visible());
  EXPECT_EQ(editor.generated_scenarios_filelistbox.count(), 2);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().rfind("Scenarios have been generated: 2 scenarios were generated.", 0), 0u);

  // Delete asks Yes (for good), No (to the trash) or Cancel.
  setenv("XDG_DATA_HOME", in("data").c_str(), 1);
  std::vector<std::string> asked;
  forms::Modal_result reply = forms::Modal_result::cancel;
  editor.ask_yes_no_cancel = [&](const std::string &text, const std::string &caption) {
    asked.push_back(caption + ": " + text);
    return reply;
  };
  editor.pagecontrol_scenarios.set_active_page_index(0);
  check(editor.created_scenarios_filelistbox, {"b.vdn"});
  editor.scenario_delete_button.click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Delete files: Delete the selected files completely ([No] will move file to recycle bin)");
  EXPECT_TRUE(fs::exists(in("demo/Scenarios/b.vdn")));
  // Yes, b checked, through the Delete key: b and its folder are gone for good.
  reply = forms::Modal_result::yes;
  int key = 46;
  editor.created_scenarios_filelistbox.on_key_down.raise(key, forms::Shift_state{});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/b.vdn")));
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/b")));
  EXPECT_FALSE(fs::exists(in("data/Trash/files/b.vdn")));
  EXPECT_FALSE(fs::exists(in("data/Trash/files/b")));
  // No, nothing checked: the active scenario's file goes to the trash, its output stays.
  reply = forms::Modal_result::no;
  check(editor.created_scenarios_filelistbox, {});
  editor.scenario_delete_button.click();
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/a.vdn")));
  EXPECT_TRUE(fs::exists(in("data/Trash/files/a.vdn")));
  EXPECT_TRUE(fs::is_directory(in("demo/Scenarios/a/Output")));
  EXPECT_TRUE(fs::exists(in("demo/Scenarios/c.vdn")));
  EXPECT_EQ(editor.created_scenarios_filelistbox.count(), 1);
}

TEST_F(TVerdano_project_form, TheClickedScenarioIsTheActiveOneAndKeysAndDoubleClicksAct) {
  open("type=Verdano", 0, true);
  forms::Check_list_box &list = editor.created_scenarios_filelistbox;
  list.click_item(1);  // b.vdn
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/b.vdn"));
  EXPECT_EQ(editor.active_scenario_editbar.filename_edit.text(), in("demo/Scenarios/b.vdn"));
  EXPECT_TRUE(editor.senerios_run_button.enabled());
  editor.senerios_run_button.click();
  EXPECT_EQ(started_eventually(1).back(), "Verdano_5 [" + project + "] [" + in("demo/Scenarios/b.vdn") + "]");
  list.on_dbl_click.raise();
  EXPECT_EQ(started_eventually(2).back(), "Ambrovel [" + in("demo/Scenarios/b.vdn") + "]");
  // Generated scenarios: their own folder.
  folder.write("demo/Generated_scenarios/00001.vdn", "[scenario]\n");
  editor.relist_scenarios_button.click();
  editor.generated_scenarios_filelistbox.click_item(0);
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Generated_scenarios/00001.vdn"));

  // "<- New" without a name says so; Enter in the name box acts as "<- New".
  editor.scenario_create_button.click();
  EXPECT_EQ(messages, std::vector<std::string>{"New scenario: To create a new scenario, first enter the new scenario "
                                               "name"});
  editor.edit_new_scenario_name.set_text("typed");
  char enter = 13;
  editor.edit_new_scenario_name.on_key_press.raise(enter);
  EXPECT_TRUE(fs::is_regular_file(in("demo/Scenarios/typed.vdn")));
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/typed.vdn"));
  EXPECT_EQ(started_eventually(3).back(), "Ambrovel [" + in("demo/Scenarios/typed.vdn") + "]");
  EXPECT_EQ(editor.edit_new_scenario_name.text(), "");
  char other = 'x';
  editor.edit_new_scenario_name.on_key_press.raise(other);
  EXPECT_EQ(other, 'x');

  // A name typed into the active scenario bar and confirmed with Enter, or
  // chosen, lands in the active list's folder.
  editor.pagecontrol_scenarios.set_active_page_index(0);
  editor.active_scenario_editbar.filename_edit.set_text("fresh");
  char confirm = 13;
  editor.active_scenario_editbar.filename_edit.on_key_press.raise(confirm);
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/fresh.vdn"));
  EXPECT_EQ(editor.active_scenario_editbar.filename_edit.text(), in("demo/Scenarios/fresh.vdn"));
  parameters.active_scenario.set_cstr("chosen");
  editor.active_scenario_editbar.OnChange.raise();
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/chosen.vdn"));
  // An existing file is left as it is.
  parameters.active_scenario.set_cstr(in("demo/Scenarios/c.vdn").c_str());
  editor.active_scenario_editbar.OnChange.raise();
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/c.vdn"));
}

TEST_F(TVerdano_project_form, RelativeNamesOfTheProjectFileAreTakenFromItsFolder) {
  const std::string table = in("demo/coverage.dbf");
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/coverage.dbf", table);
  folder.write("demo/Scenarios/a.vdn", "[scenario]\ndescription=TEMPLATE\n");
  folder.write("demo/Database/Soil/deep.sil", "[soil]\n");
  folder.write("demo/formats/plots.FMT", "[format]\n");
  project = folder.write("demo.vdp",
                         "[version]\nmajor=4\nrelease=14\nminor=4\n\n[project]\ntype=GIS\n"
                         "template_scenario=demo/Scenarios/a.vdn\n\n[recent]\nactive=demo/Scenarios/a.vdn\n\n"
                         "[output]\nreport_format=demo/formats/plots.FMT\n\n[GIS]\ncoverage_PAT_filename=demo/"
                         "coverage.dbf\n");
  const std::string elsewhere = folder.make_folder("elsewhere");
  test_support::Working_folder away{elsewhere};
  editor.bind_to(parameters, 0, true, host);
  ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", project, editor.get_page_control(), true,
                              nullptr, "en"));
  fs::current_path(elsewhere);  // wherever the form has moved it
  EXPECT_EQ(editor.PAT_fields, (std::vector<std::string>{"CELL_ID", "MUID", "SOIL"}));  // the coverage table
  const std::string a = in("demo/Scenarios/a.vdn");
  EXPECT_EQ(editor.active_scenario_file(), a);
  struct Case {
    const char *name;
    std::function<void()> press;
    std::string logged;
  };
  const Case cases[] = {
      {"Run", [&] { editor.senerios_run_button.click(); }, "Verdano_5 [" + project + "] [" + a + "]"},
      {"Run with one format",
       [&] {
         editor.format_groupbox.click_item(1);
         editor.senerios_run_button.click();
         editor.format_groupbox.click_item(0);
       },
       "Verdano_5 [" + in("demo/formats/plots.FMT") + "] [" + project + "] [" + a + "]"},
      {"Open", [&] { editor.scenario_open_active_button.click(); }, "Ambrovel [" + a + "]"},
      {"Compare",
       [&] {
         check(editor.created_scenarios_filelistbox, {"b.vdn"});
         editor.button_compare_project_scenarios.click();
       },
       "compare [" + in("demo/scenario_comparison/a vs b/Output/daily.zeb") + "] [" +
           in("demo/Scenarios/a/Output/daily.zeb") + "] [" + in("demo/Scenarios/b/Output/daily.zeb") + "]"},
  };
  for (const Case &c : cases) {
    const std::size_t before = started().size();
    fs::current_path(elsewhere);
    c.press();
    const std::vector<std::string> runs = started_eventually(before + 1);
    ASSERT_GT(runs.size(), before) << c.name;
    EXPECT_EQ(runs[before], c.logged) << c.name;
  }
  EXPECT_TRUE(messages.empty()) << messages.front();
  // Generation takes the template from the project file's folder.
  fs::current_path(elsewhere);
  editor.combinatorial_scenario_generation_button.click();
  EXPECT_NE(read_file(in("demo/Generated_scenarios/00001.vdn")).value_or("").find("TEMPLATE"), std::string::npos);
  // A template named but missing is named in the message.
  parameters.template_scenario.set_cstr("demo/Scenarios/gone.vdn");
  fs::remove_all(in("demo/Generated_scenarios"));
  editor.combinatorial_scenario_generation_button.click();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("The template scenario " + in("demo/Scenarios/gone.vdn") + " was not found"),
            std::string::npos)
      << messages.back();
}

// Save as moves the editor to the new project file: its folder, its lists,
// its runs; the new file keeps every entry the editor does not know. For a
// project file written by hand with entries of its own, and for the marker
// of a project the wizard made from its skeleton.
TEST_F(TVerdano_project_form, AfterSaveAsEveryCommandActsOnTheNewProjectFile) {
  folder.write("skeleton/.VD_project", "[project]\n");
  folder.make_folder("skeleton/Scenarios");
  folder.make_folder("skeleton/Database/Soil");
  ASSERT_EQ(VD_suite::create_project(in("Projects"), "valley", in("skeleton")), std::nullopt);
  struct Case {
    std::string document, text, saved_as, new_folder;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {in("demo.vdp"),
       "[version]\nmajor=4\nrelease=14\nminor=4\n\n[project]\ndescription=Demo\ntype=Verdano\nsurveyor=R. "
       "Vale\n\n[recent]\nactive=demo/Scenarios/a.vdn\n\n[field_notes]\nplot=north field\nrows=12\n",
       in("Q.vdp"),
       in("Q"),
       {"surveyor=R. Vale", "[field_notes]", "plot=north field", "rows=12", "description=Demo"}},
      {in("Projects/valley/.VD_project"), "", in("Projects/valley.vdp"), in("Projects/valley"), {"[project]"}},
  };
  std::size_t runs = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.document);
    if (!c.text.empty()) folder.write(fs::path(c.document).lexically_relative(folder.path()).string(), c.text);
    editor.bind_to(parameters, 0, false, host);
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", c.document, editor.get_page_control(),
                                true, nullptr, "en"));
    // Page switches change nothing.
    for (int page = 0; page < editor.project_pagecontrol.page_count(); ++page)
      editor.project_pagecontrol.set_active_page_index(page);
    for (int page = 0; page < editor.edit_run_pagecontrol.page_count(); ++page)
      editor.edit_run_pagecontrol.set_active_page_index(page);
    for (int page = host.page_control_parameters_etc.page_count() - 1; page >= 0; --page)
      host.page_control_parameters_etc.set_active_page_index(page);
    editor.project_pagecontrol.set_active_page_index(0);
    editor.pagecontrol_scenarios.set_active_page_index(0);
    editor.edit_run_pagecontrol.set_active_page_index(0);
    {
      forms::Dialog_script script;
      script.expect(forms::Dialog_request::Kind::save_file, [&](const forms::Dialog_request &) {
        return forms::Dialog_answer{forms::Modal_result::ok, {c.saved_as}};
      });
      host.button_save_as.click();
    }
    EXPECT_EQ(host.file_name(), c.saved_as);
    const std::string saved = read_file(c.saved_as).value_or("");
    for (const std::string &kept : c.kept) EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;

    // Relist: the new project's folder.
    folder.write(fs::path(c.new_folder + "/Scenarios/only_new.vdn").lexically_relative(folder.path()).string(),
                 "[scenario]\n");
    folder.write("demo/Scenarios/only_old.vdn", "[scenario]\n");
    editor.relist_scenarios_button.click();
    const std::vector<std::string> listed = items_of(editor.created_scenarios_filelistbox);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "only_new.vdn"), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "only_old.vdn"), listed.end());
    // "<- New", Run, Explore and the optimisation results: the new file and folder.
    const std::string fresh = c.new_folder + "/Scenarios/fresh.vdn";
    editor.edit_new_scenario_name.set_text("fresh");
    editor.scenario_create_button.click();
    EXPECT_TRUE(fs::is_regular_file(fresh));
    EXPECT_FALSE(fs::exists(in("demo/Scenarios/fresh.vdn")));
    EXPECT_EQ(started_eventually(++runs).back(), "Ambrovel [" + fresh + "]");
    editor.senerios_run_button.click();
    EXPECT_EQ(started_eventually(++runs).back(), "Verdano_5 [" + c.saved_as + "] [" + fresh + "]");
    editor.explore_scenarios_button.click();
    EXPECT_EQ(started_eventually(++runs).back(), "VD_explorer [" + c.new_folder + "/Scenarios]");
    editor.opt_C_seq_view_results_buttonClick();
    EXPECT_EQ(started_eventually(++runs).back(), "Corbellane [" + c.saved_as + "]");
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

// Save as into another folder: every relative name the project holds still
// reaches the same file, and the active scenario is the same one.
TEST_F(TVerdano_project_form, SaveAsIntoAnotherFolderKeepsTheProjectsNamesReached) {
  folder.write("tools/my_model", "#!/bin/sh\nexit 0\n");
  folder.write("formats/plots.FMT", "[format]\n");
  folder.write("demo/Scenarios/a.vdn", "[scenario]\n");
  folder.write("demo/Scenarios/b.vdn", "[scenario]\nb\n");
  folder.make_folder("sub");
  const std::string document =
      folder.write("demo.vdp",
                   "[project]\ncropping_system_model=tools/my_model\ntemplate_scenario=demo/Scenarios/a.vdn\n"
                   "[output]\nreport_format=formats/plots.FMT\n[recent]\nactive=demo/Scenarios/b.vdn\n");
  editor.bind_to(parameters, 0, false, host);
  ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", document, editor.get_page_control(), true,
                              nullptr, "en"));
  {
    forms::Dialog_script script;
    script.expect(forms::Dialog_request::Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {in("sub/Q.vdp")}};
    });
    host.button_save_as.click();
  }
  std::string saved = read_file(in("sub/Q.vdp")).value_or("");
  std::replace(saved.begin(), saved.end(), '\\', '/');
  // The project's own folder goes along as Q/: its scenarios are the copies.
  for (const char *line : {"cropping_system_model=../tools/my_model\n", "report_format=../formats/plots.FMT\n",
                           "template_scenario=Q/Scenarios/a.vdn\n", "active=Q/Scenarios/b.vdn\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  EXPECT_EQ(read_file(in("sub/Q/Scenarios/b.vdn")), read_file(in("demo/Scenarios/b.vdn")));
  EXPECT_EQ(editor.active_scenario_file(), in("sub/Q/Scenarios/b.vdn"));
}

// Opening reads only: no project folder, no backup, for a project file
// without a folder and for one that does not exist; the folder comes with
// the first scenario.
TEST_F(TVerdano_project_form, OpeningAProjectMakesNothing) {
  const std::string plain = folder.write("doc.vdp", "[project]\ndescription=Plain\n");
  const std::string empty = folder.write("empty.vdp", "");
  const std::string prose = folder.write("prose.vdp", "Shopping list\nmilk\n");
  const std::string damaged = folder.write("damaged.vdp", std::string("\0\x01[proj", 7));
  std::vector<std::string> said;  // the host names the files it cannot read
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    said.push_back(request.text);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  for (const std::string &file : {plain, in("nosuch.vdp"), empty, prose, damaged}) {
    SCOPED_TRACE(file);
    const std::optional<std::string> before = read_file(file);
    editor.bind_to(parameters, 0, true, host);
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", file, editor.get_page_control(), true,
                                nullptr, "en"));
    editor.relist_scenarios_button.click();
    editor.update_view();
    EXPECT_FALSE(fs::exists(fs::path(file).replace_extension()));
    EXPECT_EQ(read_file(file), before);
  }
  EXPECT_EQ(said.size(), 3u);
  editor.bind_to(parameters, 0, true, host);
  ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", plain, editor.get_page_control(), true,
                              nullptr, "en"));
  editor.edit_new_scenario_name.set_text("first");
  editor.scenario_create_button.click();
  EXPECT_TRUE(fs::is_regular_file(in("doc/Scenarios/first.vdn")));
  EXPECT_FALSE(fs::exists(in("doc/backup.vdp")));
}

// A project file that names no active scenario: the default one lies in
// the project's own scenarios folder, and opening makes no folder for it;
// the file keeps what it holds.
// Every spelling of the default name (either separator, a leading "./")
// is the default.
TEST_F(TVerdano_project_form, TheDefaultActiveScenarioLiesInTheProjectsOwnScenariosFolder) {
  std::size_t runs = 0;
  for (const char *recent :
       {"", "\n[recent]\nactive=Scenarios/default.vdn\n", "\n[recent]\nactive=Scenarios\\default.vdn\n",
        "\n[recent]\nactive=./Scenarios/default.vdn\n", "\n[recent]\nactive=.\\Scenarios\\default.vdn\n"}) {
    SCOPED_TRACE(recent);
    const std::string file = folder.write("doc.vdp", "[project]\ndescription=Doc\n" + std::string(recent));
    editor.bind_to(parameters, 0, true, host);
    ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", file, editor.get_page_control(), true,
                                nullptr, "en"));
    EXPECT_EQ(editor.active_scenario_file(), in("doc/Scenarios/default.vdn"));
    editor.scenario_open_active_button.click();
    EXPECT_EQ(started_eventually(++runs).back(), "Ambrovel [" + in("doc/Scenarios/default.vdn") + "]");
    EXPECT_FALSE(fs::exists(in("doc")));
    EXPECT_FALSE(fs::exists(in("Scenarios")));
  }
  // A default scenario beside the project file is the one named.
  folder.write("Scenarios/default.vdn", "[scenario]\n");
  EXPECT_EQ(editor.active_scenario_file(), in("Scenarios/default.vdn"));
}

// Run starts the model the project names on its Model selection page.
TEST_F(TVerdano_project_form, RunStartsTheModelTheProjectNames) {
  fs::create_directories(in("tools"));
  fs::create_symlink(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/stand_in", in("tools/my_model"));
  struct Case {
    std::string named, logged_program, message;
  };
  const Case cases[] = {
      {in("Corbellane"), "Corbellane", ""},
      {"tools/my_model", "my_model", ""},  // from the project file's folder
      {"", "Verdano_5", ""},
      {"Verdano_5.exe", "Verdano_5", ""},  // the default name: the suite's model
      {in("gone/model"), "",
       "Program not started: The simulation model program " + in("gone/model") +
           " that the project names (Model selection) is not on this machine, or cannot be run: choose the model "
           "program there."},
  };
  std::size_t runs = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.named);
    messages.clear();
    open("type=Verdano\ncropping_system_model=" + c.named, 0, true);
    editor.senerios_run_button.click();
    if (c.message.empty()) {
      EXPECT_EQ(started_eventually(++runs).back(),
                c.logged_program + " [" + project + "] [" + in("demo/Scenarios/a.vdn") + "]");
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
      EXPECT_EQ(started().size(), runs);  // nothing else is run
    }
  }
}

// A project that names no model is saved without one, on its first save,
// an untouched save and a Save as, also where the project editor runs in a
// suite; the suite's model is the one run.
TEST_F(TVerdano_project_form, ASaveWritesNoModelTheProjectDoesNotName) {
  folder.write("suite/Verdano/Verdano_5", "");
  VD::Suite_Directory suite(ORVEX::OS::Directory_entry_name_concrete(in("suite"), ORVEX::OS::entry_type_directory));
  ORVEX::OS_FS::Suite_directory *const previous = ORVEX::OS_FS::suite_directory;
  ORVEX::OS_FS::suite_directory = &suite;
  const std::string untouched = folder.write("plain.vdp", "[project]\r\ndescription=Plain\r\n; my note\r\n");
  const std::string untouched_before = *read_file(untouched);
  struct Case {
    const char *name;
    std::string document, saved_as;  // saved_as empty: a save
  };
  const Case cases[] = {
      {"the first save of a new project", in("proj/new.vdp"), ""},
      {"an untouched save", untouched, ""},
      {"a Save as into another folder", untouched, in("sa/proj/valley2.vdp")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Verdano_Kestrane_parameters project_parameters;  // made in the suite
    editor.bind_to(project_parameters, 0, true, host);
    ASSERT_TRUE(host.bind_older(editor, project_parameters, nullptr, "Verdano project", c.document,
                                editor.get_page_control(), true, nullptr, "en"));
    if (c.saved_as.empty()) {
      ASSERT_TRUE(host.save());
    } else {
      forms::Dialog_script script;
      script.expect(forms::Dialog_request::Kind::save_file, [&](const forms::Dialog_request &) {
        return forms::Dialog_answer{forms::Modal_result::ok, {c.saved_as}};
      });
      ASSERT_TRUE(host.save_as());
    }
    const std::string saved = read_file(c.saved_as.empty() ? c.document : c.saved_as).value_or("");
    EXPECT_NE(saved.find("[project]"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("cropping_system_model"), std::string::npos) << saved;
    // A run takes the suite's model, which the project editor found in its suite.
    std::string failure;
    EXPECT_EQ(editor.model_program(failure), editor.programs.model) << failure;
  }
  EXPECT_EQ(*read_file(untouched), untouched_before);
  ORVEX::OS_FS::suite_directory = previous;
}

// The arrow keys choose the active scenario as a click does; a relist or a
// run, which move the current row themselves, choose none.
TEST_F(TVerdano_project_form, ARowReachedByTheKeysIsTheActiveScenarioARelistChoosesNone) {
  open("type=Verdano", 0, true);
  forms::Check_list_box &list = editor.created_scenarios_filelistbox;
  list.set_item_index(2);  // c.vdn, as the arrow keys move the current row
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/c.vdn"));
  list.set_item_index(1);
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/b.vdn"));
  parameters.active_scenario.set_cstr(in("demo/Scenarios/a.vdn").c_str());
  editor.relist_scenarios_button.click();
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/a.vdn"));
  // A batch moves the current row to each scenario it runs.
  answer = true;
  check(list, {"b.vdn", "c.vdn"});
  editor.senerios_run_button.click();
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/a.vdn"));
  // A name typed into the active scenario bar lands in the list's folder
  // when the field is left.
  editor.active_scenario_editbar.filename_edit.simulate_enter();
  editor.active_scenario_editbar.filename_edit.set_text("typed");
  editor.active_scenario_editbar.filename_edit.simulate_exit();
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/typed.vdn"));
}

TEST_F(TVerdano_project_form, ViewOutputOpensTheScenariosOwnOutputOptions) {
  open("type=Verdano", 0, true);
  folder.write("demo/Scenarios/a.vdn", "[scenario]\n[output]\noptions=../opts/mine.vd_output_options\n");
  editor.view_output_button.click();
  EXPECT_EQ(started_eventually(1).back(), "Ostravine [" + in("demo/Scenarios/a.vdn") + "] [" +
                                              in("demo/Scenarios/a/Output") + "] [" + in("demo/Scenarios/a/CPF") +
                                              "] [" + in("demo/opts/mine.vd_output_options") + "]");
  // Never run: said, nothing started.
  editor.created_scenarios_filelistbox.click_item(2);  // c.vdn
  editor.view_output_button.click();
  EXPECT_EQ(messages, std::vector<std::string>{"No outputs: This scenario does not have any output.  First run the "
                                               "simulation"});
  EXPECT_EQ(started().size(), 1u);
}

// Both scenario forms: "<name>.vdn" with its folder "<name>/" beside it, and
// a folder holding ".Verdano_scenario"; the model runs in the scenario's
// folder, and "View output" and the comparisons find its "Output/" there.
TEST_F(TVerdano_project_form, BothScenarioFormsAreListedRunViewedResetComparedAndDeleted) {
  folder.write("demo/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("demo/Scenarios/plain_folder");  // no scenario file: not listed
  folder.write("demo/Scenarios/not_a_scenario/.Verdano_scenario/x", "");
  fs::create_directory_symlink(in("demo/Scenarios/VDSAMPLE19"), in("demo/Scenarios/linked"));
  open("type=Verdano", 0, true);
  const std::string model = in("model/Verdano_5");
  fs::create_directories(in("model"));
  fs::create_symlink(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/stand_in_model", model);
  editor.programs.model = model;
  forms::Check_list_box &list = editor.created_scenarios_filelistbox;
  ASSERT_EQ(items_of(list), (std::vector<std::string>{"VDSAMPLE19", "a.vdn", "b.vdn", "c.vdn"}));

  struct Case {
    int item;
    std::string file, folder;
  };
  const Case cases[] = {
      {3, in("demo/Scenarios/c.vdn"), in("demo/Scenarios/c")},  // its folder made by the run
      {0, in("demo/Scenarios/VDSAMPLE19/.Verdano_scenario"), in("demo/Scenarios/VDSAMPLE19")},
  };
  const auto run_line = [&](const Case &c) {
    return "Verdano_5 in [" + fs::canonical(c.folder).string() + "] [" + project + "] [" + c.file + "]";
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    messages.clear();
    list.click_item(c.item);
    EXPECT_EQ(editor.active_scenario_file(), c.file);
    editor.view_output_button.click();
    EXPECT_EQ(messages, std::vector<std::string>{"No outputs: This scenario does not have any output.  First run the "
                                                 "simulation"});
    // Run from another working folder: the model's is the scenario's.
    test_support::Working_folder away{folder.make_folder("elsewhere")};
    const std::size_t before = started().size();
    editor.senerios_run_button.click();
    ASSERT_GT(started_eventually(before + 1).size(), before);
    EXPECT_EQ(started().back(), run_line(c));
    for (int attempt = 0; attempt < 200 && !fs::exists(c.folder + "/Output/daily.zeb"); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(c.folder + "/Output/daily.zeb"));
    EXPECT_FALSE(fs::exists(in("elsewhere/Output")));
    editor.view_output_button.click();
    EXPECT_EQ(started_eventually(before + 2)
                  .back()
                  .rfind("Ostravine [" + c.file + "] [" + c.folder + "/Output] [" + c.folder + "/CPF] ", 0),
              0u)
        << started().back();
  }
  // A batch, each run waited for, each in its own folder.
  answer = true;
  fs::remove_all(in("demo/Scenarios/c"));
  check(list, {"VDSAMPLE19", "c.vdn"});
  const std::size_t before = started().size();
  editor.senerios_run_button.click();
  const std::vector<std::string> batch = started();
  ASSERT_EQ(batch.size(), before + 2);
  EXPECT_EQ(batch[before], run_line(cases[1]));
  EXPECT_EQ(batch[before + 1], run_line(cases[0]));

  // Compared with the active scenario by the folder scenario's name.
  list.click_item(1);  // a.vdn
  check(list, {"VDSAMPLE19"});
  editor.button_compare_project_scenarios.click();
  EXPECT_EQ(started().back(), "compare [" + in("demo/scenario_comparison/a vs VDSAMPLE19/Output/daily.zeb") + "] [" +
                                  in("demo/Scenarios/a/Output/daily.zeb") + "] [" +
                                  in("demo/Scenarios/VDSAMPLE19/Output/daily.zeb") + "]");
  // Reset writes the folder scenario's own file.
  folder.write("demo/Scenarios/a.vdn", "[scenario]\n[H2O]\nrecalibrate_date=2001100\n");
  check(list, {"VDSAMPLE19"});
  editor.reset_soil_profile_checkbox.set_checked(true);
  editor.reset_scenario_button.click();
  EXPECT_NE(read_file(cases[1].file).value_or("").find("recalibrate_date=2001100"), std::string::npos);
  // Deleting a folder scenario removes its folder, the link left alone.
  editor.ask_yes_no_cancel = [](const std::string &, const std::string &) { return forms::Modal_result::yes; };
  check(list, {"VDSAMPLE19"});
  editor.scenario_delete_button.click();
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/VDSAMPLE19")));
  EXPECT_TRUE(fs::is_symlink(in("demo/Scenarios/linked")));
  EXPECT_EQ(items_of(list), (std::vector<std::string>{"a.vdn", "b.vdn", "c.vdn"}));
}

// "Open other" and "Compare with other" offer both scenario forms.
TEST_F(TVerdano_project_form, TheOpenAndCompareDialogsOfferBothScenarioForms) {
  folder.write("demo/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.write("demo/Scenarios/VDSAMPLE19/Output/daily.zeb", "v");
  open("type=Verdano", 0, true);
  const std::string folder_scenario = in("demo/Scenarios/VDSAMPLE19/.Verdano_scenario");
  {
    forms::Dialog_script script;
    script.expect_open({folder_scenario});
    editor.button_compare_other_scenario.click();
    script.expect_open({folder_scenario});
    editor.scenario_open_other_onclick();
    ASSERT_EQ(script.seen.size(), 2u);
    for (const forms::Dialog_request &seen : script.seen) {
      EXPECT_EQ(seen.file->filter,
                "Verdano scenario (*.vdn, .Verdano_scenario)|*.vdn;.Verdano_scenario|Verdano scenario file "
                "(*.vdn)|*.vdn|Verdano scenario folder (.Verdano_scenario)|.Verdano_scenario");
      EXPECT_EQ(seen.file->initial_folder, in("demo/Scenarios"));
    }
  }
  // Compared by the folder scenario's name; then it is the active scenario.
  ASSERT_GE(started_eventually(2).size(), 2u);
  EXPECT_EQ(started()[0], "compare [" + in("demo/scenario_comparison/a vs VDSAMPLE19/Output/daily.zeb") + "] [" +
                              in("demo/Scenarios/a/Output/daily.zeb") + "] [" +
                              in("demo/Scenarios/VDSAMPLE19/Output/daily.zeb") + "]");
  EXPECT_EQ(editor.active_scenario_file(), folder_scenario);
  EXPECT_EQ(started().back(), "Ambrovel [" + folder_scenario + "]");
}

// "<- New" refuses a name whose folder a folder scenario is.
TEST_F(TVerdano_project_form, ANewScenarioCannotTakeTheNameOfAFolderScenario) {
  folder.write("demo/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");
  folder.make_folder("demo/Scenarios/plain");
  open("type=Verdano", 0, true);
  for (const char *name : {"VDSAMPLE19", "VDSAMPLE19.vdn", "vdsample19"}) {
    messages.clear();
    editor.edit_new_scenario_name.set_text(name);
    editor.scenario_create_button.click();
    EXPECT_EQ(messages, std::vector<std::string>{"New scenario: The scenario " + in("demo/Scenarios/VDSAMPLE19") +
                                                 " already holds the name " + fs::path(name).stem().string() +
                                                 ": choose another name."})
        << name;
  }
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/VDSAMPLE19.vdn")));
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/vdsample19.vdn")));
  EXPECT_EQ(parameters.active_scenario.text(), in("demo/Scenarios/a.vdn"));
  EXPECT_TRUE(started().empty());
  // A folder without the scenario file is no scenario: the name is free.
  messages.clear();
  editor.edit_new_scenario_name.set_text("plain");
  editor.scenario_create_button.click();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(fs::is_regular_file(in("demo/Scenarios/plain.vdn")));
  // Where both forms hold a name, both are listed; deleting the .vdn one
  // keeps the folder scenario.
  folder.write("demo/Scenarios/clash.vdn", "[scenario]\n");
  folder.write("demo/Scenarios/clash/.Verdano_scenario", "[scenario]\n");
  editor.relist_scenarios_button.click();
  forms::Check_list_box &list = editor.created_scenarios_filelistbox;
  EXPECT_EQ(items_of(list),
            (std::vector<std::string>{"VDSAMPLE19", "a.vdn", "b.vdn", "c.vdn", "clash", "clash.vdn", "plain.vdn"}));
  editor.ask_yes_no_cancel = [](const std::string &, const std::string &) { return forms::Modal_result::yes; };
  messages.clear();
  check(list, {"clash.vdn"});
  editor.scenario_delete_button.click();
  EXPECT_FALSE(fs::exists(in("demo/Scenarios/clash.vdn")));
  EXPECT_TRUE(fs::is_regular_file(in("demo/Scenarios/clash/.Verdano_scenario")));
  EXPECT_EQ(messages, std::vector<std::string>{"Delete files: These folders hold a scenario of their own and were "
                                               "kept:\n" +
                                               in("demo/Scenarios/clash")});
}

// Reset from the active scenario, as the user presses it: a target whose
// values it does not change is left as it was (bytes, time, identity); one
// it changes keeps its comment line and its CR LF.
TEST_F(TVerdano_project_form, AResetWritesATargetOnlyWhenItChangesAValue) {
  folder.write("demo/Scenarios/a.vdn", "[scenario]\ndescription=A\n[CO2]\nbaseline=350\n");
  const std::string b =
      folder.write("demo/Scenarios/b.vdn", "[scenario]\r\ndescription=B\r\n; my note\r\n[CO2]\r\nbaseline=350\r\n");
  open("type=Verdano", 0, true);
  fs::last_write_time(b, fs::last_write_time(b) - std::chrono::hours(24 * 400));
  const std::optional<std::string> before = read_file(b);
  const std::optional<platform::os::File_state> state = platform::os::file_state(b);
  editor.reset_CO2_checkbox.set_checked(true);
  const auto reset_b = [&] {
    check(editor.created_scenarios_filelistbox, {"b.vdn"});
    editor.reset_scenario_button.click();
  };
  reset_b();
  EXPECT_EQ(read_file(b), before);
  EXPECT_EQ(platform::os::file_state(b), state);
  // A value that differs.
  folder.write("demo/Scenarios/a.vdn", "[scenario]\ndescription=A\n[CO2]\nbaseline=400\n");
  reset_b();
  const std::string text = read_file(b).value_or("");
  for (const char *line : {"\ndescription=B\r\n", "\n; my note\r\n", "\nbaseline=400\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r')) << text;
  EXPECT_TRUE(messages.empty()) << messages.front();
}

// "<- New" copying an active scenario of another folder, and a generation
// from a template elsewhere: each relative name reaches from the new
// scenario's folder the file it reached from its source's, with its own
// separator; a placeholder stays as written.
TEST_F(TVerdano_project_form, NewAndGeneratedScenariosReachTheFilesTheirSourceReaches) {
  folder.write("other/Database/w.zeb", "zeb");
  folder.write("other/Database/s.VD_soil", "[soil]\n");
  folder.write("other/Scenarios/src.vdn",
               "[scenario]\ndescription=Src\n[parameter_filenames]\nweather_database=../Database/w.zeb\n"
               "soil=..\\Database\\s.VD_soil\n");
  folder.write("shared/wx/w.zeb", "zeb");
  folder.write("shared/templates/t.vdn", "[scenario]\ndescription=T\n[parameter_filenames]\nweather=../wx/w.zeb\n");
  project = folder.write("demo.vdp",
                         "[project]\ndescription=Demo\ntype=Verdano\ntemplate_scenario=shared/templates/t.vdn\n"
                         "[recent]\nactive=other/Scenarios/src.vdn\n");
  editor.bind_to(parameters, 0, true, host);
  ASSERT_TRUE(host.bind_older(editor, parameters, nullptr, "Verdano project", project, editor.get_page_control(), true,
                              nullptr, "en"));
  editor.edit_new_scenario_name.set_text("copy");
  editor.checkbox_copy_active_scenario.set_checked(true);
  editor.scenario_create_button.click();
  const std::string copy = read_file(in("demo/Scenarios/copy.vdn")).value_or("");
  for (const char *line :
       {"\nweather_database=../../other/Database/w.zeb\n", "\nsoil=..\\..\\other\\Database\\s.VD_soil\n"})
    EXPECT_NE(copy.find(line), std::string::npos) << line << " in\n" << copy;
  editor.combinatorial_scenario_generation_button.click();
  const std::string generated = read_file(in("demo/Generated_scenarios/00001.vdn")).value_or("");
  for (const char *line : {"\nweather=../../shared/wx/w.zeb\n", "\nsoil=<Required (This must be selected)>\n"})
    EXPECT_NE(generated.find(line), std::string::npos) << line << " in\n" << generated;
}

TEST_F(TVerdano_project_form, ExploreScenariosOpensTheFolderOfThePageShown) {
  open("type=Verdano", 2, true);
  folder.make_folder("demo/Generated_scenarios");
  editor.update_view();
  struct Case {
    int page, list;
    std::string folder;
  };
  const Case cases[] = {
      {0, 0, "demo/Scenarios"}, {0, 1, "demo/Generated_scenarios"}, {1, 0, "demo"}, {3, 0, "demo/GIS"}, {4, 0, "demo"},
  };
  std::size_t count = 0;
  for (const Case &c : cases) {
    editor.project_pagecontrol.set_active_page_index(c.page);
    editor.pagecontrol_scenarios.set_active_page_index(c.list);
    editor.explore_scenarios_button.click();
    EXPECT_EQ(started_eventually(++count).back(), "VD_explorer [" + in(c.folder) + "]") << c.page << " " << c.list;
    EXPECT_TRUE(fs::is_directory(in(c.folder)));
  }
  open("type=Verdano", 3, true);
  editor.project_pagecontrol.set_active_page_index(2);
  editor.optimization_models_pagecontrol.set_active_page_index(0);
  editor.explore_scenarios_button.click();
  EXPECT_EQ(started_eventually(++count).back(), "VD_explorer [" + in("demo/Carbon_sequestration_optimization") + "]");
}

TEST_F(TVerdano_project_form, NoWindowsDrivePathOrExeNameReachesTheUser) {
  test_support::Environment_override environment;
  environment.set("VD_DRIVE_C", folder / "home");
  environment.set("XDG_DATA_HOME", folder / "data");
  Verdano_Kestrane_parameters defaults;  // the defaults of a new project
  parameters.cropping_system_model.set(defaults.cropping_system_model.text());
  parameters.STATSGO_path.set(defaults.STATSGO_path.text());
  parameters.comparison_output_options.set(defaults.comparison_output_options.text());
  open("type=Verdano", 2, true);
  editor.update_view();
  std::vector<std::string> texts = forms::captions_in_walk_order(host);
  for (const std::string &text :
       {editor.simulation_model_filebar.filename_edit.text(), editor.STATSGO_directory_edit.text(),
        std::string(parameters.comparison_output_options.text())})
    texts.push_back(text);
  for (const std::string &text : texts) {
    EXPECT_EQ(ORVEX::ascii::to_lower(text).find("c:\\"), std::string::npos) << text;
    EXPECT_EQ(ORVEX::ascii::to_lower(text).find(".exe"), std::string::npos) << text;
  }
  EXPECT_EQ(editor.STATSGO_directory_edit.text(), folder / "home/Simulation/Database/STATSGO");
  EXPECT_EQ(parameters.comparison_output_options.text(),
            folder / "home/Simulation/Database/Output/default.vd_output_options");
  EXPECT_EQ(editor.simulation_model_filebar.filename_edit.text(), "");  // none named: the suite's model runs
  // The buttons of programs not part of this suite say so.
  EXPECT_EQ(editor.view_output_button.hint(), "Starts the output manager Ostravine, which is not part of this suite.");
  EXPECT_EQ(editor.button_launch_VD_suite.hint(),
            "Starts the suite launcher VD_suite, which is not part of this suite.");
}

TEST_F(TVerdano_project_form, RendersEveryPageToScreenshots) {
  folder.write("demo/Scenarios/VDSAMPLE19/.Verdano_scenario", "[scenario]\n");  // listed by its folder's name
  open("type=Verdano", 2, true);
  folder.make_folder("demo/Generated_scenarios");
  editor.update_view();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Kestrane";
  fs::create_directories(shots);
  // At the host's own size the whole form shows, its bottom buttons too.
  host.set_client_size(804, 764);
  const char *pages[] = {"project_scenarios.png", "project_options.png", "project_optimization.png",
                         "project_GIS.png",       "project_tallies.png", "project_comparisons.png"};
  for (int page = 0; page < 6; ++page) {
    host.page_control_parameters_etc.set_active_page_index(0);
    editor.project_pagecontrol.set_active_page_index(page);
    ASSERT_TRUE(host.render_png((shots / pages[page]).string())) << pages[page];
  }
  const char *edit_pages[] = {"scenario_edit.png", "scenario_run.png", "scenario_reset.png", "scenario_analysis.png"};
  editor.project_pagecontrol.set_active_page_index(0);
  for (int page = 0; page < 4; ++page) {
    editor.edit_run_pagecontrol.set_active_page_index(page);
    ASSERT_TRUE(host.render_png((shots / edit_pages[page]).string())) << edit_pages[page];
  }
  // The host form's own pages, by their captions; the Details page with
  // each of its side pages.
  folder.write("demo/details.htm", "<h3>Demonstration project</h3><p>Two scenarios of irrigated wheat.</p>");
  for (int page = 1; page < host.page_control_parameters_etc.page_count(); ++page) {
    forms::Tab_sheet &sheet = host.page_control_parameters_etc.page(page);
    if (!sheet.tab_visible() && &sheet != &host.tabsheet_translation) continue;
    sheet.set_tab_visible(true);
    host.page_control_parameters_etc.set_active_page_index(page);
    if (&sheet == &host.tabsheet_details) {
      const char *side_pages[] = {"host_details_view.png", "host_details_edit.png", "host_details_external.png"};
      for (int side = 0; side < 3; ++side) {
        host.details_pages.choose_page(side);
        ASSERT_TRUE(host.render_png((shots / side_pages[side]).string()));
      }
      continue;
    }
    ASSERT_TRUE(host.render_png((shots / ("host_" + ORVEX::ascii::to_lower(sheet.caption()) + ".png")).string()));
  }
  setenv("XDG_DATA_HOME", in("data").c_str(), 1);
  forms::add_recent_document(project, "Verdano project", "text/plain");
  ORVEX::Smart_file_name chosen("noname.vdp");
  VD_suite::Trecent_file_selector_form selector(chosen, true);
  ASSERT_EQ(selector.recent_shelllistview.count(), 1);
  EXPECT_EQ(selector.recent_shelllistview.item(0), project);
  ASSERT_TRUE(selector.render_png((shots / "recent_file_selector.png").string()));
}

TEST_F(TVerdano_project_form, AGISProjectListsTheFieldsOfItsPolygonAttributeTable) {
  const std::string table = in("coverage.dbf");
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/coverage.dbf", table);
  open("type=GIS\n\n[GIS]\ncoverage_PAT_filename=" + table + "\npolygon_ID_attribute=CELL_ID", 0, false);
  EXPECT_EQ(editor.PAT_fields, (std::vector<std::string>{"CELL_ID", "MUID", "SOIL"}));
  EXPECT_EQ(editor.GIS_polygon_id_combo.item_index(), 0);
  EXPECT_TRUE(editor.groupbox_GIS_polygon_id.visible());
  EXPECT_TRUE(editor.MUID_found_note.visible());
  // A damaged table lists nothing and crashes nothing.
  folder.write("coverage.dbf", "\x03 not a table");
  editor.list_PAT_fields();
  editor.update_view();
  EXPECT_TRUE(editor.PAT_fields.empty());
  EXPECT_FALSE(editor.groupbox_GIS_polygon_id.visible());
  EXPECT_FALSE(editor.MUID_found_note.visible());
}

TEST_F(TVerdano_project_form, WithoutAProjectTheRecentSelectorAsksAndCancelEndsTheStart) {
  setenv("XDG_DATA_HOME", in("data").c_str(), 1);
  // Only project files are offered; Cancel is there, nothing is required.
  forms::add_recent_document(folder.write("notes.txt", "notes"), "Notes", "text/plain");
  forms::add_recent_document(folder.write("photo.png", "png"), "Photo", "image/png");
  project = folder.write("demo.vdp", "[project]\ntype=Verdano\n");
  forms::add_recent_document(project, "Verdano project", "text/plain");
  const std::string before = *read_file(project);
  forms::Dialog_script script;
  int listed = -1;
  bool cancel_shown = false, required_shown = true;
  script.expect_form([&](forms::Form &form) {
    auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
    listed = selector.recent_shelllistview.count();
    cancel_shown = selector.cancel_button.visible();
    required_shown = selector.label_existing.visible();
    selector.cancel_button.click();
  });
  EXPECT_EQ(choose_project_at_start(), "");
  EXPECT_EQ(listed, 1);
  EXPECT_TRUE(cancel_shown);
  EXPECT_FALSE(required_shown);
  script.expect_form([&](forms::Form &form) {
    auto &selector = dynamic_cast<VD_suite::Trecent_file_selector_form &>(form);
    selector.choose_recent(selector.recent_shelllistview.item(0));
  });
  EXPECT_EQ(choose_project_at_start(), project);
  EXPECT_EQ(*read_file(project), before);
  EXPECT_FALSE(fs::exists(in("config")));
}

// At close an ordinary project starts the suite launcher when one is at its
// place; an absent one is neither started nor named, and another type of
// project starts none.
TEST_F(TVerdano_project_form, AtCloseTheSuiteLauncherStartsOnlyWhenItIsThere) {
  test_support::Environment_override environment;
  for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "VD_DRIVE_C"})
    environment.set(name, folder / "home");
  folder.write("suite/Verdano/Kestrane", "");
  folder.write("suite/Verdano/Verdano_5", "");
  project = folder.write("demo.vdp", "[project]\ndescription=Demo\ntype=Verdano\n");
  VD_suite::Editor_start start = Kestrane::start;
  start.program_path = folder / "suite/Verdano/Kestrane";
  struct Case {
    std::vector<std::string> arguments;
    bool launcher_there;
  } cases[] = {{{"Kestrane", project}, false}, {{"Kestrane", project, "GIS"}, true}, {{"Kestrane", project}, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments.size() == 3 ? "GIS" : c.launcher_there ? "there" : "absent");
    if (c.launcher_there && !fs::is_symlink(in("suite/VD_suite")))
      fs::create_symlink(fs::path(SUITE_SOURCE_DIR) / "programs/Kestrane/testdata/stand_in", in("suite/VD_suite"));
    std::ostringstream out, errors;
    forms::run_after(0, [] { forms::quit_application(0); });
    EXPECT_EQ(VD_suite::run_parameter_editor(start, c.arguments, out, errors), 0);
    forms::resume_application();
    EXPECT_EQ(errors.str(), "");
  }
  // Only the last run started it (without an argument, as before).
  EXPECT_EQ(started_eventually(1), std::vector<std::string>{"VD_suite []"});
}

// The project and a type label are the command line's first two words,
// the screenshot's words apart: a type that is no label is refused, and so
// is a third word, before any window.
TEST(Project_type, TheCommandLineTakesAProjectThenATypeLabel) {
  test_support::Temporary_folder folder;
  const std::string shot = folder / "x.png";
  const std::string refused_type =
      "error: not a project type (Verdano, GIS, Watershed, Grazing or Brisquane): Forest\nusage: ";
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;
    std::string said;
  } cases[] = {
      {{"Kestrane"}, std::nullopt, ""},
      {{"Kestrane", "p.vdp"}, std::nullopt, ""},
      {{"Kestrane", "p.vdp", "grazing"}, std::nullopt, ""},
      {{"Kestrane", "p.vdp", "--screenshot", shot, "grazing"}, std::nullopt, ""},
      {{"Kestrane", "p.vdp", "Forest"}, 1, refused_type},
      {{"Kestrane", "--screenshot", shot, "p.vdp", "Forest"}, 1, refused_type},
      {{"Kestrane", "p.vdp", "GIS", "extra"}, 1, "error: a word too many: extra\nusage: "},
      {{"Kestrane", "p.vdp", "GIS", ""}, 1, "error: a word too many: \"\" (an empty word)\nusage: "},
      {{"Kestrane", "p.vdp", ""},
       1,
       "error: not a project type (Verdano, GIS, Watershed, Grazing or Brisquane): \"\" (an empty word)\nusage: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments.back());
    std::ostringstream out, errors;
    EXPECT_EQ(VD_suite::answer_command_line(Kestrane::start, c.arguments, out, errors), c.status);
    if (c.said.empty()) {
      EXPECT_EQ(errors.str(), "");
    } else {
      EXPECT_EQ(errors.str().substr(0, c.said.size()), c.said);
    }
  }
  EXPECT_FALSE(fs::exists(shot));
}

TEST(Project_type, LabelsMatchExactlyThenIgnoringCase) {
  EXPECT_EQ(project_type_from_label("GIS"), 1);
  EXPECT_EQ(project_type_from_label("grazing"), 3);
  EXPECT_EQ(project_type_from_label("Forest"), 0);
  EXPECT_EQ(project_type_from_label("Brisquane"), 4);
  // The command line refuses a word that is no label.
  EXPECT_EQ(project_type_labeled("watershed"), 2);
  EXPECT_EQ(project_type_labeled("Forest"), std::nullopt);
  EXPECT_EQ(project_type_labeled(""), std::nullopt);
  EXPECT_EQ(project_type_labels(), "Verdano, GIS, Watershed, Grazing or Brisquane");
}

}  // namespace
}  // namespace Kestrane
