#pragma once
// Vollicrane's start: the import window with its settings, then the message loop.

#include "VD_suite/forms/editor_start.h"
#include "convert/nimbrel_settings.h"
#include "orvex/application/parameters_directory.h"

namespace Vollicrane {

// The program as the suite's start runs it (VD_suite::run_graphical_program).
extern const VD_suite::Editor_start start;

// Saves the settings as the wizard does after each run and at its end, the
// database and location names made absolute ("<...>" names as they are);
// false when the settings file could not be written.
bool save_settings(const ORVEX::OS_FS::Application_data_directory &folder, Nimbrel_Settings &settings);

}  // namespace Vollicrane
