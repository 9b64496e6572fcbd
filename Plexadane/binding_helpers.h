#pragma once
// Steps that several bound controls share.

#include <cstdio>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"

namespace Plexadane::detail {

// A number in fixed-point notation with the decimals given ("%.*f").
inline std::string fixed_text(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  return buffer;
}

// After an edit wrote back on leaving: the enclosing bar or form re-validates.
inline void update_parent(forms::Control &control) {
  if (forms::Container_control *parent = control.parent()) parent->Update();
}

// Installs the numeric input filter as the edit's own step of every change;
// it ends by writing the value back.
template <class Edit_type>
void install_number_filter(Edit_type &edit, bool allow_point) {
  edit.on_change.before = [&edit, allow_point] {
    std::string text = edit.text();
    int caret = edit.caret();
    if (filter_number_text(text, caret, allow_point)) {
      forms::Event_guard guard(edit);
      edit.set_text(text);
      edit.set_caret(caret);
    }
    edit.update_value();
  };
}

// An enabled edit turns light yellow with its text selected on taking the
// focus; saved keeps the colour to go back to.
inline void highlight_on_enter(forms::Edit &edit, forms::Color &saved) {
  edit.on_enter.before = [&edit, &saved] {
    if (!edit.enabled()) return;
    if (edit.color() != focus_color) saved = edit.color();
    edit.forms::Control::set_color(focus_color);
    edit.select_all();
  };
}

// The labels of a container's items, in its order.
inline std::vector<std::string> labels_of(const ORVEX::Container *container) {
  std::vector<std::string> labels;
  if (!container) return labels;
  auto iterator = container->iterator();
  for (ORVEX::Item *item = iterator->first(); item; item = iterator->next()) {
    std::string label;
    item->label_string(label);
    labels.push_back(label);
  }
  return labels;
}

// Deletes the container's items of the selected rows, from the last row up.
inline void delete_selected_rows(const forms::List_box &list, ORVEX::Container &container) {
  for (int row = list.count() - 1; row >= 0; --row)
    if (list.selected(row)) container.delete_at(std::uint32_t(row));
}

}  // namespace Plexadane::detail
