#pragma once
// The files a run reads, so that none of its outputs replaces one of them.
// Every writer of a run's output asks here before it writes anything: the
// database door, the text exports, a save under a new name.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace platform::os {

class Run_inputs {
public:
  // The run's inputs; an empty name is no input and is left out.
  Run_inputs(std::initializer_list<std::string> files);
  explicit Run_inputs(std::vector<std::string> files);
  // A run that reads no file of its own: the reason is what is said instead
  // of a list, so that "no inputs" is never left out by mistake.
  static Run_inputs none(std::string reason);

  void add(const std::string &file);
  const std::vector<std::string> &files() const { return inputs; }
  const std::string &reason_for_none() const { return reason; }

  // Why `output` may not be written: it is the same file as one of the
  // inputs (device and inode: through a link, a hard link or the suite's
  // letter-case folding): "it is the run's input F (they are the same
  // file)"; none when it is none of them, or does not exist yet.
  std::optional<std::string> refusal(const std::string &output) const;

private:
  Run_inputs() = default;
  std::vector<std::string> inputs;
  std::string reason;
};

}  // namespace platform::os
