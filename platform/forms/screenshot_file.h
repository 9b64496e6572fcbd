#pragma once
// The one way a picture of a window or a box is written to a file: a name
// that holds anything but an older PNG image is kept, and the picture goes
// through a working file put in place once complete.

#include <functional>
#include <optional>
#include <string>

#include "platform/os/run_inputs.h"

namespace platform::forms {

// Why a screenshot may not take the name `path`: what is there is kept
// unless it is a PNG image (the open document, a file of any other kind, a
// FIFO, a device or a folder are never replaced). A link is no file of its
// own: one that names a file, or nothing, is replaced, and what it names is
// left alone; one that names a folder, a FIFO, a device or a socket is
// refused. None when the name is free or holds a PNG image.
std::optional<std::string> screenshot_refusal(const std::string &path);
// As above, and first whether `path` is one of the run's inputs, which a
// screenshot never replaces even when it is a PNG image.
std::optional<std::string> screenshot_refusal(const std::string &path, const os::Run_inputs &inputs);

// For a program's screenshot run, before anything is shown: why the name
// cannot take the shot (screenshot_refusal with the run's inputs); none once
// its folder is there, made where it is missing (a folder on the way that
// is there in other letter case is the one taken, as the save takes it).
std::optional<std::string> ready_for_screenshot(const std::string &path, const os::Run_inputs &inputs);

// Saves a screenshot through a working file beside the name (made anew, no
// link followed) that `save_png` writes, put in place once complete (where
// the name as written is itself a file of the same bytes, it is left as it
// is); false with the cause.
bool save_screenshot(const std::string &path, const std::function<bool(const std::string &)> &save_png,
                     std::string &cause);

}  // namespace platform::forms
