#pragma once
// How a station or point database class is opened. For reading, the read
// mode is written out where it is opened; a write mode, or a mode held in a
// variable, does not compile. For writing, only on a Write_access, which only
// the doors make (Database_update::access for a working file, the editor's
// door for a file changed in place): a write around the doors then does not
// compile.

#include "orvex/format/binary_file_interface.h"

#include <cstdint>
#include <string>
#include <utility>

namespace ZEB {

// The read mode of the database classes, as written where one is opened
// (ORVEX::binary_mode_read): made while the program is compiled, so that any
// other mode, or one held in a variable, is a compile error. A call that
// passes its arguments on (std::make_unique) is given the mode in this type:
// Read_mode(ORVEX::binary_mode_read).
class Read_mode {
public:
  consteval Read_mode(std::int32_t mode) : mode_(mode) {
    if (mode != ORVEX::binary_mode_read)
      throw "a database is opened for writing only on a Write_access, which only its doors make";
  }
  std::int32_t mode() const { return mode_; }

private:
  std::int32_t mode_;
};

// The read-only flag of the older generation's database classes: only
// `true`, written out (or Read_only(true), passed on), compiles.
class Read_only {
public:
  consteval Read_only(bool read_only) {
    if (!read_only) throw "a database is opened for writing only on a Write_access, which only its doors make";
  }
};

// A file a door lets its caller write with a database class: its name and
// the write mode it is opened in. Only the doors make one.
class Write_access {
public:
  const std::string &file_name() const { return name; }
  std::int32_t mode() const { return mode_; }

private:
  Write_access(std::string file_name, std::int32_t mode) : name(std::move(file_name)), mode_(mode) {}
  friend class Database_update;
  friend class Database_edit;

  std::string name;
  std::int32_t mode_;
};

}  // namespace ZEB
