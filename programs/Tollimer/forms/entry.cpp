#include "programs/Tollimer/forms/entry.h"

#include <ostream>

#include "VD_suite/forms/editor_start.h"
#include "platform/forms/application.h"
#include "programs/Tollimer/engine/simulation_paths.h"
#include "programs/Tollimer/engine/vd_suite_paths.h"
#include "programs/Tollimer/forms/calibrator_forms.h"

namespace Tollimer {

namespace {

const char *const usage = "Tollimer [calibration file] [--screenshot <file.png>]";

// The suite's and the simulation's paths of the run, given up however it ends.
struct Run_paths {
  Run_paths(const std::string &program_path, std::ostream &errors) {
    create_suite_paths(program_path);
    start_simulation_paths(4, 12, 18, "VD_suite").errors = &errors;
  }
  ~Run_paths() {
    stop_simulation_paths();
    delete_suite_paths();
  }
  Run_paths(const Run_paths &) = delete;
  Run_paths &operator=(const Run_paths &) = delete;
};

int calibrate(VD_suite::Editor_session &session) {
  const Run_paths paths(session.program_path, session.errors);
  Tcrop_calibration_form form;
  if (session.line.documents.size() == 1) form.open_calibration_file(session.line.documents.front());
  session.take_screenshot(form);
  form.show();
  // The standalone flow runs once the window is up.
  platform::forms::run_after(0, [&form] { form.check_default_type(); });
  return session.run(form);
}

}  // namespace

const VD_suite::Editor_start start{.program = "Tollimer", .usage = usage, .run = calibrate};

}  // namespace Tollimer
