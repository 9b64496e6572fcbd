#include "orvex/application/outside_programs.h"

#include <gtest/gtest.h>

#include <string>

#include "orvex/string/ascii.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// Every program a button of the suite starts that is not part of it, as the
// buttons name it, and what the notes and messages call it.
TEST(Outside_program, EachIsNamedWithWhatItIsAndSaysItIsNotPartOfThisSuite) {
  struct Case {
    const char *program;  // as the button's caller names it
    const char *title;
  } cases[] = {
      {"/s/Verdano/Ostravine.exe", "the output manager Ostravine"},
      {"/s/Yambrothel.exe", "the simulation folder creator Yambrothel"},
      {"/s/VD_explorer.exe", "the explorer program VD_explorer"},
      {"/s/VD_suite.exe", "the suite launcher VD_suite"},
      {"/s/Verdano/Quorvane.exe", "the crop editor Quorvane"},
      {"Vellamour", "the management editor Vellamour"},
      {"/s/ZEB/compare.exe", "the database comparison tool compare"},
      {"/s/ZEB/condense", "the database condense tool condense"},
      {"/s/Nimbrel/nimbrel", "the weather generator nimbrel"},
      {"/s/ZEB/convert/Verdano", "the model's text format convertor Verdano"},
      {"/s/ZEB/convert/Tobbenhurst", "the convertor Tobbenhurst"},
      {"/s/ZEB/convert/Lavinstock", "the convertor Lavinstock"},
      {"verdano", "the model's text format convertor verdano"},
      {"Pendlewick", "the convertor Pendlewick"},
      {"Haskerby", "the convertor Haskerby"},
      {"Corvinade", "the convertor Corvinade"},
      {"Trevanick", "the convertor Trevanick"},
      {"Bellowtan", "the convertor Bellowtan"},
  };
  for (const Case &c : cases) {
    ASSERT_NE(VD::outside_program(c.program), nullptr) << c.program;
    const std::string title = VD::outside_program_title(c.program);
    // The table's spelling of the name; the caller's letter case is not kept.
    EXPECT_EQ(ORVEX::ascii::to_lower(title), ORVEX::ascii::to_lower(c.title)) << c.program;
    EXPECT_EQ(VD::outside_program_note(c.program), "Starts " + title + ", which is not part of this suite.");
  }
  // The suite's own programs, and the model, are none of them.
  for (const char *program : {"/s/Verdano/Ambrovel.exe", "/s/ZEB/Nestrival", "/s/Verdano/Verdano_5", "Skellimar",
                              "/s/ZEB/convert/Falvenor", "/s/Verdano/Verdano_5.exe", ""})
    EXPECT_EQ(VD::outside_program(program), nullptr) << program;
}

TEST(Outside_program, APressSaysItIsMissingOnlyWhileItIsMissing) {
  test_support::Temporary_folder folder;
  const std::string ostravine = folder / "Verdano/Ostravine.exe";
  EXPECT_EQ(VD::missing_outside_program(ostravine),
            "The output manager Ostravine is not part of this suite: it is not installed as " +
                (folder / "Verdano/Ostravine") + ".");
  // A user who put one there has it started: no message.
  folder.write("Verdano/Ostravine", "#!/bin/sh\n");
  EXPECT_EQ(VD::missing_outside_program(ostravine), std::nullopt);
  // A bare name names no place: the start looks for it on PATH.
  EXPECT_EQ(VD::missing_outside_program("Ostravine"), std::nullopt);
  // The suite's own programs never get this message, installed or not.
  EXPECT_EQ(VD::missing_outside_program(folder / "Verdano/Ambrovel.exe"), std::nullopt);
  EXPECT_EQ(VD::not_part_of_suite("Quorvane"), "The crop editor Quorvane is not part of this suite");
}

}  // namespace
