/*
 * Turns a phrase list into a look-up function and hands it to the forms library, which walks the
 * window's controls and replaces captions; a caption without a phrase in the list gets a null
 * answer.
 */
#include "Plexadane/translator_windows.h"

#include "platform/forms/caption_translation.h"

namespace ORVEX {

namespace {

// The look-up of a caption's text in the language (the code cut to 99 characters).
platform::forms::Caption_lookup phrase_lookup(const char *language, const Translations_phrases *phrases) {
  const std::string code = std::string(language ? language : "").substr(0, 99);
  // Holds its own copy of the code but only the pointer to the phrases, which must outlive the
  // look-up.
  return [code, phrases](const std::string &caption) -> const char * {
    const Translation *phrase = phrases->find_phrase(caption);
    return phrase ? phrase->get_translation(code) : nullptr;
  };
}

}  // namespace

int translate_child_window_captions(platform::forms::Control &window, const char *language,
                                    const Translations_phrases *phrases) {
  if (!phrases) return 0;
  platform::forms::translate_first_caption(window, phrase_lookup(language, phrases));
  return 1;
}

int translate_all_child_window_captions(platform::forms::Control &window, const char *language,
                                        const Translations_phrases *phrases) {
  if (!phrases) return 0;
  return platform::forms::translate_all_captions(window, phrase_lookup(language, phrases));
}

}  // namespace ORVEX
