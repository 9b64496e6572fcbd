#pragma once
// The running tool's verbosity for the log lines of the point loaders.

#include <cstdint>

#include "orvex/command/arguments.h"

namespace geodesy {

// 0 while no tool's options record is set.
inline uint8_t global_verbosity() { return ORVEX::global_arguments ? ORVEX::global_arguments->verbosity : 0; }

}  // namespace geodesy
