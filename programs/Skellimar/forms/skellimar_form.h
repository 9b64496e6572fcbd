#pragma once
// The graph viewer's form: a run's daily output database one calendar year
// at a time, as weather, evapotranspiration and plant series and four soil
// profiles, with a scroll bar choosing the year and a date button choosing
// the distinguished date that every plot marks. It only reads the database.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Plexadane/bound_controls.h"
#include "Plexadane/package_date.h"
#include "platform/forms/form.h"
#include "programs/Skellimar/plotters/plotters.h"
#include "zeb/library/database_file_indexed.h"

namespace Skellimar {

class TSkellimar_form : public forms::Form {
public:
  TSkellimar_form();
  ~TSkellimar_form() override;

  // Fills the form from the open database (not owned; it must outlive the
  // form's use) and shows its earliest year.
  void bind_to_database(ZEB::Database_file_indexed &database);

  void precipitation_check_onclick();
  void runoff_check_onclick();
  void solar_rad_check_onclick();
  void temperature_check_onclick();
  void et_pot_check_onclick();
  void et_act_check_onclick();
  void transp_pot_check_onclick();
  void transp_act_check_check_onclick();
  void biomass_check_onclick();
  void lai_check_onclick();
  void gai_check_onclick();
  void water_stress_check_onclick();
  void temperature_stress_check_onclick();
  void N_stress_check_onclick();
  void root_depth_check_onclick();
  void water_table_check_onclick();
  void year_scrollbar_onchange();
  void year_scrollbar_onscroll(int position);
  void distinguished_date_buttonClick();
  void Update() override;
  // As the date button's calendar does: the date chosen, then its click.
  void choose_distinguished_date(const Plexadane::Date &date) {
    distinguished_date = date;
    distinguished_date_buttonClick();
  }

  std::uint16_t shown_year() const { return year; }
  // How many values with a valid quality the charts of the shown year hold.
  std::size_t charted_values() const { return charted; }
  // How many daily series have a chart: only a variable the database
  // defines (a variable definition record) gets one.
  std::size_t plotted_series() const { return plotted; }
  const Plexadane::Date &get_distinguished_date() const { return distinguished_date; }

  // A series row: legend, check box, units.
  struct Series_row {
    forms::Frame row{forms::Container_control::Arrangement::horizontal};
    forms::Label legend{"/\\/\\/"};
    Plexadane::TAutoCheckBox check;
    forms::Label units;
  };

  forms::Frame top_row{forms::Container_control::Arrangement::horizontal};
  forms::Scroll_bar year_scrollbar;
  Plexadane::TAutoDateButton distinguished_date_button;
  forms::Page_control PageControl1, PageControl3, PageControl2;
  forms::Tab_sheet weather_sheet{"Weather"}, ET_sheet{"Evapotranspiration"}, crop_sheet{"Plant"};
  forms::Tab_sheet PAW_sheet{"Soil: Plant Available Water"}, temperature_sheet{"Temperature"}, N_sheet{"Nitrogen"},
      salinity_sheet{"Salinity"};
  TAutoTimeSeriesPlotter weather_plotter, ET_plotter, crop_plotter;
  TAutoProfilePlotter soil_PAW_plotter, soil_temperature_plotter, soil_N_plotter, soil_salinity_plotter;
  Plexadane::TAutoMonthLabel weather_months, crop_months, soil_months;
  Series_row precip, runoff, solar_rad, temperature, et_pot, et_act, transp_pot, transp_act;
  Series_row biomass, lai, gai, water_stress, temperature_stress, N_stress;
  Series_row root_depth, water_table;
  // Named as the form's controls are.
  Plexadane::TAutoCheckBox &precip_check = precip.check, &runoff_check = runoff.check,
                           &solar_rad_check = solar_rad.check, &temperature_check = temperature.check,
                           &et_pot_check = et_pot.check, &et_act_check = et_act.check,
                           &transp_pot_check = transp_pot.check, &transp_act_check = transp_act.check,
                           &biomass_check = biomass.check, &lai_check = lai.check, &gai_check = gai.check,
                           &water_stress_check = water_stress.check,
                           &temperature_stress_check = temperature_stress.check, &N_stress_check = N_stress.check,
                           &root_depth_check = root_depth.check, &water_table_check = water_table.check;
  forms::Label &biomass_units = biomass.units, &lai_units = lai.units, &gai_units = gai.units;

  // A soil page: caption, legend texts, colour button, plotter.
  struct Soil_page {
    forms::Frame header{forms::Container_control::Arrangement::horizontal};
    forms::Label caption, low_legend, high_legend;
    Plexadane::TAutoColorSelectorButton colours;
  };
  Soil_page PAW_page, temperature_page, N_page, salinity_page;
  forms::Frame weather_column, ET_column, crop_column, soil_checks;
  forms::Frame soil_row{forms::Container_control::Arrangement::horizontal};

private:
  void build();
  void add_plot(std::uint32_t code, forms::Color colour, bool top_down, TAutoTimeSeriesPlotter &plotter,
                const bool &show);
  void add_range_plot(std::uint32_t min_code, std::uint32_t max_code, forms::Color colour, bool top_down,
                      TAutoTimeSeriesPlotter &plotter, const bool &show);
  void show_range_in_label(forms::Label &label, std::uint32_t code, const char *format);
  void load_year_series(TAutoTimeSeriesPlotter &plotter);
  void load_profile_layers(TAutoProfilePlotter &plotter, std::uint32_t layered_code);
  void year_changed();
  std::array<TAutoProfilePlotter *, 4> soil_plotters() {
    return {&soil_PAW_plotter, &soil_temperature_plotter, &soil_N_plotter, &soil_salinity_plotter};
  }

  ZEB::Database_file_indexed *database = nullptr;  // not owned
  Plexadane::Date view_date_time;
  Plexadane::Date distinguished_date;
  std::uint16_t year = 0;
  bool show_precipitation = true, show_runoff = true, show_solar_radiation = true, show_temperature = true;
  bool show_potential_ET = true, show_actual_ET = true, show_potential_transpiration = true,
       show_actual_transpiration = true;
  bool show_biomass = true, show_LAI = true, show_GAI = true, show_water_stress = true, show_temperature_stress = true,
       show_N_stress = true;
  bool show_root_depth = true, show_water_table = true;
  forms::Color PAW_low = forms::clRed, PAW_middle = forms::clYellow, PAW_high = forms::clBlue;
  forms::Color temperature_low = forms::clAqua, temperature_middle = forms::clFuchsia, temperature_high = forms::clRed;
  forms::Color N_low = forms::clRed, N_middle = forms::clGreen, N_high = forms::clGreen;
  forms::Color salinity_low = forms::clOlive, salinity_middle = forms::clWhite, salinity_high = forms::clWhite;
  double earliest = 0, latest = 0;
  std::size_t charted = 0, plotted = 0;
  std::array<float, 101> initial_layering{};
};

}  // namespace Skellimar
