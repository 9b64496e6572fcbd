#include "programs/Lumbreck/forms/lumbreck_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "orvex/application/profile_strings.h"
#include "orvex/application/testdata/stand_in_log.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/testdata/heard_dialogs.h"
#include "platform/os/testdata/temporary_folder.h"
#include "platform/os/testdata/wait_until.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using ORVEX::OS::Directory_entry_name_concrete;

// A suite in suite/ whose programs are stand-ins (each run appends a line to
// runs.log), the drive C: in C/ with the skeleton project and a projects
// folder holding one project and one plain folder.
class TForm_Lumbreck : public ::testing::Test {
protected:
  // Runs once, before the first test, so the application exists by the time SetUp makes a form.
  static void SetUpTestSuite() { forms::ensure_application(); }
  // The order matters: the form shows its projects folder as soon as it is made, so VD_DRIVE_C and
  // the folders below it must be in place before the constructor runs.
  void SetUp() override {
    environment.set("XDG_DATA_HOME", folder / "data");
    environment.set("VD_DRIVE_C", folder / "C");
    environment.set("STAND_IN_LOG", log);
    environment.set("STAND_IN_DELAY", std::nullopt);
    // Quorvane and Verdano_5 are left out on purpose: one test needs the crop editor to be absent,
    // and another adds Verdano_5 itself.
    for (const char *program :
         {"VD_explorer", "Verdano/Ambrovel", "Verdano/Brunnick", "Verdano/Lumbreck", "installation/Panterre"}) {
      // copy_file makes no folders, so the parent comes first: "installation/Panterre" needs
      // suite/installation.
      fs::create_directories(fs::path(folder / ("suite/" + std::string(program))).parent_path());
      // One binary is copied under each name, and a log line begins with the name it ran under;
      // that is how the tests tell which program was started.
      fs::copy_file(STAND_IN_PROGRAM, folder / ("suite/" + std::string(program)));
    }
    // New projects are made from this skeleton, so its Scenarios and Database/soil are the folders
    // later tests look for in the projects they create. A test that adds files of another database
    // kind needs that kind's folder here too.
    folder.write("C/Simulation/Projects/skeleton/.VD_project", "[project]\n");
    folder.make_folder("C/Simulation/Projects/skeleton/Scenarios");
    folder.make_folder("C/Simulation/Projects/skeleton/Database/soil");
    folder.write("C/Simulation/Projects/valley/.VD_project", "[project]\n");
    // Of valley's two scenarios only dry has an Output folder; the View Output button is enabled
    // for the one and disabled for the other.
    folder.make_folder("C/Simulation/Projects/valley/Scenarios/dry/Output");
    folder.write("C/Simulation/Projects/valley/Scenarios/dry/.Verdano_scenario", "[scenario]\n");
    folder.write("C/Simulation/Projects/valley/Scenarios/wet/.Verdano_scenario", "[scenario]\n");
    folder.make_folder("C/Simulation/Projects/valley/Database/weather");
    // Without a .VD_project file this is a plain folder: it is listed but cannot be selected as a
    // project.
    folder.make_folder("C/Simulation/Projects/notes");
    suite = std::make_unique<VD::Suite_Directory>(Directory_entry_name_concrete(folder / "suite", 4));
    // The program's folder as the install lays it: Verdano/, holding the
    // program file Lumbreck.
    form = std::make_unique<Lumbreck::TForm_Lumbreck>(*suite, Directory_entry_name_concrete(program_folder, 4), errors);
    // Replaces the desktop's program, so no test starts a real viewer. It answers true, meaning
    // started, so the form has no failure to report.
    form->open_with_desktop = [this](const std::string &document) {
      opened.push_back(document);
      return true;
    };
  }
  // The log grows through the whole test, so n counts lines from the test's start, not new ones:
  // after a first run the next check asks for 2 and gets both lines.
  std::string logged(std::size_t n) const { return test_support::stand_in_log(log, n); }
  // Clicks the entry by its full path and leaves it to the form to decide whether the folder
  // becomes the selected project.
  void select_project(const std::string &name) {
    form->shelllist_projects.click_item(folder / ("C/Simulation/Projects/" + name));
  }
  // Renders the form once the folder views have listed their folders.
  void render(const std::string &name) {
    // 30 rounds with a 10 ms pause give the views about 0.3 s; a picture taken straight away could
    // show empty lists, since the listings arrive through the message loop.
    for (int k = 0; k < 30; ++k) {
      forms::process_messages();
      ::usleep(10000);
    }
    EXPECT_TRUE(form->render_png((shots() / name).string()));
  }
  // The folder of the pictures, made by whichever test comes first.
  static fs::path shots() {
    // This local name hides the fixture's temporary folder: the pictures go under SCREENSHOT_DIR,
    // outside the tree made for the test.
    const fs::path folder = fs::path(SCREENSHOT_DIR) / "Lumbreck";
    // A folder that is already there is no error, so the tests can run in any order or alone.
    fs::create_directories(folder);
    return folder;
  }
  // Gives the full path as the form reports it: "valley/Scenarios" becomes
  // C/Simulation/Projects/valley/Scenarios below the temporary folder.
  std::string projects(const std::string &relative) const { return folder / ("C/Simulation/Projects/" + relative); }

