#include "Plexadane/translator_windows.h"

#include "platform/forms/caption_translation.h"

namespace ORVEX {

int translate_child_window_captions(platform::forms::Control &window, const char *language,
                                    const Translations_phrases *phrases) {
  if (!phrases) return 0;
  const std::string code = std::string(language ? language : "").substr(0, 99);
  platform::forms::translate_first_caption(window, [&](const std::string &caption) -> const char * {
    const Translation *phrase = phrases->find_phrase(caption);
    return phrase ? phrase->get_translation(code) : nullptr;
  });
  return 1;
}

}  // namespace ORVEX
