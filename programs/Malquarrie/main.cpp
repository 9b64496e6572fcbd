// The biomatter editor: edits one biomatter file ("*.VD_biomatter", an
// organic residue or manure) in the suite's parameter-file window. Without a
// file it asks for one among the recently used biomatter files; Cancel ends
// it with exit status 1, writing nothing.
//
//   Malquarrie [biomatter file] [--screenshot <file.png>]
//
// With --screenshot it saves what the display shows of the window once it is
// up, and ends (without saving the file); without a file that window is the
// recent-file selector, and nothing is chosen.

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "programs/Malquarrie/forms/editor_entry.h"

int main(int argc, char **argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  if (const auto answered =
          platform::forms::answer_editor_command_line(platform::forms::read_editor_command_line(arguments),
                                                      "Malquarrie [biomatter file] [--screenshot <file.png>]"))
    return *answered;
  platform::forms::ensure_application(argc, argv);
  return Malquarrie::run_editor(arguments);
}
