/*
 * Climbs from a program's folder through its parents and stops at the first valid suite, at a
 * root, or where a parent is missing.
 */
#include "orvex/application/library_build_layout.h"

#include <optional>

#include "orvex/OS/file_system_engine.h"
#include "orvex/application/suite_directory.h"

namespace ORVEX::OS_FS {

Program_and_suite climb_to_suite_root(std::unique_ptr<Program_directory> program, const Suite_maker &make_suite,
                                      Suite_search search, std::optional<bool> *valid) {
  std::optional<bool> found;
  Program_and_suite result;
  result.program = std::move(program);
  // The suite root starts on the program's folder.
  result.suite = make_suite(*result.program);
  if (search == Suite_search::climb_from_program_folder) found = result.suite->is_valid();
  // Unset also differs from true, so climb_from_parent starts climbing without a test of its start
  // folder.
  if (found != true) {
    while (!result.suite->has_root_designation()) {
      const ORVEX::OS::Directory_entry_name *parent = result.suite->get_parent_directory();
      if (!parent || !ORVEX::OS::file_system_engine->exists(*parent)) break;
      // The old suite is released after make_suite returns, so a parent it owns stays readable.
      result.suite = make_suite(*parent);
      found = result.suite->is_valid();
      if (*found) break;
    }
  }
  if (valid) *valid = found;
  return result;
}

}  // namespace ORVEX::OS_FS
