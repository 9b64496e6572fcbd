/*
 * Splits a path text into parent, name and extension, joins such parts back into text, and answers
 * questions about roots, components and relative paths. The abstract class keeps the full text
 * beside the split parts and reaches upward through get_parent_directory_name, which the concrete
 * class answers by building the parent on first need and keeping it. Composing and listing recurse
 * up that chain until a root or a name without a parent ends it. Constructors given a parent fill
 * the base first, then set the parent, then compose. Several const getters fill caches without
 * locking, so threads sharing one name need their own synchronisation.
 */
#include "orvex/OS/directory_entry_name.h"

#include <algorithm>

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/container/text_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX::OS {

namespace {

// Folds A to Z alone, so other letters, such as accented ones, have to match exactly when
// extensions are compared.
wchar_t fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Type derived from a text: a trailing separator names a directory.
Entry_type type_from_text(const std::wstring &text) {
  // Without a trailing separator the text says nothing about its kind: "a/b/" is a directory,
  // "a/b" stays undetermined until get_type asks the file system engine.
  return (!text.empty() && is_separator(text.back())) ? entry_type_directory : entry_type_undetermined;
}

// Trailing '\' characters, then trailing '/' characters, never the first.
std::wstring trim_trailing_separators(std::wstring text) {
  while (text.size() > 1 && text.back() == L'\\') text.pop_back();
  while (text.size() > 1 && text.back() == L'/') text.pop_back();
  // The size checks keep a root from vanishing: "//" shrinks to "/", not to an empty text. A mixed
  // ending such as "a/\" is reduced to "a".
  return text;
}

std::wstring::size_type last_separator(const std::wstring &text) { return text.find_last_of(L"\\/"); }

bool contains_any(const std::wstring &text, const wchar_t *characters) {
  return text.find_first_of(characters) != std::wstring::npos;
}

}  // namespace

// ---- path component texts ----------------------------------------------------

std::vector<std::wstring> component_texts(const ORVEX::Container &list) {
  // An item that yields an empty text still takes a slot, so positions in the result match
  // positions in the list.
  std::vector<std::wstring> texts;
  auto it = list.iterator();
  for (Item *item = it->first(); item; item = it->next()) {
    std::wstring text;
    item->append_to_wstring(text);
    texts.push_back(std::move(text));
  }
  return texts;
}

// For the names of this file the outermost ancestor comes first, as list_path_components asks the
// parent before it adds its own part. compose_relative_to depends on that order when it compares
// the front entries as roots.
std::vector<std::wstring> component_texts(const Directory_entry_name &name, Components components) {
  ORVEX::Text_list list;
  name.list_path_components(list, components);
  return component_texts(list);
}

// A separator goes between two parts only: none before the first, none after a text that already
// ends in one, and none when separator is zero. With '/', "/" plus "usr" gives "/usr", and adding
// "lib" gives "/usr/lib".
void append_component(std::wstring &path, const std::wstring &component, wchar_t separator) {
  if (!path.empty() && !is_separator(path.back()) && separator) path += separator;
  path += component;
}

// A from at or past the end gives an empty text, so a caller may skip the root of a list that
// holds nothing else.
std::wstring join_components(const std::vector<std::wstring> &components, std::size_t from, wchar_t separator) {
  std::wstring path;
  for (std::size_t i = from; i < components.size(); ++i) append_component(path, components[i], separator);
  return path;
}

// ---- Directory_entry_name_abstract -------------------------------------------

Directory_entry_name_abstract::Directory_entry_name_abstract() = default;

// The type is taken from the untrimmed text, because trimming removes the very separator that
// marks a directory; a zero type_ asks for this deduction. The calls name the abstract versions,
// since the derived part doesn't exist yet and its overrides can't run here.
Directory_entry_name_abstract::Directory_entry_name_abstract(const char *text, Entry_type type_) {
  const std::wstring wide = widened(text);
  full = trim_trailing_separators(wide);
  type = type_ ? type_ : type_from_text(wide);
  Directory_entry_name_abstract::decompose();
  Directory_entry_name_abstract::update_root_flag();
}

// A null text is read as an empty one, because std::wstring must not be built from a null pointer.
Directory_entry_name_abstract::Directory_entry_name_abstract(const wchar_t *text, Entry_type type_)
    : Directory_entry_name_abstract(std::wstring(text ? text : L""), type_) {}

Directory_entry_name_abstract::Directory_entry_name_abstract(const std::string &text, Entry_type type_)
    : Directory_entry_name_abstract(widened(text.c_str()), type_) {}

// Keeps the text as given, trailing separators included, unlike the narrow pointer form. "a/b/"
// therefore splits into the parent part "a/b" and an empty name. The wchar_t and std::string forms
// delegate to this one and behave alike.
Directory_entry_name_abstract::Directory_entry_name_abstract(const std::wstring &text, Entry_type type_) {
  full = text;
  type = type_ ? type_ : type_from_text(text);
  Directory_entry_name_abstract::decompose();
  Directory_entry_name_abstract::update_root_flag();
}

// The full text is copied whatever the mask says; copy decides just which of the split parts are
// filled in now.
Directory_entry_name_abstract::Directory_entry_name_abstract(const Directory_entry_name &other, Components copy,
                                                             Entry_type type_) {
  full = other.w_str();
  type = type_ ? type_ : other.get_type();
  if (copy & Component::name) name = other.get_name();
  if (copy & Component::extension) extension = other.get_extension();
  Directory_entry_name_abstract::update_root_flag();
}

// Takes type_ as it is, even zero, whereas the narrow form below then deduces a type from the
// name.
Directory_entry_name_abstract::Directory_entry_name_abstract(const std::wstring &name_, const std::wstring &extension_,
                                                             Entry_type type_)
    : name(name_), extension(extension_) {
  type = type_;
  Directory_entry_name_abstract::compose();
}

Directory_entry_name_abstract::Directory_entry_name_abstract(const char *name_, const std::wstring &extension_,
                                                             Entry_type type_)
    : name(widened(name_)), extension(extension_) {
  type = type_ ? type_ : type_from_text(name);
  Directory_entry_name_abstract::compose();
}

Directory_entry_name_abstract::Directory_entry_name_abstract(const Directory_entry_name_abstract &other)
    : Item(other),
      Directory_entry_name(other),
      full(other.full),
      name(other.name),
      extension(other.extension),
      designates_root(other.designates_root),
      separator(other.separator),
      type(other.type),
      narrow_full_name(other.narrow_full_name) {}

Directory_entry_name_abstract &Directory_entry_name_abstract::operator=(const Directory_entry_name_abstract &other) {
  if (this != &other) {
    full = other.full;
    name = other.name;
    extension = other.extension;
    narrow_full_name = other.narrow_full_name;
    designates_root = other.designates_root;
    separator = other.separator;
    type = other.type;
  }
  return *this;
}

Directory_entry_name_abstract::~Directory_entry_name_abstract() = default;

// The match is exact on the stored text, so case and separator style count: "a/b" and "a\b" are
// different keys.
bool Directory_entry_name_abstract::is_key_wstring(const std::wstring &key) const { return key == full; }

std::wstring &Directory_entry_name_abstract::append_full_name_to(std::wstring &buffer) const {
  append_components_to(buffer, Component::all, composed_separator, false);
  return buffer;
}

std::wstring &Directory_entry_name_abstract::append_path_with_slashes_to(std::wstring &buffer,
                                                                         bool leading_slash) const {
  // Composing apart from buffer matters: append_components_to treats text already present as a
  // preceding part and would put a separator after it, and the test for a leading slash has to see
  // this path alone.
  std::wstring composed;
  append_components_to(composed, Component::path, L'/', false);
  if (leading_slash && is_qualified(true) && (composed.empty() || composed.front() != L'/')) buffer += L'/';
  buffer += composed;
  return buffer;
}

// The pointer leads into a cached member that is rewritten on each call, so a pointer from an
// earlier call may no longer be valid. Copy the text if it has to outlast the next call, a change
// of the name or the object itself.
const char *Directory_entry_name_abstract::c_str() const {
  narrow_full_name = narrowed(full);
  return narrow_full_name.c_str();
}

const wchar_t *Directory_entry_name_abstract::w_str() const { return full.c_str(); }

// True just for a name directly below a root: "/usr" qualifies, while "/usr/lib" and "/" itself
// don't.
bool Directory_entry_name_abstract::has_root_parent() const {
  if (has_root_designation()) return false;
  const Directory_entry_name *parent = get_parent_directory_name();
  return parent && parent->has_root_designation();
}

// Judges the text and the split name, not the designates_root flag. A lone separator is a root,
// and so is a two-character name ending in a colon, such as "C:". An empty text is no root here
// although update_root_flag raises the flag for it, so the two can't stand in for each other.
bool Directory_entry_name_abstract::has_root_designation() const {
  if (full.empty()) return false;
  if (full.size() == 1) return is_separator(full[0]);
  return name.size() == 2 && name[1] == L':';
}

bool Directory_entry_name_abstract::is_within_named_directory() const {
  return !has_root_designation() && has_named_parent();
}

// A null text asks whether there is no extension at all. The leading dot is optional: ".txt" and
// "txt" ask the same.
bool Directory_entry_name_abstract::has_extension_narrow(const char *text, bool flag) const {
  if (!text) return extension.empty();
  if (*text == '.') ++text;
  return has_extension_wide(widened(text).c_str(), flag);
}

bool Directory_entry_name_abstract::has_extension_wide(const wchar_t *text, bool) const {
  if (!text) return extension.empty();
  if (*text == L'.') ++text;
  const std::wstring wanted(text);
  const std::wstring &own = get_extension();
  // The lengths have to agree first, because this form of std::equal reads as many characters from
  // own as wanted has. "TXT" matches "txt"; "tx" already fails here.
  if (wanted.size() != own.size()) return false;
  return std::equal(wanted.begin(), wanted.end(), own.begin(), [](wchar_t a, wchar_t b) { return fold(a) == fold(b); });
}

bool Directory_entry_name_abstract::has_extension_wstring(const std::wstring &text, bool flag) const {
  return has_extension_wide(text.c_str(), flag);
}

bool Directory_entry_name_abstract::has_extension_component(bool validate) const {
  return validate ? is_valid_name(extension) : !extension.empty();
}

bool Directory_entry_name_abstract::has_name_component(bool validate) const {
  return !name.empty() && (!validate || is_valid_name(name));
}

// A definite answer from the engine is kept even though the method is const; an undetermined one
// is not, so the next call asks again. Once kept, the type doesn't follow later changes on disk.
Entry_type Directory_entry_name_abstract::get_type() const {
  if (type == entry_type_undetermined) {
    const Entry_type found = file_system_engine->identify_type(*this);
    if (found != entry_type_undetermined) type = found;
  }
  return type;
}

bool Directory_entry_name_abstract::is_directory() const { return get_type() == entry_type_directory; }

bool Directory_entry_name_abstract::is_file() const { return get_type() == entry_type_file; }

bool Directory_entry_name_abstract::has_path_component_wstr(const wchar_t *text, Components components,
                                                            bool substring) const {
  std::wstring scratch;
  return find_path_component_wstr(text, scratch, components, substring);
}

bool Directory_entry_name_abstract::has_path_component_cstr(const char *text, Components components,
                                                            bool substring) const {
  std::wstring scratch;
  return find_path_component_cstr(text, scratch, components, substring);
}

// Components are searched from the outermost inwards, case counting, and the first hit is appended
// to buffer without clearing it. With substring, "rio" finds "Scenarios", and it is the whole
// component that is appended, not the text asked for. An empty text with substring hits the first
// component there is.
bool Directory_entry_name_abstract::find_path_component_wstr(const wchar_t *text, std::wstring &buffer,
                                                             Components components, bool substring) const {
  if (!text) return false;
  const std::wstring wanted(text);
  for (const std::wstring &component : component_texts(*this, components)) {
    if (component == wanted || (substring && component.find(wanted) != std::wstring::npos)) {
      buffer += component;
      return true;
    }
  }
  return false;
}

bool Directory_entry_name_abstract::find_path_component_cstr(const char *text, std::wstring &buffer,
                                                             Components components, bool substring) const {
  if (!text) return false;
  return find_path_component_wstr(widened(text).c_str(), buffer, components, substring);
}

// An empty text passes, as the test just looks for forbidden characters; has_name_component checks
// for emptiness itself.
bool Directory_entry_name_abstract::is_valid_name(const std::wstring &text) const {
  return !contains_any(text, L"<>/?%*:|\"");
}

// Separators and the colon are allowed here because a full path such as "C:\dir" needs them,
// whereas is_valid_name refuses '/' and ':' within a single component.
bool Directory_entry_name_abstract::is_valid() const { return !full.empty() && !contains_any(full, L"<>?%*|"); }

std::wstring &Directory_entry_name_abstract::append_root_to(std::wstring &buffer) const {
  append_components_to(buffer, Component::root, composed_separator, false);
  return buffer;
}

std::wstring &Directory_entry_name_abstract::append_separator_to(std::wstring &buffer) const {
  buffer += get_separator();
  return buffer;
}

// Zero means not known yet. Splitting a text that holds a separator has already recorded one;
// otherwise a named parent is asked, which may ask its own parent in turn, and composed_separator
// is the last resort. The result is cached.
wchar_t Directory_entry_name_abstract::get_separator() const {
  if (separator == 0) {
    const Directory_entry_name *parent = is_within_named_directory() ? get_parent_directory_name() : nullptr;
    separator = parent ? parent->get_separator() : composed_separator;
  }
  return separator;
}

const wchar_t *Directory_entry_name_abstract::append_components_to(std::wstring &buffer, Components components,
                                                                   wchar_t separator_, bool trailing) const {
  // A root ends the recursion. A drive such as "C:" gives its name when the root is asked for; in
  // the other cases a single '/' is written. separator_ and trailing have no effect on a root.
  if (has_root_designation()) {
    if ((components & Component::root) && !name.empty())
      buffer += name;
    else
      buffer += L'/';
    return buffer.c_str();
  }
  if (components & (Component::parent | Component::ancestors | Component::root)) {
    if (const Directory_entry_name *parent = get_parent_directory_name()) {
      // The mask is translated to the parent's point of view: what is the parent for this name is
      // the parent's own name and extension, while the root bit passes on unchanged. trailing goes
      // up as false, so just the outermost call may end the text with a separator.
      Components asked = components & Component::root;
      if (components & Component::parent) asked |= Component::name_with_extension;
      if (components & Component::ancestors) asked |= 0x3E;
      parent->append_components_to(buffer, asked, separator_, false);
    }
  }
  // No separator goes into an empty buffer or after a lone "/". For "/usr/lib" the parents write
  // "/", then "usr" follows directly, then a separator and "lib". A zero separator_ joins the
  // parts with nothing between them.
  if ((components & (Component::name | Component::extension)) && !buffer.empty() && separator_ != 0 && buffer != L"/")
    buffer += separator_;
  if ((components & Component::name) && !name.empty()) buffer += name;
  // The extension needs its own bit and the dot bit together; an empty extension leaves no
  // dangling dot.
  if ((components & Component::extension) && (components & Component::dot) && !full.empty() &&
      !get_extension().empty()) {
    buffer += L'.';
    buffer += get_extension();
  }
  if (trailing) append_separator_to(buffer);
  return buffer.c_str();
}

std::wstring Directory_entry_name_abstract::get_components_wstring(Components components, wchar_t separator_,
                                                                   bool trailing) const {
  std::wstring result;
  append_components_to(result, components, separator_, trailing);
  return result;
}

const char *Directory_entry_name_abstract::append_components_to_string(std::string &buffer, Components components,
                                                                       wchar_t separator_, bool trailing) const {
  // The parts are composed in a fresh wide text first, so what the narrow buffer already holds
  // never causes a separator, unlike in the wide form.
  ORVEX::append_wstring_to_string(get_components_wstring(components, separator_, trailing), buffer);
  return buffer.c_str();
}

const char *Directory_entry_name_abstract::append_to_string(std::string &buffer) const {
  return append_components_to_string(buffer, Component::all, composed_separator, false);
}

const wchar_t *Directory_entry_name_abstract::append_to_wstring(std::wstring &buffer) const {
  return append_components_to(buffer, Component::all, composed_separator, false);
}

std::unique_ptr<std::wstring> Directory_entry_name_abstract::new_components_wstring(Components components,
                                                                                    wchar_t separator_) const {
  return std::make_unique<std::wstring>(get_components_wstring(components, separator_, false));
}

bool Directory_entry_name_abstract::compose_relative_to(const Directory_entry_name &base, std::wstring &buffer,
                                                        std::uint8_t mode) const {
  // A base that doesn't lead up to a root offers nothing to measure from, so the name is written
  // whole and false tells the caller that it isn't relative.
  if (!base.is_qualified(true)) {
    append_components_to(buffer, Component::all, composed_separator, false);
    return false;
  }
  // This name gives its folders, the base also its own name, since the base is itself a folder.
  // For /a/c/f.txt seen from /a/b, mine is "/", "a", "c" and theirs is "/", "a", "b". Two entries
  // agree, "b" costs one "..", and "c" is appended, which gives "../c/f.txt" with '/' as
  // separator.
  const std::vector<std::wstring> mine = component_texts(*this, Component::ancestors | Component::root);
  const std::vector<std::wstring> theirs =
      component_texts(base, Component::ancestors | Component::root | Component::name);
  // Mode 1 writes this name's root in front when the roots differ, for example "D:" for a name on
  // D: seen from a base on C:.
  if (mode == 1) {
    std::wstring own_root, base_root;
    append_root_to(own_root);
    base.append_root_to(base_root);
    if (own_root != base_root) buffer += own_root;
  }
  if (is_qualified(true)) {
    std::wstring collected;
    if (!mine.empty() && !theirs.empty() && mine.front() != theirs.front()) {
      // Different roots: the directories after this name's root.
      collected = join_components(mine, 1);
      // The buffer is filled at this point if mode 1 wrote a root or the caller passed in text;
      // the folders then need a separator in front.
      if (!buffer.empty() && !collected.empty() && !is_separator(buffer.back())) buffer += composed_separator;
    } else {
      // When both lists have entries their roots are equal in this branch, so comparing starts
      // behind them. With an empty list it starts at zero and the loop ends at once.
      std::size_t i = mine.empty() || theirs.empty() ? 0 : 1;
      while (i < mine.size() && i < theirs.size() && mine[i] == theirs[i]) ++i;
      for (std::size_t j = i; j < theirs.size(); ++j) append_component(collected, L"..");
      for (std::size_t j = i; j < mine.size(); ++j) append_component(collected, mine[j]);
    }
    if (!collected.empty()) {
      buffer += collected;
      buffer += composed_separator;
    }
  } else if (mode == 2) {
    // Mode 2 marks a name that doesn't reach a root: "f.txt" comes out as "./f.txt" with '/' as
    // separator.
    buffer += L'.';
    buffer += composed_separator;
  }
  // get_name_with_extension clears the buffer it is given, so it gets one of its own; handing it
  // buffer would wipe out the path built so far.
  std::wstring leaf;
  buffer += get_name_with_extension(leaf);
  return true;
}

std::unique_ptr<Directory_entry_name> Directory_entry_name_abstract::render_rebased_onto(
    const Directory_entry_name &other) const {
  // An equal name needs no new place and is returned as a plain copy of its text.
  if (compare(other) == 0) return std::make_unique<Directory_entry_name_concrete>(full);
  const std::vector<std::wstring> mine = component_texts(*this, Component::folders);
  // The other name is a folder: its own name belongs to its tree.
  const std::vector<std::wstring> theirs = component_texts(other, Component::folders | Component::name);
  // Finds, in either list, the last folder that also occurs in the other. With mine p, src, a and
  // theirs q, src, t both indices end at 1, so the result takes q, src from the other name and a
  // from this one. The two maxima are tracked apart, so with several shared names they need not
  // come from the same pair. Without a shared folder both stay at -1 and null is returned.
  int kept_theirs = -1, kept_mine = -1;
  for (std::size_t b = 0; b < theirs.size(); ++b)
    for (std::size_t a = 0; a < mine.size(); ++a)
      if (theirs[b] == mine[a]) {
        kept_theirs = std::max(kept_theirs, static_cast<int>(b));
        kept_mine = std::max(kept_mine, static_cast<int>(a));
      }
  if (kept_theirs < 0) return nullptr;
  ORVEX::Text_list list;
  for (int b = 0; b <= kept_theirs; ++b) list.add_wstring(theirs[b]);
  for (std::size_t a = kept_mine + 1; a < mine.size(); ++a) list.add_wstring(mine[a]);
  // Name and extension go last and in this order, even when empty, because the list constructor
  // takes the extension off the back first and then the name. Leaving out an empty extension would
  // make it read the name as one.
  list.add_wstring(name);
  list.add_wstring(get_extension());
  return std::make_unique<Directory_entry_name_concrete>(list, Component::all, Component::all);
}

ORVEX::Text_list &Directory_entry_name_abstract::list_path_components(ORVEX::Text_list &list,
                                                                      Components components) const {
  if (has_root_designation()) {
    // A drive is listed by its name, a lone separator by itself.
    if (components & Component::root) list.add_wstring(name.empty() ? full : name);
    return list;
  }
  // The parent lists itself first, which puts the outermost entry in front. Name and extension are
  // added to the mask because a folder of this name is the parent's own name. Both conditions look
  // the parent up and fail without one, so the pointer used below isn't null.
  if ((components & (Component::parent | Component::ancestors | Component::root)) &&
      (is_within_named_directory() || has_root_parent()))
    get_parent_directory_name()->list_path_components(list, components | Component::name | Component::extension);
  std::wstring own;
  if (components & Component::name) own = name;
  // The dot is added without asking for the dot bit, unlike in append_components_to, so a request
  // for the extension alone lists ".txt".
  if ((components & Component::extension) && !get_extension().empty()) {
    own += L'.';
    own += get_extension();
  }
  if (!own.empty()) list.add_wstring(own);
  return list;
}

const std::wstring &Directory_entry_name_abstract::get_name() const { return name; }

const std::wstring &Directory_entry_name_abstract::get_extension() const { return extension; }

std::wstring &Directory_entry_name_abstract::append_name_with_extension_to(std::wstring &buffer) const {
  append_components_to(buffer, Component::name_with_extension, composed_separator, false);
  return buffer;
}

std::wstring &Directory_entry_name_abstract::append_name_to(std::wstring &buffer) const {
  append_components_to(buffer, Component::name, composed_separator, false);
  return buffer;
}

std::wstring &Directory_entry_name_abstract::get_name_with_extension(std::wstring &buffer) const {
  buffer.clear();
  return append_name_with_extension_to(buffer);
}

// Without recursive a parent of whatever kind is enough, so "a/b" passes. With it the chain has to
// end at a root: "/a/b" passes, "a/b" doesn't.
bool Directory_entry_name_abstract::is_qualified(bool recursive) const {
  if (has_root_designation()) return true;
  const Directory_entry_name *parent = get_parent_directory_name();
  if (!parent) return false;
  return recursive ? parent->is_qualified(true) : true;
}

// Relative means here that the path has a parent and a "." or ".." among its folders. As
// is_absolute is the plain negation, "a/b" counts as absolute, and so does a bare "b".
bool Directory_entry_name_abstract::is_relative() const { return is_qualified(false) && has_relative_designator(); }

bool Directory_entry_name_abstract::is_absolute() const { return !is_relative(); }

bool Directory_entry_name_abstract::is_designated() const {
  return !full.empty() && std::wstring(L"~^<>$").find(full[0]) != std::wstring::npos;
}

// Both sides are composed afresh with the same separator, so "a\b" and "a/b" come out equal when
// the parent is included. Case still counts. The sign of the result follows std::wstring::compare.
int Directory_entry_name_abstract::compare_including(const Directory_entry_name &other, Components components) const {
  return get_components_wstring(components, composed_separator, false)
      .compare(other.get_components_wstring(components, composed_separator, false));
}

std::size_t Directory_entry_name_abstract::get_full_name_length() const { return full.size(); }

const Directory_entry_name *Directory_entry_name_abstract::get_parent_directory() const {
  return get_parent_directory_name();
}

// Takes the parts as the other name has already split them; the concrete override splits the text
// anew and so renews its parent as well.
Directory_entry_name &Directory_entry_name_abstract::set(const Directory_entry_name &other) {
  name = other.get_name();
  extension = other.get_extension();
  designates_root = other.has_root_designation();
  full = other.w_str();
  return *this;
}

// The text setters run into one another: this one calls set_cstr, whose concrete version widens
// the text and calls set_wstr, where the splitting happens. As a plain pointer is passed on, text
// behind an embedded null character is lost.
Directory_entry_name &Directory_entry_name_abstract::set_string(const std::string &text) {
  return set_cstr(text.c_str());
}

Directory_entry_name &Directory_entry_name_abstract::set_wstring(const std::wstring &text) {
  return set_wstr(text.c_str());
}

Directory_entry_name &Directory_entry_name_abstract::assign_string(const std::string &text) { return set_string(text); }

bool Directory_entry_name_abstract::is_empty() const { return get_full_name_length() == 0; }

std::int32_t Directory_entry_name_abstract::get_zero() const { return 0; }

bool Directory_entry_name_abstract::has_named_parent() const {
  const Directory_entry_name *parent = get_parent_directory_name();
  return parent && parent->has_name_component(false);
}

// Raises the flag but never lowers it, so whoever reuses an object has to clear designates_root
// first, as the concrete decompose and set_wstr do. An empty text, a lone separator, and a text
// whose first colon is its last character, such as "C:", raise it.
bool Directory_entry_name_abstract::update_root_flag() {
  const auto colon = full.find(L':');
  if (full.empty() || (full.size() == 1 && is_separator(full[0])) ||
      (colon != std::wstring::npos && colon + 1 == full.size()))
    designates_root = true;
  return designates_root;
}

// Under last_separator the rightmost '/' or '\' wins. Under another rule a '/' is preferred even
// if a '\' stands further right, so "a/b\c" is split into "a" and "b\c". Those rules also record
// the separator found; for last_separator decompose does it.
std::wstring::size_type Directory_entry_name_abstract::find_last_separator() const {
  if (split_rule == Split_rule::last_separator) return last_separator(full);
  const auto slash = full.rfind(L'/');
  const auto backslash = full.rfind(L'\\');
  if (backslash != std::wstring::npos) separator = L'\\';
  if (slash != std::wstring::npos) separator = L'/';
  return slash != std::wstring::npos ? slash : backslash;
}

void Directory_entry_name_abstract::decompose() {
  if (split_rule == Split_rule::slash_first) extension.clear();
  const auto sep = find_last_separator();
  std::wstring::size_type start = 0;
  if (sep != std::wstring::npos) {
    if (split_rule == Split_rule::last_separator) separator = full[sep];
    start = sep + 1;
  }
  auto dot = full.rfind(L'.');
  // Under slash_first a dot that opens the last component or follows another dot starts no
  // extension: ".profile" and "a..b" are names as a whole.
  if (split_rule == Split_rule::slash_first && dot != std::wstring::npos &&
      (dot <= start || (dot > 0 && full[dot - 1] == L'.')))
    dot = std::wstring::npos;
  // This rule looks at the start of the whole text, not of the last component: ".b" has no
  // extension, but "a/.b" gets an empty name and the extension "b".
  if (split_rule == Split_rule::dot_of_whole_text && dot != std::wstring::npos && (dot == 0 || full[dot - 1] == L'.')) {
    extension.clear();
    dot = std::wstring::npos;
  }
  // A last component "." or ".." names a folder and has no extension.
  const std::wstring last = full.substr(start);
  // A dot in front of the last separator belongs to a folder: "a.b/c" has the name "c" and no
  // extension. For "a/b.tar.gz" the last dot counts, which gives "b.tar" and "gz".
  if (last == L"." || last == L".." || dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep))
    dot = std::wstring::npos;
  name = full.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
  if (dot != std::wstring::npos) extension = full.substr(dot + 1);
}

