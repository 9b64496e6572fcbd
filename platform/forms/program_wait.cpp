#include "platform/forms/program_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/forms/text.h"
#include "platform/os/process.h"

namespace platform::forms {

namespace {
QEventLoop *current_wait = nullptr;
bool cancelled = false;
bool quit = false;

// Of the lines a program writes on its standard error, the one that says why
// it failed: the first beginning "error:", else the last that is not empty.
class Error_line {
public:
  void take(const char *bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (bytes[i] == '\n')
        end_line();
      else if (current.size() < line_bytes)
        current += bytes[i];
    }
  }
  std::string told() {
    end_line();
    return error_seen ? first_error : last;
  }

private:
  static constexpr std::size_t line_bytes = 4096;
  void end_line() {
    if (!current.empty() && current.back() == '\r') current.pop_back();
    if (!current.empty()) {
      if (!error_seen && current.rfind("error:", 0) == 0) {
        error_seen = true;
        first_error = current;
      }
      last = current;
    }
    current.clear();
  }
  std::string current, last, first_error;
  bool error_seen = false;
};

// Writes what the program wrote on its standard error on to ours, and takes
// it into the line kept.
void pass_on_errors(QProcess &process, Error_line &line) {
  const QByteArray bytes = process.readAllStandardError();
  if (bytes.isEmpty()) return;
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
  std::fflush(stderr);
  line.take(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// With an error line, the program's standard error is read into it (see
// pass_on_errors); without, it goes to ours as it is.
std::optional<int> wait_for_program(const std::vector<std::string> &argv, bool disable_windows,
                                    const std::string &working_folder, Error_line *error_line = nullptr) {
  if (argv.empty() || current_wait || quit) return std::nullopt;
  auto program = platform::os::find_executable(argv.front());
  if (!program) return std::nullopt;
  std::error_code error;
  // A relative program path names the file from the caller's folder.
  if (!working_folder.empty()) program = std::filesystem::absolute(*program, error).string();
  QProcess process;
  QStringList arguments;
  for (std::size_t k = 1; k < argv.size(); ++k) arguments << to_qstring(argv[k]);
  process.setProcessChannelMode(error_line ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
  if (error_line)
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&process, error_line] { pass_on_errors(process, *error_line); });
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
  if (error_line) pass_on_errors(process, *error_line);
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

platform::os::Ended_program run_program_waiting_told(const std::vector<std::string> &argv,
                                                     const std::string &working_folder) {
  Error_line line;
  platform::os::Ended_program ended;
  ended.status = wait_for_program(argv, true, working_folder, &line);
  ended.last_error_line = line.told();
  return ended;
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
