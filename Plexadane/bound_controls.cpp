/*
 * Implements edit fields, status marks, colour buttons and edit bars that show variables owned by
 * the caller and write user input back into them. Controls keep plain pointers, so a bound
 * variable must outlive its binding. Binding stores the pointer and refreshes the control;
 * afterwards Update carries the variable to the screen, while update_value carries the typed text
 * to the variable. The bars combine an edit, a status mark, units text and buttons; with a
 * validated parameter they validate before refreshing the mark. The float bar also keeps a
 * separate shown number, so a value can be displayed in units other than the stored ones.
 */
#include "Plexadane/bound_controls.h"

#include <cstdio>
#include <cstdlib>

#include "Plexadane/binding_helpers.h"
#include "orvex/string/ascii.h"
#include "orvex/units/units_package.h"
#include "platform/forms/comma_text.h"

namespace Plexadane {

using forms::Event_guard;

void Help_URL_holder::record_help_URL(const char *help_URL) {
  // A null reference leaves an earlier one in place, so rebinding without help does not erase it.
  if (!help_URL) return;
  if (help_URL_)
    help_URL_->set(help_URL);
  else
    help_URL_ = std::make_unique<ORVEX::Smart_file_name>(help_URL);
}

bool Help_URL_holder::open_help() const {
  // The order of the tests matters: the viewer is started only after the reference is known to be
  // set and to exist.
  return help_URL_ && help_URL_->exists_ignoring_anchor() && help_URL_->invoke_viewer();
}

bool Help_URL_holder::open_help(const Bar_profile &profile) const {
  if (!profile.help_opens_web_addresses || !help_URL_) return open_help();
  const std::string &text = help_URL_->text();
  // A web address cannot be checked as a file, so for it the existence test is skipped and the
  // viewer is invoked directly.
  const bool web = text.find("http:") != std::string::npos || text.find("HTTP:") != std::string::npos;
  return (web || help_URL_->exists_ignoring_anchor()) && help_URL_->invoke_viewer();
}

// Keeps digits, a minus in the first place and, if allowed, the first decimal point. With points
// allowed, "1a2.3.4" and the caret at 7 become "12.34" and 5, since two characters are dropped.
// Returns false with text and caret untouched when nothing had to go, so the caller need not set
// the text again.
bool filter_number_text(std::string &text, int &caret, bool allow_point) {
  std::string kept;
  int points = 0;
  int position = caret;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The minus is judged by its place in the original text, not in the kept one: "a-5" becomes
    // "5". The point counter advances only on points and only when they are allowed, so the first
    // point passes and later ones fail.
    const bool keep = ORVEX::ascii::is_digit(c) || (c == '-' && i == 0) || (allow_point && c == '.' && ++points == 1);
    if (keep)
      kept.push_back(c);
    else if (position > 0)
      --position;  // every dropped character moves the caret back
  }
  if (kept.size() == text.size()) return false;
  text = kept;
  caret = std::clamp(position, 0, int(text.size()));
  return true;
}

using detail::fixed_text;
using detail::update_parent;

// ---- TAutoFloat32Edit

TAutoFloat32Edit::TAutoFloat32Edit() {
  set_alignment(forms::Alignment::right);
  set_size(70, 24);
  detail::highlight_on_enter(*this, saved_color_);
  // The value must be stored before the parent is updated, because the parent validates and
  // redisplays what the variable holds at that moment. A disabled edit writes nothing back.
  on_exit.before = [this] {
    if (!enabled()) return;
    forms::Control::set_color(saved_color_);
    update_value();
    update_parent(*this);
  };
  Update();
}

// Binding again replaces the variable, the precision and the filter step. A null value is allowed:
// the edit then shows zero and stores nothing.
void TAutoFloat32Edit::bind_to(float *value, std::uint8_t precision, const char *help_URL) {
  value_ = value;
  precision_ = precision;
  detail::install_number_filter(*this, true);
  Update();
  record_help_URL(help_URL);
}

