/*
 * Turns the ticked files, multiplier rows, identifier and template into a Generation_request, has
 * the generation run on it and lists the files written. The management directory and the
 * identifier together give the folder of generated files, so a change of either ends in
 * edit_generation_identifierChange, which refreshes the Clear button and the hint. Input is
 * checked before a run starts, and the first problem found is shown and ends the attempt. During a
 * run the controls are disabled while the progress callback keeps messages flowing.
 */
#include "programs/Pomaretto/forms/management_generation_form.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/string/string_conversion.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Pomaretto {

namespace fs = std::filesystem;

namespace {

const char *const irrigation_hint =
    "The optional multiplier will generate additional combinations of generated management with irrigation amounts "
    "adjusted for each multiplier amount.";
// How rows come and go: the grids have no buttons for it.
const char *const row_keys_hint =
    "Press Insert to add a row (a multiplier and its label), Ctrl+Delete to delete the current row.";

// Row 0 holds the headings, so data starts at row 1, and column 0 is the multiplier, column 1 its
// label; grid_rows relies on both. The handler keeps a reference to the grid, which must therefore
// outlive it; the two grids passed in are members of the form.
void set_up_grid(forms::String_grid &grid) {
  grid.set_fixed_rows(1);
  grid.set_fixed_columns(0);
  grid.set_cell(0, 0, "Multiplier");
  grid.set_cell(1, 0, "Label");
  grid.set_editable(true);
  grid.set_row_editing(true);
  grid.set_column_width(0, 80);
  grid.set_column_width(1, 100);
  grid.set_fixed_width(200);
  // A multiplier typed is shown with two decimals when they hold all of it;
  // the generation reads the cell, so one with more decimals (0.125) stays
  // as typed, as does one that cannot take part, so that the message about
  // it quotes what the user wrote.
  grid.on_edit_cell_done.handler = [&grid](int column, int row) {
    if (column != 0) return;
    // Only a decimal number is shown so: "0x10" stays as typed, "-0" is 0.
    const std::optional<double> value = ORVEX::number_in_field(grid.cell(column, row));
    // The limit also keeps the text within the buffer: FLT_MAX has 39 digits before the point, so
    // sign, point, two decimals and terminator still fit in 64 characters, while a double near
    // 1e300 would not.
    if (!value || std::fabs(*value) > FLT_MAX) return;
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.2f", *value == 0 ? 0.0 : *value);
    // Reading the rounded text back shows whether anything was lost: 1.5 becomes "1.50", which
    // reads as 1.5 and replaces the cell; 0.333 becomes "0.33", a different number, so the cell is
    // left alone.
    if (ORVEX::number_in_field(shown) == *value) grid.set_cell(column, row, shown);
  };
}

// Passes on each data row as (multiplier, label), blank ones included; judging them is left to
// gather_multipliers.
std::vector<std::pair<std::string, std::string>> grid_rows(const forms::String_grid &grid) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 1; row < grid.row_count(); ++row) rows.emplace_back(grid.cell(0, row), grid.cell(1, row));
  return rows;
}

// Keeps the order of the list; with nothing ticked the result is empty.
std::vector<std::string> ticked(const forms::File_list &list) {
  std::vector<std::string> names;
  for (int index = 0; index < list.count(); ++index)
    if (list.checked(index)) names.push_back(list.item(index));
  return names;
}

// The error_code overload makes a failed lookup count as "no folder" instead of throwing out of an
// event handler. Links are followed, so a link to a folder passes; button_clearClick deals with
// that case separately.
bool is_folder(const std::string &path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Why an opener could not be started, as " (cause)"; empty when none is known.
std::string not_started_cause() {
  // Starts with a space so that it can be appended directly to a name: a cause "denied" gives "
  // (denied)". Callers ask for it only after their opener has returned false.
  const std::string cause = platform::os::last_failure().text;
  return cause.empty() ? std::string() : " (" + cause + ")";
}

}  // namespace

