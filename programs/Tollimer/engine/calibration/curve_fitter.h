#pragma once
// Gauss-Newton least-squares fitters of one or two parameters of a curve
// y = f(x, ...) with numerical derivatives, in float32 as the calibrator has
// always computed them, and the three fitters of the canopy's leaf-area
// curve GAI = S x B / (P x B + 1) (B canopy biomass in kg/m2, S specific
// leaf area, P stem/leaf partition).

#include <cstdint>

#include "orvex/container/dynamic_array.h"

namespace ORVEX {

class Non_linear_curve_fitter {
public:
  // The initial size and the growth step of both point arrays.
  Non_linear_curve_fitter(uint32_t initial_size, int32_t growth_step);
  virtual ~Non_linear_curve_fitter();
  Non_linear_curve_fitter(const Non_linear_curve_fitter &) = delete;
  Non_linear_curve_fitter &operator=(const Non_linear_curve_fitter &) = delete;

  // Appends a point; false when a value could not be stored.
  bool add_point(float x_value, float y_value);

  Dynamic_array<float> *x_values;
  Dynamic_array<float> *y_values;
  Dynamic_array<float> *x;  // the arrays the fit reads
  Dynamic_array<float> *y;
  uint16_t max_iterations = 100;
  float tolerance = 1e-5f;  // limit of the relative parameter change
  uint16_t passes = 0;      // made by the last fit

protected:
  // The number of points: the smaller of the two arrays' lengths.
  uint32_t point_count() const;
};

class Non_linear_curve_fitter_1 : public Non_linear_curve_fitter {
public:
  using Non_linear_curve_fitter::Non_linear_curve_fitter;
  virtual float evaluate(float x_value, float p) = 0;
  // Fits the parameter from p; true when the relative change fell below
  // the tolerance. The result is the last value reached either way.
  bool fit(float p, float &result);
};

class Non_linear_curve_fitter_2 : public Non_linear_curve_fitter {
public:
  using Non_linear_curve_fitter::Non_linear_curve_fitter;
  virtual float evaluate(float x_value, float a, float b) = 0;
  bool fit(float a, float b, float &a_result, float &b_result);
};

}  // namespace ORVEX

namespace Tollimer {

// Fits S with P fixed.
class Non_linear_curve_fitter_SLA : public ORVEX::Non_linear_curve_fitter_1 {
public:
  Non_linear_curve_fitter_SLA(float P, int32_t growth_step)
      : Non_linear_curve_fitter_1(0, growth_step), fixed_value(P) {}
  float evaluate(float x_value, float S) override { return model(x_value, S); }
  virtual float model(float x_value, float S);
  float fixed_value;
};

// Fits P with S fixed.
class Non_linear_curve_fitter_stem_leaf : public ORVEX::Non_linear_curve_fitter_1 {
public:
  Non_linear_curve_fitter_stem_leaf(float S, int32_t growth_step)
      : Non_linear_curve_fitter_1(0, growth_step), fixed_value(S) {}
  float evaluate(float x_value, float P) override { return model(x_value, P); }
  virtual float model(float x_value, float P);
  float fixed_value;
};

// Fits S and P.
class Non_linear_curve_fitter_SLA_and_stem_leaf : public ORVEX::Non_linear_curve_fitter_2 {
public:
  explicit Non_linear_curve_fitter_SLA_and_stem_leaf(int32_t growth_step) : Non_linear_curve_fitter_2(0, growth_step) {}
  float evaluate(float x_value, float S, float P) override { return model(x_value, S, P); }
  virtual float model(float x_value, float S, float P);
};

}  // namespace Tollimer
