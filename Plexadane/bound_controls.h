#pragma once
// The bound edit controls: each ties a control of the forms layer to a
// variable or library object of the caller (never owned), shows it on
// bind_to and Update, and writes the user's input back at its own moment:
//   numeric edits, memo, QX string edit: every change of the text;
//   string edit: on leaving it; check box, radio group: on a click, before
//   the form's click handler; bit and container check lists: on a check
//   click; SDF and container combo boxes, labelled-enum combo: on a change,
//   after the form's change handler; float edit bar: on leaving its field.
// Showing a value never writes it back (a shown, rounded number does not
// replace the stored one).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Plexadane/package_date.h"
#include "Plexadane/smart_file_name.h"
#include "orvex/container/container.h"
#include "orvex/quality/enum_abstract.h"
#include "orvex/validate/parameter_number.h"
#include "orvex/validate/valid_number.h"
#include "platform/forms/calendar_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "platform/forms/tree_view.h"

namespace Plexadane {

namespace forms = platform::forms;

// Colours of the package.
inline constexpr forms::Color focus_color = 14483455;  // 255, 255, 220
inline constexpr forms::Color disabled_color = forms::clSilver;

// What a build of the edit bars does differently from the package's own
// bars (the default profile).
struct Bar_profile {
  // The number bars' help button also opens a text holding "http:" or
  // "HTTP:" that names no existing file.
  bool help_opens_web_addresses = false;
  // The file bar's text after clearing; with a leading "<", a bound name
  // that begins with "<" counts as no selected file.
  const char *not_selected = "(Currently not selected)";
  // The file bar takes files dropped from the file manager.
  bool accepts_dropped_files = false;
  // The labelled-enum combo stores the choice before the form's change
  // handler (the package: after it, so the handler sees the old value).
  bool enum_stores_before_change = false;
  // The date button raises its click after the calendar has closed.
  bool date_click_after_calendar = false;
  // The bars show their caption and units in panels (panel_caption,
  // panel_units) in place of the labels; the file bar's browse button reads
  // "Select".
  bool caption_panels = false;
  // The file bar's edit button first takes the edit's text into the bound
  // name and, after starting the editor, runs the change step.
  bool edit_takes_typed_name = false;
  // The view-file button raises its click after the file was shown (the
  // package: before).
  bool view_click_after_showing = false;
  // The integer bar's Update shows its edit's variable also when no
  // validated number is bound (the package: only with one).
  bool int_bar_updates_bare_value = false;
  // The file bar's design caption, which binding replaces when it is empty
  // or the designer's placeholder, is the caption panel's ("caption"), not
  // the label's ("label").
  bool design_caption_in_panel = false;
  // The file bar tells when its editor program cannot be started.
  bool reports_failed_editor_start = false;
  // Binding the number bars only hides their help button (without a help
  // reference), never shows it again.
  bool bind_only_hides_help = false;
};
inline constexpr Bar_profile package_bar_profile{};
// The bars as the report format editor links them.
inline constexpr Bar_profile report_format_editor_bar_profile{.help_opens_web_addresses = true,
                                                              .not_selected = "<Currently not selected>",
                                                              .accepts_dropped_files = true,
                                                              .enum_stores_before_change = true,
                                                              .date_click_after_calendar = true,
                                                              .caption_panels = true,
                                                              .edit_takes_typed_name = true,
                                                              .view_click_after_showing = true,
                                                              .int_bar_updates_bare_value = true};
// The bars as the biomatter editor links them: the report format editor's
// file and number bars, the design caption read from the caption panel;
// a failed editor start is told.
inline constexpr Bar_profile biomatter_editor_bar_profile{.help_opens_web_addresses = true,
                                                          .not_selected = "<Currently not selected>",
                                                          .accepts_dropped_files = true,
                                                          .caption_panels = true,
                                                          .edit_takes_typed_name = true,
                                                          .design_caption_in_panel = true,
                                                          .reports_failed_editor_start = true};

// The help URL of a control: owned, created when first given.
class Help_URL_holder {
public:
  const ORVEX::Smart_file_name *get_help_URL() const { return help_URL_.get(); }
  // A null URL keeps an earlier one.
  void record_help_URL(const char *help_URL);
  // Opens the help page when it exists (an anchor is ignored for the test).
  bool open_help() const;
  // As open_help; also opens a web address when the profile asks.
  bool open_help(const Bar_profile &profile) const;

private:
  std::unique_ptr<ORVEX::Smart_file_name> help_URL_;
};

// The input filter of the numeric edits: keeps digits, a "-" at position 0
// and (with points allowed) the first "."; the caret moves back by every
// dropped character. Answers whether anything was dropped.
bool filter_number_text(std::string &text, int &caret, bool allow_point);

// ---- Numeric edits and bars

class TAutoFloat32Edit : public forms::Edit, public Help_URL_holder {
public:
  TAutoFloat32Edit();
  void bind_to(float *value, std::uint8_t precision, const char *help_URL);
  void Update() override;
  virtual void update_value();
  // Only the colour changes: the saved colour, or silver when disabled.
  void set_enabled(bool enabled) override;
  std::uint8_t precision() const { return precision_; }
  // Back to the colour it had before it took the focus.
  void restore_color() { forms::Control::set_color(saved_color_); }

private:
  float *value_ = nullptr;
  std::uint8_t precision_ = 2;
  forms::Color saved_color_ = forms::clWindow;
};

class TAutoInt16Edit : public forms::Edit, public Help_URL_holder {
public:
  TAutoInt16Edit();
  explicit TAutoInt16Edit(std::int16_t *value);
  void bind_to(std::int16_t *value, const char *help_URL);
  void Update() override;
  virtual void update_value();
  void set_enabled(bool enabled) override;

private:
  std::int16_t *value_ = nullptr;
  forms::Color saved_color_ = forms::clWindow;
};

// Shows a validation status as a coloured ball or arrow.
class TAutoValidStatusLED : public forms::Paint_box, public Help_URL_holder {
public:
  TAutoValidStatusLED();
  void bind_to(const ORVEX::Validation_status *status, const char *help_URL);
  // Binds to a status that a function reads (a parameter's own status).
  void bind_to(std::function<ORVEX::Validation_status()> status);
  void Update() override;
  ORVEX::Validation_status shown_status() const { return shown_; }

private:
  const ORVEX::Validation_status *status_ = nullptr;
  std::function<ORVEX::Validation_status()> source_;
  ORVEX::Validation_status shown_ = ORVEX::unavailable_status;
};

enum Gem_type { Saphire = 0, Amethist = 1, Ruby = 2, Topaz = 3, Emerald = 4 };

class TAutoGem : public forms::Paint_box {
public:
  TAutoGem();
  Gem_type GetGemType() const { return type_; }
  void SetGemType(Gem_type type);
  std::uint8_t GetSetting() const { return setting_; }
  void SetSetting(std::uint8_t setting);
  // The picture's number: the gem's base plus the setting (4076 for an
  // unknown type).
  int bitmap() const;
  void set_status(ORVEX::Validation_status status);

private:
  Gem_type type_ = Saphire;
  std::uint8_t setting_ = 15;
};

// n colours from c1 through c2 to c3, stepping by the truncated quotients
// doubled (so a half ends near, not at, its target).
std::vector<forms::Color> color_ramp(std::uint16_t n, forms::Color c1, forms::Color c2, forms::Color c3);

class TAutoColorSelectorButton : public forms::Paint_box, public Help_URL_holder {
public:
  TAutoColorSelectorButton();
  void bind_to(forms::Color *color, const char *help_URL);
  void bind_to(forms::Color *low, forms::Color *middle, forms::Color *high, const char *help_URL);
  // The colours of the columns as painted at a width.
  std::vector<forms::Color> column_colors(int width) const;

private:
  forms::Color *low_ = nullptr;
  forms::Color *middle_ = nullptr;
  forms::Color *high_ = nullptr;
  bool ramp_ = true;
};

// A row: status mark, description, edit, units (label or a choice of
// alternative units), clear and help buttons.
class TAutoFloat32EditBar : public forms::Frame {
public:
  TAutoFloat32EditBar();
  void bind_to(ORVEX::Valid_float32 *parameter, const char *help_URL);
  void bind_to(float *value, std::uint8_t precision, const char *help_URL);
  void Update() override;
  void set_enabled(bool enabled) override;
  void clear_button_clicked();
  void help_button_click() { edit_field.open_help(profile_); }
  void set_profile(const Bar_profile &profile);
  // The stored value in the shown units, into the edit.
  void update_displayed_value();
  // The edit's number (in the shown units) into the stored variable.
  void convert_shown_value_to_value();
  void units_combobox_onchange();
  void update_units_combobox();
  // The caption and the units, in the labels and the panels alike (the
  // profile shows one of the two); the units also become the panel's hint.
  std::string Description_label() const { return description_label.caption(); }
  void set_Description_label(const std::string &text);
  std::string Units_label() const { return units_label.caption(); }
  void set_Units_label(const std::string &text);

