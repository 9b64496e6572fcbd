/*
 * Implements path entries that find their parent lazily and directory objects that go through
 * file_system_engine for work on the disk. An entry built from a name holds its folder's name
 * until provide_parent_directory exchanges it for the directory object that file_system() keeps
 * for that path. Entries of one folder therefore end up pointing at one parent object, which they
 * do not own. Directory adds creation and searching on top, and climbs through the same parent
 * link when upper levels are missing.
 */
#include "orvex/OS/file_system_logical.h"

#include "orvex/OS/path_component_list.h"
#include "orvex/OS/seclusion.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX::OS {

namespace {

// The first entry name of a listing, taken out of it.
Entry_name_owned take_first(ORVEX::Bidirectional_list &listed) {
  // The item popped from the list belongs to this pointer until the cast has succeeded; then
  // ownership passes to the returned name. An empty list, or an item that is no entry name, gives
  // null.
  std::unique_ptr<Item> first(listed.pop_first());
  if (auto *name = dynamic_cast<Directory_entry_name *>(first.get())) {
    first.release();
    return Entry_name_owned(name);
  }
  return nullptr;
}

std::unique_ptr<Directory_entry_name> parent_name_of(const Directory_entry_name &name) {
  // Copies the parent's text into a new name, so the result does not depend on how long the given
  // name lives.
  if (const Directory_entry_name *parent = name.get_parent_directory_name())
    return std::make_unique<Directory_entry_name_concrete>(std::wstring(parent->w_str()));
  return nullptr;
}

}  // namespace

// ---- Directory_entry ---------------------------------------------------------

File_system_logical::Directory_entry::Directory_entry(File_system::Directory &parent, const std::wstring &name_text)
    : Directory_entry_name_abstract(name_text), parent_directory(&parent) {
  // The full text is the parent's path joined with the name: parent "/d" and "notes.txt" give
  // "/d/notes.txt". The parent is kept as a plain pointer, so it must outlive the entry.
  full = parent.w_str();
  append_component(full, name_text);
}

// Stores the parent by name, without looking up a directory object yet. Building a directory
// therefore does not pull its whole chain of ancestors into the cache.
File_system_logical::Directory_entry::Directory_entry(const Directory_entry_name &other)
    : Directory_entry_name_abstract(std::wstring(other.w_str())), parent_directory_name(parent_name_of(other)) {
  name = other.get_name();
  extension = other.get_extension();
  type = entry_type_undetermined;
}

File_system_logical::Directory_entry::~Directory_entry() = default;

bool File_system_logical::Directory_entry::exists() const { return file_system_engine->exists(*this); }

bool File_system_logical::Directory_entry::is_selected() const { return item_state & 0x01; }

bool File_system_logical::Directory_entry::is_checked() const { return item_state & 0x02; }

const Directory_entry_name &File_system_logical::Directory_entry::get_entry_name() const { return *this; }

const std::wstring &File_system_logical::Directory_entry::get_name() const { return name; }

File_system::Directory *File_system_logical::Directory_entry::provide_parent_directory() const {
  // Runs on the first request: the pending name is exchanged for the shared object and dropped, so
  // later calls return the pointer directly. An entry with neither has no parent and gives null.
  // The members are mutable because const getters come through here.
  if (!parent_directory && parent_directory_name) {
    parent_directory = &file_system().provide_directory_object(*parent_directory_name);
    parent_directory_name.reset();
  }
  return parent_directory;
}

const Directory_entry_name *File_system_logical::Directory_entry::get_parent_directory_as_name() const {
  File_system::Directory *parent = provide_parent_directory();
  return parent ? static_cast<const Directory_entry_name *>(parent) : nullptr;
}

const Directory_entry_name *File_system_logical::Directory_entry::get_parent_directory_name() const {
  // Asking for the parent's name also binds the parent, and may thus add a directory object to the
  // shared cache.
  return get_parent_directory_as_name();
}

Directory_entry_name &File_system_logical::Directory_entry::set_cstr(const char *text) {
  std::wstring wide;
  // Null text is passed on as an empty string.
  if (text) ORVEX::cstr_to_wstring(text, wide);
  return set_wstr(wide.c_str());
}

Directory_entry_name &File_system_logical::Directory_entry::set_wstr(const wchar_t *text) {
  const Directory_entry_name_concrete given(text);
  // Drops the object bound for the old text; otherwise provide_parent_directory would keep
  // returning the former folder.
  parent_directory = nullptr;
  // The new text's own folder becomes the parent to provide.
  if (auto parent = parent_name_of(given)) parent_directory_name = std::move(parent);
  return Directory_entry_name_abstract::set(given);
}

