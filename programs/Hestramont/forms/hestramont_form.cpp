/*
 * Builds the export window and turns its controls into one waited convertor run per click. A
 * database name enters through set_database or by typing and ends in choices.database, which
 * decides whether the export buttons are enabled. Most other controls are read into choices only
 * when an export button is pressed; export_click then checks the files, asks before replacing
 * output, runs the convertor through run and reports the outcome. Pages, buttons and formats are
 * matched by position, so their tables have to keep one order.
 */
#include "programs/Hestramont/forms/hestramont_form.h"

#include <filesystem>
#include <tuple>

#include "VD_suite/convert_wizard/convert_wizard.h"
#include "orvex/application/outside_programs.h"
#include "orvex/application/zeb_tools_directory.h"
#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/forms/shell.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Hestramont {

namespace fs = std::filesystem;

// The service calls the member run_waiting through this instead of holding a copy, so a function
// assigned after construction, as tests do, is the one used.
TXexport_form::TXexport_form(const ZEB::Application_directory *ZEB_folder_)
    : forms::Form("ZEB export utility"),
      run(Export_run::Services{[this](const std::vector<std::string> &argv) { return run_waiting(argv); },
                               [this](const std::string &line) {
                                 command_line_edit.set_text(line);
                                 command_line_edit.set_visible(true);
                                 // Lets the window draw the command line before the wait for the
                                 // convertor begins.
                                 forms::process_messages();
                               }}),
      ZEB_folder(ZEB_folder_) {
  run_waiting = [](const std::vector<std::string> &argv) { return forms::run_program_waiting_told(argv); };
  explore_folder = [](const std::string &folder) {
    platform::os::start_process(forms::shell::explore_command(folder));
  };
  open_document = [](const std::string &file) { platform::os::start_process(forms::shell::open_command(file)); };
  set_name("Xexport_form");
  set_client_size(720, 520);
  set_position(Position::screen_center);

  instructions_label.set_word_wrap(true);
  instructions_panel.add(instructions_label);
  instructions_panel.add_stretch();
  database_filename_output.set_name("database_filename_output");
  directoryedit_multiple_ZEB.set_name("directoryedit_multiple_ZEB");
  checkfilelistbox_ZEB_filenames.set_name("checkfilelistbox_ZEB_filenames");
  checkfilelistbox_ZEB_filenames.set_mask("*.ZEB");
  step_1_panel.add(database_filename_output);
  step_1_panel.add(directoryedit_multiple_ZEB);
  step_1_panel.add(checkfilelistbox_ZEB_filenames, 1);
  start_year_edit.set_name("start_year_edit");
  end_year_edit.set_name("end_year_edit");
  edit_year_offset.set_name("edit_year_offset");
  // The same values as the defaults of Export_choices. export_click copies these texts over them,
  // so an untouched panel exports the years 0 to 9999.
  start_year_edit.set_text("0");
  end_year_edit.set_text("9999");
  edit_year_offset.set_text("0");
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &start_year_label, &start_year_edit, &end_year_label, &end_year_edit, &year_offset_label, &edit_year_offset})
    step_2_panel.add(*control);
  step_2_panel.add_stretch();

  format_radio_group.set_name("format_radio_group");
  // The item index goes unchanged into choices.Verdano_subformat, so the items have to be added in
  // the order of the table: index 2 stands for its third entry.
  for (const Subformat &subformat : Verdano_subformats) format_radio_group.add_item(subformat.item);
  format_radio_group.set_item_index(0);
  verdano_prefix_edit.set_name("verdano_prefix_edit");
  verdano_sheet.add(format_radio_group);
  verdano_sheet.add(verdano_prefix_label);
  verdano_sheet.add(verdano_prefix_edit);
  Wendrassil_sheet.add(Wendrassil_note);
  NOAA_sheet.add(NOAA_note);
  CC_sheet.add(CC_note);
  DYRESM_radiogroup_vapor_pressure.set_name("DYRESM_radiogroup_vapor_pressure");
  // The position of an item is the number written to the response file: the second choice is
  // written as 1. Moving the items would change what an export asks for.
  DYRESM_radiogroup_vapor_pressure.set_items({"Based on mean relative humidity and air temperature",
                                              "Based on min. and maxx relative humidity and air temperature"});
  DYRESM_radiogroup_vapor_pressure.set_item_index(0);
  DYRESM_radiogroup_net_radiation.set_name("DYRESM_radiogroup_net_radiation");
  // Positions are written as numbers here too, from 0 to 2.
  DYRESM_radiogroup_net_radiation.set_items({"Cloud cover fraction (recommended)",
                                             "Longwave net radiation (questionable)",
                                             "Incident longwave net radiation (not available)"});
  DYRESM_radiogroup_net_radiation.set_item_index(0);
  DYRESM_sheet.add(DYRESM_radiogroup_vapor_pressure);
  DYRESM_sheet.add(DYRESM_radiogroup_net_radiation);
  Dremmick_TDF_format_label.set_name("Dremmick_TDF_format_label");
  Dremmick_TDF_format_label.set_word_wrap(true);
  // The label only displays this path; no export setting is read from it. Without a suite it stays
  // blank.
  if (ZEB_folder)
    Dremmick_TDF_format_label.set_caption(
        (fs::path(ZEB_folder->formats_directory().c_str()) / "Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf").string());
  Dremmick_sheet.add(Dremmick_TDF_format_label);
  edit_SWAT_filename.set_name("edit_SWAT_filename");
  edit_SWAT_filename.set_text("SWAT");
  radiogroup_SWAT_version_year.set_name("radiogroup_SWAT_version_year");
  // As with the Verdano subformats, the index selects the entry of the table: index 1 is written
  // as "2000".
  for (const char *year : SWAT_version_years) radiogroup_SWAT_version_year.add_item(year);
  radiogroup_SWAT_version_year.set_item_index(0);
  SWAT_note.set_word_wrap(true);
  SWAT_sheet.add(SWAT_note);
  SWAT_sheet.add(SWAT_filename_label);
  SWAT_sheet.add(edit_SWAT_filename);
  SWAT_sheet.add(radiogroup_SWAT_version_year);
  TDF_filelistbox.set_name("TDF_filelistbox");
  TDF_filelistbox.set_mask("*.TDF");
  TDF_filebar.set_name("TDF_filebar");
  if (ZEB_folder) {
    TDF_filelistbox.set_directory(ZEB_folder->formats_directory().c_str());
    // A starting value that normally names no file. export_click then finds no regular file and
    // turns to the row selected in the list, or asks for a format when no row is selected.
    choices.TDF_filename = (fs::path(ZEB_folder->formats_directory().c_str()) / "unspecified format").string();
  }
  TDF_sheet.add(TDF_filelistbox, 1);
  TDF_sheet.add(TDF_filebar);

  // The pages whose convertor comes from outside the suite. Each gets the same text twice, as a
  // note on the page and as the hint of its export button.
  const std::tuple<forms::Tab_sheet *, forms::Label *, forms::Button *, const char *, const char *> outside[] = {
      {&verdano_sheet, &verdano_outside_note, &verdano_export_button, "verdano_outside_note", "Verdano"},
      {&DYRESM_sheet, &DYRESM_outside_note, &DYRESM_export_button, "DYRESM_outside_note", "Lavinstock"},
      {&SWAT_sheet, &SWAT_outside_note, &button_export_SWAT, "SWAT_outside_note", "Tobbenhurst"}};
  for (const auto &[sheet, note, button, name, convertor] : outside) {
    note->set_name(name);
    note->set_caption(VD::outside_program_note(convertor));
    note->set_word_wrap(true);
    sheet->add(*note);
    button->set_hint(VD::outside_program_note(convertor));
  }
  // Entry i here, button_names[i] and format_pages[i] describe the same page. A format added or
  // moved in one has to be added or moved in the others, in Export_format and in export_buttons,
  // or a button would export another page's format.
  const std::pair<forms::Tab_sheet *, forms::Button *> pages[] = {
      {&verdano_sheet, &verdano_export_button}, {&Wendrassil_sheet, &Wendrassil_export_button},
      {&NOAA_sheet, &NOAA_export_button},       {&CC_sheet, &CC_export_button},
      {&DYRESM_sheet, &DYRESM_export_button},   {&Dremmick_sheet, &export_button_Dremmick},
      {&SWAT_sheet, &button_export_SWAT},       {&TDF_sheet, &export_with_TDF_button}};
  const char *button_names[] = {"verdano_export_button", "Wendrassil_export_button", "NOAA_export_button",
                                "CC_export_button",      "DYRESM_export_button",     "export_button_Dremmick",
                                "button_export_SWAT",    "export_with_TDF_button"};
  export_pages.set_name("export_pages");
  export_pages.set_multi_line(true);
  for (std::size_t i = 0; i < 8; ++i) {
    pages[i].second->set_name(button_names[i]);
    // The stretch goes in after the page's own controls and before the button, which keeps the
    // button at the end of the page.
    pages[i].first->add_stretch();
    pages[i].first->add(*pages[i].second);
    export_pages.add_page(*pages[i].first);
    const Export_format format = format_pages[i].format;
    // The format is captured by value because the handler runs after the loop and its variables
    // are gone.
    pages[i].second->on_click = [this, format] { export_click(format); };
  }
  step_3_panel.add(export_pages, 1);

  navbar_ZEB_export.set_name("navbar_ZEB_export");
  navbar_ZEB_export.add_panel(instructions_panel, "Instructions");
  navbar_ZEB_export.add_panel(step_1_panel, "Step 1: For some formats, select additional multiple ZEB files");
  navbar_ZEB_export.add_panel(step_2_panel, "Step 2: Select export time period");
  navbar_ZEB_export.add_panel(step_3_panel, "Step 3: Select format and options");
  navbar_ZEB_export.set_active_panel_index(0);
  add(navbar_ZEB_export, 1);

  command_line_edit.set_name("command_line_edit");
  command_line_edit.set_read_only(true);
  // Hidden until the first convertor run shows its command line.
  command_line_edit.set_visible(false);
  run_anim.set_name("run_anim");
  run_anim.set_visible(false);
  button_help.set_name("button_help");
  close_button.set_name("close_button");
  bottom_panel.add(command_line_edit, 1);
  bottom_panel.add(run_anim);
  bottom_panel.add_stretch();
  bottom_panel.add(button_help);
  bottom_panel.add(close_button);
  add(bottom_panel);

  database_filename_output.on_change = [this] { database_typed(); };
  database_filename_output.edit().on_exit = [this] { commit_typed_database(); };
  directoryedit_multiple_ZEB.on_change = [this] { directoryedit_multiple_ZEBChange(); };
  TDF_filelistbox.on_change = [this] { TDF_filelistboxItemSelected(); };
  // A format file typed or browsed here is taken at once, unlike the other options, which are read
  // when an export starts.
  TDF_filebar.on_change = [this] { choices.TDF_filename = TDF_filebar.text(); };
  close_button.on_click = [this] { close(); };
  button_help.on_click = [this] {
    // Without a program folder, or when no manual is found in it, the button does nothing.
    if (!program_directory) return;
    if (const std::optional<std::string> manual = VD_suite::find_manual(*program_directory)) open_document(*manual);
  };
  // Called last, when the controls and handlers exist, so the export buttons get their first state
  // before the window is shown.
  set_database({});
}

