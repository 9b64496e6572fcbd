/*
 * Binds the JSON keys of each record to C++ fields and makes the nested objects that a read asks
 * for. For a record, expect_structure declares the plain keys, provide_structure hands out the
 * array that belongs to a nested key, and that array's provide_element makes a fresh record for an
 * element. Soil layers, events and initial conditions are left to the array base class to keep,
 * while a daily weather record goes through append, which uses it and lets it go. Weather objects
 * write into a date range that they hold by reference and do not own.
 */
#include "VD_suite/AgMIP/ace_records.h"

namespace AgMIP {

namespace {

// The largest uint16_t, 65535, given as the limit of the std::string fields. Fields with a real
// width are char arrays and go through expect_char_array instead.
constexpr uint16_t unlimited = 0xFFFF;

}  // namespace

// ---- Soil ------------------------------------------------------------------------

Soil::Soil() : Object("soil") {}
// Defined here and not in the class body because a unique_ptr can only delete a complete type, and
// SoilLayer is merely declared inside Soil. The same holds for the constructors and destructors of
// Weather, Management and Initial_conditions.
Soil::~Soil() = default;

// Each call ties a key to a member of this object, so a value that arrives later is written
// straight into the field. A key that never arrives leaves the field at its initial value. The
// nested "soilLayer" key is not declared here, as provide_structure answers for it.
bool Soil::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_string("soil_id", soil_id, unlimited);
  expect_string("soil_name", soil_name, unlimited);
  expect_string("drainage", drainage, unlimited);
  expect_string("sl_system", sl_system, unlimited);
  expect_string("classification", classification, unlimited);
  expect_string("soil_site", soil_site, unlimited);
  expect_float32("soil_lat", soil_lat);
  expect_float32("soil_long", soil_long);
  expect_float32("soil_elev", soil_elev);
  expect_float32("salb", salb);
  expect_float32("slro", slro);
  set_has_structure(true);
  return true;
}

// A null result means that the soil has no nested structure under that key. The comparison is
// exact, including upper and lower case.
ORVEX::JSON::Structure *Soil::provide_structure(const std::string &member_key) {
  return member_key == "soilLayer" ? provide_soil_layer() : nullptr;
}

// The soil keeps ownership and the caller gets a plain pointer. A second call replaces the array
// and destroys the first one with its layers, so pointers taken from get_layers before that are no
// longer valid.
Soil::SoilLayer *Soil::provide_soil_layer() {
  layers = std::make_unique<SoilLayer>();
  return layers.get();
}

std::unique_ptr<ORVEX::JSON::Object> Soil::SoilLayer::provide_element() { return std::make_unique<Layer_properties>(); }

// Runs on every layer object, since each one binds the keys to its own fields. A new layer
// property needs both a field in the header and a line here.
bool Soil::SoilLayer::Layer_properties::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_float32("sllb", sllb);
  expect_float32("sllt", sllt);
  expect_float32("slll", slll);
  expect_float32("sldul", sldul);
  expect_float32("sksat", sksat);
  expect_float32("slrgf", slrgf);
  expect_float32("slbdm", slbdm);
  expect_float32("sloc", sloc);
  expect_float32("slcec", slcec);
  expect_float32("slphw", slphw);
  expect_float32("slcly", slcly);
  expect_float32("slsil", slsil);
  expect_float32("slcf", slcf);
  expect_string("slmh", slmh, unlimited);
  expect_float32("slfc1", slfc1);
  expect_float32("slfc2", slfc2);
  expect_float32("slwp", slwp);
  expect_float32("slsat", slsat);
  set_has_structure(true);
  return true;
}

// ---- Weather ---------------------------------------------------------------------

Weather::Weather(Date_range &date_range) : Object("weather"), date_range(date_range) {}
Weather::~Weather() = default;

bool Weather::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_string("wst_name", wst_name, unlimited);
  expect_string("wst_id", wst_id, unlimited);
  expect_float32("wst_lat", wst_lat);
  expect_float32("wst_long", wst_long);
  expect_float32("wst_elev", wst_elev);
  expect_float32("tav", tav);
  expect_float32("tamp", tamp);
  expect_float32("refht", refht);
  expect_float32("wndht", wndht);
  set_has_structure(true);
  return true;
}

