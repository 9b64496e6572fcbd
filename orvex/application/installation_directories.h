#pragma once
// The installation folders of the older library generation: the folder
// attached to a program (its path without extension), the program's folder
// with its documentation and settings file, the documentation folder with
// its six subjects, and the application and suite folders around them.
// Subordinate names are made on first request and kept until reset.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/smart_file_name.h"

namespace legacy::ORVEX {

class Suite_directory;

class Adjunct_directory : public Smart_directory_name {
public:
  // The executable's full name without its extension (tool.exe: tool).
  explicit Adjunct_directory(const File_name &executable);
  // The folder; the executable is the folder with the extension "exe".
  explicit Adjunct_directory(const Directory_name &folder);
  ~Adjunct_directory() override = default;

  const Smart_file_name &get_executable() const { return executable; }
  // True at once when the result names an existing file; otherwise every
  // file of this folder whose name without extension is the name exactly
  // becomes the result (the last in name order wins). Whether one matched.
  bool find_file_named(const char *name, File_name &result) const;

protected:
  Smart_file_name executable;
};

class Documentation_directory : public Adjunct_directory {
public:
  // The subjects, in the order of the subject folders.
  enum Subject : std::uint8_t { tutorial, help, manual, FAQ, history, explanation, subject_count };

  // The adjunct folder of the program.
  explicit Documentation_directory(const File_name &executable);
  // A copy of the documentation folder that the program folder holds.
  explicit Documentation_directory(const class Program_directory &program);
  ~Documentation_directory() override = default;

  // The subject folders "tutorial", "help", "manual", "FAQ", "history" and
  // "explaination" of this folder.
  const Smart_directory_name &tutorial_directory() const { return subject_directory(tutorial); }
  const Smart_directory_name &help_directory() const { return subject_directory(help); }
  const Smart_directory_name &manual_directory() const { return subject_directory(manual); }
  const Smart_directory_name &FAQ_directory() const { return subject_directory(FAQ); }
  const Smart_directory_name &history_directory() const { return subject_directory(history); }
  const Smart_directory_name &explanation_directory() const { return subject_directory(explanation); }
  const Smart_directory_name &subject_directory(Subject subject) const;
  // The document of a subject: a file of this folder named by the subject
  // (manual.pdf), else "index.html" then "index.htm" in the subject folder,
  // else "<subject>.htm" here, whether or not it exists.
  const Smart_file_name &get_tutorial() const { return find_document(tutorial); }
  const Smart_file_name &get_help() const { return find_document(help); }
  const Smart_file_name &get_manual() const { return find_document(manual); }
  const Smart_file_name &get_FAQ() const { return find_document(FAQ); }
  const Smart_file_name &get_history() const { return find_document(history); }
  const Smart_file_name &find_document(Subject subject) const;
  // The name inside the manual folder ("format/report.htm#part").
  File_name &manual_filename(const char *name, File_name &result) const;
  // When this folder's path begins with the local prefix (letter case
  // ignored), it becomes the web root and the rest of the path with '/'
  // separators; then every subject folder and document is placed in it.
  void relocate(const char *web_root, const char *local_prefix);
  virtual void reset();
  Directory_entry_name &set(const std::string &text) override;

private:
  mutable std::array<std::unique_ptr<Smart_directory_name>, subject_count> subjects;
  mutable std::array<std::unique_ptr<Smart_file_name>, subject_count> documents;
};

class Application_directory : public Smart_directory_name {
public:
  // The documentation name is not kept.
  Application_directory(const Directory_entry_name &path, const char *documentation_name, const char *manual_name,
                        const char *icons_name);
  ~Application_directory() override;

  const Smart_directory_name &get_icons_directory() const;
  virtual File_name &icon_filename(const char *name, File_name &result) const;
  // The suite on the folder that holds this one, with "Documentation",
  // "Manual" and "Icons".
  Suite_directory &get_suite_directory() const;
  virtual void reset();

private:
  std::string manual_name;
  std::string icons_name;
  mutable std::unique_ptr<Smart_directory_name> icons;
  mutable std::unique_ptr<Suite_directory> suite;
};

class Suite_directory : public Smart_directory_name {
public:
  Suite_directory(const char *documentation_name, const char *manual_name, const char *icons_name);
  Suite_directory(const Directory_entry_name &root, const char *documentation_name, const char *manual_name,
                  const char *icons_name);
  ~Suite_directory() override = default;

  // True in this class; suite classes answer whether their program folders
  // exist.
  virtual bool is_valid() const { return true; }
  virtual void reset();
  virtual File_name &icon_filename(const char *name, File_name &result) const;
  const Smart_directory_name &get_icons_directory() const;
  const Smart_directory_name &get_common_directory() const;
  // Walks up from the start name: each containing folder in turn becomes
  // the suite's name (its caches reset when it changes) until is_valid holds
  // (true); false at a root or a folder that does not exist.
  static bool locate_root(Suite_directory &suite, const Directory_entry_name &start);
  // The same search from a program file for this suite object (the run
  // controller's build): its folder, then each folder above it. A search
  // that finds nothing leaves the object at the root.
  bool locate(const Directory_entry_name &program_file) { return locate_root(*this, program_file); }
  // The name from which the root was located.
  const File_name &get_located_from() const { return located_from; }

private:
  std::string documentation_name;
  std::string manual_name;
  std::string icons_name;
  File_name located_from;
  mutable std::unique_ptr<Smart_directory_name> icons;
  mutable std::unique_ptr<Smart_directory_name> common;
};

class Program_directory : public Adjunct_directory {
public:
  Program_directory(const File_name &executable, bool find);
  Program_directory(const char *executable, bool find);
  Program_directory(const Directory_name &adjunct, bool find);
  ~Program_directory() override;

  Documentation_directory &get_documentation() { return documentation; }
  const Documentation_directory &get_documentation() const { return documentation; }
  const File_name &get_default_ini() const { return default_ini; }
  // Looks for "default.ini" in the program folder.
  virtual bool find_default_ini();
  // The last step of the construction: the documentation folder becomes the
  // folder holding the program when its own does not exist, "default.ini"
  // is placed in this folder, and with find it is looked for.
  void finish(bool find);
  // The folder holding the executable, with the manual folder "Manual" and
  // the icon folder "Icons".
  Application_directory &get_application_directory() const;
  // The suite on the folder holding the executable.
  Suite_directory &get_suite_directory() const;

private:
  Documentation_directory documentation;
  File_name default_ini;
  mutable std::unique_ptr<Application_directory> application;
  mutable std::unique_ptr<Suite_directory> suite;
};

}  // namespace legacy::ORVEX
