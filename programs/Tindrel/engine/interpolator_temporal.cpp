/*
 * Turns a date into a float offset in days from a reference date and evaluates the dated points
 * there. The points are kept twice, as items of the owning list and as an array of pointers in the
 * same order, and a cursor remembers the bracketing pair so that consecutive dates rarely need a
 * new search. The interpolations share the interpolator's points by reference and differ only in
 * how they combine a pair.
 */
#include "programs/Tindrel/engine/interpolator_temporal.h"

#include <limits>

namespace ORVEX {

std::int32_t Coordinate::compare(const Item &other) const {
  const auto *point = dynamic_cast<const Coordinate *>(&other);
  if (!point) return 0;
  if (x < point->x) return -1;
  if (x > point->x) return 1;
  return 0;
}

Observations::Observations(float initial_value)
    : Bidirectional_list(false, true), empty_point(-99999.0f, initial_value) {}

std::uint32_t Observations::delete_all(Item::Filter filter) {
  const std::uint32_t deleted = Bidirectional_list::delete_all(filter);
  // The base call may have freed items that these pointers refer to, so the array, the order flag
  // and the cursor are all rebuilt from what the filter left.
  points.clear();
  const auto it = iterator();
  for (Item *item = it->first(); item; item = it->next()) points.push_back(static_cast<const Coordinate *>(item));
  ascending = true;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i]->x < points[i - 1]->x) ascending = false;
  lower = upper = nullptr;
  lower_index = upper_index = 0;
  return deleted;
}

Coordinate *Observations::add_coordinate(float x, float y) {
  auto *point = new Coordinate(x, y);
  append(point);
  if (!points.empty() && x < points.back()->x) ascending = false;
  points.push_back(point);
  return point;
}

void Observations::locate(float x) {
  if (points.empty()) {
    lower = upper = nullptr;
    return;
  }
  // With points at 0 and 31, x = 31 keeps the pair (0, 31) because the comparison is strict, while
  // x = 32 makes both cursors the point at 31.
  std::size_t l = 0;
  std::size_t u = 1;
  while (u < points.size() && points[u]->x < x) l = u++;
  if (u >= points.size()) u = l;
  lower_index = l;
  upper_index = u;
  lower = points[l];
  upper = points[u];
}

bool Observations::brackets(float x) const {
  if (points.empty()) return true;
  // For unordered points the scan stops at the first one not before x, which a test of the held
  // pair cannot reproduce, so they are searched every time.
  if (!lower || !ascending) return false;
  const bool left = lower_index == 0 || lower->x < x;
  // Appending a point makes this false for a cursor parked at the old end, which forces a new
  // search.
  const bool past_end = lower_index == upper_index && upper_index == points.size() - 1;
  const bool right = x <= upper->x || past_end;
  // Before the last point the upper one must be the next point.
  return left && right && (past_end || upper_index == lower_index + 1);
}

float Interpolation_abstract::interpolate(float, float, float, float) const {
  return std::numeric_limits<float>::quiet_NaN();
}

float Interpolation_abstract::get_value(float x) {
  if (!observations.brackets(x)) observations.locate(x);
  const Coordinate &lower = observations.get_lower();
  const Coordinate &upper = observations.get_upper();
  if (x < lower.x) return lower.y;
  if (x > upper.x) return upper.y;
  return interpolate(lower.y, upper.y, upper.x - lower.x, x - lower.x);
}

float Interpolation_step::interpolate(float y0, float, float, float) const { return y0; }

float Interpolation_linear::interpolate(float y0, float y1, float dx, float offset) const {
  // A single point, or two points on one date, gives a zero distance. Otherwise values 1 and 3 ten
  // days apart give 1 + 2 * 4 / 10 = 1.8 at offset 4.
  if (dx == 0) return y0;
  return y0 + (y1 - y0) * offset / dx;
}

Interpolator_temporal::Interpolator_temporal(int mode, float initial_value)
    : last_value(initial_value), observations(initial_value) {
  if (mode == mode_step) {
    step_interpolation = std::make_unique<Interpolation_step>(observations);
    active_interpolation = step_interpolation.get();
  } else if (mode == mode_linear) {
    linear_interpolation = std::make_unique<Interpolation_linear>(observations);
    active_interpolation = linear_interpolation.get();
  }
}

Interpolator_temporal::~Interpolator_temporal() = default;

bool Interpolator_temporal::set_reference_date(const Date_const &date) {
  reference_date = std::make_unique<Date_clad_32>(date.get_date32());
  return true;
}

bool Interpolator_temporal::add_observation(const Date_const &date, float value) {
  // The first date added becomes offset 0 unless a reference date was set before.
  if (!reference_date) set_reference_date(date);
  if (date.get_date32() < reference_date->get_date32()) return false;
  const auto x = static_cast<float>(reference_date->days_to(date));
  observations.add_coordinate(x, value);
  return true;
}

float Interpolator_temporal::get_value_at(const Date_const &date, bool) {
  const std::int32_t asked = date.get_date32();
  if (queried_date != asked && reference_date && active_interpolation) {
    queried_date = asked;
    const auto x = static_cast<float>(reference_date->days_to(date));
    last_value = active_interpolation->get_value(x);
  }
  return last_value;
}

}  // namespace ORVEX