ORVEX::JSON::Structure *Weather::provide_structure(const std::string &member_key) {
  return member_key == "dailyWeather" ? provide_daily_weather() : nullptr;
}

// Passes on the reference that this weather was built with, so the daily array widens the caller's
// range directly and nothing has to be copied back afterwards.
Weather::DailyWeather *Weather::provide_daily_weather() {
  daily_weather = std::make_unique<DailyWeather>(date_range);
  return daily_weather.get();
}

std::unique_ptr<ORVEX::JSON::Object> Weather::DailyWeather::provide_element() { return std::make_unique<Daily>(); }

// Takes ownership of the element, which is destroyed when the function returns. The null result
// tells the caller that no stored record exists to point to. Memory therefore does not grow with
// the number of days, but the daily values cannot be read from this array later.
ORVEX::JSON::Object *Weather::DailyWeather::append(std::unique_ptr<ORVEX::JSON::Object> element) {
  if (auto *daily = dynamic_cast<Daily *>(element.get())) {
    // The record must be filled before append is called, because its date is read here. Both this
    // call and commit need the record alive, so they come before the return.
    date_range.include(daily->w_date.get_date32());
    daily->commit();
  }
  return nullptr;
}

bool Weather::DailyWeather::Daily::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  // The date is text such as "19820401" and is stored as year and day of year, here 1982091, so it
  // needs its own entry type and not a plain string or number.
  expect_compact_date(*this, "w_date", w_date);
  expect_float32("srad", srad);
  expect_float32("tmax", tmax);
  expect_float32("tmin", tmin);
  expect_float32("rain", rain);
  expect_float32("pard", pard);
  expect_float32("wind", wind);
  expect_float32("tdew", tdew);
  expect_float32("vprsd", vprsd);
  expect_float32("rhumd", rhumd);
  expect_float32("rhmnd", rhmnd);
  expect_float32("rhmxd", rhmxd);
  expect_float32("etO", etO);
  expect_float32("tavd", tavd);
  set_has_structure(true);
  return true;
}

// ---- Management ------------------------------------------------------------------

Management::Management() : Object("management") {}
Management::~Management() = default;

// Management declares no plain keys of its own, so "events" is the one key this class adds.
ORVEX::JSON::Structure *Management::provide_structure(const std::string &member_key) {
  return member_key == "events" ? provide_events() : nullptr;
}

Management::Events *Management::provide_events() {
  events = std::make_unique<Events>();
  return events.get();
}

std::unique_ptr<ORVEX::JSON::Object> Management::Events::provide_element() { return std::make_unique<Event>(); }

