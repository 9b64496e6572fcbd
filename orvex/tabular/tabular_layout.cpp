/*
 * Binds the layout entries of a table region to record keys and translates them into the extent
 * and separation settings that a Delineation holds. The delimiter flags are first gathered into
 * one string in a fixed order, from which the written delimiter and the full set for a Delineation
 * are both taken. Quoting has two routes: apply_to hands over the marks as settings, while
 * append_quoted_field writes a quoted field itself.
 */
#include "orvex/tabular/tabular_layout.h"

#include <algorithm>

#include "orvex/parameters/data_record.h"

namespace ORVEX {
namespace {

// "character" is entry 2 here but entry 3 among the tabulation labels, so apply_to maps the modes
// by name and does not copy the number.
const char *const delimit_mode_labels[] = {"intrinsic", "fixed", "character", nullptr};
const char *const text_quote_mode_labels[] = {"unquoted", "single", "double", "alternating", nullptr};

// Alternating and unknown modes give an empty view, like unquoted. The views refer to literals, so
// they stay valid after the call.
std::string_view quote_of(int32_t quote_mode) {
  switch (quote_mode) {
    case Delineation_layout::Text_quote_mode_clad::single:
      return "'";
    case Delineation_layout::Text_quote_mode_clad::double_quote:
      return "\"";
    default:
      return {};
  }
}

}  // namespace

Delineation_layout::Delimit_mode_clad::Delimit_mode_clad(int32_t initial)
    : Tabular_code_clad(delimit_mode_labels, initial) {}

Delineation_layout::Text_quote_mode_clad::Text_quote_mode_clad(int32_t initial)
    : Tabular_code_clad(text_quote_mode_labels, initial) {}

bool Extent_layout::setup_structure(Data_record &record, bool) {
  record.expect_enum("start_row_relative_to", start_row_relative_to);
  record.expect_int16("start_row", start_row);
  record.expect_string("begin_marker", begin_marker, 100);
  record.expect_string("end_marker", end_marker, 100);
  return true;
}

void Extent_layout::apply_to(Extent &extent) const {
  extent.relative.set_int32(start_row_relative_to.get_int32());
  // Rows count from 1 and offsets from 0: row 3 gives 2, while 1, 0 and negative rows all give 0.
  extent.offset = static_cast<int16_t>(start_row > 1 ? start_row - 1 : 0);
  extent.begin_marker = begin_marker;
  extent.end_marker = end_marker;
}

bool Delineation_layout::setup_structure(Data_record &record, bool for_write) {
  const bool declared = Extent_layout::setup_structure(record, for_write);
  record.expect_enum("delimit_mode", delimit_mode);
  record.expect_enum("text_quote_mode", text_quote_mode);
  // Reading declares the delimiter keys whatever the mode; writing leaves them out unless the mode
  // is character.
  if (!for_write || delimit_mode.is(Delimit_mode_clad::character)) {
    constexpr auto form = VV_bool_entry::form_true_false;
    record.expect_bool("continuous_delimiter", continuous_delimiter, form);
    record.expect_bool("delimiter_space", delimiter_space, form);
    record.expect_bool("delimiter_comma", delimiter_comma, form);
    record.expect_bool("delimiter_tab", delimiter_tab, form);
    record.expect_bool("delimiter_semicolon", delimiter_semicolon, form);
    record.expect_bool("delimiter_other", delimiter_other, form);
    record.expect_int16("other_delimiter", other_delimiter);
  }
  record.expect_string("decimal_mark", decimal_mark, 10);
  record.expect_string("notes", notes, 512);
  return declared;
}

// The extent, notes, other_delimiter and last_choice_written keep their values; other_delimiter
// has no effect while its flag is false.
bool Delineation_layout::initialize() {
  delimit_mode.set_int32(Delimit_mode_clad::character);
  continuous_delimiter = false;
  delimiter_tab = true;
  delimiter_space = delimiter_comma = delimiter_semicolon = delimiter_other = false;
  text_quote_mode.set_int32(Text_quote_mode_clad::unquoted);
  decimal_mark = ".";
  return true;
}

// The order of these lines matters, because delimiter_text takes the first or last character of
// the result. Only the low byte of other_delimiter is used: 300 gives 44, a comma.
std::string Delineation_layout::delimiter_characters() const {
  std::string characters;
  if (delimiter_other) characters += static_cast<char>(other_delimiter & 0xFF);
  if (delimiter_semicolon) characters += ';';
  if (delimiter_comma) characters += ',';
  if (delimiter_tab) characters += '\t';
  if (delimiter_space) characters += ' ';
  return characters;
}

std::string Delineation_layout::delimiter_text() const {
  const std::string characters = delimiter_characters();
  // front and back must not be called on an empty string. With comma and tab chosen, the result is
  // the comma, or the tab if last_choice_written is set.
  if (characters.empty()) return {};
  return std::string(1, last_choice_written ? characters.back() : characters.front());
}

std::string Delineation_layout::delimiter_characters_written_first() const {
  std::string characters = delimiter_characters();
  // Moves the last character to the front and keeps the order of the rest: semicolon, comma, tab
  // becomes tab, semicolon, comma. The size check keeps rbegin() + 1 within the string.
  if (last_choice_written && characters.size() > 1)
    std::rotate(characters.rbegin(), characters.rbegin() + 1, characters.rend());
  return characters;
}

std::string &Delineation_layout::append_delimiter(std::string &output) const { return output += delimiter_text(); }

std::string_view Delineation_layout::quote() const { return quote_of(text_quote_mode.get_int32()); }

void Delineation_layout::apply_to(Delineation &delineation) const {
  Extent_layout::apply_to(delineation.extent);
  switch (delimit_mode.get_int32()) {
    case Delimit_mode_clad::intrinsic:
      delineation.tabulation.set_int32(Tabulation_clad::intrinsic);
      break;
    case Delimit_mode_clad::fixed:
      delineation.tabulation.set_int32(Tabulation_clad::fixed);
      break;
    // Character mode lands here, as does a code outside the known modes.
    default:
      delineation.tabulation.set_int32(Tabulation_clad::delimit);
  }
  delineation.separation.delimiter = delimiter_characters_written_first();
  delineation.separation.continuous = continuous_delimiter;
  // quote() is empty for the alternating mode, so both marks are named here.
  delineation.separation.quotation =
      text_quote_mode.is(Text_quote_mode_clad::alternating) ? std::string("\"'") : std::string(quote());
  // Only the first character counts, and an empty mark falls back to a point.
  delineation.separation.decimal = decimal_mark.empty() ? '.' : decimal_mark.front();
}

// From an empty output, the text ab in double quotes at width 8 gives a quote, ab, four spaces and
// a quote: the padding stays inside the quotes.
std::string &append_quoted_field(std::string &output, std::string_view text, int32_t quote_mode, int16_t width) {
  const std::string_view quote = quote_of(quote_mode);
  output.append(quote);
  for (const char c : text) {
    output += c;
    // Doubled, so that a reader takes it for the character, not the field's end.
    if (!quote.empty() && c == quote.front()) output += c;
  }
  // The comparison also protects the unsigned subtraction below, which would wrap to a huge count
  // for a text longer than the width.
  if (width > 0 && output.size() + quote.size() < static_cast<std::size_t>(width))
    output.append(static_cast<std::size_t>(width) - output.size() - quote.size(), ' ');
  output.append(quote);
  return output;
}

}  // namespace ORVEX
