#pragma once
// Path names of the older library generation: one narrow text that knows
// where its drive, folder path, name and extension begin, with the file and
// folder operations of that generation (opening with the desktop's programs,
// creating and listing folders). The report format editor, the calibrator
// and the bound-control package use these classes.
//
// Unlike the original generation, nothing here changes the process's current
// folder: relative names are made absolute and relative against it, and
// folders are listed by their path. Programs are started from an argument
// vector (never through a shell): documents with xdg-open, editing with
// $VISUAL or $EDITOR, printing with lp.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/OS/filtered_file_name.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"
#include "orvex/string/ustring.h"

namespace legacy::ORVEX {

// The rules in which builds of this generation read names differently.
struct Path_name_rules {
  // has_extension compares without regard to (ASCII) letter case.
  bool extension_ignores_case = false;
  // exists of a file name ignores a fragment ("page.htm#part").
  bool exists_ignores_fragment = true;
};
// The report format editor's and the calibrator's build, also the package's.
inline constexpr Path_name_rules older_generation_path_rules{};
// The management schedule generator's build: a file exists by its whole
// path, a "#" in it included (its folders may hold one).
inline constexpr Path_name_rules management_generator_path_rules{false, false};
// The biomatter editor's build: extensions compare without regard to case.
inline constexpr Path_name_rules biomatter_editor_path_rules{true, true};
// The legacy import and export tools' build: extensions compare without
// regard to case, a file exists by the part before a "#".
inline constexpr Path_name_rules legacy_tools_path_rules{true, true};

// How these names start programs; tests replace it to see (or wait for) the
// exact argument vector. True when the program started.
using Program_starter = std::function<bool(const std::vector<std::string> &argv)>;
Program_starter &program_starter();

class Directory_entry_name : public ::ORVEX::Ustring, public virtual ::ORVEX::Item {
public:
  static constexpr std::size_t none = std::string::npos;

  // Where the parts of a text begin (none where a part is missing):
  // drive 0 when the text holds ':'; path just after the drive when the
  // text has a separator; name just after the last separator or ':';
  // extension at the last '.' of the name (not one that begins it), the
  // text's length when there is none. '/' and '\' both separate.
  struct Positions {
    std::size_t drive = none;
    std::size_t path = none;
    std::size_t name = 0;
    std::size_t extension = 0;
  };

  Directory_entry_name() = default;
  explicit Directory_entry_name(const std::string &text) : Ustring(text) { decompose(); }
  Directory_entry_name(const Directory_entry_name &) = default;
  Directory_entry_name &operator=(const Directory_entry_name &) = default;
  ~Directory_entry_name() override = default;

  Positions parse() const;
  // Recomputes the cached positions (every operation that reads them does).
  virtual void decompose();

  virtual const char *c_str() const { return std::string::c_str(); }
  // The path text, for a control bound to it.
  const std::string &text() const { return *this; }
  std::string &text_reference() { return *this; }
  // Key of the name in a list: the path text.
  virtual std::string &get_key(std::string &buffer) const { return buffer = text(); }
  const char *key_string(std::string &buffer) const override { return get_key(buffer).c_str(); }
  bool is_key_string(const std::string &key) const override { return key == text(); }
  bool is_key_cstr(const char *key) const override { return key && text() == key; }

  virtual Directory_entry_name &set_cstr(const char *text);
  // Each wide character narrowed to its low 8 bits.
  virtual Directory_entry_name &set_wide(const std::wstring &text);
  virtual Directory_entry_name &set(const std::string &text);
  // Another name's whole text (use set_name(std::string) to rename).
  virtual Directory_entry_name &set_name(const Directory_entry_name &other) { return set(other); }
  // Name and extension put into the folder; returns this name.
  virtual Directory_entry_name &set_path(const Directory_entry_name &folder);
  Directory_entry_name &set_path(const std::string &folder);
  // Replaces the extension: an empty one removes it with its dot; "FMT" and
  // ".FMT" give the same. Trailing '\' before the extension are dropped.
  virtual Directory_entry_name &set_extension(const char *extension);
  // The extension, with its dot when the text begins with one, compared with
  // the text (by the rules' letter case). No extension matches only "".
  virtual bool has_extension(const char *extension) const;
  // Whether the name has an extension that is not empty.
  bool has_any_extension() const { return parse().extension + 1 < size(); }
  // The extension with its dot into the buffer ("" without one).
  std::string &get_extension_text(std::string &buffer) const { return buffer = copy_extension_with_dot(); }
  virtual std::string &get_name_with_extension(std::string &buffer) const;
  virtual std::string &append_name_with_extension(std::string &buffer) const;
  // The name without its extension (a folder's name keeps it).
  virtual std::string &get_name(std::string &buffer) const;
  // Without a separator: the text contains '\' or '/'; with drive_required:
  // the second character is ':'.
  virtual bool is_qualified(bool drive_required = false) const;
  virtual bool invoke_viewer() { return false; }
  virtual bool invoke_editor() { return false; }
  // Shows the entry in the desktop's file manager: with select, the folder
  // that holds it. True when the file manager started.
  virtual bool invoke_explorer(bool select = false);
  virtual bool exists() const;
  // The label: the whole text with show_qualified, else the name with its
  // extension with show_extension, else the name alone.
  const char *label_string(std::string &buffer) const override;
  bool is_selected() const override { return (state & 1) != 0; }
  bool is_checked() const override { return (state & 2) != 0; }
  // Each inverts its flag (the argument is not consulted) and answers it.
  bool set_selected(bool) override;
  bool set_checked(bool) override;
  // The text and a line end.
  bool write(std::ostream &out) const override;

