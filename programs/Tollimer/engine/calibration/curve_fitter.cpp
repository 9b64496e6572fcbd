/*
 * Fits one or two curve parameters to stored points by repeating a linearised least-squares step
 * until the parameters nearly stop moving. The points go in first through add_point; fit then
 * calls the virtual evaluate at each point for the residual and, through derivative, for the
 * slopes, and sums both into the normal equations. The Tollimer classes supply the curve: their
 * model methods end in leaf_area_curve and differ in which of S and P comes from fixed_value.
 */
#include "programs/Tollimer/engine/calibration/curve_fitter.h"

#include <algorithm>
#include <cmath>

namespace ORVEX {

namespace {

// The central difference of f around the parameter, which is left at its
// value at the start up to float32 rounding (as the fit has always done).
template <typename Evaluate>
float derivative(float &parameter, Evaluate &&evaluate) {
  // The parameter is changed in place because evaluate reads it through the caller's reference.
  // From 20 it goes to 20.4, then 19.6, then back to 20, and the difference is divided by the
  // distance, 0.8.
  parameter = static_cast<float>(parameter * 1.02);
  const float plus = evaluate();
  parameter = static_cast<float>(parameter * 0.9607843137254901);
  const float minus = evaluate();
  parameter = static_cast<float>(parameter * 1.0204081632653061);
  return (plus - minus) / (0.04f * parameter);
}

// NaN fails both comparisons and so counts as not singular; the finite checks in the fits then
// stop on it.
bool is_singular(float value) { return value < 1e-6f && value > -1e-6f; }

}  // namespace

Non_linear_curve_fitter::Non_linear_curve_fitter(uint32_t initial_size, int32_t growth_step)
    : x_values(new Dynamic_array<float>(initial_size, growth_step)),
      y_values(new Dynamic_array<float>(initial_size, growth_step)),
      x(x_values),
      y(y_values) {}

Non_linear_curve_fitter::~Non_linear_curve_fitter() {
  // x and y are further pointers, by default to these same arrays, so they are not deleted.
  delete x_values;
  delete y_values;
}

bool Non_linear_curve_fitter::add_point(float x_value, float y_value) {
  const uint32_t at = x_values->get_count();
  x_values->append(x_value);
  if (x_values->get_count() != at + 1) return false;
  const uint32_t y_at = y_values->get_count();
  y_values->append(y_value);
  return y_values->get_count() == y_at + 1;
}

uint32_t Non_linear_curve_fitter::point_count() const { return std::min(x->get_count(), y->get_count()); }

bool Non_linear_curve_fitter_1::fit(float p, float &result) {
  const uint32_t n = point_count();
  uint16_t pass = 0;
  float relative_change = 1;
  do {
    // A parameter of 0 leaves the derivative undefined: the fit stops there.
    if (p == 0) break;
    float J2_sum = 0, Jr_sum = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const float xi = x->get(i);
      const float r = y->get(i) - evaluate(xi, p);
      const float J = derivative(p, [&] { return evaluate(xi, p); });
      J2_sum += J * J;
      Jr_sum += J * r;
    }
    // A singular sum skips the step but still counts the pass. With no step taken at all,
    // relative_change stays 1 and the loop runs to its limit.
    if (!is_singular(J2_sum)) {
      const float delta = Jr_sum / J2_sum;
      const float next = p + delta;
      // A step to no number ends the fit where it stands.
      if (!std::isfinite(delta) || !std::isfinite(next)) break;
      relative_change = std::fabs(delta / p);
      p = next;
    }
    ++pass;
  } while (pass <= max_iterations && !(relative_change < tolerance));
  passes = pass;
  result = p;
  return relative_change < tolerance;
}

bool Non_linear_curve_fitter_2::fit(float a, float b, float &a_result, float &b_result) {
  const uint32_t n = point_count();
  uint16_t pass = 0;
  float relative_change = 1;
  do {
    if (a == 0 || b == 0) break;
    float Saa = 0, Sab = 0, Sbb = 0, Sar = 0, Sbr = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const float xi = x->get(i);
      const float r = y->get(i) - evaluate(xi, a, b);
      const float Ja = derivative(a, [&] { return evaluate(xi, a, b); });
      const float Jb = derivative(b, [&] { return evaluate(xi, a, b); });
      Saa += Ja * Ja;
      Sab += Ja * Jb;
      Sbb += Jb * Jb;
      Sar += Ja * r;
      Sbr += Jb * r;
    }
    // The 2 x 2 normal equations are solved by Cramer's rule. With a single point Saa * Sbb equals
    // Sab * Sab up to rounding, so no step is taken.
    const float det = Saa * Sbb - Sab * Sab;
    if (!is_singular(det)) {
      const float delta_a = (Sbb * Sar - Sab * Sbr) / det;
      const float delta_b = (Saa * Sbr - Sab * Sar) / det;
      // Both new values are checked before either is stored, so a and b move together or not at
      // all.
      const float next_a = a + delta_a, next_b = b + delta_b;
      if (!std::isfinite(next_a) || !std::isfinite(next_b)) break;
      relative_change = std::fabs(delta_a / a) + std::fabs(delta_b / b);
      a = next_a;
      b = next_b;
    }
    ++pass;
  } while (pass <= max_iterations && !(relative_change < tolerance));
  passes = pass;
  a_result = a;
  b_result = b;
  return relative_change < tolerance;
}

}  // namespace ORVEX

namespace Tollimer {

namespace {

float leaf_area_curve(float B, float S, float P) {
  const float denominator = P * B + 1;
  // For B = 0.3, S = 20 and P = 2 this is 6 / 1.6 = 3.75.
  return denominator == 0 ? 0 : S * B / denominator;
}

}  // namespace

float Non_linear_curve_fitter_SLA::model(float x_value, float S) { return leaf_area_curve(x_value, S, fixed_value); }

float Non_linear_curve_fitter_stem_leaf::model(float x_value, float P) {
  return leaf_area_curve(x_value, fixed_value, P);
}

float Non_linear_curve_fitter_SLA_and_stem_leaf::model(float x_value, float S, float P) {
  return leaf_area_curve(x_value, S, P);
}

}  // namespace Tollimer
