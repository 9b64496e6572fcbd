// Brambolet: the soil convertor (Brambolet [destination folder]).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Brambolet/forms/brambolet_form.h"

int main(int argc, char **argv) {
  namespace forms = platform::forms;
  const forms::Editor_command_line line = forms::read_editor_command_line(std::vector<std::string>(argv, argv + argc));
  if (const auto answered = forms::answer_editor_command_line(line, "Brambolet [destination folder]")) return *answered;
  forms::ensure_application(argc, argv);
  try {
    Brambolet::TBrambolet_form form(platform::os::executable_path(), std::cout, std::cerr);
    if (!line.document.empty()) form.set_destination_folder(line.document);
    form.show();
    return forms::run_application();
  } catch (const std::exception &error) {
    forms::message_box(error.what(), "Verdano soil conversion utility");
    return 0;
  }
}
