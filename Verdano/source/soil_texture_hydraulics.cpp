/*
 * Fills the gaps in a layer's hydraulic properties from its sand and clay, and records in a status
 * how good each value is. An estimator holds references into the soil record's layer arrays, so
 * its results land directly in the record. Its getters compute on demand and call each other:
 * saturation feeds the conductivity, bulk density corrects the air entry potential, and these with
 * Campbell's b give the curve for the water contents. The record makes the estimators from its
 * user marks and rebuilds them after reading or when layers are inserted or deleted.
 */
#include "Verdano/source/soil_texture_hydraulics.h"

#include <algorithm>
#include <cmath>

namespace {
namespace S = estimate_status;
constexpr float particle_density = 2.65f;  // g/cm3
}  // namespace

// Only binds the references and sets the statuses; nothing is estimated yet. The floats must
// outlive the object, and a mark changed later does not reach the statuses by itself.
Soil_texture_hydraulics::Soil_texture_hydraulics(float &sand_, float &clay_, float &silt_, float &saturation_,
                                                 bool saturation_given, float &wilting_point_, bool wilting_point_given,
                                                 float &field_capacity_, bool field_capacity_given,
                                                 float &sat_hydraul_cond_, bool sat_hydraul_cond_given,
                                                 float &bulk_density_, bool bulk_density_given, float &Campbell_b_,
                                                 bool Campbell_b_given, float &air_entry_potential_,
                                                 bool air_entry_potential_given)
    : saturation_status(saturation_given ? S::fixed : S::undetermined),
      wilting_point_status(wilting_point_given ? S::fixed : S::undetermined),
      field_capacity_status(field_capacity_given ? S::fixed : S::undetermined),
      sat_hydraul_cond_status(sat_hydraul_cond_given ? S::fixed : S::undetermined),
      bulk_density_status(bulk_density_given ? S::fixed : S::undetermined),
      Campbell_b_status(Campbell_b_given ? S::fixed : S::undetermined),
      air_entry_potential_status(air_entry_potential_given ? S::fixed : S::undetermined),
      sand(sand_),
      clay(clay_),
      silt(silt_),
      saturation(saturation_),
      wilting_point(wilting_point_),
      field_capacity(field_capacity_),
      sat_hydraul_cond(sat_hydraul_cond_),
      bulk_density(bulk_density_),
      Campbell_b(Campbell_b_),
      air_entry_potential(air_entry_potential_) {}

// Cached until reset_estimates(), since a change of sand or clay through the references is not
// noticed here. Sand 40 and clay 20 give exp(-7.978), about 0.00034.
float Soil_texture_hydraulics::get_retention_coefficient() {
  if (!coefficient_a_status) {
    const float S2 = sand * sand;
    const float S2C = S2 * clay;
    coefficient_a = std::exp(-4.396f - 0.0715f * clay - 0.000488f * S2 - 0.00004285f * S2C);
    coefficient_a_status = S::estimated;
  }
  return coefficient_a;
}

// For fractions of 0 or more the result is at most -3.14, so the water content falls as the
// suction rises. Sand 40 and clay 20 give about -5.14.
float Soil_texture_hydraulics::get_retention_exponent() {
  if (!exponent_b_status) {
    const float C2 = clay * clay;
    const float S2C = sand * sand * clay;
    exponent_b = -3.14f - 0.00222f * C2 - 0.00003484f * S2C;
    exponent_b_status = S::estimated;
  }
  return exponent_b;
}

float Soil_texture_hydraulics::estimate_saturation() {
  // A clay content of 0 has no logarithm: no estimate.
  if (!(clay > 0.0f)) return 0.0f;
  // The fractions are percentages: sand 40 and clay 20 give 0.332 - 0.029 + 0.166 = 0.469.
  return 0.332f - 0.0007251f * sand + 0.1276f * std::log10(clay);
}

// Goes by the texture alone, even when a saturation is given; get_air_entry_potential() compares
// the actual density with this one.
float Soil_texture_hydraulics::estimate_bulk_density() { return (1.0f - estimate_saturation()) * particle_density; }

// Uses the current saturation, whatever its status: 0.469 gives 0.531 * 2.65 = 1.407.
float Soil_texture_hydraulics::bulk_density_from_saturation() { return (1.0f - get_saturation()) * particle_density; }

float Soil_texture_hydraulics::water_content_at_potential(float potential) {
  const float a = get_retention_coefficient();
  const float b = get_retention_exponent();
  if (a == 0.0f || b == 0.0f) return 0.0f;
  // The factor -0.01 turns negative kPa into positive bars, as pow needs a positive base for a
  // fractional exponent. For sand 40 and clay 20, -33 kPa gives about 0.263 and -1500 kPa about
  // 0.125.
  return std::pow(-0.01f * potential / a, 1.0f / b);
}

