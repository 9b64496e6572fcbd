#pragma once
// Inverse distance weighting: weights distance^-power, normalised over the
// points that take part, and the weighted sum of their values.

#include <cstdint>
#include <memory>
#include <vector>

#include "orvex/geocoordinates/geolocation.h"

namespace ORVEX {

class Inverse_distance_weighted_interpolator {
public:
  struct Weighted_point {
    double weight = 0;
    double distance = 0;
    bool included = true;
    virtual ~Weighted_point() = default;
    // Sets distance to the target.
    virtual void set_distance_to(const Weighted_point &target) = 0;
  };

  explicit Inverse_distance_weighted_interpolator(double power) : power(power) {}
  virtual ~Inverse_distance_weighted_interpolator() = default;
  Inverse_distance_weighted_interpolator(const Inverse_distance_weighted_interpolator &) = delete;
  Inverse_distance_weighted_interpolator &operator=(const Inverse_distance_weighted_interpolator &) = delete;

  // The value of point i.
  virtual double value_of(std::size_t i) const = 0;
  // The distances to the target and the weights of the included points
  // (the others weigh 0); a point at the target's own place takes all.
  void compute_weights();
  // The weighted sum of the included points' values.
  double interpolate() const;

  double power;
  std::vector<std::unique_ptr<Weighted_point>> points;
  std::unique_ptr<Weighted_point> target;
};

}  // namespace ORVEX

class Latitude_longitude_inverse_distance_weighted_interpolator : public ORVEX::Inverse_distance_weighted_interpolator {
public:
  struct Weighted_point : ORVEX::Inverse_distance_weighted_interpolator::Weighted_point {
    Weighted_point(const Geolocation &geolocation, std::int32_t index) : geolocation(geolocation), index(index) {}
    // The great-circle distance in metres.
    void set_distance_to(const ORVEX::Inverse_distance_weighted_interpolator::Weighted_point &target) override;
    Geolocation geolocation;
    std::int32_t index;
  };
  using ORVEX::Inverse_distance_weighted_interpolator::Inverse_distance_weighted_interpolator;
};

// The weighting of the stations available at a date: point i is station i,
// included when bit i of the mask is set; its value is entry i of the run's
// values. The weights depend on the mask alone, so one is kept per mask.
class Stations_interpolator : public Latitude_longitude_inverse_distance_weighted_interpolator {
public:
  Stations_interpolator(
      std::uint32_t mask, const std::vector<float> &values,
      const std::vector<Latitude_longitude_inverse_distance_weighted_interpolator::Weighted_point> &points,
      const Geolocation &target_geolocation);
  double value_of(std::size_t i) const override { return values[i]; }

  std::uint32_t mask;
  const std::vector<float> &values;
  std::uint32_t included_count = 0;
};

// The weighting of a run's stations, made once for the target: station i
// weighs distance^-power, normalised over the stations valid at a date (a
// station at the target's own place takes all). The same sums in the same
// order as a Stations_interpolator of that date's mask.
class Station_weights {
public:
  Station_weights(const std::vector<Geolocation> &stations, const Geolocation &target, double power = 2.0);
  // Station i (the count so far) is the one at the place.
  void add(const Geolocation &station);
  // The station added last goes (none taken yet).
  void drop_last();
  std::size_t count() const { return weights.size(); }
  // Whether some station is at the target's own place.
  bool any_at_target() const { return at_target != 0; }
  // The weighted sum of the values of the stations whose bit is set in the mask.
  double interpolate(std::uint32_t mask, const std::vector<float> &values) const;
  // The weighted sums of blocks of days, as interpolate gives them within
  // rounding: at day d of block b station i takes part where bit d % 64 of
  // word d / 64 of parts[i * blocks + b] is set (else its value is 0), with
  // values[i * blocks + b][d] (plus offsets[i] when there are offsets); a
  // station whose block is null takes no part in it. Result
  // results[b * days + d]; a day without a station gives 0.
  void interpolate_blocks(std::size_t blocks, std::size_t days, const float *const *values,
                          const std::uint64_t *const *parts, const float *offsets, double *results) const;
  // interpolate_blocks's sums, one station's block of days at a time: adds
  // station i's weight where it takes part (parts[d] is 1, else 0) to sums,
  // its weighted value (plus the offset, when there is one) to weighted; the
  // results are weighted / sums (0 where sums is 0). Stations added in
  // order, block by block, give interpolate_blocks's results bit for bit.
  // No station may be at the target's own place.
  void add_block(std::size_t i, std::size_t days, const float *values, const std::uint8_t *parts, const float *offset,
                 double *sums, double *weighted) const;

  // add_block's weighted values of a block whose days take part where their
  // quality is valid (below 128), from the values and qualities as a record
  // stores them: a day of another quality adds nothing, whatever its value
  // holds. With add_weights of the days of valid quality, add_block's sums
  // bit for bit.
  void add_valid_days(std::size_t i, std::size_t days, const float *values, const std::uint8_t *qualities,
                      const float *offset, double *weighted) const;
  // add_block's sums of the weights: adds station i's weight to sums where it
  // takes part (bit d % 64 of parts[d / 64] is set). The weights of a day
  // added in the order of the stations, whenever they are added, give
  // add_block's sums bit for bit.
  void add_weights(std::size_t i, std::size_t days, const std::uint64_t *parts, double *sums) const;

  std::vector<double> distances;  // metres

private:
  Geolocation target;
  double power;
  std::vector<double> weights;  // distance^-power
  std::uint32_t at_target = 0;  // the stations at the target's own place
};
