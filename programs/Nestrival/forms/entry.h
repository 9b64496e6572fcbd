#pragma once
// Nestrival's start: the database in the editor's window, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Nestrival {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Nestrival
