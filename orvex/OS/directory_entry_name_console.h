#pragma once
// Path names built the way the console tools build them: from a parent path
// and a name given as texts.

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"

namespace ORVEX::OS {

class Directory_entry_name_console : public Directory_entry_name_concrete {
public:
  // The name in the parent path (null for none). With type 0 the entry is
  // taken as a folder when the parent path is empty or ends with a slash or
  // a backslash, else it stays undetermined; a null parent path leaves the
  // type as given.
  Directory_entry_name_console(const char *parent_path, const std::wstring &name, Entry_type type);
  // Both texts widened; the type is kept as given (0 stays undetermined).
  Directory_entry_name_console(const char *parent_path, const char *name, Entry_type type);

  Item *clone() const override { return new Directory_entry_name_console(*this); }

  // A new string holding the chosen components (bits of Component) joined
  // by the separator; the caller owns it.
  std::unique_ptr<std::wstring> compose_components(Components components, wchar_t separator) const {
    return new_components_wstring(components, separator);
  }

private:
  void place_in(const char *parent_path);
};

}  // namespace ORVEX::OS
