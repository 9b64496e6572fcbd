#pragma once
// Special first components of file names: a table of prefix forms, each
// standing for a folder found at run time (the home folder, or the nearest
// folder at or above a reference folder that holds the next component).
// A program that resolves names this way chooses its table.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/file_system_engine.h"

namespace ORVEX::OS {

class Directory_entry_name;

struct Special_prefix {
  enum class Kind {
    home,                 // $HOME, or the root folder when it is not set
    context,              // the nearest folder from the reference upward holding the anchor
    environment_refused,  // reported as not supported
    environment_path,     // "$NAME:": the folders listed in the variable NAME, each with its ancestors
  };
  wchar_t first = 0;
  wchar_t last = 0;
  std::wstring middle;  // empty: any middle
  Kind kind = Kind::home;
  // Context kind: when the upward search finds nothing, the folders listed in
  // this variable (and their ancestors) are searched; empty: none.
  std::wstring fallback_variable;
};

using Special_prefix_table = std::vector<Special_prefix>;

// The scenario generator's table: "~~" (any "~...~", a lone "~" too) the
// home folder, "~CONTEXT:" the context folder, "$...:" refused.
const Special_prefix_table &generator_special_prefixes();

// The project wizard's table: "~~" (a lone "~" too) the home folder,
// "~CONTEXT:" the context folder, else the folders of the variable CONTEXT,
// and "$NAME:" the folders listed in the variable NAME. Only '~' and '$'
// begin a prefix; a '$' form without its closing ':' resolves nothing.
const Special_prefix_table &wizard_special_prefixes();

// Whether the name's text begins with a character that starts a prefix of the table.
bool has_special_prefix(const std::wstring &name, const Special_prefix_table &table);

// The name with its prefix replaced by the folder it stands for; none when
// the name has no prefix of the table or the prefix does not resolve (the
// refused form writes its message to errors).
Entry_name_owned resolve_special_prefix(const std::wstring &name, const Directory_entry_name &reference,
                                        const Special_prefix_table &table, std::ostream &errors);

}  // namespace ORVEX::OS
