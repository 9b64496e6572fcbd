#pragma once
// Whether a file reads whole as a ZEB database.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ZEB {

class Database_file;
class Binary_data_record_cowl;

// Whether a file name has the extension of a ZEB database, ".ZEB" in any
// letter case.
bool has_ZEB_extension(std::string_view name);

// Why a file cannot be read as a ZEB database: it is no regular file, not a
// ZEB database, or a record is cut short or cannot be read, or another
// program cut it while it was read ("it changed while it was read"); none
// when it can.
std::optional<std::string> database_fault(const std::string &path);

// The checks of database_fault made before the file is opened: why the entry
// at path is no file a database could be read from (missing, a folder, a
// FIFO or device, empty); none when it may be opened.
std::optional<std::string> database_entry_fault(const std::string &path);

// database_entry_fault's check of the size of a file opened: why a file of
// size bytes has nothing to read ("the file is empty"); none when it has.
std::optional<std::string> empty_file_fault(std::uint64_t size);

// Why a file of size bytes cannot be a ZEB database (its record positions
// are 32-bit: nothing past 4 GiB is reached); none when it may be one.
std::optional<std::string> database_size_fault(std::uint64_t size);

// Whether an opened and initialized database begins with the
// beginning-of-file record, as every ZEB database does: why not, or none.
std::optional<std::string> beginning_fault(const Database_file &database);

// The checks of database_fault that read the file, made on a database already
// opened for reading and initialized (after database_entry_fault passed):
// every record is loaded and stays loaded, so that the file is read once.
std::optional<std::string> opened_database_fault(Database_file &database);

// The checks of opened_database_fault, for a reader that takes each data
// record's values once, in the file's order: every data record is read and
// handed to take; one that was not in memory is read into a record of its
// own and let go once taken (its node keeps its header alone), so that the
// records need not be held all at once. The other records are loaded and
// stay loaded. Of a file found damaged, the records before the fault have
// been taken: the reader drops what it took.
std::optional<std::string> opened_database_fault(Database_file &database,
                                                 const std::function<void(const Binary_data_record_cowl &)> &take);

}  // namespace ZEB
