#include "Plexadane/controls_form.h"

#include "orvex/container/item_string.h"

namespace Plexadane {

namespace {
struct Tillage : public Enum_abstract {
  static constexpr const char *labels[] = {"none", "reduced", "conventional", nullptr};
  Tillage() : Enum_abstract(labels) {}
  std::int32_t value = 1;
  std::int32_t get_int32() const override { return value; }
  std::int32_t set_int32(std::int32_t v) override { return value = v; }
};
struct Soil_texture : public Enum_abstract {
  static constexpr const char *labels[] = {"sand", "loam", "clay", nullptr};
  Soil_texture() : Enum_abstract(labels) {}
  std::int32_t value = 1;
  std::int32_t get_int32() const override { return value; }
  std::int32_t set_int32(std::int32_t v) override { return value = v; }
};
constexpr const char *output_labels[] = {"Daily", "Seasonal", "Soil water", "Nitrogen", nullptr};
constexpr std::uint32_t temperature_units[] = {0x0100, 0x8100, 0};
}  // namespace

struct Controls_form::Values {
  float tmax = 24.5f;
  float ratio = 0.75f;
  std::int16_t density = 250;
  std::int16_t days = 12;
  ORVEX::Valid_float32 tmax_parameter{
      tmax, 0x0100, "tmax", 1, 20.0f, -10, 40, -50, 60, nullptr, "Maximum temperature", nullptr};
  ORVEX::Valid_int16 density_parameter{density,          "density", 200, 50, 400, 1, 1000, "plants/m\xC2\xB2",
                                       "Sowing density", nullptr};
  ORVEX::Validation_status status = ORVEX::warning_high_status;
  forms::Color low = forms::clBlue, middle = forms::clLime, high = forms::clRed;
  Date sowing{2005066};
  std::string name = "Field 12 north";
  std::string notes = "Sown after maize.\nIrrigated twice.";
  bool irrigate = true;
  Tillage tillage;
  std::uint32_t outputs = 5;
  std::string crop = "wheat";
  const std::string crop_choices = "maize,wheat,\"spring barley\"";
  std::string crop_selections = "maize barley";
  Soil_texture texture;
  ORVEX::Bidirectional_list stations;
  std::string station = "Pullman";
  ORVEX::Bidirectional_list layers;
  ORVEX::Smart_file_name soil_file{"soils/field12.sil", {{"*.sil", "Soil file"}}};
  std::string qx_text = "Scenario A";
  bool qx_flag = false;
  Date qx_sowing{2010120};
  double qx_latitude = 46.7298;
  std::uint16_t qx_years = 30;
  float depth = 150;
  ORVEX::Parameter_properties_literal depth_properties{"depth", "d", "Rooting depth", nullptr, nullptr, 0, "cm"};
  ORVEX::Parameter_range depth_range{10, 120, 0, 300};
  ORVEX::Parameter_format depth_format{10, 1, 10};
  ORVEX::Parameter_number depth_parameter{depth, depth_properties, depth_range, depth_format};
  Tillage qx_tillage;

