// Pellivant: converts SALUS weather XML files ("*.wdb.xml") into ZEB weather
// databases, one per station.
#include "programs/Pellivant/engine/salus_import_engine.h"

int main(int argc, char **argv) { return SALUS::run(argc, argv); }
