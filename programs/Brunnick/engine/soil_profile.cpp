/*
 * Keeps a soil record and the text and colours of its grid rows in step. An edit enters through
 * apply_cell, which stores the number and its mark, notes texture entries, has update_layer derive
 * the dependent values, then refills and recolours the row. The columns table drives these steps,
 * and the entry order decides which two texture fractions count as the user's. A record must be
 * bound first, and after_read called once it has been read, because the entry order is seeded from
 * its marks. Changes are reported through optional callbacks.
 */
#include "programs/Brunnick/engine/soil_profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Brunnick {

namespace {

namespace fc = platform::forms;
using Layers = version4::Soil_parameters_class;
using Status = int32_t Soil_texture_hydraulics::*;

// What a grid column shows: the layer value, the mark the user's entry
// sets and the estimator status that colours it (none where there is none).
struct Column_rule {
  // Null for the layer number and the spacer: apply_cell refuses such a column and fill_layer_row
  // writes no value in it.
  Layer_array Layers::*values;
  int16_t mark;
  Status status;
};

// The index is the grid column, so entries cannot be reordered freely. Each column that
// is_hydraulic_column accepts needs a mark and a status here, because the code that uses them does
// not test for null.
const Column_rule columns[Soil_profile::column_count] = {
    {nullptr, 0, nullptr},                     // 0 layer number
    {&Layers::thickness, 0, nullptr},          // 1
    {&Layers::sand, user_set::sand, nullptr},  // 2
    {&Layers::clay, user_set::clay, nullptr},  // 3
    {&Layers::silt, user_set::silt, nullptr},  // 4
    {&Layers::bypass_coef, 0, nullptr},        // 5
    {&Layers::perm_wilt_point, user_set::wilting_point, &Soil_texture_hydraulics::wilting_point_status},
    {&Layers::field_capacity, user_set::field_capacity, &Soil_texture_hydraulics::field_capacity_status},
    {&Layers::bulk_density, user_set::bulk_density, &Soil_texture_hydraulics::bulk_density_status},
    {&Layers::water_pot_at_FC, user_set::water_pot_at_FC, &Soil_texture_hydraulics::water_pot_at_FC_status},
    {nullptr, 0, nullptr},  // 10 spacer
    {&Layers::sat_hydraul_cond, user_set::sat_hydraul_cond, &Soil_texture_hydraulics::sat_hydraul_cond_status},
    {&Layers::air_entry_pot, user_set::air_entry_potential, &Soil_texture_hydraulics::air_entry_potential_status},
    {&Layers::b, user_set::Campbell_b, &Soil_texture_hydraulics::Campbell_b_status},
    {&Layers::saturation, user_set::saturation, &Soil_texture_hydraulics::saturation_status},
    {&Layers::cation_exchange_capacity, 0, nullptr},  // 15
    {&Layers::pH, 0, nullptr},                        // 16
};

bool is_hydraulic_column(int column) { return column >= 6 && column <= 14 && column != 10; }
bool is_texture_mark(int16_t value) {
  return value == user_set::sand || value == user_set::clay || value == user_set::silt;
}
int16_t with(int16_t word, int16_t mark) { return static_cast<int16_t>(word | mark); }
int16_t without(int16_t word, int16_t mark) { return static_cast<int16_t>(word & ~mark); }

}  // namespace

Color status_color(int32_t status) {
  switch (status) {
    case 0:
      return fc::clFuchsia;
    case 1:
      return fc::clAqua;
    case 2:
      return fc::clLime;
    case 3:
      return fc::clYellow;
    case 4:
      return fc::clBlue;
    default:
      return fc::clWhite;
  }
}

// Silt of exactly 80 still takes the logarithm. Clay 20 gives -13.833 * 2.9957 + 10.356 = -31.08;
// clay 1 gives 10.356, which is held to 10. update_layer calls this only with clay above zero, as
// the logarithm needs.
float field_capacity_potential(float clay, float silt) {
  const float potential = silt > 80.0f ? -33.0f : float(-13.833 * std::log(double(clay)) + 10.356);
  return std::min(potential, 10.0f);
}

// Writes value only on success, so a caller's number survives a refused text.
bool read_cell_number(const std::string &text, float &value) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const std::size_t end = text.find_last_not_of(" \t") + 1;
  const char *first = text.data() + begin;
  const char *last = text.data() + end;
  // from_chars takes a leading minus but no plus, so a plus is stepped over.
  if (*first == '+') ++first;
  double number = 0;
  const auto [stop, error] = std::from_chars(first, last, number);
  // from_chars stops at the first character it cannot use, so "2x" and "1,5" leave stop short of
  // last. It does parse "inf" and "nan", hence the finite check, and the 3.0e38 limit keeps the
  // cast to float in range.
  if (error != std::errc() || stop != last || !std::isfinite(number) || std::fabs(number) > 3.0e38) return false;
  value = float(number);
  return true;
}

