/*
 * Holds the label lists behind the STATSGO and texture enumerations and classifies soil from its
 * sand and clay percentages. A classification starts in texture_from_fractions, which checks the
 * fractions and truncates them to a whole-percent cell. raster_cell then looks for that cell in a
 * few explicitly listed rows and otherwise falls back on the inequalities of class_by_definition.
 * The resulting code is a position in texture_terms, the same list that Texture_code_labeled is
 * built on, so the order of that list and the class codes must change together.
 */
#include "USDA/NRCS/statsgo_enumerations.h"

#include <array>
#include <cmath>

namespace STATSGO {

namespace {

// The label text of each entry equals its position, so entry 4 is the class written "4" in the
// table. Keep that order when editing; the null pair marks the end of the list.
const Enum_abstract::Label_description prime_farmland_labels[] = {
    {"0", "Not Prime Farmland"},
    {"1", "All areas are prime farmland"},
    {"2", "Prime farmland if drained"},
    {"3", "Prime farmland if protected from flooding or not frequently flooded during the growing season"},
    {"4", "Prime farmland if irrigated"},
    {"5", "Prime farmland if drained and either protected from flooding or not frequently flooded"},
    {"6", "Prime farmland if irrigated and either protected from flooding or not frequently flooded"},
    {"7", "Prime farmland if subsoiled, completely removing the root inhibiting soil layer"},
    {"8",
     "Prime farmland if irrigated and the product of I (soil erodibility) x C (climate factor) does not "
     "exceed 60"},
    {"9", "Prime farmland if irrigated and reclaimed of excess salts and sodium"},
    {nullptr, nullptr}};

// The order is alphabetical, not by severity: HIGH is 1, LOW is 2, MODERATE is 3 and VERY HIGH is
// 4. Comparing the numeric values therefore does not rank the shrink-swell potential. A single
// blank is the label of the unknown value 0.
const Enum_abstract::Label_description shrink_swell_labels[] = {{" ", "Unknown"},
                                                                {"HIGH", "High shrink-swell potential"},
                                                                {"LOW", "Low shrink-swell potential"},
                                                                {"MODERATE", "Moderate shrink-swell potential"},
                                                                {"VERY HIGH", "Very high shrink-swell potential"},
                                                                {nullptr, nullptr}};

}  // namespace

Prime_farmland_class_labeled::Prime_farmland_class_labeled(int32_t initial)
    : Labeled_enum_clad(prime_farmland_labels, initial) {}
Shrinksw_code_labeled::Shrinksw_code_labeled(int32_t initial) : Labeled_enum_clad(shrink_swell_labels, initial) {}

}  // namespace STATSGO

