/*
 * Computes the standard normal distribution function and its inverse from rational approximations.
 * The forward function scales |x| by 1/sqrt(2) and picks one of three formulas by size: erf near
 * zero, and two forms of erfc further out. The inverse makes a first estimate from a central or a
 * tail formula and corrects it once with the forward function, so a change in the forward one also
 * moves the inverse.
 */
#include "orvex/numeric/normal_distribution.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace ORVEX {

namespace {

// exp(-y * y), split so that the square loses no precision for large y.
double exp_minus_square(double y) {
  // The head is a multiple of 1/16, short enough to square exactly over the range that matters,
  // and the rest is y*y - head*head in factored form. For y = 3.3 the head is 3.25, and 10.5625 +
  // 0.05 * 6.55 = 10.89.
  const double head = std::trunc(y * 16.0) / 16.0;
  const double rest = (y - head) * (y + head);
  return std::exp(-head * head) * std::exp(-rest);
}

// erfc(y) for y > 0.46875.
double erfc_tail(double y) {
  if (y <= 4.0) {
    static constexpr double c[9] = {5.64188496988670089e-1, 8.88314979438837594e00, 6.61191906371416295e01,
                                    2.98635138197400131e02, 8.81952221241769090e02, 1.71204761263407058e03,
                                    2.05107837782607147e03, 1.23033935479799725e03, 2.15311535474403846e-8};
    static constexpr double d[8] = {1.57449261107098347e01, 1.17693950891312499e02, 5.37181101862009858e02,
                                    1.62138957456669019e03, 3.29079923573345963e03, 4.36261909014324716e03,
                                    3.43936767414372164e03, 1.23033935480374942e03};
    // The coefficients are not stored in order of degree: c[8] leads, c[0] to c[6] follow in the
    // loop, and c[7] is the constant term. Reordering the array would change the polynomial.
    double numerator = c[8] * y, denominator = y;
    for (int i = 0; i < 7; ++i) {
      numerator = (numerator + c[i]) * y;
      denominator = (denominator + d[i]) * y;
    }
    return exp_minus_square(y) * (numerator + c[7]) / (denominator + d[7]);
  }
  static constexpr double p[6] = {3.05326634961232344e-1, 3.60344899949804439e-1, 1.25781726111229246e-1,
                                  1.60837851487422766e-2, 6.58749161529837803e-4, 1.63153871373020978e-2};
  static constexpr double q[5] = {2.56852019228982242e00, 1.87295284992346725e00, 5.27905102951428412e-1,
                                  6.05183413124413191e-2, 2.33520497626869185e-3};
  // For large y the polynomials run in 1/y^2, which stays small (at most 1/16 here).
  const double inverse_square = 1.0 / (y * y);
  double numerator = p[5] * inverse_square, denominator = inverse_square;
  for (int i = 0; i < 4; ++i) {
    numerator = (numerator + p[i]) * inverse_square;
    denominator = (denominator + q[i]) * inverse_square;
  }
  const double ratio = inverse_square * (numerator + p[4]) / (denominator + q[4]);
  // The leading term is exp(-y*y) / (y * sqrt(pi)), the known limit form of erfc; ratio is the
  // correction to it, which fades as y grows.
  return exp_minus_square(y) * (std::numbers::inv_sqrtpi - ratio) / y;
}

}  // namespace

double cumulative_normal(double x) {
  if (std::isnan(x)) return x;
  // Phi(x) is erfc(-x / sqrt(2)) / 2, hence the scaling. The switch at 0.46875 lies at |x| of
  // about 0.663, the one at 4 at about 5.657.
  const double y = std::fabs(x) / std::numbers::sqrt2;
  if (y <= 0.46875) {
    static constexpr double a[5] = {3.16112374387056560e00, 1.13864154151050156e02, 3.77485237685302021e02,
                                    3.20937758913846947e03, 1.85777706184603153e-1};
    static constexpr double b[4] = {2.36012909523441209e01, 2.44024637934444173e02, 1.28261652607737228e03,
                                    2.84423683343917062e03};
    const double square = y * y;
    double numerator = a[4] * square, denominator = square;
    for (int i = 0; i < 3; ++i) {
      numerator = (numerator + a[i]) * square;
      denominator = (denominator + b[i]) * square;
    }
    const double erf = y * (numerator + a[3]) / (denominator + b[3]);
    return x < 0 ? 0.5 - 0.5 * erf : 0.5 + 0.5 * erf;
  }
  // Infinity has to leave here: in exp_minus_square, y - head would be infinity minus infinity, a
  // NaN.
  if (std::isinf(y)) return x < 0 ? 0.0 : 1.0;
  const double tail = 0.5 * erfc_tail(y);
  // The lower tail is returned directly, since forming it as a difference from 1 would destroy its
  // digits: at x = -8 it is about 6e-16, only a few steps of a double near 1.
  return x < 0 ? tail : 1.0 - tail;
}

double inverse_cumulative_normal(double p) {
  if (std::isnan(p)) return p;
  if (p <= 0.0) return -std::numeric_limits<double>::infinity();
  if (p >= 1.0) return std::numeric_limits<double>::infinity();
  static constexpr double a[6] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                  1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[5] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                  6.680131188771972e+01, -1.328068155288572e+01};
  static constexpr double c[6] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                  -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr double d[4] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                  3.754408661907416e+00};
  // The lower half; the upper half by symmetry.
  const double lower = p > 0.5 ? 1.0 - p : p;
  double x;
  if (lower > 0.02425) {
    // q is 0 at p = 0.5 and multiplies the numerator, so the median comes out as exactly 0.
    const double q = lower - 0.5;
    const double r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
  } else {
    // lower is above 0 and at most 0.02425 here, so the logarithm is finite and negative and the
    // root is real; 0.02 gives q of about 2.797.
    const double q = std::sqrt(-2.0 * std::log(lower));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
  }
  // One Halley step on Phi(x) = lower.
  const double e = (cumulative_normal(x) - lower) * std::sqrt(2.0 * std::numbers::pi) * std::exp(x * x / 2.0);
  x -= e / (1.0 + x * e / 2.0);
  return p > 0.5 ? -x : x;
}

}  // namespace ORVEX