void TAutoFloat32Edit::Update() {
  // The guard spans the setting of the text. Were the change step to run here, it would parse the
  // rounded text back into the variable: 1.2345 at precision 2 would turn into 1.23.
  Event_guard guard(*this);
  set_text(fixed_text(value_ ? *value_ : 0.0f, precision_));
}

void TAutoFloat32Edit::update_value() {
  // Text without a number, such as an empty field or a lone "-", reads as 0, so clearing the field
  // while typing stores 0 at once.
  if (value_) *value_ = float(std::atof(text().c_str()));
}

// Changes the colour alone; the bars set the enabled state of the whole frame separately. The
// saved colour is the same one that leaving the edit restores.
void TAutoFloat32Edit::set_enabled(bool enabled) { forms::Control::set_color(enabled ? saved_color_ : disabled_color); }

// ---- TAutoInt16Edit

TAutoInt16Edit::TAutoInt16Edit() {
  set_alignment(forms::Alignment::right);
  set_size(70, 24);
  detail::highlight_on_enter(*this, saved_color_);
  // As in the float edit, the number is stored before the parent gets its Update, so that
  // validation sees the new value.
  on_exit.before = [this] {
    if (!enabled()) return;
    update_value();
    forms::Control::set_color(saved_color_);
    update_parent(*this);
  };
  Update();
}

TAutoInt16Edit::TAutoInt16Edit(std::int16_t *value) : TAutoInt16Edit() { bind_to(value, nullptr); }

// The filter is installed without the decimal point, so a typed "1.5" is reduced to "15" rather
// than cut to 1.
void TAutoInt16Edit::bind_to(std::int16_t *value, const char *help_URL) {
  value_ = value;
  detail::install_number_filter(*this, false);
  Update();
  record_help_URL(help_URL);
}

void TAutoInt16Edit::Update() {
  Event_guard guard(*this);
  set_text(value_ ? std::to_string(*value_) : "0");
}

// Empty text or a lone "-" stores 0. A number beyond the 16-bit range wraps: 40000 is stored as
// -25536.
void TAutoInt16Edit::update_value() {
  // The low 16 bits of the number read, as the edit always kept.
  if (value_) *value_ = std::int16_t(std::uint16_t(std::strtol(text().c_str(), nullptr, 10)));
}

void TAutoInt16Edit::set_enabled(bool enabled) { forms::Control::set_color(enabled ? saved_color_ : disabled_color); }

// ---- Status marks

namespace {

struct Status_picture {
  forms::Color color;
  int arrow;  // -1 left, 0 ball, 1 right
};

// Maps a status to the colour and shape of its mark. Low and high variants share the colour of
// their plain status and differ in the arrow alone. Any status without a case of its own,
// unavailable_status among them, gives the blue ball.
Status_picture status_picture(ORVEX::Validation_status status) {
  using namespace ORVEX;
  static constexpr forms::Color blue = forms::rgb(40, 90, 230), purple = forms::rgb(150, 60, 190),
                                red = forms::rgb(220, 30, 30), orange = forms::rgb(245, 140, 20),
                                yellow = forms::rgb(240, 220, 30), yellow_green = forms::rgb(170, 210, 40),
                                green = forms::rgb(30, 170, 60), grey = forms::rgb(90, 90, 90);
  switch (status) {
    case missing_status:
      return {purple, 0};
    case error_low_status:
      return {red, -1};
    case error_status:
      return {red, 0};
    case error_high_status:
      return {red, 1};
    case pot_error_low_status:
      return {orange, -1};
    case pot_error_status:
      return {orange, 0};
    case pot_error_high_status:
      return {orange, 1};
    case warning_low_status:
      return {yellow, -1};
    case warning_status:
      return {yellow, 0};
    case warning_high_status:
      return {yellow, 1};
    case ready_status:
      return {yellow_green, 0};
    case good_status:
      return {green, 0};
    case disabled_status:
      return {grey, 0};
    default:
      return {blue, 0};
  }
}

// Draws the mark centred in the largest square that leaves a margin of 2 pixels on the shorter
// side: at 22 by 22 the size is 18 and the mark runs from 2 to 20. For an arrow, the first polygon
// point is the tip, halfway up the side it points to.
void paint_status(forms::Canvas &canvas, int width, int height, ORVEX::Validation_status status) {
  const Status_picture picture = status_picture(status);
  const int size = std::min(width, height) - 4;
  const int left = (width - size) / 2, top = (height - size) / 2;
  if (picture.arrow == 0) {
    canvas.ellipse(left, top, left + size, top + size, picture.color, forms::clGray);
  } else if (picture.arrow < 0) {
    canvas.polygon({{left, top + size / 2}, {left + size, top}, {left + size, top + size}}, picture.color,
                   forms::clGray);
  } else {
    canvas.polygon({{left + size, top + size / 2}, {left, top}, {left, top + size}}, picture.color, forms::clGray);
  }
}

}  // namespace

