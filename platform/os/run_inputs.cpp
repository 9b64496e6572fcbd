/*
 * Gathers the names of a run's inputs and tells whether an output is one of them; both
 * constructors go through add, so no empty name reaches the list that refusal compares.
 */
#include "platform/os/run_inputs.h"

#include "platform/os/file_system.h"

#include <utility>

namespace platform::os {

Run_inputs::Run_inputs(std::initializer_list<std::string> files) {
  for (const std::string &file : files) add(file);
}

Run_inputs::Run_inputs(std::vector<std::string> files) {
  for (std::string &file : files) add(file);
}

Run_inputs Run_inputs::none(std::string reason) {
  Run_inputs made;
  made.reason = std::move(reason);
  return made;
}

void Run_inputs::add(const std::string &file) {
  if (!file.empty()) inputs.push_back(file);
}

std::optional<std::string> Run_inputs::refusal(const std::string &output) const {
  for (const std::string &input : inputs)
    if (same_file(output, input)) return "it is the run's input " + input + " (they are the same file)";
  // An empty list ends here at once, so none() refuses no output.
  return std::nullopt;
}

}  // namespace platform::os
