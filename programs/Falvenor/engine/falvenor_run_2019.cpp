#include <iostream>

#include "orvex/command/command_options_data_source.h"
#include "programs/Falvenor/engine/falvenor_run.h"
#include "zeb/convert/convertor_arguments.h"
#include "zeb/convert/falvenor_convertor.h"

namespace falvenor {

int run_2019(int argc, char **argv) {
  ORVEX::Command_options_data_source words(argc, argv);
  ZEB::Convertor_arguments arguments;
  words.get(arguments);
  Falvenor_convertor convertor(arguments, std::cerr, std::cerr);
  return convertor.convert() == 0 && !convertor.error ? 0 : 1;
}

}  // namespace falvenor
