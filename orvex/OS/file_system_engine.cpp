/*
 * Carries out operations on entry names by passing their narrow text to the platform layer and
 * wrapping what comes back in new, owned names. The common class builds searches, walks, purges
 * and copies from primitives such as list_names, exists, copy_file and recycle, which the POSIX
 * class supplies; the POSIX class also replaces the purge with one that does not follow links.
 * Lists of names go into containers of the caller, which may be null when that kind of entry is
 * not wanted. A failure shows in the return value as false, null or 0. One engine object serves
 * all callers.
 */
#include "orvex/OS/file_system_engine.h"

#include "orvex/OS/path_component_list.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/seclusion.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/text_list.h"
#include "platform/os/file_system.h"

namespace ORVEX::OS {
namespace {

using Concrete = Directory_entry_name_concrete;

// Gives the text with whatever separators the name holds; where std::filesystem is used directly,
// the text first goes through native_path.
std::string path_of(const Directory_entry_name &name) { return name.c_str(); }

// Each byte becomes one wide character and nothing is decoded: the two UTF-8 bytes C3 A9 become
// two characters, which narrow turns back into the same bytes. The loop variable is unsigned so
// that bytes from 0x80 up do not become negative values.
std::wstring widen(const std::string &text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (unsigned char c : text) wide += static_cast<wchar_t>(c);
  return wide;
}

// The reverse of widen. It keeps the low byte of each character, so it restores exactly what widen
// made, but a character above 0xFF does not survive it.
std::string narrow(const std::wstring &text) {
  std::string result;
  result.reserve(text.size());
  for (wchar_t c : text) result += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
  return result;
}

Entry_name_owned new_name(const std::string &path, Entry_type type) { return std::make_unique<Concrete>(path, type); }

// Gives the name to the container, or deletes it when there is none.
void hand_over(Entry_name_owned name, Container *container) {
  if (container) container->append(name.release());
}

// Passes the ownership of the first item on to the caller. Null ends the loops that drain a list
// with it; they rely on the lists holding nothing but entry names.
Entry_name_owned take_first(Container &list) {
  Item *item = list.pop_first();
  if (!item) return nullptr;
  if (auto *name = dynamic_cast<Directory_entry_name *>(item)) return Entry_name_owned(name);
  delete item;
  return nullptr;
}

// A container that was not asked for counts as 0, so the listing functions can add up both kinds
// without checking for null.
std::uint32_t count_of(const Container *container) { return container ? container->count() : 0; }

bool has_dot_start(const std::string &name) { return !name.empty() && name[0] == '.'; }

}  // namespace

Entry_name_owned File_system_engine::resolve_name(const Directory_entry_name &name, const Directory_entry_name &base) {
  return render_qualified_name(name, base);
}

// ---------------------------------------------------------------------------
// Common part

std::int32_t File_system_engine_common::identify_type(const Directory_entry_name &name) {
  // The platform's code is returned as it is, so its values have to agree with the entry_type
  // constants that callers compare it with.
  return platform::os::entry_type(path_of(name));
}

Entry_name_owned File_system_engine_common::get_current_working_directory() {
  std::optional<std::string> cwd = platform::os::current_directory();
  if (!cwd) return nullptr;
  return new_name(*cwd, entry_type_directory);
}

// Ignores the path and answers with the working folder; the POSIX engine overrides this with a
// real lookup.
Entry_name_owned File_system_engine_common::render_absolute_directory_name(const std::wstring &) {
  return get_current_working_directory();
}

// Creates missing ancestors first, outermost before innermost. For "/a/b/c" with only "/a"
// present, the calls go down to "/a", which is already there, and then create "/a/b" and "/a/b/c"
// on the way back. The result for the parent is not looked at, because creating the name itself
// decides. A missing name without a parent fails.
int File_system_engine_common::provide_directory(const Directory_entry_name &name) {
  if (name.has_root_designation() || exists(name)) return provide_already_there;
  const Directory_entry_name *parent = name.get_parent_directory_name();
  if (!parent) return provide_failed;
  provide_directory(*parent);
  return create_directory(name) ? provide_created : provide_failed;
}

bool File_system_engine_common::rename(const Directory_entry_name &old_name, const Directory_entry_name &new_name_) {
  return platform::os::rename_entry(path_of(old_name), path_of(new_name_));
}

// Tries the folder first and then climbs. A mask of 0 stops after the folder itself; a mask with
// the ancestors or root bit is handed on unchanged and climbs until there is no parent; a mask
// with neither is turned into 0, so that exactly one more level, the parent, is tried.
Entry_name_owned File_system_engine_common::find_in_directory_or_ancestors(const std::wstring &entry_name,
                                                                           const Directory_entry_name &directory,
                                                                           int component_mask) {
  auto candidate = std::make_unique<Concrete>(directory, entry_name, entry_type_file);
  if (exists(*candidate)) return candidate;
  if (component_mask == 0) return nullptr;
  const Directory_entry_name *parent = directory.get_parent_directory_name();
  if (!parent) return nullptr;
  int mask = (component_mask & (Component::ancestors | Component::root)) ? component_mask : 0;
  return find_in_directory_or_ancestors(entry_name, *parent, mask);
}

// Collects all matches and then takes the first, so the whole listing is done even when one hit
// would do. Only the container of the wanted kind is passed; the other is null, which keeps files
// out of a search for folders and the reverse.
Entry_name_owned File_system_engine_common::find_entry(const std::wstring &pattern, std::int32_t kind,
                                                       const Directory_entry_name &directory, std::uint8_t flags,
                                                       std::uint8_t depth, const Directory_entry_name *stop,
                                                       bool case_insensitive) {
  Inclusion filter(pattern, case_insensitive);
  Bidirectional_list found(false, true);
  bool folders = kind == entry_type_directory;
  list_entry_names(directory, folders ? nullptr : &found, folders ? &found : nullptr, filter, flags, depth, stop);
  return take_first(found);
}

Entry_name_owned File_system_engine_common::find_file(const std::wstring &pattern,
                                                      const Directory_entry_name &directory, std::uint8_t flags,
                                                      std::uint8_t depth, const Directory_entry_name *stop,
                                                      bool case_insensitive) {
  return find_entry(pattern, entry_type_file, directory, flags, depth, stop, case_insensitive);
}

bool File_system_engine_common::purge_directory(const Directory_entry_name &directory, bool recurse,
                                                Container *removed_files, Container *files_not_removed,
                                                Container *removed_directories, Container *directories_not_removed,
                                                Text_list *errors, bool keep_directory) {
  Seclusion every_name(static_cast<const char *>(nullptr), false, false);
  Bidirectional_list files(false, true);
  Bidirectional_list directories(false, true);
  // Flags of 0 list this one level. The recursion below handles deeper levels itself, so that a
  // folder is emptied before it is removed.
  list_entry_names(directory, &files, &directories, every_name, 0, 255, nullptr);
  bool all_removed = true;
  while (Entry_name_owned file = take_first(files)) {
    // Must come before hand_over, which gives the name away or destroys it.
    bool removed = recycle(*file, true);
    all_removed = all_removed && removed;
    hand_over(std::move(file), removed ? removed_files : files_not_removed);
  }
  if (recurse) {
    while (Entry_name_owned folder = take_first(directories)) {
      bool removed = purge_directory(*folder, recurse, removed_files, files_not_removed, removed_directories,
                                     directories_not_removed, errors, keep_directory);
      all_removed = all_removed && removed;
      hand_over(std::move(folder), removed ? removed_directories : directories_not_removed);
    }
  }
  // The folder itself goes last, and only when everything tried before has been removed.
  if (all_removed && !keep_directory) all_removed = recycle(directory, true);
  return all_removed;
}

// Works in three steps: the ancestors when list_walk_up is set, then this folder, then the folders
// below when list_recurse_down is set. Each recursive call passes on only its own direction, so
// siblings of an ancestor are not entered and the way down does not climb again. The result counts
// all that the containers hold, including names that were there before the call. A root is not
// listed and gives 0.
std::uint32_t File_system_engine_common::list_entry_names(const Directory_entry_name &directory, Container *files,
                                                          Container *directories, const Seclusion &filter,
                                                          std::uint8_t flags, std::uint8_t depth,
                                                          const Directory_entry_name *stop) {
  if (directory.has_root_designation()) return 0;

  // The test for 0 comes before depth is lowered, since 0 - 1 would wrap to 255 in the 8-bit
  // value. A depth of 1 thus reaches one level beyond this folder.
  if ((flags & list_walk_up) && depth != 0) {
    // Owns the home folder for as long as stop_directory points to it, the recursive calls
    // included, so it has to be declared outside the inner block.
    Entry_name_owned home;
    const Directory_entry_name *stop_directory = stop;
    if (!stop_directory) {
      home = get_user_home_directory();
      stop_directory = home.get();
    }
    // Reaching the stop folder ends the climb but not the listing: the stop folder's own entries
    // are still added below.
    bool at_stop = stop_directory && directory.compare_including(*stop_directory, Component::all) == 0;
    if (!at_stop && directory.is_within_named_directory()) {
      if (const Directory_entry_name *parent = directory.get_parent_directory())
        list_entry_names(*parent, files, directories, filter, list_walk_up, static_cast<std::uint8_t>(depth - 1),
                         stop_directory);
    }
  }

  Text_list file_names;
  Text_list directory_names;
  list_names(directory, &file_names, &directory_names);
  // Kept apart from the output because it is used twice, for the names handed out and for the
  // descent, which also happens when directories is null.
  std::vector<std::wstring> subdirectories = component_texts(directory_names);

  if (files) {
    for (const std::wstring &file_name : component_texts(file_names)) {
      auto name = std::make_unique<Concrete>(directory, file_name, entry_type_file);
      // The filter may match the bare name or the full path, so a pattern can address a file
      // either way.
      if (filter.is_included_wstring(file_name, false, false) ||
          filter.is_included_wstring(name->w_str(), false, false))
        hand_over(std::move(name), files);
    }
  }
  if (directories) {
    for (const std::wstring &folder_name : subdirectories) {
      auto name = std::make_unique<Concrete>(directory, folder_name, entry_type_directory);
      if (filter.is_included(*name)) hand_over(std::move(name), directories);
    }
  }
  if ((flags & list_recurse_down) && depth != 0) {
    for (const std::wstring &folder_name : subdirectories) {
      // With at most one entry in the filter every folder is entered, since a pattern such as
      // "*.txt" meant for files would otherwise keep the walk out of all of them. With more
      // entries, the filter decides about each folder.
      if (filter.count() <= 1 || filter.is_included_wstring(folder_name, true, false)) {
        Concrete folder(directory, folder_name, entry_type_directory);
        // No stop is passed, as it matters only to the walk up.
        list_entry_names(folder, files, directories, filter, list_recurse_down, static_cast<std::uint8_t>(depth - 1),
                         nullptr);
      }
    }
  }
  return count_of(files) + count_of(directories);
}

bool File_system_engine_common::is_listed(const std::wstring &name, Container &container) {
  return container.find_wstring(name, true) != nullptr;
}

bool File_system_engine_common::copy_directory_contents(const Directory_entry_name &source,
                                                        const Directory_entry_name &target, const Inclusion *filter) {
  // The target has to be there before the folders are copied: copy_directory puts a folder inside
  // an existing target, but would give a missing one the folder's contents directly.
  if (!exists(target)) create_directory(target);
  Inclusion every_file(std::wstring(L"*"), false);
  Inclusion every_folder(std::wstring(L"*/"), false);
  Bidirectional_list files(false, true);
  Bidirectional_list folders(false, true);
  // The caller's filter chooses among the files of this level; folders are listed with their own
  // pattern and handed whole to copy_directory.
  list_entry_names(source, &files, nullptr, filter ? *filter : every_file, 0, 255, nullptr);
  list_entry_names(source, nullptr, &folders, every_folder, 0, 255, nullptr);
  bool all_copied = true;
  while (Entry_name_owned file = take_first(files)) {
    std::wstring name_with_extension;
    file->get_name_with_extension(name_with_extension);
    Concrete destination(target, name_with_extension, entry_type_file);
    // The copy stands before the && so that it still runs after an earlier one has failed; the
    // other way round, the first failure would skip all later files.
    all_copied = copy_file(*file, destination, false) && all_copied;
  }
  while (Entry_name_owned folder = take_first(folders))
    all_copied = copy_directory(*folder, target, false) && all_copied;
  return all_copied;
}

// Gives true only when a line was added. A number of 0 or below stands for no error, and without a
// list there is nowhere to write.
bool File_system_engine_common::report_error(int error_number, Text_list *errors) {
  if (error_number <= 0 || !errors) return false;
  std::string line = "Error (" + std::to_string(static_cast<std::int16_t>(error_number)) + ")";
  line += error_number == 2 ? " Path or file function not found" : " Permission denied";
  errors->add_string(line);
  return true;
}

// ---------------------------------------------------------------------------
// POSIX part

Entry_name_owned File_system_engine_POSIX::render_absolute_directory_name(const std::wstring &path) {
  std::string text = narrow(path);
  // Both a path that is no folder and one whose absolute form cannot be found fall through to the
  // working folder, so the caller cannot tell from the result that the path was refused.
  if (platform::os::entry_type(text) == entry_type_directory) {
    if (std::optional<std::string> absolute = platform::os::real_path(text))
      return new_name(*absolute, entry_type_directory);
  }
  return get_current_working_directory();
}

// Unlike the common purge this one carries on after a failure: each entry is tried, errors gather
// one line per failure, and the result is true only if nothing that was tried failed.
bool File_system_engine_POSIX::purge_directory(const Directory_entry_name &directory, bool recurse,
                                               Container *removed_files, Container *files_not_removed,
                                               Container *removed_directories, Container *directories_not_removed,
                                               Text_list *errors, bool keep_directory) {
  // Entries are listed without following links: a link is removed itself, and
  // a folder that is a link is never entered. Hidden (dot) entries stay.
  auto entries = platform::os::list_directory(path_of(directory), false);
  // A folder that cannot be read is left alone entirely; the error is noted and nothing in it or
  // of it is removed.
  if (!entries) {
    report_error(platform::os::last_error(), errors);
    return false;
  }
  bool all_removed = true;
  for (const platform::os::Directory_entry &entry : *entries) {
    // A skipped entry does not count as a failure, so all_removed keeps its value.
    if (has_dot_start(entry.name)) continue;
    if (!entry.is_directory) {
      auto file = std::make_unique<Concrete>(directory, entry.name.c_str(), entry_type_file);
      bool removed = platform::os::remove_file(file->c_str());
      if (!removed) {
        // The error number is read directly after the failing call, before another call can
        // replace it.
        report_error(platform::os::last_error(), errors);
        all_removed = false;
      }
      hand_over(std::move(file), removed ? removed_files : files_not_removed);
    } else if (recurse) {
      auto folder = std::make_unique<Concrete>(directory, entry.name.c_str(), entry_type_directory);
      bool removed = purge_directory(*folder, recurse, removed_files, files_not_removed, removed_directories,
                                     directories_not_removed, errors, keep_directory);
      all_removed = all_removed && removed;
      hand_over(std::move(folder), removed ? removed_directories : directories_not_removed);
    }
  }
  if (!keep_directory) {
    std::string path = path_of(directory);
    if (!platform::os::remove_directory(path)) {
      // Saved now because the two calls for a link below may set an error of their own, and the
      // one to report is that of the folder.
      int error = platform::os::last_error();
      // A link standing where the folder was named is removed itself.
      if (!(platform::os::is_symbolic_link(path) && platform::os::remove_file(path))) {
        report_error(error, errors);
        all_removed = false;
      }
    }
  }
  return all_removed;
}

bool File_system_engine_POSIX::create_directory(const Directory_entry_name &name) {
  return platform::os::make_directory(path_of(name));
}

int File_system_engine_POSIX::get_zero() { return 0; }

bool File_system_engine_POSIX::create_link(const Directory_entry_name &target, const Directory_entry_name &link,
                                           bool symbolic) {
  return platform::os::make_link(path_of(target), path_of(link), symbolic);
}

// Without permanently the trash is tried first. If that does not work, the entry is deleted by
// remove_tree all the same, so true means that it is gone, not that it can be brought back.
bool File_system_engine_POSIX::recycle(const Directory_entry_name &name, bool permanently) {
  std::string path = path_of(name);
  // A link is asked for separately, because one whose target is gone can fail the test for
  // existence and still has to be removable.
  if (!exists(name) && !platform::os::is_symbolic_link(path)) return false;
  if (!permanently && platform::os::move_to_trash(path)) return true;
  return platform::os::remove_tree(path);
}

// Names that begin with a dot are left out among folders but kept among files, so the walks of
// list_entry_names do not enter hidden folders. A folder that cannot be read adds nothing and is
// not reported. The result counts earlier entries of the lists too.
std::uint32_t File_system_engine_POSIX::list_names(const Directory_entry_name &directory, Text_list *file_names,
                                                   Text_list *directory_names) {
  // With true, links are followed, unlike in purge_directory: a link to a folder is listed as a
  // folder.
  if (auto entries = platform::os::list_directory(path_of(directory), true)) {
    for (const platform::os::Directory_entry &entry : *entries) {
      if (entry.is_directory) {
        if (directory_names && !has_dot_start(entry.name)) directory_names->add_wstring(widen(entry.name));
      } else if (file_names) {
        file_names->add_wstring(widen(entry.name));
      }
    }
  }
  return count_of(file_names) + count_of(directory_names);
}

bool File_system_engine_POSIX::copy_file(const Directory_entry_name &source, const Directory_entry_name &destination,
                                         bool fail_if_exists) {
  return platform::os::copy_file(path_of(source), path_of(destination), fail_if_exists);
}

// Where the copy lands depends on the destination: copying "/a/run" to an existing folder "/b"
// makes "/b/run", while a missing "/b" becomes the copy itself.
bool File_system_engine_POSIX::copy_directory(const Directory_entry_name &source,
                                              const Directory_entry_name &destination,
                                              bool fail_if_destination_exists) {
  if (!exists(source)) return false;
  if (fail_if_destination_exists && exists(destination)) return false;
  if (identify_type(destination) == entry_type_directory) {
    std::wstring name_with_extension;
    source.get_name_with_extension(name_with_extension);
    Concrete inside(destination, name_with_extension, entry_type_directory);
    return platform::os::copy_tree(path_of(source), path_of(inside));
  }
  return platform::os::copy_tree(path_of(source), path_of(destination));
}

// When only_if_newer is set and the source is not newer, nothing is moved and the result is still
// true. A missing destination has the date 0.0, so any source with a date is newer than that.
bool File_system_engine_POSIX::move(const Directory_entry_name &source, const Directory_entry_name &destination,
                                    bool replace_existing, bool ask_before_overwriting, bool only_if_newer) {
  if (!exists(source) && !platform::os::is_symbolic_link(path_of(source))) return false;
  // Compared while the destination is still there.
  if (only_if_newer && get_modification_date_time(source) <= get_modification_date_time(destination)) return true;
  std::string target = path_of(destination);
  // With replace_existing, a destination that is a folder is itself replaced; without it, the
  // source goes inside that folder and target becomes the path there.
  if (!replace_existing && identify_type(destination) == entry_type_directory) {
    // Into an existing folder, as the command interpreter's move does.
    std::wstring name_with_extension;
    source.get_name_with_extension(name_with_extension);
    target = Concrete(destination, name_with_extension, entry_type_undetermined).c_str();
  }
  std::string from = path_of(source);
  bool target_present = platform::os::exists(target) || platform::os::is_symbolic_link(target);
  if (!target_present) return platform::os::move_entry(from, target);
  if (!replace_existing && ask_before_overwriting) return false;  // nobody to ask
  // Replace: set the old entry aside, move, and only then remove the old one.
  std::string aside;
  // Takes the first free name beside the target, for example "x.txt.replaced-1", or "-2" if that
  // is taken. Being in the same folder, it can be reached by a plain rename. If all 999 are taken,
  // aside stays empty and the move is given up before anything has changed.
  for (int n = 1; n < 1000; ++n) {
    std::string candidate = target + ".replaced-" + std::to_string(n);
    if (!platform::os::exists(candidate) && !platform::os::is_symbolic_link(candidate)) {
      aside = candidate;
      break;
    }
  }
  if (aside.empty() || !platform::os::rename_entry(target, aside)) return false;
  if (!platform::os::move_entry(from, target)) {
    // The move failed, so the old entry gets its name back and the caller finds the target as
    // before.
    platform::os::rename_entry(aside, target);
    return false;
  }
  // The move has succeeded by now, so a failure to delete the old entry does not change the
  // result.
  platform::os::remove_tree(aside);
  return true;
}

bool File_system_engine_POSIX::exists(const Directory_entry_name &name) { return platform::os::exists(path_of(name)); }

bool File_system_engine_POSIX::exists_string(const std::string &path) { return platform::os::exists(path); }

bool File_system_engine_POSIX::exists_wstring(const std::wstring &path) { return platform::os::exists(narrow(path)); }

// Packs the date into one number that sorts by time: year times 1000 plus the day of the year,
// with the time of day as the fraction. Day 45 of 2010 at 12:00:00 gives 2010045.5. Without a date
// the result is 0.0, which sorts before all real ones.
double File_system_engine_POSIX::get_modification_date_time(const Directory_entry_name &name) {
  std::optional<platform::os::Local_time> t = platform::os::modification_time(path_of(name));
  if (!t) return 0.0;
  double date = t->year * 1000.0 + t->day_of_year;
  return date + (t->hour * 3600.0 + t->minute * 60.0 + t->second) / 86400.0;
}

bool File_system_engine_POSIX::is_reparse_point(const Directory_entry_name &name) {
  return platform::os::is_symbolic_link(path_of(name));
}

// The extension alone is enough; the content is looked at only in get_shortcut_target, which may
// then still find no target.
bool File_system_engine_POSIX::is_shortcut(const Directory_entry_name &name) {
  return name.has_extension_narrow("lnk") || name.has_extension_narrow("desktop") ||
         platform::os::is_symbolic_link(path_of(name));
}

Entry_name_owned File_system_engine_POSIX::get_special_folder(std::uint16_t csidl) {
  std::string folder;
  // Flags do not change the choice: 0x801A is reduced to 0x1A and gives the configuration folder.
  switch (csidl & 0x00FF) {  // the high byte holds flags
    case 0x00:               // desktop
    case 0x10:               // desktop folder
      folder = platform::os::desktop_directory();
      break;
    case 0x02:  // programs of the start menu
    case 0x0B:  // start menu
      folder = platform::os::data_home() + "/applications";
      break;
    case 0x05:  // documents
      folder = platform::os::home_directory() + "/Documents";
      break;
    case 0x07:  // start-up programs
      folder = platform::os::config_home() + "/autostart";
      break;
    case 0x1A:  // application data
      folder = platform::os::config_home();
      break;
    case 0x1C:  // local application data
      folder = platform::os::data_home();
      break;
    case 0x28:  // profile
      folder = platform::os::home_directory();
      break;
    default:
      // Codes without a counterpart here give null, which callers have to expect.
      return nullptr;
  }
  // The folder is not looked for on disk and may not exist, so its type is left open.
  return new_name(folder, entry_type_undetermined);
}

namespace {

// A backslash and the letter after it become one character: "a\sb" gives "a b", and a doubled
// backslash gives a single one. A letter without a meaning of its own stands for itself, and a
// lone backslash at the end is kept.
std::string desktop_unescape(const std::string &value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char c = value[++i];
      text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    } else {
      text += value[i];
    }
  }
  return text;
}

}  // namespace

