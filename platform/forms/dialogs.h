#pragma once
// Message boxes and file and folder dialogs, and the one answering hook
// through which tests answer every dialog (and drive every modal form)
// without showing it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace platform::forms {

class Form;

// The VCL button sets of a message box; the answers are modal results.
enum class Message_buttons {
  ok = 0,
  ok_cancel = 1,
  abort_retry_ignore = 2,
  yes_no_cancel = 3,
  yes_no = 4,
  retry_cancel = 5,
  // Replace (answered yes) and Cancel.
  replace_cancel = 6
};

// Shows the text ("\n" and "\r" break lines) under the caption.
Modal_result message_box(const std::string &text, const std::string &caption,
                         Message_buttons buttons = Message_buttons::ok);
void show_message(const std::string &text);

struct File_dialog_options {
  std::string title;
  std::string filter;  // VCL filter: "description|patterns|description|patterns|..."
  int filter_index = 1;
  std::string default_extension;
  std::string initial_folder;
  std::string file_name;
  bool multi_select = false;
  bool must_exist = false;
};

// The chosen files, none when the user cancelled.
std::optional<std::vector<std::string>> open_file_dialog(const File_dialog_options &options);
std::optional<std::string> save_file_dialog(const File_dialog_options &options);
std::optional<std::string> folder_dialog(const std::string &title, const std::string &initial_folder);

struct Dialog_request {
  enum class Kind { message, open_file, save_file, folder, modal_form };
  Kind kind = Kind::message;
  std::string text;     // message text, or the dialog title
  std::string caption;  // message caption
  Message_buttons buttons = Message_buttons::ok;
  const File_dialog_options *file = nullptr;  // file dialogs
  Form *form = nullptr;                       // modal forms: drive it, click its buttons
};

struct Dialog_answer {
  Modal_result result = Modal_result::cancel;  // ok / yes ... confirm a file dialog
  std::vector<std::string> files;              // the chosen files or folder
};

using Dialog_hook = std::function<Dialog_answer(const Dialog_request &)>;

// Installs a hook for its lifetime (the previous one comes back after).
class Scoped_dialog_hook {
public:
  explicit Scoped_dialog_hook(Dialog_hook hook);
  ~Scoped_dialog_hook();
  Scoped_dialog_hook(const Scoped_dialog_hook &) = delete;
  Scoped_dialog_hook &operator=(const Scoped_dialog_hook &) = delete;

private:
  Dialog_hook previous_;
};

// Whether a hook is installed; answers a request through it.
bool dialog_hook_installed();
Dialog_answer answer_through_hook(const Dialog_request &request);

// Draws the message box a message request shows, as the user would see it,
// into a PNG file: the tests' pictures of a form's questions, which the hook
// answers without showing them. False when the file cannot be written.
bool render_message_png(const Dialog_request &request, const std::string &path);

// One entry of a VCL filter string.
struct Filter_entry {
  std::string description;
  std::vector<std::string> patterns;  // "*.SOL" ...
};
// Parses "description|pattern;pattern|..."; a trailing description without
// patterns is dropped.
std::vector<Filter_entry> parse_vcl_filter(const std::string &filter);
// The Qt name filters of a VCL filter ("description (patterns)" joined by
// ";;"), the patterns written to match without regard to letter case
// ("*.[sS][oO][lL]"), since files made on Windows name each other in any case.
std::string qt_filter(const std::string &filter);
// Whether a file name matches a wildcard pattern (* and ?), ignoring case.
bool matches_pattern(const std::string &name, const std::string &pattern);
// The same against a list "*.a;*.b" (blank-separated also).
bool matches_any_pattern(const std::string &name, const std::string &patterns);

}  // namespace platform::forms
