#include "orvex/OS/shell_graphical.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace ORVEX::OS {
namespace {

bool open_with_desktop(const std::string &target) { return platform::os::start_process({"xdg-open", target}); }

int code_of(bool started) { return started ? shell_code_started : shell_code_no_association; }

std::string native_of(const Directory_entry_name &name) { return platform::os::native_path(name.c_str()); }

}  // namespace

namespace POSIX {

bool Shell_graphical::explore(const Directory_entry_name &name, bool, bool, bool, bool select) {
  if (select) {
    if (const Directory_entry_name *parent = name.get_parent_directory_name())
      return open_with_desktop(native_of(*parent));
  }
  return open_with_desktop(native_of(name));
}

bool Shell_graphical::edit(const Directory_entry_name &name, int &code) {
  std::optional<std::string> editor = platform::os::environment_variable("VISUAL");
  if (!editor || editor->empty()) editor = platform::os::environment_variable("EDITOR");
  bool started;
  if (editor && !editor->empty()) {
    std::vector<std::string> argv = platform::os::split_command_line(*editor);
    argv.push_back(native_of(name));
    started = platform::os::start_process(argv);
  } else {
    started = open_with_desktop(native_of(name));
  }
  code = code_of(started);
  return started;
}

bool Shell_graphical::view(const Directory_entry_name &name) { return launch_associated(name, "open"); }

bool Shell_graphical::print(const Directory_entry_name &name, int &code) {
  bool started = open_with_desktop(native_of(name));
  code = code_of(started);
  return started;
}

bool Shell_graphical::open(const Directory_entry_name &name, int &code) {
  bool started = open_with_desktop(native_of(name));
  code = code_of(started);
  return started;
}

bool Shell_graphical::launch_associated(const Directory_entry_name &name, const char *) {
  std::string full = name.c_str();
  std::string extension;
  for (wchar_t c : name.get_extension()) extension += static_cast<char>(c & 0xFF);
  std::size_t anchor = extension.find('#');
  if (anchor == std::string::npos) return open_with_desktop(native_of(name));
  // "page.htm#part": the file is the text before the anchor.
  std::size_t cut = full.size() - (extension.size() - anchor);
  std::string file = platform::os::native_path(full.substr(0, cut));
  std::string absolute = platform::os::real_path(file).value_or(file);
  if (!absolute.empty() && absolute[0] != '/') {
    if (std::optional<std::string> cwd = platform::os::current_directory()) absolute = *cwd + "/" + absolute;
  }
  return open_with_desktop(platform::os::file_url(absolute) + full.substr(cut));
}

}  // namespace POSIX

Shell_graphical &get_shell_graphical() {
  // Created on first use and never deleted.
  static POSIX::Shell_graphical *const shell = new POSIX::Shell_graphical;
  return *shell;
}

}  // namespace ORVEX::OS
