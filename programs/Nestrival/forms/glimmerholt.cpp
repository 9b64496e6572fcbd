/*
 * Runs the editor's main window over one open weather database: a grid with a row per day and a
 * column per element, two charts and a location form. The constructor builds the controls and
 * connects their events; open then creates the document, fills the column headings, and lets
 * reload bring grid, charts and focused date into line. Dates travel as YYYYDDD numbers, and
 * column 0 of the grid holds their texts, so grid column n shows document column n - 1. Edits go
 * cell by cell through the document to the file, and bulk changes are followed by load_grid, which
 * reads the file's values back. The charts take their values from the grid's cells, so the grid
 * has to be loaded before they are drawn.
 */
#include "programs/Nestrival/forms/glimmerholt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "orvex/application/outside_programs.h"
#include "orvex/string/string_conversion.h"
#include "platform/forms/dialogs.h"
#include "platform/os/process.h"
#include "zeb/library/std_codes.h"
#include "zeb/library/zeb_date_time.h"

namespace Nestrival {

namespace {

// A 0xRRGGBB colour as the layer's BGR colour.
forms::Color color_of_rgb(std::uint32_t rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }
forms::Color quality_color(int quality) { return color_of_rgb(quality_rgb(quality)); }

// The series of the charts, in creation order, and the variables that feed them.
enum Series_index {
  // The values double as series indexes, so their order must match the add_series calls in the
  // constructor. Everything from relative_humidity on belongs to the right chart, where the index
  // starts again at 0: precipitation is 9 here and series 2 there.
  temperature_range,
  temperature_minimum,
  windspeed,
  maximum_solar_irradiance,
  solar_irradiance,
  dew_point_max,
  dew_point_min,
  relative_humidity,
  relative_humidity_min,
  precipitation
};

// While another program holds the file the window never waits: the user
// retries once that program is done, or cancels. Whether to try again.
bool retry_when_held(const std::string &refusal) {
  // Closing the box in any way other than Retry counts as giving up.
  return forms::message_box(refusal, "File in use", forms::Message_buttons::retry_cancel) == forms::Modal_result::retry;
}

// A change of the document; an exception it meets (a file the system
// cannot write, memory) is its refusal: none leaves a window's event.
std::optional<std::string> guarded(const std::function<std::optional<std::string>()> &change) {
  // The result of the change passes through unchanged, so callers handle a refusal by the document
  // and an exception in the same way: no value means success.
  try {
    return change();
  } catch (const std::exception &error) {
    return std::string("The change was not stored: ") + error.what();
  }
}

// Gives -1 for a variable that has no series, which update_graphs skips. Two solar radiation
// variables feed the same series, and maximum_solar_irradiance is never returned because its curve
// is computed rather than read from a column.
int series_of_variable(std::uint32_t code) {
  using namespace ZEB;
  if (code == ZEB_STD_VC_max_temperature.get()) return temperature_range;
  if (code == ZEB_STD_VC_min_temperature.get()) return temperature_minimum;
  if (code == ZEB_STD_VC_wind_speed.get()) return windspeed;
  if (code == ZEB_STD_VC_solar_radiation_sum.get() || code == ZEB_STD_VC_solar_radiation.get()) return solar_irradiance;
  if (code == ZEB_STD_VC_max_dew_point_temperature.get()) return dew_point_max;
  if (code == ZEB_STD_VC_min_dew_point_temperature.get()) return dew_point_min;
  if (code == ZEB_STD_VC_max_relative_humidity.get()) return relative_humidity;
  if (code == ZEB_STD_VC_min_relative_humidity.get()) return relative_humidity_min;
  if (code == ZEB_STD_VC_precipitation.get()) return precipitation;
  return -1;
}

}  // namespace

// No document exists yet while this runs, and events can arrive before open succeeds. Handlers
// that need document_ therefore test it first, or call a method that does; a new handler must do
// the same.
Glimmerholt::Glimmerholt(Suite_programs programs, std::ostream &log)
    : forms::Form("ZEB weather editor"), log_(log), programs_(std::move(programs)) {
  set_name("Glimmerholt");
  set_client_size(848, 619);
  set_font_name("Tahoma");
  // Both the analysis and the condense step start their programs through this member, so replacing
  // it redirects them together.
  start_program = [](const std::vector<std::string> &argv) { return platform::os::start_process(argv); };

  struct Named {
    forms::Control &control;
    const char *name;
  };
  // The list holds references to the form's own controls and lives just for this loop. Controls
  // that are missing from it, such as the import fields, get their names further down.
  for (const Named &named : std::initializer_list<Named>{
           {panel_functions, "panel_functions"},
           {checkbox_geolocation, "checkbox_geolocation"},
           {checkbox_show_graphs, "checkbox_show_graphs"},
           {checkbox_backup, "checkbox_backup"},
           {checkbox_condense, "checkbox_condense"},
           {button_focus_date, "button_focus_date"},
           {button_focus_year_earliest, "button_focus_year_earliest"},
           {button_focus_year_latest, "button_focus_year_latest"},
           {button_focus_year_down, "button_focus_year_down"},
           {button_focus_year_up, "button_focus_year_up"},
           {label_warning_modification, "label_warning_modification"},
           {button_analyze, "button_analyze"},
           {button_OK, "button_OK"},
           {panel_graphs, "panel_graphs"},
           {chart_temperature_dewpt_ws, "chart_temperature_dewpt_ws"},
           {chart_humidity_precip, "chart_humidity_precip"},
           {panel_data, "panel_data"},
           {button_import_show, "button_import_show"},
           {button_paste, "button_paste"},
           {panel_add_element, "panel_add_element"},
           {combobox_elements_available, "combobox_elements_available"},
           {button_delete, "button_delete"},
           {groupbox_set_visible_year, "groupbox_set_visible_year"},
           {edit_visible_year_first, "edit_visible_year_first"},
           {edit_visible_year_last, "edit_visible_year_last"},
           {button_show_specified_years, "button_show_specified_years"},
           {button_show_available_years, "button_show_available_years"},
           {grid_data, "grid_data"},
           {button_quality_set, "button_quality_set"},
           {combobox_quality, "combobox_quality"},
           {panel_quality_record, "panel_quality_record"},
           {edit_quality_filename, "edit_quality_filename"},
           {button_load_quality, "button_load_quality"},
           {button_quality_save, "button_quality_save"},
           {panel_geolocation_documentation, "panel_geolocation_documentation"},
           {groupbox_geolocation, "groupbox_geolocation"},
           {listbox_ZEB_descriptions, "listbox_ZEB_descriptions"},
           {listbox_ZEB_comments, "listbox_ZEB_comments"},
           {panel_generating_application, "panel_generating_application"},
       })
    named.control.set_name(named.name);

  // The top area: data on the left, geolocation and documentation on the right.
  button_import_show.set_hint("Display import options");
  button_import_show.set_visible(false);
  button_paste.set_hint("Paste data from clipboard");
  button_delete.set_hint("Permanently delete selected cells/rows/columns");
  // The caption beside the combo box: clicking it adds the chosen element.
  panel_add_element.set_caption_alignment(forms::Alignment::right);
  // The element names are long: the combo box leaves room for the
  // geolocation beside the grid (its list shows them whole).
  combobox_elements_available.set_minimum_contents_length(24);
  panel_add_element.add(combobox_elements_available, 1);
  panel_edit_bar.add(button_import_show);
  panel_edit_bar.add(button_paste);
  panel_edit_bar.add(panel_add_element, 1);
  panel_edit_bar.add(button_delete);
  panel_data.add(panel_edit_bar);
  edit_source_filename.set_name("edit_source_filename");
  edit_TDF_filename.set_name("edit_TDF_filename");
  edit_TDF_filename.edit().set_empty_text("assume format matches grid layout");
  edit_TDF_filename.dialog.default_extension = "TDF";
  edit_format_header_rows.set_name("edit_format_header_rows");
  edit_format_header_rows.set_hint("Number of header rows to skip (first data row)");
  combobox_format_delimitor.set_hint("Source file column delimitor");
  // Each item starts with the delimiter character itself, followed by a readable name.
  combobox_format_delimitor.set_items({"  (space)", "\t (tab)", ", (comma)", "; (semicolon)", "| (bar)"});
  combobox_date_order.set_hint("Order of date format");
  combobox_date_order.set_items(
      {"Y M D", "Y D M", "M Y D", "M D Y", "D Y M", "D M Y", "M D", "D M", "Y D (DOY)", "D Y (DOY)"});
  combobox_date_order.set_item_index(0);
  combobox_date_separator.set_hint("Date elements separator");
  // The import handler takes the first character of the chosen text as the separator, so an item
  // must begin with it: "- (hypen)" yields '-', and the first item yields a space.
  combobox_date_separator.set_items({"  (space)", "- (hypen)", "/ (slash)", ", (comma)"});
  combobox_date_separator.set_item_index(1);
  button_import_file.set_name("button_import_file");
  button_import_file.set_hint("Import from text Excel or other recognized file type.");
  // Stays disabled until edit_source_filename names an existing regular file; its on_change
  // handler decides that.
  button_import_file.set_enabled(false);
  panel_format_raw.add(edit_format_header_rows);
  panel_format_raw.add(combobox_format_delimitor);
  panel_format_raw.add(combobox_date_order);
  panel_format_raw.add(combobox_date_separator);
  panel_import.add(edit_source_filename);
  panel_import.add(edit_TDF_filename);
  panel_import.add(panel_format_raw);
  panel_import.add(button_import_file);
  panel_import.set_visible(false);
  panel_data.add(panel_import);
  button_show_specified_years.set_hint(
      "Shows all dates for these years, even if there is no data for these dates in the file.");
  groupbox_set_visible_year.add(edit_visible_year_first);
  groupbox_set_visible_year.add(edit_visible_year_last);
  groupbox_set_visible_year.add(button_show_specified_years);
  groupbox_set_visible_year.add(button_show_available_years);
  panel_data.add(groupbox_set_visible_year);
  panel_data.add(grid_data, 1);
  // Each choice begins with its numeric code, which selected_quality reads back from the text.
  // "000 Measured" gives 0, so item 0 makes measured the default quality for typed values.
  combobox_quality.set_items(quality_choices());
  combobox_quality.set_item_index(0);
  panel_quality.add(button_quality_set);
  panel_quality.add(combobox_quality, 1);
  panel_quality_record.set_hint("Quality settings recording (advanced function)");
  button_load_quality.set_hint("Loads quality settings from recorded ZEB quality file.");
  button_quality_save.set_hint("Save quality settings to recorded ZEB quality file.");
  panel_quality_record.add(edit_quality_filename, 1);
  panel_quality_record.add(button_load_quality);
  panel_quality_record.add(button_quality_save);
  panel_quality.add(panel_quality_record, 1);
  panel_data.add(panel_quality);
  panel_top.add(panel_data, 3);

  geolocation_form.embed_in(groupbox_geolocation);
  panel_geolocation_documentation.add(groupbox_geolocation, 1);
  // Descriptions beside comments: the column stays low enough for the
  // charts below it on a 1024-pixel screen.
  panel_documentation_lists.add(listbox_ZEB_descriptions, 1);
  panel_documentation_lists.add(listbox_ZEB_comments, 1);
  group_documentation.add(panel_documentation_lists);
  group_documentation.add(panel_generating_application);
  panel_geolocation_documentation.add(group_documentation);
  panel_top.add(panel_geolocation_documentation, 2);
  add(panel_top, 3);

  // The charts of the focused year.
  for (forms::Chart *chart : {&chart_temperature_dewpt_ws, &chart_humidity_precip}) {
    // The background is black, the same colour as the two minimum areas added below, which lets
    // those areas act as masks over the area added before them.
    chart->set_background(forms::clBlack);
    chart->set_legend_font(chart == &chart_temperature_dewpt_ws ? "Arial" : "", -9, forms::clBlack);
    chart->set_bottom_axis_months();
    // High enough for the right axis's title to show whole.
    chart->set_size(401, 280);
    chart->set_fixed_height(280);
    // The left chart's legend has six entries, the right one's two.
    panel_graphs.add(*chart, chart == &chart_temperature_dewpt_ws ? 3 : 2);
  }
  forms::Chart &left = chart_temperature_dewpt_ws;
  left.set_legend_max_rows(2);
  left.set_axis(forms::Chart::Axis::left, -50, 50, "Temperature");
  left.set_axis(forms::Chart::Axis::right, 0, 40, "Solar radiation ((MJ/m²)/day)");
  // The calls from here to "Dew point (min)" must stay in the order of Series_index, because
  // update_graphs addresses a series by its number.
  left.add_series(forms::Chart::Kind::area, "Temperature range", color_of_rgb(0xFF0000));
  // The black area follows the red one to blank out the part below the minimum, leaving the band
  // between minimum and maximum visible. It is a mask, so the next line keeps it out of the
  // legend.
  left.add_series(forms::Chart::Kind::area, "Temperature (minimum)", color_of_rgb(0x000000));
  left.set_series_in_legend(temperature_minimum, false);
  left.add_series(forms::Chart::Kind::bar, "Windspeed", color_of_rgb(0x00FFFF), forms::Chart::Axis::right);
  left.add_series(forms::Chart::Kind::line, "Maximum solar irradiance", color_of_rgb(0xFF8000),
                  forms::Chart::Axis::right);
  left.add_series(forms::Chart::Kind::line, "Solar irradiance", color_of_rgb(0xFFFF00), forms::Chart::Axis::right);
  left.add_series(forms::Chart::Kind::line, "Dew point (max)", color_of_rgb(0x8000FF));
  left.add_series(forms::Chart::Kind::line, "Dew point (min)", color_of_rgb(0x0000FF));
  forms::Chart &right = chart_humidity_precip;
  right.set_axis(forms::Chart::Axis::left, 0, 50, "Precipitation (mm)");
  right.set_axis(forms::Chart::Axis::right, 0, 100, "Relative humidity");
  // These three series are numbered 0, 1 and 2 in this chart, which is Series_index minus
  // relative_humidity. The same masking is used here: the black minimum area hides the lower part
  // of the green one.
  right.add_series(forms::Chart::Kind::area, "Relative humidity", color_of_rgb(0x80FF80), forms::Chart::Axis::right);
  right.add_series(forms::Chart::Kind::area, "Relative humidity (min)", color_of_rgb(0x000000),
                   forms::Chart::Axis::right);
  right.set_series_in_legend(1, false);
  right.add_series(forms::Chart::Kind::bar, "Precipitation", color_of_rgb(0x0080FF));
  add(panel_graphs, 2);

  // The bottom bar.
  checkbox_geolocation.set_checked(true);
  checkbox_show_graphs.set_checked(true);
  // This sets the box alone; open passes its state to the document, and the click handler passes
  // on later changes.
  checkbox_backup.set_checked(true);
  checkbox_condense.set_hint("Removes deleted records and reconstructs the ZEB file. " +
                             VD::outside_program_note("condense"));
  group_show.add(checkbox_geolocation);
  group_show.add(checkbox_show_graphs);
  group_options.add(checkbox_backup);
  group_options.add(checkbox_condense);
  button_focus_year_earliest.set_hint("Goto first year currently in ZEB file");
  button_focus_year_latest.set_hint("Goto last year currently in ZEB file");
  button_focus_year_down.set_hint("Previous year");
  button_focus_year_up.set_hint("Next year");
  group_focus.set_hint("Years currently in ZEB file");
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&button_focus_date, &button_focus_year_earliest, &button_focus_year_down,
                                               &button_focus_year_up, &button_focus_year_latest})
    group_focus.add(*control);
  // Buttons as wide as their texts: the bar leaves room for the warning.
  for (forms::Button *year : {&button_focus_year_earliest, &button_focus_year_latest}) year->set_fixed_width(48);
  for (forms::Button *arrow : {&button_focus_year_down, &button_focus_year_up}) arrow->set_fixed_width(26);
  button_analyze.set_hint("Performs general statistical analysis. " + VD::outside_program_note("nimbrel"));
  panel_functions.add(group_show);
  panel_functions.add(group_options);
  panel_functions.add(group_focus);
  label_warning_modification.set_word_wrap(true);
  label_warning_modification.set_fixed_width(230);  // three lines, not a narrow column
  panel_functions.add(label_warning_modification, 1);
  panel_functions.add(button_analyze);
  panel_functions.add(button_help);
  panel_functions.add(button_OK);
  add(panel_functions);

  // Grid layout.
  grid_data.set_fixed_rows(2);
  // The fixed column holds the dates. It is the reason for the "- 1" wherever a grid column is
  // turned into a document column, and for the "+ 1" on the way back.
  grid_data.set_fixed_columns(1);
  grid_data.set_default_column_width(80);
  grid_data.set_column_width(0, 130);  // the full date text at any font
  grid_data.set_default_row_height(20);
  grid_data.set_row_height(description_row, 40);
  // The hidden row keeps each column's variable code as eight hex digits, written by
  // load_elements.
  grid_data.set_row_hidden(code_row, true);
  grid_data.set_font_height(-9);
  grid_data.set_editable(true);
  grid_data.set_fixed_cells_editable(true);
  // Columns are dragged by their description; the document's columns follow.
  grid_data.set_column_moving(true);
  // The grid has already moved its column when this runs, so the document must follow, or
  // write_cell would store values under the wrong element. Dragging grid column 3 to place 1
  // becomes move_column(2, 0); moves that involve the date column are ignored.
  grid_data.on_column_moved = [this](int from, int to) {
    if (document_ && from > 0 && to > 0) document_->move_column(std::size_t(from - 1), std::size_t(to - 1));
  };
  grid_data.set_cell(0, units_row, "Date");
  grid_data.editor_choices = [](int column, int row) {
    // The units row is edited with a combo editor without preset items.
    return (column >= 1 && row == units_row) ? std::vector<std::string>{""} : std::vector<std::string>{};
  };

  today_ = Plexadane::Date(ORVEX::Date_clad_32().get_date32());
  focus_date = today_;
  // Day 1 of the year in YYYYDDD form: 2003 * 1000 + 1 is 2003001.
  grid_first_date = Plexadane::Date(std::int32_t(today_.get_year()) * 1000 + 1);
  first_visible_year = last_visible_year = today_.get_year();
  // The edits are bound to the members themselves. Code that changes a member afterwards must call
  // Update on its edit, as open and update_available_years do, for the new year to show.
  edit_visible_year_first.bind_to(&first_visible_year);
  edit_visible_year_last.bind_to(&last_visible_year);
  button_focus_date.bind_to(&focus_date, false);

  // Events.
  grid_data.on_edit_cell_done = [this](int column, int row) { write_cell(column, row); };
  grid_data.on_before_paste_cell = [this](int column, int row, std::string &text, bool &allow) {
    if (text.empty()) {
      // An empty pasted cell stores nothing: the day stays as it was.
      allow = false;
      return;
    }
    // A text that is not a number is kept out of the cell, so write_cell never sees it. The cell
    // just takes the "not valid" colour; the file is untouched, and the next load_grid restores
    // the colour of the stored quality.
    if (!is_number(text.c_str())) {
      allow = false;
      grid_data.set_cell_color(column, row, quality_color(quality_not_valid));
    }
  };
  grid_data.on_after_paste_cell = [this](int column, int row) { write_cell(column, row); };
  // Makes the selected row's day the focused date. The charts are redrawn when the year changes,
  // not on each move between rows. A row whose date text cannot be read gives 0 and is ignored.
  grid_data.on_select_cell = [this](int, int row, bool &) {
    if (!document_ || row < first_day_row) return;
    const int year_before = focus_date.get_year();
    const std::int32_t date = row_date(row);
    if (date == 0) return;
    focus_date.set_date32(date);
    button_focus_date.Update();
    if (focus_date.get_year() != year_before) update_graphs();
  };
  button_paste.on_click = [] {
    forms::show_message(
        "Select data from source document.\n- Source values must match column elements and units.\n- Select the "
        "quality corresponding the the source document quality.\n- Select the cell where the row date matches the "
        "first date from the source document,\n   and the column matches the left most element.\n\n- Press "
        "[Ctrl][V] to paste.\n\nNote that you can rearrange to column order to match the source document:\nclick "
        "and drag the column.");
  };
  panel_add_element.on_click = [this] {
    // A choice starts with the code in hex, as in "0002870001h max. air temperature". Reading in
    // radix 16 stops at the "h", which is no hex digit, and gives 0x02870001.
    add_element(std::uint32_t(leading_integer(combobox_elements_available.text(), 16)));
  };
  button_delete.on_click = [this] { button_deleteClick(); };
  button_quality_set.on_click = [this] { set_quality_of_selection(selected_quality()); };
  button_focus_date.on_click.after = [this] { focus_on_date(); };
  button_focus_year_earliest.on_click = [this] {
    if (!document_) return;
    focus_date.set_date32(std::int32_t(document_->earliest_date_time()));
    focus_on_date();
  };
  button_focus_year_latest.on_click = [this] {
    if (!document_) return;
    // Integer division drops the day and + 1 selects January 1: 2005123 / 1000 * 1000 + 1 is
    // 2005001. The cast to an integer comes first and removes the time of day.
    focus_date.set_date32(std::int32_t(document_->latest_date_time()) / 1000 * 1000 + 1);
    focus_on_date();
  };
  button_focus_year_down.on_click = [this] {
    focus_date.inc_year(-1);
    focus_on_date();
  };
  button_focus_year_up.on_click = [this] {
    focus_date.inc_year(1);
    focus_on_date();
  };
  groupbox_set_visible_year.on_click = [this] { set_visible_group_height(40); };
  button_show_specified_years.on_click = [this] {
    // A reversed range is ignored and the group stays open, so the user can correct the years.
    if (last_visible_year < first_visible_year) return;
    load_grid();
    set_visible_group_height(18);
  };
  button_show_available_years.on_click = [this] {
    // The call serves as the guard: true means there is a document and it has data, so document_
    // can be used below. It can only widen the visible years, which is why both are then set
    // exactly. With 1990 to 2030 shown and data for 2001 to 2005, the grid ends up with 2001 to
    // 2005.
    if (!update_available_years()) return;
    first_visible_year = ZEB::year_of(document_->earliest_date_time());
    last_visible_year = ZEB::year_of(document_->latest_date_time());
    edit_visible_year_first.Update();
    edit_visible_year_last.Update();
    load_grid();
    set_visible_group_height(18);
  };
  checkbox_geolocation.on_click = [this] {
    panel_geolocation_documentation.set_visible(checkbox_geolocation.checked());
  };
  checkbox_show_graphs.on_click = [this] { panel_graphs.set_visible(checkbox_show_graphs.checked()); };
  checkbox_backup.on_click = [this] {
    if (document_) document_->set_backup(checkbox_backup.checked());
  };
  button_analyze.on_click = [this] { button_analyzeClick(); };
  button_import_show.on_click = [this] { panel_import.set_visible(!panel_import.visible()); };
  edit_source_filename.on_change = [this] {
    button_import_file.set_enabled(std::filesystem::is_regular_file(edit_source_filename.text()));
  };
  // An existing format file makes the manual format fields pointless, so they are hidden. The
  // import button applies the same test to choose between its two paths; keep both tests alike.
  edit_TDF_filename.on_change = [this] {
    panel_format_raw.set_visible(!std::filesystem::is_regular_file(edit_TDF_filename.text()));
  };
  button_import_file.on_click = [this] {
    if (std::filesystem::is_regular_file(edit_TDF_filename.text())) {
      import_with_TDF(edit_source_filename.text());
      return;
    }
    // An empty text has no first character to take, so it counts as a space.
    const std::string separator = combobox_date_separator.text();
    import_raw(edit_source_filename.text(), '.', separator.empty() ? ' ' : separator[0], combobox_date_order.text());
  };
  edit_format_header_rows.bind_to(&header_rows_to_skip, 10);
  button_OK.on_click = [this] { button_OKClick(); };
}