  // The order of these members matters. log and program_folder are initialised from folder, so it
  // stands first; form stands after suite and errors, which it holds by reference, so it is
  // destroyed before them.
  test_support::Temporary_folder folder;
  const std::string log = folder / "runs.log";
  const std::string program_folder = folder / "suite/Verdano";
  test_support::Environment_override environment;
  // Selecting a project changes the working folder of the whole process, which outlasts the form;
  // this holds the folder the test began in. Being declared after folder, it is destroyed while
  // the temporary tree still exists.
  test_support::Working_folder stay{fs::current_path()};
  std::unique_ptr<VD::Suite_Directory> suite;
  std::ostringstream errors;
  std::unique_ptr<Lumbreck::TForm_Lumbreck> form;
  std::vector<std::string> opened;
};

TEST_F(TForm_Lumbreck, AMissingProjectsFolderListsNothingAndIsSaid) {
  // The working folder's subfolders are no projects.
  folder.make_folder("work/a");
  folder.make_folder("work/b");
  // Puts the process in a folder with two subfolders, so a list that fell back to the working
  // folder for a path it cannot find would show a and b and fail the check below.
  test_support::Working_folder in{folder / "work"};
  form->diredit_projects.set_text(folder / "missing/Projects");
  EXPECT_EQ(form->shelllist_projects.listed_names(), std::vector<std::string>());
  EXPECT_TRUE(form->label_projects_missing.visible());
  EXPECT_EQ(form->label_projects_missing.caption(),
            "The projects folder " + (folder / "missing/Projects") + " does not exist.");
  form->diredit_projects.set_text(folder / "C/Simulation/Projects");
  EXPECT_FALSE(form->label_projects_missing.visible());
  // Sorted, so that the check is on which folders are listed and not on their order.
  std::vector<std::string> listed = form->shelllist_projects.listed_names();
  std::sort(listed.begin(), listed.end());
  // notes is listed although it is no project: the list shows folders, and whether one is a
  // project is decided when it is selected.
  EXPECT_EQ(listed, std::vector<std::string>({"notes", "skeleton", "valley"}));
}

// Nothing is clicked before the checks, so they hold for the state the constructor leaves.
TEST_F(TForm_Lumbreck, StartsOnTheProjectPanel) {
  EXPECT_EQ(form->caption(), "Verdano Wizard");
  // ~/Simulation/Projects (drive C: is the home folder), by its full path.
  EXPECT_EQ(form->diredit_projects.text(), folder / "C/Simulation/Projects");
  EXPECT_TRUE(form->panel_creation.collapsed());
  EXPECT_TRUE(form->panel_project.visible());
  EXPECT_FALSE(form->groupbox_project_selected.visible());
  EXPECT_FALSE(form->panel_scenario_functions.visible());
  render("TForm_Lumbreck.png");
}

