/*
 * Builds the form on which a weather station's position, region and identity are entered, and
 * keeps three notations of one position in step: decimal degrees, degrees-minutes-seconds and UTM.
 * The bound Geolocation holds the position as float degrees; the other two notations live in
 * members of the form and are derived from it. Leaving a position field runs a handler that stores
 * the position if need be and then refreshes the other notations. These handlers return at once
 * while geolocation_ is null, so bind_to has to come first. After show_not_set the position fields
 * stay blank until position_entered finds text in one of them.
 */
#include "VD_suite/forms/geolocation_form.h"

#include <cstdio>
#include <cstdlib>

#include "geodesy/utm_coordinate.h"

namespace Nestrival {

// ISO 3166-1 numeric codes with their English short names as the
// late-1990s edition has them.
const std::vector<std::string> &country_choices() {
  // Each entry starts with its code, padded to three places, because leading_integer reads the
  // code back out of the chosen text: " 12  Algeria" gives 12. An entry without a leading number
  // would be stored as code 0, the unknown country. The United States stands second in the list
  // and again at its alphabetical place; both entries yield 840.
  static const std::vector<std::string> choices{"  0  (Unknown) ",
                                                "840  United States",
                                                "  4  Afghanistan",
                                                "  8  Albania",
                                                " 12  Algeria",
                                                " 16  American Samoa",
                                                " 20  Andorra",
                                                " 24  Angola",
                                                "660  Anguilla",
                                                " 10  Antarctica",
                                                " 28  Antigua and Barbuda",
                                                " 32  Argentina",
                                                " 51  Armenia",
                                                "533  Aruba",
                                                " 36  Australia",
                                                " 40  Austria",
                                                " 31  Azerbaijan",
                                                " 44  Bahamas",
                                                " 48  Bahrain",
                                                " 50  Bangladesh",
                                                " 52  Barbados",
                                                "112  Belarus",
                                                " 56  Belgium",
                                                " 84  Belize",
                                                "204  Benin",
                                                " 60  Bermuda",
                                                " 64  Bhutan",
                                                " 68  Bolivia",
                                                " 70  Bosnia and Herzegovina",
                                                " 72  Botswana",
                                                " 74  Bouvet Island",
                                                " 76  Brazil",
                                                " 86  British Indian Ocean Territory",
                                                " 96  Brunei Darussalam",
                                                "100  Bulgaria",
                                                "854  Burkina Faso",
                                                "108  Burundi",
                                                "116  Cambodia",
                                                "120  Cameroon",
                                                "124  Canada",
                                                "132  Cape Verde",
                                                "136  Cayman Islands",
                                                "140  Central African Republic",
                                                "148  Chad",
                                                "152  Chile",
                                                "156  China",
                                                "162  Christmas Island",
                                                "166  Cocos (Keeling) Islands",
                                                "170  Colombia",
                                                "174  Comoros",
                                                "178  Congo",
                                                "180  Congo, The Democratic Republic of the",
                                                "184  Cook Islands",
                                                "188  Costa Rica",
                                                "384  Cote D'Ivoire",
                                                "191  Croatia",
                                                "192  Cuba",
                                                "196  Cyprus",
                                                "203  Czech Republic",
                                                "208  Denmark",
                                                "262  Djibouti",
                                                "212  Dominica",
                                                "214  Dominican Republic",
                                                "626  East Timor",
                                                "218  Ecuador",
                                                "818  Egypt",
                                                "222  El Salvador",
                                                "226  Equatorial Guinea",
                                                "232  Eritrea",
                                                "233  Estonia",
                                                "231  Ethiopia",
                                                "238  Falkland Islands (Malvinas)",
                                                "234  Faroe Islands",
                                                "242  Fiji",
                                                "246  Finland",
                                                "250  France",
                                                "249  France, Metropolitan",
                                                "254  French Guiana",
                                                "258  French Polynesia",
                                                "260  French Southern Territories",
                                                "266  Gabon",
                                                "270  Gambia",
                                                "268  Georgia",
                                                "276  Germany",
                                                "288  Ghana",
                                                "292  Gibraltar",
                                                "300  Greece",
                                                "304  Greenland",
                                                "308  Grenada",
                                                "312  Guadeloupe",
                                                "316  Guam",
                                                "320  Guatemala",
                                                "324  Guinea",
                                                "624  Guinea-Bissau",
                                                "328  Guyana",
                                                "332  Haiti",
                                                "334  Heard Island and McDonald Islands",
                                                "336  Holy See (Vatican City State)",
                                                "340  Honduras",
                                                "344  Hong Kong",
                                                "348  Hungary",
                                                "352  Iceland",
                                                "356  India",
                                                "360  Indonesia",
                                                "364  Iran, Islamic Republic of",
                                                "368  Iraq",
                                                "372  Ireland",
                                                "376  Israel",
                                                "380  Italy",
                                                "388  Jamaica",
                                                "392  Japan",
                                                "400  Jordan",
                                                "398  Kazakhstan",
                                                "404  Kenya",
                                                "296  Kiribati",
                                                "408  Korea, Democratic People's Republic of",
                                                "410  Korea, Republic of",
                                                "414  Kuwait",
                                                "417  Kyrgyzstan",
                                                "418  Lao People's Democratic Republic",
                                                "428  Latvia",
                                                "422  Lebanon",
                                                "426  Lesotho",
                                                "430  Liberia",
                                                "434  Libyan Arab Jamahiriya",
                                                "438  Liechtenstein",
                                                "440  Lithuania",
                                                "442  Luxembourg",
                                                "446  Macau",
                                                "807  Macedonia, The Former Yugoslav Republic of",
                                                "450  Madagascar",
                                                "454  Malawi",
                                                "458  Malaysia",
                                                "462  Maldives",
                                                "466  Mali",
                                                "470  Malta",
                                                "584  Marshall Islands",
                                                "474  Martinique",
                                                "478  Mauritania",
                                                "480  Mauritius",
                                                "175  Mayotte",
                                                "484  Mexico",
                                                "583  Micronesia, Federated States of",
                                                "498  Moldova, Republic of",
                                                "492  Monaco",
                                                "496  Mongolia",
                                                "500  Montserrat",
                                                "504  Morocco",
                                                "508  Mozambique",
                                                "104  Myanmar",
                                                "516  Namibia",
                                                "520  Nauru",
                                                "524  Nepal",
                                                "528  Netherlands",
                                                "530  Netherlands Antilles",
                                                "540  New Caledonia",
                                                "554  New Zealand",
                                                "558  Nicaragua",
                                                "562  Niger",
                                                "566  Nigeria",
                                                "570  Niue",
                                                "574  Norfolk Island",
                                                "580  Northern Mariana Islands",
                                                "578  Norway",
                                                "512  Oman",
                                                "586  Pakistan",
                                                "585  Palau",
                                                "591  Panama",
                                                "598  Papua New Guinea",
                                                "600  Paraguay",
                                                "604  Peru",
                                                "608  Philippines",
                                                "612  Pitcairn",
                                                "616  Poland",
                                                "620  Portugal",
                                                "630  Puerto Rico",
                                                "634  Qatar",
                                                "638  Reunion",
                                                "642  Romania",
                                                "643  Russian Federation",
                                                "646  Rwanda",
                                                "654  Saint Helena",
                                                "659  Saint Kitts and Nevis",
                                                "662  Saint Lucia",
                                                "666  Saint Pierre and Miquelon",
                                                "670  Saint Vincent and the Grenadines",
                                                "882  Samoa",
                                                "674  San Marino",
                                                "678  Sao Tome and Principe",
                                                "682  Saudi Arabia",
                                                "686  Senegal",
                                                "690  Seychelles",
                                                "694  Sierra Leone",
                                                "702  Singapore",
                                                "703  Slovakia",
                                                "705  Slovenia",
                                                " 90  Solomon Islands",
                                                "706  Somalia",
                                                "710  South Africa",
                                                "239  South Georgia and the South Sandwich Islands",
                                                "724  Spain",
                                                "144  Sri Lanka",
                                                "736  Sudan",
                                                "740  Suriname",
                                                "744  Svalbard and Jan Mayen",
                                                "748  Swaziland",
                                                "752  Sweden",
                                                "756  Switzerland",
                                                "760  Syrian Arab Republic",
                                                "158  Taiwan, Province of China",
                                                "762  Tajikistan",
                                                "834  Tanzania, United Republic of",
                                                "764  Thailand",
                                                "768  Togo",
                                                "772  Tokelau",
                                                "776  Tonga",
                                                "780  Trinidad and Tobago",
                                                "788  Tunisia",
                                                "792  Turkey",
                                                "795  Turkmenistan",
                                                "796  Turks and Caicos Islands",
                                                "798  Tuvalu",
                                                "800  Uganda",
                                                "804  Ukraine",
                                                "784  United Arab Emirates",
                                                "826  United Kingdom",
                                                "840  United States",
                                                "581  United States Minor Outlying Islands",
                                                "858  Uruguay",
                                                "860  Uzbekistan",
                                                "548  Vanuatu",
                                                "862  Venezuela",
                                                "704  Viet Nam",
                                                " 92  Virgin Islands, British",
                                                "850  Virgin Islands, U.S.",
                                                "876  Wallis and Futuna",
                                                "732  Western Sahara",
                                                "887  Yemen",
                                                "891  Yugoslavia",
                                                "894  Zambia",
                                                "716  Zimbabwe"};
  // The list is a function-local static, built on the first call and kept until the program ends,
  // so the returned reference stays valid and later calls build nothing.
  return choices;
}

// The entries follow the two-letter postal abbreviations, so Alaska (AK) precedes Alabama (AL) and
// the numbers do not ascend. The number has to stay in front of the name, since leading_integer
// takes the code from the chosen text: "48  Texas" gives 48.
const std::vector<std::string> &state_choices() {
  static const std::vector<std::string> choices{
      " 0 (Unknown)",       " 2  Alaska",       " 1  Alabama",       " 5  Arkansas",      "60  American Samoa",
      " 4  Arizona",        " 6  California",   " 8  Colorado",      " 9  Connecticut",   "11  District of Columbia",
      "10  Delaware",       "12  Florida",      "13  Georgia",       "66  Guam",          "15  Hawaii",
      "19  Iowa",           "16  Idaho",        "17  Illinois",      "18  Indiana",       "20  Kansas",
      "21  Kentucky",       "22  Louisiana",    "25  Massachusetts", "24  Maryland",      "23  Maine",
      "26  Michigan",       "27  Minnesota",    "29  Missouri",      "28  Mississippi",   "30  Montana",
      "37  North Carolina", "38  North Dakota", "31  Nebraska",      "33  New Hampshire", "34  New Jersey",
      "35  New Mexico",     "32  Nevada",       "36  New York",      "39  Ohio",          "40  Oklahoma",
      "41  Oregon",         "42  Pennsylvania", "72  Puerto Rico",   "44  Rhode Island",  "45  South Carolina",
      "46  South Dakota",   "47  Tennessee",    "48  Texas",         "49  Utah",          "51  Virginia",
      "78  Virgin Islands", "50  Vermont",      "53  Washington",    "55  Wisconsin",     "54  West Virginia",
      "56  Wyoming"};
  return choices;
}

// Appends the query to host as it stands, so host should end without a slash; the query brings its
// own. A latitude of 45.5 and a longitude of -122.25 add "/?ll=45.500000,-122.250000&spn=1,1".
std::string map_address(const std::string &host, float latitude, float longitude) {
  char query[96];
  // Six decimals of a degree are about 0.11 m of latitude, finer than the step of a float from 128
  // degrees upward, which is about 0.000015. Coordinates within 180 degrees fill less than half of
  // the buffer; snprintf would cut a longer text at 95 characters and still terminate it.
  std::snprintf(query, sizeof query, "/?ll=%.*f,%.*f&spn=1,1", 6, double(latitude), 6, double(longitude));
  return host + query;
}

namespace {
// Takes a long so that the 16-bit country code and the unsigned station number can share it.
std::string decimal(long value) { return std::to_string(value); }
}  // namespace

// Lays out the pages first and attaches the handlers last, so the starting texts and items are set
// while none of the form's handlers is in place. The position comes later, through bind_to. The
// handlers capture this, so the form has to stay at one address for as long as its controls can
// raise events.
Geolocation_form::Geolocation_form() : forms::Form("geolocation_form") {
  set_name("geolocation_form");
  set_client_size(324, 207);
  // Labels have no member of their own, so owned_ keeps them while the containers are handed
  // references. The reference is taken before the pointer is moved away, and it stays good when
  // owned_ grows, because growing moves the pointers and not the objects they point to.
  const auto label = [this](const std::string &caption) -> forms::Label & {
    auto made = std::make_unique<forms::Label>(caption);
    forms::Label &shown = *made;
    owned_.push_back(std::move(made));
    return shown;
  };
  // A row is added to its parent as soon as it is made, so the order of the row calls is the order
  // of the rows on a page. The controls are put in afterwards through the returned reference.
  const auto row = [this](forms::Container_control &into) -> forms::Frame & {
    auto made = std::make_unique<forms::Frame>(forms::Container_control::Arrangement::horizontal);
    forms::Frame &frame = *made;
    into.add(frame);
    owned_.push_back(std::move(made));
    return frame;
  };
  // Holds a reference, so that set_name in the loop acts on the form's own control.
  struct Named {
    forms::Control &control;
    const char *name;
  };
  for (const Named &named : std::initializer_list<Named>{
           {description_edit, "description_edit"},
           {elevation_edit, "elevation_edit"},
           {screening_height_edit, "screening_height_edit"},
           {lat_deg_edit, "lat_deg_edit"},
           {lat_min_edit, "lat_min_edit"},
           {lat_sec_edit, "lat_sec_edit"},
           {lat_dir_combobox, "lat_dir_combobox"},
           {long_deg_edit, "long_deg_edit"},
           {long_min_edit, "long_min_edit"},
           {long_sec_edit, "long_sec_edit"},
           {long_dir_combobox, "long_dir_combobox"},
           {latitude_decdeg_edit, "latitude_decdeg_edit"},
           {longitude_decdeg_edit, "longitude_decdeg_edit"},
           {utm_zone_edit, "utm_zone_edit"},
           {utm_zone_desg_edit, "utm_zone_desg_edit"},
           {utm_northing_edit, "utm_northing_edit"},
           {utm_easting_edit, "utm_easting_edit"},
           {button_google_maps, "button_google_maps"},
           {country_ISO3166_code_combobox, "country_ISO3166_code_combobox"},
           {country_name_edit, "country_name_edit"},
           {US_state_FIPS_combobox, "US_state_FIPS_combobox"},
           {state_code_edit, "state_code_edit"},
           {county_code_edit, "county_code_edit"},
           {county_code_combobox, "county_code_combobox"},
           {station_number_edit, "station_number_edit"},
           {station_ID_code_edit, "station_ID_code_edit"},
           {station_name_edit, "station_name_edit"},
       })
    named.control.set_name(named.name);

  description_group.add(description_edit);
  add(description_group);
  pages.set_hint(
      "Coordinates of the weather station may be entered in any one of these coordinate systems.  "
      "Entering values for one will automatically calculate the others.");
  for (forms::Tab_sheet *page : {&position_page, &region_page, &station_page}) pages.add_page(*page);
  add(pages, 1);

  forms::Frame &heights = row(position_page);
  heights.add(label("Elevation"));
  heights.add(elevation_edit);
  heights.add(label("m"));
  heights.add(label("Screening height"));
  heights.add(screening_height_edit);
  heights.add(label("m"));
  // The three notations sit on inner tabs of the position page, while the heights and the map
  // button are added to the page itself and do not depend on the tab shown.
  for (forms::Tab_sheet *page : {&dms_page, &decimal_page, &utm_page}) coordinate_pages.add_page(*page);
  position_page.add(coordinate_pages, 1);
  button_google_maps.set_hint(
      "Displays this location using Google Maps (Requires a Web browser and internet connection)");
  position_page.add(button_google_maps);

  // The order of the items matters: refresh_fields selects index 1 for a positive value and index
  // 0 otherwise, so North and East have to be second. The wording matters too, since the handlers
  // compare the text with "North" and "East".
  lat_dir_combobox.set_items({"South", "North"});
  lat_dir_combobox.set_item_index(1);
  long_dir_combobox.set_items({"West", "East"});
  // Starts at West, the negative side, whereas the latitude starts at North.
  // refresh_longitude_fields later replaces this by the sign of the bound value.
  long_dir_combobox.set_item_index(0);
  forms::Frame &latitude_row = row(dms_page);
  latitude_row.add(label("Latitude"));
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&lat_deg_edit, &lat_min_edit, &lat_sec_edit, &lat_dir_combobox})
    latitude_row.add(*control);
  forms::Frame &longitude_row = row(dms_page);
  longitude_row.add(label("Longitude"));
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&long_deg_edit, &long_min_edit, &long_sec_edit, &long_dir_combobox})
    longitude_row.add(*control);

  forms::Frame &latitude_decimal = row(decimal_page);
  latitude_decimal.add(label("Latitude"));
  latitude_decimal.add(latitude_decdeg_edit);
  latitude_decimal.add(label("decimal degrees"));
  forms::Frame &longitude_decimal = row(decimal_page);
  longitude_decimal.add(label("Longitude"));
  longitude_decimal.add(longitude_decdeg_edit);
  longitude_decimal.add(label("decimal degrees"));

  // utm_onexit looks at the first character alone, so the field takes no more than one letter.
  utm_zone_desg_edit.set_max_length(1);
  // The same letter that utm_onexit falls back on when this field is empty.
  utm_zone_desg_edit.set_text("Z");
  forms::Frame &zone_row = row(utm_page);
  zone_row.add(label("Zone"));
  zone_row.add(utm_zone_edit);
  zone_row.add(utm_zone_desg_edit);
  forms::Frame &northing_row = row(utm_page);
  northing_row.add(label("Northing"));
  northing_row.add(utm_northing_edit);
  northing_row.add(label("m"));
  forms::Frame &easting_row = row(utm_page);
  easting_row.add(label("Easting"));
  easting_row.add(utm_easting_edit);
  easting_row.add(label("m"));

  const std::string region_hint =
      "This information is not used by Verdano or Nimbrel, but if often imported by the "
      "weather format import utilities.  It is recommended to provide this data to "
      "adequately document the weather data.";
  region_page.set_hint(region_hint);
  // A fixed-width font lines the space-padded codes up as a column, so the names start at the same
  // place after "  4" and after "840".
  country_ISO3166_code_combobox.set_font_name("Monospace");
  country_ISO3166_code_combobox.set_items(country_choices());
  US_state_FIPS_combobox.set_items(state_choices());
  county_code_combobox.set_hint("County code not yet implemented");
  forms::Frame &country_row = row(region_page);
  country_row.add(label("Country"));
  country_row.add(country_ISO3166_code_combobox);
  country_row.add(country_name_edit);
  forms::Frame &state_row = row(region_page);
  state_row.add(label("State/Province"));
  state_row.add(US_state_FIPS_combobox);
  state_row.add(state_code_edit);
  forms::Frame &county_row = row(region_page);
  county_row.add(label("County/Region"));
  county_row.add(county_code_edit);
  county_row.add(county_code_combobox);
  county_code_combobox.set_visible(false);

  // Drops the final full stop of the shared hint and adds a word, so this hint ends in "document
  // the weather data source". The shared text therefore has to keep ending in one character that
  // can go.
  station_page.set_hint(region_hint.substr(0, region_hint.size() - 1) + " source");
  station_number_edit.set_text("0");
  station_number_edit.set_alignment(forms::Alignment::right);
  forms::Frame &number_row = row(station_page);
  number_row.add(label("Number"));
  number_row.add(station_number_edit);
  forms::Frame &id_row = row(station_page);
  id_row.add(label("Identification code"));
  id_row.add(station_ID_code_edit);
  forms::Frame &name_row = row(station_page);
  name_row.add(label("Name"));
  name_row.add(station_name_edit, 1);

  // The handler hangs on the after part of on_exit because it reads latitude_degrees,
  // latitude_minutes and latitude_seconds, not the text of the edits. It relies on the edit being
  // left having stored its value by then.
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&lat_deg_edit, &lat_min_edit, &lat_sec_edit, &lat_dir_combobox})
    control->on_exit.after = [this] { latitude_degminsec_onexit(); };
  // The direction is applied on change as well, so picking South flips the sign without leaving
  // the box. This is the event that refresh_fields has to hold back while it sets the direction
  // itself.
  lat_dir_combobox.on_change = [this] { latitude_degminsec_onexit(); };
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&long_deg_edit, &long_min_edit, &long_sec_edit, &long_dir_combobox})
    control->on_exit.after = [this] { longitude_degmin_sec_onexit(); };
  long_dir_combobox.on_change = [this] { longitude_degmin_sec_onexit(); };
  // The decimal edits are bound straight to the Geolocation, so their two handlers store nothing
  // themselves and just derive the other notations.
  latitude_decdeg_edit.on_exit.after = [this] { latitude_decdeg_onexit(); };
  longitude_decdeg_edit.on_exit.after = [this] { longitude_decdeg_onexit(); };
  for (forms::Control *control :
       std::initializer_list<forms::Control *>{&utm_northing_edit, &utm_zone_edit, &utm_easting_edit})
    control->on_exit.after = [this] { utm_onexit(); };
  // One letter is complete as soon as it changes, so it is applied at once. A half-typed northing
  // or zone number would convert to some other place, which is why those fields wait until they
  // are left.
  utm_zone_desg_edit.on_change = [this] { utm_onexit(); };
  // The text can be a list entry or the bare number that bind_to sets; leading_integer reads 840
  // from "840  United States" and from "840" alike. Text without a leading number gives 0, which
  // brings the free-text country name back. The highest listed code is 894, well within 16 bits.
  country_ISO3166_code_combobox.on_change = [this] {
    if (!geolocation_) return;
    geolocation_->country_code = std::int16_t(leading_integer(country_ISO3166_code_combobox.text()));
    update_region_visibility();
  };
  // Storing the code changes the page too: for a United States country, a code other than 0 hides
  // the free-text state field, and choosing " 0 (Unknown)" shows it again.
  US_state_FIPS_combobox.on_change = [this] {
    if (!geolocation_) return;
    geolocation_->state_code = std::int16_t(leading_integer(US_state_FIPS_combobox.text()));
    update_region_visibility();
  };
  // Stored on change, so an emptied field gives 0 at once. bind_to and Update set this text under
  // an Event_guard, so that showing the number is not taken for entering it.
  station_number_edit.on_change = [this] {
    if (geolocation_) geolocation_->station_number = std::uint32_t(leading_integer(station_number_edit.text()));
  };
  button_google_maps.on_click = [this] {
    // A click does nothing without a bound location or without a start_program to call.
    if (!geolocation_ || !start_program) return;
    // The address is made from the bound Geolocation and not from the fields, so it is the same
    // whichever notation was used to enter the position. xdg-open hands a web address to the
    // browser set in the user's desktop.
    start_program({"xdg-open", map_address(map_host, geolocation_->latitude, geolocation_->longitude)});
  };
}

