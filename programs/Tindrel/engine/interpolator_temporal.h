#pragma once
// Dated values turned into a value for any date: observation points (days
// since the first date, value), held in order, and step or linear
// interpolation between them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orvex/chronometry/date_clad_32.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"

namespace ORVEX {

class Coordinate : public Item {
public:
  Coordinate(float x, float y) : x(x), y(y) {}
  // By x: -1 smaller, 1 larger, 0 equal (also for an item of another class).
  std::int32_t compare(const Item &other) const override;
  float get_x() const { return x; }
  float get_y() const { return y; }

  float x;
  float y;
};

// The points, in the order added, and the two points that bracket the
// abscissa asked for last.
class Observations : public Bidirectional_list {
public:
  explicit Observations(float initial_value);
  // Deletes the points; both cursors go back to the empty point.
  std::uint32_t delete_all(Item::Filter filter) override;
  // A new point at the tail.
  Coordinate *add_coordinate(float x, float y);
  // Brackets x: lower the last point before x (the first point when none is),
  // upper the point after it; past the last point both are the last point.
  void locate(float x);
  // Whether locate(x) would give the bracket held now.
  bool brackets(float x) const;
  const Coordinate &get_lower() const { return lower ? *lower : empty_point; }
  const Coordinate &get_upper() const { return upper ? *upper : empty_point; }

private:
  Coordinate empty_point;
  std::vector<const Coordinate *> points;  // the list's items in order, not owned
  bool ascending = true;                   // every x at least the one before
  std::size_t lower_index = 0;
  std::size_t upper_index = 0;
  const Coordinate *lower = nullptr;  // none: the empty point
  const Coordinate *upper = nullptr;
};

class Interpolation {
public:
  virtual ~Interpolation() = default;
  virtual float get_value(float x) = 0;
};

class Interpolation_abstract : public virtual Interpolation {
public:
  explicit Interpolation_abstract(Observations &observations) : observations(observations) {}
  // Base: a quiet NaN.
  virtual float interpolate(float y0, float y1, float dx, float offset) const;
  // Before the first point its value, after the last point its value, in
  // between the interpolation of the bracketing pair.
  float get_value(float x) override;

protected:
  Observations &observations;  // not owned
};

class Interpolation_step : public Interpolation_abstract {
public:
  using Interpolation_abstract::Interpolation_abstract;
  float interpolate(float y0, float y1, float dx, float offset) const override;
};

class Interpolation_linear : public Interpolation_abstract {
public:
  using Interpolation_abstract::Interpolation_abstract;
  float interpolate(float y0, float y1, float dx, float offset) const override;
};

class Interpolator_temporal {
public:
  static constexpr int mode_step = 0;
  static constexpr int mode_linear = 1;

  Interpolator_temporal(int mode, float initial_value);
  virtual ~Interpolator_temporal();
  Interpolator_temporal(const Interpolator_temporal &) = delete;
  Interpolator_temporal &operator=(const Interpolator_temporal &) = delete;

  // The value for the date; the initial value without points or without an
  // interpolation for the mode. Days before the first date count backwards
  // from it, so they take the first point's value. The flag is not used.
  virtual float get_value_at(const Date_const &date, bool flag);
  // False (the pair dropped) for a date before the first date ever added.
  virtual bool add_observation(const Date_const &date, float value);
  virtual bool set_reference_date(const Date_const &date);

protected:
  std::unique_ptr<Date_clad_32> reference_date;
  std::optional<std::int32_t> queried_date;  // none before the first question
  float last_value;
  Observations observations;
  std::unique_ptr<Interpolation_step> step_interpolation;
  std::unique_ptr<Interpolation_linear> linear_interpolation;
  Interpolation *active_interpolation = nullptr;
};

}  // namespace ORVEX
