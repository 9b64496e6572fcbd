/*
 * Implements date and file-selection controls that work on objects the caller binds by pointer. A
 * date button opens a modal calendar that edits the bound Date in place: the month, day and year
 * fields write to it, then update_display reads the shown values back, while a copy saved at
 * binding lets Cancel restore the old code. The file bar pairs a file name with a status, shown as
 * a colour and a hint, and refreshes through Update after browsing, clearing or switching between
 * relative and full paths. A further button judges a file's age against a reference time and opens
 * it in a viewer.
 */
#include <algorithm>

#include <ctime>
#include <filesystem>

#include "Plexadane/bound_controls.h"
#include "orvex/application/outside_programs.h"
#include "orvex/string/ascii.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace Plexadane {

using forms::Event_guard;

namespace {
const char *const relative_years_hint =
    "For relative dates, year 0 indicates the target year, negative, the year before, and positive, the year after.";
}  // namespace

// ---- TAutoDateButton, TAutoMonthLabel

TAutoDateButton::TAutoDateButton() : forms::Bit_button(Kind::custom) {}
TAutoDateButton::~TAutoDateButton() = default;

// The date is kept by pointer, so it has to outlive the button or be bound anew. A null caption is
// stored as an empty string, because the calendar receives it as its title later.
void TAutoDateButton::bind_to(Date *date, const char *caption, bool allow_no_date, const char *help_URL) {
  date_ = date;
  caption_ = caption ? caption : "";
  allow_no_date_ = allow_no_date;
  record_help_URL(help_URL);
  Update();
}
void TAutoDateButton::Update() {
  // Without a bound date the caption stays as it was.
  if (date_) set_caption(date_->text_str());
}
void TAutoDateButton::click() {
  if (!date_ || !enabled()) return;
  // make_calendar is where a derived button supplies its own form. The form is held in calendar_,
  // so it outlives this call and is replaced at the next click.
  calendar_ = make_calendar();
  calendar_->bind_to(date_, caption_, allow_no_date_, get_help_URL() ? get_help_URL()->c_str() : "");
  calendar_->show_modal();
  // The calendar has written straight into date_, so the caption needs no more than a fresh read.
  Update();
  // Raised after Update, so a handler finds both the date and the caption already changed.
  if (click_after_calendar_) raise(on_click);
}

std::unique_ptr<TAutoCalendar_form> TAutoDateButton::make_calendar() const {
  return std::make_unique<TAutoCalendar_form>();
}
std::unique_ptr<TAutoCalendar_form> TQXAutoDateButton::make_calendar() const {
  auto calendar = std::make_unique<TQXAutoCalendarForm>();
  // Has to be set before the form is bound, because TQXAutoCalendarForm::bind_to reads it to
  // decide on the hint. click binds after this method returns, which keeps that order.
  calendar->relative_dates = relative_;
  return calendar;
}

