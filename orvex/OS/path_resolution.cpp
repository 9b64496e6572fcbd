// Turning relative and designated names into qualified ones and back.

#include <algorithm>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/container/text_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX::OS {

namespace {

Entry_name_owned name_of(const std::wstring &text) { return std::make_unique<Directory_entry_name_concrete>(text); }

}  // namespace

// Returns a new name, or null when a designator can't be resolved or ".." follows an ordinary
// folder. Designated names and names from the root ignore base; a relative name without "." or
// ".." is joined to base as it stands, and one with them is rebuilt component by component.
Entry_name_owned File_system_engine_common::render_qualified_name(const Directory_entry_name &name,
                                                                  const Directory_entry_name &base) {
  if (name.is_designated()) {
    std::vector<std::wstring> components = component_texts(name, Component::all);
    if (components.empty()) return nullptr;
    const std::wstring designator = components.front();
    components.erase(components.begin());
    // Points into components, which must stay unchanged until resolve_designator returns.
    const std::wstring *following = components.empty() ? nullptr : &components.front();
    ORVEX::Text_list resolved;
    if (!resolve_designator(designator, following, resolved)) return nullptr;
    std::vector<std::wstring> path = component_texts(resolved);
    // A search yields folders without the component it looked for, so everything after the
    // designator is put back: "^\f.txt" found in /a gives /a and then f.txt.
    path.insert(path.end(), components.begin(), components.end());
    return name_of(join_components(path));
  }
  if (!name.is_relative() && name.is_qualified(true)) return name_of(name.w_str());
  // A name from the root that holds "." or "..": they are taken lexically
  // from its own root, never from the base.
  if (const std::wstring &text = name.w_str(); !text.empty() && is_separator(text.front())) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    // Equality allows one last empty part after a trailing separator, which is dropped below.
    // "/abs/x/./../../f.txt" pushes abs and x, pops both and leaves "/f.txt".
    while (start <= text.size()) {
      std::size_t end = start;
      while (end < text.size() && !is_separator(text[end])) ++end;
      const std::wstring part = text.substr(start, end - start);
      if (part == L"..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != L".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
    std::wstring rooted(1, composed_separator);
    for (const std::wstring &part : parts) append_component(rooted, part);
    return name_of(rooted);
  }

  std::vector<std::wstring> kept;
  std::vector<std::wstring> base_components = component_texts(base, Component::folders | Component::name);
  const bool base_qualified = base.is_qualified(true);
  bool designators = false, ordinary = false;
  for (const std::wstring &component : component_texts(name, Component::folders)) {
    if (component == L".") {
      designators = true;
    } else if (component == L"..") {
      // A ".." may only lead: "x\..\f.txt" gives null instead of being reduced.
      if (ordinary) return nullptr;
      designators = true;
      // Never above the root of a qualified base.
      if (!base_components.empty() && !(base_qualified && base_components.size() == 1)) base_components.pop_back();
    } else {
      ordinary = true;
      kept.push_back(component);
    }
  }
  // This keeps the name's own separators, so "sub\f.txt" in "/base" becomes "/base/sub\f.txt".
  if (!designators) return std::make_unique<Directory_entry_name_concrete>(base, name);
  // For "..\..\x\f.txt" in "C:\l1\l2\l3" the base is down to C: and l1, and adding x and f.txt
  // gives "C:/l1/x/f.txt".
  base_components.insert(base_components.end(), kept.begin(), kept.end());
  std::wstring text = join_components(base_components);
  std::wstring leaf;
  append_component(text, name.get_name_with_extension(leaf));
  return name_of(text);
}

// Base counts as a directory, so all its components take part, while name gives only its folders
// at first. For "C:\a\b\x.txt" from "C:\a\c" two components are shared, one ".." leaves c, and the
// result is "../b/x.txt". Components compare exactly, case included.
Entry_name_owned File_system_engine_common::compose_relative_path(const Directory_entry_name &name,
                                                                  const Directory_entry_name &base) {
  const std::vector<std::wstring> own = component_texts(name, Component::folders);
  const std::vector<std::wstring> theirs = component_texts(base, Component::all);
  std::size_t shared = 0;
  while (shared < own.size() && shared < theirs.size() && own[shared] == theirs[shared]) ++shared;
  std::vector<std::wstring> parts(theirs.size() - shared, L"..");
  parts.insert(parts.end(), own.begin() + shared, own.end());
  std::wstring leaf = name.get_name();
  if (!name.get_extension().empty()) leaf += L"." + name.get_extension();
  parts.push_back(leaf);
  return name_of(join_components(parts));
}

// Fills resolved_components with the folders to put in front of the rest of the name and returns
// false when nothing is found. The component after the designator is passed as following and may
// be null; just the home form does without it.
bool File_system_engine_common::resolve_designator(const std::wstring &designator, const std::wstring *following,
                                                   Text_list &resolved_components) {
  if (designator.empty()) return false;
  const wchar_t first = designator.front();
  const wchar_t last = designator.back();
  Entry_name_owned found;
  if (first == L'~' && last == L':' && designator.size() > 1) {
    // Cuts the leading '~' and the trailing ':', leaving CONTEXT from "~CONTEXT:".
    const std::wstring variable = designator.substr(1, designator.size() - 2);
    if (variable != L"CONTEXT" || !following) return false;
    if (Entry_name_owned cwd = get_current_working_directory())
      found = find_in_directory_or_ancestors(*following, *cwd, Component::all);
    if (!found) found = find_through_environment_path(L"CONTEXT", *following);
  } else if (first == L'~' && last == L'~') {
    // An unset or empty HOME falls back to "/". Nothing is searched for, so the directory's last
    // component is kept too.
    const std::optional<std::wstring> home = get_environment_variable(L"HOME");
    const Directory_entry_name_concrete directory(home && !home->empty() ? *home : std::wstring(L"/"),
                                                  entry_type_directory);
    directory.list_path_components(resolved_components, Component::all);
    return true;
  } else if (first == L'^') {
    if (!following) return false;
    if (Entry_name_owned cwd = get_current_working_directory())
      found = find_in_directory_or_ancestors(*following, *cwd, Component::all);
  } else if (first == L'$') {
    std::wstring variable = designator.substr(1);
    // "$NAME" and "$NAME:" name the same variable.
    if (!variable.empty() && variable.back() == L':') variable.pop_back();
    if (!following || variable.empty()) return false;
    found = find_through_environment_path(variable, *following);
  } else if (first == L'<' || first == L'>') {
    if (!following) return false;
    const std::wstring count = designator.substr(1);
    int levels = count.empty() ? 255 : ORVEX_wstr_to_int32(count.c_str(), 10);
    // The clamp keeps the count within std::uint8_t for the cast below. No count means 255 levels,
    // and 0 stays in the working directory.
    levels = std::clamp(levels, 0, 255);
    if (Entry_name_owned cwd = get_current_working_directory())
      found = find_entry(*following, entry_type_file, *cwd, first == L'<' ? list_walk_up : list_recurse_down,
                         static_cast<std::uint8_t>(levels), nullptr, true);
  } else {
    return false;
  }
  if (!found) return false;
  // Only the folders are listed, since the caller appends the found component itself again.
  found->list_path_components(resolved_components, Component::folders);
  return true;
}

// Listed directories are tried in order, each together with its ancestors, so an ancestor of an
// early entry wins over a later entry.
Entry_name_owned File_system_engine_common::find_through_environment_path(const std::wstring &variable_name,
                                                                          const std::wstring &entry_name) {
  const std::optional<std::wstring> value = get_environment_variable(variable_name);
  if (!value) return nullptr;
  // A ';' anywhere in the value takes precedence, and then the ':' of a drive does not split an
  // entry.
  const wchar_t separator = value->find(L';') != std::wstring::npos ? L';' : get_path_list_separator();
  std::size_t start = 0;
  while (start <= value->size()) {
    std::size_t end = value->find(separator, start);
    if (end == std::wstring::npos) end = value->size();
    const std::wstring piece = value->substr(start, end - start);
    if (!piece.empty()) {
      const Directory_entry_name_concrete directory(piece, entry_type_directory);
      if (Entry_name_owned found = find_in_directory_or_ancestors(entry_name, directory, Component::all)) return found;
    }
    start = end + 1;
  }
  return nullptr;
}

}  // namespace ORVEX::OS