Glimmerholt::~Glimmerholt() = default;

// Expects that no document is open yet, since the loop runs only while document_ is null. On false
// document_ is still null and the window's fields are unchanged; entry.cpp then ends the program
// with status 1.
bool Glimmerholt::open(const std::string &file_name) {
  while (!document_) {
    try {
      document_ = std::make_unique<Weather_document>(file_name, log_);
    } catch (const Document_error &error) {
      // Retry goes round the loop and tries the same file again. On Cancel the user has already
      // read the message in the retry box, so the next line shows a box just for the other causes.
      if (error.held_by_another_program() && retry_when_held(error.what())) continue;
      if (!error.held_by_another_program()) forms::message_box(error.what(), "ZEB weather editor");
      return false;
    }
  }
  // Must come before the first change, because the document makes its backup at that moment.
  document_->set_backup(checkbox_backup.checked());
  if (!document_->generating_application().empty())
    panel_generating_application.set_caption(panel_generating_application.caption() +
                                             document_->generating_application());
  // The location form edits the document's working copy in place through this pointer, so anything
  // needed from the form has to be settled before document_ is reset.
  geolocation_form.bind_to(&document_->geolocation().geolocation, nullptr);
  if (!document_->had_geolocation()) geolocation_form.show_not_set();
  const double earliest = document_->earliest_date_time();
  focus_date.set_date32(std::int32_t(earliest));
  // Without data the earliest date is a far-future placeholder, so the focus goes back to today.
  // The visible years keep the current year set by the constructor, and the taller group shows the
  // year fields.
  if (!document_->has_data()) {
    forms::message_box("This appears to be creating/editing a new file", "");
    focus_date = today_;
    set_visible_group_height(45);
  } else {
    first_visible_year = ZEB::year_of(earliest);
    last_visible_year = ZEB::year_of(document_->latest_date_time());
    grid_first_date.set_date32(std::int32_t(focus_date.get_year()) * 1000 + 1);
    set_visible_group_height(18);
  }
  button_focus_date.Update();
  edit_visible_year_first.Update();
  edit_visible_year_last.Update();
  // Must run before reload: load_grid passes the units cells to the document as the columns'
  // labels, and before this call those cells do not hold them.
  load_elements();
  const Geolocation &site = document_->geolocation().geolocation;
  // The site is copied once, at opening. Editing the location in the form later does not change
  // the computed curve in the chart.
  clear_sky_site_.latitude = site.latitude;
  clear_sky_site_.longitude = site.longitude;
  clear_sky_site_.elevation = site.elevation;
  clear_sky_ = std::make_unique<VD::Solar_radiation_extraterrestrial_daily>(clear_sky_site_, today_);
  clear_sky_->update();
  reload();
  set_caption("ZEB weather editor:" + file_name);
  return true;
}

