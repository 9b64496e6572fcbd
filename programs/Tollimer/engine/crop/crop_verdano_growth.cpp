// The crop's biomass production of a day and its water uptake step.
#include <algorithm>
#include <cmath>

#include "programs/Tollimer/engine/crop/crop_verdano.h"
#include "programs/Tollimer/engine/crop/soil_water_uptake.h"

namespace Tollimer {

namespace {
// Turns the day's light, warmth and transpiration into biomass. The attainable growth is the
// smaller of a radiation limit and a transpiration limit, and the water step then scales it by the
// share of potential transpiration that was really taken up. The methods meet through the crop's
// members: potential transpiration, reference ET and the daytime deficit must be current before
// attainable_growth, and attainable and water_uptake before water_limited_growth.
enum TUE_equation : int32_t { Tanner_Sinclair = 0, water_productivity = 1, TUE_curve = 2 };
}

double Crop_Verdano::get_biomass_transpiration_coef(bool after_change) const {
  return parameters->get_biomass_transpiration_coef(after_change);
}

double Crop_Verdano::attainable_growth(double mean_temperature, double solar_radiation) {
  const double limit = parameters->early_growth_limit_temp, base = parameters->thermal_time.base_temp;
  double fT = 1e-8;
  // With base 5 and limit 15, a mean of 10 gives fT 0.5. A limit at or below the base leaves the
  // tiny starting value, so growth nearly stops unless the fruit model sets fT to 1.
  if (limit > base) {
    if (mean_temperature < base)
      fT = 1e-8;
    else if (mean_temperature > limit)
      fT = 1;
    else
      fT = (mean_temperature - base) / (limit - base);
  }
  fT = std::min(fT, 1.0);
  if (fT <= 0.01) fT = 1e-8;
  if (is_fruit_model()) fT = 1;
  temperature_limitation = fT;

  // Crops without senescence use the after-change coefficients from the start, whatever their
  // thermal time.
  const bool after_change = !senesces() || thermal_time.get_accumulated(false) > phenology.WUE_change;
  const double LAI = get_LAI();
  double radiation_limited;
  if (parameters->max_RUE_mode.get() == crop_labels::photosynthetically_active_radiation) {
    intercepted_radiation = solar_radiation * 0.5 * canopy->interception_fraction(LAI, true, true);
    radiation_limited = parameters->light_to_biomass * intercepted_radiation;
  } else {
    intercepted_radiation = solar_radiation * canopy->interception_fraction(LAI, false, true);
    radiation_limited = parameters->RUE_max * 0.001 * intercepted_radiation;
  }
  intercepted_radiation_sum[0] += intercepted_radiation;
  intercepted_radiation_sum[1] += intercepted_radiation;
  const double Q = radiation_limited * fT;

  const double Dd = vapor_pressure_deficit_daytime;
  daytime_deficit_statistic.append(static_cast<float>(Dd));
  const double Tp_mm = potential_transpiration * 1000;
  double Gt = 0;
  switch (parameters->TUE_equation.get()) {
    case Tanner_Sinclair:
      if (Dd > 0) Gt = Tp_mm * parameters->get_biomass_transpiration_coef(after_change) * 0.001 / Dd;
      break;
    case water_productivity:
      // No reference evapotranspiration: no transpiration-limited growth.
      if (reference_ET > 0)
        Gt = Tp_mm * parameters->get_water_productivity(after_change) * 0.001 / (reference_ET * 1000);
      break;
    case TUE_curve:
      if (Dd > 0)
        Gt =
            Tp_mm * parameters->get_TUE_at_1pKa_VPD(after_change) * 0.001 * std::pow(Dd, -parameters->TUE_scaling_coef);
      break;
    default:
      break;
  }
  // A zero limit, as on a day without vapor pressure deficit, becomes a trace of growth instead of
  // none.
  if (Gt == 0) Gt = 1e-5;
  double growth = Q < Gt ? Q : Gt;
  if (parameters->is_perennial()) {
    // The first season is not adjusted, and seasons past the fifth keep using entry 5.
    const int n = std::clamp<int>(season_number, 1, 5);
    if (n >= 2) growth *= parameters->season_adjustment[n];
  }
  // Records 1 when transpiration was the tighter limit, since temperature then did not hold growth
  // back.
  temperature_limitation_statistic.append(static_cast<float>(Q >= Gt ? 1.0 : fT));
  return growth;
}

// Attainable 0.02 with uptake 0.003 of a potential 0.004 gives growth 0.015 and a stress factor of
// 0.75, where 1 means no stress. Without potential transpiration growth is 0 and
// growth_for_expansion keeps the caller's value.
double Crop_Verdano::water_limited_growth(double &growth_for_expansion) {
  double growth = 0;
  if (potential_transpiration > 0) {
    growth = attainable * water_uptake / potential_transpiration;
    const double stops = parameters->LWP_stops_canopy_expansion, reduces = parameters->LWP_reduces_canopy_expansion;
    const double leaf_potential = transpiration->get_leaf_water_potential();
    // Equal limits: expansion stops below them.
    canopy_expansion_factor = reduces != stops ? std::clamp((leaf_potential - stops) / (reduces - stops), 0.0, 1.0)
                                               : (leaf_potential >= reduces ? 1.0 : 0.0);
    growth_for_expansion = growth * canopy_expansion_factor;
  }
  water_stress_factor = attainable > 1e-6 ? growth / attainable : 1.0;
  return growth;
}

double Crop_Verdano::take_up_water(double potential, Soil_interface *soil_now) {
  Layer_values uptake{};
  const int32_t layers = soil_now ? std::clamp(soil_now->get_layers().get_number_layers(), 0, max_soil_layers) : 0;
  if (stage_code <= stage::preemergence || stage_code > stage::maturity) {
    actual_transpiration = water_uptake = 0;
  } else {
    if (soil_now) {
      Layer_values potentials{};
      for (int32_t layer = 0; layer <= layers; ++layer) potentials[layer] = soil_now->get_water_potential(layer);
      // Without a vital root (a dormant one) no layer holds roots.
      static const Layer_values no_roots{};
      const Layer_values *fractions = get_root_fractions();
      actual_transpiration = transpiration->take_up(potential, get_interception_fraction(),
                                                    fractions ? *fractions : no_roots, layers, potentials, uptake);
    } else {
      actual_transpiration = potential;
    }
    water_uptake = std::max(actual_transpiration, 0.0);
  }
  // Appended before the soil answers, so the stress index reflects the uptake asked for, not the
  // amount extracted. No demand counts as unstressed.
  transpiration_ratio.append(static_cast<float>(potential > 0 ? water_uptake / potential : 1.0));
  if (soil_now) {
    // The soil's answer replaces both values. This also runs outside the growing stages, with zero
    // uptake in each layer.
    actual_transpiration = water_uptake = soil_now->extract_water(uptake, 2);
  }
  return water_uptake;
}

}  // namespace Tollimer
