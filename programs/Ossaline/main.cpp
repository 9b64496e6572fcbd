// Ossaline: downloads the daily values of stream gauges from the water-data
// service and writes them through a tabular format description.
#include "programs/Ossaline/engine/nwis_import_engine.h"

int main(int argc, char **argv) { return USGS::NWIS::run(argc, argv); }
