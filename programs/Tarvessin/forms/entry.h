#pragma once
// Tarvessin's start: the host form, the interpolation form and the response file, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Tarvessin {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Tarvessin
