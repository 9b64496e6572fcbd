#pragma once
// A splitter between controls that the user drags (VCL splitter between
// aligned panels) and a picture (VCL image) shown from an image file.

#include <string>
#include <vector>

#include "platform/forms/control.h"

class QSplitter;
class QLabel;

namespace platform::forms {

class Splitter : public Container_control {
public:
  enum class Orientation { side_by_side, one_above_another };
  explicit Splitter(Orientation orientation = Orientation::one_above_another);

  // Adds a pane after the others; a stretch above 0 lets it take what space
  // the form gains. (Panes are added this way, not by add.)
  void add_pane(Control &control, int stretch = 0);
  int pane_count() const;
  // The panes' sizes in pixels along the splitter, in the order added.
  std::vector<int> sizes() const;
  void set_sizes(const std::vector<int> &sizes);
  // As if the user dragged the handle before the pane (1 and on) to the
  // position; the panes' sizes afterwards.
  std::vector<int> move_handle(int pane, int position);
  // Raised after the user (or move_handle) moved a handle.
  Event<> on_moved;

private:
  QSplitter *splitter_;
};

class Image : public Control {
public:
  Image();
  // Shows the picture of an image file (PNG, BMP, JPEG ...); false, and the
  // picture cleared, when the file cannot be read as an image.
  bool load(const std::string &file_name);
  void clear();
  bool empty() const;
  // The picture's own size; 0 without a picture.
  int picture_width() const;
  int picture_height() const;
  // Stretched to the control's size (else shown at its own size, centred).
  void set_stretch(bool stretch);
  bool stretch() const;
  Event<> on_click;

protected:
  void mouse_pressed(int x, int y, Shift_state shift) override;

private:
  QLabel *label_;
};

}  // namespace platform::forms