  Values() {
    std::string report;
    density_parameter.validate(report, false);
    for (const char *label : {"Pullman", "Prosser", "Moscow"}) stations.append(new ORVEX::Item_string(label));
    for (const char *label : {"0-10 cm", "10-30 cm", "30-60 cm"}) layers.append(new ORVEX::Item_string(label));
    tmax_parameter.set_alt_units_codes(temperature_units);
  }
};

Controls_form::Controls_form()
    : forms::Form("Plexadane bound controls"),
      values(std::make_unique<Values>()),
      columns({}, Arrangement::horizontal),
      numbers_group("Numbers, marks and dates"),
      choices_group("Text, check and choice"),
      lists_group("Lists and files"),
      newer_group("Newer package"),
      edits_row({}, Arrangement::horizontal),
      buttons({}, Arrangement::horizontal),
      ok_button(forms::Bit_button::Kind::ok),
      cancel_button(forms::Bit_button::Kind::cancel) {
  Values &v = *values;
  set_name("Controls_form");
  columns.set_bevel(forms::Panel::Bevel::none);
  add(columns, 1);
  columns.add(numbers_group, 1);
  columns.add(choices_group, 1);
  columns.add(lists_group, 1);

  temperature_bar.set_name("temperature_bar");
  temperature_bar.bind_to(&v.tmax_parameter, "help/temperature.htm");
  sowing_density_bar.set_name("sowing_density_bar");
  sowing_density_bar.bind_to(&v.density_parameter, nullptr);
  numbers_group.add(temperature_bar);
  numbers_group.add(sowing_density_bar);
  edits_row.set_bevel(forms::Panel::Bevel::none);
  float_edit.set_name("float_edit");
  float_edit.bind_to(&v.ratio, 2, nullptr);
  int16_edit.set_name("int16_edit");
  int16_edit.bind_to(&v.days, nullptr);
  status_mark.bind_to(&v.status, nullptr);
  gem.SetGemType(Emerald);
  edits_row.add(float_edit);
  edits_row.add(int16_edit);
  edits_row.add(status_mark);
  edits_row.add(gem);
  edits_row.add_stretch();
  numbers_group.add(edits_row);
  ramp_button.set_name("ramp_button");
  ramp_button.set_fixed_width(100);
  ramp_button.bind_to(&v.low, &v.middle, &v.high, nullptr);
  numbers_group.add(ramp_button);
  month_label.set_name("month_label");
  numbers_group.add(month_label);
  date_button.set_name("date_button");
  date_button.bind_to(&v.sowing, "Sowing date", true, nullptr);
  numbers_group.add(date_button);
  numbers_group.add(newer_group, 1);

  qx_string.bind_to(&v.qx_text);
  qx_check.set_caption("Automatic irrigation");
  qx_check.bind_to(&v.qx_flag);
  qx_date.bind_to(&v.qx_sowing, false);
  qx_float.bind_to(&v.qx_latitude, 4);
  qx_integer.bind_to(&v.qx_years, 10);
  qx_parameter.bind_to(&v.depth_parameter);
  qx_radio.bind_to(&v.qx_tillage, "Tillage");
  qx_radio.set_columns(3);
  for (forms::Control *c : std::initializer_list<forms::Control *>{&qx_string, &qx_check, &qx_date, &qx_float,
                                                                   &qx_integer, &qx_parameter, &qx_radio})
    newer_group.add(*c);

  name_edit.set_name("name_edit");
  name_edit.bind_to(&v.name, nullptr);
  notes_memo.set_name("notes_memo");
  notes_memo.bind_to(&v.notes, nullptr);
  notes_memo.set_fixed_height(60);
  irrigate_check.set_name("irrigate_check");
  irrigate_check.set_caption("Irrigate");
  irrigate_check.bind_to(&v.irrigate, nullptr);
  tillage_radio.set_name("tillage_radio");
  tillage_radio.set_caption("Tillage");
  tillage_radio.set_items({"None", "Reduced", "Conventional"});
  tillage_radio.bind_to(&v.tillage, nullptr);
  outputs_list.set_name("outputs_list");
  outputs_list.bind_to(&v.outputs, output_labels, nullptr);
  outputs_list.set_fixed_height(80);
  crop_combo.set_name("crop_combo");
  crop_combo.bind_to(&v.crop, &v.crop_choices, nullptr);
  crops_list.set_name("crops_list");
  crops_list.bind_to(&v.crop_selections, &v.crop_choices, nullptr);
  crops_list.set_fixed_height(60);
  soil_combo.set_name("soil_combo");
  soil_combo.bind_to(&v.texture, nullptr);
  for (forms::Control *c :
       std::initializer_list<forms::Control *>{&name_edit, &notes_memo, &irrigate_check, &tillage_radio, &outputs_list,
                                               &crop_combo, &crops_list, &soil_combo})
    choices_group.add(*c);
  choices_group.add_stretch();

  stations_list.set_name("stations_list");
  stations_list.bind_to(&v.stations, nullptr);
  stations_list.set_fixed_height(60);
  station_combo.set_name("station_combo");
  station_combo.bind_to(&v.station, &v.stations, nullptr);
  layers_list.set_name("layers_list");
  layers_list.bind_to(&v.layers, nullptr);
  layers_list.set_fixed_height(60);
  soil_file_bar.set_name("soil_file_bar");
  soil_file_bar.bind_to(&v.soil_file, nullptr, nullptr, nullptr, "help/files.htm");
  view_button.set_name("view_button");
  view_button.bind_to(v.soil_file.c_str(), nullptr, &view_gem, nullptr);
  view_gem.set_status(ORVEX::unavailable_status);
  qx_list.set_fixed_height(60);
  for (forms::Control *c : std::initializer_list<forms::Control *>{&stations_list, &station_combo, &layers_list,
                                                                   &soil_file_bar, &view_button, &view_gem, &qx_list})
    lists_group.add(*c);
  lists_group.add_stretch();

  buttons.set_bevel(forms::Panel::Bevel::none);
  buttons.add_stretch();
  buttons.add(ok_button);
  buttons.add(cancel_button);
  add(buttons);
  set_client_size(1180, 640);
}

Controls_form::~Controls_form() = default;

}  // namespace Plexadane