TAutoValidStatusLED::TAutoValidStatusLED() {
  set_fixed_width(22);
  set_fixed_height(22);
  // Painting uses the status cached by the last Update and does not read the bound source, so a
  // changed status stays invisible until Update is called.
  on_paint.before = [this](forms::Canvas &canvas, int width, int height) {
    paint_status(canvas, width, height, shown_);
  };
}

// The pointer and the function are alternative sources, and binding one clears the other. A null
// pointer is valid and gives the unavailable status.
void TAutoValidStatusLED::bind_to(const ORVEX::Validation_status *status, const char *help_URL) {
  status_ = status;
  source_ = nullptr;
  Update();
  record_help_URL(help_URL);
}

void TAutoValidStatusLED::bind_to(std::function<ORVEX::Validation_status()> status) {
  status_ = nullptr;
  source_ = std::move(status);
  Update();
}

void TAutoValidStatusLED::Update() {
  // The pointer takes precedence over the function; with neither, the status is unavailable. The
  // range check then replaces any value outside 0 to STATUS_COUNT - 1, so a bad number in the
  // bound variable is drawn as unavailable.
  shown_ = status_ ? *status_ : source_ ? source_() : ORVEX::unavailable_status;
  if (shown_ < 0 || shown_ >= ORVEX::STATUS_COUNT) shown_ = ORVEX::unavailable_status;
  invalidate();
}

TAutoGem::TAutoGem() {
  set_fixed_width(32);
  set_fixed_height(32);
  on_paint.before = [this](forms::Canvas &canvas, int width, int height) {
    // Indexed by gem type, so the entries must stay in the order of the enum; a type outside the
    // range takes the first colour.
    static constexpr forms::Color colors[] = {forms::rgb(30, 60, 200), forms::rgb(150, 60, 190),
                                              forms::rgb(210, 20, 40), forms::rgb(240, 170, 30),
                                              forms::rgb(20, 170, 80)};
    const forms::Color color = type_ >= Saphire && type_ <= Emerald ? colors[type_] : colors[0];
    // A margin of 3 pixels remains on each side. At 32 by 32, w and h are 26 and the corners are
    // (9,3), (22,3), (29,11), (16,29) and (3,11): a flat top narrowing to a point at the bottom.
    const int w = width - 6, h = height - 6;
    canvas.polygon({{3 + w / 4, 3}, {3 + 3 * w / 4, 3}, {3 + w, 3 + h / 3}, {3 + w / 2, 3 + h}, {3, 3 + h / 3}}, color,
                   forms::clGray);
    if (setting_ != 15) canvas.fill_rect(0, height - 3, width, height, forms::clGray);  // mounted
  };
}
void TAutoGem::SetGemType(Gem_type type) {
  type_ = type;
  Update();
}
void TAutoGem::SetSetting(std::uint8_t setting) {
  setting_ = setting;
  Update();
}
// The number is a base for the gem type plus the setting: Ruby with setting 15 gives 4056. The
// default, 4076, equals Saphire with setting 15. The bases lie 20 apart, so settings below 20 keep
// the types' numbers distinct.
int TAutoGem::bitmap() const {
  switch (type_) {
    case Saphire:
      return 4061 + setting_;
    case Amethist:
      return 4001 + setting_;
    case Ruby:
      return 4041 + setting_;
    case Topaz:
      return 4081 + setting_;
    case Emerald:
      return 4021 + setting_;
    default:
      return 4076;
  }
}
// The range tests rely on the order of the status enum: statuses inserted between the named ends
// join that gem. Possible errors count as Ruby here, although the status mark paints them orange.
// A status that matches no branch leaves the gem as it was.
void TAutoGem::set_status(ORVEX::Validation_status status) {
  using namespace ORVEX;
  if (status == unavailable_status || status == disabled_status)
    SetGemType(Saphire);
  else if (status == missing_status)
    SetGemType(Amethist);
  else if (status >= error_low_status && status <= pot_error_high_status)
    SetGemType(Ruby);
  else if (status >= warning_low_status && status <= warning_high_status)
    SetGemType(Topaz);
  else if (status == ready_status || status == good_status)
    SetGemType(Emerald);
}