bool File_system_engine_POSIX::create_shortcut(const Directory_entry_name &target, const Directory_entry_name &folder,
                                               const std::wstring &shortcut_name, const std::wstring &) {
  const Concrete link(folder, shortcut_name, entry_type_file);
  return create_symbolic_shortcut(platform::os::native_path(path_of(target)), path_of(link), false);
}

// Works in the order compute, check, create, rename, so that a failure at any step leaves an
// existing link as it was.
bool File_system_engine_POSIX::create_symbolic_shortcut(const std::string &target, const std::string &link,
                                                        bool absolute) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Made absolute against the working folder, because the stored target is computed from the
  // link's folder and not from where the program runs.
  const fs::path link_path = fs::absolute(fs::path(platform::os::native_path(link)), error);
  if (error) return false;
  // Normalised because the loop below compares the parts as text; a ".." left in the path would
  // spoil the count of shared folders.
  const fs::path target_path = fs::absolute(fs::path(target), error).lexically_normal();
  if (error) return false;
  // Relative when both lie below one folder other than the root, so that the tree can move.
  const fs::path folder = link_path.parent_path().lexically_normal();
  auto a = folder.begin(), b = target_path.begin();
  std::size_t common = 0;
  for (; a != folder.end() && b != target_path.end() && *a == *b; ++a, ++b) ++common;
  // The root counts as one shared part, hence "> 1". A link in "/home/u/run" to "/home/u/data/f"
  // shares "/", "home" and "u", so 3, and stores "../data/f". Between "/tmp" and "/home" only the
  // root is shared, and the absolute path is stored.
  const fs::path stored = !absolute && common > 1 ? target_path.lexically_relative(folder) : target_path;
  // Looks at the link itself and not at its target, so a link whose target is gone is still
  // recognised and replaced. An error is not checked here, since a path where nothing stands yet
  // is the normal case.
  const fs::file_status existing = fs::symlink_status(link_path, error);
  if (fs::exists(existing) && !fs::is_symlink(existing)) return false;  // only a link is replaced
  // Made beside and renamed over, so that an existing link is replaced at once.
  const fs::path made = link_path.string() + ".link-partial";
  // Clears what an interrupted run may have left behind; create_symlink fails when the name is
  // taken.
  fs::remove(made, error);
  fs::create_symlink(stored, made, error);
  if (error) return false;
  fs::rename(made, link_path, error);
  if (error) {
    // Removes the unused new link. This overwrites error, which no longer matters as the result is
    // false either way.
    fs::remove(made, error);
    return false;
  }
  return true;
}

