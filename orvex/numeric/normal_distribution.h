#pragma once
// The standard normal distribution: its distribution function and its
// quantile function, as used by the crop's hydrothermal emergence.

namespace ORVEX {

// Phi(x), by Cody's rational approximations of the error function.
double cumulative_normal(double x);
// The x for which Phi(x) = p: Acklam's approximation refined by one Halley
// step. p at or below 0 gives minus infinity, at or above 1 plus infinity,
// a p that is not a number gives not a number.
double inverse_cumulative_normal(double p);

}  // namespace ORVEX