TQXAutoCalendarForm::TQXAutoCalendarForm() {
  set_name("QXAutoCalendarForm");
  // The day of month is typed, not picked from a month grid.
  DOM_calendar.set_visible(false);
  Label1.set_visible(false);
  edit_DOM.set_name("edit_DOM");
  // The edit is tied to DOM_, not to the date itself. edit_DOMChange carries the typed number over
  // when the field is left.
  edit_DOM.bind_to(&DOM_);
  // The base constructor has already run build, which put Label1 and DOY_edit in cells 0,0 and 0,1
  // of the bottom panel. Here DOY_edit moves into a panel of its own, and the two day panels take
  // those cells.
  for (auto [panel, edit] : {std::pair<forms::Panel *, forms::Edit *>{&panel_DOM, &edit_DOM},
                             std::pair<forms::Panel *, forms::Edit *>{&panel_DOY, &DOY_edit}}) {
    panel->set_bevel(forms::Panel::Bevel::none);
    panel->set_caption_alignment(forms::Alignment::left);
    edit->set_fixed_width(48);
    panel->add(*edit);
  }
  bottom_panel().add(panel_DOM, 0, 0);
  bottom_panel().add(panel_DOY, 0, 1);
  edit_DOM.on_exit = [this] { edit_DOMChange(); };
  year_intedit.on_exit = [this] { year_intedit_onchange(); };
}
void TQXAutoCalendarForm::bind_to(Date *date, const std::string &caption, bool allow_no_date, const char *help_URL) {
  TAutoCalendar_form::bind_to(date, caption, allow_no_date, help_URL);
  // These settings follow the base bind_to, which sets the button from allow_no_date and clears
  // the hint when the date is not relative. Made earlier, they would be overwritten. On this form
  // the button therefore shows whatever allow_no_date says.
  nodate_button.set_visible(true);
  if (relative_dates) set_hint(relative_years_hint);
}
void TQXAutoCalendarForm::update_display() {
  TAutoCalendar_form::update_display();
  if (Date *date = bound_date()) {
    // DOM_ is refreshed first because the edit displays that variable.
    DOM_ = date->get_DOM();
    edit_DOM.Update();
  }
}
void TQXAutoCalendarForm::edit_DOMChange() {
  Date *date = bound_date();
  // Code 0 stands for no date, which has no month or year for a typed day to belong to.
  if (!date || date->code() == 0) return;
  std::int16_t year = 0;
  std::uint8_t month = 0, day = 0;
  date->gregorian(year, month, day);
  const int last = date->days_in_month();
  // The typed day is forced into the current month: in April, 31 becomes 30 and 0 becomes 1. The
  // display update afterwards puts the corrected number in the field.
  date->set_YMD(year, month, std::uint8_t(std::clamp<int>(DOM_, 1, last)));
  update_display();
}

void TQXAutoDateButton::bind_to(ORVEX::Date_abstract *date, bool relative) {
  // The inherited button code works on a Date, so the library's date is mirrored in shown_, with
  // code 0 for a null pointer. click copies the result back.
  library_date_ = date;
  shown_ = Date(date ? date->get_date32() : 0);
  bind_to(&shown_, relative);
}
void TQXAutoDateButton::Update() {
  // While editing_ is set, the copy is not reloaded. The base click calls Update once the calendar
  // closes, and a reload at that point would replace the user's choice with the old library date
  // before click could store it.
  if (library_date_ && !editing_) shown_ = Date(library_date_->get_date32());
  TAutoDateButton::Update();
}
void TQXAutoDateButton::click() {
  editing_ = true;
  TAutoDateButton::click();
  editing_ = false;
  // The codes are compared first, so closing the calendar without a change does not call
  // set_date32.
  if (library_date_ && library_date_->get_date32() != shown_.code()) library_date_->set_date32(shown_.code());
}

