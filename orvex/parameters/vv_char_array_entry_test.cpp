/*
 * Checks that a character array entry writes into the caller's array, within its size and with a
 * closing zero. The first test drives the entry directly with texts around the width limit. The
 * second declares it through a Data_record, sets it by key and looks at the arrays again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_section.h"

namespace {

using ORVEX::VV_char_array_entry;

TEST(VV_char_array_entry, CopiesTextsUnchangedAndCutsThemToTheArray) {
  struct Case {
    const char *text;
    const char *held;
  };
  const Case cases[] = {
      {"", ""},           {"ABCDE", "ABCDE"},     // exactly the width
      {" a b ", " a b "},                         // blanks stay
      {"\"q\"", "\"q\""}, {"ABCDEFGH", "ABCDE"},  // longer: cut, never past the array
  };
  for (const Case &c : cases) {
    char array[7] = {'x', 'x', 'x', 'x', 'x', 'x', 'G'};  // a guard after the five characters and zero
    // The span of 6 holds five characters and the zero, and leaves the guard at index 6 outside.
    VV_char_array_entry entry("irop", std::span<char>(array, 6));
    EXPECT_EQ(entry.get_max_strlen(), 5);
    EXPECT_EQ(entry.get_type(), ORVEX::VV_type::char_array);
    EXPECT_TRUE(entry.set_str(c.text));
    EXPECT_STREQ(entry.get(), c.held) << c.text;
    std::string buffer = ">";
    entry.append_to_string(buffer);
    EXPECT_EQ(buffer, std::string(">") + c.held);
    EXPECT_EQ(array[6], 'G');
  }
}

TEST(VV_char_array_entry, DeclarationFindsAnExistingKeyAndWritesKeyEqualsText) {
  char first[6] = "one";
  char second[6] = "two";
  {
    ORVEX::Data_record record("event");
    ORVEX::VV_abstract_entry *entry = record.expect_char_array("fecd", first);
    // The key is already declared, so second is not bound and the value set below reaches first
    // alone.
    EXPECT_EQ(record.expect_char_array("fecd", second), entry);
    record.get_current_section()->add_entry("fecd", "FE005", false);
    EXPECT_STREQ(first, "FE005");
    EXPECT_STREQ(second, "two");
    std::string line;
    entry->label_string(line);
    EXPECT_EQ(line, "fecd=FE005");
  }
  EXPECT_STREQ(first, "FE005");  // the record's end leaves the array alone
}

}  // namespace