TEST_F(TForm_Lumbreck, AProjectIsSelectedOnlyWhenItIsOne) {
  // Nothing selected: the creation panel folds and the project panel shows.
  form->button_project_addClick();
  EXPECT_FALSE(form->panel_creation.collapsed());
  form->shelllist_projectsClick();
  EXPECT_TRUE(form->panel_creation.collapsed());
  EXPECT_TRUE(form->button_project_add.visible());
  EXPECT_TRUE(form->panel_project.visible());

  // A folder without the project marker leaves the project panel in place, so the user can go on
  // choosing.
  select_project("notes");
  EXPECT_TRUE(form->panel_project.visible());
  EXPECT_FALSE(form->groupbox_project_selected.visible());
  select_project("valley");
  EXPECT_FALSE(form->panel_project.visible());
  EXPECT_TRUE(form->groupbox_project_selected.visible());
  // The caption carries only the folder's own name, while selected_project keeps the full path
  // from which the scenario and database paths are checked below.
  EXPECT_EQ(form->groupbox_project_selected.caption(), "Select project :valley");
  EXPECT_EQ(form->selected_project, projects("valley"));
  // Selection also moves the process into the project folder.
  EXPECT_EQ(fs::current_path(), fs::path(projects("valley")));

  // A scenario without Output cannot show its output; clicking shows the functions.
  form->shelllist_project_scenarios.click_item(projects("valley/Scenarios/wet"));
  EXPECT_TRUE(form->panel_scenario_functions.visible());
  EXPECT_FALSE(form->button_scenario_output.enabled());
  form->shelllist_project_scenarios.click_item(projects("valley/Scenarios/dry"));
  EXPECT_TRUE(form->button_scenario_output.enabled());
  EXPECT_EQ(form->selected_scenario, projects("valley/Scenarios/dry"));
  form->button_scenario_outputClick();
  EXPECT_EQ(logged(1), "VD_explorer [" + projects("valley/Scenarios/dry/Output") + "] end\n");
  // A double click does the same as Edit, and the editor gets the scenario's folder. A newly
  // created scenario is opened by its .Verdano_scenario file instead.
  form->shelllist_project_scenarios.double_click_item(projects("valley/Scenarios/dry"));
  EXPECT_EQ(logged(2), "VD_explorer [" + projects("valley/Scenarios/dry/Output") + "] end\nAmbrovel [" +
                           projects("valley/Scenarios/dry") + "] end\n");
  render("TForm_Lumbreck_selected_project.png");

  // The close button and the VD Explorer button.
  EXPECT_FALSE(form->button_VD_explorer.on_click);
  EXPECT_EQ(form->button_VD_explorer.hint(), "The explorer program VD_explorer is not part of this suite.");
  form->button_close_projectClick();
  EXPECT_TRUE(form->panel_project.visible());
}

TEST_F(TForm_Lumbreck, ProjectsScenariosAndDatabaseFilesAreCreated) {
  std::vector<std::string> messages;
  // Answers each message with OK, so no dialog waits for a user, and keeps caption and text
  // together so that one comparison covers both.
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    messages.push_back(request.caption + ": " + request.text);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  form->button_project_addClick();
  // The name is still empty here, which gives the first of the two messages; "valley", which
  // exists already, gives the second.
  form->button_project_createClick();
  form->edit_project_name.set_text("valley");
  form->button_project_createClick();
  EXPECT_EQ(messages,
            std::vector<std::string>({"Project name required: A name must be entered to create a project.",
                                      "Unable to create project: A project with this name already exists in the target "
                                      "directory."}));
  // A refused name leaves the creation panel open, so the user can correct it in place.
  EXPECT_FALSE(form->panel_creation.collapsed());

  form->edit_project_name.set_text("hill");
  form->button_project_createClick();
  EXPECT_TRUE(fs::is_directory(projects("hill/Scenarios")));
  EXPECT_TRUE(form->groupbox_project_selected.visible());
  // Creating a project also selects it; the scenario and database steps that follow rely on this
  // and go into hill.
  EXPECT_EQ(form->groupbox_project_selected.caption(), "Select project :hill");
  EXPECT_TRUE(form->panel_creation.collapsed());
  EXPECT_EQ(ORVEX::OS_FS::read_profile_string(projects("hill/desktop.ini"), ".ShellClassInfo", "InfoTip"),
            "Verdano project");

  form->edit_scenario_name.set_text("irrigated");
  form->button_scenario_createClick();
  // Compared byte for byte: the form writes the marker with \r\n, unlike the markers SetUp writes
  // with \n.
  EXPECT_EQ(test_support::read_file(projects("hill/Scenarios/irrigated/.Verdano_scenario")), "[scenario]\r\n");
  EXPECT_EQ(logged(1), "Ambrovel [" + projects("hill/Scenarios/irrigated/.Verdano_scenario") + "] end\n");
  // Listed once the folder view has seen the new folder.
  std::vector<std::string> listed;
  // The condition keeps its latest listing in listed and ends the wait at the first one that is
  // not empty. Messages must be processed meanwhile, or the view would not take in the new folder.
  // The check that follows reports a wait that ran out.
  test_support::wait_until([&] { return !(listed = form->shelllist_project_scenarios.listed_names()).empty(); },
                           [] {
                             forms::process_messages();
                             ::usleep(10000);
                           });
  EXPECT_EQ(listed, std::vector<std::string>{"irrigated"});
  // The file's folder and its ending both come from the kind: loam as a soil becomes
  // Database/soil/loam.VD_soil.
  form->edit_add_filename.set_text("loam");
  form->panel_database_add_soilClick();
  EXPECT_EQ(logged(2), "Ambrovel [" + projects("hill/Scenarios/irrigated/.Verdano_scenario") + "] end\nBrunnick [" +
                           projects("hill/Database/soil/loam.VD_soil") + "] end\n");
  // The crop editor is not part of this suite: it is named, and where it would be.
  messages.clear();
  // The name is still loam, so the missing editor is the only thing left to complain about.
  form->panel_database_add_cropClick();
  EXPECT_EQ(messages, std::vector<std::string>({"Not part of this suite: The crop editor Quorvane is not part of this "
                                                "suite: it is not installed as " +
                                                (folder / "suite/Verdano/Quorvane") + "."}));
  messages.clear();
  // A name holding a path could put the file outside its database folder: "../escape" would land
  // in Database itself. It is refused as if no usable name had been given, and so is ".." as a
  // scenario name.
  form->edit_add_filename.set_text("../escape");
  form->panel_database_add_soilClick();
  form->edit_scenario_name.set_text("..");
  form->button_scenario_createClick();
  // Asserted rather than expected, because the next lines index both messages.
  ASSERT_EQ(messages.size(), 2u);
  // rfind with position 0 can match only at the start, so this checks how the message begins and
  // leaves the rest open.
  EXPECT_EQ(messages[0].rfind("File name required: ", 0), 0u);
  EXPECT_EQ(messages[1].rfind("Scenario name required: ", 0), 0u);
  // A scenario folder that cannot be made is named, not an empty program.
  messages.clear();
  // An ordinary file takes the name the scenario folder needs, so making the folder must fail.
  folder.write("C/Simulation/Projects/hill/Scenarios/blocked", "a file");
  form->edit_scenario_name.set_text("blocked");
  form->button_scenario_createClick();
  ASSERT_EQ(messages.size(), 1u);
  // Only the part up to the cause is compared; the cause itself follows the colon.
  EXPECT_EQ(messages[0].rfind(
                "Scenario not created: The scenario " + projects("hill/Scenarios/blocked") + " cannot be made: ", 0),
            0u)
      << messages[0];

  // Only fills in the template field. SetUp makes no example project, and the path is put there
  // all the same.
  form->button_copy_sampleClick();
  EXPECT_EQ(form->diredit_project_template.text(), folder / "C/Simulation/Projects/example");
  form->button_project_addClick();
  form->edit_project_name.set_text("river");
  render("TForm_Lumbreck_creation.png");
}

