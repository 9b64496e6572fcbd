#pragma once
// Corbellane's start: the project's results in the viewer's window, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Corbellane {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Corbellane
