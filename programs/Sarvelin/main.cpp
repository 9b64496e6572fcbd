// Sarvelin: gridded daily weather in netCDF files into ZEB weather
// databases, one per requested point, through ncdump's CDL text.
#include <iostream>
#include <string>
#include <vector>

#include "programs/Sarvelin/engine/sarvelin_program.h"

int main(int argc, char **argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  return Sarvelin::run(words, std::cout, std::cerr);
}
