/*
 * Ties a program's settings to the entries of one section and saves or loads that section in the
 * settings file. One declaration, setup_structure, serves both directions: Settings_record calls
 * it when its structure is asked for, so a load fills the same fields that a save writes out.
 */
#include "orvex/application/user_settings.h"

#include "orvex/OS/file_system_engine.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/document_save.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"

namespace ORVEX {

bool User_settings::setup_structure(Data_record &record, bool omit_empty_context) {
  // The order of these calls is the order of the entries in a newly written section.
  record.expect_int16("top", top);
  record.expect_int16("left", left);
  record.expect_int16("width", width);
  record.expect_int16("height", height);
  record.expect_int16("activepageindex", active_page_index);
  record.expect_string("active_control", active_control, 255);
  record.expect_string("language", language, 50);
  record.expect_bool("advanced", advanced, VV_bool_entry::form_true_false);
  record.expect_bool("auto_explore_context", auto_explore_context, VV_bool_entry::form_true_false);
  if (!(omit_empty_context && recent_context.empty())) record.expect_string("recent_context", recent_context, 255);
  return true;
}

namespace OS_FS {
namespace {

// A record of one section, declared by the settings.
class Settings_record : public Data_record {
public:
  Settings_record(std::string_view section_name, User_settings &settings)
      : Data_record(section_name), settings(settings) {
    set_preserve_unexpected_entries(true);
  }
  bool expect_structure(bool for_write) override {
    const bool result = Data_record::expect_structure(for_write);
    // Comes after the base call, which prepares the section the entries go into. Passing false
    // keeps recent_context declared while it is empty; otherwise a load into fresh settings would
    // not read it.
    settings.setup_structure(*this, false);
    set_has_structure(true);
    return result;
  }

private:
  // Borrowed, so the settings have to outlive the record.
  User_settings &settings;
};

}  // namespace

bool save_settings(const Application_data_directory &directory, User_settings &settings, std::string_view section_name,
                   Document_save::Waiting waiting) {
  // A file cannot be made without its folder, so a failure here ends the save before the file is
  // touched.
  if (ORVEX::OS::file_system_engine->provide_directory(directory) == ORVEX::OS::provide_failed) return false;
  Settings_record record(section_name, settings);
  VV_File file(directory.settings_file().c_str());
  Document_save door(platform::os::Run_inputs::none("the program's settings are saved from the values it holds"),
                     waiting);
  return door.save(file, record);
}

void load_settings(const Application_data_directory &directory, User_settings &settings,
                   std::string_view section_name) {
  Settings_record record(section_name, settings);
  VV_File file(directory.settings_file().c_str());
  file.get(record);
}

}  // namespace OS_FS
}  // namespace ORVEX
