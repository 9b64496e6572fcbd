/*
 * Converts between latitude and longitude in degrees and UTM northing and easting in metres, using
 * series expansions on a chosen ellipsoid. The forward way picks a zone and turns the offset from
 * that zone's central meridian into metres; the way back takes the meridian and the hemisphere
 * from a zone text such as 11T. UTM_Coordinate stores the zone number and letter separately and
 * splits or joins that text around the two free functions. Both conversions return false for an
 * ellipsoid index out of range before they write to their outputs.
 */
#include "geodesy/utm_coordinate.h"

#include <cmath>

#include "orvex/string/ascii.h"

namespace {

// The conversions take pi as 3.14159265 and derive both angle factors from it.
constexpr double pi = 3.14159265;
constexpr double deg_to_rad = pi / 180.0;
constexpr double rad_to_deg = 180.0 / pi;
// Scale on the central meridian: 1000 m on the ellipsoid become 999.6 m on the grid. The forward
// way multiplies by it and the way back divides.
constexpr double k0 = 0.9996;

const Reference_ellipsoid *ellipsoid_of(int32_t index) {
  // Valid indexes run from 1 to size - 1, so entry 0 is refused. Comparing as signed numbers also
  // catches negative ones.
  if (index < 1 || index >= static_cast<int32_t>(reference_ellipsoids.size())) return nullptr;
  return &reference_ellipsoids[static_cast<std::size_t>(index)];
}

// The zone number read as unsigned decimal digits, and the character right
// after them (0 when there is none).
struct Zone_text {
  int zone = 0;
  char letter = 0;
};

Zone_text read_zone(std::string_view text) {
  Zone_text result;
  std::size_t i = 0;
  // Stopping at 100000 keeps the number to six digits, so it cannot overflow an int: 1234567 is
  // read as 123456 and the 7 is skipped below.
  while (i < text.size() && ORVEX::ascii::is_digit(text[i]) && result.zone < 100000) {
    result.zone = result.zone * 10 + (text[i] - '0');
    ++i;
  }
  while (i < text.size() && ORVEX::ascii::is_digit(text[i])) ++i;  // digits beyond any real zone number are skipped
  if (i < text.size()) result.letter = text[i];
  return result;
}

// The middle of a zone six degrees wide: zone 1 gives -177 and zone 11 gives -117.
double central_meridian_degrees(int zone) { return (zone - 1) * 6 - 180 + 3; }

// The terms of a latitude (radians) that both conversions use: the radius of
// curvature in the prime vertical N, T = tan squared and C = e'2 cos squared.
struct Latitude_terms {
  // The order of these members matters. They are initialised as declared, and N, T and C are
  // computed from the sine, cosine and tangent before them.
  double sin_phi, cos_phi, tan_phi, N, T, C;

  Latitude_terms(double phi, double a, double e2, double ep2)
      : sin_phi(std::sin(phi)),
        cos_phi(std::cos(phi)),
        tan_phi(std::tan(phi)),
        N(a / std::sqrt(1.0 - e2 * sin_phi * sin_phi)),
        T(tan_phi * tan_phi),
        C(ep2 * cos_phi * cos_phi) {}
};

}  // namespace

char UTM_latitude_band(float latitude) {
  // NaN fails both comparisons, so it needs its own test; otherwise it would reach the conversion
  // to an index below.
  if (latitude > 84.0f || latitude < -80.0f || std::isnan(latitude)) return 'Z';
  // Band X is 12 degrees high instead of 8. Handling it first also keeps the index below within
  // the 19 letters.
  if (latitude >= 72.0f) return 'X';
  static constexpr char bands[] = "CDEFGHJKLMNPQRSTUVW";
  // For 46.73 this is 126.73 / 8, rounded down to 15, which is the letter T; -80 gives index 0,
  // the letter C.
  const int band = static_cast<int>(std::floor((static_cast<double>(latitude) + 80.0) / 8.0));
  return bands[band];
}

