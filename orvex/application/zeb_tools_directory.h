#pragma once
// The suite's folder of ZEB database tools and the names of the tools in it.

#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/application_directory.h"

namespace ZEB {

class Application_directory : public ORVEX::OS_FS::Application_directory {
public:
  // The folder folder_name in the suite root; no name is cached yet.
  Application_directory(ORVEX::OS_FS::Suite_directory &suite, const std::wstring &folder_name);
  ~Application_directory() override;

  // The condense tool, "condense.exe" in this folder; made on the first call
  // and kept until reset. Owned by this directory.
  const ORVEX::OS::Directory_entry_name &condense_executable() const;
  // The database comparison program, "compare.exe" in this folder (as the
  // condense tool).
  const ORVEX::OS::Directory_entry_name &compare_executable() const;
  // The convert folder "convert" in this folder and its formats folder
  // "formats": the format descriptions and the convertors of the wizards.
  const ORVEX::OS::Directory_entry_name &convert_directory() const;
  const ORVEX::OS::Directory_entry_name &formats_directory() const;
  // The programs of the convert folder (as the condense tool): the tabular
  // format editor, the text/dBase/Excel convertor, and the export
  // convertors of the model's text formats, the root-zone water quality
  // model, the Canadian archive, DYRESM, the weather generator, NOAA files
  // and SWAT.
  const ORVEX::OS::Directory_entry_name &tabular_format_editor_executable() const;
  const ORVEX::OS::Directory_entry_name &tabular_convertor_executable() const;
  const ORVEX::OS::Directory_entry_name &Verdano_convertor_executable() const;
  const ORVEX::OS::Directory_entry_name &Wendrassil_executable() const;
  const ORVEX::OS::Directory_entry_name &Nordavell_executable() const;
  const ORVEX::OS::Directory_entry_name &DYRESM_exporter_executable() const;
  const ORVEX::OS::Directory_entry_name &Dremmick_executable() const;
  const ORVEX::OS::Directory_entry_name &NOAA_exporter_executable() const;
  const ORVEX::OS::Directory_entry_name &SWAT_exporter_executable() const;
  // Releases the cached names.
  void reset() override;

private:
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> condense;
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> compare;
  enum Convert_entry {
    convert,
    formats,
    editor,
    tabular,
    verdano,
    wendrassil,
    nordavell,
    dyresm,
    dremmick,
    noaa,
    swat
  };
  mutable std::unique_ptr<ORVEX::OS::Directory_entry_name> convert_entries[swat + 1];
};

}  // namespace ZEB