Soil_profile::Soil_profile() {
  reset_texture_order();
  for (int row = 1; row < row_count; ++row) set_cell(0, row, std::to_string(row));
}

void Soil_profile::bind(Smart_soil_parameters *record) {
  parameters = record;
  seed_texture_order();
}

// The count is cut before the grid is refilled because the colouring depends on it. The lower
// limit is applied only in shown_layers, so a count of 0 stays in the record.
void Soil_profile::after_read() {
  if (parameters) parameters->number_layers = std::min<uint8_t>(parameters->number_layers, max_layers);
  seed_texture_order();
  refresh_grid();
}

int Soil_profile::shown_layers() const {
  return parameters ? std::clamp<int>(parameters->number_layers, 1, max_layers) : 1;
}

// The marks tell which fractions were entered but not when, so the slots fill in the order sand,
// clay, silt. Clearing entered keeps update_layer from cutting three marks read from a file down
// to two.
void Soil_profile::seed_texture_order() {
  entered.fill(false);
  if (!parameters) return;
  for (int layer = 1; layer <= max_layers; ++layer) {
    std::size_t slot = 0;
    for (int16_t mark : {user_set::sand, user_set::clay, user_set::silt})
      if (parameters->user_value[layer] & mark) order[layer][slot++] = mark;
    while (slot < 3) order[layer][slot++] = filler;
  }
}

void Soil_profile::reset_texture_order() {
  for (auto &slots : order) slots.fill(filler);
  entered.fill(false);
}

// Closes the gap left by the mark's earlier place, then shifts the rest back and puts the mark
// first: sand, clay, silt with clay entered becomes clay, sand, silt. update_layer uses the first
// two slots.
void Soil_profile::note_texture_entry(int layer, int16_t mark) {
  if (layer < 1 || layer > max_layers) return;
  std::array<int16_t, 3> &slots = order[layer];
  for (int slot = 0; slot < 2; ++slot)
    if (slots[slot] == mark) slots[slot] = slots[slot + 1];
  slots[2] = slots[1];
  slots[1] = slots[0];
  slots[0] = mark;
  entered[layer] = true;
}

// The steps depend on their order: entered hydraulic values are pinned, the texture marks settled,
// the third fraction completed, and only then is the estimator run. The grid is not touched, so
// the caller refills the row afterwards.
void Soil_profile::update_layer(int layer, bool texture_reselected) {
  if (!parameters || layer < 1 || layer > max_layers) return;
  Smart_soil_parameters &p = *parameters;
  Soil_texture_hydraulics *estimator = p.provide_texture_hydraulics(uint8_t(layer));
  if (!estimator) return;
  int16_t &marks = p.user_value[layer];
  // Pinning must precede recompute so that the estimator sees which values are the user's. A
  // reselected texture skips it, because the old marks are still set at this point and are dropped
  // only further down.
  if (!texture_reselected)
    for (int column = 6; column <= 14; ++column)
      if (is_hydraulic_column(column) && (marks & columns[column].mark))
        estimator->*columns[column].status = estimate_status::fixed;
  // The two fractions entered last count as the user's (a filler is no mark).
  if (entered[layer]) {
    // The order silt, clay, sand leaves clay and silt marked. After a single entry in an unmarked
    // layer the second slot still holds the filler, which is_texture_mark rejects, so its bit
    // stays out of the stored word.
    marks = without(marks, user_set::texture);
    for (int slot = 0; slot < 2; ++slot)
      if (is_texture_mark(order[layer][slot])) marks = with(marks, order[layer][slot]);
  }
  float &sand = p.sand[layer];
  float &clay = p.clay[layer];
  float &silt = p.silt[layer];
  // With two marks just one of these lines applies: clay 20 and silt 30 give sand 50. With all
  // three marked they run in turn and sand takes up the difference: 30, 30, 50 becomes 20, 30, 50.
  if ((marks & user_set::clay) && (marks & user_set::silt)) sand = 100.0f - (clay + silt);
  if ((marks & user_set::sand) && (marks & user_set::silt)) clay = 100.0f - (sand + silt);
  if ((marks & user_set::sand) && (marks & user_set::clay)) silt = 100.0f - (sand + clay);
  const uint8_t l = uint8_t(layer);
  if (texture_reselected) {
    p.set_bulk_density_user_set(l, false);
    p.set_wilting_point_user_set(l, false);
    p.set_field_capacity_user_set(l, false);
    p.set_water_pot_at_FC_user_set(l, false);
    p.set_sat_hydraul_cond_user_set(l, false);
    p.set_saturation_user_set(l, false);
    p.set_air_entry_potential_user_set(l, false);
    p.set_Campbell_b_user_set(l, false);
  }
  // The extra 0.1 leaves room for rounding in the sum. Entries of clay 70 and silt 40 make sand
  // -10, so nothing is estimated and the hydraulic values stay as they are.
  if (sand > 0 && clay > 0 && silt > 0 && sand + clay + silt < 100.1f) {
    estimator->recompute();
    // This potential is worked out here from clay and silt, unless the user's own value is pinned.
    if (estimator->water_pot_at_FC_status != estimate_status::fixed) {
      p.water_pot_at_FC[layer] = field_capacity_potential(clay, silt);
      p.set_water_pot_at_FC_user_set(l, false);
      estimator->water_pot_at_FC_status = estimate_status::derived;
    }
  }
}

