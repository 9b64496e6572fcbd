#include "platform/forms/program_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "platform/forms/text.h"
#include "platform/os/process.h"

namespace platform::forms {

namespace {
QEventLoop *current_wait = nullptr;
bool cancelled = false;
bool quit = false;

std::optional<int> wait_for_program(const std::vector<std::string> &argv, bool disable_windows,
                                    const std::string &working_folder) {
  if (argv.empty() || current_wait || quit) return std::nullopt;
  auto program = platform::os::find_executable(argv.front());
  if (!program) return std::nullopt;
  std::error_code error;
  // A relative program path names the file from the caller's folder.
  if (!working_folder.empty()) program = std::filesystem::absolute(*program, error).string();
  QProcess process;
  QStringList arguments;
  for (std::size_t k = 1; k < argv.size(); ++k) arguments << to_qstring(argv[k]);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setProgram(to_qstring(*program));
  process.setArguments(arguments);
  if (!working_folder.empty()) process.setWorkingDirectory(to_qstring(working_folder));

  // The windows stay painted; unless the caller guards its own, they take no
  // input until the program ends.
  std::vector<QPointer<QWidget>> disabled;
  if (disable_windows)
    for (QWidget *window : QApplication::topLevelWidgets())
      if (window->isEnabled()) {
        window->setEnabled(false);
        disabled.emplace_back(window);
      }
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) loop.quit();
  });
  cancelled = false;
  current_wait = &loop;
  process.start();
  if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) loop.exec();
  current_wait = nullptr;
  // The loop ends with the program still running only when cancelled or
  // when the application quits (which ends every event loop).
  const bool still_running = process.state() != QProcess::NotRunning;
  if (still_running && !cancelled) quit = true;
  if (still_running) {
    process.kill();
    process.waitForFinished(5000);
  }
  for (const auto &window : disabled)
    if (window) window->setEnabled(true);
  if (cancelled || still_running || process.exitStatus() != QProcess::NormalExit ||
      process.error() == QProcess::FailedToStart)
    return std::nullopt;
  return process.exitCode();
}
}  // namespace

std::optional<int> run_program_waiting(const std::vector<std::string> &argv, const std::string &working_folder) {
  return wait_for_program(argv, true, working_folder);
}
std::optional<int> run_program_waiting_enabled(const std::vector<std::string> &argv,
                                               const std::string &working_folder) {
  return wait_for_program(argv, false, working_folder);
}

void cancel_program_wait() {
  if (!current_wait) return;
  cancelled = true;
  current_wait->quit();
}

bool program_wait_under_way() { return current_wait != nullptr; }

bool program_wait_quit() { return quit; }
void forget_program_wait_quit() { quit = false; }

}  // namespace platform::forms
