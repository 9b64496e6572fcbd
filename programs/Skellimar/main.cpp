// The graph viewer: Skellimar <daily output database.ZEB>. It only reads the
// database. With --screenshot <file.png> first it saves what the display
// shows of the window once it is up, and ends.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Skellimar/forms/skellimar_form.h"

int main(int argc, char **argv) {
  const platform::forms::Editor_command_line line =
      platform::forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc));
  const char *const usage = "Skellimar <daily output database.ZEB> [--screenshot <file.png>]";
  if (const auto answered = platform::forms::answer_editor_command_line(line, usage)) return *answered;
  if (line.document.empty()) {
    std::cerr << "usage: " << usage << "\n";
    return 1;
  }
  const std::string &path = line.document;
  const std::string &screenshot = line.screenshot;
  namespace forms = platform::forms;
  forms::ensure_application(argc, argv);
  forms::set_application_title("Skellimar");
  if (!platform::os::is_regular_file(path)) {
    const std::string text =
        "Unable to display graphics.\r\rThe database file does not exist or the soil profile record was not "
        "found.\r\rTry rerunning the simulation.\r\rMake sure that Skellimar check box is enabled.";
    std::cerr << "Skellimar: " << path << ": " << platform::os::last_failure().text << "\n";
    forms::message_box(text, path);
    return 1;
  }
  try {
    Skellimar::TSkellimar_form form;
    ZEB::Database_file_indexed database(path.c_str(), ORVEX::binary_mode_read, false);
    // A damaged database shows what reads of it.
    if (!database.initialize()) std::cerr << "Skellimar: " << path << ": the database reads only in part\n";
    form.bind_to_database(database);
    form.show();
    if (!screenshot.empty()) form.quit_after_screenshot(screenshot, "Skellimar", 1500, false);
    const int status = forms::run_application();
    database.finish();
    return status;
  } catch (const std::exception &failure) {
    std::cerr << "Skellimar: " << path << ": " << failure.what() << "\n";
    forms::message_box(failure.what(), "Skellimar");
    return 1;
  }
}
