/*
 * Builds the wizard's window and answers its clicks by handing the work to the engine, the suite's
 * project creation or the desktop. The projects folder field feeds the project list; choosing a
 * project there sets selected_project and the engine's current folder, fills the scenario list and
 * swaps the project panel for the selected project's group. Most scenario buttons act on
 * selected_scenario, the entry last clicked, while a run takes the whole list selection. Handlers
 * that create something inside a project first check that the folder still is one. Programs that
 * fail to start are reported through one shared method, which asks the engine for the name.
 */
#include "programs/Lumbreck/forms/lumbreck_form.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "VD_suite/explorer/project_creation.h"
#include "Verdano/source/scenario_forms.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/OS/special_prefixes.h"
#include "orvex/application/outside_programs.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Lumbreck {
namespace {

using ORVEX::OS::Directory_entry_name_concrete;

constexpr const char *update_question =
    "To ensure all programs are updated:\nWhen the update utility starts,\nclose all other programs related to this "
    "suite\n(The wizard window will close)\n\nContinue?";
constexpr const char *folder_translations_hint =
    "This selection lets you set the name of the directory to one of the translated langauges, or to any name you "
    "enter.";

// Gives the last part of a path without its extension, for captions. "/p/demo/" gives "demo"
// because trailing separators go first, "/p/a.b" gives "a", and "/p/.x" stays ".x" because a dot
// in front starts a name and not an extension. Both kinds of slash separate.
std::string name_of(const std::string &path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  const std::size_t slash = trimmed.find_last_of("/\\");
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Directory_entry_name_concrete folder_name(const std::string &path) {
  return Directory_entry_name_concrete(path, ORVEX::OS::entry_type_directory);
}

// A list entry's "Output" folder: in the scenario's folder of either form.
std::string output_folder_of(const std::string &entry) {
  return Verdano::scenario_output_folder_of(Verdano::scenario_file_of_entry(entry)).string();
}

// Removes one pair of quotes, and only when both ends have one. The size test keeps a text that is
// a single quote from being counted as its own opening and closing mark.
std::string unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

TForm_Lumbreck::TForm_Lumbreck(VD::Suite_Directory &suite_, const ORVEX::OS::Directory_entry_name &program_folder_,
                               std::ostream &errors_)
    : forms::Form("Verdano Wizard", Arrangement::horizontal),
      engine(suite_),
      suite(suite_),
      program_folder(program_folder_.c_str()),
      errors(errors_) {
  // The web page and the documents are both opened through this function object, so replacing it
  // redirects both.
  open_with_desktop = [this](const std::string &document) { return opener.open(document); };
  // An unset variable leaves the address empty, and image_titleClick then says so and opens
  // nothing.
  web_page_address = platform::os::environment_variable("LUMBRECK_WEB_PAGE").value_or("");
  // Several scenarios run one after the other while the window stays painted.
  engine.wait_for = [](const std::vector<std::string> &argv, const std::string &folder) {
    return forms::run_program_waiting(argv, folder);
  };
  engine.text_editor_command = [](const std::string &file) { return forms::shell::viewer_command(file); };
  build();

  // Start: the default projects folder, the creation panel folded, the
  // project panel shown and the selected project's group hidden.
  diredit_projects.set_text(VD_suite::default_projects_folder());
  panel_creation.set_collapsed(true);
  groupbox_project_selected.set_visible(false);
  panel_scenario_functions.set_visible(false);
}

// Runs once, from the constructor, before the starting state is set. Both panel_project and
// groupbox_project_selected go into left_area, where show_selected_group later shows one of the
// two at a time.
void TForm_Lumbreck::build() {
  set_name("TForm_Lumbreck");
  set_client_size(792, 466);
  set_position(Position::screen_center);

  // ---- the project panel ----
  panel_project.set_name("panel_project");
  panel_projects_folder.set_name("panel_projects_folder");
  panel_projects_folder.set_hint("Any folder can store projects");
  diredit_projects.set_name("diredit_projects");
  diredit_projects.set_empty_text("master Simulation\\Projects folder");
  diredit_projects.on_change = [this] { diredit_projectsChange(); };
  panel_projects_folder.add(label_projects_folder);
  panel_projects_folder.add(diredit_projects, 1);
  panel_project.add(panel_projects_folder);
  shelllist_projects.set_name("shelllist_projects");
  shelllist_projects.set_folders_only(true);
  shelllist_projects.set_multi_select(false);
  shelllist_projects.on_change = [this] { shelllist_projectsChange(); };
  shelllist_projects.on_click = [this] { shelllist_projectsClick(); };
  shelllist_projects.on_dbl_click = [this] { shelllist_projectsDblClick(); };
  panel_project.add(shelllist_projects, 1);
  // Stays hidden until diredit_projectsChange finds something wrong with the projects folder and
  // writes the reason here.
  label_projects_missing.set_name("label_projects_missing");
  label_projects_missing.set_word_wrap(true);
  label_projects_missing.set_visible(false);
  panel_project.add(label_projects_missing);
  button_project_add.set_name("button_project_add");
  button_project_add.on_click = [this] { button_project_addClick(); };
  button_project_explore.set_name("button_project_explore");
  button_project_explore.set_hint(VD::outside_program_note("VD_explorer"));
  button_project_explore.on_click = [this] { button_project_exploreClick(); };
  project_buttons.add(button_project_add);
  project_buttons.add(button_project_explore);
  project_buttons.add_stretch();
  panel_project.add(project_buttons);

  panel_creation.set_name("panel_creation");
  label_project_name.set_name("label_project_name");
  edit_project_name.set_name("edit_project_name");
  edit_project_name.set_empty_text("valid directory name is required");
  project_name_row.add(label_project_name);
  project_name_row.add(edit_project_name, 1);
  panel_creation.add(project_name_row);
  group_project_template.set_name("group_project_template");
  diredit_project_template.set_name("diredit_project_template");
  diredit_project_template.set_hint(
      "Select an existing project directory to copy.  (Leave blank to simply create the default directory "
      "structure)");
  diredit_project_template.set_empty_text("empty project directory structure");
  button_copy_sample.set_name("button_copy_sample");
  button_copy_sample.set_hint("Install the example project parameter files into the created project");
  button_copy_sample.on_click = [this] { button_copy_sampleClick(); };
  group_project_template.add(label_project_template);
  group_project_template.add(diredit_project_template, 1);
  group_project_template.add(button_copy_sample);
  panel_creation.add(group_project_template);
  button_project_create.set_name("button_project_create");
  button_project_create.on_click = [this] { button_project_createClick(); };
  button_project_create_cancel.set_name("button_project_create_cancel");
  button_project_create_cancel.on_click = [this] { button_project_create_cancelClick(); };
  creation_buttons.add(button_project_create);
  creation_buttons.add(button_project_create_cancel);
  creation_buttons.add_stretch();
  panel_creation.add(creation_buttons);
  panel_project.add(panel_creation);
  left_area.add(panel_project, 1);

  // ---- the selected project ----
  groupbox_project_selected.set_name("groupbox_project_selected");
  button_close_project.set_name("button_close_project");
  button_close_project.set_hint("Close project scenarios and database");
  button_close_project.on_click = [this] { button_close_projectClick(); };
  scenarios_heading.add(label_scenarios, 1);
  scenarios_heading.add(button_close_project);
  scenarios_column.add(scenarios_heading);
  shelllist_project_scenarios.set_name("shelllist_project_scenarios");
  // Both scenario forms: "<name>.vdn" files and folders holding the scenario file.
  shelllist_project_scenarios.set_entry_filter(
      [](const std::string &entry) { return Verdano::is_scenario_entry(entry); });
  // Several scenarios can be selected because button_runClick runs the whole selection. Editing,
  // exploring and showing the output use only the single entry kept in selected_scenario.
  shelllist_project_scenarios.set_multi_select(true);
  shelllist_project_scenarios.on_change = [this] { shelllist_project_scenariosChange(); };
  shelllist_project_scenarios.on_click = [this] { shelllist_project_scenariosClick(); };
  shelllist_project_scenarios.on_dbl_click = [this] { shelllist_project_scenariosDblClick(); };
  // The lists take the height the window has; they do not grow it.
  shelllist_project_scenarios.set_size_from_layout(120, 60);
  scenarios_column.add(shelllist_project_scenarios, 1);
  panel_scenario_functions.set_name("panel_scenario_functions");
  button_run.set_name("button_run");
  button_run.on_click = [this] { button_runClick(); };
  button_edit.set_name("button_edit");
  button_edit.on_click = [this] { button_editClick(); };
  button_explorer_scenario.set_name("button_explorer_scenario");
  button_explorer_scenario.set_hint(VD::outside_program_note("VD_explorer"));
  button_explorer_scenario.on_click = [this] { button_explorer_scenarioClick(); };
  button_scenario_output.set_name("button_scenario_output");
  button_scenario_output.set_hint(VD::outside_program_note("VD_explorer"));
  button_scenario_output.on_click = [this] { button_scenario_outputClick(); };
  for (forms::Button *button : {&button_run, &button_edit, &button_explorer_scenario, &button_scenario_output})
    panel_scenario_functions.add(*button);
  scenarios_column.add(panel_scenario_functions);
  edit_scenario_name.set_name("edit_scenario_name");
  edit_scenario_name.set_empty_text("scenario name");
  button_scenario_create.set_name("button_scenario_create");
  button_scenario_create.on_click = [this] { button_scenario_createClick(); };
  scenario_creation.add(label_scenario_name);
  scenario_creation.add(edit_scenario_name, 1);
  scenario_creation.add(button_scenario_create);
  scenarios_column.add(scenario_creation);
  groupbox_project_selected.add(scenarios_column, 1);

  panel_database.set_name("panel_database");
  label_database.set_font_bold(true);
  panel_database.add(label_database);
  shelltree_database.set_name("shelltree_database");
  shelltree_database.set_size_from_layout(120, 60);
  panel_database.add(shelltree_database, 1);
  label_add_filename.set_name("label_add_filename");
  edit_add_filename.set_name("edit_add_filename");
  edit_add_filename.set_hint(
      "The file with this name of the type specified will be created in the database when an add button is "
      "clicked.");
  edit_add_filename.set_empty_text("Enter name of new file to create");
  panel_database.add(label_add_filename);
  panel_database.add(edit_add_filename);
  // One row for each kind of database file, so that all five get the same wiring. The rows hold
  // references to the form's own controls, and the handlers are copied into those controls, so
  // nothing needs the table once build has returned.
  struct Kind {
    forms::Panel &panel;
    forms::Image &image;
    forms::Combo_box &combo;
    const char *name;
    std::function<void()> handler;
    forms::Group_box &group;
  };
  const Kind kinds[] = {
      {panel_database_add_weather, image_database_add_weather, combo_box_database_weather, "weather",
       [this] { panel_database_add_weatherClick(); }, group_environment},
      {panel_database_add_soil, image_database_add_soil, combo_box_database_soil, "soil",
       [this] { panel_database_add_soilClick(); }, group_environment},
      {panel_database_add_crop, image_database_add_crop, combo_box_database_crop, "crop",
       [this] { panel_database_add_cropClick(); }, group_cropping_system},
      {panel_database_add_management, image_database_add_management, combo_box_database_management, "management",
       [this] { panel_database_add_managementClick(); }, group_cropping_system},
      {panel_database_add_rotation, image_database_add_rotation, combo_box_database_rotation, "rotation",
       [this] { panel_database_add_rotationClick(); }, group_cropping_system},
  };
  for (const Kind &kind : kinds) {
    kind.panel.set_name(std::string("panel_database_add_") + kind.name);
    kind.image.set_name(std::string("image_database_add_") + kind.name);
    kind.combo.set_name(std::string("combo_box_database_") + kind.name);
    kind.combo.set_hint(folder_translations_hint);
    kind.combo.set_visible(false);
    kind.panel.set_bevel(forms::Panel::Bevel::raised);
    // Each caption in full, none squeezed to it.
    const std::string_view name = kind.name;
    kind.panel.set_minimum_width(name == "management" ? 80 : name == "rotation" ? 62 : 46);
    kind.panel.on_click = kind.handler;
    // The picture lies on the panel and carries the same handler, so a click on either one adds
    // the file.
    kind.image.on_click = kind.handler;
    kind.panel.add(kind.image);
    kind.panel.add(kind.combo);
    kind.group.add(kind.panel, 1);
  }
  panel_database_add_crop.set_hint(VD::outside_program_note("Quorvane"));
  panel_database_add_management.set_hint(VD::outside_program_note("Vellamour"));
  group_environment.set_name("group_environment");
  group_cropping_system.set_name("group_cropping_system");
  panel_database.add(group_environment);
  panel_database.add(group_cropping_system);
  groupbox_project_selected.add(panel_database);  // as wide as its buttons ask; the scenarios take the rest
  left_area.add(groupbox_project_selected, 1);
  add(left_area, 1);

  // ---- the right column ----
  right_column.set_name("right_column");
  image_title.set_name("image_title");
  image_title.set_hint("Open Verdano Web page");
  image_title.set_font_bold(true);
  image_title.set_font_height(-19);
  image_title.on_click = [this] { image_titleClick(); };
  right_column.add(image_title);
  // The same table technique for the picture buttons: references to members, with each handler
  // copied into its button before the local table ends.
  const struct {
    forms::Speed_button &button;
    const char *name;
    const char *hint;
    std::function<void()> handler;
  } pictures[] = {
      {button_tutorial, "button_tutorial", "Display available tutorials", [this] { button_tutorialClick(); }},
      {button_info, "button_info", "Display manuals", [this] { button_infoClick(); }},
      {button_help, "button_help", "Display help", [this] { button_helpClick(); }},
      {button_update, "button_update", "Update VD suite", [this] { button_updateClick(); }},
  };
  for (const auto &picture : pictures) {
    picture.button.set_name(picture.name);
    picture.button.set_hint(picture.hint);
    picture.button.on_click = picture.handler;
    right_column.add(picture.button);
  }
  right_column.add_stretch();
  button_VD_explorer.set_name("button_VD_explorer");
  button_VD_explorer.set_hint(VD::not_part_of_suite("VD_explorer") + ".");  // it has no action
  right_column.add(button_VD_explorer);
  button_close.set_name("button_close");
  button_close.on_click = [this] { button_closeClick(); };
  right_column.add(button_close);
  add(right_column);
}

// Tells a program that is known not to belong to the suite from one that should have started but
// did not. The name comes from the engine's record of the failure, so call this directly after the
// failed request, before another start can change that record.
void TForm_Lumbreck::report_failed_start() {
  if (const auto missing = VD::missing_outside_program(engine.get_failed_program())) {
    forms::message_box(*missing, "Not part of this suite");
    return;
  }
  forms::message_box("The program " + engine.get_failed_program() + " could not be started.", "Program not started");
}

// The target's type is left undetermined because callers pass different things: a project folder,
// a scenario that may be a file or a folder, or an output folder. A failed start is reported here,
// so callers have nothing to check.
void TForm_Lumbreck::start_on(const ORVEX::OS::Directory_entry_name &program, const std::string &target) {
  if (!engine.invoke_on(program, Directory_entry_name_concrete(target, ORVEX::OS::entry_type_undetermined), L"", false,
                        true))
    report_failed_start();
}

// Keeps the two parts of the left area exact opposites. It leaves selected_project alone, so
// hiding the group does not forget the project.
void TForm_Lumbreck::show_selected_group(bool shown) {
  groupbox_project_selected.set_visible(shown);
  panel_project.set_visible(!shown);
}

// Turns typed text into a folder path. Text without a leading designator comes back unchanged and
// is not checked for existence. With a designator, the result is the folder found for it, or
// nullopt when it names none, which callers must treat as an error and not as an empty path.
std::optional<std::string> TForm_Lumbreck::designated_folder(const std::string &text) const {
  const std::wstring name = ORVEX::OS::widened(text.c_str());
  const ORVEX::OS::Special_prefix_table &prefixes = ORVEX::OS::wizard_special_prefixes();
  if (!ORVEX::OS::has_special_prefix(name, prefixes)) return text;
  const ORVEX::OS::Entry_name_owned resolved =
      ORVEX::OS::resolve_special_prefix(name, folder_name(program_folder), prefixes, errors);
  if (!resolved) return std::nullopt;
  return std::string(resolved->c_str());
}

// Lists the projects of the typed folder and explains in the label why there may be none. It is
// also called directly after a project is created, to read the list again.
void TForm_Lumbreck::diredit_projectsChange() {
  const std::string typed = diredit_projects.text();
  const std::optional<std::string> designated = designated_folder(typed);
  const std::string folder = designated ? platform::os::native_path(*designated) : std::string();
  // Only a folder lists its projects; anything else lists nothing and is said.
  shelllist_projects.set_root(folder);
  std::string problem;
  if (!designated) {
    problem = "The folder " + typed + " cannot be found: its leading designator names no folder.";
  } else {
    const int type = platform::os::entry_type(folder);
    // Read at once after entry_type, because a later file system call, such as own_entry_type
    // below, could replace the recorded cause.
    const platform::os::Failure_cause cause = platform::os::last_failure();
    // The cases run from the narrowest to the widest. A link loop is named first, then any other
    // failure except ENOENT is shown with its cause, and what remains with type 0 simply does not
    // exist. If the second case came first, a loop would be reported as a folder that cannot be
    // reached.
    if (type == 0 && cause.code == ELOOP && platform::os::own_entry_type(folder) == 10)
      problem = "The projects folder " + folder + " is a link in a loop.";
    else if (type == 0 && cause.code != ENOENT)
      problem = "The projects folder " + folder + " cannot be reached: " + cause.text + ".";
    else if (type == 0)
      problem = "The projects folder " + folder + " does not exist.";
    else if (type != 4)
      problem = "The projects folder " + folder + " is not a folder: " + platform::os::entry_kind_text(type) + ".";
  }
  // The caption is set even when there is no problem, so the message about an earlier folder does
  // not linger in the hidden label.
  label_projects_missing.set_caption(problem);
  label_projects_missing.set_visible(!problem.empty());
}

// Setting the root also serves to read the list again: button_scenario_createClick calls this with
// the unchanged project to get the new scenario shown.
void TForm_Lumbreck::show_project(const std::string &project) {
  shelllist_project_scenarios.set_root(project + "/Scenarios");
}

// The cheap tests come first: for an empty path, or one that is not an existing folder (type 4),
// the engine is not asked at all. The answer is worked out at each call, so a project deleted in
// the meantime no longer counts.
bool TForm_Lumbreck::is_project(const std::string &folder) {
  return !folder.empty() && platform::os::entry_type(folder) == 4 &&
         engine.identify_context(folder_name(folder)) == VD_suite::context_project;
}

bool TForm_Lumbreck::select_project_folder(const std::string &folder) {
  // A folder that is no project is never worked in: nothing is made in it.
  if (!is_project(folder)) {
    // Forgetting the former project matters: otherwise the buttons would go on working in it
    // although the user has since picked a different folder.
    selected_project.clear();
    return false;
  }
  selected_project = folder;
  engine.set_current_folder(selected_project);
  show_project(selected_project);
  groupbox_project_selected.set_caption("Select project :" + name_of(selected_project));
  return true;
}

// A click always settles the whole view: it folds the creation panel, brings the add button back
// and hides the scenario buttons until a scenario is clicked. With nothing selected, or a folder
// that is no project, the project panel stays in front. For a project it also loads the database
// tree and opens it fully.
void TForm_Lumbreck::shelllist_projectsClick() {
  const std::vector<std::string> selected = shelllist_projects.selected_paths();
  bool recognised = false;
  if (!selected.empty()) {
    recognised = select_project_folder(selected.front());
    if (recognised) {
      const std::string database = selected_project + "/Database";
      shelltree_database.set_root(database);
      shelltree_database.select(database);
      shelltree_database.expand_all();
    }
  }
  panel_creation.set_collapsed(true);
  button_project_add.set_visible(true);
  show_selected_group(recognised);
  panel_scenario_functions.set_visible(false);
}

void TForm_Lumbreck::shelllist_projectsChange() {
  const std::vector<std::string> selected = shelllist_projects.selected_paths();
  // An emptied selection changes nothing. Without this return, front() would be called on an empty
  // vector.
  if (selected.empty()) return;
  show_selected_group(select_project_folder(selected.front()));
  panel_scenario_functions.set_visible(false);
}

// The creation panel lies inside panel_project, so the selected project's group has to give way
// first or the unfolded panel would not be seen. The add button is hidden for as long as the panel
// is open.
void TForm_Lumbreck::button_project_addClick() {
  show_selected_group(false);
  button_project_add.set_visible(false);
  panel_creation.set_collapsed(false);
}

void TForm_Lumbreck::button_project_create_cancelClick() {
  button_project_add.set_visible(true);
  panel_creation.set_collapsed(true);
  // Back to the project selected before, else to the project panel.
  show_selected_group(is_project(selected_project));
}

// Only the view changes. selected_project keeps its value, so exploring from the project panel, or
// cancelling a creation, still finds that project.
void TForm_Lumbreck::button_close_projectClick() { show_selected_group(false); }

// Only fills in the template field; the copying happens when button_project_createClick passes
// that folder on.
void TForm_Lumbreck::button_copy_sampleClick() {
  diredit_project_template.set_text(VD_suite::example_project_template());
}

void TForm_Lumbreck::button_project_createClick() {
  const std::string name = edit_project_name.text();
  // "~", "~CONTEXT:" and "$VARIABLE:" stand for the folders they are found in.
  const std::optional<std::string> projects = designated_folder(diredit_projects.text());
  // Both folders are resolved before anything is made, so a bad designator in either field leaves
  // the disk untouched. When both are bad, the message names the projects folder.
  const std::optional<std::string> template_folder = designated_folder(diredit_project_template.text());
  if (!projects || !template_folder) {
    forms::message_box("The folder " + (projects ? diredit_project_template.text() : diredit_projects.text()) +
                           " cannot be found: its leading designator names no folder.",
                       "Unable to create project");
    return;
  }
  // A returned value is a refusal with its own text and caption; an empty one means that the
  // project was made and the steps below may rely on its folder.
  if (const auto refused = VD_suite::create_project(*projects, name, *template_folder)) {
    forms::message_box(refused->text, refused->caption);
    return;
  }
  const std::string target = VD_suite::project_folder_path(*projects, name);
  // The projects list shows the new project at once, also when its folder
  // was made by this creation.
  diredit_projectsChange();
  shelllist_projects.select(target);
  show_project(target);
  // The next call works on the engine's current folder and takes no path, so the new project must
  // be made current before it.
  engine.set_current_folder(target);
  engine.decorate_current_folder();
  // The new project becomes the selected one directly, with the same caption, scenario list and
  // current folder as select_project_folder sets, but without its is_project test.
  selected_project = target;
  const std::string database = target + "/Database";
  shelltree_database.set_root(database);
  shelltree_database.expand_all();
  groupbox_project_selected.set_caption("Select project :" + name);
  show_selected_group(true);
  panel_scenario_functions.set_visible(false);
  button_project_add.set_visible(true);
  panel_creation.set_collapsed(true);
}

// Guards the actions that need a project. It tests the folder again each time and shows the
// message itself, so a caller just stops on false.
bool TForm_Lumbreck::project_chosen() {
  if (is_project(selected_project)) return true;
  forms::message_box("A project must be selected first: choose one in the project list or create one.",
                     "No project selected");
  return false;
}

void TForm_Lumbreck::button_project_exploreClick() {
  if (project_chosen()) start_on(suite.VD_explorer_executable(), selected_project);
}

// Only the first selected entry becomes selected_scenario, and it stays so until the next click
// that has a selection. The paths may arrive in quotes, which are removed before use.
void TForm_Lumbreck::shelllist_project_scenariosClick() {
  const std::vector<std::string> selected = shelllist_project_scenarios.selected_paths();
  if (selected.empty()) return;
  selected_scenario = unquoted(selected.front());
  panel_scenario_functions.set_visible(true);
}

void TForm_Lumbreck::shelllist_project_scenariosChange() {
  const std::vector<std::string> selected = shelllist_project_scenarios.selected_paths();
  if (selected.empty()) return;
  // The output button is usable only when the first selected scenario already has its output
  // folder. This is checked when the selection changes, so the button shows the state at that
  // moment.
  button_scenario_output.set_enabled(platform::os::entry_type(output_folder_of(unquoted(selected.front()))) == 4);
}

void TForm_Lumbreck::button_editClick() { start_on(suite.Verdano().Ambrovel_executable(), selected_scenario); }

void TForm_Lumbreck::button_explorer_scenarioClick() { start_on(suite.VD_explorer_executable(), selected_scenario); }

void TForm_Lumbreck::button_scenario_outputClick() {
  start_on(suite.VD_explorer_executable(), output_folder_of(selected_scenario));
}

void TForm_Lumbreck::button_runClick() {
  ORVEX::Unidirectional_list scenarios;
  for (const std::string &path : shelllist_project_scenarios.selected_paths())
    scenarios.append(new Directory_entry_name_concrete(unquoted(path), ORVEX::OS::entry_type_undetermined));
  // A .vdn scenario's file is no folder: the folder that holds it.
  const bool file = Verdano::is_vdn_scenario_name(selected_scenario);
  // The engine's current folder must be a folder in either form: ".../Scenarios/a.vdn" gives
  // ".../Scenarios", while a scenario folder ".../Scenarios/a" is used as it is.
  engine.set_current_folder(file ? std::filesystem::path(selected_scenario).parent_path().string() : selected_scenario);
  // Counted before the run, because the engine may still hold the name of a program that failed
  // earlier. A failed start is reported below only when the history has grown during this run.
  const std::size_t history = engine.get_history().count();
  engine.run_scenarios(scenarios, false);
  if (!engine.unrun_scenarios().empty()) {
    std::string text = "These scenarios were not run:";
    for (const std::string &unrun : engine.unrun_scenarios()) text += "\n" + unrun;
    forms::message_box(text, "Scenarios not run");
  }
  if (engine.get_history().count() > history && !engine.get_failed_program().empty()) report_failed_start();
}

void TForm_Lumbreck::button_scenario_createClick() {
  const std::string name = edit_scenario_name.text();
  // An empty name ends quietly, and as it is tested first, the message about a missing project
  // does not appear either.
  if (name.empty() || !project_chosen()) return;
  // The name is joined to the Scenarios path below, so a separator or ".." in it could place the
  // scenario outside that folder.
  if (!VD_suite::is_plain_name(name)) {
    forms::message_box("The scenario name \"" + name +
                           "\" is not a folder name: enter one name without \"/\" or \"\\\", other than \".\" and "
                           "\"..\".",
                       "Scenario name required");
    return;
  }
  // create_scenario gets only a name, so the folder it works in has to be set beforehand.
  engine.set_current_folder(selected_project + "/Scenarios");
  const bool created = engine.create_scenario(ORVEX::OS::widened(name.c_str()), L".Verdano_scenario",
                                              suite.Verdano().Ambrovel_executable());
  // Saved before the list is read again, since that touches the file system and could replace the
  // cause of the failed creation.
  const std::string cause = platform::os::last_failure().text;
  show_project(selected_project);  // the new scenario listed
  if (created) return;
  if (!engine.creation_refusal().empty()) {
    forms::message_box(engine.creation_refusal(), "Scenario not created");
    return;
  }
  const std::string scenario = selected_project + "/Scenarios/" + name;
  // Tells two failures apart. If the scenario's marker file is there, the scenario itself was made
  // and only its editor did not start; otherwise the creation failed and the saved cause is shown.
  // A refusal by the engine has already been answered above.
  if (platform::os::entry_type(scenario + "/.Verdano_scenario") == 8)
    report_failed_start();
  else
    forms::message_box("The scenario " + scenario + " cannot be made: " + cause + ".", "Scenario not created");
}

// Makes a file of the kind given by context, under the name typed in the shared name field. The
// project is checked before the name, so only one message appears when both are wanting. A false
// result from the engine is reported as a program that did not start.
void TForm_Lumbreck::add_database_file(std::uint8_t context) {
  if (!project_chosen()) return;
  const std::string name = edit_add_filename.text();
  if (!VD_suite::is_plain_name(name)) {
    forms::message_box(
        "Enter the name of the new file (one name without \"/\" or \"\\\", other than \".\" and "
        "\"..\") in \"New file name\".",
        "File name required");
    return;
  }
  if (!engine.add_database_file(folder_name(selected_project + "/Database"), context, ORVEX::OS::widened(name.c_str())))
    report_failed_start();
}

void TForm_Lumbreck::panel_database_add_rotationClick() {
  add_database_file(VD_suite::context_rotation);
  if (selected_project.empty()) return;
  // The tree is read again whether or not a file was added, since add_database_file returns no
  // result. The test above only keeps an empty project from turning into the root "/Database".
  shelltree_database.set_root(selected_project + "/Database");
  shelltree_database.expand_all();
}

void TForm_Lumbreck::image_titleClick() {
  if (web_page_address.empty()) {
    forms::message_box("No address of the suite's web page is set (LUMBRECK_WEB_PAGE).", "Verdano Wizard");
    return;
  }
  if (!open_with_desktop(web_page_address))
    forms::message_box("The web page " + web_page_address + " could not be opened.", "Verdano Wizard");
}

void TForm_Lumbreck::button_updateClick() {
  // Every answer other than yes, including closing the box, leaves the wizard running and starts
  // nothing.
  if (forms::message_box(update_question, "Close all other programs", forms::Message_buttons::yes_no) !=
      forms::Modal_result::yes)
    return;
  if (!engine.update_suite()) report_failed_start();
  // The window closes after either outcome, as the question announced; when the start fails, its
  // message is shown first.
  close();
}

// Looks up the document of the given kind in the program's own documentation and opens it with the
// desktop. A kind without a document ends quietly, while a document that is known but not on disk,
// or that does not open, gets a message with its path.
void TForm_Lumbreck::open_document(std::uint8_t kind) {
  // The program file lies in the program's folder under the program's name.
  ORVEX::OS_FS::Program_directory program(
      Directory_entry_name_concrete(program_folder + "/Lumbreck", ORVEX::OS::entry_type_file), false);
  const ORVEX::OS::Directory_entry_name *document = program.documentation().get_document(kind);
  if (!document) return;
  const std::string path = platform::os::native_path(document->c_str());
  const std::wstring kind_text = ORVEX::OS_FS::document_kind_text(kind);
  const std::string what = "The " + std::string(kind_text.begin(), kind_text.end()) + " " + path;
  // Tested before opening, so a document that is not installed gets its own explanation and not
  // the general message about a failed opening.
  if (!platform::os::exists(path)) {
    forms::message_box(what + " is not installed: this suite installs no documentation.", "Verdano Wizard");
    return;
  }
  if (!open_with_desktop(path)) {
    // Taken before the message box is built and shown, which could itself change the last failure.
    // When no cause is recorded, the brackets are left out of the message as well.
    const std::string cause = platform::os::last_failure().text;
    forms::message_box(what + " could not be opened" + (cause.empty() ? std::string() : " (" + cause + ")") + ".",
                       "Verdano Wizard");
  }
}

}  // namespace Lumbreck