// Returns n colours running from c1 through c2 towards c3. The first n / 2 entries start at c1 and
// the rest start exactly at c2, so an odd n gives the second part one more. For n = 4 with
// (255,0,0), (255,255,0) and (0,0,255), the result is (255,0,0), (255,126,0), (255,255,0),
// (129,129,126); c3 is approached, not reached.
std::vector<forms::Color> color_ramp(std::uint16_t n, forms::Color c1, forms::Color c2, forms::Color c3) {
  std::vector<forms::Color> ramp;
  if (n == 0) return ramp;
  if (n == 1) return {c1};
  const int h = n / 2;
  const auto channels = [](forms::Color c) {
    return std::array<int, 3>{forms::red_of(c), forms::green_of(c), forms::blue_of(c)};
  };
  const auto a = channels(c1), b = channels(c2), c = channels(c3);
  std::array<double, 3> first{double(a[0]), double(a[1]), double(a[2])};
  std::array<int, 3> second = b;
  std::array<int, 3> step1{}, step2{};
  for (int k = 0; k < 3; ++k) {
    // The difference is divided by n although each part has about n / 2 entries; the loops make up
    // for it by adding the step twice. The division is in whole numbers: 255 over 4 gives 63,
    // hence 126 per entry.
    step1[k] = (b[k] - a[k]) / int(n);
    step2[k] = (c[k] - b[k]) / int(n);
  }
  const auto color_of = [](int r, int g, int bl) {
    return forms::rgb(std::uint8_t(std::clamp(r, 0, 255)), std::uint8_t(std::clamp(g, 0, 255)),
                      std::uint8_t(std::clamp(bl, 0, 255)));
  };
  for (int e = 0; e < h; ++e) {
    ramp.push_back(color_of(int(first[0]), int(first[1]), int(first[2])));
    for (int k = 0; k < 3; ++k) first[k] += 2 * step1[k];
  }
  for (int e = h; e < n; ++e) {
    ramp.push_back(color_of(second[0], second[1], second[2]));
    for (int k = 0; k < 3; ++k) second[k] += 2 * step2[k];
  }
  return ramp;
}

