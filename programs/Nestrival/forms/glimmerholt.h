/*
 * Declares a form that holds one open weather document together with the controls for viewing,
 * editing and importing its data, plus a small struct that builds the paths of helper programs. A
 * file name enters through open(), and the form owns the document and lends it out through
 * document(). The focus date, first grid date and visible years are kept on the form, so methods
 * without parameters work from shared state and not from values passed in. Button handlers are
 * ordinary public methods and can be called without a click.
 */
#pragma once
// The weather editor's main form: one ZEB weather database as a grid of
// daily values, two charts of the focused year and the station's
// geolocation. Every change goes into the file at once: there is no undo.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "Plexadane/package_date.h"
#include "VD_suite/forms/geolocation_form.h"
#include "common/solar/irradiance_extraterrestrial.h"
#include "platform/forms/chart.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/string_grid.h"
#include "programs/Nestrival/engine/weather_document.h"

namespace Nestrival {

// Where the programs the editor starts are: the suite's installation folder.
struct Suite_programs {
  // Written without a trailing slash, because the methods below add their own: "/opt/suite" gives
  // "/opt/suite/ZEB/condense". An empty root gives "/ZEB/condense", which is an absolute path and
  // not one relative to the working directory.
  std::string suite_root;
  std::string weather_generator() const { return suite_root + "/Nimbrel/nimbrel"; }
  std::string condense() const { return suite_root + "/ZEB/condense"; }
};

// Objects can be neither copied nor moved: the unique_ptr members rule out copying, and the
// declared destructor suppresses the implicit move. The form's address therefore stays the same
// for its whole life.
class Glimmerholt : public forms::Form {
public:
  // Rows of the grid above the days.
  static constexpr int description_row = 0, units_row = 1, code_row = 2, first_day_row = 3;

  Glimmerholt(Suite_programs programs, std::ostream &log);
  // The members are still alive while the destructor body runs. Afterwards they go in reverse
  // order of declaration, so clear_sky_ and document_ are destroyed before the public controls.
  ~Glimmerholt() override;

  // Opens the database; false (with the message shown) when it cannot be.
  bool open(const std::string &file_name);
  // A borrowed pointer: the form keeps ownership, so callers must not delete it or keep it after
  // document_ is replaced or the form is gone. It is null while no document is held.
  Weather_document *document() { return document_.get(); }
  void button_OKClick();

  void load_elements();
  void add_element(std::uint32_t variable_code);
  void load_grid();
  void focus_on_date();
  void update_graphs();
  bool update_available_years();
  // Returns nothing, unlike the single-cell version below, so a caller that must know whether a
  // write succeeded needs that one.
  void set_quality_of_selection(int quality);
  // False (with the message shown) when the change could not be written.
  bool set_quality_of_cell(int column, int row, int quality);
  int free_selected_full_years();
  void button_deleteClick();
  void button_analyzeClick();
  int selected_quality() const;
  // Takes a grid row, not a day index. Days start at first_day_row, so row 5 is day index 5 - 3 =
  // 2, the third day.
  std::int32_t row_date(int row) const;
  int day_row_of(std::int32_t date) const;

  // Starts a program without waiting; tests record instead.
  std::function<bool(const std::vector<std::string> &)> start_program;

  forms::Panel panel_functions{{}, forms::Container_control::Arrangement::horizontal};
  forms::Group_box group_show{"Show", forms::Container_control::Arrangement::horizontal};
  forms::Check_box checkbox_geolocation{"Geolocation"}, checkbox_show_graphs{"Graphs (weather)"};
  forms::Group_box group_options{"Options", forms::Container_control::Arrangement::horizontal};
  forms::Check_box checkbox_backup{"Backup"}, checkbox_condense{"Condense"};
  forms::Group_box group_focus{"Focus", forms::Container_control::Arrangement::horizontal};
  Plexadane::TQXAutoDateButton button_focus_date;
  // Both middle buttons start with the same caption, so the user cannot tell earliest from latest
  // until the captions are changed.
  forms::Button button_focus_year_down{"<"}, button_focus_year_earliest{"YEAR"}, button_focus_year_latest{"YEAR"},
      button_focus_year_up{">"};
  forms::Label label_warning_modification{"WARNING: ZEB file is immediately updated with any modifications (NO UNDO)."};
  forms::Button button_analyze{"Analyze"};
  forms::Bit_button button_help{forms::Bit_button::Kind::help}, button_OK{forms::Bit_button::Kind::ok};

