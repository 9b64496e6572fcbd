#pragma once
// Sorrivane's start: the host form, the report format form and the report format file, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Sorrivane {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Sorrivane
