#pragma once
// The form that edits one station geolocation: decimal degrees, degrees-
// minutes-seconds and UTM kept in step, elevation, screening height, region
// and station identity. It writes into the bound geolocation as each field
// is left; storing it is the host's business. It knows nothing of its host.

#include <string>

#include "Plexadane/bound_controls.h"
#include "VD_suite/forms/degrees_minutes_seconds.h"
#include "orvex/geocoordinates/geolocation.h"
#include "platform/forms/form.h"

#include <functional>
#include <memory>
#include <vector>

namespace Nestrival {

namespace forms = platform::forms;

// The float edit of the editors' newer package: Refresh writes the text
// back before repainting.
class Float_edit : public Plexadane::TQXAutoFloatEdit {
public:
  void Refresh() {
    update_value();
    Update();
  }
};

// The ISO 3166 numeric country choices and the FIPS state choices.
const std::vector<std::string> &country_choices();
const std::vector<std::string> &state_choices();
// The web map query of a position ("<host>/?ll=12.500000,-45.250000&spn=1,1").
std::string map_address(const std::string &host, float latitude, float longitude);

class Geolocation_form : public forms::Form {
public:
  Geolocation_form();
  // Binds the geolocation (not owned) and, when given, the description.
  void bind_to(Geolocation *geolocation, std::string *description);
  // The bound geolocation holds only defaults (its file has none): the
  // position, elevation and screening height show "not set" (empty) until
  // the user enters them.
  void show_not_set();
  bool position_set() const { return position_set_; }
  // False while the elevation field is empty ("not set"): the user gave none.
  bool elevation_given() const { return !elevation_edit.text().empty(); }
  void Update() override;

  void latitude_degminsec_onexit();
  void longitude_degmin_sec_onexit();
  void latitude_decdeg_onexit();
  void longitude_decdeg_onexit();
  void utm_onexit();
  void update_UTM();
  void update_region_visibility();
  // Opens the web map of the position (the host is a setting of the caller).
  std::string map_host = "https://www.openstreetmap.org";
  std::function<bool(const std::vector<std::string> &)> start_program;

  forms::Page_control pages;
  forms::Tab_sheet position_page{"Position"}, region_page{"Region"}, station_page{"Weather station"};
  forms::Group_box description_group{"Description of the location or weather station"};
  Plexadane::TQXAutoStringEdit description_edit;
  Float_edit elevation_edit, screening_height_edit;
  forms::Page_control coordinate_pages;
  forms::Tab_sheet dms_page{"Degrees-Minutes-Seconds"}, decimal_page{"Decimal degrees"}, utm_page{"UTM"};
  Plexadane::TQXAutoIntegerEdit lat_deg_edit, lat_min_edit, long_deg_edit, long_min_edit, utm_zone_edit;
  Float_edit lat_sec_edit, long_sec_edit, latitude_decdeg_edit, longitude_decdeg_edit, utm_northing_edit,
      utm_easting_edit;
  forms::Combo_box lat_dir_combobox{forms::Combo_box::Style::drop_down_list};
  forms::Combo_box long_dir_combobox{forms::Combo_box::Style::drop_down_list};
  forms::Edit utm_zone_desg_edit;
  forms::Bit_button button_google_maps{forms::Bit_button::Kind::custom, "Map"};
  forms::Combo_box country_ISO3166_code_combobox, US_state_FIPS_combobox, county_code_combobox;
  Plexadane::TQXAutoStringEdit country_name_edit, state_code_edit, county_code_edit;
  forms::Edit station_number_edit;
  Plexadane::TQXAutoStringEdit station_ID_code_edit, station_name_edit;

  // The form's own fields.
  std::int16_t longitude_degrees = 0, longitude_minutes = 0;
  float longitude_seconds = 0;
  std::int16_t latitude_degrees = 0, latitude_minutes = 0;
  float latitude_seconds = 0;
  float utm_northing = 0, utm_easting = 0;
  std::int16_t utm_zone = 0;

private:
  static long leading_integer(const std::string &text);
  // The degree, minute, second fields of one coordinate and their controls.
  struct Angle_fields {
    std::int16_t *degrees;
    std::int16_t *minutes;
    float *seconds;
    forms::Combo_box *direction;
    Plexadane::TQXAutoIntegerEdit *degrees_edit;
    Plexadane::TQXAutoIntegerEdit *minutes_edit;
    Float_edit *seconds_edit;
  };
  void refresh_fields(float value, Angle_fields fields);
  // While the position is not set: whether the user has now entered one of
  // the edits (then the position is set and every edit shows it again).
  enum class Entering { latitude, longitude, utm };
  bool position_entered(std::initializer_list<forms::Edit *> edits, Entering entering);
  bool position_set_ = true;
  void refresh_latitude_fields();
  void refresh_longitude_fields();
  Geolocation *geolocation_ = nullptr;
  std::vector<std::unique_ptr<forms::Control>> owned_;
};

}  // namespace Nestrival
