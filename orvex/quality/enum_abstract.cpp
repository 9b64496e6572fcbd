/*
 * Translates between an enumeration's integer value and its text, using a table whose row position
 * is the value. The value is reached only through get_int32 and set_int32 of the derived class, so
 * nothing here may run before that class is constructed. Look-ups go through label_count and
 * label_of, which hide which of the two table forms is bound. Without a table, decimal numbers
 * take the place of labels.
 */
#include "orvex/quality/enum_abstract.h"

#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"

#include <cstring>

namespace {

// The null test must come first, since the second test reads the label's first character.
bool is_table_end(const char *label) { return label == nullptr || label[0] == '\0'; }

using ORVEX::ascii::equal_ignoring_case;

}  // namespace

Enum_abstract::Enum_abstract(const char *const *label_table_) : label_table(label_table_) {}

Enum_abstract::Enum_abstract(const Label_description *label_description_table_)
    : label_description_table(label_description_table_) {}

Enum_abstract::~Enum_abstract() = default;

// Counted anew on each call by scanning to the end mark. A plain label table takes precedence over
// a label/description table.
std::size_t Enum_abstract::label_count() const {
  std::size_t count = 0;
  if (label_table)
    while (!is_table_end(label_table[count])) ++count;
  else if (label_description_table)
    while (!is_table_end(label_description_table[count].label)) ++count;
  return count;
}

const char *Enum_abstract::label_of(int32_t value) const {
  // Without a table the count is 0, so this returns before either null table pointer is indexed.
  if (value < 0 || static_cast<std::size_t>(value) >= label_count()) return nullptr;
  return label_table ? label_table[value] : label_description_table[value].label;
}

const char *Enum_abstract::append_label_to(std::string &buffer) const {
  const int32_t value = get_int32();
  if (const char *label = label_of(value))
    buffer += label;
  else
    ORVEX_append_uint32_to_string(static_cast<uint32_t>(value), buffer, 10, 0, ' ');
  // The text was added behind what the buffer already held. The pointer belongs to the buffer and
  // is valid only until the buffer changes.
  return buffer.c_str();
}

std::ostream &Enum_abstract::write_label(std::ostream &stream) const {
  const int32_t value = get_int32();
  if (const char *label = label_of(value))
    stream << label;
  else
    stream << value;
  return stream;
}

bool Enum_abstract::set_label(const char *label) {
  int32_t value = 0;
  bool matched = false;
  const std::size_t count = label_count();
  if (label && count) {
    // There is no early exit, so a later duplicate replaces an earlier one: in "a", "b", "a", "c"
    // the text "a" gives 2.
    for (std::size_t i = 0; i < count; ++i)
      if (std::strcmp(label_of(static_cast<int32_t>(i)), label) == 0) {
        value = static_cast<int32_t>(i);
        matched = true;
      }
    // Runs only when no exact match was found. In "X", "x", "Y" the text "X" thus gives 0; this
    // pass would have given 1.
    if (!matched)
      for (std::size_t i = 0; i < count; ++i)
        if (equal_ignoring_case(label_of(static_cast<int32_t>(i)), label)) {
          value = static_cast<int32_t>(i);
          matched = true;
        }
  } else if (label && !label_table && !label_description_table && is_number(label, 0)) {
    value = ORVEX_str_to_int32(label, 10);
    matched = true;
  }
  // Reached on every path, so a null or unknown text overwrites the old value with 0.
  set_int32(value);
  return matched;
}

// Stricter than set_label: the case of letters must match, and without a table no text is a label,
// not even a number.
bool Enum_abstract::is_label(const char *label) const {
  if (!label) return false;
  const std::size_t count = label_count();
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(label_of(static_cast<int32_t>(i)), label) == 0) return true;
  return false;
}

const char *Enum_abstract::append_description_to(std::string &buffer) const {
  if (!label_description_table) return append_label_to(buffer);
  const int32_t value = get_int32();
  // A value outside the table must leave here, before it is used as a row index below.
  if (label_of(value) == nullptr) return append_label_to(buffer);
  // A null description appends nothing; the label does not stand in for it.
  if (const char *description = label_description_table[value].description) buffer += description;
  return buffer.c_str();
}

bool Enum_abstract::has_descriptions() const { return label_description_table != nullptr; }

uint16_t Enum_abstract::max_label_length() const {
  if (!label_table && !label_description_table) return 6;
  uint16_t longest = 1;
  const std::size_t count = label_count();
  for (std::size_t i = 0; i < count; ++i) {
    const auto length = static_cast<uint16_t>(std::strlen(label_of(static_cast<int32_t>(i))));
    if (length > longest) longest = length;
  }
  return longest;
}