TXexport_form::~TXexport_form() {
  // The tab sheets are declared after export_pages and so are destroyed before it. With an empty
  // handler, a page change during that time calls nothing.
  export_pages.on_change = [] {};
}

// In the order of Export_format, because export_click uses the format's value as the index: DYRESM
// is 4 and gives the fifth button.
std::vector<forms::Button *> TXexport_form::export_buttons() {
  return {&verdano_export_button, &Wendrassil_export_button, &NOAA_export_button, &CC_export_button,
          &DYRESM_export_button,  &export_button_Dremmick,   &button_export_SWAT, &export_with_TDF_button};
}

// Replaces the text in the edit with the completed name, so "site" is shown as "site.ZEB", and
// sets the folder and the prefix to match.
void TXexport_form::set_database(const std::string &database) {
  choices.database = database_name(database);
  // Set before the edit's text, so that a change event raised by set_text finds the two equal and
  // is not taken for typing.
  shown_database = choices.database;
  database_filename_output.set_text(choices.database);
  database_typed();
  // Needed here because database_typed sees no typed change after set_text and leaves the folder
  // alone. The folder is shown even when the database does not exist.
  if (!choices.database.empty()) show_database_folder();
}

// Follows each change of the edit without rewriting its text, which would disturb the typing. Only
// choices.database and the buttons are updated.
void TXexport_form::database_typed() {
  const std::string typed = database_filename_output.text();
  // The edit showing the database set is no typed change.
  const bool changed = typed != shown_database;
  if (changed) choices.database = database_name(typed);
  // The completed name is tested, not the typed text: typing "data/site" enables the buttons when
  // data/site.ZEB exists.
  const bool exists = !choices.database.empty() && platform::os::is_regular_file(choices.database);
  for (forms::Button *button : export_buttons()) button->set_enabled(exists);
  // A name browsed, dropped or typed to its end shows its folder at once.
  if (changed && exists) show_database_folder();
}

