// generator: turns a template scenario into a tree of scenario folders that
// refer to the suite's database files, with batch files that run the model.
#include "programs/generator/engine/scenarios_generator_engine.h"

int main(int argc, char **argv) { return VD::run_generator(argc, argv); }
