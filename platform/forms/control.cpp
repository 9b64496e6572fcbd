/*
 * Ties each Control to one Qt widget: a property on the widget leads back to its control, and an
 * event filter turns focus, key, mouse and drop events into the control's virtual hooks and Event
 * members. The filter runs before the widget handles an event, so handlers can change or swallow
 * it. Containers make their Qt layout at the first add, which is why arrange has to come before
 * it. They also keep a list of child controls beside Qt's own parentage, and the destructors
 * unlink the two so that each control deletes its own widget.
 */
#include "platform/forms/control.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSizePolicy>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "platform/forms/keys.h"
#include "platform/forms/text.h"

// Qt's own step (exported by Qt GUI, declared by Qt Test) that lets a key
// event made in code reach the shortcuts, as a key from the keyboard does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace platform::forms {

namespace {
// The constructor stores the control's address under this name, the destructor clears it and
// Control::of reads it.
constexpr const char *control_property = "platform_forms_control";

Shift_state shift_of(Qt::KeyboardModifiers modifiers) {
  return {bool(modifiers & Qt::ShiftModifier), bool(modifiers & Qt::ControlModifier),
          bool(modifiers & Qt::AltModifier)};
}
}  // namespace

// Turns the widget events of a control into its focus, key and mouse events.
class Control_filter : public QObject {
public:
  // The control creates this filter and deletes it in its destructor, so the reference stays valid
  // for the filter's whole life.
  explicit Control_filter(Control &control) : control_(control) {}

  // Returning true ends the event here and the widget never sees it. Otherwise the widget handles
  // it after the handlers have run, so that a key handler still finds the text as it was before
  // the key.
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        control_.focus_entered();
        break;
      case QEvent::FocusOut:
        // A popup of the control itself (a combo list) does not end an edit.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) control_.focus_left();
        break;
      case QEvent::KeyPress: {
        auto *key_event = static_cast<QKeyEvent *>(event);
        int key = vcl_key_code(key_event->key());
        // A key without a VCL code gives 0 and skips on_key_down, so a 0 after the raise can only
        // mean that a handler swallowed the key.
        if (key != 0) {
          control_.raise(control_.on_key_down, key, shift_of(key_event->modifiers()));
          if (key == 0) return true;
        }
        const QString text = key_event->text();
        // A handler works on one char, so only single characters below 0x100 reach on_key_press.
        // The euro sign, U+20AC, fails the test and goes straight to the widget.
        if (text.size() == 1 && text[0].unicode() < 0x100) {
          char c = char(text[0].unicode());
          const char typed = c;
          control_.raise(control_.on_key_press, c);
          if (c == 0) return true;
          // The replacement passes through this filter again, and resending_ lets it through even
          // if the handler changes it once more. With a handler that swaps case, 'a' is resent as
          // 'A'; the second pass turns it to 'a' again, but the widget gets the 'A' and the
          // recursion ends.
          if (c != typed && !resending_) {
            // The widget receives the changed character instead.
            QKeyEvent replaced(QEvent::KeyPress, key_event->key(), key_event->modifiers(), QString(QChar(uchar(c))));
            resending_ = true;
            QCoreApplication::sendEvent(watched, &replaced);
            resending_ = false;
            return true;
          }
        }
        break;
      }
      case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Qt delivers a drop only to a widget that accepted the drag when it entered.
        if (control_.accept_files_ && drag->mimeData()->hasUrls()) drag->acceptProposedAction();
        break;
      }
      case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Without accept_files_ the drop is left to the widget, which may take dropped text by
        // itself.
        if (!control_.accept_files_) break;
        std::vector<std::string> files;
        for (const QUrl &url : drop->mimeData()->urls())
          if (url.isLocalFile()) files.push_back(from_qstring(url.toLocalFile()));
        // URLs that are not local files were left out above. The drop is consumed even if none
        // remain, so the widget does not insert the addresses as text.
        if (!files.empty()) control_.raise(control_.on_drop_files, files);
        drop->acceptProposedAction();
        return true;
      }
      case QEvent::MouseButtonDblClick:
        // Qt sends the second press of a double click as this event in place of a
        // MouseButtonPress, so on_mouse_down comes once, for the first press.
        control_.raise(control_.on_dbl_click);
        break;
      case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = mouse->position().toPoint();
        // The point is relative to the watched widget, which for one added by watch is the inner
        // widget and not the control's own.
        control_.mouse_pressed(p.x(), p.y(), shift_of(mouse->modifiers()));
        break;
      }
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  Control &control_;
  bool resending_ = false;
};

Control::Control(QWidget *widget) : widget_(widget), filter_(new Control_filter(*this)) {
  widget_->setProperty(control_property, QVariant::fromValue<void *>(this));
  widget_->installEventFilter(filter_);
}

