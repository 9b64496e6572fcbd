#pragma once
// Translation of a form's captions into a language, one caption per call: the
// form's translation timer calls it on every tick, so the captions of a form
// change one by one. Texts users typed or controls show for their values are
// never touched.

#include <string>

#include "orvex/application/translations_phrases.h"
#include "platform/forms/control.h"

namespace ORVEX {

// With no phrase list: 0 and nothing changes. Otherwise replaces the first
// caption below the window (in the walk's order) that is the base text of a
// phrase with a text in the language (the code is cut to 99 characters), and
// answers 1.
int translate_child_window_captions(platform::forms::Control &window, const char *language,
                                    const Translations_phrases *phrases);
// The same for every caption below the window with a text in the language;
// the number replaced.
int translate_all_child_window_captions(platform::forms::Control &window, const char *language,
                                        const Translations_phrases *phrases);

}  // namespace ORVEX