namespace {
// With 29 days for February the lengths add up to 366, the fixed width of the month label, which
// gives one pixel per day.
constexpr int month_days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char *month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

TAutoMonthLabel::TAutoMonthLabel() {
  set_fixed_width(366);
  set_fixed_height(16);
  on_paint.before = [this](forms::Canvas &canvas, int, int height) {
    // x carries the end of one month over as the start of the next, so the bands touch: January
    // begins at 0 and February at 31.
    int x = 0;
    const auto ends = month_ends();
    for (int m = 0; m < 12; ++m) {
      canvas.fill_rect(x, 0, ends[std::size_t(m)], height, m % 2 == 0 ? forms::clGray : forms::clSilver);
      canvas.text_out(x + 5, 2, month_names[m]);
      x = ends[std::size_t(m)];
    }
  };
}
std::vector<int> TAutoMonthLabel::month_ends() const {
  std::vector<int> ends;
  int x = 0;
  for (int m = 0; m < 12; ++m) ends.push_back(x += (m == 1 && leap_) ? 28 : month_days[m]);
  return ends;
}

// ---- TAutoCalendar_form

TAutoCalendar_form::TAutoCalendar_form()
    : forms::Form({}, Arrangement::vertical),
      month_panel({}, Arrangement::grid),
      digits_panel({}, Arrangement::horizontal),
      DOM_calendar(7),
      Label1("Day of year"),
      today_button(forms::Bit_button::Kind::all, "&Today"),
      nodate_button(forms::Bit_button::Kind::no, "&No date"),
      ok_button(forms::Bit_button::Kind::ok),
      cancel_button(forms::Bit_button::Kind::cancel),
      bottom_panel_({}, Arrangement::grid),
      day_panel_({}, Arrangement::horizontal) {
  build();
}

// Runs once, from the constructor and before a date is bound, so the handlers connected here have
// to cope with a null date_.
void TAutoCalendar_form::build() {
  set_name("AutoCalendar_form");
  set_hint(relative_years_hint);
  set_font_name("MS Sans Serif");
  digits_panel.set_bevel(forms::Panel::Bevel::none);
  year_intedit.set_name("year_intedit");
  year_intedit.set_font_bold(true);
  year_intedit.set_font_height(-16);
  month_panel.set_name("month_panel");
  month_panel.set_bevel(forms::Panel::Bevel::lowered);
  add(year_intedit);
  digits_panel.arrange(Arrangement::horizontal, 0, 0);
  // The three arrays run in parallel: one index picks a control, its name and the number of years
  // a click on it is worth.
  forms::Up_down *ups[] = {&millenia_updown, &century_updown, &decade_updown, &year_updown};
  const char *up_names[] = {"millenia_updown", "century_updown", "decade_updown", "year_updown"};
  const int steps[] = {1000, 100, 10, 1};
  for (int k = 0; k < 4; ++k) {
    ups[k]->set_name(up_names[k]);
    ups[k]->set_range(0, 9);
    ups[k]->set_fixed_width(16);
    ups[k]->set_fixed_height(40);
    // Captured by value, so each handler keeps its own amount after the loop and the steps array
    // are gone.
    const int step = steps[k];
    ups[k]->on_changing_ex = [this, step](bool &allow, int, forms::Up_down_direction direction) {
      allow = true;
      updown_changing(step, direction);
    };
    digits_panel.add(*ups[k]);
  }
  month_panel.arrange(Arrangement::grid, 2, 0);
  for (int m = 0; m < 12; ++m) {
    auto button = std::make_unique<forms::Button>(month_names[m]);
    const std::string name = ORVEX::ascii::to_lower(month_names[m]);
    button->set_name(name + "_button");
    button->set_fixed_width(36);
    // m counts from 0 while select_month expects 1 to 12, so the July button, m = 6, passes 7.
    button->on_click = [this, m] { select_month(m + 1); };
    // Quotient and remainder lay the buttons out in three rows of four: July, m = 6, goes to row
    // 1, column 2.
    month_panel.add(*button, m / 4, m % 4);
    // The vector owns the buttons and keeps them in month order, which update_display relies on
    // when it indexes by month. Moving the pointer leaves the button itself at the address the
    // panel was given.
    month_buttons.push_back(std::move(button));
  }
  forms::Panel *row = &day_panel_;
  row->set_bevel(forms::Panel::Bevel::none);
  row->arrange(Arrangement::horizontal, 0, 4);
  row->add(digits_panel);
  row->add(month_panel, 1);
  add(*row);
  DOM_calendar.set_name("DOM_calendar");
  DOM_calendar.on_change = [this] { DOM_calendar_onclick(DOM_calendar.day()); };
  add(DOM_calendar);
  date_text_output.set_name("date_text_output");
  date_text_output.set_border(false);
  date_text_output.set_read_only(true);
  add(date_text_output);
  DOY_edit.set_name("DOY_edit");
  DOY_edit.set_fixed_width(48);
  bottom_panel_.set_bevel(forms::Panel::Bevel::none);
  bottom_panel_.arrange(Arrangement::grid, 0, 4);
  Label1.set_name("Label1");
  Label1.set_alignment(forms::Alignment::right);
  bottom_panel_.add(Label1, 0, 0);
  bottom_panel_.add(DOY_edit, 0, 1);
  today_button.set_name("today_button");
  nodate_button.set_name("nodate_button");
  ok_button.set_name("ok_button");
  cancel_button.set_name("cancel_button");
  bottom_panel_.add(today_button, 1, 0);
  bottom_panel_.add(nodate_button, 1, 1);
  bottom_panel_.add(ok_button, 2, 0);
  bottom_panel_.add(cancel_button, 2, 1);
  add(bottom_panel_);
  // The year and day-of-year edits act when they are left.
  year_intedit.on_exit.after = [this] { year_intedit_onchange(); };
  DOY_edit.on_exit.after = [this] { DOY_edit_onchange(); };
  today_button.on_click.before = [this] {
    if (!date_) return;
    Date today;
    today.set_now();
    date_->set_date32(today.code());
    update_display();
  };
  nodate_button.on_click.before = [this] {
    // Code 0 is how this form records no date; select_month tests for the same value.
    if (date_) date_->set_date32(0);
  };
  cancel_button.on_click.before = [this] {
    // Puts back the code saved by bind_to, undoing what the other controls have written to the
    // date since then.
    if (saved_date_ && date_) date_->set_date32(saved_date_->code());
  };
}

void TAutoCalendar_form::bind_to(Date *date, const std::string &caption, bool allow_no_date, const char *help_URL) {
  // Taken before the controls can write to the date, since Cancel depends on it. A null date is
  // saved as code 0.
  saved_date_ = std::make_unique<Date>(date ? date->code() : 0);
  date_ = date;
  // The edits are tied to year_ and DOY_, which act as buffers; the exit handlers pass the values
  // on to the date.
  year_intedit.bind_to(&year_, help_URL);
  DOY_edit.bind_to(&DOY_, help_URL);
  year_ = date ? date->get_year() : 0;
  DOY_ = date ? std::int16_t(date->get_DOY()) : 0;
  const bool relative = date && date->is_relative();
  nodate_button.set_visible(allow_no_date);
  today_button.set_visible(!relative);
  set_caption(caption);
  // Setting a position can fire the arrows' change handler. While this flag is false
  // updown_changing returns at once, so loading the digits does not alter the year.
  up_downs_live_ = false;
  millenia_updown.set_position(year_ / 1000);
  // Each arrow control holds one decimal digit of the year: 2005 gives 2, 0, 0 and 5.
  century_updown.set_position((year_ / 100) % 10);
  decade_updown.set_position((year_ / 10) % 10);
  year_updown.set_position(year_ % 10);
  up_downs_live_ = true;
  // For a relative date the controls that deal in calendar years are hidden and the hint set by
  // build stays. For other dates the hint is cleared.
  year_intedit.set_visible(!relative);
  digits_panel.set_visible(!relative);
  if (!relative) set_hint({});
  update_display();
  if (help_URL) {
    if (help_URL_)
      help_URL_->set(help_URL);
    else
      help_URL_ = std::make_unique<ORVEX::Smart_file_name>(help_URL);
  }
}

void TAutoCalendar_form::update_display() {
  if (!date_) return;
  std::int16_t year = 0;
  std::uint8_t month = 0, day = 0;
  // The shown values are read back from the date instead of being kept from the edit, so the form
  // displays what the date made of the input. year_ and DOY_ are set before Update is called on
  // their edits, which display those variables.
  date_->gregorian(year, month, day);
  year_ = year;
  year_intedit.Update();
  DOY_ = std::int16_t(date_->get_DOY());
  DOY_edit.Update();
  for (int m = 0; m < 12; ++m) month_buttons[std::size_t(m)]->set_font_bold(m + 1 == month);
  {
    // set_date would otherwise fire on_change, which leads through DOM_calendar_onclick back into
    // this method. The block ends the guard right after the call.
    Event_guard guard(DOM_calendar);
    DOM_calendar.set_date(year, month, day);
  }
  // Comes before text_str, so that the text fetched next is in this format.
  date_->format(83, 0x44, ' ', true);
  date_text_output.set_text(date_->text_str());
}

void TAutoCalendar_form::select_month(int month) {
  if (!date_ || date_->code() == 0) return;
  // The day of month is kept where the month has it, else the month's last
  // day (31 January to February gives its last day, not March).
  const std::int16_t year = date_->get_year();
  // A scratch date on the first of the target month supplies that month's length, so the bound
  // date is set once, with a day that exists. From 31 March to April, min(31, 30) gives 30.
  Date first;
  first.set_YMD(year, std::uint8_t(month), 1);
  const int day = std::min<int>(date_->get_DOM(), first.days_in_month());
  date_->set_YMD(year, std::uint8_t(month), std::uint8_t(day));
  update_display();
}

void TAutoCalendar_form::DOM_calendar_onclick(int day) {
  if (!date_ || day < 1) return;
  std::int16_t year = 0;
  std::uint8_t month = 0, old_day = 0;
  date_->gregorian(year, month, old_day);
  // The month and year come from the bound date, and the picked day is capped at that month's
  // length: 30 in February 2005 becomes 28.
  Date first;
  first.set_YMD(year, month, 1);
  date_->set_YMD(year, month, std::uint8_t(std::min<int>(day, first.days_in_month())));
  update_display();
}

void TAutoCalendar_form::year_intedit_onchange() {
  if (!date_) return;
  // year_ already holds the typed number, because the edit is bound to it.
  date_->set_year(year_);
  update_display();
}

void TAutoCalendar_form::DOY_edit_onchange() {
  if (!date_) return;
  // The typed number is kept inside the date's current year: in 2005, 400 becomes 365, and 0
  // becomes 1.
  date_->set_DOY(std::uint16_t(std::clamp<int>(DOY_, 1, date_->days_in_year())));
  update_display();
}

void TAutoCalendar_form::updown_changing(int step, forms::Up_down_direction direction) {
  if (!up_downs_live_ || !date_) return;
  // The step is added to the whole year, not to a single digit, so the decade arrow takes 1995 to
  // 2005 with the carry included.
  if (direction == forms::Up_down_direction::up) year_ = std::int16_t(year_ + step);
  if (direction == forms::Up_down_direction::down) year_ = std::int16_t(year_ - step);
  date_->set_year(year_);
  update_display();
}

// ---- TAutoFileEditBar

File_status_look file_status_look(ORVEX::Validation_status status) {
  using namespace ORVEX;
  switch (status) {
    case unavailable_status:
      return {forms::rgb(27, 170, 255), "File status unavailable."};
    case missing_status:
      return {forms::rgb(238, 128, 238), "File missing or does not currently exist."};
    // The low, middle and high levels of a severity share one look, so the bar does not show the
    // level.
    case error_low_status:
    case error_status:
    case error_high_status:
      return {forms::rgb(255, 119, 102), "File error, or contains invalid data."};
    case pot_error_low_status:
    case pot_error_status:
    case pot_error_high_status:
      return {forms::rgb(238, 170, 102), "File error, or probably contains invalid data."};
    case warning_low_status:
    case warning_status:
    case warning_high_status:
      return {forms::rgb(255, 255, 85), "File exists but probably contains invalid or questionable data."};
    case ready_status:
      return {forms::rgb(119, 238, 153), "File exists and is presumed to be valid."};
    case good_status:
      return {forms::rgb(85, 204, 51), "File is good."};
    case disabled_status:
      return {forms::rgb(128, 128, 128), "File selection disabled, file probably not required at this time."};
    // Other values get the same colour as an unavailable status; the hint is what tells the two
    // apart.
    default:
      return {forms::rgb(27, 170, 255), "File status unknown."};
  }
}

TAutoFileEditBar::TAutoFileEditBar()
    : forms::Frame(Arrangement::horizontal),
      filename_panel({}, Arrangement::vertical),
      label("label"),
      buttons_panel(" ", Arrangement::grid),
      help_button("?"),
      validate_button("\u2714"),
      qualify_button("\u2194"),
      edit_button("\u270E"),
      cancel_button("X"),
      filename_button("Browse") {
  arrange(Arrangement::horizontal, 0, 2);
  filename_panel.set_name("filename_panel");
  filename_panel.set_bevel(forms::Panel::Bevel::lowered);
  filename_panel.arrange(Arrangement::vertical, 2, 2);
  label.set_name("label");
  label.set_font_bold(true);
  label.set_alignment(forms::Alignment::center);
  label.set_hint(
      "File description and status: Red=Errors in file, Orange=Invalid values in the file,  Yellow=Questionable values "
      "in the file, Green=The file appears OK, Blue=File not selected (not required), Purple=File not select but "
      "required.");
  filename_edit.set_name("filename_edit");
  panel_caption.set_name("panel_caption");
  panel_caption.set_bevel(forms::Panel::Bevel::none);
  panel_caption.set_color(forms::clAqua);
  panel_caption.set_font_bold(true);
  panel_caption.set_font_name("Arial");
  panel_caption.set_hint(label.hint());
  panel_caption.set_visible(false);
  filename_panel.add(panel_caption);
  filename_panel.add(label);
  filename_panel.add(filename_edit);
  add(filename_panel, 1);
  buttons_panel.set_name("buttons_panel");
  buttons_panel.set_bevel(forms::Panel::Bevel::none);
  buttons_panel.arrange(Arrangement::grid, 0, 1);
  struct Button_row {
    forms::Speed_button *button;
    const char *name;
    const char *hint;
  };
  const Button_row rows[] = {
      {&help_button, "help_button", "This button displays context sensitive help."},
      {&validate_button, "validate_button", "This button display detail status information on this file."},
      {&qualify_button, "qualify_button", "This button toggles the filename directory from relative to absolute path."},
      {&edit_button, "edit_button", "This button will edit (or view) the file."},
      {&cancel_button, "cancel_button", "This button will clear the filename selection."}};
  for (const Button_row &row : rows) {
    row.button->set_name(row.name);
    row.button->set_hint(row.hint);
    row.button->set_font_bold(true);
  }
  validate_button.set_font_color(forms::clRed);
  filename_button.set_name("filename_button");
  filename_button.set_hint("This button will display the file requestor to change the selected filename.");
  buttons_panel.add(help_button, 0, 0);
  buttons_panel.add(validate_button, 0, 1);
  buttons_panel.add(qualify_button, 0, 2);
  buttons_panel.add(edit_button, 0, 3);
  buttons_panel.add(filename_button, 1, 0, 1, 3);
  buttons_panel.add(cancel_button, 1, 3);
  add(buttons_panel);
  help_button.on_click = [this] { help_buttonClick(); };
  validate_button.on_click = [this] { validate_button_clicked(); };
  qualify_button.on_click = [this] { relative_button_clicked(); };
  edit_button.on_click = [this] { edit_button_clicked(); };
  cancel_button.on_click = [this] { cancel_button_clicked(); };
  filename_button.on_click = [this] { filename_button_clicked(); };
  // With an error code, current_path returns an empty path on failure instead of throwing, so
  // directory_ is then empty.
  std::error_code error;
  directory_ = std::filesystem::current_path(error).string();
  Update();
}

void TAutoFileEditBar::bind_to(ORVEX::Smart_file_name *file_name, const char *caption, File_details *details,
                               ORVEX::Validation_status *status, const char *help_URL) {
  file_name_ = file_name;
  details_ = details;
  const std::string design = profile_.design_caption_in_panel ? panel_caption.caption() : label.caption();
  // A caption set before binding wins. The caller's text, or else the description of the first
  // file type, is used when the caption is still the default word or empty. A description that
  // starts with an asterisk is passed over.
  if (design == (profile_.design_caption_in_panel ? "caption" : "label") || design.empty()) {
    if (caption)
      set_Label(caption);
    else if (file_name && !file_name->types.empty() && !file_name->types.front().description.starts_with("*"))
      set_Label(file_name->types.front().description);
  }
  // Without a status from the caller the bar points at its own, so update_status_label can
  // dereference status_ without a check.
  status_ = status ? status : &own_status_;
  help_button.set_visible(help_URL != nullptr);
  Update();
  // The field edits the file name's text; it writes back when it is left.
  filename_edit.bind_to(file_name ? &file_name->text_reference() : nullptr, help_URL);
}

void TAutoFileEditBar::set_Label(const std::string &text) {
  // Both captions get the text, because set_profile may later switch from one to the other.
  label.set_caption(text);
  panel_caption.set_caption(text);
}

void TAutoFileEditBar::set_profile(const Bar_profile &profile) {
  profile_ = profile;
  label.set_visible(!profile.caption_panels);
  panel_caption.set_visible(profile.caption_panels);
  filename_button.set_caption(profile.caption_panels ? "Select" : "Browse");
  set_accept_files(profile.accepts_dropped_files);
  on_drop_files.before = [this](const std::vector<std::string> &files) { files_dropped(files); };
}

void TAutoFileEditBar::files_dropped(const std::vector<std::string> &files) {
  // Each path replaces the one before it, so after dropping several files the last one remains.
  // With no bound file name, the path is merely shown in the field.
  for (const std::string &path : files) {
    if (file_name_) {
      file_name_->set(path);
      filename_edit.Update();
    } else {
      filename_edit.set_text(path);
    }
  }
}

bool TAutoFileEditBar::file_selected() const {
  if (!file_name_) return false;
  // A placeholder counts as one when both the profile's text and the current name begin with '<'.
  // Under a profile whose text begins otherwise, a bound name counts as selected, even an empty
  // one.
  return !(profile_.not_selected[0] == '<' && file_name_->text().starts_with('<'));
}

void TAutoFileEditBar::Update() {
  if (file_name_ && !file_selected()) {  // the placeholder: the status shown as it is, the validate button too
    update_status_label();
    filename_edit.Update();
    return;
  }
  // Shows up in the bar when status_ points at own_status_; a status supplied by the caller is
  // left for the caller to set.
  if (file_name_) own_status_ = file_name_->exists() ? ORVEX::good_status : ORVEX::unavailable_status;
  validate_button.set_visible(details_ && details_->has_details());
  update_status_label();
  if (file_name_) filename_edit.Update();
}

void TAutoFileEditBar::update_status_label() {
  const File_status_look look = file_status_look(*status_);
  label.set_color(look.color);
  label.set_hint(look.hint);
  panel_caption.set_color(look.color);
  panel_caption.set_hint(look.hint);
}

void TAutoFileEditBar::set_editor(const char *editor, const char *options) {
  // A null editor removes the current one and hides the edit button, whereas null options leave
  // the earlier options in force.
  if (editor)
    editor_ = std::make_unique<ORVEX::Smart_file_name>(editor);
  else
    editor_.reset();
  if (options) editor_options_ = options;
  edit_button.set_visible(editor_ != nullptr);
}

void TAutoFileEditBar::set_directory(const std::string &folder) {
  // Marks the folder as the caller's choice, after which file_name_changed no longer joins bare
  // names to directory_.
  directory_given_ = true;
  directory_ = folder;
}

void TAutoFileEditBar::file_name_changed() {
  if (file_name_ && !file_selected()) return;
  // Raised before the folder is joined on, so a handler sees the name as it was entered. It is
  // raised even when no file name is bound.
  raise(OnChange);
  if (!file_name_) return;
  // A bare name goes into the bar's folder unless the caller named one.
  if (!file_name_->has_drive() && !directory_given_) {
    const std::string name = file_name_->get_name(true);
    file_name_->join(directory_, name);
  }
  update_status_label();
  Update();
}

void TAutoFileEditBar::filename_button_clicked() {
  forms::File_dialog_options options;
  options.default_extension = file_name_ ? file_name_->default_extension() : "*";
  options.file_name = file_name_ ? file_name_->text() : "*.*";
  // The placeholder is no name to offer.
  if (profile_.not_selected[0] == '<' && options.file_name.find('<') != std::string::npos) options.file_name.clear();
  options.filter = file_name_ ? file_name_->filter_text() : "All files (*.*)|*.*|";
  options.initial_folder = directory_;
  const auto files = forms::open_file_dialog(options);
  // A cancelled dialog changes nothing, and without a bound file name the choice has nowhere to
  // go.
  if (!files || files->empty() || !file_name_) return;
  file_name_->set(files->front());
  Update();
  file_name_changed();
}

void TAutoFileEditBar::relative_button_clicked() {
  if (!file_selected()) return;
  std::error_code error;
  // Works as a toggle: a name with a drive is made relative to the current folder, and one without
  // is turned into a full path.
  if (file_name_->has_drive())
    file_name_->make_relative(std::filesystem::current_path(error).string());
  else
    file_name_->qualify();
  Update();
}

void TAutoFileEditBar::edit_button_clicked() {
  if (!file_selected()) return;
  if (profile_.edit_takes_typed_name) {
    // A name typed but not yet confirmed by leaving the field is the one edited.
    filename_edit.update_value();
    // The typed text may itself be the placeholder, so the selection is tested a second time.
    if (!file_selected()) return;
  }
  if (editor_) {
    // An editor that cannot be found is reported here, before an attempt to start it.
    if (const auto missing = VD::missing_outside_program(editor_->text())) {
      forms::message_box(*missing, "Edit file");
      return;
    }
    // The editor, the file, then the options as further arguments.
    std::vector<std::string> argv{editor_->text(), platform::os::native_path(file_name_->text())};
    // The options split as a command line's arguments (after a stand-in
    // program name, which is dropped).
    const auto options = platform::os::split_command_line("editor " + editor_options_);
    argv.insert(argv.end(), options.begin() + 1, options.end());
    // The start is attempted under every profile; the profile decides whether a failure is
    // reported.
    if (!program_starter()(argv) && profile_.reports_failed_editor_start)
      forms::message_box("The editor " + editor_->text() + " could not be started on " + file_name_->text() + ".",
                         "Edit file");
    // Under this profile the name may have come straight from the field, so it now goes through
    // the same steps as a browsed one: OnChange, the folder and the status.
    if (profile_.edit_takes_typed_name) file_name_changed();
  } else {
    file_name_->invoke_viewer();
  }
}

void TAutoFileEditBar::validate_button_clicked() {
  // Asked again at the click, since the details may have changed after Update last set the
  // button's visibility.
  if (details_ && details_->has_details()) details_->show_details();
}

void TAutoFileEditBar::cancel_button_clicked() {
  if (!file_name_) return;
  // Clearing stores the profile's own text for no selection, which file_selected recognises if it
  // begins with '<'. OnChange is not raised here.
  file_name_->set(profile_.not_selected);
  Update();
}

// ---- TAutoViewFileButton

TAutoViewFileButton::TAutoViewFileButton() : forms::Bit_button(Kind::custom, "View") {}

void TAutoViewFileButton::bind_to(const char *file_name, const Date_time_64 *reference, TAutoGem *gem,
                                  const char *viewer) {
  // A null file name, reference or viewer keeps the one from an earlier call. These three are
  // stored as the button's own objects, while the gem stays a pointer and has to outlive its use
  // here.
  if (file_name) file_ = std::make_unique<ORVEX::Smart_file_name>(file_name);
  if (reference) reference_ = std::make_unique<Date_time_64>(*reference);
  if (viewer) viewer_ = std::make_unique<ORVEX::Smart_file_name>(viewer);
  gem_ = gem;
  update_status_indicator();
}

void TAutoViewFileButton::update_status_indicator() {
  if (!gem_ || !reference_ || !file_) return;
  if (!file_->exists()) {
    gem_->set_status(ORVEX::error_status);
    return;
  }
  // The file's modification time as a date code and day fraction.
  double modified = 0;
  // Builds year * 1000 + day of year plus the fraction of the day, to match the reference: noon on
  // 6 March 2005, day 65, is 2005065.5. If the time cannot be read, modified stays 0 and a
  // positive reference gives a warning.
  if (const auto local = platform::os::modification_time(file_->text()))
    modified =
        local->year * 1000.0 + local->day_of_year + (local->hour * 3600 + local->minute * 60 + local->second) / 86400.0;
  // A file older than the reference gets the warning; one with exactly the same time still counts
  // as good.
  gem_->set_status(reference_->get_datetime64() > modified ? ORVEX::warning_status : ORVEX::good_status);
}

void TAutoViewFileButton::click() {
  // The flag decides whether the inherited click, with its handlers, runs before the file is shown
  // or after.
  if (!click_after_showing_) forms::Bit_button::click();
  show_file();
  if (click_after_showing_) forms::Bit_button::click();
}

void TAutoViewFileButton::show_file() {
  if (!file_) return;
  // A viewer that is set but does not exist is passed over, and the file opens through
  // invoke_viewer instead.
  if (viewer_ && viewer_->exists())
    program_starter()({viewer_->text(), platform::os::native_path(file_->text())});
  else
    file_->invoke_viewer();
}

}  // namespace Plexadane
