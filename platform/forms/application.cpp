#include "platform/forms/application.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHelpEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/forms/program_wait.h"
#include "platform/forms/screenshot_file.h"
#include "platform/forms/text.h"
#include "platform/os/command_word.h"
#include "platform/os/run_inputs.h"

namespace platform::forms {

Editor_command_line read_editor_command_line(const std::vector<std::string> &arguments, std::size_t documents) {
  Editor_command_line line;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string &word = arguments[i];
    if (word == "--screenshot") {
      // An empty name would run the program as if no screenshot were asked,
      // waiting for a user; an option after it is no name ("./-x.png" is).
      const bool named = i + 1 < arguments.size() && !arguments[i + 1].empty() && !arguments[i + 1].starts_with('-');
      line.screenshot = named ? arguments[++i] : std::string();
      if (!named) {
        line.screenshot_unnamed = true;
        if (i + 1 < arguments.size() && arguments[i + 1].empty()) ++i;
      }
    } else if (word == "--help" || word == "-h") {
      line.help = true;
    } else if (word.starts_with('-') || line.documents.size() == documents) {
      if (!line.stray) line.stray = word;
    } else {
      line.documents.push_back(word);
    }
  }
  if (!line.documents.empty()) line.document = line.documents.front();
  return line;
}

std::optional<int> answer_editor_command_line(const Editor_command_line &line, const std::string &usage,
                                              std::ostream &out, std::ostream &errors) {
  if (line.help) {
    out << "usage: " << usage << std::endl;
    return out ? 0 : 1;
  }
  if (line.screenshot_unnamed) {
    errors << "error: --screenshot needs the name of the PNG file to save\nusage: " << usage << std::endl;
    return 1;
  }
  if (line.stray) {
    errors << "error: " << (line.stray->starts_with('-') ? "unknown option " : "a word too many: ")
           << os::said_word(*line.stray) << "\nusage: " << usage << std::endl;
    return 1;
  }
  // A name that cannot take the shot is said before the program makes or writes anything.
  if (!line.screenshot.empty())
    if (const std::optional<std::string> refusal =
            screenshot_refusal(line.screenshot, os::Run_inputs(line.documents))) {
      errors << "error: cannot save the screenshot " << line.screenshot << ": " << *refusal << std::endl;
      return 1;
    }
  return std::nullopt;
}

namespace {
struct Program_messages {
  std::string name;
  std::ostream *errors = nullptr;
};
Program_messages &program_messages() {
  static Program_messages messages;
  return messages;
}
// Takes what is written and keeps nothing.
std::ostream &nowhere() {
  static std::ostream stream(nullptr);
  return stream;
}
}  // namespace

void set_program_messages(const std::string &name, std::ostream &errors) { program_messages() = {name, &errors}; }
const std::string &program_name() { return program_messages().name; }
std::ostream &program_errors() {
  std::ostream *errors = program_messages().errors;
  return errors ? *errors : nowhere();
}

void ensure_application(int &argc, char **argv) {
  if (QApplication::instance()) return;
  new QApplication(argc, argv);  // lives as long as the program
  // Qt takes the user's locale for the C library; numbers in files and
  // controls keep the decimal point "." whatever the locale.
  std::setlocale(LC_NUMERIC, "C");
}

void ensure_application() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "forms";
  static char *argv[] = {name, nullptr};
  ensure_application(argc, argv);
}

void process_messages() { QApplication::processEvents(); }
int run_application() { return QApplication::exec(); }
void run_after(int milliseconds, std::function<void()> function) {
  QTimer::singleShot(milliseconds, QApplication::instance(), std::move(function));
}
void run_in_event_loop(std::function<void()> function) {
  QMetaObject::invokeMethod(QApplication::instance(), std::move(function), Qt::QueuedConnection);
}
void quit_application(int code) { QApplication::exit(code); }
void resume_application() {
  // The application's own loop clears a quit that outlived the loops it ended.
  QTimer::singleShot(0, QApplication::instance(), [] { QApplication::exit(0); });
  QApplication::exec();
  forget_program_wait_quit();
}
namespace {
// The windows minimise_application minimised, shown again by restore_application.
std::vector<QPointer<QWidget>> minimized_windows;
}  // namespace

void minimize_application() {
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->isVisible() && !window->isMinimized()) {
      minimized_windows.emplace_back(window);
      window->showMinimized();
    }
}

void restore_application() {
  for (const QPointer<QWidget> &window : minimized_windows)
    if (window) window->showNormal();
  minimized_windows.clear();
}

bool application_minimized() { return !minimized_windows.empty(); }

namespace {

// Shows each control's hint for the program's hide pause.
class Hint_pause_filter : public QObject {
public:
  int pause = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (pause <= 0 || event->type() != QEvent::ToolTip) return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->toolTip().isEmpty() || widget->toolTipDuration() > 0) return false;
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), widget->toolTip(), widget, {}, pause);
    return true;
  }
};

Hint_pause_filter *hint_pause_filter() {
  static Hint_pause_filter *filter = [] {
    auto *made = new Hint_pause_filter;  // lives as long as the program
    qApp->installEventFilter(made);
    return made;
  }();
  return filter;
}

}  // namespace

void set_hint_hide_pause(int milliseconds) {
  if (qApp) hint_pause_filter()->pause = milliseconds < 0 ? 0 : milliseconds;  // no controls before the application
}

int hint_hide_pause() { return qApp ? hint_pause_filter()->pause : 0; }

void set_clipboard_text(const std::string &text) { QApplication::clipboard()->setText(to_qstring(text)); }

void set_application_title(const std::string &title) { QApplication::setApplicationDisplayName(to_qstring(title)); }

std::string application_title() { return QApplication::applicationDisplayName().toStdString(); }

Screen_point cursor_position() {
  const QPoint at = QCursor::pos();
  return {at.x(), at.y()};
}

Screen_area available_screen_area() {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

bool save_screen_png(const std::string &path) {
  QScreen *screen = QGuiApplication::primaryScreen();
  return screen && screen->grabWindow(0).save(to_qstring(path), "PNG");
}

}  // namespace platform::forms

// Under the leak sanitizer: the font and message-bus libraries that Qt loads
// keep allocations they never free. Only outside libraries are named here,
// never our code.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