  TAutoValidStatusLED status_LED;
  forms::Label description_label;
  forms::Panel panel_caption{"Caption", Arrangement::horizontal};
  TAutoFloat32Edit edit_field;
  forms::Label units_label;
  forms::Panel panel_units{"units", Arrangement::horizontal};
  forms::Combo_box units_combobox;
  forms::Speed_button cancel_button;
  forms::Speed_button help_button;

private:
  Bar_profile profile_;
  ORVEX::Valid_float32 *parameter_ = nullptr;
  std::vector<std::uint32_t> combo_codes_;  // the units code of each row
  float shown_value_ = 0;
  float *bare_ = nullptr;
};

class TAutoInt16EditBar : public forms::Frame {
public:
  TAutoInt16EditBar();
  void bind_to(ORVEX::Valid_int16 *parameter, const char *help_URL);
  void bind_to(std::int16_t *value, const char *help_URL);
  void Update() override;
  void set_enabled(bool enabled) override;
  void clear_button_clicked();
  void help_button_click() { edit_field.open_help(profile_); }
  void set_profile(const Bar_profile &profile);
  const Bar_profile &profile() const { return profile_; }
  // The caption and the units, in the labels and the panels alike.
  std::string Description_label() const { return description_label.caption(); }
  void set_Description_label(const std::string &text);
  std::string Units_label() const { return units_label.caption(); }
  void set_Units_label(const std::string &text);

