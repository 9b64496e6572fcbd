#pragma once
// Containers and a busy mark: a busy animation (shown while a long job
// runs), a navigation bar of panels one of which is open at a time (a
// wizard's steps), a panel that folds up to its caption, and a box whose
// contents scroll.

#include <string>
#include <vector>

#include "platform/forms/control.h"

class QProgressBar;
class QToolBox;
class QToolButton;
class QScrollArea;

namespace platform::forms {

// A bar that moves to and fro while active; still and empty otherwise.
class Busy_animation : public Control {
public:
  Busy_animation();
  void set_active(bool active);
  bool active() const { return active_; }

private:
  QProgressBar *bar_;
  bool active_ = false;
};

// Panels one above another, each under a caption button; one panel is open.
// A click on a caption opens its panel and raises on_change; setting the
// active panel in code raises nothing.
class Navigation_bar : public Container_control {
public:
  Navigation_bar();
  // Panels that outlive the bar leave it without raising its events.
  ~Navigation_bar() override;
  // Adds a panel below the others; its index.
  int add_panel(Control &panel, const std::string &caption);
  int panel_count() const;
  void set_caption(int index, const std::string &caption);
  std::string caption(int index) const;
  void set_active_panel_index(int index);
  int active_panel_index() const;
  // As if the user clicked the panel's caption.
  void choose_panel(int index);
  Event<> on_change;

protected:
  void show_child(Control &child) override;
  // A panel destroyed first leaves the bar without raising on_change.
  void child_leaving(Control &child) override;

private:
  QToolBox *box_;
  bool setting_ = false;
};

// A panel under a caption button that folds it up to the caption and opens
// it again. Controls are added to it as to a panel.
class Fold_panel : public Container_control {
public:
  explicit Fold_panel(const std::string &caption = {}, Arrangement arrangement = Arrangement::vertical);
  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_collapsed(bool collapsed);
  bool collapsed() const { return collapsed_; }
  // As if the user clicked the caption: folds or opens.
  void click_caption();

protected:
  QWidget *client() const override { return body_; }
  void show_child(Control &) override { set_collapsed(false); }

private:
  QToolButton *button_;
  QWidget *body_;
  bool collapsed_ = false;
};

// A box whose contents scroll when they need more room than it has.
// Controls are added to it as to a panel.
class Scroll_box : public Container_control {
public:
  explicit Scroll_box(Arrangement arrangement = Arrangement::vertical);
  // Scrolls so that the control (one of the box's) is in view.
  void scroll_into_view(const Control &control);
  int horizontal_position() const;
  int vertical_position() const;

protected:
  QWidget *client() const override { return contents_; }

private:
  QScrollArea *area_;
  QWidget *contents_;
};

}  // namespace platform::forms
