#pragma once
// The command-line options that fill a name filter: patterns given directly
// (--include, --exclude), pattern files (--include-from, --exclude-from ...)
// and the pattern files "*.*clusion" found from the working folder upward.

#include <string>

#include "orvex/OS/seclusion.h"

namespace ORVEX {

class Seclusion::Arguments {
public:
  explicit Arguments(Seclusion &seclusion) : seclusion(seclusion) {}
  virtual ~Arguments() = default;

  // "--exclusions"/"--exclude-from" load an exclusion pattern file,
  // "--inclusions"/"--include-from"/"--seclusions" an inclusion pattern
  // file, "--exclude"/"--include" append one pattern; other keys: false.
  virtual bool take_option(const std::string &key, const std::string &value);
  // Loads, as inclusion patterns, every file named "*.*clusion" in the
  // working folder and its parent folders (up to the home folder); true when
  // any was found.
  virtual bool load_accessible_seclusion_files();
  // A word containing "-seclusions" loads the accessible pattern files.
  bool take_word(const std::string &word);

  Seclusion &seclusion;  // filled by the options, not owned
};

}  // namespace ORVEX