// Overwrites a prefix the user has typed, so callers use it only when a database is set or
// changed. For site.ZEB the prefix becomes "site_".
void TXexport_form::show_database_folder() {
  directoryedit_multiple_ZEB.set_text(fs::path(choices.database).parent_path().string());
  verdano_prefix_edit.set_text(default_prefix(choices.database));
}

void TXexport_form::commit_typed_database() {
  const std::string typed = database_filename_output.text();
  // When the text is unchanged nothing is set again. Otherwise merely leaving the edit would
  // replace a prefix typed by the user.
  if (typed != shown_database) set_database(typed);
}

void TXexport_form::directoryedit_multiple_ZEBChange() {
  const std::string folder = directoryedit_multiple_ZEB.text();
  // Text that fails this check, such as a half-typed folder name, leaves the list with the folder
  // it had.
  if (platform::os::entry_type(folder) == 4) checkfilelistbox_ZEB_filenames.set_directory(folder);
}

void TXexport_form::TDF_filelistboxItemSelected() {
  const int row = TDF_filelistbox.item_index();
  // A negative row means that nothing is selected; the format file chosen before is then kept.
  if (row < 0) return;
  choices.TDF_filename = TDF_filelistbox.path(row);
  TDF_filebar.set_text(choices.TDF_filename);
}

