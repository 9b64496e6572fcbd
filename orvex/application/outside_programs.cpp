/*
 * Recognises programs that the suite starts but does not contain, and words the texts about them.
 * A path is cut down to its bare file name and looked up in one fixed table; the title is made
 * from the entry found, and the note and the message are built on that title. The disk is
 * consulted just for the message about a missing program.
 */
#include "orvex/application/outside_programs.h"

#include <array>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/suite_directory.h"
#include "orvex/string/ascii.h"

namespace VD {
namespace {

// The size must match the number of entries: a larger one would leave entries with null names for
// the lookup to compare.
constexpr std::array<Outside_program, 17> outside_programs{{
    {"Ostravine", "the output manager"},
    {"Yambrothel", "the simulation folder creator"},
    {"VD_explorer", "the explorer program"},
    {"VD_suite", "the suite launcher"},
    {"Quorvane", "the crop editor"},
    {"Vellamour", "the management editor"},
    {"compare", "the database comparison tool"},
    {"condense", "the database condense tool"},
    {"nimbrel", "the weather generator"},
    {"Verdano", "the model's text format convertor"},
    {"Tobbenhurst", "the convertor"},
    {"Lavinstock", "the convertor"},
    {"Pendlewick", "the convertor"},
    {"Haskerby", "the convertor"},
    {"Corvinade", "the convertor"},
    {"Trevanick", "the convertor"},
    {"Bellowtan", "the convertor"},
}};

// "/s/ZEB/compare.exe" gives "compare". The result is a view into the argument's text and must not
// outlive it.
std::string_view file_name_of(std::string_view program) {
  const std::size_t slash = program.find_last_of("/\\");
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  // The size test leaves a file called just ".exe" whole instead of making its name empty.
  if (program.size() > 4 && ORVEX::ascii::equal_ignoring_case(program.substr(program.size() - 4), ".exe"))
    program.remove_suffix(4);
  return program;
}

}  // namespace

const Outside_program *outside_program(std::string_view program) {
  const std::string_view name = file_name_of(program);
  // Whole names are compared, so Verdano_5 does not match the entry Verdano.
  for (const Outside_program &outside : outside_programs)
    if (ORVEX::ascii::equal_ignoring_case(name, outside.name)) return &outside;
  return nullptr;
}

std::string outside_program_title(std::string_view program) {
  const Outside_program *outside = outside_program(program);
  if (!outside) return std::string(file_name_of(program));
  return std::string(outside->role) + " " + outside->name;
}

std::string outside_program_note(std::string_view program) {
  return "Starts " + outside_program_title(program) + ", which is not part of this suite.";
}

std::string not_part_of_suite(std::string_view program) {
  std::string title = outside_program_title(program);
  // An empty path, or one that ends in a separator, gives an empty title, which has no first
  // letter to raise.
  if (!title.empty()) title[0] = ORVEX::ascii::to_upper(title[0]);
  return title + " is not part of this suite";
}

std::optional<std::string> missing_outside_program(const std::string &path) {
  // A bare name is found where the start looks for it (PATH): it names no place to be missing from.
  if (!outside_program(path) || path.find_first_of("/\\") == std::string::npos) return std::nullopt;
  if (ORVEX::OS_FS::program_file_exists(ORVEX::OS::Directory_entry_name_concrete(path, ORVEX::OS::entry_type_file)))
    return std::nullopt;
  // The message shows the path without its extension: /s/Verdano/Ostravine.exe is reported as
  // /s/Verdano/Ostravine.
  std::string shown = path;
  if (shown.size() > 4 && ORVEX::ascii::equal_ignoring_case(std::string_view(shown).substr(shown.size() - 4), ".exe"))
    shown.resize(shown.size() - 4);
  return not_part_of_suite(path) + ": it is not installed as " + shown + ".";
}

}  // namespace VD