// Without a saturation, an air entry potential or b there is no curve: 0.
float Soil_texture_hydraulics::Campbell_water_content(float potential, float air_entry, float b, float sat) {
  // The negated comparison also catches a NaN saturation.
  if (!(sat > 0.0f) || air_entry == 0.0f || b == 0.0f || !std::isfinite(air_entry)) return 0.0f;
  return sat * std::pow(potential / air_entry, -1.0f / b);
}

// Slope of the logarithmic retention line between -33 and -1500 kPa; it needs fc > wp > 0 to be
// finite and positive. 0.263 and 0.1252 give 3.817 / 0.742, about 5.14, which is the regression
// exponent with its sign changed.
float Soil_texture_hydraulics::Campbell_b_from_water_contents(float fc, float wp) {
  return std::log(1500.0f / 33.0f) / std::log(fc / wp);
}

float Soil_texture_hydraulics::air_entry_potential_at_field_capacity(float fc, float sat, float b) {
  if (!(sat > 0.0f)) return 0.0f;
  // Solves the Campbell curve for the potential at which the water content reaches sat, given fc
  // at -33 kPa. With fc 0.263, sat 0.469 and b 5.14 that is about -1.7 kPa.
  return -33.0f * std::pow(fc / sat, b);
}

float Soil_texture_hydraulics::get_saturation() {
  if (saturation_status == S::undetermined) {
    saturation = estimate_saturation();
    saturation_status = S::estimated;
  }
  // A given or derived density beats the texture regression; the factor is 1 / 2.65, so a density
  // of 1.5 yields 1 - 0.566 = 0.434. A merely estimated density is left out, since it came from
  // the saturation itself.
  if (saturation_status == S::estimated && bulk_density_status > S::estimated) {
    saturation = 1.0f - get_bulk_density() * 0.37735849056603776f;
    saturation_status = S::derived;
  }
  return saturation;
}

float Soil_texture_hydraulics::get_bulk_density() {
  if (bulk_density_status == S::undetermined) {
    // The density is still undetermined during this call, so get_saturation() does not call back
    // here. The call also settles saturation_status, which the next status depends on.
    const float value = bulk_density_from_saturation();
    bulk_density = value;
    bulk_density_status = saturation_status == S::fixed ? S::derived : saturation_status;
  }
  return bulk_density;
}

float Soil_texture_hydraulics::get_saturated_conductivity() {
  if (sat_hydraul_cond_status == S::undetermined) {
    const float theta_s = get_saturation();
    float K = 0.0f;
    // Without clay the estimated saturation is 0 and cannot be a divisor; K then stays 0.
    if (theta_s != 0.0f)
      K = std::exp(12.012f - 0.0755f * sand +
                   (-3.895f + 0.03671f * sand - 0.1103f * clay + 0.00087546f * clay * clay) / theta_s);
    // K is in cm per hour, and 24 * 0.01 makes it metres per day. Sand 40, clay 20 and saturation
    // 0.469 give 0.87 cm/h, about 0.21 m/day.
    set_saturated_conductivity(K * 24.0f * 0.01f, std::min(S::derived, saturation_status));
  }
  return sat_hydraul_cond;
}

float Soil_texture_hydraulics::get_saturated_conductivity_cm_per_hour() {
  return get_saturated_conductivity() * (1.0f / 24.0f) * 100.0f;
}

// Picks the source of a water content: the given value, else the Campbell curve once b, air entry
// potential and saturation all have a status, else the texture regression. force skips the curve.
// get_Campbell_b() and get_air_entry_potential() depend on that, because the curve calls both of
// them and they could otherwise recurse without end.
float Soil_texture_hydraulics::water_content_at(float potential, float current, int32_t &status, bool force) {
  if (status == S::fixed) return current;
  if (Campbell_b_status > 0 && air_entry_potential_status > 0 && saturation_status > 0 && !force) {
    const float value =
        Campbell_water_content(potential, get_air_entry_potential(), get_Campbell_b(), get_saturation());
    // Read after the getters above, which may have raised saturation_status from estimated to
    // derived.
    status = std::min(saturation_status, S::derived);
    return value;
  }
  status = S::estimated;
  return water_content_at_potential(potential);
}

