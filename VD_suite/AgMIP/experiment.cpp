/*
 * Binds the members of an AgMIP experiment to named, typed entries, so that reading or writing
 * goes straight to the variables, and hands out the structures nested below a map or an
 * experiment. A map or experiment makes such a structure on request and passes it to the map's
 * keep, which owns it and returns a plain pointer. Elements of the experiments array are the
 * exception: they go to the caller as owning pointers. Each experiment refers back to its map,
 * which therefore has to outlive it. Dates pass through an entry that turns eight digits into a
 * date number and back.
 */
#include "VD_suite/AgMIP/experiment.h"

#include "VD_suite/AgMIP/ace_records.h"

#include <cstdio>

#include "orvex/parameters/vv_section.h"
#include "orvex/string/ascii.h"

namespace AgMIP {

// ---- Compact_date_entry ----------------------------------------------------------

Compact_date_entry::Compact_date_entry(std::string_view key, ORVEX::Date_abstract &date)
    : VV_base_entry(key, 8, {}, {}), date(date) {}

// The number holds year and day of year, so 1982074 becomes March 15 (31 + 28 + 15 = 74) and the
// text "19820315". The date 0 stands for no date and returns early, before any calendar
// conversion.
std::string compact_date_text(int32_t date) {
  if (date == 0) return {};
  int16_t year = 0;
  uint8_t month = 0, day = 0;
  ORVEX::Date_clad_32(date).gregorian(year, month, day);
  // Even the widest values fit: six characters for a 16-bit year, three each for month and day,
  // and the terminator make 13.
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

// Appends behind what the buffer already holds and returns the text of the whole buffer, not only
// of the date. The pointer holds until the buffer next changes. A date of 0 adds nothing.
const char *Compact_date_entry::append_to_string(std::string &buffer) const {
  buffer += compact_date_text(date.get_date32());
  return buffer.c_str();
}

// Accepts exactly eight digits that name an existing day, and sets the date to 0 for anything
// else, null and empty text included. "20240229" is stored, but "20230229" gives 0, because the
// probe finds 28 days in that February.
bool Compact_date_entry::set_str(const char *text) {
  const std::string value = text ? text : "";
  int year = 0, month = 0, day = 0;
  // The length decides first and the loop can only turn the flag off, so an empty text stays
  // refused although the loop never runs.
  bool digits = value.size() == 8;
  for (const char c : value) digits = digits && ORVEX::ascii::is_digit(c);
  // std::stoi throws on text without a number, so the parts are converted only once all eight
  // characters are known to be digits. Four digits give at most 9999, which fits the 16-bit year.
  if (digits) {
    year = std::stoi(value.substr(0, 4));
    month = std::stoi(value.substr(4, 2));
    day = std::stoi(value.substr(6, 2));
  }
  // The first of the month, whose month has the days a valid day lies in.
  const ORVEX::Date_clad_32 probe(static_cast<int16_t>(year), static_cast<uint8_t>(month > 0 ? month : 1), 1);
  if (digits && month >= 1 && month <= 12 && day >= 1 && day <= probe.days_in_month())
    date.set_YMD(static_cast<int16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
  else
    date.set_date32(0);
  // True for a refused text as well: the date 0 is the only sign of it.
  return true;
}

// The entry keeps a reference to the date, so the variable has to live as long as the section that
// holds the entry. The search covers the current section only.
void expect_compact_date(ORVEX::Data_record &record, std::string_view key, ORVEX::Date_abstract &date) {
  ORVEX::VV_Section *section = record.get_current_section();
  if (!section->find_entry(key)) section->append_entry(std::make_unique<Compact_date_entry>(key, date));
}

// ---- Date_range ------------------------------------------------------------------

void Date_range::include(int32_t date) {
  // Two separate tests, because the first date included has to set both ends. Starting from
  // 9999999 and -9999999, 1982074 becomes earliest and latest, and a following 1982001 moves only
  // the earliest. While nothing is included, earliest lies after latest.
  if (date < earliest.get_date32()) earliest.set_date32(date);
  if (latest.get_date32() < date) latest.set_date32(date);
}

// ---- Map -------------------------------------------------------------------------

Map::Map() : Object("Map") {}
Map::~Map() = default;

// Keys match exactly, in either of the two spellings listed. The result is null when the
// experiment asked last does not know the key either.
ORVEX::JSON::Structure *Map::provide_structure(const std::string &member_key) {
  if (member_key == "Experiments" || member_key == "experiments") return provide_experiments();
  if (member_key == "Weathers" || member_key == "weathers") return provide_weathers();
  if (member_key == "Soils" || member_key == "soils") return provide_soils();
  if (member_key == "Managements" || member_key == "managements") return provide_management_regimens();
  // Any other member belongs to an experiment that the map does not list.
  return provide_experiment()->provide_structure(member_key);
}

// The array needs the map to pass it on to each experiment it makes.
Map::Experiments *Map::provide_experiments() { return keep(std::make_unique<Experiments>(*this)); }

Map::Weathers *Map::provide_weathers() { return keep(std::make_unique<Weathers>()); }
Map::Soils *Map::provide_soils() { return keep(std::make_unique<Soils>()); }
Map::Management_regimens *Map::provide_management_regimens() { return keep(std::make_unique<Management_regimens>()); }

Experiment *Map::provide_experiment() { return keep(std::make_unique<Experiment>(*this)); }

// This experiment is not put into the map's list; the caller owns it. What it hands out itself is
// still kept by the map.
std::unique_ptr<ORVEX::JSON::Object> Map::Experiments::provide_element() { return std::make_unique<Experiment>(map); }

// ---- Experiment ------------------------------------------------------------------

Experiment::Experiment(Map &map) : Object("experiment"), map(map) {}

// Null means that the key names no nested structure. Unlike in the map, only the lower-case
// spelling matches.
ORVEX::JSON::Structure *Experiment::provide_structure(const std::string &member_key) {
  if (member_key == "weather") return provide_weather();
  if (member_key == "soil") return provide_soil();
  if (member_key == "management") return provide_management();
  if (member_key == "initial_conditions") return provide_initial_conditions();
  return nullptr;
}

Soil *Experiment::provide_soil() { return map.keep(std::make_unique<Soil>()); }

// A later call moves the member to the new structure, while the earlier one stays in the map's
// list, so pointers to it remain valid.
Management *Experiment::provide_management() { return management = map.keep(std::make_unique<Management>()); }

Weather *Experiment::provide_weather() { return map.keep(std::make_unique<Weather>(date_range)); }

Initial_conditions *Experiment::provide_initial_conditions() {
  return map.keep(std::make_unique<Initial_conditions>());
}

// The same keys are declared for reading and writing; for_write matters only to the base class.
// They go to the current section, which a derived class can choose before calling this.
bool Experiment::expect_structure(bool for_write) {
  Data_record::expect_structure(for_write);
  auto date = [&](const char *key, ORVEX::Date_abstract &variable) { expect_compact_date(*this, key, variable); };
  expect_string("data_source", data_source, 0xFFFF);
  expect_string("crop_model_version", crop_model_version, 0xFFFF);
  expect_string("exname", exname, 0xFFFF);
  expect_string("local_name", local_name, 0xFFFF);
  expect_string("in", in, 0xFFFF);
  expect_string("people", people, 0xFFFF);
  expect_string("institution", institution, 0xFFFF);
  expect_string("fl_loc_1", fl_loc_1, 0xFFFF);
  expect_string("fl_loc_2", fl_loc_2, 0xFFFF);
  expect_string("fl_loc_3", fl_loc_3, 0xFFFF);
  expect_string("site", site, 0xFFFF);
  expect_string("trt_name", trt_name, 0xFFFF);
  // Two keys share one variable, so if a data set has both, the one read later stays.
  expect_string("tr_name", trt_name, 0xFFFF);  // the translator's key of the treatment name
  expect_string("id_field", id_field, 0xFFFF);
  expect_string("wst_id", wst_id, 0xFFFF);
  expect_nat16("flob", flob);
  expect_string("fl_drntype", fl_drntype, 0xFFFF);
  date("sdat", sdat);
  date("enda", enda);
  expect_nat16("fldrd", fldrd);
  expect_nat16("fldrs", fldrs);
  expect_nat16("flst", flst);
  expect_string("soil_id", soil_id, 0xFFFF);
  expect_string("fl_name", fl_name, 0xFFFF);
  expect_float32("fl_lat", fl_lat);
  expect_float32("fl_long", fl_long);
  expect_float32("flele", flele);
  expect_float32("farea", farea);
  expect_float32("fllwr", fllwr);
  expect_float32("flsla", flsla);
  expect_nat16("exp_dur", exp_dur);
  expect_string("suite_id", suite_id, 8);
  expect_int16("sc_year", sc_year);
  expect_string("clim_id", clim_id, 0xFFFF);
  expect_nat8("rotation", rotation);
  // The ACMO values sit in a struct of their own, but their keys stand beside the experiment's in
  // one section, without a prefix.
  expect_float32("om_tot", acmo.om_tot);
  expect_float32("fen_tot", acmo.fen_tot);
  expect_bool("dome_applied", dome_applied);
  expect_bool("seasonal_dome_applied", seasonal_dome_applied);
  expect_string("field_overlay", acmo.field_overlay, 0xFFFF);
  expect_string("seasonal_strategy", acmo.seasonal_strategy, 0xFFFF);
  expect_string("rotational_analysis", acmo.rotational_analysis, 0xFFFF);
  expect_nat16("clim_rep", acmo.clim_rep);
  // Keys with a # cannot be C++ names, so the members of this key, "ir#c" and "ti_#" are named
  // differently.
  expect_nat16("run#", acmo.run_number);
  expect_bool("field_dome_applied", acmo.field_dome_applied);
  expect_nat16("stratum", acmo.stratum);
  expect_string("reg_id", acmo.reg_id, 0xFFFF);
  expect_string("rap_id", acmo.rap_id, 0xFFFF);
  expect_string("man_id", acmo.man_id, 0xFFFF);
  expect_string("wsta_id", acmo.wsta_id, 0xFFFF);
  expect_string("crid_text", acmo.crid_text, 0xFFFF);
  expect_string("cul_id", acmo.cul_id, 0xFFFF);
  expect_string("cul_name", acmo.cul_name, 0xFFFF);
  // Unlike sdat and enda, pdate and hdate are kept as plain text, with no check that they name a
  // day.
  expect_string("pdate", acmo.pdate, 0xFFFF);
  expect_float32("hwah", acmo.hwah);
  expect_float32("cwah", acmo.cwah);
  expect_string("hdate", acmo.hdate, 0xFFFF);
  expect_nat16("ir#c", acmo.irrigation_count);
  expect_float32("ir_tot", acmo.ir_tot);
  expect_string("irop_text", acmo.irop_text, 0xFFFF);
  expect_nat16("fe_count", acmo.fe_count);
  // Declared again on purpose: a key already in the section finds its first entry (above), so a
  // written experiment holds fen_tot and om_tot once, in their first places.
  expect_float32("fen_tot", acmo.fen_tot);
  expect_float32("fep_tot", acmo.fep_tot);
  expect_float32("fek_tot", acmo.fek_tot);
  expect_float32("om_tot", acmo.om_tot);  // declared again: finds its first entry
  expect_nat16("ti_#", acmo.tillage_count);
  expect_string("tiimp_text", acmo.tiimp_text, 0xFFFF);
  expect_string("eid", acmo.eid, 0xFFFF);
  expect_string("wid", acmo.wid, 0xFFFF);
  expect_string("sid", acmo.sid, 0xFFFF);
  expect_string("doid", acmo.doid, 0xFFFF);
  expect_string("dsid", acmo.dsid, 0xFFFF);
  expect_string("drid", acmo.drid, 0xFFFF);
  set_has_structure(true);
  return true;
}

// ---- Version -----------------------------------------------------------------------

void Version_code::setup_structure(ORVEX::Data_record &record, bool for_write) {
  // Both headings are bound to the same three variables, so a file with either one fills them. The
  // last section selected stays current, and a caller has to choose its own before declaring more.
  for (const char *name : {"version", "verion"}) {
    // Writing stops before the second spelling, so only "version" is declared. The std::string
    // makes this a comparison of text instead of pointers.
    if (for_write && std::string(name) == "verion") break;
    record.set_current_section(name);
    record.expect_nat8("major", major);
    record.expect_nat8("release", release);
    record.expect_nat8("minor", minor);
  }
}

bool Experiment_with_version::expect_structure(bool for_write) {
  // Experiment::expect_structure raises the flag again after its last declaration.
  set_has_structure(false);
  version.setup_structure(*this, for_write);
  // Needed because the version setup leaves its own section current, and the experiment's keys
  // would otherwise land there.
  set_current_section("experiment");
  // The experiment's declarations go to the primary section "experiment".
  Experiment::expect_structure(for_write);
  return true;
}

}  // namespace AgMIP
