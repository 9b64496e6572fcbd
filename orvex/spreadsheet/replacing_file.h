#pragma once
// An output text file written beside its target and put in the target's
// place only when complete, so that an old file stays whole until then. A
// device or a pipe as target is written in place, unless the writer refuses
// every target that is no regular file (a file of the program's own name).

#include <fstream>
#include <ostream>
#include <string>

namespace ORVEX {

class Replacing_file {
public:
  // What a target that exists and is no regular file (a FIFO, a device, a
  // folder) gets: written in place, or refused (reported, never opened).
  enum class Other_target { written_in_place, refused };
  // Opens the file beside the target; a failure is reported on the log
  // stream with the file and the reason, and the stream then takes nothing.
  Replacing_file(std::string target, std::ostream &log, Other_target other = Other_target::written_in_place);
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