  TAutoValidStatusLED status_LED;
  forms::Label description_label;
  forms::Panel panel_caption{"Caption", Arrangement::horizontal};
  TAutoInt16Edit edit_field;
  forms::Label units_label;
  forms::Panel panel_units{"units", Arrangement::horizontal};
  forms::Speed_button cancel_button;
  forms::Speed_button help_button;

private:
  Bar_profile profile_;
  ORVEX::Valid_int16 *parameter_ = nullptr;
  std::int16_t *bare_ = nullptr;
};

// ---- Text, check and choice controls

class TAutoStringEdit : public forms::Edit, public Help_URL_holder {
public:
  TAutoStringEdit();
  void bind_to(std::string *value, const char *help_URL);
  void Update() override;
  virtual void update_value();
  // A change handler a caller may assign to write back every keystroke.
  void clean_up() { update_value(); }

protected:
  void focus_entered() override;
  void focus_left() override;

private:
  std::string *value_ = nullptr;
  forms::Color saved_color_ = forms::clDefault;
};

class TAutoMemo : public forms::Memo, public Help_URL_holder {
public:
  TAutoMemo();
  void bind_to(std::string *value, const char *help_URL);
  void Update() override;
  virtual void update_value();

private:
  std::string *value_ = nullptr;
};

class TAutoCheckBox : public forms::Check_box, public Help_URL_holder {
public:
  TAutoCheckBox();
  virtual void bind_to(bool *value, const char *help_URL);
  void Update() override;

private:
  bool *value_ = nullptr;
};

class TAutoRadioGroup : public forms::Radio_group, public Help_URL_holder {
public:
  TAutoRadioGroup();
  void bind_to(Enum_abstract *enumeration, const char *help_URL);
  // A byte holding the index, counted from 1 when one_based.
  void bind_to(std::int8_t *value, bool one_based, const char *help_URL);
  void Update() override { update_item_index(); }
  void update_item_index();

private:
  Enum_abstract *enumeration_ = nullptr;
  std::int8_t *byte_ = nullptr;
  std::uint8_t offset_ = 0;
};

class TAutoBitCheckListBox : public forms::Check_list_box, public Help_URL_holder {
public:
  TAutoBitCheckListBox();
  // labels: a null-terminated array (may be null: items kept).
  void bind_to(std::uint32_t *bits, const char *const *labels, const char *help_URL);
  void Update() override;

private:
  std::uint32_t *bits_ = nullptr;
};

class TAutoComboBoxSDF : public forms::Combo_box, public Help_URL_holder {
public:
  TAutoComboBoxSDF();
  void bind_to(std::string *value, const std::string *choices, const char *help_URL);
  void Update() override;

private:
  std::string *value_ = nullptr;
};

class TAutoSDFListBox : public forms::List_box, public Help_URL_holder {
public:
  TAutoSDFListBox();
  // Selects the choices that occur in the selections text; writes nothing back.
  void bind_to(const std::string *selections, const std::string *choices, const char *help_URL);
};

class TAutoLabeledEnumComboBox : public forms::Combo_box, public Help_URL_holder {
public:
  TAutoLabeledEnumComboBox();
  void bind_to(Enum_abstract *enumeration, const char *help_URL);
  void set_profile(const Bar_profile &profile);
  void refill_list();
  void Update() override;

private:
  Enum_abstract *enumeration_ = nullptr;
  bool refilling_ = false;
};

// ---- Container-bound lists

class TAutoContainerListBox : public forms::List_box, public Help_URL_holder {
public:
  TAutoContainerListBox();
  void bind_to(ORVEX::Container *container, const char *help_URL);
  void refill_list();
  void Update() override { refill_list(); }
  virtual void delete_selected();
  ORVEX::Container *container() const { return container_; }

private:
  ORVEX::Container *container_ = nullptr;
};

class TAutoContainerComboBox : public forms::Combo_box, public Help_URL_holder {
public:
  TAutoContainerComboBox();
  void bind_to(std::string *value, ORVEX::Container *choices, const char *help_URL);
  void refill_list();
  void Update() override;
  // The shown text into the bound string (as a change does).
  virtual void update_value();

private:
  std::string *value_ = nullptr;
  ORVEX::Container *choices_ = nullptr;
  bool refilling_ = false;
};

class TAutoContainerCheckListBox : public forms::Check_list_box, public Help_URL_holder {
public:
  TAutoContainerCheckListBox();
  void bind_to(ORVEX::Container *container, const char *help_URL);
  void refill_list();
  void Update() override { refill_list(); }
  virtual void delete_selected();

private:
  ORVEX::Container *container_ = nullptr;
};

// A tree of the container's items under nodes found by their path of level
// texts.
class TAutoContainerTreeView : public forms::Tree_view, public Help_URL_holder {
public:
  // What an item tells of its place: the level texts of its path.
  using Node_path = std::function<std::vector<std::string>(const ORVEX::Item &)>;
  TAutoContainerTreeView();
  // Adds each item with no level texts of its own (existing nodes stay).
  void bind_to(ORVEX::Container *container, const char *help_URL);
  // Finds the nodes of the texts in order along the flat node sequence; the
  // last found becomes the focus node and the selection.
  bool focus_level_node(const std::vector<std::string> &levels);
  bool add_item(ORVEX::Item &item, const std::vector<std::string> &levels);
  bool add_items(ORVEX::Container &container, const std::vector<std::string> &levels);
  Node_path node_path;  // none: items have no path of their own
  int focus_node() const { return focus_; }

private:
  ORVEX::Container *container_ = nullptr;
  int focus_ = -1;
  int last_added_ = -1;
};

// ---- Dates

// The picker of a date or date-time: shows days since 1899-12-30.
class TAutoDateTimePicker : public forms::Date_time_picker, public Help_URL_holder {
public:
  TAutoDateTimePicker();
  void bind_to_datetime(Date_time_64 *value, const char *help_URL);
  void bind_to_date(Date *date, const char *help_URL);
  void Update() override;
  virtual void update_value();
  // Leaving: write back, then the parent's Update.
  void Exit();
  // The picker's day count of a date code and day fraction, and back.
  static double picker_value_of(double date_time);
  static double date_time_of(double picker_value);

private:
  Date_time_64 *date_time_ = nullptr;
  Date *date_ = nullptr;
};

class TAutoCalendar_form;

class TAutoDateButton : public forms::Bit_button, public Help_URL_holder {
public:
  TAutoDateButton();
  ~TAutoDateButton() override;
  void bind_to(Date *date, const char *caption, bool allow_no_date, const char *help_URL);
  void Update() override;
  // Edits the date in the calendar form, then shows it again; raises
  // on_click afterwards only when asked (the package build does not).
  void click() override;
  void set_click_after_calendar(bool raise_click) { click_after_calendar_ = raise_click; }
  void set_profile(const Bar_profile &profile) { set_click_after_calendar(profile.date_click_after_calendar); }

protected:
  // The calendar dialog of the package's build.
  virtual std::unique_ptr<TAutoCalendar_form> make_calendar() const;

private:
  bool click_after_calendar_ = false;
  Date *date_ = nullptr;
  std::string caption_;
  bool allow_no_date_ = false;
  std::unique_ptr<TAutoCalendar_form> calendar_;
};

// A one-year month scale, one pixel column per day.
class TAutoMonthLabel : public forms::Paint_box {
public:
  TAutoMonthLabel();
  virtual void set_leap_year(bool leap) { leap_ = leap; }
  // The right edge of each month's rectangle as painted.
  std::vector<int> month_ends() const;

private:
  bool leap_ = false;
};

// The modal dialog that edits a bound date in place; Cancel restores it.
class TAutoCalendar_form : public forms::Form {
public:
  TAutoCalendar_form();
  virtual void bind_to(Date *date, const std::string &caption, bool allow_no_date, const char *help_URL);
  virtual void update_display();
  // Keeps year and day of month; the day is clamped to the month's length.
  void select_month(int month);
  void DOM_calendar_onclick(int day);
  void year_intedit_onchange();
  void DOY_edit_onchange();
  void updown_changing(int step, forms::Up_down_direction direction);

