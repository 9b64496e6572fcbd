#pragma once
// The current folder of an explorer, kept as the process's working folder,
// with questions about folders by their names and path components, and the
// folder's directory record (the explorer context named in its desktop.ini).

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/parameters/data_record.h"

namespace ORVEX {

// "[Explorer] context=<folder of the explorer context>" of a folder's
// desktop.ini.
class Directory_record : public Data_record {
public:
  Directory_record();
  bool expect_structure(bool for_write) override;
  std::string context;  // at most 128 characters; empty when not given
};

class Contextualization {
public:
  Contextualization();
  virtual ~Contextualization();
  Contextualization(const Contextualization &) = delete;
  Contextualization &operator=(const Contextualization &) = delete;

  // The current folder's record, read from its desktop.ini on the first
  // request for that folder (empty when there is none).
  virtual Directory_record &provide_directory_record();
  // In the four questions a null folder means the current one.
  // The folder's name (without extension) is text.
  virtual bool is_named(const std::wstring &text, const OS::Directory_entry_name *folder) const;
  // A component of the folder's path (root, ancestors, the folder itself)
  // matches the pattern ('*' and '?' wildcards, letter case counts).
  virtual bool is_within(const std::wstring &pattern, const OS::Directory_entry_name *folder) const;
  // The folder lies inside a folder named text (and is not itself named so).
  virtual bool is_below(const std::wstring &text, const OS::Directory_entry_name *folder) const;
  // The folder directly holds a sub-folder whose name matches the pattern.
  virtual bool has_entry_matching(const std::wstring &pattern, const OS::Directory_entry_name *folder) const;
  virtual const OS::Directory_entry_name &get_directory() const;

  // Writes a modified record into <current folder>/.directory (section
  // "Explorer", key "context"; the file's other lines stay); false when
  // there is nothing to write or it could not be written.
  bool save_directory_record();
  // Saves the record of the folder being left, makes the path (with missing
  // parents) the current folder and the process's working folder; the new
  // folder's record is read when next asked for. True; a folder that cannot
  // be made still becomes current, the working folder then stays.
  bool set_directory(const std::wstring &path);
  bool set_directory(const OS::Directory_entry_name &path);
  bool set_directory(const std::string &path);

protected:
  // The folder's full path, or the current folder's.
  const OS::Directory_entry_name &folder_or_current(const OS::Directory_entry_name *folder) const;

  std::unique_ptr<OS::Directory_entry_name> directory;
  std::unique_ptr<Directory_record> directory_record;
};

}  // namespace ORVEX