float Soil_texture_hydraulics::get_wilting_point(bool force) {
  // The status travels in a local copy so that set_wilting_point() can compare it with the
  // unchanged field; passing the field itself would make that comparison succeed every time. The
  // answer is the stored value, which may be better than the one just computed.
  int32_t status = wilting_point_status;
  const float value = water_content_at(-1500.0f, wilting_point, status, force);
  return set_wilting_point(value, status);
}

float Soil_texture_hydraulics::get_field_capacity(bool force) {
  int32_t status = field_capacity_status;
  const float value = water_content_at(-33.0f, field_capacity, status, force);
  return set_field_capacity(value, status);
}

float Soil_texture_hydraulics::get_Campbell_b() {
  if (Campbell_b_status == S::undetermined || field_capacity_status == S::fixed || wilting_point_status == S::fixed) {
    const float wp = get_wilting_point(true);
    const float fc = get_field_capacity(true);
    Campbell_b = Campbell_b_from_water_contents(fc, wp);
    // Both getters have settled their statuses by now, so b ends as estimated even when both water
    // contents are given.
    Campbell_b_status = std::min({S::estimated, field_capacity_status, wilting_point_status});
  }
  return Campbell_b;
}

float Soil_texture_hydraulics::get_air_entry_potential() {
  // An estimated value is recomputed at each call, as is one ranked below an input. While all
  // statuses are undetermined no test holds and the stored value is answered; recompute() gets the
  // saturation beforehand, which makes the last test hold.
  if (air_entry_potential_status == S::estimated || air_entry_potential_status < field_capacity_status ||
      air_entry_potential_status < wilting_point_status || air_entry_potential_status < saturation_status) {
    const float b = get_Campbell_b();
    // The texture's own saturation is used here, and the actual density enters through the power
    // below. With neither density nor saturation given, the two densities agree and the factor is
    // 1.
    const float at_field_capacity =
        air_entry_potential_at_field_capacity(get_field_capacity(true), estimate_saturation(), b);
    const float value = at_field_capacity * std::pow(get_bulk_density() / estimate_bulk_density(), 0.67f * b);
    set_air_entry_potential(value, std::min({S::derived, Campbell_b_status, bulk_density_status}));
  }
  return air_entry_potential;
}

bool Soil_texture_hydraulics::recompute() {
  // Tested before the reset, so a refused texture keeps its values: 40 + 20 + 39.5 passes, 40 + 20
  // + 38 does not.
  if (std::fabs(100.0f - (sand + clay + silt)) > 1.0f) return false;
  reset_estimates();
  // The order matters: the air entry step needs a settled saturation and also settles b, and only
  // then can the water contents come from the Campbell curve. With nothing given the curve
  // reproduces the regression; a given density shifts it.
  get_saturation();
  get_bulk_density();
  get_air_entry_potential();
  get_wilting_point(false);
  get_field_capacity(false);
  get_saturated_conductivity();
  return true;
}

// The stored numbers stay until a getter overwrites them. Clearing the coefficient statuses makes
// a changed texture count.
void Soil_texture_hydraulics::reset_estimates() {
  for (int32_t *status : {&saturation_status, &wilting_point_status, &field_capacity_status, &sat_hydraul_cond_status,
                          &bulk_density_status, &Campbell_b_status, &air_entry_potential_status})
    if (*status != S::fixed) *status = S::undetermined;
  coefficient_a_status = 0;
  exponent_b_status = 0;
}

namespace {
// An equal status overwrites, so a fresh estimate replaces an old one, while an estimate (1)
// offered to a derived property (2) is dropped.
float store_if_not_worse(float &value, int32_t &current_status, float new_value, int32_t status) {
  if (status >= current_status) {
    value = new_value;
    current_status = status;
  }
  return value;
}
}  // namespace

float Soil_texture_hydraulics::set_wilting_point(float value, int32_t status) {
  return store_if_not_worse(wilting_point, wilting_point_status, value, status);
}
float Soil_texture_hydraulics::set_field_capacity(float value, int32_t status) {
  return store_if_not_worse(field_capacity, field_capacity_status, value, status);
}
float Soil_texture_hydraulics::set_saturated_conductivity(float value, int32_t status) {
  return store_if_not_worse(sat_hydraul_cond, sat_hydraul_cond_status, value, status);
}
float Soil_texture_hydraulics::set_air_entry_potential(float value, int32_t status) {
  return store_if_not_worse(air_entry_potential, air_entry_potential_status, value, status);
}

// ---- Smart_soil_parameters --------------------------------------------------------

Smart_soil_parameters::Smart_soil_parameters() = default;
Smart_soil_parameters::~Smart_soil_parameters() = default;