// strtol skips leading blanks and stops at the first character that is no digit, so " 31
// Azerbaijan" gives 31, while an empty text gives 0. The fixed base 10 keeps a leading zero from
// being read as octal.
long Geolocation_form::leading_integer(const std::string &text) { return std::strtol(text.c_str(), nullptr, 10); }

// Keeps the pointer and binds edits to addresses inside the object, so geolocation must not be
// null and has to live for as long as the form uses it. description may be null; its group is then
// hidden.
void Geolocation_form::bind_to(Geolocation *geolocation, std::string *description) {
  geolocation_ = geolocation;
  if (description)
    description_edit.bind_to(description);
  else
    description_group.set_visible(false);
  latitude_decdeg_edit.bind_to(&geolocation->latitude, 8);
  longitude_decdeg_edit.bind_to(&geolocation->longitude, 8);
  elevation_edit.bind_to(&geolocation->elevation, 2);
  screening_height_edit.bind_to(&geolocation->screening_height, 2);
  // These edits are bound to members of the form, which serve as a worksheet: refresh_fields fills
  // them from the bound degrees, and the degrees-minutes-seconds handlers compose them back into
  // the Geolocation.
  lat_deg_edit.bind_to(&latitude_degrees);
  lat_min_edit.bind_to(&latitude_minutes);
  lat_sec_edit.bind_to(&latitude_seconds, 4);
  long_deg_edit.bind_to(&longitude_degrees);
  long_min_edit.bind_to(&longitude_minutes);
  long_sec_edit.bind_to(&longitude_seconds, 4);
  // Metres with centimetres: a float32 of millions of metres holds no more.
  utm_northing_edit.bind_to(&utm_northing, 2);
  utm_easting_edit.bind_to(&utm_easting, 2);
  utm_zone_edit.bind_to(&utm_zone);
  // The two exit handlers are called here to fill the degrees-minutes-seconds and UTM fields from
  // the bound position. They have to follow the bindings above, because they refresh those edits.
  latitude_decdeg_onexit();
  longitude_decdeg_onexit();
  country_name_edit.bind_to(&geolocation->country);
  state_code_edit.bind_to(&geolocation->state);
  county_code_edit.bind_to(&geolocation->county);
  {
    // Holds back on_change, which would parse the text just set and write it into station_number
    // again. The block ends the guard before the next bindings.
    forms::Event_guard guard(station_number_edit);
    station_number_edit.set_text(decimal(long(geolocation->station_number)));
  }
  station_ID_code_edit.bind_to(&geolocation->station_ID);
  station_name_edit.bind_to(&geolocation->station_name);
  // Code 0 leaves the box as it is; update_region_visibility then offers the free-text country
  // name instead.
  if (geolocation->country_code != 0) {
    forms::Event_guard guard(country_ISO3166_code_combobox);
    country_ISO3166_code_combobox.set_text(decimal(geolocation->country_code));
  }
  // Has to be called directly, because the guard above holds back the on_change that would
  // otherwise lead to it, and because a country code of 0 sets no text at all.
  update_region_visibility();
}