bool lat_long_to_UTM(int32_t ellipsoid, float latitude, float longitude, double &northing, double &easting,
                     std::string &zone_text) {
  const Reference_ellipsoid *reference = ellipsoid_of(ellipsoid);
  if (!reference) return false;
  const double a = reference->equatorial_radius;
  const double e2 = reference->eccentricity_squared;

  const double lat = latitude;
  // Brings longitudes from 180 up back into range: 190 becomes -170. Exactly 180 becomes -180 and
  // so falls in zone 1, where the division below would otherwise give 61.
  const double lon = (longitude + 180.0) - std::trunc((longitude + 180.0) / 360.0) * 360.0 - 180.0;

  int zone = static_cast<int>(std::trunc((lon + 180.0) / 6.0)) + 1;
  // Zone 32 is widened westwards over south-western Norway: 60 north, 5 east would be zone 31 by
  // the plain division.
  if (lat >= 56.0 && lat < 64.0 && lon >= 3.0 && lon < 12.0) zone = 32;
  // Around Svalbard zones 32, 34 and 36 are not used, and their neighbours are widened: 78 north,
  // 10 east moves from zone 32 to 33.
  if (lat >= 72.0 && lat < 84.0) {
    if (lon >= 0.0 && lon < 9.0)
      zone = 31;
    else if (lon >= 9.0 && lon < 21.0)
      zone = 33;
    else if (lon >= 21.0 && lon < 33.0)
      zone = 35;
    else if (lon >= 33.0 && lon < 42.0)
      zone = 37;
  }
  const double lon_origin = central_meridian_degrees(zone);

  const double phi = lat * deg_to_rad;
  const double lambda = lon * deg_to_rad;
  const double lambda0 = lon_origin * deg_to_rad;
  const double ep2 = e2 / (1.0 - e2);
  const Latitude_terms terms(phi, a, e2, ep2);
  const double tan_phi = terms.tan_phi;
  const double N = terms.N;
  const double T = terms.T;
  const double C = terms.C;
  // Offset from the central meridian in radians, shortened by the cosine of latitude. It is
  // negative to the west and is the variable of both series below.
  const double A = terms.cos_phi * (lambda - lambda0);
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  // Length of the meridian arc from the equator to this latitude; it is negative in the south.
  const double M =
      a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
           (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
           (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) - (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));

  const double A2 = A * A;
  const double A3 = A2 * A;
  const double A4 = A3 * A;
  const double A5 = A4 * A;
  const double A6 = A5 * A;
  // The added 500000 keeps eastings west of the central meridian positive. On the meridian itself
  // A is 0 and the easting is exactly 500000.
  easting = k0 * N * (A + (1.0 - T + C) * A3 / 6.0 + (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0) +
            500000.0;
  northing = k0 * (M + N * tan_phi *
                           (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                            (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
  // Southern northings are negative up to here, and the offset makes them count up to 10000000 at
  // the equator. Latitude 0 itself counts as north and gets no offset.
  if (latitude < 0.0f) northing += 10000000.0;

  zone_text = std::to_string(zone);
  zone_text.push_back(UTM_latitude_band(latitude));
  return true;
}

bool UTM_to_lat_long(int32_t ellipsoid, double northing, double easting, std::string_view zone_text, float &latitude,
                     float &longitude) {
  const Reference_ellipsoid *reference = ellipsoid_of(ellipsoid);
  if (!reference) return false;
  const double a = reference->equatorial_radius;
  const double e2 = reference->eccentricity_squared;

  const Zone_text zone = read_zone(zone_text);
  const double x = easting - 500000.0;
  double y = northing;
  // Letters before N mark the southern bands, whose offset is removed again. Text without a letter
  // is taken as northern.
  if (zone.letter != 0 && zone.letter < 'N') y -= 10000000.0;

  const double lon_origin = central_meridian_degrees(zone.zone);
  const double ep2 = e2 / (1.0 - e2);
  const double root = std::sqrt(1.0 - e2);
  const double e1 = (1.0 - root) / (1.0 + root);
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;

  const double M = y / k0;
  const double mu = M / (a * (1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0));
  // The latitude on the central meridian that has this northing. The curvature terms below are
  // evaluated there, and the distance from the meridian is corrected for afterwards.
  const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1 * e1 * e1 / 32.0) * std::sin(2.0 * mu) +
                      (21.0 * e1 * e1 / 16.0 - 55.0 * e1 * e1 * e1 * e1 / 32.0) * std::sin(4.0 * mu) +
                      (151.0 * e1 * e1 * e1 / 96.0) * std::sin(6.0 * mu);

  const Latitude_terms terms(phi1, a, e2, ep2);
  const double cos_phi1 = terms.cos_phi;
  const double tan_phi1 = terms.tan_phi;
  const double N1 = terms.N;
  const double T1 = terms.T;
  const double C1 = terms.C;
  const double R1 = a * (1.0 - e2) / std::pow(1.0 - e2 * terms.sin_phi * terms.sin_phi, 1.5);
  // Distance from the central meridian relative to the radius of curvature. When it is 0, the
  // corrections vanish and the result is phi1 on the central meridian.
  const double D = x / (N1 * k0);
  const double D2 = D * D;
  const double D3 = D2 * D;
  const double D4 = D3 * D;
  const double D5 = D4 * D;
  const double D6 = D5 * D;

  // Rounding to float happens in radians, before the change to degrees, and limits the precision:
  // near 0.8 radians neighbouring values are about 0.38 m apart on the ground.
  const float lat_rad = static_cast<float>(
      phi1 - (N1 * tan_phi1 / R1) *
                 (D2 / 2.0 - (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                  (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 - 3.0 * C1 * C1) * D6 / 720.0));
  const float lon_rad =
      static_cast<float>((D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                          (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) * D5 / 120.0) /
                         cos_phi1);
  latitude = static_cast<float>(lat_rad * rad_to_deg);
  longitude = static_cast<float>(lon_origin + lon_rad * rad_to_deg);
  return true;
}

// Stores the values without a range check and leaves the ellipsoid as it is. Easting comes first
// here, whereas the free functions take northing first.
bool UTM_Coordinate::set(double easting_, double northing_, int16_t zone_, char zone_letter_) {
  easting = easting_;
  northing = northing_;
  zone = zone_;
  zone_letter = zone_letter_;
  return true;
}

bool UTM_Coordinate::set_from_lat_long(float latitude, float longitude) {
  std::string zone_text;
  // The members are passed as the outputs themselves, so a refused ellipsoid leaves the previous
  // coordinate unchanged.
  if (!lat_long_to_UTM(ellipsoid, latitude, longitude, northing, easting, zone_text)) return false;
  const Zone_text parsed = read_zone(zone_text);
  zone = static_cast<int16_t>(parsed.zone);
  zone_letter = parsed.letter;
  return true;
}

bool UTM_Coordinate::get_lat_long(float &latitude, float &longitude) const {
  // Joins the number and the letter into the form the conversion reads: 11 and T become 11T.
  std::string zone_text = std::to_string(zone);
  zone_text.push_back(zone_letter);
  return UTM_to_lat_long(ellipsoid, northing, easting, zone_text, latitude, longitude);
}
