/*
 * Sorts folders into contexts and lets the context decide their icon, tip, editor and remembered
 * item. identify_context picks a row of context_table and leaves its number in the member context,
 * which list_context_files later reads; get_context, get_icon and get_info_tip go through it.
 * remember_item and activate_item fill context_items by that number, and edit_notes and
 * create_scenario read them back. Running scenarios and comparing databases start from the entries
 * handed in instead.
 */
#include "VD_suite/explorer/vd_explorer_engine.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "Verdano/source/scenario_forms.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/OS/seclusion.h"
#include "orvex/application/profile_strings.h"
#include "platform/os/file_system.h"

namespace VD_suite {
namespace {

using ORVEX::OS::Directory_entry_name_concrete;
using ORVEX::OS::narrowed;
using ORVEX::OS::widened;

std::string native(const Directory_entry_name &name) { return platform::os::native_path(name.c_str()); }

std::string path_in(const Directory_entry_name &folder, const std::string &name) { return native(folder) + "/" + name; }

bool exists(const std::string &path) { return platform::os::exists(path); }

std::string name_with_extension(const Directory_entry_name &name) {
  std::wstring text;
  name.get_name_with_extension(text);
  return narrowed(text);
}

}  // namespace

bool is_plain_name(const std::string &name) {
  // The count of 3 keeps the NUL in the search set; without it the string would end before that
  // character and a name with an embedded NUL would pass. "a/b" is refused, "..a" accepted.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Every folder icon lies in the suite's icons folder, where the suite
// installs them and where the project editor names its project icon too.
const std::array<Context_row, context_count> VD_Explorer_engine::context_table{{
    {"arbitrary", 0, "", "VD_explorer.exe", "", "", "Arbitrary directory (not a Verdano context)"},
    {"project", 2, "folder_project.ico", "Verdano\\Kestrane.exe", ".VD_project", "vdp", "Verdano project"},
    {"database", 2, "database.ico", "Verdano\\Carnwell.exe", "", "", "Verdano parameter database"},
    {"scenarios", 2, "folder_scenarios.ico", "VD_explorer.exe", nullptr, nullptr, "Verdano project scenarios"},
    {"enterprises", 2, "folder_enterpises.ico", "Pelorin\\Ambrovel.exe", ".Pelorin_enterprise", nullptr,
     "Pelorin enterprise"},
    {"scenario", 2, "folder_scenario.ico", "Verdano\\Ambrovel.exe", ".Verdano_scenario", "Verdano_scenario",
     "Verdano scenario"},
    {"scenario_output", 2, "output.ico", "Verdano\\Ostravine.exe", nullptr, "VD_output_options",
     "Verdano scenario output"},
    {"weather", 2, "folder_weather.ico", "common\\weather\\Glimmerholt.exe", "ZEB", "ZEB", "ZEB weather"},
    {"soil", 2, "folder_soil.ico", "Verdano\\Brunnick.exe", "VD_soil", "VD_soil", "Verdano soil"},
    {"rotation", 2, "folder_rotation.ico", "Verdano\\Cadrillon.exe", "VD_rotation", "VD_rotation", "Verdano rotation"},
    {"crop", 2, "folder_crop.ico", "Verdano\\Quorvane.exe", "VD_crop", "VD_crop", "Verdano crop"},
    {"management", 2, "folder_management.ico", "Verdano\\Vellamour.exe", "VD_management", "VD_management",
     "Verdano management"},
    {"biomatter", 2, "folder_biomatter.ico", "Verdano\\Malquarrie.exe", "VD_biomatter", "VD_biomatter",
     "Verdano biomatter"},
    {"initial", 2, "XXX.ico", "Verdano\\XXX.exe", "", "", "Verdano initialization"},
}};

VD_Explorer_engine::VD_Explorer_engine(VD::Suite_Directory &suite_)
    : Explorer_engine_abstract(nullptr, nullptr, &suite_.VD_explorer_program_directory(), &suite_),
      suite(suite_),
      own_settings_directory(suite_.VD_explorer_executable()),
      model_program(std::make_unique<Directory_entry_name_concrete>(
          Verdano::model_program(suite_, Verdano::Model_choice::by_installation_path), ORVEX::OS::entry_type_file)) {
  settings = &own_settings;
  settings_directory = &own_settings_directory;
}

VD_Explorer_engine::~VD_Explorer_engine() = default;

VD::Contextualization &VD_Explorer_engine::provide_contextualization() {
  // Made on first use, with the flag clear. The cast relies on contextualization holding a
  // VD::Contextualization; storing another kind there would make it undefined.
  if (!contextualization) contextualization = std::make_unique<VD::Contextualization>(false);
  return static_cast<VD::Contextualization &>(*contextualization);
}

std::uint8_t VD_Explorer_engine::get_context() { return identify_context(get_current_directory()); }

// Names are compared exactly, case included, except that Output may stand anywhere: Base_Output
// gives scenario output. Soil and Initial are left for identify_context to decide later.
// context_arbitrary stands for no match.
std::uint8_t VD_Explorer_engine::context_of_folder_name(const std::string &name) {
  if (name == "Database") return context_database;
  if (name == "Scenarios") return context_scenarios;
  if (name == "Enterprises") return context_enterprises;
  if (name.find("Output") != std::string::npos) return context_scenario_output;
  if (name == "Weather") return context_weather;
  if (name == "Rotation") return context_rotation;
  if (name == "Crop") return context_crop;
  if (name == "Management") return context_management;
  if (name == "Biomatter") return context_biomatter;
  return context_arbitrary;
}

// The first match wins, so the order is the rule: project markers beat the folder's name, the name
// beats the scenario markers, and these beat a Scenarios sub-folder. A folder Crop holding
// .VD_project is thus a project. Each exit goes through decide, which also stores the result in
// context, even when the caller asked about a folder other than the current one.
std::uint8_t VD_Explorer_engine::identify_context(const Directory_entry_name &folder) {
  const std::string name = name_with_extension(folder);
  const std::string path = native(folder);
  auto decide = [this](std::uint8_t code) { return context = code; };
  if (exists(path_in(folder, ".VD_project")) || exists(path_in(folder, name + ".vdp"))) return decide(context_project);
  // Relies on context_arbitrary being zero: a name without a match is false here and the tests go
  // on.
  if (const std::uint8_t by_name = context_of_folder_name(name)) return decide(by_name);
  for (const char *marker :
       {".Verdano_scenario", ".Pelorin_scenario", ".Brallow_dairy_scenario", ".Quendis_dairy_scenario"})
    if (exists(path_in(folder, marker))) return decide(context_scenario);
  if (exists(path_in(folder, "Scenarios"))) return decide(context_project);
  if (exists(path_in(folder, name + ".vdn"))) return decide(context_scenario);
  // The meaning of this name hangs on the parent: Base_Output/Soil is scenario output,
  // Database/Soil is soil. Without a parent it counts as soil.
  if (name == "Soil") {
    const Directory_entry_name *parent = folder.get_parent_directory();
    const bool in_output = parent && narrowed(parent->get_name()).find("Output") != std::string::npos;
    return decide(in_output ? context_scenario_output : context_soil);
  }
  if (name == "Initial") return decide(context_initial);
  const VD::Contextualization &components = provide_contextualization();
  // Output is asked before Scenarios because outputs lie below scenarios: Scenarios/Base/Output/x
  // would otherwise count as a scenario.
  if (components.is_within(L"Output", &folder)) return decide(context_scenario_output);
  if (components.is_within(L"Scenarios", &folder)) return decide(context_scenario);

  const std::string desktop_ini = path_in(folder, "desktop.ini");
  const std::string tip = ORVEX::OS_FS::read_profile_string(desktop_ini, ".ShellClassInfo", "InfoTip").value_or("");
  const std::string icon = ORVEX::OS_FS::read_profile_string(desktop_ini, ".ShellClassInfo", "IconFile").value_or("");
  std::uint8_t code = context_arbitrary;
  // A matching description or icon is enough, and the loop runs on, so the later row wins: the tip
  // "Verdano soil" with the icon folder_crop.ico gives crop.
  for (std::uint8_t row = 0; row < context_count; ++row)
    if (tip == context_table[row].description || icon == context_table[row].icon_file) code = row;
  if (code == context_arbitrary) {
    // The added slashes make a part match a whole folder name, so /MyCrop/ is not taken for
    // /Crop/.
    const std::string slashed = "/" + platform::os::native_path(path) + "/";
    const std::pair<const char *, std::uint8_t> parts[] = {{"/Weather/", context_weather},
                                                           {"/Soil/", context_soil},
                                                           {"/Crop/", context_crop},
                                                           {"/Output/", context_scenario_output},
                                                           {"/Management/", context_management},
                                                           {"/Rotation/", context_rotation},
                                                           {"/Biomatter/", context_biomatter},
                                                           {"/Scenarios/", context_scenarios},
                                                           {"/Enterprises/", context_enterprises}};
    const std::string inside = slashed.substr(0, slashed.size() - 1);  // the folder's own name does not count
    // The last hit in the list's order wins, not the deepest folder: p/Crop/Management/x and
    // p/Management/Crop/x both give management, which is listed after crop.
    for (const auto &[part, part_code] : parts)
      if (inside.find(part) != std::string::npos) code = part_code;
  }
  return decide(code);
}

// Turns a table entry such as Verdano\Quorvane.exe into a path in the suite folder with forward
// slashes. Null when the program file is not there, which edit hands on to open_with_program as it
// is.
Entry_name_owned VD_Explorer_engine::suite_program(const std::string &relative) const {
  std::string path = suite.c_str();
  path += "/";
  for (char c : relative) path += c == '\\' ? '/' : c;
  auto program = std::make_unique<Directory_entry_name_concrete>(path, ORVEX::OS::entry_type_file);
  if (!ORVEX::OS_FS::program_file_exists(*program)) return nullptr;
  return program;
}

// Looks for the program by extension in the short list, then by name or extension in the context
// table. A file that neither knows goes to open_with_program with its own extension and no
// program; when that does not open it, the base's edit gets its turn.
bool VD_Explorer_engine::edit(const std::wstring &path) {
  clear_command_line();
  const Directory_entry_name_concrete file(path, ORVEX::OS::entry_type_file);
  const std::string extension = narrowed(file.get_extension());
  const std::string name = narrowed(file.get_name());
  static const std::pair<const char *, const char *> editors[] = {
      {"Verdano_scenario", "Verdano\\Ambrovel.exe"}, {"VD_crop", "Verdano\\Quorvane.exe"},
      {"VD_soil", "Verdano\\Brunnick.exe"},          {"VD_rotation", "Verdano\\Cadrillon.exe"},
      {"VD_management", "Verdano\\Vellamour.exe"},   {"ZEB", "common\\weather\\Glimmerholt.exe"},
      {"VD_biomatter", "Verdano\\Malquarrie.exe"}};
  Entry_name_owned program;
  std::string program_extension = extension;
  bool mapped = false;
  for (const auto &[kind, editor] : editors)
    if (extension == kind) {
      program = suite_program(editor);
      // Set even when suite_program returned null, so a kind from this list does not go on to the
      // context table.
      mapped = true;
      break;
    }
  if (!mapped) {
    // Null cells must be screened out before the comparison, since comparing a string with a null
    // pointer is undefined.
    auto equals = [&](const char *text) { return text && *text && (name == text || extension == text); };
    for (const Context_row &row : context_table)
      if (equals(row.marker_extension) || equals(row.new_file_extension)) {
        program = suite_program(row.program);
        // The row's file extension replaces the file's own, because the match may have come from
        // the marker. The enterprises row has none, hence the test for null.
        program_extension = row.new_file_extension ? row.new_file_extension : "";
        break;
      }
  }
  if (open_with_program(path, widened(program_extension.c_str()), program.get(), L"")) return true;
  return Explorer_engine_abstract::edit(path);
}

// For number 1 the .VD_project marker is written first, and a failure there stops the decoration.
// With the marker in place identify_context calls the folder a project whatever its name.
bool VD_Explorer_engine::decorate_folder(const Directory_entry_name &folder, std::uint16_t number) {
  if (number == 1 && !platform::os::replace_file(path_in(folder, ".VD_project"), "[project]\r\n")) return false;
  return Explorer_engine_abstract::decorate_folder(folder, number);
}

// Joins the row's icon file to the folder that its location code selects: an unmarked folder Crop
// gives folder_crop.ico in the suite's icons. A row with neither code, such as arbitrary, returns
// false and leaves icon_file untouched. The lookup also moves the stored context to the folder
// asked about.
bool VD_Explorer_engine::get_icon(const Directory_entry_name *folder, std::wstring &icon_file,
                                  std::int32_t &icon_index) {
  icon_index = 0;
  const Context_row &row = context_table[identify_context(folder ? *folder : get_current_directory())];
  const Directory_entry_name *icons = nullptr;
  if (row.icon_location == 2) icons = &suite.icons();
  if (row.icon_location == 3) icons = &suite.Verdano();
  if (!icons) return false;
  icon_file = Directory_entry_name_concrete(*icons, row.icon_file, ORVEX::OS::entry_type_file).w_str();
  return *row.icon_file != '\0';
}

// identify_context compares these same descriptions with the InfoTip in desktop.ini, so after
// rewording one, folders carrying the old text are no longer recognised by it.
bool VD_Explorer_engine::get_info_tip(const Directory_entry_name *folder, std::string &text) {
  text = context_table[identify_context(folder ? *folder : get_current_directory())].description;
  return true;
}

// One item is kept per context, and a new one replaces it. What is remembered in a scenarios
// folder is what create_scenario later copies from.
bool VD_Explorer_engine::remember_item(const std::wstring &path) {
  const std::uint8_t code = get_context();
  if (code >= context_count) return false;
  context_items[code] = std::make_unique<Directory_entry_name_concrete>(path, ORVEX::OS::entry_type_undetermined);
  return true;
}

// An item that edit opens is not remembered here; one that goes on to the shell is, whether or not
// the shell opened it.
bool VD_Explorer_engine::activate_item(const std::wstring &path) {
  if (edit(path)) return true;
  const Directory_entry_name_concrete item(path, ORVEX::OS::entry_type_undetermined);
  const bool opened = shell && shell(item, "open");
  clear_command_line();
  const std::uint8_t code = get_context();
  if (code < context_count) context_items[code] = std::make_unique<Directory_entry_name_concrete>(item);
  return opened;
}

// The engine keeps ownership: the pointer holds until another item is remembered for the same
// context. Null for a code out of range or a context without an item.
const Directory_entry_name *VD_Explorer_engine::get_context_item(std::uint8_t code) const {
  return code < context_count ? context_items[code].get() : nullptr;
}

bool VD_Explorer_engine::edit_notes() {
  const std::uint8_t code = get_context();
  const Directory_entry_name *item = get_context_item(code);
  if (item && ORVEX::OS::file_system_engine->exists(*item)) return open_in_text_editor(native(*item));
  return Explorer_engine_abstract::edit_notes();
}

bool VD_Explorer_engine::update_suite() { return invoke_with_arguments(suite.Panterre_executable(), L"", false, true); }

std::uint32_t VD_Explorer_engine::list_context_files(ORVEX::Container &out) {
  // Reads the context that identify_context left behind instead of judging the current folder
  // anew, so get_context has to come first. Asking get_icon about another folder in between
  // changes what is seen here.
  if (context != context_scenario) return 0;
  const Directory_entry_name &current = get_current_directory();
  const auto entries = platform::os::list_directory(native(current), true);
  if (!entries) return 0;
  std::uint32_t listed = 0;
  for (const platform::os::Directory_entry &entry : *entries) {
    const bool wanted = entry.is_directory || entry.name == ".Verdano_scenario" ||
                        ORVEX::Seclusion::wildcard_match(entry.name.c_str(), "*.VD_control", false) ||
                        ORVEX::Seclusion::wildcard_match(entry.name.c_str(), "*.Verdano_scenario", false);
    if (!wanted) continue;
    out.append(new Directory_entry_name_concrete(
        current, entry.name.c_str(),
        entry.is_directory ? ORVEX::OS::entry_type_directory : ORVEX::OS::entry_type_file));
    ++listed;
  }
  // Counts what this call added, unlike collect_scenarios, which returns the whole count of out.
  return listed;
}

// Checks the names, looks for a scenario already holding the name, makes the folder, fills the
// scenario file and opens it in the editor. refusal is emptied first so that text from an earlier
// call does not linger, and is set here just when the name is held.
bool VD_Explorer_engine::create_scenario(const std::wstring &name, const std::wstring &marker_extension,
                                         const Directory_entry_name &editor) {
  refusal.clear();
  // Both texts become single path components below, so a slash or ".." could place the scenario
  // outside the current folder.
  if (!is_plain_name(narrowed(name)) || !is_plain_name(narrowed(marker_extension))) return false;
  const std::filesystem::path holder =
      Verdano::scenario_holding_name(native(get_current_directory()), narrowed(name), Verdano::Scenario_form::folder);
  if (!holder.empty()) {
    refusal = Verdano::name_held_refusal(holder, narrowed(name));
    return false;
  }
  decorate_current_folder();
  const Directory_entry_name_concrete folder(get_current_directory(), name, ORVEX::OS::entry_type_directory);
  // Just provide_failed ends the work; other results go on. The folder is not removed when a later
  // step fails.
  if (ORVEX::OS::file_system_engine->provide_directory(folder) == ORVEX::OS::provide_failed) return false;
  provide_contextualization().set_directory(folder);
  const Directory_entry_name_concrete scenario_file(folder, marker_extension, ORVEX::OS::entry_type_file);
  // The item remembered in the scenarios context serves as the template when it is a file. The
  // copy comes before the profile write, which then works on the copied text; the other way round,
  // the copy could replace what was written.
  if (const Directory_entry_name *remembered = get_context_item(context_scenarios))
    if (platform::os::entry_type(native(*remembered)) == 8)
      platform::os::copy_file(native(*remembered), native(scenario_file), true);
  if (!ORVEX::OS_FS::write_profile_string(scenario_file.c_str(), "scenario", "", "")) return false;
  decorate_current_folder();
  return invoke_on(editor, scenario_file, L"", false, true);
}

// For the crop code and the name wheat, this hands Verdano/Quorvane.exe the path of a file wheat
// with extension VD_crop in the database's sub-folder crop. The file itself is not made here.
bool VD_Explorer_engine::add_database_file(const Directory_entry_name &database_folder, std::uint8_t code,
                                           const std::wstring &file_name) {
  if (code >= context_count || !is_plain_name(narrowed(file_name))) return false;
  const Context_row &row = context_table[code];
  const Directory_entry_name_concrete kind_folder(database_folder, row.name, ORVEX::OS::entry_type_directory);
  const Directory_entry_name_concrete file(
      kind_folder, file_name, widened(row.marker_extension ? row.marker_extension : ""), ORVEX::OS::entry_type_file);
  std::string program = suite.c_str();
  program += "/";
  for (const char *c = row.program; *c; ++c) program += *c == '\\' ? '/' : *c;
  return invoke_on(Directory_entry_name_concrete(program, ORVEX::OS::entry_type_file), file, L"", false, true);
}

namespace {

// The scenario file of a scenario the run collected: a "<name>.vdn" file
// itself; for a folder, its scenario file, or the "<name>.vdn" whose folder
// it is.
std::string scenario_file_to_run(const std::string &scenario) {
  if (platform::os::entry_type(scenario) == 8) return scenario;
  // Normalised so that two spellings of one folder, such as a/./b and a/b, give the same file
  // text; run_scenarios finds repeats by comparing that text.
  const std::filesystem::path folder = std::filesystem::path(scenario).lexically_normal();
  const std::filesystem::path own = folder / Verdano::scenario_file_name;
  if (platform::os::entry_type(own.string()) == 8 || !folder.has_parent_path()) return own.string();
  const std::filesystem::path vdn =
      Verdano::scenario_holding_name(folder.parent_path(), folder.filename().string(), Verdano::Scenario_form::folder);
  // With neither form found, the path of the missing scenario file is returned, so that model_run
  // still has a name to judge.
  return vdn.empty() ? own.string() : vdn.string();
}

}  // namespace

// Resolves the chosen entries to scenarios, then passes them to the model program as one batch or
// starts them one by one. Outside a batch the result counts the distinct scenario files, including
// those without a run: three files with one failing give 3, and unrun holds one message.
std::uint32_t VD_Explorer_engine::run_scenarios(const ORVEX::Container &entries, bool batch) {
  unrun.clear();
  if (!model_program) return 0;
  ORVEX::Unidirectional_list collection;
  VD::Contextualization &rules = provide_contextualization();
  auto it = entries.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    if (const auto *entry = dynamic_cast<const Directory_entry_name *>(item)) {
      // A scenario of either form is one, whatever folders it holds.
      if (Verdano::is_scenario_entry(native(*entry)))
        collection.append(new Directory_entry_name_concrete(*entry, ORVEX::OS::Components(255)));
      else
        rules.collect_scenarios(*entry, collection, false);
    }
  if (batch) return invoke_for_each(*model_program, collection, L"", true);
  // Each scenario runs once, in its own folder: a folder scenario on its
  // folder, a "<name>.vdn" on its file.
  std::vector<std::string> files;
  auto scenarios = collection.iterator();
  for (ORVEX::Item *item = scenarios->first(); item; item = scenarios->next())
    if (const auto *scenario = dynamic_cast<const Directory_entry_name *>(item)) {
      const std::string file = scenario_file_to_run(native(*scenario));
      // A folder and a .vdn beside it can resolve to the same file. The search drops the repeat
      // and keeps the order of the collection.
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  for (const std::string &file : files) {
    std::string failure;
    const std::optional<Verdano::Model_run> run = Verdano::model_run(model_program->c_str(), file, {}, failure);
    if (!run) {
      unrun.push_back(failure);
      continue;
    }
    const std::string &target = Verdano::is_vdn_scenario_name(run->scenario) ? run->scenario : run->folder;
    invoke_in(Directory_entry_name_concrete(run->program, ORVEX::OS::entry_type_file),
              Directory_entry_name_concrete(target, ORVEX::OS::entry_type_undetermined), L"", files.size() > 1,
              run->folder);
  }
  return static_cast<std::uint32_t>(files.size());
}

// Pairs first with the selected databases, one output folder to a pair: Farm against Trial goes to
// Comparison/Farm-Trial in the current folder. Extensions are part of the names, so Farm.1 and
// Farm.2 get folders of their own.
std::uint32_t VD_Explorer_engine::compare_databases(const Directory_entry_name &first,
                                                    const ORVEX::Container &selection) {
  const Directory_entry_name_concrete output_root(get_current_directory(), std::wstring(L"Comparison"),
                                                  ORVEX::OS::entry_type_directory);
  std::uint32_t started = 0;
  auto it = selection.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next())
    if (const auto *second = dynamic_cast<const Directory_entry_name *>(item)) {
      const Directory_entry_name_concrete output(
          output_root, widened((name_with_extension(first) + "-" + name_with_extension(*second)).c_str()),
          ORVEX::OS::entry_type_directory);
      started += compare_folders(first, *second, output);
    }
  return started;
}

// Walks first and follows a sub-folder or ZEB file when second has one of the same name and kind;
// what just one side holds is passed over. With Crop/a.ZEB on both sides, the call for Crop starts
// one comparison with Crop/a.ZEB below output as its third argument, and returns 1 to be added to
// the caller's sum.
std::uint32_t VD_Explorer_engine::compare_folders(const Directory_entry_name &first, const Directory_entry_name &second,
                                                  const Directory_entry_name &output) {
  const auto entries = platform::os::list_directory(native(first), false);
  if (!entries) return 0;
  const Directory_entry_name &compare = suite.ZEB().compare_executable();
  std::uint32_t started = 0;
  for (const platform::os::Directory_entry &entry : *entries) {
    const std::wstring name = widened(entry.name.c_str());
    const std::string in_second = path_in(second, entry.name);
    if (entry.is_directory) {
      if (platform::os::entry_type(in_second) != 4) continue;
      const Directory_entry_name_concrete sub_output(output, name, ORVEX::OS::entry_type_directory);
      // Made before going down, so that the folder is there when the comparisons name files in it.
      ORVEX::OS::file_system_engine->provide_directory(sub_output);
      started +=
          compare_folders(Directory_entry_name_concrete(first, name, ORVEX::OS::entry_type_directory),
                          Directory_entry_name_concrete(second, name, ORVEX::OS::entry_type_directory), sub_output);
      continue;
    }
    const Directory_entry_name_concrete file(first, name, ORVEX::OS::entry_type_file);
    if (file.get_extension() != L"ZEB" || platform::os::entry_type(in_second) != 8) continue;
    // The quotes keep a path with spaces together as one argument.
    const std::wstring arguments = L"\"" + widened(path_in(first, entry.name).c_str()) + L"\" \"" +
                                   widened(in_second.c_str()) + L"\" \"" +
                                   widened(path_in(output, entry.name).c_str()) + L"\"";
    // Counts comparisons started, not files found to differ; a start that fails is left out and
    // the walk goes on.
    if (invoke_with_arguments(compare, arguments, false, true)) ++started;
  }
  return started;
}

}  // namespace VD_suite