void Soil_profile::set_cell(int column, int row, const std::string &text) { cells[row][column].text = text; }
void Soil_profile::set_color(int column, int row, Color color) { cells[row][column].color = color; }
// The longest finite float takes 44 characters with its sign and three decimals, so it fits the
// buffer. Rounding touches only the cell's text; the record keeps the full value.
void Soil_profile::set_float(int column, int row, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", double(value));
  set_cell(column, row, text);
}

// The row shows the layer's values as they are: showing derives nothing, so
// that a file opened and saved keeps every value as written (a value the
// marks do not flag as entered among them). Only an entry, a texture
// selection or a reset of the layer derives its values afresh.
void Soil_profile::fill_layer_row(int layer) {
  if (layer < 1 || layer > max_layers) return;
  set_cell(0, layer, std::to_string(layer));
  if (parameters)
    for (int column = 1; column < column_count; ++column)
      if (columns[column].values) set_float(column, layer, (parameters->*columns[column].values)[layer]);
  if (on_row_changed) on_row_changed(layer);
}

void Soil_profile::colour_layer_row(int layer) {
  if (!parameters || layer < 1 || layer > max_layers) return;
  const bool beyond = layer > shown_layers();
  for (int column = 1; column <= 14; ++column) set_color(column, layer, beyond ? fc::clBtnShadow : fc::clWhite);
  if (!beyond) {
    const int16_t marks = parameters->user_value[layer];
    // A layer without marks keeps its fractions white. Any mark, even one for a hydraulic
    // property, turns the unmarked fractions lime.
    if (marks != 0)
      for (int column = 2; column <= 4; ++column)
        set_color(column, layer, (marks & columns[column].mark) ? fc::clYellow : fc::clLime);
    if (Soil_texture_hydraulics *estimator = parameters->texture_hydraulics(uint8_t(layer)))
      for (int column = 6; column <= 14; ++column)
        if (is_hydraulic_column(column)) set_color(column, layer, status_color(estimator->*columns[column].status));
  }
  if (on_row_changed) on_row_changed(layer);
}

void Soil_profile::refresh_grid() {
  for (int layer = 1; layer <= max_layers; ++layer) {
    fill_layer_row(layer);
    colour_layer_row(layer);
  }
}

bool Soil_profile::apply_cell(int column, int row, const std::string &text) {
  if (!parameters || row < 1 || row > max_layers || column < 1 || column >= column_count || !columns[column].values)
    return false;
  float value = 0;
  if (!read_cell_number(text, value)) return false;
  Smart_soil_parameters &p = *parameters;
  // An entry in row 7 of a four-layer profile makes seven layers, taking in rows 5 and 6 with the
  // values they hold. The callback runs before the new value is stored, and the rows between keep
  // their colours until refresh_grid.
  if (row > p.number_layers) {
    p.number_layers = uint8_t(row);
    if (on_layers_changed) on_layers_changed();
  }
  (p.*columns[column].values)[row] = value;
  const int16_t mark = columns[column].mark;
  if (mark) p.user_value[row] = with(p.user_value[row], mark);
  // Must come before update_layer, which rebuilds the texture marks from this order.
  if (column >= 2 && column <= 4) note_texture_entry(row, mark);
  if (column == 2 || column == 3)
    if (Soil_texture_hydraulics *estimator = p.provide_texture_hydraulics(uint8_t(row))) {
      estimator->texture_status = estimate_status::fixed;
      // All three texture marks are set only for the moment: the entry has just been noted, so
      // update_layer cuts them to the latest two.
      p.user_value[row] = user_set::texture;  // the hydraulic marks of the layer are cleared
    }
  update_layer(row, false);
  fill_layer_row(row);
  colour_layer_row(row);
  return true;
}

