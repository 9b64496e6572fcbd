#pragma once
// The start every graphical program of the suite shares: its folder and the
// suite's around it (the program-wide pointers set while it runs), its
// settings folder, the command line, the check of its document, its
// screenshot, and what ends it when an error escapes.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/application.h"
#include "platform/os/run_inputs.h"

namespace platform::forms {
class Form;
}

namespace VD_suite {

class Tparameter_file_form;
class Older_parameter_file_form;
class Editor_session;

struct Editor_start {
  // Before the program's messages on the error stream; also the caption of
  // its message boxes unless `caption` names another.
  std::string program;
  std::string caption = {};
  // The command line it takes, for --help and for a word it does not take.
  std::string usage = {};
  // The program's own part, run once the start is made; its result is the
  // exit status.
  std::function<int(Editor_session &)> run;
  // How many documents the command line takes.
  std::size_t documents = 1;
  // What the program answers more of its command line before the
  // application is made (an exit status), once help and the words it does
  // not take are answered; none to go on.
  std::function<std::optional<int>(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &errors)>
      answer = {};
  // Words it does not take are ignored rather than refused.
  bool ignores_stray_words = false;
  // The program's folder is the executable's own (a link to it followed),
  // not the one of the path it was started by.
  bool from_executable = false;
  // The executable's path, when given (tests).
  std::string program_path = {};
  // The suite's root: searched near the program's folder, or by climbing.
  ORVEX::OS_FS::Suite_search search = ORVEX::OS_FS::Suite_search::near;
  // The settings folder is named after the program or after its folder.
  ORVEX::OS_FS::Settings_folder settings = ORVEX::OS_FS::Settings_folder::program_name;
};

// What the program's part is given.
class Editor_session {
public:
  Editor_session(const Editor_start &start, const std::vector<std::string> &arguments, std::ostream &out,
                 std::ostream &errors);
  ~Editor_session();
  Editor_session(const Editor_session &) = delete;
  Editor_session &operator=(const Editor_session &) = delete;

  const Editor_start &start;
  const std::vector<std::string> &arguments;
  const platform::forms::Editor_command_line line;
  // The screenshot's name and the documents as the folder the program
  // starts in takes them: a program that works in another folder later
  // saves the shot, and guards its inputs, where the user named them.
  const std::string screenshot_path;
  const platform::os::Run_inputs inputs;
  const std::string program_path;
  const ORVEX::OS::Directory_entry_name_concrete program_file_name;
  // The program's folder and the suite's root: the program-wide pointers
  // ORVEX::OS_FS::program_directory and suite_directory name them while the
  // program runs.
  const ORVEX::OS_FS::Program_and_suite located;
  VD::Suite_Directory *const suite;
  const ORVEX::OS_FS::Application_data_directory settings_folder;
  std::ostream &out;
  std::ostream &errors;

  // The host form's program and suite folders.
  void set_host_folders(Tparameter_file_form &host) const;
  // Whether a document named can be read. One that exists but cannot is said
  // on the error stream ("<program>: cannot read the <kind> <path>: <cause>");
  // a name that is no file yet is a new document, and is not.
  bool check_document(const std::string &path, std::string_view kind) const;
  // With --screenshot: the form's screenshot, as Form::quit_after_screenshot;
  // the documents named on the command line are the run's inputs, which it
  // never replaces.
  void take_screenshot(platform::forms::Form &form, int delay_ms) const;
  void take_screenshot(platform::forms::Form &form) const;
  // The message loop; when the screenshot was taken before it (while a
  // message box of the loading waited), at once the screenshot's status.
  int run(const platform::forms::Form &form) const;
  // An older editor's host form once bound: the suite's explorer on it, its
  // active control as last time, its screenshot, shown, then run.
  int show_older_host(Older_parameter_file_form &host) const;

private:
  ORVEX::OS_FS::Program_directory *previous_program_;
  ORVEX::OS_FS::Suite_directory *previous_suite_;
};

// `arguments` are the command line's words, the program's own first.
// Before the application is made: the answer to --help, to a word the
// program does not take and to what its `answer` answers; none to go on.
std::optional<int> answer_command_line(const Editor_start &start, const std::vector<std::string> &arguments,
                                       std::ostream &out, std::ostream &errors);
// Runs the program: the start, then its part. An error that escapes is told
// on `errors` and in a message box, and the exit status is 1.
int run_parameter_editor(const Editor_start &start, const std::vector<std::string> &arguments, std::ostream &out,
                         std::ostream &errors);
// A graphical program's main: the command line answered, else the
// application made and the program run.
int run_graphical_program(const Editor_start &start, int &argc, char **argv, std::ostream &out, std::ostream &errors);

}  // namespace VD_suite