// Reads two kinds of shortcut: a symbolic link, and a desktop entry file whose URL names a local
// file. Null means that the name is no shortcut, or that no target could be read from it.
Entry_name_owned File_system_engine_POSIX::get_shortcut_target(const Directory_entry_name &name) {
  if (!is_shortcut(name)) return nullptr;
  if (platform::os::is_symbolic_link(path_of(name))) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path link(platform::os::native_path(path_of(name)));
    const fs::path target = fs::read_symlink(link, error);
    if (error) return nullptr;
    // A relative target counts from the link's folder, not from the working folder: "../c" in a
    // link in "/a/b" gives "/a/c". The target need not exist, so its type is left open.
    return new_name((target.is_absolute() ? target : link.parent_path() / target).lexically_normal().string(),
                    entry_type_undetermined);
  }
  std::optional<std::string> contents = platform::os::read_file(path_of(name));
  if (!contents) return nullptr;
  bool in_entry = false;
  std::size_t pos = 0;
  while (pos < contents->size()) {
    std::size_t end = contents->find('\n', pos);
    if (end == std::string::npos) end = contents->size();
    std::string line = contents->substr(pos, end - pos);
    // Drops the '\r' of Windows line ends, which would otherwise keep the group heading from
    // matching.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (!line.empty() && line[0] == '[') {
      // Each heading sets this anew, so a URL line in another group of the file is passed over.
      in_entry = line == "[Desktop Entry]";
    } else if (in_entry && line.compare(0, 4, "URL=") == 0) {
      // The escapes of the desktop file are undone first, as they wrap the whole value; only then
      // is the text read as a URL.
      std::optional<std::string> path = platform::os::path_of_file_url(desktop_unescape(line.substr(4)));
      // The first URL line of the entry decides; if it does not give a file path, later lines are
      // not tried.
      if (!path) return nullptr;
      return new_name(*path, entry_type_undetermined);
    }
  }
  return nullptr;
}

