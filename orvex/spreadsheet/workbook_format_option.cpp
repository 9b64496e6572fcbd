#include "orvex/spreadsheet/workbook_format_option.h"

namespace ORVEX {

bool Workbook_instantiation::Format_option::expect_structure(Data_record &record) {
  const std::string &name = target_discovery.get_name();
  const std::string prefix = "--" + name + (name.empty() ? "" : "_");
  bool declared = record.expect_string(prefix + "filetype", filetype, 32767) != nullptr;
  declared = record.expect_string(prefix + "interface", interface, 32767) != nullptr && declared;
  if (!name.empty()) record.set_current_section(record.get_primary_section_name());
  declared = record.expect_string("filetype", filetype, 32767) != nullptr && declared;
  declared = record.expect_string("interface", interface, 32767) != nullptr && declared;
  return declared;
}

bool Workbook_instantiation::Format_option::get_end() {
  const OS::Directory_entry_name *target = target_discovery.get_primary_entry();
  if (target && filetype.empty()) {
    auto named = [&](const char *text) {
      return target->has_path_component_cstr(text, OS::Component::name_with_extension, true);
    };
    if (prefer_Excel || named("xls")) {
      filetype = "Excel";
      interface = "Marlo";
    } else if (named("dat") || named("txt")) {
      filetype = "text";
    }
  }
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
  if (const OS::Directory_entry_name *target = target_discovery.get_primary_entry()) arguments.target = target->c_str();
  if (const OS::Directory_entry_name *format = format_discovery.get_primary_entry())
    arguments.format_file = format->c_str();
  arguments.format_name = filetype;
  arguments.interface_name = interface;
  return arguments;
}

}  // namespace ORVEX
