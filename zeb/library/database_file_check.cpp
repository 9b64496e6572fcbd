#include "zeb/library/database_file_check.h"

#include <cerrno>

#include "orvex/OS/file_extension.h"
#include "orvex/format/binary_file_fstream.h"
#include "orvex/format/record_frames.h"
#include "platform/os/file_system.h"
#include "zeb/library/binary_data_record.h"
#include "zeb/library/database_file.h"
#include "zeb/library/record_type_distinguisher.h"

namespace ZEB {

bool has_ZEB_extension(std::string_view name) { return ORVEX::OS::has_extension(name, "ZEB"); }

std::optional<std::string> database_entry_fault(const std::string &path) {
  std::uint64_t size = 0;
  const int type = platform::os::entry_type(path, &size);
  if (type == 0) return platform::os::last_failure().text;
  if (type == 4) return std::string("it is a folder");
  if (type != 8 && !platform::os::is_regular_file(path)) return "it is " + platform::os::last_failure().text;
  return empty_file_fault(size);
}

std::optional<std::string> empty_file_fault(std::uint64_t size) {
  if (size == 0) return std::string("the file is empty");
  return std::nullopt;
}

std::optional<std::string> beginning_fault(const Database_file &database) {
  const auto &index = database.get_index();
  if (index.empty() || index.front()->get_code() != database.get_BOF_code())
    return std::string("it is not a ZEB database (it does not begin with the beginning-of-file record)");
  return std::nullopt;
}

std::optional<std::string> database_size_fault(std::uint64_t size) {
  if (size > 0xFFFFFFFFu) return std::string("it is larger than a ZEB database can be (4 GiB)");
  return std::nullopt;
}

namespace {

// The checks of opened_database_fault made before any body is read: the
// file's size, its beginning and whether its records' lengths end at its end.
std::optional<std::string> frame_fault(Database_file &database) {
  // Cut by another program while the open read it: what the file holds now
  // is not what was read, and no damage of its own.
  if (database.index_ended_by_change()) return database.get_index_error();
  const char *name = database.get_file_name();
  const std::optional<std::uint64_t> size = name ? platform::os::file_size(name) : std::nullopt;
  if (!size) return name ? platform::os::last_failure().text : std::string("it cannot be read");
  if (std::optional<std::string> fault = database_size_fault(*size)) return fault;
  if (std::optional<std::string> fault = beginning_fault(database)) return fault;
  const auto &index = database.get_index();
  // The indexing pass of a file that opened (its first record read) ends early only with the reason kept.
  if (!database.get_index_error().empty()) return "it is damaged: " + database.get_index_error();
  // The lengths as stored (a record already loaded answers the length it was read with).
  const std::uint64_t header = ORVEX::Binary_record_header::header_size(database.uses_big_body_sizes());
  std::uint64_t end = 0;
  for (const auto &node : index) end += header + node->get_stored_length();
  if (end != *size) {
    // Whole when it was opened (its records ended with it), of another size
    // now: another program changed it since.
    if (ORVEX::Binary_file_fstream *file = database.provide_binary_file(); file && end == file->get_file_length_64())
      return ORVEX::changed_while_read().text;
    return "it is damaged: its records end at byte " + std::to_string(end) + ", the file has " + std::to_string(*size) +
           " bytes";
  }
  return std::nullopt;
}

// Why record number cannot be read: the file was cut by another program
// since it was opened (a read found fewer bytes than it had), or it is damaged.
std::string unreadable_record(Database_file &database, std::size_t number) {
  if (const ORVEX::Binary_file_fstream *file = database.provide_binary_file(); file && file->found_cut())
    return ORVEX::changed_while_read().text;
  return "it is damaged: record " + std::to_string(number) + " cannot be read";
}

}  // namespace

std::optional<std::string> opened_database_fault(Database_file &database) {
  if (std::optional<std::string> fault = frame_fault(database)) return fault;
  std::size_t whole = 0;
  for (ORVEX::Binary_record *record = database.read_record(0); record; record = database.read_record(1)) ++whole;
  database.reset();
  if (whole != database.get_index().size()) return unreadable_record(database, whole + 1);
  return std::nullopt;
}

std::optional<std::string> opened_database_fault(Database_file &database,
                                                 const std::function<void(const Binary_data_record_cowl &)> &take) {
  if (std::optional<std::string> fault = frame_fault(database)) return fault;
  ORVEX::Binary_file_fstream *file = database.provide_binary_file();
  std::size_t number = 0;
  // A data record of each code read again for each of its records.
  std::vector<std::unique_ptr<ORVEX::Binary_record>> records;
  for (const auto &node : database.get_index()) {
    ++number;
    if (node->in_memory() || !is_data_code(node->get_code())) {
      ORVEX::Binary_record *record = node->get(database);
      if (!record) return unreadable_record(database, number);
      if (const Binary_data_record_cowl *data = as_data_record(record)) take(*data);
      continue;
    }
    // As the node would load it, into a record as newly made.
    ORVEX::Binary_record *loaded = nullptr;
    for (const auto &record : records)
      if (record->get_code() == node->get_code()) {
        loaded = record.get();
        as_data_record(loaded)->renew_for_reading();
      }
    std::unique_ptr<ORVEX::Binary_record> made;
    if (!loaded) loaded = (made = database.instanciate_record(node->get_code())).get();
    if (!node->positioned || !file || !file->seek(node->position) || !loaded)
      return unreadable_record(database, number);
    loaded->read(*file, database.uses_big_body_sizes());
    if (!loaded->in_memory()) return unreadable_record(database, number);
    if (const Binary_data_record_cowl *data = as_data_record(loaded)) {
      take(*data);
      if (made) records.push_back(std::move(made));
    }
  }
  database.reset();
  return std::nullopt;
}

std::optional<std::string> database_fault(const std::string &path) {
  if (std::optional<std::string> fault = database_entry_fault(path)) return fault;
  Database_file database(path.c_str(), ORVEX::binary_mode_read, true);
  // A pass that ends early keeps the records before the fault indexed.
  database.initialize();
  return opened_database_fault(database);
}

}  // namespace ZEB
