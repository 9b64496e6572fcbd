#include "programs/Tarquillan/engine/inverse_distance_weighted_interpolator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "geodesy/great_circle.h"

namespace ORVEX {

void Inverse_distance_weighted_interpolator::compute_weights() {
  double sum = 0;
  bool at_target = false;
  for (const auto &point : points) {
    point->weight = 0;
    if (!point->included) continue;
    point->set_distance_to(*target);
    if (point->distance <= 0) at_target = true;
  }
  for (const auto &point : points) {
    if (!point->included) continue;
    if (at_target)
      point->weight = point->distance <= 0 ? 1.0 : 0.0;
    else
      point->weight = std::pow(point->distance, -power);
    sum += point->weight;
  }
  if (sum <= 0) return;
  for (const auto &point : points) point->weight /= sum;
}

double Inverse_distance_weighted_interpolator::interpolate() const {
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i]->included) sum += points[i]->weight * value_of(i);
  return sum;
}

}  // namespace ORVEX

void Latitude_longitude_inverse_distance_weighted_interpolator::Weighted_point::set_distance_to(
    const ORVEX::Inverse_distance_weighted_interpolator::Weighted_point &target) {
  const auto &other = static_cast<const Weighted_point &>(target);
  distance = geodesy::haversine_distance_km(other.geolocation, geolocation) * 1000.0;
}

Stations_interpolator::Stations_interpolator(
    std::uint32_t mask, const std::vector<float> &values,
    const std::vector<Latitude_longitude_inverse_distance_weighted_interpolator::Weighted_point> &station_points,
    const Geolocation &target_geolocation)
    : Latitude_longitude_inverse_distance_weighted_interpolator(2.0), mask(mask), values(values) {
  target = std::make_unique<Weighted_point>(target_geolocation, -1);
  for (std::size_t i = 0; i < station_points.size(); ++i) {
    auto point = std::make_unique<Weighted_point>(station_points[i]);
    point->included = i < 32 && (mask & (std::uint32_t{1} << i)) != 0;
    if (point->included) ++included_count;
    points.push_back(std::move(point));
  }
  compute_weights();
}

Station_weights::Station_weights(const std::vector<Geolocation> &stations, const Geolocation &target_, double power_)
    : target(target_), power(power_) {
  for (const Geolocation &station : stations) add(station);
}

void Station_weights::add(const Geolocation &station) {
  const double distance = geodesy::haversine_distance_km(target, station) * 1000.0;
  if (distance <= 0 && distances.size() < 32) at_target |= std::uint32_t{1} << distances.size();
  distances.push_back(distance);
  weights.push_back(std::pow(distance, -power));
}

void Station_weights::drop_last() {
  if (distances.empty()) return;
  distances.pop_back();
  weights.pop_back();
  if (distances.size() < 32) at_target &= ~(std::uint32_t{1} << distances.size());
}

double Station_weights::interpolate(std::uint32_t mask, const std::vector<float> &values) const {
  const std::size_t count = std::min<std::size_t>(weights.size(), 32);
  if (count < 32) mask &= (std::uint32_t{1} << count) - 1;
  // Station by station in order, over the stations of the mask alone.
  const bool any_at_target = (mask & at_target) != 0;
  const auto weight = [&](std::size_t i) { return any_at_target ? ((at_target >> i) & 1u ? 1.0 : 0.0) : weights[i]; };
  double sum = 0;
  for (std::uint32_t rest = mask; rest != 0; rest &= rest - 1) sum += weight(std::size_t(std::countr_zero(rest)));
  double result = 0;
  for (std::uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    const auto i = std::size_t(std::countr_zero(rest));
    result += (sum > 0 ? weight(i) / sum : weight(i)) * values[i];
  }
  return result;
}

namespace {

// Byte j of entry b is bit j of b: eight bits as eight flags of 0 or 1.
constexpr std::array<std::uint64_t, 256> byte_flags = [] {
  std::array<std::uint64_t, 256> flags{};
  for (std::size_t b = 0; b < 256; ++b)
    for (std::size_t j = 0; j < 8; ++j) flags[b] |= std::uint64_t{(b >> j) & 1u} << (8 * j);
  return flags;
}();

// Flags of 0 or 1, one per bit of the words, in order.
void expand_bits(const std::uint64_t *words, std::size_t bits, std::uint8_t *flags) {
  for (std::size_t at = 0; at < bits; at += 8) {
    const std::uint64_t eight = byte_flags[(words[at / 64] >> (at % 64)) & 0xFFu];
    std::memcpy(flags + at, &eight, sizeof eight);
  }
}

// Station by station over all days: the sums of the weights and of the
// weighted values, divided once per day. A station that does not take part
// adds 0 to both (its value and part are 0): no branch, so that the compiler
// vectorises the days.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void add_weighted_days(double weight, std::size_t days, const float *__restrict own, const std::uint8_t *__restrict part,
                       const float *offset_or_none, double *__restrict sum, double *__restrict total) {
  if (offset_or_none) {
    const float offset = *offset_or_none;
    for (std::size_t d = 0; d < days; ++d) {
      sum[d] += weight * double(part[d]);
      total[d] += weight * double(own[d] + offset * float(part[d]));
    }
  } else
    for (std::size_t d = 0; d < days; ++d) {
      sum[d] += weight * double(part[d]);
      total[d] += weight * double(own[d]);
    }
}

