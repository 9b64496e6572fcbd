// Sarvelin: gridded daily weather in netCDF files into ZEB weather
// databases, one per requested point, through ncdump's CDL text.
#include "programs/Sarvelin/engine/sarvelin_program.h"

int main(int argc, char **argv) { return Sarvelin::run(argc, argv); }
