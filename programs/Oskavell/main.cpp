// Oskavell: an AgMIP ACE data set (JSON) into a project folder of the model.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Oskavell/engine/ace_verdano_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Oskavell::run(words, std::cout, std::cerr);
}