void Soil_profile::reset_cell_to_estimate(int column, int row) {
  if (!parameters || row < 1 || row > max_layers) return;
  Soil_texture_hydraulics *estimator = parameters->texture_hydraulics(uint8_t(row));
  if (estimator && is_hydraulic_column(column)) {
    // Status and mark are cleared together, since a mark left behind would make update_layer pin
    // the value as fixed again.
    estimator->*columns[column].status = estimate_status::undetermined;
    parameters->user_value[row] = without(parameters->user_value[row], columns[column].mark);
  }
  update_layer(row, false);
  fill_layer_row(row);
  colour_layer_row(row);
}

bool Soil_profile::insert_layer_row(int row) {
  if (!parameters || row < 1 || row > max_layers) return false;
  const bool inserted = parameters->insert_layer(uint8_t(row));
  if (inserted) {
    // The entry order moves with the layers.
    for (int layer = max_layers; layer > row; --layer) {
      // Going from the last layer down reads each order before it is overwritten. For an insertion
      // at row 2, layer 20 takes the order of 19, and so on until layer 3 takes that of 2.
      order[layer] = order[layer - 1];
      entered[layer] = entered[layer - 1];
    }
    order[row].fill(filler);
    entered[row] = false;
  }
  if (on_layers_changed) on_layers_changed();
  refresh_grid();
  return inserted;
}

bool Soil_profile::delete_layer_row(int row) {
  if (!parameters || row < 1 || row > max_layers) return false;
  const bool deleted = parameters->delete_layer(uint8_t(row));
  if (deleted) {
    // Runs upward for the same reason, and stops at layer 19 because it reads the one after.
    for (int layer = row; layer < max_layers; ++layer) {
      order[layer] = order[layer + 1];
      entered[layer] = entered[layer + 1];
    }
    order[max_layers].fill(filler);
    entered[max_layers] = false;
  }
  if (on_layers_changed) on_layers_changed();
  refresh_grid();
  return deleted;
}

// Gives all zeros when no record is bound or the layer is outside 1 to 20.
Soil_profile::Texture_values Soil_profile::texture_values(int layer) const {
  Texture_values v;
  if (!parameters || layer < 1 || layer > max_layers) return v;
  const Smart_soil_parameters &p = *parameters;
  v.field_capacity = p.field_capacity[layer];
  v.wilting_point = p.perm_wilt_point[layer];
  v.sand = p.sand[layer];
  v.clay = p.clay[layer];
  v.silt = p.silt[layer];
  v.sat_hydraul_cond = p.sat_hydraul_cond[layer];
  v.saturation = p.saturation[layer];
  v.bulk_density = p.bulk_density[layer];
  v.Campbell_b = p.b[layer];
  v.air_entry_pot = p.air_entry_pot[layer];
  return v;
}

// Changes the record alone; the row shows the result once texture_selection_closed has run.
void Soil_profile::take_texture_selection(int layer, const Texture_values &v) {
  if (!parameters || layer < 1 || layer > max_layers) return;
  Smart_soil_parameters &p = *parameters;
  p.field_capacity[layer] = v.field_capacity;
  p.perm_wilt_point[layer] = v.wilting_point;
  p.sand[layer] = v.sand;
  p.clay[layer] = v.clay;
  p.silt[layer] = v.silt;
  p.sat_hydraul_cond[layer] = v.sat_hydraul_cond;
  p.bulk_density[layer] = v.bulk_density;
  p.b[layer] = v.Campbell_b;
  p.air_entry_pot[layer] = v.air_entry_pot;
  p.user_value[layer] = with(p.user_value[layer], user_set::texture);
  if (Soil_texture_hydraulics *estimator = p.provide_texture_hydraulics(uint8_t(layer)))
    estimator->texture_status = estimate_status::fixed;
  // The flag makes update_layer drop the hydraulic marks instead of pinning the values just
  // copied.
  update_layer(layer, true);
}

void Soil_profile::texture_selection_closed(int layer) {
  fill_layer_row(layer);
  colour_layer_row(layer);
}

}  // namespace Brunnick
