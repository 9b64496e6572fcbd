// Brambolet: the soil convertor (Brambolet [destination folder]).
#include <exception>
#include <iostream>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/os/file_system.h"
#include "programs/Brambolet/forms/brambolet_form.h"

int main(int argc, char **argv) {
  namespace forms = platform::forms;
  forms::ensure_application(argc, argv);
  try {
    Brambolet::TBrambolet_form form(platform::os::executable_path(), std::cout, std::cerr);
    if (argc > 1) form.set_destination_folder(argv[1]);
    form.show();
    return forms::run_application();
  } catch (const std::exception &error) {
    forms::message_box(error.what(), "Verdano soil conversion utility");
    return 0;
  }
}
