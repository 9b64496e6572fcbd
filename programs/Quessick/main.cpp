// Quessick: the station map page of a folder of ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "platform/os/terminal.h"
#include "programs/Quessick/engine/quessick_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const Quessick::Map_page_settings settings = Quessick::Map_page_settings::from_environment(std::cerr);
  return Quessick::run(arguments, settings,
                       Quessick::Progress{std::cout, std::cerr, platform::os::standard_output_is_terminal()});
}
