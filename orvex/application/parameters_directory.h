#pragma once
// The folder of one parameter file with the documents kept beside it, and the
// per-user folder of a program with its settings file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_logical.h"
#include "orvex/application/library_build_layout.h"
#include "orvex/application/profile_strings.h"

namespace ORVEX::OS_FS {

class Parameters_directory : public ORVEX::OS::File_system_logical::Directory {
public:
  // The entry itself when it is a folder, else the folder that holds it.
  Parameters_directory(const ORVEX::OS::Directory_entry_name &entry, bool create_now);
  // The same, with the entry type given: 4 takes the entry itself.
  Parameters_directory(const ORVEX::OS::Directory_entry_name &entry, ORVEX::OS::Entry_type type, bool create_now);
  ~Parameters_directory() override;

  // The extension (without dot) of the parameter files kept in such a folder.
  virtual std::wstring parameters_extension() const;
  // ".<extension>" in this folder; when that does not exist, "<extension>".
  virtual const ORVEX::OS::Directory_entry_name &parameters_file() const;
  virtual const ORVEX::OS::Directory_entry_name &details_html() const;
  virtual const ORVEX::OS::Directory_entry_name &status_html() const;
  virtual const ORVEX::OS::Directory_entry_name &notes_txt() const;
  virtual const ORVEX::OS::Directory_entry_name &explaination_html() const;
  // The folder's icon file and index; this class: none and 0.
  virtual void provide_icon(std::wstring &icon_file, std::int32_t &icon_index) const;
  // Writes "desktop.ini" naming the icon, when the icon file exists; whether
  // it was written.
  bool set_folder_icon() const;

protected:
  const ORVEX::OS::Directory_entry_name &document(std::unique_ptr<ORVEX::OS::Directory_entry_name> &slot,
                                                  const wchar_t *file_name) const;

  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> parameters;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> details;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> status;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> notes;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> explaination;
};

// The program's folder in the user's local application-data folder.
class Application_data_directory : public ORVEX::OS::Directory_entry_name_concrete {
public:
  // The program's name is the program file's name without extension.
  explicit Application_data_directory(const ORVEX::OS::Directory_entry_name &program_file);
  // The folder named after the program, or after the folder that holds it.
  Application_data_directory(const ORVEX::OS::Directory_entry_name &program_file, Settings_folder folder);
  ~Application_data_directory() override;

  // "<folder>/<program>.ini", built on the first request.
  const ORVEX::OS::Directory_entry_name &settings_file() const;

private:
  std::wstring program_name;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> settings;
};

}  // namespace ORVEX::OS_FS
