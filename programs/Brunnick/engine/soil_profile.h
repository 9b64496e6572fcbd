#pragma once
// The layers of a soil profile as the soil editor's grid shows them: one
// row per layer (rows 1 to 20, row 0 the headers), 17 columns, and the rules
// that keep three kinds of values in step: values the user entered (marked
// in the layer's word of marks, which the soil file stores), values computed
// from other entries, and values the layer's estimator derives from the
// texture. The grid's cells (text and colour) live here, so that the rules
// are tested without widgets; the form shows them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Verdano/source/soil_texture_hydraulics.h"
#include "platform/forms/color.h"

namespace Brunnick {

using Color = platform::forms::Color;

// The colour of a property's cell by the status of its value.
Color status_color(int32_t status);

// The field-capacity potential (kPa) of a layer: -33 when silt is above 80
// percent, else -13.833 ln(clay) + 10.356; never above 10.
float field_capacity_potential(float clay, float silt);

struct Profile_cell {
  std::string text;
  Color color = platform::forms::clWhite;
};

class Soil_profile {
public:
  static constexpr int column_count = 17;
  static constexpr int row_count = 21;
  static constexpr int max_layers = 20;

  Soil_profile();

  // The record whose layers are shown (not owned; none until bound).
  void bind(Smart_soil_parameters *record);
  Smart_soil_parameters *record() const { return parameters; }

  // After the record was read: the layer count held to at most 20 (a file
  // of no layers keeps 0, so a save writes no count nobody gave), the entry
  // order of every layer seeded from the marks read, the grid filled.
  void after_read();
  // The layers shown as the profile's, 1 to 20: a profile of no layers
  // shows its first row for the user to fill; only an entry in it makes it
  // a layer of the record.
  int shown_layers() const;

  // Texture entry order: per layer the three texture marks, the most
  // recently entered first; a slot without a mark holds the filler 1.
  static constexpr int16_t filler = 1;
  void seed_texture_order();
  void reset_texture_order();
  void note_texture_entry(int layer, int16_t mark);
  const std::array<int16_t, 3> &texture_order(int layer) const { return order[layer]; }

  // The derivation of one layer (see the soil editor's rules).
  void update_layer(int layer, bool texture_reselected);
  // A row (and the whole grid) shown as the record holds it: showing
  // derives nothing.
  void fill_layer_row(int layer);
  void colour_layer_row(int layer);
  void refresh_grid();

  // A cell edited or pasted: false, and nothing changed, when the text is
  // no number or the cell is no layer value.
  bool apply_cell(int column, int row, const std::string &text);
  // The legend "Estimated from texture" clicked on a cell of a hydraulic
  // property: its mark and status are cleared, the estimate comes back.
  void reset_cell_to_estimate(int column, int row);
  // A layer inserted before or deleted at the row; false when the record
  // refuses (20 layers, or the only one). The grid is refilled either way.
  bool insert_layer_row(int row);
  bool delete_layer_row(int row);

  // The values a layer hands to the texture selection form, and taking
  // them back when the form ends with OK.
  struct Texture_values {
    float field_capacity = 0, wilting_point = 0, sand = 0, clay = 0, silt = 0, sat_hydraul_cond = 0, saturation = 0,
          bulk_density = 0, Campbell_b = 0, air_entry_pot = 0;
  };
  Texture_values texture_values(int layer) const;
  void take_texture_selection(int layer, const Texture_values &values);
  // Rows refilled after the texture selection form closed (either way).
  void texture_selection_closed(int layer);

  const Profile_cell &cell(int column, int row) const { return cells[row][column]; }
  // The layer count changed (the layers edit shows it again).
  std::function<void()> on_layers_changed;
  // A row's cells changed (the form copies them to the grid).
  std::function<void(int row)> on_row_changed;

private:
  void set_cell(int column, int row, const std::string &text);
  void set_color(int column, int row, Color color);
  void set_float(int column, int row, float value);

  Smart_soil_parameters *parameters = nullptr;
  std::array<std::array<int16_t, 3>, row_count> order{};
  // Whether a texture fraction of the layer was entered since the order was
  // seeded: until then the layer's texture marks stay as read.
  std::array<bool, row_count> entered{};
  std::array<std::array<Profile_cell, column_count>, row_count> cells{};
};

// The cell's text as a number: surrounding blanks allowed, nothing else;
// none for an empty, partial, infinite or NaN text.
bool read_cell_number(const std::string &text, float &value);

}  // namespace Brunnick