TAutoColorSelectorButton::TAutoColorSelectorButton() {
  // A painted control asks no room of a layout: it is given its own.
  set_size(100, 24);
  set_minimum_width(100);
  set_fixed_height(24);
  on_paint.before = [this](forms::Canvas &canvas, int width, int height) {
    // The vector has one colour per column, which keeps the index below in range; for a width of 0
    // or less it is empty and the loop does not run. The colours are read anew at each paint.
    const auto colors = column_colors(width);
    for (int x = 0; x < width; ++x) {
      canvas.set_pen(colors[std::size_t(x)]);
      canvas.move_to(x, ramp_ ? 1 : 0);
      canvas.line_to(x, height);
    }
  };
}
// All three pointers get the same variable, but with ramp_ off it is low_ that decides the colour.
void TAutoColorSelectorButton::bind_to(forms::Color *color, const char *help_URL) {
  ramp_ = false;
  low_ = middle_ = high_ = color;
  invalidate();
  record_help_URL(help_URL);
}
void TAutoColorSelectorButton::bind_to(forms::Color *low, forms::Color *middle, forms::Color *high,
                                       const char *help_URL) {
  ramp_ = true;
  low_ = low;
  middle_ = middle;
  high_ = high;
  invalidate();
  record_help_URL(help_URL);
}
// Null pointers are replaced one by one: a plain button falls back to blue, and a ramp to red,
// yellow and blue for its low, middle and high ends.
std::vector<forms::Color> TAutoColorSelectorButton::column_colors(int width) const {
  if (width <= 0) return {};
  if (!ramp_) return std::vector<forms::Color>(std::size_t(width), low_ ? *low_ : forms::clBlue);
  return color_ramp(std::uint16_t(width), low_ ? *low_ : forms::clRed, middle_ ? *middle_ : forms::clYellow,
                    high_ ? *high_ : forms::clBlue);
}

// ---- Edit bars

namespace {
constexpr const char *status_hint =
    "Status indicator:Red=Invalid value, Orange=Possibly invalid value, Yellow=Out of range, Green=Value appear OK, "
    "Blue=Status unknown, Purple=Required value has not been specified. Arrows indicate if the value is too low or "
    "too high.";

// Names and arranges the parts common to both bars. The order of the add calls is the order in the
// row. The cancel and help buttons are not added here but by each constructor, which lets the
// float bar put its units combo box before them.
template <class Bar>
void lay_out_bar(Bar &bar) {
  bar.arrange(forms::Container_control::Arrangement::horizontal, 0, 2);
  bar.status_LED.set_name("status_LED");
  bar.status_LED.set_hint(status_hint);
  bar.description_label.set_name("description_label");
  bar.edit_field.set_name("edit_field");
  bar.edit_field.set_fixed_width(70);
  bar.units_label.set_name("units_label");
  bar.units_label.set_fixed_width(70);
  bar.cancel_button.set_name("cancel_button");
  bar.cancel_button.set_font_bold(true);
  bar.help_button.set_name("help_button");
  bar.help_button.set_font_bold(true);
  // The panels of the builds that show caption and units in panels.
  bar.panel_caption.set_name("panel_caption");
  bar.panel_units.set_name("panel_units");
  // Label and panel are alternatives for the same text. The panels start hidden, and the profile
  // later decides which of each pair is seen.
  for (forms::Panel *panel : {&bar.panel_caption, &bar.panel_units}) {
    panel->set_bevel(forms::Panel::Bevel::none);
    panel->set_caption_alignment(forms::Alignment::left);
    panel->set_visible(false);
  }
  bar.panel_units.set_fixed_width(70);
  bar.add(bar.status_LED);
  bar.add(bar.description_label, 1);
  bar.add(bar.panel_caption, 1);
  bar.add(bar.edit_field);
  bar.add(bar.units_label);
  bar.add(bar.panel_units);
}

// The units text in the label or the panel, as the profile says.
template <class Bar>
void show_units_text(Bar &bar, const Bar_profile &profile, bool visible) {
  // At most one of the two is visible, and neither when visible is false, as when the combo box
  // shows the units.
  bar.units_label.set_visible(visible && !profile.caption_panels);
  bar.panel_units.set_visible(visible && profile.caption_panels);
}

// A bar's help button after binding: hidden without a help reference; shown
// with one unless the profile's binding only hides it.
void show_help_button(forms::Speed_button &button, const Bar_profile &profile, const char *help_URL) {
  // With bind_only_hides_help set, a button hidden by an earlier binding stays hidden even when a
  // reference is given now.
  if (!help_URL)
    button.set_visible(false);
  else if (!profile.bind_only_hides_help)
    button.set_visible(true);
}

template <class Bar>
void show_caption_panels(Bar &bar, const Bar_profile &profile) {
  bar.description_label.set_visible(!profile.caption_panels);
  bar.panel_caption.set_visible(profile.caption_panels);
}
}  // namespace

