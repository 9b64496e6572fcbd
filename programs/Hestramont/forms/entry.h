#pragma once
// Hestramont's start: the database chosen and the export window, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Hestramont {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Hestramont
