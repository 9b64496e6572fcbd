#pragma once
// Tollimer's start: the calibrator's window, then the message loop, in the suite's simulation paths.

#include "VD_suite/forms/editor_start.h"

namespace Tollimer {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Tollimer