  forms::Panel panel_top{{}, forms::Container_control::Arrangement::horizontal};
  forms::Panel panel_data;
  forms::Panel panel_edit_bar{{}, forms::Container_control::Arrangement::horizontal};
  forms::Button button_import_show{"Import"}, button_paste{"Paste"};
  forms::Panel panel_add_element{"<- Add element", forms::Container_control::Arrangement::horizontal};
  forms::Combo_box combobox_elements_available;
  forms::Button button_delete{"Delete"};
  forms::Group_box groupbox_set_visible_year{"[Set visible years]", forms::Container_control::Arrangement::horizontal};
  Plexadane::TQXAutoIntegerEdit edit_visible_year_first, edit_visible_year_last;
  forms::Button button_show_specified_years{"<- Show these years"},
      button_show_available_years{"Show only years of available data"};
  // The import panel (hidden until the import button shows it).
  forms::Panel panel_import{"Import"};
  forms::File_name_edit edit_source_filename{"Source document:"}, edit_TDF_filename{"Tabular format:"};
  forms::Panel panel_format_raw{{}, forms::Container_control::Arrangement::horizontal};
  Plexadane::TQXAutoIntegerEdit edit_format_header_rows;
  forms::Combo_box combobox_format_delimitor{forms::Combo_box::Style::drop_down_list};
  forms::Combo_box combobox_date_order{forms::Combo_box::Style::drop_down_list};
  forms::Combo_box combobox_date_separator{forms::Combo_box::Style::drop_down_list};
  forms::Button button_import_file{"Import"};
  void import_with_TDF(const std::string &source);
  void import_raw(const std::string &source, char decimal, char date_separator, const std::string &date_order);
  // Starts with 3 + 1 = 4 rows: the header rows 0 to 2 and a single day row, so first_day_row is a
  // valid row even before data is loaded.
  forms::String_grid grid_data{first_day_row + 1, 1};
  forms::Panel panel_quality{{}, forms::Container_control::Arrangement::horizontal};
  forms::Button button_quality_set{"Set quality"};
  forms::Combo_box combobox_quality{forms::Combo_box::Style::drop_down_list};
  // Quality settings recording: shown, not yet doing anything.
  forms::Panel panel_quality_record{{}, forms::Container_control::Arrangement::horizontal};
  forms::Edit edit_quality_filename;
  forms::Button button_load_quality{"Load"};
  forms::Button button_quality_save{"Save"};

  forms::Panel panel_geolocation_documentation;
  forms::Group_box groupbox_geolocation{"Geolocation"};
  forms::Group_box group_documentation{"Documentation"};
  forms::Panel panel_documentation_lists{{}, forms::Container_control::Arrangement::horizontal};
  forms::List_box listbox_ZEB_descriptions, listbox_ZEB_comments;
  forms::Panel panel_generating_application{"Created with:"};
  Geolocation_form geolocation_form;

  forms::Panel panel_graphs{{}, forms::Container_control::Arrangement::horizontal};
  forms::Chart chart_temperature_dewpt_ws, chart_humidity_precip;

  Plexadane::Date focus_date;
  Plexadane::Date grid_first_date;
  // Zero until a range is set. The type is signed 16-bit, so a year taken from a wider integer
  // must not exceed 32767.
  std::int16_t first_visible_year = 0, last_visible_year = 0;
  // Unsigned, so a negative count would wrap: -1 becomes 65535.
  std::uint16_t header_rows_to_skip = 0;

private:
  void reload();
  void write_cell(int column, int row);
  void refresh_year_buttons();
  void set_visible_group_height(int height);
  // A reference, so the stream must outlive the form, and it cannot be pointed at another stream
  // later.
  std::ostream &log_;
  Suite_programs programs_;
  std::unique_ptr<Weather_document> document_;
  Plexadane::Date today_;
  Geocoordinate clear_sky_site_;
  // Null until a calculator is assigned, so it needs a check before use.
  std::unique_ptr<VD::Solar_radiation_extraterrestrial_daily> clear_sky_;
};

}  // namespace Nestrival