Tmanagement_generation_form::Tmanagement_generation_form(const std::string &program_path)
    : forms::Form("Combinatorial management file generation"), program_path(program_path) {
  set_name("management_generation_form");
  set_client_size(718, 476);
  set_position(Position::screen_center);
  // Both openers return whether the start worked, and the callers show a message on false. They
  // capture this, as do the click handlers below, so the form must stay at its address while they
  // can be called.
  explore = [this](const std::string &folder) {
    return opener.start(forms::shell::explore_command(platform::os::native_path(folder)));
  };
  open_document = [this](const std::string &document) { return opener.open(platform::os::native_path(document)); };

  // The strings repeat the member names letter for letter, "tabsheet_tilage" included. Nothing
  // ties the two together, so renaming a member leaves its string as it was.
  const std::pair<forms::Control *, const char *> names[] = {
      {&edit_generation_identifier, "edit_generation_identifier"},
      {&label_generation_identifier, "label_generation_identifier"},
      {&pagecontrol_generation, "pagecontrol_generation"},
      {&Irrigation, "Irrigation"},
      {&Fertilization, "Fertilization"},
      {&tabsheet_tilage, "tabsheet_tilage"},
      {&tabsheet_residue, "tabsheet_residue"},
      {&filelist_irrigation, "filelist_irrigation"},
      {&filelist_fertilization, "filelist_fertilization"},
      {&filelist_harvest, "filelist_harvest"},
      {&filelist_tillage, "filelist_tillage"},
      {&filelist_residue, "filelist_residue"},
      {&tabsheet_harvest_clipping, "tabsheet_harvest_clipping"},
      {&stringgrid_irrigation_multiplier, "stringgrid_irrigation_multiplier"},
      {&stringgrid_fertilization_multiplier, "stringgrid_fertilization_multiplier"},
      {&button_generate, "button_generate"},
      {&BitBtn2, "BitBtn2"},
      {&advfilenameedit_template, "advfilenameedit_template"},
      {&Label1, "Label1"},
      {&tabsheet_generated, "tabsheet_generated"},
      {&listbox_generated, "listbox_generated"},
      {&button_clear, "button_clear"},
      {&BitBtn3, "BitBtn3"},
      {&label_generation_count, "label_generation_count"},
      {&button_explore_management, "button_explore_management"},
      {&button_explore_generated, "button_explore_generated"},
      {&label_generated_count, "label_generated_count"},
  };
  for (const auto &[control, name] : names) control->set_name(name);

  // The identifier and the template above the pages.
  edit_generation_identifier.set_text(identifier_placeholder);
  // Attached after the placeholder is set, so that setting it cannot run the handler before the
  // constructor's last step has supplied the management directory.
  edit_generation_identifier.on_change.handler = [this] { edit_generation_identifierChange(); };
  // Hidden until edit_generation_identifierChange finds a folder that can be cleared.
  button_clear.set_visible(false);
  button_clear.on_click.handler = [this] { button_clearClick(); };
  panel_identifier.add(label_generation_identifier);
  panel_identifier.add(edit_generation_identifier, 1);
  panel_identifier.add(button_clear);
  // The text of this field, no_template included, goes unchanged to check_template and into the
  // request.
  advfilenameedit_template.set_text(no_template);
  advfilenameedit_template.dialog.filter = "Verdano management file|*.mgt";
  advfilenameedit_template.dialog.default_extension = "mgt";
  panel_template.add(Label1);
  panel_template.add(advfilenameedit_template, 1);
  add(panel_identifier);
  add(panel_template);

  // The pages.
  for (forms::File_list *list :
       {&filelist_irrigation, &filelist_fertilization, &filelist_harvest, &filelist_tillage, &filelist_residue}) {
    list->set_mask("*.mgt");
    list->set_show_icons(true);
  }
  set_up_grid(stringgrid_irrigation_multiplier);
  set_up_grid(stringgrid_fertilization_multiplier);
  stringgrid_irrigation_multiplier.set_hint(std::string(irrigation_hint) + "\n" + row_keys_hint);
  stringgrid_fertilization_multiplier.set_hint(row_keys_hint);
  Irrigation.add(filelist_irrigation, 1);
  Irrigation.add(stringgrid_irrigation_multiplier);
  Fertilization.add(filelist_fertilization, 1);
  Fertilization.add(stringgrid_fertilization_multiplier);
  tabsheet_harvest_clipping.add(filelist_harvest, 1);
  tabsheet_tilage.add(filelist_tillage, 1);
  tabsheet_residue.add(filelist_residue, 1);
  button_explore_generated.on_click.handler = [this] { button_explore_generatedClick(); };
  panel_generated.add(label_generation_count);
  panel_generated.add(label_generated_count);
  panel_generated.add_stretch();
  panel_generated.add(button_explore_generated);
  tabsheet_generated.add(panel_generated);
  listbox_generated.set_columns(2);
  tabsheet_generated.add(listbox_generated, 1);
  // The generated page has to stay last: button_generateClick brings it up by the index
  // page_count() - 1, so a page added after it would be shown in its place.
  for (forms::Tab_sheet *page : {&Irrigation, &Fertilization, &tabsheet_harvest_clipping, &tabsheet_tilage,
                                 &tabsheet_residue, &tabsheet_generated})
    pagecontrol_generation.add_page(*page);
  pagecontrol_generation.set_active_page_index(0);
  // Shown by the first click on Generate and not hidden again afterwards.
  tabsheet_generated.set_tab_visible(false);
  add(pagecontrol_generation, 1);

  // The buttons below.
  button_explore_management.on_click.handler = [this] { button_explore_managementClick(); };
  button_generate.on_click.handler = [this] { button_generateClick(); };
  BitBtn2.on_click.handler = [this] { BitBtn2Click(); };
  panel_buttons.add(button_explore_management);
  panel_buttons.add_stretch();
  panel_buttons.add(button_generate);
  panel_buttons.add(BitBtn2);
  panel_buttons.add(BitBtn3);
  add(panel_buttons);

  // A starting value that a later set_management_directory replaces. It comes last because it
  // reaches into the lists, the template dialog and the identifier's handler; if the current
  // folder cannot be determined, the error_code overload yields an empty path rather than an
  // exception.
  std::error_code error;
  set_management_directory(fs::current_path(error).string());
}

