// generator: turns a template scenario into a tree of scenario folders that
// refer to the suite's database files, with batch files that run the model.
#include <iostream>
#include <string>
#include <vector>

#include "programs/generator/engine/scenarios_generator_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return generator::run(words, std::cout, std::cerr);
}
