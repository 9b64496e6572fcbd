// Galvorran: a vendor's daily binary files of cooperative stations into ZEB databases.
#include <iostream>

#include "programs/Galvorran/engine/galvorran_convertor.h"

int main(int argc, char **argv) { return Galvorran::run(argc, argv, std::cout, std::cerr); }
