#include "platform/forms/form.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/screenshot_file.h"
#include "platform/forms/text.h"
#include "platform/os/file_system.h"

namespace platform::forms {

namespace {

// What the display shows of the dialog's window, frame included, as a PNG file.
bool grab_window_png(QDialog &dialog, const std::string &file) {
  QScreen *screen = dialog.screen();
  if (!screen || !dialog.isVisible()) return false;
  const QRect frame = dialog.frameGeometry();
  return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(to_qstring(file), "PNG");
}

// Asks the form's close query before the close box or Escape closes it.
class Close_query_filter : public QObject {
public:
  Close_query_filter(QDialog *dialog, const Event<bool &> &query, const bool &by_program)
      : QObject(dialog), query(query), by_program(by_program) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
                        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
    if (escape || (event->type() == QEvent::Close && !by_program)) {
      bool allow = true;
      query.raise(allow);
      if (!allow) {
        event->ignore();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  const Event<bool &> &query;
  const bool &by_program;  // set while the program itself closes the form
};

}  // namespace

Form::Form(const std::string &caption, Arrangement arrangement)
    : Container_control(new QDialog, arrangement), dialog_(static_cast<QDialog *>(widget())) {
  // A form is a normal window with the usual title-bar buttons.
  dialog_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint);
  set_caption(caption);
  QObject::connect(qApp, &QApplication::focusChanged, dialog_, [this](QWidget *, QWidget *now) {
    // The nearest control of this layer that holds the focused widget.
    for (QWidget *w = now; w; w = w->parentWidget()) {
      if (Control *control = Control::of(w)) {
        if (control != this && Form::of(*control) == this) raise(on_control_focused, *control);
        break;
      }
    }
  });
  dialog_->installEventFilter(new Close_query_filter(dialog_, on_close_query, closing_by_program_));
  QObject::connect(dialog_, &QDialog::finished, [this] {
    // The close box of a modal form answers Cancel, as in VCL.
    if (modal_ && result_ == Modal_result::none) result_ = Modal_result::cancel;
    raise(on_close);
  });
}

Form::~Form() = default;

bool Form::close_as_the_user_does() {
  bool allow = true;
  raise(on_close_query, allow);
  if (allow) dialog_->reject();
  return allow;
}

Form *Form::of(const Control &control) {
  for (const Control *c = &control; c; c = c->parent())
    if (auto *form = dynamic_cast<Form *>(const_cast<Control *>(c))) return form;
  return nullptr;
}

void Form::set_caption(const std::string &caption) { dialog_->setWindowTitle(to_qstring(caption)); }
std::string Form::caption() const { return from_qstring(dialog_->windowTitle()); }
void Form::set_client_size(int width, int height) { dialog_->resize(width, height); }
void Form::grow_to_contents() {
  // Every size wish asked afresh: layouts keep the ones they saw last.
  for (QWidget *child : dialog_->findChildren<QWidget *>()) child->updateGeometry();
  if (QLayout *layout = dialog_->layout()) layout->activate();
  dialog_->resize(dialog_->size().expandedTo(dialog_->sizeHint()));
}

int Form::left() const { return dialog_->x(); }
int Form::top() const { return dialog_->y(); }
void Form::set_bounds(int left, int top, int width, int height) {
  dialog_->move(left, top);
  dialog_->resize(width, height);
}

namespace {
// The height a desktop's title bar may add above a window not yet shown.
constexpr int title_bar_allowance = 40;
}  // namespace

void Form::set_position(Position position) {
  position_ = position;
  if (position != Position::screen_center) return;
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    dialog_->move(area.center() - QPoint(dialog_->width() / 2, dialog_->height() / 2));
  }
}

void Form::fit_to_screen() {
  QScreen *screen = dialog_->screen() ? dialog_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  if (QLayout *layout = dialog_->layout()) layout->activate();
  const QSize frame =
      dialog_->isVisible() ? dialog_->frameGeometry().size() - dialog_->size() : QSize(0, title_bar_allowance);
  const QSize room = area.size() - frame;
  const QSize size = dialog_->size().expandedTo(dialog_->minimumSizeHint()).boundedTo(room);
  dialog_->resize(size);
  // A window's position is that of its frame.
  const QSize whole = size + frame;
  QPoint at = dialog_->pos();
  if (position_ == Position::screen_center)
    at = area.topLeft() + QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2);
  // Wherever it was placed, the whole window lies on the screen.
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - whole.width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - whole.height())));
  dialog_->move(at);
}

void Form::show() {
  if (!embedded_ && !dialog_->isVisible()) fit_to_screen();
  dialog_->show();
  raise(on_show);
}
void Form::hide() { dialog_->hide(); }
void Form::close() {
  if (modal_ && dialog_hook_installed()) {
    if (result_ == Modal_result::none) result_ = Modal_result::cancel;
    return;
  }
  if (embedded_) return;
  closing_by_program_ = true;
  dialog_->close();
  closing_by_program_ = false;
}