// Accepts a folder that does not exist; the buttons test for that when they are clicked, since a
// folder can also disappear later.
void Tmanagement_generation_form::set_management_directory(const std::string &folder) {
  management_directory = folder;
  for (forms::File_list *list :
       {&filelist_irrigation, &filelist_fertilization, &filelist_harvest, &filelist_tillage, &filelist_residue})
    list->set_directory(folder);
  button_explore_management.set_hint(folder);
  advfilenameedit_template.dialog.initial_folder = folder;
  // The identifier has not changed, but the folder derived from it has. This must follow the
  // assignment of management_directory, which generation_directory reads.
  edit_generation_identifierChange();
}

// Worked out anew on each call, so it follows the identifier as it stands in the edit at that
// moment, even one check_identifier would refuse. Callers that need a usable one check first.
std::string Tmanagement_generation_form::generation_directory() const {
  return generation_folder(management_directory, edit_generation_identifier.text());
}

// The request is filled in even when a grid is refused, so the caller must look at problem before
// using it; an empty problem means that both grids were accepted.
Generation_request Tmanagement_generation_form::request_from_controls(std::string &problem,
                                                                      std::string &problem_caption) const {
  Generation_request request;
  request.management_folder = management_directory;
  request.identifier = edit_generation_identifier.text();
  request.template_name = advfilenameedit_template.text();
  // The position here is the index into request.files: irrigation 0, fertilization 1, harvest 2,
  // tillage 3, residue 4. Changing the order would file the ticked names under the wrong page, and
  // a larger page_count needs more entries, since the loop dereferences each one.
  const forms::File_list *lists[page_count] = {&filelist_irrigation, &filelist_fertilization, &filelist_harvest,
                                               &filelist_tillage, &filelist_residue};
  for (std::size_t page = 0; page < page_count; ++page) request.files[page] = ticked(*lists[page]);
  const Gathered_multipliers irrigation = gather_multipliers(grid_rows(stringgrid_irrigation_multiplier), "irrigation");
  const Gathered_multipliers fertilization =
      gather_multipliers(grid_rows(stringgrid_fertilization_multiplier), "fertilization");
  // With both grids refused, only irrigation is reported; fertilization's turn comes on the next
  // attempt. With both accepted this picks fertilization, whose empty problem tells the caller to
  // go on.
  const Gathered_multipliers &refused = !irrigation.problem.empty() ? irrigation : fertilization;
  problem = refused.problem;
  problem_caption = refused.caption;
  request.irrigation_multipliers = irrigation.rows;
  request.fertilization_multipliers = fertilization.rows;
  return request;
}