  // The target becomes this folder's text, a separator unless the folder is
  // empty or ends in one, and the text; returns the target.
  Directory_entry_name &compose_into(const std::string &text, Directory_entry_name &target,
                                     bool use_slash = true) const;
  // The text up to and including the first separator character goes into
  // the output as a folder name; this name keeps the rest. Without the
  // character the output takes the whole name and this name is emptied.
  void extract_leading_component(Directory_entry_name &output, char separator);
  // The same under the name of the run controller's build.
  void split_first(char separator, Directory_entry_name &first) { extract_leading_component(first, separator); }
  // ".FMT", or "" without an extension.
  std::string copy_extension_with_dot() const;
  // A relative name made absolute against the current folder, climbing one
  // folder for each leading "../" or "..\"; false only for a designated name
  // ('<' first), which stays as it is. The current folder is not changed.
  bool qualify();
  // The name relative to the folder: the rest after the folder when it lies
  // below it, the absolute name on another drive, else "../" steps from the
  // folders the two share. The current folder is not changed.
  bool make_relative_to(const Directory_entry_name &base);
  bool make_relative(const std::string &folder);
  // The folder part, the new name and the old extension.
  void rename(const std::string &new_name);
  // The folder part into the folder name (without one trailing separator
  // with strip_separator).
  void get_path(Directory_entry_name &folder, bool strip_separator) const;
  // The folders between the drive designator and the name ("\\A\\B\\" of
  // "C:\\A\\B\\name"); a text without a separator leaves the string as it was.
  std::string &get_folder_path(std::string &buffer) const;
  // The drive designator replaced by the drive ("D" and "D:" alike; an empty
  // one removes it); folder path, name and extension stay as written.
  void set_drive(const std::string &drive);

  // Operations of the bound-control package's build.
  static std::string with_extension_text(const std::string &text, const std::string &extension);
  void set_ext(const std::string &extension) { set_extension(extension.c_str()); }
  std::string get_ext() const { return copy_extension_with_dot(); }
  // The name part with or without its extension.
  std::string get_name(bool with_extension = true) const;
  // The folder part with its trailing separator (or without it).
  std::string get_path(bool without_trailing_separator = false) const;
  // Another name and extension in the same folder.
  void set_name(const std::string &name);
  bool has_folder() const { return find_first_of("/\\") != npos; }
  // The second character is ':' or the text starts at the root.
  bool has_drive() const;
  bool is_absolute() const { return has_drive(); }
  // A lone separator, or a drive letter and ':' with or without one.
  bool is_root() const;
  // Folder, a separator unless the folder is empty or ends in one, and name.
  void join(const std::string &folder, const std::string &name);
  // A first text, then folder, name and extension.
  void compose(const std::string &first, const std::string &folder, const std::string &name,
               const std::string &extension);
  void set_default_ext() { set_extension("*"); }
  // Existence of the part before the first '#' at position 1 or later.
  bool exists_ignoring_anchor() const;

  // Operations of the legacy tools' build.
  // The extension compared without regard to case, a dot put in front of
  // the given one when it has none ("ZEB", ".zeb" and ".ZEB" alike).
  bool ext_is(const char *extension) const;
  // This name found again from a reference name (a file that names it, both
  // possibly moved): "matches" when the two are equal (nothing is looked
  // up); else the first existing name made of the reference's first i + 1
  // folders (i from 1), this name's first j + 1 folders (j from 0; empty and
  // ".." ones left out) and this name's file part becomes this name, "new
  // path assigned"; "file not found" when none exists.
  std::string set_path_with_respect_to(const Directory_entry_name &reference);
  // Moves the file or folder to the desktop's trash; true when it went.
  bool recycle();
  // What copy_to gives: the whole text when both flags are set, else the
  // name (with its extension when copy_extension is set).
  bool copy_path = true;
  bool copy_extension = true;
  std::string copy_to() const;

