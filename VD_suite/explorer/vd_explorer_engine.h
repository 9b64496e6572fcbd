#pragma once
// The suite's explorer engine: what a folder of the simulation database or
// of a project is (its context), each context's icon, info tip and editor,
// scenarios and database files created, the model run on scenarios and the
// databases of two folder trees compared.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VD_suite/explorer/explorer_engine_abstract.h"
#include "VD_suite/explorer/vd_contextualization.h"
#include "orvex/application/vd_suite_directory.h"

namespace VD_suite {

// Context codes; 14 is no context yet.
enum Context : std::uint8_t {
  context_arbitrary = 0,
  context_project = 1,
  context_database = 2,
  context_scenarios = 3,
  context_enterprises = 4,
  context_scenario = 5,
  context_scenario_output = 6,
  context_weather = 7,
  context_soil = 8,
  context_rotation = 9,
  context_crop = 10,
  context_management = 11,
  context_biomatter = 12,
  context_initial = 13,
  context_count = 14
};

struct Context_row {
  const char *name;
  std::uint8_t icon_location;  // 0 none, 2 the suite's icons folder, 3 the model's folder
  const char *icon_file;
  const char *program;             // relative to the suite root
  const char *marker_extension;    // null: none
  const char *new_file_extension;  // null: none
  const char *description;         // the info tip
};

// Whether a text can be one file or folder name: not empty, not "." or
// "..", without '/', '\' or a NUL character.
bool is_plain_name(const std::string &name);

class VD_Explorer_engine : public Explorer_engine_abstract {
public:
  static const std::array<Context_row, context_count> context_table;

  // The suite's engine: the suite explorer's settings (read and written
  // whole) and program folder, the suite's model program. The suite is not
  // owned.
  explicit VD_Explorer_engine(VD::Suite_Directory &suite);
  ~VD_Explorer_engine() override;

  bool edit(const std::wstring &path) override;
  bool decorate_folder(const Directory_entry_name &folder, std::uint16_t number) override;
  bool remember_item(const std::wstring &path) override;
  bool activate_item(const std::wstring &path) override;
  bool edit_notes() override;
  // Starts the suite's installer and updater (as the user).
  bool update_suite() override;
  std::uint32_t compare_databases(const Directory_entry_name &first, const ORVEX::Container &selection) override;
  VD::Contextualization &provide_contextualization() override;
  bool get_icon(const Directory_entry_name *folder, std::wstring &icon_file, std::int32_t &icon_index) override;
  bool get_info_tip(const Directory_entry_name *folder, std::string &text) override;
  std::uint32_t list_context_files(ORVEX::Container &out) override;

  // The current folder's context.
  std::uint8_t get_context();
  std::uint8_t identify_context(const Directory_entry_name &folder);
  // The context a folder's name says (0 when none).
  static std::uint8_t context_of_folder_name(const std::string &name);

  // A scenario folder "name" in the current folder with its scenario file
  // (marker_extension as the file's name), decorated, and the editor
  // started on the file. False for a name that is no plain name, and for a
  // name that a "<name>.vdn" scenario of the folder holds (whose folder the
  // new one would be): creation_refusal then names that scenario.
  bool create_scenario(const std::wstring &name, const std::wstring &marker_extension,
                       const Directory_entry_name &editor);
  // Why the last create_scenario refused the name; empty after any other outcome.
  const std::string &creation_refusal() const { return refusal; }
  // Starts the editor of the context's kind on
  // <database folder>/<context name>/<file name>.<extension>; false for a
  // file name that is no plain name.
  bool add_database_file(const Directory_entry_name &database_folder, std::uint8_t context,
                         const std::wstring &file_name);
  // The model run on every scenario of the entries: a "<name>.vdn" file, a
  // folder holding the scenario file, and each scenario folder at or below
  // another folder (a "<name>/" beside a "<name>.vdn" is that scenario's). Each runs once, in its own folder
  // (made when missing), a folder scenario on its folder and a .vdn on its
  // file, by full name; each is waited for when there are several. Batch
  // only queues the lines. The number of scenarios.
  std::uint32_t run_scenarios(const ORVEX::Container &entries, bool batch);
  // The scenarios the last run_scenarios could not run, each with why.
  const std::vector<std::string> &unrun_scenarios() const { return unrun; }
  // The comparison program started on each ZEB database of first that
  // second also has, at every depth, into the output folder; the number
  // started.
  std::uint32_t compare_folders(const Directory_entry_name &first, const Directory_entry_name &second,
                                const Directory_entry_name &output);

  // The suite program with that path relative to the suite root, when installed.
  Entry_name_owned suite_program(const std::string &relative) const;
  const Directory_entry_name *get_context_item(std::uint8_t context) const;

private:
  VD::Suite_Directory &suite;
  ORVEX::User_settings own_settings;
  ORVEX::OS_FS::Application_data_directory own_settings_directory;
  std::array<std::unique_ptr<Directory_entry_name>, context_count> context_items;
  std::uint8_t context = context_count;
  std::unique_ptr<Directory_entry_name> model_program;
  std::string refusal;
  std::vector<std::string> unrun;
};

}  // namespace VD_suite
