/*
 * Turns text into a table of date keys and factors and looks factors up in it. A word reader
 * splits the stream at white space and counts lines, so a triple may span lines and an error still
 * names the line where its word begins. The reading loop checks a word before it fetches the next
 * and appends key and factor at one shared index once the whole triple has passed. The two arrays
 * therefore stay parallel, and the triples ahead of a bad one are kept.
 */
#include "programs/Zindrellow/engine/irrigation_adjustment.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "orvex/chronometry/calendar.h"
#include "orvex/string/ascii.h"
#include "orvex/string/string_conversion.h"

namespace Zindrellow {

namespace {

// The words of a text with the line each begins on.
class Word_reader {
public:
  explicit Word_reader(std::istream &in) : in(in) {
    if (in.peek() == 0xEF) {
      char bom[3] = {};
      in.read(bom, 3);
      if (!(in.gcount() == 3 && bom[1] == '\xBB' && bom[2] == '\xBF')) {
        in.clear();
        in.seekg(0);
      }
    }
  }
  // The next word; false at the end of the text.
  bool next(std::string &word, std::size_t &word_line) {
    word.clear();
    int c = 0;
    while ((c = in.get()) != EOF && ORVEX::ascii::is_space(static_cast<char>(c)))
      if (c == '\n') ++line;
    if (c == EOF) return false;
    word_line = line;
    do word.push_back(static_cast<char>(c));
    while ((c = in.get()) != EOF && !ORVEX::ascii::is_space(static_cast<char>(c)));
    // The space that ends a word is already consumed here, so a newline must be counted now or
    // later words would be reported one line too early.
    if (c == '\n') ++line;
    return true;
  }

private:
  std::istream &in;
  std::size_t line = 1;
};

bool read_whole(std::string_view word, int32_t &value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops quietly at the first character it cannot use: "2005.5" gives 2005 with end at
  // the point, which this comparison refuses.
  return error == std::errc() && end == word.data() + word.size();
}

// A factor: a finite decimal number of 0 or more that a float holds ("1",
// ".5", "1e-1"), the whole word; never hexadecimal, "nan" or "inf".
bool read_decimal(const std::string &word, float &value) {
  const std::optional<double> number = ORVEX::number_in_field(word);
  // The upper bound is tested in double, before the narrowing cast, so "1e39" is refused here.
  if (!number || *number < 0 || *number > std::numeric_limits<float>::max()) return false;
  value = *number == 0 ? 0.0f : static_cast<float>(*number);  // "-0" is 0
  return true;
}

}  // namespace

float Irrigation_adjustments::factor_of(uint32_t date_key) const {
  uint32_t index = 0;
  // Unused slots hold 0, so key 0 can be found at an index of count or beyond; that counts as
  // unlisted.
  if (count == 0 || !date_keys.find_index(date_key, index) || index >= count) return 1.0f;
  return factors.get(index);
}

Irrigation_adjustments read_irrigation_adjustments(std::istream &in, float largest_amount) {
  Irrigation_adjustments adjustments;
  Word_reader words(in);
  std::string year_word, day_word, factor_word;
  std::size_t year_line = 0, day_line = 0, factor_line = 0;
  while (words.next(year_word, year_line)) {
    int32_t year = 0, day = 0;
    float factor = 0;
    const auto unreadable = [&](std::size_t line, const std::string &reason) {
      adjustments.unreadable_line = line;
      adjustments.unreadable_reason = reason;
    };
    if (!read_whole(year_word, year)) {
      unreadable(year_line, "\"" + year_word + "\" is not a year");
      break;
    }
    if (year < first_adjustment_year || year > last_adjustment_year) {
      unreadable(year_line, "\"" + year_word + "\" is not a calendar year (" + std::to_string(first_adjustment_year) +
                                " to " + std::to_string(last_adjustment_year) + ")");
      break;
    }
    if (!words.next(day_word, day_line)) {
      unreadable(year_line, "the triple ends after its year");
      break;
    }
    if (!read_whole(day_word, day) || day < 1 || day > 366) {
      unreadable(day_line, "\"" + day_word + "\" is not a day of year");
      break;
    }
    if (const uint16_t days = ORVEX::date_days_in_year(static_cast<int16_t>(year)); day > days) {
      unreadable(day_line, "\"" + day_word + "\" is not a day of year " + year_word + " (it has " +
                               std::to_string(days) + " days)");
      break;
    }
    if (!words.next(factor_word, factor_line)) {
      unreadable(day_line, "the triple ends before its factor");
      break;
    }
    if (!read_decimal(factor_word, factor)) {
      unreadable(factor_line, "\"" + factor_word + "\" is not a factor");
      break;
    }
    // The amount is the base run's times the factor, in float as the variant computes it.
    if (!std::isfinite(largest_amount * factor)) {
      unreadable(factor_line, "\"" + factor_word +
                                  "\" is not a factor: with it the base run's largest irrigation is no finite amount");
      break;
    }
    const uint32_t index = adjustments.count++;
    // Day 60 of 2004 becomes 2004060. Days stay below 1000, so two dates never share a key.
    adjustments.date_keys.set(index, static_cast<uint32_t>(int64_t{year} * 1000 + day));
    adjustments.factors.set(index, factor);
  }
  return adjustments;
}

}  // namespace Zindrellow
