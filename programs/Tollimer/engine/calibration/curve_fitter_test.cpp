// The Gauss-Newton fitters of the leaf-area curve and the biomass/leaf-area
// calibration: exact points, noisy points against scipy's curve_fit,
// singular systems, and the crop parameters the calibration changes.
#include "programs/Tollimer/engine/calibration/curve_fitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tollimer/engine/calibration/crop_calibration.h"

namespace {

namespace fs = std::filesystem;
using Tollimer::Crop_calibration;
using Mode = Crop_calibration::Parameters::Biomass_LAI_calibration_mode_labeled;

// The fitters' formula without the case for a zero denominator, which the positive B and P used
// here never reach.
float curve(float B, float S, float P) { return S * B / (P * B + 1); }

// In kg/m2, and paired by index with the noise factors of the scipy comparison, so both lists need
// the same length.
const std::vector<float> biomass_kg_m2 = {0.05f, 0.1f, 0.2f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f};

TEST(Non_linear_curve_fitter, ExactPointsKeepTheirParametersAndConvergeAtOnce) {
  Tollimer::Non_linear_curve_fitter_SLA_and_stem_leaf both(3);
  // The first argument is the parameter held fixed, P = 2 here and S = 20 for the next fitter,
  // matching the curve the points are taken from.
  Tollimer::Non_linear_curve_fitter_SLA SLA(2, 3);
  Tollimer::Non_linear_curve_fitter_stem_leaf stem_leaf(20, 3);
  for (const float B : {0.1f, 0.3f, 0.7f}) {
    for (ORVEX::Non_linear_curve_fitter *fitter :
         std::initializer_list<ORVEX::Non_linear_curve_fitter *>{&both, &SLA, &stem_leaf})
      EXPECT_TRUE(fitter->add_point(B, curve(B, 20, 2)));
  }
  float S = 0, P = 0;
  EXPECT_TRUE(both.fit(20, 2, S, P));
  // The residuals are already about 0 at the true parameters, so the first step is below the
  // tolerance and no second pass is made.
  EXPECT_EQ(both.passes, 1);
  EXPECT_NEAR(S, 20, 20 * 1e-5);
  EXPECT_NEAR(P, 2, 2 * 1e-5);
  EXPECT_TRUE(SLA.fit(20, S));
  EXPECT_NEAR(S, 20, 20 * 1e-5);
  EXPECT_TRUE(stem_leaf.fit(2, P));
  EXPECT_NEAR(P, 2, 2 * 1e-5);
  // From other starting values the exact parameters are found again.
  EXPECT_TRUE(both.fit(15, 1, S, P));
  // The bound is wider than above because the fit now has to travel from 15 and 1, in float32 and
  // with numerical derivatives.
  EXPECT_NEAR(S, 20, 0.01);
  EXPECT_NEAR(P, 2, 0.01);
}

TEST(Non_linear_curve_fitter, WithoutAUsableSystemNothingMovesAndTheFitFailsAfter101Passes) {
  // No points: every sum is 0. One point: the two-parameter system is
  // singular (up to rounding).
  Tollimer::Non_linear_curve_fitter_SLA_and_stem_leaf none(1);
  float S = 0, P = 0;
  EXPECT_FALSE(none.fit(20, 2, S, P));
  // The pass is counted before it is compared with <=, so the default limit of 100 lets 101 passes
  // run.
  EXPECT_EQ(none.passes, 101);
  // Exact equality holds because without points no derivative is taken, and so the parameters are
  // never scaled up and down.
  EXPECT_EQ(S, 20);
  EXPECT_EQ(P, 2);
  Tollimer::Non_linear_curve_fitter_SLA one_parameter(2, 1);
  EXPECT_FALSE(one_parameter.fit(22, S));
  EXPECT_EQ(one_parameter.passes, 101);
  EXPECT_EQ(S, 22);

  Tollimer::Non_linear_curve_fitter_SLA_and_stem_leaf single(1);
  // The curve at 20 and 2 gives 3.75 for this biomass, so the residual is about -1.75. The
  // parameters must stay because of the singular system, not because the point already fits.
  single.add_point(0.3f, 2.0f);
  EXPECT_FALSE(single.fit(20, 2, S, P));
  EXPECT_EQ(single.passes, 101);
  // Each pass scales the parameters by 1.02 and back for the derivatives, which may leave
  // rounding, so this is a near comparison where the case without points is exact.
  EXPECT_NEAR(S, 20, 1e-3);
  EXPECT_NEAR(P, 2, 1e-3);
}

TEST(Non_linear_curve_fitter, AStartValueOfZeroEndsTheFitWithNumbers) {
  Tollimer::Non_linear_curve_fitter_SLA_and_stem_leaf both(3);
  for (const float B : {0.1f, 0.3f, 0.7f}) both.add_point(B, curve(B, 20, 2));
  float S = 1, P = 1;
  // Either parameter being 0 ends the fit before its first pass. The results are still written, so
  // S changes from its initial 1 to the start value 0.
  EXPECT_FALSE(both.fit(0, 2, S, P));
  EXPECT_TRUE(std::isfinite(S) && std::isfinite(P));
  EXPECT_EQ(S, 0);
  Tollimer::Non_linear_curve_fitter_stem_leaf stem_leaf(20, 3);
  stem_leaf.add_point(0.3f, 3);
  EXPECT_FALSE(stem_leaf.fit(0, P));
  EXPECT_EQ(P, 0);
}

// Noisy points: scipy's curve_fit of the same model from the same start.
TEST(Non_linear_curve_fitter, NoisyPointsGiveWhatScipyCurveFitGives) {
  // Relative errors: each point is multiplied by 1 + noise, so the values lie between 8 % below
  // and 9 % above the curve.
  const std::vector<float> noise = {0.04f, -0.06f, 0.09f, -0.03f, -0.08f, 0.05f, 0.02f, -0.04f};
  std::vector<float> GAI;
  for (std::size_t i = 0; i < biomass_kg_m2.size(); ++i) GAI.push_back(curve(biomass_kg_m2[i], 22, 3) * (1 + noise[i]));

  test_support::Temporary_folder folder;
  std::ostringstream script;
  script << "import numpy, scipy.optimize\n"
            "x = numpy.array([";
  for (const float B : biomass_kg_m2) script << B << ",";
  script << "])\ny = numpy.array([";
  // Nine significant digits are enough for a float32 to be read back unchanged, so scipy fits the
  // same leaf areas as the fitters. The biomass values above are short decimals that the default
  // precision prints in full.
  for (const float g : GAI) script.precision(9), script << g << ",";
  script << "])\n"
            "f = lambda b, s, p: s * b / (p * b + 1)\n"
            "(s, p), _ = scipy.optimize.curve_fit(f, x, y, p0=[20, 2])\n"
            "print(repr(s), repr(p))\n"
            "(s1,), _ = scipy.optimize.curve_fit(lambda b, s: f(b, s, 2.5), x, y, p0=[20])\n"
            "(p1,), _ = scipy.optimize.curve_fit(lambda b, p: f(b, 21, p), x, y, p0=[2])\n"
            "print(repr(s1), repr(p1))\n";
  const std::string path = folder.write("fit.py", script.str());
  const test_support::Program_output run = test_support::run_program({"/usr/bin/python3", path});
  // An assertion and not an expectation: without the script's output the references would stay 0
  // and the comparisons below would mean nothing.
  ASSERT_EQ(run.status, 0) << "python3-scipy is needed (scripts/install-deps)";
  std::istringstream out(run.output);
  double S_ref = 0, P_ref = 0, S1_ref = 0, P1_ref = 0;
  // The order follows the script's two print lines: S and P fitted together, then S alone with P =
  // 2.5, then P alone with S = 21.
  out >> S_ref >> P_ref >> S1_ref >> P1_ref;

  Tollimer::Non_linear_curve_fitter_SLA_and_stem_leaf both(8);
  // The fixed values 2.5 and 21 and the start values 20 and 2 repeat those in the script, and have
  // to be changed together with it.
  Tollimer::Non_linear_curve_fitter_SLA SLA(2.5f, 8);
  Tollimer::Non_linear_curve_fitter_stem_leaf stem_leaf(21, 8);
  for (std::size_t i = 0; i < GAI.size(); ++i) {
    both.add_point(biomass_kg_m2[i], GAI[i]);
    SLA.add_point(biomass_kg_m2[i], GAI[i]);
    stem_leaf.add_point(biomass_kg_m2[i], GAI[i]);
  }
  float S = 0, P = 0;
  EXPECT_TRUE(both.fit(20, 2, S, P));
  // The bound is relative, one part in a thousand, as the fitters work in float32 while scipy
  // works in double precision.
  EXPECT_NEAR(S, S_ref, std::fabs(S_ref) * 1e-3);
  EXPECT_NEAR(P, P_ref, std::fabs(P_ref) * 1e-3);
  EXPECT_TRUE(SLA.fit(20, S));
  EXPECT_NEAR(S, S1_ref, std::fabs(S1_ref) * 1e-3);
  EXPECT_TRUE(stem_leaf.fit(2, P));
  EXPECT_NEAR(P, P1_ref, std::fabs(P1_ref) * 1e-3);
}

class Biomass_LAI_calibration : public ::testing::Test {
protected:
  void SetUp() override {
    // The working directory belongs to the whole process, so it is remembered here and put back in
    // TearDown for the tests that follow.
    previous = fs::current_path();
    fs::current_path(folder.path());
  }
  void TearDown() override { fs::current_path(previous); }
  // Observations in kg/ha on the curve of S and P.
  void observe(float S, float P) {
    // Raised before each use, so the four points fall on days 160, 170, 180 and 190.
    int16_t day = 150;
    for (const float B : {0.05f, 0.2f, 0.4f, 0.7f}) {
      // The factor 10000 turns kg/m2 into kg/ha, so 0.05 is stored as 500. The curve itself is
      // still evaluated in kg/m2, so the expected parameters come out only if the calibration
      // converts back.
      record.active_growth_observations.append(
          new Crop_calibration::Biomass_GAI_point(2001, static_cast<uint16_t>(day += 10), B * 10000, curve(B, S, P)));
    }
  }
  test_support::Temporary_folder folder;
  fs::path previous;
  Crop_calibration::Parameters record;
};

TEST_F(Biomass_LAI_calibration, EachModeFitsItsParametersFromKgPerHa) {
  const struct {
    // In the single-parameter modes the other parameter starts at its true value, since it is held
    // fixed and the points could not be matched otherwise. Without calibration the expected values
    // are the start values.
    int32_t mode;
    float start_S, start_P, S, P;
  } cases[] = {
      {Mode::only_SLA, 15, 2, 20, 2},
      {Mode::only_SLP, 20, 3.5f, 20, 2},
      {Mode::both_SLA_SLP, 17, 2.5f, 20, 2},
      {Mode::no_calibration, 17, 2.5f, 17, 2.5f},
  };
  for (const auto &c : cases) {
    // The record is shared by all cases, so the points, both parameters and the mode are set anew
    // each time.
    record.active_growth_observations.delete_all_items();
    observe(20, 2);
    record.canopy_growth_LAI_based.specific_leaf_area = c.start_S;
    record.canopy_growth_LAI_based.stem_leaf_partition = c.start_P;
    record.biomass_LAI_calibration_mode.set(c.mode);
    Crop_calibration calibration(record);
    calibration.calibrate_biomass_LAI();
    // The results are read from the record, which the calibration was built on and writes its
    // fitted parameters to.
    EXPECT_NEAR(record.canopy_growth_LAI_based.specific_leaf_area, c.S, 0.01) << c.mode;
    EXPECT_NEAR(record.canopy_growth_LAI_based.stem_leaf_partition, c.P, 0.01) << c.mode;
  }
}

TEST_F(Biomass_LAI_calibration, WithoutObservationsTheCropKeepsItsValues) {
  // The stored observation is far off this curve: 3000 kg/ha is 0.3 kg/m2, where 20 and 2 give a
  // leaf area of 3.75 and not 9. Fitting it would show as a changed parameter.
  record.canopy_growth_LAI_based.specific_leaf_area = 20;
  record.canopy_growth_LAI_based.stem_leaf_partition = 2;
  // The stored observations are not the ones the fit uses.
  record.observations.append(new Crop_calibration::Biomass_GAI_point(2001, 160, 3000, 9));
  Crop_calibration calibration(record);
  calibration.calibrate_biomass_LAI();
  EXPECT_EQ(record.canopy_growth_LAI_based.specific_leaf_area, 20);
  EXPECT_EQ(record.canopy_growth_LAI_based.stem_leaf_partition, 2);
}

}  // namespace
