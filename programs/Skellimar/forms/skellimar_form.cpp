/*
 * Shows a run's daily output one year at a time, as line charts for weather, evapotranspiration
 * and crop, and as soil profiles by layer. The constructor only lays out controls and connects
 * events; bind_to_database then adds a plot for each variable the database defines and loads the
 * first year. Scrollbar and date button both end in year_changed, which reads the new year for all
 * plotters. The view date, the distinguished date and the year are shared state, and loading a
 * series moves both dates to day 1, so callers that need the day save it first.
 */
#include "programs/Skellimar/forms/skellimar_form.h"

#include <algorithm>
#include <cstdio>

#include "orvex/units/units_codes.h"
#include "programs/Skellimar/engine/output_database.h"
#include "zeb/library/variable_code.h"
#include "zeb/library/zeb_date_time.h"

namespace Skellimar {

namespace {

using Arrangement = forms::Container_control::Arrangement;

constexpr std::uint32_t soil_thickness_code = 0x810403;
constexpr std::uint32_t soil_thickness_units = ORVEX::units_code::m;
// The layering buffer and the profile plotters hold at most 100 values.
constexpr std::size_t layering_capacity = 100;
// Base codes of the layered variables. load_profile_layers puts the layer number into the low
// byte, so layer 1 of 0xC0111600 is 0xC0111601.
constexpr std::uint32_t code_PAW = 0xC0111600, code_soil_temperature = 0xC1111200, code_soil_N = 0xC0131000,
                        code_salinity = 0xC0110B00;

// The code with the qualification byte replaced and the non-standard bit set.
std::uint32_t with_high_byte(std::uint32_t code, std::uint8_t byte) {
  // For 0x83000003 and byte 2, the mask leaves 0x000003, the byte makes it 0x02000003, and the
  // non-standard bit is set on top.
  return (code & 0x00FFFFFFu) | std::uint32_t(byte) << 24 | ZEB::variable_code_is_non_standard;
}

std::string formatted(const char *format, float low, float high) {
  // snprintf cuts a text that would pass 127 characters. The format must take exactly two doubles,
  // as both floats are widened.
  char text[128];
  std::snprintf(text, sizeof text, format, double(low), double(high));
  return text;
}

}  // namespace

TSkellimar_form::TSkellimar_form() : forms::Form("Skellimar") { build(); }
TSkellimar_form::~TSkellimar_form() = default;

// Names, arranges and connects the controls without touching a database. The handlers for year and
// date return at once while none is bound, so events raised before binding do no harm to the
// layout.
void TSkellimar_form::build() {
  set_name("Skellimar_form");
  set_client_size(640, 479);
  set_position(Position::screen_center);
  year_scrollbar.set_name("year_scrollbar");
  year_scrollbar.set_page_size(0);
  distinguished_date_button.set_name("distinguished_date_button");
  distinguished_date_button.set_click_after_calendar(true);
  top_row.add(year_scrollbar, 1);
  top_row.add(distinguished_date_button);
  add(top_row);

  // Fills one row of the column beside a plotter. The legend's colour is the key to the chart, so
  // it has to equal the colour given to add_plot or add_range_plot for the same variable.
  const auto series_row = [](Series_row &row, const char *name, const char *caption, forms::Color colour,
                             const char *units) {
    row.legend.set_font_name("Courier");
    row.legend.set_font_bold(true);
    row.legend.set_font_color(colour);
    row.check.set_name(name);
    row.check.set_caption(caption);
    row.units.set_caption(units);
    row.row.arrange(Arrangement::horizontal, 0, 4);
    row.row.add(row.legend);
    row.row.add(row.check);
    row.row.add(row.units);
    row.row.add_stretch();
  };
  series_row(precip, "precip_check", "Precipitation", forms::clBlue, "0 - 15 mm");
  series_row(runoff, "runoff_check", "Runoff", forms::clLime, "0 - 15 mm");
  series_row(solar_rad, "solar_rad_check", "Solar radiation", forms::clYellow, "0 - 35 MJ/m\xC2\xB2");
  // The literal is split before the C because C is a hexadecimal digit and would otherwise be read
  // as part of the escape for the degree sign.
  series_row(temperature, "temperature_check", "Temperature", forms::clRed,
             "\xC2\xB0"
             "C");
  series_row(et_pot, "et_pot_check", "Pot. ET", forms::clPurple, "0 - 15 mm");
  series_row(et_act, "et_act_check", "Act. ET", forms::clFuchsia, "0 - 15 mm");
  series_row(transp_pot, "transp_pot_check", "Pot. Transpiration", forms::clTeal, "0 - 15 mm");
  series_row(transp_act, "transp_act_check", "Act. Transpiration", forms::clAqua, "0 - 15 mm");
  // The units texts of biomass, leaf area and green area are only defaults: show_range_in_label
  // replaces them when the database defines the variable.
  series_row(biomass, "biomass_check", "Biomass", forms::clRed, "0 - 7000 kg/ha");
  series_row(lai, "lai_check", "Leaf Area Index", forms::clGreen, "0 - 10");
  series_row(gai, "gai_check", "Green Area Index", forms::clLime, "0 - 10");
  series_row(water_stress, "water_stress_check", "Water stress", forms::clBlue, "(index) 1 - 0 ");
  series_row(temperature_stress, "temperature_stress_check", "Temperature stress", forms::clYellow, "(index) 1 - 0 ");
  series_row(N_stress, "N_stress_check", "Nitrogen stress", forms::clFuchsia, "(index) 1 - 0 ");
  series_row(root_depth, "root_depth_check", "Root depth", forms::clWhite, "m");
  series_row(water_table, "water_table_check", "Water table depth", forms::clAqua, "m");
  biomass.units.set_name("biomass_units");
  lai.units.set_name("lai_units");
  gai.units.set_name("gai_units");

  // A page: the plotter on the left, its series beside it.
  const auto series_page = [](forms::Tab_sheet &sheet, forms::Control &plotter, forms::Frame &column,
                              std::initializer_list<Series_row *> rows) {
    sheet.arrange(Arrangement::horizontal, 2, 6);
    sheet.add(plotter);
    column.arrange(Arrangement::vertical, 0, 0);
    for (Series_row *row : rows) column.add(row->row);
    column.add_stretch();
    sheet.add(column, 1);
  };
  weather_plotter.set_name("weather_plotter");
  ET_plotter.set_name("ET_plotter");
  crop_plotter.set_name("crop_plotter");
  series_page(weather_sheet, weather_plotter, weather_column, {&precip, &runoff, &solar_rad, &temperature});
  series_page(ET_sheet, ET_plotter, ET_column, {&et_pot, &et_act, &transp_pot, &transp_act});
  series_page(crop_sheet, crop_plotter, crop_column,
              {&biomass, &lai, &gai, &water_stress, &temperature_stress, &N_stress});

  PageControl1.set_name("PageControl1");
  PageControl1.add_page(weather_sheet);
  PageControl1.add_page(ET_sheet);
  PageControl3.set_name("PageControl3");
  PageControl3.add_page(crop_sheet);
  PageControl2.set_name("PageControl2");
  PageControl2.set_multi_line(true);
  add(PageControl1);
  add(weather_months);
  add(PageControl3);
  add(crop_months);

  // Builds a soil page: a header with the colour bar between its low and high legends, and the
  // profile plotter below. The bar gets its colours later, in bind_to_database.
  const auto soil_page = [](forms::Tab_sheet &sheet, Soil_page &page, TAutoProfilePlotter &plotter, const char *name,
                            const char *caption, const char *low, const char *high) {
    plotter.set_name(name);
    page.caption.set_caption(caption);
    page.caption.set_font_bold(true);
    page.low_legend.set_caption(low);
    page.high_legend.set_caption(high);
    page.header.arrange(Arrangement::horizontal, 0, 8);
    page.header.add(page.caption);
    page.header.add(page.low_legend);
    page.header.add(page.colours);
    page.header.add(page.high_legend);
    page.header.add_stretch();
    sheet.arrange(Arrangement::vertical, 2, 2);
    sheet.add(page.header);
    sheet.add(plotter);
  };
  soil_page(PAW_sheet, PAW_page, soil_PAW_plotter, "soil_PAW_plotter", "Plant Available Water", "Red = 0.0 (dry)",
            "Blue = 100 (Wet)");
  soil_page(temperature_sheet, temperature_page, soil_temperature_plotter, "soil_temperature_plotter", "Temperature",
            "Blue = 20.0\xC2\xB0"
            "C (cold)",
            "Red=40\xC2\xB0"
            "C (Hot)");
  soil_page(N_sheet, N_page, soil_N_plotter, "soil_N_plotter", "Nitrogen", "Red=0 (low)",
            "Green=30 kg/ha/layer (high)");
  soil_page(salinity_sheet, salinity_page, soil_salinity_plotter, "soil_salinity_plotter", "Salinity", "Brown=0 (low)",
            "White=30 dS/m/layer (high)");
  for (forms::Tab_sheet *sheet : {&PAW_sheet, &temperature_sheet, &N_sheet, &salinity_sheet})
    PageControl2.add_page(*sheet);
  soil_row.arrange(Arrangement::horizontal, 0, 6);
  soil_row.add(PageControl2);
  soil_checks.arrange(Arrangement::vertical, 0, 0);
  // Equal stretches before and after the two rows keep them in the middle of the column's height.
  soil_checks.add_stretch();
  soil_checks.add(root_depth.row);
  soil_checks.add(water_table.row);
  soil_checks.add_stretch();
  soil_row.add(soil_checks, 1);
  add(soil_row);
  add(soil_months);
  add_stretch();

  // The closure keeps the form's address and a member function pointer, so the form must not move
  // while its check boxes can be clicked.
  const auto on_click = [](Plexadane::TAutoCheckBox &check, void (TSkellimar_form::*handler)(), TSkellimar_form *form) {
    check.on_click = [form, handler] { (form->*handler)(); };
  };
  on_click(precip_check, &TSkellimar_form::precipitation_check_onclick, this);
  on_click(runoff_check, &TSkellimar_form::runoff_check_onclick, this);
  on_click(solar_rad_check, &TSkellimar_form::solar_rad_check_onclick, this);
  on_click(temperature_check, &TSkellimar_form::temperature_check_onclick, this);
  on_click(et_pot_check, &TSkellimar_form::et_pot_check_onclick, this);
  on_click(et_act_check, &TSkellimar_form::et_act_check_onclick, this);
  on_click(transp_pot_check, &TSkellimar_form::transp_pot_check_onclick, this);
  on_click(transp_act_check, &TSkellimar_form::transp_act_check_check_onclick, this);
  on_click(biomass_check, &TSkellimar_form::biomass_check_onclick, this);
  on_click(lai_check, &TSkellimar_form::lai_check_onclick, this);
  on_click(gai_check, &TSkellimar_form::gai_check_onclick, this);
  on_click(water_stress_check, &TSkellimar_form::water_stress_check_onclick, this);
  on_click(temperature_stress_check, &TSkellimar_form::temperature_stress_check_onclick, this);
  on_click(N_stress_check, &TSkellimar_form::N_stress_check_onclick, this);
  on_click(root_depth_check, &TSkellimar_form::root_depth_check_onclick, this);
  on_click(water_table_check, &TSkellimar_form::water_table_check_onclick, this);
  // Both events end in year_scrollbar_onscroll. When a move raises both, the second finds the year
  // already shown and returns without reading again.
  year_scrollbar.on_change = [this] { year_scrollbar_onchange(); };
  year_scrollbar.on_scroll = [this](int position) { year_scrollbar_onscroll(position); };
  distinguished_date_button.on_click = [this] { distinguished_date_buttonClick(); };
  // Leaving the button runs the same handler as a click, and that reloads the year even when the
  // date has not changed.
  distinguished_date_button.on_exit = [this] { distinguished_date_buttonClick(); };
}

// Attaches the form to a database, which it does not own. The order matters: dates first, then the
// bound controls, then the plots, since load_year_series fills only plots that are already there,
// and last the scrollbar, whose moves trigger loading.
void TSkellimar_form::bind_to_database(ZEB::Database_file_indexed &database_) {
  database = &database_;
  // charted counts valid daily values of the shown year. plotted counts plots rather than
  // variables: root depth, for one, is added to three plotters and can count three times.
  charted = 0;
  plotted = 0;
  earliest = get_earliest_date_time(*database);
  latest = get_latest_date_time(*database);
  // A database without data shows a single year.
  if (earliest > latest) earliest = latest = 2000001.0;
  // The view opens on the day of the earliest data, without its time of day.
  view_date_time = Plexadane::Date(ZEB::date_part(earliest));
  distinguished_date = view_date_time;
  set_caption(std::string("Skellimar") + ": " + database->get_file_name());

  // Each check box is tied to the flag that the matching plot reads through a pointer. A click
  // therefore needs no reload, only a redraw.
  const std::pair<Plexadane::TAutoCheckBox *, bool *> flags[] = {{&precip_check, &show_precipitation},
                                                                 {&runoff_check, &show_runoff},
                                                                 {&solar_rad_check, &show_solar_radiation},
                                                                 {&temperature_check, &show_temperature},
                                                                 {&et_pot_check, &show_potential_ET},
                                                                 {&et_act_check, &show_actual_ET},
                                                                 {&transp_pot_check, &show_potential_transpiration},
                                                                 {&transp_act_check, &show_actual_transpiration},
                                                                 {&biomass_check, &show_biomass},
                                                                 {&lai_check, &show_LAI},
                                                                 {&gai_check, &show_GAI},
                                                                 {&water_stress_check, &show_water_stress},
                                                                 {&temperature_stress_check, &show_temperature_stress},
                                                                 {&N_stress_check, &show_N_stress},
                                                                 {&root_depth_check, &show_root_depth},
                                                                 {&water_table_check, &show_water_table}};
  for (const auto &[check, flag] : flags) check->bind_to(flag, nullptr);
  distinguished_date_button.bind_to(&distinguished_date, "Distinguished date", false, nullptr);
  // The charts, the soil plotters and the date button all refer to the same date object, so a new
  // date reaches them without being copied.
  for (TAutoTimeSeriesPlotter *plotter : {&weather_plotter, &crop_plotter, &ET_plotter})
    plotter->bind_to(&distinguished_date, nullptr);
  PAW_page.colours.bind_to(&PAW_low, &PAW_middle, &PAW_high, nullptr);
  temperature_page.colours.bind_to(&temperature_low, &temperature_middle, &temperature_high, nullptr);
  N_page.colours.bind_to(&N_low, &N_middle, &N_high, nullptr);
  salinity_page.colours.bind_to(&salinity_low, &salinity_middle, &salinity_high, nullptr);
  // The layering given here serves until load_profile_layers finds soil thickness vectors in the
  // database.
  soil_PAW_plotter.bind_to("Soil water content", &distinguished_date, 0.0f, 1.0f, 50, PAW_low, PAW_middle, PAW_high,
                           true, 0, initial_layering, nullptr);
  soil_temperature_plotter.bind_to("Soil temperature", &distinguished_date, -20.0f, 40.0f, 50, temperature_low,
                                   temperature_middle, temperature_high, true, 0, initial_layering, nullptr);
  soil_N_plotter.bind_to("Soil N", &distinguished_date, 0.0f, 30.0f, 30, N_low, N_middle, N_high, true, 0,
                         initial_layering, nullptr);
  soil_salinity_plotter.bind_to("Soil Salinity", &distinguished_date, 0.0f, 30.0f, 30, salinity_low, salinity_middle,
                                salinity_high, true, 0, initial_layering, nullptr);

  add_plot(0x85020001, forms::clPurple, false, ET_plotter, show_potential_ET);
  add_plot(0x85020002, forms::clFuchsia, false, ET_plotter, show_actual_ET);
  add_plot(0x8521000B, forms::clTeal, false, ET_plotter, show_potential_transpiration);
  add_plot(0x8521000C, forms::clAqua, false, ET_plotter, show_actual_transpiration);
  // The first code is the minimum and the second the maximum. They differ only in the high byte,
  // 0x83 against 0x82, which load_year_series relies on to rebuild them.
  add_range_plot(0x83000003, 0x82000003, forms::clRed, false, weather_plotter, show_temperature);
  add_plot(0x85000001, forms::clBlue, false, weather_plotter, show_precipitation);
  add_plot(0x85160001, forms::clLime, false, weather_plotter, show_runoff);
  add_plot(0x80000004, forms::clYellow, false, weather_plotter, show_solar_radiation);
  add_plot(0x80250021, forms::clRed, false, crop_plotter, show_biomass);
  add_plot(0x80210004, forms::clGreen, false, crop_plotter, show_LAI);
  add_plot(0x80210005, forms::clLime, false, crop_plotter, show_GAI);
  add_plot(0x80210042, forms::clBlue, false, crop_plotter, show_water_stress);
  add_plot(0x80210044, forms::clYellow, false, crop_plotter, show_temperature_stress);
  add_plot(0x80230002, forms::clFuchsia, false, crop_plotter, show_N_stress);
  // Root depth is drawn over three of the soil profiles, top down. The list must agree with the
  // one in root_depth_check_onclick, or a click would leave a plotter with an old picture.
  for (TAutoProfilePlotter *plotter : {&soil_PAW_plotter, &soil_temperature_plotter, &soil_N_plotter})
    add_plot(0x80210006, forms::clWhite, true, *plotter, show_root_depth);
  // Water table depth goes to another three: salinity has it and temperature does not.
  // water_table_check_onclick redraws the same three.
  for (TAutoProfilePlotter *plotter : {&soil_PAW_plotter, &soil_N_plotter, &soil_salinity_plotter})
    add_plot(0x80410001, forms::clAqua, true, *plotter, show_water_table);

  show_range_in_label(biomass_units, 0x80250021, "%1.0f - %6.0f kg/ha");
  show_range_in_label(lai_units, 0x80210004, "%1.0f - %2.0f");
  show_range_in_label(gai_units, 0x80210005, "%1.0f - %2.0f");

  // This first load matters for a run of a single year, where the scrollbar steps below find the
  // year already shown and load nothing.
  for (TAutoTimeSeriesPlotter *plotter : {&crop_plotter, &weather_plotter, &ET_plotter}) load_year_series(*plotter);
  for (TAutoProfilePlotter *plotter : soil_plotters()) load_year_series(*plotter);

  const int first_year = ZEB::year_of(earliest), last_year = ZEB::year_of(latest);
  // Set before the scrollbar moves, because year_scrollbar_onscroll compares the new position with
  // it.
  year = std::uint16_t(view_date_time.get_year());
  // Each position change raises on_change, which loads that year.
  year_scrollbar.set_range(std::min(first_year, 0), last_year);
  year_scrollbar.set_position(last_year);
  year_scrollbar.set_range(first_year, last_year);
  year_scrollbar.set_position(first_year);

  // With several years the scrollbar steps have loaded the layers already. With one year they have
  // not, so they are loaded here.
  load_profile_layers(soil_PAW_plotter, code_PAW);
  load_profile_layers(soil_temperature_plotter, code_soil_temperature);
  load_profile_layers(soil_N_plotter, code_soil_N);
  load_profile_layers(soil_salinity_plotter, code_salinity);
  Update();
}

// Adds one variable to a plotter when the database defines it, with the definition's warning
// limits as bounds. The plot keeps the address of show, so the argument must be a member that
// outlives the plot, never a temporary.
void TSkellimar_form::add_plot(std::uint32_t code, forms::Color colour, bool top_down, TAutoTimeSeriesPlotter &plotter,
                               const bool &show) {
  const auto definition = find_variable_definition(*database, code);
  // An undefined variable simply has no plot. If that holds for all of them, plotted stays 0 and
  // the caller can tell this from series without values.
  if (!definition) return;
  ++plotted;
  std::string label;
  definition->label_string(label);
  plotter.add_time_series_plot(std::make_unique<TAutoTimeSeriesPlotter::Plot>(
      label, definition->get_variable_code(), 366, definition->min_warning, definition->max_warning, true, top_down,
      colour, &show));
}

// Adds a band between two series. Both definitions are needed: with only one of them nothing is
// plotted or counted. The label and lower bound come from the minimum, the upper bound from the
// maximum.
void TSkellimar_form::add_range_plot(std::uint32_t min_code, std::uint32_t max_code, forms::Color colour, bool top_down,
                                     TAutoTimeSeriesPlotter &plotter, const bool &show) {
  const auto minimum = find_variable_definition(*database, min_code);
  const auto maximum = find_variable_definition(*database, max_code);
  if (!minimum || !maximum) return;
  ++plotted;
  // The plot stores one code for both series. Its high byte is replaced on loading, so only the
  // low 24 bits have to identify the variable.
  const std::uint32_t code = ZEB::variable_code_property_older(min_code);
  std::string label;
  minimum->label_string(label);
  plotter.add_time_series_plot(std::make_unique<TAutoTimeSeriesPlotter::Range_plot>(
      label, code, 366, minimum->min_warning, maximum->max_warning, top_down, colour, &show));
}

// Puts the definition's limits in place of the default text, which stays when there is no
// definition. The width in the format pads: limits of 0 and 7000 with a width of 6 put two extra
// spaces before 7000.
void TSkellimar_form::show_range_in_label(forms::Label &label, std::uint32_t code, const char *format) {
  if (const auto definition = find_variable_definition(*database, code))
    label.set_caption(formatted(format, definition->min_warning, definition->max_warning));
}

// Reads the view's year, day by day, into every plot of the plotter, and adds the valid values to
// charted. As a side effect both dates go to day 1; year_changed saves the day beforehand and
// restores it.
void TSkellimar_form::load_year_series(TAutoTimeSeriesPlotter &plotter) {
  view_date_time.set_DOY(1);
  distinguished_date.set_DOY(1);
  const int shown = view_date_time.get_year();
  // Day 1 of the year is enough to ask for its length: 2003001 gives 365 days and 2004001 gives
  // 366.
  const int days = ZEB::days_in_year_of(double(shown * 1000 + 1));
  const auto read = [&](std::uint32_t code) {
    // 367 places let the day number be the index: place 0 is unused, and place 366 stays 0 in a
    // year of 365 days.
    std::vector<float> values(367, 0.0f);
    for (int d = 1; d <= days; ++d) {
      const ZEB::Time_query_single_date query(double(shown * 1000 + d), ZEB::UT_day, ZEB::Time_query::at);
      std::uint32_t units = 0;
      ORVEX::Quality_clad quality(0);
      // The value is stored whatever its quality, but only a valid one counts as charted.
      values[std::size_t(d)] = database->get_value(series_year_record, code, query, units, quality);
      if (quality.is_valid()) ++charted;
    }
    return values;
  };
  for (const auto &plot : plotter.get_plots()) {
    if (plot->is_range()) {
      // The cast is correct only while is_range() is true for Range_plot objects alone.
      auto &band = static_cast<TAutoTimeSeriesPlotter::Range_plot &>(*plot);
      // High byte 3 selects the minimum series and 2 the maximum, in line with the codes that
      // bind_to_database passes to add_range_plot.
      band.values = read(with_high_byte(plot->variable_code, 3));
      band.values2 = read(with_high_byte(plot->variable_code, 2));
    } else {
      plot->values = read(plot->variable_code);
    }
  }
  plotter.invalidate();
}

// Works in two steps for the view's year: the layer thicknesses, which go to all the soil
// plotters, then the daily values of each layer of one variable, which go to the given plotter
// only.
void TSkellimar_form::load_profile_layers(TAutoProfilePlotter &plotter, std::uint32_t layered_code) {
  const int shown = view_date_time.get_year();
  const int days = ZEB::days_in_year_of(double(shown * 1000 + 1));
  for (int d = 1; d <= days; ++d) {
    const ZEB::Time_query_single_date query(double(shown * 1000 + d), ZEB::UT_day, ZEB::Time_query::at);
    std::vector<float> thicknesses;
    // The record stamped with a date is tried first, and the one stamped with a year only if that
    // gave nothing. Units and quality start afresh for each attempt.
    for (std::uint16_t record_code : {vector_date_record, vector_year_record}) {
      std::uint32_t units = soil_thickness_units;
      ORVEX::Quality_clad quality(0);
      database->get_vector(thicknesses, record_code, soil_thickness_code, query, units, quality);
      if (!thicknesses.empty()) break;
    }
    // A day without a vector changes nothing, so the layering of an earlier day stands.
    if (thicknesses.empty()) continue;
    // The layering buffer holds 100 values: the rest of a longer vector is dropped.
    if (thicknesses.size() > layering_capacity) thicknesses.resize(layering_capacity);
    // The size fits in 8 bits because it was cut to 100 at most. Days run in ascending order, so
    // the plotters receive the latest vector of the year last.
    for (TAutoProfilePlotter *soil : soil_plotters()) soil->set_layering(std::uint8_t(thicknesses.size()), thicknesses);
  }
  // The record is stamped with a year and holds the whole series, so the view's day serves only to
  // pick the year's record.
  const ZEB::Time_query_single_date query(double(shown * 1000 + view_date_time.get_DOY()), ZEB::UT_day,
                                          ZEB::Time_query::at);
  // Layers are numbered 1 to 40 in the low byte: for 0xC0111600 the codes run from 0xC0111601 to
  // 0xC0111628. A layer without a record is passed over.
  for (std::uint32_t j = 1; j <= 40; ++j) {
    std::vector<std::uint8_t> qualities;
    // The pointer is good only until the next lookup, so the values go to the plotter within the
    // same pass of the loop.
    const std::vector<float> *values = find_series_record(*database, (layered_code & ~0xFFu) | j, query, qualities);
    if (values) plotter.set_layer(std::uint8_t(j), *values, qualities);
  }
  plotter.invalidate();
}

// Reads everything again for the year the view date is in, so callers must move that date first.
// It also restores the day that loading resets.
void TSkellimar_form::year_changed() {
  if (!database) return;
  // Started again from 0 so that the count covers the shown year alone and does not add up over
  // the years visited.
  charted = 0;
  // Must be taken before the loop below, since load_year_series sets the view date to day 1.
  const std::uint16_t day = view_date_time.get_DOY();
  for (TAutoTimeSeriesPlotter *plotter : {&weather_plotter, &crop_plotter, &ET_plotter}) load_year_series(*plotter);
  const std::pair<TAutoProfilePlotter *, std::uint32_t> soils[] = {{&soil_PAW_plotter, code_PAW},
                                                                   {&soil_temperature_plotter, code_soil_temperature},
                                                                   {&soil_N_plotter, code_soil_N},
                                                                   {&soil_salinity_plotter, code_salinity}};
  for (const auto &[plotter, code] : soils) {
    // Layers come first because they use the view's day, then the line plots that lie over the
    // profile, root depth and water table.
    load_profile_layers(*plotter, code);
    load_year_series(*plotter);
  }
  // Both dates end on the day the view had, so a different day of the distinguished date is not
  // kept. The minimum holds the day within the length of the year.
  view_date_time.set_DOY(std::min<std::uint16_t>(day, view_date_time.days_in_year()));
  distinguished_date.set_DOY(std::min<std::uint16_t>(day, distinguished_date.days_in_year()));
  distinguished_date_button.Update();
}

void TSkellimar_form::year_scrollbar_onchange() { year_scrollbar_onscroll(year_scrollbar.position()); }

void TSkellimar_form::year_scrollbar_onscroll(int position) {
  // Returns only when the stored year and the view date both agree with the position. After a date
  // was chosen the view is already in the new year while the stored year is not, and the load must
  // still happen.
  if (!database || (position == year && view_date_time.get_year() == position)) return;
  year = std::uint16_t(position);
  // Keeps the day of the year across the move. The date is first set to day 1 of the new year so
  // that its length is known: day 366 of 2004 becomes day 365 of 2003.
  const auto move = [&](Plexadane::Date &date) {
    const std::uint16_t day = date.get_DOY();
    date = Plexadane::Date(std::int16_t(position), 1);
    date.set_DOY(std::min<std::uint16_t>(day, date.days_in_year()));
  };
  move(view_date_time);
  move(distinguished_date);
  year_changed();
}

// Takes over the date chosen with the button. A date with code 0 is ignored, and the view stays as
// it is.
void TSkellimar_form::distinguished_date_buttonClick() {
  if (!database || distinguished_date.code() == 0) return;
  // The view takes the chosen date first, so that the year change keeps its day.
  view_date_time = distinguished_date;
  const int chosen = distinguished_date.get_year();
  // Moving the scrollbar raises on_change, which loads the chosen year. In the same year there is
  // no move and no event, so year_changed is called directly.
  if (year_scrollbar.position() != chosen) {
    year_scrollbar.set_position(chosen);
  } else {
    year_changed();
  }
  year_scrollbar.Update();
}

// These handlers only ask for a redraw of the plotter that holds the series. The bound flag
// already tells the plot whether to show itself, and values are loaded whether shown or not.
void TSkellimar_form::precipitation_check_onclick() { weather_plotter.invalidate(); }
void TSkellimar_form::runoff_check_onclick() { weather_plotter.invalidate(); }
void TSkellimar_form::solar_rad_check_onclick() { weather_plotter.invalidate(); }
void TSkellimar_form::temperature_check_onclick() { weather_plotter.invalidate(); }
void TSkellimar_form::et_pot_check_onclick() { ET_plotter.invalidate(); }
void TSkellimar_form::et_act_check_onclick() { ET_plotter.invalidate(); }
void TSkellimar_form::transp_pot_check_onclick() { ET_plotter.invalidate(); }
void TSkellimar_form::transp_act_check_check_onclick() { ET_plotter.invalidate(); }
void TSkellimar_form::biomass_check_onclick() { crop_plotter.invalidate(); }
void TSkellimar_form::lai_check_onclick() { crop_plotter.invalidate(); }
void TSkellimar_form::gai_check_onclick() { crop_plotter.invalidate(); }
void TSkellimar_form::water_stress_check_onclick() { crop_plotter.invalidate(); }
void TSkellimar_form::temperature_stress_check_onclick() { crop_plotter.invalidate(); }
void TSkellimar_form::N_stress_check_onclick() { crop_plotter.invalidate(); }
// The series lies over several profiles, so each plotter that bind_to_database gave it to is
// redrawn.
void TSkellimar_form::root_depth_check_onclick() {
  for (TAutoProfilePlotter *plotter : {&soil_PAW_plotter, &soil_temperature_plotter, &soil_N_plotter})
    plotter->invalidate();
}
void TSkellimar_form::water_table_check_onclick() {
  for (TAutoProfilePlotter *plotter : {&soil_PAW_plotter, &soil_N_plotter, &soil_salinity_plotter})
    plotter->invalidate();
}

// Refreshes the bound controls and plotters together. bind_to_database calls it last, when dates,
// flags, colours and values are all in place.
void TSkellimar_form::Update() {
  for (Series_row *row :
       {&precip, &runoff, &solar_rad, &temperature, &et_pot, &et_act, &transp_pot, &transp_act, &biomass, &lai, &gai,
        &water_stress, &temperature_stress, &N_stress, &root_depth, &water_table})
    row->check.Update();
  distinguished_date_button.Update();
  weather_plotter.Update();
  crop_plotter.Update();
  ET_plotter.Update();
  for (Soil_page *page : {&PAW_page, &temperature_page, &N_page, &salinity_page}) page->colours.Update();
  for (TAutoProfilePlotter *plotter : soil_plotters()) plotter->Update();
}

}  // namespace Skellimar