Modal_result Form::show_modal() {
  result_ = Modal_result::none;
  modal_ = true;
  if (dialog_hook_installed()) {
    raise(on_show);
    Dialog_request request;
    request.kind = Dialog_request::Kind::modal_form;
    request.text = caption();
    request.form = this;
    const Dialog_answer answer = answer_through_hook(request);
    if (result_ == Modal_result::none) result_ = answer.result;
  } else {
    raise(on_show);
    dialog_->exec();
    if (result_ == Modal_result::none) result_ = Modal_result::cancel;
  }
  modal_ = false;
  return result_;
}

void Form::set_modal_result(Modal_result result) {
  result_ = result;
  if (result == Modal_result::none) return;
  if (modal_) {
    if (!dialog_hook_installed()) dialog_->done(int(result));
  } else if (dialog_->isVisible() && !embedded_) {
    closing_by_program_ = true;
    dialog_->close();
    closing_by_program_ = false;
  }
}

void Form::embed_in(Container_control &container) {
  embedded_ = true;
  dialog_->setWindowFlags(Qt::Widget);
  if (QLayout *layout = dialog_->layout()) layout->setContentsMargins(0, 0, 0, 0);
  container.add(*this, 1);
  dialog_->show();
}

bool Form::focus_next_control() {
  QWidget *start = QApplication::focusWidget();
  if (!start || !dialog_->isAncestorOf(start)) start = dialog_;
  for (QWidget *next = start->nextInFocusChain(); next && next != start; next = next->nextInFocusChain()) {
    if (!dialog_->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() ||
        !next->isVisibleTo(dialog_))
      continue;
    next->setFocus(Qt::TabFocusReason);
    return true;
  }
  return false;
}

void Form::set_key_preview(bool preview) {
  // Keys of children reach the form's filter first through the application.
  if (preview)
    for (QWidget *child : dialog_->findChildren<QWidget *>()) watch(child);
}

bool Form::render_png(const std::string &path) {
  dialog_->ensurePolished();
  if (QLayout *layout = dialog_->layout()) layout->activate();
  const QSize hint = dialog_->sizeHint();
  if (dialog_->width() < hint.width() || dialog_->height() < hint.height())
    dialog_->resize(std::max(dialog_->width(), hint.width()), std::max(dialog_->height(), hint.height()));
  if (QLayout *layout = dialog_->layout()) layout->activate();
  // A form never shown has not laid out its tab rows (Qt does that on show)
  // nor had the resizes of its layout delivered: the rows would keep the
  // size of their first tabs. Parents come before their children.
  for (QTabWidget *tabs : dialog_->findChildren<QTabWidget *>())
    if (!tabs->isVisible() && !tabs->tabBar()->property("wraps_tabs").toBool()) {
      QTabBar *bar = tabs->tabBar();
      bar->resize(std::min(bar->sizeHint().width(), tabs->width()), bar->sizeHint().height());
    }
  for (QWidget *widget : dialog_->findChildren<QWidget *>())
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
      widget->setAttribute(Qt::WA_PendingResizeEvent, false);
      QResizeEvent resized(widget->size(), QSize());
      QCoreApplication::sendEvent(widget, &resized);
    }
  std::string cause;
  return save_screenshot(
      path, [this](const std::string &file) { return dialog_->grab().save(to_qstring(file), "PNG"); }, cause);
}

void Form::quit_after_screenshot(const std::string &path, os::Run_inputs inputs, int delay_ms) {
  if (path.empty()) return;
  // Refused before anything is made or shown: the loops end at once.
  if (const std::optional<std::string> refusal = ready_for_screenshot(path, inputs)) {
    program_errors() << program_name() << ": cannot save the screenshot " << path << ": " << *refusal << "\n";
    screenshot_status_ = 1;
    QTimer::singleShot(0, dialog_, [] { quit_application(1); });
    return;
  }
  // Timers of the window's own end with it.
  QTimer::singleShot(std::max(0, delay_ms - 1000), dialog_, [this] {
    if (visible()) set_bounds(0, 0, width(), height());
  });
  QTimer::singleShot(delay_ms, dialog_, [this, path, inputs = std::move(inputs)] {
    std::string cause;
    // An input that came to the name since the call (a link to it made there) is refused too.
    bool saved = false;
    if (const std::optional<std::string> refusal = inputs.refusal(path))
      cause = *refusal;
    else
      saved = save_screenshot(
          path,
          [this](const std::string &file) {
            return visible() ? grab_window_png(*dialog_, file) : forms::save_screen_png(file);
          },
          cause);
    if (!saved) program_errors() << program_name() << ": cannot save the screenshot " << path << ": " << cause << "\n";
    screenshot_status_ = saved ? 0 : 1;
    quit_application(*screenshot_status_);
  });
}

bool Form::save_screen_png(const std::string &path, std::string &cause) {
  return save_screenshot(
      path, [this](const std::string &file) { return grab_window_png(*dialog_, file); }, cause);
}

bool Form::save_screen_png(const std::string &path) {
  std::string cause;
  return save_screen_png(path, cause);
}

}  // namespace platform::forms
