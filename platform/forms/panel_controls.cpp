/*
 * Puts Qt's progress bar, tool box, tool button and scroll area behind the program's own control
 * classes. Each constructor gives its base a new Qt widget and then works through a typed pointer.
 * Clicks come back as Qt signals: the tool box's leads to on_change, the caption button's to
 * set_collapsed. The navigation bar shares one flag, setting_, among the methods that change pages
 * from code, so that its signal handler can tell these changes from the user's.
 */
#include "platform/forms/panel_controls.h"

#include <QEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/forms/text.h"

namespace platform::forms {

// The base is built before bar_, so widget() already returns the new progress bar here.
Busy_animation::Busy_animation() : Control(new QProgressBar), bar_(static_cast<QProgressBar *>(widget())) {
  bar_->setTextVisible(false);
  set_active(false);
}

void Busy_animation::set_active(bool active) {
  active_ = active;
  // A range of 0 to 0 makes the bar move by itself.
  bar_->setRange(0, active ? 0 : 1);
  // In the still range of 0 to 1 a value of 0 leaves the bar empty.
  bar_->setValue(0);
}

Navigation_bar::Navigation_bar() : Container_control(new QToolBox), box_(static_cast<QToolBox *>(widget())) {
  QObject::connect(box_, &QToolBox::currentChanged, [this](int) {
    // Qt emits currentChanged for changes from code too; a change made while setting_ is true
    // stops here.
    if (!setting_) raise(on_change);
  });
}

// on_change is destroyed before the base class part is torn down, so a page change signalled from
// there would run the handler on dead members.
Navigation_bar::~Navigation_bar() { box_->blockSignals(true); }

int Navigation_bar::add_panel(Control &panel, const std::string &caption) {
  adopt(panel);
  // The first item added to a QToolBox becomes current at once, which signals a change the user
  // did not make.
  setting_ = true;
  const int index = box_->addItem(panel.widget(), to_qstring(caption));
  setting_ = false;
  return index;
}

int Navigation_bar::panel_count() const { return box_->count(); }
void Navigation_bar::set_caption(int index, const std::string &caption) {
  box_->setItemText(index, to_qstring(caption));
}
std::string Navigation_bar::caption(int index) const { return from_qstring(box_->itemText(index)); }

void Navigation_bar::set_active_panel_index(int index) {
  setting_ = true;
  box_->setCurrentIndex(index);
  setting_ = false;
}
int Navigation_bar::active_panel_index() const { return box_->currentIndex(); }

void Navigation_bar::choose_panel(int index) {
  // setting_ stays false here, so a real change reaches on_change. Choosing the open panel signals
  // nothing, and an index outside 0 to panel_count() - 1 is ignored.
  if (index >= 0 && index < panel_count()) box_->setCurrentIndex(index);
}

void Navigation_bar::show_child(Control &child) {
  const int index = box_->indexOf(child.widget());
  // indexOf gives -1 for a widget that is no page. Opening goes through the silent setter, so
  // revealing a control raises no event.
  if (index >= 0) set_active_panel_index(index);
}

void Navigation_bar::child_leaving(Control &child) {
  const int index = box_->indexOf(child.widget());
  if (index < 0) return;
  setting_ = true;
  // Removing the open page makes the tool box open another and signal it, hence the flag.
  // removeItem does not delete the page's widget.
  box_->removeItem(index);
  setting_ = false;
}

Fold_panel::Fold_panel(const std::string &caption, Arrangement arrangement)
    : Container_control(new QWidget, arrangement), button_(new QToolButton), body_(new QWidget) {
  auto *layout = new QVBoxLayout(widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button_->setAutoRaise(true);
  layout->addWidget(button_);
  // The layout makes button and body children of widget(), which then owns them. Stretch 1 gives
  // the body the spare height.
  layout->addWidget(body_, 1);
  QObject::connect(button_, &QToolButton::clicked, [this] { set_collapsed(!collapsed_); });
  set_caption(caption);
  // collapsed_ is already false, but this call also sets the arrow, which the button lacks until
  // then.
  set_collapsed(false);
}

void Fold_panel::set_caption(const std::string &caption) { button_->setText(to_qstring(caption)); }
std::string Fold_panel::caption() const { return from_qstring(button_->text()); }

void Fold_panel::set_collapsed(bool collapsed) {
  collapsed_ = collapsed;
  // A layout leaves hidden widgets out, so the panel's size hint shrinks to the caption button's.
  body_->setVisible(!collapsed);
  button_->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
}

void Fold_panel::click_caption() { button_->click(); }

namespace {

// A scroll area that asks its layout for the whole of its contents (Qt caps
// the wish at a few dozen lines), so that a window shows all of them when the
// screen has room, and scrolls them otherwise.
class Whole_contents_scroll_area : public QScrollArea {
public:
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    // The frame takes room on both sides: a frame width of 1 adds 2 pixels to width and height.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
  }

protected:
  // The wish follows the contents: their layout changes reach the box's own.
  bool eventFilter(QObject *watched, QEvent *event) override {
    // QScrollArea installs itself as event filter on its contents in setWidget, which is why their
    // events arrive here. The base must still get them, since it follows their resizing.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }
};

}  // namespace

Scroll_box::Scroll_box(Arrangement arrangement)
    : Container_control(new Whole_contents_scroll_area, arrangement),
      area_(static_cast<QScrollArea *>(widget())),
      contents_(new QWidget) {
  // Lets the contents grow with the box when it has more room than they ask for.
  area_->setWidgetResizable(true);
  // The contents are never squeezed below the size they ask for: where the
  // box is smaller, they scroll.
  contents_->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  area_->setWidget(contents_);
}

void Scroll_box::scroll_into_view(const Control &control) {
  // A control outside the contents is ignored.
  if (control.widget() && contents_->isAncestorOf(control.widget())) area_->ensureWidgetVisible(control.widget());
}
int Scroll_box::horizontal_position() const { return area_->horizontalScrollBar()->value(); }
int Scroll_box::vertical_position() const { return area_->verticalScrollBar()->value(); }

}  // namespace platform::forms
