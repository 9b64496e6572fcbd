#pragma once
// Kestrane's start: the host form, the project form and the project, then the message loop and the suite launcher.

#include "VD_suite/forms/editor_start.h"

namespace Kestrane {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Kestrane
