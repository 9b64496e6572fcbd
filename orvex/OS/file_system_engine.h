#pragma once
// The file-system engine: every file and folder operation of the class
// library goes through the one engine object reached by `file_system_engine`.
//
// Names are passed as `Directory_entry_name` references; the engine reads them
// through their const operations (`w_str`, `c_str`, `get_name`,
// `get_extension`, `get_parent_directory_name`, ...). Every name the engine
// returns is a new `Directory_entry_name_concrete` that the caller owns.
// Containers handed in are filled with new names that the container owns.
//
// The POSIX engine maps names to the platform through platform/os: both '\'
// and '/' separate components, a drive "X:" maps to $VD_DRIVE_X ("C:" to the
// home folder), and a path missing as written is looked up case-insensitively.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ORVEX {
class Container;
class Text_list;
class Seclusion;
class Inclusion;
}  // namespace ORVEX

namespace ORVEX::OS {

class Directory_entry_name;

// Entry type codes (the file mode's type bits shifted right by 12).
inline constexpr std::int32_t entry_type_undetermined = 0;
inline constexpr std::int32_t entry_type_directory = 4;
inline constexpr std::int32_t entry_type_file = 8;

// Flags of list_entry_names / find_file / find_entry.
inline constexpr std::uint8_t list_recurse_down = 1;
inline constexpr std::uint8_t list_walk_up = 2;

// Results of provide_directory.
inline constexpr int provide_failed = 0;
inline constexpr int provide_already_there = 1;
inline constexpr int provide_created = 2;

using Entry_name_owned = std::unique_ptr<Directory_entry_name>;

// Interface of the engine (no data).
class File_system_engine {
public:
  virtual bool create_directory(const Directory_entry_name &name) = 0;
  // 0 failed, 1 already there, 2 created (missing parents are made first).
  virtual int provide_directory(const Directory_entry_name &name) = 0;
  virtual int get_zero() = 0;
  virtual bool create_link(const Directory_entry_name &target, const Directory_entry_name &link, bool symbolic) = 0;
  // permanently = false moves the entry to the desktop trash.
  virtual bool recycle(const Directory_entry_name &name, bool permanently) = 0;
  // Removes a folder's files (and, with recurse, its sub-folders); never
  // follows a symbolic link out of the folder. Any container or the error
  // list may be null.
  virtual bool purge_directory(const Directory_entry_name &directory, bool recurse, Container *removed_files,
                               Container *files_not_removed, Container *removed_directories,
                               Container *directories_not_removed, Text_list *errors, bool keep_directory) = 0;
  // Lists files and/or sub-folders that pass the filter; flags 1 recurse
  // down, 2 walk up (to `stop`, or the home folder). Returns the count of
  // both containers afterwards.
  virtual std::uint32_t list_entry_names(const Directory_entry_name &directory, Container *files,
                                         Container *directories, const Seclusion &filter, std::uint8_t flags,
                                         std::uint8_t depth, const Directory_entry_name *stop) = 0;
  std::uint32_t list_entries(const Directory_entry_name &directory, Container *files, Container *directories,
                             const Seclusion &filter, std::uint8_t flags, std::uint8_t depth,
                             const Directory_entry_name *stop) {
    return list_entry_names(directory, files, directories, filter, flags, depth, stop);
  }
  // Plain names of a folder's files and of its sub-folders (never those
  // whose name begins with '.'); returns the count of both lists afterwards.
  virtual std::uint32_t list_names(const Directory_entry_name &directory, Text_list *file_names,
                                   Text_list *directory_names) = 0;
  virtual bool exists(const Directory_entry_name &name) = 0;
  virtual bool exists_string(const std::string &path) = 0;
  virtual bool exists_wstring(const std::wstring &path) = 0;
  // Date-time (YYYYDDD.fraction) of the last change, 0 when unknown.
  virtual double get_modification_date_time(const Directory_entry_name &name) = 0;
  virtual std::int32_t identify_type(const Directory_entry_name &name) = 0;
  // True for a symbolic link.
  virtual bool is_reparse_point(const Directory_entry_name &name) = 0;
  // True for a shortcut file (extension "lnk"; a ".desktop" link or a
  // symbolic link here).
  virtual bool is_shortcut(const Directory_entry_name &name) = 0;
  virtual Entry_name_owned get_current_working_directory() = 0;
  virtual Entry_name_owned render_absolute_directory_name(const std::wstring &path) = 0;
  // Shell special folder by its CSIDL code; null when unknown.
  virtual Entry_name_owned get_special_folder(std::uint16_t csidl) = 0;
  virtual bool copy_file(const Directory_entry_name &source, const Directory_entry_name &destination,
                         bool fail_if_exists) = 0;
  // Into an existing destination folder, or as the destination when missing.
  virtual bool copy_directory(const Directory_entry_name &source, const Directory_entry_name &destination,
                              bool fail_if_destination_exists) = 0;
  virtual bool copy_directory_contents(const Directory_entry_name &source, const Directory_entry_name &target,
                                       const Inclusion *filter) = 0;
  virtual bool rename(const Directory_entry_name &old_name, const Directory_entry_name &new_name) = 0;
  virtual bool move(const Directory_entry_name &source, const Directory_entry_name &destination, bool replace_existing,
                    bool ask_before_overwriting, bool only_if_newer) = 0;
  virtual Entry_name_owned resolve_shortcut_or_copy(const Directory_entry_name &name) = 0;
  virtual Entry_name_owned render_qualified_name(const Directory_entry_name &name,
                                                 const Directory_entry_name &base) = 0;
  Entry_name_owned resolve_name(const Directory_entry_name &name, const Directory_entry_name &base);
  virtual Entry_name_owned resolve_shortcut(const Directory_entry_name &name) = 0;
  virtual Entry_name_owned compose_relative_path(const Directory_entry_name &name,
                                                 const Directory_entry_name &base) = 0;
  virtual std::uint64_t get_file_size(const Directory_entry_name &name) = 0;
  // component_mask: 0 this folder only; with 0x08 or 0x10 every ancestor;
  // any other non-zero mask this folder and its parent.
  virtual Entry_name_owned find_in_directory_or_ancestors(const std::wstring &entry_name,
                                                          const Directory_entry_name &directory,
                                                          int component_mask) = 0;
  // kind 4 finds a directory, anything else a file.
  virtual Entry_name_owned find_entry(const std::wstring &pattern, std::int32_t kind,
                                      const Directory_entry_name &directory, std::uint8_t flags, std::uint8_t depth,
                                      const Directory_entry_name *stop, bool case_insensitive) = 0;
  virtual Entry_name_owned find_file(const std::wstring &pattern, const Directory_entry_name &directory,
                                     std::uint8_t flags, std::uint8_t depth, const Directory_entry_name *stop,
                                     bool case_insensitive) = 0;
  virtual Entry_name_owned get_user_home_directory() = 0;
  // None when the variable is not set.
  virtual std::optional<std::wstring> get_environment_variable(const std::wstring &name) = 0;
  virtual wchar_t get_path_list_separator() = 0;
  virtual bool is_listed(const std::wstring &name, Container &container) = 0;
  virtual bool set_current_working_directory(const Directory_entry_name &name) = 0;

protected:
  ~File_system_engine() = default;
};

// Operations written in terms of other engine operations.
class File_system_engine_common : public virtual File_system_engine {
public:
  std::int32_t identify_type(const Directory_entry_name &name) override;
  Entry_name_owned get_current_working_directory() override;
  Entry_name_owned render_absolute_directory_name(const std::wstring &path) override;
  // Defined with path resolution (path_resolution.cpp).
  Entry_name_owned render_qualified_name(const Directory_entry_name &name, const Directory_entry_name &base) override;
  Entry_name_owned compose_relative_path(const Directory_entry_name &name, const Directory_entry_name &base) override;
  int provide_directory(const Directory_entry_name &name) override;
  bool rename(const Directory_entry_name &old_name, const Directory_entry_name &new_name) override;
  Entry_name_owned find_in_directory_or_ancestors(const std::wstring &entry_name, const Directory_entry_name &directory,
                                                  int component_mask) override;
  Entry_name_owned find_entry(const std::wstring &pattern, std::int32_t kind, const Directory_entry_name &directory,
                              std::uint8_t flags, std::uint8_t depth, const Directory_entry_name *stop,
                              bool case_insensitive) override;
  Entry_name_owned find_file(const std::wstring &pattern, const Directory_entry_name &directory, std::uint8_t flags,
                             std::uint8_t depth, const Directory_entry_name *stop, bool case_insensitive) override;
  bool purge_directory(const Directory_entry_name &directory, bool recurse, Container *removed_files,
                       Container *files_not_removed, Container *removed_directories, Container *directories_not_removed,
                       Text_list *errors, bool keep_directory) override;
  std::uint32_t list_entry_names(const Directory_entry_name &directory, Container *files, Container *directories,
                                 const Seclusion &filter, std::uint8_t flags, std::uint8_t depth,
                                 const Directory_entry_name *stop) override;
  bool is_listed(const std::wstring &name, Container &container) override;
  bool copy_directory_contents(const Directory_entry_name &source, const Directory_entry_name &target,
                               const Inclusion *filter) override;

