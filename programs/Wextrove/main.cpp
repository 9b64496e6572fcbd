// Wextrove: daily climate grids of a subset service into ZEB weather
// databases, one per point.
#include "programs/Wextrove/engine/wextrove_program.h"

int main(int argc, char **argv) { return Quentrel::Database::run(argc, argv); }
