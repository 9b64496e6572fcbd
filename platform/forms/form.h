#pragma once
// A form: a top-level window, a modal dialog (show_modal answers the modal
// result) or a borderless child embedded in a container of another form.

#include <optional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/os/run_inputs.h"

class QDialog;

namespace platform::forms {

class Form : public Container_control {
public:
  enum class Position { designed, screen_center };
  explicit Form(const std::string &caption = {}, Arrangement arrangement = Arrangement::vertical);
  ~Form() override;

  // The form that holds the control (the nearest Form up its containers).
  static Form *of(const Control &control);

  void set_caption(const std::string &caption);
  std::string caption() const;
  void set_client_size(int width, int height);
  // Grows the window to the size its contents ask for (show keeps it
  // within the screen).
  void grow_to_contents();
  // The window's place on the screen and its size (VCL Left, Top, Width, Height).
  int left() const;
  int top() const;
  void set_bounds(int left, int top, int width, int height);
  void set_position(Position position);
  // Shows the form; a window is made to fit the screen's available area
  // (its contents must scroll where they need more) and, when its position
  // is screen_center, centred at the size it shows with.
  void show();
  void hide();
  void close();
  // Shows the form modally and answers how it was closed. While a dialog
  // hook is installed (tests), the hook drives the form instead of a person.
  Modal_result show_modal();
  bool is_modal() const { return modal_; }
  // Setting a result other than none closes a modal form, and also a
  // shown non-modal form (as VCL does for the main form's Close buttons).
  void set_modal_result(Modal_result result);
  Modal_result modal_result() const { return result_; }
  // Puts the form into a container of another form, borderless, filling it.
  void embed_in(Container_control &container);
  // With key_preview the form sees every key first (on_key_press,
  // on_key_down of the form).
  void set_key_preview(bool preview);
  // Moves the input focus to the next control of the form that takes it by
  // the Tab key (VCL SelectNext); false when there is none.
  bool focus_next_control();
  // The PNG files below are written as a screenshot is: into a working file
  // made anew beside the name, then put in its place, so that a link at the
  // name is replaced (what it names is left alone); a file that holds the
  // same image already is left as it is. An existing entry there
  // that is no PNG image (a document, a FIFO, a folder) is never replaced:
  // false then, and false when the image cannot be written.
  // Renders the form as it would show (laid out at its size) to a PNG file.
  bool render_png(const std::string &path);
  // Saves what the display shows of the form's window (frame included);
  // false with the cause.
  bool save_screen_png(const std::string &path, std::string &cause);
  bool save_screen_png(const std::string &path);
  // How long a program's --screenshot option waits before it saves: its
  // window is up and laid out by then.
  static constexpr int screenshot_delay_ms = 2500;
  // For a program's --screenshot option, called before the form is shown,
  // and so also before its document is read: `delay_ms` later it saves what
  // the display shows of the window to `path` (its folder made first), the
  // window moved to the screen's corner a second before. While the form is
  // not shown (a message box shown during loading waits for an answer) it
  // saves the whole screen. Then it ends the event loops with
  // screenshot_status(): 0, or 1 after naming the file and the cause on the
  // program's error stream (set_program_messages). A name that is one of the
  // run's `inputs` (the document the program opens, by its name or through a
  // link, even when it is a PNG image) or that holds an entry that is no PNG
  // image (any other file, a FIFO) is refused so at once, before the window
  // shows: the status is 1 from the call on and the loops end when they
  // start. It is asked again when the screenshot is saved. An empty path
  // takes none.
  void quit_after_screenshot(const std::string &path, os::Run_inputs inputs, int delay_ms = screenshot_delay_ms);
  // Once the screenshot is taken, the program's exit status (a loading
  // that went on after it should end the program with it).
  std::optional<int> screenshot_status() const { return screenshot_status_; }

  Event<> on_show;
  // Asked before the user closes the form by its close box or by Escape (not
  // by close()): a handler that sets allow to false keeps the form open.
  Event<bool &> on_close_query;
  // As the close box or Escape would: whether the form closed.
  bool close_as_the_user_does();
  Event<> on_close;
  // A control of the form took the input focus (VCL SetFocusedControl).
  Event<Control &> on_control_focused;

private:
  void fit_to_screen();
  QDialog *dialog_;
  Position position_ = Position::designed;
  Modal_result result_ = Modal_result::none;
  bool modal_ = false;
  std::optional<int> screenshot_status_;
  bool embedded_ = false;
  bool closing_by_program_ = false;
};

}  // namespace platform::forms
