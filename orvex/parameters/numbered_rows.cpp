/*
 * Brings the numbered sections of an old text in line with the rows as they are now listed.
 * read_numbers_by_key matches rows by key and yields, for each present row, its old number;
 * numbered_rows_renumbered inverts that list and rewrites the section headings in one pass,
 * dropping sections whose number is no longer in use.
 */
#include "orvex/parameters/numbered_rows.h"

#include <map>

#include "orvex/string/text_line.h"

namespace ORVEX {

namespace {

struct Row_section {
  int32_t number;
  char mark;  // ':', or '_' of the older form
};

// The row number of a section line of the family (without its line end),
// "[family:1]" or the older "[family_1]"; none for any other line.
std::optional<Row_section> row_section(std::string_view line, std::string_view family) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // The 4 stands for "[", the mark, one digit and "]", so the indexing below stays in range.
  if (line.size() < family.size() + 4 || line.front() != '[' || line.back() != ']' ||
      line.substr(1, family.size()) != family)
    return std::nullopt;
  const char mark = line[family.size() + 1];
  const std::string_view digits = line.substr(family.size() + 2, line.size() - family.size() - 3);
  // At most five digits keeps the number within int32_t, 99999 being the largest.
  if ((mark != ':' && mark != '_') || digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int32_t number = 0;
  for (const char digit : digits) number = number * 10 + (digit - '0');
  return Row_section{number, mark};
}

bool is_section_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '[';
}

}  // namespace

std::optional<std::string> numbered_rows_renumbered(std::string_view text, std::string_view family,
                                                    const std::vector<int32_t> &read_at) {
  std::map<int32_t, int32_t> now_at;
  bool moved = false;
  for (std::size_t index = 0; index < read_at.size(); ++index) {
    if (read_at[index] < 0) continue;
    // With read_at {0, 2}, old 0 stays 0, old 2 becomes 1, and old 1 is missing from the map,
    // which marks it as deleted.
    now_at[read_at[index]] = static_cast<int32_t>(index);
    moved = moved || read_at[index] != static_cast<int32_t>(index);
  }
  std::string renumbered;
  bool dropping = false;
  for_each_text_line(text, [&](std::string_view line, std::string_view end) {
    if (is_section_line(line)) {
      // Any heading ends the dropping, including one of another family, so only the deleted row's
      // own lines go.
      dropping = false;
      if (const std::optional<Row_section> section = row_section(line, family)) {
        const auto found = now_at.find(section->number);
        if (found == now_at.end()) {
          // Deleting the last row shifts no other number, so the change has to be noted here as
          // well.
          dropping = moved = true;  // the deleted row's section goes
          return;
        }
        renumbered.append("[").append(family).append(1, section->mark);
        renumbered.append(std::to_string(found->second)).append("]").append(end);
        return;
      }
    }
    if (!dropping) renumbered.append(line).append(end);
  });
  if (!moved) return std::nullopt;
  return renumbered;
}

std::vector<int32_t> read_numbers_by_key(const std::vector<uint32_t> &keys_read,
                                         const std::vector<uint32_t> &keys_now) {
  // Marking rows as taken keeps duplicate keys apart: keys {7, 7} read and {7, 7} now give 0 and
  // 1, not 0 twice.
  std::vector<bool> taken(keys_read.size(), false);
  std::vector<int32_t> read_at;
  read_at.reserve(keys_now.size());
  for (const uint32_t key : keys_now) {
    int32_t number = -1;
    for (std::size_t n = 0; n < keys_read.size(); ++n)
      if (!taken[n] && keys_read[n] == key) {
        taken[n] = true;
        number = static_cast<int32_t>(n);
        break;
      }
    read_at.push_back(number);
  }
  return read_at;
}

}  // namespace ORVEX