// Blanks the position and height fields for a location whose position has yet to be given.
// Clearing position_set_ makes update_UTM and the position handlers do nothing until
// position_entered finds some text; the function itself assigns nothing to the Geolocation.
void Geolocation_form::show_not_set() {
  position_set_ = false;
  for (forms::Edit *edit : std::initializer_list<forms::Edit *>{
           &latitude_decdeg_edit, &longitude_decdeg_edit, &lat_deg_edit, &lat_min_edit, &lat_sec_edit, &long_deg_edit,
           &long_min_edit, &long_sec_edit, &utm_zone_edit, &utm_northing_edit, &utm_easting_edit, &elevation_edit,
           &screening_height_edit}) {
    // Lives for one pass of the loop and covers the blanking of this edit, so that the empty text
    // is not handled as input.
    forms::Event_guard guard(*edit);
    edit->set_text("");
    edit->set_empty_text("not set");
  }
  // The letter needs its own guard, since its on_change runs utm_onexit.
  forms::Event_guard guard(utm_zone_desg_edit);
  utm_zone_desg_edit.set_text("");
}

// Gate in front of the position handlers. Once the position is set it returns true and changes
// nothing. While it is unset, a group of blank edits gives false, so moving through empty fields
// does not turn them into a position of 0, 0. The first text found sets the flag and completes the
// remaining fields, which happens once after each show_not_set.
bool Geolocation_form::position_entered(std::initializer_list<forms::Edit *> edits, Entering entering) {
  if (position_set_) return true;
  bool entered = false;
  for (const forms::Edit *edit : edits) entered = entered || !edit->text().empty();
  if (!entered) return false;
  // The latitude and longitude handlers go on to update_UTM, which does nothing while this flag is
  // false.
  position_set_ = true;
  // Degrees, minutes and seconds left empty count as 0.
  if (lat_sec_edit.text().empty()) latitude_seconds = 0;
  // show_not_set clears the texts and not the members behind them. Without these two resets, 30
  // seconds left from an earlier position could be added to a latitude entered as 45 degrees and
  // 10 minutes.
  if (long_sec_edit.text().empty()) longitude_seconds = 0;
  // The float edits keep an empty text on refresh: give them one to refresh.
  for (Float_edit *edit : {&latitude_decdeg_edit, &longitude_decdeg_edit, &lat_sec_edit, &long_sec_edit,
                           &utm_northing_edit, &utm_easting_edit}) {
    forms::Event_guard guard(*edit);
    // The 0 merely makes the text non-empty; the Update that follows puts the bound value in its
    // place, for instance a longitude of -122.25 that the blank field had hidden.
    if (edit->text().empty()) edit->set_text("0");
    edit->Update();
  }
  // The coordinate not being entered shows the bound one.
  if (entering == Entering::latitude) refresh_longitude_fields();
  // Entering::utm meets neither test, because utm_onexit refreshes both coordinates itself after
  // its conversion.
  if (entering == Entering::longitude) refresh_latitude_fields();
  return true;
}