  bool show_qualified = false;
  bool show_extension = false;
  std::uint8_t state = 0;                                       // bit 0 selected, bit 1 checked
  const Path_name_rules *rules = &older_generation_path_rules;  // static data, never null

protected:
  // The text from the name position on, and the text before it.
  std::string name_part() const;
  std::string folder_part() const;

  bool decomposed = false;
  std::size_t drive_position = none;
  std::size_t path_position = none;
  std::size_t name_position = 0;
  std::size_t extension_position = 0;
};

class File_name : public Directory_entry_name {
public:
  File_name() = default;
  explicit File_name(const std::string &text) : Directory_entry_name(text) {}
  File_name(const Directory_entry_name &other) : Directory_entry_name(other) {}
  // The other's text; with an extension, set_extension of it.
  File_name(const Directory_entry_name &other, const char *extension);
  // The text (null counts as empty); with an extension, "." and it.
  File_name(const char *path, const char *extension);
  File_name(const File_name &) = default;
  File_name &operator=(const File_name &) = default;
  ~File_name() override = default;

  using Directory_entry_name::set_extension;
  // Null gives "." and the default extension.
  Directory_entry_name &set_extension(const char *extension) override;
  virtual std::string &get_default_extension(std::string &buffer) const { return buffer = "*"; }
  // The four texts one after another.
  void compose4(const std::string &a, const std::string &b, const std::string &c, const std::string &d);
  using Directory_entry_name::compose;
  void assign(const std::string &text) { set(text); }
  void assign_cstr(const char *text) { set_cstr(text); }
};

class Directory_name : public Directory_entry_name {
public:
  // The current folder.
  Directory_name();
  explicit Directory_name(const std::string &text) : Directory_entry_name(text) {}
  explicit Directory_name(const char *text) : Directory_entry_name(std::string(text ? text : "")) {}
  // The file's text; with drop_extension without its extension (x.FMT
  // names the folder x).
  Directory_name(const Directory_entry_name &file, bool drop_extension);
  Directory_name(const Directory_name &) = default;
  Directory_name &operator=(const Directory_name &) = default;
  ~Directory_name() override = default;

  using Directory_entry_name::get_name;
  // A folder's name includes its extension.
  std::string &get_name(std::string &buffer) const override;
  bool exists() const override;
};

// The package's file type of an open dialog.
struct File_type {
  std::string pattern;      // "*.sil"
  std::string description;  // "Soil file"
};

class Smart_file_name : public File_name {
public:
  Smart_file_name() = default;
  explicit Smart_file_name(const std::string &text) : File_name(text) {}
  // The text with its extension replaced by the given one, when one is given.
  Smart_file_name(const char *path, const char *extension) : File_name(path, extension) {}
  Smart_file_name(const std::string &text, const char *extension) : File_name(File_name(text), extension) {}
  // The package's: a text with the file types of its open dialog.
  Smart_file_name(const std::string &text, std::vector<File_type> types);
  Smart_file_name(const Smart_file_name &) = default;
  Smart_file_name &operator=(const Smart_file_name &) = default;
  ~Smart_file_name() override = default;
  static Smart_file_name with_extension(const std::string &text, const std::string &extension) {
    return Smart_file_name(with_extension_text(text, extension));
  }

  // Opens the file (without a fragment) with the desktop's program for it.
  bool invoke_viewer() override { return invoke_verb("open") == 0; }
  // $VISUAL or $EDITOR with the file, else the desktop's program.
  bool invoke_editor() override;
  // lp with the file.
  bool print();
  // xdg-open with the file.
  bool open();
  // "open", "edit" or "print"; 0 when a program started, else an error code
  // from 1 to 31 (2: nothing could be started).
  int invoke_verb(const char *verb);
  // Whether the file exists, a fragment ignored by the rules.
  bool exists() const override;
  // The file's last change as a date-time of the report format editor's
  // build (now when the file cannot be read).
  double get_file_date_time() const;
  // The legacy tools' names: the last change (seconds in even numbers, as
  // the file system of the original tools kept them), printing with lp.
  double get_date_time() const;
  bool invoke_printer() { return print(); }
  // Removes the file (a link itself, never what it points to); true unless
  // it stays.
  bool delete_completely();

