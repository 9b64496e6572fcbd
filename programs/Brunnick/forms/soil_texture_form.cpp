/*
 * Runs the dialog in which a layer's texture is picked, by a click in the triangle or by typing
 * sand and clay. The caller's variables are bound straight to the edits and to a selection object
 * that works out the hydraulic values, so both ways of input change the same numbers. After a
 * change the edits are read again, the marker is moved and the picture is repainted. Before
 * bind_to there is no selection, and the handlers then only deal with the marker and the repaint.
 */
#include "programs/Brunnick/forms/soil_texture_form.h"

#include <utility>
#include <vector>

namespace Brunnick {

namespace {
// The triangle's corners in percent of the square: sand 100 at the top
// left, silt 100 at the bottom left, clay 100 at the bottom right.
int at(int percent, int size) { return percent * (size - 1) / 100; }
}  // namespace

Tsoil_texture_form::Tsoil_texture_form() { build(); }

// Sets up the controls and handlers only. Values come with bind_to, so nothing here may touch the
// selection.
void Tsoil_texture_form::build() {
  set_name("soil_texture_form");
  set_caption("Soil texture selection");
  set_client_size(640, 480);
  image_triangle.set_name("image_triangle");
  image_triangle.set_fixed_width(triangle_size);
  image_triangle.set_fixed_height(triangle_size);
  image_triangle.on_paint = [this](forms::Canvas &canvas, int width, int height) {
    paint_triangle(canvas, width, height);
  };
  image_triangle.on_mouse_down = [this](int x, int y, forms::Shift_state) { triangle_onmousedown(x, y); };
  sand_edit.set_name("sand_edit");
  clay_edit.set_name("clay_edit");
  for (Plexadane::TAutoFloat32Edit *edit : {&sand_edit, &clay_edit}) {
    edit->set_alignment(forms::Alignment::right);
    edit->set_fixed_width(70);
    // Hooked to leaving the edit, in spite of the handler's name, so a half-typed number is not
    // worked with.
    edit->on_exit = [this] { sand_clay_edit_onchange(); };
  }
  const struct {
    Plexadane::TAutoFloat32Edit *edit;
    const char *name;
  } read_outs[] = {{&vol_WC_at_1500_edit, "vol_WC_at_1500_edit"},
                   {&vol_WC_at_33_edit, "vol_WC_at_33_edit"},
                   {&saturation_edit, "saturation_edit"},
                   {&bulk_density_edit, "bulk_density_edit"},
                   {&sat_hydraul_cond_edit, "sat_hydraul_cond_edit"},
                   {&availwater_edit, "availwater_edit"}};
  // These show results worked out from the texture, so they are grey and cannot be typed in.
  for (const auto &r : read_outs) {
    r.edit->set_name(r.name);
    r.edit->set_alignment(forms::Alignment::right);
    r.edit->set_read_only(true);
    r.edit->set_color(forms::clSilver);
    r.edit->set_fixed_width(80);
  }
  GroupBox1.set_name("GroupBox1");
  GroupBox2.set_name("GroupBox2");
  const struct {
    forms::Group_box *box;
    forms::Label *label;
    Plexadane::TAutoFloat32Edit *edit;
    forms::Label *units;
    int row;
  } rows[] = {{&GroupBox1, &label_1500, &vol_WC_at_1500_edit, &units_1500, 0},
              {&GroupBox1, &label_33, &vol_WC_at_33_edit, &units_33, 1},
              {&GroupBox1, &label_saturation, &saturation_edit, &units_saturation, 2},
              {&GroupBox1, &label_bulk_density, &bulk_density_edit, &units_bulk_density, 3},
              {&GroupBox2, &label_conductivity, &sat_hydraul_cond_edit, &units_conductivity, 0},
              {&GroupBox2, &label_available, &availwater_edit, &units_available, 1}};
  // Each entry becomes one row of its box: label, value and units in columns 0 to 2.
  for (const auto &r : rows) {
    r.box->add(*r.label, r.row, 0);
    r.box->add(*r.edit, r.row, 1);
    r.box->add(*r.units, r.row, 2);
  }
  BitBtn1.set_name("BitBtn1");
  BitBtn2.set_name("BitBtn2");
  sand_column.add_stretch();
  sand_column.add(Label1);
  sand_column.add(sand_edit);
  sand_column.add_stretch();
  clay_row.add_stretch();
  clay_row.add(Label2);
  clay_row.add(clay_edit);
  clay_row.add_stretch();
  triangle_column.add(image_triangle);
  triangle_column.add(clay_row);
  right_column.add(GroupBox1);
  right_column.add(GroupBox2);
  right_column.add_stretch();
  top_row.add(sand_column);
  top_row.add(triangle_column);
  top_row.add(right_column, 1);
  buttons_row.add_stretch();
  buttons_row.add(BitBtn1);
  buttons_row.add(BitBtn2);
  add(top_row, 1);
  add(buttons_row);
}

void Tsoil_texture_form::paint_triangle(forms::Canvas &canvas, int width, int height) {
  canvas.fill_rect(0, 0, width, height, forms::clWhite);
  // With a side of 301 pixels at() gives 0 to 300, so the last corner lies on the last pixel and
  // not one beyond it.
  const std::vector<std::pair<int, int>> corners = {{0, 0}, {0, at(100, height)}, {at(100, width), at(100, height)}};
  canvas.polygon(corners, forms::rgb(250, 243, 220), forms::clBlack);
  // Lines of equal clay (upright) and equal sand (level), every 10 percent,
  // inside the triangle, where sand and clay add up to 100 at most.
  canvas.set_pen(forms::clSilver);
  // At 30 percent and a side of 301 the clay line stands at x 90 and runs from the bottom, y 300,
  // up to the slanted edge at y 90. The sand line lies at y 210, 70 percent down, and runs from x
  // 0 to the same edge at x 210.
  for (int percent = 10; percent < 100; percent += 10) {
    canvas.move_to(at(percent, width), at(100, height));
    canvas.line_to(at(percent, width), at(percent, height));
    canvas.move_to(0, at(100 - percent, height));
    canvas.line_to(at(100 - percent, width), at(100 - percent, height));
  }
  canvas.set_pen(forms::clBlack);
  // The outline is drawn again because the grid lines end on the edges and have painted over them.
  canvas.polyline({corners[0], corners[1], corners[2], corners[0]});
  canvas.text_out(at(8, width), 4, "Sand", forms::clBlack);
  canvas.text_out(4, at(100, height) - 16, "Silt", forms::clBlack);
  canvas.text_out(at(100, width) - 30, at(100, height) - 16, "Clay", forms::clBlack);
  // The marker: a ring of 29 pixels with a dot at its centre.
  const int left = pointer_.left;
  const int top = pointer_.top;
  // Painted from the outside in, each ellipse over the one before. With a half size of 14 the red
  // disc is 29 pixels wide, the white one 23, which leaves a ring of 3, and the dot 5.
  canvas.ellipse(left, top, left + 2 * marker_half + 1, top + 2 * marker_half + 1, forms::clRed, forms::clRed);
  canvas.ellipse(left + 3, top + 3, left + 2 * marker_half - 2, top + 2 * marker_half - 2, forms::clWhite,
                 forms::clWhite);
  canvas.ellipse(left + marker_half - 2, top + marker_half - 2, left + marker_half + 3, top + marker_half + 3,
                 forms::clRed, forms::clRed);
}

// The edits keep the addresses of the caller's variables, so these must outlive the dialog, and a
// change shows in them at once. Putting old values back after a cancel is therefore not done here.
void Tsoil_texture_form::bind_to(float &field_capacity, float &wilting_point, const std::string &manual_folder,
                                 float &air_entry_pot, float &Campbell_b, float &bulk_density, float &sat_hydraul_cond,
                                 float &silt, float &clay, float &sand) {
  // Made before the edits are bound, since two of them point at values inside it. A second call
  // replaces the object and binds those two to the new one.
  selection_ = std::make_unique<Texture_selection>(field_capacity, wilting_point, air_entry_pot, Campbell_b,
                                                   bulk_density, sat_hydraul_cond, silt, clay, sand);
  const auto help = [&manual_folder](const char *page) { return manual_folder + "/" + page; };
  availwater_edit.bind_to(&selection_->available_water, 3, nullptr);
  sat_hydraul_cond_edit.bind_to(&sat_hydraul_cond, 4, help("hydraulics.htm#sat_hydr_cond").c_str());
  bulk_density_edit.bind_to(&bulk_density, 3, help("hydraulics.htm#bulk_density").c_str());
  vol_WC_at_33_edit.bind_to(&field_capacity, 3, help("hydraulics.htm#fc").c_str());
  vol_WC_at_1500_edit.bind_to(&wilting_point, 3, help("hydraulics.htm#pwp").c_str());
  saturation_edit.bind_to(&selection_->saturation, 3, nullptr);
  clay_edit.bind_to(&clay, 3, help("texture.htm").c_str());
  sand_edit.bind_to(&sand, 3, help("texture.htm").c_str());
  // Comes last, because it refreshes the edits just bound. It also puts the marker on the texture
  // that was passed in.
  sand_clay_edit_onchange();
}

// The bound values are changed from outside the edits, which show the new ones only after Update.
// Sand and clay are included because a click in the triangle changes them too.
void Tsoil_texture_form::refresh_edits() {
  for (Plexadane::TAutoFloat32Edit *edit :
       {&availwater_edit, &sat_hydraul_cond_edit, &bulk_density_edit, &vol_WC_at_33_edit, &vol_WC_at_1500_edit,
        &saturation_edit, &clay_edit, &sand_edit})
    edit->Update();
}

void Tsoil_texture_form::update_hydraulics() {
  if (!selection_) return;
  selection_->update_hydraulics();
  refresh_edits();
}

// When select_at refuses the click, the marker still moves but the texture and the edits stay.
// When it accepts, update_hydraulics is not called here: the edits just show what select_at left
// in the values.
void Tsoil_texture_form::triangle_onmousedown(int x, int y) {
  pointer_ = marker_at_click(x, y, 0, 0);  // moves before the click is checked
  if (selection_ && selection_->select_at(x, y, triangle_size, triangle_size)) refresh_edits();
  image_triangle.invalidate();
}

// The opposite way to a click: the marker is placed from the numbers. Sand 60 and clay 30 put its
// centre at 40 percent down and 30 percent across.
void Tsoil_texture_form::sand_clay_edit_onchange() {
  update_hydraulics();
  if (selection_) pointer_ = marker_at_texture(selection_->sand, selection_->clay, triangle_size, triangle_size, 0, 0);
  image_triangle.invalidate();
}

}  // namespace Brunnick
