#pragma once
// The workbook choice of a tool's target: the file type ("Excel", "text") and
// the Excel writer interface ("COM", "BIFF0".."BIFF8", "Marlo"), declared as
// options and completed from the target file's name. Two forms: bound to the
// target and format path discoveries of a converter (the target's name gives
// the option prefix), or with a prefix of its own that also declares the
// target file name ("--filename", "--filetype", "--interface", or
// "--P_filename" ... for the prefix P, in the section P).

#include <string>

#include "orvex/command/path_discovery.h"
#include "orvex/parameters/data_record.h"
#include "orvex/spreadsheet/workbook_instantiation.h"

namespace ORVEX {

class Workbook_instantiation::Format_option {
public:
  Format_option(OS::FS::Path_discovery_cowl &target_discovery, OS::FS::Path_discovery_cowl &format_discovery)
      : target_discovery(&target_discovery), format_discovery(&format_discovery) {}
  // The form with its own file name option; an empty prefix (none) gives the
  // plain option words in the record's primary section.
  explicit Format_option(const char *prefix) : prefix(prefix ? prefix : "") {}
  virtual ~Format_option() = default;

  // Bound to discoveries: "--N_filetype" and "--N_interface" (N the target
  // discovery's name, "--filetype" and "--interface" without one) in the
  // current section, then "filetype" and "interface" in the primary section
  // (which stays current; without a name the current section stays).
  // With a prefix: "--P_filename", "--P_filetype" and "--P_interface" in the
  // section P (the primary section without a prefix, which stays current);
  // a command line or response file gives them after the section word "[P]".
  // True when all were declared.
  virtual bool expect_structure(Data_record &record);
  // Without a file type, a target named with "xls" (or prefer_Excel) is an
  // Excel workbook through "Marlo"; bound to discoveries, one with "dat" or
  // "txt" (in its name and extension) is text. Letters are compared exactly.
  // Then "excel", "com", "biff" and "marlo" get their capitals. True.
  virtual bool get_end();
  // What the workbook instantiation reads: the target file (none for standard
  // output), the format file, the two texts.
  Workbook_instantiation::Arguments instantiation_arguments();

  std::string prefix;           // the form with its own file name: the option prefix
  std::string filename;         // that form's target file
  std::string format_filename;  // that form's description file; the owner fills it
  std::string filetype;
  std::string interface;
  bool prefer_Excel = false;

private:
  // The file type from the target's name, when none was given.
  void complete_filetype();

  OS::FS::Path_discovery_cowl *target_discovery = nullptr;  // not owned; none in the prefix form
  OS::FS::Path_discovery_cowl *format_discovery = nullptr;  // not owned; none in the prefix form
};

}  // namespace ORVEX
