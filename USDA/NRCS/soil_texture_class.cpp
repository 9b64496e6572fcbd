/*
 * Turns a texture code or a survey's texture text into representative sand, clay and silt
 * percentages. A text is searched for a prepared list of patterns whose order decides between
 * overlapping abbreviations; the code found then selects the row of the table.
 */
#include "USDA/NRCS/soil_texture_class.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::array<Soil_texture_row, 24> rows{{
    {10, "C", "clay", 25, 50},
    {19, "CL", "clay loam", 30, 34},
    {25, "COS", "coarse sand", 90, 8},
    {26, "COSL", "coarse sandy loam", 70, 7},
    {39, "FS", "fine sand", 83, 2},
    {40, "FSL", "fine sandy loam", 47, 4},
    {60, "L", "loam", 42, 20},
    {61, "LCOS", "loamy coarse sand", 80, 4},
    {62, "LFS", "loamy fine sand", 83, 15},
    {63, "LS", "loamy sand", 81, 10},
    {64, "LVFS", "loamy very fine sand", 18, 17},
    {76, "S", "sand", 90, 8},
    {77, "SC", "sandy clay", 50, 42},
    {78, "SCL", "sandy clay loam", 60, 28},
    {79, "SG", "sand and gravel", 89, 2},
    {83, "SI", "silt", 7, 11},
    {84, "SIC", "silty clay", 8, 45},
    {85, "SICL", "silty clay loam", 10, 35},
    {86, "SIL", "silt loam", 20, 16},
    {87, "SL", "sandy loam", 64, 12},
    {100, "UWB", "unweathered bedrock", 97, 3},
    {103, "VFS", "very fine sand", 93, 7},
    {104, "VFSL", "very fine sandy loam", 66, 18},
    {105, "WB", "weathered bedrock", 97, 3},
}};

struct Pattern {
  std::string text;
  uint32_t code;
};

// The abbreviations ordered longest first (table order within one length),
// each after a hyphen, then the same without it; "C", "L" and "S" last.
std::vector<Pattern> make_patterns() {
  std::vector<Pattern> hyphenated, plain;
  // Going from four letters down to one makes "-COSL" come before "-COS", which would otherwise
  // match first and give the wrong class.
  for (std::size_t length = 4; length >= 1; --length)
    for (const Soil_texture_row &row : rows)
      if (row.abbreviation.size() == length) {
        hyphenated.push_back({"-" + std::string(row.abbreviation), row.code});
        if (length > 1) plain.push_back({std::string(row.abbreviation), row.code});
      }
  for (const Soil_texture_row &row : rows)
    if (row.abbreviation.size() == 1) plain.push_back({std::string(row.abbreviation), row.code});
  // Hyphenated patterns precede the plain ones: "COS-SIL" gives 86 through "-SIL" before the plain
  // "COS" is tried.
  hyphenated.insert(hyphenated.end(), plain.begin(), plain.end());
  return hyphenated;
}

}  // namespace

std::span<const Soil_texture_row> soil_texture_rows() { return rows; }

Soil_texture_class::Soil_texture_class(uint32_t code_) : code(code_) { look_up_code(); }

uint32_t Soil_texture_class::parse_abbreviation(std::string_view text) {
  // Built on the first call and shared by later ones.
  static const std::vector<Pattern> patterns = make_patterns();
  // Clears the result of an earlier parse. If nothing matches, code 0 finds no row and these
  // values stay.
  sand = clay = silt = 1.0f;
  code = 0;
  for (const Pattern &pattern : patterns)
    if (text.find(pattern.text) != std::string_view::npos) {
      code = pattern.code;
      break;
    }
  look_up_code();
  return code;
}

bool Soil_texture_class::look_up_code() {
  for (const Soil_texture_row &row : rows)
    if (row.code == code) {
      sand = row.sand;
      clay = row.clay;
      // Silt is the remainder: for SIL, 100 - 20 - 16 = 64.
      silt = 100.0f - sand - clay;
      return true;
    }
  return false;
}
