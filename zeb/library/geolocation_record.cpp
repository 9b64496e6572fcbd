#include "zeb/library/geolocation_record.h"

#include <ostream>

namespace ZEB {

namespace {

void read_text(ORVEX::Binary_file_interface &file, std::string &text) { Record_base::read_bounded_text(file, text); }

void write_text(ORVEX::Binary_file_interface &file, const std::string &text) {
  file.write_string(text, ORVEX::string_zero_terminated, 0);
}

}  // namespace

bool Geolocation_record::read_body(ORVEX::Binary_file_interface &file) {
  Geolocation &g = geolocation;
  g.presence = file.read_uint32();
  if (g.presence & 0x01) {
    g.latitude = file.read_float32();
    g.longitude = file.read_float32();
    g.elevation = file.read_float32();
  }
  if (g.presence & 0x80) g.screening_height = file.read_float32();
  if (g.presence & 0x02) {
    g.country_code = static_cast<std::int16_t>(file.read_uint16());
    g.state_code = static_cast<std::int16_t>(file.read_uint16());
    g.county_code = static_cast<std::int16_t>(file.read_uint16());
  }
  if (g.presence & 0x04) {
    read_text(file, g.country);
    read_text(file, g.state);
    read_text(file, g.county);
  }
  if (g.presence & 0x08) g.station_number = file.read_uint32();
  if (g.presence & 0x20) read_text(file, g.station_ID);
  if (g.presence & 0x10) read_text(file, g.station_name);
  if (g.presence & 0x40) read_text(file, g.comment);
  return true;
}

void Geolocation_record::write_body(ORVEX::Binary_file_interface &file) {
  const Geolocation &g = geolocation;
  file.write_uint32(g.presence);
  if (g.presence & 0x01) {
    file.write_float32(g.latitude);
    file.write_float32(g.longitude);
    file.write_float32(g.elevation);
  }
  if (g.presence & 0x80) file.write_float32(g.screening_height);
  if (g.presence & 0x02) {
    file.write_uint16(static_cast<std::uint16_t>(g.country_code));
    file.write_uint16(static_cast<std::uint16_t>(g.state_code));
    file.write_uint16(static_cast<std::uint16_t>(g.county_code));
  }
  if (g.presence & 0x04) {
    write_text(file, g.country);
    write_text(file, g.state);
    write_text(file, g.county);
  }
  if (g.presence & 0x08) file.write_uint32(g.station_number);
  if (g.presence & 0x20) write_text(file, g.station_ID);
  if (g.presence & 0x10) write_text(file, g.station_name);
  if (g.presence & 0x40) write_text(file, g.comment);
}

std::uint32_t Geolocation_record::compute_record_body_size() {
  const Geolocation &g = geolocation;
  std::size_t size = 4;
  if (g.presence & 0x01) size += 12;
  if (g.presence & 0x80) size += 4;
  if (g.presence & 0x02) size += 6;
  if (g.presence & 0x04) size += g.country.size() + g.state.size() + g.county.size() + 3;
  if (g.presence & 0x08) size += 4;
  if (g.presence & 0x20) size += g.station_ID.size() + 1;
  if (g.presence & 0x10) size += g.station_name.size() + 1;
  if (g.presence & 0x40) size += g.comment.size() + 1;
  return static_cast<std::uint32_t>(size);
}

void Geolocation_record::dump(std::ostream &stream, std::uint16_t indent) {
  Record_base::dump(stream, indent);
  const Geolocation &g = geolocation;
  const std::string I(indent, ' ');
  stream << I << "geocoordinate: ";
  if (g.presence & 0x01)
    stream << '\n'
           << I << " latitude: " << g.latitude << " # dec deg" << '\n'
           << I << " longitude: " << g.longitude << " # dec deg" << '\n'
           << I << " elevation: " << g.elevation << " # m" << '\n';
  else
    stream << "# none" << '\n';
  if (g.presence & 0x06) stream << I << "geopolitical:" << '\n';
  if (g.presence & 0x02)
    stream << I << " code:" << '\n'
           << I << "  country:" << g.country_code << '\n'
           << I << "  state:" << g.state_code << '\n'
           << I << "  county:" << g.county_code << '\n';
  if (g.presence & 0x04)
    stream << I << " name:" << '\n'
           << I << "  country:" << g.country << '\n'
           << I << "  state:" << g.state << '\n'
           << I << "  county:" << g.county << '\n';
  if (g.presence & 0x38) {
    stream << I << "station:" << '\n';
    if (g.presence & 0x08) stream << I << " number: " << g.station_number << '\n';
    if (g.presence & 0x10) stream << I << " name: " << g.station_name << '\n';
    if (g.presence & 0x20) stream << I << " ID:" << g.station_ID << '\n';
  }
  if (g.presence & 0x40) stream << I << "comment:" << g.comment << '\n';
}

bool Geolocation_record::takes_precedence_over(const Geolocation_record &other) const {
  const std::uint32_t mine = geolocation.presence & 0xFF, theirs = other.geolocation.presence & 0xFF;
  if (mine & ~theirs) return true;
  if (theirs & ~mine) return false;
  return true;
}

}  // namespace ZEB
