// Quimbert: downloads the daily weather of the reclamation agency's stations
// and writes it through a tabular format description into a workbook.
#include "programs/Quimbert/engine/usbr_met_engine.h"

int main(int argc, char **argv) { return USBR::met::run(argc, argv); }