// Both scenario forms are listed and run, each in its own folder; a new
// scenario cannot take the name of a "<name>.vdn".
TEST_F(TForm_Lumbreck, TheScenarioListAndRunTakeBothScenarioForms) {
  std::vector<std::string> messages;
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    messages.push_back(request.caption + ": " + request.text);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  // Makes each log line also give the folder the program was started in, as "in [...]", which the
  // run checks below need.
  environment.set("STAND_IN_SHOW_FOLDER", "1");
  // Run starts this program, so it has to be in the suite before a scenario is run.
  fs::copy_file(STAND_IN_PROGRAM, folder / "suite/Verdano/Verdano_5");
  folder.write("C/Simulation/Projects/valley/Scenarios/base.vdn", "[scenario]\n");
  folder.write("C/Simulation/Projects/valley/Scenarios/dup.vdn", "[scenario]\n");
  folder.make_folder("C/Simulation/Projects/valley/Scenarios/dup/Output");  // dup.vdn's own folder
  folder.write("C/Simulation/Projects/valley/Scenarios/blocked.vdn", "[scenario]\n");
  folder.write("C/Simulation/Projects/valley/Scenarios/blocked", "a file in the folder's place");
  // Neither plain, a folder without a marker, nor notes.txt, a file with another ending, may
  // appear in the list.
  folder.make_folder("C/Simulation/Projects/valley/Scenarios/plain");
  folder.write("C/Simulation/Projects/valley/Scenarios/notes.txt", "");
  select_project("valley");
  forms::Shell_list_view &list = form->shelllist_project_scenarios;
  // The order is part of the check: scenario folders first, then the .vdn files. The folder dup is
  // left out, as it only holds the output of dup.vdn.
  EXPECT_EQ(list.listed_names(), std::vector<std::string>({"dry", "wet", "base.vdn", "blocked.vdn", "dup.vdn"}));

  // "View Output" by the scenario's folder of either form.
  list.click_item(projects("valley/Scenarios/base.vdn"));
  // base.vdn has no folder base yet, and so no output to show.
  EXPECT_FALSE(form->button_scenario_output.enabled());
  list.click_item(projects("valley/Scenarios/dup.vdn"));
  EXPECT_TRUE(form->button_scenario_output.enabled());
  form->button_scenario_outputClick();
  // The working folder is compared with its links resolved, since a process sees its real path,
  // while the argument is compared exactly as the form passed it.
  EXPECT_EQ(logged(1), "VD_explorer in [" + fs::canonical(folder.path()).string() + "/C/Simulation/Projects/valley] [" +
                           projects("valley/Scenarios/dup/Output") + "] end\n");

  // Run: in the scenario's folder (made for base.vdn), on the .vdn file or
  // on the scenario folder.
  const struct { const char *entry, *target, *in; } runs[] = {{"base.vdn", "base.vdn", "base"}, {"wet", "wet", "wet"}};
  // View Output has already logged one line. Each run adds one more, so the loop asks for 2 and
  // then 3.
  std::size_t lines = 1;
  for (const auto &run : runs) {
    list.click_item(projects("valley/Scenarios/") + run.entry);
    form->button_runClick();
    const std::string log_text = logged(++lines);
    // Cuts the log at the last start of Verdano_5, leaving only the newest run to compare.
    EXPECT_EQ(log_text.substr(log_text.rfind("Verdano_5")),
              "Verdano_5 in [" + fs::canonical(projects("valley/Scenarios/") + run.in).string() + "] [" +
                  projects("valley/Scenarios/") + run.target + "] end\n");
  }
  EXPECT_TRUE(messages.empty());
  list.click_item(projects("valley/Scenarios/blocked.vdn"));
  // This run needs a folder named blocked, where a file stands, so it ends in a message and logs
  // nothing; lines stays at 3 for the last check of the test.
  form->button_runClick();
  EXPECT_EQ(messages, std::vector<std::string>({"Scenarios not run: These scenarios were not run:\nThe scenario "
                                                "folder " +
                                                projects("valley/Scenarios/blocked") +
                                                " cannot be made: a file of that name is in its place."}));
  // base/ is base.vdn's folder now; still not a scenario of its own.
  EXPECT_EQ(list.listed_names(), std::vector<std::string>({"dry", "wet", "base.vdn", "blocked.vdn", "dup.vdn"}));
  render("TForm_Lumbreck_both_scenario_forms.png");

  // A new scenario named as a .vdn scenario (whatever the case) is refused, by name.
  for (const char *name : {"base", "DUP"}) {
    messages.clear();
    form->edit_scenario_name.set_text(name);
    form->button_scenario_createClick();
    // The message gives the holder as it is spelled on disk and the new name as it was typed, so
    // "DUP" is reported against dup.vdn.
    const std::string holder = std::string(name) == "base" ? "base.vdn" : "dup.vdn";
    EXPECT_EQ(messages,
              std::vector<std::string>({"Scenario not created: The scenario " + projects("valley/Scenarios/" + holder) +
                                        " already holds the name " + name + ": choose another name."}));
  }
  // The folder base exists by now, made by the run above, so the missing marker is what shows that
  // no scenario was created in it.
  EXPECT_FALSE(fs::exists(projects("valley/Scenarios/base/.Verdano_scenario")));
  // Creating a scenario opens it in Ambrovel, so no such line means that neither refused name got
  // that far.
  EXPECT_EQ(logged(lines).find("Ambrovel"), std::string::npos);
}

