/*
 * Checks each shortening stage of shrink_to, the vowel test, and the quoting done by
 * Ustring::get_SDF.
 */
#include "orvex/string/abbreviation.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvex/string/ustring.h"

namespace {

TEST(shrink_to, KeepsLettersAndDigitsThenDropsVowelsThenThins) {
  struct Case {
    std::size_t maximum;
    const char *name, *abbreviation;
  };
  // "Saskatoon" loses its vowels to "Ssktn"; with k = 5 / 2 = 2 the second s and the n are
  // skipped, leaving "SKT". "a-e-i-o-u" is five vowels for a maximum of 4, so nothing remains.
  const std::vector<Case> cases{
      {8, "Station 12 North", "STN12NTH"},  // vowels out (10 left), then every fifth dropped
      {8, "Ames 2", "AMES2"},               // short enough as it is
      {8, "Lethbridge CDA", "LHBRDGCD"},    // vowels out leaves 9: the character after the first goes
      {4, "a-e-i-o-u", ""},
      {3, "Saskatoon", "SKT"},
  };
  for (const Case &c : cases) {
    const std::string shrunk = ORVEX::shrink_to(c.maximum, c.name);
    EXPECT_EQ(shrunk, c.abbreviation) << c.name;
    EXPECT_LE(shrunk.size(), c.maximum) << c.name;
  }
  EXPECT_TRUE(ORVEX::isvowel('U'));
  EXPECT_FALSE(ORVEX::isvowel('y'));
}

// Inner quotes are doubled. false replaces the old content; true adds a comma and the field, but
// no comma when the result is still empty.
TEST(Ustring, GetSDFQuotesAndAppends) {
  ORVEX::Ustring result("old");
  ORVEX::Ustring("say \"hi\"").get_SDF(result, false);
  EXPECT_EQ(result, "\"say \"\"hi\"\"\"");
  ORVEX::Ustring("b").get_SDF(result, true);
  EXPECT_EQ(result, "\"say \"\"hi\"\"\",\"b\"");
  ORVEX::Ustring empty;
  ORVEX::Ustring("").get_SDF(empty, true);
  EXPECT_EQ(empty, "\"\"");
}

}  // namespace
