/*
 * Reads the per-state STATSGO component and layer tables and finds their records by map unit,
 * sequence and layer number. Database hands out one State_tables per state; this opens a dBase
 * table on first use together with an indexer that maps key numbers to record numbers. A lookup
 * parses the MUID, asks the indexer for the record number, moves the table there and fills the
 * data record. Record number 0 stands for "not found" throughout, and an index may be consulted
 * only after its table has been opened.
 */
#include "USDA/NRCS/statsgo_database.h"

#include <cstdio>
#include <ostream>

#include "orvex/geocoordinates/us_states.h"
#include "orvex/string/ascii.h"
#include "platform/os/file_system.h"

namespace STATSGO {

namespace {

using ORVEX::ascii::equal_ignoring_case;

// A key number of a field's text: leading blanks skipped, then decimal
// digits; -1 when there are none (or a sign).
int32_t key_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Refuses an empty or blank text as well as one that starts with a sign or letter, so -1 cannot
  // be confused with a key number.
  if (i == text.size() || text[i] < '0' || text[i] > '9') return -1;
  int64_t value = 0;
  // Stops at the first character that is not a digit, so "12 " and "12A" both give 12.
  for (; i < text.size() && ORVEX::ascii::is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at once keeps the 64-bit value from overflowing on a long run of digits.
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

std::span<const State> state_table() { return ORVEX::US_states_by_FIPS_code(); }

uint8_t state_index(std::string_view text) { return static_cast<uint8_t>(ORVEX::US_state_FIPS_code(text)); }

std::string compose_MUID(std::string_view abbreviation, uint32_t number) {
  char digits[16];
  // Pads to at least three digits: "IA" and 7 give "IA007", while 1234 keeps its four digits. The
  // buffer holds the ten digits a 32-bit number can have.
  std::snprintf(digits, sizeof digits, "%03u", number);
  return std::string(abbreviation) + digits;
}

MUID_parts parse_MUID(std::string_view MUID) {
  MUID_parts parts;
  parts.state_index = state_index(MUID.substr(0, 2));
  // The digits start after the two-letter state abbreviation, so "IA007" gives 7. A shorter text
  // leaves number at its initial value; the length test also keeps substr from throwing on a text
  // of less than two characters.
  if (MUID.size() >= 3) parts.number = key_number(MUID.substr(2));
  return parts;
}

// ---- Records ---------------------------------------------------------------------

COMP_data_record::COMP_data_record() : ORVEX::console::Data_record("map_unit_layer") {}
// Runs while the record's fields still exist; the base class destructor would come only after they
// are gone.
COMP_data_record::~COMP_data_record() { delete_structure(); }

bool COMP_data_record::expect_structure(bool for_write) {
  const bool result = ORVEX::console::Data_record::expect_structure(for_write);
  // The structure is marked absent while the fields are being declared and present only after the
  // last one. The value returned is the base class's answer, not a verdict on these fields.
  set_has_structure(false);
  set_current_section("map_unit_layer");
  expect_string("stssaid", stssaid, 5);
  expect_string("muid", muid, 7);
  expect_nat16("seqnum", seqnum);
  expect_string("muidseqnum", muidseqnum, 9);
  expect_string("s5id", s5id, 6);
  expect_string("musym", musym, 4);
  expect_string("compname", compname, 30);
  expect_nat16("comppct", comppct);
  expect_nat16("slopel", slopel);
  expect_nat16("slopeh", slopeh);
  expect_string("surftex", surftex, 8);
  expect_string("otherph", otherph, 40);
  expect_enum("COMPKIND", COMPKIND);
  expect_enum("hydgrp", hydgrp);
  expect_enum("clnirr", clnirr);
  expect_enum("clirr", clirr);
  expect_string("sclnirr", sclnirr, 2);
  expect_string("sclirr", sclirr, 2);
  expect_enum("primfml", primfml);
  set_has_structure(true);
  return result;
}

// Derives the split values once the text fields have been read. For "GR-SIL" the first texture is
// "GR" and the second "SIL"; with more than one hyphen the middle parts are dropped.
bool COMP_data_record::get_end() {
  const std::size_t first_hyphen = surftex.find('-');
  const std::size_t last_hyphen = surftex.rfind('-');
  // Without a hyphen find gives npos, and substr then takes the whole text.
  surface_texture_1.set_label(surftex.substr(0, first_hyphen).c_str());
  // Reset first, so a text without a hyphen does not keep the second texture of the previous
  // record.
  surface_texture_2.set(0);
  if (last_hyphen != std::string::npos) surface_texture_2.set_label(surftex.substr(last_hyphen + 1).c_str());
  // The subclass is the last character of a text of at least two, so "3E" gives "E".
  if (sclnirr.size() > 1) subclass_nonirrigated.set_label(sclnirr.substr(sclnirr.size() - 1).c_str());
  if (sclirr.size() > 1) subclass_irrigated.set_label(sclirr.substr(sclirr.size() - 1).c_str());
  return ORVEX::console::Data_record::get_end();
}

// The reverse of get_end: rebuilds surftex from the two textures before the base class starts
// writing. The hyphen is appended only when there is a second texture, so a single one is written
// as "SIL", not "SIL-".
bool COMP_data_record::set_start() {
  surftex.clear();
  surface_texture_1.append_label_to(surftex);
  if (surface_texture_2.get() != 0) surface_texture_2.append_label_to(surftex += "-");
  return ORVEX::console::Data_record::set_start();
}

LAYER_data_record::LAYER_data_record() : ORVEX::console::Data_record("LAYER") {}
LAYER_data_record::~LAYER_data_record() { delete_structure(); }

bool LAYER_data_record::expect_structure(bool for_write) {
  const bool result = ORVEX::console::Data_record::expect_structure(for_write);
  set_has_structure(false);
  set_current_section("LAYER");
  expect_string("STSSAID", STSSAID, 5);
  expect_string("MUID", MUID, 7);
  expect_nat16("SEQNUM", SEQNUM);
  expect_string("MUIDSEQNUM", MUIDSEQNUM, 9);
  expect_string("S5ID", S5ID, 6);
  expect_nat16("LAYERNUM", LAYERNUM);
  expect_nat16("LAYERID", LAYERID);
  expect_nat16("LAYDEPL", LAYDEPL);
  expect_nat16("LAYDEPH", LAYDEPH);
  expect_string("TEXTURE1", TEXTURE1, 8);
  expect_string("TEXTURE2", TEXTURE2, 8);
  expect_string("TEXTURE3", TEXTURE3, 8);
  expect_float32("KFACT", KFACT);
  expect_float32("KFFACT", KFFACT);
  expect_string("TFACT", TFACT, 3);
  expect_string("WEG", WEG, 2);
  // Pairs column names with references to the members, so the loop below declares the fields in
  // the order of this list and binds them to the record itself.
  struct Natural {
    const char *key;
    uint16_t &value;
  } naturals[] = {{"INCH10L", INCH10L}, {"INCH10H", INCH10H}, {"INCH3L", INCH3L}, {"INCH3H", INCH3H},
                  {"NO4L", NO4L},       {"NO4H", NO4H},       {"NO10L", NO10L},   {"NO10H", NO10H},
                  {"NO40L", NO40L},     {"NO40H", NO40H},     {"NO200L", NO200L}, {"NO200H", NO200H},
                  {"CLAYL", CLAYL},     {"CLAYH", CLAYH},     {"LLL", LLL},       {"LLH", LLH},
                  {"PIL", PIL},         {"PIH", PIH},         {"CACO3L", CACO3L}, {"CACO3H", CACO3H}};
  for (Natural &natural : naturals) expect_nat16(natural.key, natural.value);
  struct Real {
    const char *key;
    float &value;
  } reals[] = {{"AWCL", AWCL}, {"AWCH", AWCH}, {"BDL", BDL}, {"BDH", BDH},   {"OML", OML},
               {"OMH", OMH},   {"PHL", PHL},   {"PHH", PHH}, {"CECL", CECL}, {"CECH", CECH}};
  for (Real &real : reals) expect_float32(real.key, real.value);
  expect_enum("SHRINKSW", SHRINKSW);
  set_has_structure(true);
  return result;
}

// ---- Key_indexer -----------------------------------------------------------------

Key_indexer::Key_indexer(uint8_t keys_, std::ostream &log_)
    : keys(keys_),
      log(log_),
      records(static_cast<std::size_t>(map_unit_limit) * sequence_limit * (keys_ == 3 ? layer_limit : 1), 0) {}

// Key numbers count from 1; an index outside 1 to 3 gives an empty name, not null.
const char *Key_indexer::key_name(uint8_t index) const {
  static const char *const names[] = {"MUID", "SEQNUM", "LAYERNUM"};
  return index >= 1 && index <= 3 ? names[index - 1] : "";
}

// Answers true for LAYERNUM even in an indexer of two keys; take() then ignores that value.
bool Key_indexer::is_key(std::string_view field_name) const {
  for (const char *name : {"MUID", "SEQNUM", "LAYERNUM"})
    if (equal_ignoring_case(field_name, name)) return true;
  return false;
}

void Key_indexer::take(std::string_view value, std::string_view field_name) {
  if (equal_ignoring_case(field_name, "MUID")) {
    // A MUID of less than three characters has no number part. The -1 is kept so that commit() can
    // report the record.
    map_unit = value.size() < 3 ? -1 : key_number(value.substr(2));
    map_unit_read = true;
  } else if (equal_ignoring_case(field_name, "SEQNUM")) {
    sequence = key_number(value);
  } else if (keys == 3 && equal_ignoring_case(field_name, "LAYERNUM")) {
    layer = key_number(value);
  }
}

// Maps the keys to one position, with the layer varying fastest: map unit 1, sequence 2, layer 3
// gives (sequence_limit + 2) * layer_limit + 3. There is no range check here, so callers must make
// it first; the cast keeps the product out of 32-bit arithmetic.
std::size_t Key_indexer::slot(int32_t map_unit_, int32_t sequence_, int32_t layer_) const {
  const std::size_t unit_slot =
      static_cast<std::size_t>(map_unit_) * sequence_limit + static_cast<std::size_t>(sequence_);
  return keys == 3 ? unit_slot * layer_limit + static_cast<std::size_t>(layer_) : unit_slot;
}

// Files the record under the keys collected by take(). The order of the tests matters: slot() is
// reached only once each key in use is known to be within its limits. When keys repeat, the first
// record stays and the later one is logged.
void Key_indexer::commit() {
  const char *problem = nullptr;
  if (!map_unit_read || map_unit < 0)
    problem = "MUID refused (short or not a map unit number) record:";
  else if (map_unit >= map_unit_limit)
    problem = "MUID exceeded record:";
  else if (sequence < 0)
    problem = "SEQNUM refused (not a number) record:";
  else if (sequence >= sequence_limit)
    problem = "SEQNUM exceeded record:";
  else if (keys == 3 && layer < 0)
    problem = "LAYERNUM refused (not a number) record:";
  else if (keys == 3 && layer >= layer_limit)
    problem = "LAYERNUM exceeded record:";
  else if (records[slot(map_unit, sequence, layer)] != 0)
    problem = "record already indexed:";
  if (problem)
    log << problem << record << '\n';
  else
    records[slot(map_unit, sequence, layer)] = record;
  // Prepares for the next record. Clearing map_unit_read makes a record whose MUID was not taken
  // be refused instead of being filed under map unit 0.
  map_unit = sequence = layer = 0;
  map_unit_read = false;
}

int32_t Key_indexer::find_number(int32_t map_unit_, int32_t sequence_, int32_t layer_) const {
  // Keys out of range, including the -1 of an unreadable number, count as not found, so callers
  // need no check of their own.
  if (map_unit_ < 0 || map_unit_ >= map_unit_limit || sequence_ < 0 || sequence_ >= sequence_limit) return 0;
  if (keys == 3 && (layer_ < 0 || layer_ >= layer_limit)) return 0;
  return records[slot(map_unit_, sequence_, keys == 3 ? layer_ : 0)];
}

// Uses only the number part of the MUID; the state abbreviation is not compared, so the caller
// must have picked the tables of the right state.
int32_t Key_indexer::find(std::string_view MUID, int32_t sequence_, int32_t layer_) const {
  return find_number(parse_MUID(MUID).number, sequence_, layer_);
}

// ---- Database --------------------------------------------------------------------

Database::State_tables::State_tables(const std::string &STATSGO_folder, uint8_t state_index_, std::ostream &log_)
    : abbreviation(state_index_ < state_table().size() ? state_table()[state_index_].abbreviation : "__"),
      index(state_index_),
      SPATIAL_folder(STATSGO_folder + "/" + abbreviation + "/SPATIAL"),
      log(log_) {}

Database::State_tables::~State_tables() = default;

void Database::State_tables::report_unreadable(ORVEX::dBase_data_source &table) {
  if (table.read_definition()) return;
  // Stays set once either table has failed; readable() reports it.
  unreadable = true;
  const std::string path = table.file_name();
  log << "error: the STATSGO table " << path
      << (platform::os::exists(path) ? " is not a readable dBase table" : " does not exist");
  if (!table.damage().empty()) log << " (" << table.damage() << ")";
  log << "; no map unit of it is found" << std::endl;
}

bool Database::State_tables::readable() {
  // Both tables are opened before the answer is given, so problems in both are logged and not just
  // the first.
  COMP_table();
  LAYER_table();
  return !unreadable;
}

ORVEX::dBase_data_source &Database::State_tables::COMP_table() {
  if (!COMP) {
    // The indexer is created first because the table takes a pointer to it. COMP_index is null
    // until this point, which is why lookups call COMP_table() before using it.
    COMP_index = std::make_unique<MUID_SEQNUM_indexer>(log);
    COMP = std::make_unique<ORVEX::dBase_data_source>(platform::os::native_path(SPATIAL_folder + "/COMP.dbf"), log,
                                                      COMP_index.get());
    report_unreadable(*COMP);
  }
  return *COMP;
}

ORVEX::dBase_data_source &Database::State_tables::LAYER_table() {
  if (!LAYER) {
    LAYER_index = std::make_unique<LAYER_indexer>(log);
    LAYER = std::make_unique<ORVEX::dBase_data_source>(platform::os::native_path(SPATIAL_folder + "/LAYER.dbf"), log,
                                                       LAYER_index.get());
    report_unreadable(*LAYER);
  }
  return *LAYER;
}

bool Database::State_tables::read_COMP(std::string_view MUID, int32_t sequence, COMP_data_record &record) {
  ORVEX::dBase_data_source &table = COMP_table();
  const int32_t number = COMP_index->find(MUID, sequence);
  // A missing key ends the chain before the table is moved; a failed move or read also gives
  // false.
  return number != 0 && table.goto_record(number) && table.read_record(record);
}

bool Database::State_tables::read_LAYER(std::string_view MUID, int32_t sequence, int32_t layer,
                                        LAYER_data_record &record) {
  ORVEX::dBase_data_source &table = LAYER_table();
  const int32_t number = LAYER_index->find(MUID, sequence, layer);
  if (number == 0) return false;
  if (table.goto_record(number)) table.read_record(record);
  return true;
}

uint8_t Database::State_tables::count_components(std::string_view MUID) {
  // Called for its effect: it creates the index used by the loop.
  COMP_table();
  uint8_t count = 0;
  while (count < Key_indexer::sequence_limit - 1 && COMP_index->find(MUID, count + 1) != 0) ++count;
  // Counts consecutive sequence numbers from 1 and stops at the first gap: 1, 2 and 4 give 2.
  return count;
}

Database::Database(std::string STATSGO_folder_, std::ostream &log_)
    : STATSGO_folder(std::move(STATSGO_folder_)), log(log_) {}

Database::~Database() = default;

Database::State_tables &Database::state_tables(uint8_t state_index_) {
  // An index beyond the slots falls back to slot 0, and the tables are then created for state
  // index 0, not for the one asked for.
  const std::size_t slot = state_index_ < state_slots ? state_index_ : 0;
  // Created on the first request and owned by the database, so later requests for the state get
  // the same open tables and the reference stays valid as long as the database.
  if (!states[slot]) states[slot] = std::make_unique<State_tables>(STATSGO_folder, static_cast<uint8_t>(slot), log);
  return *states[slot];
}

}  // namespace STATSGO
