// convertor: the soil database convertor (soil survey tables into soil parameter files).
#include <iostream>

#include "programs/convertor/engine/convertor_engine.h"

int main(int argc, char **argv) { return Verdano::run(argc, argv, std::clog); }