// The pages are switched through the page control, not list by list or grid by grid.
void Tmanagement_generation_form::set_controls_enabled(bool enabled) {
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &button_generate, &button_clear, &edit_generation_identifier, &advfilenameedit_template,
           &pagecontrol_generation, &button_explore_management, &BitBtn2, &BitBtn3})
    control->set_enabled(enabled);
}

// Returns the number generated, or 0 after any refusal, which has then already been reported in a
// message box. The checks run in order and stop at the first failure, before any control is
// disabled.
int16_t Tmanagement_generation_form::generate_management_files() {
  generated_count = 0;
  const std::string identifier = edit_generation_identifier.text();
  if (const std::optional<Identifier_problem> problem = check_identifier(identifier)) {
    // Nothing entered yet gets OK and Cancel, any other refusal OK alone. The answer is not looked
    // at: whichever button is pressed, the run ends here.
    const bool required = identifier.empty() || identifier == identifier_placeholder;
    forms::message_box(problem->text, problem->caption,
                       required ? forms::Message_buttons::ok_cancel : forms::Message_buttons::ok);
    return 0;
  }
  if (!is_folder(management_directory)) {
    forms::message_box(management_folder_missing(management_directory), "Management folder missing");
    return 0;
  }
  if (const std::optional<std::string> problem = check_template(advfilenameedit_template.text())) {
    forms::message_box(*problem, "Template not found");
    return 0;
  }
  std::string problem, problem_caption;
  const Generation_request request = request_from_controls(problem, problem_caption);
  if (!problem.empty()) {
    forms::message_box(problem, problem_caption);
    return 0;
  }
  // Comes after the grids were accepted, because it works on the multiplier rows gathered from
  // them.
  if (const std::optional<Refusal> refused = check_multiplier_products(request)) {
    forms::message_box(refused->text, refused->caption);
    return 0;
  }
  // Windows stay alive between files; no click may start a second run.
  generating = true;
  set_controls_enabled(false);
  // The qualification is needed: inside the class the plain name finds this member, which takes no
  // arguments. The callback shows the running count, and process_messages lets the label be
  // redrawn while this call is still busy.
  const Generation_result result = Pomaretto::generate_management_files(request, [this](int16_t count) {
    label_generated_count.set_caption(std::to_string(count));
    forms::process_messages();
  });
  set_controls_enabled(true);
  generating = false;
  // The list and the count are taken over even when there are problems, so a partly successful run
  // still shows what it wrote; the message afterwards names only what failed.
  listbox_generated.set_items(result.written);
  generated_count = result.generated_count;
  if (!result.problems.empty()) {
    std::string text = "These files were not read or written, so their combinations were not generated:";
    for (const std::string &line : result.problems) text += "\n" + line;
    forms::message_box(text, "Management files not generated");
  }
  return generated_count;
}

// The flag turns away a click that arrives through process_messages during a run, a second guard
// beside the disabled button. Without it a nested run would also save "Working..." as the caption
// to restore.
void Tmanagement_generation_form::button_generateClick() {
  if (generating) return;
  const std::string caption = button_generate.caption();
  button_generate.set_caption("Working...");
  tabsheet_generated.set_tab_visible(true);
  // A refused run returns before the list is filled, so without this the files of the previous run
  // would stay on show beside a count of 0.
  listbox_generated.clear();
  pagecontrol_generation.set_active_page_index(pagecontrol_generation.page_count() - 1);
  generated_count = generate_management_files();
  // Replaces the last progress value with the final count, or with 0 when the run was refused.
  label_generated_count.set_caption(std::to_string(generated_count));
  button_generate.set_caption(caption);
}