// Always gives a name: the target of a shortcut or, for anything else, a copy of the name with its
// type left open.
Entry_name_owned File_system_engine_POSIX::resolve_shortcut_or_copy(const Directory_entry_name &name) {
  if (Entry_name_owned target = resolve_shortcut(name)) return target;
  return std::make_unique<Concrete>(std::wstring(name.w_str()), entry_type_undetermined);
}

bool File_system_engine_POSIX::set_current_working_directory(const Directory_entry_name &name) {
  return platform::os::change_directory(path_of(name));
}

Entry_name_owned File_system_engine_POSIX::resolve_shortcut(const Directory_entry_name &name) {
  return get_shortcut_target(name);
}

// Gives 0 both for an empty file and for one whose size cannot be found; a caller that must tell
// them apart has to ask exists as well.
std::uint64_t File_system_engine_POSIX::get_file_size(const Directory_entry_name &name) {
  return platform::os::file_size(path_of(name)).value_or(0);
}

Entry_name_owned File_system_engine_POSIX::get_user_home_directory() {
  // Also serves as the default end of the climb in list_entry_names.
  return new_name(platform::os::home_directory(), entry_type_directory);
}

std::optional<std::wstring> File_system_engine_POSIX::get_environment_variable(const std::wstring &name) {
  std::optional<std::string> value = platform::os::environment_variable(narrow(name));
  // An unset variable gives no value at all, so that it is not confused with an empty text.
  if (!value) return std::nullopt;
  return widen(*value);
}

// The character between the folders in variables such as PATH on POSIX systems.
wchar_t File_system_engine_POSIX::get_path_list_separator() { return L':'; }

// The language lets a local static be initialised once even when several threads arrive together,
// and since the object is not destroyed, destructors that run at program exit can still use it.
File_system_engine &get_file_system_engine() {
  // Created on first use and never deleted.
  static File_system_engine_POSIX *const engine = new File_system_engine_POSIX;
  return *engine;
}

}  // namespace ORVEX::OS
