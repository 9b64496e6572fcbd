// convertor: the soil database convertor (soil survey tables into soil parameter files).
#include <iostream>
#include <string>
#include <vector>

#include "programs/convertor/engine/convertor_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return convertor::run(words, std::cout, std::clog);
}
