#pragma once
// Brunnick's start: the host form, the soil form and the soil file, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Brunnick {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Brunnick