// Leaves the parent's list before child_leaving, so the parent no longer counts this control
// there. The filter goes before the widget, because events sent while the widget dies would
// otherwise reach a control whose derived parts are already gone.
Control::~Control() {
  destroying_ = true;
  if (parent_) {
    auto &siblings = parent_->children_;
    std::erase(siblings, this);
    parent_->child_leaving(*this);
  }
  widget_->setProperty(control_property, QVariant());
  widget_->removeEventFilter(filter_);
  delete filter_;
  delete widget_;
}

// A widget without the property yields an empty QVariant, whose pointer value is null. Inner
// widgets of a control carry no property, so they give none and not the control around them.
Control *Control::of(const QWidget *widget) {
  if (!widget) return nullptr;
  return static_cast<Control *>(widget->property(control_property).value<void *>());
}

// Needs no counterpart in the destructor: Qt drops a filter from the objects it watches once the
// filter is deleted.
void Control::watch(QWidget *inner) { inner->installEventFilter(filter_); }

// Both steps are needed: Qt sends drag events only to widgets that accept drops, and the flag
// makes the filter claim them.
void Control::set_accept_files(bool accept) {
  accept_files_ = accept;
  widget_->setAcceptDrops(accept);
}

void Control::set_name(const std::string &name) { widget_->setObjectName(QString::fromStdString(name)); }
std::string Control::name() const { return widget_->objectName().toStdString(); }
void Control::set_hint(const std::string &hint) { widget_->setToolTip(to_qstring(hint)); }
std::string Control::hint() const { return from_qstring(widget_->toolTip()); }
void Control::set_visible(bool visible) { widget_->setVisible(visible); }
// Uses isHidden because isVisible would also be false while a container or the window is not
// shown.
bool Control::visible() const { return !widget_->isHidden(); }
void Control::set_keeps_place_when_hidden(bool keeps) {
  QSizePolicy policy = widget_->sizePolicy();
  policy.setRetainSizeWhenHidden(keeps);
  widget_->setSizePolicy(policy);
}
void Control::set_enabled(bool enabled) { widget_->setEnabled(enabled); }
bool Control::enabled() const { return widget_->isEnabled(); }

// Edits and lists paint with Base, panels with Window and buttons with Button, so all three are
// set. A colour without a valid QColor restores the default palette, font colour included, so
// set_font_color belongs after such a call.
void Control::set_color(Color color) {
  color_ = color;
  QPalette palette = widget_->palette();
  const QColor qt = to_qcolor(color);
  if (qt.isValid()) {
    palette.setColor(QPalette::Base, qt);
    palette.setColor(QPalette::Window, qt);
    palette.setColor(QPalette::Button, qt);
  } else {
    palette = QPalette();
  }
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(qt.isValid());
}

void Control::set_font_color(Color color) {
  QPalette palette = widget_->palette();
  const QColor qt = to_qcolor(color);
  palette.setColor(QPalette::WindowText, qt);
  palette.setColor(QPalette::Text, qt);
  palette.setColor(QPalette::ButtonText, qt);
  widget_->setPalette(palette);
}

void Control::set_font_bold(bool bold) {
  QFont font = widget_->font();
  font.setBold(bold);
  widget_->setFont(font);
}
bool Control::font_bold() const { return widget_->font().bold(); }

// A height of -13 gives 13 pixels, 10 gives 10 points, and 0 keeps the present size.
void Control::set_font_height(int height) {
  QFont font = widget_->font();
  if (height < 0)
    font.setPixelSize(-height);
  else if (height > 0)
    font.setPointSize(height);
  widget_->setFont(font);
}

void Control::set_font_name(const std::string &family) {
  QFont font = widget_->font();
  font.setFamily(QString::fromStdString(family));
  widget_->setFont(font);
}

void Control::set_size(int width, int height) { widget_->resize(width, height); }
void Control::set_fixed_width(int width) { widget_->setFixedWidth(width); }
void Control::set_minimum_width(int width) { widget_->setMinimumWidth(width); }
void Control::set_fixed_height(int height) { widget_->setFixedHeight(height); }
void Control::set_size_from_layout(int minimum_width, int minimum_height) {
  widget_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  widget_->setMinimumSize(minimum_width, minimum_height);
}
int Control::width() const { return widget_->width(); }
int Control::height() const { return widget_->height(); }
int Control::preferred_height() const { return widget_->sizeHint().height(); }
bool Control::showing() const { return widget_->isVisible(); }
void Control::set_focus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::focused() const { return widget_->hasFocus(); }
// Shortcuts are matched against the active window and the focus, so both are set first. If a
// shortcut takes the key, no press follows. The press carries no text and therefore cannot raise
// on_key_press.
void Control::simulate_key(int shortcut) {
  const QKeySequence sequence = key_sequence_of_shortcut(shortcut);
  if (sequence.isEmpty()) return;
  const int key = sequence[0].key();
  const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
  QApplication::setActiveWindow(widget_->window());
  widget_->setFocus(Qt::OtherFocusReason);
  if (qt_sendShortcutOverrideEvent(widget_, 0, key, modifiers, {}, false, 1)) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(widget_, &press);
  QApplication::sendEvent(widget_, &release);
}
void Control::Update() { widget_->update(); }