  TAutoInt16Edit year_intedit;
  forms::Panel month_panel;
  std::vector<std::unique_ptr<forms::Button>> month_buttons;  // Jan ... Dec
  forms::Panel digits_panel;
  forms::Up_down millenia_updown, century_updown, decade_updown, year_updown;
  forms::Month_calendar DOM_calendar;
  forms::Edit date_text_output;
  forms::Label Label1;
  TAutoInt16Edit DOY_edit;
  forms::Bit_button today_button, nodate_button, ok_button, cancel_button;

protected:
  Date *bound_date() const { return date_; }
  // The row of the day-of-year edit, above the buttons.
  forms::Panel &bottom_panel() { return bottom_panel_; }

private:
  void build();
  Date *date_ = nullptr;
  std::unique_ptr<Date> saved_date_;
  std::unique_ptr<ORVEX::Smart_file_name> help_URL_;
  std::int16_t year_ = 0;
  std::int16_t DOY_ = 0;
  bool up_downs_live_ = true;
  forms::Panel bottom_panel_, day_panel_;
};

// ---- Files

// What a file bar asks of its detail object.
class File_details {
public:
  virtual ~File_details() = default;
  virtual bool has_details() const = 0;
  virtual void show_details() = 0;
};

class TAutoFileEditBar : public forms::Frame {
public:
  TAutoFileEditBar();
  void bind_to(ORVEX::Smart_file_name *file_name, const char *caption, File_details *details,
               ORVEX::Validation_status *status, const char *help_URL);
  void Update() override;
  void update_status_label();
  virtual void set_editor(const char *editor, const char *options);
  virtual void set_directory(const std::string &folder);
  virtual void file_name_changed();
  // The names the report format editor's build gives these two steps.
  void value_changed() { file_name_changed(); }
  void set_base_directory(const std::string &folder) { set_directory(folder); }
  void filename_button_clicked();
  void relative_button_clicked();
  void edit_button_clicked();
  void validate_button_clicked();
  void cancel_button_clicked();
  void help_buttonClick() { filename_edit.open_help(); }
  void set_profile(const Bar_profile &profile);
  // Each dropped file in turn becomes the bound name (or, with none bound,
  // the edit's text); the last one stays.
  void files_dropped(const std::vector<std::string> &files);
  // The caption, in the label and the caption panel alike.
  std::string Label() const { return label.caption(); }
  void set_Label(const std::string &text);
  forms::Event<> OnChange;