// The order matters. The visible years are widened to cover the file first, load_grid then builds
// the rows for them, and focus_on_date comes last because it can select only a row that exists.
void Glimmerholt::reload() {
  set_visible_group_height(update_available_years() ? 18 : 45);
  load_grid();
  update_graphs();
  refresh_year_buttons();
  focus_on_date();
}

// The callers' height is raised by 22, so 18 sets 40. They pass 18 once the years are settled, and
// 40 or 45 to give the year fields more room.
void Glimmerholt::set_visible_group_height(int height) { groupbox_set_visible_year.set_fixed_height(height + 22); }

void Glimmerholt::refresh_year_buttons() {
  // With no data the first and last dates mean nothing as years, so the buttons keep their present
  // captions.
  if (!document_ || !document_->has_data()) return;
  button_focus_year_earliest.set_caption(std::to_string(ZEB::year_of(document_->earliest_date_time())));
  button_focus_year_latest.set_caption(std::to_string(ZEB::year_of(document_->latest_date_time())));
}

void Glimmerholt::load_elements() {
  const std::vector<Column> &columns = document_->columns();
  // One more than the document's columns, for the dates in column 0.
  grid_data.set_column_count(int(columns.size()) + 1);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int column = int(i) + 1;
    char code[16];
    std::snprintf(code, sizeof code, "%08X", unsigned(columns[i].variable_code));
    grid_data.set_cell(column, description_row, columns[i].description);
    grid_data.set_cell(column, units_row, columns[i].units_label);
    grid_data.set_cell(column, code_row, code);
  }
  // Refreshed along with the columns, since an element that has just become a column must leave
  // the list of those to add.
  combobox_elements_available.set_items(document_->addable_choices());
}

