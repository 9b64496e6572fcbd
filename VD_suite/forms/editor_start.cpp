/*
 * Takes a graphical program from its command line to its exit status. run_graphical_program first
 * lets answer_command_line settle what needs no window, then makes the application and calls
 * run_parameter_editor, which builds an Editor_session, passes it to start.run and turns an
 * escaping exception into status 1. While a session lives, two program-wide pointers name folders
 * it owns, so sessions must end in the reverse order of their making. Relative names are resolved
 * when the session is built, before the program's own part can change the working folder.
 */
#include "VD_suite/forms/editor_start.h"

#include <climits>
#include <exception>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"

namespace VD_suite {

namespace {

// A name given on the command line as the folder the program starts in
// takes it (a drive name as the suite maps it, letter case kept).
std::string started_from(const std::string &name) {
  const std::filesystem::path mapped = platform::os::output_path(name);
  if (mapped.is_absolute()) return mapped.string();
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(mapped, error);
  if (error)
    throw std::runtime_error("the folder it started in, which " + name +
                             " is named from, cannot be found: " + error.message());
  // A start folder too deep for the system to take a whole name from: the
  // name as given, which the system takes from the working folder.
  return absolute.native().size() < PATH_MAX ? absolute.string() : mapped.string();
}
std::vector<std::string> started_from(const std::vector<std::string> &names) {
  std::vector<std::string> taken;
  // Empty names are passed on as they are, so the list keeps its length and order.
  for (const std::string &name : names) taken.push_back(name.empty() ? name : started_from(name));
  return taken;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones use earlier ones:
// line gives the screenshot and documents, program_path leads to located, and located gives suite.
// A name that cannot be resolved throws here, before the global pointers are changed, so nothing
// needs restoring although the destructor will not run. start and arguments are held by reference
// and must outlive the session.
Editor_session::Editor_session(const Editor_start &start, const std::vector<std::string> &arguments, std::ostream &out,
                               std::ostream &errors)
    : start(start),
      arguments(arguments),
      line(platform::forms::read_editor_command_line(arguments, start.documents)),
      screenshot_path(line.screenshot.empty() ? std::string() : started_from(line.screenshot)),
      inputs(started_from(line.documents)),
      program_path(!start.program_path.empty() ? start.program_path
                   : start.from_executable     ? platform::os::executable_path()
                                               : platform::os::started_path()),
      program_file_name(program_path, ORVEX::OS::entry_type_file),
      located(VD::locate_program_and_suite(program_file_name, start.search)),
      suite(VD::suite_of(located)),
      settings_folder(program_file_name, start.settings),
      out(out),
      errors(errors),
      previous_program_(ORVEX::OS_FS::program_directory),
      previous_suite_(ORVEX::OS_FS::suite_directory) {
  ORVEX::OS_FS::program_directory = located.program.get();
  ORVEX::OS_FS::suite_directory = located.suite.get();
}

Editor_session::~Editor_session() {
  // This runs before located is destroyed, so the pointers stop naming its folders before those
  // go.
  ORVEX::OS_FS::program_directory = previous_program_;
  ORVEX::OS_FS::suite_directory = previous_suite_;
}

void Editor_session::set_host_folders(Tparameter_file_form &host) const {
  host.set_program_directory(located.program.get());
  host.set_suite_directory(suite);
}

bool Editor_session::check_document(const std::string &path, std::string_view kind) const {
  if (path.empty() || !platform::os::exists(path)) return true;
  const std::optional<std::string> cause = platform::os::probe_input(path);
  if (cause) errors << start.program << ": cannot read the " << kind << " " << path << ": " << *cause << "\n";
  // The caller gets false and decides whether to stop; an unreadable document does not throw here.
  return !cause;
}

void Editor_session::take_screenshot(platform::forms::Form &form, int delay_ms) const {
  form.quit_after_screenshot(screenshot_path, inputs, delay_ms);
}

void Editor_session::take_screenshot(platform::forms::Form &form) const {
  take_screenshot(form, platform::forms::Form::screenshot_delay_ms);
}

int Editor_session::run(const platform::forms::Form &form) const {
  if (const auto status = form.screenshot_status()) return *status;
  return platform::forms::run_application();
}

std::optional<int> answer_command_line(const Editor_start &start, const std::vector<std::string> &arguments,
                                       std::ostream &out, std::ostream &errors) {
  platform::forms::Editor_command_line line = platform::forms::read_editor_command_line(arguments, start.documents);
  // Must come before the answer below, which would refuse the stray word with status 1.
  if (start.ignores_stray_words) line.stray.reset();
  if (const auto answered = platform::forms::answer_editor_command_line(line, start.usage, out, errors))
    return answered;
  // Before any window: a name the session could not take from the start folder is said here, not in a box.
  try {
    // The results are dropped: the calls are made for the exception they may throw, and the
    // session resolves the names again itself.
    if (!line.screenshot.empty()) started_from(line.screenshot);
    started_from(line.documents);
  } catch (const std::exception &failure) {
    errors << start.program << ": " << failure.what() << std::endl;
    return 1;
  }
  return start.answer ? start.answer(arguments, out, errors) : std::nullopt;
}

int Editor_session::show_older_host(Older_parameter_file_form &host) const {
  // suite may be null, in which case the host is given no explorer here.
  if (suite) host.set_older_explorer_program(suite->VD_explorer_executable().c_str());
  host.restore_active_control();
  take_screenshot(host);
  host.show();
  return run(host);
}

int run_parameter_editor(const Editor_start &start, const std::vector<std::string> &arguments, std::ostream &out,
                         std::ostream &errors) {
  platform::forms::set_program_messages(start.program, errors);
  const std::string &caption = start.caption.empty() ? start.program : start.caption;
  try {
    Editor_session session(start, arguments, out, errors);
    // An exception from here destroys the session first, so the global pointers are already
    // restored when the handlers below show their message box. An empty start.run also lands
    // there, as std::bad_function_call.
    return start.run(session);
  } catch (const std::exception &error) {
    errors << start.program << ": " << error.what() << "\n";
    platform::forms::message_box(error.what(), caption);
  } catch (...) {
    errors << start.program << ": an unexpected error ended the program\n";
    platform::forms::message_box("An unexpected error ended the program.", caption);
  }
  return 1;
}

int run_graphical_program(const Editor_start &start, int &argc, char **argv, std::ostream &out, std::ostream &errors) {
  // Copied before ensure_application, which gets argc by reference and may change it.
  const std::vector<std::string> arguments(argv, argv + argc);
  if (const auto answered = answer_command_line(start, arguments, out, errors)) return *answered;
  platform::forms::ensure_application(argc, argv);
  return run_parameter_editor(start, arguments, out, errors);
}

}  // namespace VD_suite