namespace USDA_texture {

namespace {

// Positions count from 0 at "UNK", and the class codes further down are such positions: "C" is
// entry 10 and "SL" is entry 87. Inserting, removing or reordering a term shifts the entries after
// it and would silently give classified soils another label. The list mixes complete textures such
// as "SIL" with modifiers such as "GR", so a text like "GR-SIL" needs two codes.
const Enum_abstract::Label_description texture_terms[] = {{"UNK", "unknown"},
                                                          {"APUM", "ashy pumiceous"},
                                                          {"ASHY", "ashy"},
                                                          {"ASK", "ashy skeletal"},
                                                          {"BM", "bouldery mucky"},
                                                          {"BVM", "very bouldery mucky"},
                                                          {"BXM", "extremely bouldery mucky"},
                                                          {"BY", "bouldery"},
                                                          {"BYV", "very bouldery"},
                                                          {"BYX", "extremely bouldery"},
                                                          {"C", "clay"},
                                                          {"CAM", "channery mucky"},
                                                          {"CB", "cobbly"},
                                                          {"CBA", "angular cobbly"},
                                                          {"CBV", "very cobbly"},
                                                          {"CBX", "extremely cobbly"},
                                                          {"CE", "coprogenous earth"},
                                                          {"CEM", "cemented"},
                                                          {"CIND", "cinders"},
                                                          {"CL", "clay loam"},
                                                          {"CM", "cobbly mucky"},
                                                          {"CN", "channery"},
                                                          {"CNDY", "cindery"},
                                                          {"CNV", "very channery"},
                                                          {"CNX", "extremely channery"},
                                                          {"COS", "coarse sand"},
                                                          {"COSL", "coarse sandy loam"},
                                                          {"CR", "cherty"},
                                                          {"CRC", "coarse cherty"},
                                                          {"CRV", "very cherty"},
                                                          {"CRX", "extremely cherty"},
                                                          {"CVM", "very cobbly mucky"},
                                                          {"CXM", "extremely cobbly mucky"},
                                                          {"DE", "diatomaceous earth"},
                                                          {"FB", "fibric material"},
                                                          {"FL", "flaggy"},
                                                          {"FLV", "very flaggy"},
                                                          {"FLX", "extremely flaggy"},
                                                          {"FRAG", "fragmental material"},
                                                          {"FS", "fine sand"},
                                                          {"FSL", "fine sandy loam"},
                                                          {"G", "gravel"},
                                                          {"GCM", "coarse gravelly mucky"},
                                                          {"GFM", "fine gravelly mucky"},
                                                          {"GM", "gravelly mucky"},
                                                          {"GR", "gravelly"},
                                                          {"GRC", "coarse gravelly"},
                                                          {"GRF", "fine gravelly"},
                                                          {"GRV", "very gravelly"},
                                                          {"GRX", "extremely gravelly"},
                                                          {"GSL", "gravelly sandy loam"},
                                                          {"GVM", "very gravelly mucky"},
                                                          {"GXM", "extremely gravelly mucky"},
                                                          {"GYP", "gypsiferous"},
                                                          {"HM", "hemic material"},
                                                          {"HPUM", "hydrous pumiceous"},
                                                          {"HSK", "hydrous skeletal"},
                                                          {"HYDR", "hydrous"},
                                                          {"ICE", "ice or frozen soil"},
                                                          {"IND", "indurated"},
                                                          {"L", "loam"},
                                                          {"LCOS", "loamy coarse sand"},
                                                          {"LFS", "loamy fine sand"},
                                                          {"LS", "loamy sand"},
                                                          {"LVFS", "loamy very fine sand"},
                                                          {"MARL", "marl"},
                                                          {"MEDL", "medial"},
                                                          {"MK", "mucky"},
                                                          {"MPT", "mucky peat"},
                                                          {"MPUM", "medial pumiceous"},
                                                          {"MSK", "medial skeletal"},
                                                          {"MUCK", "muck"},
                                                          {"PEAT", "peat"},
                                                          {"PT", "peaty"},
                                                          {"PUM", "pumiceous"},
                                                          {"RB", "rubbly"},
                                                          {"S", "sand"},
                                                          {"SC", "sandy clay"},
                                                          {"SCL", "sandy clay loam"},
                                                          {"SG", "sand and gravel"},
                                                          {"SH", "shaly"},
                                                          {"SHV", "very shaly"},
                                                          {"SHX", "extremely shaly"},
                                                          {"SI", "silt"},
                                                          {"SIC", "silty clay"},
                                                          {"SICL", "silty clay loam"},
                                                          {"SIL", "silt loam"},
                                                          {"SL", "sandy loam"},
                                                          {"SM", "stony mucky"},
                                                          {"SP", "sapric material"},
                                                          {"SR", "stratified"},
                                                          {"ST", "stony"},
                                                          {"STL", "stony loam"},
                                                          {"STV", "very stony"},
                                                          {"STX", "extremely stony"},
                                                          {"SVM", "very stony mucky"},
                                                          {"SXM", "extremely stony mucky"},
                                                          {"SY", "slaty"},
                                                          {"SYV", "very slaty"},
                                                          {"SYX", "extremely slaty"},
                                                          {"UWB", "unweathered bedrock"},
                                                          {"VAR", "variable"},
                                                          {"VCOS", "very_coarse_sand"},
                                                          {"VFS", "very fine sand"},
                                                          {"VFSL", "very fine sandy loam"},
                                                          {"WB", "weathered bedrock"},
                                                          {nullptr, nullptr}};
// The extra one is the closing null pair. This catches a list whose length no longer matches
// term_count, but not two swapped entries, which would leave the class codes pointing at the wrong
// terms.
static_assert(std::size(texture_terms) == Texture_code_labeled::term_count + 1);

// The codes of the twelve USDA classes.
enum Class_code : uint32_t {
  // Each value is the position of the same label in texture_terms. They are written out by hand,
  // so check them against the list after any change to it.
  C = 10,
  CL = 19,
  L = 60,
  LS = 63,
  S = 76,
  SC = 77,
  SCL = 78,
  SI = 83,
  SIC = 84,
  SICL = 85,
  SIL = 86,
  SL = 87
};

// The class regions of the texture triangle at a whole-percent cell.
uint32_t class_by_definition(int sand, int clay) {
  // Silt is derived, so the three parts add up to 100 in every cell. The tests below run in order
  // and the first match wins; several of them rely on earlier returns to have removed cells that
  // they would also accept.
  const int silt = 100 - sand - clay;
  // Clay weighs more than silt: at 90 sand and 5 clay the sum is 5 + 7.5 = 12.5, which is sand. At
  // 85 sand and 5 clay it is 10 + 7.5 = 17.5, and the cell moves on to the next test, where 10 +
  // 10 = 20 makes it loamy sand.
  if (silt + 1.5 * clay < 15) return S;
  if (silt + 2 * clay < 30) return LS;
  // This must follow the two sand tests. A cell of 95 sand and 5 clay has no silt and would
  // satisfy the second alternative here, although it is sand. The alternatives split at 7 percent
  // clay: 60 sand with 10 clay enters by the first, 50 sand with 5 clay and 45 silt by the second.
  if ((clay >= 7 && clay < 20 && sand > 52) || (clay < 7 && silt < 50)) return SL;
  // An example is 40 sand, 20 clay and 40 silt. The upper silt bound is exclusive, so a cell with
  // exactly 50 silt goes on to the silty classes.
  if (clay >= 7 && clay < 27 && silt >= 28 && silt < 50 && sand <= 52) return L;
  // Every cell accepted here would also pass the silt loam test below, so swapping the two lines
  // would make SI unreachable. With 85 silt and 5 clay the result is SI; with 80 silt and 15 clay
  // it is SIL.
  if (silt >= 80 && clay < 12) return SI;
  if (silt >= 50 && clay < 27) return SIL;
  // This has to precede the clay loam test, which has no upper limit on sand. At 50 sand, 30 clay
  // and 20 silt both conditions hold, and the order makes it SCL.
  if (clay >= 20 && clay < 35 && silt < 28 && sand > 45) return SCL;
  if (clay >= 27 && clay < 40 && sand > 20) return CL;
  // Only cells with at most 20 sand are left in this clay range: 20 sand with 30 clay is SICL,
  // while 21 sand with 30 clay was already taken as CL.
  if (clay >= 27 && clay < 40) return SICL;
  if (clay >= 35 && sand > 45) return SC;
  if (clay >= 40 && silt >= 40) return SIC;
  // Cells that get this far with 40 or more clay have at most 45 sand and less than 40 silt, since
  // the two tests above returned the others. An example is 30 sand, 50 clay and 20 silt.
  if (clay >= 40) return C;
  return L;
}

// Rows of the raster whose hand-drawn boundary cells differ from the class
// definitions: runs of (last clay of the run, class).
struct Run {
  // Inclusive upper bound. A run starts one past the bound of the run before it, or at 0 for the
  // first, so the runs of a row must be in ascending order.
  int last_clay;
  uint32_t code;
};
struct Drawn_row {
  // The row is 100 minus the sand percentage, which is also the sum of clay and silt and therefore
  // the largest clay value possible in that row.
  int row;
  // Rows with fewer than five runs are filled up with entries whose last_clay is -1, which the
  // search passes over.
  std::array<Run, 5> runs;
};
// The last real run of each row ends at the row number, so any clay value that fits the row finds
// a class. As an example of a differing cell, row 60 with clay 27 (40 sand, 33 silt) is drawn as
// L, while the definition gives CL because clay has reached 27.
constexpr Drawn_row drawn_rows[] = {
    {15, {{{5, S}, {15, LS}, {-1, 0}, {-1, 0}, {-1, 0}}}},
    {40, {{{19, SL}, {34, SCL}, {40, SC}, {-1, 0}, {-1, 0}}}},
    {60, {{{12, SIL}, {27, L}, {40, CL}, {60, C}, {-1, 0}}}},
    {90, {{{11, SI}, {27, SIL}, {40, SICL}, {50, SIC}, {90, C}}}},
    {100, {{{14, SI}, {27, SIL}, {40, SICL}, {60, SIC}, {100, C}}}},
};

// Expects 0 <= clay <= row <= 100, which the caller ensures. Row 90 with clay 30 passes the runs
// ending at 11 and 27 and stops at the one ending at 40, giving SICL.
uint32_t raster_cell(int row, int clay) {
  for (const Drawn_row &drawn : drawn_rows)
    if (drawn.row == row)
      for (const Run &run : drawn.runs)
        if (run.last_clay >= 0 && clay <= run.last_clay) return run.code;
  // Turns the row back into a sand percentage: row 55 means 45 sand.
  return class_by_definition(100 - row, clay);
}

}  // namespace

Texture_code_labeled::Texture_code_labeled(int32_t initial) : Labeled_enum_clad(texture_terms, initial) {}

// Looks at the code alone, not at the fractions, and excludes just the two bedrock codes; any
// other code counts as soil.
bool texture_is_soil(const Soil_texture_class &texture) {
  return texture.code != Soil_texture_class::weathered_bedrock &&
         texture.code != Soil_texture_class::unweathered_bedrock;
}

// The class depends on sand and clay only. A silt value passed in is stored in the result but is
// neither checked against the other two nor used to choose the class.
Soil_texture_class texture_from_fractions(float sand, float clay, float silt) {
  Soil_texture_class texture;
  texture.sand = sand;
  texture.clay = clay;
  // A silt of zero means "not given" and is replaced by the remainder: sand 40 and clay 20 store
  // silt 40. A true zero comes out the same when sand and clay add up to 100.
  texture.silt = std::fabs(silt) < 1e-7f ? 100.0f - sand - clay : silt;
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // too. The result then carries the fractions but keeps the code it was constructed with.
  if (!(sand >= 0.0f && sand <= 100.0f && clay >= 0.0f && clay <= 100.0f)) return texture;
  // Both casts drop the decimals: sand 39.5 gives 60.5 and so row 60, and clay 27.9 gives column
  // 27. Rounding instead would move samples across class boundaries.
  const int row = static_cast<int>(100.0f - sand);
  const int column = static_cast<int>(clay);
  // Clay beyond the row means that sand and clay exceed 100 together, as with sand 70 and clay 40
  // (column 40 in row 30). No cell exists there and silt would be negative in class_by_definition,
  // so the code is left unset.
  if (column > row) return texture;
  texture.code = raster_cell(row, column);
  return texture;
}

}  // namespace USDA_texture
