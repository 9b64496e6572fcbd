/*
 * Builds the installer's three-page window and carries out its buttons. A run starts in
 * `button_updateClick`: an optional backup, then `run_update` with callbacks that feed the status
 * strip, the status list and the progress window, then icons and menu entries for the installed
 * programs. `layout` and `control_file` read the choices at the moment they are called. `paths_`
 * keeps what a run found for the later buttons, and `known_paths` falls back on the installed
 * release. The callbacks handle window messages during a run, so clicks can arrive in the middle
 * of it.
 */
#include "programs/Panterre/forms/install_update_form.h"

#include "platform/forms/application.h"
#include "platform/forms/color.h"
#include "platform/forms/dialogs.h"
#include "programs/Panterre/engine/backup.h"
#include "programs/Panterre/engine/update.h"

namespace Panterre {

namespace {

// The label is made to wrap because these texts run over several lines. The last argument leaves
// out the hint colour for plain remarks beside a choice.
void note(forms::Label &label, const std::string &text, bool info_colour = true) {
  label.set_caption(text);
  label.set_word_wrap(true);
  if (info_colour) label.set_color(forms::clInfoBk);
}

}  // namespace

// The parameter is moved into `settings_`, so the body must read the member and not the emptied
// parameter.
Tform_install_update::Tform_install_update(Settings settings)
    : forms::Form("VD Suite install and/or update"), settings_(std::move(settings)) {
  set_name("form_install_update");
  // Larger than the designed 587 by 404, so that every choice shows whole.
  set_client_size(800, 640);
  // Starting values for the program files choice: with `/opt` the second is `/opt/VD_suite_4/lib`.
  // A run sets the library folder again from the layout chosen by then.
  paths_[program_files_folder_slot] = settings_.program_files_folder.string();
  paths_[system_folder_slot] = (settings_.program_files_folder / "VD_suite_4" / "lib").string();

  const std::pair<forms::Control *, const char *> names[] = {
      {&panel_buttons, "panel_buttons"},
      {&button_update, "button_update"},
      {&BitBtn2, "BitBtn2"},
      {&label_status, "label_status"},
      {&PageControl1, "PageControl1"},
      {&TabSheet1, "TabSheet1"},
      {&panel_component_version, "panel_component_version"},
      {&radio_group_version, "radio_group_version"},
      {&radiogroup_components, "radiogroup_components"},
      {&edit_source_URL, "edit_source_URL"},
      {&groupbox_filesets, "groupbox_filesets"},
      {&checkbox_programs, "checkbox_programs"},
      {&checkbox_documentation, "checkbox_documentation"},
      {&label_requires_internet, "label_requires_internet"},
      {&label_additive, "label_additive"},
      {&panel_installation_directory, "panel_installation_directory"},
      {&radio_group_installation_directory, "radio_group_installation_directory"},
      {&tabsheet_setup, "tabsheet_setup"},
      {&button_register_file_types, "button_register_file_types"},
      {&button_add_icons_all_desktop, "button_add_icons_all_desktop"},
      {&button_add_icons_all_start, "button_add_icons_all_start"},
      {&tabsheet_installation_status, "tabsheet_installation_status"},
      {&listbox_installation_status, "listbox_installation_status"},
  };
  for (const auto &[control, name] : names) control->set_name(name);

  // Page 1: what to install and where.
  radio_group_version.set_items({"4"});
  radio_group_version.set_item_index(0);
  // The position of an item is the component number passed to `chosen_control_file`: 0 Verdano, 1
  // Nimbrel, 2 without a control file. Reordering the items would install something else.
  radiogroup_components.set_items({"Verdano Suite (Cropping System Simulation - includes Nimbrel)",
                                   "Nimbrel (Synthetic weather data generation)",
                                   "(Not yet available) Pelorin (Pelorin  - includes Verdano and Nimbrel)"});
  radiogroup_components.set_item_index(0);
  // With no address set, the field names the settings file where one belongs.
  edit_source_URL.set_text(settings_.server.empty()
                               ? "No server address is set in " + settings_.file.string()
                               : settings_.server + "/VD_suite_4/update_control_Verdano_complete.inf");
  // The field is for display: a run takes its address from `settings_.server` and does not read
  // this text back.
  edit_source_URL.set_read_only(true);
  panel_component_version.set_size(587, 111);
  panel_component_version.add(radio_group_version, 0, 0);
  panel_component_version.add(radiogroup_components, 0, 1);
  panel_component_version.add(edit_source_URL, 1, 0, 1, 2);
  // Both boxes start checked, so an untouched window asks for the complete control file.
  checkbox_programs.set_checked(true);
  checkbox_documentation.set_checked(true);
  note(label_documentation,
       "Documentation includes the context sensitive help.  If documentation is not installed then context senstive "
       "help will be displayed from the Verdano Web server (so documentation is optional if an Internet connection "
       "is available.)");
  groupbox_filesets.add(checkbox_programs);
  groupbox_filesets.add(checkbox_documentation);
  groupbox_filesets.add(label_documentation);
  note(label_requires_internet,
       "This program requires an Internet connection.  It contacts our server to download programs and/or support "
       "files to your computer.  ");
  note(label_additive,
       "Installation is additive: You can install additional components later, or run the install again if your "
       "Internet connection fails, is unstable or you cancelled the installation.");
  // The order counts here too: `layout` takes index 1 as the home folder.
  radio_group_installation_directory.set_items(
      {"Program files directory (" + settings_.program_files_folder.string() + ")",
       "Home folder  (to update " + (settings_.home_folder / "VD_suite_4").string() + ")"});
  radio_group_installation_directory.set_item_index(0);
  note(label_previous_version,
       "If you have a previous version installed in the " + (settings_.home_folder / "VD_suite_4").string() +
           " directory, you can either continue to install in that directory or now install in \"Program files\".",
       false);
  note(label_system_directory, "Some common shared libraries are installed in the suite's lib folder.", false);
  label_system_directory.set_fixed_width(160);
  panel_installation_directory.set_size(587, 68);
  panel_installation_directory.add(radio_group_installation_directory);
  panel_installation_directory.add(label_previous_version, 1);
  panel_installation_directory.add(label_system_directory);
  TabSheet1.add(panel_component_version);
  TabSheet1.add(groupbox_filesets);
  TabSheet1.add_stretch();
  TabSheet1.add(label_requires_internet);
  TabSheet1.add(label_additive);
  TabSheet1.add(panel_installation_directory);

  // Page 2: the desktop.
  note(label_setup,
       "These options make minor modifications to the desktop so file managers can recognize VD suite files and "
       "lauch VD applications.  (These are optional because some people don't like system settings to be "
       "modified).");
  note(label_file_types,
       "This convenient option tells the file manager (And VD Explorer) how to open VD suite files by clicking on "
       "the file in a file list.  (Also gives the files distinctive icons).");
  groupbox_file_types.add(label_file_types);
  groupbox_file_types.add(button_register_file_types);
  // Desktops are each user's own here: no set for all users can be made.
  button_add_icons_all_desktop.set_caption(
      "Add icons to all users' desktops (this system has no desktop shared by all users)");
  button_add_icons_all_desktop.set_enabled(false);
  groupbox_all_users.add(button_add_icons_all_desktop);
  groupbox_all_users.add(button_add_icons_all_start);
  note(label_administrator,
       "Some of these options may require administrator priviledges to apply to all users. If you receive an error "
       "message, login as an administrator and click this button again.");
  tabsheet_setup.add(label_setup);
  tabsheet_setup.add(groupbox_file_types);
  tabsheet_setup.add(groupbox_all_users);
  // The note at its own height, the page's rest left empty.
  tabsheet_setup.add(label_administrator);
  tabsheet_setup.add_stretch();

  // Page 3: what a run did.
  tabsheet_installation_status.add(listbox_installation_status, 1);

  // The order of these calls gives the pages their indexes; `show_status_page` relies on the
  // status page being 2.
  PageControl1.add_page(TabSheet1);
  PageControl1.add_page(tabsheet_setup);
  PageControl1.add_page(tabsheet_installation_status);
  // Hidden until there is something to show: a run or a failure brings the page up through
  // `show_status_page`.
  tabsheet_installation_status.set_tab_visible(false);
  PageControl1.set_active_page_index(0);

  // The strip has nothing to say before the first run, which makes it visible.
  label_status.set_visible(false);
  // A long failure text is cut to the strip; the status list keeps it whole.
  label_status.set_elided(true);
  panel_buttons.set_size(587, 32);
  panel_buttons.add(button_update);
  panel_buttons.add(BitBtn2);
  panel_buttons.add(label_status, 1);
  add(PageControl1, 1);
  add(panel_buttons);

  // The window is not modal: the begin button starts a run and leaves the
  // window up with its outcome, where an OK button would close it.
  button_update.set_modal_result(forms::Modal_result::none);
  button_update.on_click = [this] { button_updateClick(); };
  radiogroup_components.on_click = [this] { radiogroup_componentsClick(); };
  button_register_file_types.on_click = [this] { button_register_file_typesClick(); };
  button_add_icons_all_desktop.on_click = [this] { button_add_icons_all_desktopClick(); };
  button_add_icons_all_start.on_click = [this] { button_add_icons_all_startClick(); };
}

// Built afresh from the radio group on each call. An index other than 1, no selection included,
// gives the program files folder.
Layout Tform_install_update::layout() const {
  Layout layout;
  layout.base_folder =
      radio_group_installation_directory.item_index() == 1 ? settings_.home_folder : settings_.program_files_folder;
  layout.version = "4";
  return layout;
}

// The name is empty for a choice without a control file, such as item 2, or item 0 with both boxes
// cleared.
std::string Tform_install_update::control_file() const {
  return chosen_control_file(radiogroup_components.item_index(), checkbox_programs.checked(),
                             checkbox_documentation.checked());
}

void Tform_install_update::radiogroup_componentsClick() {
  // The file sets apply to component 0 alone. The hidden boxes keep their checks, but the Nimbrel
  // control file does not depend on them.
  groupbox_filesets.set_visible(radiogroup_components.item_index() == 0);
}

// Yellow marks work under way and lime a finished step. The run occupies the thread that draws the
// window, so messages are handled here to let the new text appear; this can also deliver clicks,
// which is why `button_updateClick` guards itself.
void Tform_install_update::status(const std::string &text, bool working) {
  label_status.set_caption(text);
  label_status.set_color(working ? forms::clYellow : forms::clLime);
  on_status.raise(text);
  forms::process_messages();
}

void Tform_install_update::show_status_page() {
  tabsheet_installation_status.set_tab_visible(true);
  // The page's place in the order of the `add_page` calls; the tab is made visible before it is
  // selected.
  PageControl1.set_active_page_index(2);
}

// Reports and returns without stopping anything itself: each caller has to leave its method after
// this call.
void Tform_install_update::failure(const std::string &text) {
  label_status.set_caption(text);
  label_status.set_color(forms::clRed);
  on_status.raise(text);
  // The cause stays in view, whole, where the run's other lines are.
  show_status_page();
  add_line(text);
}

void Tform_install_update::add_line(const std::string &line) {
  listbox_installation_status.add_item(line);
  // Scrolls to the newest line: with five lines the top index becomes 4. The messages handled next
  // let it be drawn while the run goes on.
  listbox_installation_status.set_top_index(std::max(0, listbox_installation_status.count() - 1));
  forms::process_messages();
}

void Tform_install_update::list_skipped(const Desktop_result &result, std::set<std::string> &said) {
  for (const std::string &skipped : result.skipped)
    if (said.insert(skipped).second) add_line("Skipped: " + skipped);
  if (!result.error.empty()) add_line(result.error);
}

void Tform_install_update::button_updateClick() {
  // The run handles window messages through its callbacks, so a second click can land here before
  // the first has returned. Without this check two runs would be nested over the same folders.
  if (running_) {
    add_line("An installation run is already under way.");
    return;
  }
  running_ = true;
  // Clears the flag when the method is left, by whichever return or by an exception. A return that
  // left it set would block further runs until the window is opened anew.
  struct Done {
    bool &flag;
    ~Done() { flag = false; }
  } done{running_};
  // Read once: backup, update and path lookup use this copy, so a click on the folder choice
  // during the run cannot split them between two folders.
  const Layout where = layout();
  paths_[base_folder_slot] = where.base_folder.string();
  paths_[suite_folder_slot] = where.suite_folder().string();
  paths_[system_folder_slot] = (where.suite_folder() / "lib").string();

  // A copy of what is installed, when the user wants one.
  if (!current_release(where).empty()) {
    const auto answer =
        forms::message_box(backup_question(where.suite_folder()), backup_title, forms::Message_buttons::yes_no_cancel);
    if (answer == forms::Modal_result::yes) {
      label_status.set_visible(true);
      status("Backing up current installation", true);
      const auto copy_failure =
          copy_installation(where.suite_folder(), backup_folder(where.suite_folder(), settings_.today()));
      // The result holds the failure's text, or nothing when the copy was made. A failed copy ends
      // here, before `run_update` has touched the installation.
      if (copy_failure) {
        failure("Backup failed, nothing was installed: " + *copy_failure);
        return;
      }
      status("Backing up complete", false);
    }
  }
  // The backup branch may have been passed over, so the strip is shown here before the next text
  // goes to it.
  label_status.set_visible(true);
  if (settings_.server.empty()) {
    failure("No server address is set: add a line \"server=https://...\" to " + settings_.file.string());
    return;
  }
  show_status_page();
  // The server and download options come from the settings file, the layout and control file from
  // the window's choices.
  Update_settings update;
  update.layout = where;
  update.server = settings_.server;
  update.control_file = control_file();
  update.download = settings_.download;
  const Update_result result =
      run_update(update, {[this](const std::string &text, bool working) { status(text, working); },
                          [this](const std::string &line) { add_line(line); },
                          [this](const Transfer_state &state) {
                            // Its answer is from before the messages below are handled, so it does
                            // not yet know of a click that is still waiting.
                            const bool go_on = download_progress.show_transfer(state);
                            // Delivers a waiting click on Cancel and redraws the window. Without
                            // it the progress would stand still and a cancel would not be noticed.
                            forms::process_messages();
                            // Asked again because the click may just have been delivered. Waiting
                            // for the next report could lose it: `show_transfer` forgets the wish
                            // when it finds the window hidden.
                            return go_on && !download_progress.cancel_requested();
                          },
                          [this] { download_progress.finish(); }});
  // After a failed or cancelled run, desktop and menu are left alone, and a new run can be started
  // with the same button.
  if (!result.ok) {
    failure(result.error);
    return;
  }
  // The programs and icons of the release now installed, whatever this
  // run's control file listed.
  const Path_table installed = installed_paths(where);
  // Copies just the slots that have a path, so an empty one does not wipe the folders set above or
  // a path already known.
  for (int slot = VD_explorer_path; slot < slot_count; ++slot)
    if (!installed.slots[slot].empty()) paths_.slots[slot] = installed.slots[slot];

  // Shared by the desktop and the menu step: a program skipped in both for the same reason is
  // listed once.
  std::set<std::string> said;
  status("Adding icons to desktop...", true);
  const Desktop_folders user = Desktop_folders::current_user();
  const auto desktop = add_desktop_launchers(paths_, user);
  list_skipped(desktop, said);
  // A desktop failure ends the method before the menu step; the release itself stays installed.
  if (!desktop.error.empty()) return failure(desktop.error);
  // Success without a single entry written is told apart, so that the user is not left looking for
  // icons that were not made.
  status(wrote_an_entry(desktop) ? "Desktop updated."
                                 : "Nothing was added to the desktop: none of its programs is installed.",
         false);
  status("Adding programs to Start menu...", true);
  const auto menu = add_menu_launchers(paths_, version(), user);
  list_skipped(menu, said);
  if (!menu.error.empty()) return failure(menu.error);
  status(wrote_an_entry(menu) ? "Start menu updated."
                              : "Nothing was added to the menu: none of its programs is installed.",
         false);
}

// The loop starts at `VD_explorer_path` because the constructor fills folder slots before any run,
// and those say nothing about installed programs. One filled program slot is enough to return
// `paths_`; the folder choice in the window counts only for the fallback.
Path_table Tform_install_update::known_paths() const {
  // Before a run of this session, the paths of the installed release.
  for (int slot = VD_explorer_path; slot < slot_count; ++slot)
    if (!paths_.slots[slot].empty()) return paths_;
  return installed_paths(layout());
}

void Tform_install_update::button_register_file_typesClick() {
  const auto result = register_file_types(known_paths(), version(), Desktop_folders::current_user());
  // An error comes first, then success with at least one entry, then the case where nothing was
  // written. Skipped items are added after whichever text was chosen, so a partial registration
  // shows what it left out.
  std::string text = !result.error.empty() ? result.error
                     : wrote_an_entry(result)
                         ? "File type registration complete"
                         : "Nothing was registered: none of the file types' programs is installed in " +
                               layout().suite_folder().string();
  for (const std::string &skipped : result.skipped) text += "\nSkipped: " + skipped;
  forms::message_box(text, "File type registration");
}

// The constructor disables this button; the handler gives the same explanation should it be called
// all the same.
void Tform_install_update::button_add_icons_all_desktopClick() {
  forms::message_box("There is no desktop shared by all users on this system: each user's desktop is their own.",
                     "Add icons to all users' desktops");
}

void Tform_install_update::button_add_icons_all_startClick() {
  const auto all = Desktop_folders::all_users();
  // No value means there is no shared application folder this user can write to, so the method
  // ends before anything is tried.
  if (!all) {
    forms::message_box("No system-wide application folder is writable; log in as an administrator and try again.",
                       "Add icons to all users' menus");
    return;
  }
  status("Adding programs to Start menu...", true);
  // The same step as at the end of a run, but for the shared folders in place of the current
  // user's. It works without a run in this session, since `known_paths` then looks up the
  // installed release.
  const auto menu = add_menu_launchers(known_paths(), version(), *all);
  // A new set for each click, so skipped items are listed again on a second try.
  std::set<std::string> said;
  list_skipped(menu, said);
  if (!menu.error.empty()) return failure(menu.error);
  status(wrote_an_entry(menu) ? "Start menu updated."
                              : "Nothing was added to the menu: none of its programs is installed.",
         false);
}

}  // namespace Panterre
