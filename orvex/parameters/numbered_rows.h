#pragma once
// The rows of a numbered family of a document ("[observation:0]",
// "[observation:1]"...) keep the keys the record does not declare when rows
// are deleted or moved: a save writes those keys from the file it replaces,
// by section, so the old file's sections are renumbered to the rows' new
// numbers first, and a deleted row's sections go with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ORVEX {

// The document's text with the sections of the family's rows renumbered:
// read_at[i] is the number the row now at i had in the text (-1: a row added
// since, of which the text holds nothing). A section of a number no row now
// had goes, with its lines; "[family:n]" and the older "[family_n]" are both
// rows' sections, each written back in its own form. Nothing when no row
// moved or went.
std::optional<std::string> numbered_rows_renumbered(std::string_view text, std::string_view family,
                                                    const std::vector<int32_t> &read_at);

// The numbers the rows now listed by their keys had among the rows read
// (keys_read[n] the key of the row read as number n): each row read is
// taken once, by the first row now with its key; -1 for a row with a key
// none read had.
std::vector<int32_t> read_numbers_by_key(const std::vector<uint32_t> &keys_read, const std::vector<uint32_t> &keys_now);

}  // namespace ORVEX
