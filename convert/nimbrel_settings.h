#pragma once
// The per-user settings of the weather generator's family of programs:
// window placement and language, the generator's language option and its
// most recently used location file, ZEB database and import folder.

#include <string>

#include "orvex/application/user_settings.h"

class Nimbrel_Settings : public ORVEX::User_settings {
public:
  // The base's entries in the current section, then "options" and "recent".
  bool setup_structure(ORVEX::Data_record &record, bool omit_empty_context) override;

  std::string options_language = "en";
  std::string database = "noname.zeb";
  std::string location = "noname.loc";
  std::string import_directory;
};