TAutoFloat32EditBar::TAutoFloat32EditBar()
    : forms::Frame(Arrangement::horizontal),
      description_label("description_label"),
      units_label("units"),
      units_combobox(forms::Combo_box::Style::drop_down_list),
      cancel_button("X"),
      help_button("?") {
  // The combo box starts hidden; update_units_combobox shows it once a bound parameter offers a
  // choice of units.
  lay_out_bar(*this);
  units_combobox.set_name("units_combobox");
  units_combobox.set_fixed_width(70);
  units_combobox.set_visible(false);
  add(units_combobox);
  add(cancel_button);
  add(help_button);
  cancel_button.set_hint("This button clears the entry to the default value.");
  help_button.set_hint("This button displays context sensitive help");
  cancel_button.on_click = [this] { clear_button_clicked(); };
  help_button.on_click = [this] { help_button_click(); };
  units_combobox.on_change.after = [this] { units_combobox_onchange(); };
  // Leaving the field stores the shown number in the stored units (in place
  // of the edit's own exit step, which would show the old value first).
  edit_field.on_exit.before = [this] {
    // The typed number goes to shown_value_, then converted to the parameter, and only then does
    // Update run. Update recomputes shown_value_ from the stored value, so calling it earlier
    // would discard the input. With a bare variable, update_value has already written it and the
    // conversion step does nothing.
    if (!edit_field.enabled()) return;
    edit_field.restore_color();
    edit_field.update_value();
    convert_shown_value_to_value();
    Update();
  };
}

// The edit is bound to shown_value_, not to the parameter, because the number on screen may be in
// other units. Typing therefore changes shown_value_ alone until the field is left. The status
// function captures the parameter pointer, so the parameter must live as long as the binding.
void TAutoFloat32EditBar::bind_to(ORVEX::Valid_float32 *parameter, const char *help_URL) {
  parameter_ = parameter;
  bare_ = nullptr;
  if (!parameter) {
    edit_field.bind_to(nullptr, 0, help_URL);
    status_LED.bind_to(nullptr, nullptr);
  } else {
    if (parameter->get_description1()) set_Description_label(parameter->get_description1());
    update_displayed_value();
    edit_field.bind_to(&shown_value_, parameter->get_decimals(), help_URL);
    // A label given by the parameter wins; otherwise a non-zero units code supplies its
    // abbreviation. With neither, the earlier text remains.
    if (parameter->get_units_label()) {
      set_Units_label(parameter->get_units_label());
    } else if (parameter->ref_units_code().get() != 0) {
      std::string description, abbreviation;
      package::ORVEX::compose_description(parameter->ref_units_code().get(), description, abbreviation);
      set_Units_label(abbreviation);
    }
    status_LED.bind_to([parameter] { return parameter->get_status(); });
  }
  show_help_button(help_button, profile_, help_URL);
  update_units_combobox();
  Update();
}

// A bare variable has neither validation nor units codes, so the edit writes to it directly and
// the status mark is hidden.
void TAutoFloat32EditBar::bind_to(float *value, std::uint8_t precision, const char *help_URL) {
  parameter_ = nullptr;
  bare_ = value;
  edit_field.bind_to(value, precision, help_URL);
  status_LED.set_visible(false);
  show_help_button(help_button, profile_, help_URL);
  update_units_combobox();
  Update();
}

