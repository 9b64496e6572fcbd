#pragma once
// An output text file written beside its target and put in the target's
// place only when complete, so that an old file stays whole until then. A
// device or a pipe as target is written in place.

#include <fstream>
#include <ostream>
#include <string>

namespace ORVEX {

class Replacing_file {
public:
  // Opens the file beside the target; a failure is reported on the log
  // stream with the file and the reason, and the stream then takes nothing.
  Replacing_file(std::string target, std::ostream &log);
  // Without `complete`, the file beside the target is removed.
  ~Replacing_file();
  Replacing_file(const Replacing_file &) = delete;
  Replacing_file &operator=(const Replacing_file &) = delete;

  std::ostream &stream() { return stream_; }
  // Closes the file and renames it over the target; false (reported, the
  // target untouched) when it could not be opened or written or renamed.
  // Later calls answer the same.
  bool complete();

private:
  std::string target_;
  std::string beside_;  // empty when written in place or once renamed
  std::ostream &log_;
  std::ofstream stream_;
  bool completed_ = false;
  bool result_ = false;
};

}  // namespace ORVEX
