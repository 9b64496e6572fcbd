#pragma once
// The run controller's one form: the result folders and files of the crop
// production function runs, Close, Abort and Run, the progress of the runs
// and what went wrong. A run starts by itself when the form is first shown.

#include <memory>
#include <ostream>
#include <string>

#include "Verdano/source/older_scenario_directory.h"
#include "orvex/OS/smart_file_name.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/controls.h"
#include "platform/forms/file_controls.h"
#include "platform/forms/form.h"
#include "programs/Zindrellow/engine/crop_production_function_simulation.h"

namespace Zindrellow {

class TCPF_form : public platform::forms::Form {
public:
  // Messages go to the log stream (standard error) and onto the form.
  TCPF_form(const VD::Suite_Directory &suite, std::ostream &log);
  ~TCPF_form() override;

  // Once, before the form is shown: the scenario, the caption and the
  // application's title (nothing is made).
  void bind_scenario(const std::string &scenario_file);
  // Moves the scenario's CPF folder to the trash and makes CPF/water again;
  // false, with a message, when that cannot be done (nothing is then run).
  bool clear_previous_runs();

  void FormActivate();
  void run_CPF_buttonClick();
  void CPF_abort_button_onclick();
  void CPF_filelistbox_ondblclick() {}

  // Whether the last run failed (the program then ends with status 1).
  bool failed() const { return failed_; }
  bool running() const { return running_; }
  // The messages shown, one a line.
  std::string messages() const { return messages_label.caption(); }

  bool abort_requested = false;
  legacy::ORVEX::File_name scenario_filename;
  std::unique_ptr<legacy::Verdano::Verdano_scenario_directory> scenario_directory;
  // How the model is started and waited for (the forms layer's wait, which
  // keeps the windows painted; tests put a stand-in here).
  Crop_production_function_simulation::Program_runner run_program;

  platform::forms::Panel views;
  platform::forms::Shell_tree_view CPF_dirlistbox;
  platform::forms::Shell_list_view CPF_filelistbox;
  platform::forms::Label messages_label;
  platform::forms::Panel buttons;
  platform::forms::Bit_button close_button;
  platform::forms::Bit_button CPF_abort_button;
  platform::forms::Bit_button run_CPF_button;
  platform::forms::Label aborting_message;
  platform::forms::Label clearing_label;
  platform::forms::Progress_bar sim_run_progressbar;

private:
  void show_message(const std::string &message);
  // Whether the form may close now: while a model runs, only when the user
  // agrees to stop it (the form then closes once the run has ended).
  bool stop_asked();
  void root_views_at(const std::string &folder);

  const VD::Suite_Directory &suite;  // not owned
  std::ostream &log;
  bool activated_ = false;
  bool running_ = false;
  bool close_requested_ = false;
  bool failed_ = false;
};

}  // namespace Zindrellow
