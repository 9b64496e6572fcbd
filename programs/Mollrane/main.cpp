// Mollrane: collates the output databases of a scenario tree into one table
// per database name on standard output.
#include "programs/Mollrane/engine/collate_engine.h"

int main(int argc, char **argv) { return ZEB::run_collator(argc, argv); }
