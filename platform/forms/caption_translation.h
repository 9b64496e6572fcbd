#pragma once
// One step of the caption translation of a form: the controls below a root
// are visited depth first in the order they were created, and of each only
// its captions are read (labels, buttons, check boxes, radio items, group box
// titles, tab texts, embedded forms' titles, hints); edit and memo contents,
// list items and grid cells are never read or changed. The first caption for
// which the look-up has a text is replaced, and the walk stops.

#include <functional>
#include <string>

#include "platform/forms/control.h"

namespace platform::forms {

// The translation of a caption, or null to leave it. Captions longer than
// 4999 bytes are looked up by their first 4999.
using Caption_lookup = std::function<const char *(const std::string &caption)>;

// Whether a caption was replaced.
bool translate_first_caption(Control &root, const Caption_lookup &lookup);
// Every caption for which the look-up has a text is replaced, in one walk;
// the number replaced.
int translate_all_captions(Control &root, const Caption_lookup &lookup);
// Every caption the walk would visit, in its order (for inspection).
std::vector<std::string> captions_in_walk_order(Control &root);

}  // namespace platform::forms
