#include "VD_suite/explorer/explorer_engine_abstract.h"

#include <algorithm>
#include <cwctype>

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/OS/shell_graphical.h"
#include "orvex/application/profile_strings.h"
#include "orvex/parameters/document_save.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_update.h"

namespace VD_suite {
namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::narrowed;

std::string native(const Directory_entry_name &name) { return platform::os::native_path(name.c_str()); }

std::string file_in(const Directory_entry_name &folder, const char *name) {
  return Directory_entry_name_concrete(folder, name, ORVEX::OS::entry_type_file).c_str();
}

std::vector<std::string> default_text_editor_command(const std::string &file) {
  std::optional<std::string> editor = platform::os::environment_variable("VISUAL");
  if (!editor || editor->empty()) editor = platform::os::environment_variable("EDITOR");
  std::vector<std::string> argv =
      editor && !editor->empty() ? platform::os::split_command_line(*editor) : std::vector<std::string>{"xdg-open"};
  argv.push_back(file);
  return argv;
}

bool default_shell(const Directory_entry_name &document, const std::string &verb) {
  int code = 0;
  if (verb == "edit") return ORVEX::OS::shell_graphical->edit(document, code);
  return ORVEX::OS::shell_graphical->open(document, code);
}

// The folders of the suite's usual installations that hold explorer contexts.
const char *const usual_explorer_folders[] = {"C:\\Suite\\Explorer", "C:\\VD_Suite\\Explorer",
                                              "C:\\VD_Suite_4\\Explorer", "C:\\VD_Suite_5\\Explorer"};

// Every folder with the extension below folder, at any depth.
std::uint32_t find_folders(const std::string &folder, const std::string &extension, ORVEX::Container &out,
                           int depth = 0) {
  auto entries = platform::os::list_directory(platform::os::native_path(folder), false);
  if (!entries || depth > 64) return 0;
  std::sort(entries->begin(), entries->end(), [](const auto &a, const auto &b) { return a.name < b.name; });
  std::uint32_t found = 0;
  for (const platform::os::Directory_entry &entry : *entries) {
    if (!entry.is_directory || entry.is_link) continue;
    const std::string path = folder + "/" + entry.name;
    const std::size_t dot = entry.name.rfind('.');
    if (dot != std::string::npos && dot > 0 && entry.name.substr(dot + 1) == extension) {
      out.append(new Directory_entry_name_concrete(path, ORVEX::OS::entry_type_directory));
      ++found;
    }
    found += find_folders(path, extension, out, depth + 1);
  }
  return found;
}

}  // namespace

Explorer_engine_abstract::Explorer_engine_abstract(ORVEX::User_settings *settings_,
                                                   const ORVEX::OS_FS::Application_data_directory *settings_directory_,
                                                   ORVEX::OS_FS::Program_directory *explorer_program_directory_,
                                                   ORVEX::OS_FS::Suite_directory *suite_directory_)
    : text_editor_command(default_text_editor_command),
      shell(default_shell),
      settings(settings_),
      settings_directory(settings_directory_),
      explorer_program_directory(explorer_program_directory_),
      suite_directory(suite_directory_) {}

Explorer_engine_abstract::~Explorer_engine_abstract() = default;

ORVEX::Contextualization &Explorer_engine_abstract::provide_contextualization() {
  if (!contextualization) contextualization = std::make_unique<ORVEX::Contextualization>();
  return *contextualization;
}

const Directory_entry_name &Explorer_engine_abstract::get_current_directory() {
  return provide_contextualization().get_directory();
}

const Directory_entry_name &Explorer_engine_abstract::get_context_directory() { return get_current_directory(); }

void Explorer_engine_abstract::write_settings(const std::string *recent) {
  if (!settings || !settings_directory) return;
  ORVEX::OS_FS::load_settings(*settings_directory, *settings, "position");
  if (recent) settings->recent_context = *recent;
  // The explorer's window never waits for another program's lock.
  ORVEX::OS_FS::save_settings(*settings_directory, *settings, "position", ORVEX::Document_save::Waiting::never);
}

bool Explorer_engine_abstract::set_current_folder(const std::wstring &path) {
  const bool result = provide_contextualization().set_directory(path);
  const std::string recent = narrowed(path);
  write_settings(&recent);
  return result;
}

bool Explorer_engine_abstract::set_current_folder(const std::string &path) {
  return set_current_folder(ORVEX::OS::widened(path.c_str()));
}

Entry_name_owned Explorer_engine_abstract::change_directory(const std::wstring &name) {
  ORVEX::Contextualization &context = provide_contextualization();
  context.save_directory_record();
  auto folder =
      std::make_unique<Directory_entry_name_concrete>(get_current_directory(), name, ORVEX::OS::entry_type_directory);
  if (ORVEX::OS::file_system_engine->provide_directory(*folder) != ORVEX::OS::provide_failed) {
    context.set_directory(*folder);
    decorate_current_folder();
  }
  write_settings(nullptr);
  return folder;
}

Entry_name_owned Explorer_engine_abstract::change_directory_string(const std::string &name) {
  return change_directory(ORVEX::OS::widened(name.c_str()));
}

