/*
 * Declares the workbook options in a data record, fills in what the user left out, and packs the
 * result for Workbook_instantiation. expect_structure binds the option words to the member
 * strings, reading a record fills them, get_end completes and normalises them, and
 * instantiation_arguments then hands them on, so the calls belong in that order. Whether
 * target_discovery is set decides between the two forms.
 */
#include "orvex/spreadsheet/workbook_format_option.h"

namespace ORVEX {

bool Workbook_instantiation::Format_option::expect_structure(Data_record &record) {
  if (!target_discovery) {
    const std::string words = "--" + prefix + (prefix.empty() ? "" : "_");
    record.set_current_section(prefix.empty() ? record.get_primary_section_name() : prefix);
    bool declared = record.expect_string(words + "filename", filename, 32767) != nullptr;
    // The call stands before "&& declared", so a failed declaration does not keep the later
    // options from being declared.
    declared = record.expect_string(words + "filetype", filetype, 32767) != nullptr && declared;
    declared = record.expect_string(words + "interface", interface, 32767) != nullptr && declared;
    return declared;
  }
  const std::string &name = target_discovery->get_name();
  const std::string words = "--" + name + (name.empty() ? "" : "_");
  bool declared = record.expect_string(words + "filetype", filetype, 32767) != nullptr;
  declared = record.expect_string(words + "interface", interface, 32767) != nullptr && declared;
  if (!name.empty()) record.set_current_section(record.get_primary_section_name());
  declared = record.expect_string("filetype", filetype, 32767) != nullptr && declared;
  declared = record.expect_string("interface", interface, 32767) != nullptr && declared;
  return declared;
}

void Workbook_instantiation::Format_option::complete_filetype() {
  if (!filetype.empty()) return;
  // Replaces the interface too: for an "xls" target a given "BIFF5" lasts only when the file type
  // is given with it.
  const auto Excel = [&] {
    filetype = "Excel";
    interface = "Marlo";
  };
  if (!target_discovery) {
    if (prefer_Excel || filename.find("xls") != std::string::npos) Excel();
    return;
  }
  const OS::Directory_entry_name *target = target_discovery->get_primary_entry();
  if (!target) return;
  auto named = [&](const char *text) {
    return target->has_path_component_cstr(text, OS::Component::name_with_extension, true);
  };
  // Excel is tried before text, so "data.xls", which holds both "xls" and "dat", becomes Excel.
  if (prefer_Excel || named("xls"))
    Excel();
  else if (named("dat") || named("txt"))
    filetype = "text";
}

bool Workbook_instantiation::Format_option::get_end() {
  complete_filetype();
  // Workbook_instantiation compares these words exactly; an "excel" left as it is would get a
  // textual workbook.
  if (filetype == "excel") filetype = "Excel";
  if (interface == "com")
    interface = "COM";
  else if (interface == "biff")
    interface = "BIFF";
  else if (interface == "marlo")
    interface = "Marlo";
  return true;
}

Workbook_instantiation::Arguments Workbook_instantiation::Format_option::instantiation_arguments() {
  Workbook_instantiation::Arguments arguments;
  if (!target_discovery) {
    if (!filename.empty()) arguments.target = filename;
    if (!format_filename.empty()) arguments.format_file = format_filename;
  } else {
    if (const OS::Directory_entry_name *target = target_discovery->get_primary_entry())
      arguments.target = target->c_str();
    if (const OS::Directory_entry_name *format = format_discovery->get_primary_entry())
      arguments.format_file = format->c_str();
  }
  arguments.format_name = filetype;
  arguments.interface_name = interface;
  return arguments;
}

}  // namespace ORVEX