void Glimmerholt::add_element(std::uint32_t variable_code) {
  if (!document_ || !document_->add_column(variable_code, log_)) return;
  load_elements();
}

// Widens the visible years to take in the file's and never narrows them: 2000 to 2024 shown with
// data for 1995 to 2010 becomes 1995 to 2024. Returns false, with nothing changed, when there is
// no document or no data.
bool Glimmerholt::update_available_years() {
  if (!document_ || !document_->has_data()) return false;
  first_visible_year = std::min<std::int16_t>(first_visible_year, ZEB::year_of(document_->earliest_date_time()));
  last_visible_year = std::max<std::int16_t>(last_visible_year, ZEB::year_of(document_->latest_date_time()));
  edit_visible_year_first.Update();
  edit_visible_year_last.Update();
  return true;
}

// The date text in column 0 is what ties a row to its day. A text that is not a date gives 0, and
// callers skip such a row.
std::int32_t Glimmerholt::row_date(int row) const { return parse_date_text(grid_data.cell(0, row)); }

// The grid's first date maps to first_day_row; with a grid from 2003001, the date 2003032 lies 31
// rows below it. The result is not limited to existing rows, so the caller must check it.
int Glimmerholt::day_row_of(std::int32_t date) const {
  return first_day_row + days_between(grid_first_date.get_date32(), date);
}

