#pragma once
// The soil texture selection dialog: the texture triangle, the sand and clay
// of the layer, and the hydraulic properties that texture implies. It works
// on values its caller owns; the caller copies them back on OK.

#include <memory>
#include <string>

#include "Plexadane/bound_controls.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "programs/Brunnick/engine/texture_selection.h"

namespace Brunnick {

namespace forms = platform::forms;

class Tsoil_texture_form : public forms::Form {
public:
  static constexpr int triangle_size = 300;

  Tsoil_texture_form();

  // The caller's values (not owned) and the folder of the help pages.
  void bind_to(float &field_capacity, float &wilting_point, const std::string &manual_folder, float &air_entry_pot,
               float &Campbell_b, float &bulk_density, float &sat_hydraul_cond, float &silt, float &clay, float &sand);
  void update_hydraulics();
  // A mouse press at a pixel of the triangle.
  void triangle_onmousedown(int x, int y);
  // Leaving the sand or the clay edit.
  void sand_clay_edit_onchange();
  // The marker's top left corner in the triangle's pixels.
  Marker_place pointer() const { return pointer_; }
  const Texture_selection *selection() const { return selection_.get(); }

  forms::Paint_box image_triangle;
  forms::Label Label1{"% Sand"};
  Plexadane::TAutoFloat32Edit sand_edit;
  forms::Label Label2{"% Clay"};
  Plexadane::TAutoFloat32Edit clay_edit;
  forms::Group_box GroupBox1{"Estimated hydraulic properties", forms::Container_control::Arrangement::grid};
  forms::Label label_1500{"Vol WC at -1500"}, label_33{"Vol WC at -33"}, label_saturation{"Saturation"},
      label_bulk_density{"Bulk density"};
  Plexadane::TAutoFloat32Edit vol_WC_at_1500_edit, vol_WC_at_33_edit, saturation_edit, bulk_density_edit;
  forms::Label units_1500{"m³/m³"}, units_33{"m³/m³"}, units_saturation{"m³/m³"}, units_bulk_density{"g/cm³"};
  forms::Group_box GroupBox2{"", forms::Container_control::Arrangement::grid};
  forms::Label label_conductivity{"Saturated hydraulic conductivity"}, label_available{"Available water"};
  Plexadane::TAutoFloat32Edit sat_hydraul_cond_edit, availwater_edit;
  forms::Label units_conductivity{"m/day"}, units_available{"m³/m³"};
  forms::Bit_button BitBtn1{forms::Bit_button::Kind::ok};
  forms::Bit_button BitBtn2{forms::Bit_button::Kind::cancel};

private:
  void build();
  void paint_triangle(forms::Canvas &canvas, int width, int height);
  void refresh_edits();
  std::unique_ptr<Texture_selection> selection_;
  Marker_place pointer_;
  forms::Frame top_row{forms::Container_control::Arrangement::horizontal};
  forms::Frame sand_column;
  forms::Frame triangle_column;
  forms::Frame clay_row{forms::Container_control::Arrangement::horizontal};
  forms::Frame right_column;
  forms::Frame buttons_row{forms::Container_control::Arrangement::horizontal};
};

}  // namespace Brunnick
