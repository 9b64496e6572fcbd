#pragma once
// The root folder of the installed suite, which owns the directories of the
// suite's programs and makes each on first use, and the model's, the weather
// generator's and the suite's application folders.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/application/application_directory.h"
#include "orvex/application/suite_directory.h"
#include "orvex/application/zeb_tools_directory.h"

namespace VD {

class Suite_Directory;

// A suite application's folder: parent/application name.
class Application_directory : public ORVEX::OS_FS::Application_directory {
public:
  Application_directory(const ORVEX::OS::Directory_entry_name &parent, const std::wstring &application_name);
  ~Application_directory() override;
};

// The model's folder, which also holds the suite's editors and tools.
class Verdano_Directory : public Application_directory {
public:
  enum Program : std::uint8_t {
    Verdano,
    Quorvane,
    Tollimer,
    Brunnick,
    Vellamour,
    Malquarrie,
    Cadrillon,
    Ambrovel,
    Yastrovan,
    Tessivar,
    Skellimar,
    Brambolet,
    Pellakine,
    Corbellane,
    Spadderly,
    Lumbreck,
    Ostravine,
    Sorrivane,
    program_count
  };

  Verdano_Directory(const Suite_Directory &suite_root, const std::wstring &name);
  ~Verdano_Directory() override;

  // The cached name of a program file directly in this folder; never null.
  const ORVEX::OS::Directory_entry_name &program(Program which) const;
  // The model program: "Verdano_4.exe" when this folder's path contains
  // "uite_4", else "Verdano_5.exe"; when that one is not installed here but
  // the other is, the other. Named without ".exe" unless the ".exe" file
  // itself exists. The programs choose the model through
  // Verdano::model_program, which also holds the run controller's other rule.
  const ORVEX::OS::Directory_entry_name &Verdano_executable() const { return program(Verdano); }
  const ORVEX::OS::Directory_entry_name &Quorvane_executable() const { return program(Quorvane); }
  const ORVEX::OS::Directory_entry_name &Tollimer_executable() const { return program(Tollimer); }
  const ORVEX::OS::Directory_entry_name &Brunnick_executable() const { return program(Brunnick); }
  const ORVEX::OS::Directory_entry_name &Vellamour_executable() const { return program(Vellamour); }
  const ORVEX::OS::Directory_entry_name &Malquarrie_executable() const { return program(Malquarrie); }
  const ORVEX::OS::Directory_entry_name &Cadrillon_executable() const { return program(Cadrillon); }
  const ORVEX::OS::Directory_entry_name &Ambrovel_executable() const { return program(Ambrovel); }
  const ORVEX::OS::Directory_entry_name &Yastrovan_executable() const { return program(Yastrovan); }
  const ORVEX::OS::Directory_entry_name &Tessivar_executable() const { return program(Tessivar); }
  const ORVEX::OS::Directory_entry_name &Skellimar_executable() const { return program(Skellimar); }
  const ORVEX::OS::Directory_entry_name &Brambolet_executable() const { return program(Brambolet); }
  const ORVEX::OS::Directory_entry_name &Pellakine_executable() const { return program(Pellakine); }
  const ORVEX::OS::Directory_entry_name &Corbellane_executable() const { return program(Corbellane); }
  const ORVEX::OS::Directory_entry_name &Spadderly_executable() const { return program(Spadderly); }
  const ORVEX::OS::Directory_entry_name &Lumbreck_executable() const { return program(Lumbreck); }
  const ORVEX::OS::Directory_entry_name &Ostravine_executable() const { return program(Ostravine); }
  const ORVEX::OS::Directory_entry_name &Sorrivane_executable() const { return program(Sorrivane); }
  // This folder, by its name, placed in another folder; every cached program
  // name is dropped, so later requests name the programs there.
  void set_path(const ORVEX::OS::Directory_entry_name &folder);

  const Suite_Directory &get_suite_root() const { return suite_root; }
  void reset() override;

private:
  std::wstring model_program_file_name() const;

  const Suite_Directory &suite_root;  // not owned
  mutable std::array<std::unique_ptr<ORVEX::OS::Directory_entry_name>, program_count> programs;
};

// The weather generator's folder.
class Nimbrel_Directory : public ORVEX::OS_FS::Program_directory {
public:
  explicit Nimbrel_Directory(const ORVEX::OS::Directory_entry_name &folder);
  ~Nimbrel_Directory() override;
  // "nimbrel.exe" in this folder.
  const ORVEX::OS::Directory_entry_name &Nimbrel_executable() const;
  void reset() override;

private:
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> nimbrel;
};

class Suite_Directory : public ORVEX::OS_FS::Suite_directory {
public:
  // The suite installed in root, with the folders "Documentation", "Manual"
  // and "Icons". Nothing is read from or written to disk.
  explicit Suite_Directory(const ORVEX::OS::Directory_entry_name &root);
  ~Suite_Directory() override;

  // Folders of the root, each made on the first call and kept until reset;
  // owned by the suite root.
  Verdano_Directory &Verdano() const;
  Nimbrel_Directory &Nimbrel() const;
  ::ZEB::Application_directory &ZEB();
  // root/"VD_explorer.exe".
  const ORVEX::OS::Directory_entry_name &VD_explorer_executable() const;
  // root/"VD_suite.exe", the suite launcher.
  const ORVEX::OS::Directory_entry_name &VD_suite_executable() const;
  // The suite explorer's program directory (the folder of its executable),
  // made on the first call and kept until reset.
  ORVEX::OS_FS::Program_directory &VD_explorer_program_directory() const;

  // A suite installation: its weather generator's or its model's folder
  // exists, and it is no build or source folder.
  bool is_valid() const override;
  // The root, the model, weather generator and database tools folders.
  std::vector<std::wstring> program_folder_names() const override;
  // Releases every cached folder and name.
  void reset() override;

private:
  mutable std::unique_ptr<Verdano_Directory> verdano_directory;
  std::unique_ptr<::ZEB::Application_directory> zeb_directory;
  mutable std::unique_ptr<Nimbrel_Directory> nimbrel_directory;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> explorer;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> launcher;
  mutable std::unique_ptr<ORVEX::OS_FS::Program_directory> explorer_program_directory;
};

// The running program's folder and this suite's root around it (see
// ORVEX::OS_FS::locate_program_and_suite), leaving the program-wide pointers
// as they are.
ORVEX::OS_FS::Program_and_suite locate_program_and_suite(
    const ORVEX::OS::Directory_entry_name &executable,
    ORVEX::OS_FS::Suite_search search = ORVEX::OS_FS::Suite_search::near);
// The located root as this suite's root; null when there is none.
inline Suite_Directory *suite_of(const ORVEX::OS_FS::Program_and_suite &located) {
  return dynamic_cast<Suite_Directory *>(located.suite.get());
}

// The start-up search of the running program (from its executable's path),
// with this suite's root class; sets the program-wide pointers once.
ORVEX::OS_FS::Suite_directory *start_up(const ORVEX::OS::Directory_entry_name &executable,
                                        ORVEX::OS_FS::Suite_search search = ORVEX::OS_FS::Suite_search::near);
// The same from the running program's own path.
ORVEX::OS_FS::Suite_directory *start_up();

}  // namespace VD
