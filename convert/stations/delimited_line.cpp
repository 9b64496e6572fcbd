/*
 * Cuts a line into fields in one pass from left to right, a field at a time, each turn consuming
 * the field and the one separator after it.
 */
#include "convert/stations/delimited_line.h"

namespace ZEB {

std::vector<std::string> split_delimited_line(std::string_view line, bool blank_separates) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  const auto separates = [&](char c) { return c == ',' || (blank_separates && c == ' '); };
  while (i < line.size()) {
    std::string field;
    if (line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      // Text after the closing quote up to the separator belongs to the field.
      while (i < line.size() && !separates(line[i])) field += line[i++];
    } else {
      while (i < line.size() && !separates(line[i])) field += line[i++];
    }
    fields.push_back(std::move(field));
    if (i < line.size()) ++i;  // the separator
    // Further blanks belong to the same gap, so "a,  b" gives two fields. This skips blanks only,
    // and a comma that follows them still ends an empty field.
    if (blank_separates)
      while (i < line.size() && line[i] == ' ') ++i;
  }
  return fields;
}

}  // namespace ZEB