Entry_name_owned Explorer_engine_abstract::change_directory_cstr(const char *name) {
  return change_directory(ORVEX::OS::widened(name ? name : ""));
}

Entry_name_owned Explorer_engine_abstract::change_directory_wide(const wchar_t *name) {
  return change_directory(std::wstring(name ? name : L""));
}

bool Explorer_engine_abstract::edit(const std::wstring &path) {
  clear_command_line();
  return shell && shell(Directory_entry_name_concrete(path, ORVEX::OS::entry_type_file), "edit");
}

bool Explorer_engine_abstract::decorate_folder(const Directory_entry_name &folder, std::uint16_t number) {
  const std::string desktop_ini = file_in(folder, "desktop.ini");
  std::wstring icon_file;
  std::int32_t icon_index = number;
  bool written = true;
  if (get_icon(&folder, icon_file, icon_index))
    written &=
        ORVEX::OS_FS::write_profile_string(desktop_ini, ".ShellClassInfo", "IconIndex", std::to_string(icon_index));
  std::string tip;
  if (get_info_tip(&folder, tip))
    written &= ORVEX::OS_FS::write_profile_string(desktop_ini, ".ShellClassInfo", "InfoTip", tip);
  written &= ORVEX::OS_FS::write_profile_string(desktop_ini, ".ShellClassInfo", "IconFile", narrowed(icon_file));
  // The desktops here read a folder's icon from its .directory file; there
  // is no folder attribute to set.
  if (!icon_file.empty())
    written &= ORVEX::OS_FS::write_profile_string(file_in(folder, ".directory"), "Desktop Entry", "Icon",
                                                  platform::os::native_path(narrowed(icon_file)));
  return written;
}

bool Explorer_engine_abstract::decorate_current_folder() { return decorate_folder(get_current_directory(), 0); }

Entry_name_owned Explorer_engine_abstract::create_subfolder(const std::wstring &base, bool decorate) {
  const Directory_entry_name &current = get_current_directory();
  for (int counter = 0; counter < 254; ++counter) {
    const std::wstring name = counter == 0 ? base : base + std::to_wstring(counter);
    auto folder = std::make_unique<Directory_entry_name_concrete>(current, name, ORVEX::OS::entry_type_directory);
    if (ORVEX::OS::file_system_engine->exists(*folder)) continue;
    if (ORVEX::OS::file_system_engine->provide_directory(*folder) == ORVEX::OS::provide_failed) return nullptr;
    ORVEX::OS::file_system_engine->set_current_working_directory(*folder);
    if (decorate && !decorate_folder(*folder, 0)) return nullptr;
    return folder;
  }
  return nullptr;
}

bool Explorer_engine_abstract::remember_item(const std::wstring &) { return false; }

bool Explorer_engine_abstract::activate_item(const std::wstring &) { return false; }

bool Explorer_engine_abstract::edit_notes() {
  return open_in_text_editor(file_in(get_current_directory(), "notes.txt"));
}

bool Explorer_engine_abstract::open_in_text_editor(const std::string &file) {
  const std::vector<std::string> argv = text_editor_command ? text_editor_command(file) : std::vector<std::string>();
  if (argv.empty()) return false;
  command_line =
      L"\"" + ORVEX::OS::widened(argv.front().c_str()) + L"\" \"" + ORVEX::OS::widened(file.c_str()) + L"\" ";
  history.add_wstring(command_line);
  const bool started = start && start(argv, {});
  failed_program = started ? std::string() : argv.front();
  return started;
}

bool Explorer_engine_abstract::update_suite() { return false; }

bool Explorer_engine_abstract::show_documentation(std::uint8_t kind) {
  const wchar_t *kind_text = ORVEX::OS_FS::document_kind_text(kind);
  if (!*kind_text) return false;
  Entry_name_owned document;
  const std::string &context = provide_contextualization().provide_directory_record().context;
  if (!context.empty()) {
    const ORVEX::OS::File_system_logical::Directory folder(
        Directory_entry_name_concrete(context, ORVEX::OS::entry_type_directory), false);
    document = folder.find_file(std::wstring(kind_text) + L".*", false);
  }
  if (!document && explorer_program_directory)
    if (const Directory_entry_name *page = explorer_program_directory->documentation().get_document(kind))
      document = std::make_unique<Directory_entry_name_concrete>(*page, ORVEX::OS::Components(255));
  return document && shell && shell(*document, "open");
}

bool Explorer_engine_abstract::set_paste_mode(std::uint32_t mode) {
  paste_mode = mode;
  return true;
}

bool Explorer_engine_abstract::paste_paths(const std::wstring &source, const std::wstring &target) {
  return paste(Directory_entry_name_concrete(source, ORVEX::OS::entry_type_file),
               Directory_entry_name_concrete(target, ORVEX::OS::entry_type_file));
}