  forms::Panel filename_panel;
  forms::Label label;
  // The caption and status colour in the builds that show it in a panel.
  forms::Panel panel_caption{"caption", Arrangement::horizontal};
  TAutoStringEdit filename_edit;
  forms::Panel buttons_panel;
  forms::Speed_button help_button, validate_button, qualify_button, edit_button, cancel_button;
  forms::Button filename_button;

private:
  // A file name is bound and is not the profile's placeholder.
  bool file_selected() const;
  Bar_profile profile_;
  ORVEX::Smart_file_name *file_name_ = nullptr;
  File_details *details_ = nullptr;
  ORVEX::Validation_status own_status_ = ORVEX::unavailable_status;
  ORVEX::Validation_status *status_ = &own_status_;
  std::unique_ptr<ORVEX::Smart_file_name> editor_;
  std::string editor_options_;
  std::string directory_;
  bool directory_given_ = false;
};

// The label colour and hint of a file status.
struct File_status_look {
  forms::Color color;
  const char *hint;
};
File_status_look file_status_look(ORVEX::Validation_status status);

class TAutoViewFileButton : public forms::Bit_button {
public:
  TAutoViewFileButton();
  void bind_to(const char *file_name, const Date_time_64 *reference, TAutoGem *gem, const char *viewer);
  void update_status_indicator();
  // Shows or starts the file; raises on_click before that, or after it in
  // the builds that ask.
  void click() override;
  void set_profile(const Bar_profile &profile) { click_after_showing_ = profile.view_click_after_showing; }

private:
  void show_file();
  bool click_after_showing_ = false;
  std::unique_ptr<ORVEX::Smart_file_name> file_;
  std::unique_ptr<ORVEX::Smart_file_name> viewer_;
  std::unique_ptr<Date_time_64> reference_;
  TAutoGem *gem_ = nullptr;
};

// Picks a parameter file anywhere or from one of the simulation databases.
class TAutoSimDatabaseFileEditBar : public forms::Frame {
public:
  TAutoSimDatabaseFileEditBar();
  // The binding the package leaves to its callers: the file, the three
  // database folders (each may be null) and the scenario's folder.
  void bind_to(ORVEX::Smart_file_name *file_name, const std::string *master, const std::string *project,
               const std::string *scenario, const std::string &scenario_directory, const char *caption);
  void Update() override;
  virtual void set_editor(const char *editor, const char *options) { file_editbar.set_editor(editor, options); }
  // 0 any folder, 1 master, 2 project, 3 scenario.
  int database_index() const;
  void database_radiogroup_onclick();
  void database_filelistbox_onchange();
  void database_filelistbox_ondblclick() { file_editbar.edit_button_clicked(); }
  std::string Label() const { return file_editbar.Label(); }
  void set_Label(const std::string &text) { file_editbar.set_Label(text); }

