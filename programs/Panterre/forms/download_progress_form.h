#pragma once
// The progress of the downloads of a run: the file, "of" the count, from
// where to where, its progress and the step's, the transfer rate, the time
// left and the time gone, and Cancel.

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "programs/Panterre/engine/update.h"

namespace Panterre {

namespace forms = platform::forms;

class Tform_download_progress : public forms::Form {
public:
  Tform_download_progress();

  // Shows the state (the window first shown when hidden, Cancel forgotten);
  // false once the user has asked to cancel.
  bool show_transfer(const Transfer_state &state);
  // The downloads have ended: the window is hidden.
  void finish();
  bool cancel_requested() const { return cancel_requested_; }

  forms::Panel panel_fields{{}, Arrangement::grid};
  forms::Label label_file_caption{"File :"};
  forms::Label label_file;
  forms::Label label_from_caption{"from"};
  forms::Label label_from;
  forms::Label label_to_caption{"to"};
  forms::Label label_to;
  forms::Label label_progress_caption{"Progress :"};
  forms::Progress_bar progress_file;
  forms::Label label_bytes;
  forms::Progress_bar progress_step;
  forms::Label label_rate_caption{"Transfer rate :"};
  forms::Label label_rate;
  forms::Label label_time_left_caption{"Estimated time left :"};
  forms::Label label_time_left;
  forms::Label label_elapsed_caption{"Elapsed time :"};
  forms::Label label_elapsed;
  forms::Panel panel_buttons{{}, Arrangement::horizontal};
  forms::Button button_cancel{"Cancel"};

private:
  bool cancel_requested_ = false;
};

// "1.5 MB", "12 KB", "100 bytes".
std::string byte_text(double bytes);
// "0:07", "12:05", "1:02:03".
std::string duration_text(double seconds);

}  // namespace Panterre
