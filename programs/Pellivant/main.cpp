// Pellivant: converts SALUS weather XML files ("*.wdb.xml") into ZEB weather
// databases, one per station.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Pellivant/engine/salus_import_engine.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Pellivant::run(words, std::cout, std::cerr);
}