// Rebuilds the day rows for the visible years and reads every column again from the document. Text
// in a day cell that was not stored is lost.
void Glimmerholt::load_grid() {
  grid_first_date.set_date32(std::int32_t(first_visible_year) * 1000 + 1);
  const std::int32_t first = grid_first_date.get_date32();
  // The last day depends on the year's length: for 2003 to 2004 the range is 2003001 to 2004366,
  // which makes 731 rows.
  const std::int32_t last = std::int32_t(last_visible_year) * 1000 + days_in_year(last_visible_year);
  const int days = days_between(first, last) + 1;
  forms::String_grid::Update_scope updating(grid_data);
  // If the last visible year lies before the first, the day count is not positive; the limit keeps
  // the heading rows and leaves no day rows.
  grid_data.set_row_count(first_day_row + std::max(days, 0));
  std::int32_t date = first;
  for (int k = 0; k < days; ++k, date = add_days(date, 1)) grid_data.set_cell(0, first_day_row + k, date_text(date));
  if (!document_) return;
  for (std::size_t i = 0; i < document_->columns().size(); ++i) {
    // Must precede read_days, which returns values in the units of the column's label. This is
    // also how a label the user typed into the units row takes effect.
    document_->set_units_label(i, grid_data.cell(int(i) + 1, units_row));
    const std::vector<Reading> readings = document_->read_days(i, first, days);
    for (int k = 0; k < days; ++k) {
      // A day without a record appears as 0.000, and just the colour of the missing quality tells
      // it from a real zero.
      grid_data.set_float(int(i) + 1, first_day_row + k, readings[std::size_t(k)].value, "%.3f");
      grid_data.set_cell_color(int(i) + 1, first_day_row + k, quality_color(readings[std::size_t(k)].quality));
    }
  }
}