void Smart_soil_parameters::rebuild_texture_hydraulics() {
  // All objects go first, because provide_texture_hydraulics() would keep an existing one with its
  // old statuses.
  for (uint8_t layer = 1; layer <= 20; ++layer) hydraulics[layer].reset();
  for (uint8_t layer = 1; layer <= 20; ++layer) provide_texture_hydraulics(layer);
}

Soil_texture_hydraulics *Smart_soil_parameters::provide_texture_hydraulics(uint8_t layer) {
  if (layer < 1 || layer > 20) return nullptr;
  if (hydraulics[layer]) return hydraulics[layer].get();
  const int16_t marks = user_value[layer];
  auto given = [marks](int16_t mark) { return (marks & mark) != 0; };
  // The object is bound to this record's array elements, so its getters change the record itself.
  hydraulics[layer] = std::make_unique<Soil_texture_hydraulics>(
      sand[layer], clay[layer], silt[layer], saturation[layer], given(user_set::saturation), perm_wilt_point[layer],
      given(user_set::wilting_point), field_capacity[layer], given(user_set::field_capacity), sat_hydraul_cond[layer],
      given(user_set::sat_hydraul_cond), bulk_density[layer], given(user_set::bulk_density), b[layer],
      given(user_set::Campbell_b), air_entry_pot[layer], given(user_set::air_entry_potential));
  if (given(user_set::water_pot_at_FC)) hydraulics[layer]->water_pot_at_FC_status = estimate_status::fixed;
  return hydraulics[layer].get();
}

Soil_texture_hydraulics *Smart_soil_parameters::texture_hydraulics(uint8_t layer) const {
  return layer >= 1 && layer <= 20 ? hydraulics[layer].get() : nullptr;
}

bool Smart_soil_parameters::get_end() {
  const bool result = Soil_parameters::get_end();
  // Has to follow the base call, since the statuses are taken from the marks as read.
  rebuild_texture_hydraulics();
  return result;
}

bool Smart_soil_parameters::set_start() { return Soil_parameters::set_start(); }

bool Smart_soil_parameters::copy_layer(uint8_t from, uint8_t to) { return Soil_parameters::copy_layer(from, to); }

bool Smart_soil_parameters::delete_layer(uint8_t layer) {
  const bool result = Soil_parameters::delete_layer(layer);
  // Statuses belong to a layer index, so they may no longer fit the values once layers have
  // changed.
  if (result) rebuild_texture_hydraulics();
  return result;
}

bool Smart_soil_parameters::insert_layer(uint8_t layer) {
  const bool result = Soil_parameters::insert_layer(layer);
  if (result) rebuild_texture_hydraulics();
  return result;
}

// Before the record has been read there are no estimates: the stored values
// are answered.
float Smart_soil_parameters::get_bulk_density(uint8_t layer) const {
  Soil_texture_hydraulics *texture = texture_hydraulics(layer);
  // The marks are indexed without a range test, so the layer must be a valid index. Although this
  // method is const, the estimator may write its result into the record's array.
  if ((user_value[layer] & user_set::bulk_density) || !texture) return bulk_density[layer];
  return texture->get_bulk_density();
}

float Smart_soil_parameters::get_sat_hydraul_cond(uint8_t layer) const {
  Soil_texture_hydraulics *texture = texture_hydraulics(layer);
  if ((user_value[layer] & user_set::sat_hydraul_cond) || !texture) return sat_hydraul_cond[layer];
  return texture->get_saturated_conductivity();
}

float Smart_soil_parameters::get_saturation(uint8_t layer) const {
  Soil_texture_hydraulics *texture = texture_hydraulics(layer);
  if ((user_value[layer] & user_set::saturation) || !texture) return saturation[layer];
  return texture->get_saturation();
}

float Smart_soil_parameters::get_air_entry_potential(uint8_t layer) const {
  Soil_texture_hydraulics *texture = texture_hydraulics(layer);
  // Decided by the value, not by the mark: a nonzero estimate stored earlier is answered
  // unchanged.
  if (std::fabs(air_entry_pot[layer]) > 1e-7f || !texture) return air_entry_pot[layer];
  return texture->get_air_entry_potential();
}

float Smart_soil_parameters::get_Campbell_b(uint8_t layer) const {
  Soil_texture_hydraulics *texture = texture_hydraulics(layer);
  if (std::fabs(b[layer]) > 1e-6f || !texture) return b[layer];
  return texture->get_Campbell_b();
}