// The weighted values of add_weighted_days over days that take part where
// their quality is valid (below 128), from the values and qualities as
// stored: a day of another quality adds 0 whatever its value holds. The
// same sums, bit for bit, as add_weighted_days of the values made 0 there.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void add_weighted_valid_days(double weight, std::size_t days, const float *__restrict own,
                             const std::uint8_t *__restrict qualities, const float *offset_or_none,
                             double *__restrict total) {
  // The part 1 where the quality's bit 0x80 is clear; the value's bits kept
  // where it takes part, else none: no branch, so that the days vectorise.
  const auto part = [qualities](std::size_t d) { return static_cast<std::uint32_t>((qualities[d] >> 7) ^ 1u); };
  const auto value = [own](std::size_t d, std::uint32_t takes) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(own[d]) & (0u - takes));
  };
  if (offset_or_none) {
    const float offset = *offset_or_none;
    for (std::size_t d = 0; d < days; ++d) {
      const std::uint32_t takes = part(d);
      total[d] += weight * double(value(d, takes) + offset * float(takes));
    }
  } else
    for (std::size_t d = 0; d < days; ++d) total[d] += weight * double(value(d, part(d)));
}

// add_weighted_days's sums of the weights, the parts given as bits: the
// weight's bits where a day's bit is set, else +0.0, which is weight * part
// for a weight finite and above 0. Word by word, so that its days vectorise.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void add_weight_of_days(double weight, std::size_t days, const std::uint64_t *__restrict words,
                        double *__restrict sum) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(weight);
  for (std::size_t first = 0; first < days; first += 64) {
    const std::uint64_t word = words[first / 64];
    double *const own = sum + first;
    const std::size_t count = std::min<std::size_t>(64, days - first);
    for (std::size_t d = 0; d < count; ++d) own[d] += std::bit_cast<double>(bits & (0u - ((word >> d) & 1u)));
  }
}

}  // namespace

void Station_weights::add_valid_days(std::size_t i, std::size_t days, const float *values,
                                     const std::uint8_t *qualities, const float *offset, double *weighted) const {
  add_weighted_valid_days(weights[i], days, values, qualities, offset, weighted);
}

void Station_weights::add_weights(std::size_t i, std::size_t days, const std::uint64_t *parts, double *sums) const {
  add_weight_of_days(weights[i], days, parts, sums);
}

void Station_weights::add_block(std::size_t i, std::size_t days, const float *values, const std::uint8_t *parts,
                                const float *offset, double *sums, double *weighted) const {
  add_weighted_days(weights[i], days, values, parts, offset, sums, weighted);
}

void Station_weights::interpolate_blocks(std::size_t blocks, std::size_t days, const float *const *values,
                                         const std::uint64_t *const *parts, const float *offsets,
                                         double *results) const {
  const std::size_t count = std::min<std::size_t>(weights.size(), 32);
  if (at_target != 0) {
    // A station at the target's own place takes all where it takes part: day by day.
    std::vector<float> day_values(count);
    for (std::size_t b = 0; b < blocks; ++b)
      for (std::size_t d = 0; d < days; ++d) {
        std::uint32_t mask = 0;
        for (std::size_t i = 0; i < count; ++i) {
          const float *own = values[i * blocks + b];
          day_values[i] = (own ? own[d] : 0.0f) + (offsets ? offsets[i] : 0.0f);
          if (own && ((parts[i * blocks + b][d / 64] >> (d % 64)) & 1u)) mask |= std::uint32_t{1} << i;
        }
        results[b * days + d] = mask ? interpolate(mask, day_values) : 0.0;
      }
    return;
  }
  std::vector<double> sums(blocks * days, 0.0), weighted(blocks * days, 0.0);
  std::vector<std::uint8_t> flags((days + 63) / 64 * 64);
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t b = 0; b < blocks; ++b)
      if (const float *own = values[i * blocks + b]) {
        expand_bits(parts[i * blocks + b], flags.size(), flags.data());
        add_block(i, days, own, flags.data(), offsets ? offsets + i : nullptr, sums.data() + b * days,
                  weighted.data() + b * days);
      }
  for (std::size_t d = 0; d < blocks * days; ++d) results[d] = sums[d] > 0 ? weighted[d] / sums[d] : 0.0;
}
