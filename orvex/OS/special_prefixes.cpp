/*
 * Turns a name such as "~~/x" or "~CONTEXT:/x" into one that starts with a real folder. The name
 * is cut at its first separator; the part before it selects a rule from the caller's table, and
 * the rule's kind decides how the folder is found. Home forms read a variable, while the searching
 * forms look for the component after the prefix and take the folder that holds it. Null means that
 * the name is not resolved, for whatever reason.
 */
#include "orvex/OS/special_prefixes.h"

#include <ostream>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/path_component_list.h"

namespace ORVEX::OS {

namespace {

// The address completing the message of the refused form (a setting; empty: none).
constexpr const char *maintainers_contact = "";

// The first fitting rule wins, so order in the table counts. A lone "~" is its own first and last
// character and so fits the "~~" rule. For "~CONTEXT:" the middle is the 7 characters between the
// ends. The result points into the table, which must outlive it.
const Special_prefix *match(const std::wstring &prefix, const Special_prefix_table &table) {
  if (prefix.empty()) return nullptr;
  const std::wstring middle = prefix.size() > 2 ? prefix.substr(1, prefix.size() - 2) : std::wstring();
  for (const Special_prefix &rule : table)
    if (prefix.front() == rule.first && prefix.back() == rule.last && (rule.middle.empty() || rule.middle == middle))
      return &rule;
  return nullptr;
}

// The entry in the first folder listed in the variable (or an ancestor of it)
// that holds it; none when the variable is not set.
Entry_name_owned find_through_variable(const std::wstring &variable, const std::wstring &entry_name) {
  // An engine of another kind cannot search this way, which counts as nothing found.
  auto *engine = dynamic_cast<File_system_engine_common *>(&get_file_system_engine());
  return engine ? engine->find_through_environment_path(variable, entry_name) : nullptr;
}

}  // namespace

const Special_prefix_table &generator_special_prefixes() {
  static const Special_prefix_table table{
      {L'~', L':', L"CONTEXT", Special_prefix::Kind::context, L""},
      {L'~', L'~', L"", Special_prefix::Kind::home, L""},
      {L'$', L':', L"", Special_prefix::Kind::environment_refused, L""},
  };
  return table;
}

const Special_prefix_table &wizard_special_prefixes() {
  static const Special_prefix_table table{
      {L'~', L':', L"CONTEXT", Special_prefix::Kind::context, L"CONTEXT"},
      {L'~', L'~', L"", Special_prefix::Kind::home, L""},
      {L'$', L':', L"", Special_prefix::Kind::environment_path, L""},
  };
  return table;
}

// Only the first character is compared, so a true answer does not promise that the name resolves.
bool has_special_prefix(const std::wstring &name, const Special_prefix_table &table) {
  if (name.empty()) return false;
  for (const Special_prefix &rule : table)
    if (name.front() == rule.first) return true;
  return false;
}

Entry_name_owned resolve_special_prefix(const std::wstring &name, const Directory_entry_name &reference,
                                        const Special_prefix_table &table, std::ostream &errors) {
  if (!has_special_prefix(name, table)) return nullptr;
  // The prefix is the text up to the first separator.
  std::size_t end = 0;
  while (end < name.size() && !is_separator(name[end])) ++end;
  const std::wstring prefix = name.substr(0, end);
  std::wstring rest = end < name.size() ? name.substr(end + 1) : std::wstring();
  while (!rest.empty() && is_separator(rest.front())) rest.erase(0, 1);
  // Without a further separator the anchor is all of the rest; for "Database/soil" it is
  // "Database".
  const std::wstring anchor = rest.substr(0, rest.find_first_of(L"\\/"));
  const Special_prefix *rule = match(prefix, table);
  if (!rule) return nullptr;
  std::wstring folder;
  Entry_name_owned found;  // the anchor found by a search: the folder is its holder
  switch (rule->kind) {
    case Special_prefix::Kind::home: {
      const std::optional<std::wstring> home = file_system_engine->get_environment_variable(L"HOME");
      folder = home && !home->empty() ? *home : std::wstring(L"/");
      break;
    }
    case Special_prefix::Kind::context: {
      if (anchor.empty()) return nullptr;
      // Every ancestor of the reference folder, the folder itself first.
      found = file_system_engine->find_in_directory_or_ancestors(anchor, reference, 0x10);
      if (!found && !rule->fallback_variable.empty()) found = find_through_variable(rule->fallback_variable, anchor);
      if (!found) return nullptr;
      break;
    }
    case Special_prefix::Kind::environment_path: {
      // The ends '$' and ':' differ, so the prefix has at least two characters and the length
      // cannot underflow. "$:" leaves an empty variable name.
      const std::wstring variable = prefix.substr(1, prefix.size() - 2);
      if (anchor.empty() || variable.empty()) return nullptr;
      found = find_through_variable(variable, anchor);
      if (!found) return nullptr;
      break;
    }
    case Special_prefix::Kind::environment_refused:
      errors << "error: environment variable substitution in filenames not yet implemented. contact: "
             << maintainers_contact;
      return nullptr;
  }
  if (found) {
    // The search returns the anchor itself, and rest begins with the anchor too; starting from its
    // parent keeps it from appearing twice.
    const Directory_entry_name *holder = found->get_parent_directory_name();
    if (!holder) return nullptr;
    folder = holder->w_str();
  }
  std::wstring text = folder;
  if (!rest.empty()) append_component(text, rest);
  // Only the anchor was looked up, so what follows it in the name may not exist.
  return std::make_unique<Directory_entry_name_concrete>(text);
}

}  // namespace ORVEX::OS
