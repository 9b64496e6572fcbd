/*
 * Hands out the older library's program starter itself, not a copy.
 */
#include "Plexadane/smart_file_name.h"

namespace Plexadane {

Program_starter &program_starter() { return legacy::ORVEX::program_starter(); }

}  // namespace Plexadane