// Shows the Geolocation again after its values have changed outside the form. The loop refreshes
// the fields bound straight to it; the degrees-minutes-seconds and UTM members are derived copies,
// so the two decimal handlers work them out anew. While the position is unset, those handlers find
// their edits blank and return, which leaves the derived fields blank too.
void Geolocation_form::Update() {
  if (!geolocation_) return;
  for (forms::Control *control : std::initializer_list<forms::Control *>{
           &description_edit, &latitude_decdeg_edit, &longitude_decdeg_edit, &elevation_edit, &screening_height_edit,
           &country_name_edit, &state_code_edit, &county_code_edit, &station_ID_code_edit, &station_name_edit})
    control->Update();
  latitude_decdeg_onexit();
  longitude_decdeg_onexit();
  forms::Event_guard guard(station_number_edit);
  station_number_edit.set_text(decimal(long(geolocation_->station_number)));
}

// Serves both coordinates: fields bundles the members, the direction box and the edits of one of
// them. The members are filled before the edits are updated, because an edit shows what its bound
// member holds. A longitude of -122.25 gives 122, 15 and 0 with positive false, which selects
// index 0, West.
void Geolocation_form::refresh_fields(float value, Angle_fields fields) {
  const Degrees_minutes_seconds parts = decompose_degrees(value);
  *fields.degrees = parts.degrees;
  *fields.minutes = parts.minutes;
  *fields.seconds = parts.seconds;
  {
    // Without the guard, a changed direction could run the degrees-minutes-seconds handler, which
    // would compose the position again from these parts and store the result over the value being
    // shown.
    forms::Event_guard guard(*fields.direction);
    fields.direction->set_item_index(parts.positive ? 1 : 0);
  }
  fields.degrees_edit->Update();
  fields.minutes_edit->Update();
  fields.seconds_edit->Update();
}
void Geolocation_form::refresh_latitude_fields() {
  // The braces fill the bundle by position, and the latitude and longitude members are of matching
  // types, so a mixed-up name would compile and show one coordinate in the fields of the other.
  refresh_fields(geolocation_->latitude, {&latitude_degrees, &latitude_minutes, &latitude_seconds, &lat_dir_combobox,
                                          &lat_deg_edit, &lat_min_edit, &lat_sec_edit});
}
void Geolocation_form::refresh_longitude_fields() {
  refresh_fields(geolocation_->longitude, {&longitude_degrees, &longitude_minutes, &longitude_seconds,
                                           &long_dir_combobox, &long_deg_edit, &long_min_edit, &long_sec_edit});
}

