#pragma once
// The option set of the file converters: the common console options with
// the converters' defaults.
#include "orvex/command/arguments.h"

namespace VD {

class Conversion_arguments : public ORVEX::Arguments {
public:
  // Verbosity 2, so that the engines' progress lines are written.
  Conversion_arguments() { verbosity = 2; }
};

}  // namespace VD
