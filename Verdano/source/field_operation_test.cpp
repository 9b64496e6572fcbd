/*
 * Checks the wording of single codes and the shape of the table behind them, including codes that
 * no row holds.
 */
#include "Verdano/source/field_operation.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(field_operation_description, WordsEachKnownCodeAndABlankForOthers) {
  const struct {
    int16_t code;
    const char *text;
  } cases[] = {{11, "primary Chisel (Straight) spacing:\"18"},
               {255, "secondary Pasture (grazing) Trampling"},
               {41, " Fertilization (shank)"},
               {135, "Planting Irrig. planter (veg. seed) ST"},
               {10, "primary Combination chisel-disc"},
               {80, "Residue Stubble (flail,chop,bust)"},
               {78, "No till drill No till drill 2"},
               {15, "primary Disc plow (10-15cm(4-6inch)) shallow"},
               {89, " "},
               {111, " Fertilization (Injected)"},
               {999, " "},
               {0, " "}};
  // Each text is compared before the next call reuses the shared buffer, so no copy is needed.
  for (const auto &c : cases) EXPECT_STREQ(Verdano::field_operation_description(c.code), c.text) << c.code;
}

// The first and last codes together with the size show that neither framing row gets into the
// span. Index 25 counts from 0, so it is the 26th row, and the code -5 must end on the closing
// row.
TEST(field_operation_description, HoldsTheNinetyEightRowsInOrder) {
  const auto rows = Verdano::field_operation_rows();
  ASSERT_EQ(rows.size(), 98u);
  EXPECT_EQ(rows.front().code, 10);
  EXPECT_EQ(rows.back().code, 111);
  EXPECT_EQ(rows.back().kind, 64);
  EXPECT_FLOAT_EQ(rows[25].factor, 5.0f);                // row 26: Regular offset disc
  EXPECT_EQ(Verdano::field_operation_row(135).kind, 4);  // the first of the two rows of 135
  EXPECT_EQ(Verdano::field_operation_row(-5).kind, 0);
}

}  // namespace
