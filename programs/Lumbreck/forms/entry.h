#pragma once
// Lumbreck's start: the wizard's window, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Lumbreck {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Lumbreck
