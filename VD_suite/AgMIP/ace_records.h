/*
 * Declares records that own their nested arrays through unique_ptr and receive their values by key
 * from a JSON read. Each record class announces its keys in expect_structure or its nested arrays
 * in provide_structure, or both, and each array class makes its elements in provide_element. The
 * nested classes are declared first inside their owner and defined after it, which is why owners
 * have their destructors in the source file. Callers read the public fields once the read is over
 * and reach nested records through get_layers or get_events, which give null if the key did not
 * occur.
 */
#pragma once
// The soil, weather, management and initial-condition records of the AgMIP
// ACE data model, with their nested arrays.

#include <cstdint>
#include <memory>
#include <string>

#include "VD_suite/AgMIP/experiment.h"

namespace AgMIP {

class Soil : public ORVEX::JSON::Object {
public:
  class SoilLayer;
  Soil();
  ~Soil() override;
  bool expect_structure(bool for_write) override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  // Virtual so that a derived class can supply its own kind of layer array. An override that does
  // not call this one leaves get_layers null and must own its array itself, since layers is
  // private.
  virtual SoilLayer *provide_soil_layer();
  // The layer array made for "soilLayer" (the soil owns it), or none.
  SoilLayer *get_layers() const { return layers.get(); }

  std::string soil_id, soil_name, soil_site;
  float soil_lat = 0, soil_long = 0, soil_elev = 0;
  std::string drainage, sl_system, classification;
  float salb = 0, slro = 0;

private:
  std::unique_ptr<SoilLayer> layers;
};

// Elements are kept by the array base in the order they were read, so an index here matches the
// index in the JSON array.
class Soil::SoilLayer : public ORVEX::JSON::Object::Array {
public:
  class Layer_properties;
  SoilLayer() : Array("soilLayer") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
};

class Soil::SoilLayer::Layer_properties : public ORVEX::JSON::Object {
public:
  Layer_properties() : Object("layer") {}
  bool expect_structure(bool for_write) override;
  // All start at 0, so an absent key cannot be told from a value of 0.
  float sllb = 0, sllt = 0, slll = 0, sldul = 0, sksat = 0, slrgf = 0, slbdm = 0, sloc = 0, slcec = 0, slphw = 0,
        slcly = 0, slsil = 0, slcf = 0;
  std::string slmh;
  float slfc1 = 0, slfc2 = 0, slwp = 0, slsat = 0;
};

// Cannot be built without a date range, which its daily records widen while they are read.
class Weather : public ORVEX::JSON::Object {
public:
  class DailyWeather;
  explicit Weather(Date_range &date_range);
  ~Weather() override;
  bool expect_structure(bool for_write) override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  virtual DailyWeather *provide_daily_weather();

  // Held by reference, so the range must outlive this object. Several weathers may share one
  // range, and it then spans the days of them all.
  Date_range &date_range;
  // These texts remain when the input gives no name or id, so an unnamed station still has
  // something to show.
  std::string wst_name = "anonymous", wst_id = "unknown";
  float wst_lat = 0, wst_long = 0, wst_elev = 0, tav = 0, tamp = 0, refht = 0, wndht = 0;

private:
  std::unique_ptr<DailyWeather> daily_weather;
};

// A pass-through array: its append override stores nothing, so do not look for daily records among
// its elements.
class Weather::DailyWeather : public ORVEX::JSON::Object::Array {
public:
  class Daily;
  explicit DailyWeather(Date_range &date_range) : Array("dailyWeather"), date_range(date_range) {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  // Widens the date range by a daily record's date; the record is not kept.
  ORVEX::JSON::Object *append(std::unique_ptr<ORVEX::JSON::Object> element) override;

  Date_range &date_range;
};

class Weather::DailyWeather::Daily : public ORVEX::JSON::Object {
public:
  Daily() : Object("daily") {}
  bool expect_structure(bool for_write) override;
  // A date of 0 stands for no date. Text that is not a valid calendar day also ends up as 0.
  ORVEX::Date_clad_32 w_date{0};
  float srad = 0, tmax = 0, tmin = 0, rain = 0, pard = 0, wind = 0, tdew = 0, vprsd = 0, rhumd = 0, rhmnd = 0,
        rhmxd = 0, etO = 0, tavd = 0;
};

class Management : public ORVEX::JSON::Object {
public:
  class Events;
  Management();
  ~Management() override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  virtual Events *provide_events();
  // The events array made for "events" (the management owns it), or none.
  Events *get_events() const { return events.get(); }

private:
  std::unique_ptr<Events> events;
};

class Management::Events : public ORVEX::JSON::Object::Array {
public:
  class Event;
  Events() : Array("events") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
};

// One dated event; the fields of each kind of event are its own (an event
// carries the keys of its kind only).
class Management::Events::Event : public ORVEX::JSON::Object {
public:
  struct Planting {
    float plpop = 0, plpoe = 0;
    // One character and the closing zero. Longer text is cut to fit, so the size of each char
    // array here is one more than the longest text it can hold.
    char plma[2] = {}, plds[2] = {};
    float plrs = 0;
    uint16_t plph = 0;
    float pldp = 0;
    // Room for 20 characters in crid and 255 in the other two.
    char crid[21] = {}, verdano_cul_id[256] = {}, cul_name[256] = {};
    uint16_t rm = 0;
    float plmwt = 0;
    uint16_t page = 0;
  };
  struct Irrigation {
    char irop[6] = {};
    float irval = 0, iradp = 0, irn_percent = 0, abund = 0;
  };
  struct Automatic_irrigation {
    float ireff = 0;
    char iame[6] = {};
    float iamt = 0, irmdp = 0, irthr = 0, irept = 0;
  };
  struct Fertilizer {
    char fecd[6] = {}, feacd[6] = {};
    float fedep = 0, feamn = 0, feamp = 0, feamk = 0, feamc = 0, feamo = 0;
  };
  struct Tillage {
    char tiimp[6] = {};
    float tidep = 0, timix = 0;
  };
  // Its free text is not in this struct but in the event's notes.
  struct Organic_matter {
    char omcd[6] = {};
    float omamt = 0, omn_percent = 0, omdep = 0, ominp = 0;
    char omacd[7] = {};
    float omh2o = 0, omc_percent = 0, omp_percent = 0, omk_percent = 0, omli_percent = 0, omc2n = 0;
    char om_name[256] = {};
  };
  struct Harvest {
    char hacom[2] = {}, harm[7] = {};
    float harea = 0, hap_percent = 0, hab_percent = 0;
  };