TEST_F(TForm_Lumbreck, WithoutASelectedProjectNothingIsCreatedOrStarted) {
  std::vector<std::string> messages;
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    messages.push_back(request.caption + ": " + request.text);
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  // Nothing selected, or a folder that is no project: Cancel goes back to
  // the project panel, and every project action makes nothing.
  for (const char *clicked : {"", "notes"}) {
    SCOPED_TRACE(clicked);
    messages.clear();
    // The first pass clicks nothing and the second clicks the plain folder; both must leave the
    // selection empty.
    if (*clicked) select_project(clicked);
    EXPECT_EQ(form->selected_project, "");
    form->button_project_addClick();
    form->button_project_create_cancelClick();
    EXPECT_TRUE(form->panel_project.visible());
    EXPECT_FALSE(form->groupbox_project_selected.visible());
    form->edit_add_filename.set_text("loam");
    form->panel_database_add_soilClick();
    form->panel_database_add_weatherClick();
    form->panel_database_add_rotationClick();
    form->button_project_exploreClick();
    form->edit_scenario_name.set_text("S1");
    form->button_scenario_createClick();
    EXPECT_FALSE(fs::exists(log));
    // One message each for soil, weather, rotation, explore and scenario creation; Add project and
    // Cancel give none.
    ASSERT_EQ(messages.size(), 5u);
    for (const std::string &message : messages)
      EXPECT_EQ(message,
                "No project selected: A project must be selected first: choose one in the project list or create one.");
  }
  EXPECT_TRUE(fs::is_empty(projects("notes")));
  // An empty selected project joined with "/Scenarios/S1" would point at the root of the file
  // system.
  EXPECT_FALSE(fs::exists("/Scenarios/S1"));
  // A project selected, then a plain folder clicked: that project is left.
  select_project("valley");
  EXPECT_EQ(form->selected_project, projects("valley"));
  select_project("notes");
  EXPECT_EQ(form->selected_project, "");
  EXPECT_EQ(fs::current_path(), fs::path(projects("valley")));  // the engine stays where it was
}

