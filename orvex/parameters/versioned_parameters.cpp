/*
 * Declares the version header of a parameter file around the entries of a derived record, and
 * carries values of older files over to their new places. expect_structure binds the version
 * entries to file_version, so reading fills it and writing takes it from there. set_start and
 * get_end are the steps around a save and a read: the first overwrites file_version, the second
 * compares it with the table of changes.
 */
#include "orvex/parameters/versioned_parameters.h"

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace ORVEX {

Versioned_parameters_data_record::Versioned_parameters_data_record(std::string_view primary_section_name,
                                                                   Version_number program_version)
    : Common_parameters_data_record(0, primary_section_name), program_version(program_version) {}

Versioned_parameters_data_record::Versioned_parameters_data_record(std::string_view primary_section_name,
                                                                   uint8_t associated_directory_kind,
                                                                   Version_number program_version)
    : Common_parameters_data_record(associated_directory_kind, primary_section_name),
      program_version(program_version) {}

bool Versioned_parameters_data_record::expect_structure(bool for_write) {
  const bool result = Data_record::expect_structure(for_write);
  set_current_section("version");
  expect_nat8("major", file_version.major, 10);
  expect_nat8("release", file_version.release, 10);
  expect_nat8("minor", file_version.minor, 10);
  // The writing program's version: in a file that inherits, written only
  // with an entry of the file's own.
  for (const char *stamp : {"major", "release", "minor"}) mark_writer_stamp("version", stamp);
  // The header form is looked at here, so it has to be chosen before the structure is declared.
  if (header == Header::GUI_and_options) {
    set_current_section("GUI");
    expect_int16("top", GUI.top);
    expect_int16("left", GUI.left);
    expect_int16("width", GUI.width);
    expect_int16("height", GUI.height);
    expect_int16("activepageindex", GUI.activepageindex);
    set_current_section("options");
    expect_bool("advanced", advanced, VV_bool_entry::form_true_false);
    // Entries go into the current section; without this return, those that setup_parameters
    // declares first would land in "options".
    set_current_section(get_primary_section_name());
  } else {
    set_current_section(get_primary_section_name());
    expect_string("details_URL", details_URL, 255);
  }
  setup_parameters(*this, for_write);
  set_has_structure(true);
  return result;
}

bool Versioned_parameters_data_record::setup_parameters(Data_record &record, bool for_write) {
  return Common_parameters_data_record::setup_parameters(record, for_write);
}

bool Versioned_parameters_data_record::set_start() {
  file_version = program_version;
  return true;
}

bool Versioned_parameters_data_record::get_end() {
  apply_section_entry_changes();
  return true;
}

void Versioned_parameters_data_record::apply_section_entry_changes() {
  // The qualifier is needed because the member of the same name hides the free functions.
  ORVEX::apply_section_entry_changes(*this, file_version, get_section_entry_changes(), changed_entries);
}

void apply_section_entry_changes(const Data_record &record, Version_number file_version,
                                 std::span<const Section_entry_change> changes, Changed_entries changed) {
  apply_section_entry_changes(record, file_version.code(), changes, changed);
}

void apply_section_entry_changes(const Data_record &record, uint32_t file_version_code,
                                 std::span<const Section_entry_change> changes, Changed_entries changed) {
  for (const Section_entry_change &change : changes) {
    // A file at the row's own version already has the new layout: 1.2.3 gives 66051, so a row at
    // 1.2.3 is skipped and one at 1.2.4 (66052) applies. A file without a version counts as 0.0.0
    // and gets each row with a higher version.
    if (!change.old_section || file_version_code >= change.version) continue;
    const VV_Section *old_section = record.find_section(change.old_section);
    const VV_Section *new_section = record.find_section(change.new_section);
    if (!old_section || !new_section) continue;
    const VV_abstract_entry *old_entry = old_section->find_entry(change.old_key);
    VV_abstract_entry *new_entry = new_section->find_entry(change.new_key);
    // An old entry the file did not give holds only its default, which must not replace the new
    // entry's value.
    if (!old_entry || !new_entry || !old_entry->is_encountered()) continue;
    if (changed == Changed_entries::declared_only && new_entry->get_type() == VV_type::unexpected) continue;
    // The value travels as text, starting empty for each row because the old entry appends to it.
    std::string text;
    old_entry->append_to_string(text);
    new_entry->set_string(text);
  }
}

}  // namespace ORVEX
