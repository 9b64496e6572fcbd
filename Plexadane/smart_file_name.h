#pragma once
// File and directory names of the bound-control package: the older library
// generation's names (orvex/OS/smart_file_name.h), with the file types an
// open dialog offers and the operations the package's file controls use.
// Names made relative or absolute are computed from the text and the current
// folder; the process's current folder is never changed.

#include <functional>
#include <string>
#include <vector>

#include "orvex/OS/smart_file_name.h"

namespace Plexadane {

// How the package starts programs: an argument vector, never a shell. Tests
// replace it to see the exact arguments. The names' own starts go through it.
using Program_starter = legacy::ORVEX::Program_starter;
Program_starter &program_starter();

}  // namespace Plexadane