// A project the project editor saved, with a section the wizard does not
// know: selecting it, Add project and Cancel change nothing, and Create
// makes the scenario in that project only.
TEST_F(TForm_Lumbreck, ASelectedProjectIsKeptAsItIsAndGetsTheNewScenario) {
  const std::string marker = projects("valley/.VD_project");
  // Holds sections the fixture's short marker lacks, so a form that rewrote the file from what it
  // knows would lose them.
  const std::string text =
      "[version]\nmajor=4\nrelease=14\nminor=4\n\n[project]\ndescription=Valley\ntype=Verdano\n\n[recent]\nactive="
      "Scenarios/dry/.Verdano_scenario\n\n[field_notes]\nplot=north\n";
  folder.write("C/Simulation/Projects/valley/.VD_project", text);
  select_project("valley");
  form->button_project_addClick();
  // With a project selected, Cancel goes back to that project's group and not to the project
  // panel.
  form->button_project_create_cancelClick();
  EXPECT_TRUE(form->groupbox_project_selected.visible());
  EXPECT_EQ(form->groupbox_project_selected.caption(), "Select project :valley");
  form->edit_scenario_name.set_text("S1");
  form->button_scenario_createClick();
  EXPECT_TRUE(fs::is_regular_file(projects("valley/Scenarios/S1/.Verdano_scenario")));
  EXPECT_EQ(logged(1), "Ambrovel [" + projects("valley/Scenarios/S1/.Verdano_scenario") + "] end\n");
  // The whole text is compared, so even a changed line ending would be noticed.
  EXPECT_EQ(test_support::read_file(marker), text);
  EXPECT_TRUE(fs::is_empty(projects("notes")));
  // The scenario must not land in the template or in another folder of the list either.
  EXPECT_FALSE(fs::exists(projects("skeleton/Scenarios/S1")));
}