// Takes effect at once for caption and units; the help button follows the new profile at the next
// binding.
void TAutoFloat32EditBar::set_profile(const Bar_profile &profile) {
  profile_ = profile;
  show_caption_panels(*this, profile_);
  update_units_combobox();
}

void TAutoFloat32EditBar::set_Description_label(const std::string &text) {
  description_label.set_caption(text);
  panel_caption.set_caption(text);
}

void TAutoFloat32EditBar::set_Units_label(const std::string &text) {
  units_label.set_caption(text);
  panel_units.set_caption(text);
  panel_units.set_hint(text);
}

void TAutoFloat32EditBar::Update() {
  update_displayed_value();
  if (parameter_) {
    std::string message;
    // Validation comes before the mark's Update, since the mark asks the parameter for its status
    // at that moment. The message is not used here.
    parameter_->validate(message, true);
    status_LED.Update();
  }
  edit_field.Update();
}

void TAutoFloat32EditBar::set_enabled(bool enabled) {
  forms::Control::set_enabled(enabled);
  edit_field.set_enabled(enabled);
}

// The default is written in the stored units, and the redisplay converts it to the shown ones. A
// bare variable has no default and is left alone.
void TAutoFloat32EditBar::clear_button_clicked() {
  if (!parameter_) return;
  parameter_->ref_variable() = float(parameter_->get_default_value());
  update_displayed_value();
}

void TAutoFloat32EditBar::update_displayed_value() {
  if (parameter_) {
    shown_value_ = parameter_->get_value();
    const auto stored = parameter_->ref_units_code().get();
    const auto shown = parameter_->ref_shown_units_code().get();
    // Conversion needs two known, different codes; 0 means that none is set. If there is no rule,
    // the stored number is shown unconverted.
    if (stored != 0 && shown != 0 && shown != stored) {
      float converted = shown_value_;
      if (package::ORVEX::convert(shown_value_, stored, converted, shown)) shown_value_ = converted;
    }
  }
  edit_field.Update();
}

// The reverse of update_displayed_value, with the codes swapped. If the stored unit is metres and
// the shown one feet, a typed 10 is stored as 3.048. Without two different codes the number is
// stored as it stands.
void TAutoFloat32EditBar::convert_shown_value_to_value() {
  if (!parameter_) return;
  const auto stored = parameter_->ref_units_code().get();
  const auto shown = parameter_->ref_shown_units_code().get();
  float value = shown_value_;
  if (stored != 0 && shown != 0 && shown != stored && !package::ORVEX::convert(shown_value_, shown, value, stored))
    return;  // no rule: the stored value stays
  parameter_->ref_variable() = value;
}

void TAutoFloat32EditBar::units_combobox_onchange() {
  if (!parameter_ || units_combobox.item_index() < 0) return;
  // The row's own code (its abbreviation need not read back as the code).
  const auto chosen = combo_codes_.at(std::size_t(units_combobox.item_index()));
  // Other units show the same stored value converted; nothing is stored.
  float probe = 0;
  const auto stored = parameter_->ref_units_code().get();
  // A trial conversion of 1 tests whether a rule exists before the choice is accepted; on failure
  // the shown units stay as they were. Without a stored code there is nothing to convert from, and
  // the choice is accepted untested.
  if (stored != 0 && chosen != stored && !package::ORVEX::convert(1.0f, stored, probe, chosen)) return;
  parameter_->ref_shown_units_code().set(chosen);
  update_displayed_value();
}

