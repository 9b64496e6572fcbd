/*
 * Decides whether a text is a parameter document by scanning its section headers, without building
 * any record. One scan notes whether the text has lines, headers and the wanted section, and
 * collects the names it inherits. When the wanted section is missing, those names are followed
 * depth first through the file system until a file holds it. The callers get a reason as text, or
 * nothing when there is no objection.
 */
#include "orvex/parameters/parameter_document.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace ORVEX {

namespace {

// Files inherit through this many levels at most (a deeper chain is a cycle
// the names hide).
constexpr int deepest_inheritance = 32;

struct Sections_found {
  bool any_line = false, any_section = false, own_section = false;
  std::vector<std::string> inherited;  // the [inherit] lines' names, as written
};

Sections_found sections_of(const std::string &text, const std::string &section) {
  Sections_found found;
  std::istringstream lines(text);
  std::string line;
  bool in_inherit = false;
  for (bool first = true; std::getline(lines, line); first = false) {
    // The mark would otherwise stand before the first [ and keep that header from being
    // recognised.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    found.any_line = true;
    const std::size_t close = line.find(']', start);
    // Text after the ] does not matter, and a [ without a ] is treated as an ordinary line.
    if (line[start] != '[' || close == std::string::npos) {
      // The key is not looked at: under [inherit], both 0=a.crp and 1=a.crp give a.crp, and an
      // entry with nothing after its = is passed over.
      const std::size_t equals = line.find('=');
      if (in_inherit && equals != std::string::npos && equals + 1 < line.size())
        found.inherited.push_back(line.substr(equals + 1));
      continue;
    }
    found.any_section = true;
    const std::string_view name = std::string_view(line).substr(start + 1, close - start - 1);
    in_inherit = ascii::equal_ignoring_case(name, "inherit");
    if (ascii::equal_ignoring_case(name, section)) found.own_section = true;
  }
  return found;
}

// Whether a file the list names (from the folder of `from`), or a file they
// inherit, holds the section; else the first that could not be read.
struct Inherited_search {
  bool found = false;
  std::optional<std::string> unreadable;
};

Inherited_search search_inherited(const std::string &from, const std::vector<std::string> &names,
                                  const std::string &section, int depth) {
  Inherited_search search;
  // The first call comes with depth 1, so a file inheriting itself is read again until depth 33
  // ends the search with a reason instead of endless recursion.
  if (depth > deepest_inheritance) {
    search.unreadable = std::string("its inherited files inherit each other without end");
    return search;
  }
  // Relative names are resolved against the folder of the file that holds them, which is why the
  // recursion hands on the resolved path and not the name.
  const OS::Directory_entry_name_concrete document(from, OS::entry_type_file);
  const OS::Directory_entry_name *folder = document.get_parent_directory_name();
  const OS::Directory_entry_name_concrete working_directory;
  for (const std::string &name : names) {
    const OS::Directory_entry_name_concrete inherited(name, OS::entry_type_file);
    const OS::Entry_name_owned resolved =
        OS::file_system_engine->render_qualified_name(inherited, folder ? *folder : working_directory);
    const std::string native = resolved ? platform::os::native_path(resolved->c_str()) : std::string();
    const std::optional<std::string> text =
        native.empty() || !platform::os::is_regular_file(native) ? std::nullopt : platform::os::read_file(native);
    if (!text || text->find('\0') != std::string::npos) {
      // The first unreadable file is kept for the message while the remaining names are still
      // tried, since a later one may hold the section and then the reason is dropped.
      if (!search.unreadable) search.unreadable = "the file it inherits, " + name + ", cannot be read";
      continue;
    }
    const Sections_found found = sections_of(*text, section);
    if (found.own_section) return {true, {}};
    Inherited_search deeper = search_inherited(native, found.inherited, section, depth + 1);
    if (deeper.found) return deeper;
    if (!search.unreadable) search.unreadable = std::move(deeper.unreadable);
  }
  return search;
}

}  // namespace

std::optional<std::string> foreign_document_reason(const std::string &path, const std::string &section) {
  const std::optional<std::string> text = platform::os::read_file(path);
  if (!text) return "it cannot be read (" + platform::os::last_failure().text + ")";
  if (text->find('\0') != std::string::npos) return std::string("it holds binary data, not text");
  const Sections_found found = sections_of(*text, section);
  if (!found.any_line) return std::string("it is empty");
  if (!found.any_section) return std::string("it has no [section] lines");
  if (found.own_section) return std::nullopt;
  if (found.inherited.empty()) return "it has no [" + section + "] section";
  const Inherited_search search = search_inherited(path, found.inherited, section, 1);
  if (search.found) return std::nullopt;
  if (search.unreadable) return "it has no [" + section + "] section, and " + *search.unreadable;
  return "it has no [" + section + "] section, nor has a file it inherits";
}

std::optional<std::string> sectionless_document_reason(const std::string &path) {
  const std::optional<std::string> text = platform::os::read_file(path);
  if (!text || text->find('\0') != std::string::npos) return std::nullopt;
  // own_section plays no part here; the answer depends on lines and headers alone.
  const Sections_found found = sections_of(*text, {});
  if (!found.any_line) return std::string("is empty");
  if (!found.any_section) return std::string("has no [section] lines");
  return std::nullopt;
}

}  // namespace ORVEX
