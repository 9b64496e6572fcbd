#pragma once
// Malquarrie's start: the host form, the editor form and the document, then the message loop.

#include "VD_suite/forms/editor_start.h"

namespace Malquarrie {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

}  // namespace Malquarrie