  // Appends "Error (n) Path or file function not found" (n = 2) or
  // "Error (n) Permission denied" (other n > 0); false for n <= 0 or no list.
  bool report_error(int error_number, Text_list *errors);
  // Path resolution helpers (defined with path resolution).
  bool resolve_designator(const std::wstring &designator, const std::wstring *following,
                          Text_list &resolved_components);
  Entry_name_owned find_through_environment_path(const std::wstring &variable_name, const std::wstring &entry_name);

protected:
  ~File_system_engine_common() = default;
};

// The engine of this platform (POSIX calls through platform/os).
class File_system_engine_POSIX : public File_system_engine_common {
public:
  Entry_name_owned render_absolute_directory_name(const std::wstring &path) override;
  bool purge_directory(const Directory_entry_name &directory, bool recurse, Container *removed_files,
                       Container *files_not_removed, Container *removed_directories, Container *directories_not_removed,
                       Text_list *errors, bool keep_directory) override;
  bool create_directory(const Directory_entry_name &name) override;
  int get_zero() override;
  bool create_link(const Directory_entry_name &target, const Directory_entry_name &link, bool symbolic) override;
  bool recycle(const Directory_entry_name &name, bool permanently) override;
  std::uint32_t list_names(const Directory_entry_name &directory, Text_list *file_names,
                           Text_list *directory_names) override;
  bool copy_file(const Directory_entry_name &source, const Directory_entry_name &destination,
                 bool fail_if_exists) override;
  bool copy_directory(const Directory_entry_name &source, const Directory_entry_name &destination,
                      bool fail_if_destination_exists) override;
  bool move(const Directory_entry_name &source, const Directory_entry_name &destination, bool replace_existing,
            bool ask_before_overwriting, bool only_if_newer) override;
  bool exists(const Directory_entry_name &name) override;
  bool exists_string(const std::string &path) override;
  bool exists_wstring(const std::wstring &path) override;
  double get_modification_date_time(const Directory_entry_name &name) override;
  bool is_reparse_point(const Directory_entry_name &name) override;
  bool is_shortcut(const Directory_entry_name &name) override;
  Entry_name_owned get_special_folder(std::uint16_t csidl) override;
  // A shortcut to a file or folder that programs open is a symbolic link:
  // <shortcut_name> in the folder (create_symbolic_shortcut; a link carries
  // no description).
  virtual bool create_shortcut(const Directory_entry_name &target, const Directory_entry_name &folder,
                               const std::wstring &shortcut_name, const std::wstring &description);
  // A symbolic link at link to the target, relative when both lie below one
  // folder other than the root (unless absolute); an existing symbolic link
  // there is replaced at once, anything else there is left and the answer is false.
  bool create_symbolic_shortcut(const std::string &target, const std::string &link, bool absolute);
  Entry_name_owned resolve_shortcut_or_copy(const Directory_entry_name &name) override;
  bool set_current_working_directory(const Directory_entry_name &name) override;
  Entry_name_owned resolve_shortcut(const Directory_entry_name &name) override;
  std::uint64_t get_file_size(const Directory_entry_name &name) override;
  Entry_name_owned get_user_home_directory() override;
  std::optional<std::wstring> get_environment_variable(const std::wstring &name) override;
  wchar_t get_path_list_separator() override;

  // Target of a shortcut: a symbolic link's (relative to the link's folder),
  // or a ".desktop" link file's; null when the name is no shortcut or unreadable.
  Entry_name_owned get_shortcut_target(const Directory_entry_name &name);

  virtual ~File_system_engine_POSIX() = default;
};

// The program-wide engine, created on first use.
File_system_engine &get_file_system_engine();

// `file_system_engine->exists(name)`: a pointer-like handle to the one engine.
struct File_system_engine_handle {
  File_system_engine *operator->() const { return &get_file_system_engine(); }
  File_system_engine &operator*() const { return get_file_system_engine(); }
  operator File_system_engine *() const { return &get_file_system_engine(); }
};
inline constexpr File_system_engine_handle file_system_engine{};

}  // namespace ORVEX::OS
