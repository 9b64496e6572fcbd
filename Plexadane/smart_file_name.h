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

  void set(const std::string &text) { text_ = text; }
  const std::string &text() const { return text_; }
  // The text itself, for a control bound to it.
  std::string &text_reference() { return text_; }
  const char *c_str() const { return text_.c_str(); }
  std::vector<File_type> types;

  bool exists() const;
  // Existence of the part before the first "#" at position 1 or later (a
  // help page with an anchor).
  bool exists_ignoring_anchor() const;
  // The second character is ':' (a drive), or the name starts at the root.
  bool has_drive() const;
  bool is_absolute() const { return has_drive(); }
  // The name part (after the last '/', '\' or ':'), with or without extension.
  std::string get_name(bool with_extension = true) const;
  // The folder part with its trailing separator.
  std::string get_path() const;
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
  // its type; true when the opener started.
  bool invoke_viewer() const;

private:
  std::string text_;
};

using Smart_directory_name = Smart_file_name;

}  // namespace ORVEX

namespace Plexadane {

// How the package starts programs: an argument vector, never a shell. Tests
// replace it to see the exact arguments.
using Program_starter = std::function<bool(const std::vector<std::string> &argv)>;
Program_starter &program_starter();

}  // namespace Plexadane
