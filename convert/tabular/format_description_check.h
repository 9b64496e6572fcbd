#pragma once
// The check of a format description file before it is used: every line must
// be a section header, a key=value line or a comment; every section and key
// must be one that a record reading the file declares; an enumerated value
// (a data type, a units label) must be one of its labels and a number key
// must hold a number. A description that fails is refused whole, so that a
// typing error never turns into values under a wrong variable or type.

#include <initializer_list>
#include <string>
#include <vector>

#include "orvex/parameters/data_record.h"
#include "orvex/tabular/tabular_column.h"

namespace ZEB {

// One fault of a description file: its line (from 1) and the cause.
struct Format_description_problem {
  unsigned line = 0;
  std::string cause;
};

// The faults of the file's lines against the records (each read from the
// file with its structure kept); a key or section is known when one of the
// records declares it, and its value is checked by the first that does.
// Empty when the file is sound, and when it is no regular file that can be
// read (a folder, FIFO or device is not opened): its reader then names it.
std::vector<Format_description_problem> format_description_problems(
    const std::string &file_name, std::initializer_list<ORVEX::Data_record *> records);

// The faults of a tabular format description (TDF), read into records of
// its own: the description (with the build's column keys) and the older
// form of its layout keys.
std::vector<Format_description_problem> tabular_format_description_problems(
    const std::string &file_name, const ORVEX::Tabular_column::Key_set *column_keys);

// The column sections ("column:N") that a description's column count
// declares but no line of it (or of a file it inherits) gives: a cut file.
std::vector<std::string> undescribed_columns(const std::string &file_name,
                                             const ORVEX::Tabular_column::Key_set *column_keys);

}  // namespace ZEB