// Relies on the edit having stored its number in geolocation_->latitude, and derives the other
// notations from there. The null test has to stand first, since position_entered can itself read
// geolocation_ through refresh_longitude_fields.
void Geolocation_form::latitude_decdeg_onexit() {
  if (!geolocation_ || !position_entered({&latitude_decdeg_edit}, Entering::latitude)) return;
  refresh_latitude_fields();
  update_UTM();
}
void Geolocation_form::longitude_decdeg_onexit() {
  if (!geolocation_ || !position_entered({&longitude_decdeg_edit}, Entering::longitude)) return;
  refresh_longitude_fields();
  update_UTM();
}
// Works the other way from latitude_decdeg_onexit: 45, 30 and 0 with North are stored as 45.5,
// with South as -45.5. Text other than "North" counts as South. The three edits are not refreshed
// here, so once the position is set the entry stays as typed.
void Geolocation_form::latitude_degminsec_onexit() {
  if (!geolocation_ || !position_entered({&lat_deg_edit, &lat_min_edit, &lat_sec_edit}, Entering::latitude)) return;
  // Fractional seconds are kept (whole seconds alone lose up to 30 m).
  geolocation_->latitude =
      compose_degrees({latitude_degrees, latitude_minutes, latitude_seconds, lat_dir_combobox.text() == "North"});
  latitude_decdeg_edit.Update();
  update_UTM();
}
void Geolocation_form::longitude_degmin_sec_onexit() {
  if (!geolocation_ || !position_entered({&long_deg_edit, &long_min_edit, &long_sec_edit}, Entering::longitude)) return;
  // West makes the value negative, so 122, 15 and 0 are stored as -122.25; text other than "East"
  // counts as West. The value has to be stored before the decimal edit is updated and the UTM
  // worked out, as both take it from the Geolocation.
  geolocation_->longitude =
      compose_degrees({longitude_degrees, longitude_minutes, longitude_seconds, long_dir_combobox.text() == "East"});
  longitude_decdeg_edit.Update();
  update_UTM();
}

