/*
 * Ties edit fields, radio buttons and check lists to variables, parameters and containers that
 * belong to the caller. The controls keep plain pointers, so what is bound must live as long as
 * the binding. Binding fills the control from the data, and handlers installed in the constructors
 * carry the user's changes back. Code that changes the bound data itself must refresh the control
 * afterwards. The file also holds the list of the package's control names.
 */
#include <cstdio>
#include <cstdlib>

#include "Plexadane/binding_helpers.h"

namespace Plexadane {

using forms::Event_guard;

using detail::fixed_text;

TQXAutoStringEdit::TQXAutoStringEdit() {
  // Every change is stored at once, unlike in the float edit, which stores on leaving. An unbound
  // edit keeps its text and stores nothing.
  on_change.before = [this] {
    if (value_) *value_ = text();
  };
}
// Binding to null releases the variable and empties the edit.
void TQXAutoStringEdit::bind_to(std::string *value) {
  value_ = value;
  Update();
}
void TQXAutoStringEdit::Update() {
  Event_guard guard(*this);
  set_text(value_ ? *value_ : std::string());
}

TQXAutoFloatEdit::TQXAutoFloatEdit() {
  set_alignment(forms::Alignment::right);
  detail::highlight_on_enter(*this, saved_color_);
  // The number is stored before the parent is updated, so the parent works with the new value. A
  // disabled edit does neither and keeps its colour.
  on_exit.before = [this] {
    if (!enabled()) return;
    forms::Control::set_color(saved_color_);
    update_value();
    detail::update_parent(*this);
  };
  // Update leaves an empty edit alone, so without this first text a newly bound value would not
  // appear.
  set_text("0");
}
bool TQXAutoFloatEdit::bind_to(float *value, std::uint8_t precision) {
  value_ = value;
  // The pointer is kept without its type; the kind, 1 for float and 2 for double, tells Update and
  // update_value how to read it. Both must be set together.
  kind_ = 1;
  precision_ = precision;
  detail::install_number_filter(*this, true);
  Update();
  return true;
}
bool TQXAutoFloatEdit::bind_to(double *value, std::uint8_t precision) {
  value_ = value;
  kind_ = 2;
  precision_ = precision;
  detail::install_number_filter(*this, true);
  Update();
  return true;
}
void TQXAutoFloatEdit::Update() {
  if (text().empty()) return;  // a cleared edit stays empty
  Event_guard guard(*this);
  if (kind_ == 1)
    set_text(fixed_text(value_ ? *static_cast<float *>(value_) : 0.0f, precision_));
  else if (kind_ == 2)
    set_text(fixed_text(value_ ? *static_cast<double *>(value_) : 0.0, precision_));
  else
    set_text("0");
}
void TQXAutoFloatEdit::update_value() {
  // Numbers are read with "." whatever the locale; empty text stores nothing.
  const std::string shown = text();
  if (shown.empty() || !value_) return;
  char *end = nullptr;
  const double number = std::strtod(shown.c_str(), &end);
  if (end == shown.c_str()) return;  // a lone "-" or "." keeps the value
  if (kind_ == 1) *static_cast<float *>(value_) = float(number);
  if (kind_ == 2) *static_cast<double *>(value_) = number;
}
void TQXAutoFloatEdit::set_enabled(bool enabled) { forms::Control::set_color(enabled ? saved_color_ : disabled_color); }

TQXAutoIntegerEdit::TQXAutoIntegerEdit() { set_alignment(forms::Alignment::right); }
void TQXAutoIntegerEdit::bind_to(std::int16_t *value) {
  signed_ = value;
  // At most one of the two pointers is set. If the old one stayed, update_value would write the
  // number to both variables.
  unsigned_ = nullptr;
  detail::install_number_filter(*this, false);
  Update();
}
void TQXAutoIntegerEdit::bind_to(std::uint16_t *value, std::uint8_t radix) {
  unsigned_ = value;
  signed_ = nullptr;
  radix_ = radix == 0 ? 10 : radix;
  detail::install_number_filter(*this, false);
  Update();
}
void TQXAutoIntegerEdit::Update() {
  Event_guard guard(*this);
  set_text(signed_ ? std::to_string(*signed_) : unsigned_ ? std::to_string(*unsigned_) : "0");
}
// Empty text reads as 0 and is stored, unlike in the float edit. The number keeps its low 16 bits:
// -5 passes through 65531 and comes back as -5 in the signed variable.
void TQXAutoIntegerEdit::update_value() {
  const long number = std::strtol(text().c_str(), nullptr, 10);
  if (signed_) *signed_ = std::int16_t(std::uint16_t(number));
  if (unsigned_) *unsigned_ = std::uint16_t(number);
}

TQXAutoParameterEditBar::TQXAutoParameterEditBar() : forms::Frame(Arrangement::horizontal) {
  arrange(Arrangement::horizontal, 0, 2);
  status_LED.set_name("status_LED");
  caption_label.set_name("caption_label");
  value_edit.set_name("value_edit");
  value_edit.set_fixed_width(80);
  value_edit.set_alignment(forms::Alignment::right);
  units_label.set_name("units_label");
  units_label.set_fixed_width(70);
  add(status_LED);
  add(caption_label, 1);
  add(value_edit);
  add(units_label);
  // The LED watches the bar's own status_, so status_ has to be set before each
  // status_LED.Update(). The bar must also stay at its address, since the LED and the handler
  // below both point into it.
  status_LED.bind_to(&status_, nullptr);
  // Every edit goes into the parameter at once.
  value_edit.on_change.before = [this] {
    if (!parameter_) return;
    std::string text = value_edit.text();
    int caret = value_edit.caret();
    const bool is_float = parameter_->get_value_type() == ORVEX::Number_keyed::float32_type ||
                          parameter_->get_value_type() == ORVEX::Number_keyed::float64_type;
    // The filter works on copies of the text and caret. Only when it reports a change are they put
    // back into the edit, with the text first so that the caret fits it.
    if (filter_number_text(text, caret, is_float)) {
      Event_guard guard(value_edit);
      value_edit.set_text(text);
      value_edit.set_caret(caret);
    }
    // The number goes in first because validation judges the value the parameter holds. Empty text
    // counts as 0.
    parameter_->set_value_as_float64(std::strtod(text.c_str(), nullptr));
    std::string message;
    status_ = status_of(parameter_->validate_value(message, true));
    status_LED.Update();
  };
}

// The four limit results keep their direction, low or high. Of the other results, those below 16
// show as ready and the rest as an error.
ORVEX::Validation_status TQXAutoParameterEditBar::status_of(std::int32_t result) {
  switch (result) {
    case ORVEX::Parameter_number::inside_ranges_status:
      return ORVEX::good_status;
    case ORVEX::Parameter_number::below_warning_status:
      return ORVEX::warning_low_status;
    case ORVEX::Parameter_number::above_warning_status:
      return ORVEX::warning_high_status;
    case ORVEX::Parameter_number::below_error_status:
      return ORVEX::error_low_status;
    case ORVEX::Parameter_number::above_error_status:
      return ORVEX::error_high_status;
    default:
      return result < 16 ? ORVEX::ready_status : ORVEX::error_status;
  }
}

// The caption falls back to the name and then to nothing. A null parameter leaves the old labels
// standing, and Update shows the status as unavailable.
void TQXAutoParameterEditBar::bind_to(ORVEX::Parameter_number *parameter) {
  parameter_ = parameter;
  if (parameter) {
    const auto &properties = parameter->ref_properties();
    caption_label.set_caption(properties.caption ? properties.caption : properties.name ? properties.name : "");
    if (properties.hint) caption_label.set_hint(properties.hint);
    std::string units = properties.units_caption ? properties.units_caption : "";
    // With no units caption, a nonzero unit describes itself, and the text for the label comes
    // back in the second argument.
    if (units.empty() && parameter->ref_units().get() != 0) {
      std::string description;
      parameter->ref_units().compose_description(description, units);
    }
    units_label.set_caption(units);
  }
  Update();
}

void TQXAutoParameterEditBar::Update() {
  if (!parameter_) {
    status_ = ORVEX::unavailable_status;
    status_LED.Update();
    return;
  }
  const auto type = parameter_->get_value_type();
  const bool is_float = type == ORVEX::Number_keyed::float32_type || type == ORVEX::Number_keyed::float64_type;
  // Whole-number types are shown with no decimals, whatever precision their format holds.
  const std::string value =
      fixed_text(parameter_->get_value_as_float64(), is_float ? parameter_->ref_format().precision : 0);
  {
    Event_guard guard(value_edit);
    value_edit.set_text(value);
  }
  std::string message;
  status_ = status_of(parameter_->validate_value(message, true));
  status_LED.Update();
}

TQXAutoRadioGroup::TQXAutoRadioGroup() {
  on_click.before = [this] {
    // An index of -1 means that no button is chosen and is not written to the enumeration.
    // Otherwise the index itself is the value, so items given by the form must stand in value
    // order from 0.
    if (enumeration_ && item_index() >= 0) enumeration_->set_int32(item_index());
  };
}

void TQXAutoRadioGroup::bind_to(Enum_abstract *enumeration, const char *caption) {
  enumeration_ = enumeration;
  if (caption) set_caption(caption);
  if (enumeration && count() == 0) {
    // The enumeration's labels, in value order, when the form gave no items.
    std::vector<std::string> labels;
    const std::int32_t kept = enumeration->get_int32();
    // Labels can only be asked for the current value, so the enumeration is stepped through its
    // values. The first value with an empty label, or with just its number as label, ends the
    // list: names for 0 to 2 and "3" for 3 give three items. The limit of 1000 ends the search
    // when every value has a name.
    for (std::int32_t value = 0; value < 1000; ++value) {
      enumeration->set_int32(value);
      std::string label;
      enumeration->append_label_to(label);
      if (label.empty() || label == std::to_string(value)) break;
      labels.push_back(label);
    }
    // The caller's value must be back before Update reads it to choose the button.
    enumeration->set_int32(kept);
    set_items(labels);
  }
  Update();
}

void TQXAutoRadioGroup::Update() {
  Event_guard guard(*this);
  set_item_index(enumeration_ ? enumeration_->get_int32() : -1);
}

const std::vector<Control_entry> &package_controls() {
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference.
  static const std::vector<Control_entry> list = {
      {"TAutoFloat32Edit", "AutoFloat32Edit"},
      {"TAutoInt16Edit", "AutoInt16Edit"},
      {"TAutoFloat32EditBar", "AutoFloat32EditBar"},
      {"TAutoInt16EditBar", "AutoInt16EditBar"},
      {"TAutoValidStatusLED", "AutoValidStatusLED"},
      {"TAutoGem", "AutoGem"},
      {"TAutoColorSelectorButton", "AutoColorSelectorButton"},
      {"TAutoStringEdit", "AutoStringEdit"},
      {"TAutoMemo", "AutoMemo"},
      {"TAutoCheckBox", "AutoCheckBox"},
      {"TAutoRadioGroup", "AutoRadioGroup"},
      {"TAutoBitCheckListBox", "AutoBitCheckListBox"},
      {"TAutoComboBoxSDF", "AutoComboBoxSDF"},
      {"TAutoSDFListBox", "AutoSDFListBox"},
      {"TAutoContainerListBox", "AutoContainerListBox"},
      {"TAutoContainerComboBox", "AutoContainerComboBox"},
      {"TAutoContainerCheckListBox", "AutoContainerCheckListBox"},
      {"TAutoDateButton", "AutoDateButton"},
      {"TAutoMonthLabel", "AutoMonthLabel"},
      {"TAutoFileEditBar", "AutoFileEditBar"},
      {"TAutoViewFileButton", "AutoViewFileButton"},
      {"TAutoLabeledEnumComboBox", "AutoLabeledEnumComboBox"},
  };
  return list;
}

// ---- Container lists of the newer package

namespace {
// An item's wide label as the forms layer shows text (UTF-8).
std::string wide_label(const ORVEX::Item &item) {
  std::wstring wide;
  item.label_wstring(wide);
  std::string text;
  // Codes below 0x80 take one byte, those below 0x800 two and the others three. For example, 0xE9
  // becomes C3 A9 and 0x20AC becomes E2 82 AC.
  for (const wchar_t character : wide) {
    const auto code = static_cast<std::uint32_t>(character);
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}
}  // namespace

// Moves the first selected row only. It returns right after the move because the rows have shifted
// and the loop's count no longer fits them. Rows of the list are taken as positions in the
// container.
void TQXAutoContainerListBox::move_selected_to(bool to_first) {
  ORVEX::Container *items = container();
  if (!items) return;
  for (int row = 0; row < count(); ++row) {
    if (!selected(row)) continue;
    ORVEX::Item *item = items->get_at(std::uint32_t(row));
    if (!item) return;
    // The item has to leave its old place before it is linked in again at either end.
    items->detach(item);
    if (to_first)
      items->prepend(item);
    else
      items->append(item);
    Update();
    return;
  }
}

TQXAutoContainerCheckListBox::TQXAutoContainerCheckListBox() {
  on_click_check.before = [this] {
    if (!container_) return;
    const int row = clicked_index();
    ORVEX::Item *item = container_->get_at(std::uint32_t(row));
    if (!item) return;
    item->set_selected(checked(row));
    // The item may refuse the new state, so the box is set to what set_checked answers and not to
    // what the user clicked.
    const bool taken = item->set_checked(checked(row));
    Event_guard guard(*this);
    set_checked(row, taken);
  };
}

void TQXAutoContainerCheckListBox::bind_to(ORVEX::Container *container) {
  container_ = container;
  refill_list();
  set_multi_select(true);
}

void TQXAutoContainerCheckListBox::refill_list() {
  clear();
  if (!container_) return;
  auto iterator = container_->iterator();
  int row = 0;
  // The row counts along with the iterator, so each row equals the item's position, which the
  // click handler relies on when it calls get_at. A null item ends the walk.
  for (ORVEX::Item *item = iterator->first(); item; item = iterator->next(), ++row) {
    add_item(wide_label(*item));
    set_selected(row, item->is_selected());
    set_checked(row, item->is_checked());
  }
}

void TQXAutoContainerCheckListBox::delete_selected() {
  if (!container_) return;
  detail::delete_selected_rows(*this, *container_);
  // Deleting shifts the positions of the later items, so the rows are rebuilt from the container.
  refill_list();
}

// The rows come in ascending order and are a copy; after a deletion or refill they no longer fit
// the list.
std::vector<std::uint32_t> TQXAutoContainerCheckListBox::selected_indexes() const {
  std::vector<std::uint32_t> rows;
  for (int row = 0; row < count(); ++row)
    if (selected(row)) rows.push_back(std::uint32_t(row));
  return rows;
}

}  // namespace Plexadane
