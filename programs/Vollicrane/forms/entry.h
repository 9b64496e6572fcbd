#pragma once
// Vollicrane's start: the import window with its settings, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Vollicrane {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Vollicrane
