// Quessick: the station map page of a folder of ZEB databases.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Quessick/engine/quessick_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Quessick::run(words, Quessick::Map_page_settings::from_environment(std::cerr), std::cout, std::cerr);
}
