/*
 * Moves a station location between memory and a record body that starts with a 32-bit presence
 * word, followed by the parts whose bits are set. The bytes carry no tags, so the reader and
 * writer must test the same bits in the same order, and the size computation must count the same
 * widths. A part added to one of the three has to be added to the others. The text dump follows
 * its own order and has no bearing on the bytes. The last two functions reduce a record to the
 * parts it really holds and use that to decide whether one record may replace another.
 */
#include "zeb/library/geolocation_record.h"

#include <ostream>

#include "orvex/geocoordinates/given_position.h"

namespace ZEB {

namespace {

void read_text(ORVEX::Binary_file_interface &file, std::string &text) { Record_base::read_bounded_text(file, text); }

// Writes the text followed by a zero byte; that byte is the extra 1 per text counted in
// compute_record_body_size.
void write_text(ORVEX::Binary_file_interface &file, const std::string &text) {
  file.write_string(text, ORVEX::string_zero_terminated, 0);
}

}  // namespace

// The presence word is read first because it decides which of the later bytes exist. Fields of
// absent parts keep the values they had before the call, so consult the bits before using a field.
bool Geolocation_record::read_body(ORVEX::Binary_file_interface &file) {
  Geolocation &g = geolocation;
  g.presence = file.read_uint32();
  if (g.presence & Geolocation::geocoordinate_present) {
    g.latitude = file.read_float32();
    g.longitude = file.read_float32();
    g.elevation = file.read_float32();
  }
  if (g.presence & Geolocation::screening_height_present) g.screening_height = file.read_float32();
  if (g.presence & Geolocation::geopolitical_codes_present) {
    // The codes are signed in memory but travel as unsigned 16-bit values; the casts here and in
    // write_body undo each other, so -1 is stored as 0xFFFF and comes back as -1.
    g.country_code = static_cast<std::int16_t>(file.read_uint16());
    g.state_code = static_cast<std::int16_t>(file.read_uint16());
    g.county_code = static_cast<std::int16_t>(file.read_uint16());
  }
  if (g.presence & Geolocation::geopolitical_names_present) {
    read_text(file, g.country);
    read_text(file, g.state);
    read_text(file, g.county);
  }
  if (g.presence & Geolocation::station_number_present) g.station_number = file.read_uint32();
  if (g.presence & Geolocation::station_ID_present) read_text(file, g.station_ID);
  if (g.presence & Geolocation::station_name_present) read_text(file, g.station_name);
  if (g.presence & Geolocation::comment_present) read_text(file, g.comment);
  return true;
}

void Geolocation_record::write_body(ORVEX::Binary_file_interface &file) {
  const Geolocation &g = geolocation;
  file.write_uint32(g.presence);
  if (g.presence & Geolocation::geocoordinate_present) {
    file.write_float32(g.latitude);
    file.write_float32(g.longitude);
    file.write_float32(g.elevation);
  }
  if (g.presence & Geolocation::screening_height_present) file.write_float32(g.screening_height);
  if (g.presence & Geolocation::geopolitical_codes_present) {
    file.write_uint16(static_cast<std::uint16_t>(g.country_code));
    file.write_uint16(static_cast<std::uint16_t>(g.state_code));
    file.write_uint16(static_cast<std::uint16_t>(g.county_code));
  }
  if (g.presence & Geolocation::geopolitical_names_present) {
    write_text(file, g.country);
    write_text(file, g.state);
    write_text(file, g.county);
  }
  if (g.presence & Geolocation::station_number_present) file.write_uint32(g.station_number);
  if (g.presence & Geolocation::station_ID_present) write_text(file, g.station_ID);
  if (g.presence & Geolocation::station_name_present) write_text(file, g.station_name);
  if (g.presence & Geolocation::comment_present) write_text(file, g.comment);
}

// Must equal the number of bytes write_body produces for the same presence bits. With a position
// and the station ID "S042" it is 4 + 12 + 5 = 21.
std::uint32_t Geolocation_record::compute_record_body_size() {
  const Geolocation &g = geolocation;
  std::size_t size = 4;
  if (g.presence & Geolocation::geocoordinate_present) size += 12;
  if (g.presence & Geolocation::screening_height_present) size += 4;
  if (g.presence & Geolocation::geopolitical_codes_present) size += 6;
  // One bit covers all three names, so an empty name still costs its terminator: "", "WA" and ""
  // take 2 + 3 = 5 bytes.
  if (g.presence & Geolocation::geopolitical_names_present)
    size += g.country.size() + g.state.size() + g.county.size() + 3;
  if (g.presence & Geolocation::station_number_present) size += 4;
  if (g.presence & Geolocation::station_ID_present) size += g.station_ID.size() + 1;
  if (g.presence & Geolocation::station_name_present) size += g.station_name.size() + 1;
  if (g.presence & Geolocation::comment_present) size += g.comment.size() + 1;
  return static_cast<std::uint32_t>(size);
}

void Geolocation_record::dump(std::ostream &stream, std::uint16_t indent) {
  Record_base::dump(stream, indent);
  const Geolocation &g = geolocation;
  const std::string I(indent, ' ');
  stream << I << "geocoordinate: ";
  if (g.presence & Geolocation::geocoordinate_present)
    stream << '\n'
           << I << " latitude: " << g.latitude << " # dec deg" << '\n'
           << I << " longitude: " << g.longitude << " # dec deg" << '\n'
           << I << " elevation: " << g.elevation << " # m" << '\n';
  else
    stream << "# none" << '\n';
  // The heading appears when either the codes or the names are present, since both are printed
  // beneath it.
  if (g.presence & (Geolocation::geopolitical_codes_present | Geolocation::geopolitical_names_present))
    stream << I << "geopolitical:" << '\n';
  if (g.presence & Geolocation::geopolitical_codes_present)
    stream << I << " code:" << '\n'
           << I << "  country:" << g.country_code << '\n'
           << I << "  state:" << g.state_code << '\n'
           << I << "  county:" << g.county_code << '\n';
  if (g.presence & Geolocation::geopolitical_names_present)
    stream << I << " name:" << '\n'
           << I << "  country:" << g.country << '\n'
           << I << "  state:" << g.state << '\n'
           << I << "  county:" << g.county << '\n';
  if (g.presence &
      (Geolocation::station_number_present | Geolocation::station_name_present | Geolocation::station_ID_present)) {
    stream << I << "station:" << '\n';
    if (g.presence & Geolocation::station_number_present) stream << I << " number: " << g.station_number << '\n';
    if (g.presence & Geolocation::station_name_present) stream << I << " name: " << g.station_name << '\n';
    if (g.presence & Geolocation::station_ID_present) stream << I << " ID:" << g.station_ID << '\n';
  }
  if (g.presence & Geolocation::comment_present) stream << I << "comment:" << g.comment << '\n';
}

// Bits outside every_part_present are masked off first, so an unknown bit in a file cannot count
// as an extra part. The cast keeps the complement a 32-bit unsigned mask that clears the position
// bit alone.
std::uint32_t Geolocation_record::parts_held() const {
  std::uint32_t parts = geolocation.presence & Geolocation::every_part_present;
  if (!holds_place(geolocation)) parts &= ~static_cast<std::uint32_t>(Geolocation::geocoordinate_present);
  return parts;
}

bool Geolocation_record::takes_precedence_over(const Geolocation_record &other) const {
  const std::uint32_t mine = parts_held(), theirs = other.parts_held();
  // Having one extra part is enough, even when the other record has extras too. Parts 0x03 against
  // 0x05 give true because of 0x02, and the reversed call gives true because of 0x04. The
  // candidate therefore wins such ties, and the function is no ordering to sort by. It answers
  // false only when this record's parts are a strict subset of the other's.
  if (mine & ~theirs) return true;
  if (theirs & ~mine) return false;
  return true;
}

}  // namespace ZEB