int Glimmerholt::selected_quality() const { return int(leading_integer(combobox_quality.text())); }

// Stores one cell after an edit or a paste, under the quality chosen in the combo box. Rows above
// the days, the date column, rows without a readable date and columns the document does not have
// are ignored.
void Glimmerholt::write_cell(int column, int row) {
  if (!document_ || row < first_day_row || column < 1) return;
  const std::int32_t date = row_date(row);
  if (date == 0) return;
  const std::size_t element = std::size_t(column - 1);
  if (element >= document_->columns().size()) return;
  // The typed number is in the units now shown above the column, so the document must know that
  // label before it stores the value.
  document_->set_units_label(element, grid_data.cell(column, units_row));
  const std::string text = grid_data.cell(column, row);
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole cell is one finite number ("1,5", "nan" and "inf" are none).
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // strtod stops at the first character it cannot use, so "1,5" ends at the comma and is refused.
  // The second finite test catches a number such as 1e39, which fits a double but not the float
  // that is stored.
  if (end == text.c_str() || (end && *end != '\0') || !std::isfinite(value) ||
      !std::isfinite(static_cast<float>(value))) {
    forms::message_box("\"" + text + "\" is not a number; nothing was stored for " + date_text(date) + ".",
                       "ZEB weather editor");
    return;
  }
  const int quality = selected_quality();
  const auto store = [&] { return document_->store(element, date, float(value), quality); };
  std::optional<std::string> refused;
  // Retry stores the value once the other program is done, Cancel keeps it
  // in the grid and the file as it is.
  while ((refused = guarded(store)) && document_->held_by_another_program())
    if (!retry_when_held(*refused)) return;
  // Reached with a refusal that waiting would not cure. The cell is set back to the value and
  // quality the document holds, so the grid does not show a value the file lacks.
  if (refused) {
    forms::message_box(*refused, "ZEB weather editor");
    const Reading stored = document_->read(element, date);
    // Keeps the grid's events quiet while the old value is put back, so it is not taken for
    // another edit.
    forms::Event_guard guard(grid_data);
    grid_data.set_float(column, row, stored.value, "%.3f");
    grid_data.set_cell_color(column, row, quality_color(stored.quality));
    return;
  }
  grid_data.set_cell_color(column, row, quality_color(quality));
}