// Declares the keys of all kinds of event at once, without looking at the "event" value. The kind
// therefore need not come first in the JSON object, and the fields of the other kinds just keep
// their initial values.
bool Management::Events::Event::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_compact_date(*this, "date", date);
  expect_string("event", event, unlimited);
  expect_nat16("seqid", seqid);
  // A short name for the member, not a copy. The entries must refer to fields that live as long as
  // the event, so a local Planting by value would not do.
  Planting &p = planting;
  expect_float32("plpop", p.plpop);
  expect_float32("plpoe", p.plpoe);
  expect_char_array("plma", p.plma);
  expect_char_array("plds", p.plds);
  expect_float32("plrs", p.plrs);
  expect_nat16("plph", p.plph);
  expect_float32("pldp", p.pldp);
  expect_char_array("crid", p.crid);
  // This key and the next one fill the same field, so a record that carries both cannot keep two
  // different values.
  expect_char_array("verdano_cul_id", p.verdano_cul_id);
  expect_char_array("cul_id", p.verdano_cul_id);  // the translator's key of the cultivar
  expect_char_array("cul_name", p.cul_name);
  expect_nat16("rm", p.rm);
  expect_float32("plmwt", p.plmwt);
  expect_nat16("page", p.page);
  Irrigation &i = irrigation;
  expect_char_array("irop", i.irop);
  expect_float32("irval", i.irval);
  expect_float32("iradp", i.iradp);
  // The percent sign is part of the JSON key but cannot stand in a C++ name, hence irn_percent.
  // The other keys with a percent sign follow the same pattern.
  expect_float32("irn%", i.irn_percent);
  expect_float32("abund", i.abund);
  Automatic_irrigation &a = automatic_irrigation;
  expect_float32("ireff", a.ireff);
  expect_char_array("iame", a.iame);
  expect_float32("iamt", a.iamt);
  expect_float32("irmdp", a.irmdp);
  expect_float32("irthr", a.irthr);
  expect_float32("irept", a.irept);
  Fertilizer &f = fertilizer;
  expect_char_array("fecd", f.fecd);
  expect_char_array("feacd", f.feacd);
  expect_float32("fedep", f.fedep);
  expect_float32("feamn", f.feamn);
  expect_float32("feamp", f.feamp);
  expect_float32("feamk", f.feamk);
  expect_float32("feamc", f.feamc);
  expect_float32("feamo", f.feamo);
  // The first of three keys that write to notes, with "om_notes" and "ha_comments". Sharing one
  // string works as long as an event carries the keys of a single kind.
  expect_string("ti_op_name", notes, unlimited);
  expect_char_array("tiimp", tillage.tiimp);
  expect_float32("tidep", tillage.tidep);
  expect_float32("timix", tillage.timix);
  Organic_matter &o = organic_matter;
  expect_char_array("omcd", o.omcd);
  expect_float32("omamt", o.omamt);
  expect_float32("omn%", o.omn_percent);
  expect_float32("omdep", o.omdep);
  expect_float32("ominp", o.ominp);
  expect_char_array("omacd", o.omacd);
  expect_float32("omh2o", o.omh2o);
  expect_float32("omc%", o.omc_percent);
  expect_float32("omp%", o.omp_percent);
  expect_float32("omk%", o.omk_percent);
  expect_float32("omli%", o.omli_percent);
  expect_float32("omc2n", o.omc2n);
  expect_char_array("om_name", o.om_name);
  expect_string("om_notes", notes, unlimited);
  Harvest &h = harvest;
  expect_char_array("hacom", h.hacom);
  expect_char_array("harm", h.harm);
  expect_float32("harea", h.harea);
  expect_float32("hap%", h.hap_percent);
  expect_float32("hab%", h.hab_percent);
  // The translator's keys of the two percentages.
  expect_float32("hapc", h.hap_percent);
  expect_float32("habpc", h.hab_percent);
  expect_string("ha_comments", notes, unlimited);
  set_has_structure(true);
  return true;
}

// ---- Initial conditions --------------------------------------------------------

Initial_conditions::Initial_conditions() : Object("initial_conditions") {}
Initial_conditions::~Initial_conditions() = default;

bool Initial_conditions::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_string("icpcr", icpcr, unlimited);
  expect_compact_date(*this, "icdat", icdat);
  expect_float32("icrt", icrt);
  expect_float32("icnd", icnd);
  expect_float32("icrag", icrag);
  expect_float32("icrn", icrn);
  expect_float32("icrp", icrp);
  expect_float32("icrip", icrip);
  expect_float32("icrdp", icrdp);
  set_has_structure(true);
  return true;
}

// Uses the same key as Soil but makes a different array, whose elements hold conditions and not
// soil properties. As in Soil, a repeated call replaces the earlier array.
ORVEX::JSON::Structure *Initial_conditions::provide_structure(const std::string &member_key) {
  if (member_key != "soilLayer") return nullptr;
  layers = std::make_unique<Layer_array>();
  return layers.get();
}

std::unique_ptr<ORVEX::JSON::Object> Initial_conditions::Layer_array::provide_element() {
  return std::make_unique<Conditions>();
}

bool Initial_conditions::Layer_array::Conditions::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  expect_float32("icbl", icbl);
  expect_float32("ich2o", ich2o);
  expect_float32("icnh4", icnh4);
  expect_float32("icno3", icno3);
  expect_float32("icsc", icsc);
  set_has_structure(true);
  return true;
}

// ---- The map's lists -----------------------------------------------------------

std::unique_ptr<ORVEX::JSON::Object> Map::Weathers::provide_element() { return std::make_unique<Weather>(date_range); }

std::unique_ptr<ORVEX::JSON::Object> Map::Soils::provide_element() { return std::make_unique<Soil>(); }

std::unique_ptr<ORVEX::JSON::Object> Map::Management_regimens::provide_element() {
  return std::make_unique<Management>();
}

}  // namespace AgMIP
