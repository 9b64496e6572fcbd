#pragma once
// Pomaretto's start: the generator's window on the management folder, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Pomaretto {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Pomaretto
