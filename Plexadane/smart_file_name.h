#pragma once
// File and directory names of the bound-control package: a text with the
// file types an open dialog offers, and the operations the package's file
// controls use. Names made relative or absolute are computed from the text and
// the current folder; the process's current folder is never changed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ORVEX {

struct File_type {
  std::string pattern;      // "*.sil"
  std::string description;  // "Soil file"
};

class Smart_file_name {
public:
  Smart_file_name() = default;
  explicit Smart_file_name(std::string text, std::vector<File_type> types = {});
  virtual ~Smart_file_name() = default;
  // The text with its extension replaced by the given one (when one is given).
  static Smart_file_name with_extension(const std::string &text, const std::string &extension);

  // Positions into the text; npos where a part is missing. Folder separators
  // are "/" and "\"; the extension is the last "." of the name part, the
  // text's length when there is none.
  struct Positions {
    std::size_t drive = std::string::npos;  // 0 when the text has a ':'
    std::size_t path = std::string::npos;   // after the drive, when there is a folder
    std::size_t name = 0;
    std::size_t extension = 0;
  };
  Positions parse() const;

  void set(const std::string &text) { text_ = text; }
  const std::string &text() const { return text_; }
  // The text itself, for a control bound to it.
  std::string &text_reference() { return text_; }
  const char *c_str() const { return text_.c_str(); }
  std::vector<File_type> types;

  // Two flags of the name's own that decide what copy_to gives: the whole
  // text when both are set, else the name (with its extension when the
  // second is set).
  bool copy_path = true;
  bool copy_extension = true;
  std::string copy_to() const;

  void prepend(const std::string &text) { text_ = text + text_; }
  // Position of the first occurrence, -1 for none (the empty pattern is at 0
  // unless the text is empty).
  int find_substring(const std::string &pattern) const;
  void to_lower();
  // Keeps the text up to the extension and puts the new one there ("." added
  // unless it is empty or starts with one).
  void set_ext(const std::string &extension);
  // The extension with its dot; empty for none.
  std::string get_ext() const;
  // The name and extension into another folder.
  void set_path(const std::string &folder);
  // Another name and extension in the same folder.
  void set_name(const std::string &name);
  bool has_folder() const { return text_.find_first_of("/\\") != std::string::npos; }
  // A first text, then folder, name and extension.
  void compose(const std::string &first, const std::string &folder, const std::string &name,
               const std::string &extension);
  // The extension replaced by ".*".
  void set_default_ext() { set_ext("*"); }

  virtual bool exists() const;
  // Existence of the part before the first "#" at position 1 or later (a
  // help page with an anchor).
  bool exists_ignoring_anchor() const;
  // The second character is ':' (a drive), or the name starts at the root.
  bool has_drive() const;
  bool is_absolute() const { return has_drive(); }
  // The name part (after the last '/', '\' or ':'), with or without extension.
  std::string get_name(bool with_extension = true) const;
  // The folder part with its trailing separator (or without it).
  std::string get_path(bool without_trailing_separator = false) const;
  // Folder, a separator unless the folder is empty or ends in one, and name.
  void join(const std::string &folder, const std::string &name);
  // A relative name made absolute against the current folder.
  bool qualify();
  // The name rewritten relative to a folder ("../c/f.txt").
  bool make_relative(const std::string &folder);
  // The open-dialog filter of the types ("Soil file (*.sil)|*.sil|"); all
  // files without types.
  std::string filter_text() const;
  // The first type's extension without "*." ("*" without types).
  std::string default_extension() const;
  // The first type's pattern ("*" without types).
  std::string mask() const;
  // Opens the file (the part before an anchor) with the user's program for
  // its type (the desktop's association, else the desktop's opener); true
  // when the program started.
  bool invoke_viewer() const;

private:
  std::string text_;
};

class Smart_directory_name : public Smart_file_name {
public:
  // The process's current folder.
  Smart_directory_name();
  explicit Smart_directory_name(std::string text) : Smart_file_name(std::move(text)) {}

  bool exists() const override;
  // Makes the folder the process's current folder; true on success.
  bool change_to() const;
  // Shows the folder in the desktop's file manager; true when it started.
  bool explore() const;
};

}  // namespace ORVEX

namespace Plexadane {

// How the package starts programs: an argument vector, never a shell. Tests
// replace it to see the exact arguments.
using Program_starter = std::function<bool(const std::vector<std::string> &argv)>;
Program_starter &program_starter();

}  // namespace Plexadane