// Replaces latitude and longitude together, since a UTM position does not split into one field for
// each. Unlike the other position handlers it does not end in update_UTM, so the entered zone,
// northing and easting are not converted back and rewritten.
void Geolocation_form::utm_onexit() {
  if (!geolocation_ || !position_entered({&utm_zone_edit, &utm_northing_edit, &utm_easting_edit}, Entering::utm))
    return;
  const std::string letter = utm_zone_desg_edit.text();
  UTM_Coordinate utm;
  // Locals receive the result, so a conversion that fails leaves the bound position as it was.
  float latitude = 0, longitude = 0;
  // The && keeps get_lat_long from running on values that set has refused. An empty letter is
  // passed as 'Z'; letter[0] of an empty string would pass a null character instead.
  if (utm.set(utm_easting, utm_northing, utm_zone, letter.empty() ? 'Z' : letter[0]) &&
      utm.get_lat_long(latitude, longitude)) {
    geolocation_->latitude = latitude;
    geolocation_->longitude = longitude;
  }
  // These refreshes run after a refused entry as well, so the degree fields then show the position
  // that is still bound.
  latitude_decdeg_edit.Update();
  refresh_latitude_fields();
  longitude_decdeg_edit.Update();
  refresh_longitude_fields();
}

// Derives the UTM fields from the bound degrees and reads nothing from the fields themselves. If
// the conversion refuses the position, the three members keep their earlier values and the edits
// show those again.
void Geolocation_form::update_UTM() {
  if (!geolocation_ || !position_set_) return;
  UTM_Coordinate utm;
  if (utm.set_from_lat_long(geolocation_->latitude, geolocation_->longitude)) {
    // The narrowing to float rounds: between 4,194,304 and 8,388,608 a float moves in steps of
    // 0.5, so a northing of 5,000,000.3 becomes 5,000,000.5. The degrees in the Geolocation
    // therefore remain the reference, and these members follow them.
    utm_northing = float(utm.get_northing());
    utm_easting = float(utm.get_easting());
    utm_zone = utm.get_zone();
  }
  utm_northing_edit.Update();
  utm_easting_edit.Update();
  utm_zone_edit.Update();
  // Setting the letter unguarded could run utm_onexit, which would convert the rounded northing
  // and easting back and overwrite the latitude and longitude they came from.
  forms::Event_guard guard(utm_zone_desg_edit);
  utm_zone_desg_edit.set_text(std::string(1, utm.get_zone_letter()));
}

// Chooses between the list boxes and the free-text fields from the two stored codes. It has to run
// whenever one of them changes, which is why bind_to and both region handlers end with it.
void Geolocation_form::update_region_visibility() {
  if (!geolocation_) return;
  // 840 is the United States and 581 its Minor Outlying Islands, as listed in country_choices;
  // both use the state list.
  const bool united_states = geolocation_->country_code == 840 || geolocation_->country_code == 581;
  US_state_FIPS_combobox.set_visible(united_states);
  // The name is typed by hand just for code 0, where the list gives none.
  country_name_edit.set_visible(geolocation_->country_code == 0);
  // Hidden when the state box already supplies the state. With country 840 and state 48, Texas,
  // the free text goes; with 124, Canada, it is shown even if 48 is left over from an earlier
  // choice, because united_states is then false.
  state_code_edit.set_visible(!(united_states && geolocation_->state_code != 0));
  county_code_combobox.set_visible(false);
}

}  // namespace Nestrival
