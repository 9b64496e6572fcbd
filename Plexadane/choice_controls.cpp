#include "Plexadane/binding_helpers.h"

#include "platform/forms/comma_text.h"

namespace Plexadane {

using forms::Event_guard;

using detail::update_parent;

// ---- TAutoStringEdit, TAutoMemo

TAutoStringEdit::TAutoStringEdit() = default;

void TAutoStringEdit::bind_to(std::string *value, const char *help_URL) {
  value_ = value;
  Update();
  record_help_URL(help_URL);
}
void TAutoStringEdit::Update() {
  Event_guard guard(*this);
  set_text(value_ ? *value_ : std::string());
}
void TAutoStringEdit::update_value() {
  if (value_) *value_ = text();
}
// Entering and leaving do the edit's own work first (highlight; store the
// text), then raise the enter and exit events.
void TAutoStringEdit::focus_entered() {
  saved_color_ = color();
  forms::Control::set_color(focus_color);
  select_all();
  raise(on_enter);
}
void TAutoStringEdit::focus_left() {
  forms::Control::set_color(saved_color_);
  update_value();
  update_parent(*this);
  raise(on_exit);
}

TAutoMemo::TAutoMemo() {
  on_enter.before = [this] {
    forms::Control::set_color(focus_color);
    select_all();
  };
  on_exit.before = [this] {
    forms::Control::set_color(forms::clWhite);
    update_value();
    update_parent(*this);
  };
  on_change.before = [this] { update_value(); };
}
void TAutoMemo::bind_to(std::string *value, const char *help_URL) {
  value_ = value;
  record_help_URL(help_URL);
  Update();
}
void TAutoMemo::Update() {
  Event_guard guard(*this);
  set_text(value_ ? *value_ : std::string());
}
void TAutoMemo::update_value() {
  if (value_) *value_ = text();
}

// ---- TAutoCheckBox, TAutoRadioGroup

TAutoCheckBox::TAutoCheckBox() {
  // The bool takes the new state before the form's click handler runs.
  on_click.before = [this] {
    if (value_) *value_ = state() == forms::Check_state::checked;
  };
  on_click.after = [this] {
    if (forms::Container_control *p = parent()) p->Control::Update();
  };
  Update();
}
void TAutoCheckBox::bind_to(bool *value, const char *help_URL) {
  value_ = value;
  Update();
  record_help_URL(help_URL);
}
void TAutoCheckBox::Update() {
  Event_guard guard(*this);
  if (!value_) {
    set_state(forms::Check_state::grayed);
    return;
  }
  // A bound box leaves the grayed state when it shows its bool, and a click
  // then only checks or unchecks it.
  set_allow_grayed(false);
  set_state(*value_ ? forms::Check_state::checked : forms::Check_state::unchecked);
}

TAutoRadioGroup::TAutoRadioGroup() {
  on_click.before = [this] {
    if (enumeration_)
      enumeration_->set_int32(item_index());
    else if (byte_)
      *byte_ = std::int8_t(std::uint8_t(item_index() + offset_));
  };
}
void TAutoRadioGroup::bind_to(Enum_abstract *enumeration, const char *help_URL) {
  enumeration_ = enumeration;
  byte_ = nullptr;
  update_item_index();
  record_help_URL(help_URL);
}
void TAutoRadioGroup::bind_to(std::int8_t *value, bool one_based, const char *help_URL) {
  offset_ = one_based ? 1 : 0;
  byte_ = value;
  enumeration_ = nullptr;
  update_item_index();
  record_help_URL(help_URL);
}
void TAutoRadioGroup::update_item_index() {
  Event_guard guard(*this);
  set_item_index(enumeration_ ? enumeration_->get_int32() : byte_ ? *byte_ - offset_ : -1);
}

// ---- Bit check list, SDF combo and list, labelled-enum combo

TAutoBitCheckListBox::TAutoBitCheckListBox() {
  on_click_check.before = [this] {
    if (!bits_) return;
    std::uint32_t bits = 0;
    for (int i = 0; i < count(); ++i)
      if (checked(i)) bits |= std::uint32_t(1) << (i % 32);
    *bits_ = bits;
  };
}
void TAutoBitCheckListBox::bind_to(std::uint32_t *bits, const char *const *labels, const char *help_URL) {
  bits_ = bits;
  if (labels) {
    clear();
    for (const char *const *label = labels; *label; ++label) add_item(*label);
  }
  Update();
  record_help_URL(help_URL);
}
void TAutoBitCheckListBox::Update() {
  if (!bits_) return;
  for (int i = 0; i < count(); ++i) set_checked(i, (*bits_ >> (i % 32)) & 1);
}

TAutoComboBoxSDF::TAutoComboBoxSDF() {
  on_change.after = [this] {
    if (value_) *value_ = text();
  };
}
void TAutoComboBoxSDF::bind_to(std::string *value, const std::string *choices, const char *help_URL) {
  value_ = value;
  if (choices) set_comma_text(*choices);
  Update();
  record_help_URL(help_URL);
}
void TAutoComboBoxSDF::Update() {
  if (value_) set_text(*value_);
}

TAutoSDFListBox::TAutoSDFListBox() { set_multi_select(true); }
void TAutoSDFListBox::bind_to(const std::string *selections, const std::string *choices, const char *help_URL) {
  if (choices) set_items(forms::split_comma_text(*choices));
  if (selections)
    for (int i = 0; i < count(); ++i) set_selected(i, selections->find(item(i)) != std::string::npos);
  record_help_URL(help_URL);
}

TAutoLabeledEnumComboBox::TAutoLabeledEnumComboBox() : forms::Combo_box(Style::drop_down_list) {
  // The form's handler still sees the old value.
  on_change.after = [this] {
    if (enumeration_ && item_index() >= 0) enumeration_->set_int32(item_index());
  };
}
void TAutoLabeledEnumComboBox::set_profile(const Bar_profile &profile) {
  auto &store = profile.enum_stores_before_change ? on_change.before : on_change.after;
  auto &other = profile.enum_stores_before_change ? on_change.after : on_change.before;
  store = [this] {
    if (enumeration_ && item_index() >= 0) enumeration_->set_int32(item_index());
  };
  other = nullptr;
}
void TAutoLabeledEnumComboBox::bind_to(Enum_abstract *enumeration, const char *help_URL) {
  enumeration_ = enumeration;
  refill_list();
  if (enumeration_) set_item_index(enumeration_->get_int32());
  record_help_URL(help_URL);
}
void TAutoLabeledEnumComboBox::refill_list() {
  refilling_ = true;
  clear();
  if (enumeration_ && !enumeration_->has_descriptions())
    for (std::int32_t value = 0;; ++value) {
      // The labels of the table, up to its first null or empty entry.
      std::string label;
      const std::int32_t kept = enumeration_->get_int32();
      enumeration_->set_int32(value);
      enumeration_->append_label_to(label);
      enumeration_->set_int32(kept);
      if (!enumeration_->is_label(label.c_str()) || label == std::to_string(value)) break;
      add_item(label);
    }
  refilling_ = false;
}
void TAutoLabeledEnumComboBox::Update() {
  if (!refilling_) refill_list();
  if (enumeration_) set_item_index(enumeration_->get_int32());
}

// ---- Container-bound lists

TAutoContainerListBox::TAutoContainerListBox() = default;
void TAutoContainerListBox::bind_to(ORVEX::Container *container, const char *help_URL) {
  container_ = container;
  refill_list();
  record_help_URL(help_URL);
}
void TAutoContainerListBox::refill_list() { set_items(detail::labels_of(container_)); }
void TAutoContainerListBox::delete_selected() {
  if (!container_) return;
  detail::delete_selected_rows(*this, *container_);
  refill_list();
}

TAutoContainerComboBox::TAutoContainerComboBox() {
  on_change.after = [this] { update_value(); };
}
void TAutoContainerComboBox::update_value() {
  if (value_) *value_ = text();
}
void TAutoContainerComboBox::bind_to(std::string *value, ORVEX::Container *choices, const char *help_URL) {
  choices_ = choices;
  value_ = value;
  record_help_URL(help_URL);
  Update();
}
void TAutoContainerComboBox::refill_list() {
  refilling_ = true;
  set_items(detail::labels_of(choices_));
  refilling_ = false;
}
void TAutoContainerComboBox::Update() {
  if (!refilling_) refill_list();
  set_text(value_ ? *value_ : std::string());
}

TAutoContainerCheckListBox::TAutoContainerCheckListBox() {
  // The item decides: a refused change leaves the row as it was.
  on_click_check.before = [this] {
    if (!container_) return;
    const int row = item_index();
    ORVEX::Item *item = container_->get_at(std::uint32_t(row));
    if (!item) return;
    item->set_selected(selected(row));
    const bool taken = item->set_checked(checked(row));
    Event_guard guard(*this);
    set_checked(row, taken);
  };
}
void TAutoContainerCheckListBox::bind_to(ORVEX::Container *container, const char *help_URL) {
  container_ = container;
  refill_list();
  record_help_URL(help_URL);
}
void TAutoContainerCheckListBox::refill_list() {
  clear();
  if (!container_) return;
  auto iterator = container_->iterator();
  int row = 0;
  for (ORVEX::Item *item = iterator->first(); item; item = iterator->next(), ++row) {
    std::string label;
    add_item(item->label_string(label));
    set_selected(row, item->is_selected());
    set_item_enabled(row, item->is_enabled());
    set_checked(row, item->is_checked());
  }
}
void TAutoContainerCheckListBox::delete_selected() {
  if (!container_) return;
  detail::delete_selected_rows(*this, *container_);
  refill_list();
}

}  // namespace Plexadane
