#include "platform/forms/application.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "platform/forms/text.h"

namespace platform::forms {

void ensure_application(int &argc, char **argv) {
  if (QApplication::instance()) return;
  new QApplication(argc, argv);  // lives as long as the program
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
void quit_application(int code) { QApplication::exit(code); }
void set_application_title(const std::string &title) { QApplication::setApplicationDisplayName(to_qstring(title)); }

}  // namespace platform::forms