// The result tells the caller whether to go on. A cell that is no day of an element gives true,
// because there is nothing to do; a failed change is reported here and gives false. The caller
// must have checked document_, and must refresh the cell's colour itself.
bool Glimmerholt::set_quality_of_cell(int column, int row, int quality) {
  const std::int32_t date = row_date(row);
  if (date == 0 || column < 1 || std::size_t(column - 1) >= document_->columns().size()) return true;
  if (const auto failed = guarded([&] { return document_->set_quality(std::size_t(column - 1), date, quality); })) {
    forms::message_box(*failed, "ZEB weather editor");
    return false;
  }
  return true;
}

void Glimmerholt::set_quality_of_selection(int quality) {
  if (!document_) return;
  const forms::String_grid::Range range = grid_data.selection();
  bool written = true;
  // Starts below the headings and right of the dates, whatever was selected. The first failure
  // ends both loops, so the user sees one message rather than one per cell; cells changed before
  // it stay changed.
  for (int row = std::max(range.top, first_day_row); written && row <= range.bottom; ++row)
    for (int column = std::max(range.left, 1); written && column <= range.right; ++column)
      written = set_quality_of_cell(column, row, quality);
  // Runs after a failure too, so that the grid shows what was really stored.
  load_grid();
  grid_data.set_selection(range);  // the rebuild keeps what was selected
}

// Frees the records of years that lie wholly inside the selection, column by column, and returns
// how many. A failure in one column is reported and ends the loop; records freed in earlier
// columns stay freed and are counted.
int Glimmerholt::free_selected_full_years() {
  const forms::String_grid::Range range = grid_data.selection();
  int total = 0;
  for (int column = std::max(range.left, 1); column <= range.right; ++column) {
    int first_year = 0, last_year = 0;
    for (int row = std::max(range.top, first_day_row); row <= range.bottom; ++row) {
      const std::int32_t date = row_date(row);
      if (date == 0) continue;
      // A year counts from its day 1 and up to its last day, 366 in a leap year. A selection from
      // June 2001 to March 2004 gives 2002 as first and 2003 as last, so those two years are
      // freed. June 2003 to June 2004 gives 2004 and 2003; the last lies before the first, and
      // nothing is freed.
      if (first_year == 0 && date % 1000 == 1) first_year = date / 1000;
      if (date % 1000 == days_in_year(date / 1000)) last_year = date / 1000;
    }
    std::string failed;
    if (first_year != 0 && last_year >= first_year)
      if (const auto thrown = guarded([&]() -> std::optional<std::string> {
            total += document_->free_years(std::size_t(column - 1), first_year, last_year, failed);
            return std::nullopt;
          }))
        failed = *thrown;
    if (!failed.empty()) {
      forms::message_box(failed, "ZEB weather editor");
      break;
    }
  }
  load_grid();
  return total;
}

void Glimmerholt::button_deleteClick() {
  if (!document_) return;
  const forms::String_grid::Range range = grid_data.selection();
  // The limits leave out headings and dates. A selection made up of nothing else is then empty,
  // and the next line returns before the user is asked.
  const int top = std::max(range.top, first_day_row), left = std::max(range.left, 1);
  if (range.bottom < top || range.right < left) return;
  // Deleting cannot be undone: say what goes and ask first.
  const std::string what = std::to_string(range.right - left + 1) + " element(s) from " + date_text(row_date(top)) +
                           " to " + date_text(row_date(range.bottom));
  if (forms::message_box("The values of " + what +
                             " will be marked as missing; the records of whole selected years will be freed.\n"
                             "This cannot be undone. Delete them?",
                         "Delete", forms::Message_buttons::ok_cancel) != forms::Modal_result::ok)
    return;
  forms::show_message("This may take a minute or two with no display of progress.\n\nPlease wait.");
  // Marks every selected day as missing first, which covers the partial years. The selection is
  // restored after the grid is rebuilt, and free_selected_full_years depends on that, because it
  // reads the selection again.
  set_quality_of_selection(quality_missing);
  if (free_selected_full_years() > 0) {
    // Ticking the box starts nothing yet: button_OKClick runs the condense program once the file
    // is closed.
    checkbox_condense.set_checked(true);
    forms::show_message(
        "Full year records intended to be deleted have been freed in the database.\nCondense has "
        "been enabled to permanently delete freed records when this file is closed.");
  }
  forms::show_message("Deleted elements for partial year are marked as missing.");
}

