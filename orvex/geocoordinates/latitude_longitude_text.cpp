// Latitude and longitude pairs in file and folder names.

#include <cmath>
#include <cstdlib>
#include <string>

#include "orvex/geocoordinates/geocoordinate.h"

#include "orvex/string/ascii.h"

namespace {

// One angle: a decimal number followed by a hemisphere letter (N, S, E, W,
// either case) or by degree, minute and second marks. kind 1 latitude,
// 2 longitude; a letter decides the kind. False when the text is no angle.
bool read_angle(std::string_view text, double &degrees, int &kind) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  char hemisphere = 0;
  const char last = text.back();
  switch (last) {
    case 'N':
    case 'n':
    case 'S':
    case 's':
    case 'E':
    case 'e':
    case 'W':
    case 'w':
      // The letter is stored in upper case, so the comparisons further down test capitals alone,
      // and it is cut off so that the number loop never meets it.
      hemisphere = ORVEX::ascii::to_upper(last);
      text.remove_suffix(1);
      break;
    default:
      break;
  }
  // Degrees, then optional minutes and seconds after marks.
  double parts[3] = {0, 0, 0};
  int part = 0;
  bool marked = false;
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // The order of the numbers decides their unit, degrees then minutes then seconds: 46d30'36"
  // fills parts with 46, 30 and 36, which add up to 46 + 0.5 + 0.01 = 46.51.
  while (at < text.size() && part < 3) {
    std::size_t start = at;
    while (at < text.size() && (ORVEX::ascii::is_digit(text[at]) || text[at] == '.')) ++at;
    if (at == start) return false;
    const std::string number(text.substr(start, at - start));
    char *end = nullptr;
    parts[part] = std::strtod(number.c_str(), &end);
    // The copied run holds digits and dots alone, so a leftover character means a malformed number
    // such as 1.2.3, where strtod stops at the second dot.
    if (!end || *end != 0) return false;
    ++part;
    if (at == text.size()) break;
    // A plain char may be signed, and the degree byte 0xB0 would then be negative and never equal
    // the constant; the cast prevents that.
    const auto mark = static_cast<unsigned char>(text[at]);
    if (mark == 0xB0 || mark == 'd' || mark == '\'' || mark == '"') {
      marked = true;
      ++at;
    } else {
      return false;
    }
  }
  // Text left after three numbers and their marks refuses the angle.
  if (at != text.size()) return false;
  // A bare decimal is refused, so 46.73 117.17 does not pass for a pair. From here on the angle is
  // accepted, and the outputs are written below this point only.
  if (!hemisphere && !marked) return false;
  degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  // The sign goes on after the sum, so that minutes enlarge the magnitude: -46d30' is -46.5, not
  // -45.5.
  if (negative) degrees = -degrees;
  // Without a letter, kind keeps the value the caller put in.
  if (hemisphere == 'N' || hemisphere == 'S') kind = 1;
  if (hemisphere == 'E' || hemisphere == 'W') kind = 2;
  // S and W force a negative result instead of flipping the sign, so -12.5S and 12.5S both give
  // -12.5.
  if (hemisphere == 'S' || hemisphere == 'W') degrees = -std::fabs(degrees);
  return true;
}

}  // namespace

bool Geocoordinate::read_latitude_longitude_text(std::string_view text, bool latitude_first) {
  std::string_view first;
  std::string_view second;
  // The split falls at the first separator; further blanks after it, as in 46.73N, 117.17W, are
  // trimmed by read_angle.
  if (const auto split = text.find_first_of(" ,\t"); split != std::string_view::npos) {
    first = text.substr(0, split);
    second = text.substr(split + 1);
  } else if (const auto letter = text.find_first_of("NS"); letter != std::string_view::npos) {
    first = text.substr(0, letter + 1);
    second = text.substr(letter + 1);
  } else {
    return false;
  }
  // These kinds are defaults that count for an angle with marks but no letter; a letter overrides
  // them.
  int first_kind = latitude_first ? 1 : 2;
  int second_kind = latitude_first ? 2 : 1;
  double first_degrees = 0;
  double second_degrees = 0;
  // Both angles are read before a setter runs, so a refused text leaves the point as it was.
  if (!read_angle(first, first_degrees, first_kind) || !read_angle(second, second_degrees, second_kind)) return false;
  // The first angle alone decides the order; the second takes the other role whatever its letter
  // says.
  if (first_kind == 1) {
    set_latitude_dec_deg(first_degrees);
    set_longitude_dec_deg(second_degrees);
  } else {
    set_latitude_dec_deg(second_degrees);
    set_longitude_dec_deg(first_degrees);
  }
  return true;
}
