/*
 * Builds the soil conversion window and runs the conversions from what its controls hold. The
 * constructor assembles the controls, fills in defaults and ties events to the handlers, which
 * mostly end in one of two refresh methods: one looks for the state's folder, the other shows the
 * controls that fit the selection mode. The mode, the aggregation option and sequence_number
 * together decide which STATSGO conversion runs. Conversions check the destination folder at the
 * moment of the click, since the text in the edit may name a folder that does not exist.
 */
#include "programs/Brambolet/forms/brambolet_form.h"

#include <cstdlib>
#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/shell_graphical.h"
#include "platform/forms/color.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "programs/Brambolet/engine/icasa_soil_import.h"
#include "programs/Brambolet/engine/statsgo_generation.h"

namespace Brambolet {

namespace {

constexpr const char *form_caption = "Verdano soil conversion utility";
constexpr const char *default_destination = "C:\\Simulation\\Database\\Soil";
constexpr const char *default_STATSGO = "C:\\Simulation\\Database\\STATSGO\\ArcInfo";
// Descriptions and file patterns alternate, separated by bars.
constexpr const char *ICASA_filter = "IBSNAT soil file|*.SOL|IBSNAT formatted file (containing soil units)|*.*";

// Cuts at the last slash of either kind, so "a/b/c" gives "a/b". A path without a slash gives an
// empty string.
std::string parent_of(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Takes a path as it stands in an edit and converts it itself, so callers pass the text and not a
// native path.
bool is_folder(const std::string &path) {
  constexpr int directory_type = 4;
  return platform::os::entry_type(platform::os::native_path(path)) == directory_type;
}

}  // namespace

TBrambolet_form::TBrambolet_form(std::string program_path_, std::ostream &output_, std::ostream &errors_)
    : forms::Form(form_caption), program_path(std::move(program_path_)), output(output_), errors(errors_) {
  // Both hooks may be replaced or emptied after construction; the handlers test them before
  // calling.
  start_program = [](const std::vector<std::string> &argv) { return platform::os::start_process(argv); };
  explore_folder = [](const std::string &folder) {
    ORVEX::OS::POSIX::Shell_graphical shell;
    const ORVEX::OS::Directory_entry_name_concrete name(folder.c_str());
    shell.explore(name, true, true, false, false);
  };
  set_name("Brambolet_form");
  set_client_size(560, 440);
  set_position(Position::screen_center);
  set_font_name("MS Sans Serif");

  Label4.set_name("Label4");
  Label4.set_caption(
      "This utility can be used to import soil data from various standard soil parameter file formats "
      "to Verdano soil parameter files.");
  Label4.set_word_wrap(true);
  Label4.set_color(forms::clInfoBk);
  add(Label4);

  const std::string destination_hint = "Normally this will be a Verdano parameter database soil folder.";
  Panel1.set_name("Panel1");
  Panel1.set_hint(destination_hint);
  destitation_directory_edit.set_name("destitation_directory_edit");
  destitation_directory_edit.set_hint(destination_hint);
  button_explore.set_name("button_explore");
  // The caption must be copied before the next line clears it, or the label would stay empty.
  destination_caption.set_caption(Panel1.caption());
  Panel1.set_caption({});
  Panel1.add(destination_caption);
  Panel1.add(destitation_directory_edit, 1);
  Panel1.add(button_explore);
  add(Panel1);

  format_page_control.set_name("format_page_control");
  TabSheet1.set_name("TabSheet1");
  ICASA_label_1.set_caption(
      "Use this option to import  soil data stored in ICASA format (including both new and old "
      "DSSAT and IBSNAT formats).");
  ICASA_label_2.set_caption(
      "Press the [Select files and import] button, select the file containing the ICASA formated data file");
  ICASA_label_1.set_word_wrap(true);
  ICASA_label_2.set_word_wrap(true);
  IBSNAT_import_button.set_name("IBSNAT_import_button");
  TabSheet1.add(ICASA_label_1);
  TabSheet1.add(ICASA_label_2);
  TabSheet1.add(IBSNAT_import_button);
  TabSheet1.add_stretch();
  chemflow_tabsheet.set_name("chemflow_tabsheet");
  chemflow_tabsheet.add(chemflow_label);
  chemflow_tabsheet.add_stretch();

  STATSGO.set_name("STATSGO");
  panel_statsgo_folder.set_name("panel_statsgo_folder");
  STATSGO_directory_edit.set_name("STATSGO_directory_edit");
  // The layer draws a panel's caption behind its controls: the caption
  // shows as the label in front of the edit instead.
  STATSGO_folder_caption.set_caption(panel_statsgo_folder.caption());
  panel_statsgo_folder.set_caption({});
  panel_statsgo_folder.add(STATSGO_folder_caption);
  panel_statsgo_folder.add(STATSGO_directory_edit, 1);
  panel_select_state.set_name("panel_select_state");
  STATSGO_edit_state.set_name("STATSGO_edit_state");
  STATSGO_edit_state.set_fixed_width(40);
  panel_select_state.add(STATSGO_edit_state);
  panel_select_state.add_stretch();
  STATSGO_groupbox_database_found.set_name("STATSGO_groupbox_database_found");
  STATSGO_radiobutton_aggregation_option.set_name("STATSGO_radiobutton_aggregation_option");
  // The handlers go by position: 0 writes the components one by one, 1 aggregates them. Reordering
  // the items would change which conversion runs.
  STATSGO_radiobutton_aggregation_option.set_items(
      {"Extract map unit soil sequences",
       "Aggregate soil sequences in each map unit to create an aggregated representitive pseudosoil"});
  STATSGO_radiobutton_aggregation_option.set_item_index(0);
  STATSGO_radiobutton_mapunit_selection_mode.set_name("STATSGO_radiobutton_mapunit_selection_mode");
  // The position is the mode used in the handlers: 0 for the whole state, 1 for one map unit, 2
  // for one component. refresh_STATSGO_page also compares modes by size, so the order runs from
  // the widest selection to the narrowest.
  STATSGO_radiobutton_mapunit_selection_mode.set_items({"Process all map units",
                                                        "Process a specific map unit (and all its components)",
                                                        "Process a specific map unit component"});
  STATSGO_radiobutton_mapunit_selection_mode.set_item_index(0);
  STATSGO_groupbox_datum_selection.set_name("STATSGO_groupbox_datum_selection");
  STATSGO_groupbox_mapunit.set_name("STATSGO_groupbox_mapunit");
  STATSGO_edit_mapunit.set_name("STATSGO_edit_mapunit");
  STATSGO_edit_mapunit.set_text("WA001");
  STATSGO_groupbox_mapunit.add(mapunit_label);
  STATSGO_groupbox_mapunit.add(STATSGO_edit_mapunit, 1);
  STATSGO_sequence_groupbox.set_name("STATSGO_sequence_groupbox");
  edit_STATSGO_sequence.set_name("edit_STATSGO_sequence");
  edit_STATSGO_sequence.set_text("0");
  STATSGO_sequence_groupbox.add(sequence_label);
  STATSGO_sequence_groupbox.add(edit_STATSGO_sequence, 1);
  STATSGO_groupbox_datum_selection.add(STATSGO_groupbox_mapunit);
  STATSGO_groupbox_datum_selection.add(STATSGO_sequence_groupbox);
  STATSGO_button_convert.set_name("STATSGO_button_convert");
  STATSGO_groupbox_database_found.add(STATSGO_radiobutton_mapunit_selection_mode);
  STATSGO_groupbox_database_found.add(STATSGO_radiobutton_aggregation_option);
  STATSGO_groupbox_database_found.add(STATSGO_groupbox_datum_selection);
  STATSGO_groupbox_database_found.add(STATSGO_button_convert);
  STATSGO_groupbox_database_found.add_stretch();
  // Stays hidden until check_STATSGO_folder finds the state's folder.
  STATSGO_groupbox_database_found.set_visible(false);
  STATSGO.add(panel_statsgo_folder);
  STATSGO.add(panel_select_state);
  STATSGO.add(STATSGO_groupbox_database_found, 1);
  format_page_control.add_page(TabSheet1);
  format_page_control.add_page(chemflow_tabsheet);
  format_page_control.add_page(STATSGO);
  format_page_control.set_active_page_index(0);
  add(format_page_control, 1);

  panel_bottom.set_name("panel_bottom");
  Label5.set_name("Label5");
  Label5.set_caption(
      "Specify the target directory to store the converted soil parameter files. Then select the tab "
      "for the format to convert from, and follow the directions for that format conversion. Click "
      "[Explore] to view generated files.");
  Label5.set_word_wrap(true);
  close_button.set_name("close_button");
  panel_bottom.add(Label5, 1);
  panel_bottom.add(close_button);
  add(panel_bottom);

  // Both texts are set before their change handlers are attached. Otherwise the folder would be
  // checked after each one, and a missing folder could be reported more than once; the single
  // check at the end of the constructor sees both values.
  STATSGO_directory_edit.set_text(default_STATSGO);
  STATSGO_edit_state.set_text("WA");
  destitation_directory_edit.on_change = [this] { destitation_directory_edit_onchange(); };
  STATSGO_directory_edit.on_change = [this] { STATSGO_directory_editChange(); };
  STATSGO_edit_state.on_change = [this] { STATSGO_directory_editChange(); };
  STATSGO_radiobutton_aggregation_option.on_click = [this] { STATSGO_radiobutton_aggregation_optionClick(); };
  STATSGO_radiobutton_mapunit_selection_mode.on_click = [this] { STATSGO_radiobutton_mapunit_selection_modeClick(); };
  edit_STATSGO_sequence.on_exit = [this] { STATSGO_sequence_edit_onexit(); };
  STATSGO_button_convert.on_click = [this] { STATSGO_button_convertClick(); };
  IBSNAT_import_button.on_click = [this] { IBSNAT_import_button_onclick(); };
  button_explore.on_click = [this] { button_exploreClick(); };

  sequence_number = 0;
  // This has to come after the destination's change handler is attached, because the working
  // directory changes only when that event calls set_destination_folder again.
  set_destination_folder(default_destination);
  check_STATSGO_folder();
  refresh_STATSGO_page();
}

// Works in two passes. A folder that differs from the edit's text is only put into the edit; the
// change event then calls back with equal text, and that second pass changes the working
// directory. The comparison is what ends the recursion. A folder that cannot be entered is not
// reported here, so the conversion handlers test the destination themselves.
void TBrambolet_form::set_destination_folder(const std::string &folder) {
  if (destitation_directory_edit.text() != folder) {
    destitation_directory_edit.set_text(folder);  // raises the change event, which comes back here
    return;
  }
  platform::os::change_directory(platform::os::native_path(folder));
}

// Shows the conversion controls only if the chosen folder has a subfolder named after the state,
// such as ...\ArcInfo\WA. They are hidden first, so each early return or failed check leaves them
// hidden.
void TBrambolet_form::check_STATSGO_folder() {
  const std::string state = STATSGO_edit_state.text();
  STATSGO_groupbox_database_found.set_visible(false);
  // A half-typed state such as "W" ends here without a message; this method runs on each change of
  // the edit, and a message box would interrupt the typing.
  if (state.size() != 2) return;
  if (is_folder(STATSGO_directory_edit.text() + "\\" + state)) {
    STATSGO_groupbox_database_found.set_visible(true);
  } else {
    forms::message_box("This directory does not contain the subdirectory and file spatiallayer.dbf",
                       "layer.dbf file not found", forms::Message_buttons::ok);
  }
}

// Derives the visibility from the mode and sequence_number alone, so it can be called after either
// changes and in any order. In mode 2 with sequence 0 the convert button is hidden; with sequence
// 3 it appears. In modes 0 and 1 the sequence number plays no part.
void TBrambolet_form::refresh_STATSGO_page() {
  const int mode = STATSGO_radiobutton_mapunit_selection_mode.item_index();
  STATSGO_button_convert.set_visible(sequence_number > 0 || mode < 2);
  STATSGO_groupbox_datum_selection.set_visible(mode > 0);
  STATSGO_groupbox_mapunit.set_visible(mode > 0);
  STATSGO_sequence_groupbox.set_visible(mode > 1);
  STATSGO_radiobutton_aggregation_option.set_visible(mode != 2);
}

// Passes the edit's own text, so the comparison in set_destination_folder finds no difference and
// no further event is raised.
void TBrambolet_form::destitation_directory_edit_onchange() {
  set_destination_folder(destitation_directory_edit.text());
}

// Serves both the folder edit and the state edit, as the check depends on the two together.
void TBrambolet_form::STATSGO_directory_editChange() { check_STATSGO_folder(); }

void TBrambolet_form::STATSGO_radiobutton_aggregation_optionClick() { refresh_STATSGO_page(); }

void TBrambolet_form::STATSGO_radiobutton_mapunit_selection_modeClick() {
  // Mode 2 hides the aggregation choice, so a leftover 1 could not be seen or undone by the user.
  // STATSGO_button_convertClick would then take the generator branch, which has no case for a
  // single component and would process the whole map unit.
  if (STATSGO_radiobutton_mapunit_selection_mode.item_index() == 2)
    STATSGO_radiobutton_aggregation_option.set_item_index(0);
  refresh_STATSGO_page();
}

// Runs when the edit is left, not at each keystroke. Text that does not start with a number gives
// 0, which keeps the convert button hidden in mode 2.
void TBrambolet_form::STATSGO_sequence_edit_onexit() {
  sequence_number = static_cast<int32_t>(std::strtol(edit_STATSGO_sequence.text().c_str(), nullptr, 10));
  refresh_STATSGO_page();
}

// Reads the controls afresh at each click, runs the chosen conversion to its end, reports
// unreadable tables and then opens the destination.
void TBrambolet_form::STATSGO_button_convertClick() {
  // The text as typed serves the folder check and the message; the native path is what the
  // conversion writes to and what is opened afterwards.
  const std::string destination_text = destitation_directory_edit.text();
  const std::string destination = platform::os::native_path(destination_text);
  if (!is_folder(destination_text)) {
    forms::message_box("The destination folder does not exist, nothing was converted:\n" + destination_text,
                       form_caption, forms::Message_buttons::ok);
    return;
  }
  const std::string STATSGO_folder = platform::os::native_path(STATSGO_directory_edit.text());
  const int mode = STATSGO_radiobutton_mapunit_selection_mode.item_index();
  const std::string state = STATSGO_edit_state.text();
  const std::string MUID = STATSGO_edit_mapunit.text();
  // Filled in inside each branch, because the convertor or generator that knows the answer is gone
  // when its branch ends.
  bool unreadable = false;
  if (STATSGO_radiobutton_aggregation_option.item_index() == 0) {
    STATSGO::Brambolet convertor(STATSGO_folder, destination, output, errors);
    // Only the component case uses sequence_number, and the button is hidden in that mode until
    // the number is above zero.
    if (mode == 0)
      convertor.convert_state(state);
    else if (mode == 1)
      convertor.convert_map_unit(MUID);
    else
      convertor.convert_component(MUID, static_cast<uint8_t>(sequence_number & 0xFF));
    unreadable = convertor.has_unreadable_table();
  } else {
    STATSGO::Map_unit_soil_generator generator(STATSGO_folder, destination, output, errors);
    // There are only two cases here, because choosing mode 2 sets the aggregation option back to
    // 0.
    if (mode == 0)
      generator.generate_state(state);
    else
      generator.generate_map_unit(MUID);
    unreadable = generator.has_unreadable_table();
  }
  // Pushes the progress text out before a message box can hold up the handler.
  output.flush();
  if (unreadable)
    forms::message_box(
        "A STATSGO table is missing or damaged (named in the error messages); no soil was generated "
        "from it.",
        form_caption, forms::Message_buttons::ok);
  // The folder is opened even if a table was unreadable or no soil was written; only a missing
  // destination, which returns earlier, prevents it.
  if (explore_folder) explore_folder(destination);
}

void TBrambolet_form::IBSNAT_import_button_onclick() {
  forms::File_dialog_options options;
  options.default_extension = "SOL";
  options.filter = ICASA_filter;
  const auto chosen = forms::open_file_dialog(options);
  // A cancelled dialog ends the import quietly. The test for an empty list also protects the
  // front() call below.
  if (!chosen || chosen->empty()) return;
  const std::string destination_text = destitation_directory_edit.text();
  if (!is_folder(destination_text)) {
    forms::message_box("The destination folder does not exist, nothing was imported:\n" + destination_text,
                       form_caption, forms::Message_buttons::ok);
    return;
  }
  // Problems go to the same error stream as those of the STATSGO conversions, but the destination
  // is not opened afterwards.
  import_ICASA_soils(chosen->front(), platform::os::native_path(destination_text), errors,
                     ORVEX::Document_save::Waiting::never);
}

// Goes up two levels from the executable: suite/bin/Brambolet gives suite/bin, then suite, and so
// suite/VD_explorer.exe. The destination is passed as typed and as one argument of its own, so
// blanks or quotes in it need no escaping.
std::vector<std::string> TBrambolet_form::explorer_command() const {
  const std::string suite_folder = parent_of(parent_of(program_path));
  return {suite_folder + "/VD_explorer.exe", destitation_directory_edit.text()};
}

// The command is built at the click, so it names the destination shown at that moment.
void TBrambolet_form::button_exploreClick() {
  if (start_program) start_program(explorer_command());
}

}  // namespace Brambolet
