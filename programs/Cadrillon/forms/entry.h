#pragma once
// Cadrillon's start: the host form, the rotation form and the rotation file, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Cadrillon {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Cadrillon
