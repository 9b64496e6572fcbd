#pragma once
// Ambrovel's start: the host form, the scenario form and the scenario, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Ambrovel {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Ambrovel