  // The package's dialog: its file types, their filter ("Soil file
  // (*.sil)|*.sil|"; all files without types), the first type's extension
  // and pattern ("*" without types).
  std::vector<File_type> types;
  std::string filter_text() const;
  std::string default_extension() const;
  std::string mask() const;
};

class Smart_directory_name : public Directory_name {
public:
  // The current folder.
  Smart_directory_name() = default;
  // The current folder, then for a code of 0 or more set_special_folder.
  explicit Smart_directory_name(int special_folder);
  explicit Smart_directory_name(const std::string &text) : Directory_name(text) {}
  explicit Smart_directory_name(const char *text) : Directory_name(text) {}
  Smart_directory_name(const Directory_entry_name &file, bool drop_extension) : Directory_name(file, drop_extension) {}
  Smart_directory_name(const Smart_directory_name &) = default;
  Smart_directory_name &operator=(const Smart_directory_name &) = default;
  ~Smart_directory_name() override = default;

  // The folder in the desktop's file manager; true when it started.
  bool invoke_viewer() override { return invoke_explorer(false); }
  bool explore() { return invoke_explorer(false); }
  // The process's current folder becomes this folder (only on request).
  bool make_current() const;
  bool change_to() const { return make_current(); }
  // Creates the folder and its missing parents; the unsaved document's
  // folder "noname" is never created. Whether the folder exists now.
  bool create();
  // The folder of a special-folder code: 0 the desktop, 2 the start
  // menu's programs ($XDG_DATA_HOME/applications), 5 the documents,
  // 0x10 the desktop folder, 0x1A the per-user settings ($XDG_CONFIG_HOME),
  // 0x1C the local application data ($XDG_DATA_HOME), 0x28 the home folder.
  // False for other codes.
  bool set_special_folder(int code);
  // Appends the folder's files (kind 8) or subfolders (kind 4) to the list,
  // which owns them; names beginning with '.' (hidden) are skipped, and so
  // are folders among files. With qualify the full path, else with a
  // relative base the name in that base. With recurse the subfolders'
  // entries follow, their relative base the subfolder's name in the given
  // one. The extension filter (files only, exact) and the relative base may
  // be null. Entries come in name order.
  void list_entries(::ORVEX::Container &list, bool recurse, bool qualify, bool keep_extension, bool show_qualified,
                    bool show_extension, std::uint8_t kind, const char *extension_filter,
                    const char *relative_base) const;
  // The legacy tools' listing: the files (or, with folders, the subfolders)
  // of this folder, of the extension when one is given, qualified with the
  // folder when asked.
  void list_contents_by_type(::ORVEX::Container &list, bool qualified, bool folders, const char *extension) const;
  // Removes the folder with everything in it, without changing the current
  // folder and without following a link out of it (a link is removed
  // itself). Entries beginning with "." are left, so their folder stays.
  // The names of files left undeleted are appended to undeleted, each with
  // ", ". True when the folder is gone (or never existed).
  bool delete_completely(std::string &undeleted);
};

// One kind of file of an open or save dialog.
class File_type_description : public ::ORVEX::OS::File_type_description {
public:
  using ::ORVEX::OS::File_type_description::File_type_description;
  std::string get_extension() const;
  // caption "(*." extension ")|" filter "|" (the legacy tools' form).
  std::string label_cstr() const;
};

class Filtered_file_name : public Smart_file_name {
public:
  // Any argument may be null. Without an extension the name's own is
  // taken; a name of no existing file gets that extension; a caption or a
  // filter adds a file type (filter "*." + extension when none is given).
  Filtered_file_name(const char *name, const char *extension, const char *caption, const char *filter);
  ~Filtered_file_name() override = default;

  void add_file_type(const char *extension, const char *caption, const char *filter);
  // The dialog filter: each type's label, "|" between two of them.
  std::string &get_filter(std::string &buffer) const;
  // The filter texts of the file types in order, joined without separators
  // (the bound file bar's dialog filter).
  std::string get_filter_text() const;
  // The first type's extension, "*" without types.
  std::string &get_default_extension(std::string &buffer) const override;
  const ::ORVEX::Bidirectional_list &get_file_types() const { return file_types; }
  // Appends copies of the other's file types after this name's own (none
  // removed, none skipped), then takes the other's text; returns this name.
  Filtered_file_name &copy_from(const Filtered_file_name &other);
  // The first file type's caption, "*" without types.
  std::string &get_default_caption(std::string &buffer) const;
  // The first file type's description and filter, each "*" without types
  // (callers take a text beginning with "*" for none).
  std::string get_type_description() const;
  std::string get_type_filter() const;
  // Each file type as caption "(*." extension ")|" filter "|", one after
  // another: an open dialog's filter of the legacy tools.
  std::string get_file_type_pattern_for_Windows() const;

private:
  ::ORVEX::Bidirectional_list file_types{false, true};
};

}  // namespace legacy::ORVEX

namespace ORVEX {
// The one file and folder name class of the older generation, by the names
// its callers use.
using legacy::ORVEX::File_type;
using legacy::ORVEX::Smart_directory_name;
using legacy::ORVEX::Smart_file_name;
}  // namespace ORVEX