  Event() : Object("event") {}
  bool expect_structure(bool for_write) override;

  // Holds year and day of year in one number, for example 1982091 for 1 April 1982, so dates also
  // sort correctly as plain numbers.
  ORVEX::Date_clad_32 date{0};
  std::string event;
  uint16_t seqid = 0;
  std::string notes;  // tillage operation name, organic matter notes or harvest comments
  // Every event holds all of these groups, whatever its kind. Check the event text before using
  // one, because an unused group looks like one filled with zeros and empty texts.
  Planting planting;
  Irrigation irrigation;
  Automatic_irrigation automatic_irrigation;
  Fertilizer fertilizer;
  Tillage tillage;
  Organic_matter organic_matter;
  Harvest harvest;
};

class Initial_conditions : public ORVEX::JSON::Object {
public:
  class Layer_array;
  Initial_conditions();
  ~Initial_conditions() override;
  bool expect_structure(bool for_write) override;
  ORVEX::JSON::Structure *provide_structure(const std::string &member_key) override;
  // Null until a "soilLayer" key has been met. The pointer stays owned by this object and must not
  // be deleted by the caller.
  Layer_array *get_layers() const { return layers.get(); }

  std::string icpcr;
  ORVEX::Date_clad_32 icdat{0};
  float icrt = 0, icnd = 0, icrag = 0, icrn = 0, icrp = 0, icrip = 0, icrdp = 0;

private:
  std::unique_ptr<Layer_array> layers;
};

class Initial_conditions::Layer_array : public ORVEX::JSON::Object::Array {
public:
  class Conditions;
  Layer_array() : Array("soilLayer") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
};

// One element of the layer array, with its own fields apart from those of the soil's layers.
class Initial_conditions::Layer_array::Conditions : public ORVEX::JSON::Object {
public:
  Conditions() : Object("soilLayer") {}
  bool expect_structure(bool for_write) override;
  float icbl = 0, ich2o = 0, icno3 = 0, icnh4 = 0, icsc = 0;
};

// The lists of a map other than its experiments.
class Map::Weathers : public ORVEX::JSON::Object::Array {
public:
  Weathers() : Array("weathers") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
  // Kept in the list and not in a station, because each Weather made by provide_element gets a
  // reference to it. After a read it runs from the earliest to the latest day of all the stations
  // together.
  Date_range date_range;  // shared by its weathers
};

class Map::Soils : public ORVEX::JSON::Object::Array {
public:
  Soils() : Array("soils") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
};

// Its elements are the same Management class that an experiment uses, so events are read alike in
// both places.
class Map::Management_regimens : public ORVEX::JSON::Object::Array {
public:
  Management_regimens() : Array("management_regimens") {}
  std::unique_ptr<ORVEX::JSON::Object> provide_element() override;
};

}  // namespace AgMIP
