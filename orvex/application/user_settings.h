#pragma once
// The window placement, page, focused control, language and flags that a
// program saves in its per-user settings file, one section per context.

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/application/parameters_directory.h"
#include "orvex/parameters/document_save.h"

namespace ORVEX {

class Data_record;

class User_settings {
public:
  User_settings() = default;
  virtual ~User_settings() = default;

  // Declares the entries in the record's current section; "recent_context"
  // is left out only when omit_empty_context is set and it is empty.
  virtual bool setup_structure(Data_record &record, bool omit_empty_context);

  int16_t top = 0;
  int16_t left = 0;
  int16_t width = 0;
  int16_t height = 0;
  int16_t active_page_index = 0;
  std::string active_control;
  bool auto_explore_context = false;
  bool advanced = false;
  std::string recent_context;
  std::string language;
};

namespace OS_FS {

// Saves the settings as the section of that name of the program's settings
// file (made with its folder when missing); the file's other sections stay.
// False when the file could not be written. A window's save never waits for
// another program's lock on the file (it is then not written); a console
// run's waits.
bool save_settings(const Application_data_directory &directory, User_settings &settings, std::string_view section_name,
                   Document_save::Waiting waiting);
// Reads the section of that name (and the further sections the settings
// declare) from the settings file; a missing or unreadable file leaves the
// settings as they are. Nothing is made or written.
void load_settings(const Application_data_directory &directory, User_settings &settings, std::string_view section_name);

}  // namespace OS_FS
}  // namespace ORVEX