// Appends to full instead of replacing it, which lets set_name_wstring leave the folder part
// standing. The constructors begin with an empty full, so "notes" and "txt" give "notes.txt"
// there.
void Directory_entry_name_abstract::compose() {
  full += name;
  if (!extension.empty()) {
    full += L'.';
    full += extension;
  }
  update_root_flag();
}

// ---- Directory_entry_name_concrete -------------------------------------------

Directory_entry_name_concrete::Directory_entry_name_concrete() {
  // A default name is the current working directory, or stays empty if the engine returns none; it
  // is typed as a directory either way.
  if (Entry_name_owned cwd = file_system_engine->get_current_working_directory()) set(*cwd);
  type = entry_type_directory;
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const char *text, Entry_type type_)
    : Directory_entry_name_abstract(text, type_) {}

Directory_entry_name_concrete::Directory_entry_name_concrete(const wchar_t *text, Entry_type type_)
    : Directory_entry_name_abstract(text, type_) {}

Directory_entry_name_concrete::Directory_entry_name_concrete(const std::wstring &text, Entry_type type_)
    : Directory_entry_name_abstract(text, type_) {}

Directory_entry_name_concrete::Directory_entry_name_concrete(const std::string &text, Entry_type type_)
    : Directory_entry_name_abstract(text, type_) {}

