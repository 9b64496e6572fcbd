// Names taken from tables and folders, and coordinate pairs in names.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>

#include "programs/generator/engine/scenarios_generator_engine.h"

namespace VD {

// Each byte must pass, and bytes of 0x80 and above do, so a UTF-8 name is plain unless it holds
// one of the characters listed below.
bool is_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, a byte such as 0xC3 would be negative, fall below 0x20 and be refused
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    switch (c) {
      case '/':
      case '\\':
      case '*':
      case '?':
      case ':':
      case '"':
      case '%':
      case '&':
      case '|':
      case '^':
      case '<':
      case '>':
      case '\'':
      case '`':
      case '$':
        return false;
      default:
        break;
    }
  }
  return true;
}

namespace {

// Where the part after the one starting at `at` starts (past the end after
// the last part).
std::size_t next_part(std::string_view path, std::size_t at) {
  // The end counts as one more separator, so next - 1 - at is the length of the last part too: in
  // "a/bc" the part at 2 has next 5 and length 2.
  const std::size_t slash = path.find('/', at);
  return slash == std::string_view::npos ? path.size() + 1 : slash + 1;
}

// Whether every part of the path is a name: not empty, "." or "..".
bool has_plain_parts(std::string_view path) {
  std::size_t at = !path.empty() && path.front() == '/' ? 1 : 0;
  if (at >= path.size()) return false;
  // With <= a closing separator leaves at equal to the size, where the empty part refuses "a/".
  for (; at <= path.size();) {
    const std::size_t next = next_part(path, at);
    const std::string_view part = path.substr(at, next - 1 - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = next;
  }
  return true;
}

}  // namespace

std::string relative_generic_name(const std::filesystem::path &path, const std::filesystem::path &base) {
  const std::string_view text = path.native(), from = base.native();
  // has_plain_parts refuses an empty text, so it has to come before front() is called.
  if (!has_plain_parts(text) || !has_plain_parts(from) || (text.front() == '/') != (from.front() == '/')) {
    return path.lexically_relative(base).generic_string();
  }
  // The parts both share, then a ".." for each part of the base left.
  std::size_t at = text.front() == '/' ? 1 : 0, base_at = at;
  while (at <= text.size() && base_at <= from.size()) {
    const std::size_t next = next_part(text, at), base_next = next_part(from, base_at);
    // Whole parts are compared, so /t/ab and /t/abc share only t.
    if (text.substr(at, next - 1 - at) != from.substr(base_at, base_next - 1 - base_at)) break;
    at = next;
    base_at = base_next;
  }
  std::string name;
  for (; base_at <= from.size(); base_at = next_part(from, base_at)) name += name.empty() ? ".." : "/..";
  // For /t/a/b from /t/c, t is shared, c gives ".." and the rest makes it "../a/b"; equal paths
  // leave nothing and give ".".
  if (at <= text.size()) name += (name.empty() ? "" : "/") + std::string(text.substr(at));
  return name.empty() ? std::string(".") : name;
}

const Geocoordinate *Geocoordinates::find_nearest(const Geocoordinate &point, float minimum_km,
                                                  float maximum_km) const {
  return nearest_geocoordinate_within(point, minimum_km, maximum_km);
}

std::optional<uint32_t> Geocoordinates::load_text_table(std::istream &in, const std::string &file_name,
                                                        std::ostream &errors) {
  std::string line;
  std::getline(in, line);  // the column header
  uint32_t valid = 0;
  // Blank lines are skipped but counted, so the number in the message is the line's place in the
  // file, the header being 1.
  for (uint32_t number = 2; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream fields(line);
    double latitude = 0;
    double longitude = 0;
    // Text after the second number is ignored; points appended before a faulty line stay in the
    // list.
    if (!(fields >> latitude >> longitude) || !std::isfinite(latitude) || !std::isfinite(longitude)) {
      errors << "error: line " << number << " of " << file_name << " holds no latitude and longitude pair" << std::endl;
      return std::nullopt;
    }
    std::unique_ptr<geodesy::Geocoordinate_item> point = new_item();
    Geocoordinate &geocoordinate = point->provide_geocoordinate();
    geocoordinate.set_latitude_dec_deg(latitude);
    geocoordinate.set_longitude_dec_deg(longitude);
    // A readable pair that makes no valid point is passed over without a message.
    if (!geocoordinate.is_valid()) continue;
    if (append(point.release())) ++valid;
  }
  return valid;
}

}  // namespace VD
