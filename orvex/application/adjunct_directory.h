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
struct Documentation_kinds;
class Suite_directory;
class Application_directory;

class Program_directory : public Adjunct_directory {
public:
  Program_directory(const ORVEX::OS::Directory_entry_name &entry, bool kept);
  ~Program_directory() override;

  // The documentation folder: this folder, or the program file's folder when
  // this one is not a folder (checked on every call). Owned by this object.
  Documentation_directory &documentation();
  bool is_kept() const { return kept; }
  // The kinds of documents its documentation folder knows (the standard
  // table unless set); setting it builds that folder anew.
  void set_documentation_kinds(const Documentation_kinds &kinds);

  // The older editors' look-ups around the program's folder (this folder),
  // each made on first use and owned. The suite: the folder that holds this
  // one, with "Documentation", "Manual" and "Icons"; when it does not prove
  // valid, the application folder's suite instead (none without one).
  Suite_directory *get_suite();
  // The application: the folder that holds this one, with "Manual" and
  // "Icons" and no documentation folder.
  Application_directory *get_application_directory();

protected:
  std::unique_ptr<Documentation_directory> documentation_directory;
  std::unique_ptr<Suite_directory> suite;
  std::unique_ptr<Application_directory> application;
  bool kept;
  const Documentation_kinds *documentation_kinds = nullptr;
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

// The kinds a documentation folder knows and how it names their documents.
struct Documentation_kinds {
  // Bit k: kind k is known; the operations answer null for the others.
  std::uint32_t known;
  // A kind's document (get_document) is its sub-folder rather than a file.
  bool documents_are_folders;
  // Extensions of the page made for a kind whose page is not found: each
  // tried in turn, the last one taken whether or not it exists.
  std::array<const wchar_t *, 2> page_extensions;
  // find_document lists only the folder's own files, and then those of the
  // sub-folder of the name, rather than the whole trees below them.
  bool own_files_only = false;
};
// Every kind; a document is the file named after the kind, a page not found
// "<kind>.htm", else "<kind>.HTML".
extern const Documentation_kinds standard_documentation_kinds;
// Help, frequently asked questions, manual and tutorial only; a kind's
// document is its sub-folder, a page not found "<kind>.HTML"; documents are
// found among the folder's own files and the own files of the kind's folder.
extern const Documentation_kinds folder_documentation_kinds;

class Documentation_directory : public Adjunct_directory {
public:
  explicit Documentation_directory(const ORVEX::OS::Directory_entry_name &owner,
                                   const Documentation_kinds &kinds = standard_documentation_kinds);
  ~Documentation_directory() override;

  // The first file matching the name (a wildcard pattern) in this folder or
  // below; else the first file matching "index" in the sub-folder of that
  // name (or below it); else none. With own_files_only, below neither. The
  // caller owns the result.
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
  const Documentation_kinds &kinds;
  bool knows(std::uint8_t kind) const { return kind < document_kind_count && (kinds.known >> kind) & 1; }
};

}  // namespace ORVEX::OS_FS