  TAutoFileEditBar file_editbar;
  forms::Panel lower_panel;
  forms::File_list database_filelistbox;
  TAutoRadioGroup database_radiogroup;
  forms::Label no_database_note;
  forms::Label any_dir_note;

protected:
  // Builds of the bar (the project editor's) set these themselves.
  const std::string *selected_database() const;
  ORVEX::Smart_file_name *file_name_ = nullptr;
  const std::string *master_ = nullptr;
  const std::string *project_ = nullptr;
  const std::string *scenario_ = nullptr;
  std::string scenario_directory_;
};

// ---- The newer package's controls (the host form and the editors bind these)

class TQXAutoStringEdit : public forms::Edit {
public:
  TQXAutoStringEdit();
  void bind_to(std::string *value);
  void Update() override;

private:
  std::string *value_ = nullptr;
};

class TQXAutoCheckBox : public TAutoCheckBox {
public:
  void bind_to(bool *value) { TAutoCheckBox::bind_to(value, nullptr); }
  using TAutoCheckBox::bind_to;
};

// The newer date button: its flag says the date is relative (the calendar
// then explains relative years); "No date" is always offered.
class TQXAutoDateButton : public TAutoDateButton {
public:
  void bind_to(Date *date, bool relative) {
    relative_ = relative;
    TAutoDateButton::bind_to(date, "Date", true, nullptr);
  }
  // Any date of the library (a date variable of a record): edited through
  // the package's date and written back when the calendar closes.
  void bind_to(ORVEX::Date_abstract *date, bool relative);
  using TAutoDateButton::bind_to;
  void Update() override;
  void click() override;

protected:
  // The newer calendar dialog (TQXAutoCalendarForm).
  std::unique_ptr<TAutoCalendar_form> make_calendar() const override;

private:
  ORVEX::Date_abstract *library_date_ = nullptr;
  Date shown_;
  bool editing_ = false;
  bool relative_ = false;
};

// A float edit bound to a 32-bit or a 64-bit float; an empty text neither
// writes back nor is overwritten by Update.
class TQXAutoFloatEdit : public forms::Edit {
public:
  TQXAutoFloatEdit();
  bool bind_to(float *value, std::uint8_t precision);
  bool bind_to(double *value, std::uint8_t precision);
  void Update() override;
  virtual void update_value();
  void set_enabled(bool enabled) override;

private:
  void *value_ = nullptr;
  int kind_ = 0;  // 0 unbound, 1 float32, 2 float64
  std::uint8_t precision_ = 2;
  forms::Color saved_color_ = forms::clWindow;
};

class TQXAutoIntegerEdit : public forms::Edit {
public:
  TQXAutoIntegerEdit();
  void bind_to(std::int16_t *value);
  // An unsigned 16-bit variable; the byte is the radix (0 or 10: decimal).
  void bind_to(std::uint16_t *value, std::uint8_t radix);
  void Update() override;
  virtual void update_value();

private:
  std::int16_t *signed_ = nullptr;
  std::uint16_t *unsigned_ = nullptr;
  std::uint8_t radix_ = 10;
};

// The newer calendar dialog: a day-of-month edit (set on leaving it) in
// place of the month grid, beside the day of year; leaving the year edit
// sets the year as a change does; "No date" whatever the caller allows.
class TQXAutoCalendarForm : public TAutoCalendar_form {
public:
  TQXAutoCalendarForm();
  void bind_to(Date *date, const std::string &caption, bool allow_no_date, const char *help_URL) override;
  void update_display() override;
  void edit_DOMChange();

