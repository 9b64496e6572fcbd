#pragma once
// The workbook choice of a converter's target: the file type ("Excel",
// "text") and the Excel writer interface ("COM", "BIFF0".."BIFF8", "Marlo"),
// declared as options and completed from the target file's name.

#include <string>

#include "orvex/command/path_discovery.h"
#include "orvex/parameters/data_record.h"
#include "orvex/spreadsheet/workbook_instantiation.h"

namespace ORVEX {

class Workbook_instantiation::Format_option {
public:
  Format_option(OS::FS::Path_discovery_cowl &target_discovery, OS::FS::Path_discovery_cowl &format_discovery)
      : target_discovery(target_discovery), format_discovery(format_discovery) {}
  virtual ~Format_option() = default;

  // "--N_filetype" and "--N_interface" (N the target discovery's name, "--filetype"
  // and "--interface" without one) in the current section, then "filetype" and
  // "interface" in the primary section (which stays current; without a name the
  // current section stays). True when all four were declared.
  virtual bool expect_structure(Data_record &record);
  // Without a file type, a target named with "xls" (or prefer_Excel) is an Excel
  // workbook through "Marlo", one with "dat" or "txt" is text (exact letters,
  // name and extension). Then "excel", "com", "biff" and "marlo" get their
  // capitals. True.
  virtual bool get_end();
  // What the workbook instantiation reads: the target file (none for standard
  // output), the format file, the two texts.
  Workbook_instantiation::Arguments instantiation_arguments();

  std::string filetype;
  std::string interface;
  bool prefer_Excel = false;

private:
  OS::FS::Path_discovery_cowl &target_discovery;  // not owned
  OS::FS::Path_discovery_cowl &format_discovery;  // not owned
};

}  // namespace ORVEX