// Also called when the management directory changes and after a clear, not just on typing. Each
// call looks at the disk, because the Clear button depends on whether the folder exists now.
void Tmanagement_generation_form::edit_generation_identifierChange() {
  const std::string identifier = edit_generation_identifier.text();
  const bool usable = !check_identifier(identifier);
  const std::string folder = generation_directory();
  // Both conditions are needed: a refused identifier might still lead to a path that exists, and a
  // good one may have no folder yet.
  button_clear.set_visible(usable && is_folder(folder));
  button_explore_generated.set_hint(folder);
}

// Checks the identifier and the management folder again although the button is visible only for a
// usable identifier, since the disk may have changed since that was decided.
void Tmanagement_generation_form::button_clearClick() {
  const std::string identifier = edit_generation_identifier.text();
  if (const std::optional<Identifier_problem> problem = check_identifier(identifier)) {
    forms::message_box(problem->text, problem->caption);
    return;
  }
  if (!is_folder(management_directory)) {
    forms::message_box(management_folder_missing(management_directory), "Management folder missing");
    return;
  }
  // Read once, so the folder named in the question is the one that is cleared. Anything but yes,
  // such as closing the box, leaves the files alone.
  const std::string folder = generation_directory();
  if (forms::message_box("Delete every file in\n" + folder + "\nand in its subfolders? The folders are kept.",
                         "Clear previous generation", forms::Message_buttons::yes_no) != forms::Modal_result::yes)
    return;
  std::error_code error;
  // Does nothing when the folder exists; if it vanished since the button appeared, it is made
  // again before clear_generation is called. A failure is not reported here.
  fs::create_directory(folder, error);
  const Clear_result result = clear_generation(folder);
  // A linked folder is reported by itself, ahead of the list of files left over.
  if (result.folder_is_link) {
    forms::message_box(folder + " is a link to another folder: nothing was deleted.", "Clear previous generation");
  } else if (!result.left.empty()) {
    std::string text = "These files could not be deleted from " + folder + ":";
    for (const std::string &left : result.left) text += "\n" + left;
    forms::message_box(text, "Clear previous generation");
  }
  // The disk may have changed, so the button's visibility is decided afresh.
  edit_generation_identifierChange();
}

void Tmanagement_generation_form::button_explore_generatedClick() {
  const std::string folder = generation_directory();
  // Quite normal before the first generation, hence a plain notice here instead of a failed start
  // of the file manager.
  if (!is_folder(folder)) {
    forms::message_box("The folder " + folder + " does not exist (yet).", "Explore");
    return;
  }
  if (!explore(folder))
    forms::message_box("The file manager could not be started on " + folder + not_started_cause() + ".", "Explore");
}

void Tmanagement_generation_form::button_explore_managementClick() {
  if (!is_folder(management_directory)) {
    forms::message_box(management_folder_missing(management_directory), "Management folder missing");
    return;
  }
  if (!explore(management_directory))
    forms::message_box("The file manager could not be started on " + management_directory + not_started_cause() + ".",
                       "Explore");
}

// Only builds the path, without checking that the manual is there; BitBtn2Click learns of a
// failure from open_document.
std::string Tmanagement_generation_form::manual_path() const {
  // The program's own folder when no folder is named like the program file.
  ORVEX::OS_FS::Program_directory program(
      ORVEX::OS::Directory_entry_name_concrete(program_path, ORVEX::OS::entry_type_file), false);
  return (fs::path(program.documentation().c_str()) / "manual.htm").string();
}

void Tmanagement_generation_form::BitBtn2Click() {
  const std::string manual = manual_path();
  // The message gives the full path, so the user can see where the manual was looked for.
  if (!open_document(manual))
    forms::message_box("The manual " + manual + " could not be opened" + not_started_cause() + ".", "Help");
}

}  // namespace Pomaretto
