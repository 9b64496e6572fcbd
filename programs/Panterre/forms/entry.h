#pragma once
// The installer's start: the installer's window and the message loop, or the file types' registration without a window.

#include "VD_suite/forms/editor_start.h"

namespace Panterre {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Panterre