Container_control::Container_control(QWidget *widget, Arrangement arrangement)
    : Control(widget), arrangement_(arrangement) {}

// Without setParent(nullptr) Qt would delete the children's widgets together with this one, and
// each child would delete its own a second time. Clearing parent_ keeps a child that dies later
// from touching this list.
Container_control::~Container_control() {
  for (Control *child : children_) {
    child->widget_->setParent(nullptr);
    child->parent_ = nullptr;
  }
  children_.clear();
}

// Only stores the values. set_client_layout reads them once, and a negative margin or spacing
// leaves the one of the style.
void Container_control::arrange(Arrangement arrangement, int margin, int spacing) {
  arrangement_ = arrangement;
  margin_ = margin;
  spacing_ = spacing;
}

// Runs at the first add and not in the constructor, because client() is virtual and a derived
// class may create its client widget only in its own constructor.
void Container_control::set_client_layout() {
  if (laid_out_) return;
  laid_out_ = true;
  QLayout *layout = nullptr;
  switch (arrangement_) {
    case Arrangement::vertical:
      layout = new QVBoxLayout(client());
      break;
    case Arrangement::horizontal:
      layout = new QHBoxLayout(client());
      break;
    case Arrangement::grid:
      layout = new QGridLayout(client());
      break;
  }
  if (margin_ >= 0) layout->setContentsMargins(margin_, margin_, margin_, margin_);
  if (spacing_ >= 0) layout->setSpacing(spacing_);
}

// Keeps the books only; the layout or tab widget reparents the Qt widget. A control added again
// leaves its old list first, so it is never listed twice, and moves to the end.
void Container_control::adopt(Control &control) {
  if (control.parent_) std::erase(control.parent_->children_, &control);
  control.parent_ = this;
  children_.push_back(&control);
}

void Container_control::add(Control &control, int stretch) {
  set_client_layout();
  adopt(control);
  // In a grid the control goes below the rows in use. An empty QGridLayout already reports one
  // row, so the first control lands in row 1.
  if (auto *box = qobject_cast<QBoxLayout *>(client()->layout()))
    box->addWidget(control.widget(), stretch);
  else if (auto *grid = qobject_cast<QGridLayout *>(client()->layout()))
    grid->addWidget(control.widget(), grid->rowCount(), 0);
}

void Container_control::add(Control &control, int row, int column, int row_span, int column_span) {
  set_client_layout();
  adopt(control);
  // A vertical or horizontal arrangement ignores the cell and appends in call order.
  if (auto *grid = qobject_cast<QGridLayout *>(client()->layout()))
    grid->addWidget(control.widget(), row, column, row_span, column_span);
  else if (auto *box = qobject_cast<QBoxLayout *>(client()->layout()))
    box->addWidget(control.widget());
}

void Container_control::add_stretch(int stretch) {
  set_client_layout();
  if (auto *box = qobject_cast<QBoxLayout *>(client()->layout())) box->addStretch(stretch);
}

void Container_control::add_stretch_row(int stretch) {
  set_client_layout();
  // With rows 0 to 2 in use, rowCount is 3 and row 3 gets the stretch. Call this after the last
  // row is filled, since a control put into row 3 later would be stretched itself.
  if (auto *grid = qobject_cast<QGridLayout *>(client()->layout())) grid->setRowStretch(grid->rowCount(), stretch);
}

void Container_control::add_spacing(int pixels) {
  set_client_layout();
  if (auto *box = qobject_cast<QBoxLayout *>(client()->layout())) box->addSpacing(pixels);
}

// Tests a child before its descendants and those before the next sibling; with duplicate names the
// first in that order wins. The container itself is not tested.
Control *Container_control::find_named(const std::string &name) const {
  for (Control *child : children_) {
    if (child->name() == name) return child;
    if (auto *container = dynamic_cast<Container_control *>(child))
      if (Control *found = container->find_named(name)) return found;
  }
  return nullptr;
}

Control *Container_control::reveal_named_control(const std::string &name) {
  Control *found = find_named(name);
  if (!found) return nullptr;
  // Climbs from the control to this container, and at each level the parent brings its child into
  // view. A field on a page that is not active thus ends up on the active page.
  for (Control *c = found; c && c != this; c = c->parent()) {
    c->set_visible(true);
    c->set_enabled(true);
    if (c->parent()) c->parent()->show_child(*c);
  }
  return found;
}

void Container_control::update_children() {
  // Reaches direct children only; a nested container passes the call on only if its own Update
  // does.
  for (Control *child : children_) child->Update();
}

}  // namespace platform::forms