void Glimmerholt::focus_on_date() {
  const int last_row = grid_data.row_count() - 1;
  int row = day_row_of(focus_date.get_date32());
  // A date outside the grid, before or after it, selects the last row. With 2001 to 2003 shown, a
  // focus in 2010 lands on the last day of 2003.
  if (row > last_row || focus_date.get_date32() < grid_first_date.get_date32()) row = last_row;
  if (row >= first_day_row) {
    // Selecting a cell normally runs on_select_cell, which would overwrite focus_date with the
    // row's date. With events held back, a date outside the grid stays the focused one.
    forms::Event_guard guard(grid_data);
    grid_data.set_current_cell(std::max(grid_data.current_column(), 1), row);
    grid_data.scroll_to(1, row);
  }
  update_graphs();
  button_focus_date.Update();
}

void Glimmerholt::update_graphs() {
  chart_temperature_dewpt_ws.clear_all();
  chart_humidity_precip.clear_all();
  // The computed curve exists once open has run; it is 0.75 of the extraterrestrial radiation of
  // each day and needs no column.
  if (clear_sky_)
    for (int day = 1; day <= 365; ++day)
      chart_temperature_dewpt_ws.add_xy(maximum_solar_irradiance, day,
                                        0.75 * clear_sky_->get_MJ_per_m2_day(std::uint16_t(day)));
  if (!document_) return;
  const int start = std::max(grid_data.current_row(), int(first_day_row));
  for (std::size_t i = 0; i < document_->columns().size(); ++i) {
    const int series = series_of_variable(document_->columns()[i].variable_code);
    if (series < 0) continue;
    // Picks the chart and the series number within it: dew_point_min is 6 and stays 6 in the left
    // chart, while relative_humidity_min is 8 and becomes 1 in the right one.
    forms::Chart &chart = series >= relative_humidity ? chart_humidity_precip : chart_temperature_dewpt_ws;
    const int index = series >= relative_humidity ? series - relative_humidity : series;
    // Takes at most 365 values and stops early at the grid's last row. They are read from the cell
    // texts, so the charts have the three decimals shown there.
    for (int day = 1, row = start; day <= 365 && row < grid_data.row_count(); ++day, ++row)
      chart.add_xy(index, day, std::strtod(grid_data.cell(int(i) + 1, row).c_str(), nullptr));
  }
}

void Glimmerholt::button_analyzeClick() {
  if (!document_) return;
  const std::filesystem::path database = std::filesystem::absolute(document_->path());
  const std::string generator = programs_.weather_generator();
  // Checked before the start so that a missing program gets its own explanation, apart from one
  // that is present but cannot be started.
  if (const auto missing = VD::missing_outside_program(generator)) {
    forms::message_box(*missing, "Analyze");
    return;
  }
  if (!start_program({generator, database.string(), "PARAMETERIZE"})) {
    forms::message_box("The weather generator " + generator + " cannot be started.", "Analyze");
    return;
  }
  // The results folder is looked for under the current directory, not beside the database: for
  // /data/site.ZEB it is site_results there.
  const std::filesystem::path results = std::filesystem::current_path() / (database.stem().string() + "_results");
  for (const char *page : {"statistical_analysis.htm", "validation.htm"})
    start_program({"xdg-open", (results / page).string()});
}

void Glimmerholt::import_with_TDF(const std::string &) {
  forms::message_box(
      "In order to launch the import utility to update the ZEB file,\nthis editor must first "
      "close\n(the editor will not reopen automatically)",
      "Launch ZEB import utility?", forms::Message_buttons::ok_cancel);
}

void Glimmerholt::import_raw(const std::string &, char, char, const std::string &) {
  // The import itself is not part of the editor: it promises no backup.
  forms::message_box(
      "Data will be read from the specified file.\nThe columns are expected to be ordered as shown "
      "in the grid.\n\nDon't forget to select the column delimiter.\n\nThe source file date "
      "format is flexible, but don't forget to specify the date order and separator character.",
      "Continue reading source file?", forms::Message_buttons::ok_cancel);
}

// Saves the location, closes the file, starts condensing if it is ticked, and closes the window.
// When the file had no location and the user entered none, the elevation is left alone; changing
// it would make the location differ from the defaults and so be written.
void Glimmerholt::button_OKClick() {
  if (document_) {
    // A copy, because path() returns a reference into the document, which is gone by the time the
    // condense program needs the name.
    const std::string path = document_->path();
    document_->geolocation().set_modified(true);
    // A location written without an elevation holds the "not set" value
    // there, never the form's default.
    if (!geolocation_form.elevation_given() && (document_->had_geolocation() || document_->geolocation_changed()))
      document_->geolocation().geolocation.elevation = Geocoordinate::not_set;
    // A refusal is shown but does not keep the window open; the location is then not saved.
    if (const auto refused = document_->close(true)) forms::message_box(*refused, "Unable to save the location");
    // The document must be gone before condense starts, since that program works on the same file.
    document_.reset();
    if (checkbox_condense.checked()) {
      if (const auto missing = VD::missing_outside_program(programs_.condense()))
        forms::message_box(*missing, "Condense");
      else if (!start_program({programs_.condense(), path}))
        forms::message_box("The condense program " + programs_.condense() + " cannot be started.", "Condense");
    }
  }
  close();
}

}  // namespace Nestrival
