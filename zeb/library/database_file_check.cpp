#include "zeb/library/database_file_check.h"

#include <cerrno>

#include "platform/os/file_system.h"
#include "zeb/library/database_file.h"

namespace ZEB {

std::optional<std::string> database_fault(const std::string &path) {
  const int type = platform::os::entry_type(path);
  if (type == 0) return platform::os::last_failure().text;
  if (type == 4) return std::string("it is a folder");
  if (type != 8 && !platform::os::is_regular_file(path)) return "it is " + platform::os::last_failure().text;
  const std::optional<std::uint64_t> size = platform::os::file_size(path);
  if (!size) return platform::os::last_failure().text;
  if (*size == 0) return std::string("the file is empty");
  Database_file database(path.c_str(), ORVEX::binary_mode_read, true);
  // A pass that ends early keeps the records before the fault indexed.
  const bool indexed = database.initialize();
  const auto &index = database.get_index();
  if (index.empty() || index.front()->get_code() != database.get_BOF_code())
    return std::string("it is not a ZEB database (it does not begin with the beginning-of-file record)");
  if (!indexed)
    return database.get_index_error().empty() ? std::string("it cannot be read")
                                              : "it is damaged: " + database.get_index_error();
  std::uint64_t end = 0;
  for (const auto &node : index) end += node->size_on_file(database.uses_big_body_sizes());
  if (end != *size)
    return "it is damaged: its records end at byte " + std::to_string(end) + ", the file has " + std::to_string(*size) +
           " bytes";
  std::size_t whole = 0;
  for (ORVEX::Binary_record *record = database.read_record(0); record; record = database.read_record(1)) ++whole;
  if (whole != index.size()) return "it is damaged: record " + std::to_string(whole + 1) + " cannot be read";
  return std::nullopt;
}

}  // namespace ZEB
