// Dremmick: converts a weather generator's site and series files into a ZEB
// database and back, as a convert response file describes.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Dremmick/engine/dremmick_format_convertor.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Dremmick::run(words, std::cout, std::cerr);
}
