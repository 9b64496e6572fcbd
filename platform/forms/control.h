#pragma once
// The base of every control of the forms layer: a Qt widget under the
// properties and events that the forms use with their VCL meanings.
//
// Events are members of type Event: a caller assigns its handler
// (`edit.on_change = [&] { ... };`); a control of a higher layer that binds a
// value can put its own step before or after the caller's handler
// (`on_click.before`, `on_click.after`). Whether a change made in code raises
// an event is stated at each property, as VCL does it. While an Event_guard
// lives, the control raises none of its events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/color.h"

class QWidget;
class QObject;

namespace platform::forms {

template <class... Args>
class Event {
public:
  std::function<void(Args...)> before;   // a binding's own step, before the handler
  std::function<void(Args...)> handler;  // the form's handler
  std::function<void(Args...)> after;    // a binding's own step, after the handler

  template <class F>
  Event &operator=(F function) {
    handler = std::move(function);
    return *this;
  }
  explicit operator bool() const { return bool(handler); }
  void raise(Args... args) const {
    if (before) before(args...);
    if (handler) handler(args...);
    if (after) after(args...);
  }
};

class Container_control;

// Shift state of a key or mouse event.
struct Shift_state {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

class Control {
public:
  Control(const Control &) = delete;
  Control &operator=(const Control &) = delete;
  virtual ~Control();

  QWidget *widget() const { return widget_; }
  // The control of a widget of this layer, or none.
  static Control *of(const QWidget *widget);

  // The control's Name: its objectName, by which focus memory, revealing and
  // translation find it.
  void set_name(const std::string &name);
  std::string name() const;
  void set_hint(const std::string &hint);
  std::string hint() const;
  void set_visible(bool visible);
  bool visible() const;  // the control's own flag (shown when its containers are)
  // Hidden, the control still takes its place in the layout (as a hidden
  // VCL control leaves its place empty), so that rows of controls line up.
  void set_keeps_place_when_hidden(bool keeps);
  bool showing() const;  // shown now: it, its containers and its window are visible
  // The platform's enabled state; bound controls extend it.
  virtual void set_enabled(bool enabled);
  bool enabled() const;
  // The background colour (the text area of edits and lists).
  virtual void set_color(Color color);
  Color color() const { return color_; }
  void set_font_color(Color color);
  void set_font_bold(bool bold);
  bool font_bold() const;
  // A VCL font height: negative values are pixels, positive points.
  void set_font_height(int height);
  void set_font_name(const std::string &family);
  void set_size(int width, int height);  // initial size; layouts may stretch it
  void set_fixed_width(int width);
  // The width below which layouts do not shrink it.
  void set_minimum_width(int width);
  void set_fixed_height(int height);
  // The layout gives the control the room it has left, never less than the
  // minimum: what the control would ask for does not grow the window.
  void set_size_from_layout(int minimum_width, int minimum_height);
  int width() const;
  int height() const;
  // The height the control asks of its layout (a text field: one line).
  int preferred_height() const;
  void set_focus();
  bool focused() const;
  std::intptr_t tag = 0;
  // The help page keyword (F1 help looks for the focused control's).
  std::string help_keyword;
  // Files dropped from the file manager reach on_drop_files.
  void set_accept_files(bool accept);

  // Shows the bound value again (VCL Update); here: repaints.
  virtual void Update();
  // The container the control was added to, or none.
  Container_control *parent() const { return parent_; }

  // As if the control took or lost the input focus (tests, and forms that
  // move the focus themselves).
  void simulate_enter() { focus_entered(); }
  void simulate_exit() { focus_left(); }
  // As if the user pressed the key of a VCL shortcut code (46 Delete, 16472
  // Ctrl+X) while this control has the focus: the actions' shortcuts take
  // it first, as from the keyboard. The control's form must be shown.
  void simulate_key(int shortcut);

