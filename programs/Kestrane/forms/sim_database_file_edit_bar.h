#pragma once
// The project editor's builds of the simulation-database file bars and of
// the float edit bar binding. Beside the package's bar they name the levels
// "Arbitrary", "Master", "Project" and "Scenario" (only the levels given),
// count a file as the scenario's only under a marker folder the binding
// names, take files dropped on them, and create a file in the chosen
// level's folder with [Edit/Create].

#include <functional>
#include <string>

#include "Plexadane/bound_controls.h"

namespace Kestrane {

namespace forms = platform::forms;

class TAutoSimDatabaseFileEditBar : public Plexadane::TAutoSimDatabaseFileEditBar {
public:
  TAutoSimDatabaseFileEditBar();
  // The file name with its caption, validation status, editor options and
  // help page (for the inner file bar); the level folders, each may be null
  // (a null level leaves out the levels after it too); the scenario marker
  // folder, none when empty.
  void bind_to(ORVEX::Smart_file_name *file_name, const char *caption, ORVEX::Validation_status *status,
               const char *editor_options, const char *help_URL, const std::string *scenario,
               const std::string *project, const std::string *master, const std::string &scenario_marker = {});
  // Options given here win over the binding's editor options.
  void set_editor(const char *editor, const char *options) override;
  void edit_create_button_onclick();

  forms::Panel button_panel;
  forms::Button edit_create_button{"Edit/Create"};
  // The form's messages; tests replace it.
  std::function<void(const std::string &text, const std::string &caption)> show_message;

protected:
  // The name gets its filter's extension; answers whether it exists.
  bool give_filter_extension();
  // The folder chosen by the radio group, made when missing, receives the
  // bare name; false when only "Arbitrary" is chosen.
  bool put_bare_name_into_level_folder();
  // The radio group's click again, after its folder was made.
  virtual void redo_level_click() { database_radiogroup_onclick(); }
  std::string editor_options_;
};

// The same without the file list and without taking dropped files; the
// hint tells what [Edit/Create] will do. The program holds no instance: a
// holder binds it as the list variant.
class TAutoSimDatabaseDropdownFileEditBar : public TAutoSimDatabaseFileEditBar {
public:
  TAutoSimDatabaseDropdownFileEditBar();
  void Update() override;
  void database_radiogroup_onclick();
  void edit_create_button_onclick();

protected:
  void redo_level_click() override;
};

// Binds a float bar to a validated float (or to nothing) as the project
// editor does: the package's binding, and a units code without a label
// shows its abbreviation with the code's full description as hint.
void bind_float_bar(Plexadane::TAutoFloat32EditBar &bar, ORVEX::Valid_float32 *value, const char *help_URL);

}  // namespace Kestrane
