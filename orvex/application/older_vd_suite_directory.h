#pragma once
// The suite folders of the older library generation as the irrigation-level
// run controller finds them: the suite folder searched upwards from the
// program, the suite's application folders and the model's folder with its
// program. Every object only names a path; nothing is created on disk.

#include <memory>
#include <string>

#include "orvex/application/installation_directories.h"

namespace legacy::VD {

using ::legacy::ORVEX::Directory_entry_name;
using ::legacy::ORVEX::File_name;
using ::legacy::ORVEX::Smart_directory_name;
using ::legacy::ORVEX::Smart_file_name;

// A suite application's folder, with "Documentation", "Manual" and "Icons".
class Application_directory : public ::legacy::ORVEX::Application_directory {
public:
  explicit Application_directory(const Directory_entry_name &path);
  ~Application_directory() override;

  // Its "Documentation" folder, made on first use; placing the folder
  // elsewhere (set_path, set) drops it, and with it the other cached names.
  const Smart_directory_name &get_documentation_directory() const;
  Directory_entry_name &set_path(const Directory_entry_name &folder) override;
  Directory_entry_name &set(const std::string &text) override;
  void reset() override;

private:
  mutable std::unique_ptr<Smart_directory_name> documentation;
};

// The model's folder.
class Verdano_Directory : public Application_directory {
public:
  using Application_directory::Application_directory;

  // "verdano_5.exe" in this folder or, when that is not installed here,
  // "verdano_4.exe" (also when neither is); fixed on the first call (until
  // reset).
  const Smart_file_name &model_program() const;
  void reset() override;

private:
  mutable std::unique_ptr<Smart_file_name> model;
};

class Suite_Directory : public ::legacy::ORVEX::Suite_directory {
public:
  // The suite of the program: the program's folder or the nearest folder
  // above it that is a suite installation (see is_valid); the root when
  // there is none.
  explicit Suite_Directory(const File_name &program_file);
  ~Suite_Directory() override;

  // Whether the search from the program found a suite installation.
  bool is_located() const { return located; }
  // Its weather generator's folder "Nimbrel" or its model's folder
  // "Verdano" exists.
  bool is_valid() const override;
  // The model's folder "Verdano", made on first use and kept until reset.
  Verdano_Directory &Verdano() const;
  // The weather generator's folder "Nimbrel".
  const Smart_directory_name &Nimbrel() const;
  void reset() override;

private:
  bool located = false;
  mutable std::unique_ptr<Verdano_Directory> verdano_directory;
  mutable std::unique_ptr<Smart_directory_name> nimbrel_directory;
};

}  // namespace legacy::VD
