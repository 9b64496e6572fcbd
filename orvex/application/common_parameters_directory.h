#pragma once
// The folder of one parameter file in the older library generation, with the
// documents kept for that file (notes, details, status, explanation, a backup
// copy, the folder icon), and the copying of files and folder trees that the
// parameter-file host form does with them.

#include <cstdint>
#include <string>

#include "orvex/OS/smart_file_name.h"

namespace legacy::ORVEX {

class Common_parameters_directory : public Smart_directory_name {
public:
  // How the folder relates to its parameter file: 0 the folder holding the
  // file (with its separator), 1 and 2 a sibling folder named like the file
  // without its extension, 3 the holding folder without a separator; any
  // other value names no folder. A relative file name is taken against the
  // current folder; the caller's name is never changed. With owns the
  // folder deletes the file name. With create the folder is made on disk.
  Common_parameters_directory(const Smart_file_name *parameter_file, bool owns, std::uint8_t directory_mode,
                              bool create);
  // The folder itself; no parameter file.
  Common_parameters_directory(const Directory_entry_name &folder, std::uint8_t directory_mode, bool create);
  Common_parameters_directory(const Common_parameters_directory &) = delete;
  Common_parameters_directory &operator=(const Common_parameters_directory &) = delete;
  ~Common_parameters_directory() override;

  // The document's name composed into the result (its own folder kept in
  // mode 0, where the document is named "<file>.<ext>_<document>"); true only
  // when must_exist is set and the file exists (a fragment ignored).
  virtual bool document_filename(const char *document, File_name &result, bool must_exist) const;
  // "backup" followed by this folder's own extension (with its dot).
  virtual bool backup_filename(File_name &result, bool must_exist) const;
  virtual bool notes_filename(File_name &result, bool must_exist) const;
  virtual bool details_filename(File_name &result, bool must_exist) const;
  virtual bool status_filename(File_name &result, bool must_exist) const;
  virtual bool explanation_filename(File_name &result, bool must_exist) const;
  // A hook for derived folder classes: this class answers true.
  virtual bool is_applicable() const { return true; }
  // The folder's icon and index: this class names none (empty, 0).
  virtual File_name &get_folder_icon_filename(File_name &icon, std::int32_t &index) const;
  // None in this class.
  virtual const File_name *get_image_filename() const { return nullptr; }
  // The name without its extension and trailing dots equals this folder's
  // text exactly (case counts).
  virtual bool is_associated_with(const char *file_name) const;
  // Walks from this folder's parent towards the root, the candidate set to
  // each ancestor in turn, until the candidate's is_applicable holds; its
  // answer. Every ancestor is tested.
  virtual bool find_enclosing(Common_parameters_directory &candidate) const;
  virtual bool get_parameters_filename(File_name &result) const;

  // When the icon file exists: ".directory" in this folder names it
  // ([Desktop Entry] Icon=), written whole or not at all. Whether it was
  // written.
  bool write_folder_icon() const;

  std::uint8_t get_directory_mode() const { return directory_mode; }

private:
  std::uint8_t directory_mode;
  const Smart_file_name *parameter_file = nullptr;
  bool owns = false;
};

// The source copied over the target, which is replaced only when the copy is
// complete (with its own permissions, else those of a new file); false when
// the source cannot be read or the target cannot be written.
bool copy_file(const char *source, const char *target);
// Creates the folder and its missing parents; whether the folder exists now.
bool make_directory_path(const char *path);
// The source folder's files and folders copied into the target (made with
// its parents), in this process; false when anything could not be copied.
bool copy_directory_tree(const char *source, const char *target);

}  // namespace legacy::ORVEX
