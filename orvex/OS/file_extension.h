#pragma once
// Whether a file name has an extension: the one test of the suite's programs.

#include <string_view>

namespace ORVEX::OS {

// Rules some callers add to the plain test.
struct Extension_rule {
  // A name (the part after the last folder separator) equal to the extension
  // itself also counts: a file named "VD_geolocation" is taken as one with
  // the extension "VD_geolocation".
  bool whole_name = false;
  // A dot that begins the name starts no extension: ".zeb" is a name without
  // one, as std::filesystem splits it.
  bool leading_dot_in_name = false;
  // A dot that follows another dot starts no extension either: "a..vdn" has
  // none.
  bool doubled_dot_in_name = false;
};

// Whether the extension of `name` is `extension` (given with or without its
// dot): the text after the last '.' of the part after the last '/' or '\',
// compared with ASCII letter case folded. A name without a dot has none, and
// an empty extension is nobody's.
bool has_extension(std::string_view name, std::string_view extension, Extension_rule rule = {});

}  // namespace ORVEX::OS
