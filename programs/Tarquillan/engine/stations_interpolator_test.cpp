#include "programs/Tarquillan/engine/inverse_distance_weighted_interpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "programs/Tarquillan/engine/tarquillan_test_support.h"

using Point = Latitude_longitude_inverse_distance_weighted_interpolator::Weighted_point;

// Weights by mask: inverse squared distance over the included stations.
TEST(Stations_interpolator, WeighsTheStationsOfTheMask) {
  const std::vector<Point> points{{tarquillan_test::north_of_target(10), 0},
                                  {tarquillan_test::north_of_target(20), 1},
                                  {tarquillan_test::north_of_target(5), 2}};
  std::vector<float> values{10, 20, 99};
  struct Case {
    std::uint32_t mask;
    std::vector<double> weights;
    double value;
  };
  const Case cases[] = {
      {0b011, {0.8, 0.2, 0}, 12.0},
      {0b010, {0, 1, 0}, 20.0},
      {0b000, {0, 0, 0}, 0.0},
      {0b101, {0.2, 0, 0.8}, 81.2},
  };
  for (const Case &c : cases) {
    const Stations_interpolator interpolator(c.mask, values, points, tarquillan_test::target_point());
    ASSERT_EQ(interpolator.points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(interpolator.points[i]->weight, c.weights[i], 1e-5) << c.mask;
    EXPECT_NEAR(interpolator.interpolate(), c.value, 1e-3) << c.mask;
    // Distances in metres, of the included points.
    if (c.mask & 1) {
      EXPECT_NEAR(interpolator.points[0]->distance, 10000.0, 1.0);
    }
  }
  // The values are the run's: read at each call.
  const Stations_interpolator both(0b011, values, points, tarquillan_test::target_point());
  values[0] = 0;
  EXPECT_NEAR(both.interpolate(), 4.0, 1e-4);
}

// The weights made once for the target give, for every mask, the very sums
// of the interpolator made for that mask.
TEST(Station_weights, SumsAsTheInterpolatorOfTheMask) {
  std::vector<Point> points;
  std::vector<Geolocation> locations;
  std::vector<float> values;
  for (int i = 0; i < 5; ++i) {
    locations.push_back(tarquillan_test::north_of_target(3.7 + 6.1 * i));
    points.emplace_back(locations.back(), i);
    values.push_back(10.3f + 1.7f * float(i * i));
  }
  const Station_weights weights(locations, tarquillan_test::target_point());
  for (std::uint32_t mask = 0; mask < 32; ++mask) {
    const Stations_interpolator interpolator(mask, values, points, tarquillan_test::target_point());
    EXPECT_EQ(weights.interpolate(mask, values), interpolator.interpolate()) << mask;
  }
  EXPECT_NEAR(weights.distances[0], 3700.0, 1.0);
  // A station at the target's own place takes all.
  locations.push_back(tarquillan_test::target_point());
  values.push_back(-4.0f);
  const Station_weights with_target(locations, tarquillan_test::target_point());
  EXPECT_EQ(with_target.interpolate(0b100011, values), -4.0);
  EXPECT_EQ(with_target.interpolate(0, values), 0.0);
}

// Stations added from the values and qualities as stored, and their
// weights from the days of valid quality, give the sums of
// interpolate_blocks over the same days bit for bit, with and without the
// offsets: a day of a quality not valid adds nothing, whatever its value
// holds (not a number, a huge one), so a missing value never counts.
TEST(Station_weights, AddsTheDaysOfValidQualityAsTheBlocks) {
  std::vector<Geolocation> locations;
  for (int i = 0; i < 3; ++i) locations.push_back(tarquillan_test::north_of_target(2.3 + 5.9 * i));
  const Station_weights weights(locations, tarquillan_test::target_point());
  constexpr std::size_t days = 70;  // across a word of the parts
  const std::uint8_t qualities_seen[] = {0, 1, 127, 128, 130, 255};
  std::vector<std::vector<float>> stored(3, std::vector<float>(days)), zeroed = stored;
  std::vector<std::vector<std::uint8_t>> qualities(3, std::vector<std::uint8_t>(days));
  std::vector<std::vector<std::uint64_t>> parts(3, std::vector<std::uint64_t>(2, 0));
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t d = 0; d < days; ++d) {
      qualities[i][d] = qualities_seen[(d * (i + 2) + i) % 6];
      const bool valid = qualities[i][d] < 128;
      stored[i][d] = valid ? 11.5f - 0.37f * float(d) + float(i) : (d % 2 ? std::nanf("") : 1e30f);
      zeroed[i][d] = valid ? stored[i][d] : 0.0f;
      if (valid) parts[i][d / 64] |= std::uint64_t{1} << (d % 64);
    }
  const float offsets[] = {-0.65f, 0.0f, 1.3f};
  for (const float *offset : {static_cast<const float *>(nullptr), offsets}) {
    const float *values[] = {zeroed[0].data(), zeroed[1].data(), zeroed[2].data()};
    const std::uint64_t *part_words[] = {parts[0].data(), parts[1].data(), parts[2].data()};
    std::vector<double> blocks(days);
    weights.interpolate_blocks(1, days, values, part_words, offset, blocks.data());
    // The weights of the days added once every station's values are.
    std::vector<double> sums(days, 0.0), weighted(days, 0.0);
    for (std::size_t i = 0; i < 3; ++i)
      weights.add_valid_days(i, days, stored[i].data(), qualities[i].data(), offset ? offset + i : nullptr,
                             weighted.data());
    for (std::size_t i = 0; i < 3; ++i) weights.add_weights(i, days, parts[i].data(), sums.data());
    for (std::size_t d = 0; d < days; ++d)
      EXPECT_EQ(sums[d] > 0 ? weighted[d] / sums[d] : 0.0, blocks[d]) << d << (offset ? " with offsets" : "");
  }
}