// Rebuilds the list from the parameter's alternative codes, an array ended by 0. Fewer than two
// usable units offer no choice, so the combo box is hidden and the units appear as plain text.
void TAutoFloat32EditBar::update_units_combobox() {
  if (!parameter_ || !parameter_->get_alt_units_codes()) {
    units_combobox.set_visible(false);
    show_units_text(*this, profile_, true);
    return;
  }
  units_combobox.clear();
  combo_codes_.clear();
  int rows = 0;
  for (const std::uint32_t *code = parameter_->get_alt_units_codes(); *code; ++code) {
    std::string description, abbreviation;
    // A code that cannot be described is skipped in both lists, which keeps row i of the combo box
    // matched to combo_codes_[i]; units_combobox_onchange depends on that.
    if (!package::ORVEX::compose_description(*code, description, abbreviation)) continue;
    units_combobox.add_item(abbreviation);
    combo_codes_.push_back(*code);
    if (*code == parameter_->ref_shown_units_code().get()) units_combobox.set_item_index(rows);
    ++rows;
  }
  units_combobox.set_visible(rows > 1);
  show_units_text(*this, profile_, rows < 2);
}

TAutoInt16EditBar::TAutoInt16EditBar()
    : forms::Frame(Arrangement::horizontal),
      description_label("description_label"),
      units_label("units"),
      cancel_button("X"),
      help_button("?") {
  // Unlike the float bar, this one keeps the edit's own exit step, which stores the number and
  // then calls the parent's Update to validate it.
  lay_out_bar(*this);
  add(cancel_button);
  add(help_button);
  cancel_button.set_hint("This button clears the input field.");
  help_button.set_hint("This button displays context sensitive help for this field");
  cancel_button.on_click = [this] { clear_button_clicked(); };
  help_button.on_click = [this] { help_button_click(); };
}

// There is no unit conversion here, so the edit works directly on the parameter's variable and
// each change reaches it at once.
void TAutoInt16EditBar::bind_to(ORVEX::Valid_int16 *parameter, const char *help_URL) {
  parameter_ = parameter;
  if (parameter) {
    bare_ = &parameter->ref_variable();
    if (parameter->get_description1()) set_Description_label(parameter->get_description1());
    edit_field.bind_to(bare_, help_URL);
    if (parameter->get_units_label()) set_Units_label(parameter->get_units_label());
    status_LED.bind_to([parameter] { return parameter->get_status(); });
  } else {
    edit_field.bind_to(nullptr, help_URL);
    status_LED.bind_to(nullptr, nullptr);
  }
  show_help_button(help_button, profile_, help_URL);
  Update();
}

void TAutoInt16EditBar::bind_to(std::int16_t *value, const char *help_URL) {
  parameter_ = nullptr;
  bare_ = value;
  edit_field.bind_to(value, help_URL);
  status_LED.set_visible(false);
  show_help_button(help_button, profile_, help_URL);
  Update();
}

// The units are shown as text in either the label or the panel, as this bar has no combo box.
void TAutoInt16EditBar::set_profile(const Bar_profile &profile) {
  profile_ = profile;
  show_caption_panels(*this, profile_);
  show_units_text(*this, profile_, true);
}

void TAutoInt16EditBar::set_Description_label(const std::string &text) {
  description_label.set_caption(text);
  panel_caption.set_caption(text);
}

void TAutoInt16EditBar::set_Units_label(const std::string &text) {
  units_label.set_caption(text);
  panel_units.set_caption(text);
}

void TAutoInt16EditBar::Update() {
  if (!parameter_) {
    // Without this profile flag, a bare variable changed from outside is not redisplayed by
    // Update; binding still shows it, since the edit's bind_to refreshes itself.
    if (profile_.int_bar_updates_bare_value) edit_field.Update();
    return;
  }
  std::string message;
  parameter_->validate(message, true);
  edit_field.Update();
  status_LED.Update();
}

void TAutoInt16EditBar::set_enabled(bool enabled) {
  forms::Control::set_enabled(enabled);
  edit_field.set_enabled(enabled);
}

void TAutoInt16EditBar::clear_button_clicked() {
  if (!parameter_) return;
  // The default loses its fraction and then keeps its low 16 bits: 2.9 gives 2, and 40000 gives
  // -25536, the same wrapping as for typed numbers.
  parameter_->ref_variable() = std::int16_t(std::uint16_t(std::int32_t(parameter_->get_default_value())));
  edit_field.Update();
}

}  // namespace Plexadane