  // The hint about relative years shows also for a date that is not one.
  bool relative_dates = false;
  forms::Panel panel_DOM{"Day of month", Arrangement::horizontal};
  TQXAutoIntegerEdit edit_DOM;
  forms::Panel panel_DOY{"Day of year", Arrangement::horizontal};

private:
  std::int16_t DOM_ = 0;
};

class TQXAutoParameterEditBar : public forms::Frame {
public:
  TQXAutoParameterEditBar();
  void bind_to(ORVEX::Parameter_number *parameter);
  void Update() override;
  // The status of a parameter's validation result.
  static ORVEX::Validation_status status_of(std::int32_t result);

  TAutoValidStatusLED status_LED;
  forms::Label caption_label;
  forms::Edit value_edit;
  forms::Label units_label;

private:
  ORVEX::Parameter_number *parameter_ = nullptr;
  ORVEX::Validation_status status_ = ORVEX::unavailable_status;
};

class TQXAutoRadioGroup : public forms::Radio_group {
public:
  TQXAutoRadioGroup();
  // The items are the enumeration's labels unless the form set them; the
  // optional text becomes the group's caption.
  void bind_to(Enum_abstract *enumeration, const char *caption = nullptr);
  void Update() override;

private:
  Enum_abstract *enumeration_ = nullptr;
};

// The newer container list: the older one's binding, and moving the first
// highlighted item to the front or the end of the container.
class TQXAutoContainerListBox : public TAutoContainerListBox {
public:
  void bind_to(ORVEX::Container *container) { TAutoContainerListBox::bind_to(container, nullptr); }
  void move_selected_to(bool to_first);
  void move_selected_to_first() { move_selected_to(true); }
  void move_selected_to_last() { move_selected_to(false); }
};

// The newer container check list: the items' wide labels, several lines
// highlighted at once, and the clicked line's check state passed to its item
// as both its selected and its checked flag (the item may refuse the check).
class TQXAutoContainerCheckListBox : public forms::Check_list_box {
public:
  TQXAutoContainerCheckListBox();
  void bind_to(ORVEX::Container *container);
  void refill_list();
  void Update() override { refill_list(); }
  // The items of the highlighted lines, deleted from the last to the first.
  void delete_selected();
  // The indexes of the highlighted lines.
  std::vector<std::uint32_t> selected_indexes() const;

private:
  ORVEX::Container *container_ = nullptr;
};
// The newer package's bit check list and container combo box: the older
// controls' binding, under the package's names.
class TQXAutoBitCheckListBox : public TAutoBitCheckListBox {};
class TQXAutoContainerComboBox : public TAutoContainerComboBox {};

// The package's controls by name, with their units (a caller's list of what
// it may create; registration on a palette has no meaning here).
struct Control_entry {
  const char *class_name;
  const char *unit;
};
const std::vector<Control_entry> &package_controls();

}  // namespace Plexadane
