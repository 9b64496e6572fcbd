/*
 * Fills one grid cell from a table row in two steps: expect_structure() binds the columns to the
 * cell and to two text members, then get_end() turns those texts into the cell's flags.
 */
#include "programs/Yarnovel/engine/cell_db_vic_points.h"

#include <charconv>

bool cell_flag_from_text(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return false;
  if (text[0] == 'T' || text[0] == 't') return true;
  if ((text[0] == 'O' || text[0] == 'o') && text.size() > 1 && (text[1] == 'n' || text[1] == 'N')) return true;
  long value = 0;
  // Leading digits are enough, so "2x" is true; "0", "off" and a number too large for long are
  // false.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && value != 0;
}

bool Cell_DB_VIC_point_record::expect_structure(bool for_write) {
  const bool base = VD::Soil_point_record::expect_structure(for_write);
  auto &cell = static_cast<Cell_DB_VIC_point &>(provide_item());
  // All five spellings feed the same field, so a table may use whichever it has.
  for (const char *key : {"cell", "CELL", "gridcel", "GRIDCEL", "CELLNO"}) expect_nat32(key, cell.cell_number);
  Geocoordinate &geocoordinate = cell.provide_geocoordinate();
  expect_float32("ELEV_M", geocoordinate.elevation);
  expect_string("IRRIGATION", irrigation_text, 32767);
  expect_string("DRYLAND", dryland_text, 32767);
  return base;
}

bool Cell_DB_VIC_point_record::get_end() {
  auto &cell = static_cast<Cell_DB_VIC_point &>(provide_item());
  cell.irrigation = cell_flag_from_text(irrigation_text);
  cell.dryland = cell_flag_from_text(dryland_text);
  // Cleared so that a later row without these columns does not inherit this row's flags.
  irrigation_text.clear();
  dryland_text.clear();
  return VD::Soil_point_record::get_end();
}