// Turns the chosen part of other into a name of its own. It keeps the other's type just when both
// name and extension are asked for; a lesser part, such as the folders alone, is taken to be a
// directory.
Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &other, Components components)
    : Directory_entry_name_abstract(other.get_components_wstring(components, other.get_separator(), false),
                                    (components & Component::name_with_extension) == Component::name_with_extension
                                        ? other.get_type()
                                        : entry_type_directory) {
  // The chosen part may hold no separator to learn from, so the source's is handed over after the
  // base has split the text.
  separator = other.get_separator();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(std::uint16_t special_folder, const std::wstring &name_,
                                                             const std::wstring &extension_, Entry_type type_)
    : Directory_entry_name_abstract(name_, extension_, type_) {
  // The base has already put name and extension into full, and compose now sets the folder in
  // front. With a null folder it changes nothing.
  parent_directory_name = file_system_engine->get_special_folder(special_folder);
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent,
                                                             const std::wstring &name_with_extension, Entry_type type_)
    : Directory_entry_name_abstract(name_with_extension, type_) {
  // The parent is rebuilt from its text and owned here, so the caller's object needn't live on.
  parent_directory_name =
      std::make_unique<Directory_entry_name_concrete>(std::wstring(parent.w_str()), entry_type_directory);
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent,
                                                             const char *name_with_extension, Entry_type type_)
    : Directory_entry_name_abstract(name_with_extension, type_) {
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(parent.c_str(), entry_type_directory);
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent,
                                                             const std::wstring &name_, const std::wstring &extension_,
                                                             Entry_type type_)
    : Directory_entry_name_abstract(name_, extension_, type_) {
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(parent.c_str(), entry_type_directory);
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent, const char *name_,
                                                             const std::wstring &extension_, Entry_type type_)
    : Directory_entry_name_abstract(name_, extension_, type_) {
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(parent.c_str());
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent,
                                                             const wchar_t *name_with_extension, Entry_type type_)
    : Directory_entry_name_abstract(name_with_extension, type_) {
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(parent.c_str());
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name &parent,
                                                             const Directory_entry_name &other) {
  full = other.w_str();
  name = other.get_name();
  extension = other.get_extension();
  // The result is typed as a file whatever type other has.
  type = entry_type_file;
  parent_directory_name = std::make_unique<Directory_entry_name_concrete>(parent.c_str());
  compose();
}

Directory_entry_name_concrete::Directory_entry_name_concrete(const ORVEX::Text_list &components, Components held,
                                                             Components taken) {
  // held tells which parts the list contains, taken which of them to keep. Entries are removed
  // from the back, and a part that is held but not taken is removed all the same, so that the ones
  // before it are read in the right role. With both masks full, "p", "q", "f", "txt" gives the
  // folders p and q, the name "f" and the extension "txt".
  std::vector<std::wstring> items = component_texts(components);
  std::wstring root;
  if ((held & Component::extension) && !items.empty()) {
    if (taken & Component::extension) extension = items.back();
    items.pop_back();
  }
  // The count is that of the original list: just a single entry can be a bare root, and it has to
  // contain ":\", as "C:\" does. It is then not read as a name.
  if ((held & Component::root) && !items.empty() && components.count() == 1) {
    if (items.front().find(L":\\") != std::wstring::npos) {
      root = items.front();
      items.erase(items.begin());
    }
  }
  if ((held & Component::name) && !items.empty()) {
    if (taken & Component::name) name = items.back();
    items.pop_back();
  }
  if (!items.empty()) {
    // The nearest folder is set aside before the ancestors are dropped, so either can be kept
    // without the other.
    std::wstring own = items.back();
    items.pop_back();
    if (!(taken & Component::ancestors)) items.clear();
    if (taken & Component::parent) items.push_back(own);
  }
  if (!items.empty()) {
    // The remaining folders build the parent by recursion, one owned name per folder. The
    // extension isn't declared as held, or the last folder would be taken for one.
    ORVEX::Text_list parent_list;
    for (const std::wstring &item : items) parent_list.add_wstring(item);
    parent_directory_name = std::make_unique<Directory_entry_name_concrete>(
        parent_list, Component::name | Component::parent | Component::ancestors | Component::root, Component::all);
  }
  full = root;
  append_component(full, join_components(items));
  if (!name.empty()) append_component(full, name);
  if (!extension.empty()) {
    full += L'.';
    full += extension;
  }
}

// Item and Directory_entry_name are named here because the most derived class initialises virtual
// bases itself. The parent isn't copied; the copy derives its own from the text when asked.
Directory_entry_name_concrete::Directory_entry_name_concrete(const Directory_entry_name_concrete &other)
    : Item(other), Directory_entry_name(other), Directory_entry_name_abstract(other) {}

Directory_entry_name_concrete &Directory_entry_name_concrete::operator=(const Directory_entry_name_concrete &other) {
  if (this != &other) {
    Directory_entry_name_abstract::operator=(other);
    // The old parent belongs to the old text and would otherwise still be returned; the next
    // request derives a new one.
    parent_directory_name.reset();
  }
  return *this;
}

Directory_entry_name_concrete::~Directory_entry_name_concrete() = default;

// The caller owns the new object.
Item *Directory_entry_name_concrete::clone() const { return new Directory_entry_name_concrete(*this); }

// Derives the parent from the text before the last separator when first asked: "/a/b" leads to
// "/a", that to "/", and a root or a bare "b" has none, so null is returned. This object owns the
// parent, and the pointer is valid until a setter, an assignment or the concrete decompose resets
// it.
const Directory_entry_name *Directory_entry_name_concrete::get_parent_directory_name() const {
  if (!parent_directory_name && !has_root_designation()) {
    const auto sep = find_last_separator();
    if (sep != std::wstring::npos) {
      // A name whose only separator leads it lies in the lone root.
      const std::wstring parent_text = sep == 0 ? full.substr(0, 1) : full.substr(0, sep);
      auto parent = std::make_unique<Directory_entry_name_concrete>(parent_text, entry_type_directory);
      // The parent gets the same rule, so that separators are looked for in the same way further
      // up the chain.
      if (split_rule != Split_rule::last_separator) parent->set_split_rule(split_rule);
      parent_directory_name = std::move(parent);
    }
  }
  return parent_directory_name.get();
}

// Whole components are compared, so a folder called "a..b" isn't mistaken for "..".
bool Directory_entry_name_concrete::has_relative_designator() const {
  return has_path_component_cstr("..", Component::folders, false) ||
         has_path_component_cstr(".", Component::folders, false);
}

Directory_entry_name &Directory_entry_name_concrete::set_cstr(const char *text) {
  return set_wstr(widened(text).c_str());
}

// A null text counts as empty. A closing quote is removed just when an opening one was; otherwise
// it stays in the name. A text of one quote becomes empty.
Directory_entry_name &Directory_entry_name_concrete::set_wstr(const wchar_t *text) {
  parent_directory_name.reset();
  designates_root = false;
  std::wstring given(text ? text : L"");
  if (!given.empty() && given.front() == L'"') {
    given.erase(0, 1);
    // A quoted name loses its closing quote with the opening one.
    if (!given.empty() && given.back() == L'"') given.pop_back();
  }
  full = given;
  decompose();
  update_root_flag();
  return *this;
}

const char *Directory_entry_name_concrete::c_str() const { return Directory_entry_name_abstract::c_str(); }

const wchar_t *Directory_entry_name_concrete::w_str() const { return full.c_str(); }

// An empty name may mean that none has been split off yet, so splitting is repeated; a name that
// really is empty goes through this on each call. The abstract decompose is called on purpose,
// because the concrete one destroys the parent and with it pointers that callers got from
// get_parent_directory.
const std::wstring &Directory_entry_name_concrete::get_name() const {
  // Name and extension are recomputed from the full text; the parent stays.
  if (name.empty()) const_cast<Directory_entry_name_concrete *>(this)->Directory_entry_name_abstract::decompose();
  return name;
}

const std::wstring &Directory_entry_name_concrete::get_extension() const {
  if (extension.empty()) const_cast<Directory_entry_name_concrete *>(this)->Directory_entry_name_abstract::decompose();
  return extension;
}

const Directory_entry_name *Directory_entry_name_concrete::get_parent_directory() const {
  return get_parent_directory_name();
}

// Takes nothing but the text; name, extension and parent follow from splitting it by this object's
// own rule.
Directory_entry_name &Directory_entry_name_concrete::set(const Directory_entry_name &other) {
  full = other.w_str();
  decompose();
  update_root_flag();
  return *this;
}

void Directory_entry_name_concrete::decompose() {
  // The reset has to come first, because get_parent_directory_name leaves an existing parent as it
  // is.
  parent_directory_name.reset();
  designates_root = false;
  get_parent_directory_name();
  Directory_entry_name_abstract::decompose();
}

void Directory_entry_name_concrete::compose() {
  // Puts the parent's text in front of full, which must hold the own part alone; a second run with
  // the parent still set would add the prefix again. Parent "/p" and text "a/f.txt" give
  // "/p/a/f.txt", whose parent is "/p/a" and no longer the given one.
  if (const Directory_entry_name *parent = parent_directory_name.get()) {
    const bool nested = last_separator(full) != std::wstring::npos;
    std::wstring prefix = parent->w_str();
    if (prefix.empty() || !is_separator(prefix.back())) parent->append_separator_to(prefix);
    full.insert(0, prefix);
    // A name text holding folders of its own lies below the given parent:
    // the parent is derived again from the full text.
    if (nested) parent_directory_name.reset();
  }
}

// Cuts full behind its last separator, or empties it if there is none, and appends the new name
// and the present extension: "/a/f.txt" with the name "g" becomes "/a/g.txt". The abstract compose
// is needed, as the concrete one would insert the parent's text once more. The folder part doesn't
// change, so a parent already built still fits.
Directory_entry_name &Directory_entry_name_concrete::set_name_wstring(const std::wstring &name_) {
  name = name_;
  const auto sep = last_separator(full);
  full.erase(sep == std::wstring::npos ? 0 : sep + 1);
  Directory_entry_name_abstract::compose();
  return *this;
}

Directory_entry_name &Directory_entry_name_concrete::set_name_string(const std::string &name_) {
  return set_name_wstring(widened(name_.c_str()));
}

Directory_entry_name &Directory_entry_name_concrete::set_name_cstr(const char *name_) {
  return set_name_wstring(widened(name_));
}

bool Directory_entry_name_concrete::has_extension_decomposed(const char *text) {
  // Unlike the getters this runs the concrete decompose, so a parent pointer fetched earlier is
  // invalid afterwards if the extension was empty.
  if (extension.empty()) decompose();
  return has_extension_narrow(text);
}

}  // namespace ORVEX::OS
