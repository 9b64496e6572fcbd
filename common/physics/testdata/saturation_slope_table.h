#pragma once
// The slope Δ of the saturation vapour pressure curve over water, in kPa/°C,
// as FAO Irrigation and Drainage Paper 56 tabulates it (Annex 2, Table 2.4),
// to three decimals: the tests of every function of Δ compare with it within
// 0.0005.

namespace test_support {

struct Saturation_slope_row {
  double temperature;  // °C
  double slope;        // kPa/°C
};

inline constexpr Saturation_slope_row saturation_slope_table[] = {
    {1.0, 0.047},  {5.0, 0.061},  {10.0, 0.082}, {15.0, 0.110}, {20.0, 0.145}, {21.5, 0.157},
    {25.0, 0.189}, {30.0, 0.243}, {35.0, 0.311}, {40.0, 0.393}, {45.0, 0.493}, {48.5, 0.574},
};

inline constexpr double saturation_slope_tolerance = 0.0005;

}  // namespace test_support