  // Raised on taking and losing the input focus.
  Event<> on_enter;
  Event<> on_exit;
  // A typed character (its code may be changed, 0 swallows it).
  Event<char &> on_key_press;
  // A key pressed: its VCL key code (0 swallows it).
  Event<int &, Shift_state> on_key_down;
  Event<> on_dbl_click;
  Event<int, int, Shift_state> on_mouse_down;
  // Local paths of files dropped on the control, in their order.
  Event<const std::vector<std::string> &> on_drop_files;

  // Events of this control are raised only while no guard lives.
  bool events_blocked() const { return guard_depth_ > 0; }

  // Raises an event of this control unless a guard blocks it.
  template <class... Args, class... Values>
  void raise(const Event<Args...> &event, Values &&...values) {
    if (!events_blocked()) event.raise(std::forward<Values>(values)...);
  }

protected:
  // Takes ownership of the widget (deleted with the control unless Qt
  // deleted it first with its parent).
  explicit Control(QWidget *widget);
  // Installs the focus, key and mouse filter on another widget of the
  // control (the inner edit of a composite control).
  void watch(QWidget *inner);
  // Hooks of the filter for controls that handle the events themselves.
  virtual void focus_entered() { raise(on_enter); }
  virtual void focus_left() { raise(on_exit); }
  virtual void mouse_pressed(int x, int y, Shift_state shift) { raise(on_mouse_down, x, y, shift); }

private:
  friend class Container_control;
  friend class Event_guard;
  friend class Control_filter;
  QWidget *widget_;
  QObject *filter_;
  Container_control *parent_ = nullptr;
  Color color_ = clDefault;
  bool accept_files_ = false;
  int guard_depth_ = 0;
  bool destroying_ = false;
};

// Blocks a control's events for its lifetime (guards nest).
class Event_guard {
public:
  explicit Event_guard(Control &control) : control_(control) { ++control_.guard_depth_; }
  ~Event_guard() { --control_.guard_depth_; }
  Event_guard(const Event_guard &) = delete;
  Event_guard &operator=(const Event_guard &) = delete;

private:
  Control &control_;
};

// A control that holds others, arranged by a layout in the order added.
class Container_control : public Control {
public:
  enum class Arrangement { vertical, horizontal, grid };

  // Replaces the arrangement (only before controls are added).
  void arrange(Arrangement arrangement, int margin = -1, int spacing = -1);
  // Adds a control at the end of a vertical or horizontal arrangement; a
  // stretch above 0 lets it take the space left.
  void add(Control &control, int stretch = 0);
  // Adds a control to a grid arrangement.
  void add(Control &control, int row, int column, int row_span = 1, int column_span = 1);
  void add_stretch(int stretch = 1);
  // In a grid arrangement: a row below those used that takes the space left.
  void add_stretch_row(int stretch = 1);
  void add_spacing(int pixels);
  const std::vector<Control *> &children() const { return children_; }
  // The first control below this one, depth first, whose Name is name.
  Control *find_named(const std::string &name) const;
  // Calls Update of every child control.
  void update_children();
  // Finds the named control below, makes it and every container up to this
  // one visible and enabled (a page becomes the active one); the control or
  // none.
  Control *reveal_named_control(const std::string &name);

protected:
  // Brings a child into view (a page control shows its page).
  virtual void show_child(Control &) {}
  // A child being destroyed, before its widget goes (its own parts are gone).
  virtual void child_leaving(Control &) {}
  explicit Container_control(QWidget *widget, Arrangement arrangement = Arrangement::vertical);
  // Children outlive their container's widget: each deletes its own.
  ~Container_control() override;
  // The widget that holds the children (the widget itself by default).
  virtual QWidget *client() const { return widget(); }
  void set_client_layout();
  void adopt(Control &control);

private:
  friend class Control;
  Arrangement arrangement_;
  std::vector<Control *> children_;
  int margin_ = -1;
  int spacing_ = -1;
  bool laid_out_ = false;
};

}  // namespace platform::forms