// Entries answer false whatever their text, even for one that begins with "..".
bool File_system_logical::Directory_entry::is_relative() const { return false; }

bool File_system_logical::Directory_entry::has_relative_designator() const { return false; }

void File_system_logical::Directory_entry::qualify_with_parent() {
  if (parent_directory)
    full = parent_directory->w_str();
  else if (parent_directory_name)
    full = parent_directory_name->w_str();
  else
    full.clear();
  full += composed_separator;
  Directory_entry_name_abstract::compose();
}

// ---- Directory ---------------------------------------------------------------

File_system_logical::Directory::Directory(File_system::Directory &parent, const std::wstring &name_text, bool create)
    : File_system_logical::Directory_entry(parent, name_text), entries(true, true) {
  // Set before ensure_exists, so the engine is handed an entry already typed as a directory.
  type = entry_type_directory;
  if (create) ensure_exists();
}

File_system_logical::Directory::Directory(const Directory_entry_name &name_, bool create)
    : File_system_logical::Directory_entry(name_), entries(true, true) {
  type = entry_type_directory;
  if (create) ensure_exists();
}

File_system_logical::Directory::~Directory() = default;

bool File_system_logical::Directory::ensure_exists() {
  if (file_system_engine->exists(*this)) return true;
  File_system::Directory *parent = provide_parent_directory();
  // Climbs until a level exists or the parent is the root, then creates on the way back down. For
  // "one/two" with both missing, "one" is made by the inner call and "two" by the outer one. The
  // parent's result is not examined: the creation below decides the answer.
  if (parent && !parent->has_root_designation()) parent->ensure_exists();
  // Asks again because the directory may have come into being while the parents were handled.
  if (file_system_engine->exists(*this)) return true;
  return file_system_engine->create_directory(*this);
}

Entry_name_owned File_system_logical::Directory::find_file(const std::wstring &pattern, std::uint8_t flags,
                                                           std::uint8_t depth) const {
  // File patterns are matched without regard to case, so "*.txt" finds "Run.TXT"; find_directory
  // below passes false and keeps case significant.
  const ORVEX::Inclusion filter(pattern, true);
  ORVEX::Bidirectional_list files(false, true);
  // The engine gathers the matches and the first is then kept. The depth has no effect unless
  // flags ask for recursion.
  file_system_engine->list_entry_names(*this, &files, nullptr, filter, flags, depth, nullptr);
  return take_first(files);
}

Entry_name_owned File_system_logical::Directory::find_directory(const std::wstring &pattern, std::uint8_t flags,
                                                                std::uint8_t depth) const {
  const ORVEX::Inclusion filter(pattern, false);
  ORVEX::Bidirectional_list directories(false, true);
  file_system_engine->list_entry_names(*this, nullptr, &directories, filter, flags, depth, nullptr);
  return take_first(directories);
}

bool File_system_logical::Directory::has_entry(const std::wstring &name_text) const {
  // The whole text goes in as the name with an empty extension, so "Run.TXT" is passed without
  // being split here.
  const Directory_entry_name_concrete entry(*this, name_text, std::wstring(), entry_type_file);
  return file_system_engine->exists(entry);
}

void File_system_logical::Directory::reset() {}

bool File_system_logical::Directory::is_directory() const { return true; }

bool File_system_logical::Directory::is_file() const { return false; }

const Directory_entry_name &File_system_logical::Directory::get_directory_entry_name() const { return *this; }

std::int32_t File_system_logical::Directory::get_zero() const { return 0; }

// ---- File_system_logical -----------------------------------------------------

File_system_logical::File_system_logical() : directories(false, true), unused_list(false, true) {}

File_system_logical::~File_system_logical() = default;

File_system::Directory &File_system_logical::provide_directory_object(const Directory_entry_name &name) {
  // A failed lookup leaves the cast null and leads to a new object. It is made without touching
  // the disk, so a path that does not exist gets a directory object too.
  if (auto *found = dynamic_cast<File_system_logical::Directory *>(directories.find_cstr(name.c_str(), true)))
    return *found;
  auto *directory = new File_system_logical::Directory(name, false);
  // Entries hold plain pointers to these objects, so an object must stay in the list as long as an
  // entry may refer to it.
  directories.append(directory);
  return *directory;
}

File_system &file_system() {
  // A function-local static, so the cached directory objects last until the program ends.
  static File_system_logical logical;
  return logical;
}

}  // namespace ORVEX::OS