// What stands where the projects folder should be is said, the name as
// typed when its designator names no folder; nothing is listed.
TEST_F(TForm_Lumbreck, AProjectsFolderThatIsNoFolderIsSaidWithItsCause) {
  folder.write("file/Projects", "a file");
  // A FIFO is neither a folder nor a regular file, and opening one to read can block until a
  // writer comes, so the form has to recognise it by its type.
  ASSERT_EQ(::mkfifo((folder / "Projects.fifo").c_str(), 0600), 0);
  folder.make_folder("loop");
  // The link points at itself, so following it ends in the system's link loop error and not in
  // "does not exist".
  fs::create_directory_symlink(folder / "loop/Projects", folder / "loop/Projects");
  // Unset, so that the designator $NOSUCHVAR: cannot lead to any folder.
  environment.set("NOSUCHVAR", std::nullopt);
  // Each cause has its own wording. The last case goes through the regular file as if it were a
  // folder, which the system reports as "Not a directory".
  const struct {
    std::string typed, said;
  } cases[] = {
      {"$NOSUCHVAR:/x", "The folder $NOSUCHVAR:/x cannot be found: its leading designator names no folder."},
      {folder / "missing", "The projects folder " + (folder / "missing") + " does not exist."},
      {folder / "file/Projects",
       "The projects folder " + (folder / "file/Projects") + " is not a folder: a regular file."},
      {folder / "Projects.fifo", "The projects folder " + (folder / "Projects.fifo") + " is not a folder: a FIFO."},
      {folder / "loop/Projects", "The projects folder " + (folder / "loop/Projects") + " is a link in a loop."},
      {folder / "file/Projects/more",
       "The projects folder " + (folder / "file/Projects/more") + " cannot be reached: Not a directory."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    // The same form takes the paths one after another, so each caption must replace the one before
    // it.
    form->diredit_projects.set_text(c.typed);
    EXPECT_TRUE(form->label_projects_missing.visible());
    EXPECT_EQ(form->label_projects_missing.caption(), c.said);
    EXPECT_EQ(form->shelllist_projects.listed_names(), std::vector<std::string>());
  }
  // Nor once the model's listings have come in and the form is shown.
  const std::pair<const char *, const char *> shown[] = {
      {"file/Projects", "TForm_Lumbreck_projects_folder_is_a_file.png"},
      {"Projects.fifo", "TForm_Lumbreck_projects_folder_is_a_FIFO.png"},
      {"loop/Projects", "TForm_Lumbreck_projects_folder_is_a_link_loop.png"}};
  for (const auto &[name, shot] : shown) {
    form->diredit_projects.set_text(folder / name);
    render(shot);
    EXPECT_EQ(form->shelllist_projects.listed_names(), std::vector<std::string>()) << name;
  }
}

TEST_F(TForm_Lumbreck, AProjectIsCreatedInAProjectsFolderThatDoesNotExistYet) {
  // Creation must pass without any message here. A dialog is recorded as a failure and still
  // answered, so the test goes on; the return type is written out because a braced list alone
  // gives the lambda none.
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) -> forms::Dialog_answer {
    ADD_FAILURE() << request.caption << ": " << request.text;
    return {forms::Modal_result::ok, {}};
  });
  // Neither elsewhere nor its Projects exists, so creating the project has to make the folders
  // above it as well.
  form->diredit_projects.set_text(folder / "elsewhere/Projects");
  form->button_project_addClick();
  form->edit_project_name.set_text("river");
  form->button_project_createClick();
  EXPECT_TRUE(fs::is_directory(folder / "elsewhere/Projects/river/Scenarios"));
  EXPECT_TRUE(fs::is_directory(folder / "elsewhere/Projects/river/Database/soil"));
  EXPECT_EQ(form->selected_project, folder / "elsewhere/Projects/river");
  // Listed at once, the projects folder no longer said to be missing.
  EXPECT_EQ(form->shelllist_projects.listed_names(), std::vector<std::string>{"river"});
  EXPECT_EQ(form->shelllist_projects.selected_paths(), std::vector<std::string>{folder / "elsewhere/Projects/river"});
  EXPECT_FALSE(form->label_projects_missing.visible());
  // Goes back to the project panel, so the picture shows the list with the new project in it.
  form->button_close_projectClick();
  render("TForm_Lumbreck_created_project_listed.png");
  // A leading "~" stands for the home folder, "$NAME:" for the folder found
  // through the variable NAME.
  environment.set("HOME", folder / "home");
  // The variable does not name the folder that holds Projects/river: that is elsewhere, three
  // levels up from river/Scenarios. The creation below must still go through without a message.
  environment.set("LUMBRECK_TEST_PATH", folder / "elsewhere/Projects/river/Scenarios");
  form->diredit_projects.set_text("~/Projects");
  form->diredit_project_template.set_text("$LUMBRECK_TEST_PATH:/Projects/river");
  form->button_project_addClick();
  form->edit_project_name.set_text("brook");
  form->button_project_createClick();
  // The home folder does not exist beforehand either and is made along with the project.
  EXPECT_TRUE(fs::is_directory(folder / "home/Projects/brook/Scenarios"));
  EXPECT_EQ(form->selected_project, folder / "home/Projects/brook");
}

TEST_F(TForm_Lumbreck, UpdateAsksThenStartsTheUpdaterAndCloses) {
  // Shown first, because a form that had not been shown would be invisible at the end whether or
  // not it closed.
  form->show();
  std::vector<std::string> asked;
  // The hook captures this by reference, so changing it between the clicks changes the user's
  // answer from No to Yes.
  forms::Modal_result answer = forms::Modal_result::no;
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    asked.push_back(request.caption + ": " + request.text);
    return forms::Dialog_answer{answer, {}};
  });
  form->button_updateClick();
  EXPECT_TRUE(form->visible());
  answer = forms::Modal_result::yes;
  form->button_updateClick();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0],
            "Close all other programs: To ensure all programs are updated:\nWhen the update utility starts,\nclose all "
            "other programs related to this suite\n(The wizard window will close)\n\nContinue?");
  // Exactly one line after two clicks: the one answered No started nothing. The updater gets no
  // target, so the line has no brackets.
  EXPECT_EQ(logged(1), "Panterre end\n");
  EXPECT_FALSE(form->visible());
}

