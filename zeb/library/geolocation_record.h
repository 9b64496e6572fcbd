#pragma once
// The geolocation record (0x5C): a station location whose parts are present
// as its presence bits say.

#include "orvex/geocoordinates/geolocation.h"
#include "zeb/library/record_base.h"

#include <iosfwd>

namespace ZEB {

class Geolocation_record : public Record_base {
public:
  Geolocation geolocation;

public:
  Geolocation_record() : Record_base(code_geolocation) {}
  explicit Geolocation_record(const Geolocation &location) : Record_base(code_geolocation), geolocation(location) {}
  Geolocation_record(const Geolocation_record &other) = default;

  bool read_body(ORVEX::Binary_file_interface &file) override;
  void write_body(ORVEX::Binary_file_interface &file) override;
  std::uint32_t compute_record_body_size() override;
  std::unique_ptr<Record_base> clone() const override { return std::make_unique<Geolocation_record>(*this); }
  using Record_base::dump;
  void dump(std::ostream &stream, std::uint16_t indent) override;

  Geolocation &ref_geolocation() { return geolocation; }
  const Geolocation &get_geolocation() const { return geolocation; }
  // The presence bits of the parts it holds: a position marked present that
  // is no place (holds_place) is no part.
  std::uint32_t parts_held() const;
  // This record, as a candidate, replaces the other: it has a part the other
  // lacks, or both have the very same parts.
  bool takes_precedence_over(const Geolocation_record &other) const;
};

}  // namespace ZEB
