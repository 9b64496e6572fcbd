#pragma once
// The folder attached to a program, a program's installation folder with its
// documentation, and the documentation folder with its kinds of documents.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"

namespace ORVEX::OS_FS {

// The folder of a program file (its path without extension), or a folder
// itself, together with the program file it is attached to.
class Adjunct_directory : public ORVEX::OS::File_system_logical::Directory {
public:
  // create_now makes the folder exist at once, but only when entry is a folder.
  Adjunct_directory(const ORVEX::OS::Directory_entry_name &entry, bool create_now);
  ~Adjunct_directory() override;

  // The program file: the given file, or for a folder "<folder>/<name>.EXE".
  const ORVEX::OS::Directory_entry_name &program_file_name() const { return *program_file; }

protected:
  std::unique_ptr<ORVEX::OS::Directory_entry_name_concrete> program_file;
};

class Documentation_directory;

class Program_directory : public Adjunct_directory {
public:
  Program_directory(const ORVEX::OS::Directory_entry_name &entry, bool kept);
  ~Program_directory() override;

  // The documentation folder: this folder, or the program file's folder when
  // this one does not exist (checked on every call). Owned by this object.
  Documentation_directory &documentation();
  bool is_kept() const { return kept; }

protected:
  std::unique_ptr<Documentation_directory> documentation_directory;
  bool kept;
};

// Kinds of documents, by index.
enum Document_kind : std::uint8_t {
  document_info = 0,
  document_manual = 1,
  document_help = 2,
  document_tutorial = 3,
  document_FAQ = 4,
  document_explaination = 5,
  document_history = 6,
  document_kind_count = 7
};

// The text of a document kind in file names ("info", "manual" ...); empty
// for an index outside the kinds.
const wchar_t *document_kind_text(std::uint8_t kind);

class Documentation_directory : public Adjunct_directory {
public:
  explicit Documentation_directory(const ORVEX::OS::Directory_entry_name &owner);
  ~Documentation_directory() override;

  // The first file matching the name (a wildcard pattern) in this folder or
  // below; else the first file matching "index" in the sub-folder of that
  // name; else none. The caller owns the result.
  ORVEX::OS::Entry_name_owned find_document(const std::wstring &name) const;
  ORVEX::OS::Entry_name_owned find_document(const std::string &name) const;
  // The local document of a kind: the kind's text in this folder (not
  // checked on disk). Null for a kind outside 0..6.
  const ORVEX::OS::Directory_entry_name *get_document(std::uint8_t kind) const;
  // The page of a kind: a found document, else "<kind>.htm", else
  // "<kind>.HTML"; decided on the first request. Null for a bad kind.
  const ORVEX::OS::Directory_entry_name *get_page(std::uint8_t kind) const;

protected:
  mutable std::array<std::unique_ptr<ORVEX::OS::Directory_entry_name>, 8> documents;
  mutable std::array<std::unique_ptr<ORVEX::OS::Directory_entry_name>, 8> pages;
};

}  // namespace ORVEX::OS_FS
