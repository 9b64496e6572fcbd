// Hevrillon: the Spanish meteorological institute's records into ZEB databases.
#include <iostream>

#include "programs/Hevrillon/engine/hevrillon_convertor.h"

int main(int argc, char **argv) { return Hevrillon::run(argc, argv, std::cout, std::cerr); }
