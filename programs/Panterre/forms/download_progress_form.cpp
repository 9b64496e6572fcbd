/*
 * Shows the state of a download as captions and two bars, and carries the user's wish to stop back
 * to the downloader. `show_transfer` is called for each report: it fills the window and answers
 * false once Cancel or the window's close has set the shared flag. The flag lasts until the window
 * is shown again after being hidden, so `finish` ends one round and the next report begins
 * another.
 */
#include "programs/Panterre/forms/download_progress_form.h"

#include <cmath>
#include <cstdio>

namespace Panterre {

// The unit is chosen before rounding: 1572864 bytes give "1.5 MB", while 1048575, one short of a
// megabyte, gives "1024 KB".
std::string byte_text(double bytes) {
  char text[32];
  if (bytes >= 1024.0 * 1024.0)
    std::snprintf(text, sizeof text, "%.1f MB", bytes / (1024.0 * 1024.0));
  else if (bytes >= 1024.0)
    std::snprintf(text, sizeof text, "%.0f KB", bytes / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.0f bytes", bytes);
  return text;
}

std::string duration_text(double seconds) {
  // Rounded to whole seconds before the split, so 59.6 becomes "1:00" and not "0:60". Zero and
  // negative times give "0:00".
  const long whole = seconds > 0 ? std::lround(seconds) : 0;
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

namespace {

// Per mille of a part of a whole (0 when the whole is not known).
int per_mille(std::uint64_t part, std::uint64_t whole) {
  // The part is capped at the whole, so a bar cannot pass 1000 when more arrives than was
  // announced. 150000 of 300000 gives 500.
  return whole == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(part, whole) * 1000 / whole);
}

}  // namespace

Tform_download_progress::Tform_download_progress() : forms::Form("Downloading") {
  set_name("form_download_progress");
  set_client_size(520, 200);
  const std::pair<forms::Control *, const char *> names[] = {
      {&label_file, "label_file"},       {&label_from, "label_from"},           {&label_to, "label_to"},
      {&progress_file, "progress_file"}, {&label_bytes, "label_bytes"},         {&progress_step, "progress_step"},
      {&label_rate, "label_rate"},       {&label_time_left, "label_time_left"}, {&label_elapsed, "label_elapsed"},
      {&button_cancel, "button_cancel"},
  };
  for (const auto &[control, name] : names) control->set_name(name);
  // The addresses and paths are long: cut to the window, whole in their hints.
  for (forms::Label *value : {&label_from, &label_to}) value->set_elided(true);
  // The range matches the results of `per_mille`; change both together.
  for (forms::Progress_bar *bar : {&progress_file, &progress_step}) bar->set_range(0, 1000);
  int row = 0;
  // A null caption leaves the first column empty but still takes a row: the byte count is in row
  // 4, under the file's bar in row 3.
  for (const auto &[caption, value] : {std::pair<forms::Label *, forms::Control *>{&label_file_caption, &label_file},
                                       {&label_from_caption, &label_from},
                                       {&label_to_caption, &label_to},
                                       {&label_progress_caption, &progress_file},
                                       {nullptr, &label_bytes},
                                       {nullptr, &progress_step},
                                       {&label_rate_caption, &label_rate},
                                       {&label_time_left_caption, &label_time_left},
                                       {&label_elapsed_caption, &label_elapsed}}) {
    if (caption) panel_fields.add(*caption, row, 0);
    panel_fields.add(*value, row++, 1);
  }
  panel_buttons.add_stretch();
  panel_buttons.add(button_cancel);
  add(panel_fields, 1);
  add(panel_buttons);
  // The handlers just set the flag; the transfer ends when the downloader next sees false.
  button_cancel.on_click = [this] { cancel_requested_ = true; };
  on_close = [this] { cancel_requested_ = true; };
}

bool Tform_download_progress::show_transfer(const Transfer_state &state) {
  if (!visible()) {
    cancel_requested_ = false;
    show();
  }
  label_file.set_caption(std::to_string(state.number) + " of " + std::to_string(state.count));
  label_from.set_caption(state.url);
  label_to.set_caption(state.target.string());
  progress_file.set_position(per_mille(state.file.received, state.file.expected));
  progress_step.set_position(per_mille(state.step_received, state.step_expected));
  label_bytes.set_caption(byte_text(double(state.file.received)) +
                          (state.file.expected ? " of " + byte_text(double(state.file.expected)) : std::string()));
  // An average over the elapsed time. At zero seconds the rate is 0, which avoids a division by
  // zero.
  const double rate = state.elapsed_seconds > 0 ? double(state.file.received) / state.elapsed_seconds : 0.0;
  label_rate.set_caption(byte_text(rate) + "/s");
  // The sizes are unsigned, so a subtraction with more received than expected would wrap to a huge
  // number; "-" is shown then, and for an unknown size or no rate. Example: 100000 of 300000 bytes
  // in 2 seconds is 50000 a second, "49 KB/s", with "0:04" left.
  const bool known = rate > 0 && state.file.expected >= state.file.received && state.file.expected > 0;
  label_time_left.set_caption(known ? duration_text(double(state.file.expected - state.file.received) / rate) : "-");
  label_elapsed.set_caption(duration_text(state.elapsed_seconds));
  return !cancel_requested_;
}

void Tform_download_progress::finish() { hide(); }

}  // namespace Panterre