// The documents lie in the program's folder (a folder named like the
// program only where one was made there); one that is not installed is said
// by its path, and nothing is opened.
TEST_F(TForm_Lumbreck, TheDocumentButtonsOpenTheInstalledDocumentsOrSayWhereNoneIs) {
  forms::Dialog_script dialogs;
  // One message is allowed for each of the three buttons; the later clicks, with the documents in
  // place, must add none.
  for (int i = 0; i < 3; ++i) dialogs.expect_message(forms::Modal_result::ok);
  form->show();
  form->button_tutorialClick();
  form->button_infoClick();
  form->button_helpClick();
  EXPECT_EQ(opened, std::vector<std::string>());
  std::vector<std::string> said;
  for (const forms::Dialog_request &request : dialogs.seen) said.push_back(request.text);
  EXPECT_EQ(said,
            (std::vector<std::string>{
                "The tutorial " + program_folder +
                    "/tutorial is not installed: this suite installs no "
                    "documentation.",
                "The manual " + program_folder + "/manual is not installed: this suite installs no documentation.",
                "The help " + program_folder + "/help is not installed: this suite installs no documentation."}));
  // Asserted, since the first dialog seen is drawn next.
  ASSERT_EQ(dialogs.seen.size(), 3u);
  EXPECT_TRUE(
      forms::render_message_png(dialogs.seen[0], (shots() / "TForm_Lumbreck_document_not_installed.png").string()));

  // Empty files are enough: the form looks for the document and leaves its content to the program
  // that opens it.
  for (const char *document : {"tutorial", "manual", "help"})
    folder.write("suite/Verdano/" + std::string(document), "");
  form->button_tutorialClick();
  form->button_infoClick();
  form->button_helpClick();
  EXPECT_EQ(opened, (std::vector<std::string>{program_folder + "/tutorial", program_folder + "/manual",
                                              program_folder + "/help"}));
  EXPECT_EQ(dialogs.seen.size(), 3u);
}

// The form's own opener, one that starts and fails and none on PATH: each
// document button gives one message naming the document and the cause.
TEST_F(TForm_Lumbreck, EachDocumentOpenerThatFailsOrIsMissingIsSaidOnce) {
  // A new form is made because SetUp replaced the opener of the first one; this one keeps its own.
  form = std::make_unique<Lumbreck::TForm_Lumbreck>(*suite, Directory_entry_name_concrete(program_folder, 4), errors);
  for (const char *document : {"tutorial", "manual", "help"})
    folder.write("suite/Verdano/" + std::string(document), "");
  // Writes two lines and ends with status 3. Only the second line may appear in the message, as
  // the form reports the last line the program wrote.
  folder.write("bin/xdg-open",
               "#!/bin/sh\necho \"first line\" >&2\necho \"xdg-open: no method available for opening $1\" >&2\n"
               "exit 3\n");
  // Without permission to execute, the script could not be started and the first case would turn
  // into the second.
  ASSERT_EQ(::chmod((folder / "bin/xdg-open").c_str(), 0700), 0);
  const struct {
    std::string path;
    // Builds the expected message. A program that started and failed is reported by its status and
    // last line, one that was not found by the document's kind and the missing program.
    std::function<std::string(const std::string &kind, const std::string &document)> said;
  } openers[] = {
      {(folder / "bin") + ":/usr/bin:/bin",
       [](const std::string &, const std::string &document) {
         return "The file " + document +
                " was not opened: xdg-open ended with status 3: xdg-open: no method "
                "available for opening " +
                document + ".";
       }},
      {folder / "no programs",
       [](const std::string &kind, const std::string &document) {
         return "The " + kind + " " + document + " could not be opened (no executable program \"xdg-open\" found).";
       }},
  };
  for (const auto &o : openers) {
    SCOPED_TRACE(o.path);
    // Changed after the form was made and again between the passes, so the opener has to be looked
    // up at each click and not once in the constructor. In the first pass bin comes first and
    // hides any installed xdg-open; in the second the folder does not exist.
    environment.set("PATH", o.path);
    forms::Dialog_script dialogs;
    for (int i = 0; i < 3; ++i) dialogs.expect_message(forms::Modal_result::ok);
    form->button_tutorialClick();
    form->button_infoClick();
    form->button_helpClick();
    std::vector<std::string> expected;
    for (const char *kind : {"tutorial", "manual", "help"})
      expected.push_back(o.said(kind, program_folder + "/" + kind));
    // The three openers run side by side and may end in any order, so the messages are compared as
    // sorted lists.
    EXPECT_EQ(test_support::heard_dialogs(dialogs, 3), test_support::sorted(expected));
  }
}

}  // namespace
