#include "programs/Zindrellow/forms/cpf_form.h"

#include <filesystem>
#include <optional>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/os/file_system.h"

namespace Zindrellow {

namespace forms = platform::forms;
using Kind = forms::Bit_button::Kind;

namespace {

class Progress_of_bar : public Progress {
public:
  explicit Progress_of_bar(forms::Progress_bar &bar) : bar(bar) {}
  void set_maximum(int maximum) override { bar.set_range(0, maximum); }
  void step() override { bar.step_it(); }

private:
  forms::Progress_bar &bar;
};

}  // namespace

TCPF_form::TCPF_form(const VD::Suite_Directory &suite, std::ostream &log)
    : Form("Crop production function:"),
      views({}, Arrangement::horizontal),
      buttons({}, Arrangement::horizontal),
      // Its handler closes the form, after the model run under way when a run
      // goes on (a Close kind would close the form at once).
      close_button(Kind::custom, "Close"),
      CPF_abort_button(Kind::abort, "Abort"),
      run_CPF_button(Kind::custom, "Run"),
      aborting_message("Aborting: please wait for current  run to finish"),
      clearing_label("Clearing previous runs"),
      suite(suite),
      log(log) {
  set_name("CPF_form");
  set_client_size(646, 379);
  set_position(Position::screen_center);
  // The window takes Abort and Close while a model runs (Run is hidden and a
  // run in progress starts no other); a quit meanwhile fails that model run
  // and starts no further level.
  run_program = [this](const std::vector<std::string> &argv, const std::string &working_folder) {
    const std::optional<int> status = forms::run_program_waiting_enabled(argv, working_folder);
    if (forms::program_wait_quit()) abort_requested = true;
    return status;
  };

  views.set_name("views");
  views.set_bevel(forms::Panel::Bevel::none);
  CPF_dirlistbox.set_name("CPF_dirlistbox");
  CPF_dirlistbox.set_size(289, 313);
  CPF_dirlistbox.set_folders_only(true);
  // No root line: the root folder itself is not shown, and its folders keep
  // their expand marks.
  CPF_dirlistbox.set_auto_expand_delay(2000);
  CPF_dirlistbox.set_drag_drop(true);
  CPF_filelistbox.set_name("CPF_filelistbox");
  CPF_filelistbox.set_size(345, 313);
  CPF_filelistbox.set_mask("*.xls;*.htm");
  CPF_filelistbox.set_icon_view(true);
  CPF_filelistbox.set_multi_select(true);
  CPF_filelistbox.set_drag_drop(true);
  views.add(CPF_dirlistbox, 289);
  views.add(CPF_filelistbox, 345);
  add(views, 1);

  // What went wrong, in red; hidden while there is nothing to say.
  messages_label.set_name("messages_label");
  messages_label.set_word_wrap(true);
  messages_label.set_font_color(forms::Color(0x0000C0));
  messages_label.set_visible(false);
  add(messages_label);

  buttons.set_name("buttons");
  buttons.set_bevel(forms::Panel::Bevel::none);
  close_button.set_name("close_button");
  close_button.set_size(81, 25);
  CPF_abort_button.set_name("CPF_abort_button");
  CPF_abort_button.set_size(81, 25);
  // Abort ends the runs, not the program.
  CPF_abort_button.set_modal_result(forms::Modal_result::none);
  CPF_abort_button.set_visible(false);
  run_CPF_button.set_name("run_CPF_button");
  run_CPF_button.set_size(75, 25);
  run_CPF_button.set_visible(false);
  aborting_message.set_name("aborting_message");
  aborting_message.set_font_height(12);
  aborting_message.set_font_bold(true);
  aborting_message.set_visible(false);
  clearing_label.set_name("clearing_label");
  clearing_label.set_font_height(14);
  clearing_label.set_visible(false);
  sim_run_progressbar.set_name("sim_run_progressbar");
  sim_run_progressbar.set_size(273, 25);
  sim_run_progressbar.set_minimum_width(273);  // the layout would squeeze it to its own small width
  sim_run_progressbar.set_range(0, 100);
  sim_run_progressbar.set_visible(false);
  buttons.add(close_button);
  buttons.add(CPF_abort_button);
  buttons.add(run_CPF_button);
  buttons.add_stretch();
  buttons.add(sim_run_progressbar);
  // The two notices above the buttons, over the form's width (the designed
  // places overlap the buttons and the progress bar).
  add(aborting_message);
  add(clearing_label);
  add(buttons);

  // The tree's folder is the list's.
  CPF_dirlistbox.on_change = [this] {
    const std::string folder = CPF_dirlistbox.selected_path();
    if (!folder.empty()) CPF_filelistbox.set_root(folder);
  };
  run_CPF_button.on_click = [this] { run_CPF_buttonClick(); };
  CPF_abort_button.on_click = [this] { CPF_abort_button_onclick(); };
  // Close during a run ends the program once the model run under way has ended.
  close_button.on_click = [this] {
    if (!running_) {
      close();
      return;
    }
    close_requested_ = true;
    CPF_abort_button_onclick();
  };
  on_show = [this] { FormActivate(); };
  // Escape and the close box ask before they stop a model run under way.
  on_close_query = [this](bool &allow) { allow = stop_asked(); };
}

bool TCPF_form::stop_asked() {
  if (!running_) return true;
  if (forms::message_box("A model run is under way: stop it?", caption(), forms::Message_buttons::yes_no) !=
      forms::Modal_result::yes)
    return false;
  // The run under way ends at once, no further run starts, and the form
  // closes once the runs have unwound.
  close_requested_ = true;
  CPF_abort_button_onclick();
  forms::cancel_program_wait();
  return false;
}

TCPF_form::~TCPF_form() = default;

void TCPF_form::bind_scenario(const std::string &scenario_file) {
  // The scenario's folders are made when a run starts, not here.
  scenario_directory.reset();
  const std::string caption = "Crop production function:" + scenario_file;
  set_caption(caption);
  forms::set_application_title(caption);
  scenario_filename.set(scenario_file);
}

void TCPF_form::show_message(const std::string &message) {
  std::string text = messages_label.caption();
  if (!text.empty()) text += "\n";
  messages_label.set_caption(text + message);
  messages_label.set_visible(true);
}

void TCPF_form::root_views_at(const std::string &folder) {
  CPF_dirlistbox.set_root(folder);
  CPF_filelistbox.set_root(folder);
}

bool TCPF_form::clear_previous_runs() {
  if (scenario_filename.text().empty()) {
    show_message("No scenario is bound: nothing is run.");
    failed_ = true;
    return false;
  }
  scenario_directory = scenario_directory_of(scenario_filename.text());
  // The views show the folder that holds the scenario while its CPF folder goes.
  root_views_at(scenario_directory->containing_folder.text());
  clearing_label.set_visible(true);
  forms::process_messages();
  std::string why;
  const bool cleared = trash_below(scenario_directory->text(), scenario_directory->CPF.text(), why);
  if (!cleared) {
    const std::string message = scenario_directory->CPF.text() + ": " + why + "; nothing is run";
    log << "Zindrellow: " << message << std::endl;
    show_message(message);
  }
  std::string failed;
  const bool made = cleared && platform::os::make_directories(scenario_directory->CPF_water.text(), &failed);
  if (cleared && !made) {
    const std::string message =
        failed + ": the folder cannot be made: " + platform::os::last_failure().text + "; nothing is run";
    log << "Zindrellow: " << message << std::endl;
    show_message(message);
  }
  clearing_label.set_visible(false);
  if (!made) {
    failed_ = true;
    return false;
  }
  root_views_at(scenario_directory->CPF_water.text());
  return true;
}

void TCPF_form::FormActivate() {
  if (activated_) return;
  activated_ = true;
  // After the window has been painted.
  forms::run_after(0, [this] { run_CPF_buttonClick(); });
}

void TCPF_form::run_CPF_buttonClick() {
  if (running_) return;
  running_ = true;
  // The exit status tells of the last run.
  failed_ = false;
  messages_label.set_caption("");
  messages_label.set_visible(false);
  Crop_production_function_simulation simulation(scenario_filename.text(), suite, log);
  simulation.run_program = run_program;
  simulation.process_messages = [] { forms::process_messages(); };
  simulation.on_message = [this](const std::string &message) { show_message(message); };
  // The scenario, the model and what to run are known before anything is made.
  if (const std::optional<std::string> refused =
          scenario_filename.text().empty() ? std::nullopt : simulation.refusal()) {
    log << "Zindrellow: " << *refused << std::endl;
    show_message(*refused);
    failed_ = true;
  } else if (clear_previous_runs()) {
    sim_run_progressbar.set_range(0, 16);
    sim_run_progressbar.set_position(0);
    sim_run_progressbar.set_step(1);
    sim_run_progressbar.set_visible(true);
    CPF_abort_button.set_visible(true);
    run_CPF_button.set_visible(false);
    abort_requested = false;
    Progress_of_bar progress(sim_run_progressbar);
    if (!simulation.run(abort_requested, progress)) failed_ = true;
    root_views_at(scenario_directory->CPF_water.text());
  }
  sim_run_progressbar.set_visible(false);
  CPF_abort_button.set_visible(false);
  aborting_message.set_visible(false);
  run_CPF_button.set_visible(true);
  running_ = false;
  if (close_requested_) close();
}

void TCPF_form::CPF_abort_button_onclick() {
  abort_requested = true;
  aborting_message.set_visible(true);
}

}  // namespace Zindrellow