bool Explorer_engine_abstract::paste(const Directory_entry_name &source, const Directory_entry_name &target) {
  last_paste_failure.clear();
  switch (paste_mode) {
    case paste_inherit: {
      // A level file of the source, made through the document door: never
      // over the source itself, nothing written when it holds this line.
      ORVEX::Document_save door({native(source)}, ORVEX::Document_save::Waiting::never);
      if (door.put_text(native(target), "[inherit]\n0=" + std::string(source.c_str()) + "\n")) return true;
      last_paste_failure = "Cannot paste " + native(source) + " as " + native(target) + ": it " + door.failure();
      return false;
    }
    case paste_hard_link:
    case paste_symbolic_link:
      return platform::os::make_link(native(source), native(target), paste_mode == paste_symbolic_link);
    case paste_shortcut: {
      auto *engine = dynamic_cast<ORVEX::OS::File_system_engine_POSIX *>(&ORVEX::OS::get_file_system_engine());
      const Directory_entry_name *folder = target.get_parent_directory();
      if (!engine || !folder) return false;
      return engine->create_shortcut(source, *folder, target.get_name(), std::wstring(source.w_str()));
    }
    default:
      return paste_a_copy(native(source), native(target));
  }
}

bool Explorer_engine_abstract::paste_a_copy(const std::string &source, const std::string &target) {
  if (ZEB::has_ZEB_extension(source) || ZEB::has_ZEB_extension(target)) {
    // A database: copied through the database door as the source's
    // station, under the target's lock, and put in place only when whole; a
    // target of another station is refused and left as it was.
    if (const std::optional<std::string> fault = ZEB::database_fault(source)) {
      last_paste_failure = "Cannot paste " + source + ": " + *fault;
      return false;
    }
    std::string cause;
    std::optional<ZEB::Database_update> update = ZEB::Database_update::begin(
        target, ZEB::Station_written::of_database(source), {source}, cause, {.start_from = source});
    if (update && update->put_in_place(cause)) return true;
    last_paste_failure =
        "Cannot paste " + source + " as " + target + ": " + cause + (update ? "" : "; it is left as it was");
    return false;
  }
  // Any other file (a parameter document among them) is made whole beside
  // the target and renamed over it through the document door: a link at the
  // target's name is replaced, never written through, and a target that
  // holds the bytes already is left as it is.
  const std::optional<std::string> contents = platform::os::read_file(source);
  if (!contents) {
    last_paste_failure = "Cannot paste " + source + " as " + target + ": " + platform::os::last_failure().text;
    return false;
  }
  ORVEX::Document_save door({source}, ORVEX::Document_save::Waiting::never);
  if (door.put_text(target, *contents)) return true;
  last_paste_failure = "Cannot paste " + source + " as " + target + ": it " + door.failure();
  return false;
}

std::uint32_t Explorer_engine_abstract::compare_databases(const Directory_entry_name &, const ORVEX::Container &) {
  return 0;
}

bool Explorer_engine_abstract::get_icon(const Directory_entry_name *, std::wstring &icon_file,
                                        std::int32_t &icon_index) {
  if (!icon_directory) return false;
  Entry_name_owned icon = icon_directory->find_file(L"32x32.*", false);
  if (!icon) return false;
  icon_file = icon->w_str();
  icon_index = 0;
  return true;
}

bool Explorer_engine_abstract::get_info_tip(const Directory_entry_name *, std::string &) { return false; }

std::uint32_t Explorer_engine_abstract::list_context_files(ORVEX::Container &) { return 0; }

bool Explorer_engine_abstract::is_second_letter_upper(const std::wstring &text) const {
  return text.size() > 1 && std::iswupper(static_cast<std::wint_t>(text[1]));
}

bool Explorer_engine_abstract::open_with_program(const std::wstring &file, const std::wstring &extension,
                                                 const Directory_entry_name *program, const std::wstring &options) {
  if (!program) return false;
  Directory_entry_name_concrete target(file, ORVEX::OS::entry_type_file);
  if (!ORVEX::OS::file_system_engine->exists(target))
    target = Directory_entry_name_concrete(get_current_directory(), target.get_name(), extension,
                                           ORVEX::OS::entry_type_file);
  return invoke_on(*program, target, options, false, true);
}

std::uint32_t Explorer_engine_abstract::collect_explorer_locations() {
  if (explorer_program_directory)
    explorer_locations.append(
        new Directory_entry_name_concrete(*explorer_program_directory, ORVEX::OS::Components(255)));
  for (const char *folder : usual_explorer_folders)
    if (platform::os::entry_type(platform::os::native_path(folder)) == 4)
      explorer_locations.append(
          new Directory_entry_name_concrete(std::string(folder), ORVEX::OS::entry_type_directory));
  return explorer_locations.count();
}

std::uint32_t Explorer_engine_abstract::find_in_locations(const std::wstring &extension, ORVEX::Container &out) {
  std::uint32_t found = 0;
  auto it = explorer_locations.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    if (const auto *location = dynamic_cast<const Directory_entry_name *>(item))
      found += find_folders(native(*location), narrowed(extension), out);
  return found;
}

bool Explorer_engine_abstract::load_contexts() {
  collect_explorer_locations();
  return find_in_locations(L"context", context_files) != 0;
}

}  // namespace VD_suite