// Everything that can stop the export comes first, while the window is still unchanged, so the
// early returns have nothing to restore. The controls are read after that, and the convertor runs
// last.
void TXexport_form::export_click(Export_format format) {
  // Completes a typed name first, so that the checks, the questions and the convertor all use the
  // same database.
  commit_typed_database();
  if (choices.database.empty()) return;
  // Tested again because the file may have been removed since the buttons were enabled.
  if (!platform::os::is_regular_file(choices.database)) {
    forms::message_box("The database " + choices.database + " cannot be exported: " + platform::os::last_failure().text,
                       "Export failed");
    return;
  }
  // A format file that exists is used whatever row is selected. The list's selection counts only
  // when TDF_filename names no regular file, as with the starting value.
  if (format == Export_format::tabular && !platform::os::is_regular_file(choices.TDF_filename)) {
    const int row = TDF_filelistbox.item_index();
    if (row < 0) {
      forms::message_box(
          "Either click on one of the available ZEB TDF conversion formats, or use the file name "
          "selector to create a new format, of select the format from another folder",
          "Select a TDF format");
      return;
    }
    choices.TDF_filename = TDF_filelistbox.path(row);
    if (!platform::os::is_regular_file(choices.TDF_filename)) {
      forms::message_box(
          "Unable to find selected format try selecting the format from another folder, or create a "
          "new format.",
          "Format not found.");
      return;
    }
  }
  // Two exports never write one file without asking: "No" keeps the file and skips the export.
  for (const std::string &file : positional_output_files(format, choices.database))
    if (platform::os::exists(file) && forms::message_box("The file " + file + " exists. Replace it?", "Replace file",
                                                         forms::Message_buttons::yes_no) != forms::Modal_result::yes) {
      // One refusal skips the whole export, even when an earlier file was agreed to. For
      // Wendrassil, "Yes" for the .met file and "No" for the .brk file runs nothing, and both
      // files stay as they are.
      forms::message_box(skipped_text(file), "Export skipped");
      return;
    }
  forms::Button *button = export_buttons()[std::size_t(format)];
  // Hidden for the run, because the command line display processes messages and could deliver a
  // second click on it. No return follows, so the last line always brings it back.
  button->set_visible(false);
  choices.start_year_text = start_year_edit.text();
  choices.end_year_text = end_year_edit.text();
  // Text that is no number gives an offset of 0. The first and last year are passed on as text and
  // turned into numbers when the command or response file is built.
  choices.year_offset = year_of(edit_year_offset.text());
  choices.prefix = verdano_prefix_edit.text();
  choices.Verdano_subformat = format_radio_group.item_index();
  choices.vapor_pressure_calculation = DYRESM_radiogroup_vapor_pressure.item_index();
  choices.net_radiation_option = DYRESM_radiogroup_net_radiation.item_index();
  choices.SWAT_name = edit_SWAT_filename.text();
  choices.SWAT_version = radiogroup_SWAT_version_year.item_index();
  // choices lives as long as the form, so without this a second export would list the checked
  // databases of the first again.
  choices.checked_databases.clear();
  for (int i = 0; i < checkfilelistbox_ZEB_filenames.count(); ++i)
    if (checkfilelistbox_ZEB_filenames.checked(i))
      choices.checked_databases.push_back(checkfilelistbox_ZEB_filenames.path(i));
  run_anim.set_visible(true);
  run_anim.set_active(true);
  // Without a suite the convertor's name stays empty, and the export is reported as failed without
  // a run.
  const std::string convertor = ZEB_folder ? convertor_of(*ZEB_folder, format) : std::string();
  const std::optional<std::string> failure =
      convertor.empty() ? std::optional<std::string>("the suite's convert folder was not found")
                        : run.export_format(format, convertor, choices);
  run_anim.set_active(false);
  run_anim.set_visible(false);
  forms::message_box(completion_text(failure), failure ? "Export failed" : "Export complete");
  const std::string folder = fs::path(choices.database).parent_path().string();
  // The folder is offered only after a success, since a failed export may have written nothing to
  // look at.
  if (!failure && platform::os::entry_type(folder) == 4 &&
      forms::message_box("Open output directory", "Export complete", forms::Message_buttons::yes_no) ==
          forms::Modal_result::yes)
    explore_folder(folder);
  button->set_visible(true);
}

}  // namespace Hestramont