int32_t Smart_soil_parameters::set_mark(uint8_t layer, int16_t mark, bool on) {
  if (layer < 1 || layer > 20) return 0;
  if (on)
    user_value[layer] = static_cast<int16_t>(user_value[layer] | mark);
  else
    user_value[layer] = static_cast<int16_t>(user_value[layer] & ~mark);
  return on ? estimate_status::fixed : estimate_status::undetermined;
}

// Keeps mark and estimator in step: with the mark off, the next get_bulk_density() replaces the
// stored value.
int32_t Smart_soil_parameters::set_bulk_density_user_set(uint8_t layer, bool on) {
  const int32_t status = set_mark(layer, user_set::bulk_density, on);
  if (Soil_texture_hydraulics *texture = texture_hydraulics(layer)) texture->bulk_density_status = status;
  return status;
}

int32_t Smart_soil_parameters::set_sat_hydraul_cond_user_set(uint8_t layer, bool on) {
  const int32_t status = set_mark(layer, user_set::sat_hydraul_cond, on);
  if (Soil_texture_hydraulics *texture = texture_hydraulics(layer)) texture->sat_hydraul_cond_status = status;
  return status;
}

int32_t Smart_soil_parameters::set_saturation_user_set(uint8_t layer, bool on) {
  const int32_t status = set_mark(layer, user_set::saturation, on);
  if (Soil_texture_hydraulics *texture = texture_hydraulics(layer)) texture->saturation_status = status;
  return status;
}

int32_t Smart_soil_parameters::set_air_entry_potential_user_set(uint8_t layer, bool on) {
  const int32_t status = set_mark(layer, user_set::air_entry_potential, on);
  if (Soil_texture_hydraulics *texture = texture_hydraulics(layer)) texture->air_entry_potential_status = status;
  return status;
}

int32_t Smart_soil_parameters::set_Campbell_b_user_set(uint8_t layer, bool on) {
  const int32_t status = set_mark(layer, user_set::Campbell_b, on);
  if (Soil_texture_hydraulics *texture = texture_hydraulics(layer)) texture->Campbell_b_status = status;
  return status;
}

int32_t Smart_soil_parameters::set_water_pot_at_FC_user_set(uint8_t layer, bool on) {
  return set_mark(layer, user_set::water_pot_at_FC, on);
}

// Changes the mark alone; an existing estimator keeps its status until it is rebuilt.
int32_t Smart_soil_parameters::set_wilting_point_user_set(uint8_t layer, bool on) {
  return set_mark(layer, user_set::wilting_point, on);
}
int32_t Smart_soil_parameters::set_field_capacity_user_set(uint8_t layer, bool on) {
  return set_mark(layer, user_set::field_capacity, on);
}
int32_t Smart_soil_parameters::set_reserved_mark(uint8_t layer, bool on) {
  return set_mark(layer, user_set::reserved, on);
}

double Smart_soil_parameters::get_profile_depth() const {
  double depth = 0;
  for (uint8_t layer = 1; layer <= number_layers && layer <= 20; ++layer) depth += thickness[layer];
  return depth;
}

// Reads the stored arrays, not the estimating getters, so the water contents must have been filled
// in before. A depth below the profile counts the whole profile.
double Smart_soil_parameters::get_water_holding_capacity_to_depth(double depth) const {
  double total = 0;
  double sum = 0;
  for (uint8_t layer = 1; layer <= number_layers && layer <= 20; ++layer) {
    double t = thickness[layer];
    const bool last = total + t >= depth;
    // Only the part above the depth counts: layers of 0.2 and 0.3 with depth 0.4 contribute 0.2
    // each, and capacities of 0.15 and 0.10 then sum to 0.05.
    if (last) t = depth - total;
    sum += t * (field_capacity[layer] - perm_wilt_point[layer]);
    total += t;
    if (last) break;
  }
  return sum;
}

double Smart_soil_parameters::get_profile_water_holding_capacity() const {
  return get_water_holding_capacity_to_depth(get_profile_depth());
}

// Mean weighted by thickness: 3 and 1 over 0.2 each give 0.8 / 0.4 = 2. A shallower profile is
// divided by its own thickness, not by depth.
double Smart_soil_parameters::get_mean_organic_matter_to_depth(double depth) const {
  double total = 0;
  double sum = 0;
  for (uint8_t layer = 1; layer <= number_layers && layer <= 20 && total < depth; ++layer) {
    double t = thickness[layer];
    if (total + t >= depth) t = depth - total;
    sum += organic_matter[layer] * t;
    total += t;
  }
  // With next to no thickness the division is skipped; without layers the answer is 0.
  return total > 1e-5 ? sum / total : sum;
}
